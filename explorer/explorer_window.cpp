#include "explorer_window.h"

#include "actions.h"
#include "application.h"
#include "canvas.h"
#include "explorer_files.h"
#include "explorer_menus.h"
#include "family.h"
#include "icon_patterns.h"
#include "library.h"
#include "look_panel.h"
#include "map_panel.h"
#include "messages.h"
#include "navigator.h"
#include "orbit_colour.h"
#include "screen_place.h"
#include "search_box.h"
#include "status_line.h"
#include "undo_keys.h"
#include "value_panel.h"
#include "variations_panel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

namespace kvirla {

ExplorerWindow::ExplorerWindow(QWidget* parent)
    : QMainWindow(parent),
      document_({.apply = [this](const Exploration& e) { apply(e); },
                 .setKey = [this](std::size_t key,
                                  const Exploration& e) { filmControl_->setKey(key, e); },
                 .key = [this](std::size_t key) { return filmControl_->key(key); }}) {
    setObjectName(QStringLiteral("Explorer"));
    setWindowTitle(QStringLiteral("Utforskaren – Kvirla"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);

    layCanvas();
    laySidePanel();
    connectFilm();
    createMenus();
    createWorkers();
    connectCanvas();
    connectValues();
    connectLook();
    connectFinders();

    explore(explorationOf({patternWord(IconPatterns[0].caption)}, defaultLook()));
    placeOnScreen(*this, openSettings()->value(QStringLiteral("explorer/geometry")).toByteArray());

    keepUndoKeysForWindow(*this);
}

// The canvas, and the notice over its foot.
void ExplorerWindow::layCanvas() {
    canvas_ = new ExplorerCanvas;
    navigator_ = new Navigator(document_, this);
    notice_ = new CanvasNotice(canvas_);
    setCentralWidget(canvas_);
}

// The side panel's tabs and the status line.
void ExplorerWindow::laySidePanel() {
    side_ = new SidePanel;
    addDockWidget(Qt::RightDockWidgetArea, side_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("Status"));
    statusBar()->addWidget(status_, 1);
}

// The refiner that draws the picture and the poster's save.
void ExplorerWindow::createWorkers() {
    live_ = new LivePicture([this] { return document_.drawnLook().options; }, this);
    connect(live_, &LivePicture::arrived, this, &ExplorerWindow::onPicture);
    connect(live_, &LivePicture::toned, this, &ExplorerWindow::toneMapped);
    pictureFiles_ = new PictureFiles(*this, document_, *live_,
                                     [this](const QString& text) { setNotice(text); });
    posterSaving_ = new PosterSaving(*this, [this] {
        return posterSubject(document_, document_.drawnLook(), currentView(), canvas_->pixelSize(),
                             navigator_->cellsAcross());
    });
}

// The film panel, its steps of undo and its drawing.
void ExplorerWindow::connectFilm() {
    FilmControl::Host host;
    host.notice = [this](const QString& text) { setNotice(text); };
    host.canvasKey = [this] {
        FilmKey key;
        key.exploration = document_.current();
        key.exploration.look = document_.drawnLook();
        key.exploration.view = currentView();
        return key;
    };
    host.canvasPicture = [this] { return canvas_->picture(); };
    host.canvasSize = [this] { return canvas_->pixelSize(); };
    host.detail = [this] { return menus_->detail(); };
    host.setDetail = [this](std::uint64_t pointsPerPixel) { setDetail(pointsPerPixel); };
    host.showPanel = [this] { side_->bringForward(side_->film()); };
    filmControl_ = new FilmControl(*this, document_, side_->film(), std::move(host));
}

// The canvas's gestures and the timers that follow it.
void ExplorerWindow::connectCanvas() {
    connect(canvas_, &ExplorerCanvas::zoomed, this, [this](QPointF at, double factor) {
        navigator_->zoom(currentView(), at, factor, canvas_->size());
    });
    connect(canvas_, &ExplorerCanvas::panned, this,
            [this](QPointF by) { navigator_->pan(currentView(), by, canvas_->size()); });
    connect(canvas_, &ExplorerCanvas::fitAsked, navigator_, &Navigator::fit);
    resizeSettled_.setSingleShot(true);
    resizeSettled_.setInterval(150);
    connect(canvas_, &ExplorerCanvas::resized, &resizeSettled_, qOverload<>(&QTimer::start));
    connect(&resizeSettled_, &QTimer::timeout, this, [this] { restart(); });
    statusTimer_.setInterval(250);
    connect(&statusTimer_, &QTimer::timeout, this, &ExplorerWindow::showStatus);
}

// The values' panel: a value given or dragged, a family chosen.
void ExplorerWindow::connectValues() {
    connect(&side_->values(), &ValuePanel::edited, this,
            [this](const QString& word, const QString& text) { valueEdited(word, text, false); });
    connect(&side_->values(), &ValuePanel::dragged, this,
            [this](const QString& word, const QString& text) { valueEdited(word, text, true); });
    connect(&side_->values(), &ValuePanel::familyChosen, this, [this](families::Family family) {
        if (family == families::familyOf(document_.state())) {
            return;
        }
        document_.change(explorationOfFamily(family, document_.current().look),
                         QStringLiteral("läge"));
    });
}

// The look's panel: a look previewed while dragged, or chosen.
void ExplorerWindow::connectLook() {
    connect(&side_->look(), &LookPanel::lookPreviewed, this, [this](const PosterRequest& look) {
        document_.previewLook(look);
        live_->toneAgain();
    });
    connect(&side_->look(), &LookPanel::lookChosen, this,
            [this](const PosterRequest& look) { document_.chooseLook(look); });
}

// The library, the search, the variations and the map.
void ExplorerWindow::connectFinders() {
    connect(&side_->library(), &PatternLibrary::patternChosen, this,
            [this](const QStringList& actions) {
                document_.change(explorationOf(actions, document_.current().look),
                                 actions.join(QLatin1Char(' ')));
            });
    // The search has every core while it runs; the picture goes on after.
    connect(&side_->search(), &SearchBox::started, this, [this] {
        live_->stop();
        showStatus();
    });
    // Variations around the picture whenever their tab is looked at.
    connect(side_, &SidePanel::tabChanged, this, [this] { varyIfShown(); });
    connect(&side_->variations(), &VariationsPanel::wanted, this, [this] { varyIfShown(); });
    connect(&side_->map(), &MapPanel::valuesChosen, this, [this](const QStringList& words) {
        document_.changeValues(words, QStringLiteral("karta"));
    });
    connect(&side_->variations(), &VariationsPanel::variantChosen, this,
            [this](const QStringList& words, const QString& what) {
                document_.changeValues(words, what);
            });
    connect(&side_->search(), &SearchBox::finished, this, [this] {
        if (!live_->finished()) {
            restart();
        }
    });
}

void ExplorerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTimer::singleShot(100, this, [this] { bringOnScreen(*this); });
}

ExplorerWindow::~ExplorerWindow() {
    // The parts say nothing more: a field losing its focus as it goes would
    // otherwise give its value to a window half taken down.
    for (QObject* part : findChildren<QObject*>()) {
        part->blockSignals(true);
    }
    delete live_; // its threads end before the window's parts go
    live_ = nullptr;
}

void ExplorerWindow::createMenus() {
    ExplorerMenus::Commands commands;
    commands.open = [this] { pictureFiles_->askToOpen(); };
    commands.savePicture = [this] { pictureFiles_->askToSave(); };
    commands.savePoster = [this] {
        // A poster of values that have no picture would fail after its
        // whole wait, or show what the canvas does not.
        if (!document_.stateGood() || !live_->failure().isEmpty()) {
            setNotice(QStringLiteral("Ingen affisch: %1").arg(whyNoPicture()));
            return;
        }
        posterSaving_->save();
    };
    commands.openFilm = [this] { filmControl_->askToOpen(); };
    commands.saveFilm = [this] { filmControl_->askToSave(); };
    commands.fit = [this] { navigator_->fit(); };
    commands.stop = [this] {
        live_->stopByUser();
        showStatus();
    };
    menus_ = new ExplorerMenus(*this, document_.history(), std::move(commands));
    connect(menus_, &ExplorerMenus::detailChosen, this, &ExplorerWindow::setDetail);
    QMenu* view = menus_->viewMenu();
    navigator_->addCellMenu(view);
    connect(navigator_, &Navigator::outlineToggled, this, &ExplorerWindow::showCellOutline);
    connect(navigator_, &Navigator::cellsChanged, this, [this] {
        if (families::onTorus(document_.state())) {
            restart();
        }
    });
}

void ExplorerWindow::apply(const Exploration& exploration, bool live) {
    if (!live) {
        setNotice({}); // a refusal was of the state before
        document_.dropLookDrag();
    }
    const ExplorationDocument::Taken taken = document_.take(exploration, !live && !live_->coarse());
    side_->look().showLook(exploration.look);
    if (taken.picture == ExplorationDocument::Taken::Picture::Toned) {
        live_->toneAgain(); // the counts stand; only their colours change
        return;
    }
    if (taken.picture == ExplorationDocument::Taken::Picture::Refused) {
        live_->stop();
        live_->fail(QStringLiteral("Värdena går inte att rita: %1").arg(inSwedish(taken.why)));
        showFailure();
        return;
    }
    const EngineState& state = document_.state();
    poster::Options byMap;
    byMap.colourBy = poster::ColourBy::Map;
    side_->look().offerMapColouring(
        !poster::whyNotColoured(byMap, state),
        QStringLiteral("Bara symmetriska mönster har flera avbildningar att färga efter; %1 har "
                       "en enda.")
            .arg(inSwedish(families::nounMessage(families::familyOf(state)))));
    side_->search().setKind(discover::kindOf(state));
    if (!live) {
        side_->values().showState(state, document_.tableKind());
    }
    restart(live);
    if (taken.newColouring && live_->failure().isEmpty()) {
        // Colour by the orbit is counted as the points are drawn: a new
        // colouring draws the picture anew, and the user is told why.
        setNotice(QStringLiteral("Färgen efter banan räknas fram när punkterna ritas: bilden "
                                 "ritas om."));
    }
    if (!live) {
        varyIfShown();
    }
}

void ExplorerWindow::setDetail(std::uint64_t pointsPerPixel) {
    menus_->showDetail(pointsPerPixel);
    restart();
}

void ExplorerWindow::restart(bool live) {
    if (!document_.stateGood()) {
        return;
    }
    if (side_->search().searching()) {
        live_->postpone(); // drawn once the search is over
        return;
    }
    // A film that plays is previewed at half the canvas's size, each frame
    // shown scaled to it: a quarter of the points make each frame.
    const QSize size = side_->film().playing() ? (canvas_->pixelSize() / 2).expandedTo(QSize(1, 1))
                                               : canvas_->pixelSize();
    const QString refused =
        live_->redraw(document_.state(), document_.current(), document_.drawnLook().options, size,
                      navigator_->cellsAcross(), menus_->detail(), live);
    if (refused.isEmpty()) {
        statusTimer_.start();
    }
    showFailure(refused);
}

void ExplorerWindow::showFailure(const QString& refused) {
    canvas_->setMessage(refused.isEmpty() ? live_->failure() : refused);
    canvas_->setFailed(!live_->failure().isEmpty());
    showStatus();
}

void ExplorerWindow::onPicture(const poster::RefinedPicture& picture) {
    if (picture.error) {
        showFailure();
    }
    filmControl_->pictureOf(live_->jobExploration(), picture.finished, bool(picture.error),
                            live_->settledPixels() > 0);
    showStatus();
}

void ExplorerWindow::varyIfShown() {
    if (!document_.stateGood()) {
        return;
    }
    if (side_->shows(side_->variations())) {
        side_->variations().vary(document_.state(), document_.drawnLook(), canvas_->picture());
    }
    if (side_->shows(side_->map())) {
        side_->map().mapAround(document_.state());
    }
}

void ExplorerWindow::toneMapped(const QImage& picture, const poster::DensityHistogram& histogram) {
    canvas_->setPicture(picture);
    showCellOutline();
    side_->look().showHistogram(histogram);
    side_->variations().setMiddle(canvas_->picture());
    if (const auto& key = document_.followed();
        key && document_.stateGood() && live_->failure().isEmpty()) {
        side_->film().setThumbnail(*key, canvas_->picture());
    }
    emit pictureShown();
}

void ExplorerWindow::showStatus() {
    const QSize size = canvas_->pixelSize();
    const StatusFacts facts = live_->facts(double(size.width()) * double(size.height()));
    if (!facts.busy) {
        statusTimer_.stop();
    }
    status_->setText(statusLine(facts));
}

poster::View ExplorerWindow::currentView() const {
    return live_->viewOf(document_.current());
}

void ExplorerWindow::valueEdited(const QString& word, const QString& text, bool live) {
    const std::optional<TypedValue> value =
        typedValue(document_.state(), document_.tableKind(), word, text);
    if (!value) {
        return;
    }
    if (!value->refusal.isEmpty()) {
        side_->values().setRefusal(word, value->refusal);
        return;
    }
    Exploration next = document_.current();
    next.setValue(word, value->kept);
    if (live) {
        document_.dragging(ExplorationDocument::Drag::Value);
        apply(next, true);
        return;
    }
    // A drag ends at full detail: the counts on the canvas are its coarse
    // ones until then, so the release restarts them.
    if (!document_.giveValue(next, ValuePanel::labelOf(word))) {
        // The value drawn already: the field shows it as the engine keeps
        // it, and an old refusal under it goes.
        side_->values().showState(document_.state(), document_.tableKind());
    }
}

void ExplorerWindow::showCellOutline() {
    canvas_->setOutline(live_->densities() ? navigator_->cellOutline(live_->layout()) : QRectF());
}

void ExplorerWindow::setNotice(const QString& text) {
    notice_->tell(text);
}

void ExplorerWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ExplorerWindow::dropEvent(QDropEvent* event) {
    if (const QString path = droppedFile(*event->mimeData()); !path.isEmpty()) {
        pictureFiles_->open(path);
        event->acceptProposedAction();
    }
}

void ExplorerWindow::closeEvent(QCloseEvent* event) {
    openSettings()->setValue(QStringLiteral("explorer/geometry"), saveGeometry());
    live_->stop();
    side_->search().cancel(); // its cores are the user's again
    QMainWindow::closeEvent(event);
}

} // namespace kvirla
