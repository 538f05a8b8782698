#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvirla {

class TFormen;

// One user action that kvirla-render replays through the main window.
struct RenderAction {
    enum class Kind { Pattern, Plot, Erase, Colour, ZoomUp, ZoomDown, Scale, X, Y, Variant };
    Kind kind;
    QString text;        // as given on the command line
    QString patternItem; // the menu item, for a pattern
    int value = 0;       // cell, position or variant button (1..4)
};

struct ParsedActions {
    std::vector<RenderAction> actions;
    QString error; // one line, empty when every action was understood
};

// Every action the tool understands, as --list prints them.
QStringList renderActionList();

// Understands all actions before any is run, so that bad input writes nothing.
ParsedActions parseRenderActions(const QStringList& arguments);

// Performs one action the way the user would; returns an empty string, or why
// the action could not be done (its control is hidden at that moment).
QString performRenderAction(TFormen& window, const RenderAction& action);

} // namespace kvirla
