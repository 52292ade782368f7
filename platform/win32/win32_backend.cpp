// The game's window through Win32: a borderless popup window shown with GDI, moved,
// minimized and given an icon, and a beep.

#include "platform/win32/win32_backend.h"

#include "platform/core/centre.h"

#include <mmsystem.h>

#include <cstdio>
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

// The effective DPI of a monitor (Windows 8.1 and later); the system's where that is not known.
std::int32_t monitorDpi(HMONITOR monitor) {
    using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        HMODULE shcore = LoadLibraryA("shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorCall>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT x = 0, y = 0;
    if (getDpiForMonitor && monitor && getDpiForMonitor(monitor, 0, &x, &y) == S_OK && x > 0)
        return std::int32_t(x);
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

// The scale for a picture of width x height on monitor at dpi: VORN_SCALE, else the DPI,
// lowered to fit the monitor's work area.
std::int32_t scaleOn(HMONITOR monitor, std::int32_t dpi, std::int32_t width, std::int32_t height) {
    ScaleSources sources;
    sources.vornScale = std::getenv("VORN_SCALE");
    sources.dpi = dpi;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) {
        sources.workWidth = info.rcWork.right - info.rcWork.left;
        sources.workHeight = info.rcWork.bottom - info.rcWork.top;
    }
    const ScaleChoice choice = chooseScale(sources, width, height);
    if (!choice.refusal.empty()) std::fputs(choice.refusal.c_str(), stderr);
    return choice.scale;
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

    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    scale_ = DeviceScale(scaleOn(primary, monitorDpi(primary), width, height));
    pictureWidth_ = width;
    pictureHeight_ = height;
    width_ = width * scale_.s();
    height_ = height * scale_.s();
    picture_.assign(std::size_t(width_) * std::size_t(height_), 0xFF000000u);
    pending_.clear();
    buttonsHeld_ = 0;
    wheel_ = 0;
    trackingLeave_ = false;

    // A popup window without border or caption: its client area is the whole window.
    const std::int32_t x = centredStart(0, GetSystemMetrics(SM_CXSCREEN), width_);
    const std::int32_t y = centredStart(0, GetSystemMetrics(SM_CYSCREEN), height_);
    window_ = CreateWindowExA(0, WindowClass, "VORN", WS_POPUP | WS_MINIMIZEBOX, x, y, width_,
                              height_, nullptr, nullptr, instance, this);
    if (!window_) cannotOpen();
    std::int32_t pictureX = 0, pictureY = 0;
    scale_.windowAt(x, y, pictureX, pictureY);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    if (icon_) SendMessageA(window_, WM_SETICON, ICON_BIG, LPARAM(icon_));
    return true;
}

// Only the area that changed is scaled and painted.
void Win32Backend::show(const Colour* pixels, std::int32_t width, std::int32_t height,
                        const PixelRect& area) {
    if (!window_ || !pixels || width != pictureWidth_ || height != pictureHeight_) return;
    PixelRect part = area;
    if (!clipTo({0, 0, width - 1, height - 1}, part)) return;
    const std::int32_t s = scale_.s();
    const std::size_t at = std::size_t(part.y0) * std::size_t(width) + std::size_t(part.x0);
    const std::size_t deviceAt =
        std::size_t(part.y0 * s) * std::size_t(width_) + std::size_t(part.x0 * s);
    scaleRows(pixels + at, std::size_t(width), std::int32_t(part.x1 - part.x0 + 1),
              std::int32_t(part.y1 - part.y0 + 1), s, picture_.data() + deviceAt,
              std::size_t(width_));
    HDC dc = GetDC(window_);
    if (!dc) return;
    IntersectClipRect(dc, int(part.x0 * s), int(part.y0 * s), int(part.x1 + 1) * s,
                      int(part.y1 + 1) * s);
    paint(dc);
    ReleaseDC(window_, dc);
}

// Our 0xAARRGGBB words are the bytes blue, green, red, alpha: what a 32-bit DIB holds.
void Win32Backend::paint(HDC dc) const {
    BITMAPINFO info = topDownInfo(width_, height_);
    SetDIBitsToDevice(dc, 0, 0, DWORD(width_), DWORD(height_), 0, 0, 0, UINT(height_),
                      picture_.data(), &info, DIB_RGB_COLORS);
}

// Scaled, each picture pixel is the top-left device pixel of its block.
bool Win32Backend::readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const {
    if (picture_.empty() || width != pictureWidth_ || height != pictureHeight_ || width <= 0 ||
        height <= 0)
        return false;
    const std::size_t s = std::size_t(scale_.s());
    if (to)
        for (std::size_t y = 0; y < std::size_t(height); ++y)
            for (std::size_t x = 0; x < std::size_t(width); ++x)
                to[y * std::size_t(width) + x] = picture_[y * s * std::size_t(width_) + x * s];
    return true;
}

// A move to a monitor of another density: the window at the scale for it, where the system
// suggests, its picture scaled again from the one shown.
void Win32Backend::dpiChanged(std::int32_t dpi, const RECT& suggested) {
    HMONITOR monitor = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
    const std::int32_t s = scaleOn(monitor, dpi, pictureWidth_, pictureHeight_);
    std::int32_t x = suggested.left, y = suggested.top;
    if (s != scale_.s()) {
        std::vector<Colour> picture(std::size_t(pictureWidth_) * std::size_t(pictureHeight_));
        readShownPicture(picture.data(), pictureWidth_, pictureHeight_);
        scale_ = DeviceScale(s);
        width_ = pictureWidth_ * s;
        height_ = pictureHeight_ * s;
        picture_.assign(std::size_t(width_) * std::size_t(height_), 0);
        scaleRows(picture.data(), std::size_t(pictureWidth_), pictureWidth_, pictureHeight_, s,
                  picture_.data(), std::size_t(width_));
    }
    std::int32_t pictureX = 0, pictureY = 0;
    scale_.windowAt(x, y, pictureX, pictureY);
    SetWindowPos(window_, nullptr, x, y, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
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
    rules.setDeviceScale(scale_);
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

// In picture pixels: the window keeps its remainder of device pixels.
void Win32Backend::windowPosition(std::int32_t& x, std::int32_t& y) {
    RECT r{};
    if (window_ && GetWindowRect(window_, &r)) {
        scale_.windowAt(r.left, r.top, x, y);
    } else {
        x = y = 0;
    }
}

void Win32Backend::moveWindow(std::int32_t x, std::int32_t y) {
    std::int32_t deviceX = 0, deviceY = 0;
    scale_.deviceOfMove(x, y, deviceX, deviceY);
    if (window_)
        SetWindowPos(window_, nullptr, deviceX, deviceY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
