#pragma once

// The portable rules of the file services, worked through a system's FileSystem.

#include "platform/core/file_system.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// Visits the entries of folder; none when it cannot be listed.
using EntrySource = std::function<void(const std::string& folder, const EntryVisitor& each)>;

// The same entries as source, in byte order of their names.
EntrySource inByteOrder(EntrySource source);

// Whether a file of that bare name opens by it: the file operations take "\" as "/", so a
// name holding either (which Linux allows for "\") would open another file or none.
bool opensAsListed(const char* name);

// The plain files of pattern's folder ("." when it names none) that its wildcard matches,
// as bare names in the order entriesOf gives them; names that do not open as listed are left
// out.
std::vector<std::string> plainFilesMatching(const std::string& pattern,
                                            const EntrySource& entriesOf);

// Writes a path into buffer and returns its length, 0 when there is none; a length of size
// or more means the path did not fit.
using PathSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// The folder of the path that pathInto gives, cut at the last of separators: "." when there
// is no path or no separator, "" for the root, so that appending "/name" still gives "/name".
std::string folderOfPath(const PathSource& pathInto, const char* separators);

// The program's folder: that of the path the system gives, cut at its separators.
std::string programFolder(FileSystem& system);

// The plain files that pattern names, listed through system.
std::vector<std::string> plainFilesMatching(const std::string& pattern, FileSystem& system);

// Little-endian signed 32-bit values in an open file; bytes past its end read as 0.
std::int32_t readInt32(FileSystem& system, File* file);
void writeInt32(FileSystem& system, File* file, std::int32_t value);

// The bytes of a whole file, at most maxBytes of them; empty when it cannot be read.
std::string readFileBytes(FileSystem& system, const std::string& path, std::size_t maxBytes);

// Files up to this size are saved whole (writeFileStart); a longer one is written in place.
inline constexpr std::size_t MaxFileReplaced = 1 << 20;

// Writes bytes at the start of the file at path (made when missing), keeping what follows
// them, so that every reader sees the old file or the new one: the whole new file replaces
// the old (FileSystem::replaceFile). A file that cannot be written is left as it is, and so
// is one that the replacement failed to write (a full disk); where only the replacing cannot
// be done (a folder that takes no new file) the bytes are written in place. Nothing is
// written when the file holds them already.
void writeFileStart(FileSystem& system, const std::string& path, const std::string& bytes);

// Where the settings file lives. B is "Option" beside the program; U is the user's own:
// on Windows %APPDATA%\VORN\Option, elsewhere $XDG_CONFIG_HOME/vorn/Option, or
// ~/.config/vorn/Option when that variable is unset, empty or not absolute.

// The installer puts this file beside the program: such a program keeps U whoever runs it.
inline constexpr const char* InstalledMarker = "installed.txt";

// Below /usr the system's packages (or an administrator's install to /usr/local) put the
// program: root can write there, but a file made there is every player's and outlives the
// package. Such a program keeps U whoever runs it, root too.
bool inSystemFolder(const std::string& folder);

// Paths this long or longer are refused by the system.
inline constexpr std::size_t MaxPathLength = 4096;

// U's path, "" when there is none (no absolute folder to put it in, or too long a path).
std::string userSettingsFile(FileSystem& system);

// B while it can be written (the program's folder is writable, or B is a writable file)
// and the program was not installed (by the installer, or in a system folder), else U, made at once
// with its folders, starting as a copy of B's 8 bytes when B exists. B again when U cannot be had,
// so that a read-only machine still reads its default.
std::string chooseSettingsFile(const std::string& programFolder, FileSystem& system);
