/*
 * Helpers shared by the picture tests: finding and reading files, picking numbers out of their
 * bytes, and loading bitmaps. loadPicture ties them together, sizing an image from the header
 * before decodeBmp fills it. Reads past the end give 0 rather than failing, so tests check sizes
 * themselves.
 */
#pragma once

#include "platform/core/bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline fs::path resFolder() {
    return fs::path(VORN_SOURCE_DIR) / "res";
}

// A file that cannot be opened gives an empty vector.
inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 2 <= b.size() ? std::uint32_t(b[at] | b[at + 1] << 8) : 0;
}

// The halves are checked separately, so with just two or three bytes left the low half still comes
// back.
inline std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

inline std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    // The casts come before the shifts because a byte promotes to int, where a top bit shifted by
    // 24 would not fit.
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The size and depth written in a bitmap's information header.
struct BmpHeader {
    std::int32_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
};

inline BmpHeader bmpHeader(const std::vector<std::uint8_t>& b) {
    // Offsets count from the start of the file, whose own header takes 14 bytes.
    return {std::int32_t(le32(b, 18)), std::int32_t(le32(b, 22)), le16(b, 28), le32(b, 30)};
}

// A picture loaded the way the game loads it, into an image of the size its header gives.
inline ImageData loadPicture(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    const BmpHeader h = bmpHeader(bytes);
    ImageData image;
    // Also catches a missing file, whose header reads as zeros, and bitmaps stored top down, whose
    // height is negative.
    if (h.width <= 0 || h.height <= 0 || h.width > 4096 || h.height > 4096) return image;
    image.width = h.width;
    image.height = h.height;
    image.pixels.assign(std::size_t(h.width) * std::size_t(h.height), 0x12345678u);
    EXPECT_TRUE(decodeBmp(bytes.data(), bytes.size(), image)) << path;
    return image;
}

// The plain files of a folder, sorted by name.
inline std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}
