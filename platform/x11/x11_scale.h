#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// The whole-number scale for a window showing a picture of width x height on screen (see
// chooseScale): VORN_SCALE, GDK_SCALE, the XSETTINGS daemon's Gdk/WindowScalingFactor, the
// Xft.dpi resource, lowered to fit the work area. A refused value is reported on stderr.
std::int32_t desktopScale(Display* display, int screen, std::int32_t width, std::int32_t height);
