#include "live_picture.h"

#include "cores.h"
#include "family.h"
#include "filters.h"
#include "memory.h"
#include "messages.h"
#include "orbit_colour.h"
#include "quilt_layout.h"
#include "render.h"
#include "threads.h"
#include "tone_histogram.h"

#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kvirla {

namespace {

// The supersample of the explorer's counts, as a poster's by default.
constexpr int Supersample = 2;
// Points a pixel while a slider is dragged: a picture every few frames.
constexpr std::uint64_t CoarsePointsPerPixel = 1;
// A finished picture on no more pixels than this is of an orbit that settled
// into a cycle or a point, and is told as such.
constexpr std::int64_t SettledPixels = 64;

int cores() {
    return poster::usableCores();
}

// A transparent look's pixels keep their alpha, so that the canvas and a
// saved picture show what the tool's file shows.
QImage imageOf(const std::vector<std::uint32_t>& pixels, int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.data() + std::size_t(y) * std::size_t(width), width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image;
}

QImage picture(const poster::Densities& densities, poster::Options options) {
    if (options.cell != poster::QuiltCell::None) {
        // A quilt's counts are of its cell: the canvas repeats it.
        const poster::Options cell = poster::gridOptions(options);
        if (cell.width == densities.width && cell.height == densities.height) {
            const poster::Size file = poster::fileSize(options);
            return imageOf(poster::filePixels(poster::toneMap(densities, cell, cores()), options),
                           file.width, file.height, options.transparent);
        }
    }
    options.width = densities.width;
    options.height = densities.height;
    return imageOf(poster::toneMap(densities, options, cores()), densities.width, densities.height,
                   options.transparent);
}

// The densities a look tones: the pixels' own, or, where the look filters,
// the counts filtered as it asks, as a poster's are.
std::shared_ptr<const poster::Densities>
densitiesIn(const std::shared_ptr<const poster::Densities>& densities,
            const std::shared_ptr<const poster::HitGrid>& cells, const poster::Options& look) {
    if (!cells || !poster::filters(look)) {
        return densities;
    }
    return std::make_shared<const poster::Densities>(
        poster::filteredDensities(*cells, look, look.cell != poster::QuiltCell::None, cores()));
}

// The counts of the size the explorer draws at: the canvas's pixels, the
// supersample, the framing of the view (or the orbit fitted) and, for a
// quilt, its cell repeated `cellsAcross` times the short way.
poster::Options liveLayout(poster::Options o, const EngineState& state, int width, int height,
                           int cellsAcross, const std::optional<poster::View>& view) {
    o.width = width;
    o.height = height;
    o.supersample = Supersample;
    o.points = 0;
    // A quilt fills the canvas with its cell, cellsAcross times the short
    // way; the view does not apply to it.
    o.cell = poster::cellOf(state);
    o.cellSide = o.cell == poster::QuiltCell::None
                     ? 0
                     : poster::cellSideFor(width, height, o.cell, cellsAcross);
    if (view) {
        o.frame = poster::Framing::View;
        o.view = *view;
    } else {
        o.frame = poster::Framing::Fit;
    }
    return o;
}

} // namespace

LivePicture::LivePicture(std::function<poster::Options()> look, QObject* parent)
    : QObject(parent), look_(std::move(look)) {
    QPointer<LivePicture> self(this);
    // Counted on the drawing thread before it is posted, and so before the
    // refiner is idle: a picture on its way is more to come.
    std::shared_ptr<std::atomic<int>> onTheWay = onTheWay_;
    refiner_ = std::make_unique<poster::Refiner>([self, onTheWay](poster::RefinedPicture picture) {
        onTheWay->fetch_add(1);
        QMetaObject::invokeMethod(
            self,
            [self, onTheWay, picture = std::move(picture)] {
                onTheWay->fetch_sub(1);
                if (self) {
                    self->take(picture);
                }
            },
            Qt::QueuedConnection);
    });
    connect(&toneWatcher_, &QFutureWatcher<Toned>::finished, this, &LivePicture::tonedNow);
}

LivePicture::~LivePicture() {
    refiner_.reset(); // its thread ends before the counts it draws into go
    toneWatcher_.waitForFinished();
}

QString LivePicture::redraw(const EngineState& state, const Exploration& exploration,
                            const poster::Options& look, QSize size, int cellsAcross,
                            std::uint64_t perPixel, bool coarse) {
    coarse_ = coarse;
    if (coarse) {
        perPixel = CoarsePointsPerPixel;
    }
    const poster::Options o =
        liveLayout(look, state, size.width(), size.height(), cellsAcross, exploration.view);
    const std::uint64_t pixels = std::uint64_t(o.width) * std::uint64_t(o.height);
    // The poster's rule for its canvas, with room for what is kept beside
    // the grids: their sum, to filter again, and the pixels' densities.
    const std::uint64_t densityBytes =
        pixels * sizeof(std::uint64_t) +
        poster::HitGrid::bytesFor(o.width * o.supersample, o.height * o.supersample,
                                  o.colourBy != poster::ColourBy::Density);
    const poster::Threads fit = poster::threadsFor(o, cores(), densityBytes);
    if (fit.refusal) {
        return inSwedish(poster::refusalMessage(*fit.refusal, o, poster::Drawn::Picture));
    }
    if (const Message why = poster::whyNotColoured(o, state)) {
        refiner_->stop();
        failure_ = QStringLiteral("Bilden ritas inte: %1.").arg(inSwedish(why));
        return failure_;
    }
    failure_.clear();
    finished_ = false;
    stopped_ = false;
    settledPixels_ = 0;
    fittedView_.reset();
    jobExploration_ = exploration;
    jobLayout_ = o;
    refiner_->start({state, o, perPixel == 0 ? 0 : std::max<std::uint64_t>(1, pixels * perPixel),
                     fit.count, ++jobId_});
    return {};
}

void LivePicture::stop() {
    refiner_->stop();
}

void LivePicture::stopByUser() {
    if (refiner_->busy()) {
        refiner_->stop();
        stopped_ = true;
    }
    finished_ = true;
}

StatusFacts LivePicture::facts(double pixels) const {
    StatusFacts facts;
    // The last picture of a job comes before its thread is idle: from then
    // on the job is done, whatever the thread still says.
    facts.busy = refiner_->busy() && !finished_;
    facts.finished = finished_;
    facts.stopped = stopped_;
    facts.failed = !failure_.isEmpty();
    facts.settledPixels = std::int64_t(settledPixels_);
    facts.threads = cores();
    facts.points = shownPoints_;
    facts.pointsPerSecond = pointsPerSecond_;
    facts.pixels = pixels;
    return facts;
}

bool LivePicture::refining() const {
    return refiner_->busy() || onTheWay_->load() > 0 || toning_;
}

void LivePicture::take(const poster::RefinedPicture& picture) {
    if (picture.id != jobId_) {
        return; // of a job since replaced
    }
    pointsPerSecond_ = picture.pointsPerSecond;
    finished_ = picture.finished;
    if (!jobExploration_.view) {
        fittedView_ = picture.view;
    }
    if (picture.error) {
        // The values have no picture: the canvas says so, greyed, and no
        // save may pass off its counts as theirs.
        failure_ = QStringLiteral("Banan kan inte ritas vidare: %1 efter %2 punkter. Ändra "
                                  "värdena eller ångra.")
                       .arg(inSwedish(picture.error))
                       .arg(QLocale().toString(qulonglong(picture.failedAfter)));
    }
    if (picture.densities) {
        densitiesExploration_ = jobExploration_;
        densitiesLayout_ = jobLayout_;
        densities_ = picture.densities;
        cells_ = picture.cells;
        // An orbit that settled into a few points draws a near-black
        // canvas: the status says so, with how many pixels it keeps to.
        settledPixels_ = 0;
        if (picture.finished) {
            const auto& hits = picture.densities->hits;
            const auto hit =
                std::count_if(hits.begin(), hits.end(), [](std::uint64_t h) { return h != 0; });
            settledPixels_ = hit <= SettledPixels ? std::uint64_t(hit) : 0;
        }
        shownPoints_ = picture.points;
        shownView_ = picture.view;
        toneAgain();
    }
    emit arrived(picture);
}

void LivePicture::toneAgain() {
    if (!densities_) {
        return;
    }
    if (toneWatcher_.isRunning()) {
        toneAgain_ = true; // the newest counts and look, once this one is done
        return;
    }
    toneAgain_ = false;
    toning_ = true;
    toneWatcher_.setFuture(QtConcurrent::run([densities = densities_, cells = cells_,
                                              options = laidOut(look_())] {
        const std::shared_ptr<const poster::Densities> toned =
            densitiesIn(densities, cells, options);
        return Toned{picture(*toned, options), poster::histogramOf(*toned, ToneHistogram::Bins)};
    }));
}

void LivePicture::tonedNow() {
    const Toned toned = toneWatcher_.result();
    toning_ = false;
    emit this->toned(toned.picture, toned.histogram);
    if (toneAgain_) {
        toneAgain();
    }
}

QString LivePicture::whyNoPicture(const Exploration& now, bool stateGood) const {
    if (!failure_.isEmpty()) {
        return failure_;
    }
    Exploration drawn = densitiesExploration_;
    drawn.look = now.look; // a new look tone-maps the same counts
    if (!densities_ || !stateGood || !(drawn == now) ||
        poster::redoFor(densitiesExploration_.look.options, now.look.options) ==
            poster::Redo::Recount) {
        return QStringLiteral("ingen bild av dessa värden ännu");
    }
    return {};
}

poster::View LivePicture::viewOf(const Exploration& now) const {
    if (now.view) {
        return *now.view;
    }
    return fittedView_.value_or(shownView_);
}

poster::Options LivePicture::laidOut(poster::Options look) const {
    look.cell = densitiesLayout_.cell;
    look.cellSide = densitiesLayout_.cellSide;
    look.width = densitiesLayout_.width;
    look.height = densitiesLayout_.height;
    return look;
}

QImage LivePicture::pictureIn(const poster::Options& look) const {
    const poster::Options laid = laidOut(look);
    return picture(*densitiesIn(densities_, cells_, laid), laid);
}

} // namespace kvirla
