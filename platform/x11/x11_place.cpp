/*
 * Finds a window's outer corner on the desktop, straight from a synthetic event or else by asking
 * the server.
 */
#include "platform/x11/x11_place.h"

#include "platform/x11/x11_calls.h"

bool configuredCorner(Display* display, Window window, const XConfigureEvent& event, int& x,
                      int& y) {
    x = event.x;
    y = event.y;
    if (event.send_event) return true;
    Window child = None;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    // The translated origin lies inside the border: 105 with a border of 5 gives 100.
    x -= event.border_width;
    y -= event.border_width;
    return true;
}
