#pragma once

#include "png_encoder.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvirla {

// A picture's recipe: the words of the command line that made it (poster
// options, then actions), kept in the PNG's text so that the picture can be
// made again, bit for bit. Nothing in it is ever run by a shell: it is read
// back word by word and goes through the same parsing and checks as a
// command line.
namespace recipe {

inline constexpr char Key[] = "Kvirla";
inline constexpr char Header[] = "kvirla-render-recipe/1";
inline constexpr qsizetype MaxBytes = 1 << 20;
inline constexpr qsizetype MaxWords = 100000;

// The text stored: the header, then the words, each percent-encoded, one
// blank apart.
QString text(const QStringList& words);

// The words of a stored text, or why it is not a recipe of ours.
Message words(const QString& text, QStringList& words);

// Text kept beside the recipe for people and other programs to read, under
// its own key (no blanks in it: Qt would fold such a note into another);
// never read back as words.
struct Note {
    QString key;
    QString text;
};

// Writes the picture as PNG with the recipe, the notes and the program's
// name and version, saying it is sRGB: 8 or 16 bits a channel as its pixels
// have them, with alpha where they have it (straight, not premultiplied). The image data is
// compressed on `threads` threads (0: every core), into the same bytes for any number. A print
// resolution is stated only where one was asked for (`dotsPerInch` above 0): a file that claims
// none is shown at the reader's own. Returns why it failed, or no message.
Message writePng(const image_files::Pixels& picture, const QStringList& words, QIODevice& out,
                 const QList<Note>& notes = {}, int threads = 0, int dotsPerInch = 0);

// The same into a file, through a QSaveFile: a failed write leaves no file.
Message writePng(const image_files::Pixels& picture, const QStringList& words, const QString& path,
                 const QList<Note>& notes = {}, int threads = 0, int dotsPerInch = 0);

// Writes the picture as TIFF for print (8 or 16 bits a channel as its pixels
// have them, deflate, the print resolution where one was asked for and sRGB's
// ICC profile), with the recipe's text as its description and the program's
// name and version.
Message writeTiff(const image_files::Pixels& picture, const QStringList& words, QIODevice& out,
                  const std::function<bool()>& stop = {}, int dotsPerInch = 0);

// Where the writers' bytes go: the device, its error told as the reason.
image_files::Sink sinkOf(QIODevice& out);
Message reasonOf(const Message& why, const QIODevice& out);

// Whether a path names a TIFF file by its suffix (.tif, .tiff).
bool namesTiff(const QString& path);

// Reads the recipe of a PNG written by writePng, or of a TIFF written by
// writeTiff. Returns why the file is not one of ours, or no message.
Message readPng(const QString& path, QStringList& words);

} // namespace recipe

} // namespace kvirla
