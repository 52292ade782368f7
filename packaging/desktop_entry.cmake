# Run by the install: writes the desktop entry for the folder being installed into, so
# that a menu starts the program there, beside its pictures and its "Option" file.
# Needs vorn_desktop_template, the path of vorn.desktop.in.

get_filename_component(folder "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# The escapes of an entry's string values.
function(desktop_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Exec takes a quoted command line: inside the quotes \ " ` $ are escaped, and % starts a
# field code; then the line is a string value like any other.
set(program "${folder}/vorn")
string(REPLACE "\\" "\\\\" program "${program}")
string(REPLACE "\"" "\\\"" program "${program}")
string(REPLACE "`" "\\`" program "${program}")
string(REPLACE "$" "\\$" program "${program}")
string(REPLACE "%" "%%" program "${program}")
desktop_string(exec "\"${program}\"")
desktop_string(path "${folder}")

set(entry "$ENV{DESTDIR}${folder}/share/applications/org.vorn.vorn.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${vorn_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
