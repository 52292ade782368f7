#pragma once

#include <cstdint>

// Halves away from zero, as std::round gives, without the maths library: the game needs
// nothing else of it, and a program that links it pays for it in memory. Exact: for
// |v| < 2^52 the part past the point is v minus its whole part, with no rounding; larger
// values are whole already. NaN stays NaN.
constexpr double roundHalfAway(double v) {
    if (!(v < 4503599627370496.0 && v > -4503599627370496.0)) return v;
    const double whole = double(std::int64_t(v)); // toward zero
    const double rest = v - whole;
    if (rest >= 0.5) return whole + 1.0;
    if (rest <= -0.5) return whole - 1.0;
    return whole;
}
