#pragma once

#include <QDockWidget>

class QTabWidget;

namespace kvirla {

class FilmPanel;
class LookPanel;
class MapPanel;
class PatternLibrary;
class SearchBox;
class ValuePanel;
class VariationsPanel;

// The explorer's side panel, docked to either side: the patterns to start
// from with their search, the values, the look, the variations, the map and
// the film, in tabs down its side.
class SidePanel : public QDockWidget {
    Q_OBJECT
public:
    SidePanel();

    PatternLibrary& library() const { return *library_; }
    SearchBox& search() const { return *search_; }
    ValuePanel& values() const { return *values_; }
    LookPanel& look() const { return *look_; }
    VariationsPanel& variations() const { return *variations_; }
    MapPanel& map() const { return *map_; }
    FilmPanel& film() const { return *film_; }

    // Whether `panel` is in the tab in front; and its tab brought there.
    bool shows(const QWidget& panel) const;
    void bringForward(const QWidget& panel);

signals:
    // Another tab came in front.
    void tabChanged();

private:
    QTabWidget* tabs_;
    PatternLibrary* library_;
    SearchBox* search_;
    ValuePanel* values_;
    LookPanel* look_;
    VariationsPanel* variations_;
    MapPanel* map_;
    FilmPanel* film_;
};

} // namespace kvirla
