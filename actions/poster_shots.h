#pragma once

#include "poster_command_line.h"
#include "render.h"

#include <QString>

#include <vector>

#include "parameters.h"

#include <string>

namespace kvirla {

// One word of a --shot moment read: a view (`view=CX,CY,WIDTH`, into `view`,
// with `isView`) or a real value of either map (into `setting`). Returns why
// it is neither, or no message.
Message readShotWord(const std::string& word, poster::View& view, bool& isView,
                     ParameterSetting& setting);

// The moments a poster is drawn from: the state and view it asks for, then
// one for each of its --shot moments, their words laid over that state and
// view. Returns why a moment cannot be made (a value of the other map), or no
// message.
Message posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots);

} // namespace kvirla
