#include "video_file.h"

#include "replacing_file.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <unistd.h>
#include <vector>

namespace kvirla {

namespace {

// ffmpeg's stderr is kept to a few lines: enough for its last complaint.
constexpr qsizetype MaxErrorBytes = 16 * 1024;

QString lastLine(const QByteArray& text) {
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.constLast()).trimmed();
}

// What the encoder said last, as a message adds it: " (its words)", or
// nothing.
Message encoderWords(const QString& said) {
    return said.isEmpty() ? Message::text("") : Message(Says::InBrackets, said.toStdString());
}

} // namespace

VideoFile::~VideoFile() {
    abandon();
}

VideoFile::Result VideoFile::interrupted() {
    abandon();
    return {Outcome::Interrupted, Message(Says::InterruptedNoVideo)};
}

VideoFile::Result VideoFile::failed(Message why) {
    abandon();
    return {Outcome::Failed, std::move(why)};
}

QString VideoFile::encoderSaid() {
    if (encoder_) {
        errors_ += encoder_->readAllStandardError();
        if (errors_.size() > MaxErrorBytes) {
            errors_ = errors_.right(MaxErrorBytes);
        }
    }
    return lastLine(errors_);
}

void VideoFile::abandon() {
    if (encoder_) {
        if (encoder_->state() != QProcess::NotRunning) {
            encoder_->kill();
            encoder_->waitForFinished();
        }
        encoder_.reset();
    }
    file_.reset(); // removes the temporary file
}

VideoFile::Result VideoFile::start(const QString& ffmpeg, const QStringList& arguments,
                                   const QString& target) {
    target_ = target;
    Message why;
    file_ = fileBeside(target, why);
    if (!file_) {
        return {Outcome::Failed, Message(Says::CannotWriteBesideFilm, target.toStdString(), why)};
    }
    // ffmpeg writes through this process's open file, not through the name:
    // whatever appears at the name meanwhile, the bytes land in our file.
    const QString output = QStringLiteral("/proc/%1/fd/%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(file_->handle());
    encoder_ = std::make_unique<QProcess>();
    // Ctrl-C at a terminal goes to the whole foreground group. Were ffmpeg in
    // it, it could end its file cleanly and exit 0 before this process had
    // run its own handler, and whether the film counts as interrupted would
    // be a race. In a group of its own the encoder hears nothing: this
    // process alone takes the interrupt and stops it.
    encoder_->setChildProcessModifier([] { ::setpgid(0, 0); });
    encoder_->start(ffmpeg, QStringList(arguments) << output);
    if (!encoder_->waitForStarted()) {
        return failed(Message(Says::FfmpegDidNotStart, encoder_->errorString().toStdString()));
    }
    return {};
}

VideoFile::Result VideoFile::write(const image_files::Pixels& frame, const Cancelled& cancelled) {
    // The encoder reads BGRA: on this little-endian machine, a row of
    // 0xAARRGGBB words with their alpha set.
    std::vector<std::uint32_t> row(std::size_t(frame.width));
    for (int y = 0; y < frame.height; ++y) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(frame.data) + std::size_t(y) * frame.stride);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = words[x] | 0xff000000u;
        }
        encoder_->write(reinterpret_cast<const char*>(row.data()), qint64(row.size() * 4));
    }
    while (encoder_->bytesToWrite() > 0 && encoder_->state() == QProcess::Running) {
        encoder_->waitForBytesWritten(100);
        encoderSaid();
        if (cancelled()) {
            return interrupted();
        }
    }
    if (encoder_->state() != QProcess::Running) {
        if (cancelled()) {
            return interrupted();
        }
        const QString said = encoderSaid();
        return failed(Message(Says::FfmpegStopped, encoderWords(said)));
    }
    return {};
}

VideoFile::Result VideoFile::finish(std::uint64_t frames, const Cancelled& cancelled) {
    encoder_->closeWriteChannel();
    while (!encoder_->waitForFinished(100)) {
        encoderSaid();
        if (cancelled()) {
            return interrupted();
        }
    }
    if (cancelled()) {
        return interrupted();
    }
    const QString said = encoderSaid();
    if (encoder_->exitStatus() != QProcess::NormalExit || encoder_->exitCode() != 0) {
        return failed(Message(Says::FfmpegFailed, encoderWords(said)));
    }
    // ffmpeg may exit 0 after an error writing the file's end (a full disk):
    // the file read back is what counts.
    Message why;
    const std::int64_t found = framesIn(file_->fileName(), why);
    if (found != std::int64_t(frames)) {
        if (!why) {
            why = Message(Says::HoldsFramesOf, found, frames);
        }
        if (!said.isEmpty()) {
            why = Message(Says::FfmpegSaid, why, said.toStdString());
        }
        return failed(Message(Says::VideoNotSound, why, target_.toStdString()));
    }
    if (Message why = putInPlace(*file_, target_)) {
        return failed(Message(Says::CannotWriteFilm, target_.toStdString(), why));
    }
    file_.reset();
    encoder_.reset();
    return {};
}

std::int64_t framesIn(const QString& path, Message& why) {
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) {
        why = Message(Says::NoFfprobe);
        return -1;
    }
    QProcess probe;
    probe.start(ffprobe,
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                 QStringLiteral("v:0"), QStringLiteral("-count_packets"),
                 QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_packets"),
                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), QStringLiteral("file:") + path});
    if (!probe.waitForFinished(-1) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        const QString said = lastLine(probe.readAllStandardError());
        why = said.isEmpty() ? Message(Says::FfprobeCannotRead) : Message::text(said.toStdString());
        return -1;
    }
    bool ok = false;
    const std::int64_t count = probe.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok) {
        why = Message(Says::FfprobeNoFrames);
        return -1;
    }
    return count;
}

} // namespace kvirla
