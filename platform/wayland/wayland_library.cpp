#include "platform/wayland/wayland_library.h"

#include "platform/shared_library.h"

WaylandCalls wayland;

bool loadWayland() {
    static const bool loaded =
        loadCalls("libwayland-client.so.0", wayland, [](void* library, WaylandCalls& calls) {
            bool complete = true;
            VORN_WAYLAND_CALLS(VORN_FIND_CALL)
            return complete;
        });
    return loaded;
}
