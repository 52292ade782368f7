#pragma once

// Where a window is, from what its manager tells.

#include <X11/Xlib.h>

// The desktop position of the outer corner of the window's own border (a manager may give it
// one), from its ConfigureNotify: a manager's synthetic event tells it in desktop
// coordinates, a real one only the place in the parent, the manager's frame. False when the
// window is gone.
bool configuredCorner(Display* display, Window window, const XConfigureEvent& event, int& x,
                      int& y);
