/*
 * Reads two axis texts and a cell count into a Request, judges one parameter set per cell on
 * several threads, and turns the judgements into pixels. The parsers return a reason for refusal,
 * or an empty string, and write their outputs only on success. Then draw takes a state from
 * cellState for each cell, and picture colours the cells in the same order, row by row from the
 * top. The up axis grows upwards while rows are counted downwards, so cellState and cellOf both
 * flip the row and must go on doing so alike.
 */
#include "chaos_map.h"

#include "examine.h"
#include "family.h"
#include "number_text.h"
#include "parallel.h"
#include "quilt_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <thread>

namespace kvirla::chaosmap {

namespace {

using N = ParameterName;

// The map's axes: the real values of either mode.
struct RealField {
    ParameterName name;
    const char* word;
    bool icon;
};

const std::vector<RealField>& realFields() {
    static const std::vector<RealField> fields = [] {
        std::vector<RealField> list;
        for (const bool icon : {true, false}) {
            for (const ParameterName name : realsOf(icon)) {
                list.push_back({name, wordOf(name), icon});
            }
        }
        return list;
    }();
    return fields;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text.substr(0, 80)) + "\"";
}

// The largest size of a range's ends: beyond it the engine's values are
// nothing a picture is made of, and the cells' arithmetic stays finite.
constexpr long double MostValue = 1e6L;

std::string parseAxis(std::string_view text, bool iconMode, Axis& axis) {
    // In "lambda=-2.8:-1.8" the equals sign is at 6 and the colon at 11, so the first number is
    // the 4 characters from 7. A colon before the equals sign is refused, which keeps that length
    // from wrapping below zero.
    const std::size_t equals = text.find('=');
    const std::size_t colon = text.find(':');
    if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals) {
        return "the axis " + quoted(text) + " is written NAME=FROM:TO";
    }
    const std::string_view name = text.substr(0, equals);
    // Names in any case, as the actions take them.
    std::string lower(name);
    // tolower needs an unsigned char's value; a negative char passed straight to it would be
    // undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const RealField* field = nullptr;
    for (const RealField& f : realFields()) {
        if (lower == f.word) {
            field = &f;
        }
    }
    if (!field) {
        return "the axis " + quoted(name) +
               " is none of the map's values: lambda, alpha, beta, gamma, omega for an icon, "
               "a11, a12, a21, a22, b1, b2 for a symmetric pattern";
    }
    if (field->icon != iconMode) {
        return "the axis " + quoted(name) + " is a value of the " +
               (field->icon ? "icon mode and of quilts" : "symmetric mode") +
               ", and the actions end in " +
               (iconMode ? "the icon mode or a quilt" : "the symmetric mode");
    }
    const std::optional<long double> from =
        parseDecimalNumber<long double>(text.substr(equals + 1, colon - equals - 1));
    const std::optional<long double> to = parseDecimalNumber<long double>(text.substr(colon + 1));
    if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to) ||
        std::fabs(*from) > MostValue || std::fabs(*to) > MostValue) {
        return "the range of " + quoted(name) + " is two decimals of size up to 1e6, FROM:TO";
    }
    // Equal ends are refused too: cellOf divides by the width of the range, which is therefore
    // above zero.
    if (!(*to > *from)) {
        return "the range of " + quoted(name) + " runs from a smaller value to a larger one";
    }
    // The texts are kept beside the numbers so that axesText repeats the ends as typed, with no
    // rounding on the way back.
    axis = {field->name, *from, *to, std::string(text.substr(equals + 1, colon - equals - 1)),
            std::string(text.substr(colon + 1))};
    return {};
}

// Blends each of the three colour bytes by itself and leaves the result opaque. A t outside 0 to 1
// is held to the nearer end, so callers may pass a ratio that overshoots. Halfway from 0xff8a1010
// to 0xfff07010, red is 138 + 102 / 2 = 189 and green 16 + 96 / 2 = 64: 0xffbd4010.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t rgb = 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        rgb |= std::uint32_t(std::lround(ca + (cb - ca) * std::clamp(t, 0.0, 1.0))) << shift;
    }
    return rgb;
}

} // namespace

bool takesIconValues(const EngineState& s) {
    return families::takesIconValues(families::familyOf(s));
}

std::string parseAxes(std::string_view text, bool iconMode, Request& request) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        return "--chaos-map takes two axes, NAME=FROM:TO,NAME=FROM:TO";
    }
    Axis across, up;
    std::string why = parseAxis(text.substr(0, comma), iconMode, across);
    if (why.empty()) {
        why = parseAxis(text.substr(comma + 1), iconMode, up);
    }
    // With the same value on both axes, cellState would overwrite the across value with the up
    // one.
    if (why.empty() && across.name == up.name) {
        why = "the map's two axes are two different values";
    }
    if (why.empty()) {
        request.across = across;
        request.up = up;
    }
    return why;
}

std::string parseCells(std::string_view text, int& columns, int& rows) {
    const std::size_t x = text.find_first_of("xX"); // as --poster takes its size
    const std::optional<int> w =
        x == std::string_view::npos ? std::nullopt : parseWholeNumber<int>(text.substr(0, x));
    const std::optional<int> h =
        x == std::string_view::npos ? std::nullopt : parseWholeNumber<int>(text.substr(x + 1));
    if (!w || !h || *w < 2 || *h < 2 || *w > MaxCells || *h > MaxCells) {
        return "--cells " + quoted(text) + " is WIDTHxHEIGHT, each from 2 to " +
               std::to_string(MaxCells);
    }
    columns = *w;
    rows = *h;
    return {};
}

std::string axesText(const Request& r) {
    auto axis = [](const Axis& a) {
        return std::string(wordOf(a.name)) + "=" + a.fromText + ":" + a.toText;
    };
    return axis(r.across) + "," + axis(r.up);
}

std::string cellsText(const Request& r) {
    return std::to_string(r.columns) + "x" + std::to_string(r.rows);
}

// Takes the centre of the cell, so the ends themselves are not sampled: on 1:3 with 4 cells, index
// 0 gives 1.25 and index 3 gives 2.75.
long double valueAt(const Axis& axis, int index, int count) {
    return axis.from + (axis.to - axis.from) * ((static_cast<long double>(index) + 0.5L) / count);
}

EngineState cellState(const EngineState& base, const Request& r, int column, int row) {
    EngineState s = base;
    s.*realField(r.across.name) = valueAt(r.across, column, r.columns);
    // Row 0 is the top of the picture and gets the highest value: of 256 rows it takes index 255
    // of the axis.
    s.*realField(r.up.name) = valueAt(r.up, r.rows - 1 - row, r.rows);
    return s;
}

namespace {

Cell cellJudged(const discover::Verdict& v) {
    using discover::Verdict;
    Cell cell;
    cell.lyapunov = float(v.lyapunov);
    cell.dimension = float(v.dimension);
    // TooSmall and Cloud count as chaotic beside Accepted, so a chaotic cell need not be one with
    // the Accepted verdict. An outcome with no case here would leave the cell at its default,
    // Escaping.
    switch (v.outcome) {
    case Verdict::Outcome::Unbounded:
    case Verdict::Outcome::EscapesLater:
        cell.outcome = Outcome::Escaping;
        break;
    case Verdict::Outcome::Settled:
        cell.outcome = Outcome::Settled;
        break;
    case Verdict::Outcome::Accepted:
    case Verdict::Outcome::TooSmall:
    case Verdict::Outcome::Cloud:
        cell.outcome = Outcome::Chaotic;
        break;
    }
    return cell;
}

} // namespace

Cell judge(const EngineState& state) {
    return cellJudged(discover::examineState(state, MapTransientSteps, MapMeasuredSteps));
}

std::vector<Cell> draw(const EngineState& base, const Request& r, int threads, Progress& progress) {
    std::vector<Cell> cells(std::size_t(r.columns) * std::size_t(r.rows));
    std::atomic<int> nextRow{0};
    // The range handed to each call is ignored; threads take rows from nextRow instead, so one
    // that meets quick rows takes more of them. Each cell's place in the vector is fixed by its
    // row and column, so the threads write without a lock and the result does not depend on which
    // of them took a row.
    poster::forRanges(
        threads, std::uint64_t(std::max(threads, 1)), [&](int, std::uint64_t, std::uint64_t) {
            // A piece of a row at a time: the lanes judge its cells side by
            // side, and a cancel is seen soon.
            constexpr int Piece = 64;
            std::vector<EngineState> piece;
            for (int y = nextRow.fetch_add(1); y < r.rows && !progress.cancel.load();
                 y = nextRow.fetch_add(1)) {
                for (int from = 0; from < r.columns && !progress.cancel.load(); from += Piece) {
                    const int to = std::min(from + Piece, r.columns);
                    piece.clear();
                    for (int column = from; column < to; ++column) {
                        piece.push_back(cellState(base, r, column, y));
                    }
                    const std::vector<discover::Verdict> verdicts =
                        discover::examineStates(piece, MapTransientSteps, MapMeasuredSteps);
                    for (int column = from; column < to; ++column) {
                        cells[std::size_t(y) * std::size_t(r.columns) + std::size_t(column)] =
                            cellJudged(verdicts[std::size_t(column - from)]);
                    }
                }
                progress.done.fetch_add(std::uint64_t(r.columns), std::memory_order_relaxed);
            }
        });
    // Cells not reached still hold the default Escaping and would pass for judged ones, so a
    // cancelled map is dropped whole, even if the cancel came after the last row.
    if (progress.cancel.load()) {
        cells.clear();
    }
    return cells;
}

std::optional<std::pair<int, int>> cellOf(const EngineState& base, const Request& r) {
    const long double x = (base.*realField(r.across.name)).value();
    const long double y = (base.*realField(r.up.name)).value();
    const long double u = (x - r.across.from) / (r.across.to - r.across.from);
    const long double v = (y - r.up.from) / (r.up.to - r.up.from);
    // The far end is outside, so the index stays below the cell count. Written as a negation, the
    // test also turns away a NaN. A value of 2 on 1:3 gives 0.5, hence column 128 of 256, or row
    // 127 when it is on the up axis.
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) {
        return std::nullopt;
    }
    return std::pair{int(u * r.columns), r.rows - 1 - int(v * r.rows)};
}

std::vector<std::uint32_t> picture(const std::vector<Cell>& cells, const Request& r,
                                   const EngineState& base, bool markBase) {
    const bool icon = takesIconValues(base);
    std::vector<std::uint32_t> pixels(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        switch (c.outcome) {
        case Outcome::Escaping:
            pixels[i] = 0xff000000;
            break;
        case Outcome::Settled:
            // Deeper blue the faster the orbit settles.
            pixels[i] = mix(0xff3a5fb0, 0xff0c1838, icon ? -c.lyapunov / 2.0 : 0.5);
            break;
        case Outcome::Chaotic: {
            // Both halves meet in orange at t = 0.5. An icon's exponent of 0.375 gives t = 0.25,
            // halfway from dark red to orange; 1.5 and above give the palest yellow.
            const double t = icon ? c.lyapunov / 1.5 : c.dimension / 2.0;
            pixels[i] = t < 0.5 ? mix(0xff8a1010, 0xfff07010, t * 2)
                                : mix(0xfff07010, 0xfffff0a0, t * 2 - 1);
            break;
        }
        }
    }
    if (const auto at = markBase ? cellOf(base, r) : std::nullopt) {
        // A cross of a few cells each way, in white with black beside it.
        const int reach = std::max(2, std::min(r.columns, r.rows) / 40);
        // Near an edge the cross is cut off: without the test, a column past the right edge would
        // land in the next row.
        auto set = [&](int column, int row, std::uint32_t rgb) {
            if (column >= 0 && row >= 0 && column < r.columns && row < r.rows) {
                pixels[std::size_t(row) * std::size_t(r.columns) + std::size_t(column)] = rgb;
            }
        };
        for (int d = -reach; d <= reach; ++d) {
            set(at->first + d, at->second, 0xffffffff);
            set(at->first, at->second + d, 0xffffffff);
        }
    }
    return pixels;
}

} // namespace kvirla::chaosmap
