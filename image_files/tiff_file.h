#pragma once

// A poster as TIFF for print shops that ask for it: deflate with the
// horizontal predictor, 8 or 16 bits a channel, alpha unassociated (the
// colour straight, as the pixels hold it), the print resolution, an ICC
// profile and the recipe as the image's description, which is read back
// to make the poster again. No Qt here.

#include "message.h"
#include "png_encoder.h"

#include <functional>
#include <string>

namespace kvirla::image_files {

struct TiffInfo {
    int dotsPerInch = 0;    // the print resolution, when there is one
    std::string iccProfile; // the colour profile's bytes, embedded as they are
    std::string software;
    std::string description; // the recipe
};

// Rows a strip of the file holds: a reader decompresses a strip at a time.
inline constexpr int TiffRowsPerStrip = 64;

// Returns why it failed, or an empty string.
// The whole file is made in memory first (libtiff seeks back to its
// directory) and handed to the sink at the end; `stop`, asked between
// strips, ends the making early with "interrupted".
Message writeTiff(const Pixels& pixels, const TiffInfo& info, const Sink& sink,
                  const std::function<bool()>& stop = {});

} // namespace kvirla::image_files
