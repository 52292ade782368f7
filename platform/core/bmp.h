#pragma once

#include "platform/core/image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Where a picture's bytes come from: a file, read in pieces, or bytes in memory.
class BmpSource {
  public:
    virtual ~BmpSource() = default;
    // How many bytes there are.
    virtual std::uint64_t size() = 0;
    // Reads up to count bytes from offset; fewer only at the end or on an error.
    virtual std::size_t readAt(std::uint64_t offset, void* out, std::size_t count) = 0;
};

// Reads a Windows bitmap into the top-left of image, which keeps its size. Returns false
// when the bytes are refused (image unchanged). A picture that ends early keeps the rows read
// so far and returns true. Reads only the headers, the palette and the parts of the rows
// that land in the image; beforeChange is called once the headers are accepted, before the
// first pixel changes. Safe on any bytes.
bool decodeBmp(BmpSource& source, ImageData& image, const std::function<void()>& beforeChange = {});
bool decodeBmp(const std::uint8_t* bytes, std::size_t size, ImageData& image);

// BMP writers for our tools: 32-bit uncompressed (alpha in the 4th byte) and 24-bit.
std::vector<std::uint8_t> encodeBmp32(const ImageData& image);
std::vector<std::uint8_t> encodeBmp24(const ImageData& image);
