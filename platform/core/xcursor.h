#pragma once

// The pointer pictures of X cursor themes (Xcursor files): a table of chunks, each image
// chunk one picture at a nominal size; a file holds several sizes, an animation several
// pictures of one size.

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CursorImage {
    std::int32_t width = 0, height = 0;
    std::int32_t hotX = 0, hotY = 0; // within the picture, at most its width and height
    std::vector<Colour> pixels;      // premultiplied ARGB, rows top down
};

// Reads count bytes at offset into to; how many it read, fewer only at the end of the source
// or on an error.
using ReadAt = std::function<std::size_t(std::uint64_t offset, void* to, std::size_t count)>;

// The picture for a size: of the file's nominal sizes the nearest to size (the first of
// those as near), its first image. False where the source holds no image, or is not an
// Xcursor file whose chunks it holds whole (image unchanged). Reads only the header, the
// table and the one chunk; safe on any bytes.
bool readXcursor(const ReadAt& read, std::uint64_t sourceSize, std::int32_t size,
                 CursorImage& image);
bool decodeXcursor(const std::uint8_t* bytes, std::size_t count, std::int32_t size,
                   CursorImage& image);

// The themes that a theme's index.theme names on its first Inherits line, in its order.
std::vector<std::string> inheritedThemes(const char* text, std::size_t size);
