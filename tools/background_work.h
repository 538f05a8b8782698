#pragma once

#include <functional>

namespace kvirla {

// Runs `work` on a thread of its own and, while it runs, `tick` on the
// calling thread every tenth of a second: the progress line and the look at
// Ctrl-C. Returns as soon as the work ends, not at the next tick, so a short
// job is not kept waiting for the clock. An exception from `work` is thrown
// again here, once the thread has ended.
void runInBackground(const std::function<void()>& work, const std::function<void()>& tick);

} // namespace kvirla
