/*
 * Provides square root, sine, easing, random numbers and noise in integers alone, so the pictures
 * do not depend on floating-point rounding. Angles count 65536 to the turn, and sine and cosine
 * are scaled by 65536. Only Rng keeps state; valueNoise hashes its cell corners afresh on each
 * call.
 */
#include "fixed_math.h"

// Finds the root bit by bit, rounded down. For 10, bit starts at 4 and leaves 6, then bit 1 leaves
// 1, and the result is 3; for 0 the loop never runs.
std::uint64_t isqrt(std::uint64_t v) {
    std::uint64_t result = 0;
    std::uint64_t bit = 1ull << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= result + bit) {
            v -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    return result;
}

namespace {

constexpr std::int64_t Q30 = 1ll << 30;
constexpr std::int64_t HalfPiQ30 = 1686629713; // pi / 2 * 2^30

std::int64_t mulQ30(std::int64_t a, std::int64_t b) {
    return (a * b) >> 30;
}

// Sine of a quarter-turn fraction q in 0..16384 (16384 = 90 degrees), in Q30, by its
// Taylor series; the terms left out are below 2^-24 over the quarter.
std::int64_t quarterSin(std::int64_t q) {
    const std::int64_t x = HalfPiQ30 * q / 16384;
    const std::int64_t x2 = mulQ30(x, x);
    std::int64_t term = x;
    std::int64_t sum = x;
    for (std::int64_t n = 2; n <= 12; n += 2) {
        // Each term comes from the one before, with the sign flipped: n = 2 divides by 6, n = 4 by
        // a further 20.
        term = -mulQ30(term, x2) / (n * (n + 1));
        sum += term;
    }
    return sum;
}

} // namespace

std::int32_t fixedSin(std::int64_t turn) {
    // The mask wraps any angle, negative ones too: -16384 becomes 49152, the start of the last
    // quadrant.
    const std::int64_t t = turn & 0xFFFF;
    const std::int64_t quadrant = t >> 14;
    const std::int64_t q = t & 0x3FFF;
    std::int64_t s = 0;
    switch (quadrant) {
    case 0:
        s = quarterSin(q);
        break;
    case 1:
        s = quarterSin(16384 - q);
        break;
    case 2:
        s = -quarterSin(q);
        break;
    default:
        s = -quarterSin(16384 - q);
        break;
    }
    return std::int32_t(divRound(s, Q30 >> 16));
}

std::int32_t fixedCos(std::int64_t turn) {
    return fixedSin(turn + 16384);
}

std::int64_t smooth256(std::int64_t t) {
    t = clampInt(t, 0, 256);
    // This is 3t² - 2t³ with 256 as one: 64 gives 40, 128 stays 128 and 256 stays 256.
    return (t * t * (768 - 2 * t)) >> 16;
}

// A state of 0 would stay 0 for good, so the state must never be zero.
std::uint32_t Rng::next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return std::uint32_t((state * 0x2545F4914F6CDD1Dull) >> 32);
}

std::int32_t Rng::range(std::int32_t lo, std::int32_t hi) {
    // Both ends are included. lo must not exceed hi, and the full 32-bit range would wrap span to
    // 0.
    const std::uint32_t span = std::uint32_t(hi - lo) + 1;
    return lo + std::int32_t(next() % span);
}

std::uint32_t hashPoint(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

std::int32_t valueNoise(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    // The shift rounds down and the mask below keeps the matching remainder, so cells also line up
    // left of zero. x = 384 is cell 1, halfway across.
    const std::int64_t cx = x >> 8;
    const std::int64_t cy = y >> 8;
    const std::int64_t fx = smooth256(x & 255);
    const std::int64_t fy = smooth256(y & 255);
    auto corner = [&](std::int64_t dx, std::int64_t dy) {
        return std::int64_t(hashPoint(std::int32_t(cx + dx), std::int32_t(cy + dy), seed) >> 16);
    };
    const std::int64_t top = mix256(corner(0, 0), corner(1, 0), fx);
    const std::int64_t bottom = mix256(corner(0, 1), corner(1, 1), fx);
    return std::int32_t(mix256(top, bottom, fy));
}
