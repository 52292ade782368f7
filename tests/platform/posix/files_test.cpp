// The file services through POSIX: what a listing makes of links, pipes and permission
// bits, where the program is, what the choice of the settings file asks of the system, and
// how a save replaces a file.

#include "platform/core/files.h"
#include "platform/file_fixture.h"
#include "platform/harness.h"
#include "platform/platform.h"

#include "platform/posix/file_size_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace filetest;

namespace {

using PosixFiles = ScratchFolder;

// Sets an environment variable for one scope, or unsets it; the old value comes back after.
class ScopedVariable {
  public:
    // A null value unsets the variable. The name is kept as a pointer, not copied, so it must
    // outlive the object; the tests pass literals. The old value is copied at once, because setenv
    // may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was unset before is unset again rather than left empty, which is why the old
    // value is optional.
    ~ScopedVariable() {
        if (before) {
            setenv(name, before->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    const char* name;
    std::optional<std::string> before;
};

} // namespace

// kindOf follows links: one to a folder is a Folder, one to nothing is Missing. Missing is kept
// for paths where nothing exists; a path that can't be looked up, being too long or leading
// through a file, is Other.
TEST_F(PosixFiles, WhatThePlaceOfTheSettingsAsks) {
    FileSystem& system = systemFileSystem();
    writeBytes(dir / "file", "x");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_symlink("nothere", dir / "dangling");
    fs::create_symlink("folder", dir / "linked");
    EXPECT_EQ(system.kindOf(at("file")), PathKind::File);
    EXPECT_EQ(system.kindOf(at("folder")), PathKind::Folder);
    EXPECT_EQ(system.kindOf(at("linked")), PathKind::Folder);
    EXPECT_EQ(system.kindOf(at("fifo")), PathKind::Other);
    EXPECT_EQ(system.kindOf(at("missing")), PathKind::Missing);
    EXPECT_EQ(system.kindOf(at("dangling")), PathKind::Missing);
    EXPECT_EQ(system.kindOf(at("file/below")), PathKind::Other); // not a folder on the way
    EXPECT_EQ(system.kindOf(std::string(MaxPathLength + 10, 'p')), PathKind::Other);
    EXPECT_TRUE(system.canWrite(at("folder")));
    EXPECT_FALSE(system.canWrite(at("missing")));

    // A folder is made private; one already there counts as made, a file in its place not.
    EXPECT_TRUE(system.makeFolder(at("made")));
    // The mask drops special bits, such as a group bit inherited from the parent folder, and
    // leaves the nine permission bits to compare with 0700.
    EXPECT_EQ(fs::status(dir / "made").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(system.makeFolder(at("made")));
    EXPECT_FALSE(system.makeFolder(at("file")));
    // Only the last folder of a path is made; parents are not created on the way.
    EXPECT_FALSE(system.makeFolder(at("missing/deeper")));

    // A file is made only where none was, holding exactly its bytes.
    const std::string eight("\x01\x00\x00\x00\x02\x00\x00\x00", 8);
    // The bytes were built with an explicit length of 8, as the zeros among them would otherwise
    // end the string after one byte. Reading them back shows that createFile doesn't stop at a
    // zero either.
    EXPECT_TRUE(system.createFile(at("made/Option"), eight));
    EXPECT_EQ(bytesOf(dir / "made" / "Option"), eight);
    EXPECT_FALSE(system.createFile(at("made/Option"), "other"));
    EXPECT_EQ(bytesOf(dir / "made" / "Option"), eight);
    EXPECT_TRUE(system.createFile(at("empty"), ""));
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
    EXPECT_FALSE(system.createFile(at("missing/Option"), eight));
}

// XDG_CONFIG_HOME wins when it holds an absolute path; otherwise the settings go below .config in
// the home folder. Each block restores the environment at its end, so no case sees the variables
// of another.
TEST(PosixSettingsPlace, TheUsersFoldersComeFromTheEnvironment) {
    FileSystem& system = systemFileSystem();
    {
        ScopedVariable config("XDG_CONFIG_HOME", "/some/config");
        ScopedVariable home("HOME", "/some/home");
        EXPECT_EQ(system.configHome(), "/some/config");
        EXPECT_EQ(system.homeFolder(), "/some/home");
        EXPECT_EQ(userSettingsFile(system), "/some/config/vorn/Option");
    }
    {
        ScopedVariable config("XDG_CONFIG_HOME", nullptr);
        ScopedVariable home("HOME", "/some/home");
        EXPECT_EQ(system.configHome(), "");
        EXPECT_EQ(userSettingsFile(system), "/some/home/.config/vorn/Option");
    }
    {
        // No usable HOME: the user's entry in the password database says where home is.
        ScopedVariable config("XDG_CONFIG_HOME", "relative");
        ScopedVariable home("HOME", "not/absolute");
        const std::string fromDatabase = system.homeFolder();
        EXPECT_TRUE(fromDatabase.starts_with('/')) << fromDatabase;
        // A home of "/" already ends in a slash, so the expected path is "/.config/vorn/Option"
        // and not one with two slashes.
        EXPECT_EQ(userSettingsFile(system),
                  fromDatabase + (fromDatabase == "/" ? "" : "/") + ".config/vorn/Option");
    }
}

// Hidden files, files without write permission, folders, pipes and links that lead to no plain
// file are all left out. A link to a plain file is listed under its own name.
TEST_F(PosixFiles, ListingKeepsOnlyPlainFilesSortedByBytes) {
    for (const char* name : {"a", "B", "c.bmp", "_x.bmp", "ro", ".hidden"})
        writeBytes(dir / name, "x");
    fs::permissions(dir / "ro",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "inner", "x");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_symlink("nothere", dir / "dangling");
    // These two links point at each other, so resolving either one fails; the listing must skip
    // them and carry on.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    fs::create_symlink("a", dir / "link");
    fs::create_symlink("sub", dir / "linkdir");

    // Byte order puts capitals before the underscore and that before small letters: B is 0x42, _
    // is 0x5F and a is 0x61.
    const std::vector<std::string> expected = {"B", "_x.bmp", "a", "c.bmp", "link"};
    EXPECT_EQ(listAll(at("*")), expected);
    EXPECT_EQ(listAll(backslashed(at("*"))), expected);
    EXPECT_EQ(listAll(at("*.bmp")), (std::vector<std::string>{"_x.bmp", "c.bmp"}));
    EXPECT_EQ(listAll(at("?")), (std::vector<std::string>{"B", "a"}));
    // The file in the subfolder turns up only when that folder is asked for; the listings above
    // don't descend.
    EXPECT_EQ(listAll(at("sub") + "\\*"), (std::vector<std::string>{"inner"}));
}

// An ordinary open of a pipe waits until somebody opens its other end. Nobody does here, so file
// services that opened it that way would hang this test rather than fail it.
TEST_F(PosixFiles, APipeOfThatNameReadsZeroAndLosesWrites) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    expectNothingToReadOrWrite(at("pipe"));
    EXPECT_EQ(readFileBytes(at("pipe").c_str(), 100), "");
}

TEST(PosixExecutableFolder, IsWhereTheProgramIs) {
    // With an empty override, executableFolder finds the real place instead of returning a folder
    // set by another test.
    overrideExecutableFolder("");
    const std::string real = executableFolder();
    EXPECT_TRUE(real.starts_with('/')) << real;
    // Relies on the test program being called platform_tests; renaming it means changing this line
    // too.
    EXPECT_TRUE(fs::exists(fs::path(real) / "platform_tests"));
}

// A save is a new file renamed over the old: a reader that opened the old one still reads
// it whole, the new one keeps the old mode and every byte after the new ones, no other file
// is left behind, and a link stays a link to the file saved.
TEST_F(PosixFiles, ASaveReplacesTheFileWhole) {
    const std::string tail = "tail of an older file";
    writeBytes(dir / "Option", "ABCDEFGH" + tail);
    ASSERT_EQ(chmod(at("Option").c_str(), 0640), 0);
    const int reader = open(at("Option").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    saveFileStart(at("Option"), "12345678");
    EXPECT_EQ(bytesOf(dir / "Option"), "12345678" + tail);
    char seen[8] = {};
    EXPECT_EQ(pread(reader, seen, 8, 0), 8);
    EXPECT_EQ(std::string(seen, 8), "ABCDEFGH");
    close(reader);
    struct stat info;
    ASSERT_EQ(stat(at("Option").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    fs::create_directory(dir / "kept");
    writeBytes(dir / "kept" / "Option", "abcdefgh");
    fs::create_symlink("kept/Option", dir / "Linked");
    saveFileStart(at("Linked"), "87654321");
    EXPECT_TRUE(fs::is_symlink(dir / "Linked"));
    EXPECT_EQ(bytesOf(dir / "kept" / "Option"), "87654321");

    saveFileStart(at("New"), "ijklmnop"); // missing: made
    EXPECT_EQ(bytesOf(dir / "New"), "ijklmnop");
}

// The disk takes 4 bytes of a file and no more (here a file size limit): the new file cannot
// be written whole, so the old one stays as it was, and nothing is left beside it.
TEST_F(PosixFiles, ASaveThatFailsAfterFourBytesChangesNothing) {
    writeBytes(dir / "Option", "ABCDEFGH");
    FileSizeLimit four(4);
    ASSERT_TRUE(four.set());
    saveFileStart(at("Option"), "12345678");
    four.lift();
    EXPECT_EQ(bytesOf(dir / "Option"), "ABCDEFGH");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
