/*
 * Loads each library at most once: a function-local static keeps the first result, so a failure is
 * not retried.
 */
#include "platform/x11/x11_library.h"

#include "platform/shared_library.h"

X11Calls xlib;
XextCalls xext;

bool loadX11() {
    static const bool loaded = loadCalls("libX11.so.6", xlib, VORN_FIND_CALLS(VORN_X11_CALLS));
    return loaded;
}

bool loadXext() {
    static const bool loaded =
        loadX11() && loadCalls("libXext.so.6", xext, VORN_FIND_CALLS(VORN_XEXT_CALLS));
    return loaded;
}
