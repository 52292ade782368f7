#pragma once

// What the file-service tests of every system share: a fresh folder per test and the few
// ways they put bytes there and read them back.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace filetest {

namespace fs = std::filesystem;

inline std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::vector<std::string> listAll(const std::string& pattern) {
    std::vector<std::string> names;
    for (std::string name = listFiles(pattern.c_str()); !name.empty(); name = nextFile()) {
        names.push_back(name);
        if (names.size() > 100) break; // a listing that never ends
    }
    return names;
}

// A name that opens but holds no file: it reads as zeros and loses what is written.
inline void expectNothingToReadOrWrite(const std::string& path) {
    FileHandle file = openFile(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0);
    writeInt32(file, 7);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
}

// The same path with every separator of one kind, whatever the system made of it.
inline std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
inline std::string forwardSlashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A fresh folder for each test below the build's scratch folder.
class ScratchFolder : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::absolute(fs::path(VORN_TEST_TMP) / "files" / info->test_suite_name() /
                           info->name());
        clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    void TearDown() override { clear(); }

    // Undoes whatever would keep the folder from being removed on the next run.
    virtual void clear() {}

    std::string at(const std::string& name) const { return (dir / name).string(); }
};

} // namespace filetest
