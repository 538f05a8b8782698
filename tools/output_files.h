#pragma once

// The files one run of kvirla-render writes. All of them are named, checked
// and opened before any work begins, so that a path that cannot be written
// is told at once; each is written beside its final name and only put in
// place when every one of them is complete, so that a run that fails or is
// interrupted leaves nothing behind and never half of its outputs.

#include <QBuffer>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kvirla {

class OutputFiles {
public:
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
        std::unique_ptr<QSaveFile> file; // or
        std::unique_ptr<QBuffer> buffer; // for standard output
    };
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

} // namespace kvirla
