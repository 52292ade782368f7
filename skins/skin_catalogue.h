#pragma once

#include "platform/core/image.h"

#include <cstdint>

// The exchangeable background and field pictures found beside the executable, the
// current choice of each, and the small file that keeps that choice across runs.

inline constexpr std::int32_t MaxSkins = 11;
inline constexpr std::int32_t MaxSkinNameLength = 64;

// A file name of at most 64 characters; every byte after the terminator is zero.
struct SkinName {
    char text[MaxSkinNameLength + 1];
};

struct SkinCatalogue {
    SkinName backgroundNames[MaxSkins];
    SkinName fieldNames[MaxSkins];
    std::int32_t backgroundCount;
    std::int32_t fieldCount;
    // Not kept inside the lists: they come unchecked from the settings file, and an index
    // that names no entry simply selects no picture.
    std::int32_t backgroundIndex;
    std::int32_t fieldIndex;
};

enum SkinList : std::int32_t { Backgrounds, Fields };

enum SkinRequest : std::int32_t {
    PreviousBackground,
    NextBackground,
    PreviousField,
    NextField,
    ReloadBackground,
    ReloadField
};

// Zeroes everything, lists the field folder, then the background folder, then reads the
// settings file. Loads no picture.
void initSkinCatalogue(SkinCatalogue& catalogue);
// Fills one list from its folder, in listing order, keeping at most MaxSkins names.
void listSkinFolder(SkinCatalogue& catalogue, SkinList which);
// Stores name in entry, cut to 64 characters.
void setSkinName(SkinName& entry, const char* name);
// Steps or reloads one selection. slot is the picture slot of that list; a step replaces
// it by a fresh image before loading. Every reload is written to the settings file.
void selectSkin(SkinCatalogue& catalogue, SkinRequest request, Image& slot);
void readSettings(SkinCatalogue& catalogue);
void writeSettings(const SkinCatalogue& catalogue);
