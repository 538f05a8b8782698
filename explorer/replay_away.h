#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace kvirla {

// Where a replay away from the GUI thread stands: how far it has come, out
// of how much, and whether the user has asked it to stop.
struct AwayProgress {
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
};

// Runs `work` on a worker thread and returns when it has ended, while the
// window's events go on: it repaints and answers. A work that takes longer
// than a moment shows a progress window, modal to the whole program, with
// `label` and "Avbryt", which sets `stop`; until then no user input reaches
// any window, so nothing can change under the work. Returns false when the
// user stopped it.
bool runAway(QWidget* parent, const QString& label,
             const std::function<void(AwayProgress& progress)>& work);

} // namespace kvirla
