// Window messages turned into the raw input that the input rules take.

#include "platform/win32/win32_backend.h"

#include "platform/core/key_characters.h"

#include <windowsx.h>

namespace {

// What the key cap of a key shows unshifted; Windows names letter keys by their capitals.
std::uint32_t unshiftedSymbol(WPARAM virtualKey) {
    // The high bit marks a dead key, which gives no character of its own.
    const UINT mapped = MapVirtualKeyA(UINT(virtualKey), MAPVK_VK_TO_CHAR);
    if (mapped & 0x80000000u) return 0;
    const std::uint32_t c = mapped & 0xFFFF;
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool pointerInsideWindow(HWND window, std::int32_t width, std::int32_t height) {
    POINT p{};
    if (!GetCursorPos(&p) || !ScreenToClient(window, &p)) return false;
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}

} // namespace

bool Win32Backend::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_MOUSEWHEEL:
        mouseMessage(message, wParam, lParam);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyMessage(message == WM_KEYDOWN || message == WM_SYSKEYDOWN, wParam, lParam);
        // Alt+F4 goes on to the system, which asks us to close.
        return !(message == WM_SYSKEYDOWN && wParam == VK_F4);
    case WM_SYSCOMMAND:
        // Alt or F10 alone would open the window menu and swallow the next keys.
        return (wParam & 0xFFF0) == SC_KEYMENU;
    case WM_ACTIVATE:
        activationMessage(LOWORD(wParam) != WA_INACTIVE);
        return false;
    case WM_CLOSE:
        // Only reported: the game decides when it ends.
        add(RawInput{.kind = RawKind::CloseRequest, .timeMs = DWORD(GetMessageTime())});
        return true;
    case WM_ERASEBKGND:
        result = 1; // the picture covers everything
        return true;
    case WM_PAINT:
        paintMessage();
        return true;
    case WM_DPICHANGED:
        dpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return true;
    default:
        return false;
    }
}

void Win32Backend::mouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        pointerMessage(RawKind::PointerMove, lParam);
        if (!trackingLeave_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            trackingLeave_ = TrackMouseEvent(&track) != 0;
        }
        break;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        add(RawInput{.kind = RawKind::PointerLeave, .timeMs = DWORD(GetMessageTime())});
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        buttonMessage(message == WM_LBUTTONDOWN, ButtonLeft, lParam);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        buttonMessage(message == WM_RBUTTONDOWN, ButtonRight, lParam);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        buttonMessage(message == WM_MBUTTONDOWN, ButtonMiddle, lParam);
        break;
    case WM_CAPTURECHANGED:
        // Someone else took the pointer while a button was held (a pop-up, the task
        // switcher, our own release on deactivation): the release goes there, and the rules
        // release what is held.
        if (HWND(lParam) != window_ && buttonsHeld_ != 0) {
            buttonsHeld_ = 0;
            add(RawInput{.kind = RawKind::CaptureLost,
                         .timeMs = DWORD(GetMessageTime()),
                         .pointerInside = pointerInsideWindow(window_, width_, height_)});
        }
        break;
    case WM_MOUSEWHEEL:
        wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
        add(RawInput{.kind = RawKind::Wheel, .timeMs = DWORD(GetMessageTime()), .code = wheel_});
        break;
    }
}

void Win32Backend::activationMessage(bool active) {
    if (!active) {
        releaseButtons();
        add(RawInput{.kind = RawKind::FocusLost, .timeMs = DWORD(GetMessageTime())});
        return;
    }
    RawInput raw{.kind = RawKind::FocusGained, .timeMs = DWORD(GetMessageTime())};
    POINT p{};
    GetCursorPos(&p);
    raw.desktopX = p.x;
    raw.desktopY = p.y;
    ScreenToClient(window_, &p);
    raw.windowX = p.x;
    raw.windowY = p.y;
    raw.pointerInside = pointerInsideWindow(window_, width_, height_);
    add(raw);
}

void Win32Backend::paintMessage() {
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(window_, &ps)) {
        paint(dc);
        EndPaint(window_, &ps);
    }
}

// Desktop-absolute from where the pointer was when the message was sent, so a window that
// moves under a still pointer does not turn into pointer movement.
void Win32Backend::pointerMessage(RawKind kind, LPARAM lParam, std::int32_t code) {
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = DWORD(GetMessageTime());
    const DWORD at = GetMessagePos();
    raw.desktopX = GET_X_LPARAM(at);
    raw.desktopY = GET_Y_LPARAM(at);
    raw.windowX = GET_X_LPARAM(lParam);
    raw.windowY = GET_Y_LPARAM(lParam);
    raw.code = code;
    raw.pointerInside =
        raw.windowX >= 0 && raw.windowY >= 0 && raw.windowX < width_ && raw.windowY < height_;
    add(raw);
}

void Win32Backend::buttonMessage(bool down, std::int32_t code, LPARAM lParam) {
    if (down) {
        // Keep the pointer while a button is held, so a drag goes on outside the window.
        if (buttonsHeld_ == 0) SetCapture(window_);
        buttonsHeld_ |= code;
    } else {
        buttonsHeld_ &= ~code;
    }
    pointerMessage(RawKind::PointerMove, lParam); // the press belongs where the pointer is
    pointerMessage(down ? RawKind::ButtonDown : RawKind::ButtonUp, lParam, code);
    if (!down && buttonsHeld_ == 0) ReleaseCapture();
}

// The scan code byte of the message is the PC set-1 code; extended keys share it with
// their E0-prefixed twin.
void Win32Backend::keyMessage(bool down, WPARAM wParam, LPARAM lParam) {
    RawInput raw;
    raw.kind = down ? RawKind::KeyDown : RawKind::KeyUp;
    raw.timeMs = DWORD(GetMessageTime());
    raw.code = std::int32_t((lParam >> 16) & 0xFF);
    raw.character = keyCharacter(raw.code, unshiftedSymbol(wParam));
    raw.repeat = down && (lParam & (LPARAM(1) << 30)) != 0;
    add(raw);
}

void Win32Backend::releaseButtons() {
    if (buttonsHeld_ != 0) ReleaseCapture();
    buttonsHeld_ = 0;
}
