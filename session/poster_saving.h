#pragma once

#include "engine_state.h"
#include "poster_command_line.h"
#include "render.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;

namespace kvirla {

class SessionRecord;
class TFormen;

// "Spara affisch…": the poster of the run "Skapa Fraktal" would make next,
// exactly as kvirla-render --poster makes it. The request, the engine state
// and the record are copied when the user asks; the poster is then drawn
// and written on worker threads while the window goes on being used. A
// progress dialog beside the window shows the time left and can cancel; a
// poster asked for meanwhile waits for the one being drawn. A cancel writes
// nothing.
class PosterSaving : public QObject {
    Q_OBJECT
public:
    using Asker = std::function<std::optional<PosterRequest>()>;
    using Chooser = std::function<QString(const QString& proposed)>;
    using Reporter = std::function<void(const QString& message)>;

    // What a poster is of, taken when the user asks: the state its run
    // starts from, the actions that make that state, the colour; and, from a
    // window with a look and a view of its own, those, which the poster
    // keeps instead of the dialog's colour and the fitted frame.
    struct Subject {
        EngineState start;
        QStringList actions;
        std::uint32_t colour = 0;
        std::optional<PosterRequest> look; // with its frame and view
        double frameAspect = 0;            // height / width of what framed the view, 0: none
        // A quilt's cells the short way of what shows it: its poster fills
        // the dialog's size with cells as many across, 0: the dialog's
        // size is the cell.
        int quiltCellsAcross = 0;
    };
    using Source = std::function<Subject()>;

    // The main window's poster: its next run, its record, its colour grid.
    PosterSaving(TFormen& window, const SessionRecord& record);
    // Any window's: `source` tells what the poster is of.
    PosterSaving(QWidget& parent, Source source);
    // A poster still being drawn is cancelled and waited for.
    ~PosterSaving() override;

    // Tests answer without dialogs.
    void setAsker(Asker asker) { asker_ = std::move(asker); }
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    void save();

    // Whether a poster is being drawn or waits.
    bool busy() const { return running_ != nullptr; }

    // Cancels the poster being drawn; the next one waiting starts.
    void cancelCurrent();

signals:
    // Every poster asked for is written, failed or cancelled.
    void idle();

private:
    struct Job {
        PosterRequest request;
        EngineState start;
        QStringList words;
        QString path;
        std::vector<poster::Shot> shots; // the plan's, when it starts
    };
    struct Running;

    bool start(Job job); // false where it does not fit in memory
    void startWaiting();
    void poll();
    void finish();
    void showProgress();

    QWidget& parent_;
    Source source_;
    Asker asker_;
    Chooser chooser_;
    Reporter reporter_;
    std::deque<Job> waiting_;
    std::unique_ptr<Running> running_;
    QProgressDialog* dialog_ = nullptr;
    QTimer timer_;
};

} // namespace kvirla
