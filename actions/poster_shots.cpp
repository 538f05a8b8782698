/*
 * Builds the list of moments a poster is drawn from, the frame's own first. Each further moment
 * starts as a fresh copy of the frame's state and view, so the words of one do not carry over into
 * the next.
 */
#include "poster_shots.h"

#include "option_text.h"

namespace kvirla {

Message readShotWord(const std::string& word, poster::View& view, bool& isView,
                     ParameterSetting& setting) {
    // "view=0.1,0,3.5" splits into "view" and "0.1,0,3.5". Without a "=" the whole word is the
    // name, and a bare "view" is parsed as a view with no text.
    const std::size_t equals = word.find('=');
    isView = word.substr(0, equals) == "view";
    if (isView) {
        return poster::parseView(equals == std::string::npos ? "" : word.substr(equals + 1), view);
    }
    const ValueWord read = parseValueWord(word, setting);
    // The name is looked up only once the word is known to have named a value.
    if (!read.named || !realField(setting.info->name)) {
        return Message(Says::ShotWordIs);
    }
    return read.why;
}

Message posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots) {
    shots = {poster::Shot{state, request.options.view}};
    for (const QStringList& words : request.shots) {
        poster::Shot shot{state, request.options.view};
        std::int32_t tableKind = 0; // real values rebuild no tables
        for (const QString& word : words) {
            bool isView = false;
            ParameterSetting setting;
            Message why = readShotWord(word.toStdString(), shot.view, isView, setting);
            if (!why && !isView) {
                why = applyParameter(shot.start, tableKind, setting);
            }
            if (why) {
                return Message(Says::AboutShot, word.left(80).toStdString(), std::move(why));
            }
        }
        shots.push_back(std::move(shot));
    }
    return {};
}

} // namespace kvirla
