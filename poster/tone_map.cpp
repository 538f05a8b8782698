#include "tone_map.h"

#include "parallel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvirla::poster {

namespace {

// The hits of one poster pixel: the sum over its cells of the finer grid,
// each read by count(cell).
template <typename Count>
std::uint64_t pixelHits(const Count& count, int width, int s, int x, int y) {
    std::uint64_t sum = 0;
    for (int dy = 0; dy < s; ++dy) {
        const std::size_t row = std::size_t(y * s + dy) * std::size_t(width);
        for (int dx = 0; dx < s; ++dx) {
            sum += count(row + std::size_t(x * s + dx));
        }
    }
    return sum;
}

std::uint32_t mix(std::uint32_t background, std::uint32_t colour, double v) {
    std::uint32_t rgb = 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double b = (background >> shift) & 0xff, c = (colour >> shift) & 0xff;
        rgb |= std::uint32_t(std::lround(b + (c - b) * v)) << shift;
    }
    return rgb;
}

// The pixel of density v in one colour.
std::uint32_t oneColour(const Options& o, double v) {
    if (o.densest == Densest::White && o.tone == Tone::Log) {
        return v <= WhiteKnee ? mix(o.background, o.colour, v / WhiteKnee)
                              : mix(o.colour, 0xffffffff, (v - WhiteKnee) / (1 - WhiteKnee));
    }
    return mix(o.background, o.colour, v);
}

// Where a pixel's hits carry no colour coordinates.
struct NoSums {
    std::uint64_t operator()(int, int) const { return 0; }
};

// The gradient at the mean coordinates of the pixels, in as many steps as
// the mean's first decimals tell apart: worked out once, as it costs an
// OKLab conversion or a GIMP blending each.
class CoordinateColours {
public:
    CoordinateColours(const gradients::Gradient& g, const gradients::Turn& turn) {
        for (std::size_t i = 0; i < table_.size(); ++i) {
            table_[i] = gradients::colourAt(g, turn.apply(double(i) / Last));
        }
    }
    std::uint32_t at(std::uint64_t sum, std::uint64_t hits) const {
        const double mean = double(sum) / double(hits) / HitGrid::MaxCoordinate;
        return table_[std::size_t(std::clamp(mean, 0.0, 1.0) * Last + 0.5)];
    }

private:
    static constexpr std::size_t Last = 4095;
    std::array<std::uint32_t, Last + 1> table_;
};

// The tone map over any source of pixel hits and sums: hits(x, y), sums(x, y).
template <typename Hits, typename Sums>
std::vector<std::uint32_t> toneMapBy(const Hits& pixelHits, const Sums& pixelSums, bool coloured,
                                     const Options& o, int threads,
                                     const std::atomic<bool>* cancel) {
    const gradients::Gradient* gradient = o.gradient.get();
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::vector<std::uint32_t> pixels(std::size_t(o.width) * std::size_t(o.height),
                                      o.background | 0xff000000);

    // The densest pixel and the mean density, counted in integers by rows
    // shared among the threads: the same sums however they are shared.
    struct Counts {
        std::uint64_t most = 0, total = 0, hitPixels = 0;
    };
    std::vector<Counts> parts(std::size_t(std::max(1, threads)));
    forRanges(threads, std::uint64_t(o.height),
              [&](int part, std::uint64_t begin, std::uint64_t end) {
                  Counts& c = parts[std::size_t(part)];
                  for (auto y = int(begin); y < int(end) && !cancelled(); ++y) {
                      for (int x = 0; x < o.width; ++x) {
                          const std::uint64_t hits = pixelHits(x, y);
                          c.most = std::max(c.most, hits);
                          c.total += hits;
                          c.hitPixels += hits != 0;
                      }
                  }
              });
    Counts all;
    for (const Counts& c : parts) {
        all.most = std::max(all.most, c.most);
        all.total += c.total;
        all.hitPixels += c.hitPixels;
    }
    if (cancelled()) {
        return {};
    }
    if (all.most == 0) {
        return pixels; // nothing fell into the frame
    }

    const ToneScale scale = ToneScale::of(all.most, all.total, all.hitPixels);
    const auto valueOf = [&](std::uint64_t hits) { return toneValue(o, scale.placeOf(hits)); };
    constexpr std::uint64_t MostInTable = std::uint64_t{1} << 14;
    const std::uint64_t inTable = std::min({all.most, all.hitPixels, MostInTable});
    if (coloured && gradient) {
        const CoordinateColours colours(*gradient, o.turn);
        std::vector<double> byHits(std::size_t(inTable) + 1);
        for (std::uint64_t hits = 1; hits <= inTable; ++hits) {
            byHits[std::size_t(hits)] = valueOf(hits);
        }
        forRanges(threads, std::uint64_t(o.height),
                  [&](int, std::uint64_t begin, std::uint64_t end) {
                      for (auto y = int(begin); y < int(end) && !cancelled(); ++y) {
                          for (int x = 0; x < o.width; ++x) {
                              const std::uint64_t hits = pixelHits(x, y);
                              if (hits == 0) {
                                  continue;
                              }
                              const double v =
                                  hits <= inTable ? byHits[std::size_t(hits)] : valueOf(hits);
                              const std::uint32_t c = colours.at(pixelSums(x, y), hits);
                              const double alpha = c >> 24 == 0xff ? 1.0 : double(c >> 24) / 255;
                              pixels[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                                  mix(o.background, c, v * alpha);
                          }
                      }
                  });
        return cancelled() ? std::vector<std::uint32_t>() : pixels;
    }
    const auto colourOf = [&](std::uint64_t hits) {
        const double v = valueOf(hits);
        // One colour fades in from the background with the density; a
        // gradient shows its own colour for it, fading in only at the sparse
        // end, where its darkest stops would vanish otherwise.
        if (!gradient) {
            return oneColour(o, v);
        }
        // A gradient's transparent colours let the background through.
        const std::uint32_t c = gradients::colourAt(*gradient, o.turn.apply(v));
        const double alpha = c >> 24 == 0xff ? 1.0 : double(c >> 24) / 255;
        return mix(o.background, c, std::min(1.0, 3 * v) * alpha);
    };
    // A pixel's colour depends on its hits alone, and most pixels share a
    // few small counts: those colours are worked out once. The table is no
    // larger than the picture, so a small one pays for it too.
    std::vector<std::uint32_t> byHits(std::size_t(inTable) + 1);
    for (std::uint64_t hits = 1; hits <= inTable; ++hits) {
        byHits[std::size_t(hits)] = colourOf(hits);
    }
    forRanges(threads, std::uint64_t(o.height), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto y = int(begin); y < int(end) && !cancelled(); ++y) {
            for (int x = 0; x < o.width; ++x) {
                const std::uint64_t hits = pixelHits(x, y);
                if (hits == 0) {
                    continue;
                }
                pixels[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                    hits <= inTable ? byHits[std::size_t(hits)] : colourOf(hits);
            }
        }
    });
    if (cancelled()) {
        return {};
    }
    return pixels;
}

} // namespace

std::vector<std::uint32_t> toneMap(const HitGrid& grid, const Options& o, int threads,
                                   const std::atomic<bool>* cancel) {
    const int s = o.supersample;
    const int width = grid.width();
    const bool coloured = o.colourBy != ColourBy::Density && grid.coloured();
    const auto byCells = [&](const auto& count) {
        const auto hits = [&](int x, int y) { return pixelHits(count, width, s, x, y); };
        if (coloured) {
            const auto sum = [&grid](std::size_t cell) { return grid.sumAt(cell); };
            return toneMapBy(
                hits, [&](int x, int y) { return pixelHits(sum, width, s, x, y); }, true, o,
                threads, cancel);
        }
        return toneMapBy(hits, NoSums{}, false, o, threads, cancel);
    };
    if (!grid.carried() && !grid.coloured()) {
        // No count has a high half: the low halves are the counts.
        const std::uint16_t* low = grid.lowHalves();
        return byCells([low](std::size_t cell) { return low[cell]; });
    }
    return byCells([&grid](std::size_t cell) { return grid.at(cell); });
}

std::vector<std::uint32_t> toneMap(const Densities& d, const Options& o, int threads,
                                   const std::atomic<bool>* cancel) {
    const auto at = [&](const std::vector<std::uint64_t>& values, int x, int y) {
        return values[std::size_t(y) * std::size_t(d.width) + std::size_t(x)];
    };
    const auto hits = [&](int x, int y) { return at(d.hits, x, y); };
    if (o.colourBy != ColourBy::Density && !d.sums.empty()) {
        return toneMapBy(
            hits, [&](int x, int y) { return at(d.sums, x, y); }, true, o, threads, cancel);
    }
    return toneMapBy(hits, NoSums{}, false, o, threads, cancel);
}

Densities densitiesOf(const std::vector<const HitGrid*>& grids, int s, int threads) {
    Densities d;
    if (grids.empty()) {
        return d;
    }
    const HitGrid& first = *grids.front();
    d.width = first.width() / s;
    d.height = first.height() / s;
    d.hits.assign(std::size_t(d.width) * std::size_t(d.height), 0);
    const bool coloured =
        std::all_of(grids.begin(), grids.end(), [](const HitGrid* g) { return g->coloured(); });
    if (coloured) {
        d.sums.assign(d.hits.size(), 0);
    }
    forRanges(threads, std::uint64_t(d.height), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto y = int(begin); y < int(end); ++y) {
            for (int dy = 0; dy < s; ++dy) {
                const std::size_t row = std::size_t(y * s + dy) * std::size_t(first.width());
                for (int x = 0; x < d.width; ++x) {
                    std::uint64_t sum = 0, coordinates = 0;
                    for (int dx = 0; dx < s; ++dx) {
                        const std::size_t cell = row + std::size_t(x * s + dx);
                        std::uint64_t count = 0;
                        for (const HitGrid* grid : grids) {
                            count += grid->at(cell);
                            if (coloured) {
                                coordinates += grid->sumAt(cell);
                            }
                        }
                        sum += std::min<std::uint64_t>(count, HitGrid::Full);
                    }
                    const std::size_t pixel =
                        std::size_t(y) * std::size_t(d.width) + std::size_t(x);
                    d.hits[pixel] += sum;
                    if (coloured) {
                        d.sums[pixel] += coordinates;
                    }
                }
            }
        }
    });
    return d;
}

} // namespace kvirla::poster
