#pragma once

#include "message.h"
#include "poster_command_line.h"
#include "render.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kvirla {

// What a poster is written as: PNG or TIFF with its recipe, or its counts
// in OpenEXR.
enum class PosterFile { Png, Tiff, Counts };

// By its output's name: .exr for counts, .tif or .tiff for TIFF, else PNG.
PosterFile posterFileOf(const QString& name);

// A poster as planned: what to draw, how, and where it goes.
struct PosterJob {
    std::vector<poster::Shot> shots;
    PosterRequest request;
    QStringList words; // its recipe
    PosterFile file = PosterFile::Png;
    poster::Share share; // the whole poster unless one share of it
    int threads = 1;
};

// How a job ended.
struct PosterWritten {
    enum class Outcome { Written, Interrupted, OrbitFailed, OutOfMemory, NotWritten };
    Outcome outcome = Outcome::Written;
    // The orbit's error, the memory the poster needs against what is free,
    // or the writer's reason.
    Message why;
    std::uint64_t drawn = 0; // the points drawn before the orbit failed
    // Written, but a view beside the orbit left it background alone.
    bool backgroundAlone = false;
};

// Draws the job's poster and writes it into `out`: the picture with its
// recipe, or the counts, with the picture at 16 bits beside them where the
// share is the whole poster. Nothing is written unless it was all drawn;
// `stop` (and the progress's cancel) end the work, drawing or writing,
// with Interrupted. The same job gives the same bytes on any number of
// threads and from any front end.
PosterWritten drawPosterInto(const PosterJob& job, QIODevice& out, poster::Progress& progress,
                             const std::function<bool()>& stop);

// The second half of drawPosterInto, for counts already made (drawn, read
// from files, added up): the picture made from them and written as the job
// asks. The grid is let go of once the picture is made, where the file does
// not keep it.
PosterWritten writeCountedPoster(std::unique_ptr<poster::HitGrid> grid, const PosterJob& job,
                                 QIODevice& out, poster::Progress& progress,
                                 const std::function<bool()>& stop);

} // namespace kvirla
