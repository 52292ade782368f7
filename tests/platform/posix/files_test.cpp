// The file services through POSIX: what a listing makes of links, pipes and permission
// bits, and where the program is.

#include "platform/file_fixture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using namespace filetest;

namespace {

using PosixFiles = ScratchFolder;

} // namespace

TEST_F(PosixFiles, ListingKeepsOnlyPlainFilesSortedByBytes) {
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

TEST_F(PosixFiles, APipeOfThatNameReadsZeroAndLosesWrites) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    expectNothingToReadOrWrite(at("pipe"));
    EXPECT_EQ(readFileBytes(at("pipe").c_str(), 100), "");
}

TEST(PosixExecutableFolder, IsWhereTheProgramIs) {
    overrideExecutableFolder("");
    const std::string real = executableFolder();
    EXPECT_TRUE(real.starts_with('/')) << real;
    EXPECT_TRUE(fs::exists(fs::path(real) / "platform_tests"));
}
