#include "contact_sheet.h"

#include "vga_palette.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvirla::discover {

namespace {

constexpr int Gap = 10;
constexpr int LabelHeight = 24;
constexpr int TitleHeight = 34;
constexpr QRgb SheetBackground = 0xff202020;
constexpr QRgb LabelColour = 0xffd8d8d8;
constexpr QRgb NoteColour = 0xffff8080;

// Sheets a little wider than high, with as few empty places in the last row
// as can be: 4 x 3 for a dozen, 6 x 4 for two dozen.
int columnsFor(std::size_t count) {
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

} // namespace

QRect thumbnailRect(std::size_t i, std::size_t count) {
    const auto columns = std::size_t(columnsFor(count));
    const int left = Gap + int(i % columns) * (ThumbnailSide + Gap);
    const int top = TitleHeight + int(i / columns) * (ThumbnailSide + LabelHeight + Gap);
    return {left, top, ThumbnailSide, ThumbnailSide};
}

poster::Options thumbnailOptions(const Find& find, const PosterRequest& look) {
    poster::Options o = look.options;
    frameAsThumbnail(o, find.candidate.start);
    if (!look.colourNamed()) {
        o.colour = VgaPalette[std::size_t(baseColour(find.candidate.kind))];
    }
    return o;
}

QImage drawContactSheet(const std::vector<Find>& finds, const QString& title,
                        const PosterRequest& look, int threads, SheetProgress& progress) {
    const int columns = columnsFor(finds.size());
    const int rows = (int(finds.size()) + columns - 1) / columns;
    const int tileHeight = ThumbnailSide + LabelHeight;
    QImage sheet(Gap + columns * (ThumbnailSide + Gap), TitleHeight + rows * (tileHeight + Gap),
                 QImage::Format_RGB32);
    sheet.fill(SheetBackground);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(LabelColour));
    painter.drawText(QRect(Gap, 0, sheet.width() - 2 * Gap, TitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    for (std::size_t i = 0; i < finds.size(); ++i) {
        const Find& find = finds[i];
        const int number = int(i) + 1;
        const QRect place = thumbnailRect(i, finds.size());
        const int left = place.left();
        const int top = place.top();
        const poster::Options options = thumbnailOptions(find, look);
        progress.poster.done.store(0);
        const poster::Poster thumbnail =
            poster::render(find.candidate.start, options, threads, progress.poster);
        if (thumbnail.status == poster::Poster::Status::Cancelled) {
            return {};
        }
        QString label = labelOf(find, number);
        if (thumbnail.status == poster::Poster::Status::Done) {
            const QImage picture(reinterpret_cast<const uchar*>(thumbnail.pixels.data()),
                                 options.width, options.height, options.width * 4,
                                 QImage::Format_RGB32);
            painter.drawImage(left, top, picture);
        } else {
            // Bounded for the test, and not for the longer run of a picture.
            painter.fillRect(left, top, ThumbnailSide, ThumbnailSide, Qt::black);
            painter.setPen(QColor::fromRgb(NoteColour));
            painter.drawText(QRect(left, top, ThumbnailSide, ThumbnailSide),
                             Qt::AlignCenter | Qt::TextWordWrap,
                             QStringLiteral("escaped after %1 points").arg(thumbnail.drawn));
            painter.setPen(QColor::fromRgb(LabelColour));
        }
        painter.drawText(QRect(left, top + ThumbnailSide, ThumbnailSide, LabelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        progress.thumbnails.fetch_add(1);
    }
    return sheet;
}

} // namespace kvirla::discover
