#include "platform/core/bmp.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// From this size on the colour masks sit inside the header; from 56 on, the alpha mask too.
constexpr std::uint32_t MasksInHeaderSize = 52;
// The fields read of any header end here (the alpha mask); a larger header is skipped.
constexpr std::uint32_t UsedHeaderSize = 56;
// At most this much is read at once: a buffer that stays in the cache and in the heap, where
// a buffer of a whole large picture would cost a page fault for every 4 KiB of it.
constexpr std::uint64_t ChunkBytes = 32u << 10;

enum Compression : std::uint32_t { BiRgb = 0, BiBitfields = 3, BiAlphaBitfields = 6 };

// The bytes of the headers and of what follows them (the colour masks, the palette), read
// once from the source; every other byte reads as zero, as does everything past the end.
struct HeaderBytes {
    std::uint64_t size = 0; // of the whole file
    std::vector<std::uint8_t> head;
    std::uint64_t tailAt = 0;
    std::vector<std::uint8_t> tail;

    std::uint32_t u8(std::uint64_t at) const {
        if (at < head.size()) return head[at];
        if (at >= tailAt && at - tailAt < tail.size()) return tail[at - tailAt];
        return 0;
    }
    std::uint32_t u16(std::uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
};

std::vector<std::uint8_t> readRange(BmpSource& source, std::uint64_t at, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(count == 0 ? 0 : source.readAt(at, bytes.data(), count));
    return bytes;
}

// One colour mask, prepared so that a channel value scales to 0..255 with rounding.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t maxValue = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        // A mask with holes scales by its span; values stay within range, just uneven.
        int width = std::bit_width(m >> shift);
        maxValue = (std::uint64_t(1) << width) - 1;
    }
    std::uint32_t scale(std::uint32_t pixel) const {
        if (maxValue == 0) return 0;
        std::uint64_t v = (pixel & mask) >> shift;
        return std::uint32_t((v * 255 + maxValue / 2) / maxValue);
    }
};

struct Picture {
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive; topDown says the row order
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = BiRgb;
    Channel red, green, blue, alpha;
    Colour palette[256];
    std::uint64_t pixelOffset = 0;
};

bool supportedDepth(std::uint32_t bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

void readMasks(const HeaderBytes& in, std::uint32_t headerSize, Picture& pic) {
    if (pic.compression == BiRgb) {
        if (pic.bitsPerPixel == 16) {
            pic.red = Channel(0x7C00);
            pic.green = Channel(0x03E0);
            pic.blue = Channel(0x001F);
        }
        return;
    }
    std::size_t headerEnd = FileHeaderSize + headerSize;
    std::size_t at = headerSize >= MasksInHeaderSize ? FileHeaderSize + InfoHeaderSize : headerEnd;
    bool inHeader = headerSize >= MasksInHeaderSize;
    int count = pic.compression == BiAlphaBitfields || inHeader ? 4 : 3;
    std::uint32_t masks[4] = {};
    for (int i = 0; i < count; ++i) {
        std::size_t field = at + 4 * std::size_t(i);
        if (!inHeader || field + 4 <= headerEnd) masks[i] = in.u32(field);
    }
    pic.red = Channel(masks[0]);
    pic.green = Channel(masks[1]);
    pic.blue = Channel(masks[2]);
    pic.alpha = Channel(masks[3]);
}

// Entries not in the file stay opaque black, so every index of a byte is safe to look up.
void readPalette(const HeaderBytes& in, std::size_t at, std::size_t entrySize, std::uint32_t used,
                 Picture& pic) {
    std::fill(std::begin(pic.palette), std::end(pic.palette), Colour(0xFF000000));
    if (pic.bitsPerPixel > 8) return;
    std::size_t count = std::size_t(1) << pic.bitsPerPixel;
    if (used != 0 && used < count) count = used;
    std::uint64_t available = at < in.size ? (in.size - at) / entrySize : 0;
    count = std::size_t(std::min<std::uint64_t>(count, available));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t e = at + i * entrySize;
        pic.palette[i] = makeColour(0xFF, in.u8(e + 2), in.u8(e + 1), in.u8(e));
    }
}

// Reads the bytes that follow the header: masks or palette, as many as the header says.
void readTail(BmpSource& source, HeaderBytes& in, std::uint32_t headerSize, std::size_t count) {
    in.tailAt = FileHeaderSize + std::uint64_t(headerSize);
    in.tail = readRange(source, in.tailAt, count);
}

std::size_t paletteEntries(const Picture& pic, std::uint32_t used) {
    if (pic.bitsPerPixel > 8) return 0;
    const std::size_t count = std::size_t(1) << pic.bitsPerPixel;
    return used != 0 && used < count ? used : count;
}

bool readCoreHeader(BmpSource& source, HeaderBytes& in, Picture& pic) {
    pic.width = in.u16(18);
    pic.height = in.u16(20);
    pic.bitsPerPixel = in.u16(24);
    if (in.u16(22) != 1) return false;
    if (pic.width <= 0 || pic.height <= 0 || !supportedDepth(pic.bitsPerPixel)) return false;
    readTail(source, in, CoreHeaderSize, 3 * paletteEntries(pic, 0));
    readMasks(in, CoreHeaderSize, pic);
    readPalette(in, FileHeaderSize + CoreHeaderSize, 3, 0, pic);
    return true;
}

bool readInfoHeader(BmpSource& source, HeaderBytes& in, std::uint32_t headerSize, Picture& pic) {
    // Short (OS/2) headers end before some fields; those count as 0.
    auto field = [&](std::size_t offset) {
        return offset + 4 <= headerSize ? in.u32(FileHeaderSize + offset) : 0;
    };
    pic.width = std::int32_t(in.u32(18));
    std::int64_t height = std::int32_t(in.u32(22));
    pic.topDown = height < 0;
    pic.height = height < 0 ? -height : height;
    pic.bitsPerPixel = in.u16(28);
    pic.compression = field(16);
    if (in.u16(26) != 1) return false;
    if (pic.width <= 0 || pic.height == 0 || !supportedDepth(pic.bitsPerPixel)) return false;
    bool bitfields = pic.compression == BiBitfields || pic.compression == BiAlphaBitfields;
    if (pic.compression != BiRgb && !bitfields) return false;
    if (bitfields && pic.bitsPerPixel != 16 && pic.bitsPerPixel != 32) return false;
    const std::size_t masksAfter = !bitfields || headerSize >= MasksInHeaderSize ? 0
                                   : pic.compression == BiAlphaBitfields         ? 16
                                                                                 : 12;
    readTail(source, in, headerSize, std::max(masksAfter, 4 * paletteEntries(pic, field(32))));
    readMasks(in, headerSize, pic);
    readPalette(in, FileHeaderSize + headerSize, 4, field(32), pic);
    return true;
}

bool readHeaders(BmpSource& source, HeaderBytes& in, Picture& pic) {
    in.size = source.size();
    in.head = readRange(source, 0, FileHeaderSize + 4);
    if (in.head.size() < FileHeaderSize + 4 || in.head[0] != 'B' || in.head[1] != 'M') return false;
    std::uint32_t headerSize = in.u32(FileHeaderSize);
    if (headerSize != CoreHeaderSize && headerSize < 16) return false;
    // A header cut short by the end of the file is not a bitmap we can trust.
    if (FileHeaderSize + std::uint64_t(headerSize) > in.size) return false;
    const std::size_t fields = FileHeaderSize + std::min(headerSize, UsedHeaderSize);
    const std::vector<std::uint8_t> rest =
        readRange(source, in.head.size(), fields - in.head.size());
    in.head.insert(in.head.end(), rest.begin(), rest.end());
    if (in.head.size() < fields) return false;
    pic.pixelOffset = in.u32(10);
    if (headerSize == CoreHeaderSize) return readCoreHeader(source, in, pic);
    return readInfoHeader(source, in, headerSize, pic);
}

void convertRow(const Picture& pic, const std::uint8_t* src, Colour* dst, std::int64_t cols) {
    const Colour* palette = pic.palette;
    switch (pic.bitsPerPixel) {
    case 1:
        for (std::int64_t x = 0; x < cols; ++x)
            dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (std::int64_t x = 0; x < cols; ++x)
            dst[x] = palette[(src[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF];
        break;
    case 8:
        for (std::int64_t x = 0; x < cols; ++x) dst[x] = palette[src[x]];
        break;
    case 16:
        for (std::int64_t x = 0; x < cols; ++x, src += 2) {
            std::uint32_t p = src[0] | std::uint32_t(src[1]) << 8;
            dst[x] = makeColour(0xFF, pic.red.scale(p), pic.green.scale(p), pic.blue.scale(p));
        }
        break;
    case 24: {
        std::int64_t x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Blue, green and red are the low three bytes of a word read at the pixel; the
            // last pixel of a row, whose fourth byte may lie past the buffer, goes byte by byte.
            for (; x + 1 < cols; ++x, src += 3) {
                std::uint32_t word;
                std::memcpy(&word, src, sizeof word);
                dst[x] = 0xFF000000u | (word & 0xFFFFFFu);
            }
        }
        for (; x < cols; ++x, src += 3) dst[x] = makeColour(0xFF, src[2], src[1], src[0]);
        break;
    }
    default:
        if (pic.compression == BiRgb) {
            for (std::int64_t x = 0; x < cols; ++x, src += 4)
                dst[x] = makeColour(src[3], src[2], src[1], src[0]);
            break;
        }
        for (std::int64_t x = 0; x < cols; ++x, src += 4) {
            std::uint32_t v = src[0] | src[1] << 8 | src[2] << 16 | std::uint32_t(src[3]) << 24;
            dst[x] = makeColour(pic.alpha.scale(v), pic.red.scale(v), pic.green.scale(v),
                                pic.blue.scale(v));
        }
    }
}

// Reads only the rows and columns that land in the image, in the order they are stored: so a
// picture of any size shows its top-left part, and a top-down file is read no further.
void readPixelRows(BmpSource& source, std::uint64_t fileSize, const Picture& pic,
                   ImageData& image) {
    // Pixel bytes of one row without its padding; a last row missing only its padding counts.
    std::uint64_t rowBytes = (std::uint64_t(pic.width) * pic.bitsPerPixel + 7) / 8;
    std::uint64_t stride = (std::uint64_t(pic.width) * pic.bitsPerPixel + 31) / 32 * 4;
    std::uint64_t available = pic.pixelOffset < fileSize ? fileSize - pic.pixelOffset : 0;
    std::uint64_t storedRows = available < rowBytes ? 0 : (available - rowBytes) / stride + 1;

    std::int64_t imageRows = std::max<std::int64_t>(image.height, 0);
    std::int64_t imageCols = std::max<std::int64_t>(image.width, 0);
    if (imageCols > 0)
        imageRows = std::min<std::int64_t>(imageRows, image.pixels.size() / imageCols);
    std::int64_t rows = std::min(pic.height, imageRows);
    std::int64_t cols = std::min(pic.width, imageCols);
    if (rows <= 0 || cols <= 0) return;

    // The stored rows that land: the first ones of a top-down file, the last ones else.
    const std::uint64_t first = pic.topDown ? 0 : std::uint64_t(pic.height - rows);
    const std::uint64_t end = std::min(first + std::uint64_t(rows), storedRows);
    if (first >= end) return;
    const std::uint64_t shown = (std::uint64_t(cols) * pic.bitsPerPixel + 7) / 8;
    // Neighbouring rows are read in one go while most of each row is shown; else each row's
    // shown part alone, so a wide picture costs its shown columns only. Never more rows than
    // land, so a small picture does not make (and clear) a buffer of a whole chunk.
    const std::uint64_t perRead = std::min<std::uint64_t>(
        end - first, stride - shown <= shown ? std::max<std::uint64_t>(1, ChunkBytes / stride) : 1);
    std::vector<std::uint8_t> buffer(std::size_t((perRead - 1) * stride + shown));

    for (std::uint64_t s = first; s < end; s += perRead) {
        const std::uint64_t n = std::min(perRead, end - s);
        const std::size_t got = source.readAt(pic.pixelOffset + s * stride, buffer.data(),
                                              std::size_t((n - 1) * stride + shown));
        for (std::uint64_t k = 0; k < n; ++k) {
            // The file ended before its size said: the rows read so far stay.
            if (k * stride + shown > got) return;
            const std::uint64_t stored = s + k;
            const std::int64_t y =
                pic.topDown ? std::int64_t(stored) : pic.height - 1 - std::int64_t(stored);
            convertRow(pic, buffer.data() + k * stride, image.row(std::int32_t(y)), cols);
        }
    }
}

// Bytes in memory.
class MemorySource : public BmpSource {
  public:
    MemorySource(const std::uint8_t* bytes, std::size_t size) : bytes(bytes), length(size) {}
    std::uint64_t size() override { return length; }
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t count) override {
        if (offset >= length) return 0;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(count, length - offset));
        std::memcpy(out, bytes + offset, n);
        return n;
    }

  private:
    const std::uint8_t* bytes;
    std::size_t length;
};

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> encode(const ImageData& image, std::uint32_t bitsPerPixel) {
    std::uint32_t width = std::uint32_t(std::max(image.width, 0));
    std::uint32_t height = std::uint32_t(std::max(image.height, 0));
    std::uint32_t offset = FileHeaderSize + InfoHeaderSize;
    std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    // An image the format cannot describe, or one whose pixels do not match its size, is
    // written as an empty picture.
    if (image.pixels.size() < std::uint64_t(width) * height ||
        stride * height > std::uint32_t(-1) - offset) {
        width = height = 0;
        stride = 0;
    }
    std::uint32_t pixelBytes = std::uint32_t(stride * height);
    constexpr std::uint32_t PixelsPerMetre = 2835; // 72 dpi

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, InfoHeaderSize);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, bitsPerPixel);
    put32(out, BiRgb);
    put32(out, pixelBytes);
    put32(out, PixelsPerMetre);
    put32(out, PixelsPerMetre);
    put32(out, 0);
    put32(out, 0);
    for (std::uint32_t y = height; y-- > 0;) {
        const Colour* row = image.row(std::int32_t(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            out.push_back(blueOf(row[x]));
            out.push_back(greenOf(row[x]));
            out.push_back(redOf(row[x]));
            if (bitsPerPixel == 32) out.push_back(alphaOf(row[x]));
        }
        out.resize(out.size() + (stride - std::uint64_t(width) * bitsPerPixel / 8), 0);
    }
    return out;
}

} // namespace

// A pixel offset at or past the end of the file is a picture that ends before its first row:
// accepted, with no row read, like any other file that ends early.
bool decodeBmp(BmpSource& source, ImageData& image, const std::function<void()>& beforeChange) {
    HeaderBytes in;
    Picture pic;
    if (!readHeaders(source, in, pic)) return false;
    if (beforeChange) beforeChange();
    readPixelRows(source, in.size, pic, image);
    return true;
}

bool decodeBmp(const std::uint8_t* bytes, std::size_t size, ImageData& image) {
    if (bytes == nullptr) return false;
    MemorySource source(bytes, size);
    return decodeBmp(source, image);
}

std::vector<std::uint8_t> encodeBmp32(const ImageData& image) {
    return encode(image, 32);
}

std::vector<std::uint8_t> encodeBmp24(const ImageData& image) {
    return encode(image, 24);
}
