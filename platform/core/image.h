#pragma once

#include "platform/core/colour.h"

#include <cstdint>
#include <vector>

// A rectangle of pixels whose size is fixed at creation. Rows are stored top first.
struct ImageData {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Colour> pixels;
    // A new stamp from newImageVersion on every operation that may change a pixel, so
    // that the same image and version always mean the same contents, even across a
    // destroy and a create at the same address.
    std::uint64_t version = 0;
    // One of the window's pages: what frames draw, not a picture they read.
    bool isPage = false;
    // Per row, the first and the last column with an alpha above 0 (first > last for none),
    // as of version alphaRowsVersion: PutAlpha leaves the pixels outside them alone.
    struct AlphaRow {
        std::int32_t first, last;
    };
    mutable std::vector<AlphaRow> alphaRows;
    mutable std::uint64_t alphaRowsVersion = 0;

    Colour* row(std::int32_t y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const Colour* row(std::int32_t y) const {
        return pixels.data() + std::size_t(y) * std::size_t(width);
    }
    Colour& at(std::int32_t x, std::int32_t y) { return row(y)[x]; }
    Colour at(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
};

inline std::uint64_t newImageVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

inline std::uint64_t& lastPictureVersion() {
    static std::uint64_t last = 0;
    return last;
}

inline void markChanged(ImageData& image) {
    image.version = newImageVersion();
    if (!image.isPage) lastPictureVersion() = image.version;
}

// The version given last to an image that is not a page. It moves whenever any picture
// changes (the game's, its widgets', one created anew), so that whoever holds an earlier
// value knows whether every picture is still as it was, without a list of them.
inline std::uint64_t pictureChangeStamp() {
    return lastPictureVersion();
}

// The handle the game holds. nullptr is "none"; as a drawing target it means the work page.
using Image = ImageData*;

// Largest image side we create; anything larger is a caller's mistake or a hostile file.
inline constexpr std::int32_t MaxImageSide = 16384;

// Copies count pixels. glibc's memcpy takes "rep movsb" for copies this long, which some
// processors run several times slower when source and destination are unluckily aligned.
void copyPixels(Colour* to, const Colour* from, std::size_t count);

// Sizes below 1 give an empty image; sides are capped at MaxImageSide.
Image createImage(std::int32_t width, std::int32_t height, Colour fill);
// 0 x 0 for none.
void imageSize(Image image, std::int32_t& width, std::int32_t& height);
