#include "platform/wayland/wayland_library.h"

#include <dlfcn.h>

WaylandCalls wayland;

#define VORN_WAYLAND_FIND(name)                                                                    \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                    \
    found = found && calls.name;

bool loadWayland() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    loaded = 0;
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    WaylandCalls calls;
    bool found = true;
    VORN_WAYLAND_CALLS(VORN_WAYLAND_FIND)
    if (!found) return false;
    wayland = calls;
    loaded = 1;
    return true;
}
