#pragma once

// The files one run of kvirla-render writes. All of them are named, checked
// and opened before any work begins, so that a path that cannot be written
// is told at once; each is written beside its final name and only put in
// place when every one of them is complete, so that a run that fails or is
// interrupted leaves nothing behind and never half of its outputs. A link
// at an output's name is replaced by the file, never written through.

#include "render_command_line.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvirla {

class OutputFiles {
public:
    // `inputs` are the files the command reads: no output may be one of
    // them, whatever its spelling or link.
    explicit OutputFiles(const QStringList& inputs = {});

    enum class Format {
        Png,
        Poster, // PNG, TIFF or OpenEXR, by the name's suffix
        Text,
    };

    // Names one output: `what` is how messages call it ("picture"),
    // `option` the option that named it. "-" is standard output where
    // `mayBeStdout`. Returns why the path is refused, or an empty string.
    QString add(const QString& what, const QString& option, const QString& path, Format format,
                bool mayBeStdout = false);

    // Where the output of `what` is written until it is committed; null when
    // it was not named.
    QIODevice* device(const QString& what);

    // Makes sure everything written so far has reached its temporary file,
    // then puts every file in place. Returns why it failed, or an empty
    // string.
    QString commitAll();

private:
    struct Output {
        QString what;
        QString path;
        QString key;                          // the file it is, see fileKey()
        std::unique_ptr<QTemporaryFile> file; // beside its name until committed, or
        std::unique_ptr<QBuffer> buffer;      // for standard output
    };
    std::vector<std::pair<QString, QString>> inputs_; // key, path
    std::vector<Output> outputs_;
};

// A device that passes writes on to another until `stop` says so, and then
// fails them: a writer of a large file (the PNG encoder) gives up at its
// next block instead of running to the end. Seeks go through too: OpenEXR
// seeks back to fill in its tables of chunks.
class StoppableDevice : public QIODevice {
public:
    StoppableDevice(QIODevice& target, std::function<bool()> stop);

    bool isSequential() const override { return target_.isSequential(); }
    bool seek(qint64 pos) override;
    qint64 size() const override { return target_.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& target_;
    std::function<bool()> stop_;
};

// The files a command line reads: --from's, and the counts files given to
// --merge.
QStringList inputsOf(const QCommandLineParser& parser, const RenderCommandLine& o);

} // namespace kvirla
