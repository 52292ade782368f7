#pragma once

// Integer helpers for the picture tool. Every value that decides a pixel goes through
// integer arithmetic, so the pictures come out the same from every build.

#include <cstdint>

// Lengths are in 1/256 pixel.
inline constexpr std::int64_t SubPixel = 256;

constexpr std::int64_t clampInt(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Rounded division for a positive divisor.
constexpr std::int64_t divRound(std::int64_t n, std::int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// Linear mix of a and b by t out of 256.
constexpr std::int64_t mix256(std::int64_t a, std::int64_t b, std::int64_t t) {
    return a + divRound((b - a) * t, 256);
}

// Floor of the square root.
std::uint64_t isqrt(std::uint64_t v);

// Sine and cosine of an angle given in 1/65536 turns, scaled by 65536.
std::int32_t fixedSin(std::int64_t turn);
std::int32_t fixedCos(std::int64_t turn);

// 0..256 ease curve of t in 0..256 (3t^2 - 2t^3).
std::int64_t smooth256(std::int64_t t);

// A small fixed-seed generator (xorshift64*), so scattered details never change.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint32_t next();
    // Uniform in lo..hi, both included.
    std::int32_t range(std::int32_t lo, std::int32_t hi);
};

// A well-mixed 32-bit hash of a lattice point.
std::uint32_t hashPoint(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth value noise in 0..65535; x and y are in 1/256 of a lattice cell.
std::int32_t valueNoise(std::int64_t x, std::int64_t y, std::uint32_t seed);
