#pragma once

// Off Windows: our own versions of the few Windows calls that the widgets make on the
// window, with the same effect on our window. On Windows platform/winapi.h takes the
// system's own in their place.

#include <cstdint>

struct ShimModule;
struct ShimIcon;
struct ShimWindow;
using HINSTANCE = ShimModule*;
using HMODULE = ShimModule*;
using HICON = ShimIcon*;
using HWND = ShimWindow*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using UINT = unsigned int;
using LPCSTR = const char*;

inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr int SW_MINIMIZE = 6;

// A numeric resource id in place of a name.
inline LPCSTR MAKEINTRESOURCEA(std::uintptr_t id) {
    return reinterpret_cast<LPCSTR>(id);
}

// The running program; the name is ignored.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// Resource 100 is the program's icon, built into the program; any other name gives null.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// WM_SETICON with ICON_BIG sets the window's icon; other messages are ignored. Returns 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DestroyIcon(HICON icon);
// SW_MINIMIZE minimizes the window; other commands are ignored.
BOOL ShowWindow(HWND window, int command);
