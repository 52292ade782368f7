// Files and folders through POSIX. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct File {
    int fd = -1; // -1: nothing to read or write, as for a folder or a pipe of that name
};

const char FolderSeparators[] = "/";

namespace {

std::string forwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool statAttributes(const std::string& path, const char* name, EntryAttributes& entry) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    entry.directory = S_ISDIR(info.st_mode);
    entry.hidden = name[0] == '.';
    entry.readOnly = (info.st_mode & S_IWUSR) == 0;
    entry.system = !entry.directory && !S_ISREG(info.st_mode);
    return true;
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

class PosixSettingsPlaces : public SettingsPlaces {
  public:
    PathKind kindOf(const std::string& path) override {
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            return errno == ENOENT ? PathKind::Missing : PathKind::Other;
        if (S_ISREG(info.st_mode)) return PathKind::File;
        return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
    }
    // The effective user's rights, as an open would see them; a read-only mount says no too.
    bool canWrite(const std::string& path) override {
        return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    }
    std::string variable(const char* name) override {
        const char* value = std::getenv(name);
        return value ? value : "";
    }
    std::string homeFolder() override {
        if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
        std::vector<char> buffer(16384);
        passwd entry;
        passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
            !found->pw_dir)
            return "";
        return found->pw_dir;
    }
    bool makeFolder(const std::string& path) override {
        // Settings are the user's own business: no one else may look in.
        return mkdir(path.c_str(), 0700) == 0 || kindOf(path) == PathKind::Folder;
    }
    bool createFile(const std::string& path, const std::string& bytes) override {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        File file;
        file.fd = fd;
        writeBytes(&file, bytes.data(), bytes.size());
        close(fd);
        return true;
    }
    std::string readStart(const std::string& path, std::size_t count) override {
        return readFileBytes(path.c_str(), count);
    }
};

// readdir's own order.
void readEntries(const std::string& folder, const EntryVisitor& each) {
    const std::string path = forwardSlashes(folder);
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    const std::string prefix = path.back() == '/' ? path : path + "/";
    while (const dirent* entry = readdir(dir)) {
        // Entries that cannot be stat'ed (dangling links, link loops) are not files we can
        // read, so they are not shown at all.
        EntryAttributes attributes;
        if (statAttributes(prefix + entry->d_name, entry->d_name, attributes))
            each(entry->d_name, attributes);
    }
    closedir(dir);
}

} // namespace

std::string settingsFilePath() {
    PosixSettingsPlaces system;
    return chooseSettingsFile(executableFolder(), system);
}

void forEachEntry(const std::string& folder, const EntryVisitor& each) {
    inByteOrder(readEntries)(folder, each);
}

std::size_t programPath(char* buffer, std::size_t size) {
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    return length < 0 ? 0 : std::size_t(length);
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

File* openForReading(const char* path) {
    const int fd = openRegular(forwardSlashes(path), O_RDONLY);
    if (fd < 0) return nullptr;
    File* file = new File;
    file->fd = fd;
    return file;
}

void closeFile(FileHandle file) {
    if (!file) return;
    if (file->fd >= 0) close(file->fd);
    delete file;
}

std::size_t sizeOf(File* file) {
    struct stat info;
    if (file->fd < 0 || fstat(file->fd, &info) != 0 || info.st_size < 0) return 0;
    return std::size_t(info.st_size);
}

std::size_t readBytes(File* file, void* buffer, std::size_t size) {
    if (file->fd < 0) return 0;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file->fd, out + done, size - done);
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

void writeBytes(File* file, const void* buffer, std::size_t size) {
    if (file->fd < 0) return;
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(file->fd, in + done, size - done);
        if (put > 0) {
            done += std::size_t(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}
