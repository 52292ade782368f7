// The Linux program's window system, chosen at start: Wayland where a compositor answers,
// else X11.

#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/window_system.h"
#include "platform/x11/x11_backend.h"

#include <cstdio>
#include <cstdlib>

Backend& systemBackend() {
    // Never destroyed: module-level objects may still reach the window while the exit
    // destroys them.
    static Backend* backend = []() -> Backend* {
        const WindowSystemPlan plan = planWindowSystem();
        if (plan.unknownName) {
            std::fprintf(stderr, "vorn: VORN_WINDOW_SYSTEM is x11 or wayland, not \"%s\"\n",
                         plan.unknownName);
            std::exit(1);
        }
        if (plan.tryWayland) {
            auto* wayland = new WaylandBackend;
            if (wayland->connect()) return wayland;
            delete wayland;
            if (!plan.thenX11) {
                std::fprintf(stderr, "vorn: cannot open the window: no Wayland display\n");
                std::exit(1);
            }
        }
        return new X11Backend;
    }();
    return *backend;
}
