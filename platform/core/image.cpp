/*
 * Creates filled pixel images, reports their size and copies pixel runs; a new image is sized,
 * filled and stamped before its handle goes out.
 */
#include "platform/core/image.h"

#include "platform/core/prepared_pixels.h"

#include <algorithm>
#include <cstdint>

void copyPixels(Colour* to, const Colour* from, std::size_t count) {
    std::size_t i = 0;
    // The constant size lets the compiler expand each block inline; 19 pixels go as two blocks,
    // then three singly.
    for (; i + 8 <= count; i += 8) __builtin_memcpy(to + i, from + i, 8 * sizeof(Colour));
    for (; i < count; ++i) to[i] = from[i];
}

Image createImage(std::int32_t width, std::int32_t height, Colour fill) {
    auto image = new ImageData;
    if (width > 0 && height > 0) {
        image->width = std::min(width, MaxImageSide);
        image->height = std::min(height, MaxImageSide);
        // Both sides are capped by now, so count stays within 16384 * 16384 = 268435456.
        const std::size_t count = std::size_t(image->width) * std::size_t(image->height);
        // A prepared block is mapped already: only written again.
        takePreparedPixels(image->pixels, count);
        image->pixels.assign(count, fill);
    }
    markChanged(*image);
    return image;
}

void imageSize(Image image, std::int32_t& width, std::int32_t& height) {
    width = image ? image->width : 0;
    height = image ? image->height : 0;
}
