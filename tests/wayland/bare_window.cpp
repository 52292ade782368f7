// The reference beside the game on Wayland: an xdg-shell window of the game's size (fixed,
// so that tiling compositors float it), one black wl_shm buffer committed once, and nothing
// else: it waits for events until it is closed or a key is pressed.
//   vorn_bare_wayland_window [--events] [PICTURE.ppm]
// --events prints the pointer's events and the key that ends it, one a line, for the checks
// of the input probes; a binary PPM of the window's size is shown instead of the black, for
// the checks of screenshots.

#include "shm_buffer.h"
#include "xdg-shell-client-protocol.h"

#include <cstdio>
#include <cstring>

namespace {

const int Width = 648, Height = 511;

// Everything the listeners share. Its address goes to them as their data pointer, so it must
// outlive the event loop; main keeps it on its stack. The handlers run inside main's roundtrip and
// dispatch calls, on the same thread, so no locking is needed.
struct Window {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_surface* surface = nullptr;
    ShmBuffer picture;
    // Set at the first configure, so that the buffer is attached just once.
    bool shown = false;
    bool done = false;
    bool events = false;
};

// The pixels of a binary PPM (255 levels) of the window's size, into XRGB pixels.
bool loadPicture(const char* path, std::uint32_t* pixels) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    int width = 0, height = 0, levels = 0;
    // The fgetc takes the single whitespace byte that ends the header; left in, it would shift
    // every colour by one byte. A header with a comment line doesn't match and is refused.
    bool read = std::fscanf(in, "P6 %d %d %d", &width, &height, &levels) == 3 && width == Width &&
                height == Height && levels == 255 && std::fgetc(in) != EOF;
    // Pixels are filled as one flat run, which relies on main making the buffer with a stride of
    // exactly Width * 4. A file that ends early stops the loop and gives false.
    for (int i = 0; read && i < Width * Height; ++i) {
        unsigned char rgb[3];
        read = std::fread(rgb, 1, 3, in) == 3;
        // Red 0x12, green 0x34 and blue 0x56 become 0x00123456; XRGB ignores the top byte.
        pixels[i] = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    std::fclose(in);
    return read;
}

void say(const Window& window, const char* format, auto... values) {
    if (!window.events) return;
    // A bare format goes out as it is (Debian's -Werror=format-security refuses printf of it).
    if constexpr (sizeof...(values) == 0)
        std::fputs(format, stdout);
    else
        std::printf(format, values...);
    // Into a pipe stdout is buffered in blocks; flushing lets a reading script see each event as
    // it happens.
    std::fflush(stdout);
}

// The compositor pings to learn whether the client still responds; without the pong it may treat
// the window as hung.
void ping(void*, xdg_wm_base* shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener shellListener = {ping};

// The first configure is the compositor's leave to show the window.
void surfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& window = *static_cast<Window*>(data);
    // The acknowledgement has to come before the commit that answers this configure.
    xdg_surface_ack_configure(surface, serial);
    // Every configure is answered by a commit: a tiling compositor waits for it.
    if (!window.shown) {
        window.shown = true;
        // A buffer may not be attached before the first configure, so it happens here and not in
        // main. Later commits attach nothing and the surface keeps its contents.
        wl_surface_attach(window.surface, window.picture.buffer, 0, 0);
        wl_surface_damage(window.surface, 0, 0, Width, Height);
    }
    wl_surface_commit(window.surface);
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

// The proposed size is ignored: the window has one size, and the answer is given in
// surfaceConfigure.
void toplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
// Only sets the flag; main leaves its loop once the current dispatch has returned.
void toplevelClose(void* data, xdg_toplevel*) {
    static_cast<Window*>(data)->done = true;
}
void toplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                toplevelCapabilities};

// Wayland's fixed-point numbers count in 1/256: a raw 384 is 1.5.
double number(wl_fixed_t value) {
    return wl_fixed_to_double(value);
}

void enter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    say(*static_cast<Window*>(data), "enter %.2f %.2f\n", number(x), number(y));
}
void leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    say(*static_cast<Window*>(data), "leave\n");
}
void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    say(*static_cast<Window*>(data), "motion %.2f %.2f\n", number(x), number(y));
}
// The code is the Linux input code, so the left button prints as "button 0x110 down".
void button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
            std::uint32_t state) {
    say(*static_cast<Window*>(data), "button %#x %s\n", code,
        state == WL_POINTER_BUTTON_STATE_PRESSED ? "down" : "up");
}
// Axis 0 is vertical and 1 horizontal; the value is a scroll distance, while axisDiscrete reports
// wheel steps.
void axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t which, wl_fixed_t value) {
    say(*static_cast<Window*>(data), "axis %u %.0f\n", which, number(value));
}
void frame(void*, wl_pointer*) {}
void axisSource(void*, wl_pointer*, std::uint32_t) {}
void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void axisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void axisDiscrete(void* data, wl_pointer*, std::uint32_t which, std::int32_t steps) {
    say(*static_cast<Window*>(data), "steps %u %d\n", which, steps);
}
// libwayland aborts when an event meets a null handler, so the events of no interest get empty
// functions. Handlers not named here stay null, so binding the seat at a version above 5 means
// checking which events it adds.
const wl_pointer_listener pointerListener = {.enter = enter,
                                             .leave = leave,
                                             .motion = motion,
                                             .button = button,
                                             .axis = axis,
                                             .frame = frame,
                                             .axis_source = axisSource,
                                             .axis_stop = axisStop,
                                             .axis_discrete = axisDiscrete,
                                             .axis_value120 = axisValue120};

// The descriptor belongs to the client from here on. The keymap isn't needed, as keys are printed
// by raw code, but without the close each keymap would leak a descriptor.
void keymap(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t) {
    close(fd);
}
void keyEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void keyLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
         std::uint32_t state) {
    auto& window = *static_cast<Window*>(data);
    // Releases are passed over, so letting go of the key that started the program from a terminal
    // doesn't end it.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    say(window, "key %u\n", code);
    window.done = true;
}
void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {}
void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
// Filled by position, so the order must stay that of the protocol's events.
const wl_keyboard_listener keyboardListener = {keymap, keyEnter,  keyLeave,
                                               key,    modifiers, repeatInfo};

// The devices come and go with the seat's capabilities (a virtual pointer made later).
wl_pointer* pointer = nullptr;
wl_keyboard* keyboard = nullptr;
// caps is the whole current set, not a change, so it is compared with the devices held. Going from
// pointer and keyboard (3) to keyboard alone (2) releases the pointer and leaves the keyboard as
// it is. Setting the variable to null lets a device that returns be fetched again.
void capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &pointerListener, data);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && pointer) {
        wl_pointer_release(pointer);
        pointer = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, data);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && keyboard) {
        wl_keyboard_release(keyboard);
        keyboard = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {capabilities, seatName};

// Called once for each object the compositor announces; those needed are recognised by interface
// name. Of several seats the first is kept. Version 5 of the seat brings the pointer's frame,
// source, stop and discrete events.
void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& window = *static_cast<Window*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        window.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        window.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        window.shell =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !window.seat)
        window.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

} // namespace

// Exits with 1 when the connection, a required interface or the buffer is missing, and with 2 when
// the picture can't be used. An argument other than --events is taken as the picture, the last one
// winning.
int main(int argc, char** argv) {
    Window window;
    const char* picture = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0)
            window.events = true;
        else
            picture = argv[i];
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 1;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &window);
    // Waits until the compositor has answered the registry request, so the pointers in window are
    // filled before they are tested.
    wl_display_roundtrip(display);
    if (!window.compositor || !window.shm || !window.shell) return 1;
    xdg_wm_base_add_listener(window.shell, &shellListener, nullptr);
    // The seat is optional: without one the window still shows, but no key can end it.
    if (window.seat) wl_seat_add_listener(window.seat, &seatListener, &window);

    window.picture = makeShmBuffer(window.shm, Width, Height, Width * 4, WL_SHM_FORMAT_XRGB8888);
    if (!window.picture.buffer) return 1;
    // Black is written first, so the buffer has defined contents when no picture is given.
    std::memset(window.picture.pixels, 0, std::size_t(Width) * 4 * Height);
    if (picture && !loadPicture(picture, window.picture.pixels)) {
        std::fprintf(stderr, "vorn_bare_wayland_window: %s is no PPM of %d x %d\n", picture, Width,
                     Height);
        return 2;
    }

    window.surface = wl_compositor_create_surface(window.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(window.shell, window.surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, &window);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &window);
    xdg_toplevel_set_title(toplevel, "VORN bare window");
    xdg_toplevel_set_app_id(toplevel, "vorn-bare-window");
    // Equal minimum and maximum tell the compositor that the window can't be resized.
    xdg_toplevel_set_min_size(toplevel, Width, Height);
    xdg_toplevel_set_max_size(toplevel, Width, Height);
    // This first commit carries no buffer: it asks for the initial configure, which then brings
    // the picture. The role, listeners and size limits are set before it so that they count from
    // the start.
    wl_surface_commit(window.surface);
    // Dispatch sends pending requests, sleeps until events arrive and runs their handlers, so done
    // is looked at after each batch; -1 means the connection has failed.
    while (!window.done && wl_display_dispatch(display) != -1) {
    }
    wl_display_disconnect(display);
    return 0;
}
