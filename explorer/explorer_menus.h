#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QActionGroup;
class QMainWindow;
class QMenu;
class QUndoStack;

namespace kvirla {

// The explorer's menu bar: its files, undo and redo of the document's
// history, and the view (fit, stop, the detail drawn to). Each command is
// the window's to carry out; the menus hold which detail is chosen.
class ExplorerMenus : public QObject {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> open, savePicture, savePoster, openFilm, saveFilm, fit, stop;
    };

    ExplorerMenus(QMainWindow& window, QUndoStack& history, Commands commands);

    // The points a pixel chosen (0: until stopped), and a choice shown.
    std::uint64_t detail() const { return detail_; }
    void showDetail(std::uint64_t pointsPerPixel);
    // The view menu, for what the window adds to it.
    QMenu* viewMenu() const { return view_; }

signals:
    void detailChosen(std::uint64_t pointsPerPixel);

private:
    std::uint64_t detail_ = 64;
    QActionGroup* details_;
    QMenu* view_;
};

} // namespace kvirla
