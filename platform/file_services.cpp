// The game's file services: the core's rules on the installed file system, the one listing
// that listFiles starts and nextFile walks, and pictures loaded from BMP files.

#include "platform/files.h"

#include "platform/core/bmp.h"
#include "platform/core/files.h"
#include "platform/core/pages.h"
#include "platform/harness.h"

#include <vector>

namespace {

// Services that touch files look up the installed file system at the moment of the call, then pass
// it to the core or call it directly. A handle therefore has to be read, written and closed while
// the system that opened it is still installed. The listing, the folder override and the installed
// pointer live in function-local statics, made on first use.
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

// Gives a reference, so installFileSystem can assign through it.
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
    // The names are gathered whole, so installing another file system does not alter a walk under
    // way.
    l.names =
        pattern ? plainFilesMatching(pattern, installedFileSystem()) : std::vector<std::string>{};
    l.next = 0;
    return nextFile();
}

std::string nextFile() {
    Listing& l = listing();
    // next stays at the end, so further calls keep giving "" until listFiles runs again.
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
    // Two arguments select the core's overload, not this function.
    return readInt32(installedFileSystem(), file);
}

void writeInt32(FileHandle file, std::int32_t value) {
    writeInt32(installedFileSystem(), file, value);
}

void closeFile(FileHandle file) {
    if (file) installedFileSystem().closeFile(file);
}

void saveFileStart(const std::string& path, const std::string& bytes) {
    if (!path.empty()) writeFileStart(installedFileSystem(), path, bytes);
}

std::string readFileBytes(const char* path, std::size_t maxBytes) {
    return path ? readFileBytes(installedFileSystem(), path, maxBytes) : "";
}

namespace {

// A picture file read in pieces through the file system; a piece that follows the last one
// read needs no seek.
class FileBmpSource : public BmpSource {
  public:
    FileBmpSource(FileSystem& system, File* file)
        : system(system), file(file), bytes(system.sizeOf(file)) {}
    std::uint64_t size() override { return bytes; }
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t count) override {
        if (offset != position && !system.seek(file, offset)) {
            position = Unknown;
            return 0;
        }
        const std::size_t got = system.read(file, out, count);
        position = got == count ? offset + got : Unknown;
        return got;
    }

  private:
    static constexpr std::uint64_t Unknown = ~std::uint64_t(0);
    FileSystem& system;
    File* file;
    std::uint64_t bytes;
    std::uint64_t position = 0; // where the file stands, as opened
};

enum class Loaded { NoFile, NotAPicture, Picture };

// NoFile also for a file with nothing in it.
Loaded loadOpened(const char* path, Image image) {
    if (!path || !*path) return Loaded::NoFile;
    FileSystem& system = installedFileSystem();
    File* file = system.openForReading(path);
    if (!file) return Loaded::NoFile;
    FileBmpSource source(system, file);
    Loaded result = source.size() == 0 ? Loaded::NoFile : Loaded::NotAPicture;
    // A file that ends early still leaves the rows read before the end.
    if (image && decodeBmp(source, *image, [&] { beforeImageChange(*image); })) {
        markChanged(*image);
        result = Loaded::Picture;
    }
    system.closeFile(file);
    return result;
}

} // namespace

bool loadBmp(const char* path, Image image) {
    return image && loadOpened(path, image) == Loaded::Picture;
}

bool loadBmpIfPresent(const char* path, Image image) {
    return loadOpened(path, image) != Loaded::NoFile;
}
