#pragma once

// Between Qt's images and the pixels the file writers take, for the front
// ends that show pictures in windows; the tool writes its pixels without
// Qt's GUI.

#include "png_encoder.h"
#include "recipe.h"

#include <QImage>

namespace kvirla {

// An image in one of the writers' layouts: `image` holds the pixels (8 bits
// a channel as 0xAARRGGBB words, alpha straight, or 16 bits a channel; 16
// whenever `deep`), and `pixels` point into it.
struct Encodable {
    QImage image;
    image_files::Pixels pixels;
};
Encodable encodable(const QImage& picture, bool deep = false);

// A copy of the pixels that outlives them, for a window to show.
QImage imageOf(const image_files::Pixels& pixels);

namespace recipe {

// writePng of an image a window shows or grabbed.
Message writePng(const QImage& picture, const QStringList& words, QIODevice& out,
                 const QList<Note>& notes = {}, int threads = 0, int dotsPerInch = 0);
Message writePng(const QImage& picture, const QStringList& words, const QString& path,
                 const QList<Note>& notes = {}, int threads = 0, int dotsPerInch = 0);

} // namespace recipe

} // namespace kvirla
