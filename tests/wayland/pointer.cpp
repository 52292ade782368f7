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

#include <wayland-client.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !pointer.seat)
        pointer.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0 && !pointer.output) {
        pointer.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(pointer.output, &outputListener, &pointer);
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

std::uint32_t nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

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
    } else if (command == "sleep") {
        const int ms = number(at + 1);
        const timespec pause = {ms / 1000, (ms % 1000) * 1'000'000L};
        nanosleep(&pause, nullptr);
        at += 2;
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> split(const char* line) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = line;; ++c) {
        if (*c && *c != ' ' && *c != '\t' && *c != '\n') {
            word += *c;
        } else {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (!*c) return words;
        }
    }
}

// runAll: every command of WORDS, then a round trip; false on an unknown one or a lost
// connection.
bool runAll(wl_display* display, const Pointer& pointer, const std::vector<std::string>& words) {
    for (std::size_t at = 0; at < words.size();) {
        if (!run(pointer, words, at)) {
            std::fprintf(stderr, "vorn_wayland_pointer: no command %s\n", words[at].c_str());
            return false;
        }
    }
    return wl_display_roundtrip(display) != -1;
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vorn_wayland_pointer: no Wayland display\n");
        return 1;
    }
    Pointer pointer;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &pointer);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!pointer.manager || !pointer.output || pointer.modeWidth <= 0) {
        std::fprintf(stderr, "vorn_wayland_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    pointer.device =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer.manager, pointer.seat);
    if (wl_display_roundtrip(display) == -1) return 1;

    if (argc > 1) {
        std::vector<std::string> words(argv + 1, argv + argc);
        return runAll(display, pointer, words) ? 0 : 1;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        if (!runAll(display, pointer, split(line))) return 1;
        std::printf("ok\n");
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer.device);
    wl_display_roundtrip(display);
    return 0;
}
