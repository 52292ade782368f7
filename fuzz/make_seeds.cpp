// Writes the seed corpus of the fuzz targets: small valid bitmaps of every accepted kind,
// settings files of the sizes the game meets, short sessions of raw input, the desktop's
// settings and cursor files.
//   make_seeds FOLDER   writes FOLDER/bmp, FOLDER/settings, FOLDER/input, FOLDER/desktop and
//                       FOLDER/xcursor

#include "tests/platform/bmp_builder.h"
#include "tests/platform/xcursor_builder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using bmptest::BmpFields;
using bmptest::Bytes;

namespace {

void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture of width x |height| whose pixel bytes count up, so rows differ.
BmpFields picture(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                  std::uint16_t bits, std::uint32_t compression = 0) {
    BmpFields f;
    f.headerSize = headerSize;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bits;
    f.compression = compression;
    if (bits <= 8) {
        const std::size_t entry = headerSize == 12 ? 3 : 4;
        for (std::size_t i = 0; i < (std::size_t(1) << bits) * entry; ++i)
            f.palette.push_back(std::uint8_t(i * 37));
    }
    const std::size_t rowBytes = (std::size_t(width) * bits + 7) / 8;
    const std::int32_t rows = height < 0 ? -height : height;
    std::uint8_t next = 1;
    for (std::int32_t y = 0; y < rows; ++y) {
        Bytes row;
        for (std::size_t i = 0; i < rowBytes; ++i) row.push_back(next += 29);
        f.rows.push_back(row);
    }
    return f;
}

void bitmaps(const fs::path& dir) {
    const std::uint16_t depths[] = {1, 4, 8, 16, 24, 32};
    for (std::uint16_t bits : depths) {
        const std::string d = std::to_string(bits);
        write(dir / ("info" + d + ".bmp"), buildBmp(picture(40, 3, 2, bits)));
        write(dir / ("topdown" + d + ".bmp"), buildBmp(picture(40, 5, -3, bits)));
        write(dir / ("core" + d + ".bmp"), buildBmp(picture(12, 2, 2, bits)));
    }
    BmpFields f16 = picture(40, 3, 2, 16, 3);
    f16.masks = {0xF800, 0x07E0, 0x001F};
    write(dir / "bitfields16.bmp", buildBmp(f16));
    BmpFields f32 = picture(56, 2, 2, 32, 3);
    f32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    write(dir / "v3alpha32.bmp", buildBmp(f32));
    BmpFields v5 = picture(124, 2, 3, 32, 6);
    v5.masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    write(dir / "v5alphabitfields32.bmp", buildBmp(v5));
    BmpFields few = picture(40, 4, 1, 8);
    few.colorsUsed = 3;
    few.palette.resize(3 * 4);
    write(dir / "palette3.bmp", buildBmp(few));
    // Headers of every length the reader takes, each in a file that ends one byte short of
    // the header's end, and in one that holds the fields read of it but not the rest.
    for (std::uint32_t size : {12u, 16u, 20u, 24u, 36u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        const Bytes whole = buildBmp(picture(size, 2, 2, 24));
        const std::string name = "cut-header" + std::to_string(size);
        write(dir / (name + ".bmp"), Bytes(whole.begin(), whole.begin() + 14 + size - 1));
        if (size > 56)
            write(dir / (name + "-fields.bmp"), Bytes(whole.begin(), whole.begin() + 14 + 56 + 16));
    }
}

void settingsFiles(const fs::path& dir) {
    write(dir / "empty", {});
    write(dir / "four", {2, 0, 0, 0});
    write(dir / "eight", {1, 0, 0, 0, 2, 0, 0, 0});
    write(dir / "negative", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80});
    write(dir / "largest", {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F});
    // Steps after the file's 8 bytes: back and on over both lists.
    write(dir / "steps", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 0, 0, 2, 2});
    // The same steps on files that behave in each way byte 12 can ask: its low three bits
    // the kind, the top five a count.
    const std::pair<const char*, std::uint8_t> behaviours[] = {
        {"disk-full", 1 | (2 * 8 + 3) << 3}, // 3 bytes of the file, room for 2 more
        {"write-error", 2 | 6 << 3},         {"read-only", 3},   {"unopenable", 4},
        {"read-error", 5 | 6 << 3},          {"no-pictures", 6}, {"on-disk", 7}};
    for (const auto& [name, behaviour] : behaviours)
        write(dir / name, {1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 3, 2, behaviour});
}

// One raw record: kind, flags, time step, window x, window y, code.
void record(Bytes& out, int kind, int flags, int time, int x, int y, int code) {
    const int values[] = {kind,          flags,    time,          x & 0xFF,
                          x >> 8 & 0xFF, y & 0xFF, y >> 8 & 0xFF, code};
    for (int v : values) out.push_back(std::uint8_t(v));
}

void inputSessions(const fs::path& dir) {
    enum { Move, Down, Up, Wheel, KeyDown, KeyUp, Leave, Gained, Lost, Close };
    Bytes clicks;
    record(clicks, Move, 0, 5, 10, 10, 0);
    record(clicks, Move, 0, 5, 12, 11, 0);
    record(clicks, Down, 0, 5, 12, 11, 1);
    record(clicks, Up, 0, 5, 12, 11, 1);
    record(clicks, Down, 0, 50, 12, 11, 1); // the second press of a double click
    record(clicks, Up, 0, 5, 12, 11, 1);
    record(clicks, Down, 0, 5, 12, 11, 2);
    record(clicks, Wheel, 0, 5, 12, 11, 3);
    write(dir / "clicks", clicks);

    Bytes keys;
    record(keys, KeyDown, 0, 5, 0, 0, 30);
    record(keys, KeyDown, 1, 30, 0, 0, 30);
    record(keys, KeyUp, 0, 5, 0, 0, 30);
    record(keys, KeyDown, 0, 5, 0, 0, 56);
    record(keys, KeyDown, 0, 5, 0, 0, 1);
    write(dir / "keys", keys);

    Bytes focus;
    record(focus, Move, 0, 5, 100, 100, 0);
    record(focus, Move, 0, 5, 101, 100, 0);
    record(focus, Move, 0, 5, -20, 100, 0);
    record(focus, Leave, 0, 5, 0, 0, 0);
    record(focus, KeyDown, 0, 5, 0, 0, 17);
    record(focus, Lost, 0, 5, 0, 0, 0);
    record(focus, Gained, 2, 5, 50, 50, 0);
    record(focus, Close, 0, 5, 0, 0, 0);
    write(dir / "focus", focus);
}

// The desktop's settings: X resources with Xft.dpi, and XSETTINGS properties in both byte
// orders with a string, a colour and the window scaling factor.
void desktopSettings(const fs::path& dir) {
    static const char resources[] = "\x00*background:\tgrey\nXft.dpi:\t192\nXft.hinting:\t1\n";
    write(dir / "resources", Bytes(resources, resources + sizeof resources - 1));
    for (int msb = 0; msb < 2; ++msb) {
        Bytes p{1, std::uint8_t(msb), 0, 0, 0};
        const auto card = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                p.push_back(std::uint8_t(v >> (8 * (msb ? bytes - 1 - i : i))));
        };
        const auto text = [&](const std::string& t) {
            p.insert(p.end(), t.begin(), t.end());
            while ((p.size() - 1) % 4) p.push_back(0);
        };
        const auto header = [&](int type, const std::string& name) {
            p.push_back(std::uint8_t(type));
            p.push_back(0);
            card(std::uint32_t(name.size()), 2);
            text(name);
            card(1, 4);
        };
        card(5, 4); // serial
        card(3, 4); // settings
        header(1, "Net/ThemeName");
        card(7, 4);
        text("Adwaita");
        header(2, "Gtk/Colour");
        for (int i = 0; i < 4; ++i) card(0xFFFF, 2);
        header(0, "Gdk/WindowScalingFactor");
        card(2, 4);
        write(dir / (msb ? "xsettings-msb" : "xsettings-lsb"), p);
    }
}

// Cursor files of one picture, of several sizes, of an animation among comments, with longer
// headers; and a theme's index.
void cursorFiles(const fs::path& dir) {
    using namespace xcursortest;
    const auto save = [&dir](const char* name, const File& f) {
        write(dir / name, buildXcursor(f));
    };
    File one;
    one.chunks = {image(24, 3, 2)};
    one.chunks[0].hotX = 3;
    one.chunks[0].hotY = 1;
    save("one", one);
    File sizes;
    sizes.chunks = {image(32, 2, 2), image(24, 1, 2), image(48, 2, 1)};
    save("sizes", sizes);
    Chunk comment;
    comment.type = CommentType;
    comment.nominal = 1;
    File animation;
    animation.chunks = {comment, image(24, 1, 1, 1), image(24, 1, 1, 2), comment};
    save("animation", animation);
    File longer;
    longer.headerBytes = 20;
    longer.chunks = {image(16, 1, 1)};
    longer.chunks[0].headerBytes = 40;
    save("longer", longer);
    static const char index[] = "[Icon Theme]\nName=Seed\nInherits=Adwaita, default;other\n";
    write(dir / "index.theme", Bytes(index, index + sizeof index - 1));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    for (const char* sub : {"bmp", "settings", "input", "desktop", "xcursor"})
        fs::create_directories(root / sub);
    bitmaps(root / "bmp");
    settingsFiles(root / "settings");
    inputSessions(root / "input");
    desktopSettings(root / "desktop");
    cursorFiles(root / "xcursor");
    return 0;
}
