#pragma once

// Writers for the program's icon: PNG (stored, uncompressed deflate) and ICO.

#include "platform/core/image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size);
void put32be(std::vector<std::uint8_t>& out, std::uint32_t v);
// A PNG chunk: its length, type, data and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data);

// A PNG's signature and its IHDR chunk: 8 bits a sample of colourType (2 RGB, 6 RGBA), no
// interlace; the image's chunks follow.
std::vector<std::uint8_t> pngStart(std::int32_t width, std::int32_t height,
                                   std::uint8_t colourType);

std::vector<std::uint8_t> encodePng(const ImageData& image);
// One entry per image, each a 32-bit bitmap with its 1-bit mask; sides up to 256.
std::vector<std::uint8_t> encodeIco(const std::vector<ImageData>& images);
