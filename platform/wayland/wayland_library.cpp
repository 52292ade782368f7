/*
 * Fills the shared call table from libwayland-client when first asked.
 */
#include "platform/wayland/wayland_library.h"

#include "platform/shared_library.h"

WaylandCalls wayland;

bool loadWayland() {
    // Static, so a failed load is also remembered and not retried.
    static const bool loaded =
        loadCalls("libwayland-client.so.0", wayland, VORN_FIND_CALLS(VORN_WAYLAND_CALLS));
    return loaded;
}
