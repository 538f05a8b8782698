// Writing a poster's PNG: Qt's writer (libpng with its adaptive filters, at
// the quick level Kvirla used it at) against ours, whose image data is
// deflated in strips on every core, on one thread and on two; and ours at
// 16 bits a channel. The pictures are real posters of Citrus, drawn once.
//
//   build/bench/png_bench --benchmark_repetitions=5

#include "pattern_states.h"
#include "png_encoder.h"
#include "render.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <map>

using namespace kvirla;

namespace {

const poster::Poster& posterOf(int side, int depth) {
    static std::map<std::pair<int, int>, poster::Poster> drawn;
    auto& p = drawn[{side, depth}];
    if (p.pixels.empty() && p.deepPixels.empty()) {
        poster::Options o;
        o.width = side == 1080 ? 1920 : side;
        o.height = side;
        o.points = std::uint64_t(o.width) * std::uint64_t(o.height) * 4;
        o.depth = depth;
        poster::Progress progress;
        p = poster::render(bench::iconState(IconPatterns[0]), o, 2, progress);
    }
    return p;
}

image_files::Pixels pixelsOf(const poster::Poster& p, int side, int depth) {
    const int width = side == 1080 ? 1920 : side;
    return {width,
            side,
            depth,
            false,
            depth == 8 ? static_cast<const void*>(p.pixels.data()) : p.deepPixels.data(),
            std::size_t(width) * std::size_t(depth / 2)};
}

void OursPng(benchmark::State& state) {
    const int side = int(state.range(0)), threads = int(state.range(1)),
              depth = int(state.range(2));
    const image_files::Pixels pixels = pixelsOf(posterOf(side, depth), side, depth);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const std::string why =
            english(image_files::writePng(pixels, {}, threads, [&](const char*, std::size_t n) {
                bytes += n;
                return true;
            }));
        benchmark::DoNotOptimize(why);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void QtPng(benchmark::State& state) {
    const int side = int(state.range(0));
    const poster::Poster& p = posterOf(side, 8);
    const int width = side == 1080 ? 1920 : side;
    const QImage image(reinterpret_cast<const uchar*>(p.pixels.data()), width, side,
                       qsizetype(width) * 4, QImage::Format_RGB32);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "png");
        writer.setQuality(80);
        benchmark::DoNotOptimize(writer.write(image));
        bytes = out.size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

// Side by side: {height (1080: 1920 wide; else square), threads, depth}.
BENCHMARK(QtPng)->Arg(1080)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OursPng)
    ->Args({1080, 1, 8})
    ->Args({1080, 2, 8})
    ->Args({1080, 2, 16})
    ->Args({4096, 1, 8})
    ->Args({4096, 2, 8})
    ->Args({4096, 2, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
