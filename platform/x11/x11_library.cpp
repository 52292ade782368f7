#include "platform/x11/x11_library.h"

#include "platform/shared_library.h"

X11Calls xlib;
XextCalls xext;

bool loadX11() {
    static const bool loaded = loadCalls("libX11.so.6", xlib, [](void* library, X11Calls& calls) {
        bool complete = true;
        VORN_X11_CALLS(VORN_FIND_CALL)
        return complete;
    });
    return loaded;
}

bool loadXext() {
    static const bool loaded =
        loadX11() && loadCalls("libXext.so.6", xext, [](void* library, XextCalls& calls) {
            bool complete = true;
            VORN_XEXT_CALLS(VORN_FIND_CALL)
            return complete;
        });
    return loaded;
}
