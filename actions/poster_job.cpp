/*
 * Takes a planned poster to bytes on a device in two halves: the shots' hits are counted into a
 * grid, then the grid is made into a picture and encoded, or stored as counts. The grid moves from
 * the first half to the second, which owns it from then on. Both halves take their drawing options
 * from drawnAs, so the count and the picture agree on the depth. Each half turns a failed
 * allocation into an outcome of its own.
 */
#include "poster_job.h"

#include "counts_recipe.h"
#include "memory.h"
#include "poster_image.h"
#include "poster_plan.h"
#include "recipe.h"

#include <new>

namespace kvirla {

PosterFile posterFileOf(const QString& name) {
    return counts::namesExr(name)    ? PosterFile::Counts
           : recipe::namesTiff(name) ? PosterFile::Tiff
                                     : PosterFile::Png;
}

namespace {

using Outcome = PosterWritten::Outcome;
using Status = poster::Poster::Status;

// Counts keep the picture at 16 bits, in linear light.
PosterRequest drawnAs(const PosterJob& job) {
    PosterRequest drawn = job.request;
    if (job.file == PosterFile::Counts) {
        // Set on the copy alone: posterPixels then takes the deep pixels, while the job keeps the
        // depth that was asked for.
        drawn.options.depth = 16;
    }
    return drawn;
}

PosterWritten outOfMemory(const poster::Options& o) {
    return {Outcome::OutOfMemory,
            poster::refusalMessage({poster::bytesNeeded(o, 1), poster::availableMemory()}, o,
                                   poster::Drawn::Poster)};
}

const PosterWritten Interrupted{Outcome::Interrupted, {}};

} // namespace

PosterWritten drawPosterInto(const PosterJob& job, QIODevice& out, poster::Progress& progress,
                             const std::function<bool()>& stop) {
    try {
        poster::Counts counts =
            poster::countHits(job.shots, drawnAs(job).options, job.threads, progress, 0, job.share);
        // A stop can come once the counting is over, with the status saying nothing of it, so the
        // flag and `stop` are asked again. An empty `stop` is not called.
        if (counts.status == Status::Cancelled || progress.cancel.load() || (stop && stop())) {
            return Interrupted;
        }
        if (counts.status == Status::Failed) {
            return {Outcome::OrbitFailed, counts.error, counts.drawn};
        }
        return writeCountedPoster(std::move(counts.grid), job, out, progress, stop);
    } catch (const std::bad_alloc&) {
        return outOfMemory(job.request.options);
    }
}

PosterWritten writeCountedPoster(std::unique_ptr<poster::HitGrid> grid, const PosterJob& job,
                                 QIODevice& out, poster::Progress& progress,
                                 const std::function<bool()>& stop) {
    // A picture needs the hits of every share. For one share of several, `picture` stays empty and
    // no pixels go to the counts' writer.
    const bool whole = job.share.count == 1;
    const PosterRequest drawn = drawnAs(job);
    const auto stopped = [&] { return progress.cancel.load() || (stop && stop()); };
    PosterWritten written;
    try {
        poster::Poster picture;
        if (whole) {
            picture = poster::pictureOf(*grid, drawn.options, job.threads, progress);
            if (picture.status == Status::Cancelled || stopped()) {
                return Interrupted;
            }
            written.backgroundAlone = job.request.options.frame == poster::Framing::View &&
                                      poster::backgroundAlone(picture, drawn.options);
        }
        if (job.file == PosterFile::Counts) {
            const image_files::Pixels pixels = posterPixels(picture, drawn);
            // The job numbers shares from 0 and the writer is given them from 1: index 0 of 3 goes
            // in as 1 and 3.
            written.why = counts::write(*grid, job.words, job.share.index + 1, job.share.count,
                                        whole ? &pixels : nullptr, out);
        } else {
            grid.reset(); // its memory is the encoder's now
            const image_files::Pixels pixels = posterPixels(picture, job.request);
            written.why =
                job.file == PosterFile::Tiff
                    ? recipe::writeTiff(pixels, job.words, out, stopped, job.request.dotsPerInch)
                    : recipe::writePng(pixels, job.words, out, {}, job.threads,
                                       job.request.dotsPerInch);
        }
    } catch (const std::bad_alloc&) {
        return outOfMemory(job.request.options);
    }
    // Asked before the reason is looked at, so that a TIFF ended by `stop` counts as Interrupted
    // and not as NotWritten. writePng is given no `stop`; one that came while it ran is found
    // here.
    if (stopped()) {
        return Interrupted;
    }
    if (written.why) {
        written.outcome = Outcome::NotWritten;
    }
    return written;
}

} // namespace kvirla
