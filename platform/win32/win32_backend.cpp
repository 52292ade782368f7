// The game's window through Win32: a borderless popup window shown with GDI, moved,
// minimized and given an icon, and a beep.

#include "platform/win32/win32_backend.h"

#include "platform/core/centre.h"

#include <mmsystem.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* WindowClass = "VornWindow";
constexpr UINT FineTimerMs = 1;

Win32Backend* backendOf(HWND window) {
    return reinterpret_cast<Win32Backend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
    }
    LRESULT result = 0;
    if (Win32Backend* backend = backendOf(window);
        backend && backend->handleMessage(message, wParam, lParam, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerClass(HINSTANCE instance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // No CS_DBLCLKS: the input rules make double clicks out of plain presses.
    wc.lpfnWndProc = windowProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = WindowClass;
    return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Without a window the game could only run on unseen, with no way to end it.
[[noreturn]] void cannotOpen() {
    MessageBoxA(nullptr, "The window cannot be opened.", "VORN", MB_OK | MB_ICONERROR);
    std::exit(1);
}

BITMAPINFO topDownInfo(std::int32_t width, std::int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

bool Win32Backend::openWindow(std::int32_t width, std::int32_t height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (width <= 0 || height <= 0) return false;
    if (!registerClass(instance)) cannotOpen();
    // Sleep and the message waits follow the system timer, 15.6 ms by default; the game
    // sleeps 2 and 5 ms a frame.
    if (!timerRaised_) timerRaised_ = timeBeginPeriod(FineTimerMs) == TIMERR_NOERROR;

    width_ = width;
    height_ = height;
    picture_.assign(std::size_t(width) * std::size_t(height), 0xFF000000u);
    pending_.clear();
    buttonsHeld_ = 0;
    wheel_ = 0;
    trackingLeave_ = false;

    // A popup window without border or caption: its client area is the whole window.
    const std::int32_t x = centredStart(0, GetSystemMetrics(SM_CXSCREEN), width);
    const std::int32_t y = centredStart(0, GetSystemMetrics(SM_CYSCREEN), height);
    window_ = CreateWindowExA(0, WindowClass, "VORN", WS_POPUP | WS_MINIMIZEBOX, x, y, width,
                              height, nullptr, nullptr, instance, this);
    if (!window_) cannotOpen();
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    if (icon_) SendMessageA(window_, WM_SETICON, ICON_BIG, LPARAM(icon_));
    return true;
}

// Only the area that changed is copied and painted.
void Win32Backend::show(const Colour* pixels, std::int32_t width, std::int32_t height,
                        const PixelRect& area) {
    if (!window_ || !pixels || width != width_ || height != height_) return;
    PixelRect part = area;
    if (!clipTo({0, 0, width - 1, height - 1}, part)) return;
    for (std::int64_t y = part.y0; y <= part.y1; ++y) {
        const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(part.x0);
        copyPixels(picture_.data() + at, pixels + at, std::size_t(part.x1 - part.x0 + 1));
    }
    HDC dc = GetDC(window_);
    if (!dc) return;
    IntersectClipRect(dc, int(part.x0), int(part.y0), int(part.x1) + 1, int(part.y1) + 1);
    paint(dc);
    ReleaseDC(window_, dc);
}

// Our 0xAARRGGBB words are the bytes blue, green, red, alpha: what a 32-bit DIB holds.
void Win32Backend::paint(HDC dc) const {
    BITMAPINFO info = topDownInfo(width_, height_);
    SetDIBitsToDevice(dc, 0, 0, DWORD(width_), DWORD(height_), 0, 0, 0, UINT(height_),
                      picture_.data(), &info, DIB_RGB_COLORS);
}

bool Win32Backend::pumpInput(InputRules& rules) {
    // A double click is the system's: its time and its rectangle around the first press,
    // which the user may change at any time.
    rules.setDoubleClickLimits({GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK) / 2,
                                GetSystemMetrics(SM_CYDOUBLECLK) / 2});
    if (!window_) return false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    for (const RawInput& raw : pending_) rules.feed(raw);
    pending_.clear();
    // WM_PAINT repaints from our own copy, so no picture is ever lost to the game.
    return false;
}

void Win32Backend::sleepMs(std::int32_t ms) {
    if (ms > 0) Sleep(DWORD(ms));
}

void Win32Backend::waitForInput(std::int32_t timeoutMs) {
    if (!window_ || !pending_.empty()) return;
    // Wakes for messages that arrived since the last look; pumpInput takes them.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs < 0 ? INFINITE : DWORD(timeoutMs),
                              QS_ALLINPUT);
}

void Win32Backend::beep() {
    const ULONGLONG start = GetTickCount64();
    Beep(1000, 250);
    // Without a speaker Beep may return at once; the game still waits the tone's length.
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed < 250) Sleep(DWORD(250 - elapsed));
}

void Win32Backend::exitProgram(std::int32_t status) {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    if (timerRaised_) timeEndPeriod(FineTimerMs);
    timerRaised_ = false;
    std::exit(status);
}

void Win32Backend::windowPosition(std::int32_t& x, std::int32_t& y) {
    RECT r{};
    if (window_ && GetWindowRect(window_, &r)) {
        x = r.left;
        y = r.top;
    } else {
        x = y = 0;
    }
}

void Win32Backend::moveWindow(std::int32_t x, std::int32_t y) {
    if (window_)
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Backend::minimize() {
    if (window_) ShowWindow(window_, SW_MINIMIZE);
}

// On Windows the frame sets the icon from the program's resource itself; this serves a
// caller with a picture of its own.
void Win32Backend::setIcon(const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height))
        return;
    BITMAPINFO info = topDownInfo(image.width, image.height);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour) return;
    std::memcpy(bits, image.pixels.data(), std::size_t(image.width) * image.height * 4);
    // With a 32-bit colour bitmap the alpha bytes decide; the mask only has to exist.
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&parts);
    DeleteObject(mask);
    DeleteObject(colour);
    if (!icon) return;
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
    if (window_) SendMessageA(window_, WM_SETICON, ICON_BIG, LPARAM(icon_));
}

Backend& systemBackend() {
    // Never destroyed: module-level objects may still reach the window while the exit
    // destroys them.
    static Win32Backend* backend = new Win32Backend;
    return *backend;
}
