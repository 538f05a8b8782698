// The module kvirla-render loads to draw a contact sheet's text: Qt's GUI
// and its fonts, which every other run of the tool does without.

#include "sheet_text_abi.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

extern "C" {

Q_DECL_EXPORT void* kvirlaSheetApplication(int* argc, char** argv) {
    // No screen needed, whatever the environment says.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return static_cast<QCoreApplication*>(new QGuiApplication(*argc, argv));
}

Q_DECL_EXPORT void kvirlaDrawSheetText(const KvirlaSheetText* t) {
    QImage sheet(reinterpret_cast<uchar*>(t->pixels), t->width, t->height, qsizetype(t->width) * 4,
                 QImage::Format_RGB32);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(t->colour));
    painter.drawText(QRect(t->left, t->top, t->boxWidth, t->boxHeight),
                     t->wrapped ? Qt::AlignCenter | Qt::TextWordWrap
                                : Qt::AlignLeft | Qt::AlignVCenter,
                     QString(reinterpret_cast<const QChar*>(t->text), t->length));
}
}
