#pragma once

// Switches and shortcuts for tests, tools and benchmarks. The game uses none of them.

#include <cstddef>
#include <string>

// Off: every record on the work page runs, as the plain composition does. On by default.
void setWorkPageSkipping(bool on);
// Off while nobody looks at the window (a headless run that checks only the game's state):
// presenting then draws and shows nothing, and shows in full once it is on again. On by
// default and whenever a backend is installed.
void setPictureWatched(bool on);
// The folder the program takes for its own, instead of the executable's.
void overrideExecutableFolder(const std::string& folder);
// At most maxBytes of the file at path, through the installed file system; "" for none.
std::string readFileBytes(const char* path, std::size_t maxBytes);
