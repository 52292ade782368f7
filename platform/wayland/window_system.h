#pragma once

// Which window system the Linux program takes, from its environment: Wayland where a
// compositor is named, else X11; VORN_WINDOW_SYSTEM=x11 or wayland forces one.

#include <functional>

struct WindowSystemPlan {
    bool tryWayland = false; // connect to a Wayland compositor first
    bool thenX11 = false;    // X11 where Wayland is not tried or does not connect
    // VORN_WINDOW_SYSTEM when it names neither system; null otherwise.
    const char* unknownName = nullptr;
};

// variable gives an environment variable's value, null when unset; exists tells whether
// a path names something in the file system.
WindowSystemPlan planWindowSystem(const std::function<const char*(const char*)>& variable,
                                  const std::function<bool(const char*)>& exists);
// The plan for this process's environment.
WindowSystemPlan planWindowSystem();
