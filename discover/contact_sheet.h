#pragma once

#include "poster_command_line.h"
#include "render.h"
#include "search.h"

#include "png_encoder.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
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

// A sheet's pixels, 0xffRRGGBB words row by row; none when cancelled.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool drawn() const { return !pixels.empty(); }
    image_files::Pixels view() const;
};

// A line of text on the sheet, in a box: left-aligned and centred from top
// to bottom, or centred both ways and wrapped at words.
struct SheetText {
    QRect box;
    bool wrapped = false;
    std::uint32_t colour = 0;
    QString text;
};

// Draws a text onto the sheet, in place, antialiased on what is there.
// Text takes fonts, which the sheet's caller brings; everything else on a
// sheet is plain pixels.
using TextPainter = std::function<void(Sheet& sheet, const SheetText& text)>;

// The finds as thumbnails in a grid, each labelled with its number in the
// list, its exponent and its dimension, under a title; each text drawn by
// `painter` in turn, as it comes. The same finds give the same sheet for
// any number of threads.
Sheet drawContactSheet(const std::vector<Find>& finds, const QString& title,
                       const PosterRequest& look, int threads, SheetProgress& progress,
                       const TextPainter& painter);

} // namespace kvirla::discover
