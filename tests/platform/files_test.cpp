#include "platform/core/files.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

struct SplitCase {
    const char* pattern;
    const char* folder;
    const char* wildcard;
};

struct Int32Case {
    std::int32_t value;
    std::uint8_t bytes[4];
};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> listAll(const std::string& pattern) {
    std::vector<std::string> names;
    for (std::string name = listFiles(pattern.c_str()); !name.empty(); name = nextFile()) {
        names.push_back(name);
        if (names.size() > 100) break; // a listing that never ends
    }
    return names;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A fresh folder per test below the build's scratch folder.
class FilesTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(VORN_TEST_TMP) / "files" / info->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    std::string at(const std::string& name) const { return (dir / name).string(); }
};

} // namespace

TEST(Wildcard, Table) {
    const WildcardCase cases[] = {
        {"*", "anything.bmp", true},
        {"*", ".", true},
        {"*.bmp", "a.bmp", true},
        {"*.bmp", ".bmp", true},
        {"*.bmp", "a.BMP", false},
        {"*.bmp", "a.bmpx", false},
        {"*.bmp", "a.bm", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"?", "x", true},
        {"?", "", false},
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"abc", "ab", false},
        {"Bg", "bg", false},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbY", false},
        {"*a", "aaa", true},
        {"*a", "aab", false},
        {"**", "x", true},
        {"*?", "", false},
        {"*?", "x", true},
        {"*ab*ab", "xabyab", true},
        {"*ab*ab", "xabyabz", false},
        {"*ab*ab", "ababab", true},
        {"?*?", "ab", true},
        {"?*?", "a", false},
        {"a*", "b", false},
        {"*x*", "abxcd", true},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    EXPECT_FALSE(matchesWildcard(nullptr, "a"));
    EXPECT_FALSE(matchesWildcard("*", nullptr));
}

TEST(Wildcard, ManyStarsOnALongNameFinish) {
    // A backtracking matcher takes exponential time here; this one is quadratic at worst.
    const std::string name(4000, 'a');
    EXPECT_FALSE(matchesWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*b", name.c_str()));
    EXPECT_TRUE(matchesWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a", name.c_str()));
}

TEST(SplitPattern, Table) {
    const SplitCase cases[] = {
        {"res\\bg\\*", "res\\bg", "*"},
        {"/opt/vorn\\res\\field\\*", "/opt/vorn\\res\\field", "*"},
        {"/a/b/*.bmp", "/a/b", "*.bmp"},
        {"a/b\\c", "a/b", "c"},
        {"a\\b/c", "a\\b", "c"},
        {"*", "", "*"},
        {"", "", ""},
        {"dir/", "dir", ""},
        {"/x", "/", "x"},
        {"\\x", "\\", "x"},
    };
    for (const SplitCase& c : cases) {
        std::string folder = "stale", wildcard = "stale";
        splitPattern(c.pattern, folder, wildcard);
        EXPECT_EQ(folder, c.folder) << c.pattern;
        EXPECT_EQ(wildcard, c.wildcard) << c.pattern;
    }
}

TEST(Int32LE, EncodeAndDecode) {
    const Int32Case cases[] = {
        {0, {0x00, 0x00, 0x00, 0x00}},         {1, {0x01, 0x00, 0x00, 0x00}},
        {256, {0x00, 0x01, 0x00, 0x00}},       {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF}},        {0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}}, {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
    };
    for (const Int32Case& c : cases) {
        std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        encodeInt32LE(c.value, out);
        EXPECT_TRUE(std::equal(out, out + 4, c.bytes)) << c.value;
        EXPECT_EQ(decodeInt32LE(c.bytes, 4), c.value);
        EXPECT_EQ(decodeInt32LE(c.bytes, 100), c.value);
    }
}

TEST(Int32LE, BytesBeyondAvailableReadAsZero) {
    // The bytes after the available ones are set, so reading them would show.
    const std::uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x92};
    const std::int32_t expected[5] = {0, 0x78, 0x5678, 0x345678, std::int32_t(0x92345678u)};
    for (std::size_t available = 0; available <= 4; ++available)
        EXPECT_EQ(decodeInt32LE(bytes, available), expected[available]) << available;
    EXPECT_EQ(decodeInt32LE(nullptr, 4), 0);
}

TEST(PlainFile, OnlyEntriesWithNoMark) {
    EXPECT_TRUE(isPlainFile({}));
    EXPECT_FALSE(isPlainFile({.directory = true}));
    EXPECT_FALSE(isPlainFile({.readOnly = true}));
    EXPECT_FALSE(isPlainFile({.hidden = true}));
    EXPECT_FALSE(isPlainFile({.system = true}));
}

TEST_F(FilesTest, ListingKeepsOnlyPlainFilesSortedByBytes) {
    for (const char* name : {"a", "B", "c.bmp", "_x.bmp", "ro", ".hidden"})
        writeBytes(dir / name, "x");
    fs::permissions(dir / "ro",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "inner", "x");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_symlink("nothere", dir / "dangling");
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    fs::create_symlink("a", dir / "link");
    fs::create_symlink("sub", dir / "linkdir");

    const std::vector<std::string> expected = {"B", "_x.bmp", "a", "c.bmp", "link"};
    EXPECT_EQ(listAll(at("*")), expected);
    EXPECT_EQ(listAll(backslashed(at("*"))), expected);
    EXPECT_EQ(listAll(at("*.bmp")), (std::vector<std::string>{"_x.bmp", "c.bmp"}));
    EXPECT_EQ(listAll(at("?")), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(listAll(at("sub") + "\\*"), (std::vector<std::string>{"inner"}));
}

TEST_F(FilesTest, ListingEdgeCases) {
    writeBytes(dir / "only", "x");
    EXPECT_EQ(listAll(at("missing/*")), std::vector<std::string>{});
    EXPECT_EQ(listAll(at("only/*")), std::vector<std::string>{}); // a file, not a folder
    EXPECT_EQ(listAll(at("")), std::vector<std::string>{});       // trailing separator
    EXPECT_EQ(listFiles(nullptr), "");
    EXPECT_EQ(listFiles(""), "");

    // The end of a listing stays the end; a new listing starts over.
    EXPECT_EQ(listFiles(at("*").c_str()), "only");
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(listFiles(at("*").c_str()), "only");
    EXPECT_EQ(listFiles(at("nope*").c_str()), "");
    EXPECT_EQ(nextFile(), "");

    // No separator: the current folder.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(listAll("o*"), std::vector<std::string>{"only"});
    fs::current_path(previous);
}

TEST_F(FilesTest, MissingFileIsCreatedEmptyAndReadsZeros) {
    FileHandle file = openFile(at("Option").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
    ASSERT_TRUE(fs::is_regular_file(dir / "Option"));
    EXPECT_EQ(fs::file_size(dir / "Option"), 0u);
}

TEST_F(FilesTest, ReadsLittleEndianValuesThenZeros) {
    writeBytes(dir / "four", std::string("\x78\x56\x34\x12", 4));
    FileHandle file = openFile(backslashed(at("four")).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0x12345678);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);

    // A value cut short by the end of the file keeps the bytes it has.
    writeBytes(dir / "six", std::string("\xFF\xFF\xFF\xFF\x02\x01", 6));
    file = openFile(at("six").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), -1);
    EXPECT_EQ(readInt32(file), 0x0102);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
}

TEST_F(FilesTest, WritesAtTheStartAndKeepsTheTail) {
    writeBytes(dir / "long", std::string(10, '\xEE'));
    FileHandle file = openFile(at("long").c_str());
    ASSERT_NE(file, nullptr);
    writeInt32(file, -2);
    writeInt32(file, 0x01020304);
    closeFile(file);
    EXPECT_EQ(bytesOf(dir / "long"), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xEE\xEE", 10));

    file = openFile(at("long").c_str());
    ASSERT_NE(file, nullptr);
    writeInt32(file, INT32_MIN);
    writeInt32(file, INT32_MAX);
    closeFile(file);
    file = openFile(at("long").c_str());
    EXPECT_EQ(readInt32(file), INT32_MIN);
    EXPECT_EQ(readInt32(file), INT32_MAX);
    closeFile(file);
}

TEST_F(FilesTest, NonFilesReadZeroAndLoseWrites) {
    fs::create_directory(dir / "Option");
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    for (const char* name : {"Option", "pipe"}) {
        SCOPED_TRACE(name);
        FileHandle file = openFile(at(name).c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readInt32(file), 0);
        writeInt32(file, 7);
        EXPECT_EQ(readInt32(file), 0);
        closeFile(file);
    }
    EXPECT_TRUE(fs::is_directory(dir / "Option"));
    EXPECT_TRUE(fs::is_empty(dir / "Option"));
}

TEST_F(FilesTest, UnopenablePathsGiveNoHandle) {
    EXPECT_EQ(openFile(nullptr), nullptr);
    EXPECT_EQ(openFile(""), nullptr);
    EXPECT_EQ(openFile(at("no/such/folder/Option").c_str()), nullptr);
    EXPECT_EQ(readInt32(nullptr), 0);
    writeInt32(nullptr, 1);
    closeFile(nullptr);
}

TEST_F(FilesTest, ReadFileBytes) {
    writeBytes(dir / "data", std::string("ab\0cd", 5));
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    EXPECT_EQ(readFileBytes(at("data").c_str(), 100), std::string("ab\0cd", 5));
    EXPECT_EQ(readFileBytes(backslashed(at("data")).c_str(), 2), "ab");
    EXPECT_EQ(readFileBytes(at("data").c_str(), 3), std::string("ab\0", 3));
    EXPECT_EQ(readFileBytes(at("missing").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(at("folder").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(at("pipe").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(nullptr, 100), "");

    const std::string big(200000, 'q'); // more than one read's worth
    writeBytes(dir / "big", big);
    EXPECT_EQ(readFileBytes(at("big").c_str(), 1 << 20), big);
    EXPECT_EQ(readFileBytes(at("big").c_str(), 150001), big.substr(0, 150001));
}

TEST(ExecutableFolder, RealAndOverridden) {
    overrideExecutableFolder("");
    const std::string real = executableFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front(), '/');
    EXPECT_NE(real.back(), '/');
    EXPECT_TRUE(fs::exists(fs::path(real) / "platform_tests"));

    overrideExecutableFolder("/some/where");
    EXPECT_EQ(executableFolder(), "/some/where");
    overrideExecutableFolder("");
    EXPECT_EQ(executableFolder(), real);
}
