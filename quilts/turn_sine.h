#pragma once

// Sine and cosine of a turn, sin(2 pi x) and cos(2 pi x), the same bits on
// every machine. The processor's and the C library's sines differ between
// processors and library versions, and a quilt's map takes several at every
// step: its orbit, and so its picture, would differ with them. Here the
// argument is reduced exactly to the turn's fraction and folded into an
// eighth of a turn, where a fixed polynomial is evaluated in extended
// precision with additions and multiplications alone, in a fixed order.
//
// Error: within 2^-62 of the true value (a little over two units in the
// last place of an extended number of 1/2 to 1), and, where the true value
// is below 1/2, within 2^-61 of it relative to it. The polynomials' own
// truncation is below 2^-72; the rest is the rounding of their
// coefficients and of Horner's steps. A test checks the bound at a million
// places against quadruple precision.
//
// Exact by construction, as the quilts' symmetries need: sinTurn(-x) =
// -sinTurn(x), sinTurn(x + k) = sinTurn(x) for a whole k, sinTurn(1/2 - x)
// = sinTurn(x) and cosTurn(x) = sinTurn(x + 1/4), wherever those arguments
// are themselves exact.

namespace kvirla::quilts {

// A finite x; not a number or an infinity raises the engine's invalid
// operation.
long double sinTurn(long double x);
long double cosTurn(long double x);

} // namespace kvirla::quilts
