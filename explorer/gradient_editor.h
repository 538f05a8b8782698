#pragma once

#include "gradient.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QToolButton;

namespace kvirla {

class GradientBar;

// The look's gradient as stops to edit: on a bar (see GradientBar), with
// buttons to recolour or take away the chosen stop, to reverse the gradient
// and to turn it a twelfth of a round, and to save it as a GIMP gradient in
// the user's folder, where the list of gradients finds it. Each edit is sent
// as a new gradient; the one shown stays until the look shows another.
class GradientEditor : public QWidget {
    Q_OBJECT
public:
    explicit GradientEditor(QWidget* parent = nullptr);

    // Shows a gradient (null: none, and nothing to edit), sending nothing.
    void showGradient(const std::shared_ptr<const gradients::Gradient>& gradient);
    GradientBar& bar() const { return *bar_; }
    // The button that saves, for the panel to place where there is room.
    QPushButton* saveButton() const { return save_; }

    // Gives the chosen stop a colour, as the colour dialog does.
    void setColourOfChosen(QRgb rgb);
    void reverse();
    void rotate(double by);
    // Writes the gradient shown as `name`.ggr into the user's folder. Where
    // a file of that name is there, it is replaced only with `replace`.
    // `why` receives what stood in the way, in the words the window shows.
    enum class Saved { Written, NameTaken, Refused };
    Saved saveAs(const QString& name, bool replace, QString& why) const;

    // What an edited gradient is called until it is saved: on the command
    // line and in its recipe.
    static QString editedName();

signals:
    // The gradient as edited; `done` as GradientBar::edited says.
    void edited(const std::shared_ptr<const gradients::Gradient>& gradient, bool done);
    // Saved as `word` (user:NAME), where the list of gradients finds it.
    void saved(const QString& word);

private:
    void stopsEdited(const std::vector<gradients::Stop>& stops, bool done);
    void askForColour();
    void askToSave();
    void enableButtons();

    GradientBar* bar_;
    QPushButton* colour_;
    QPushButton* remove_;
    QPushButton* reverse_;
    QToolButton* left_;
    QToolButton* right_;
    QPushButton* save_;
    std::shared_ptr<const gradients::Gradient> shown_;
};

} // namespace kvirla
