#pragma once

#include "engine_state.h"
#include "family_id.h"
#include "options.h"
#include "poster_command_line.h"
#include "replay.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kvirla {

// What the explorer shows, as a recipe: the actions that make a pattern,
// the values laid over it, the look and the view. Equal explorations give
// equal pictures; the undo history is a list of them.
struct Exploration {
    QStringList actions;              // the pattern: a menu command, a gallery icon, a session
    QStringList values;               // value words laid over it ("lambda=-2.5"), one a name
    PosterRequest look;               // colour or gradient, tone, gamma, brightness, background
    std::optional<poster::View> view; // none: the orbit fitted

    bool operator==(const Exploration& other) const;

    // The value word for `word` ("lambda") set to `text`, replacing the one
    // there; kept in the order of the list of parameters.
    void setValue(const QString& word, const QString& text);
    // Each of `words` ("lambda=-2.5") set so.
    void setValues(const QStringList& words);
};

// A value typed into the explorer's field for `word`, as the engine keeps
// it on `state` (with its tables of `tableKind`), written so that it reads
// back as itself; or why the engine cannot take it, in Swedish. None where
// `word` names no value.
struct TypedValue {
    QString kept;
    QString refusal;
};
std::optional<TypedValue> typedValue(const EngineState& state, std::int32_t tableKind,
                                     const QString& word, const QString& text);

// A new exploration of a family: its first pattern, in `look`.
Exploration explorationOfFamily(families::Family family, const PosterRequest& look);

// The engine state of an exploration, replayed from start-up: its actions on
// a window of their own, then its values. The state after the actions is
// kept for the next call, so that moving a value replays nothing.
class ExplorationState {
public:
    // Returns why it cannot be made, or no message.
    Message make(const Exploration& exploration, EngineState& state);
    // Takes the state of actions already replayed, so that making an
    // exploration of them does not replay them again.
    void take(const ReplayedState& replayed);
    // The colour grid's colour after the actions of the last exploration made.
    std::uint32_t foreground() const { return foreground_; }
    // The rotation tables' kind after the values of the last exploration made.
    std::int32_t tableKind() const { return madeKind_; }

private:
    QStringList actions_;
    bool made_ = false;
    EngineState base_;
    std::int32_t tableKind_ = 0;
    std::uint32_t foreground_ = 0;
    std::int32_t madeKind_ = 0;
};

// A new exploration of a menu command, a gallery icon or a find (its
// actions), in its own colour, with a look and nothing else.
Exploration explorationOf(const QStringList& actions, const PosterRequest& look);

// The look a new explorer opens with: one colour run on to white.
PosterRequest defaultLook();

// The words of a picture that kvirla-render --from makes again: the poster
// options of `width` x `height` pixels, `points` points, the view, the look,
// then the actions and the values. A quilt's picture is its cell
// `cellSide` pixels wide, repeated over the size (0: the plane's picture).
QStringList recipeWords(const Exploration& exploration, int width, int height, std::uint64_t points,
                        const poster::View& view, int cellSide = 0);

} // namespace kvirla
