#pragma once

#include "canvas_notice.h"
#include "exploration_document.h"
#include "film_control.h"
#include "live_picture.h"
#include "picture_files.h"
#include "side_panel.h"

#include <QImage>
#include <QMainWindow>
#include <QTimer>

class QLabel;

namespace kvirla {

class ExplorerCanvas;
class ExplorerMenus;
class MapPanel;
class Navigator;
class PatternLibrary;
class PosterSaving;
class SearchBox;
class VariationsPanel;

// "Utforskaren": a large picture of the attractor that refines live while
// the values, the view and the look are changed, on the exact engine and the
// poster's own drawing, so that the picture explored is the poster saved.
// Every change is a step of undo; a picture saved holds its recipe.
class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ExplorerWindow(QWidget* parent = nullptr);
    ~ExplorerWindow() override;

    // Starts afresh on an exploration: the history begins there.
    void explore(const Exploration& exploration) { document_.begin(exploration); }
    // Goes on to an exploration as a step of undo named `what`.
    void takeUp(const Exploration& exploration, const QString& what) {
        document_.change(exploration, what);
    }
    // Opens a picture Kvirla wrote (a step of undo). A file that is not one
    // is told about in the window, and nothing else changes. Returns why, as
    // the window tells it.
    QString open(const QString& path) { return pictureFiles_->open(path); }
    // Writes what the canvas shows, with its recipe. Returns why it failed:
    // also when the canvas holds no picture of the values as they are.
    QString savePicture(const QString& path) { return pictureFiles_->save(path); }
    // Why there is no picture of the present values to save, or empty.
    QString whyNoPicture() const {
        return live_->whyNoPicture(document_.current(), document_.stateGood());
    }

    const Exploration& exploration() const { return document_.current(); }
    QUndoStack& history() { return document_.history(); }
    // Points a pixel to draw before the threads stop; 0: until stopped.
    void setDetail(std::uint64_t pointsPerPixel);
    // The picture on the canvas: how many points, and whether more come
    // (drawn, on its way to the window, or being toned for the canvas).
    std::uint64_t pointsShown() const { return live_->points(); }
    bool refining() const { return live_->refining() || resizeSettled_.isActive(); }
    // How many times the counts were started afresh: a new look does not.
    std::uint64_t restarts() const { return live_->restarts(); }
    ExplorerCanvas& canvas() { return *canvas_; }
    PatternLibrary& library() { return side_->library(); }
    SearchBox& searchBox() { return side_->search(); }
    VariationsPanel& variations() { return side_->variations(); }
    MapPanel& map() { return side_->map(); }
    FilmPanel& film() { return side_->film(); }
    FilmSaving& filmSaving() { return filmControl_->saving(); }
    // Opens a film file into the film panel. Returns why not, as the window
    // tells it.
    QString openFilm(const QString& path) { return filmControl_->open(path); }
    // Writes the film panel's film as a film file. Returns why not.
    QString saveFilm(const QString& path) { return filmControl_->save(path); }
    // The line told after an open that failed, or empty.
    QString notice() const { return notice_->told(); }

    // Whether closing would lose work: values explored since the picture
    // was last saved (or opened, or begun), or a film edited since it was
    // last saved or opened. The picture and the film are saved apart.
    bool pictureUnsaved() const { return document_.pictureUnsaved(); }
    bool filmUnsaved() const { return document_.filmUnsaved(filmControl_->text()); }
    bool hasUnsavedWork() const { return pictureUnsaved() || filmUnsaved(); }
    // The program ends: a film being drawn is stopped, and leaves no file.
    void endWork() { filmControl_->endWork(); }

signals:
    // A new picture reached the canvas.
    void pictureShown();

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's pieces, made and wired by the constructor in this order.
    void layCanvas();
    void laySidePanel();
    void createWorkers();
    void connectFilm();
    void connectCanvas();
    void connectValues();
    void connectLook();
    void connectFinders();
    void createMenus();
    // Makes the exploration current: the panels, the state, the picture.
    void apply(const Exploration& exploration, bool live = false);
    void restart(bool live = false);
    void onPicture(const poster::RefinedPicture& picture);
    void toneMapped(const QImage& picture, const poster::DensityHistogram& histogram);
    void showStatus();
    // What the canvas says over its picture: `refused`, or why the values
    // have no picture; greyed while they have none.
    void showFailure(const QString& refused = {});
    void setNotice(const QString& text);
    poster::View currentView() const;
    void valueEdited(const QString& word, const QString& text, bool live);
    void showCellOutline();
    void varyIfShown();

    // What is made, and the pieces that make, draw, move and keep it; the
    // window wires them to its widgets and keeps nothing of its own.
    ExplorationDocument document_;
    LivePicture* live_;
    QTimer resizeSettled_; // a resize of the canvas redraws once it settles
    QTimer statusTimer_;   // the status line follows a drawing
    Navigator* navigator_;
    ExplorerCanvas* canvas_;
    SidePanel* side_;
    ExplorerMenus* menus_;
    CanvasNotice* notice_;
    QLabel* status_;
    PosterSaving* posterSaving_;
    PictureFiles* pictureFiles_;
    FilmControl* filmControl_;
};

} // namespace kvirla
