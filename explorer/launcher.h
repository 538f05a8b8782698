#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace kvirla {

class ExplorerWindow;
class SessionRecord;
class TFormen;

// Opens the explorer from the main window's "Utforska…" on the run the window
// would make next, in the colour picked: its record of actions replayed. One
// explorer, made when first asked for and kept until the program ends, its
// history with it; the program asks before it ends with exploring or a film
// unsaved, whichever window closes last.
class ExplorerLauncher : public QObject {
    Q_OBJECT
public:
    ExplorerLauncher(TFormen& window, const SessionRecord& record);
    ~ExplorerLauncher() override;

    // The explorer, shown and raised; made on first use.
    ExplorerWindow& open();
    // The explorer if made.
    ExplorerWindow* window() const { return explorer_.get(); }
    // Asks, before the program ends with unsaved exploring, whether to end;
    // tests answer without a dialog.
    void setAsker(std::function<bool()> asker) { asker_ = std::move(asker); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> asker_;
    TFormen& window_;
    const SessionRecord& record_;
    std::unique_ptr<ExplorerWindow> explorer_;
    bool ending_ = false;     // the explorer closed because the program ends
    bool mainClosed_ = false; // and the explorer is the last window
};

} // namespace kvirla
