#include "exploration.h"

#include "parameters.h"
#include "replay.h"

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
    return int(Parameters.size());
}

} // namespace

bool Exploration::operator==(const Exploration& other) const {
    return actions == other.actions && values == other.values && sameLook(look, other.look) &&
           view.has_value() == other.view.has_value() &&
           (!view || (view->centreX == other.view->centreX &&
                      view->centreY == other.view->centreY && view->width == other.view->width));
}

void Exploration::setValue(const QString& word, const QString& text) {
    const QString prefix = word + QLatin1Char('=');
    values.removeIf([&](const QString& v) { return v.startsWith(prefix); });
    values << prefix + text;
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return rankOf(a) < rankOf(b); });
}

void ExplorationState::take(const ReplayedState& replayed) {
    actions_ = replayed.actions;
    base_ = replayed.state;
    tableKind_ = replayed.tableKind;
    foreground_ = replayed.foreground;
    made_ = true;
}

QString ExplorationState::make(const Exploration& exploration, EngineState& state) {
    if (!made_ || actions_ != exploration.actions) {
        ReplayedState replayed;
        if (const QString why = replayActions(exploration.actions, replayed); !why.isEmpty()) {
            made_ = false;
            return why;
        }
        actions_ = exploration.actions;
        base_ = replayed.state;
        tableKind_ = replayed.tableKind;
        foreground_ = replayed.foreground;
        made_ = true;
    }
    state = base_;
    std::int32_t tableKind = tableKind_;
    for (const QString& word : exploration.values) {
        ParameterSetting setting;
        const ValueWord read = parseValueWord(word.toStdString(), setting);
        if (!read.named) {
            return QStringLiteral("\"%1\" is no value").arg(word);
        }
        std::string why = read.why;
        if (why.empty()) {
            why = applyParameter(state, tableKind, setting);
        }
        if (!why.empty()) {
            return QString::fromStdString(why);
        }
    }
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
    o.view = view;
    if (!o.gradient && !request.colourNamed()) {
        request.colourRgb = o.colour; // the pattern's colour, named: the file keeps it
    }
    return PosterCommandLine::words(request) + e.actions + e.values;
}

} // namespace kvirla
