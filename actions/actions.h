#pragma once

#include "parameters.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kvirla {

class MainForm;
struct IconPattern;
struct QuiltPattern;

// One user action, in the words kvirla-render takes on its command line and
// stores in the pictures it writes.
struct RenderAction {
    enum class Kind {
        Pattern,   // a menu command, by its caption
        Gallery,   // a published icon, loaded as a menu command would be
        Quilt,     // a quilt of the gallery, into the engine alone
        Plot,      // "Skapa Fraktal"
        Erase,     // "RADERA"
        Colour,    // a click on a cell of the colour grid
        ZoomUp,    // the spin button's arrows
        ZoomDown,  //
        Scale,     // the scale bar's position
        X,         // the horizontal position bar
        Y,         // the vertical position bar
        Variant,   // a variant button
        Parameter, // one value of the engine, as a pattern command sets it
    };
    Kind kind;
    QString text;                         // as given
    QString patternItem;                  // the menu item, for a pattern
    const IconPattern* gallery = nullptr; // for a gallery icon
    const QuiltPattern* quilt = nullptr;  // for a gallery quilt
    int value = 0;                        // cell, position or variant button (1..4)
    ParameterSetting parameter;           // for a parameter
};

struct ParsedActions {
    std::vector<RenderAction> actions;
    Message error; // none when every action was understood
};

// Every action understood, one a line, with its range where it takes a value.
QStringList renderActionList();

// The word of a control's action: plot, erase, zoom+, zoom-, and colour=N,
// scale=P, x=P, y=P, variant=A..D with `value` the cell, the position or the
// button (1..4). Empty for the other kinds.
QString actionWord(RenderAction::Kind kind, int value = 0);

// The words of every pattern command: the "Ikoner" and "Symmetriska" menus
// in menu order, then the gallery of icons. The gallery's quilts are not
// among them: they are values of another map, which the window lacks.
QStringList patternWords();

// The words of the gallery's quilts, by their given names, in gallery order.
QStringList quiltWords();

// The word of a menu command, from its caption.
QString patternWord(const char* caption);

// Understands all actions before any is run, so that bad input writes nothing.
ParsedActions parseRenderActions(const QStringList& arguments);

// Whether the words, understood as actions, turn the engine to a quilt at
// some point: a gallery quilt or quilt=.
bool namesQuilt(const QStringList& words);

// Performs actions on the main window's form the way its user would, in
// order, each through its control's handler; a control hidden at that moment
// cannot be reached. It keeps what an action leaves behind for the next: the
// kind of the rotation tables a symmetric command last built, which
// `degree=` and `kind=` build on.
class ActionReplay {
public:
    explicit ActionReplay(MainForm& form) : form_(form) {}

    enum class Outcome {
        Done,
        Unreachable, // its control is hidden at that moment; the action is not done
        Refused,     // a parameter the engine's present mode has no use for
        Failed,      // an arithmetic error of the handler, which ended it
    };
    struct Result {
        Outcome outcome = Outcome::Done;
        Message why; // for anything but Done
    };

    Result perform(const RenderAction& action);

    // The kind of rotation tables the symmetric commands and kind= built last.
    std::int32_t tableKind() const { return tableKind_; }

private:
    Result performOnForm(const RenderAction& action);
    Result setParameter(const RenderAction& action);

    MainForm& form_;
    std::int32_t tableKind_ = 0;
};

} // namespace kvirla
