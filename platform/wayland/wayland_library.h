#pragma once

// libwayland-client, loaded when a Wayland display is looked for: an X11 desktop never
// loads it. Code that makes requests includes wayland_calls.h instead.

#include <wayland-client-core.h>

// The library's functions we call, found when it is loaded.
struct WaylandCalls {
#define VORN_WAYLAND_CALLS(X)                                                                      \
    X(wl_display_connect)                                                                          \
    X(wl_display_disconnect)                                                                       \
    X(wl_display_get_fd)                                                                           \
    X(wl_display_roundtrip)                                                                        \
    X(wl_display_dispatch_pending)                                                                 \
    X(wl_display_flush)                                                                            \
    X(wl_display_prepare_read)                                                                     \
    X(wl_display_read_events)                                                                      \
    X(wl_display_cancel_read)                                                                      \
    X(wl_proxy_marshal_flags)                                                                      \
    X(wl_proxy_add_listener)                                                                       \
    X(wl_proxy_destroy)                                                                            \
    X(wl_proxy_get_version)                                                                        \
    X(wl_proxy_set_user_data)                                                                      \
    X(wl_proxy_get_user_data)
#define VORN_WAYLAND_POINTER(name) decltype(&::name) name = nullptr;
    VORN_WAYLAND_CALLS(VORN_WAYLAND_POINTER)
#undef VORN_WAYLAND_POINTER
};

// Loads the library once; false where it or one of its calls is missing.
bool loadWayland();
extern WaylandCalls wayland;
