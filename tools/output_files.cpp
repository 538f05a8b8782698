/*
 * Each output goes through add(), which checks its path and gives it a temporary file beside the
 * final name, or a buffer in memory for standard output. Callers then write to what device()
 * returns, and commitAll() ends the run by flushing the files and delivering the outputs in the
 * order they were added. Inputs and outputs are compared by the key from fileKey().
 * StoppableDevice is separate: it wraps a target device so that a long write can be made to fail
 * part way.
 */
#include "output_files.h"

#include "messages.h"
#include "replacing_file.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvirla {

OutputFiles::OutputFiles(const QStringList& inputs) {
    for (const QString& path : inputs) {
        // An empty name, "-" and a path that does not exist get no key, so no output is ever
        // compared with them.
        if (!path.isEmpty() && path != QLatin1String("-") && QFileInfo::exists(path)) {
            inputs_.emplace_back(fileKey(path), path);
        }
    }
}

QStringList inputsOf(const QCommandLineParser& parser, const RenderCommandLine& o) {
    QStringList inputs;
    if (parser.isSet(o.from)) {
        inputs << parser.value(o.from);
    }
    if (parser.isSet(o.merge)) {
        // With --merge, every positional argument counts as a file that is read.
        inputs << parser.positionalArguments();
    }
    return inputs;
}

QString OutputFiles::add(const QString& what, const QString& option, const QString& path,
                         Format format, bool mayBeStdout) {
    if (path.isEmpty()) {
        return QStringLiteral("--%1 needs a file name").arg(option);
    }
    Output output{what, path, {}, nullptr, nullptr};
    // Where standard output is not allowed, "-" goes on to the checks below as an ordinary file
    // name.
    if (path == QLatin1String("-") && mayBeStdout) {
        output.buffer = std::make_unique<QBuffer>();
        output.buffer->open(QIODevice::WriteOnly);
        outputs_.push_back(std::move(output));
        return {};
    }
    const QFileInfo info(path);
    // Writing "through" a device or a FIFO would replace it with a file.
    if (info.exists() && !info.isFile()) {
        return QStringLiteral("the %1 \"%2\" exists and is not a regular file; nothing written")
            .arg(what, path);
    }
    // Only what follows the last dot counts, in lower case: "a.b.PNG" gives "png". A name without
    // a suffix passes both format checks.
    const QString suffix = info.suffix().toLower();
    if (format == Format::Png && !suffix.isEmpty() && suffix != QLatin1String("png")) {
        return QStringLiteral("the %1 \"%2\" names a .%3 file; kvirla-render writes PNG only")
            .arg(what, path, suffix);
    }
    if (format == Format::Poster && !suffix.isEmpty() &&
        !QStringList{QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"),
                     QStringLiteral("exr")}
             .contains(suffix)) {
        return QStringLiteral(
                   "the %1 \"%2\" names a .%3 file; kvirla-render writes a poster as PNG "
                   "(.png), TIFF (.tif, .tiff) or its counts as OpenEXR (.exr)")
            .arg(what, path, suffix);
    }
    output.key = fileKey(path);
    for (const auto& [key, input] : inputs_) {
        if (key == output.key) {
            return QStringLiteral("the %1 \"%2\" is the input \"%3\"; nothing is written over "
                                  "what a command reads")
                .arg(what, path, input);
        }
    }
    for (const Output& other : outputs_) {
        // An output held in a buffer has no key, so it is left out of the comparison.
        if (!other.buffer && other.key == output.key) {
            return QStringLiteral("the %1 \"%2\" and the %3 \"%4\" are one file")
                .arg(other.what, other.path, what, path);
        }
    }
    Message why;
    // Comes after all the checks, so that a refused path gets no temporary file.
    output.file = fileBeside(path, why);
    if (!output.file) {
        return QStringLiteral("cannot write the %1 \"%2\": %3").arg(what, path, inEnglish(why));
    }
    outputs_.push_back(std::move(output));
    return {};
}

// The pointer stays good while more outputs are added, since the vector moves the owning pointers
// and not the devices. It dangles once commitAll() has succeeded.
QIODevice* OutputFiles::device(const QString& what) {
    for (Output& output : outputs_) {
        if (output.what == what) {
            return output.file ? static_cast<QIODevice*>(output.file.get())
                               : static_cast<QIODevice*>(output.buffer.get());
        }
    }
    return nullptr;
}

QString OutputFiles::commitAll() {
    // A full disk shows here, before any file is in place.
    for (Output& output : outputs_) {
        // error() is asked too, because an earlier write may have failed even where this flush has
        // nothing left to do.
        if (output.file && (!output.file->flush() || output.file->error() != QFile::NoError)) {
            return QStringLiteral("cannot write the %1 \"%2\": %3")
                .arg(output.what, output.path, output.file->errorString());
        }
    }
    for (Output& output : outputs_) {
        if (output.buffer) {
            const QByteArray& bytes = output.buffer->data();
            // fwrite may only fill the buffer of stdout, so a failure to deliver the bytes can
            // first show at fflush.
            if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) !=
                    std::size_t(bytes.size()) ||
                std::fflush(stdout) != 0) {
                return QStringLiteral("cannot write the %1 to standard output").arg(output.what);
            }
        } else if (const QString why = kvirla::inEnglish(putInPlace(*output.file, output.path));
                   !why.isEmpty()) {
            return QStringLiteral("cannot write the %1 \"%2\": %3")
                .arg(output.what, output.path, why);
        }
    }
    // Destroys the devices, and so happens only after each output has been delivered.
    outputs_.clear();
    return {};
}

StoppableDevice::StoppableDevice(QIODevice& target, std::function<bool()> stop)
    : target_(target), stop_(std::move(stop)) {
    // Unbuffered: each write reaches the target at the place sought to.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Opening sets this device's own position to 0, but the target may already stand further on.
    // The base class's seek is called so that the target itself is not moved.
    QIODevice::seek(target_.pos());
}

bool StoppableDevice::seek(qint64 pos) {
    // The target moves first: if it refuses, this device's position stays as it was and the two
    // still agree.
    return target_.seek(pos) && QIODevice::seek(pos);
}

qint64 StoppableDevice::writeData(const char* data, qint64 size) {
    // Asked before each block, so a stop lets the block before it finish and passes on nothing of
    // this one.
    if (stop_()) {
        setErrorString(QStringLiteral("interrupted"));
        return -1;
    }
    // Cleared so that a value left by some earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    const qint64 written = target_.write(data, size);
    if (written != size) {
        // A short write leaves the file's own error unset or vague; the
        // system's says why ("No space left on device").
        setErrorString(errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                  : target_.errorString());
    }
    return written;
}

} // namespace kvirla
