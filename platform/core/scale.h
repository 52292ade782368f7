#pragma once

// The window shown at a whole-number scale s: the game draws picture pixels, a backend shows
// each as an s x s block of device pixels (no smoothing) and hands the game positions in
// picture pixels. What every backend needs of that, with no OS header:
//   chooseScale     which s, from the environment and the system's settings
//   scaleRows       the device pixels of a changed area of the picture
//   DeviceScale     device <-> picture positions of the pointer and of the window
// A backend chooses s once at start, opens its window s times the picture's size, shows
// through scaleRows, hands rules.setDeviceScale its DeviceScale, and works its window
// position through windowAt and deviceOfMove.

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct RawInput;

inline constexpr std::int32_t MaxScale = 4;

// What the choice is made from; what a system does not have stays at its default.
struct ScaleSources {
    const char* vornScale = nullptr; // VORN_SCALE, null when unset: wins when set
    const char* gdkScale = nullptr;  // GDK_SCALE (X11), null when unset
    std::int32_t systemScale = 0;    // the desktop's own whole scale (XSETTINGS
                                     // Gdk/WindowScalingFactor); 0 for none
    double dpi = 0;                  // Xft.dpi, or the monitor's DPI on Windows; 0 for none
    // The desktop's work area in device pixels; 0 when unknown.
    std::int32_t workWidth = 0, workHeight = 0;
};

struct ScaleChoice {
    std::int32_t scale = 1;
    // Why a value given was refused, a line for standard error; empty when none was.
    std::string refusal;
};

// VORN_SCALE, else GDK_SCALE, else the system's scale, else the dpi as the nearest whole
// number of dpi / 96 (halves up: 144 gives 2), at least 1 and at most MaxScale; then lowered
// until a window of pictureWidth x pictureHeight fits the work area. A VORN_SCALE or
// GDK_SCALE that is not a whole number from 1 to MaxScale is refused: s is 1.
ScaleChoice chooseScale(const ScaleSources& sources, std::int32_t pictureWidth,
                        std::int32_t pictureHeight);

// Xft.dpi of an X resource database as the RESOURCE_MANAGER property holds it ("name:\tvalue"
// lines, the last one of a name counts); 0 when it has none or not a positive number.
// Any bytes are safe.
double xftDpiOf(const char* resources, std::size_t size);

// The integer setting name of an _XSETTINGS_SETTINGS property; false when it has none
// (also for a property that is cut short or malformed). Any bytes are safe.
bool xsettingsInteger(const unsigned char* data, std::size_t size, const char* name,
                      std::int32_t& value);

// Device pixels of a changed area: picture rows rows of columns pixels from from (rows
// fromStride pixels apart) become rows * s device rows of columns * s pixels at to (rows
// toStride apart). from points at the area's top-left picture pixel (x, y), to at device
// pixel (x * s, y * s) of its own picture. s of 1 copies.
void scaleRows(const Colour* from, std::size_t fromStride, std::int32_t columns, std::int32_t rows,
               std::int32_t s, Colour* to, std::size_t toStride);

// a / s rounded down, also for negative a (s > 0).
constexpr std::int32_t floorDiv(std::int32_t a, std::int32_t s) {
    return a >= 0 ? a / s : -((-std::int64_t(a) + s - 1) / s);
}

// Positions between device and picture pixels for a window at scale s. The window's device
// position is s times its picture position plus a remainder of 0 to s - 1 device pixels,
// kept from where the window was last seen, so that a move in picture pixels keeps the
// window exactly where the pointer's path puts it. Desktop positions are counted on the
// same grid as the window's: a pointer at window picture position (x, y) is at desktop
// picture position (window + x, window + y), dragging or not.
class DeviceScale {
  public:
    DeviceScale() = default;
    explicit DeviceScale(std::int32_t s) : s_(s < 1 ? 1 : s) {}
    std::int32_t s() const { return s_; }

    // The window is at device position (deviceX, deviceY): its picture position, the
    // remainder kept.
    void windowAt(std::int32_t deviceX, std::int32_t deviceY, std::int32_t& x, std::int32_t& y);
    // Where in device pixels a move of the window to picture position (x, y) puts it.
    void deviceOfMove(std::int32_t x, std::int32_t y, std::int32_t& deviceX,
                      std::int32_t& deviceY) const;
    // Raw input in device pixels as picture pixels: window positions divided by s, rounding
    // down; desktop positions on the window's grid.
    RawInput toPicture(const RawInput& device) const;

  private:
    std::int32_t s_ = 1;
    std::int32_t remainderX_ = 0, remainderY_ = 0;
};
