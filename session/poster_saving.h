#pragma once

#include "poster_command_line.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kvirla {

class SessionRecord;
class TFormen;

// "Spara affisch…": the poster of the run "Skapa Fraktal" would make next,
// exactly as kvirla-render --poster makes it, drawn on worker threads while
// a progress dialog shows the time left and can cancel. The poster works on
// a copy of the engine state: the window's next run is not moved. A cancel
// writes nothing.
class PosterSaving : public QObject {
    Q_OBJECT
public:
    using Asker = std::function<std::optional<PosterRequest>()>;
    using Chooser = std::function<QString(const QString& proposed)>;

    PosterSaving(TFormen& window, const SessionRecord& record);

    // Tests answer without dialogs.
    void setAsker(Asker asker) { asker_ = std::move(asker); }
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    void save();

private:
    void report(const QString& message);
    void reportMemory(const poster::Options& options, std::uint64_t available);

    TFormen& window_;
    const SessionRecord& record_;
    Asker asker_;
    Chooser chooser_;
    QString lastFolder_;
};

} // namespace kvirla
