#pragma once

#include "platform/core/image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a Windows bitmap from bytes into the top-left of image, which keeps its size.
// Returns false when the bytes are refused (image unchanged). A picture that ends early
// keeps the rows read so far and returns true. Safe on any bytes.
bool decodeBmp(const std::uint8_t* bytes, std::size_t size, ImageData& image);

// BMP writers for our tools: 32-bit uncompressed (alpha in the 4th byte) and 24-bit.
std::vector<std::uint8_t> encodeBmp32(const ImageData& image);
std::vector<std::uint8_t> encodeBmp24(const ImageData& image);
