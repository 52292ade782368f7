#pragma once

#include <cstdint>

// 0xAARRGGBB. Alpha only matters to PutAlpha and PutAdd; every primitive stores what it is given.
using Colour = std::uint32_t;

// Opaque magenta: the fill of new widget images, and the colour PutAdd skips.
inline constexpr Colour MaskColour = 0xFFFF00FF;

constexpr std::uint8_t alphaOf(Colour c) {
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t redOf(Colour c) {
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t greenOf(Colour c) {
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t blueOf(Colour c) {
    return std::uint8_t(c);
}
constexpr Colour makeColour(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// The frame, the buttons and the game keep the colour they draw with split, in their fields
// splitRed, splitGreen and splitBlue: splitInto stores colour there, splitWithAlpha gives
// it back with alpha.
template <class Owner> constexpr void splitInto(Owner& owner, Colour colour) {
    owner.splitRed = redOf(colour);
    owner.splitGreen = greenOf(colour);
    owner.splitBlue = blueOf(colour);
}
template <class Owner> constexpr Colour splitWithAlpha(const Owner& owner, std::uint32_t alpha) {
    return makeColour(alpha, owner.splitRed, owner.splitGreen, owner.splitBlue);
}
