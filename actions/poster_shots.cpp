/*
 * Reads the words of --shot moments and builds the states and views a poster is drawn from. The
 * command line calls readShotWord() to refuse bad words early; posterShots() calls it again to
 * apply them.
 */
#include "poster_shots.h"

#include "option_text.h"

namespace kvirla {

std::string readShotWord(const std::string& word, poster::View& view, bool& isView,
                         ParameterSetting& setting) {
    const std::size_t equals = word.find('=');
    // Without "=" the whole word is the name, so "lambda" alone is refused below and "view" alone
    // is parsed as an empty view.
    const std::string name = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    isView = name == "view";
    if (isView) {
        return poster::parseView(value, view);
    }
    const ParameterInfo* info = findParameter(name);
    if (!info || !realField(info->name) || equals == std::string::npos) {
        return "is a real value (lambda=...) or view=CX,CY,WIDTH";
    }
    return parseParameter(*info, value, setting);
}

QString posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots) {
    shots = {poster::Shot{state, request.options.view}};
    for (const QStringList& words : request.shots) {
        // Each moment starts from the frame's own state and view, so words do not carry over from
        // one moment to the next.
        poster::Shot shot{state, request.options.view};
        std::int32_t tableKind = 0; // real values rebuild no tables
        for (const QString& word : words) {
            bool isView = false;
            ParameterSetting setting;
            std::string why = readShotWord(word.toStdString(), shot.view, isView, setting);
            if (why.empty() && !isView) {
                // A word that reads well can still be refused for this state.
                why = applyParameter(shot.start, tableKind, setting);
            }
            if (!why.empty()) {
                return QStringLiteral("--shot \"%1\": %2")
                    .arg(word.left(80), QString::fromStdString(why));
            }
        }
        shots.push_back(std::move(shot));
    }
    return {};
}

} // namespace kvirla
