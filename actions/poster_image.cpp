#include "poster_image.h"

#include "quilt_layout.h"

namespace kvirla {

QImage posterImage(const poster::Poster& drawn, const PosterRequest& request) {
    const poster::Options& o = request.options;
    const poster::Size size = poster::fileSize(o);
    // QRgba64 keeps red in its low 16 bits, as toneMap16 does; ARGB32 keeps
    // its colour straight, as the transparent tone map does.
    QImage picture = o.depth == 16
                         ? QImage(reinterpret_cast<const uchar*>(drawn.deepPixels.data()),
                                  size.width, size.height, qsizetype(size.width) * 8,
                                  o.transparent ? QImage::Format_RGBA64 : QImage::Format_RGBX64)
                         : QImage(reinterpret_cast<const uchar*>(drawn.pixels.data()), size.width,
                                  size.height, qsizetype(size.width) * 4,
                                  o.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return picture;
}

} // namespace kvirla
