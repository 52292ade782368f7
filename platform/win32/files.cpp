// Files and folders through Win32. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/platform.h"

#include "winapi.h"

#include <algorithm>

struct File {
    HANDLE handle = INVALID_HANDLE_VALUE; // none: nothing to read or write
};

const char FolderSeparators[] = "\\/";

namespace {

EntryAttributes attributesOf(DWORD bits) {
    EntryAttributes entry;
    entry.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.readOnly = (bits & FILE_ATTRIBUTE_READONLY) != 0;
    entry.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
    return entry;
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

} // namespace

// The system's own wildcards also match short 8.3 names and treat "*.*" and dots their
// own way, so the folder is listed whole and the core's wildcard picks the names.
void forEachEntry(const std::string& folder, const EntryVisitor& each) {
    const char last = folder.back();
    const std::string all =
        last == '/' || last == '\\' || last == ':' ? folder + "*" : folder + "\\*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(all.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        each(found.cFileName, attributesOf(found.dwFileAttributes));
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Windows keeps the settings beside the program, always.
std::string settingsFilePath() {
    return executableFolder() + "/Option";
}

std::size_t programPath(char* buffer, std::size_t size) {
    return GetModuleFileNameA(nullptr, buffer, DWORD(std::min<std::size_t>(size, MAXDWORD)));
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

File* openForReading(const char* path) {
    HANDLE handle = openOnDisk(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    File* file = new File;
    file->handle = handle;
    return file;
}

void closeFile(FileHandle file) {
    if (!file) return;
    if (file->handle != INVALID_HANDLE_VALUE) CloseHandle(file->handle);
    delete file;
}

std::size_t sizeOf(File* file) {
    LARGE_INTEGER size;
    if (file->handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file->handle, &size) ||
        size.QuadPart < 0)
        return 0;
    return std::size_t(size.QuadPart);
}

std::size_t readBytes(File* file, void* buffer, std::size_t size) {
    if (file->handle == INVALID_HANDLE_VALUE) return 0;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const DWORD want = DWORD(std::min<std::size_t>(size - done, 1u << 30));
        if (!ReadFile(file->handle, out + done, want, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

// A file opened read-only loses what is written; a file on a disk takes all in one call.
void writeBytes(File* file, const void* buffer, std::size_t size) {
    if (file->handle == INVALID_HANDLE_VALUE) return;
    DWORD put = 0;
    WriteFile(file->handle, buffer, DWORD(std::min<std::size_t>(size, MAXDWORD)), &put, nullptr);
}
