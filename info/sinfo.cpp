/*
 * Shows facts about the computer as yellow captions and values beside a picture. The constructor
 * copies the facts into labels once, so later changes do not appear; the picture is filled in by
 * drawPictures() at the first showing.
 */
#include "sinfo.h"

#include "pictures.h"
#include "vga_palette.h"

#include <QLabel>
#include <QPushButton>

namespace kvirla {

TSysInfo::TSysInfo(const QWidget& mainWindow, const ComputerFacts& facts)
    : InfoWindow(QStringLiteral("SysInfo"), QStringLiteral("Om Datorn"), mainWindow, OuterSize,
                 false) {
    Image1 = place(new QLabel(this), "Image1", 305, 0, 159, 139);
    // The picture, 161 x 242, is taller than its place, so this alignment keeps its top in view; a
    // QLabel otherwise centres vertically.
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QColor yellow = QColor::fromRgb(VgaPalette[Yellow]);
    label("Label1", QStringLiteral("Köpa snabbare dator?"), {39, 198, 145, 19}, serif(17), yellow);
    // Each value shares its top with its caption below: 39, 79 and 118.
    label("Label3", QString::fromStdString(facts.processor), {158, 39, 50, 20}, sans(17), yellow);
    label("Label4", QString::fromStdString(facts.version), {158, 79, 50, 20}, sans(17), yellow);
    label("Label5", QString::fromStdString(facts.freeSwap), {158, 118, 50, 20}, sans(17), yellow);
    label("Label6", QStringLiteral("processor :"), {20, 39, 84, 20}, sans(17), yellow);
    label("Label7", QStringLiteral("windows ver :"), {20, 79, 100, 20}, sans(17), yellow);
    label("Label8", QStringLiteral("växlingsfil"), {20, 118, 73, 20}, sans(17), yellow);
    label("Label10", QString::fromStdString(facts.platform), {20, 158, 59, 20}, sans(17), yellow);

    // Overlaps the picture's place by five design pixels (134 to 139); created later, it lies on
    // top.
    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), "Button1", 307, 134, 159, 51);
    ok->setFont(serif(38, true));
    setTextColour(ok, Qt::black);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void TSysInfo::drawPictures() {
    Image1->setPixmap(QPixmap::fromImage(computerPicture()));
}

} // namespace kvirla
