#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What only an operating system can do for the file services. Every rule (what a listing
// keeps, how values are stored, where the settings file goes, how a picture is read) lives
// in the core and works through this; each system has one (platform/files/), and tests put
// fakes in its place.

// What the system says of one folder entry.
struct EntryAttributes {
    bool directory = false;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
};

// Called once for each entry of a folder, with its bare name.
using EntryVisitor = std::function<void(const char* name, const EntryAttributes& attributes)>;

enum class PathKind { Missing, File, Folder, Other };

struct File; // one open file, as the system keeps it

enum class Replacement {
    Done,
    CannotReplace, // nothing was done: the folder takes no new file, or path cannot be replaced
    Failed,        // the new file could not be written whole; path is as it was
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The entries of folder (never ""); none when it cannot be listed. In the order a
    // listing keeps: the system's own where it is stable (Windows), byte order of the names
    // where it is not (readdir's order differs between two copies of one folder, and a
    // saved position must keep naming one picture).
    virtual void forEachEntry(const std::string& folder, const EntryVisitor& each) = 0;
    // Writes the program's own path into buffer and returns its length, 0 when unknown; a
    // length of size or more means it did not fit.
    virtual std::size_t programPath(char* buffer, std::size_t size) = 0;
    // The characters that end a folder's name in that path.
    virtual const char* folderSeparators() const = 0;

    // For reading and writing, positioned at the start and created empty when missing; for
    // reading only when it cannot be written. A name that holds no file on a disk (a folder,
    // a pipe) opens with nothing to read or write. Null when it cannot be opened at all.
    virtual File* openFile(const std::string& path) = 0;
    // For reading, only a file on a disk; null for anything else.
    virtual File* openForReading(const std::string& path) = 0;
    virtual void closeFile(File* file) = 0;
    // The size of the file, 0 when unknown.
    virtual std::uint64_t sizeOf(File* file) = 0;
    // Moves to offset bytes from the start; false when it cannot.
    virtual bool seek(File* file, std::uint64_t offset) = 0;
    // Reads up to size bytes; fewer only at the end of the file or on an error.
    virtual std::size_t read(File* file, void* buffer, std::size_t size) = 0;
    // Writes all the bytes; a file that cannot be written loses them.
    virtual void write(File* file, const void* buffer, std::size_t size) = 0;

    // What path names, following links.
    virtual PathKind kindOf(const std::string& path) = 0;
    // Whether this process may write the file, or make entries in the folder.
    virtual bool canWrite(const std::string& path) = 0;
    // Where the user keeps settings, as the system names them: $XDG_CONFIG_HOME and the home
    // folder, "" when unset or unknown. Both "" where settings stay beside the program.
    virtual std::string configHome() = 0;
    virtual std::string homeFolder() = 0;
    // The user's roaming application-data folder, as the system's own call names it
    // (Windows); "" where there is none.
    virtual std::string roamingAppData() = 0;
    // Makes one folder; true when it is there afterwards.
    virtual bool makeFolder(const std::string& path) = 0;
    // Creates a file that did not exist, holding bytes; false when it cannot.
    virtual bool createFile(const std::string& path, const std::string& bytes) = 0;
    // Puts a file holding bytes in path's place in one step, so that every reader sees the
    // old file or the new one: written whole under a name of its own beside it, given the old
    // file's mode, then renamed over it (over a link's target, where path is a link).
    virtual Replacement replaceFile(const std::string& path, const std::string& bytes) = 0;
};
