// Writes the program's icon, as the program draws it, at a given size as PNG:
// the build uses it for the icons of the desktop's menus.

#include "pictures.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int size = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: kvirla-icon OUTPUT.png SIZE (16 to 1024)\n");
        return 2;
    }
    // The program draws its icon at multiples of 32; other sizes are that
    // drawing made smaller.
    const int drawn = (size + 31) / 32 * 32;
    QImage icon = kvirla::programIcon(drawn);
    if (drawn != size) {
        icon = icon.convertToFormat(QImage::Format_ARGB32)
                   .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    icon.setColorSpace(QColorSpace(QColorSpace::SRgb)); // said in the file, as in all of ours
    QSaveFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly) || !icon.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "kvirla-icon: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
