#include "counts_recipe.h"

#include "recipe.h"

#include <QFile>
#include <QFileInfo>

#include <OpenEXR/ImfStdIO.h>

#include <exception>
#include <memory>

namespace kvirla::counts {

namespace {

// Opens a file to read, refusing what is not a regular file.
QString open(const QString& path, std::unique_ptr<Imf::StdIFStream>& stream) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("there is no such file");
    }
    if (!info.isFile()) {
        return QStringLiteral("it is not a regular file");
    }
    try {
        stream = std::make_unique<Imf::StdIFStream>(QFile::encodeName(path).constData());
    } catch (const std::exception&) {
        return QStringLiteral("it cannot be opened");
    }
    return {};
}

} // namespace

bool namesExr(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String("exr");
}

QString write(const poster::HitGrid& grid, const QStringList& words, int share, int shares,
              const QImage* picture, QIODevice& out) {
    image_files::CountsInfo info;
    info.recipe = recipe::text(words).toStdString();
    info.share = share;
    info.shares = shares;
    const recipe::Encodable deep =
        picture ? recipe::encodable(*picture, true) : recipe::Encodable{};
    // A QSaveFile and a QBuffer seek, as OpenEXR needs.
    const image_files::SeekableSink sink{
        recipe::sinkOf(out), [&out] { return std::uint64_t(out.pos()); },
        [&out](std::uint64_t pos) { return out.seek(qint64(pos)); }};
    return recipe::reasonOf(
        image_files::writeCounts(grid, info, picture ? &deep.pixels : nullptr, sink), out);
}

QString readInfo(const QString& path, image_files::CountsInfo& info, QStringList& words) {
    std::unique_ptr<Imf::StdIFStream> stream;
    if (const QString why = open(path, stream); !why.isEmpty()) {
        return why;
    }
    if (const std::string why =
            image_files::readCountsInfo(*stream, std::uint64_t(QFileInfo(path).size()), info);
        !why.empty()) {
        return QString::fromStdString(why);
    }
    if (info.recipe.size() > std::size_t(recipe::MaxBytes)) {
        return QStringLiteral("its recipe is longer than %1 bytes").arg(recipe::MaxBytes);
    }
    return recipe::words(QString::fromStdString(info.recipe), words);
}

QString add(const QString& path, poster::HitGrid& grid, const std::atomic<bool>* stop,
            std::atomic<std::uint64_t>* rowsDone) {
    std::unique_ptr<Imf::StdIFStream> stream;
    if (const QString why = open(path, stream); !why.isEmpty()) {
        return why;
    }
    return QString::fromStdString(image_files::addCounts(
        *stream, std::uint64_t(QFileInfo(path).size()), grid, 256, stop, rowsDone));
}

} // namespace kvirla::counts
