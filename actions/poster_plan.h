#pragma once

// The one plan of a poster before it is drawn, for every front end that
// draws one (the tool's posters and films, both windows' saves, the
// explorer's films): laid out for its map's cell, its colouring one the map
// can give, the memory it needs counted once the layout is known, the
// threads that fit, and the moments it is drawn from. A check made here is
// made on every path.

#include "poster_command_line.h"
#include "render.h"
#include "threads.h"

#include <vector>

namespace kvirla {

struct PosterPlan {
    Message refusal; // why it cannot be drawn; then nothing below holds
    int threads = 0;
    std::vector<poster::Shot> shots;
};

// Plans the poster of `request` for `state` on `asked` threads (0: every
// usable core), with `reserved` bytes kept beside it; lays the request's
// options out for the state's cell as it goes.
PosterPlan planPoster(PosterRequest& request, const EngineState& state, int asked,
                      poster::Drawn drawn, std::uint64_t reserved = 0);

} // namespace kvirla
