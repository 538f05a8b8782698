#include "examine.h"

#include "family.h"
#include "lane_judge.h"
#include "path.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

namespace kvirla::discover {

int coveredCells(const std::vector<poster::SamplePoint>& points) {
    const poster::AffineMapping frame = poster::fitMapping(points, ThumbnailCells, ThumbnailCells);
    std::bitset<ThumbnailCells * ThumbnailCells> covered;
    struct At {
        double px, py;
        double x() const { return px; }
        double y() const { return py; }
    };
    for (const poster::SamplePoint& p : points) {
        const std::int64_t cell = frame.cell(At{p.x, p.y});
        if (cell >= 0) {
            covered.set(std::size_t(cell));
        }
    }
    return int(covered.count());
}

std::size_t distinctPoints(std::vector<poster::SamplePoint> points) {
    auto less = [](const poster::SamplePoint& a, const poster::SamplePoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    };
    auto equal = [](const poster::SamplePoint& a, const poster::SamplePoint& b) {
        return a.x == b.x && a.y == b.y;
    };
    std::sort(points.begin(), points.end(), less);
    return std::size_t(std::unique(points.begin(), points.end(), equal) - points.begin());
}

namespace {

// The pairs of 1000 points, every tenth of the measured ones: half a million
// distances, enough for the radii below, and points ten steps apart are less
// alike than neighbours.
constexpr std::size_t PairStride = 10;
// Radii r_j with r_j^2 = extent^2 / 2^j, from extent / 8 to extent / 128.
constexpr int FirstRadius = 6;
constexpr int LastRadius = 14;
constexpr int Octaves = 64;

// -floor(log2(v)) for 0 < v < 1, from the bits of the double; 0 for v of 1
// and more, Octaves - 1 for 0 and anything very small.
int octaveBelow(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int exponent = int((bits >> 52) & 0x7ff) - 1023;
    return std::clamp(-exponent, 0, Octaves - 1);
}

} // namespace

double correlationDimension(const std::vector<poster::SamplePoint>& points, bool torus) {
    std::vector<poster::SamplePoint> sample;
    for (std::size_t i = 0; i < points.size(); i += PairStride) {
        sample.push_back(points[i]);
    }
    if (sample.size() < 2) {
        return 0;
    }
    double lowX = sample[0].x, highX = lowX, lowY = sample[0].y, highY = lowY;
    for (const poster::SamplePoint& p : sample) {
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
    }
    const double extent = torus ? 1 : std::max(highX - lowX, highY - lowY);
    if (!(extent > 0)) {
        return 0;
    }
    const double scale = 1 / (extent * extent);
    // pairs[o]: pairs whose squared distance, over extent^2, lies in
    // [2^-o, 2^-(o-1)).
    std::array<std::uint64_t, Octaves> pairs{};
    for (std::size_t i = 0; i < sample.size(); ++i) {
        for (std::size_t j = i + 1; j < sample.size(); ++j) {
            double dx = sample[i].x - sample[j].x;
            double dy = sample[i].y - sample[j].y;
            if (torus) {
                dx -= std::round(dx);
                dy -= std::round(dy);
            }
            ++pairs[std::size_t(octaveBelow((dx * dx + dy * dy) * scale))];
        }
    }
    // Least squares of log2 C(r_j) against log2 r_j = -j / 2, where C(r_j)
    // counts the pairs closer than r_j: those of octave j + 1 and beyond.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int j = FirstRadius; j <= LastRadius; ++j) {
        std::uint64_t closer = 0;
        for (int k = j + 1; k < Octaves; ++k) {
            closer += pairs[std::size_t(k)];
        }
        if (closer == 0) {
            continue;
        }
        const double x = -j / 2.0;
        const double y = std::log2(double(closer));
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    if (n < 3) {
        return 0;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

Verdict examine(const Candidate& candidate) {
    return examineState(candidate.start);
}

namespace {

template <families::Family F> constexpr bool ExponentDecides = !families::FamilyTraits<F>::random;
template <families::Family F>
constexpr bool OnTorus = families::FamilyTraits<F>::cell != families::QuiltCell::None;

} // namespace

Verdict examineState(const EngineState& start, int transientSteps, int measuredSteps) {
    return families::visitFamily(families::familyOf(start), [&]<families::Family F>() {
        // The lanes judge the maps of the plane; a torus's orbit is judged
        // on the engine.
        if (!OnTorus<F> && families::FamilyTraits<F>::inLanes &&
            lanes::chosenPath() == lanes::Path::Avx2) {
            return examineInLanes({start}, ExponentDecides<F>, transientSteps, measuredSteps)[0];
        }
        return examineOrbit(EngineOrbit<F>{start}, ExponentDecides<F>, transientSteps,
                            measuredSteps, OnTorus<F>);
    });
}

std::vector<Verdict> examineStates(const std::vector<EngineState>& starts, int transientSteps,
                                   int measuredSteps) {
    if (starts.empty()) {
        return {};
    }
    const families::Family family = families::familyOf(starts.front());
    if (!families::onTorus(family) && families::stepsInLanes(family) &&
        lanes::chosenPath() == lanes::Path::Avx2) {
        const bool exponentDecides =
            families::visitFamily(family, []<families::Family F>() { return ExponentDecides<F>; });
        return examineInLanes(starts, exponentDecides, transientSteps, measuredSteps);
    }
    std::vector<Verdict> verdicts;
    verdicts.reserve(starts.size());
    for (const EngineState& start : starts) {
        verdicts.push_back(examineState(start, transientSteps, measuredSteps));
    }
    return verdicts;
}

} // namespace kvirla::discover
