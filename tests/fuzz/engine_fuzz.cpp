// Arbitrary engines: any coefficients, Degree, start point, Zoom, table kind,
// flags and view constants, through the table build, the pixel factor and a
// plot run. Every input must end normally or in one of the three arithmetic
// errors; anything else (a crash, a sanitizer report, another exception)
// is a finding.

#include "picture_surface.h"
#include "plot_run.h"
#include "symmetric_step.h"
#include "view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kvirla;

namespace {

// A small picture with a covered strip, standing for the window.
struct SmallPicture {
    static constexpr int Width = 97;
    static constexpr int Height = 61;

    SmallPicture() {
        drawable.fill(1);
        for (int y = 0; y < Height; ++y) {
            for (int x = 70; x < 80; ++x) {
                drawable[y * Width + x] = 0;
            }
        }
    }
    PixelTarget target() { return {pixels.data(), drawable.data(), Width, Height, Width}; }

    std::array<std::uint32_t, Width * Height> pixels{};
    std::array<std::uint8_t, Width * Height> drawable;
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - std::min(used_, size_));
        std::memcpy(&value, data_ + std::min(used_, size_), n);
        used_ += sizeof(T);
        return value;
    }

    // A real either as six bytes (always a value of the format) or as a
    // double kept by the store rule (which may overflow).
    Real6 real() {
        const auto how = take<std::uint8_t>();
        if (how & 1) {
            Real6::Bytes bytes;
            for (auto& b : bytes) {
                b = take<std::uint8_t>();
            }
            return Real6::fromBytes(bytes);
        }
        return Real6::keep(static_cast<long double>(take<double>()));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

void run(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    EngineState s;
    SmallPicture picture;
    PictureSurface surface(picture.target(), 0xffffff00);
    s.PiValue = Real6::keep(355.0L / 113.0L);
    s.Mode = in.take<std::int32_t>();
    // The icon step's cost grows with Degree; an 8-bit Degree keeps every
    // input quick while still reaching 0, negatives and above 100.
    s.Degree = s.Mode == 1 ? in.take<std::int8_t>() : in.take<std::int32_t>();
    s.Iterations = in.take<std::int16_t>() % 1000;
    s.Reflect = in.take<std::int32_t>();
    s.SkipRotateX = in.take<std::int32_t>();
    s.SkipRotateY = in.take<std::int32_t>();
    s.AreaWidth = in.take<std::int16_t>();
    s.AreaHeight = in.take<std::int16_t>();
    s.CentreX = in.take<std::int16_t>();
    s.ShiftX = in.take<std::int16_t>();
    s.ShiftY = in.take<std::int16_t>();
    s.RandSeed = in.take<std::uint32_t>();
    const auto tableKind = in.take<std::int32_t>();
    const auto tableCount = in.take<std::int32_t>();
    for (Real6* r : {&s.Lambda, &s.Alpha, &s.Beta, &s.Gamma, &s.Omega, &s.A11, &s.A12, &s.A21,
                     &s.A22, &s.B1, &s.B2, &s.X, &s.Y, &s.Zoom}) {
        *r = in.real();
    }
    BuildRotationTables(s, (tableCount & 1) ? tableCount : s.Degree, tableKind);
    UpdatePixelFactor(s);
    PlotRun(s, surface);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        run(data, size);
    } catch (const FloatingPointError&) {
        // One of the three documented errors: the program reports it and goes on.
    }
    return 0;
}
