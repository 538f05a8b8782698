/*
 * Wraps the drawn pixels as rows of width times 4 bytes and sets the stated print resolution.
 */
#include "poster_image.h"

#include <cmath>

namespace kvirla {

QImage posterImage(const poster::Poster& drawn, const PosterRequest& request) {
    const poster::Options& o = request.options;
    QImage picture(reinterpret_cast<const uchar*>(drawn.pixels.data()), o.width, o.height,
                   qsizetype(o.width) * 4, QImage::Format_RGB32);
    if (request.dotsPerInch > 0) {
        // An inch is 0.0254 metres, so 300 dots per inch become 11811 per metre.
        const int perMetre = int(std::lround(request.dotsPerInch / 0.0254));
        picture.setDotsPerMeterX(perMetre);
        picture.setDotsPerMeterY(perMetre);
    }
    return picture;
}

} // namespace kvirla
