#pragma once

// Writes bitmap files field by field, so that tests can make any header they like, lying ones
// included. Nothing here is derived from the reader under test.

#include <cstdint>
#include <optional>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;

struct BmpFields {
    char magic[2] = {'B', 'M'};
    std::uint32_t headerSize = 40; // 12 writes the core header
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // In the header for sizes of 52 and more (as many as fit), else written after it.
    std::vector<std::uint32_t> masks;
    Bytes palette;           // raw entry bytes
    std::vector<Bytes> rows; // pixel bytes of each row in file order, padded to 4 here
    std::optional<std::uint32_t> pixelOffset; // default: where the rows start
};

inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline Bytes infoHeader(const BmpFields& f) {
    Bytes h;
    put32(h, f.headerSize);
    put32(h, std::uint32_t(f.width));
    put32(h, std::uint32_t(f.height));
    put16(h, f.planes);
    put16(h, f.bitsPerPixel);
    put32(h, f.compression);
    put32(h, 0);    // image size
    put32(h, 2835); // resolution x
    put32(h, 2835); // resolution y
    put32(h, f.colorsUsed);
    put32(h, 0); // important colours
    if (f.headerSize >= 52)
        for (std::uint32_t m : f.masks) put32(h, m);
    h.resize(f.headerSize, 0);
    if (f.headerSize < 52)
        for (std::uint32_t m : f.masks) put32(h, m);
    return h;
}

inline Bytes coreHeader(const BmpFields& f) {
    Bytes h;
    put32(h, 12);
    put16(h, std::uint32_t(f.width));
    put16(h, std::uint32_t(f.height));
    put16(h, f.planes);
    put16(h, f.bitsPerPixel);
    return h;
}

inline Bytes buildBmp(const BmpFields& f) {
    Bytes body = f.headerSize == 12 ? coreHeader(f) : infoHeader(f);
    body.insert(body.end(), f.palette.begin(), f.palette.end());
    std::uint32_t pixelStart = 14 + std::uint32_t(body.size());
    for (const Bytes& row : f.rows) {
        body.insert(body.end(), row.begin(), row.end());
        body.resize(body.size() + (4 - row.size() % 4) % 4, 0);
    }
    Bytes out = {std::uint8_t(f.magic[0]), std::uint8_t(f.magic[1])};
    put32(out, 14 + std::uint32_t(body.size()));
    put32(out, 0);
    put32(out, f.pixelOffset.value_or(pixelStart));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace bmptest
