/*
 * Lays the finds out as a grid of labelled thumbnails under a title and returns the sheet's
 * pixels. drawContactSheet sizes the grid, then for each find renders a thumbnail, copies it to
 * the place thumbnailRect gives and has the painter add the label. Both take the grid's shape from
 * columnsFor, so they must be given the same number of finds.
 */
#include "contact_sheet.h"

#include "vga_palette.h"

#include <algorithm>
#include <cmath>

namespace kvirla::discover {

namespace {

constexpr int Gap = 10;
constexpr int LabelHeight = 24;
constexpr int TitleHeight = 34;
constexpr std::uint32_t SheetBackground = 0xff202020;
constexpr std::uint32_t LabelColour = 0xffd8d8d8;
constexpr std::uint32_t NoteColour = 0xffff8080;
constexpr std::uint32_t Black = 0xff000000;

// Sheets a little wider than high, with as few empty places in the last row
// as can be: 4 x 3 for a dozen, 6 x 4 for two dozen.
int columnsFor(std::size_t count) {
    // Tries the widths from the root of the count to the root of twice the count. For 24 that is 5
    // to 7, leaving 1, 0 and 4 places empty, so 6 wins; on a tie the narrower one stays. At least
    // one column is kept, so a count of zero does not divide by zero.
    const auto least = std::max(1, int(std::ceil(std::sqrt(double(count)))));
    const auto most = std::max(least, int(std::ceil(std::sqrt(2.0 * double(count)))));
    int best = least;
    auto empty = [&](int columns) { return (columns - int(count) % columns) % columns; };
    for (int columns = least; columns <= most; ++columns) {
        if (empty(columns) < empty(best)) {
            best = columns;
        }
    }
    return best;
}

QString labelOf(const Find& find, int number) {
    return QStringLiteral("%1    L %2    D %3")
        .arg(number)
        .arg(find.verdict.lyapunov, 0, 'f', 3)
        .arg(find.verdict.dimension, 0, 'f', 2);
}

// Fills a square of the sheet with one colour, or copies a thumbnail's
// pixels into it.
void fill(Sheet& sheet, const QRect& place, std::uint32_t colour) {
    // QRect's bottom and right are the last row and column inside it, hence the inclusive test
    // here and the + 1 at the end of the row.
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto row = sheet.pixels.begin() + std::ptrdiff_t(y) * sheet.width;
        std::fill(row + place.left(), row + place.right() + 1, colour);
    }
}

// Rows are read at the place's width, so a thumbnail of another width would come out sheared.
void copy(Sheet& sheet, const QRect& place, const std::vector<std::uint32_t>& thumbnail) {
    for (int y = 0; y < place.height(); ++y) {
        const auto from = thumbnail.begin() + std::ptrdiff_t(y) * place.width();
        std::copy(from, from + place.width(),
                  sheet.pixels.begin() + std::ptrdiff_t(place.top() + y) * sheet.width +
                      place.left());
    }
}

} // namespace

image_files::Pixels Sheet::view() const {
    return {width, height, 8, false, pixels.data(), std::size_t(width) * 4};
}

QRect thumbnailRect(std::size_t i, std::size_t count) {
    const auto columns = std::size_t(columnsFor(count));
    const int left = Gap + int(i % columns) * (ThumbnailSide + Gap);
    const int top = TitleHeight + int(i / columns) * (ThumbnailSide + LabelHeight + Gap);
    return {left, top, ThumbnailSide, ThumbnailSide};
}

poster::Options thumbnailOptions(const Find& find, const PosterRequest& look) {
    poster::Options o = look.options;
    frameAsThumbnail(o, find.candidate.start);
    // A colour named in the request goes for all thumbnails; otherwise each takes that of its
    // kind's base command.
    if (!look.colourNamed()) {
        o.colour = VgaPalette[std::size_t(baseColour(find.candidate.kind))];
    }
    return o;
}

Sheet drawContactSheet(const std::vector<Find>& finds, const QString& title,
                       const PosterRequest& look, int threads, SheetProgress& progress,
                       const TextPainter& painter) {
    const int columns = columnsFor(finds.size());
    // Rounds up, so a part-filled last row is counted; with no finds there are no rows and the
    // sheet holds just the title.
    const int rows = (int(finds.size()) + columns - 1) / columns;
    const int tileHeight = ThumbnailSide + LabelHeight;
    Sheet sheet;
    sheet.width = Gap + columns * (ThumbnailSide + Gap);
    sheet.height = TitleHeight + rows * (tileHeight + Gap);
    sheet.pixels.assign(std::size_t(sheet.width) * std::size_t(sheet.height), SheetBackground);
    painter(sheet, {QRect(Gap, 0, sheet.width - 2 * Gap, TitleHeight), false, LabelColour, title});
    for (std::size_t i = 0; i < finds.size(); ++i) {
        const Find& find = finds[i];
        const int number = int(i) + 1;
        const QRect place = thumbnailRect(i, finds.size());
        const poster::Options options = thumbnailOptions(find, look);
        // The same counter serves each render in turn, so it is cleared before the next thumbnail.
        progress.poster.done.store(0);
        const poster::Poster thumbnail =
            poster::render(find.candidate.start, options, threads, progress.poster);
        // A cancel drops the thumbnails already drawn as well: the caller gets a default Sheet.
        if (thumbnail.status == poster::Poster::Status::Cancelled) {
            return {};
        }
        if (thumbnail.status == poster::Poster::Status::Done) {
            copy(sheet, place, thumbnail.pixels);
        } else {
            // Bounded for the test, and not for the longer run of a picture.
            fill(sheet, place, Black);
            painter(sheet, {place, true, NoteColour,
                            QStringLiteral("escaped after %1 points").arg(thumbnail.drawn)});
        }
        painter(sheet, {QRect(place.left(), place.bottom() + 1, ThumbnailSide, LabelHeight), false,
                        LabelColour, labelOf(find, number)});
        progress.thumbnails.fetch_add(1);
    }
    return sheet;
}

} // namespace kvirla::discover
