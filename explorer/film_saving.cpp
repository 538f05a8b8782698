/*
 * Saves a film in the background: asks for settings, checks them, replays the keyframes and draws
 * on a worker thread while the window stays in use. save() leads to start(), which hands a Running
 * to the worker; from then on a timer calls poll() on the GUI thread to show progress and, once
 * the worker has finished, to join it and emit the result. The two threads meet in Running,
 * through its counters, its cancel flag and `finished`. One film is drawn at a time, and running_
 * is set for as long as one is.
 */
#include "film_saving.h"
#include "messages.h"

#include "application.h"

#include "cores.h"
#include "film_drawing.h"
#include "film_keys.h"
#include "memory.h"
#include "poster_plan.h"
#include "save_path.h"
#include "threads.h"
#include "time_left.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

namespace kvirla {

// All that one saving needs, on the heap so that its address holds while the worker uses it. The
// worker must be joined before this is destroyed: destroying a std::thread that is still joinable
// ends the program.
struct FilmSaving::Running {
    Film film;
    int threads = 1;
    FilmWork work;
    bool outOfMemory = false;
    std::atomic<bool> finished{false};
    std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
    poster::TimeLeft timeLeft;
    std::thread worker;

    void draw() {
        // An exception that leaves a thread's function ends the program, so running out of memory
        // is caught here and told by poll().
        try {
            drawFilm(film, threads, work, [] { return false; });
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        // Last, and on both ways out. outOfMemory is a plain bool, which poll() reads once it has
        // seen this store; without the store the progress dialog would stay up for good.
        finished.store(true);
    }
};

namespace {

// The dialog that asks for the film's size, rate, blur, quality and kind.
std::optional<FilmSaving::Settings> askSettings(QWidget& parent) {
    QDialog dialog(&parent);
    dialog.setWindowTitle(QStringLiteral("Spara film"));
    auto* form = new QFormLayout(&dialog);
    auto spin = [](int low, int high, int value) {
        auto* box = new QSpinBox;
        // The range comes before the value, so that a kept setting outside it is pulled in: a kept
        // rate of 500 shows as 240.
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    // The last choices, as the poster dialog keeps its own.
    const std::unique_ptr<QSettings> kept = openSettings();
    const auto last = [&](const char* key, int fallback) {
        return kept->value(QStringLiteral("film/") + QLatin1String(key), fallback).toInt();
    };
    auto* width = spin(16, poster::MaxSide, last("width", 1280));
    auto* height = spin(16, poster::MaxSide, last("height", 720));
    auto* size = new QHBoxLayout;
    size->addWidget(width);
    size->addWidget(height);
    auto* fps = spin(1, 240, last("fps", 30));
    auto* blur = spin(1, MaxShots, last("blur", 1));
    blur->setToolTip(QStringLiteral("Varje bild ritas av så många ögonblick över sin tid "
                                    "(rörelseoskärpa); 1: skarp."));
    auto* quality = spin(0, 100, last("quality", 80));
    auto* kind = new QComboBox;
    kind->addItem(QStringLiteral("MP4-video (H.264)"), QStringLiteral("mp4"));
    kind->addItem(QStringLiteral("WebM-video (VP9)"), QStringLiteral("webm"));
    kind->addItem(QStringLiteral("GIF-animation"), QStringLiteral("gif"));
    kind->addItem(QStringLiteral("Numrerade PNG-bilder"), QStringLiteral("png"));
    // findData() gives -1 for a format that is not in the list or was never kept; the first entry,
    // MP4, is then chosen.
    kind->setCurrentIndex(
        std::max(0, kind->findData(kept->value(QStringLiteral("film/format")).toString())));
    // A row of two fields takes its access key through a label of its own.
    auto* sizeLabel = new QLabel(QStringLiteral("&Storlek (bredd × höjd):"));
    sizeLabel->setBuddy(width);
    form->addRow(sizeLabel, size);
    form->addRow(QStringLiteral("&Bilder per sekund:"), fps);
    form->addRow(QStringLiteral("&Oskärpa (ögonblick):"), blur);
    form->addRow(QStringLiteral("&Kvalitet:"), quality);
    form->addRow(QStringLiteral("&Format:"), kind);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The output stays empty until a folder or file is picked below.
    FilmSaving::Settings s{width->value(), height->value(),  fps->value(),
                           blur->value(),  quality->value(), {}};
    const QString suffix = kind->currentData().toString();
    // Kept before the place is asked for, so the choices are there next time even if that second
    // dialog is cancelled.
    kept->setValue(QStringLiteral("film/width"), s.width);
    kept->setValue(QStringLiteral("film/height"), s.height);
    kept->setValue(QStringLiteral("film/fps"), s.fps);
    kept->setValue(QStringLiteral("film/blur"), s.blur);
    kept->setValue(QStringLiteral("film/quality"), s.quality);
    kept->setValue(QStringLiteral("film/format"), suffix);
    const QString kindName = QStringLiteral("films");
    if (suffix == QLatin1String("png")) {
        const QString folder = QFileDialog::getExistingDirectory(
            &parent, QStringLiteral("Mapp för filmens bilder"), lastFolder(kindName));
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        // A made-up file name in the folder, since the other branch passes the path of a file too.
        rememberFolder(kindName, QDir(folder).filePath(QStringLiteral("x")));
        // A pattern, not a file: number 7 is written as 00007.png. start() tells pictures from
        // video by it.
        s.output = QDir(folder).filePath(QStringLiteral("%05d.png"));
    } else {
        QString path = QFileDialog::getSaveFileName(
            &parent, QStringLiteral("Spara film"),
            QDir(lastFolder(kindName)).filePath(QStringLiteral("kvirla-film.") + suffix),
            QStringLiteral("%1 (*.%2)").arg(kind->currentText(), suffix));
        if (path.isEmpty()) {
            return std::nullopt;
        }
        // The suffix is added, not exchanged: "film.mov" saved as MP4 becomes "film.mov.mp4",
        // while "film.MP4" is left as it is.
        if (QFileInfo(path).suffix().toLower() != suffix) {
            path += QLatin1Char('.') + suffix;
        }
        rememberFolder(kindName, path);
        s.output = path;
    }
    return s;
}

} // namespace

FilmSaving::FilmSaving(QWidget& parent) : QObject(&parent), parent_(parent) {
    asker_ = [this] { return askSettings(parent_); };
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &FilmSaving::poll);
}

// The worker works on memory that running_ owns, so it has to end first. The join waits until the
// drawing has noticed the cancel flag.
FilmSaving::~FilmSaving() {
    if (running_) {
        running_->work.progress.cancel.store(true);
        running_->worker.join();
    }
}

QString FilmSaving::save(const film::FilmFile& file) {
    if (running_) {
        return QStringLiteral("en film ritas redan; vänta tills den är klar eller avbryt den");
    }
    const std::optional<Settings> settings = asker_();
    // An empty string means no complaint: the film has started, or the user cancelled the dialog.
    return settings ? start(file, *settings) : QString();
}

QString FilmSaving::start(const film::FilmFile& file, const Settings& s) {
    // save() looked before its dialog, which runs an event loop of its own; this looks at the
    // moment of starting.
    if (running_) {
        return QStringLiteral("en film ritas redan");
    }
    if (file.keys.size() < 2) {
        return QStringLiteral("en film behöver två nyckelbilder eller fler");
    }
    // Kept in a local until every check has passed, so that a refusal on the way returns with
    // running_ still empty and nothing to undo.
    auto running = std::make_unique<Running>();
    Film& film = running->film;
    film.file = file;
    film.loop = file.loop;
    film.total = film::framesOf(file);
    film.last = film.total - 1;
    // As kvirla-render --film reads the same file.
    film.path = file.path.value_or(file.keys.size() >= 3 ? film::Path::Smooth : film::Path::Linear);
    film.ease = file.ease.value_or(film::Ease::Linear);
    film.blur = s.blur;
    film.fps = s.fps;
    film.quality = s.quality;
    film.output = s.output;
    // The name alone decides: a numbered pattern means pictures, anything else a video.
    film.video = !film.names.isPattern(s.output);
    if (!film.video && !film.names.read(s.output).isEmpty()) {
        return QStringLiteral("bildernas namn ”%1” går inte att numrera").arg(s.output);
    }
    // Asked before the keyframes are replayed, so that a missing program is told at once and not
    // after the work.
    if (film.video && QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        return QStringLiteral("en video skrivs av ffmpeg, som inte är installerat; numrerade "
                              "PNG-bilder behöver inget ffmpeg");
    }
    if (film.total > film::MaxFilmFrames) {
        return QStringLiteral("filmen har %1 bilder; en film har högst %2")
            .arg(film.total)
            .arg(film::MaxFilmFrames);
    }
    // Laid over every keyframe's recipe, so that all frames share one size: 1280 and 720 give
    // --poster=1280x720.
    const QStringList size = {QStringLiteral("--poster=%1x%2").arg(s.width).arg(s.height)};
    if (const QString why = replayFilmKeys(file, size, film.keys); !why.isEmpty()) {
        return why;
    }
    // The frames are planned as the first keyframe's poster.
    PosterRequest first = film.keys.front().request;
    // `first` is a copy, so what planning may change in it does not reach the film's own request.
    const PosterPlan plan = planPoster(first, film.keys.front().state, 0, poster::Drawn::Frame);
    if (plan.refusal) {
        return inSwedish(plan.refusal);
    }
    // Set before the thread starts, since draw() reads it without a lock.
    running->threads = plan.threads;
    running_ = std::move(running);
    // The worker gets the bare pointer, while running_ stays the owner. Whatever resets running_
    // joins the worker first.
    Running* r = running_.get();
    r->worker = std::thread([r] { r->draw(); });
    // Made at the first film and used again for later ones; the parent widget owns it.
    if (!dialog_) {
        dialog_ = new QProgressDialog(QStringLiteral("Filmen ritas…"), QStringLiteral("&Avbryt"), 0,
                                      1000, &parent_);
        dialog_->setObjectName(QStringLiteral("FilmProgress"));
        dialog_->setWindowTitle(QStringLiteral("Spara film"));
        // Non-modal, so the window can be used meanwhile. Qt's setValue() also handles events
        // itself for a modal dialog, which could enter poll() again from within poll().
        dialog_->setWindowModality(Qt::NonModal);
        // The bar can reach 1000 before the worker has finished its last writing. Left on, these
        // two would reset and hide the dialog then; poll() hides it instead.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        connect(dialog_, &QProgressDialog::canceled, this, &FilmSaving::cancel);
    }
    dialog_->reset();
    dialog_->setMinimumDuration(0);
    dialog_->setValue(0);
    dialog_->show();
    timer_.start();
    return {};
}

// Ends a saving at once and waits for the worker, without emitting finished. cancel() just raises
// the flag and leaves it to poll() to join and report.
void FilmSaving::stopNow() {
    if (running_) {
        running_->work.progress.cancel.store(true);
        running_->worker.join();
        running_.reset();
        timer_.stop();
        if (dialog_) {
            dialog_->hide();
        }
    }
}

void FilmSaving::cancel() {
    if (running_) {
        running_->work.progress.cancel.store(true);
    }
}

void FilmSaving::poll() {
    if (!running_) {
        timer_.stop();
        return;
    }
    Running& r = *running_;
    const std::uint64_t count = r.film.last - r.film.first + 1;
    const std::uint64_t perFrame = poster::pointsFor(r.film.keys.front().request.options);
    const std::uint64_t done = r.work.framesDone.load();
    // Points of the finished frames plus those of the one in work. With 90 frames of 1000 points,
    // 10 done and 250 points into the next, that is 10250 of 90000, and the bar shows 113 of 1000.
    // The two counters are read one after the other, so the sum can overshoot; min() holds it at
    // the total.
    const std::uint64_t points =
        std::min(count * perFrame, done * perFrame + r.work.progress.done.load());
    const double share = double(points) / double(std::max<std::uint64_t>(count * perFrame, 1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - r.begun).count();
    r.timeLeft.sample(seconds, points, count * perFrame);
    // Names the frame in work, counted from 1. When all 90 are done, min() keeps it from reading
    // 91 of 90.
    QString text = QStringLiteral("Bild %1 av %2").arg(std::min(done + 1, count)).arg(count);
    if (const std::optional<double> left = r.timeLeft.seconds()) {
        text +=
            QStringLiteral(", %1 kvar").arg(QString::fromStdString(poster::durationText(*left)));
    }
    dialog_->setLabelText(text);
    dialog_->setValue(int(share * 1000));
    if (!r.finished.load()) {
        return;
    }
    // After the join the worker touches nothing more, so its outcome, message and list can be read
    // as plain values.
    r.worker.join();
    timer_.stop();
    dialog_->hide();
    const FilmWork::Outcome outcome = r.work.outcome;
    const bool written = !r.outOfMemory && outcome == FilmWork::Outcome::Done;
    QString message;
    // Tested first: the drawing was then left by an exception, and the outcome does not tell of
    // it.
    if (r.outOfMemory) {
        message = QStringLiteral("Filmen sparades inte: minnet tog slut.");
    } else if (outcome == FilmWork::Outcome::Interrupted) {
        message = QStringLiteral("Filmen avbröts; ingen video och ingen halv bild skrevs.");
    } else if (!written) {
        message = QStringLiteral("Filmen sparades inte: en bild gick inte att rita eller skriva "
                                 "(%1).")
                      .arg(inSwedish(r.work.message));
    } else {
        message = r.film.video
                      ? QStringLiteral("Filmen sparades: %1 bilder i ”%2”.")
                            .arg(count)
                            .arg(QDir::toNativeSeparators(r.film.output))
                      // Numbered pictures: the folder they are in, not the
                      // pattern of their names.
                      : QStringLiteral("Filmen sparades: %1 numrerade bilder i mappen ”%2”.")
                            .arg(count)
                            .arg(QDir::toNativeSeparators(QFileInfo(r.film.output).absolutePath()));
        if (!r.work.dull.isEmpty()) {
            message += QStringLiteral(" %1 av bilderna visar ingen attraktor; de är märkta på "
                                      "tidslinjen.")
                           .arg(r.work.dull.size());
        }
    }
    // Copied because the reset destroys the work that `r` refers to. The reset comes before the
    // signal, so that a receiver of finished can start the next film at once.
    const QList<std::uint64_t> dull = r.work.dull;
    running_.reset();
    emit finished(written, message, dull);
}

} // namespace kvirla
