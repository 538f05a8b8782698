#include "poster_image.h"

#include "main_form.h"
#include "quilt_layout.h"

namespace kvirla {

image_files::Pixels posterPixels(const poster::Poster& drawn, const PosterRequest& request) {
    const poster::Options& o = request.options;
    const poster::Size size = poster::fileSize(o);
    // toneMap16 keeps red in a word's low 16 bits and the transparent tone
    // map keeps colour straight, as the writers take them.
    if (o.depth == 16) {
        return {size.width,
                size.height,
                16,
                o.transparent,
                drawn.deepPixels.data(),
                std::size_t(size.width) * 8};
    }
    return {size.width,    size.height,         8,
            o.transparent, drawn.pixels.data(), std::size_t(size.width) * 4};
}

image_files::Pixels formPixels(const MainForm& form) {
    return {MainForm::Width, MainForm::Height,     8,
            false,           form.pixels().data(), MainForm::Width * 4u};
}

} // namespace kvirla
