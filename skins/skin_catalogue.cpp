#include "skins/skin_catalogue.h"

#include "layout/window_layout.h"
#include "platform/core/files.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace {

// One of the two lists, seen through a request.
struct Selection {
    const SkinName* names;
    std::int32_t count;
    std::int32_t& index;
    SkinList list;
    std::int32_t width;
    std::int32_t height;
};

bool isBackgroundRequest(SkinRequest request) {
    return request == PreviousBackground || request == NextBackground ||
           request == ReloadBackground;
}

Selection selectionFor(SkinCatalogue& catalogue, SkinRequest request) {
    if (isBackgroundRequest(request)) {
        return {catalogue.backgroundNames, catalogue.backgroundCount,
                catalogue.backgroundIndex, Backgrounds,
                BackgroundWidth,           BackgroundHeight};
    }
    return {catalogue.fieldNames, catalogue.fieldCount, catalogue.fieldIndex, Fields,
            FieldWidth,           FieldHeight};
}

// Each list's folder, below the program's res folder.
const char* skinFolder(SkinList which) {
    return which == Backgrounds ? "bg" : "field";
}

std::int32_t stepOf(SkinRequest request) {
    switch (request) {
    case PreviousBackground:
    case PreviousField:
        return -1;
    case NextBackground:
    case NextField:
        return 1;
    default:
        // A reload has step 0, which makes selectSkin keep both the index and the existing image.
        return 0;
    }
}

// The index may hold anything the settings file held, so the step is taken in 64 bits:
// -2147483648 stepped back and 2147483647 stepped on clamp like any other index.
// False when an end was hit: the index is clamped and nothing is reloaded.
bool stepIndex(std::int32_t& index, std::int32_t count, std::int32_t delta) {
    const std::int64_t stepped = std::int64_t(index) + delta;
    // Only the end in the direction of the step is checked: with 3 names, index 9 stepped back
    // becomes 8 and still counts as a step.
    if (delta < 0 && stepped < 0) {
        index = 0;
        return false;
    }
    if (delta > 0 && stepped > std::int64_t(count) - 1) {
        // An empty list gives -1 here, which namesEntry rejects.
        index = count - 1;
        return false;
    }
    index = std::int32_t(stepped);
    return true;
}

bool namesEntry(std::int32_t index, std::int32_t count) {
    return index >= 0 && index < count && index < MaxSkins;
}

} // namespace

void setSkinName(SkinName& entry, const char* name) {
    // The array has one byte more than the longest name, so clearing it first leaves a terminator
    // even after a cut name. For the same reason name must not point into entry.
    std::memset(entry.text, 0, sizeof entry.text);
    std::size_t length = 0;
    while (length < std::size_t(MaxSkinNameLength) && name[length] != '\0') ++length;
    std::memcpy(entry.text, name, length);
}

void initSkinCatalogue(SkinCatalogue& catalogue) {
    std::memset(&catalogue, 0, sizeof catalogue);
    listSkinFolder(catalogue, Fields);
    listSkinFolder(catalogue, Backgrounds);
    readSettings(catalogue);
}

void listSkinFolder(SkinCatalogue& catalogue, SkinList which) {
    const bool backgrounds = which == Backgrounds;
    SkinName* names = backgrounds ? catalogue.backgroundNames : catalogue.fieldNames;
    const std::string pattern = executableFolder() + "\\res\\" + skinFolder(which) + "\\*";

    std::int32_t count = 0;
    std::string name = listFiles(pattern.c_str());
    while (!name.empty() && count < MaxSkins) {
        setSkinName(names[count], name.c_str());
        ++count;
        if (count < MaxSkins) name = nextFile();
    }
    for (std::int32_t i = count; i < MaxSkins; ++i) setSkinName(names[i], "");
    (backgrounds ? catalogue.backgroundCount : catalogue.fieldCount) = count;
}

void selectSkin(SkinCatalogue& catalogue, SkinRequest request, Image& slot) {
    Selection selection = selectionFor(catalogue, request);
    if (const std::int32_t step = stepOf(request); step != 0) {
        if (!stepIndex(selection.index, selection.count, step)) return;
        destroyImage(slot);
        slot = createImage(selection.width, selection.height, 0x00000000);
    }
    if (namesEntry(selection.index, selection.count)) {
        const std::string path = executableFolder() + "/res/" + skinFolder(selection.list) + "/" +
                                 selection.names[selection.index].text;
        loadBmp(path.c_str(), slot);
    }
    writeSettings(catalogue);
}

void readSettings(SkinCatalogue& catalogue) {
    const std::string path = settingsFilePath();
    FileHandle file = openFile(path.c_str());
    if (!file) {
        // Nothing to read is read as zeros, like a file that ends early.
        catalogue.backgroundIndex = 0;
        catalogue.fieldIndex = 0;
        return;
    }
    catalogue.backgroundIndex = readInt32(file);
    catalogue.fieldIndex = readInt32(file);
    closeFile(file);
}

// Both values in one save, so that no reader (another game on the same file) finds one
// game's background with another's field, and a write that fails half-way changes nothing.
void writeSettings(const SkinCatalogue& catalogue) {
    std::uint8_t bytes[8];
    encodeInt32LE(catalogue.backgroundIndex, bytes);
    encodeInt32LE(catalogue.fieldIndex, bytes + 4);
    saveFileStart(settingsFilePath(), std::string(reinterpret_cast<const char*>(bytes), 8));
}
