#include "platform/x11/x11_library.h"

#include <dlfcn.h>

X11Calls xlib;
XextCalls xext;

namespace {

// Fills calls from the library of that name, or leaves them empty.
template <typename Calls, typename Find> bool load(const char* name, Calls& calls, Find find) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    Calls found;
    if (!find(library, found)) {
        dlclose(library);
        return false;
    }
    calls = found;
    return true;
}

#define VORN_X11_FIND(name)                                                                        \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                    \
    complete = complete && calls.name;

} // namespace

bool loadX11() {
    static const bool loaded = load("libX11.so.6", xlib, [](void* library, X11Calls& calls) {
        bool complete = true;
        VORN_X11_CALLS(VORN_X11_FIND)
        return complete;
    });
    return loaded;
}

bool loadXext() {
    static const bool loaded =
        loadX11() && load("libXext.so.6", xext, [](void* library, XextCalls& calls) {
            bool complete = true;
            VORN_XEXT_CALLS(VORN_X11_FIND)
            return complete;
        });
    return loaded;
}
