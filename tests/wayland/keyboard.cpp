// A keyboard for the tests, on the compositor's virtual-keyboard interface, with the keymap
// of a plain US keyboard: each key goes at the code of its place there, as a real keyboard's
// would (wtype makes a keymap of its own in which the first key it types has code 1, the
// place of Escape, which a program that reads places takes for Escape). Runs the commands
// given as arguments, or else those on standard input, a line at a time, answering each
// line with "ok" once the compositor has taken it.
//   vorn_wayland_keyboard [COMMAND...]
//     key NAME    press and release     down NAME   press     up NAME   release
//     sleep MS    wait MS milliseconds
// NAME: an X11 keysym name (a, space, Return, Escape, F1, Shift_L, slash, ...).

#include "virtual-keyboard-client-protocol.h"
#include "virtual_device.h"

#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Keyboard {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* device = nullptr;
    xkb_keymap* keymap = nullptr;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& keyboard = *static_cast<Keyboard*>(data);
    bindFirst(registry, name, interface, wl_seat_interface, 1, keyboard.seat);
    bindFirst(registry, name, interface, zwp_virtual_keyboard_manager_v1_interface, 1,
              keyboard.manager);
}
const wl_registry_listener registryListener = {global, ignoreGlobalRemove};

// The keymap as text in memory of its own, handed to the compositor.
bool sendKeymap(const Keyboard& keyboard) {
    char* text = xkb_keymap_get_as_string(keyboard.keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return false;
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("vorn-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
    std::free(text);
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard.device, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       std::uint32_t(size));
    if (fd >= 0) close(fd);
    return written;
}

// The evdev code of the key whose first level gives the keysym named so; 0 for none.
std::uint32_t codeOf(const Keyboard& keyboard, const std::string& name) {
    const xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol) return 0;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keyboard.keymap);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keyboard.keymap); code <= last; ++code) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keyboard.keymap, code, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == wanted && code >= 8) return code - 8;
    }
    return 0;
}

void press(const Keyboard& keyboard, std::uint32_t code, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard.device, nowMs(), code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
}

// run: the command at words[at]; false for one it does not know or a key it cannot type.
bool run(const Keyboard& keyboard, const std::vector<std::string>& words, std::size_t& at) {
    const std::string& command = words[at];
    const std::string argument = at + 1 < words.size() ? words[at + 1] : "";
    at += 2;
    const std::uint32_t code = codeOf(keyboard, argument);
    if (!code) return false;
    if (command == "key" || command == "down") press(keyboard, code, true);
    if (command == "key" || command == "up") press(keyboard, code, false);
    return command == "key" || command == "down" || command == "up";
}

} // namespace

int main(int argc, char** argv) {
    const char* program = "vorn_wayland_keyboard";
    Keyboard keyboard;
    wl_display* display = connectWithGlobals(program, registryListener, &keyboard, 1);
    if (!display) return 1;
    if (!keyboard.manager || !keyboard.seat) {
        std::fprintf(stderr, "%s: the compositor offers no virtual keyboard\n", program);
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us = {"evdev", "pc105", "us", "", ""};
    keyboard.keymap =
        context ? xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keyboard.keymap) {
        std::fprintf(stderr, "%s: no US keymap (xkb-data)\n", program);
        return 1;
    }
    keyboard.device =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard.manager, keyboard.seat);
    // The device is on the seat before the first command, so clients see a keyboard.
    if (!sendKeymap(keyboard) || wl_display_roundtrip(display) == -1) return 1;

    const int status =
        runCommands(program, display, argc, argv,
                    [&](const auto& words, std::size_t& at) { return run(keyboard, words, at); });
    zwp_virtual_keyboard_v1_destroy(keyboard.device);
    wl_display_roundtrip(display);
    return status;
}
