# The Wayland backend. Only the headers and the protocol descriptions are needed to build
# it: libwayland-client and libxkbcommon are loaded when a Wayland display is found, so the
# program on an X11 desktop loads neither. The pointer's picture is read from the cursor
# theme's file by the backend itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORN_WAYLAND REQUIRED wayland-client xkbcommon)
pkg_get_variable(wayland_core_dir wayland-scanner pkgdatadir)
pkg_get_variable(wayland_protocols_dir wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

# The protocols' client headers and their interface descriptions, the core protocol's too:
# the descriptions are ours, so that no symbol of libwayland-client is needed at link time.
set(wayland_generated ${CMAKE_CURRENT_BINARY_DIR}/wayland)
file(MAKE_DIRECTORY ${wayland_generated})
set(wayland_protocol_sources)
foreach(protocol
        "core:${wayland_core_dir}/wayland.xml"
        "xdg-shell:${wayland_protocols_dir}/stable/xdg-shell/xdg-shell.xml"
        "xdg-decoration:${wayland_protocols_dir}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml")
    string(REPLACE ":" ";" parts ${protocol})
    list(GET parts 0 name)
    list(GET parts 1 xml)
    add_custom_command(
        OUTPUT ${wayland_generated}/${name}-protocol.h ${wayland_generated}/${name}-protocol.c
        COMMAND ${WAYLAND_SCANNER} -c client-header ${xml} ${wayland_generated}/${name}-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${wayland_generated}/${name}-protocol.c
        DEPENDS ${xml} VERBATIM)
    list(APPEND wayland_protocol_sources ${wayland_generated}/${name}-protocol.c
         ${wayland_generated}/${name}-protocol.h)
endforeach()

# What the backend makes of Wayland's events and keys, its pointer's picture and the choice
# of window system: testable without a compositor.
add_library(platform_wayland_events STATIC wayland/wayland_input.cpp wayland/xkb_keys.cpp
            wayland/cursor.cpp wayland/window_system.cpp)
target_link_libraries(platform_wayland_events PUBLIC platform_core PRIVATE ${CMAKE_DL_LIBS})
target_include_directories(platform_wayland_events PUBLIC ${VORN_WAYLAND_INCLUDE_DIRS})

add_library(platform_wayland STATIC wayland/wayland_backend.cpp wayland/wayland_library.cpp
            ${wayland_protocol_sources})
target_include_directories(platform_wayland PRIVATE ${wayland_generated})
target_link_libraries(platform_wayland PUBLIC platform platform_wayland_events
                      PRIVATE platform_alsa ${CMAKE_DL_LIBS})
