// The scale the desktop asks of an X client: the environment, the settings daemon's
// XSETTINGS, the Xft.dpi resource, and the work area the window must fit.

#include "platform/x11/x11_scale.h"

#include "platform/core/scale.h"

#include <X11/Xatom.h>

#include "platform/x11/x11_calls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A settings daemon's window may go away while we read it: that only means no settings.
bool readFailed = false;
int noteReadError(Display*, XErrorEvent*) {
    readFailed = true;
    return 0;
}

// The first count values of a 32-bit property of window; false when it has fewer.
bool cardinals(Display* display, Window window, Atom property, long* values, long count) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) != Success)
        return false;
    const bool enough =
        data && type == XA_CARDINAL && format == 32 && items >= (unsigned long)count;
    if (enough) std::memcpy(values, data, sizeof(long) * std::size_t(count));
    if (data) XFree(data);
    return enough;
}

// Gdk/WindowScalingFactor where a settings daemon owns the screen's XSETTINGS selection; 0
// for none.
std::int32_t settingsScale(Display* display, int screen) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
    char* names[2] = {const_cast<char*>(selection.c_str()),
                      const_cast<char*>("_XSETTINGS_SETTINGS")};
    Atom atoms[2] = {None, None};
    XInternAtoms(display, names, 2, True, atoms);
    if (atoms[0] == None || atoms[1] == None) return 0;
    const Window owner = XGetSelectionOwner(display, atoms[0]);
    if (owner == None) return 0;
    readFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteReadError);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // 64 KiB of settings is far more than any daemon sets.
    const int status = XGetWindowProperty(display, owner, atoms[1], 0, 16384, False, atoms[1],
                                          &type, &format, &items, &after, &data);
    XSync(display, False);
    XSetErrorHandler(previous);
    std::int32_t scale = 0;
    if (status == Success && !readFailed && data && format == 8 &&
        !xsettingsInteger(data, items, "Gdk/WindowScalingFactor", scale))
        scale = 0;
    if (data) XFree(data);
    return scale;
}

// The work area of the current desktop as the window manager gives it; false when none.
bool workArea(Display* display, Window root, std::int32_t& width, std::int32_t& height) {
    char* names[2] = {const_cast<char*>("_NET_WORKAREA"),
                      const_cast<char*>("_NET_CURRENT_DESKTOP")};
    Atom atoms[2] = {None, None};
    XInternAtoms(display, names, 2, True, atoms);
    if (atoms[0] == None) return false;
    long desktop = 0;
    if (atoms[1] == None || !cardinals(display, root, atoms[1], &desktop, 1) || desktop < 0 ||
        desktop > 64)
        desktop = 0;
    long area[4 * 65] = {};
    const long count = 4 * (desktop + 1);
    if (!cardinals(display, root, atoms[0], area, count)) return false;
    if (area[count - 2] <= 0 || area[count - 1] <= 0) return false;
    width = std::int32_t(area[count - 2]);
    height = std::int32_t(area[count - 1]);
    return true;
}

} // namespace

std::int32_t desktopScale(Display* display, int screen, std::int32_t width, std::int32_t height) {
    ScaleSources sources;
    sources.vornScale = std::getenv("VORN_SCALE");
    sources.gdkScale = std::getenv("GDK_SCALE");
    const bool given =
        (sources.vornScale && *sources.vornScale) || (sources.gdkScale && *sources.gdkScale);
    if (!given) {
        sources.systemScale = settingsScale(display, screen);
        // Xlib read RESOURCE_MANAGER when it connected.
        if (const char* resources = XResourceManagerString(display))
            sources.dpi = xftDpiOf(resources, std::strlen(resources));
    }
    // Only a scale above 1 needs the room for it.
    if (chooseScale(sources, width, height).scale > 1) {
        sources.workWidth = DisplayWidth(display, screen);
        sources.workHeight = DisplayHeight(display, screen);
        workArea(display, RootWindow(display, screen), sources.workWidth, sources.workHeight);
    }
    const ScaleChoice choice = chooseScale(sources, width, height);
    if (!choice.refusal.empty()) std::fputs(choice.refusal.c_str(), stderr);
    return choice.scale;
}
