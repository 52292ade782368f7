#include "platform/core/files.h"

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
        if (*p == '*') {
            starAt = ++p;
            resumeName = n;
        } else if (*p && (*p == '?' || *p == *n)) {
            ++p;
            ++n;
        } else if (starAt) {
            p = starAt;
            n = ++resumeName;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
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
    wildcard = pattern.substr(cut + 1);
}

std::int32_t decodeInt32LE(const std::uint8_t* bytes, std::size_t available) {
    if (!bytes) available = 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < available; ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void encodeInt32LE(std::int32_t value, std::uint8_t out[4]) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(bits >> (8 * i));
}
