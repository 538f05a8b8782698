// The poster's arithmetic without Qt: the plan of chunks, the options as
// text, the tone map's edge cases, and the same grid for any thread count.

#include "chunk_orbits.h"
#include "cores.h"
#include "density_histogram.h"
#include "fake_surface.h"
#include "frame.h"
#include "gradient_files.h"
#include "hit_grid.h"
#include "icon_patterns.h"
#include "lane_path.h"
#include "option_text.h"
#include "orbit_colour.h"
#include "ours.h"
#include "parameters.h"
#include "path.h"
#include "plan.h"
#include "quilt_gallery.h"
#include "quilt_layout.h"
#include "quilt_map.h"
#include "refine.h"
#include "render.h"
#include "start_states.h"
#include "symmetric_patterns.h"
#include "threads.h"
#include "time_left.h"
#include "tone_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numeric>
#include <thread>

using namespace kvirla;
using namespace kvirla::poster;
using kvirla::test::FakeSurface;

namespace {

TEST(PosterPlan, CoversEveryPointOnceAndStartsWithTheWindowsRun) {
    for (const auto& [points, window] : {std::pair<std::uint64_t, std::uint64_t>{9950, 9950},
                                         {5, 9950},
                                         {3 * ChunkPoints + 7, 0},
                                         {5 * ChunkPoints, 3 * ChunkPoints / 2}}) {
        const std::vector<Chunk> plan = planChunks(points, window);
        std::uint64_t next = 0;
        for (const Chunk& c : plan) {
            EXPECT_EQ(c.first, next);
            EXPECT_GT(c.count, 0u);
            next += c.count;
        }
        EXPECT_EQ(next, points);
        EXPECT_EQ(plan[0].count, std::min(points, std::max(window, ChunkPoints)));
    }
}

// A paper's sides in inches times the resolution, to the nearest pixel.
TEST(PosterOptions, APaperIsItsSidesAtTheResolution) {
    const struct {
        const char* paper;
        int dpi, width, height;
    } cases[] = {
        {"A4", 300, 2480, 3508},           // 210 x 297 mm
        {"a4", 72, 595, 842},              // PostScript's points
        {"letter", 300, 2550, 3300},       // 8.5 x 11 in
        {"A3,landscape", 100, 1654, 1169}, // 420 x 297 mm
        {"A0", 300, 9933, 14043},
        {"tabloid,portrait", 10, 110, 170},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        EXPECT_FALSE(parsePaper(c.paper, c.dpi, width, height)) << c.paper;
        EXPECT_EQ(std::pair(width, height), std::pair(c.width, c.height)) << c.paper;
    }
    int width = 0, height = 0;
    for (const auto& [bad, dpi] : {std::pair{"A7", 300}, std::pair{"A4,sideways", 300},
                                   std::pair{"", 300}, std::pair{"A0", 1200}}) {
        EXPECT_TRUE(parsePaper(bad, dpi, width, height)) << bad;
    }
}

TEST(PosterOptions, ReadAsAUserWritesThem) {
    std::uint64_t points = 0;
    for (const auto& [text, expected] :
         {std::pair<const char*, std::uint64_t>{"100000000", 100000000},
          {"1e8", 100000000},
          {"100M", 100000000},
          {"2.5k", 2500},
          {"1G", 1000000000},
          {"1", 1}}) {
        EXPECT_FALSE(parsePoints(text, points)) << text;
        EXPECT_EQ(points, expected) << text;
    }
    for (const char* bad : {"0", "-5", "1.5", "1e13", "M", "", "100MM", "1e", "abc", "nan"}) {
        EXPECT_TRUE(parsePoints(bad, points)) << bad;
    }
    int w = 0, h = 0;
    EXPECT_FALSE(parseSize("3840x2160", w, h));
    EXPECT_EQ(w, 3840);
    EXPECT_EQ(h, 2160);
    for (const char* bad : {"0x10", "10x0", "32769x10", "10", "x10", "10x", "-1x5", "axb"}) {
        EXPECT_TRUE(parseSize(bad, w, h)) << bad;
    }
    const std::uint32_t palette[16] = {0xff000000, 0, 0, 0, 0, 0, 0, 0,
                                       0,          0, 0, 0, 0, 0, 0, 0xffffffff};
    std::uint32_t rgb = 0;
    EXPECT_FALSE(parseBackground("#12ab9F", palette, rgb));
    EXPECT_EQ(rgb, 0xff12ab9fu);
    EXPECT_FALSE(parseBackground("15", palette, rgb));
    EXPECT_EQ(rgb, 0xffffffffu);
    for (const char* bad : {"16", "#12ab9", "#12ab9g", "grey", ""}) {
        EXPECT_TRUE(parseBackground(bad, palette, rgb)) << bad;
    }
    double value = 0;
    EXPECT_FALSE(parsePositive(decimalText(0.1 + 0.2), value));
    EXPECT_EQ(value, 0.1 + 0.2); // the stored text reads back as the same double
}

Options smallOptions(int width, int height, int supersample) {
    Options o;
    o.width = width;
    o.height = height;
    o.supersample = supersample;
    o.colour = 0xffffff00;
    o.background = 0xff102030;
    return o;
}

TEST(ToneMap, NoHitSingleHitAndSaturatedCells) {
    const Options o = smallOptions(3, 2, 2);
    HitGrid empty(6, 4);
    for (std::uint32_t pixel : toneMap(empty, o)) {
        EXPECT_EQ(pixel, 0xff102030u); // nothing drawn: all background, no division by zero
    }

    HitGrid single(6, 4);
    single.hit(1 * 6 + 3); // one hit in pixel (1, 0)
    const std::vector<std::uint32_t> one = toneMap(single, o);
    EXPECT_EQ(one[1], 0xffffff00u); // the densest pixel has the full colour
    EXPECT_EQ(std::count(one.begin(), one.end(), 0xff102030u), 5);

    // A saturated cell: counts stop at the top instead of wrapping, also when
    // grids are added, and the sum of a pixel's cells does not wrap either.
    HitGrid top(6, 4);
    top.hit(0);
    for (int i = 0; i < 40; ++i) {
        top.add(top); // doubles each time: far past 2^32
    }
    EXPECT_EQ(top.at(0), HitGrid::Full);
    HitGrid grid(6, 4);
    grid.hit(0);
    grid.hit(1);
    grid.hit(5);
    grid.add(top);
    EXPECT_EQ(grid.at(0), HitGrid::Full);
    EXPECT_EQ(grid.at(1), 1u);
    const std::vector<std::uint32_t> saturated = toneMap(grid, o);
    EXPECT_EQ(saturated[0], 0xffffff00u);
    EXPECT_NE(saturated[2], 0xffffff00u);
}

// Counts are kept in two halves: they must carry past 65,535 one hit at a
// time and when grids are added, in a block with high halves and in one
// without, and stop at the top in either way.
TEST(HitGrid, CountsCarryPastSixteenBitsAndStopAtTheTop) {
    HitGrid a(100, 50); // two blocks of high halves and a part of a third
    HitGrid b(100, 50);
    const std::size_t quiet = 10, busy = 4100, late = 4999;
    for (int i = 0; i < 65535; ++i) {
        a.hit(quiet);
    }
    EXPECT_EQ(a.at(quiet), 65535u);
    a.hit(quiet);
    EXPECT_EQ(a.at(quiet), 65536u);
    for (int i = 0; i < 200000; ++i) {
        a.hit(busy);
        b.hit(busy);
    }
    b.hit(late);
    b.hit(late);
    EXPECT_EQ(a.at(busy), 200000u);
    a.add(b);
    EXPECT_EQ(a.at(busy), 400000u);
    EXPECT_EQ(a.at(late), 2u);
    EXPECT_EQ(a.at(quiet), 65536u);
    EXPECT_EQ(a.at(quiet + 1), 0u);
    // Low halves that carry only when added: 40,000 + 40,000 in a block
    // without high halves.
    HitGrid c(100, 1), d(100, 1);
    for (int i = 0; i < 40000; ++i) {
        c.hit(7);
        d.hit(7);
    }
    c.add(d);
    EXPECT_EQ(c.at(7), 80000u);
    // Near the top: doubled up to 3 * 2^30, then once more past Full.
    HitGrid top(4, 1);
    top.hit(0);
    top.hit(0);
    top.hit(0);
    for (int i = 0; i < 30; ++i) {
        top.add(top);
    }
    EXPECT_EQ(top.at(0), 3u << 30);
    top.add(top);
    EXPECT_EQ(top.at(0), HitGrid::Full);
    top.hit(0);
    EXPECT_EQ(top.at(0), HitGrid::Full);
    HitGrid almost(4, 1);
    almost.hit(1);
    for (int i = 0; i < 32; ++i) {
        almost.add(almost);
    }
    EXPECT_EQ(almost.at(1), HitGrid::Full); // 2^32 saturates
    HitGrid below(4, 1);
    for (int i = 0; i < 65535; ++i) {
        below.hit(2);
    }
    for (int i = 0; i < 16; ++i) {
        below.add(below); // 65,535 * 2^16 = Full - 65,535
    }
    EXPECT_EQ(below.at(2), HitGrid::Full - 65535u);
    for (int i = 0; i < 65535; ++i) {
        below.hit(2);
    }
    EXPECT_EQ(below.at(2), HitGrid::Full);
    below.hit(2);
    EXPECT_EQ(below.at(2), HitGrid::Full);
}

// The threads' coloured grids are merged on many threads at once. Sums that
// pass 16 bits right where two threads' ranges of cells would meet make the
// high parts of one block on both sides of the meeting: the merge must come
// out the same on any number of threads, every sum whole.
TEST(HitGrid, ColouredGridsMergeTheSameOnAnyNumberOfThreads) {
    constexpr int Width = 301, Height = 97, Sources = 5;
    const std::size_t cells = std::size_t(Width) * Height;
    std::vector<std::unique_ptr<HitGrid>> sources;
    for (int k = 0; k < Sources; ++k) {
        sources.push_back(std::make_unique<HitGrid>(Width, Height, true));
    }
    std::vector<const HitGrid*> others;
    for (const auto& grid : sources) {
        others.push_back(grid.get());
    }
    // Around every place a range of 2 to 16 threads would begin: 300 hits
    // of the largest coordinate carry each sum past 65,535.
    for (int threads = 2; threads <= 16; ++threads) {
        for (int part = 1; part < threads; ++part) {
            const std::size_t meet = cells * std::size_t(part) / std::size_t(threads);
            for (std::size_t cell = meet - 2; cell < meet + 2; ++cell) {
                for (int i = 0; i < 300; ++i) {
                    sources[std::size_t(i) % Sources]->hit(cell, HitGrid::MaxCoordinate);
                }
            }
        }
    }
    sources[0]->hit(0, 17);
    sources[1]->hit(cells - 1, 3);
    const std::atomic<bool> stop{false};
    HitGrid alone(Width, Height, true);
    alone.addAll(others, 1, stop);
    std::uint64_t carried = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        std::uint64_t count = 0, sum = 0;
        for (const HitGrid* grid : others) {
            count += grid->at(cell);
            sum += grid->sumAt(cell);
        }
        ASSERT_EQ(alone.at(cell), count) << cell;
        ASSERT_EQ(alone.sumAt(cell), sum) << cell;
        carried += sum > 0xffff;
    }
    ASSERT_GT(carried, 100u); // the sums pass 16 bits where the ranges meet
    for (int threads = 2; threads <= 16; ++threads) {
        for (int round = 0; round < 4; ++round) {
            HitGrid merged(Width, Height, true);
            merged.addAll(others, threads, stop);
            std::size_t differ = 0;
            for (std::size_t cell = 0; cell < cells; ++cell) {
                differ +=
                    merged.at(cell) != alone.at(cell) || merged.sumAt(cell) != alone.sumAt(cell);
            }
            ASSERT_EQ(differ, 0u) << threads << " threads";
        }
    }
}

TEST(ToneMap, FlatColoursEveryHitPixelAndLogGrowsWithDensity) {
    Options o = smallOptions(4, 1, 1);
    HitGrid grid(4, 1);
    grid.hit(1);
    for (int i = 0; i < 10; ++i) {
        grid.hit(2);
    }
    for (int i = 0; i < 1000; ++i) {
        grid.hit(3);
    }
    const std::vector<std::uint32_t> log = toneMap(grid, o);
    auto green = [](std::uint32_t rgb) { return (rgb >> 8) & 0xff; };
    EXPECT_EQ(log[0], o.background);
    EXPECT_LT(green(log[1]), green(log[2]));
    EXPECT_LT(green(log[2]), green(log[3]));
    EXPECT_GT(green(log[1]), 0x20 + 8); // faint but visible above the background
    o.tone = Tone::Flat;
    const std::vector<std::uint32_t> flat = toneMap(grid, o);
    EXPECT_EQ(flat, (std::vector<std::uint32_t>{o.background, o.colour, o.colour, o.colour}));
}

TEST(ToneMap, KnownValuesOfTheLogToneAndTheGradientsEnds) {
    // Two pixels hit once and three times: k = 2 hit pixels / 4 hits, and
    // a = log(1 + k d) / log(1 + k dmax) is 0.4425 and 1. Brightness scales a
    // before gamma lifts it: v = min(1, B a)^(1/G), worked out by hand.
    HitGrid grid(2, 1);
    grid.hit(0);
    for (int i = 0; i < 3; ++i) {
        grid.hit(1);
    }
    Options o = smallOptions(2, 1, 1);
    o.colour = 0xff00ff80;
    o.background = 0xff000000;
    const struct {
        double brightness, gamma;
        std::uint32_t faint, dense;
    } cases[] = {
        {1.5, 2.0, 0xff00d068, 0xff00ff80}, // v = 0.8147 and 1
        {0.5, 1.0, 0xff00381c, 0xff008040}, // v = 0.2213 and 0.5
        {1.0, 2.2, 0xff00b058, 0xff00ff80}, // v = 0.6903 and 1
    };
    for (const auto& c : cases) {
        o.brightness = c.brightness;
        o.gamma = c.gamma;
        EXPECT_EQ(toneMap(grid, o), (std::vector<std::uint32_t>{c.faint, c.dense}))
            << "brightness " << c.brightness << ", gamma " << c.gamma;
    }
    // Run on to white: the faint pixel (v = 0.6903) is the colour at
    // 0.6903 / WhiteKnee, the densest white; the flat tone has no densest.
    o.densest = Densest::White;
    EXPECT_EQ(toneMap(grid, o), (std::vector<std::uint32_t>{0xff00dc6e, 0xffffffff}));
    o.tone = Tone::Flat;
    EXPECT_EQ(toneMap(grid, o), (std::vector<std::uint32_t>{0xff00ff80, 0xff00ff80}));
    o.tone = Tone::Log;
    o.densest = Densest::Colour;
    // Each gradient from its sparse end to its dense one, as its name says:
    // fire from dark red to white, ice from deep blue to pale blue.
    const struct {
        const char* name;
        std::uint32_t sparse, dense;
    } ends[] = {
        {"fire", 0xff5a0a00, 0xffffffff},   {"ice", 0xff0a1a5a, 0xffe4f8ff},
        {"aurora", 0xff2a0a5e, 0xfff2f07a}, {"rainbow", 0xff6a1fb0, 0xffe02020},
        {"grey", 0xff303030, 0xffffffff},
    };
    for (const auto& e : ends) {
        const gradients::OurGradient* ours = gradients::findOurs(e.name);
        ASSERT_NE(ours, nullptr) << e.name;
        EXPECT_EQ(gradients::colourAt(ours->gradient, 0), e.sparse) << e.name;
        EXPECT_EQ(gradients::colourAt(ours->gradient, 1), e.dense) << e.name;
        o.brightness = 1;
        o.gradient = std::make_shared<gradients::Gradient>(ours->gradient);
        EXPECT_EQ(toneMap(grid, o)[1], e.dense) << e.name; // the densest pixel
    }
}

// The histogram under the tone controls: pixels binned by the place the log
// tone gives them, worked out by hand. k = 5 hit pixels / 444 hits, and
// a = log(1 + k d) / log(1 + 400 k) is 0.0066 and 0.0131 for one and two
// hits, 0.218 for 40 and 1 for the densest.
TEST(DensityHistogram, BinsTheHitPixelsWhereTheLogTonePutsThem) {
    Densities d;
    d.width = 6;
    d.height = 1;
    d.hits = {0, 1, 400, 1, 2, 40};
    const DensityHistogram h = histogramOf(d, 10);
    EXPECT_EQ(h.pixels, (std::vector<std::uint64_t>{3, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(h.hitPixels, 5u);
    EXPECT_EQ(h.most, 400u);
    d.hits.assign(6, 0); // nothing drawn: nothing binned
    EXPECT_EQ(histogramOf(d, 4).pixels, (std::vector<std::uint64_t>(4, 0)));
}

// Colours of common counts are worked out once, and counts are read from
// their low halves until one carries: each pixel must still be the log tone
// of its own count, worked out here from the formula, below and above the
// largest count worked out once (16,384), and past 65,535 hits.
TEST(ToneMap, EachCountIsItsOwnColourWhateverItsSize) {
    constexpr int Width = 20'000; // more pixels hit than colours worked out once
    const std::uint64_t dense[] = {2, 3, 16'383, 16'384, 16'385, 65'535, 65'536, 70'000};
    for (const bool carried : {false, true}) {
        HitGrid grid(Width, 1);
        std::vector<std::uint64_t> hits(Width, 1);
        for (std::size_t i = 0; i < std::size(dense) - (carried ? 0 : 2); ++i) {
            hits[i * 997] = dense[i];
        }
        for (int x = 0; x < Width; ++x) {
            for (std::uint64_t h = 0; h < hits[std::size_t(x)]; ++h) {
                grid.hit(std::size_t(x));
            }
        }
        ASSERT_EQ(grid.carried(), carried);
        Options o = smallOptions(Width, 1, 1);
        o.background = 0xff000000;
        o.colour = 0xff40c0ff;
        o.gamma = 2.2;
        const std::uint64_t total = std::accumulate(hits.begin(), hits.end(), std::uint64_t{0});
        const std::uint64_t most = *std::max_element(hits.begin(), hits.end());
        const double k = LogLift * double(Width) / double(total);
        const std::vector<std::uint32_t> pixels = toneMap(grid, o);
        for (int x = 0; x < Width; ++x) {
            const double v = std::pow(std::min(1.0, std::log1p(k * double(hits[std::size_t(x)])) /
                                                        std::log1p(k * double(most))),
                                      1 / 2.2);
            std::uint32_t expected = 0xff000000;
            for (int shift = 0; shift <= 16; shift += 8) {
                expected |= std::uint32_t(std::lround(((o.colour >> shift) & 0xff) * v)) << shift;
            }
            ASSERT_EQ(pixels[std::size_t(x)], expected)
                << "pixel " << x << " of " << hits[std::size_t(x)] << " hits";
        }
    }
}

TEST(TimeLeft, IsToldOnceSteadyAndInHoursMinutesAndSeconds) {
    // A slow start (the probe, the threads), then a steady 1000 points a
    // second of 10 million: 10,000 s, less what is done.
    TimeLeft left;
    const std::uint64_t total = 10'000'000;
    std::uint64_t done = 0;
    for (int tenth = 1; tenth <= 100; ++tenth) {
        done += tenth <= 10 ? 1 : 100;
        left.sample(tenth / 10.0, done, total);
        if (tenth <= 20) {
            EXPECT_FALSE(left.seconds()) << "at " << tenth / 10.0 << " s";
        }
    }
    ASSERT_TRUE(left.seconds());
    EXPECT_NEAR(*left.seconds(), double(total - done) / 1000, 1);

    const struct {
        double seconds;
        const char* text;
    } texts[] = {{0, "0:00"},     {59.4, "0:59"},    {61, "1:01"},
                 {3599, "59:59"}, {3723, "1:02:03"}, {86400 + 61, "24:01:01"}};
    for (const auto& t : texts) {
        EXPECT_EQ(durationText(t.seconds), t.text);
    }
}

using test::stateAfter;

// The cores counted are those the process may run on: a thread pinned to
// one counts one, whatever the machine has.
TEST(PosterMemory, TheCoresCountedAreThoseTheAffinityAllows) {
    int pinned = 0, free = 0;
    std::thread([&] {
        free = usableCores();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        pinned = usableCores();
    }).join();
    EXPECT_EQ(pinned, 1);
    EXPECT_GE(free, pinned);
}

// A poster's memory from its layout, worked out by hand: the threads' grids
// while it counts, then the total grid with the picture at its depth (a
// quilt's cell picture and its laid-out file both) and the encoder's
// window of four strips a thread, raw and compressed, of 256 KB.
TEST(PosterMemory, IsCountedFromTheLayoutAndTheDepth) {
    const std::uint64_t strip = 2 * 4 * 256 * 1024;
    struct Case {
        const char* what;
        int width, height, supersample, depth, threads;
        QuiltCell cell;
        int cellSide, tiles;
        std::uint64_t bytes;
    } cases[] = {
        {"a plain poster at 8 bits", 20000, 20000, 1, 8, 1, QuiltCell::None, 0, 1,
         800'000'000ull + 1'600'000'000ull + strip},
        {"and at 16 bits", 20000, 20000, 1, 16, 1, QuiltCell::None, 0, 1,
         800'000'000ull + 3'200'000'000ull + strip},
        {"many threads' grids", 4000, 3000, 4, 8, 8, QuiltCell::None, 0, 1,
         8 * 16000ull * 12000 * 2},
        {"a quilt's tiles", 2, 2, 2, 8, 1, QuiltCell::Square, 0, 16384,
         4 * 4 * 2 + 2 * 2 * 4 + 32768ull * 32768 * 4 + strip},
        {"a quilt's cell", 100, 100, 2, 8, 3, QuiltCell::Square, 16000, 1,
         3 * 32000ull * 32000 * 2},
        {"a hexagonal cell", 200, 100, 1, 16, 1, QuiltCell::Hex, 1000, 1,
         1000ull * 866 * 2 + 1000ull * 866 * 8 + 200ull * 100 * 8 + strip}, // half a cell counted
    };
    for (const Case& c : cases) {
        Options o;
        o.width = c.width;
        o.height = c.height;
        o.supersample = c.supersample;
        o.depth = c.depth;
        o.cell = c.cell;
        o.cellSide = c.cellSide;
        o.tilesAcross = o.tilesDown = c.tiles;
        EXPECT_EQ(bytesNeeded(o, c.threads), c.bytes) << c.what;
    }
}

// One rule for every front end: the threads asked, at most the cores, fewer
// where the memory left beside what the caller keeps holds fewer grids.
TEST(PosterMemory, TheThreadsThatFitOrTheRefusal) {
    Options o;
    o.width = 4000;
    o.height = 3000;
    o.supersample = 2;
    const std::uint64_t one = bytesNeeded(o, 1), two = bytesNeeded(o, 2);
    ASSERT_LT(one, two);
    const int cores = usableCores();
    struct Case {
        const char* what;
        int asked;
        std::uint64_t available, reserved;
        int threads; // 0: refused
    } cases[] = {
        {"every core", 0, 0, 0, cores},
        {"no more than the cores", cores + 5, 0, 0, cores},
        {"the memory untold refuses nothing", 1, 0, 1ull << 62, 1},
        {"two fit", 2, two, 0, 2},
        {"one fits", 2, two - 1, 0, 1},
        {"what the caller keeps", 2, two, two - one, 1},
        {"none fits", 2, one - 1, 0, 0},
        {"the caller keeps it all", 1, one, one + 1, 0},
    };
    for (const Case& c : cases) {
        if (c.threads > 1 && c.threads > cores) {
            continue; // a machine of one core
        }
        const Threads fit = threadsFor(o, c.asked, c.available, c.reserved);
        EXPECT_EQ(fit.count, c.threads) << c.what;
        ASSERT_EQ(fit.refusal.has_value(), c.threads == 0) << c.what;
        if (fit.refusal) {
            EXPECT_EQ(fit.refusal->needed, one) << c.what;
            EXPECT_EQ(fit.refusal->available,
                      c.available > c.reserved ? c.available - c.reserved : 1)
                << c.what;
        }
    }
    o.cell = QuiltCell::Square;
    o.cellSide = 500;
    EXPECT_EQ(english(refusalMessage({3ull << 30, 640ull << 20}, o, Drawn::Frame)),
              "a frame of 4000 x 3000 of cells of 500 x 500 with supersample 2 needs 3.0 GB of "
              "memory; 640 MB is available");
    // A window says it in Swedish, its decimals with a comma.
    EXPECT_EQ(swedish(refusalMessage({3ull << 30, 640ull << 20}, o, Drawn::Frame)),
              "En filmbild på 4000 × 3000 bildpunkter i celler på 500 × 500 med översampling 2 "
              "behöver 3,0 GB minne; 640 MB är ledigt.");
}

TEST(PosterRender, TheSamePixelsForAnyThreadCountAndNoMoveOfTheState) {
    for (const bool symmetric : {false, true}) {
        const EngineState start = stateAfter(symmetric);
        Options o = smallOptions(120, 90, 2);
        o.points = 3 * ChunkPoints + 12345; // several chunks
        Progress p1, p3;
        const Poster one = render(start, o, 1, p1);
        const Poster three = render(start, o, 3, p3);
        ASSERT_EQ(one.status, Poster::Status::Done);
        ASSERT_EQ(three.status, Poster::Status::Done);
        EXPECT_EQ(one.pixels, three.pixels);
        EXPECT_EQ(p1.done.load(), o.points);
        const auto lit = std::count_if(one.pixels.begin(), one.pixels.end(),
                                       [&](std::uint32_t rgb) { return rgb != o.background; });
        EXPECT_GT(lit, 120 * 90 / 10) << symmetric; // the fit frame fills the poster
        EngineState again = stateAfter(symmetric);
        EXPECT_EQ(std::memcmp(&again, &start, sizeof start), 0);
    }
}

// A film's frame drawn from three moments, with a count of points they do
// not share evenly: its grid is the sum of the three moments' own grids,
// each of its share of the points in the frame's chunks, on one thread and
// on three.
TEST(PosterRender, AFramesShotsAddUpToTheCountsOfTheirOwnPosters) {
    Options o = smallOptions(40, 30, 2);
    o.points = 3 * chunkPointsFor(3) * 3 + 7; // several chunks a moment
    o.frame = Framing::View;
    o.view = View{0, 0, 3};
    std::vector<Shot> shots(3, Shot{stateAfter(false), o.view});
    Real6& lambda1 = shots[1].start.*realField(ParameterName::Lambda);
    lambda1 = Real6::keep(lambda1.value() + 0.01L);
    Real6& lambda2 = shots[2].start.*realField(ParameterName::Lambda);
    lambda2 = Real6::keep(lambda2.value() + 0.02L);
    shots[2].view = View{0.1, -0.05, 2.8};

    std::vector<std::uint64_t> sum(std::size_t(80 * 60), 0);
    const std::uint64_t third = 3 * chunkPointsFor(3);
    const std::uint64_t shares[] = {third + 3, third + 2, third + 2};
    for (std::size_t k = 0; k < shots.size(); ++k) {
        Options alone = o;
        alone.points = shares[k];
        alone.view = shots[k].view;
        Progress progress;
        const Counts own = countHits({shots[k]}, alone, 2, progress, chunkPointsFor(3));
        ASSERT_EQ(own.status, Poster::Status::Done);
        for (std::size_t cell = 0; cell < sum.size(); ++cell) {
            sum[cell] += own.grid->at(cell);
        }
    }
    std::vector<std::uint32_t> pixels;
    for (const int threads : {1, 3}) {
        Progress progress;
        const Counts blurred = countHits(shots, o, threads, progress);
        ASSERT_EQ(blurred.status, Poster::Status::Done);
        EXPECT_EQ(progress.done.load(), o.points);
        std::uint64_t differing = 0;
        for (std::size_t cell = 0; cell < sum.size(); ++cell) {
            differing += blurred.grid->at(cell) != sum[cell];
        }
        EXPECT_EQ(differing, 0u) << threads << " threads";
        Progress again;
        const Poster drawn = render(shots, o, threads, again);
        ASSERT_EQ(drawn.status, Poster::Status::Done);
        if (pixels.empty()) {
            pixels = drawn.pixels;
        }
        EXPECT_EQ(drawn.pixels, pixels) << threads << " threads";
    }
    // The moments are apart: each adds hits of its own.
    EXPECT_GT(std::count_if(sum.begin(), sum.end(), [](std::uint64_t c) { return c > 0; }),
              80 * 60 / 20);
}

// The same poster drawn on the x87 path and on the lanes, on two threads.
std::pair<Poster, Poster> onBothPaths(const EngineState& start, const Options& o) {
    const auto draw = [&] {
        Progress progress;
        return render(start, o, 2, progress);
    };
    return {test::onPath(lanes::Path::X87, draw), test::onPath(lanes::Path::Avx2, draw)};
}

// Icons of degree 2 to 24 and symmetric patterns with every flag, on the
// lanes and on the x87 path: the same pixels; and an orbit that escapes
// while the lanes follow it fails at the same point.
TEST(PosterRender, EveryPathDrawsTheSamePosterAndTheSameFailure) {
    if (!lanes::available(lanes::Path::Avx2)) {
        GTEST_SKIP() << "this processor has only the x87 path";
    }
    std::vector<EngineState> starts;
    for (const std::size_t k : {0, 2, 7, 8}) { // degrees 6, 5, 24, 2
        EngineState s;
        FakeSurface surface(s);
        LoadStartValues(s, surface);
        LoadIconPattern(s, surface, IconPatterns[k]);
        starts.push_back(s);
    }
    for (const std::size_t k : {0, 3, 6, 9}) { // skips, tables of 6, 30 entries, both skips
        EngineState s;
        FakeSurface surface(s);
        LoadStartValues(s, surface);
        LoadSymmetricPattern(s, surface, SymmetricPatterns[k]);
        starts.push_back(s);
    }
    // A grid of 4.9 MB, larger than a core's caches.
    Options o = smallOptions(640, 480, 2);
    o.points = 4 * ChunkPoints + 777;
    for (const EngineState& start : starts) {
        const auto [x87, avx2] = onBothPaths(start, o);
        ASSERT_EQ(x87.status, Poster::Status::Done);
        ASSERT_EQ(avx2.status, Poster::Status::Done);
        EXPECT_EQ(x87.pixels, avx2.pixels) << "degree " << start.Degree;
    }

    // Just past the edge of Citrus's chaotic band the orbit lives a while
    // and then escapes.
    EngineState s = starts[0];
    s.Lambda = -2.747921875L;
    o.points = 8 * ChunkPoints;
    const auto [x87, avx2] = onBothPaths(s, o);
    ASSERT_EQ(x87.status, Poster::Status::Failed);
    EXPECT_GT(x87.drawn, ProbePoints); // past the probe, on the lanes
    EXPECT_EQ(avx2.status, Poster::Status::Failed);
    EXPECT_EQ(avx2.error, x87.error);
    EXPECT_EQ(avx2.drawn, x87.drawn);
}

// The side of a quilt's cell that fits `across` cells the short way, worked
// out by hand: the hexagonal rectangle is sqrt 3 times as high as wide, and
// a side is even and at least 2.
TEST(QuiltLayout, ACellSideFitsItsCellsTheShortWay) {
    const struct {
        int width, height;
        QuiltCell cell;
        int across, side;
    } cases[] = {
        {1920, 1080, QuiltCell::Square, 2, 540}, // the height decides
        {200, 320, QuiltCell::Square, 2, 100},   // the width decides
        {320, 200, QuiltCell::Hex, 2, 56},       // 200 / (2 sqrt 3) = 57.7
        {1280, 720, QuiltCell::Hex, 3, 138},     // 720 / (3 sqrt 3) = 138.6
        {101, 101, QuiltCell::Square, 1, 100},   // even
        {3, 3, QuiltCell::Square, 6, 2},         // never below 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellSideFor(c.width, c.height, c.cell, c.across), c.side)
            << c.width << "x" << c.height << ", " << c.across << " across";
    }
}

// A tiled file of exactly the largest side is laid out and one pixel more is
// refused; a thumbnail shows the cell twice across, its side even (a
// hexagonal quilt 102 wide: cells of 50).
TEST(QuiltLayout, TheLargestTiledFileIsLaidOutAndAThumbnailsCellIsEven) {
    const struct {
        int width, tiles;
        bool laidOut;
    } cases[] = {{1, 32768, true}, {1, 32769, false}, {8192, 4, true}, {8193, 4, false}};
    for (const auto& c : cases) {
        Options o;
        o.width = c.width;
        o.height = 2;
        o.cell = QuiltCell::Square;
        o.tilesAcross = c.tiles;
        EXPECT_EQ(!(whyNotLaidOut(o)), c.laidOut) << c.width << " x " << c.tiles;
    }
    EngineState hex;
    hex.Mode = kvirla::quilts::HexMode;
    Options thumbnail;
    thumbnail.width = 102;
    thumbnail.height = 102;
    twiceAcross(thumbnail, hex);
    EXPECT_EQ(thumbnail.cell, QuiltCell::Hex);
    EXPECT_EQ(thumbnail.cellSide, 50);
    EXPECT_FALSE(whyNotLaidOut(thumbnail));
}

// Square and hexagonal quilts, with and without omega and v, by density and
// coloured by their orbits on the torus, on the lanes and on the x87 path:
// the same pixels.
TEST(PosterRender, EveryQuiltIsTheSamePosterOnEitherPath) {
    if (!lanes::available(lanes::Path::Avx2)) {
        GTEST_SKIP() << "this processor has only the x87 path";
    }
    const struct {
        std::size_t quilt;
        ColourBy by;
    } cases[] = {
        {0, ColourBy::Density},    // Emerald Mosaic
        {10, ColourBy::Density},   // Flowers with Ribbons
        {11, ColourBy::Density},   // Snowflake Lace
        {13, ColourBy::Density},   // Pinwheels
        {3, ColourBy::Speed},      // Roses
        {10, ColourBy::Direction}, // Flowers with Ribbons
        {13, ColourBy::Radius},    // Pinwheels
        {12, ColourBy::Speed},     // Beehive
    };
    for (const auto& c : cases) {
        EngineState start;
        LoadQuiltPattern(start, QuiltGallery[c.quilt]);
        Options o = smallOptions(160, 160, 2);
        o.points = 3 * ChunkPoints + 333;
        o.colourBy = c.by;
        giveOrbitColourAGradient(o);
        ASSERT_FALSE(layOutFor(o, start));
        const auto [x87, avx2] = onBothPaths(start, o);
        ASSERT_EQ(x87.status, Poster::Status::Done);
        ASSERT_EQ(avx2.status, Poster::Status::Done);
        EXPECT_EQ(x87.drawn, avx2.drawn);
        EXPECT_EQ(x87.pixels, avx2.pixels)
            << QuiltGallery[c.quilt].caption << ", colour by " << int(c.by);
        EXPECT_LT(std::count(x87.pixels.begin(), x87.pixels.end(), o.background),
                  std::ptrdiff_t(x87.pixels.size()))
            << "something drawn";
    }
}

// Four orbits of equal length on a grid of 96 cells, drawn on the lanes and
// one at a time on the x87 path: every count the same. The lanes count a
// block's cells during the next block's steps, so this reaches the counts
// that pass 65,535 hits there and the last block, counted after the steps
// end because all four orbits end in it.
TEST(DrawChunks, TheLanesCountEveryCellAsTheEngineDoes) {
    if (!lanes::available(lanes::Path::Avx2)) {
        GTEST_SKIP() << "this processor has only the x87 path";
    }
    for (const bool symmetric : {false, true}) {
        const EngineState start = stateAfter(symmetric);
        const Probe probed = probe(start, ProbePoints);
        Options o = smallOptions(12, 8, 1);
        bool exactWindow = false;
        const AffineMapping mapping = mappingFor(o, start, probed.points, exactWindow);
        ASSERT_FALSE(exactWindow);
        const auto draw = [&] {
            auto grid = std::make_unique<HitGrid>(mapping.width, mapping.height);
            std::uint64_t c = 0;
            const NextTask next = [&](ChunkTask& task) {
                if (c == 4) {
                    return false;
                }
                ++c;
                task = {chunkStart(start, probed.points, c), OtherChunkSettle, 700'001, c};
                return true;
            };
            std::uint64_t drawn = 0;
            const TaskDone finished = [&](const ChunkTask&, const OrbitOutcome& outcome,
                                          const EngineState&) { drawn += outcome.drawn; };
            const std::atomic<bool> stop{false};
            std::atomic<std::uint64_t> done{0};
            drawChunks(next, finished, families::familyOf(start), false, mapping, *grid, stop,
                       done);
            EXPECT_EQ(drawn, 4 * 700'001u);
            return grid;
        };
        const auto x87 = test::onPath(lanes::Path::X87, draw);
        const auto avx2 = test::onPath(lanes::Path::Avx2, draw);
        std::size_t carried = 0;
        for (std::size_t cell = 0; cell < x87->size(); ++cell) {
            ASSERT_EQ(avx2->at(cell), x87->at(cell)) << "cell " << cell << ", " << symmetric;
            carried += x87->at(cell) > 0xffff;
        }
        EXPECT_GT(carried, 0u) << symmetric;
    }
}

TEST(PosterRender, AnEscapingOrbitFailsWithTheEnginesMessageAndItsCount) {
    EngineState s = stateAfter(false);
    s.Lambda = 3.0L; // the orbit runs off to infinity
    Options o = smallOptions(50, 50, 1);
    o.points = 5000;
    Progress progress;
    const Poster poster = render(s, o, 2, progress);
    EXPECT_EQ(poster.status, Poster::Status::Failed);
    EXPECT_EQ(english(poster.error), "Floating point overflow");
    EXPECT_LT(poster.drawn, 100u);
    EXPECT_TRUE(poster.pixels.empty());
}

TEST(PosterRender, ACancelStopsWithNoPicture) {
    const EngineState start = stateAfter(false);
    Options o = smallOptions(64, 64, 1);
    o.points = 1'000'000'000;
    Progress progress;
    progress.cancel = true;
    const Poster poster = render(start, o, 2, progress);
    EXPECT_EQ(poster.status, Poster::Status::Cancelled);
    EXPECT_TRUE(poster.pixels.empty());
    EXPECT_LT(progress.done.load(), o.points);
}

} // namespace

namespace {

// The pictures of one refinement, as they were handed over.
class Pictures {
public:
    Refiner::Deliver deliver() {
        return [this](RefinedPicture picture) {
            std::lock_guard lock(mutex_);
            list_.push_back(std::move(picture));
            changed_.notify_all();
        };
    }
    // Waits for the last picture of job `id`.
    std::vector<RefinedPicture> untilFinished(std::uint64_t id) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return std::any_of(list_.begin(), list_.end(),
                               [&](const RefinedPicture& p) { return p.id == id && p.finished; });
        });
        std::vector<RefinedPicture> ofJob;
        std::copy_if(list_.begin(), list_.end(), std::back_inserter(ofJob),
                     [&](const RefinedPicture& p) { return p.id == id; });
        return ofJob;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RefinedPicture> list_;
};

TEST(Refine, EveryPictureIsThePosterOfItsPointsOnAnyThreadCount) {
    for (const bool symmetric : {false, true}) {
        const EngineState start = stateAfter(symmetric);
        Options o = smallOptions(120, 90, 2);
        o.frame = Framing::Fit; // fitted once, then a view
        Pictures pictures;
        Refiner refiner(pictures.deliver());
        const std::uint64_t target = 4 * ChunkPoints + 12345;
        refiner.start({start, o, target, 3, 7});
        const std::vector<RefinedPicture> all = pictures.untilFinished(7);
        // On the lanes the chunks after the first may all come in one step,
        // as many as the threads follow at once.
        ASSERT_GE(all.size(), 3u) << "a few quick pictures, then whole chunks";
        EXPECT_EQ(all.front().points, ProbePoints);
        EXPECT_EQ(all.back().points, target);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const RefinedPicture& picture = all[i];
            ASSERT_FALSE(picture.error) << picture.error;
            EXPECT_EQ(picture.finished, i + 1 == all.size());
            if (i > 0) {
                EXPECT_GT(picture.points, all[i - 1].points);
            }
            Options again = o;
            again.frame = Framing::View;
            again.view = picture.view;
            again.points = picture.points;
            Progress progress;
            const Poster poster = render(start, again, 1, progress);
            ASSERT_EQ(poster.status, Poster::Status::Done);
            EXPECT_EQ(toneMap(*picture.densities, again), poster.pixels)
                << (symmetric ? "symmetric, " : "icon, ") << picture.points << " points";
        }
        EXPECT_FALSE(refiner.busy());
    }
}

TEST(Refine, AFailingOrbitTellsTheEnginesMessageWhereThePosterWould) {
    EngineState s = stateAfter(false);
    s.Lambda = 3.0L; // runs off to infinity within its first points
    Options o = smallOptions(50, 50, 1);
    o.frame = Framing::View;
    Pictures pictures;
    Refiner refiner(pictures.deliver());
    refiner.start({s, o, 5000, 2, 1});
    const std::vector<RefinedPicture> all = pictures.untilFinished(1);
    ASSERT_EQ(all.size(), 1u);
    o.points = 5000;
    Progress progress;
    const Poster poster = render(s, o, 1, progress);
    EXPECT_EQ(all[0].error, poster.error);
    EXPECT_EQ(all[0].failedAfter, poster.drawn);
    EXPECT_EQ(all[0].densities, nullptr);

    // An orbit that fails a little later: asked for exactly the points
    // before the failing one, the picture is whole, as a poster of them is.
    s.Lambda = -2.8L;
    refiner.start({s, o, 5000, 2, 2});
    const std::vector<RefinedPicture> failing = pictures.untilFinished(2);
    ASSERT_FALSE(failing.empty());
    const std::uint64_t good = failing.back().failedAfter;
    ASSERT_GT(good, 0u) << failing.back().error;
    refiner.start({s, o, good, 2, 3});
    const std::vector<RefinedPicture> whole = pictures.untilFinished(3);
    ASSERT_FALSE(whole.empty());
    EXPECT_FALSE(whole.back().error);
    EXPECT_EQ(whole.back().points, good);
    ASSERT_NE(whole.back().densities, nullptr);
}

// Two threads' grids near the top add up to a full count, never past it,
// cell by cell, before a pixel sums its cells.
TEST(Densities, GridsNearlyFullAddUpToFullAndNoMore) {
    HitGrid a(2, 2), b(2, 2);
    for (HitGrid* grid : {&a, &b}) {
        for (std::size_t cell = 0; cell < 4; ++cell) {
            grid->hit(cell);
            grid->hit(cell);
            grid->hit(cell);
        }
        for (int i = 0; i < 30; ++i) {
            grid->add(*grid); // 3 * 2^30 in each cell: more than half of Full
        }
    }
    const Densities one = densitiesOf({&a, &b}, 1, 1);
    ASSERT_EQ(one.hits.size(), 4u);
    EXPECT_EQ(one.hits[0], HitGrid::Full);
    const Densities four = densitiesOf({&a, &b}, 2, 1); // a pixel of four full cells
    ASSERT_EQ(four.hits.size(), 1u);
    EXPECT_EQ(four.hits[0], 4 * std::uint64_t(HitGrid::Full));
}

// The log tone worked out by hand: two of four pixels hit, once and three
// times. The mean is over the hit pixels only, k = 2 / 4; the densest is
// white and the single hit ln(1.5) / ln(2.5) of the way, 113 of 255.
TEST(ToneMap, TheLogToneIsScaledByTheMeanOfTheHitPixels) {
    Densities d;
    d.width = 2;
    d.height = 2;
    d.hits = {0, 1, 0, 3};
    Options o = smallOptions(2, 2, 1);
    o.colour = 0xffffffff;
    o.background = 0xff000000;
    o.gamma = 1;
    o.brightness = 1;
    EXPECT_EQ(toneMap(d, o),
              (std::vector<std::uint32_t>{0xff000000, 0xff717171, 0xff000000, 0xffffffff}));
}

// The same two pixels (hit once and three times, v = ln 1.5 / ln 2.5 =
// 0.442507 and 1 at gamma 1) at 16 bits, and with the coverage as alpha,
// worked out by hand: at 16 bits a channel is (b + (c - b) v) * 257 rounded
// once, where 8 bits round b + (c - b) v; transparent, the colour stays
// itself and v is its alpha, but where the densest run on to white they
// cover fully.
TEST(ToneMap, SixteenBitsAndAlphaAreTheToneMapWithoutItsRoundingOrItsBackground) {
    Densities d;
    d.width = 3;
    d.height = 1;
    d.hits = {0, 1, 3};
    Options o = smallOptions(3, 1, 1);
    o.colour = 0xff00ff80;
    o.background = 0xff203040;
    o.gamma = 1;
    o.brightness = 1;
    const auto wide = [](std::uint64_t r, std::uint64_t g, std::uint64_t b, std::uint64_t a) {
        return r | g << 16 | b << 32 | a << 48;
    };
    EXPECT_EQ(toneMap(d, o), (std::vector<std::uint32_t>{0xff203040, 0xff128c5c, 0xff00ff80}));
    EXPECT_EQ(toneMap16(d, o), (std::vector<std::uint64_t>{wide(8224, 12336, 16448, 65535),
                                                           wide(4585, 35877, 23726, 65535),
                                                           wide(0, 65535, 32896, 65535)}));
    o.transparent = true;
    EXPECT_EQ(toneMap(d, o), (std::vector<std::uint32_t>{0, 0x7100ff80, 0xff00ff80}));
    EXPECT_EQ(toneMap16(d, o), (std::vector<std::uint64_t>{0, wide(0, 65535, 32896, 29000),
                                                           wide(0, 65535, 32896, 65535)}));
    // The faint pixel is v / WhiteKnee = 0.553134 of the way to its colour.
    o.densest = Densest::White;
    EXPECT_EQ(toneMap16(d, o), (std::vector<std::uint64_t>{0, wide(0, 65535, 32896, 36250),
                                                           wide(65535, 65535, 65535, 65535)}));
    o.transparent = false;
    EXPECT_EQ(toneMap16(d, o)[1], wide(3675, 41762, 25546, 65535));
}

// A transparent colour of a gradient lets the background through by its
// alpha: at 8 bits the pixel is that mix of its unrounded channels, rounded
// once. GIMP's Neon Cyan at 0.7375 over black is 101.6/242.6/230.9 (its
// channels times its alpha), so 102/243/231, where rounding the colour to
// bytes first gave 232 blue. One hit on the flat tone takes the gradient
// at 1, turned back to 0.7375.
TEST(ToneMap, ATransparentGradientColourIsRoundedOnceAtEightBits) {
    std::ifstream file("/usr/share/gimp/2.0/gradients/Neon_Cyan.ggr");
    ASSERT_TRUE(file) << "gimp-data is missing";
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    auto neon = std::make_shared<gradients::Gradient>();
    std::string name;
    ASSERT_FALSE(gradients::readGgr(text, *neon, name));
    HitGrid grid(1, 1);
    grid.hit(0);
    Options o = smallOptions(1, 1, 1);
    o.background = 0xff000000;
    o.tone = Tone::Flat;
    o.gradient = neon;
    o.turn.rotate = -0.2625;
    EXPECT_EQ(toneMap(grid, o), std::vector<std::uint32_t>{0xff66f3e7});
    // With the coverage as alpha the colour's own bytes are written.
    o.transparent = true;
    const gradients::Channels c = gradients::channelsAt(*neon, 0.7375);
    const auto byte = [](double v) { return std::uint32_t(std::lround(v)); };
    EXPECT_EQ(toneMap(grid, o), std::vector<std::uint32_t>{byte(c.a) << 24 | byte(c.r) << 16 |
                                                           byte(c.g) << 8 | byte(c.b)});
}

TEST(Refine, ANewJobReplacesTheOneBeingDrawnAndAStopLeavesItIdle) {
    const EngineState start = stateAfter(false);
    Options o = smallOptions(64, 64, 1);
    o.frame = Framing::View;
    Pictures pictures;
    Refiner refiner(pictures.deliver());
    refiner.start({start, o, 0, 2, 1}); // until stopped
    refiner.start({start, o, 3 * ChunkPoints, 2, 2});
    const std::vector<RefinedPicture> second = pictures.untilFinished(2);
    EXPECT_EQ(second.back().points, 3 * ChunkPoints);
    refiner.start({start, o, 0, 2, 3});
    refiner.stop();
    for (int wait = 0; refiner.busy() && wait < 1000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(refiner.busy());
}

} // namespace

namespace {

TEST(Refine, StopsWhereThePlanIsAWholePrefixWorkedOutByHand) {
    // Fourfold steps within the first chunk, then the rest of it beside
    // (threads - 1) whole chunks, then whole chunks; a window's run longer
    // than a chunk makes the first chunk longer.
    const struct {
        std::uint64_t drawn, windowPoints, chunksPerStep, stop;
    } cases[] = {
        {0, 0, 2, 65536},
        {65536, 0, 2, 262144},
        {262144, 0, 2, 2 * 1048576},
        {2 * 1048576, 0, 4, 6 * 1048576},
        {0, 3000000, 2, 65536},
        {1048576, 3000000, 2, 3000000 + 1048576},
        {3000000 + 1048576, 3000000, 1, 3000000 + 2 * 1048576},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextStop(c.drawn, c.windowPoints, c.chunksPerStep), c.stop)
            << c.drawn << ", " << c.windowPoints;
    }
}

TEST(Refine, AFittedFrameIsTheViewItShows) {
    // 200 x 100 cells, 100 cells a unit, the plane's (0.5, 0.25) at the
    // grid's centre: a view 2 units wide about that point.
    AffineMapping m;
    m.width = 200;
    m.height = 100;
    m.ax = 100;
    m.bx = 100 - 0.5 * 100;
    m.ay = -100;
    m.by = 50 + 0.25 * 100;
    const View v = viewOf(m);
    EXPECT_EQ(v.width, 2.0);
    EXPECT_EQ(v.centreX, 0.5);
    EXPECT_EQ(v.centreY, 0.25);
}

} // namespace
