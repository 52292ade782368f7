// The settings reader on any "Option" contents, then the skin steps that the settings
// screen makes. The first 8 bytes are the file the game reads; each byte after them picks
// one step (the game neither reads nor removes those bytes).

#include "platform/core/bmp.h"
#include "platform/platform.h"
#include "skins/skin_catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxSteps = 4;
const std::int32_t BackgroundSkins = 2; // see LLVMFuzzerInitialize
const std::int32_t FieldSkins = 3;

fs::path folder;
// Top-left pixel of each skin once loaded; the text file loads nothing.
const std::map<std::string, Colour> BackgroundColours = {{"a.bmp", 0xFF102030},
                                                         {"b.bmp", 0xFF405060}};
const std::map<std::string, Colour> FieldColours = {
    {"a.bmp", 0xFF708090}, {"b.bmp", 0xFFA0B0C0}, {"c.txt", 0x00000000}};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void writeFile(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
}

void writePicture(const fs::path& path, Colour colour) {
    ImageData picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(4, colour);
    const std::vector<std::uint8_t> bytes = encodeBmp32(picture);
    writeFile(path, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> optionBytes() {
    std::ifstream in(folder / "Option", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, written here rather than taken from the code under test.
std::int32_t valueAt(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (at + i < size) v |= std::uint32_t(bytes[at + i]) << (8 * i);
    return std::int32_t(v);
}

// What a step must leave: one up or down, or clamped at an end without reloading.
struct Expected {
    std::int32_t index;
    bool reloads;
};

Expected step(std::int32_t index, std::int32_t count, int delta) {
    const std::int64_t stepped = std::int64_t(index) + delta;
    if (delta < 0 && stepped < 0) return {0, false};
    if (delta > 0 && stepped > count - 1) return {count - 1, false};
    return {std::int32_t(stepped), true};
}

void checkSlot(Image slot, std::int32_t width, std::int32_t height) {
    check(slot != nullptr && slot->width == width && slot->height == height);
    check(slot->pixels.size() == std::size_t(width) * std::size_t(height));
}

// A slot shows the picture its index names, or the transparent black it was made with.
void checkPicture(Image slot, const SkinName* names, std::int32_t count, std::int32_t index,
                  const std::map<std::string, Colour>& colours) {
    const bool namesEntry = index >= 0 && index < count;
    check(slot->at(0, 0) == (namesEntry ? colours.at(names[index].text) : 0u));
}

void checkFileHolds(const SkinCatalogue& c, std::size_t originalSize) {
    const std::vector<std::uint8_t> bytes = optionBytes();
    check(bytes.size() == std::max<std::size_t>(originalSize, 8));
    check(valueAt(bytes.data(), bytes.size(), 0) == c.backgroundIndex);
    check(valueAt(bytes.data(), bytes.size(), 4) == c.fieldIndex);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fs::temp_directory_path() / ("vorn-settings-fuzz-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "res" / "bg");
    fs::create_directories(folder / "res" / "field");
    for (const auto& [name, colour] : BackgroundColours)
        writePicture(folder / "res/bg" / name, colour);
    for (const auto& [name, colour] : FieldColours)
        if (colour != 0) writePicture(folder / "res/field" / name, colour);
    std::ofstream(folder / "res/field/c.txt") << "not a picture";
    overrideExecutableFolder(folder.string());
    std::atexit([] { fs::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(folder / "Option", data, size);

    SkinCatalogue c;
    initSkinCatalogue(c);
    check(c.backgroundCount == BackgroundSkins && c.fieldCount == FieldSkins);
    check(c.backgroundIndex == valueAt(data, size, 0));
    check(c.fieldIndex == valueAt(data, size, 4));

    // Fresh transparent black slots, as start-up makes them. Kept from run to run, since
    // new pictures of these sizes cost more than everything else here.
    static Image background = createImage(BackgroundWidth, BackgroundHeight, 0);
    static Image field = createImage(FieldWidth, FieldHeight, 0);
    std::memset(background->pixels.data(), 0, background->pixels.size() * sizeof(Colour));
    std::memset(field->pixels.data(), 0, field->pixels.size() * sizeof(Colour));
    selectSkin(c, ReloadBackground, background);
    selectSkin(c, ReloadField, field);
    checkFileHolds(c, size);
    checkPicture(background, c.backgroundNames, c.backgroundCount, c.backgroundIndex,
                 BackgroundColours);
    checkPicture(field, c.fieldNames, c.fieldCount, c.fieldIndex, FieldColours);

    for (std::size_t i = 8; i < size && i < 8 + MaxSteps; ++i) {
        const auto request = SkinRequest(data[i] % 4);
        const bool backgrounds = request == PreviousBackground || request == NextBackground;
        const int delta = request == PreviousBackground || request == PreviousField ? -1 : 1;
        std::int32_t& index = backgrounds ? c.backgroundIndex : c.fieldIndex;
        const std::int32_t other = backgrounds ? c.fieldIndex : c.backgroundIndex;
        const std::vector<std::uint8_t> before = optionBytes();
        const Expected expected =
            step(index, backgrounds ? c.backgroundCount : c.fieldCount, delta);

        selectSkin(c, request, backgrounds ? background : field);
        check(index == expected.index);
        check((backgrounds ? c.fieldIndex : c.backgroundIndex) == other);
        checkSlot(background, BackgroundWidth, BackgroundHeight);
        checkSlot(field, FieldWidth, FieldHeight);
        // A step that hits an end writes nothing; every other step writes the choice.
        if (expected.reloads) {
            checkFileHolds(c, size);
            if (backgrounds)
                checkPicture(background, c.backgroundNames, c.backgroundCount, index,
                             BackgroundColours);
            else
                checkPicture(field, c.fieldNames, c.fieldCount, index, FieldColours);
        } else {
            check(optionBytes() == before);
        }
    }
    return 0;
}
