/*
 * Builds the reading list window: the constructor lays out the labels, the frame, the list and the
 * OK button, and drawPictures adds the picture at the first show. The frame and the list are
 * siblings that overlap, so their order of creation decides which lies on top.
 */
#include "finfo.h"

#include "pictures.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kvirla {

// The empty strings become blank rows that set the books apart; a title and its author take one
// row each.
QStringList Taboutf::readingList() {
    return {
        QString(),
        QStringLiteral("\"Strange Attractors, creating patterns in chaos\"  "),
        QStringLiteral("    av Julien C. Sprott"),
        QString(),
        QStringLiteral("\"The Science of Fractal Images\" "),
        QStringLiteral("    av Heinz-Otto Peitgen och Dietmar Saupe (red.)"),
        QString(),
        QStringLiteral("\"Chaos, Dynamics and Fractals\""),
        QStringLiteral("    av Joseph L. McCauley"),
    };
}

Taboutf::Taboutf(const QWidget& mainWindow)
    : InfoWindow(QStringLiteral("aboutf"), QStringLiteral("Om Fraktaler"), mainWindow, OuterSize,
                 true) {
    Image1 = place(new QLabel(this), "Image1", 288, -16, 250, 250);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto whiteLabel = [&](const char* name, const QString& text, int left, int top, int width,
                          int height) {
        auto* l = place(new QLabel(text, this), name, left, top, width, height);
        l->setFont(sans(14));
        QPalette palette = l->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(palette);
        // A label leaves its background unpainted by default, and its black text would then vanish
        // against the black that the window paints.
        l->setAutoFillBackground(true);
        return l;
    };
    whiteLabel("Label1", QStringLiteral("Ta även en titt på:"), 24, 256, 113, 16)
        ->setWordWrap(true);
    auto* address = whiteLabel("Label2", QString::fromLatin1(WebAddress), 56, 280, 249, 16);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* frame =
        place(new QGroupBox(QStringLiteral("Lästips:"), this), "GroupBox1", 2, 17, 306, 208);
    frame->setFont(sans(13));
    setTextColour(frame, Qt::white);

    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), "Button1", 361, 246, 158, 60);
    ok->setFont(serif(38, true));
    setTextColour(ok, Qt::black);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    // Inside the frame's area but not its child, and second in the tab order,
    // so that "OK" has the focus when the window opens.
    auto* list = place(new QListWidget(this), "ListBox1", 12, 46, 286, 169);
    list->setFont(sans(14));
    // Titles stand as they are written, never shortened: a line wider than
    // the list brings a horizontal scroll bar to read it to its end.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->addItems(readingList());
    // Taken after setFont, so that the widths are measured in the font the rows are drawn with.
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // The hint's width is what tells the list how far it must scroll. At a scale of 0.8 the
        // margin is 6 and the row height 13, so a text 300 wide asks for 306 x 13.
        item->setSizeHint(QSize(metrics.horizontalAdvance(item->text()) + scaled(8), scaled(16)));
    }
    setTabOrder(ok, list);
    ok->setFocus();
}

void Taboutf::drawPictures() {
    Image1->setPixmap(QPixmap::fromImage(fractalsPicture()));
}

} // namespace kvirla
