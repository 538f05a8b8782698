/*
 * Turns edits of stops into new gradients and saves them as files. The bar holds the stops being
 * edited, shown_ the gradient they make. Drags and removals arrive from the bar's signal;
 * recolouring, reversing and rotating work out new stops here, put them on the bar, which stays
 * silent, and then call stopsEdited() themselves. There each edit becomes a fresh gradient, is
 * kept in shown_ and sent out. Saving writes shown_, so it takes the latest edit.
 */
#include "gradient_editor.h"

#include "gradient_bar.h"

#include "catalogue.h"
#include "gradient_files.h"
#include "stops.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvirla {

namespace {

// The turn of one click on an arrow, as a part of the whole gradient: twelve clicks one way add up
// to a full round.
constexpr double Twelfth = 1.0 / 12;
constexpr int LongestName = 60;

} // namespace

GradientEditor::GradientEditor(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new GradientBar;
    bar_->setObjectName(QStringLiteral("GradientBar"));
    layout->addWidget(bar_);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    colour_ = new QPushButton(QStringLiteral("Färg på &punkt…"));
    colour_->setObjectName(QStringLiteral("StopColour"));
    colour_->setToolTip(QStringLiteral("Välj färg på den markerade punkten"));
    remove_ = new QPushButton(QStringLiteral("Ta bort pu&nkt"));
    remove_->setObjectName(QStringLiteral("RemoveStop"));
    remove_->setToolTip(QStringLiteral("Ta bort den markerade punkten"));
    reverse_ = new QPushButton(QStringLiteral("Byt &håll"));
    reverse_->setObjectName(QStringLiteral("ReverseGradient"));
    reverse_->setToolTip(QStringLiteral("Vänd färgskalan: det glesa blir tätt och tvärtom"));
    left_ = new QToolButton;
    left_->setObjectName(QStringLiteral("RotateLeft"));
    left_->setArrowType(Qt::LeftArrow);
    left_->setToolTip(QStringLiteral("Vrid färgskalan en tolftedel åt vänster"));
    left_->setAccessibleName(QStringLiteral("Vrid åt vänster"));
    right_ = new QToolButton;
    right_->setObjectName(QStringLiteral("RotateRight"));
    right_->setArrowType(Qt::RightArrow);
    right_->setToolTip(QStringLiteral("Vrid färgskalan en tolftedel åt höger"));
    right_->setAccessibleName(QStringLiteral("Vrid åt höger"));
    save_ = new QPushButton(QStringLiteral("Spara &övergång…"));
    save_->setObjectName(QStringLiteral("SaveGradient"));
    save_->setToolTip(QStringLiteral("Spara färgskalan bland dina egna, som GIMP-övergång (.ggr)"));
    // save_ is left out of the row and has no parent until someone places the button that
    // saveButton() gives.
    for (QWidget* w : std::initializer_list<QWidget*>{colour_, remove_, reverse_, left_, right_}) {
        row->addWidget(w);
    }
    row->addStretch();

    connect(bar_, &GradientBar::edited, this, &GradientEditor::stopsEdited);
    connect(bar_, &GradientBar::selectionChanged, this, &GradientEditor::enableButtons);
    // The signal carries the stop's index, but askForColour() takes none: it goes by the bar's
    // selection, as it does for the button.
    connect(bar_, &GradientBar::colourWanted, this, &GradientEditor::askForColour);
    connect(colour_, &QPushButton::clicked, this, &GradientEditor::askForColour);
    connect(remove_, &QPushButton::clicked, bar_, &GradientBar::removeChosen);
    connect(reverse_, &QPushButton::clicked, this, &GradientEditor::reverse);
    connect(left_, &QToolButton::clicked, this, [this] { rotate(-Twelfth); });
    connect(right_, &QToolButton::clicked, this, [this] { rotate(Twelfth); });
    connect(save_, &QPushButton::clicked, this, &GradientEditor::askToSave);
    // Starts with nothing to edit. It has to come last, since it enables and disables the buttons
    // made above.
    showGradient(nullptr);
}

QString GradientEditor::editedName() {
    return QStringLiteral("custom");
}

void GradientEditor::showGradient(const std::shared_ptr<const gradients::Gradient>& gradient) {
    // An edit sent out may be shown back here. Setting the bar from it would replace the stops
    // being dragged with ones worked out anew from the gradient, so equal colours leave the bar
    // and its selection alone.
    if (gradient && shown_ && gradient->sameColours(*shown_)) {
        shown_ = gradient; // its own stops, as the bar has them
        return;
    }
    shown_ = gradient;
    // Without a gradient the bar gets no stops, and reverse() and rotate() then return at their
    // size check.
    bar_->showStops(gradient ? gradients::editableStops(*gradient)
                             : std::vector<gradients::Stop>{});
    setEnabled(bool(gradient));
    save_->setEnabled(bool(gradient)); // placed outside the editor, by the panel
    enableButtons();
}

void GradientEditor::enableButtons() {
    const auto i = bar_->selected();
    colour_->setEnabled(i.has_value());
    // Only inner stops can go: with five stops those are 1 to 3, and with two there are none. The
    // size is compared with *i + 1 since size() - 1 would wrap round on an empty bar.
    remove_->setEnabled(i && *i > 0 && *i + 1 < bar_->stops().size());
}

// Every edit ends here, whether from the bar or a button. The gradient sent is never changed
// afterwards; the next edit makes another, so listeners can keep it, as for undo.
void GradientEditor::stopsEdited(const std::vector<gradients::Stop>& stops, bool done) {
    auto edited = std::make_shared<const gradients::Gradient>(
        gradients::gradientOfStops(stops, editedName().toStdString()));
    // Set before the signal, so that a listener calling showGradient() with this gradient is met
    // by the equal colours there.
    shown_ = edited;
    enableButtons();
    // Written with this-> because the local variable hides the signal of the same name.
    emit this->edited(edited, done);
}

void GradientEditor::setColourOfChosen(QRgb rgb) {
    const auto i = bar_->selected();
    if (!i) {
        return;
    }
    auto stops = bar_->stops();
    // Stops hold their colour without alpha, while QColor::rgb() gives 0xffff0000 for red;
    // unmasked, the two would never be equal. Picking the colour already there sends nothing and
    // so makes no step of undo.
    if (stops[*i].rgb == (rgb & 0xffffff)) {
        return;
    }
    stops[*i].rgb = rgb & 0xffffff;
    // showStops() sends no signal, so the edit is passed on by hand in the next line.
    bar_->showStops(stops);
    stopsEdited(stops, true);
}

void GradientEditor::reverse() {
    if (bar_->stops().size() < 2) {
        return;
    }
    const auto stops = gradients::reversedStops(bar_->stops());
    if (const auto i = bar_->selected()) {
        // The selection follows its stop to the mirrored place: of five stops, number 1 becomes 5
        // - 1 - 1 = 3.
        bar_->select(stops.size() - 1 - *i);
    }
    bar_->showStops(stops);
    stopsEdited(stops, true);
}

// Turns the gradient by a part of its length, negative to the left.
void GradientEditor::rotate(double by) {
    if (bar_->stops().size() < 2) {
        return;
    }
    // The turn renumbers the stops, so an index from before would point at another one.
    bar_->select(std::nullopt);
    const auto stops = gradients::rotatedStops(bar_->stops(), by);
    // The result can have more stops than the bar had. Above MaxParts the turn is dropped: the
    // stops and shown_ stay as they were and nothing is sent, though the selection is already
    // gone.
    if (stops.size() > gradients::MaxParts) {
        return;
    }
    bar_->showStops(stops);
    stopsEdited(stops, true);
}

void GradientEditor::askForColour() {
    const auto i = bar_->selected();
    if (!i) {
        return;
    }
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(bar_->stops()[*i].rgb), this,
                                                 QStringLiteral("Välj färg på punkten"));
    // A cancelled dialog gives an invalid colour, and the stop keeps its own.
    if (chosen.isValid()) {
        setColourOfChosen(chosen.rgb());
    }
}

// Checks the name, then that there is a gradient, then whether the file exists, and writes only
// when all three pass. NameTaken comes back only without `replace`, so a second call with it ends
// in Written or Refused.
GradientEditor::Saved GradientEditor::saveAs(const QString& name, bool replace,
                                             QString& why) const {
    const QString plain = name.trimmed();
    // The name is the file's: no folders, nothing hidden, nothing a file
    // system refuses.
    const bool fit =
        !plain.isEmpty() && plain.size() <= LongestName && !plain.startsWith(QLatin1Char('.')) &&
        std::none_of(plain.begin(), plain.end(), [](QChar c) {
            return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
        });
    if (!fit) {
        // Both values go in with one arg() call: a name that itself contains "%2" is then not
        // filled in a second time. A name that is too long is quoted by its first 60 characters.
        why = QStringLiteral("Namnet ”%1” går inte att spara under: skriv 1 till %2 tecken, "
                             "utan / \\ : och inte med punkt först.")
                  .arg(plain.left(LongestName), QString::number(LongestName));
        return Saved::Refused;
    }
    if (!shown_) {
        why = QStringLiteral("Det finns ingen färgskala att spara.");
        return Saved::Refused;
    }
    const QString folder = gradients::userGradientFolder();
    const QString path = folder + u'/' + plain + QStringLiteral(".ggr");
    if (!replace && QFileInfo::exists(path)) {
        why = QStringLiteral("Det finns redan en färgskala som heter ”%1”.").arg(plain);
        return Saved::NameTaken;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(). If a step before that
    // fails, a gradient already saved under this name is still whole.
    QSaveFile file(path);
    const std::string text = gradients::ggrText(*shown_, plain.toStdString());
    // The order matters: the folder must be there before open() can create a file in it, and
    // commit() is reached only when every byte was written.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        why = QStringLiteral("Kunde inte spara %1: %2")
                  .arg(QDir::toNativeSeparators(path), file.errorString());
        return Saved::Refused;
    }
    return Saved::Written;
}

void GradientEditor::askToSave() {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Spara övergång"),
                                               QStringLiteral("Färgskalans namn bland dina egna:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Tells a cancelled dialog from an empty name: the first ends quietly, the second goes on to
    // saveAs(), which refuses it with a reason.
    if (!ok) {
        return;
    }
    QString why;
    // Tried first without replacing, so that an existing file is touched only after a yes to the
    // question below.
    Saved saved = saveAs(name, false, why);
    if (saved == Saved::NameTaken) {
        const auto answer =
            QMessageBox::question(this, QStringLiteral("Spara övergång"),
                                  QStringLiteral("%1 Vill du ersätta den?").arg(why));
        if (answer != QMessageBox::Yes) {
            return;
        }
        saved = saveAs(name, true, why);
    }
    if (saved != Saved::Written) {
        QMessageBox::warning(this, QStringLiteral("Spara övergång"), why);
        return;
    }
    // Trimmed as saveAs() does, so the word matches the file: " Eld " is written as Eld.ggr and
    // sent as user:Eld.
    emit this->saved(QStringLiteral("user:") + name.trimmed());
}

} // namespace kvirla
