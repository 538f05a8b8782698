/*
 * Builds the explorer's panels and puts them in tabs down the side of a dock. It joins the search
 * to the pattern library, which lie in the same tab, and passes tab changes on as its own signal.
 * shows() and bringForward() find a panel by asking which tab's page contains it.
 */
#include "side_panel.h"

#include "film_panel.h"
#include "library.h"
#include "look_panel.h"
#include "map_panel.h"
#include "search_box.h"
#include "value_panel.h"
#include "variations_panel.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvirla {

namespace {

// The tab's page becomes the scroll area and not the panel, which is why the lookups below go by
// ancestry. Resizable, so that the panel follows the width of the dock and scrolls only when it
// doesn't fit.
QWidget* scrolled(QWidget* panel) {
    auto* area = new QScrollArea;
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

SidePanel::SidePanel() : QDockWidget(QStringLiteral("Bilden")) {
    setObjectName(QStringLiteral("SideDock"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SidePanel"));
    // Six panels: their tabs stand down the side, where they all fit.
    tabs_->setTabPosition(QTabWidget::West);
    // The panels are made without a parent; the layouts, scroll areas and tabs they are put into
    // take them over.
    library_ = new PatternLibrary;
    search_ = new SearchBox;
    auto* patterns = new QWidget;
    auto* patternsLayout = new QVBoxLayout(patterns);
    patternsLayout->setContentsMargins(4, 4, 4, 4);
    patternsLayout->addWidget(search_);
    // The stretch gives the library all spare height, while the search box keeps its own.
    patternsLayout->addWidget(library_, 1);
    tabs_->addTab(patterns, QStringLiteral("&Mönster"));
    values_ = new ValuePanel;
    tabs_->addTab(scrolled(values_), QStringLiteral("Värd&en"));
    look_ = new LookPanel;
    tabs_->addTab(scrolled(look_), QStringLiteral("&Utseende"));
    variations_ = new VariationsPanel;
    tabs_->addTab(scrolled(variations_), QStringLiteral("Varia&tioner"));
    map_ = new MapPanel;
    tabs_->addTab(scrolled(map_), QStringLiteral("&Karta"));
    film_ = new FilmPanel;
    tabs_->addTab(scrolled(film_), QStringLiteral("F&ilm"));
    setWidget(tabs_);
    // Docked to either side, never floating over the canvas it works on.
    setFeatures(QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    connect(tabs_, &QTabWidget::currentChanged, this, &SidePanel::tabChanged);
    // The library shows what the search finds, beside what it had, or in
    // place of an earlier search's finds.
    connect(search_, &SearchBox::started, library_, [this](bool afresh) {
        // "Fler" comes with false and keeps the earlier finds. On a search afresh they go before
        // the library is told that a new one starts.
        if (afresh) {
            library_->removeAdded();
        }
        library_->searchStarted();
    });
    connect(search_, &SearchBox::found, library_, &PatternLibrary::addPattern);
}

// Comparing with the page itself would fail, as each panel lies at least one level inside it.
bool SidePanel::shows(const QWidget& panel) const {
    return tabs_->currentWidget()->isAncestorOf(&panel);
}

// A panel in no tab changes nothing. If its tab is already in front, no tabChanged() follows.
void SidePanel::bringForward(const QWidget& panel) {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->widget(i)->isAncestorOf(&panel)) {
            tabs_->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace kvirla
