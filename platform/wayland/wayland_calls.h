#pragma once

// The Wayland protocols for the backend: their inline requests call the library through the
// pointers found at loading (wayland_library.h), by these names. Include this header, never
// the library's own protocol header.

#include "platform/wayland/wayland_library.h"

#define wl_display_connect (*wayland.wl_display_connect)
#define wl_display_disconnect (*wayland.wl_display_disconnect)
#define wl_display_get_fd (*wayland.wl_display_get_fd)
#define wl_display_roundtrip (*wayland.wl_display_roundtrip)
#define wl_display_dispatch_pending (*wayland.wl_display_dispatch_pending)
#define wl_display_flush (*wayland.wl_display_flush)
#define wl_display_prepare_read (*wayland.wl_display_prepare_read)
#define wl_display_read_events (*wayland.wl_display_read_events)
#define wl_display_cancel_read (*wayland.wl_display_cancel_read)
#define wl_proxy_marshal_flags (*wayland.wl_proxy_marshal_flags)
#define wl_proxy_add_listener (*wayland.wl_proxy_add_listener)
#define wl_proxy_destroy (*wayland.wl_proxy_destroy)
#define wl_proxy_get_version (*wayland.wl_proxy_get_version)
#define wl_proxy_set_user_data (*wayland.wl_proxy_set_user_data)
#define wl_proxy_get_user_data (*wayland.wl_proxy_get_user_data)

#include "core-protocol.h"
#include "xdg-decoration-protocol.h"
#include "xdg-shell-protocol.h"
