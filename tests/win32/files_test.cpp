// The file services on Win32: what a folder listing keeps, and how the small settings
// file is opened, read and written.

#include "platform/platform.h"

#include "winapi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void mark(const fs::path& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesA(path.string().c_str(), attributes)) << path;
}

std::vector<std::string> listAll(const std::string& pattern) {
    std::vector<std::string> names;
    for (std::string name = listFiles(pattern.c_str()); !name.empty(); name = nextFile()) {
        names.push_back(name);
        if (names.size() > 100) break; // a listing that never ends
    }
    return names;
}

// A fresh folder per test below the build's scratch folder, as a Windows path.
class Win32Files : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::absolute(fs::path(VORN_TEST_TMP) / "win32" / info->name());
        clearMarks();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    void TearDown() override { clearMarks(); }

    // Read-only files would survive remove_all on the next run.
    void clearMarks() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
            SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    std::string at(const std::string& name) const { return (dir / name).string(); }
};

} // namespace

TEST_F(Win32Files, ListingKeepsOnlyPlainFilesInByteOrder) {
    // Created out of order, so neither creation nor case-folded order passes for ours.
    for (const char* name : {"c.bmp", "a", "ro", "B", "hid", "sys", "_x.bmp", "a.bmpx"})
        writeBytes(dir / name, "x");
    mark(dir / "ro", FILE_ATTRIBUTE_READONLY);
    mark(dir / "hid", FILE_ATTRIBUTE_HIDDEN);
    mark(dir / "sys", FILE_ATTRIBUTE_SYSTEM);
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "inner", "x");

    const std::vector<std::string> expected = {"B", "_x.bmp", "a", "a.bmpx", "c.bmp"};
    EXPECT_EQ(listAll(at("*")), expected);
    EXPECT_EQ(listAll(dir.generic_string() + "/*"), expected);
    // Our wildcard, not the system's, which lets "*.bmp" match "a.bmpx" by its short name.
    EXPECT_EQ(listAll(at("*.bmp")), (std::vector<std::string>{"_x.bmp", "c.bmp"}));
    EXPECT_EQ(listAll(at("?")), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(listAll(at("sub") + "/*"), (std::vector<std::string>{"inner"}));
}

TEST_F(Win32Files, ListingEdgeCases) {
    writeBytes(dir / "only", "x");
    EXPECT_EQ(listAll(at("missing\\*")), std::vector<std::string>{});
    EXPECT_EQ(listAll(at("only\\*")), std::vector<std::string>{}); // a file, not a folder
    EXPECT_EQ(listFiles(nullptr), "");
    EXPECT_EQ(listFiles(""), "");

    // The end of a listing stays the end; a new listing starts over.
    EXPECT_EQ(listFiles(at("*").c_str()), "only");
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(listFiles(at("*").c_str()), "only");

    // No separator: the current folder.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(listAll("o*"), std::vector<std::string>{"only"});
    fs::current_path(previous);
}

TEST_F(Win32Files, MissingFileIsCreatedEmptyAndReadsZeros) {
    FileHandle file = openFile(at("Option").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
    ASSERT_TRUE(fs::is_regular_file(dir / "Option"));
    EXPECT_EQ(fs::file_size(dir / "Option"), 0u);
}

TEST_F(Win32Files, ReadsLittleEndianThenZerosAndWritesKeepTheTail) {
    writeBytes(dir / "six", std::string("\xFF\xFF\xFF\xFF\x02\x01", 6));
    FileHandle file = openFile(at("six").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), -1);
    EXPECT_EQ(readInt32(file), 0x0102); // cut short by the end: the bytes it has
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);

    writeBytes(dir / "long", std::string(10, '\xEE'));
    file = openFile((dir.generic_string() + "/long").c_str());
    ASSERT_NE(file, nullptr);
    writeInt32(file, -2);
    writeInt32(file, 0x01020304);
    closeFile(file);
    EXPECT_EQ(bytesOf(dir / "long"), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xEE\xEE", 10));
}

TEST_F(Win32Files, ReadOnlyFileIsReadAndLosesWrites) {
    const std::string bytes("\x07\x00\x00\x00\x03\x00\x00\x00", 8);
    writeBytes(dir / "Option", bytes);
    mark(dir / "Option", FILE_ATTRIBUTE_READONLY);
    FileHandle file = openFile(at("Option").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 7);
    writeInt32(file, 9);
    closeFile(file);
    EXPECT_EQ(bytesOf(dir / "Option"), bytes);
}

TEST_F(Win32Files, NonFilesReadZeroAndLoseWrites) {
    fs::create_directory(dir / "Option");
    FileHandle file = openFile(at("Option").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0);
    writeInt32(file, 7);
    closeFile(file);
    EXPECT_TRUE(fs::is_directory(dir / "Option"));
    EXPECT_TRUE(fs::is_empty(dir / "Option"));

    EXPECT_EQ(openFile(nullptr), nullptr);
    EXPECT_EQ(openFile(""), nullptr);
    EXPECT_EQ(openFile(at("no\\such\\folder\\Option").c_str()), nullptr);
    // A device name is no file of ours.
    EXPECT_EQ(readFileBytes("CON", 100), "");
}

TEST_F(Win32Files, ReadFileBytes) {
    writeBytes(dir / "data", std::string("ab\0cd", 5));
    fs::create_directory(dir / "folder");
    EXPECT_EQ(readFileBytes(at("data").c_str(), 100), std::string("ab\0cd", 5));
    EXPECT_EQ(readFileBytes(at("data").c_str(), 3), std::string("ab\0", 3));
    EXPECT_EQ(readFileBytes(at("missing").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(at("folder").c_str(), 100), "");

    const std::string big(200000, 'q'); // more than one read's worth
    writeBytes(dir / "big", big);
    EXPECT_EQ(readFileBytes(at("big").c_str(), 1 << 20), big);
    EXPECT_EQ(readFileBytes(at("big").c_str(), 150001), big.substr(0, 150001));
}

TEST(Win32ExecutableFolder, RealAndOverridden) {
    overrideExecutableFolder("");
    const std::string real = executableFolder();
    ASSERT_GE(real.size(), 3u);
    EXPECT_EQ(real[1], ':'); // a drive path
    EXPECT_NE(real.back(), '\\');
    EXPECT_TRUE(fs::exists(fs::path(real) / "win32_tests.exe"));

    overrideExecutableFolder("C:\\some\\where");
    EXPECT_EQ(executableFolder(), "C:\\some\\where");
    overrideExecutableFolder("");
    EXPECT_EQ(executableFolder(), real);
}
