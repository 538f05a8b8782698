// The kept-value kernels of the lanes against the store rule: six kept values
// from the input (any six bytes are one), summed as two or three products.
// Where the lanes say they are sure, their value must be the engine's, and
// the engine must not raise. Then one lane step of an icon, a symmetric
// pattern or a quilt made of the same values, against the engine's own step:
// a quilt where the byte after the values says so, with m from the next.

#include "family.h"
#include "orbit_lanes.h"
#include "orbit_step.h"
#include "path.h"
#include "quilt_map.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kvirla;

namespace {

Real6 realAt(const std::uint8_t* data, std::size_t size, std::size_t& at) {
    Real6::Bytes bytes{};
    for (std::uint8_t& b : bytes) {
        b = at < size ? data[at] : 0;
        ++at;
    }
    return Real6::fromBytes(bytes);
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!lanes::available(lanes::Path::Avx2)) {
        return 0;
    }
    std::size_t at = 0;
    const std::uint8_t how = size > 0 ? data[0] : 0;
    at = 1;
    double f[6];
    Real6 r[6];
    for (int k = 0; k < 6; ++k) {
        r[k] = realAt(data, size, at);
        f[k] = r[k].asDouble();
    }
    const bool three = how & 1;
    for (const bool thorough : {false, true}) {
        const lanes::KeptOnLanes onLanes = lanes::keptSumAvx2(f, three, thorough);
        if (!onLanes.decided) {
            continue;
        }
        const long double two = r[0].value() * r[1].value() + r[2].value() * r[3].value();
        const long double sum = three ? two + r[4].value() * r[5].value() : two;
        long double kept = 0;
        try {
            kept = Real6::storeRule(sum);
        } catch (const FloatingPointError&) {
            std::abort(); // sure of a value the engine does not keep
        }
        check(std::bit_cast<std::uint64_t>(onLanes.value) ==
              std::bit_cast<std::uint64_t>(static_cast<double>(kept)));
    }

    // One step from the point (f[0], f[1]) of a pattern made of the rest.
    EngineState s;
    s.Mode = (how & 2) ? 1 : 2;
    s.Degree = (how >> 2) & 15;
    s.Reflect = (how >> 6) & 1;
    s.SkipRotateX = how >> 7;
    s.X = r[0];
    s.Y = r[1];
    s.Lambda = s.A11 = s.A22 = r[2];
    s.Alpha = s.A12 = s.B2 = r[3];
    s.Beta = s.A21 = r[4];
    s.Gamma = s.Omega = s.B1 = r[5];
    for (std::size_t k = 0; k < s.CosTable.size(); ++k) {
        s.CosTable[k] = r[k % 6];
        s.SinTable[k] = r[(k + 3) % 6];
    }
    s.RandSeed = std::uint32_t(size * 2654435761u);
    const std::uint8_t quilt = at < size ? data[at] : 0;
    if (quilt & 1) {
        s.Mode = (quilt & 2) ? quilts::HexMode : quilts::SquareMode;
        const std::uint8_t m = at + 1 < size ? data[at + 1] : 0;
        s.QuiltM = std::int32_t(m % (2 * quilts::MaxM + 1)) - quilts::MaxM;
        s.QuiltV = (quilt & 4) ? 0.5L : 0.0L;
    }
    lanes::OrbitLanes orbits(s);
    orbits.load(0, s);
    double x[lanes::Width], y[lanes::Width];
    orbits.advance(1, x, y);
    try {
        families::advanceAny(s);
    } catch (const FloatingPointError& e) {
        check(orbits.failedStep(0) == 0 && orbits.error(0) == e.message());
        return 0;
    }
    check(orbits.failedStep(0) < 0);
    check(std::bit_cast<std::uint64_t>(x[0]) == std::bit_cast<std::uint64_t>(s.X.asDouble()));
    check(std::bit_cast<std::uint64_t>(y[0]) == std::bit_cast<std::uint64_t>(s.Y.asDouble()));
    return 0;
}
