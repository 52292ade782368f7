#pragma once

// Temporary executable folders with small skin folders and settings files.

#include "platform/core/bmp.h"
#include "platform/harness.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace skintest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh, empty folder named after the running test, made the executable's folder.
inline fs::path freshExecutableFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path folder = fs::path(VORN_TEST_TMP) / "skins" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    overrideExecutableFolder(folder.string());
    return folder;
}

inline void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pictures are 4 x 3 and of one colour, so a test can tell which one loaded and that the
// rest of the image was left alone.
inline constexpr std::int32_t PictureWidth = 4;
inline constexpr std::int32_t PictureHeight = 3;

inline void writePicture(const fs::path& path, Colour colour) {
    ImageData picture;
    picture.width = PictureWidth;
    picture.height = PictureHeight;
    picture.pixels.assign(std::size_t(PictureWidth * PictureHeight), colour);
    writeBytes(path, encodeBmp24(picture));
}

inline void appendLE(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::uint8_t(value >> shift));
}

// The 8 bytes of a settings file holding these two indices.
inline Bytes settingsBytes(std::int32_t background, std::int32_t field) {
    Bytes bytes;
    appendLE(bytes, std::uint32_t(background));
    appendLE(bytes, std::uint32_t(field));
    return bytes;
}

inline Colour pixelAt(Image image, std::int32_t x, std::int32_t y) {
    return image->at(x, y);
}

} // namespace skintest
