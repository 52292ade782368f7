// Files and folders through POSIX. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// Repeats a read or write that did part of its work or was interrupted, until all is done,
// the end of the file or an error; returns how much was done.
template <typename Step> std::size_t whole(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    return done;
}

std::size_t writeAll(int fd, const void* buffer, std::size_t size) {
    const auto* in = static_cast<const char*>(buffer);
    return whole(size, [&](std::size_t done) { return ::write(fd, in + done, size - done); });
}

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

File* fileOf(int fd) {
    File* file = new File;
    file->fd = fd;
    return file;
}

class PosixFileSystem : public FileSystem {
  public:
    void forEachEntry(const std::string& folder, const EntryVisitor& each) override {
        inByteOrder(readEntries)(folder, each);
    }

    std::size_t programPath(char* buffer, std::size_t size) override {
        const ssize_t length = readlink("/proc/self/exe", buffer, size);
        return length < 0 ? 0 : std::size_t(length);
    }

    const char* folderSeparators() const override { return "/"; }

    File* openFile(const std::string& path) override {
        const std::string name = forwardSlashes(path);
        int fd = openRegular(name, O_RDWR | O_CREAT);
        if (fd == -1) fd = openRegular(name, O_RDONLY);
        if (fd == -1) return nullptr;
        // Regular files never block; clear the flag anyway so reads behave plainly.
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fileOf(fd < 0 ? -1 : fd);
    }

    File* openForReading(const std::string& path) override {
        const int fd = openRegular(forwardSlashes(path), O_RDONLY);
        return fd < 0 ? nullptr : fileOf(fd);
    }

    void closeFile(File* file) override {
        if (file->fd >= 0) close(file->fd);
        delete file;
    }

    std::uint64_t sizeOf(File* file) override {
        struct stat info;
        if (file->fd < 0 || fstat(file->fd, &info) != 0 || info.st_size < 0) return 0;
        return std::uint64_t(info.st_size);
    }

    bool seek(File* file, std::uint64_t offset) override {
        if (file->fd < 0 || offset > std::uint64_t(INT64_MAX)) return false;
        return lseek(file->fd, off_t(offset), SEEK_SET) == off_t(offset);
    }

    // What is missing at the end or after an error reads as 0 to the callers.
    std::size_t read(File* file, void* buffer, std::size_t size) override {
        if (file->fd < 0) return 0;
        auto* out = static_cast<char*>(buffer);
        return whole(size,
                     [&](std::size_t done) { return ::read(file->fd, out + done, size - done); });
    }

    void write(File* file, const void* buffer, std::size_t size) override {
        if (file->fd >= 0) writeAll(file->fd, buffer, size);
    }

    PathKind kindOf(const std::string& path) override {
        struct stat info;
        if (stat(forwardSlashes(path).c_str(), &info) != 0)
            return errno == ENOENT ? PathKind::Missing : PathKind::Other;
        if (S_ISREG(info.st_mode)) return PathKind::File;
        return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
    }

    // The effective user's rights, as an open would see them; a read-only mount says no too.
    bool canWrite(const std::string& path) override {
        return faccessat(AT_FDCWD, forwardSlashes(path).c_str(), W_OK, AT_EACCESS) == 0;
    }

    std::string configHome() override {
        const char* value = std::getenv("XDG_CONFIG_HOME");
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

    std::string roamingAppData() override { return ""; }

    bool makeFolder(const std::string& path) override {
        // Settings are the user's own business: no one else may look in.
        return mkdir(forwardSlashes(path).c_str(), 0700) == 0 || kindOf(path) == PathKind::Folder;
    }

    Replacement replaceFile(const std::string& path, const std::string& bytes) override {
        std::string target = forwardSlashes(path);
        // A link stays, and the file it names is replaced; a link to nothing is left to the
        // file operations, which write through it as they can.
        struct stat link;
        if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            char* real = realpath(target.c_str(), nullptr);
            if (!real) return Replacement::CannotReplace;
            target = real;
            std::free(real);
        }
        struct stat old;
        const bool existed = stat(target.c_str(), &old) == 0;
        if (existed && !S_ISREG(old.st_mode)) return Replacement::CannotReplace;
        const std::size_t cut = target.rfind('/');
        std::string name = cut == std::string::npos ? "." + target + ".XXXXXX"
                                                    : target.substr(0, cut + 1) + "." +
                                                          target.substr(cut + 1) + ".XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return Replacement::CannotReplace;
        // The old file's mode and, where we may, its owner (root saving a player's file); a
        // new file the mode it would get.
        if (existed) {
            const int owned = fchown(fd, old.st_uid, old.st_gid);
            static_cast<void>(owned);
            fchmod(fd, old.st_mode & 07777);
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0644 & ~mask);
        }
        const bool written = writeAll(fd, bytes.data(), bytes.size()) == bytes.size();
        if (close(fd) != 0 || !written) {
            unlink(name.c_str());
            return Replacement::Failed;
        }
        // Refused (a sticky folder, the file another's): in place, as the file operations write.
        if (rename(name.c_str(), target.c_str()) != 0) {
            unlink(name.c_str());
            return Replacement::CannotReplace;
        }
        return Replacement::Done;
    }

    bool createFile(const std::string& path, const std::string& bytes) override {
        const int fd =
            open(forwardSlashes(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        writeAll(fd, bytes.data(), bytes.size());
        close(fd);
        return true;
    }
};

} // namespace

FileSystem& systemFileSystem() {
    static PosixFileSystem system;
    return system;
}
