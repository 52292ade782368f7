#include "platform/winapi/stand_ins.h"

#include "platform/backend.h"
#include "platform/core/bmp.h"
#include "platform/platform.h"
#include "platform/program_icon.h"

#include <cstddef>

extern const std::uint8_t ProgramIconBmp[];
extern const std::size_t ProgramIconBmpSize;

struct ShimModule {};

struct ShimIcon {
    ImageData image;
};

namespace {

constexpr std::int32_t ProgramIconSize = 48;

// Null is refused first, so it cannot match a null handle from getWindowHandle.
bool isOurWindow(HWND window) {
    return window && static_cast<void*>(window) == getWindowHandle() && installedBackend();
}

} // namespace

// The object is empty; its fixed address is what LoadIconA compares.
HMODULE GetModuleHandleA(LPCSTR) {
    static ShimModule program;
    return &program;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance != GetModuleHandleA(nullptr) ||
        reinterpret_cast<std::uintptr_t>(name) != ProgramIconId)
        return nullptr;
    auto icon = new ShimIcon;
    icon->image.width = icon->image.height = ProgramIconSize;
    // Room for 48 x 48 = 2304 pixels, zeroed before decoding.
    icon->image.pixels.assign(ProgramIconSize * ProgramIconSize, 0);
    if (!decodeBmp(ProgramIconBmp, ProgramIconBmpSize, icon->image)) {
        delete icon;
        return nullptr;
    }
    return icon;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto icon = reinterpret_cast<HICON>(lParam);
    if (message == WM_SETICON && wParam == ICON_BIG && icon && isOurWindow(window))
        installedBackend()->setIcon(icon->image);
    return 0;
}

// Deleting null does nothing and gives 0.
BOOL DestroyIcon(HICON icon) {
    delete icon;
    return icon != nullptr;
}

BOOL ShowWindow(HWND window, int command) {
    if (command == SW_MINIMIZE && isOurWindow(window)) installedBackend()->minimize();
    return 1;
}
