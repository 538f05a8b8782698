#include "tone_map.h"

#include "parallel.h"

#include <algorithm>
#include <array>
#include <bit>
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

// How a pixel's colour is written: the tone map says which colours mix in
// what proportion, a painter rounds the mix into the file's pixel. Every mix
// is either the background with a colour in the proportion of the pixel's
// coverage t, or, at full coverage, one colour with another (the densest
// pixels running on to white). A painter's colours are what it mixes: bytes
// at 8 bits, a gradient's channels before their rounding at 16.
//
// 8 bits a channel, opaque: 0xffRRGGBB. An opaque colour is mixed as its
// bytes, so a fully covered pixel is the gradient's own byte; a transparent
// one keeps its channels and alpha unrounded, since its alpha mixes it with
// the background first, and the pixel is then rounded once, not twice.
struct Opaque8 {
    using Pixel = std::uint32_t;
    using Colour = gradients::Channels;
    std::uint32_t background;

    static Colour colour(std::uint32_t rgb) {
        return {double((rgb >> 16) & 0xff), double((rgb >> 8) & 0xff), double(rgb & 0xff), 255};
    }
    static Colour colourAt(const gradients::Gradient& g, double t) {
        const Colour c = gradients::channelsAt(g, t);
        if (std::lround(c.a) < 255) {
            return c;
        }
        return {double(byte(c.r)), double(byte(c.g)), double(byte(c.b)), 255};
    }
    static double alphaOf(const Colour& c) { return c.a >= 255 ? 1.0 : c.a / 255; }
    static std::uint32_t byte(double channel) { return std::uint32_t(std::lround(channel)); }
    static Pixel blend(const Colour& from, const Colour& to, double t) {
        return 0xff000000 | byte(from.r + (to.r - from.r) * t) << 16 |
               byte(from.g + (to.g - from.g) * t) << 8 | byte(from.b + (to.b - from.b) * t);
    }
    Pixel empty() const { return background | 0xff000000; }
    Pixel over(const Colour& c, double t) const { return blend(colour(background), c, t); }
};

// 8 bits a channel with the coverage as alpha, the colour straight (not
// premultiplied): 0xAARRGGBB. Laid over the background, it gives Opaque8's
// pixel up to the rounding of each.
struct Alpha8 : Opaque8 {
    static Pixel empty() { return 0; }
    static Pixel over(const Colour& c, double t) {
        return byte(255 * t) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
};

// 16 bits a channel, red in the low bits: the same mix as Opaque8's before
// its rounding, on 0 to 65535 (a byte's 255 is 65535), of a gradient's
// colours before theirs.
struct Opaque16 {
    using Pixel = std::uint64_t;
    using Colour = gradients::Channels;
    Colour background;

    static Colour colour(std::uint32_t rgb) {
        return {double((rgb >> 16) & 0xff), double((rgb >> 8) & 0xff), double(rgb & 0xff), 255};
    }
    static Colour colourAt(const gradients::Gradient& g, double t) {
        return gradients::channelsAt(g, t);
    }
    static double alphaOf(const Colour& c) { return c.a >= 255 ? 1.0 : c.a / 255; }
    static std::uint64_t wide(double channel) { return std::uint64_t(std::lround(channel * 257)); }
    static Pixel blend(const Colour& from, const Colour& to, double t) {
        return wide(from.r + (to.r - from.r) * t) | wide(from.g + (to.g - from.g) * t) << 16 |
               wide(from.b + (to.b - from.b) * t) << 32 | Pixel{0xffff} << 48;
    }
    Pixel empty() const { return blend(background, background, 0); }
    Pixel over(const Colour& colour, double t) const { return blend(background, colour, t); }
};

// 16 bits a channel with the coverage as alpha, straight.
struct Alpha16 : Opaque16 {
    static Pixel empty() { return 0; }
    static Pixel over(const Colour& colour, double t) {
        return (blend(colour, colour, 0) & 0xffffffffffffull) | Pixel(std::lround(65535 * t)) << 48;
    }
};

// The pixel of density v in one colour.
template <typename Painter>
typename Painter::Pixel oneColour(const Painter& paint, const Options& o, double v) {
    const auto colour = Painter::colour(o.colour);
    if (o.densest == Densest::White && o.tone == Tone::Log) {
        return v <= WhiteKnee ? paint.over(colour, v / WhiteKnee)
                              : paint.blend(colour, Painter::colour(0xffffffff),
                                            (v - WhiteKnee) / (1 - WhiteKnee));
    }
    return paint.over(colour, v);
}

// Where a pixel's hits carry no colour coordinates.
struct NoSums {
    std::uint64_t operator()(int, int) const { return 0; }
};

// The gradient at the mean coordinates of the pixels, in as many steps as
// the mean's first decimals tell apart: worked out once, as it costs an
// OKLab conversion or a GIMP blending each.
template <typename Painter> class CoordinateColours {
public:
    CoordinateColours(const gradients::Gradient& g, const gradients::Turn& turn)
        : table_(Last + 1) {
        for (std::size_t i = 0; i < table_.size(); ++i) {
            table_[i] = Painter::colourAt(g, turn.apply(double(i) / Last));
        }
    }
    const typename Painter::Colour& at(std::uint64_t sum, std::uint64_t hits) const {
        const double mean = double(sum) / double(hits) / HitGrid::MaxCoordinate;
        return table_[std::size_t(std::clamp(mean, 0.0, 1.0) * Last + 0.5)];
    }

private:
    static constexpr std::size_t Last = 4095;
    std::vector<typename Painter::Colour> table_;
};

// Fine hits read to their first Significant bits: below 2^Significant as
// they are, above it by buckets of one part in 2^(Significant - 1), each
// read at its middle.
constexpr int Significant = 12;
constexpr std::uint64_t Exact = std::uint64_t{1} << Significant;
constexpr std::uint64_t Half = Exact / 2;
std::size_t bucketOf(std::uint64_t hits) {
    if (hits < Exact) {
        return std::size_t(hits);
    }
    const int e = int(std::bit_width(hits)) - Significant;
    return std::size_t(Exact + std::uint64_t(e - 1) * Half + ((hits >> e) - Half));
}
std::uint64_t middleOf(std::size_t bucket) {
    if (bucket < Exact) {
        return bucket;
    }
    const int e = int((bucket - Exact) / Half) + 1;
    const std::uint64_t m = Half + (bucket - Exact) % Half;
    return (m << e) + (std::uint64_t{1} << (e - 1));
}

// The tone map over any source of pixel hits and sums: hits(x, y), sums(x, y).
template <typename Painter, typename Hits, typename Sums>
std::vector<typename Painter::Pixel>
toneMapBy(const Painter& paint, const Hits& pixelHits, const Sums& pixelSums, bool coloured,
          bool fine, const Options& o, int threads, const std::atomic<bool>* cancel) {
    using Pixel = typename Painter::Pixel;
    const gradients::Gradient* gradient = o.gradient.get();
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::vector<Pixel> pixels(std::size_t(o.width) * std::size_t(o.height), paint.empty());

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
    // Fine hits by their buckets, each bucket's value or colour worked out
    // once, on the threads; every other count below the table's end by
    // itself.
    const std::size_t buckets = fine ? bucketOf(all.most) + 1 : 0;
    const auto tabled = [&](auto& table, const auto& of) {
        if (fine) {
            table.resize(buckets);
            forRanges(threads, buckets, [&](int, std::uint64_t begin, std::uint64_t end) {
                for (std::uint64_t b = std::max<std::uint64_t>(begin, 1); b < end; ++b) {
                    table[std::size_t(b)] = of(middleOf(std::size_t(b)));
                }
            });
        } else {
            table.resize(std::size_t(inTable) + 1);
            for (std::uint64_t hits = 1; hits <= inTable; ++hits) {
                table[std::size_t(hits)] = of(hits);
            }
        }
    };
    const auto lookUp = [&](const auto& table, std::uint64_t hits, const auto& of) {
        return fine ? table[bucketOf(hits)] : hits <= inTable ? table[std::size_t(hits)] : of(hits);
    };
    if (coloured && gradient) {
        const CoordinateColours<Painter> colours(*gradient, o.turn);
        std::vector<double> byHits;
        tabled(byHits, valueOf);
        forRanges(threads, std::uint64_t(o.height),
                  [&](int, std::uint64_t begin, std::uint64_t end) {
                      for (auto y = int(begin); y < int(end) && !cancelled(); ++y) {
                          for (int x = 0; x < o.width; ++x) {
                              const std::uint64_t hits = pixelHits(x, y);
                              if (hits == 0) {
                                  continue;
                              }
                              const double v = lookUp(byHits, hits, valueOf);
                              const auto& c = colours.at(pixelSums(x, y), hits);
                              const double alpha = Painter::alphaOf(c);
                              pixels[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                                  paint.over(c, v * alpha);
                          }
                      }
                  });
        return cancelled() ? std::vector<Pixel>() : pixels;
    }
    const auto colourOf = [&](std::uint64_t hits) {
        const double v = valueOf(hits);
        // One colour fades in from the background with the density; a
        // gradient shows its own colour for it, fading in only at the sparse
        // end, where its darkest stops would vanish otherwise.
        if (!gradient) {
            return oneColour(paint, o, v);
        }
        // A gradient's transparent colours let the background through.
        const auto c = Painter::colourAt(*gradient, o.turn.apply(v));
        const double alpha = Painter::alphaOf(c);
        return paint.over(c, std::min(1.0, 3 * v) * alpha);
    };
    // A pixel's colour depends on its hits alone, and most pixels share a
    // few small counts: those colours are worked out once. The table is no
    // larger than the picture, so a small one pays for it too.
    std::vector<Pixel> byHits;
    tabled(byHits, colourOf);
    forRanges(threads, std::uint64_t(o.height), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto y = int(begin); y < int(end) && !cancelled(); ++y) {
            for (int x = 0; x < o.width; ++x) {
                const std::uint64_t hits = pixelHits(x, y);
                if (hits == 0) {
                    continue;
                }
                pixels[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                    lookUp(byHits, hits, colourOf);
            }
        }
    });
    if (cancelled()) {
        return {};
    }
    return pixels;
}

// The tone map over a grid of cells, each pixel the sum of its cells.
template <typename Painter>
std::vector<typename Painter::Pixel> toneMapGrid(const Painter& paint, const HitGrid& grid,
                                                 const Options& o, int threads,
                                                 const std::atomic<bool>* cancel) {
    const int s = o.supersample;
    const int width = grid.width();
    const bool coloured = o.colourBy != ColourBy::Density && grid.coloured();
    const auto byCells = [&](const auto& count) {
        const auto hits = [&](int x, int y) { return pixelHits(count, width, s, x, y); };
        if (coloured) {
            const auto sum = [&grid](std::size_t cell) { return grid.sumAt(cell); };
            return toneMapBy(
                paint, hits, [&](int x, int y) { return pixelHits(sum, width, s, x, y); }, true,
                false, o, threads, cancel);
        }
        return toneMapBy(paint, hits, NoSums{}, false, false, o, threads, cancel);
    };
    if (!grid.carried() && !grid.coloured()) {
        // No count has a high half: the low halves are the counts.
        const std::uint16_t* low = grid.lowHalves();
        return byCells([low](std::size_t cell) { return low[cell]; });
    }
    return byCells([&grid](std::size_t cell) { return grid.at(cell); });
}

template <typename Painter>
std::vector<typename Painter::Pixel> toneMapDensities(const Painter& paint, const Densities& d,
                                                      const Options& o, int threads,
                                                      const std::atomic<bool>* cancel) {
    const auto at = [&](const std::vector<std::uint64_t>& values, int x, int y) {
        return values[std::size_t(y) * std::size_t(d.width) + std::size_t(x)];
    };
    const auto hits = [&](int x, int y) { return at(d.hits, x, y); };
    if (o.colourBy != ColourBy::Density && !d.sums.empty()) {
        return toneMapBy(
            paint, hits, [&](int x, int y) { return at(d.sums, x, y); }, true, d.fine, o, threads,
            cancel);
    }
    return toneMapBy(paint, hits, NoSums{}, false, d.fine, o, threads, cancel);
}

// Calls `draw` with the painter of 8 or 16 bits that the options ask for.
template <int Depth, typename Draw> auto withPainter(const Options& o, const Draw& draw) {
    if constexpr (Depth == 8) {
        return o.transparent ? draw(Alpha8{}) : draw(Opaque8{o.background});
    } else {
        return o.transparent ? draw(Alpha16{}) : draw(Opaque16{Opaque16::colour(o.background)});
    }
}

} // namespace

std::vector<std::uint32_t> toneMap(const HitGrid& grid, const Options& o, int threads,
                                   const std::atomic<bool>* cancel) {
    return withPainter<8>(
        o, [&](const auto& paint) { return toneMapGrid(paint, grid, o, threads, cancel); });
}

std::vector<std::uint32_t> toneMap(const Densities& d, const Options& o, int threads,
                                   const std::atomic<bool>* cancel) {
    return withPainter<8>(
        o, [&](const auto& paint) { return toneMapDensities(paint, d, o, threads, cancel); });
}

std::vector<std::uint64_t> toneMap16(const HitGrid& grid, const Options& o, int threads,
                                     const std::atomic<bool>* cancel) {
    return withPainter<16>(
        o, [&](const auto& paint) { return toneMapGrid(paint, grid, o, threads, cancel); });
}

std::vector<std::uint64_t> toneMap16(const Densities& d, const Options& o, int threads,
                                     const std::atomic<bool>* cancel) {
    return withPainter<16>(
        o, [&](const auto& paint) { return toneMapDensities(paint, d, o, threads, cancel); });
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
