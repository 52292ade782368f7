// The game's file services: the core's rules on the installed file system, and the one
// listing that listFiles starts and nextFile walks.

#include "platform/files.h"

#include "platform/core/files.h"
#include "platform/harness.h"

#include <vector>

namespace {

struct Listing {
    std::vector<std::string> names;
    std::size_t next = 0;
};

Listing& listing() {
    static Listing l;
    return l;
}

std::string& folderOverride() {
    static std::string folder;
    return folder;
}

FileSystem*& installed() {
    static FileSystem* system = nullptr;
    return system;
}

} // namespace

void installFileSystem(FileSystem* system) {
    installed() = system;
}

FileSystem& installedFileSystem() {
    return installed() ? *installed() : systemFileSystem();
}

std::string executableFolder() {
    if (!folderOverride().empty()) return folderOverride();
    return programFolder(installedFileSystem());
}

void overrideExecutableFolder(const std::string& folder) {
    folderOverride() = folder;
}

std::string listFiles(const char* pattern) {
    Listing& l = listing();
    l.names =
        pattern ? plainFilesMatching(pattern, installedFileSystem()) : std::vector<std::string>{};
    l.next = 0;
    return nextFile();
}

std::string nextFile() {
    Listing& l = listing();
    if (l.next >= l.names.size()) return "";
    return l.names[l.next++];
}

std::string settingsFilePath() {
    return chooseSettingsFile(executableFolder(), installedFileSystem());
}

FileHandle openFile(const char* path) {
    if (!path || !*path) return nullptr;
    return installedFileSystem().openFile(path);
}

std::int32_t readInt32(FileHandle file) {
    return readInt32(installedFileSystem(), file);
}

void writeInt32(FileHandle file, std::int32_t value) {
    writeInt32(installedFileSystem(), file, value);
}

void closeFile(FileHandle file) {
    if (file) installedFileSystem().closeFile(file);
}

std::string readFileBytes(const char* path, std::size_t maxBytes) {
    return path ? readFileBytes(installedFileSystem(), path, maxBytes) : "";
}
