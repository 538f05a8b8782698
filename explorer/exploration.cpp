/*
 * Turns a list of actions, a list of name=value words and a look into an engine state, or into the
 * words of a command line. A change of values alone replays no actions: ExplorationState keeps the
 * state its last actions gave and lays the values over a copy of it. Text for a single value can
 * first be tried on a copy of a state, which gives back either the value's text or a sentence
 * saying why it was refused.
 */
#include "exploration.h"

#include "actions.h"
#include "icon_patterns.h"
#include "messages.h"
#include "parameters.h"
#include "quilt_gallery.h"
#include "replay.h"
#include "symmetric_patterns.h"
#include "values.h"

#include <algorithm>

namespace kvirla {

namespace {

// Where a value word stands in the list of parameters: the order values are
// laid over the actions, so that equal sets give equal words.
int rankOf(const QString& valueWord) {
    const QString word = valueWord.section(QLatin1Char('='), 0, 0);
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        if (word == QLatin1String(Parameters[i].word)) {
            return int(i);
        }
    }
    // An unknown word ranks behind every known one, and the stable sort keeps such words in the
    // order they were set.
    return int(Parameters.size());
}

} // namespace

// The lists compare in order, so equal sets of values match only when sorted as setValue leaves
// them. Views compare to the last bit, and two absent views are equal.
bool Exploration::operator==(const Exploration& other) const {
    return actions == other.actions && values == other.values && sameLook(look, other.look) &&
           view.has_value() == other.view.has_value() &&
           (!view || (view->centreX == other.view->centreX &&
                      view->centreY == other.view->centreY && view->width == other.view->width));
}

void Exploration::setValue(const QString& word, const QString& text) {
    const QString prefix = word + QLatin1Char('=');
    // The equals sign belongs to the prefix: setting A1 drops "A1=2" but leaves "A11=2" standing.
    values.removeIf([&](const QString& v) { return v.startsWith(prefix); });
    values << prefix + text;
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return rankOf(a) < rankOf(b); });
}

void Exploration::setValues(const QStringList& words) {
    for (const QString& word : words) {
        // Only the first equals sign splits: "V=1=2" sets V to "1=2".
        setValue(word.section(QLatin1Char('='), 0, 0), word.section(QLatin1Char('='), 1));
    }
}

std::optional<TypedValue> typedValue(const EngineState& state, std::int32_t tableKind,
                                     const QString& word, const QString& text) {
    const ParameterInfo* info = findParameter(word.toStdString());
    if (!info) {
        // An unknown name gives no answer at all, unlike a refused value, which comes back with a
        // sentence.
        return std::nullopt;
    }
    ParameterSetting setting;
    setting.info = info;
    Message why = parseParameter(*info, text.toStdString(), setting);
    if (!why) {
        EngineState trial = state;
        why = applyParameter(trial, tableKind, setting);
    }
    // Asked before the parser's reason is looked at, so an empty text gets this request whatever
    // the parser said of it.
    if (text.isEmpty()) {
        return TypedValue{{}, QStringLiteral("Skriv ett tal.")};
    }
    if (why.says() == Says::NotEngineDecimal) {
        return TypedValue{{}, QStringLiteral("Motorn kan inte hålla ”%1”: ett ändligt decimaltal "
                                             "under 1,7e38 behövs.")
                                  .arg(text.left(40))};
    }
    if (why) {
        // A whole number that is not one, or a value the engine's mode
        // refuses: said as the engine's reader says it, as a sentence.
        QString said = inSwedish(why);
        said[0] = said[0].toUpper();
        return TypedValue{{}, said + QLatin1Char('.')};
    }
    // The text given back is written from the parsed setting, not copied from what was typed. V is
    // written as a real whatever realField answers.
    const bool real = realField(info->name) != nullptr || info->name == ParameterName::V;
    return TypedValue{real ? QString::fromStdString(film::exactDecimal(setting.value))
                           : QString::number(setting.whole),
                      {}};
}

Exploration explorationOfFamily(families::Family family, const PosterRequest& look) {
    // A family begins from its first pattern: a quilt from the gallery's
    // first of its lattice.
    QString word = family == families::Family::Symmetric ? patternWord(SymmetricPatterns[0].caption)
                                                         : patternWord(IconPatterns[0].caption);
    // The first quilt of the family wins; the word chosen above stands only when the gallery has
    // none.
    for (const QuiltPattern& quilt : QuiltGallery) {
        if (quilt.family == family) {
            word = QString::fromUtf8(quilt.caption);
            break;
        }
    }
    return explorationOf({word}, look);
}

// Takes over a replay made elsewhere, so that a following make() with the same actions need not
// run them again.
void ExplorationState::take(const ReplayedState& replayed) {
    actions_ = replayed.actions;
    base_ = replayed.state;
    tableKind_ = replayed.tableKind;
    foreground_ = replayed.foreground;
    made_ = true;
}

// A failed replay leaves the caller's state untouched. A refused value leaves it holding the base
// and the values laid before that one, so use it only when the returned message is empty.
Message ExplorationState::make(const Exploration& exploration, EngineState& state) {
    if (!made_ || actions_ != exploration.actions) {
        ReplayedState replayed;
        if (Message why = replayActions(exploration.actions, replayed)) {
            made_ = false;
            return why;
        }
        actions_ = exploration.actions;
        base_ = replayed.state;
        tableKind_ = replayed.tableKind;
        foreground_ = replayed.foreground;
        made_ = true;
    }
    // The kept base is never written by the values, so one taken out of the list leaves no trace
    // in the next state.
    state = base_;
    std::int32_t tableKind = tableKind_;
    for (const QString& word : exploration.values) {
        const ValueWord laid = applyValueWord(state, tableKind, word.toStdString());
        if (!laid.named) {
            return Message(Says::NoValue, word.toStdString());
        }
        if (laid.why) {
            return laid.why;
        }
    }
    // Set only once every value is laid; after a failure it still tells of the last state made in
    // full.
    madeKind_ = tableKind;
    return {};
}

Exploration explorationOf(const QStringList& actions, const PosterRequest& look) {
    Exploration e;
    e.actions = actions;
    e.look = look;
    e.look.colourIndex.reset();
    e.look.colourRgb.reset(); // the pattern's own colour, until one is chosen
    return e;
}

PosterRequest defaultLook() {
    PosterRequest look;
    look.options.densest = poster::Densest::White;
    return look;
}

QStringList recipeWords(const Exploration& e, int width, int height, std::uint64_t points,
                        const poster::View& view, int cellSide) {
    PosterRequest request = e.look;
    request.wanted = true;
    poster::Options& o = request.options;
    o.width = width;
    o.height = height;
    o.points = points;
    o.cellSide = cellSide;
    o.frame = poster::Framing::View;
    // The view is the one passed in; the exploration's own is not read here.
    o.view = view;
    if (!o.gradient && !request.colourNamed()) {
        request.colourRgb = o.colour; // the pattern's colour, named: the file keeps it
    }
    // Actions stand before values, the order in which make() applies them.
    return PosterCommandLine::words(request) + e.actions + e.values;
}

} // namespace kvirla
