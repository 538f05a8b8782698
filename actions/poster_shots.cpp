#include "poster_shots.h"

#include "option_text.h"

namespace kvirla {

std::string readShotWord(const std::string& word, poster::View& view, bool& isView,
                         ParameterSetting& setting) {
    const std::size_t equals = word.find('=');
    isView = word.substr(0, equals) == "view";
    if (isView) {
        return poster::parseView(equals == std::string::npos ? "" : word.substr(equals + 1), view);
    }
    const ValueWord read = parseValueWord(word, setting);
    if (!read.named || !realField(setting.info->name)) {
        return "is a real value (lambda=...) or view=CX,CY,WIDTH";
    }
    return read.why;
}

QString posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots) {
    shots = {poster::Shot{state, request.options.view}};
    for (const QStringList& words : request.shots) {
        poster::Shot shot{state, request.options.view};
        std::int32_t tableKind = 0; // real values rebuild no tables
        for (const QString& word : words) {
            bool isView = false;
            ParameterSetting setting;
            std::string why = readShotWord(word.toStdString(), shot.view, isView, setting);
            if (why.empty() && !isView) {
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
