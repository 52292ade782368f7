#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The portable rules of the file services; the OS layer does the rest.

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
