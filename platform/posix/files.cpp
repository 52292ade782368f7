// Files and folders through POSIX. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct File {
    int fd = -1; // -1: nothing to read or write, as for a folder or a pipe of that name
};

namespace {

std::string forwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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

// Entries that cannot be stat'ed (dangling links, link loops) are not files we can read.
bool statAttributes(const std::string& path, const char* name, EntryAttributes& entry) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    entry.directory = S_ISDIR(info.st_mode);
    entry.hidden = name[0] == '.';
    entry.readOnly = (info.st_mode & S_IWUSR) == 0;
    entry.system = !entry.directory && !S_ISREG(info.st_mode);
    return true;
}

std::vector<std::string> plainFilesIn(const std::string& folder, const std::string& wildcard) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' || !matchesWildcard(wildcard.c_str(), name)) continue;
        EntryAttributes attributes;
        if (statAttributes(prefix + name, name, attributes) && isPlainFile(attributes))
            names.emplace_back(name);
    }
    closedir(dir);
    // Directory order is arbitrary here; by name is what Windows gives on its own disks.
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t readFully(int fd, void* buffer, std::size_t size) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, out + done, size - done);
        if (got > 0) {
            done += std::size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of file or an error: what is missing reads as 0
        }
    }
    return done;
}

void writeFully(int fd, const void* buffer, std::size_t size) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, in + done, size - done);
        if (put > 0) {
            done += std::size_t(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            return; // a file that cannot be written loses the write
        }
    }
}

// Non-blocking, so that a pipe or device of that name cannot stall the open; only regular
// files are kept.
int openRegular(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -2;
    }
    return fd;
}

} // namespace

std::string executableFolder() {
    if (!folderOverride().empty()) return folderOverride();
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return ".";
        if (std::size_t(length) < buffer.size()) {
            const std::string path(buffer.data(), std::size_t(length));
            const std::size_t cut = path.rfind('/');
            // The root folder is "" so that appending "/name" still gives "/name".
            return cut == std::string::npos ? "." : path.substr(0, cut);
        }
        if (buffer.size() >= (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

void overrideExecutableFolder(const std::string& folder) {
    folderOverride() = folder;
}

std::string listFiles(const char* pattern) {
    Listing& l = listing();
    l.names.clear();
    l.next = 0;
    if (!pattern) return "";
    std::string folder, wildcard;
    splitPattern(pattern, folder, wildcard);
    folder = forwardSlashes(folder);
    l.names = plainFilesIn(folder.empty() ? "." : folder, wildcard);
    return nextFile();
}

std::string nextFile() {
    Listing& l = listing();
    if (l.next >= l.names.size()) return "";
    return l.names[l.next++];
}

FileHandle openFile(const char* path) {
    if (!path || !*path) return nullptr;
    const std::string name = forwardSlashes(path);
    int fd = openRegular(name, O_RDWR | O_CREAT);
    if (fd == -1) fd = openRegular(name, O_RDONLY);
    if (fd == -1) return nullptr;
    File* file = new File;
    file->fd = fd < 0 ? -1 : fd;
    if (file->fd >= 0) {
        // Regular files never block; clear the flag anyway so reads behave plainly.
        fcntl(file->fd, F_SETFL, fcntl(file->fd, F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

std::int32_t readInt32(FileHandle file) {
    std::uint8_t bytes[4] = {};
    const std::size_t got = file && file->fd >= 0 ? readFully(file->fd, bytes, 4) : 0;
    return decodeInt32LE(bytes, got);
}

void writeInt32(FileHandle file, std::int32_t value) {
    if (!file || file->fd < 0) return;
    std::uint8_t bytes[4];
    encodeInt32LE(value, bytes);
    writeFully(file->fd, bytes, 4);
}

void closeFile(FileHandle file) {
    if (!file) return;
    if (file->fd >= 0) close(file->fd);
    delete file;
}

std::string readFileBytes(const char* path, std::size_t maxBytes) {
    if (!path || !*path || maxBytes == 0) return "";
    const int fd = openRegular(forwardSlashes(path), O_RDONLY);
    if (fd < 0) return "";
    std::string bytes;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(std::min<std::size_t>(std::size_t(info.st_size), maxBytes));
    char chunk[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const std::size_t got = readFully(fd, chunk, want);
        bytes.append(chunk, got);
        if (got < want) break;
    }
    close(fd);
    return bytes;
}
