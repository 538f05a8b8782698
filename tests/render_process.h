#pragma once

// kvirla-render run as a user runs it, in a process of its own.

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvirla::test {

struct Outcome {
    int status = -1; // the exit status, or -1 for a crash
    QString errors;
    QString output;
};

inline Outcome render(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KVIRLA_RENDER_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError()),
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A picture's pixels alone, 0xffRRGGBB: a file says it is sRGB, a picture in
// memory says nothing, and their pixels are what is compared.
inline QImage pixelsOf(const QImage& picture) {
    QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

// What a run left behind in a folder of its own.
inline int filesIn(const QTemporaryDir& dir) {
    return int(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace kvirla::test
