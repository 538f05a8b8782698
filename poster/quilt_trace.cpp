#include "quilt_trace.h"

#include "plan.h"
#include "quilt_layout.h"
#include "quilt_orbit.h"

namespace kvirla::poster {

namespace {

template <std::int32_t Mode>
std::string follow(const EngineState& start, const Options& o, std::uint64_t points,
                   const std::function<bool(const OrbitStep&)>& each) {
    const Options grid = gridOptions(o);
    const QuiltCellMapping<Mode> cells{grid.width, grid.height};
    EngineState s = start;
    QuiltOrbit<Mode> orbit(s);
    try {
        for (std::uint64_t pass = 0; pass < FirstChunkSettle + points; ++pass) {
            orbit.advance();
            const std::int64_t cell = cells.cell(orbit);
            const OrbitStep step{
                std::int64_t(pass),      s.X, s.Y, cell % grid.width, cell / grid.width,
                pass >= FirstChunkSettle};
            if (!each(step)) {
                break;
            }
        }
    } catch (const FloatingPointError& e) {
        return e.what();
    }
    return {};
}

} // namespace

std::string traceQuiltOrbit(const EngineState& start, const Options& o, std::uint64_t points,
                            const std::function<bool(const OrbitStep&)>& each) {
    switch (cellOf(start)) {
    case QuiltCell::Square:
        return follow<quilts::SquareMode>(start, o, points, each);
    case QuiltCell::Hex:
        return follow<quilts::HexMode>(start, o, points, each);
    case QuiltCell::None:
        break;
    }
    return "the state is not a quilt's";
}

} // namespace kvirla::poster
