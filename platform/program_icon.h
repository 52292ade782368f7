#ifndef VORN_PROGRAM_ICON_H
#define VORN_PROGRAM_ICON_H

// The numeric resource id of the program's icon: the resource script builds the icon into the
// program under it, the frame asks for it by it, and off Windows our stand-in answers to it.
// A macro, since the resource compiler reads this too.
#define VORN_PROGRAM_ICON_ID 100

#ifndef RC_INVOKED
#include <cstdint>
inline constexpr std::uintptr_t ProgramIconId = VORN_PROGRAM_ICON_ID;
#endif

#endif
