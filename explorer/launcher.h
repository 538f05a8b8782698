#pragma once

#include <QObject>

#include <memory>

namespace kvirla {

class ExplorerWindow;
class SessionRecord;
class TFormen;

// Opens the explorer from the main window's "Utforska…" on the run the window
// would make next, in the colour picked: its record of actions replayed. One
// explorer, made when first asked for and kept until the program ends.
class ExplorerLauncher : public QObject {
    Q_OBJECT
public:
    ExplorerLauncher(TFormen& window, const SessionRecord& record);
    ~ExplorerLauncher() override;

    // The explorer, shown and raised; made on first use.
    ExplorerWindow& open();
    // The explorer if made.
    ExplorerWindow* window() const { return explorer_.get(); }

private:
    TFormen& window_;
    const SessionRecord& record_;
    std::unique_ptr<ExplorerWindow> explorer_;
};

} // namespace kvirla
