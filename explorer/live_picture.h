#pragma once

#include "density_histogram.h"
#include "exploration.h"
#include "refine.h"
#include "status_line.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kvirla {

// The picture that refines live: the drawing thread, the last counts it
// gave, and their tone map on a worker. What the canvas shows and what a
// save keeps come from here; the window only shows it.
class LivePicture : public QObject {
    Q_OBJECT
public:
    // `look` is the look to tone the counts with, asked each time they are.
    explicit LivePicture(std::function<poster::Options()> look, QObject* parent = nullptr);
    ~LivePicture() override; // the drawing thread and the tone map end first

    // Draws `exploration`'s state anew in `look` on a canvas of `size`
    // pixels (a quilt's cell `cellsAcross` times the short way), to
    // `perPixel` points a pixel (0: until stopped); `coarse`, as a drag
    // goes on, to one. Returns why not, as the canvas says it: the memory it
    // would need, or a colouring the state cannot have (which fails the
    // picture).
    QString redraw(const EngineState& state, const Exploration& exploration,
                   const poster::Options& look, QSize size, int cellsAcross, std::uint64_t perPixel,
                   bool coarse = false);
    // The counts are a drag's coarse ones, until a redraw at full detail.
    bool coarse() const { return coarse_; }
    void stop();
    // The user's stop: the picture is done where it is.
    void stopByUser();
    // A search has the cores: the picture is drawn once it is over.
    void postpone() { finished_ = false; }
    // Tones the last counts again with the look as it is now.
    void toneAgain();

    // The values have no picture: why, as the canvas says it.
    void fail(const QString& why) { failure_ = why; }
    const QString& failure() const { return failure_; }
    // Why there is no picture of `now` to save or show, or empty.
    QString whyNoPicture(const Exploration& now, bool stateGood) const;

    // The drawing thread is at work.
    bool drawing() const { return refiner_->busy(); }
    // More is to come: drawn, on its way to the window, or being toned.
    bool refining() const;
    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    // How many times the counts were started afresh.
    std::uint64_t restarts() const { return jobId_; }

    // The last counts and what they are of.
    const std::shared_ptr<const poster::Densities>& densities() const { return densities_; }
    const poster::Options& layout() const { return densitiesLayout_; }
    std::uint64_t points() const { return shownPoints_; }
    const poster::View& shownView() const { return shownView_; }
    double pointsPerSecond() const { return pointsPerSecond_; }
    // Pixels of a finished picture of an orbit that settled; 0 otherwise.
    std::uint64_t settledPixels() const { return settledPixels_; }
    // What the status line tells of it, on a canvas of `pixels`.
    StatusFacts facts(double pixels) const;
    // The view of `now`: its own, or where the orbit was fitted.
    poster::View viewOf(const Exploration& now) const;
    // What the job being drawn draws.
    const Exploration& jobExploration() const { return jobExploration_; }

    // The counts' layout over a look: a quilt's cell repeated.
    poster::Options laidOut(poster::Options look) const;
    // The picture of the last counts in `look`, as the canvas shows it.
    QImage pictureIn(const poster::Options& look) const;

signals:
    // A picture of the current job came, its counts (if any) taken.
    void arrived(const poster::RefinedPicture& picture);
    // The counts toned: the canvas's picture and the counts' histogram.
    void toned(const QImage& picture, const poster::DensityHistogram& histogram);

private:
    void take(const poster::RefinedPicture& picture);
    void tonedNow();

    struct Toned {
        QImage picture;
        poster::DensityHistogram histogram;
    };

    std::function<poster::Options()> look_;
    std::uint64_t jobId_ = 0;
    Exploration jobExploration_;       // what the refiner's job draws
    poster::Options jobLayout_;        // the job's size and, for a quilt, its cell
    Exploration densitiesExploration_; // what densities_ are the counts of
    poster::Options densitiesLayout_;  // the same for densities_
    std::shared_ptr<const poster::Densities> densities_;
    std::shared_ptr<const poster::HitGrid> cells_; // what densities_ add up, to filter again
    std::uint64_t shownPoints_ = 0;
    poster::View shownView_;
    std::optional<poster::View> fittedView_; // of the current job, when it fits
    double pointsPerSecond_ = 0;
    bool finished_ = false;
    bool stopped_ = false; // by the user, before the detail asked for
    bool coarse_ = false;
    std::uint64_t settledPixels_ = 0;
    QString failure_;

    QFutureWatcher<Toned> toneWatcher_;
    bool toneAgain_ = false;
    bool toning_ = false; // a tone map's picture is on its way to the canvas
    // Pictures the drawing thread has posted that the window has not taken.
    std::shared_ptr<std::atomic<int>> onTheWay_ = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<poster::Refiner> refiner_; // last: its thread ends first
};

} // namespace kvirla
