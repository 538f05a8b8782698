/*
 * Converts between QImage and the writers' pixel description, choosing the format by depth and
 * alpha. The writePng overloads for images go through encodable and hand its pixels to the
 * overloads for raw pixels.
 */
#include "image_pixels.h"

namespace kvirla {

Encodable encodable(const QImage& picture, bool deep) {
    Encodable e;
    if (deep || picture.depth() == 64) {
        e.image = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_RGBA64
                                                                    : QImage::Format_RGBX64);
    } else {
        e.image = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    }
    // The pixels borrow the buffer of e.image, so they hold only while that image lives and is not
    // altered.
    e.pixels = {
        e.image.width(),           e.image.height(),    e.image.depth() == 64 ? 16 : 8,
        e.image.hasAlphaChannel(), e.image.constBits(), std::size_t(e.image.bytesPerLine())};
    return e;
}

QImage imageOf(const image_files::Pixels& p) {
    const QImage::Format format = p.depth == 16
                                      ? (p.alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64)
                                      : (p.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // This QImage constructor merely wraps the caller's memory; copy() gives the result a buffer
    // of its own.
    return QImage(static_cast<const uchar*>(p.data), p.width, p.height, qsizetype(p.stride), format)
        .copy();
}

namespace recipe {

Message writePng(const QImage& picture, const QStringList& words, QIODevice& out,
                 const QList<Note>& notes, int threads, int dotsPerInch) {
    // The temporary Encodable lives to the end of this full expression, so its pixels stay valid
    // throughout the call.
    return writePng(encodable(picture).pixels, words, out, notes, threads, dotsPerInch);
}

Message writePng(const QImage& picture, const QStringList& words, const QString& path,
                 const QList<Note>& notes, int threads, int dotsPerInch) {
    return writePng(encodable(picture).pixels, words, path, notes, threads, dotsPerInch);
}

} // namespace recipe

} // namespace kvirla
