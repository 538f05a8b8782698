#pragma once

namespace kvirla {

// A sum of products computed twice side by side: as written, and with one
// factor of every product and every lone term taken 2^24 times. Scaling by a
// power of two is exact, so the second is 2^24 times the first, and the store
// rule can begin its split with one addition of the two instead of a
// multiplication that has to wait for the value.
//
// The fold is exactly 2^24 times the value as long as nothing overflows or
// underflows the extended range, and with 6-byte factors nothing comes near:
// every factor is zero or lies between 2^-128 and 2^127.
//
// Only one factor of a product may carry the fold; the operators below allow
// no other. Scale the factor that is known early (a coefficient, the point a
// step starts from), so that the fold is ready when the value is.
struct Twofold {
    long double value;
    long double fold;
};

// A kept value with its fold, as a factor or a lone term. Both are exact as
// doubles, and held so they enter the products straight from memory: the
// extended registers are too few to hold every factor of a step. Arithmetic
// on the fields alone would be done in double precision; take them into a
// long double first.
struct Factor {
    double value;
    double fold;
};

inline Factor factor(long double kept) {
    return {static_cast<double>(kept), static_cast<double>(kept * 0x1p24L)};
}

// b * a, with a taken from memory as a double: the x87 multiplication with a
// memory operand, exactly the product of the two.
inline long double timesStored(long double b, const double& a) {
    asm("fmull %1" : "+t"(b) : "m"(a));
    return b;
}

// b + a and b - a, a taken from memory as a double, likewise exact in their
// operand and rounded once.
inline long double plusStored(long double b, const double& a) {
    asm("faddl %1" : "+t"(b) : "m"(a));
    return b;
}

inline long double minusStored(long double b, const double& a) {
    asm("fsubl %1" : "+t"(b) : "m"(a));
    return b;
}

inline Twofold operator*(const Factor& a, long double b) {
    return {timesStored(b, a.value), timesStored(b, a.fold)};
}

inline Twofold operator*(long double a, const Factor& b) {
    return {timesStored(a, b.value), timesStored(a, b.fold)};
}

inline Twofold operator+(const Factor& a, Twofold b) {
    return {a.value + b.value, a.fold + b.fold};
}

inline Twofold operator+(Twofold a, const Factor& b) {
    return {a.value + b.value, a.fold + b.fold};
}

inline Twofold operator+(Twofold a, Twofold b) {
    return {a.value + b.value, a.fold + b.fold};
}

inline Twofold operator-(Twofold a, Twofold b) {
    return {a.value - b.value, a.fold - b.fold};
}

} // namespace kvirla
