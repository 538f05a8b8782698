/*
 * Fills the window with its labels, icon and OK button in the constructor, while the large picture
 * waits for drawPictures, which the base class calls at the first show. The new widgets get this
 * window as their parent, which deletes them with itself.
 */
#include "about.h"

#include "pictures.h"
#include "vga_palette.h"

#include <QLabel>
#include <QPushButton>

namespace kvirla {

namespace {
QLabel* picture(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Drawn at its own size from the top-left corner and cut off at the edges.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

TAboutForm::TAboutForm(const QWidget& mainWindow)
    : InfoWindow(QStringLiteral("AboutForm"), QStringLiteral("Om programmet"), mainWindow,
                 OuterSize, true) {
    const QColor yellow = QColor::fromRgb(VgaPalette[Yellow]);

    Image1 = place(picture(this), "Image1", -8, 0, 273, 257);
    // The last two numbers of a label's rectangle are just a starting size, since label() fits the
    // widget to its text afterwards.
    label("Label1", QStringLiteral("Ver 1.0"), {290, 20, 71, 25}, sans(22, true), yellow);
    label("Label2", QStringLiteral("Tolvmark"), {290, 146, 173, 31}, serif(27, true), yellow);
    label("Label3", QStringLiteral("av"), {346, 108, 21, 25}, sans(22), yellow);
    label("Label4", QStringLiteral("Skriven i C++ med Qt"), {292, 72, 133, 25}, sans(22), yellow);
    auto* icon = place(picture(this), "Image2", 414, 100, 51, 41);
    icon->setPixmap(QPixmap::fromImage(programIcon()));
    label("Label5", QStringLiteral("Eposta felen till:"), {10, 234, 93, 16}, sans(15), yellow);
    label("Label8", QString::fromLatin1(ContactAddress), {42, 262, 221, 20}, sans(17), yellow);

    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), "Button1", 312, 230, 151, 61);
    ok->setFont(serif(40, true));
    setTextColour(ok, QColor::fromRgb(VgaPalette[Purple]));
    // Hiding keeps the window and its picture, so it can be shown again without being rebuilt.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void TAboutForm::drawPictures() {
    Image1->setPixmap(QPixmap::fromImage(aboutPicture()));
}

} // namespace kvirla
