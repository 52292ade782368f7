#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The portable rules of the file services, and the little each OS layer does for them.

// What the OS says of one folder entry.
struct EntryAttributes {
    bool directory = false;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
};

// Only plain files are listed: folders, read-only, hidden and system entries are skipped.
bool isPlainFile(const EntryAttributes& entry);

// "*" matches any run of characters, "?" any one character; everything else matches itself.
bool matchesWildcard(const char* pattern, const char* name);

// Splits "folder\*.bmp" or "folder/*.bmp" at the last separator of either kind. The
// folder is "" when there is no separator, and the separator itself when it comes first.
void splitPattern(const std::string& pattern, std::string& folder, std::string& wildcard);

// Little-endian signed 32-bit values; bytes beyond available read as 0.
std::int32_t decodeInt32LE(const std::uint8_t* bytes, std::size_t available);
void encodeInt32LE(std::int32_t value, std::uint8_t out[4]);

// Called once for each entry of a folder, with its bare name.
using EntryVisitor = std::function<void(const char* name, const EntryAttributes& attributes)>;
// Visits the entries of folder; none when it cannot be listed.
using EntrySource = std::function<void(const std::string& folder, const EntryVisitor& each)>;

// The same entries as source, in byte order of their names.
EntrySource inByteOrder(EntrySource source);

// The plain files of pattern's folder ("." when it names none) that its wildcard matches,
// as bare names in the order entriesOf gives them.
std::vector<std::string> plainFilesMatching(const std::string& pattern,
                                            const EntrySource& entriesOf);

// Writes a path into buffer and returns its length, 0 when there is none; a length of size
// or more means the path did not fit.
using PathSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// The folder of the path that pathInto gives, cut at the last of separators: "." when there
// is no path or no separator, "" for the root, so that appending "/name" still gives "/name".
std::string folderOfPath(const PathSource& pathInto, const char* separators);

// Where the settings file lives. B is "Option" beside the program; U is the user's own,
// $XDG_CONFIG_HOME/vorn/Option, or ~/.config/vorn/Option when that variable is unset, empty
// or not absolute.

enum class PathKind { Missing, File, Folder, Other };

// What the choice asks of the system.
class SettingsPlaces {
  public:
    virtual ~SettingsPlaces() = default;
    // What path names, following links.
    virtual PathKind kindOf(const std::string& path) = 0;
    // Whether this process may write the file, or make entries in the folder.
    virtual bool canWrite(const std::string& path) = 0;
    // The environment variable's value, "" when unset.
    virtual std::string variable(const char* name) = 0;
    // The user's home folder, "" when unknown.
    virtual std::string homeFolder() = 0;
    // Makes one folder; true when it is there afterwards.
    virtual bool makeFolder(const std::string& path) = 0;
    // Creates a file that did not exist, holding bytes; false when it cannot.
    virtual bool createFile(const std::string& path, const std::string& bytes) = 0;
    // At most count bytes from the start of the file.
    virtual std::string readStart(const std::string& path, std::size_t count) = 0;
};

// Paths this long or longer are refused by the system.
inline constexpr std::size_t MaxPathLength = 4096;

// U's path, "" when there is none (no absolute folder to put it in, or too long a path).
std::string userSettingsFile(SettingsPlaces& system);

// B while it can be written (the program's folder is writable, or B is a writable file),
// else U, made at once with its folders, starting as a copy of B's 8 bytes when B exists.
// B again when U cannot be had, so that a read-only machine still reads its default.
std::string chooseSettingsFile(const std::string& programFolder, SettingsPlaces& system);

// What each OS layer supplies.

struct File;

// The entries of folder (never ""), in the order a listing gives them: the system's own
// where it is stable (Windows), byte order where it is not (readdir's order differs
// between two copies of one folder, and a saved position must keep naming one picture).
void forEachEntry(const std::string& folder, const EntryVisitor& each);
// The program's own path, as a PathSource.
std::size_t programPath(char* buffer, std::size_t size);
// The characters that end a folder's name in that path.
extern const char FolderSeparators[];

// Opens path for reading when it is a file on a disk; nullptr for anything else. Closed by
// closeFile.
File* openForReading(const char* path);
// The size of the file, 0 when unknown.
std::size_t sizeOf(File* file);
// Reads up to size bytes; fewer only at the end of the file or on an error.
std::size_t readBytes(File* file, void* buffer, std::size_t size);
// Writes all the bytes; a file that cannot be written loses them.
void writeBytes(File* file, const void* buffer, std::size_t size);
