// Time, sound, ending and the window calls, on the installed backend.

#include "platform/platform.h"

#include "platform/window_state.h"

#include <cstdlib>

// With no backend installed, or with zero or negative ms, it returns at once without waiting.
void sleepMs(std::int32_t ms) {
    if (Backend* b = platformWindow().backend; b && ms > 0) b->sleepMs(ms);
}

void beep() {
    if (Backend* b = platformWindow().backend) b->beep();
}

void exitProgram(std::int32_t status) {
    if (Backend* b = platformWindow().backend) b->exitProgram(status);
    // Reached when no backend is installed or the backend's own exit returns, so the caller never
    // gets control back.
    std::exit(status);
}

void* getWindowHandle() {
    PlatformWindow& w = platformWindow();
    if (!w.open) return nullptr;
    // A backend without a native handle gives null here, which callers would take for no window.
    if (void* native = w.backend->nativeHandle()) return native;
    // One window: the handle only has to tell "our window" from "none".
    return static_cast<void*>(&w);
}

// Without an open window both come out as 0, so the caller's variables are set in either case.
void getWindowPosition(std::int16_t& x, std::int16_t& y) {
    std::int32_t wx = 0, wy = 0;
    if (PlatformWindow& w = platformWindow(); w.backend && w.open)
        w.backend->windowPosition(wx, wy);
    x = std::int16_t(wx);
    y = std::int16_t(wy);
}

void moveWindow(std::int32_t x, std::int32_t y) {
    if (PlatformWindow& w = platformWindow(); w.backend && w.open) w.backend->moveWindow(x, y);
}

void setWindowDragArea(const PixelRect& area) {
    if (PlatformWindow& w = platformWindow(); w.backend && w.open) w.backend->setDragArea(area);
}
