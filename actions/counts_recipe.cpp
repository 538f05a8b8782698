/*
 * Stores a poster's counts with its recipe as OpenEXR and reads them back, joining Qt's paths and
 * devices to the image_files functions. Both readers go through open and then pass the stream on
 * with the file's size. A Message that is set means failure and goes straight up to the caller.
 */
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
Message open(const QString& path, std::unique_ptr<Imf::StdIFStream>& stream) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return Message(Says::NoSuchFile);
    }
    if (!info.isFile()) {
        return Message(Says::NotRegular);
    }
    try {
        // Imf::StdIFStream throws when it cannot open the file; the catch turns that into a
        // message like the other failures. encodeName gives the path in the file system's own
        // encoding.
        stream = std::make_unique<Imf::StdIFStream>(QFile::encodeName(path).constData());
    } catch (const std::exception&) {
        return Message(Says::CannotOpen);
    }
    return {};
}

} // namespace

bool namesExr(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String("exr");
}

Message write(const poster::HitGrid& grid, const QStringList& words, int share, int shares,
              const image_files::Pixels* picture, QIODevice& out) {
    image_files::CountsInfo info;
    info.recipe = recipe::text(words).toStdString();
    info.share = share;
    info.shares = shares;
    // A QSaveFile and a QBuffer seek, as OpenEXR needs.
    const image_files::SeekableSink sink{
        recipe::sinkOf(out), [&out] { return std::uint64_t(out.pos()); },
        [&out](std::uint64_t pos) { return out.seek(qint64(pos)); }};
    return recipe::reasonOf(image_files::writeCounts(grid, info, picture, sink), out);
}

Message readInfo(const QString& path, image_files::CountsInfo& info, QStringList& words) {
    std::unique_ptr<Imf::StdIFStream> stream;
    if (Message why = open(path, stream)) {
        return why;
    }
    if (Message why =
            image_files::readCountsInfo(*stream, std::uint64_t(QFileInfo(path).size()), info)) {
        return why;
    }
    // Checked before the recipe is split into words. By this point info has been filled in, even
    // though the call then fails.
    if (info.recipe.size() > std::size_t(recipe::MaxBytes)) {
        return Message(Says::RecipeTooLong, recipe::MaxBytes);
    }
    return recipe::words(QString::fromStdString(info.recipe), words);
}

Message add(const QString& path, poster::HitGrid& grid, const std::atomic<bool>* stop,
            std::atomic<std::uint64_t>* rowsDone) {
    std::unique_ptr<Imf::StdIFStream> stream;
    if (Message why = open(path, stream)) {
        return why;
    }
    return image_files::addCounts(*stream, std::uint64_t(QFileInfo(path).size()), grid, 256, stop,
                                  rowsDone);
}

} // namespace kvirla::counts
