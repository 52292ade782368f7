// The file services' rules: what a listing keeps, where the program's folder is, how values
// are stored, where the settings file goes. The system only answers what it alone knows.

#include "platform/core/files.h"

#include <algorithm>
#include <cstring>

bool isPlainFile(const EntryAttributes& entry) {
    return !entry.directory && !entry.readOnly && !entry.hidden && !entry.system;
}

// Greedy with one resume point: on a mismatch, the latest "*" takes one more character.
// Earlier stars never need revisiting, so the work stays within pattern length x name length.
bool matchesWildcard(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    const char* p = pattern;
    const char* n = name;
    const char* starAt = nullptr;
    const char* resumeName = nullptr;
    while (*n) {
        // Tested before the literal case, so a star in the pattern stays a wildcard even where the
        // name itself holds a star.
        if (*p == '*') {
            starAt = ++p;
            resumeName = n;
        } else if (*p && (*p == '?' || *p == *n)) {
            ++p;
            ++n;
        } else if (starAt) {
            // For "*.bmp" against "a.b.bmp", ".b" matches and then "m" meets "."; the star grows
            // until the rest is ".bmp", which matches to the end.
            p = starAt;
            n = ++resumeName;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // The name is used up, so anything left of the pattern has nothing to match: "a?" fails on
    // "a", while "a*" passes.
    return *p == '\0';
}

void splitPattern(const std::string& pattern, std::string& folder, std::string& wildcard) {
    const std::size_t cut = pattern.find_last_of("/\\");
    if (cut == std::string::npos) {
        folder.clear();
        wildcard = pattern;
        return;
    }
    // A lone leading separator is the root folder, not the current one.
    folder = pattern.substr(0, cut == 0 ? 1 : cut);
    // A pattern ending in a separator gives an empty wildcard, which matches no named entry.
    wildcard = pattern.substr(cut + 1);
}

std::int32_t decodeInt32LE(const std::uint8_t* bytes, std::size_t available) {
    if (!bytes) available = 0;
    std::uint32_t value = 0;
    // Bytes 34 12 (hex) with available 2 give 0x1234, or 4660; four bytes of FF give -1.
    for (std::size_t i = 0; i < 4 && i < available; ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void encodeInt32LE(std::int32_t value, std::uint8_t out[4]) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(bits >> (8 * i));
}

EntrySource inByteOrder(EntrySource source) {
    // The returned function owns source, so it can outlive this call. It holds the entries back
    // until source has finished, as sorting needs the whole list.
    return [source = std::move(source)](const std::string& folder, const EntryVisitor& each) {
        std::vector<std::pair<std::string, EntryAttributes>> entries;
        source(folder, [&](const char* name, const EntryAttributes& attributes) {
            entries.emplace_back(name, attributes);
        });
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [name, attributes] : entries) each(name.c_str(), attributes);
    };
}

bool opensAsListed(const char* name) {
    return std::strpbrk(name, "\\/") == nullptr;
}

std::vector<std::string> plainFilesMatching(const std::string& pattern,
                                            const EntrySource& entriesOf) {
    std::string folder, wildcard;
    splitPattern(pattern, folder, wildcard);
    std::vector<std::string> names;
    entriesOf(folder.empty() ? "." : folder,
              [&](const char* name, const EntryAttributes& attributes) {
                  if (isPlainFile(attributes) && opensAsListed(name) &&
                      matchesWildcard(wildcard.c_str(), name))
                      names.emplace_back(name);
              });
    return names;
}

std::string folderOfPath(const PathSource& pathInto, const char* separators) {
    std::vector<char> buffer(4096);
    for (;;) {
        const std::size_t length = pathInto(buffer.data(), buffer.size());
        if (length == 0) return ".";
        // A length equal to the size means the path did not fit, so only a smaller one is
        // accepted. Otherwise the buffer doubles from 4096 bytes, and the last try is at 1 MiB.
        if (length < buffer.size()) {
            const std::string path(buffer.data(), length);
            const std::size_t cut = path.find_last_of(separators);
            // With "/" as separator, "/games/vorn" gives "/games" and "/vorn" gives an empty
            // string.
            return cut == std::string::npos ? "." : path.substr(0, cut);
        }
        if (buffer.size() >= (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

std::string userSettingsFile(FileSystem& system) {
    if (std::string roaming = system.roamingAppData(); !roaming.empty()) {
        while (roaming.size() > 1 && (roaming.back() == '\\' || roaming.back() == '/'))
            roaming.pop_back();
        const std::string path = roaming + "\\VORN\\Option";
        return path.size() < MaxPathLength ? path : "";
    }
    std::string root = system.configHome();
    if (root.empty() || root[0] != '/') {
        const std::string home = system.homeFolder();
        if (home.empty() || home[0] != '/') return "";
        root = home + (home.back() == '/' ? ".config" : "/.config");
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string path = root + (root == "/" ? "vorn/Option" : "/vorn/Option");
    return path.size() < MaxPathLength ? path : "";
}

namespace {

// Makes every missing folder of path, from the top down. Nothing above the deepest folder
// that is there is asked about: a drive or a network share at the top need not answer.
bool makeFolders(const std::string& path, FileSystem& system) {
    const char* separators = system.folderSeparators();
    std::vector<std::string> missing;
    for (std::string folder = path;;) {
        const PathKind kind = system.kindOf(folder);
        if (kind == PathKind::Folder) break;
        if (kind != PathKind::Missing) return false;
        missing.push_back(folder);
        const std::size_t cut = folder.find_last_of(separators);
        if (cut == std::string::npos || cut == 0) break;
        folder.resize(cut);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        if (!system.makeFolder(*folder)) return false;
    return true;
}

} // namespace

bool inSystemFolder(const std::string& folder) {
    return folder == "/usr" || folder.compare(0, 5, "/usr/") == 0;
}

std::string chooseSettingsFile(const std::string& programFolder, FileSystem& system) {
    const std::string beside = programFolder + "/Option";
    const bool installed = inSystemFolder(programFolder) ||
                           system.kindOf(programFolder + "/" + InstalledMarker) == PathKind::File;
    if (!installed && (system.canWrite(programFolder.empty() ? "/" : programFolder) ||
                       (system.kindOf(beside) == PathKind::File && system.canWrite(beside))))
        return beside;
    const std::string own = userSettingsFile(system);
    if (own.empty()) return beside;
    switch (system.kindOf(own)) {
    case PathKind::File:
        return own;
    case PathKind::Missing: {
        if (!makeFolders(own.substr(0, own.find_last_of("/\\")), system)) return beside;
        // A machine's default beside the program carries over once.
        const std::string start = system.kindOf(beside) == PathKind::File
                                      ? readFileBytes(system, beside, 8)
                                      : std::string();
        return system.createFile(own, start) ? own : beside;
    }
    default:
        // Something else in its place is left alone.
        return beside;
    }
}

std::string programFolder(FileSystem& system) {
    return folderOfPath(
        [&](char* buffer, std::size_t size) { return system.programPath(buffer, size); },
        system.folderSeparators());
}

std::vector<std::string> plainFilesMatching(const std::string& pattern, FileSystem& system) {
    return plainFilesMatching(pattern, [&](const std::string& folder, const EntryVisitor& each) {
        system.forEachEntry(folder, each);
    });
}

std::int32_t readInt32(FileSystem& system, File* file) {
    std::uint8_t bytes[4] = {};
    // A null file counts as no bytes and gives 0, the same as a stored 0.
    return decodeInt32LE(bytes, file ? system.read(file, bytes, 4) : 0);
}

void writeInt32(FileSystem& system, File* file, std::int32_t value) {
    if (!file) return;
    std::uint8_t bytes[4];
    encodeInt32LE(value, bytes);
    system.write(file, bytes, 4);
}

std::string readFileBytes(FileSystem& system, const std::string& path, std::size_t maxBytes) {
    if (path.empty() || maxBytes == 0) return "";
    File* file = system.openForReading(path);
    if (!file) return "";
    std::string bytes;
    // The minimum is taken in 64 bits before narrowing. The reported size only guides the
    // allocation; the loop decides how much is read.
    bytes.reserve(std::size_t(std::min<std::uint64_t>(system.sizeOf(file), maxBytes)));
    char chunk[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const std::size_t got = system.read(file, chunk, want);
        bytes.append(chunk, got);
        // A short read is the end or an error; either way the bytes read so far are returned.
        if (got < want) break;
    }
    system.closeFile(file);
    return bytes;
}

namespace {

// The whole file, when it is a file that can be read to its end and is not too long to copy.
bool readWhole(FileSystem& system, const std::string& path, std::string& bytes) {
    File* file = system.openForReading(path);
    if (!file) return false;
    const std::uint64_t size = system.sizeOf(file);
    bool whole = size <= MaxFileReplaced;
    if (whole) {
        bytes.resize(std::size_t(size));
        whole = system.read(file, bytes.data(), bytes.size()) == bytes.size();
        // A file that grew since it was measured is not known whole.
        char more;
        whole = whole && system.read(file, &more, 1) == 0;
    }
    system.closeFile(file);
    return whole;
}

void writeInPlace(FileSystem& system, const std::string& path, const std::string& bytes) {
    File* file = system.openFile(path);
    if (!file) return;
    system.write(file, bytes.data(), bytes.size());
    system.closeFile(file);
}

} // namespace

void writeFileStart(FileSystem& system, const std::string& path, const std::string& bytes) {
    const PathKind kind = system.kindOf(path);
    if (kind == PathKind::File && !system.canWrite(path)) return;
    std::string old;
    if (kind == PathKind::Missing || (kind == PathKind::File && readWhole(system, path, old))) {
        std::string saved = bytes;
        if (old.size() > bytes.size()) saved.append(old, bytes.size());
        if (kind == PathKind::File && saved == old) return;
        if (system.replaceFile(path, saved) != Replacement::CannotReplace) return;
    }
    // No replacing here (a folder that takes no new file, a file too long to copy or not
    // read to its end, a folder or device of that name): as the file operations write.
    writeInPlace(system, path, bytes);
}
