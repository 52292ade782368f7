/*
 * Converts colours between 0xAARRGGBB and the pixel layout that a visual describes by three masks.
 * Each mask is reduced to a shift and a bit count, and one 8-bit channel at a time is then scaled
 * into place or back out. Nothing is kept between calls, so the masks are analysed again for each
 * pixel.
 */
#include "platform/x11/x11_rows.h"

namespace {

struct Channel {
    int shift = 0, bits = 0;
};

Channel channelOf(unsigned long mask) {
    Channel c;
    // A zero mask would keep the next loop running forever.
    if (mask == 0) return c;
    while (!(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

// Narrow channels lose their low bits: 0xFF in 5 bits becomes 0x1F.
unsigned long place(std::uint32_t value8, Channel c) {
    if (c.bits == 0) return 0;
    const unsigned long v =
        c.bits >= 8 ? (unsigned long)value8 << (c.bits - 8) : (unsigned long)value8 >> (8 - c.bits);
    return v << c.shift;
}

// Back to 8 bits, rounded, so that full scale stays full scale.
std::uint32_t take(unsigned long pixel, Channel c) {
    if (c.bits == 0) return 0;
    const unsigned long v = (pixel >> c.shift) & ((1ul << c.bits) - 1);
    if (c.bits >= 8) return std::uint32_t(v >> (c.bits - 8));
    const unsigned long top = (1ul << c.bits) - 1;
    // Adding top / 2 rounds: 16 of 31 gives 4095 / 31 = 132.
    return std::uint32_t((v * 255 + top / 2) / top);
}

} // namespace

unsigned long visualPixel(Colour colour, unsigned long redMask, unsigned long greenMask,
                          unsigned long blueMask) {
    return place((colour >> 16) & 0xFF, channelOf(redMask)) |
           place((colour >> 8) & 0xFF, channelOf(greenMask)) |
           place(colour & 0xFF, channelOf(blueMask));
}

Colour colourOfPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                     unsigned long blueMask) {
    return 0xFF000000u | take(pixel, channelOf(redMask)) << 16 |
           take(pixel, channelOf(greenMask)) << 8 | take(pixel, channelOf(blueMask));
}
