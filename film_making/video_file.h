#pragma once

// A film's video, written by ffmpeg into a file of its own beside the
// target and put in place only when the finished file has been read back:
// a full disk, an encoder that fails after saying nothing, or an interrupt
// leaves the old film as it was and no temporary file behind.

#include "message.h"
#include "png_encoder.h"

#include <QProcess>

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdint>
#include <functional>
#include <memory>

namespace kvirla {

class VideoFile {
public:
    enum class Outcome { Done, Interrupted, Failed };
    struct Result {
        Outcome outcome = Outcome::Done;
        Message why; // for anything but Done
    };
    using Cancelled = std::function<bool()>;

    // Creates the temporary file in the target's folder, under a fresh name
    // that nobody else can have made (and so no link planted there), and
    // starts `ffmpeg` with `arguments` followed by that file as its output.
    Result start(const QString& ffmpeg, const QStringList& arguments, const QString& target);
    // Passes one frame of 8 bits a channel to the encoder, opaque whatever
    // its words' alpha holds, waiting while the encoder is busy.
    Result write(const image_files::Pixels& frame, const Cancelled& cancelled);
    // Ends the input, waits for the encoder, reads the video back (its
    // frame count must be `frames`) and only then renames it over the
    // target, which is replaced, never written through.
    Result finish(std::uint64_t frames, const Cancelled& cancelled);
    // Stops the encoder and removes the temporary file.
    void abandon();

    ~VideoFile();

private:
    Result failed(Message why);
    Result interrupted();
    QString encoderSaid();

    QString target_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QProcess> encoder_;
    QByteArray errors_;
};

// How many frames a video holds, as ffprobe reads it; -1 when it cannot be
// read, with why.
std::int64_t framesIn(const QString& path, Message& why);

} // namespace kvirla
