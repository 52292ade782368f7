// The input rules fed any sequence of raw input. Every 8 bytes make one raw record; the
// events that come out are checked against what the rules promise the game.

#include "fuzz/check.h"
#include "platform/core/events.h"
#include "platform/core/input_rules.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t RecordSize = 8;
constexpr int RawKinds = 11;

std::int32_t s16(const std::uint8_t* b) {
    return std::int16_t(std::uint16_t(b[0] | b[1] << 8));
}

// Mostly small values, sometimes the ends of the range, where arithmetic overflows.
std::int32_t coordinate(const std::uint8_t* b, std::uint8_t flags, int bit) {
    if (flags >> bit & 1) return s16(b) < 0 ? INT32_MIN : INT32_MAX;
    return s16(b);
}

RawInput decode(const std::uint8_t* r, std::uint32_t& clock) {
    RawInput raw;
    raw.kind = RawKind(r[0] % RawKinds);
    const std::uint8_t flags = r[1];
    raw.repeat = flags & 1;
    raw.pointerInside = flags & 2;
    // Time moves on by up to 765 ms, or jumps anywhere, wrapping the clock.
    clock = flags & 4 ? clock * 2654435761u + r[2] : clock + 3u * r[2];
    raw.timeMs = clock;
    raw.windowX = coordinate(r + 3, flags, 4);
    raw.windowY = coordinate(r + 5, flags, 5);
    // The window stands at (100, 0) on the desktop, or the desktop is the window.
    const bool extreme = flags & (16 | 32);
    raw.desktopX = raw.windowX + (flags & 8 || extreme ? 0 : 100);
    raw.desktopY = raw.windowY;
    // Codes: real buttons and scancodes, and anything else.
    raw.code = flags & 64 ? s16(r + 3) * 65536 + r[7] : r[7] & 0x87;
    raw.character = r[7];
    return raw;
}

bool isButton(std::int32_t b) {
    return b == ButtonLeft || b == ButtonRight || b == ButtonMiddle;
}

// What the game may see, followed as the events come out.
struct Seen {
    bool inside = false;
    std::int32_t pairable = 0; // button of the last press that a double click may follow
    std::int32_t held = 0;     // buttons pressed and not yet released, or-ed
};

int count(std::int32_t buttons) {
    return __builtin_popcount(std::uint32_t(buttons));
}

void checkEvent(const InputEvent& e, Seen& seen, const RawInput& raw) {
    check(e.kind >= KeyPress && e.kind <= CloseRequest);
    switch (e.kind) {
    case KeyPress:
    case KeyRelease:
    case KeyRepeat:
        check(e.x == raw.code && e.x != ScancodeAlt && e.x != ScancodeF10);
        break;
    case MouseMove:
        check(seen.inside);
        [[fallthrough]];
    case MouseEnter:
        check(e.x >= 0 && e.x <= 0xFFFF && e.y >= 0 && e.y <= 0xFFFF);
        seen.inside = true;
        break;
    case MouseLeave:
        check(seen.inside);
        seen.inside = false;
        break;
    case ButtonPress:
        check(isButton(e.x));
        seen.pairable = e.x;
        seen.held |= e.x;
        break;
    case DoubleClick:
        check(isButton(e.x) && e.x == seen.pairable);
        seen.pairable = 0;
        seen.held |= e.x;
        break;
    case ButtonRelease:
        check(isButton(e.x));
        seen.held &= ~e.x;
        break;
    default:
        break;
    }
}

void checkKeys(InputRules& rules, const RawInput& raw) {
    check(!rules.isKeyDown(-1) && !rules.isKeyDown(128) && !rules.isKeyDown(INT32_MIN) &&
          !rules.isKeyDown(INT32_MAX));
    const bool stored = raw.code >= 0 && raw.code < 128;
    if (raw.kind == RawKind::KeyDown && stored) check(rules.isKeyDown(raw.code));
    if (raw.kind == RawKind::KeyUp && stored) check(!rules.isKeyDown(raw.code));
    if (raw.kind == RawKind::FocusLost)
        for (std::int32_t k = 0; k < 128; ++k) check(!rules.isKeyDown(k));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EventQueue queue;
    InputRules rules(queue);
    Seen seen;
    std::uint32_t clock = 1000;
    for (std::size_t at = 0; at + RecordSize <= size; at += RecordSize) {
        const RawInput raw = decode(data + at, clock);
        const std::int32_t held = seen.held;
        rules.feed(raw);
        // One raw input gives at most two events (losing focus is a leave and the loss), a
        // press three (after the window was inactive its movement comes first: an enter and
        // a move), and losing focus or the capture releases each button still held as well.
        const bool letsGo = raw.kind == RawKind::FocusLost || raw.kind == RawKind::CaptureLost;
        const std::size_t most = raw.kind == RawKind::ButtonDown ? 3 : 2;
        check(queue.size() <= most + std::size_t(letsGo ? count(held) : 0));
        InputEvent e;
        while (queue.pop(e)) checkEvent(e, seen, raw);
        if (letsGo) check(seen.held == 0);
        checkKeys(rules, raw);
    }
    return 0;
}
