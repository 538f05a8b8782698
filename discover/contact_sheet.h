#pragma once

#include "poster_command_line.h"
#include "render.h"
#include "search.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <vector>

namespace kvirla::discover {

// A contact sheet's thumbnails are squares of ThumbnailSide, drawn by hit
// density and framed to fit, each as `kvirla-render ACTIONS --poster
// 200x200` with the same look options draws it.

// The thumbnail of a find in the look asked for; in the colour its actions
// pick where the look names no colour or palette.
poster::Options thumbnailOptions(const Find& find, const PosterRequest& look);

// Where find `i` of `count` (from 0) has its thumbnail on the sheet.
QRect thumbnailRect(std::size_t i, std::size_t count);

// What a sheet being drawn has done, and a request to stop.
struct SheetProgress {
    std::atomic<int> thumbnails{0};
    poster::Progress poster; // of the thumbnail being drawn; its cancel stops the sheet
};

// The finds as thumbnails in a grid, each labelled with its number in the
// list, its exponent and its dimension, under a title. A null image when
// cancelled. The same finds give the same sheet for any number of threads.
QImage drawContactSheet(const std::vector<Find>& finds, const QString& title,
                        const PosterRequest& look, int threads, SheetProgress& progress);

} // namespace kvirla::discover
