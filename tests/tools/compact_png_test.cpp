// Our deflate and PNG writer, read back by zlib: every stream must inflate to its input.
#ifdef VORN_ZLIB

#include "picture_files.h"
#include "tools/screenshot/compact_png.h"

#include <random>
#include <zlib.h>

namespace {

// Gives {1} when zlib rejects the stream; no input used here is a lone 1, so that never passes for
// a match. The spare byte lets a stream that yields one byte too many show up as a longer result,
// and longer ones make uncompress fail.
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> out(size + 1);
    uLongf length = uLongf(out.size());
    if (uncompress(out.data(), &length, stream.data(), uLong(stream.size())) != Z_OK) return {1};
    out.resize(length);
    return out;
}

// Values run from 0 to spread - 1. The fixed seed and the standard's definition of mt19937 give
// the same bytes on every run and platform.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed, int spread) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = std::uint8_t(random() % unsigned(spread));
    return bytes;
}

// The PNG filters undone, for 8-bit RGB rows.
std::vector<std::uint8_t> unfiltered(const std::vector<std::uint8_t>& raw, std::size_t stride) {
    // The row above the first one counts as zeros, as PNG prescribes.
    std::vector<std::uint8_t> out, above(stride, 0);
    for (std::size_t at = 0; at + stride + 1 <= raw.size(); at += stride + 1) {
        const std::uint8_t filter = raw[at];
        std::vector<std::uint8_t> row(stride);
        for (std::size_t i = 0; i < stride; ++i) {
            // Three bytes back is the same channel of the pixel to the left; a is left, b above
            // and c above left, with zeros beyond the left edge.
            const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Indexed by the filter byte: none, left, above, average, Paeth. Paeth takes the
            // neighbour closest to a + b - c, ties going to a, then b. With a = 10, b = 20, c =
            // 12, p is 18, the distances are 8, 2 and 6, and b is chosen.
            const int predictors[5] = {0, a, b, (a + b) / 2,
                                       pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
            // The sum wraps modulo 256, as the filters require: 250 with a predictor of 10 gives
            // 4.
            row[i] = std::uint8_t(raw[at + 1 + i] + (filter < 5 ? predictors[filter] : 0));
        }
        out.insert(out.end(), row.begin(), row.end());
        above = row;
    }
    return out;
}

} // namespace

TEST(CompactPng, DeflatedStreamsInflateToTheirInput) {
    std::vector<std::uint8_t> pattern;
    for (int i = 0; i < 30000; ++i) pattern.push_back(std::uint8_t("abcabd"[i % 6]));
    std::vector<std::uint8_t> mixed = randomBytes(70000, 7, 4);
    const std::vector<std::uint8_t> zeros(1 << 20, 0);
    mixed.insert(mixed.end(), zeros.begin(), zeros.begin() + 40000);
    mixed.insert(mixed.end(), pattern.begin(), pattern.end());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"two bytes", {0, 255}},
        {"a short repeat", pattern},
        {"every byte value, at random, over several blocks", randomBytes(300000, 1, 256)},
        {"a megabyte of zeros, matches at distance 1", zeros},
        {"noise, runs and repeats", mixed},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> stream = zlibCompress(c.input);
        EXPECT_TRUE(inflated(stream, c.input.size()) == c.input) << c.name;
    }
    // The round trips above would also pass with data merely stored, so this one asks for real
    // compression: a megabyte must shrink below 10486 bytes.
    EXPECT_LT(zlibCompress(zeros).size(), zeros.size() / 100);
}

TEST(CompactPng, PictureRowsReadBackAsTheirPixels) {
    ImageData image;
    image.width = 97;
    image.height = 41;
    std::mt19937 random(3);
    std::vector<std::uint32_t> columns(97), lines(41);
    // Grey values up to 99 are equal in the three channels. A column and a row value add up to 198
    // at most, so no channel carries into the next.
    for (auto& c : columns) c = random() % 100 * 0x010101u;
    for (auto& r : lines) r = random() % 100 * 0x010101u;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            // Gradients, flat parts, noise, and (above row 20) a sum of a random value per
            // column and one per row, which only the Paeth filter predicts well: every
            // filter wins somewhere.
            const std::uint32_t noise = y % 3 == 0 ? random() & 0xFFFFFF : 0;
            const std::uint32_t base = (std::uint32_t(x * 2) & 0xFF) << 16 |
                                       (std::uint32_t(y * 5) & 0xFF) << 8 | (x > 50 ? 0x80u : 0u);
            image.pixels.push_back(
                0xFF000000u |
                (y < 20 ? columns[std::size_t(x)] + lines[std::size_t(y)] : base ^ noise));
        }
    }
    const std::vector<std::uint8_t> png = encodeCompactPng(image);
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk: length, type, 13 bytes of
    // data and CRC. The fixed offsets below rely on them.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(be32(png, 16), 97u);
    EXPECT_EQ(be32(png, 20), 41u);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2); // RGB
    // One IDAT chunk after IHDR.
    const std::size_t length = be32(png, 33);
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    const std::vector<std::uint8_t> stream(png.begin() + 41, png.begin() + 41 + long(length));
    const std::size_t stride = 97 * 3;
    // A row is 97 * 3 = 291 bytes of pixels after one filter byte, so the stream must hold 292 *
    // 41 = 11972 bytes.
    const std::vector<std::uint8_t> rows = unfiltered(inflated(stream, (stride + 1) * 41), stride);
    ASSERT_EQ(rows.size(), stride * 41);
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::size_t at = (std::size_t(y) * 97 + std::size_t(x)) * 3;
            const Colour c = image.at(x, y);
            ASSERT_EQ(rows[at], redOf(c)) << x << "," << y;
            ASSERT_EQ(rows[at + 1], greenOf(c)) << x << "," << y;
            ASSERT_EQ(rows[at + 2], blueOf(c)) << x << "," << y;
        }
    }
}

#endif
