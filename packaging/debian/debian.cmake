# The Debian layout for games, and the package made of it by CPack:
#   /usr/lib/games/vorn/vorn       the program
#   /usr/lib/games/vorn/res        a link to /usr/share/games/vorn, so the pictures are
#                                  beside the program and the game needs no other path
#   /usr/games/vorn                a link to the program
#   /usr/share/games/vorn/         the pictures, the same on every architecture
# and the desktop entry, icons, AppStream file, manual page, copyright and changelog.
# Configure with CMAKE_INSTALL_PREFIX=/usr.

set(debian ${CMAKE_CURRENT_LIST_DIR})
set(staged ${PROJECT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${staged})

install(TARGETS vorn RUNTIME DESTINATION lib/games/vorn)
# Stripped as Debian strips: the compilers' notes in .comment go too.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/games/vorn/vorn\")")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/ DESTINATION share/games/vorn)

# Symbolic links inside one top-level folder are relative, as Debian wants them.
file(CREATE_LINK ../../../share/games/vorn ${staged}/res SYMBOLIC)
file(CREATE_LINK ../lib/games/vorn/vorn ${staged}/vorn SYMBOLIC)
install(FILES ${staged}/res DESTINATION lib/games/vorn)
install(FILES ${staged}/vorn DESTINATION games)

install(FILES ${debian}/org.vorn.vorn.desktop DESTINATION share/applications)
foreach(size ${vorn_icon_sizes})
    install(FILES ${PROJECT_SOURCE_DIR}/res/icon/vorn${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vorn.png)
endforeach()
configure_file(${debian}/org.vorn.vorn.metainfo.xml ${staged}/org.vorn.vorn.metainfo.xml @ONLY)
install(FILES ${staged}/org.vorn.vorn.metainfo.xml DESTINATION share/metainfo)
install(FILES ${debian}/copyright DESTINATION share/doc/vorn)

# The manual page and the changelog go in compressed, without a time stamp, so that the
# package's bytes do not depend on when it was built.
configure_file(${debian}/vorn.6 ${staged}/vorn.6 @ONLY)
configure_file(${debian}/changelog ${staged}/changelog @ONLY)
foreach(page vorn.6 changelog)
    add_custom_command(OUTPUT ${staged}/${page}.gz
        COMMAND gzip -9nkf ${page}
        DEPENDS ${staged}/${page}
        WORKING_DIRECTORY ${staged} VERBATIM)
endforeach()
add_custom_target(debian_pages ALL DEPENDS ${staged}/vorn.6.gz ${staged}/changelog.gz)
install(FILES ${staged}/vorn.6.gz DESTINATION share/man/man6)
install(FILES ${staged}/changelog.gz DESTINATION share/doc/vorn)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The VORN authors <vorn@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row against the computer")
# The summary becomes the first line of the description, these lines the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VORN is four in a row for one player against the computer, on a board of
seven columns and six rows, in a small window that draws its own title bar.
A settings screen changes the background and the board picture; each user's
choice is kept and comes back at the next start.")
# The run-time dependencies follow the program, from the libraries it links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 and Wayland build loads libasound at its first beep, and libwayland-client and
# libxkbcommon where it finds a Wayland display, where shlibdeps cannot see them.
if(VORN_BACKEND STREQUAL "x11")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libasound2 (>= 1.0.16), libwayland-client0 (>= 1.20.0), libxkbcommon0 (>= 0.5.0)")
endif()
include(CPack)
