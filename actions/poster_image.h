#pragma once

#include "poster_command_line.h"
#include "render.h"

#include <QImage>

namespace kvirla {

// A drawn poster as the picture a file keeps: its pixels, shared, not
// copied (the image must not outlive `drawn`). The print resolution the
// request states goes to the file's writer, which states it only then.
QImage posterImage(const poster::Poster& drawn, const PosterRequest& request);

} // namespace kvirla
