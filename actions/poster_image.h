#pragma once

#include "png_encoder.h"
#include "poster_command_line.h"
#include "render.h"

namespace kvirla {

class MainForm;

// A drawn poster as the picture a file keeps: its pixels, shared, not
// copied (they must not outlive `drawn`). 16 bits a channel where the
// request asks for them, alpha where it asks for transparency.
image_files::Pixels posterPixels(const poster::Poster& drawn, const PosterRequest& request);

// The window's drawing surface as a window picture's file keeps it, shared
// as well: it follows every later run.
image_files::Pixels formPixels(const MainForm& form);

} // namespace kvirla
