// The file services on Win32: what a folder listing makes of the system's marks and short
// names, how a file marked read-only is opened, and where the program is. What every system
// does alike is checked in platform/files_test.cpp, which runs here too.

#include "platform/core/files.h"
#include "platform/file_fixture.h"
#include "platform/harness.h"
#include "platform/platform.h"

#include "platform/win32/lean_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

using namespace filetest;

namespace {

void mark(const fs::path& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesA(path.string().c_str(), attributes)) << path;
}

class Win32Files : public ScratchFolder {
  protected:
    // Read-only files would survive remove_all on the next run.
    void clear() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
            SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
};

// The plain files of folder as FindFirstFile and FindNextFile give them, whose order the
// listing must keep.
std::vector<std::string> systemListing(const fs::path& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.string() + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    const DWORD marks = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                        FILE_ATTRIBUTE_SYSTEM;
    do {
        if (!(found.dwFileAttributes & marks)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::vector<std::string> only(std::vector<std::string> names, bool (*keep)(const std::string&)) {
    std::erase_if(names, [&](const std::string& name) { return !keep(name); });
    return names;
}

} // namespace

TEST_F(Win32Files, ListingKeepsOnlyPlainFilesInTheSystemsOrder) {
    // Created out of byte order, so a listing sorted by us would not pass for the system's.
    for (const char* name : {"c.bmp", "a", "ro", "B", "hid", "sys", "_x.bmp", "a.bmpx", "d.bmp"})
        writeBytes(dir / name, "x");
    mark(dir / "ro", FILE_ATTRIBUTE_READONLY);
    mark(dir / "hid", FILE_ATTRIBUTE_HIDDEN);
    mark(dir / "sys", FILE_ATTRIBUTE_SYSTEM);
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "inner", "x");

    const std::vector<std::string> system = systemListing(dir);
    ASSERT_EQ(system.size(), 6u);
    EXPECT_EQ(listAll(at("*")), system);
    EXPECT_EQ(listAll(dir.generic_string() + "/*"), system);
    // Our wildcard, not the system's, which lets "*.bmp" match "a.bmpx" by its short name.
    EXPECT_EQ(listAll(at("*.bmp")),
              only(system, [](const std::string& name) { return name.ends_with(".bmp"); }));
    EXPECT_EQ(listAll(at("?")),
              only(system, [](const std::string& name) { return name.size() == 1; }));
    EXPECT_EQ(listAll(at("sub") + "/*"), (std::vector<std::string>{"inner"}));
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

TEST(Win32Devices, ADeviceNameIsNoFileOfOurs) {
    EXPECT_EQ(readFileBytes("CON", 100), "");
}

TEST_F(Win32Files, TheUsersFolderIsTheShellsNotTheEnvironments) {
    // Wine hands its host's variables over, and any parent may change %APPDATA%.
    _putenv_s("XDG_CONFIG_HOME", dir.string().c_str());
    _putenv_s("HOME", dir.string().c_str());
    _putenv_s("APPDATA", dir.string().c_str());
    FileSystem& system = systemFileSystem();
    EXPECT_EQ(system.configHome(), "");
    EXPECT_EQ(system.homeFolder(), "");
    const std::string roaming = system.roamingAppData();
    EXPECT_NE(roaming, dir.string());
    EXPECT_EQ(system.kindOf(roaming), PathKind::Folder) << roaming;
    EXPECT_EQ(userSettingsFile(system), roaming + "\\VORN\\Option");
    _putenv_s("XDG_CONFIG_HOME", "");
    _putenv_s("HOME", "");
    _putenv_s("APPDATA", roaming.c_str());
}

TEST_F(Win32Files, WhatCanBeWritten) {
    writeBytes(dir / "plain", "x");
    writeBytes(dir / "ro", "x");
    mark(dir / "ro", FILE_ATTRIBUTE_READONLY);
    fs::create_directory(dir / "marked");
    mark(dir / "marked", FILE_ATTRIBUTE_READONLY);
    const struct {
        const char* name;
        bool writable;
    } cases[] = {{"", true}, {"plain", true}, {"ro", false}, {"marked", true}, {"missing", false}};
    FileSystem& system = systemFileSystem();
    for (const auto& c : cases) {
        EXPECT_EQ(system.canWrite(*c.name ? at(c.name) : dir.string()), c.writable) << c.name;
    }
    // Asking wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(Win32Files, AProgramFolderThatCanBeWrittenKeepsItsOption) {
    FileSystem& system = systemFileSystem();
    EXPECT_EQ(chooseSettingsFile(dir.string(), system), dir.string() + "/Option");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(Win32ExecutableFolder, IsWhereTheProgramIs) {
    overrideExecutableFolder("");
    const std::string real = executableFolder();
    ASSERT_GE(real.size(), 3u);
    EXPECT_EQ(real[1], ':'); // a drive path
    EXPECT_NE(real.back(), '\\');
    EXPECT_TRUE(fs::exists(fs::path(real) / "win32_tests.exe"));
}

// A save is a new file moved over the old: the bytes after the new ones and the hidden mark
// stay, a handle of ours open on the old file does not stop it, and nothing is left beside.
TEST_F(Win32Files, ASaveReplacesTheFileWhole) {
    writeBytes(dir / "Option", "ABCDEFGHtail");
    ASSERT_TRUE(SetFileAttributesA(at("Option").c_str(), FILE_ATTRIBUTE_HIDDEN));
    FileHandle reader = openFile(at("Option").c_str());
    ASSERT_NE(reader, nullptr);
    saveFileStart(at("Option"), "12345678");
    closeFile(reader);
    EXPECT_EQ(bytesOf(dir / "Option"), "12345678tail");
    EXPECT_TRUE(GetFileAttributesA(at("Option").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Option"});
}
