// The readers of the desktop's settings fed any bytes: byte 0 picks the reader (even: the
// X resources' Xft.dpi, odd: an _XSETTINGS_SETTINGS property), the rest is what it reads.
// Whatever they read, the scale chosen from it is a whole number from 1 to 4.

#include "fuzz/check.h"
#include "platform/core/scale.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A copy of exactly the bytes read, so that a read past them is caught.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    ScaleSources sources;
    if (data[0] % 2 == 0) {
        sources.dpi = xftDpiOf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        check(sources.dpi == 0 || (sources.dpi > 0 && std::isfinite(sources.dpi)));
    } else {
        std::int32_t value = 0;
        if (xsettingsInteger(bytes.data(), bytes.size(), "Gdk/WindowScalingFactor", value))
            sources.systemScale = value;
    }
    // A work area from the byte, as small as none and as large as any.
    sources.workWidth = data[0] * 16;
    sources.workHeight = data[0] * 12;
    const ScaleChoice choice = chooseScale(sources, 648, 511);
    check(choice.scale >= 1 && choice.scale <= MaxScale);
    check(choice.refusal.empty());
    const auto fits = [&](std::int32_t side, std::int32_t room) {
        return room == 0 || side * choice.scale <= room;
    };
    check(choice.scale == 1 || (fits(648, sources.workWidth) && fits(511, sources.workHeight)));
    return 0;
}
