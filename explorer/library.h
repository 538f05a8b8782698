#pragma once

#include <QImage>
#include <QListWidget>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

namespace kvirla {

// The patterns to start from: the two menus' commands and the gallery, each
// as a small poster of its command, the same pixels as kvirla-render NAME
// --poster 128x128. The thumbnails are drawn in the background once and kept
// while the program runs; a click tells the pattern's word.
class PatternLibrary : public QListWidget {
    Q_OBJECT
public:
    static constexpr int Side = 128;
    static constexpr int ShownSide = 96;

    explicit PatternLibrary(QWidget* parent = nullptr);
    ~PatternLibrary() override;

    // Whether every thumbnail is drawn.
    bool complete() const { return drawn_ == count(); }
    // A thumbnail, once drawn (null before).
    QImage thumbnail(int row) const;

    // Adds a pattern made by its actions (a find of the search), drawn
    // like the others; its text is `label`.
    void addPattern(const QStringList& actions, const QString& label, const QString& tip);
    // Removes what addPattern added.
    void removeAdded();
    // The finds that come next are of a new search, or of its "Fler": the
    // first of them is scrolled into view.
    void searchStarted() { firstOfSearch_ = count(); }

signals:
    void patternChosen(const QStringList& actions);
    void thumbnailsDrawn();

private:
    void replayNext();
    void thumbnailDrawn(int row, const QImage& picture);

    struct Drawing;
    std::shared_ptr<Drawing> drawing_;
    std::thread worker_;
    int replayed_ = 0;
    int drawn_ = 0;
    int firstOfSearch_ = -1;
    int builtIn_ = 0;              // the menus' and the gallery's, first
    bool replaying_ = false;       // a turn of the replays is waiting
    std::uint64_t generation_ = 0; // of the added ones; older thumbnails are dropped
};

} // namespace kvirla
