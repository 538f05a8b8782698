#include "poster_shots.h"

#include "option_text.h"
#include "parameters.h"

namespace kvirla {

QString posterShots(const EngineState& state, const PosterRequest& request,
                    std::vector<poster::Shot>& shots) {
    shots = {poster::Shot{state, request.options.view}};
    for (const QStringList& words : request.shots) {
        poster::Shot shot{state, request.options.view};
        std::int32_t tableKind = 0; // real values rebuild no tables
        for (const QString& word : words) {
            const std::string text = word.toStdString();
            const std::size_t equals = text.find('=');
            const std::string name = text.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
            std::string why;
            if (name == "view") {
                why = poster::parseView(value, shot.view);
            } else if (const ParameterInfo* info = findParameter(name); info) {
                ParameterSetting setting;
                why = parseParameter(*info, value, setting);
                if (why.empty()) {
                    why = applyParameter(shot.start, tableKind, setting);
                }
            } else {
                why = "is not a value of a map";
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
