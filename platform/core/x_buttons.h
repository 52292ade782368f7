#pragma once

// Pointer buttons as the X protocol numbers them, for the backends that read X events (the
// X11 backend, and the SDL backend on X11): the numbers are the protocol's, and no X header
// is needed.

#include <cstdint>

// Our code of an X pointer button; 0 for the rest (4 to 7 are the wheels).
std::int32_t xButtonCode(unsigned xButton);
// Our codes of the buttons an X event's state says are down, or-ed.
std::int32_t xButtonsDown(unsigned state);
