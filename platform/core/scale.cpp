/*
 * Works out the whole number by which the picture is enlarged on the screen, enlarges rows of
 * pixels by it, and converts positions between device and picture pixels. chooseScale settles on
 * one source and then lowers the result until the picture fits the work area. The two parsers read
 * raw bytes, a resource text and a binary settings block, and bound their reads by the size given.
 * DeviceScale stores in windowAt what the division by the scale leaves over; deviceOfMove and
 * toPicture use it, so they follow the last position windowAt was given.
 */
#include "platform/core/scale.h"

#include "platform/core/image.h"
#include "platform/core/input_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A whole number from 1 to MaxScale, spaces around it allowed; 0 for anything else.
std::int32_t wholeScaleOf(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    // Digits are taken only while value is at most MaxScale, so a long run of them cannot grow it
    // without bound. A digit left over then fails the end test below.
    std::int32_t value = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && value <= MaxScale) value = value * 10 + (*p++ - '0');
    // Empty text, spaces alone and a signed number such as "+2" all end here.
    if (p == digits) return 0;
    while (isSpace(*p)) ++p;
    return *p == '\0' && value >= 1 && value <= MaxScale ? value : 0;
}

// The text as it can be shown in a message: printable, and not too long.
std::string shown(const char* text) {
    std::string out;
    // The length is tested before each character and an escape adds four, so the result has at
    // most 43 characters.
    for (const char* p = text; *p && out.size() < 40; ++p) {
        // Unsigned, since a negative char would index hex out of its range below.
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string refusalOf(const char* variable, const char* value) {
    return std::string("vorn: ") + variable + "=\"" + shown(value) +
           "\" is not a whole number from 1 to " + std::to_string(MaxScale) +
           "; the window is shown at scale 1\n";
}

std::int32_t scaleOfDpi(double dpi) {
    // Written as a negation so that NaN also gives 1.
    if (!(dpi > 0)) return 1;
    // 96 dpi is scale 1 and halves go up: 144 / 96 + 0.5 is 2, while 143 dpi stays at 1.
    const double nearest = std::floor(dpi / 96.0 + 0.5);
    // Clamped while still a double, because converting a value too large for 32 bits is undefined.
    return std::int32_t(std::clamp(nearest, 1.0, double(MaxScale)));
}

// A room of 0 or less sets no limit. The product is 64-bit so that a large side cannot overflow.
bool fits(std::int32_t side, std::int32_t s, std::int32_t room) {
    return room <= 0 || std::int64_t(side) * s <= room;
}

} // namespace

// The first source that is set decides alone: VORN_SCALE, GDK_SCALE, systemScale, then dpi. An
// empty variable counts as not set, but a refused one gives scale 1 without trying the next
// source.
ScaleChoice chooseScale(const ScaleSources& sources, std::int32_t pictureWidth,
                        std::int32_t pictureHeight) {
    ScaleChoice choice;
    const char* given = nullptr;
    const char* variable = nullptr;
    if (sources.vornScale && *sources.vornScale) {
        given = sources.vornScale;
        variable = "VORN_SCALE";
    } else if (sources.gdkScale && *sources.gdkScale) {
        given = sources.gdkScale;
        variable = "GDK_SCALE";
    }
    if (given) {
        choice.scale = wholeScaleOf(given);
        if (choice.scale == 0) {
            choice.scale = 1;
            choice.refusal = refusalOf(variable, given);
            return choice;
        }
    } else if (sources.systemScale > 0) {
        choice.scale = std::min(sources.systemScale, MaxScale);
    } else {
        choice.scale = scaleOfDpi(sources.dpi);
    }
    // Applies to a scale the user gave as well. A picture 1000 wide at scale 3 in a work area 2500
    // wide needs 3000, so it drops to 2; scale 1 is kept even if it does not fit.
    while (choice.scale > 1 && !(fits(pictureWidth, choice.scale, sources.workWidth) &&
                                 fits(pictureHeight, choice.scale, sources.workHeight)))
        --choice.scale;
    return choice;
}

// The text needs no terminating zero. The last line naming the resource wins, and if its value is
// malformed the result is 0, which scaleOfDpi turns into scale 1.
double xftDpiOf(const char* resources, std::size_t size) {
    static const char name[] = "Xft.dpi";
    const std::size_t nameLength = sizeof name - 1;
    double dpi = 0;
    for (std::size_t at = 0; at < size;) {
        const char* lineEnd =
            static_cast<const char*>(std::memchr(resources + at, '\n', size - at));
        const std::size_t end = lineEnd ? std::size_t(lineEnd - resources) : size;
        std::size_t p = at;
        // Moved on before the checks, so that each continue below goes to the next line.
        at = end + 1;
        while (p < end && isSpace(resources[p])) ++p;
        if (end - p < nameLength || std::memcmp(resources + p, name, nameLength) != 0) continue;
        p += nameLength;
        while (p < end && isSpace(resources[p])) ++p;
        // Also turns away longer names that merely begin with Xft.dpi.
        if (p == end || resources[p] != ':') continue;
        ++p;
        while (p < end && isSpace(resources[p])) ++p;
        // digits, with a fraction perhaps; nothing but spaces after them
        double value = 0;
        bool digits = false;
        for (; p < end && resources[p] >= '0' && resources[p] <= '9'; ++p, digits = true)
            value = value * 10 + (resources[p] - '0');
        if (p < end && resources[p] == '.') {
            double unit = 0.1;
            for (++p; p < end && resources[p] >= '0' && resources[p] <= '9'; ++p, unit /= 10) {
                value += (resources[p] - '0') * unit;
                digits = true;
            }
        }
        while (p < end && isSpace(resources[p])) ++p;
        // Anything left on the line, as in "120x", or a lone point without digits gives 0.
        dpi = digits && p == end && value > 0 ? value : 0;
    }
    return dpi;
}

namespace {

// Reads the property in its own byte order; every read is checked against the end.
struct SettingsReader {
    const unsigned char* data;
    std::size_t size;
    bool msbFirst;
    std::size_t at = 0;

    // Compares with what is left instead of adding to at, so a huge count cannot wrap. This relies
    // on at never passing size.
    bool has(std::size_t count) const { return count <= size - at; }
    // Neither card function checks the end itself; call has first.
    std::uint32_t card32() {
        const unsigned char* b = data + at;
        at += 4;
        return msbFirst ? std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                              std::uint32_t(b[2]) << 8 | b[3]
                        : std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 |
                              std::uint32_t(b[1]) << 8 | b[0];
    }
    std::uint32_t card16() {
        const unsigned char* b = data + at;
        at += 2;
        return msbFirst ? std::uint32_t(b[0]) << 8 | b[1] : std::uint32_t(b[1]) << 8 | b[0];
    }
};

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
constexpr std::size_t padded(std::size_t n) {
    return n + (4 - n % 4) % 4;
}

} // namespace

// Leaves value alone unless an integer of that name is found; with duplicates the last one counts.
// Data that breaks off ends the scan with what was found so far.
bool xsettingsInteger(const unsigned char* data, std::size_t size, const char* name,
                      std::int32_t& value) {
    if (!data || size < 12 || data[0] > 1) return false;
    SettingsReader in{data, size, data[0] == 1};
    in.at = 8; // byte order, 3 unused, serial
    std::uint32_t count = in.card32();
    const std::size_t nameLength = std::strlen(name);
    bool found = false;
    for (; count > 0; --count) {
        if (!in.has(4)) return found;
        const unsigned type = data[in.at];
        // Skips the type and one unused byte; the has(4) above covers these and the name length.
        in.at += 2;
        const std::size_t length = in.card16();
        if (!in.has(padded(length) + 4)) return found;
        const bool wanted =
            length == nameLength && std::memcmp(data + in.at, name, nameLength) == 0;
        in.at += padded(length) + 4; // the name and the last-change serial
        switch (type) {
        case 0: // integer
            if (!in.has(4)) return found;
            if (wanted) {
                value = std::int32_t(in.card32());
                found = true;
            } else {
                in.at += 4;
            }
            break;
        case 1: { // string
            if (!in.has(4)) return found;
            const std::size_t bytes = in.card32();
            // The first test comes before padded, whose rounding up could wrap for a length near
            // the 32-bit limit.
            if (bytes > size || !in.has(padded(bytes))) return found;
            in.at += padded(bytes);
            break;
        }
        case 2: // colour
            if (!in.has(8)) return found;
            in.at += 8;
            break;
        default:
            // The size of an unknown type's value is not known, so the next entry cannot be
            // located.
            return found;
        }
    }
    return found;
}

// Strides count pixels, not bytes. Target pixels past columns * s in a row are left as they are.
void scaleRows(const Colour* from, std::size_t fromStride, std::int32_t columns, std::int32_t rows,
               std::int32_t s, Colour* to, std::size_t toStride) {
    if (columns <= 0 || rows <= 0 || s < 1) return;
    const std::size_t wide = std::size_t(columns) * std::size_t(s);
    for (std::int32_t y = 0; y < rows; ++y, from += fromStride) {
        Colour* first = to;
        if (s == 1) {
            copyPixels(first, from, std::size_t(columns));
        } else if (s == 2) {
            for (std::int32_t x = 0; x < columns; ++x) {
                // Both halves hold the same pixel, so the byte order of the processor does not
                // matter.
                const std::uint64_t pair = std::uint64_t(from[x]) << 32 | from[x];
                std::memcpy(first + 2 * x, &pair, sizeof pair);
            }
        } else {
            Colour* d = first;
            for (std::int32_t x = 0; x < columns; ++x)
                for (std::int32_t k = 0; k < s; ++k) *d++ = from[x];
        }
        to += toStride;
        // The other rows of the block are copies of the first.
        for (std::int32_t k = 1; k < s; ++k, to += toStride) copyPixels(to, first, wide);
    }
}

void DeviceScale::windowAt(std::int32_t deviceX, std::int32_t deviceY, std::int32_t& x,
                           std::int32_t& y) {
    x = floorDiv(deviceX, s_);
    y = floorDiv(deviceY, s_);
    // At scale 2, device position 7 gives x = 3 and remainder 1; deviceOfMove turns 3 back into 7,
    // so moving the window to where it already is does not shift it.
    remainderX_ = std::int32_t(deviceX - std::int64_t(x) * s_);
    remainderY_ = std::int32_t(deviceY - std::int64_t(y) * s_);
}

namespace {

std::int32_t clamped(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void DeviceScale::deviceOfMove(std::int32_t x, std::int32_t y, std::int32_t& deviceX,
                               std::int32_t& deviceY) const {
    deviceX = clamped(std::int64_t(x) * s_ + remainderX_);
    deviceY = clamped(std::int64_t(y) * s_ + remainderY_);
}

RawInput DeviceScale::toPicture(const RawInput& device) const {
    RawInput picture = device;
    if (s_ == 1) return picture;
    picture.windowX = floorDiv(device.windowX, s_);
    picture.windowY = floorDiv(device.windowY, s_);
    // Taking off the remainder lines the desktop grid up with the window's corner. With the window
    // at device 7 and scale 2, desktop 8 gives (8 - 1) / 2 = 3, the window's own x; without it the
    // result would be 4.
    picture.desktopX = floorDiv(clamped(std::int64_t(device.desktopX) - remainderX_), s_);
    picture.desktopY = floorDiv(clamped(std::int64_t(device.desktopY) - remainderY_), s_);
    return picture;
}
