#pragma once

#include "poster_command_line.h"
#include "render.h"

#include <QImage>

namespace kvirla {

// A drawn poster as the picture a file keeps: its pixels (shared, not
// copied: the image must not outlive `drawn`) and the print resolution the
// request states, so that a print at that size comes out at that size.
QImage posterImage(const poster::Poster& drawn, const PosterRequest& request);

} // namespace kvirla
