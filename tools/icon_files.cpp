/*
 * Builds PNG and ICO files in memory as byte vectors. encodePng gathers the pixel rows, wraps them
 * in a zlib stream without compressing them and frames the result as chunks through pngStart and
 * putChunk, which serve any PNG writer that brings its own image data. encodeIco turns each image
 * into a bitmap entry first, since the directory at the front of the file needs the sizes of the
 * entries behind it. PNG and zlib numbers go out high byte first through put32be, ICO numbers low
 * byte first through put16le and put32le.
 */
#include "icon_files.h"

namespace {

void put16le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16le(out, v);
    put16le(out, v >> 16);
}

// Entry n is the CRC remainder of the single byte n after eight shifts, so crc32Of can take a
// whole byte in one lookup.
struct CrcTable {
    std::uint32_t entries[256];
    CrcTable() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

// A zlib stream of stored deflate blocks.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    // Running the body before the test gives empty input its one final block, which a deflate
    // stream must have.
    do {
        // A stored block's length field has 16 bits, so 70000 bytes become blocks of 65535 and
        // 4465.
        const std::size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        // The lowest bit marks the last block and the zeros above it mean "stored"; the rest of
        // this byte is padding.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        put16le(z, std::uint32_t(n));
        put16le(z, std::uint32_t(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    } while (pos < raw.size());
    put32be(z, adler32Of(raw.data(), raw.size()));
    return z;
}

} // namespace

void put32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // Built on the first call and kept for later ones.
    static const CrcTable table;
    // Inverting on entry and exit lets a caller pass an earlier result as crc and continue over
    // the next piece of data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table.entries[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
    // Both sums stay below 65521, so each fits its 16-bit half of the result; empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    put32be(out, std::uint32_t(data.size()));
    // The CRC leaves out the length field, so its range starts behind it.
    const std::size_t start = out.size();
    // Exactly four characters are read from type.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32be(out, crc32Of(out.data() + start, out.size() - start));
}

std::vector<std::uint8_t> pngStart(std::int32_t width, std::int32_t height,
                                   std::uint8_t colourType) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32be(header, std::uint32_t(width));
    put32be(header, std::uint32_t(height));
    // Bit depth, colour type, compression, filter method and interlace make the header 13 bytes
    // long.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    return out;
}

std::vector<std::uint8_t> encodePng(const ImageData& image) {
    std::vector<std::uint8_t> out = pngStart(image.width, image.height, 6); // RGBA
    std::vector<std::uint8_t> raw;
    for (std::int32_t y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        for (std::int32_t x = 0; x < image.width; ++x) {
            const Colour c = image.at(x, y);
            raw.insert(raw.end(), {redOf(c), greenOf(c), blueOf(c), alphaOf(c)});
        }
    }
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", {});
    return out;
}

namespace {

std::vector<std::uint8_t> icoEntry(const ImageData& image) {
    const std::uint32_t w = std::uint32_t(image.width), h = std::uint32_t(image.height);
    // Mask rows are padded to whole 32-bit words: 48 pixels give 79 / 32 * 4 = 8 bytes.
    const std::uint32_t maskStride = (w + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    put32le(out, 40);
    put32le(out, w);
    put32le(out, h * 2); // colour rows and mask rows
    put16le(out, 1);
    put16le(out, 32);
    put32le(out, 0);
    put32le(out, w * h * 4 + maskStride * h);
    for (int i = 0; i < 4; ++i) put32le(out, 0);
    // Rows are stored bottom up. The test comes before the decrement, so the unsigned y runs from
    // h - 1 to 0 and the loop ends without using a wrapped value.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const Colour c = image.at(std::int32_t(x), std::int32_t(y));
            out.insert(out.end(), {blueOf(c), greenOf(c), redOf(c), alphaOf(c)});
        }
    }
    for (std::uint32_t y = h; y-- > 0;) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            // Only fully transparent pixels are masked out. The leftmost pixel is the top bit: x =
            // 10 sets 0x20 in row[1].
            if (alphaOf(image.at(std::int32_t(x), std::int32_t(y))) == 0) {
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<ImageData>& images) {
    std::vector<std::uint8_t> out;
    put16le(out, 0);
    put16le(out, 1); // icon
    put16le(out, std::uint32_t(images.size()));
    std::vector<std::vector<std::uint8_t>> entries;
    for (const ImageData& image : images) entries.push_back(icoEntry(image));
    // The data starts behind the 6-byte header and one 16-byte record per image. Two 16 by 16
    // images take 40 + 1024 + 64 = 1128 bytes each and so start at 38 and 1166.
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(std::uint8_t(images[i].width & 0xFF)); // 256 is written as 0
        out.push_back(std::uint8_t(images[i].height & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        put16le(out, 1);
        put16le(out, 32);
        put32le(out, std::uint32_t(entries[i].size()));
        put32le(out, offset);
        offset += std::uint32_t(entries[i].size());
    }
    // Same order as the records, or the offsets would point at the wrong images.
    for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}
