// Writes the program's icon, as the program draws it, at a given size as PNG:
// the build uses it for the icons of the desktop's menus.

#include "pictures.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int size = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || size < 32 || size % 32 != 0) {
        std::fprintf(stderr, "usage: kvirla-icon OUTPUT.png SIZE (a multiple of 32)\n");
        return 2;
    }
    QSaveFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly) || !kvirla::programIcon(size).save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "kvirla-icon: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
