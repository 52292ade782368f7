// Files and folders through Win32. The rules of what is listed and how values are stored
// live in the core; this file only asks the operating system.

#include "platform/core/files.h"
#include "platform/files.h"

#include "platform/win32/lean_windows.h"

#include <shlobj.h>

#include <algorithm>

struct File {
    HANDLE handle = INVALID_HANDLE_VALUE; // none: nothing to read or write
};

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
HANDLE openOnDisk(const std::string& path, DWORD access, DWORD creation) {
    // Shared for deleting too, so that a save may replace a file that is open.
    HANDLE handle =
        CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// The path as the "A" calls take it; when a character of it has no place in the system's
// code page, its short form, which has none of them; "" when neither serves.
std::string ansiPath(const wchar_t* wide) {
    const auto narrow = [](const wchar_t* path) -> std::string {
        char out[MAX_PATH * 2];
        BOOL lost = FALSE;
        const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, out,
                                               sizeof out, nullptr, &lost);
        return length > 0 && !lost ? std::string(out) : "";
    };
    if (std::string path = narrow(wide); !path.empty()) return path;
    wchar_t brief[MAX_PATH];
    const DWORD length = GetShortPathNameW(wide, brief, MAX_PATH);
    return length > 0 && length < MAX_PATH ? narrow(brief) : "";
}

File* fileOf(HANDLE handle) {
    File* file = new File;
    file->handle = handle;
    return file;
}

// A file on a disk takes all in one call.
void writeAll(HANDLE handle, const void* buffer, std::size_t size) {
    DWORD put = 0;
    WriteFile(handle, buffer, DWORD(std::min<std::size_t>(size, MAXDWORD)), &put, nullptr);
}

class Win32FileSystem : public FileSystem {
  public:
    // The system's own wildcards also match short 8.3 names and treat "*.*" and dots their
    // own way, so the folder is listed whole and the core's wildcard picks the names. The
    // order is the system's own: stable for a folder, and what the player sees in Explorer.
    void forEachEntry(const std::string& folder, const EntryVisitor& each) override {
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

    std::size_t programPath(char* buffer, std::size_t size) override {
        return GetModuleFileNameA(nullptr, buffer, DWORD(std::min<std::size_t>(size, MAXDWORD)));
    }

    const char* folderSeparators() const override { return "\\/"; }

    File* openFile(const std::string& path) override {
        const DWORD bits = GetFileAttributesA(path.c_str());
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
        return fileOf(handle);
    }

    File* openForReading(const std::string& path) override {
        HANDLE handle = openOnDisk(path, GENERIC_READ, OPEN_EXISTING);
        return handle == INVALID_HANDLE_VALUE ? nullptr : fileOf(handle);
    }

    void closeFile(File* file) override {
        if (file->handle != INVALID_HANDLE_VALUE) CloseHandle(file->handle);
        delete file;
    }

    std::uint64_t sizeOf(File* file) override {
        LARGE_INTEGER size;
        if (file->handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file->handle, &size) ||
            size.QuadPart < 0)
            return 0;
        return std::uint64_t(size.QuadPart);
    }

    bool seek(File* file, std::uint64_t offset) override {
        if (file->handle == INVALID_HANDLE_VALUE || offset > std::uint64_t(INT64_MAX)) return false;
        LARGE_INTEGER to;
        to.QuadPart = LONGLONG(offset);
        return SetFilePointerEx(file->handle, to, nullptr, FILE_BEGIN);
    }

    std::size_t read(File* file, void* buffer, std::size_t size) override {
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

    // A file opened read-only loses what is written.
    void write(File* file, const void* buffer, std::size_t size) override {
        if (file->handle != INVALID_HANDLE_VALUE) writeAll(file->handle, buffer, size);
    }

    PathKind kindOf(const std::string& path) override {
        const DWORD bits = GetFileAttributesA(path.c_str());
        if (bits == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                       ? PathKind::Missing
                       : PathKind::Other;
        }
        return bits & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File;
    }

    // The system checks the rights on a folder or file when it is opened for adding entries
    // or for writing, so it is opened so and nothing is written. A folder's read-only mark
    // means nothing to the system; a file's is asked first, since wine run by root writes
    // any file.
    bool canWrite(const std::string& path) override {
        const DWORD bits = GetFileAttributesA(path.c_str());
        if (bits == INVALID_FILE_ATTRIBUTES) return false;
        const bool folder = bits & FILE_ATTRIBUTE_DIRECTORY;
        if (!folder && (bits & FILE_ATTRIBUTE_READONLY)) return false;
        HANDLE handle =
            CreateFileA(path.c_str(), folder ? FILE_ADD_FILE : FILE_WRITE_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        CloseHandle(handle);
        return true;
    }

    // The environment's $XDG_CONFIG_HOME and $HOME, which wine hands over from its host,
    // name no Windows folder.
    std::string configHome() override { return ""; }
    std::string homeFolder() override { return ""; }

    // The shell's own answer, not %APPDATA%, which any parent process may have changed.
    std::string roamingAppData() override {
        wchar_t wide[MAX_PATH];
        if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, wide) != S_OK)
            return "";
        return ansiPath(wide);
    }

    bool makeFolder(const std::string& path) override {
        return CreateDirectoryA(path.c_str(), nullptr) || kindOf(path) == PathKind::Folder;
    }

    Replacement replaceFile(const std::string& path, const std::string& bytes) override {
        const DWORD bits = GetFileAttributesA(path.c_str());
        if (bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY))
            return Replacement::CannotReplace;
        const std::size_t cut = path.find_last_of("\\/");
        const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
        char name[MAX_PATH];
        if (GetTempFileNameA(folder.c_str(), "opt", 0, name) == 0)
            return Replacement::CannotReplace;
        HANDLE handle = openOnDisk(name, GENERIC_WRITE, TRUNCATE_EXISTING);
        DWORD put = 0;
        const bool written = handle != INVALID_HANDLE_VALUE && bytes.size() <= MAXDWORD &&
                             WriteFile(handle, bytes.data(), DWORD(bytes.size()), &put, nullptr) &&
                             put == bytes.size();
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        // The old file's marks, but for read-only, which a file we write never has.
        if (written && bits != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(name, bits & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                             FILE_ATTRIBUTE_ARCHIVE));
        if (!written) {
            DeleteFileA(name);
            return Replacement::Failed;
        }
        if (!MoveFileExA(name, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            // Held open by another without leave to replace it: in place, as before.
            DeleteFileA(name);
            return Replacement::CannotReplace;
        }
        return Replacement::Done;
    }

    bool createFile(const std::string& path, const std::string& bytes) override {
        HANDLE handle = openOnDisk(path, GENERIC_WRITE, CREATE_NEW);
        if (handle == INVALID_HANDLE_VALUE) return false;
        writeAll(handle, bytes.data(), bytes.size());
        CloseHandle(handle);
        return true;
    }
};

} // namespace

FileSystem& systemFileSystem() {
    static Win32FileSystem system;
    return system;
}
