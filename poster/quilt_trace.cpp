/*
 * Replays the start of a quilt's orbit step by step, pairing each point with its grid pixel for a
 * callback that may end the run. The state's family is chosen at run time, and the loop is
 * compiled for it.
 */
#include "quilt_trace.h"

#include "orbit.h"
#include "plan.h"
#include "quilt_layout.h"
#include "quilt_orbit.h"

namespace kvirla::poster {

namespace {

template <families::Family F>
Message follow(const EngineState& start, const Options& o, std::uint64_t points,
               const std::function<bool(const OrbitStep&)>& each) {
    // The options' cell must already match the state's family: the grid's size follows the
    // options, the mapping follows the family.
    const Options grid = gridOptions(o);
    const QuiltCellMapping<families::FamilyTraits<F>::cell> cells{grid.width, grid.height};
    EngineState s = start;
    ExactOrbit<F> orbit(s);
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
        // Steps before the failure have already been handed over.
        return e.message();
    }
    return {};
}

} // namespace

Message traceQuiltOrbit(const EngineState& start, const Options& o, std::uint64_t points,
                        const std::function<bool(const OrbitStep&)>& each) {
    return families::visitFamily(families::familyOf(start), [&]<families::Family F>() {
        // Decided at compile time, since follow for the plane would trip QuiltCellMapping's
        // static_assert.
        if constexpr (families::FamilyTraits<F>::cell == QuiltCell::None) {
            return Message(Says::NotAQuilt);
        } else {
            return follow<F>(start, o, points, each);
        }
    });
}

} // namespace kvirla::poster
