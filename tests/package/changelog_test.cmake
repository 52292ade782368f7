# packaging/changelog.cmake on a changelog of two releases: the newest first, each with its
# date as written, notes escaped for XML and joined over their lines, no notes no
# description; and a project version that the changelog lacks stops the configure.
# cmake -DSOURCE=top -DCASE=release|version -P changelog_test.cmake
set(PROJECT_SOURCE_DIR ${SOURCE})
set(vorn_changelog ${CMAKE_CURRENT_LIST_DIR}/changelog/two_releases)
if(CASE STREQUAL "version-inner")
    set(PROJECT_VERSION 1.1.0)
    include(${SOURCE}/packaging/changelog.cmake)
    return()
endif()
if(CASE STREQUAL "version")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DCASE=version-inner
                    -P ${CMAKE_CURRENT_LIST_FILE} RESULT_VARIABLE status ERROR_VARIABLE error)
    # CMake wraps its messages where the path makes them long.
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    if(status EQUAL 0 OR NOT error MATCHES "the newest entry is '1.2.0', the project is 1.1.0")
        message(FATAL_ERROR "a project version the changelog lacks: status ${status}, ${error}")
    endif()
    return()
endif()
set(PROJECT_VERSION 1.2.0)
include(${SOURCE}/packaging/changelog.cmake)
set(expected [=[<release version="1.2.0" date="2027-01-05">
      <description>
        <ul>
          <li>Notes with XML's own characters: a &amp; b &lt; c &gt; d; and a semicolon, over two lines.</li>
          <li>A second note.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-31"/>]=])
if(NOT vorn_releases STREQUAL expected)
    message(FATAL_ERROR "releases:\n${vorn_releases}\nexpected:\n${expected}")
endif()
if(NOT vorn_release_date STREQUAL "2027-01-05")
    message(FATAL_ERROR "newest date ${vorn_release_date}")
endif()
