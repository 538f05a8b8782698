#pragma once

// Files the tool writes one after another into a folder the user named (a
// film's frames, its video): each begins under a fresh name of its own
// beside the target, made exclusively, and is renamed over the target when
// complete. A link planted at the target is replaced, never written
// through, and a file cut short never takes the target's name.

#include "message.h"
#include "png_encoder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace kvirla {

// A new, empty temporary file beside `target`, open for writing; null with
// `why` when the folder takes none.
std::unique_ptr<QTemporaryFile> fileBeside(const QString& target, Message& why);

// Makes `file` complete on disk, readable as the user's files are, and
// renames it to `target`. Returns why not, or no message; the file is
// then removed when `file` goes.
Message putInPlace(QTemporaryFile& file, const QString& target);

// What tells two paths of one file apart from two files: the device and
// inode of the file a path reaches, through any spelling, link or second
// hard link; for a path to no file yet, the absolute path it would make,
// through a dangling link and any spelling of its folder.
QString fileKey(const QString& path);

// A PNG with its recipe, written so.
Message writePngReplacing(const image_files::Pixels& picture, const QStringList& words,
                          const QString& target, int dotsPerInch = 0);

} // namespace kvirla
