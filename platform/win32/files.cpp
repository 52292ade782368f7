// Files and folders through Win32. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/platform.h"

#include "winapi.h"

#include <algorithm>
#include <vector>

struct File {
    HANDLE handle = INVALID_HANDLE_VALUE; // none: nothing to read or write
};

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

EntryAttributes attributesOf(DWORD bits) {
    EntryAttributes entry;
    entry.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.readOnly = (bits & FILE_ATTRIBUTE_READONLY) != 0;
    entry.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
    return entry;
}

// The system's own wildcards also match short 8.3 names and treat "*.*" and dots their
// own way, so the folder is listed whole and our wildcard rule picks the names.
std::vector<std::string> plainFilesIn(const std::string& folder, const std::string& wildcard) {
    std::vector<std::string> names;
    const char last = folder.back();
    const std::string all =
        last == '/' || last == '\\' || last == ':' ? folder + "*" : folder + "\\*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(all.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (isPlainFile(attributesOf(found.dwFileAttributes)) &&
            matchesWildcard(wildcard.c_str(), found.cFileName))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // NTFS lists in its own case-folded order and FAT in creation order; byte order is
    // the same on every disk and every system.
    std::sort(names.begin(), names.end());
    return names;
}

// Only files on a disk: a device or pipe of that name could block or never end.
HANDLE openOnDisk(const char* path, DWORD access, DWORD creation) {
    HANDLE handle = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

std::size_t readFully(HANDLE handle, void* buffer, std::size_t size) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const DWORD want = DWORD(std::min<std::size_t>(size - done, 1u << 30));
        if (!ReadFile(handle, out + done, want, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

} // namespace

std::string executableFolder() {
    if (!folderOverride().empty()) return folderOverride();
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return ".";
        // A full buffer means the path was cut short.
        if (length < buffer.size()) {
            const std::string path(buffer.data(), length);
            const std::size_t cut = path.find_last_of("\\/");
            return cut == std::string::npos ? "." : path.substr(0, cut);
        }
        if (buffer.size() >= (1u << 16)) return ".";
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
    const DWORD bits = GetFileAttributesA(path);
    const bool exists = bits != INVALID_FILE_ATTRIBUTES;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Windows never writes a file marked read-only, but wine run by root would: the mark
    // is asked first.
    if (!exists || !(bits & FILE_ATTRIBUTE_READONLY))
        handle = openOnDisk(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) handle = openOnDisk(path, GENERIC_READ, OPEN_EXISTING);
    // A folder of that name: there, but nothing to read or write.
    if (handle == INVALID_HANDLE_VALUE && !(exists && (bits & FILE_ATTRIBUTE_DIRECTORY)))
        return nullptr;
    File* file = new File;
    file->handle = handle;
    return file;
}

std::int32_t readInt32(FileHandle file) {
    std::uint8_t bytes[4] = {};
    const std::size_t got =
        file && file->handle != INVALID_HANDLE_VALUE ? readFully(file->handle, bytes, 4) : 0;
    return decodeInt32LE(bytes, got);
}

void writeInt32(FileHandle file, std::int32_t value) {
    if (!file || file->handle == INVALID_HANDLE_VALUE) return;
    std::uint8_t bytes[4];
    encodeInt32LE(value, bytes);
    DWORD put = 0;
    WriteFile(file->handle, bytes, 4, &put, nullptr); // a file opened read-only loses it
}

void closeFile(FileHandle file) {
    if (!file) return;
    if (file->handle != INVALID_HANDLE_VALUE) CloseHandle(file->handle);
    delete file;
}

std::string readFileBytes(const char* path, std::size_t maxBytes) {
    if (!path || !*path || maxBytes == 0) return "";
    HANDLE handle = openOnDisk(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return "";
    std::string bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(handle, &size) && size.QuadPart > 0)
        bytes.reserve(std::min<std::size_t>(std::size_t(size.QuadPart), maxBytes));
    char chunk[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const std::size_t got = readFully(handle, chunk, want);
        bytes.append(chunk, got);
        if (got < want) break;
    }
    CloseHandle(handle);
    return bytes;
}
