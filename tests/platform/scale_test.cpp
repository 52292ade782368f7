/*
 * Checks how the window's scale is chosen and then applied to pixels and pointer positions. The
 * first tests turn settings, screen dpi and work area into one whole scale from 1 to MaxScale, and
 * parse the two X sources, the resources text and the XSETTINGS bytes, including broken ones. The
 * later tests repeat at every scale: a picture area is enlarged into blocks, and device positions
 * are brought back to picture pixels. In the drag test each step feeds the next, since the window
 * position written by deviceOfMove is what the next pointer event is measured against.
 */
#include "platform/core/input_rules.h"
#include "platform/core/scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window at 1x, which is multiplied and held against the work area: 2x needs 1296 x 1022, 3x
// needs 1944 x 1533 and 4x needs 2592 x 2044.
constexpr std::int32_t PictureW = 648, PictureH = 511;

// The sources rank VORN_SCALE, GDK_SCALE, XSETTINGS, then dpi, and the first one that is set
// decides. A refused value does not fall through to the next source: VORN_SCALE "5" beside 192 dpi
// gives 1, not 2.
TEST(ChooseScale, FromTheEnvironmentTheDesktopAndItsWorkArea) {
    struct Case {
        const char* what;
        // Filled by position: VORN_SCALE, GDK_SCALE, the XSETTINGS factor, the dpi, then the work
        // area's width and height. Null text or a zero number means that source is absent.
        ScaleSources sources;
        std::int32_t scale;
        // True only for malformed or out-of-range text in a variable. A scale lowered to fit the
        // work area, or a large XSETTINGS or dpi value cut to 4, is no refusal.
        bool refused;
    };
    // The dpi is divided by 96 and rounded with halves going up, then kept within 1 to 4: 143.9
    // gives 1, 144 is 1.5 and gives 2, 240 is 2.5 and gives 3, 960 is 10 and gives 4, and 30 is
    // raised to 1. The work area then lowers the scale until the window fits: 2560 x 1600 is too
    // small for 4x but holds 3x. A height of 0 sets no limit, so a width of 1300 alone allows 2x.
    const Case cases[] = {
        {"nothing", {}, 1, false},
        {"VORN_SCALE 2", {"2"}, 2, false},
        {"VORN_SCALE 4", {"4"}, 4, false},
        {"VORN_SCALE with spaces", {" 3 "}, 3, false},
        {"VORN_SCALE wins over the rest", {"1", "2", 3, 288}, 1, false},
        {"VORN_SCALE empty is unset", {"", "2"}, 2, false},
        {"VORN_SCALE 0", {"0", nullptr, 0, 192}, 1, true},
        {"VORN_SCALE 5", {"5", nullptr, 0, 192}, 1, true},
        {"VORN_SCALE 1.5", {"1.5", nullptr, 0, 192}, 1, true},
        {"VORN_SCALE -2", {"-2"}, 1, true},
        {"VORN_SCALE two", {"two"}, 1, true},
        {"VORN_SCALE 20", {"20"}, 1, true},
        {"VORN_SCALE 99999999999999999999", {"99999999999999999999"}, 1, true},
        {"GDK_SCALE 2", {nullptr, "2", 0, 96}, 2, false},
        {"GDK_SCALE wins over XSETTINGS and dpi", {nullptr, "1", 2, 192}, 1, false},
        {"GDK_SCALE 2x", {nullptr, "2x", 0, 192}, 1, true},
        {"XSETTINGS 2", {nullptr, nullptr, 2, 96}, 2, false},
        {"XSETTINGS above the largest", {nullptr, nullptr, 9}, 4, false},
        {"XSETTINGS 0 leaves the dpi", {nullptr, nullptr, 0, 192}, 2, false},
        {"Xft.dpi 96", {nullptr, nullptr, 0, 96}, 1, false},
        {"Xft.dpi 120", {nullptr, nullptr, 0, 120}, 1, false},
        {"Xft.dpi 143.9", {nullptr, nullptr, 0, 143.9}, 1, false},
        {"Xft.dpi 144", {nullptr, nullptr, 0, 144}, 2, false},
        {"Xft.dpi 192", {nullptr, nullptr, 0, 192}, 2, false},
        {"Xft.dpi 240", {nullptr, nullptr, 0, 240}, 3, false},
        {"Xft.dpi 288", {nullptr, nullptr, 0, 288}, 3, false},
        {"Xft.dpi 384", {nullptr, nullptr, 0, 384}, 4, false},
        {"Xft.dpi 960", {nullptr, nullptr, 0, 960}, 4, false},
        {"Xft.dpi 30", {nullptr, nullptr, 0, 30}, 1, false},
        // 2x is 1296 x 1022
        {"2x fits 1296 x 1022", {"2", nullptr, 0, 0, 1296, 1022}, 2, false},
        {"too narrow for 2x", {"2", nullptr, 0, 0, 1280, 1024}, 1, false},
        {"too low for 2x", {nullptr, nullptr, 0, 192, 1920, 1000}, 1, false},
        {"4x lowered to 3x", {"4", nullptr, 0, 0, 2560, 1600}, 3, false},
        {"4x fits a 4K screen", {"4", nullptr, 0, 0, 3840, 2160}, 4, false},
        {"smaller than 1x still 1x", {"3", nullptr, 0, 0, 600, 400}, 1, false},
        {"a work area known in width only", {"3", nullptr, 0, 0, 1300, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScaleChoice choice = chooseScale(c.sources, PictureW, PictureH);
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(!choice.refusal.empty(), c.refused) << choice.refusal;
    }
}

TEST(ChooseScale, ARefusalSaysWhichValueAndWhatHappens) {
    ScaleSources sources;
    sources.vornScale = "1.5";
    EXPECT_EQ(chooseScale(sources, PictureW, PictureH).refusal,
              "vorn: VORN_SCALE=\"1.5\" is not a whole number from 1 to 4; the window is shown "
              "at scale 1\n");
    // An escape sequence that would clear a terminal: the message must spell the control byte out
    // as text, so that printing it does not act on the terminal.
    sources.vornScale = "\x1b[2J";
    EXPECT_EQ(chooseScale(sources, PictureW, PictureH).refusal,
              "vorn: VORN_SCALE=\"\\x1b[2J\" is not a whole number from 1 to 4; the window is "
              "shown at scale 1\n");
    // VORN_SCALE has to be unset first, because it would win and GDK_SCALE would not be looked at.
    sources.vornScale = nullptr;
    sources.gdkScale = "x";
    EXPECT_NE(chooseScale(sources, PictureW, PictureH).refusal.find("GDK_SCALE=\"x\""),
              std::string::npos);
}

// A result of 0 stands for no usable dpi, which lets chooseScale treat the source as absent. The
// name must match exactly and be followed by a colon, blanks around name and value are ignored,
// and the whole value must be a positive number, so "192x" gives 0 rather than 192.
TEST(XftDpi, TheLastXftDpiLineOfTheResources) {
    struct Case {
        // A std::string and not a C string, because one case carries a zero byte inside its
        // number. Its length of 14 is given by hand, and its literal is split so that the 2 is not
        // read as part of the octal escape before it.
        std::string resources;
        double dpi;
    };
    const Case cases[] = {
        {"", 0},
        {"Xft.dpi:\t192\n", 192},
        {"Xft.dpi: 192", 192},
        {"*background:\tgrey\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi:\t96\nXft.dpi:\t144\n", 144},
        {"  Xft.dpi :  96.5  \r\n", 96.5},
        {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", 0}, // the last counts, and says nothing
        {"Xft.dpi:\t-192\n", 0},
        {"Xft.dpi:\t0\n", 0},
        {"Xft.dpi:\t192x\n", 0},
        {"Xft.dpix:\t192\n", 0},
        {"Xft.dpi\t192\n", 0},
        {"Xft.dpi:", 0},
        {"Xft.dp", 0},
        {"Xft.dpi:\t.\n", 0},
        {std::string("Xft.dpi:\t19\0"
                     "2\n",
                     14),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        // The length is passed along, so the parser works from the size and not from a terminating
        // zero.
        EXPECT_DOUBLE_EQ(xftDpiOf(c.resources.data(), c.resources.size()), c.dpi);
    }
}

// An _XSETTINGS_SETTINGS property built field by field, in either byte order.
class SettingsBytes {
  public:
    // The property starts with 12 bytes: the byte order (0 for least significant first, 1 for
    // most), three bytes of padding, the serial and the number of settings. The count is the
    // caller's claim and is not checked against what is added, which lets a test state a wrong
    // one.
    explicit SettingsBytes(bool msbFirst, std::uint32_t count) : msb_(msbFirst) {
        bytes.push_back(msbFirst ? 1 : 0);
        bytes.resize(4);
        card32(7); // serial
        card32(count);
    }
    SettingsBytes& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        card32(std::uint32_t(value));
        return *this;
    }
    SettingsBytes& string(const std::string& name, const std::string& value) {
        header(1, name);
        card32(std::uint32_t(value.size()));
        text(value);
        return *this;
    }
    // The value is four 16-bit channels, 8 bytes, so a reader has to step over a different length
    // than for an integer.
    SettingsBytes& colour(const std::string& name) {
        header(2, name);
        for (int i = 0; i < 4; ++i) card16(0xFFFF);
        return *this;
    }
    std::vector<unsigned char> bytes;

  private:
    // Each setting starts with its type, a padding byte, the name's length without padding, the
    // padded name and a serial. The value follows in the caller. Every part ends on a multiple of
    // 4, so the next setting starts aligned.
    void header(unsigned char type, const std::string& name) {
        bytes.push_back(type);
        bytes.push_back(0);
        card16(std::uint16_t(name.size()));
        text(name);
        card32(3); // last change
    }
    // Padding is counted from the start of the property, not of the text, which comes to the same
    // because text is added only at a multiple of 4: "abcde" takes 8 bytes.
    void text(const std::string& t) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        while (bytes.size() % 4) bytes.push_back(0);
    }
    void card16(std::uint16_t v) {
        bytes.push_back(std::uint8_t(msb_ ? v >> 8 : v));
        bytes.push_back(std::uint8_t(msb_ ? v : v >> 8));
    }
    // Orders the two halves here and leaves the bytes within each half to card16: 7 becomes 07 00
    // 00 00, or 00 00 00 07 with the most significant byte first.
    void card32(std::uint32_t v) {
        card16(std::uint16_t(msb_ ? v >> 16 : v));
        card16(std::uint16_t(msb_ ? v : v >> 16));
    }
    bool msb_;
};

constexpr const char* Factor = "Gdk/WindowScalingFactor";

TEST(XSettings, TheIntegerOfANameAmongOtherSettingsInBothByteOrders) {
    for (bool msb : {false, true}) {
        SCOPED_TRACE(msb);
        // The setting with a trailing X comes before the wanted one and holds 3, so a match on the
        // beginning of the name alone would return 3 instead of 2.
        const auto property = SettingsBytes(msb, 4)
                                  .string("Net/ThemeName", "Adwaita")
                                  .colour("Gtk/Colour")
                                  .integer("Gdk/WindowScalingFactorX", 3)
                                  .integer(Factor, 2)
                                  .bytes;
        std::int32_t value = 0;
        EXPECT_TRUE(xsettingsInteger(property.data(), property.size(), Factor, value));
        EXPECT_EQ(value, 2);
        EXPECT_FALSE(xsettingsInteger(property.data(), property.size(), "Gdk/Other", value));
    }
}

TEST(XSettings, ACutOrMalformedPropertyIsReadOnlyAsFarAsItHolds) {
    // Factor comes last, so its value is the final 4 bytes and even a cut of one byte makes it
    // incomplete.
    const auto whole = SettingsBytes(false, 2).string("Net/A", "abcde").integer(Factor, 2).bytes;
    std::int32_t value = 0;
    // every cut short of the end: read safely, and the setting is not there
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // A vector of just the cut bytes, so a read past its size cannot quietly find the rest of
        // the property. At size 0 its data pointer may be null.
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(size));
        EXPECT_FALSE(xsettingsInteger(cut.data(), cut.size(), Factor, value));
    }
    auto badOrder = whole;
    // Neither of the two byte orders, so no number after it can be read.
    badOrder[0] = 2;
    EXPECT_FALSE(xsettingsInteger(badOrder.data(), badOrder.size(), Factor, value));
    auto hugeString = whole;
    // The first setting starts at 12, its name at 16 padded to 24, and its serial takes 24 to 27.
    // The length becomes 0xFFFFFFFF, which would wrap to 0 if rounded up to a multiple of 4 in 32
    // bits.
    hugeString[28] = hugeString[29] = hugeString[30] = hugeString[31] = 0xFF; // the value's length
    EXPECT_FALSE(xsettingsInteger(hugeString.data(), hugeString.size(), Factor, value));
    auto unknownType = SettingsBytes(false, 2).integer("Net/A", 1).integer(Factor, 2).bytes;
    // Byte 12 is the type of the first setting. The size of an unknown type's value is not known,
    // so the reader cannot step over it to Factor.
    unknownType[12] = 9;
    EXPECT_FALSE(xsettingsInteger(unknownType.data(), unknownType.size(), Factor, value));
    // A count of 1000 with one setting present: a whole setting that comes before the end of the
    // data still counts.
    auto moreThanThere = SettingsBytes(false, 1000).integer(Factor, 3).bytes;
    EXPECT_TRUE(xsettingsInteger(moreThanThere.data(), moreThanThere.size(), Factor, value));
    EXPECT_EQ(value, 3);
}

TEST(ScaleRows, EveryPicturePixelBecomesABlockAndNothingAroundTheAreaChanges) {
    // A 5 x 3 picture with distinct pixels; its area (1, 1) to (3, 2) scaled into a device
    // picture of 5s x 3s that holds a mark everywhere else.
    constexpr std::int32_t W = 5, H = 3;
    std::vector<Colour> picture(W * H);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u + Colour(i * 0x010305);
    // Its top byte differs from the 0xFF of all picture pixels, so an untouched device pixel
    // cannot be mistaken for a copied one.
    constexpr Colour Mark = 0x12345678;
    for (std::int32_t s = 1; s <= MaxScale; ++s) {
        SCOPED_TRACE(s);
        const std::int32_t dw = W * s, dh = H * s;
        std::vector<Colour> device(std::size_t(dw * dh), Mark);
        // Both pointers are already at the area's first pixel and both strides are in pixels. At s
        // = 2 the device rows are 10 wide and the area starts at 2 * 10 + 2 = 22.
        scaleRows(picture.data() + 1 * W + 1, W, 3, 2, s, device.data() + (1 * s) * dw + 1 * s,
                  std::size_t(dw));
        for (std::int32_t y = 0; y < dh; ++y)
            for (std::int32_t x = 0; x < dw; ++x) {
                // Checks backwards from each device pixel to the picture pixel it must show, so
                // gaps, overlaps and writes outside the area all appear.
                const std::int32_t px = x / s, py = y / s;
                const bool inside = px >= 1 && px <= 3 && py >= 1 && py <= 2;
                ASSERT_EQ(device[std::size_t(y * dw + x)], inside ? picture[py * W + px] : Mark)
                    << "device pixel (" << x << ", " << y << ")";
            }
    }
}

// One pointer move as the system reports it, in device pixels, with the position on the desktop
// and the same position counted from the window's corner.
RawInput pointerAt(std::int32_t desktopX, std::int32_t desktopY, std::int32_t windowX,
                   std::int32_t windowY) {
    RawInput raw;
    raw.kind = RawKind::PointerMove;
    raw.desktopX = desktopX;
    raw.desktopY = desktopY;
    raw.windowX = windowX;
    raw.windowY = windowY;
    return raw;
}

TEST(DeviceScale, EveryDevicePixelOfABlockIsThePicturePixelAlsoLeftOfAndAboveTheWindow) {
    for (std::int32_t s = 1; s <= MaxScale; ++s) {
        SCOPED_TRACE(s);
        DeviceScale scale(s);
        std::int32_t wx = 0, wy = 0;
        scale.windowAt(101, 57, wx, wy); // off the grid: a remainder on both axes
        for (std::int32_t px : {-2, -1, 0, 1, 323})
            for (std::int32_t dx = 0; dx < s; ++dx)
                for (std::int32_t dy = 0; dy < s; ++dy) {
                    // Left of the window the division must round down: at s = 2, device column -1
                    // belongs to picture pixel -1, while plain integer division would give 0.
                    const std::int32_t x = px * s + dx, y = px * s + dy;
                    const RawInput p = scale.toPicture(pointerAt(101 + x, 57 + y, x, y));
                    ASSERT_EQ(p.windowX, px) << x;
                    ASSERT_EQ(p.windowY, px) << y;
                    // on the desktop the same pixel, counted from the window's corner
                    ASSERT_EQ(p.desktopX, wx + px);
                    // Dividing the desktop position by itself would not do: at s = 2, desktop
                    // columns 101 and 102 are one block of this window, yet their halves round
                    // down to 50 and 51.
                    ASSERT_EQ(p.desktopY, wy + px);
                }
    }
}

TEST(DeviceScale, ADragInOddStepsKeepsThePointerOnItsPixelAndEndsWhereItsPathSays) {
    // The frame's drag: the window moves by the pointer's desktop movement in picture
    // pixels, read back from the window each time.
    for (std::int32_t s = 1; s <= MaxScale; ++s) {
        SCOPED_TRACE(s);
        DeviceScale scale(s);
        std::int32_t deviceX = 317, deviceY = -45; // the window, in device pixels
        // Grabs the last device column of picture pixel 100 and the first row of pixel 10, the two
        // extremes within a block, so a rounding slip in either direction changes the pixel.
        const std::int32_t grabX = 2 * s * 50 + s - 1, grabY = 2 * s * 5; // in the window
        std::int32_t pointerX = deviceX + grabX, pointerY = deviceY + grabY;
        std::int32_t x = 0, y = 0;
        scale.windowAt(deviceX, deviceY, x, y);
        RawInput last = scale.toPicture(pointerAt(pointerX, pointerY, grabX, grabY));
        const std::int32_t steps[][2] = {{3, -1}, {7, 5}, {-11, 1}, {1, 1}, {13, -9}, {5, 3}};
        for (int i = 0; i < 36; ++i) {
            pointerX += steps[i % 6][0];
            pointerY += steps[i % 6][1];
            // The event is measured against the window before it moves. At s = 2 the first step of
            // 3 takes the pointer from window column 201 to 204, picture pixel 100 to 102, so the
            // window has to follow by 2 picture pixels, 4 device pixels.
            const RawInput now = scale.toPicture(
                pointerAt(pointerX, pointerY, pointerX - deviceX, pointerY - deviceY));
            scale.windowAt(deviceX, deviceY, x, y);
            // The new place is given in picture pixels, yet the window's offset from the grid must
            // survive: 317 at s = 2 is 158 blocks and 1 over, and 158 * 2 alone would pull the
            // window back to 316.
            scale.deviceOfMove(x + now.desktopX - last.desktopX, y + now.desktopY - last.desktopY,
                               deviceX, deviceY);
            last = now;
            // the pointer is still on the picture pixel that was grabbed, never more than
            // s - 1 device pixels off its path
            EXPECT_EQ(floorDiv(pointerX - deviceX, s), grabX / s);
            EXPECT_EQ(floorDiv(pointerY - deviceY, s), grabY / s);
            EXPECT_LE(std::abs(pointerX - grabX - deviceX), s - 1);
            EXPECT_LE(std::abs(pointerY - grabY - deviceY), s - 1);
        }
        // the steps sum to (+108, 0), whole picture pixels at every s: the window ends
        // exactly on the pointer's path
        EXPECT_EQ(pointerX - grabX, deviceX);
        EXPECT_EQ(pointerY - grabY, deviceY);
        EXPECT_EQ(deviceX, 317 + 108);
    }
}

} // namespace
