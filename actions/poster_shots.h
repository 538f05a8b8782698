#pragma once

#include "poster_command_line.h"
#include "render.h"

#include <QString>

#include <vector>

namespace kvirla {

// The moments a poster is drawn from: the state and view it asks for, then
// one for each of its --shot moments, their words laid over that state and
// view. Returns why a moment cannot be made (a value of the other map), or
// an empty string.
QString posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots);

} // namespace kvirla
