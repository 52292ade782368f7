#pragma once

// The Windows calls that the widgets make on the window's handle: on Windows the system's
// own, elsewhere our stand-ins with the same effect on our window. The one place that
// chooses between them.

#ifdef _WIN32
#include "platform/win32/lean_windows.h"
#else
#include "platform/winapi/stand_ins.h"
#endif
