// A pointer for the tests, on the compositor's virtual-pointer interface: runs the commands
// given as arguments, or else those on standard input, a line at a time, answering each line
// with "ok" once the compositor has taken it (a round trip), so that a script knows the
// client under the pointer has its events. Positions are in the compositor's layout, the
// logical pixels of the output.
//   vorn_wayland_pointer [COMMAND...]
//     move X Y    to (X, Y)             by DX DY   by (DX, DY)
//     down B      press button B        up B       release it
//     click B     press and release (4 and 5: the wheel up and down, as in X11)
//     wheel N     N wheel steps (down; negative: up)
//     sleep MS    wait MS milliseconds
// Buttons: 1 left, 2 middle, 3 right.

#include "virtual-pointer-client-protocol.h"
#include "virtual_device.h"

namespace {

struct Pointer {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* device = nullptr;
    int modeWidth = 0, modeHeight = 0, scale = 1;
};

void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {}
void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    auto& pointer = *static_cast<Pointer*>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    pointer.modeWidth = width;
    pointer.modeHeight = height;
}
void done(void*, wl_output*) {}
void scaled(void* data, wl_output*, std::int32_t factor) {
    static_cast<Pointer*>(data)->scale = factor > 0 ? factor : 1;
}
void named(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {.geometry = geometry,
                                           .mode = mode,
                                           .done = done,
                                           .scale = scaled,
                                           .name = named,
                                           .description = named};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& pointer = *static_cast<Pointer*>(data);
    bindFirst(registry, name, interface, wl_seat_interface, 1, pointer.seat);
    if (bindFirst(registry, name, interface, wl_output_interface, 2, pointer.output))
        wl_output_add_listener(pointer.output, &outputListener, &pointer);
    bindFirst(registry, name, interface, zwlr_virtual_pointer_manager_v1_interface, 1,
              pointer.manager);
}
const wl_registry_listener registryListener = {global, ignoreGlobalRemove};

// Linux's codes of the left, middle and right buttons.
std::uint32_t buttonCode(int button) {
    return button == 2 ? 0x112 : button == 3 ? 0x111 : 0x110;
}

void wheel(const Pointer& pointer, int steps) {
    const std::uint32_t vertical = WL_POINTER_AXIS_VERTICAL_SCROLL;
    zwlr_virtual_pointer_v1_axis_source(pointer.device, WL_POINTER_AXIS_SOURCE_WHEEL);
    // 15 a step, as libinput gives a mouse wheel's step.
    zwlr_virtual_pointer_v1_axis_discrete(pointer.device, nowMs(), vertical,
                                          wl_fixed_from_int(15 * steps), steps);
    zwlr_virtual_pointer_v1_frame(pointer.device);
}

void press(const Pointer& pointer, int button, bool down) {
    zwlr_virtual_pointer_v1_button(pointer.device, nowMs(), buttonCode(button),
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer.device);
}

// run: one command from its words; false for one it does not know.
bool run(const Pointer& pointer, const std::vector<std::string>& words, std::size_t& at) {
    auto number = [&](std::size_t i) { return i < words.size() ? std::atoi(words[i].c_str()) : 0; };
    const std::string& command = words[at];
    if (command == "move") {
        // The layout's extent in logical pixels, so that X and Y are exact.
        const int width = pointer.modeWidth / pointer.scale;
        const int height = pointer.modeHeight / pointer.scale;
        const int x = number(at + 1), y = number(at + 2);
        zwlr_virtual_pointer_v1_motion_absolute(pointer.device, nowMs(), x < 0 ? 0 : x,
                                                y < 0 ? 0 : y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer.device);
        at += 3;
    } else if (command == "by") {
        zwlr_virtual_pointer_v1_motion(pointer.device, nowMs(), wl_fixed_from_int(number(at + 1)),
                                       wl_fixed_from_int(number(at + 2)));
        zwlr_virtual_pointer_v1_frame(pointer.device);
        at += 3;
    } else if (command == "down" || command == "up") {
        press(pointer, number(at + 1), command == "down");
        at += 2;
    } else if (command == "click") {
        const int button = number(at + 1);
        if (button == 4 || button == 5) {
            wheel(pointer, button == 4 ? -1 : 1);
        } else {
            press(pointer, button, true);
            press(pointer, button, false);
        }
        at += 2;
    } else if (command == "wheel") {
        wheel(pointer, number(at + 1));
        at += 2;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* program = "vorn_wayland_pointer";
    Pointer pointer;
    // The second round trip brings the output's mode.
    wl_display* display = connectWithGlobals(program, registryListener, &pointer, 2);
    if (!display) return 1;
    if (!pointer.manager || !pointer.output || pointer.modeWidth <= 0) {
        std::fprintf(stderr, "%s: the compositor offers no virtual pointer\n", program);
        return 1;
    }
    pointer.device =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer.manager, pointer.seat);
    if (wl_display_roundtrip(display) == -1) return 1;

    const int status =
        runCommands(program, display, argc, argv,
                    [&](const auto& words, std::size_t& at) { return run(pointer, words, at); });
    zwlr_virtual_pointer_v1_destroy(pointer.device);
    wl_display_roundtrip(display);
    return status;
}
