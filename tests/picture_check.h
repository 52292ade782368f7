#pragma once

// Whole pictures compared in a test. When they differ, both are written as BMP files below
// the tests' folder and the failure names them, so that one can look at what went wrong.

#include "platform/core/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace picture_check {

inline std::string writePicture(const std::vector<Colour>& pixels, std::int32_t width,
                                std::int32_t height, const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(VORN_TEST_TMP) / "pictures" /
        (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(folder);
    ImageData image;
    image.width = width;
    image.height = height;
    image.pixels = pixels;
    const std::vector<std::uint8_t> bytes = encodeBmp32(image);
    std::string file = name + ".bmp";
    for (char& c : file)
        if (c == ' ' || c == '/' || c == ',') c = '_';
    const std::filesystem::path path = folder / file;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

} // namespace picture_check

// Success when actual and expected, both width x height, hold the same pixels; otherwise a
// failure with the first differing pixel and the paths of the two pictures written.
inline ::testing::AssertionResult samePicture(const std::vector<Colour>& actual,
                                              const std::vector<Colour>& expected,
                                              std::int32_t width, std::int32_t height,
                                              const std::string& name = "picture") {
    const std::size_t size = std::size_t(width) * std::size_t(height);
    if (actual == expected && actual.size() == size) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    auto failure = ::testing::AssertionFailure();
    if (actual.size() != size || expected.size() != size) {
        return failure << name << ": " << actual.size() << " pixels against " << expected.size()
                       << ", " << size << " wanted";
    }
    std::ostringstream pixels;
    pixels << std::hex << std::setfill('0') << "0x" << std::setw(8) << actual[at]
           << " instead of 0x" << std::setw(8) << expected[at];
    failure << name << " differs first at (" << at % std::size_t(width) << ", "
            << at / std::size_t(width) << "): " << pixels.str() << "\n  actual:   "
            << picture_check::writePicture(actual, width, height, name + ".actual")
            << "\n  expected: "
            << picture_check::writePicture(expected, width, height, name + ".expected");
    return failure;
}
