#include "platform/core/input_rules.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::int32_t NoCharacter = 0;

bool knownButton(std::int32_t code) {
    return code == ButtonLeft || code == ButtonRight || code == ButtonMiddle;
}

bool storedScancode(std::int32_t scancode) {
    return scancode >= 0 && scancode < 128;
}

// Alt and F10 open the system menu on Windows; the game never sees them as keys.
bool silentKey(std::int32_t scancode) {
    return scancode == ScancodeAlt || scancode == ScancodeF10;
}

// Client positions outside the window (while captured) wrap like an unsigned 16-bit number.
std::int32_t clientCoordinate(std::int32_t v) {
    return v & 0xFFFF;
}

bool withinDistance(std::int32_t a, std::int32_t b, std::int32_t distance) {
    return std::llabs(std::int64_t(a) - std::int64_t(b)) <= distance;
}

} // namespace

bool DoubleClickRule::secondPress(std::int32_t button, std::uint32_t timeMs, std::int32_t x,
                                  std::int32_t y) {
    const bool second = button == button_ && timeMs - timeMs_ <= limits_.timeMs &&
                        withinDistance(x, x_, limits_.distanceX) &&
                        withinDistance(y, y_, limits_.distanceY);
    if (second) {
        button_ = 0;
        return true;
    }
    button_ = button;
    timeMs_ = timeMs;
    x_ = x;
    y_ = y;
    return false;
}

void InputRules::push(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t dx,
                      std::int32_t dy) {
    queue_.push(InputEvent{kind, x, y, dx, dy});
}

void InputRules::pushMove(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    const InputEvent move{MouseMove, x, y, dx, dy};
    movementUnreported_ = false;
    if (buttonsHeld_ == 0 || !queue_.mergeMove(move)) queue_.push(move);
}

void InputRules::feed(const RawInput& device) {
    const RawInput raw = scale_.toPicture(device);
    switch (raw.kind) {
    case RawKind::PointerMove:
        // Up again though we saw no release: released over another window, the grab gone.
        if (raw.buttonsDown >= 0 && (buttonsHeld_ & ~raw.buttonsDown) != 0) captureLost(raw);
        pointerMove(raw, device);
        break;
    case RawKind::ButtonDown:
        buttonDown(raw, device);
        break;
    case RawKind::ButtonUp:
        buttonUp(raw);
        break;
    case RawKind::Wheel:
        push(WheelTurn, raw.code);
        break;
    case RawKind::KeyDown:
        keyDown(raw);
        break;
    case RawKind::KeyUp:
        keyUp(raw);
        break;
    case RawKind::PointerLeave:
        // While a button holds the pointer, it has not left us; the release tells.
        if (buttonsHeld_ == 0) pointerLeave();
        break;
    case RawKind::FocusGained:
        focusGained(raw);
        break;
    case RawKind::FocusLost:
        focusLost();
        break;
    case RawKind::CloseRequest:
        push(CloseRequest);
        break;
    case RawKind::CaptureLost:
        captureLost(raw);
        break;
    case RawKind::WindowHidden:
        // Nobody can point at a hidden window: a press ends as a lost capture outside it.
        if (buttonsHeld_ != 0) {
            RawInput outside = raw;
            outside.pointerInside = false;
            captureLost(outside);
        }
        break;
    }
}

void InputRules::setDeviceScale(const DeviceScale& scale) {
    scale_ = scale;
    // The reference on the window's grid as it is now: after someone else moved the window
    // by an odd number of device pixels, the next movement would gain or lose a pixel.
    RawInput reference;
    reference.desktopX = referenceDeviceX_;
    reference.desktopY = referenceDeviceY_;
    reference = scale_.toPicture(reference);
    lastDesktopX_ = reference.desktopX;
    lastDesktopY_ = reference.desktopY;
}

// The pointer's movement since the reference, which moves to raw's place; false for the
// first movement, which only sets it.
bool InputRules::moveReference(const RawInput& raw, const RawInput& device, std::int64_t& dx,
                               std::int64_t& dy) {
    dx = std::int64_t(raw.desktopX) - lastDesktopX_;
    dy = std::int64_t(raw.desktopY) - lastDesktopY_;
    const bool firstMove = !haveReference_;
    haveReference_ = true;
    lastDesktopX_ = raw.desktopX;
    lastDesktopY_ = raw.desktopY;
    referenceDeviceX_ = device.desktopX;
    referenceDeviceY_ = device.desktopY;
    return !firstMove;
}

void InputRules::pointerMove(const RawInput& raw, const RawInput& device) {
    // The reference follows the pointer even while nothing is reported, so the first
    // reported movement carries only its own step.
    std::int64_t dx = 0, dy = 0;
    if (!moveReference(raw, device, dx, dy) || !active_) return;
    const std::int32_t x = clientCoordinate(raw.windowX), y = clientCoordinate(raw.windowY);
    if (dx == 0 && dy == 0) {
        // The window moved under a still pointer: a drag moves it after the movement that
        // asked for it, so the last position reported lies where the pointer was in the
        // window before. Without this, a click right after a drag lands there.
        if (pointerInside_ && (x != lastWindowX_ || y != lastWindowY_)) {
            pushMove(x, y, 0, 0);
            lastWindowX_ = x;
            lastWindowY_ = y;
        }
        return;
    }

    if (pointerInside_)
        pushMove(x, y, std::int32_t(dx), std::int32_t(dy));
    else
        push(MouseEnter, x, y, std::int32_t(dx), std::int32_t(dy));
    pointerInside_ = true;
    lastWindowX_ = x;
    lastWindowY_ = y;
}

// The pointer may have moved anywhere unreported: the press's own position is a movement,
// the first one only setting the reference as any first movement does.
void InputRules::movementToPress(const RawInput& raw, const RawInput& device) {
    std::int64_t dx = 0, dy = 0;
    if (!moveReference(raw, device, dx, dy)) return;
    const std::int32_t x = clientCoordinate(raw.windowX), y = clientCoordinate(raw.windowY);
    if (!pointerInside_) {
        // The enter carries the movement; the move after it gives the position the press uses.
        push(MouseEnter, x, y, std::int32_t(dx), std::int32_t(dy));
        pointerInside_ = true;
        dx = dy = 0;
    }
    pushMove(x, y, std::int32_t(dx), std::int32_t(dy));
    lastWindowX_ = x;
    lastWindowY_ = y;
}

void InputRules::focusGained(const RawInput& raw) {
    push(FocusGained);
    active_ = true;
    if (!raw.pointerInside) return;
    lastWindowX_ = clientCoordinate(raw.windowX);
    lastWindowY_ = clientCoordinate(raw.windowY);
    push(MouseEnter, lastWindowX_, lastWindowY_);
    pointerInside_ = true;
}

void InputRules::focusLost() {
    releaseHeldButtons();
    pointerLeave();
    push(FocusLost);
    active_ = false;
    movementUnreported_ = true;
    // The release of a key held now goes to another window: forget it, or it stays down.
    for (bool& key : keys_) key = false;
}

void InputRules::pointerLeave() {
    if (pointerInside_) push(MouseLeave);
    pointerInside_ = false;
}

void InputRules::buttonDown(const RawInput& raw, const RawInput& device) {
    if (!knownButton(raw.code)) return;
    if (movementUnreported_) movementToPress(raw, device);
    buttonsHeld_ |= raw.code;
    if (doubleClick_.secondPress(raw.code, raw.timeMs, lastDesktopX_, lastDesktopY_))
        push(DoubleClick, raw.code);
    else
        push(ButtonPress, raw.code);
}

// A release with no press before it still counts: a press elsewhere may end over us.
void InputRules::buttonUp(const RawInput& raw) {
    if (!knownButton(raw.code)) return;
    buttonsHeld_ &= ~raw.code;
    push(ButtonRelease, raw.code);
    // Released outside: the pointer left while it was held, and no leave came then.
    if (buttonsHeld_ == 0 && !raw.pointerInside) pointerLeave();
}

// The user let go, only elsewhere: each held button is released where the pointer was last
// seen, which a release does not change. Then the leave that the capture held back.
void InputRules::captureLost(const RawInput& raw) {
    releaseHeldButtons();
    if (!raw.pointerInside) pointerLeave();
}

void InputRules::releaseHeldButtons() {
    for (std::int32_t button : {ButtonLeft, ButtonRight, ButtonMiddle}) {
        if (buttonsHeld_ & button) push(ButtonRelease, button);
    }
    buttonsHeld_ = 0;
}

void InputRules::keyDown(const RawInput& raw) {
    const bool stored = storedScancode(raw.code);
    const bool wasDown = stored && keys_[raw.code];
    if (stored) keys_[raw.code] = true;
    if (raw.code == ScancodeEscape) escapeSinceLook_ = true;
    if (silentKey(raw.code)) return;
    push(raw.repeat || wasDown ? KeyRepeat : KeyPress, raw.code, raw.character);
}

void InputRules::keyUp(const RawInput& raw) {
    if (storedScancode(raw.code)) keys_[raw.code] = false;
    if (silentKey(raw.code)) return;
    push(KeyRelease, raw.code, raw.character);
}

bool InputRules::isKeyDown(std::int32_t scancode) {
    if (scancode == ScancodeEscape && std::exchange(escapeSinceLook_, false)) return true;
    return storedScancode(scancode) && keys_[scancode];
}

void InputRules::reset() {
    active_ = true;
    haveReference_ = false;
    pointerInside_ = false;
    lastDesktopX_ = lastDesktopY_ = 0;
    referenceDeviceX_ = referenceDeviceY_ = 0;
    lastWindowX_ = lastWindowY_ = 0;
    buttonsHeld_ = 0;
    movementUnreported_ = false;
    doubleClick_.forget();
    for (bool& key : keys_) key = false;
    escapeSinceLook_ = false;
}

namespace {

struct UsbToPc {
    std::int32_t usage;
    std::uint8_t scancode;
};

// USB HID keyboard usages and their PC set-1 codes; extended keys share the byte of
// their E0-prefixed code.
constexpr UsbToPc UsbKeys[] = {
    // Letters a to z.
    {4, 0x1E},
    {5, 0x30},
    {6, 0x2E},
    {7, 0x20},
    {8, 0x12},
    {9, 0x21},
    {10, 0x22},
    {11, 0x23},
    {12, 0x17},
    {13, 0x24},
    {14, 0x25},
    {15, 0x26},
    {16, 0x32},
    {17, 0x31},
    {18, 0x18},
    {19, 0x19},
    {20, 0x10},
    {21, 0x13},
    {22, 0x1F},
    {23, 0x14},
    {24, 0x16},
    {25, 0x2F},
    {26, 0x11},
    {27, 0x2D},
    {28, 0x15},
    {29, 0x2C},
    // Digits 1 to 9, then 0.
    {30, 0x02},
    {31, 0x03},
    {32, 0x04},
    {33, 0x05},
    {34, 0x06},
    {35, 0x07},
    {36, 0x08},
    {37, 0x09},
    {38, 0x0A},
    {39, 0x0B},
    // Enter, Escape, Backspace, Tab, Space.
    {40, 0x1C},
    {41, 0x01},
    {42, 0x0E},
    {43, 0x0F},
    {44, 0x39},
    // - = [ ] \ (and the non-US #, same key position) ; ' ` , . /
    {45, 0x0C},
    {46, 0x0D},
    {47, 0x1A},
    {48, 0x1B},
    {49, 0x2B},
    {50, 0x2B},
    {51, 0x27},
    {52, 0x28},
    {53, 0x29},
    {54, 0x33},
    {55, 0x34},
    {56, 0x35},
    // Caps Lock, F1 to F12.
    {57, 0x3A},
    {58, 0x3B},
    {59, 0x3C},
    {60, 0x3D},
    {61, 0x3E},
    {62, 0x3F},
    {63, 0x40},
    {64, 0x41},
    {65, 0x42},
    {66, 0x43},
    {67, 0x44},
    {68, 0x57},
    {69, 0x58},
    // Print Screen, Scroll Lock; Pause has no single byte and stays unmapped.
    {70, 0x37},
    {71, 0x46},
    // Insert, Home, Page Up, Delete, End, Page Down, Right, Left, Down, Up.
    {73, 0x52},
    {74, 0x47},
    {75, 0x49},
    {76, 0x53},
    {77, 0x4F},
    {78, 0x51},
    {79, 0x4D},
    {80, 0x4B},
    {81, 0x50},
    {82, 0x48},
    // Num Lock, keypad / * - + Enter, 1 to 9, 0, the decimal point.
    {83, 0x45},
    {84, 0x35},
    {85, 0x37},
    {86, 0x4A},
    {87, 0x4E},
    {88, 0x1C},
    {89, 0x4F},
    {90, 0x50},
    {91, 0x51},
    {92, 0x4B},
    {93, 0x4C},
    {94, 0x4D},
    {95, 0x47},
    {96, 0x48},
    {97, 0x49},
    {98, 0x52},
    {99, 0x53},
    // The extra key beside left Shift on ISO keyboards, the menu key.
    {100, 0x56},
    {101, 0x5D},
    // Left Ctrl, Shift, Alt, Windows; right Ctrl, Shift, Alt, Windows.
    {224, 0x1D},
    {225, 0x2A},
    {226, 0x38},
    {227, 0x5B},
    {228, 0x1D},
    {229, 0x36},
    {230, 0x38},
    {231, 0x5C},
};

constexpr std::int32_t UsageLimit = 232;

constexpr std::array<std::uint8_t, UsageLimit> buildUsbTable() {
    std::array<std::uint8_t, UsageLimit> table{};
    for (const UsbToPc& key : UsbKeys) table[std::size_t(key.usage)] = key.scancode;
    return table;
}

constexpr std::array<std::uint8_t, UsageLimit> UsbTable = buildUsbTable();

} // namespace

std::int32_t pcScancodeFromUsb(std::int32_t usage) {
    if (usage < 0 || usage >= UsageLimit) return 0;
    return UsbTable[std::size_t(usage)];
}
