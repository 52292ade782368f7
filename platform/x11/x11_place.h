#pragma once

// Where a window is; shared by the X11 backend and by the SDL backend on X11, which moves its
// window itself.

#include <X11/Xlib.h>

// The window asks its manager to take a position it is given as its own, not its frame's.
void askStaticGravity(Display* display, Window window);
// The desktop position of the outer corner of the window's own border (a manager may give it
// one), from its ConfigureNotify: a manager's synthetic event tells it in desktop
// coordinates, a real one only the place in the parent, the manager's frame. False when the
// window is gone.
bool configuredCorner(Display* display, Window window, const XConfigureEvent& event, int& x,
                      int& y);
