#pragma once

// A PNG writer for large opaque pictures: each row filtered, then deflated with LZ77 and
// Huffman codes of its own, so that a window-sized screenshot stays small in the tree.

#include "platform/core/image.h"

#include <cstdint>
#include <vector>

// A zlib stream (RFC 1950) holding raw, deflated with dynamic Huffman blocks.
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& raw);

// An 8-bit RGB PNG of the picture; alpha is dropped.
std::vector<std::uint8_t> encodeCompactPng(const ImageData& image);
