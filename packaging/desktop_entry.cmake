# Run by the install: writes the desktop entry for the prefix being installed to, so that a
# menu starts the program there (PREFIX/games/vorn), which finds its pictures and its "Option"
# file beside itself. Needs vorn_desktop_template, the path of org.vorn.vorn.desktop.in.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# The escapes of an entry's string values.
function(desktop_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Exec takes a command line: a path with a reserved character is quoted, and inside the
# quotes \ " ` $ are escaped; % starts a field code; then the line is a string value like any
# other.
set(program "${prefix}/games/vorn")
string(REPLACE "%" "%%" program "${program}")
if(NOT program MATCHES "^[A-Za-z0-9/._+,=@:%-]*$")
    string(REPLACE "\\" "\\\\" program "${program}")
    string(REPLACE "\"" "\\\"" program "${program}")
    string(REPLACE "`" "\\`" program "${program}")
    string(REPLACE "$" "\\$" program "${program}")
    set(program "\"${program}\"")
endif()
desktop_string(exec "${program}")

set(entry "$ENV{DESTDIR}${prefix}/share/applications/org.vorn.vorn.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${vorn_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
