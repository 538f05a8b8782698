#pragma once

#include <string_view>

namespace kvirla::image_files {

// The ICC profile of sRGB that a TIFF poster embeds, so that print shops
// and editors read its colours as they were drawn.
std::string_view srgbProfile();

} // namespace kvirla::image_files
