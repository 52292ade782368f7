#pragma once

// Writes Xcursor files chunk by chunk, so that tests can make any table and chunk they like,
// lying ones included. Nothing here is derived from the reader under test.

#include <cstdint>
#include <vector>

namespace xcursortest {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t ImageType = 0xFFFD0002, CommentType = 0xFFFE0001;

struct Chunk {
    std::uint32_t type = ImageType;
    std::uint32_t nominal = 24; // the subtype: an image's size
    std::uint32_t width = 1, height = 1, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> pixels; // an image's; written as they are, however many
    // What the chunk's own header says, where it lies: its length, kind and size.
    std::uint32_t headerBytes = 36;
    std::uint32_t chunkType = 0, chunkNominal = 0; // 0: as the table says
};

struct File {
    char magic[4] = {'X', 'c', 'u', 'r'};
    std::uint32_t headerBytes = 16;
    std::uint32_t version = 0x10000;
    std::vector<Chunk> chunks;
};

inline void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// The header, the table and the chunks in the table's order.
inline Bytes buildXcursor(const File& f) {
    Bytes out(f.magic, f.magic + 4);
    put32(out, f.headerBytes);
    put32(out, f.version);
    put32(out, std::uint32_t(f.chunks.size()));
    out.resize(f.headerBytes < 16 ? 16 : f.headerBytes, 0);
    std::uint32_t at = std::uint32_t(out.size() + 12 * f.chunks.size());
    Bytes body;
    for (const Chunk& c : f.chunks) {
        put32(out, c.type);
        put32(out, c.nominal);
        put32(out, at + std::uint32_t(body.size()));
        put32(body, c.headerBytes);
        put32(body, c.chunkType ? c.chunkType : c.type);
        put32(body, c.chunkNominal ? c.chunkNominal : c.nominal);
        put32(body, 1);
        put32(body, c.width);
        put32(body, c.height);
        put32(body, c.hotX);
        put32(body, c.hotY);
        put32(body, 0); // the delay
        body.resize(body.size() + (c.headerBytes > 36 ? c.headerBytes - 36 : 0), 0);
        for (std::uint32_t p : c.pixels) put32(body, p);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An image chunk of width x height pixels counting up from first.
inline Chunk image(std::uint32_t nominal, std::uint32_t width, std::uint32_t height,
                   std::uint32_t first = 0x11223344) {
    Chunk c;
    c.nominal = nominal;
    c.width = width;
    c.height = height;
    for (std::uint32_t i = 0; i < width * height; ++i) c.pixels.push_back(first + i);
    return c;
}

} // namespace xcursortest
