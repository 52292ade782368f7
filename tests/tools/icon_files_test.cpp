/*
 * Checks the program's icon in its three file forms, with the bitmaps as the reference that the
 * PNG files and the Windows icon file must match pixel for pixel. The PNG side is read by hand:
 * the file is cut into chunks, the IDAT data is joined into one zlib stream, and its stored blocks
 * are unpacked into rows. Both checksums are computed here as well, so damaged bytes show up as
 * such and not just as wrong pixels. The last test looks at the bitmaps alone and measures how
 * wide their soft edges are.
 */
#include "picture_files.h"

namespace {

// The order matters: entry i of the icon file is compared with IconSizes[i], so a size put among
// the first five shifts what that file must hold.
constexpr std::int32_t IconSizes[] = {16, 32, 48, 64, 96, 128, 256};
// The sizes of the Windows icon file, the first of IconSizes: up to 96 for a window at 2x
// and 3x.
constexpr std::size_t IcoSizes = 5;

// Bit by bit, as the PNG standard defines it.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        // Reducing at every byte keeps both sums below 65521, so nothing overflows and each fits
        // its 16-bit half of the result. Empty data gives 1.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

ImageData iconBmp(std::int32_t size) {
    return loadPicture(resFolder() / "icon" / ("vorn" + std::to_string(size) + ".bmp"));
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks of a PNG file, each checked against its CRC.
std::vector<Chunk> pngChunks(const std::vector<std::uint8_t>& png) {
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && std::equal(signature, signature + 8, png.begin()));
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. This condition also
    // keeps the subtraction in the next check from wrapping below zero.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png, at);
        // A length that runs past the file ends the walk here; at then stays short of the file's
        // end and the check after the loop reports it.
        if (length > png.size() - at - 12) break;
        const std::uint8_t* typeAndData = png.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // starting at the type.
        EXPECT_EQ(be32(png, at + 8 + length), crc32(typeAndData, length + 4));
        chunks.push_back({std::string(typeAndData, typeAndData + 4),
                          std::vector<std::uint8_t>(typeAndData + 4, typeAndData + 4 + length)});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    return chunks;
}

// The bytes inside a zlib stream of stored deflate blocks.
std::vector<std::uint8_t> inflateStored(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    EXPECT_GE(z.size(), 6u);
    // GoogleTest's ASSERT macros need a function returning void, so a stream that is too short is
    // reported by EXPECT and left by hand.
    if (z.size() < 6) return out;
    // The first two bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is
    // 30721 = 31 * 991.
    EXPECT_EQ((z[0] << 8 | z[1]) % 31, 0);
    EXPECT_EQ(z[0] & 0x0F, 8); // deflate
    std::size_t at = 2;
    for (bool last = false; !last && at + 5 <= z.size();) {
        // Bit 0 marks the final block and bits 1 and 2 give its type, 0 for stored. A stored
        // block's data starts on a byte boundary, so whole bytes can be copied.
        last = z[at] & 1;
        EXPECT_EQ(z[at] & 6, 0) << "not a stored block";
        const std::uint32_t len = le16(z, at + 1), nlen = le16(z, at + 3);
        // The length is followed by its complement: 5 goes with 0xFFFA.
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        at += 5;
        if (len > z.size() - at) break;
        out.insert(out.end(), z.begin() + std::ptrdiff_t(at), z.begin() + std::ptrdiff_t(at + len));
        at += len;
    }
    // After the final block, at stands on the checksum of the unpacked bytes, which must be the
    // stream's last four.
    EXPECT_EQ(be32(z, at), adler32(out));
    EXPECT_EQ(at + 4, z.size());
    return out;
}

} // namespace

TEST(ProgramIcon, BitmapsAreSquareWithTransparentCornersAndBothColours) {
    for (std::int32_t size : IconSizes) {
        const ImageData icon = iconBmp(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(
            bmpHeader(readBytes(resFolder() / "icon" / ("vorn" + std::to_string(size) + ".bmp")))
                .bits,
            32u);
        EXPECT_EQ(alphaOf(icon.at(0, 0)), 0) << size;
        bool red = false, blue = false;
        for (Colour c : icon.pixels) {
            // One fully opaque pixel within the limits is enough; blended edge pixels don't count.
            red |= alphaOf(c) == 255 && redOf(c) > 180 && blueOf(c) < 90 && greenOf(c) < 90;
            blue |= alphaOf(c) == 255 && blueOf(c) > 180 && redOf(c) < 110 && greenOf(c) < 140;
        }
        EXPECT_TRUE(red) << size;
        EXPECT_TRUE(blue) << size;
    }
}

TEST(ProgramIcon, PngFilesHoldTheBitmapsPixels) {
    for (std::int32_t size : IconSizes) {
        const std::vector<Chunk> chunks =
            pngChunks(readBytes(resFolder() / "icon" / ("vorn" + std::to_string(size) + ".png")));
        // At least header, data and end; stopping here also keeps front() and back() off an empty
        // list.
        ASSERT_GE(chunks.size(), 3u);
        ASSERT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        const std::vector<std::uint8_t>& ihdr = chunks.front().data;
        ASSERT_EQ(ihdr.size(), 13u);
        EXPECT_EQ(be32(ihdr, 0), std::uint32_t(size));
        EXPECT_EQ(be32(ihdr, 4), std::uint32_t(size));
        EXPECT_EQ(ihdr[8], 8); // bits per channel
        EXPECT_EQ(ihdr[9], 6); // RGBA
        std::vector<std::uint8_t> stream;
        for (const Chunk& c : chunks) {
            // The zlib stream may be split between IDAT chunks at any byte, so they are joined in
            // file order before unpacking.
            if (c.type == "IDAT") stream.insert(stream.end(), c.data.begin(), c.data.end());
        }
        const std::vector<std::uint8_t> raw = inflateStored(stream);
        // Each row is one filter byte and 4 bytes a pixel: 16 * 65 = 1040 bytes for size 16.
        ASSERT_EQ(raw.size(), std::size_t(size) * (size * 4 + 1));
        const ImageData bmp = iconBmp(size);
        for (std::int32_t y = 0; y < size; ++y) {
            const std::uint8_t* row = raw.data() + std::size_t(y) * (size * 4 + 1);
            // Filter 0 means the row's bytes are the channel values themselves, so they can be
            // compared without undoing a prediction.
            EXPECT_EQ(row[0], 0) << "filter of row " << y;
            for (std::int32_t x = 0; x < size; ++x) {
                const std::uint8_t* p = row + 1 + 4 * x;
                EXPECT_EQ(makeColour(p[3], p[0], p[1], p[2]), bmp.at(x, y))
                    << size << " " << x << "," << y;
            }
        }
    }
}

TEST(ProgramIcon, IcoHoldsTheSmallSizesWithTheirMasks) {
    const std::vector<std::uint8_t> ico = readBytes(resFolder() / "icon" / "vorn.ico");
    ASSERT_GE(ico.size(), 6u + IcoSizes * 16);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u); // icon, not cursor
    ASSERT_EQ(le16(ico, 4), IcoSizes);
    for (std::size_t i = 0; i < IcoSizes; ++i) {
        const std::int32_t size = IconSizes[i];
        const std::size_t entry = 6 + 16 * i;
        // Width and height have one byte each in the directory, which is enough for the sizes up
        // to 96.
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(le16(ico, entry + 6), 32u);
        const std::uint32_t bytes = le32(ico, entry + 8), offset = le32(ico, entry + 12);
        // The mask has one bit a pixel, with rows padded to 4 bytes: size 16 gives 4 bytes a row,
        // size 48 gives 8.
        const std::uint32_t maskStride = (size + 31) / 32 * 4;
        // Header, colours and mask: 40 + 1024 + 64 = 1128 bytes for size 16.
        ASSERT_EQ(bytes, 40u + size * size * 4 + maskStride * size);
        ASSERT_LE(std::size_t(offset) + bytes, ico.size());
        EXPECT_EQ(le32(ico, offset), 40u);
        EXPECT_EQ(le32(ico, offset + 4), std::uint32_t(size));
        EXPECT_EQ(le32(ico, offset + 8), std::uint32_t(2 * size)); // colours and mask
        EXPECT_EQ(le16(ico, offset + 14), 32u);
        const ImageData bmp = iconBmp(size);
        const std::size_t pixels = offset + 40, mask = pixels + std::size_t(size) * size * 4;
        for (std::int32_t y = 0; y < size; ++y) {
            const std::int32_t row = size - 1 - y; // bottom row first
            for (std::int32_t x = 0; x < size; ++x) {
                const std::size_t p = pixels + (std::size_t(row) * size + x) * 4;
                EXPECT_EQ(makeColour(ico[p + 3], ico[p + 2], ico[p + 1], ico[p]), bmp.at(x, y));
                // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second
                // byte. A set bit leaves the background showing, so it must go with alpha 0.
                const bool clear = ico[mask + row * maskStride + x / 8] & (0x80 >> (x % 8));
                EXPECT_EQ(clear, alphaOf(bmp.at(x, y)) == 0) << size << " " << x << "," << y;
            }
        }
    }
    const std::size_t last = 6 + 16 * (IcoSizes - 1);
    // The last picture ends exactly where the file does.
    EXPECT_EQ(le32(ico, last + 12) + le32(ico, last + 8), ico.size());
}

// Each size is drawn at that size, not scaled up from a smaller one: the outline's edge,
// wherever it is crossed along the middle row and column, blends over at most two pixels
// (a picture scaled up from 48 pixels smears it, or repeats each pixel, over size / 48).
TEST(ProgramIcon, EveryEdgeIsSharpAtEverySize) {
    for (std::int32_t size : IconSizes) {
        const ImageData icon = iconBmp(size);
        ASSERT_EQ(icon.width, size);
        const std::int32_t middle = size / 2;
        const auto alphaAt = [&](bool across, std::int32_t i) {
            return alphaOf(across ? icon.at(i, middle) : icon.at(middle, i));
        };
        for (bool across : {true, false}) {
            std::int32_t blended = 0, run = 0;
            for (std::int32_t i = 0; i < size; ++i) {
                const std::int32_t a = alphaAt(across, i);
                // Counts neighbouring half-transparent pixels; a fully clear or fully opaque one
                // starts the count again.
                run = a > 0 && a < 255 ? run + 1 : 0;
                blended = std::max(blended, run);
            }
            // An eighth of the way in, the icon must already be opaque (pixel 2 of 16, 32 of 256).
            // Without this an empty picture would pass, having no blended pixels.
            EXPECT_GE(alphaAt(across, size / 8), 255) << size;
            EXPECT_LE(blended, 2) << size << (across ? " across" : " down");
        }
    }
}
