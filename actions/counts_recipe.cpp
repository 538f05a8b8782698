#include "counts_recipe.h"

#include "recipe.h"

#include <QFile>
#include <QFileInfo>

#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfStdIO.h>

#include <exception>
#include <memory>
#include <stdexcept>

namespace kvirla::counts {

namespace {

// OpenEXR seeks back to finish its tables: the device must seek too, as a
// QSaveFile and a QBuffer do.
class DeviceStream : public Imf::OStream {
public:
    explicit DeviceStream(QIODevice& device) : Imf::OStream("poster"), device_(device) {}
    void write(const char c[], int n) override {
        if (device_.write(c, n) != n) {
            throw std::runtime_error(device_.errorString().toStdString());
        }
    }
    std::uint64_t tellp() override { return std::uint64_t(device_.pos()); }
    void seekp(std::uint64_t pos) override {
        if (!device_.seek(qint64(pos))) {
            throw std::runtime_error("the file cannot be sought in");
        }
    }

private:
    QIODevice& device_;
};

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
    DeviceStream stream(out);
    const std::string why =
        image_files::writeCounts(grid, info, picture ? &deep.pixels : nullptr, stream);
    return QString::fromStdString(why);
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
