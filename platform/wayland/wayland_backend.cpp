// The game's window on a Wayland compositor: an xdg-shell toplevel of one size whose picture
// goes to the compositor in shared-memory buffers, only the changed area each time; moved
// by the compositor's own interactive move, minimized on request.

#include "platform/wayland/wayland_backend.h"

#include "platform/core/scale.h"
#include "platform/wayland/cursor.h"
#include "platform/wayland/wayland_calls.h"

#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// The desktop file's name without ".desktop": the desktop finds the window's icon by it.
constexpr const char* AppId = "org.vorn.vorn";

std::uint32_t steadyMs() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

[[noreturn]] void cannotOpen(const char* why) {
    std::fprintf(stderr, "vorn: cannot open the window: %s\n", why);
    std::exit(1);
}

// Without the compositor the game has no window left and nobody can end it.
[[noreturn]] void connectionLost() {
    std::fprintf(stderr, "vorn: the connection to the Wayland compositor was lost\n");
    std::exit(1);
}

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

} // namespace

// The listeners, with the backend as their data.
struct WaylandBackend::Events {
    static WaylandBackend& of(void* data) { return *static_cast<WaylandBackend*>(data); }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        WaylandBackend& b = of(data);
        if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            b.compositor_ =
                bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
            b.compositorVersion_ = std::min(version, 4u);
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            b.shm_ = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            b.wmBase_ = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 5);
            xdg_wm_base_add_listener(b.wmBase_, &wmBaseListener, &b);
        } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
            b.decorations_ = bind<zxdg_decoration_manager_v1>(
                registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !b.seat_) {
            b.seat_ = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
            wl_seat_add_listener(b.seat_, &seatListener, &b);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
            Output output;
            output.output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
            output.name = name;
            b.outputs_.push_back(output);
            wl_output_add_listener(output.output, &outputListener, &b);
        }
    }
    static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
        WaylandBackend& b = of(data);
        for (auto o = b.outputs_.begin(); o != b.outputs_.end(); ++o) {
            if (o->name != name) continue;
            std::erase(b.entered_, o->output);
            wl_output_destroy(o->output);
            b.outputs_.erase(o);
            b.scaleMayHaveChanged();
            return;
        }
    }
    static constexpr wl_registry_listener registryListener{global, globalRemove};

    static void ping(void*, xdg_wm_base* base, std::uint32_t serial) {
        xdg_wm_base_pong(base, serial);
    }
    static constexpr xdg_wm_base_listener wmBaseListener{ping};

    static void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    }
    static void outputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t,
                           std::int32_t) {}
    static void outputDone(void* data, wl_output*) { of(data).scaleMayHaveChanged(); }
    static void outputScale(void* data, wl_output* output, std::int32_t factor) {
        for (Output& o : of(data).outputs_)
            if (o.output == output) o.scale = std::max(1, factor);
    }
    static void outputName(void*, wl_output*, const char*) {}
    static void outputDescription(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener outputListener{
        outputGeometry, outputMode, outputDone, outputScale, outputName, outputDescription};

    static void surfaceEnter(void* data, wl_surface*, wl_output* output) {
        WaylandBackend& b = of(data);
        if (std::find(b.entered_.begin(), b.entered_.end(), output) == b.entered_.end())
            b.entered_.push_back(output);
        b.scaleMayHaveChanged();
    }
    static void surfaceLeave(void* data, wl_surface*, wl_output* output) {
        WaylandBackend& b = of(data);
        std::erase(b.entered_, output);
        b.scaleMayHaveChanged();
    }
    static constexpr wl_surface_listener surfaceListener{surfaceEnter, surfaceLeave};

    static void surfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
        WaylandBackend& b = of(data);
        xdg_surface_ack_configure(surface, serial);
        // The answer counts at the next commit, which a compositor may wait for (sway does,
        // 200 ms) before it shows the window: a shown window commits its picture again.
        if (b.shown_) {
            wl_surface_commit(b.surface_);
            wl_display_flush(b.display_);
        }
        b.configured_ = true;
        b.input_.activated(b.activatedPending_);
    }
    static constexpr xdg_surface_listener xdgSurfaceListener{surfaceConfigure};

    // The size asked for is not ours to take: the window has one size.
    static void toplevelConfigure(void* data, xdg_toplevel*, std::int32_t, std::int32_t,
                                  wl_array* states) {
        WaylandBackend& b = of(data);
        b.activatedPending_ = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
            if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) b.activatedPending_ = true;
    }
    static void toplevelClose(void* data, xdg_toplevel*) { of(data).input_.closeRequested(); }
    static void toplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
    static void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
    static constexpr xdg_toplevel_listener toplevelListener{toplevelConfigure, toplevelClose,
                                                            toplevelBounds, toplevelCapabilities};

    static void bufferRelease(void* data, wl_buffer* buffer) {
        for (Buffer& b : of(data).buffers_)
            if (b.buffer == buffer) b.busy = false;
    }
    static constexpr wl_buffer_listener bufferListener{bufferRelease};

    static void seatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
        of(data).seatCapabilities(capabilities);
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener seatListener{seatCapabilities, seatName};

    static void pointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y) {
        WaylandBackend& b = of(data);
        if (surface != b.surface_) return;
        b.showCursor(serial);
        b.input_.pointerEnter(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
        WaylandBackend& b = of(data);
        if (surface != b.surface_) return;
        b.pointerIn_ = false;
        b.input_.pointerLeave();
    }
    static void pointerMotion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x,
                              wl_fixed_t y) {
        of(data).input_.pointerMotion(time, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void pointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                              std::uint32_t button, std::uint32_t state) {
        WaylandBackend& b = of(data);
        b.input_.pointerButton(serial, time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        b.startMove();
    }
    static void pointerAxis(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis,
                            wl_fixed_t value) {
        WaylandBackend& b = of(data);
        if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
        b.input_.pointerScroll(time, wl_fixed_to_double(value),
                               std::exchange(b.scrollDiscrete_, 0));
    }
    static void pointerFrame(void*, wl_pointer*) {}
    static void pointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    // Comes before the turn it belongs to.
    static void pointerAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis,
                                    std::int32_t discrete) {
        if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) of(data).scrollDiscrete_ = discrete;
    }
    static void pointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static constexpr wl_pointer_listener pointerListener{
        pointerEnter, pointerLeave,      pointerMotion,   pointerButton,       pointerAxis,
        pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisValue120};

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
        WaylandBackend& b = of(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            b.input_.keys().setKeymapFile(fd, size);
        else
            close(fd);
    }
    static void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        of(data).input_.keyboardLeave();
    }
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t time, std::uint32_t key,
                    std::uint32_t state) {
        of(data).input_.key(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED, steadyMs());
    }
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        of(data).input_.keys().setModifiers(depressed, latched, locked, group);
    }
    static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        of(data).input_.repeatInfo(rate, delay);
    }
    static constexpr wl_keyboard_listener keyboardListener{keymap, keyboardEnter, keyboardLeave,
                                                           key,    modifiers,     repeatInfo};
};

bool WaylandBackend::connect() {
    if (display_) return true;
    if (!loadWayland()) return false;
    display_ = wl_display_connect(nullptr);
    if (!display_) return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &Events::registryListener, this);
    // The globals; what the bound ones tell (the outputs' scales, the seat's devices) comes
    // while the window opens, before its first picture.
    if (wl_display_roundtrip(display_) < 0 || !compositor_ || !shm_ || !wmBase_) {
        // The proxies go with the connection; nothing of it is used again.
        wl_display_disconnect(display_);
        display_ = nullptr;
        registry_ = nullptr;
        compositor_ = nullptr;
        shm_ = nullptr;
        wmBase_ = nullptr;
        decorations_ = nullptr;
        seat_ = nullptr;
        pointer_ = nullptr;
        keyboard_ = nullptr;
        outputs_.clear();
        return false;
    }
    return true;
}

void WaylandBackend::seatCapabilities(std::uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &Events::pointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        pointerIn_ = false;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &Events::keyboardListener, this);
    } else if (!keyboard && keyboard_) {
        input_.keyboardLeave();
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

bool WaylandBackend::openWindow(std::int32_t width, std::int32_t height) {
    timing_.start();
    closeWindow();
    if (width <= 0 || height <= 0) return false;
    if (!connect()) cannotOpen("no Wayland display");
    width_ = width;
    height_ = height;
    input_.reset(width, height);
    dragArea_ = NoPixels;
    scale_ = bufferScale_ = 0;
    chooseScales();

    surface_ = wl_compositor_create_surface(compositor_);
    wl_surface_add_listener(surface_, &Events::surfaceListener, this);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase_, surface_);
    xdg_surface_add_listener(xdgSurface_, &Events::xdgSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &Events::toplevelListener, this);
    xdg_toplevel_set_title(toplevel_, "VORN");
    xdg_toplevel_set_app_id(toplevel_, AppId);
    setSizeLimits();
    // The game draws its own title bar and border.
    if (decorations_) {
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, toplevel_);
        zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    // Committed without a picture: the compositor answers with the window's first
    // configure while the game loads its pictures.
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    return true;
}

void WaylandBackend::closeWindow() {
    destroyBuffers();
    destroyCursor();
    pointerIn_ = false;
    // The decoration before its toplevel, which must not be left without one.
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    decoration_ = nullptr;
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (surface_) wl_surface_destroy(surface_);
    toplevel_ = nullptr;
    xdgSurface_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    entered_.clear();
}

std::int32_t WaylandBackend::outputScale() const {
    // On the outputs it is on; before it is on any, the largest there is.
    std::int32_t scale = 1;
    for (const Output& o : outputs_) {
        const bool on = std::find(entered_.begin(), entered_.end(), o.output) != entered_.end();
        if (on || entered_.empty()) scale = std::max(scale, o.scale);
    }
    return scale;
}

bool WaylandBackend::chooseScales() {
    const std::int32_t output = outputScale();
    ScaleSources sources;
    sources.vornScale = std::getenv("VORN_SCALE");
    sources.systemScale = output;
    const ScaleChoice choice = chooseScale(sources, width_, height_);
    // Told once, at the opening.
    if (scale_ == 0 && !choice.refusal.empty()) std::fputs(choice.refusal.c_str(), stderr);
    // The buffer's sides must be whole numbers of surface pixels.
    const std::int32_t bufferScale = choice.scale % output == 0 ? output : 1;
    if (choice.scale == scale_ && bufferScale == bufferScale_) return false;
    scale_ = choice.scale;
    bufferScale_ = bufferScale;
    deviceScale_ = DeviceScale(scale_);
    input_.resize(width_ * scale_, height_ * scale_, bufferScale_);
    input_.setPictureScale(scale_);
    passDragArea();
    return true;
}

void WaylandBackend::scaleMayHaveChanged() {
    if (pointerIn_ && cursorScale() != cursorScale_) showCursor(enterSerial_);
    if (!surface_ || !chooseScales()) return;
    setSizeLimits();
    if (!shown_) return;
    rescaled_ = true;
    lost_ = true;
}

// One size: a tiling compositor then floats the window. Takes effect at the next commit.
void WaylandBackend::setSizeLimits() {
    const std::int32_t width = width_ * scale_ / bufferScale_;
    const std::int32_t height = height_ * scale_ / bufferScale_;
    xdg_toplevel_set_min_size(toplevel_, width, height);
    xdg_toplevel_set_max_size(toplevel_, width, height);
}

void WaylandBackend::dispatch(std::int32_t timeoutMs) {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    // What we asked must be on its way before we wait for answers.
    while (wl_display_flush(display_) < 0 && errno == EAGAIN) {
        pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
        poll(&out, 1, -1);
    }
    pollfd in{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&in, 1, timeoutMs) > 0 && (in.revents & POLLIN)) {
        if (wl_display_read_events(display_) < 0) connectionLost();
    } else {
        wl_display_cancel_read(display_);
        if (in.revents & (POLLERR | POLLHUP)) connectionLost();
    }
    if (wl_display_dispatch_pending(display_) < 0) connectionLost();
}

void WaylandBackend::waitConfigured() {
    while (!configured_) dispatch(-1);
}

bool WaylandBackend::createBuffer(Buffer& buffer) {
    const std::int32_t width = width_ * scale_, height = height_ * scale_;
    const std::int32_t stride = width * std::int32_t(sizeof(Colour));
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("vorn", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, std::int32_t(bytes));
    // Our words 0xAARRGGBB are the compositor's XRGB8888, the alpha byte unread.
    buffer.buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer.buffer, &Events::bufferListener, this);
    buffer.pixels = static_cast<Colour*>(memory);
    buffer.bytes = bytes;
    buffer.scale = scale_;
    buffer.busy = false;
    buffer.staleAll = true;
    return true;
}

// What the game freed goes back to the system: the work page's pixels among it. From here
// on, memory of a picture's size or more is the system's again once freed (glibc would
// raise that bound at such a free, and keep the next page's pixels in its heap).
// The buffers that neither the compositor holds nor show the picture give their memory
// back; each is filled whole when next shown.
void WaylandBackend::giveBackIdleMemory() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    malloc_trim(0);
    for (int i = 0; i < MaxBuffers; ++i) {
        Buffer& b = buffers_[i];
        if (!b.buffer || b.busy || b.staleAll || i == shownBuffer_) continue;
        // The memory goes back to the system; the buffer reads as zeros until filled whole.
        if (madvise(b.pixels, b.bytes, MADV_REMOVE) == 0) b.staleAll = true;
    }
}

void WaylandBackend::destroyBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        if (b.pixels) munmap(b.pixels, b.bytes);
        b = Buffer{};
    }
    shownBuffer_ = -1;
    shown_ = false;
    rescaled_ = false;
}

void WaylandBackend::showCursor(std::uint32_t serial) {
    pointerIn_ = true;
    enterSerial_ = serial;
    if (!pointer_) return;
    const std::int32_t scale = cursorScale();
    if (scale != cursorScale_) makeCursor(scale);
    if (cursorSurface_)
        wl_pointer_set_cursor(pointer_, serial, cursorSurface_, cursorHotX_, cursorHotY_);
}

std::int32_t WaylandBackend::cursorScale() const {
    return compositorVersion_ >= 3 ? outputScale() : 1;
}

void WaylandBackend::makeCursor(std::int32_t scale) {
    // The old picture goes once the new one is on the surface.
    wl_buffer* old = std::exchange(cursorBuffer_, nullptr);
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
    if (makeThemeCursor(scale) || makeOwnArrow(scale)) cursorScale_ = scale;
    if (old) wl_buffer_destroy(old);
}

bool WaylandBackend::makeThemeCursor(std::int32_t scale) {
    const CursorTheme choice =
        cursorTheme(std::getenv("XCURSOR_THEME"), std::getenv("XCURSOR_SIZE"), scale);
    CursorImage image;
    if (!loadThemeArrow(choice.name, choice.size,
                        cursorFolders([](const char* name) { return std::getenv(name); }), image))
        return false;
    const std::int32_t s = cursorBufferScale(image.width, image.height, scale);
    return setCursorPicture(image.pixels.data(), image.width, image.height, s, image.hotX / s,
                            image.hotY / s);
}

bool WaylandBackend::makeOwnArrow(std::int32_t scale) {
    const std::int32_t width = ArrowWidth * scale, height = ArrowHeight * scale;
    std::vector<Colour> pixels(std::size_t(width) * std::size_t(height));
    drawArrow(pixels.data(), scale);
    return setCursorPicture(pixels.data(), width, height, scale, 0, 0);
}

bool WaylandBackend::setCursorPicture(const Colour* pixels, std::int32_t width, std::int32_t height,
                                      std::int32_t s, std::int32_t hotX, std::int32_t hotY) {
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * sizeof(Colour);
    const int fd = memfd_create("vorn-arrow", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory != MAP_FAILED) {
        std::memcpy(memory, pixels, bytes);
        munmap(memory, bytes);
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, std::int32_t(bytes));
        cursorBuffer_ = wl_shm_pool_create_buffer(
            pool, 0, width, height, width * std::int32_t(sizeof(Colour)), WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    if (!cursorBuffer_) return false;
    cursorHotX_ = hotX;
    cursorHotY_ = hotY;
    // Never changed after this: the compositor may keep reading the buffer.
    if (compositorVersion_ >= 3) wl_surface_set_buffer_scale(cursorSurface_, s);
    wl_surface_attach(cursorSurface_, cursorBuffer_, 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, width / s, height / s);
    wl_surface_commit(cursorSurface_);
    return true;
}

void WaylandBackend::destroyCursor() {
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorBuffer_) wl_buffer_destroy(cursorBuffer_);
    cursorSurface_ = nullptr;
    cursorBuffer_ = nullptr;
    cursorScale_ = 0;
}

// A buffer the compositor does not hold: one that is free, else a new one, else the first
// that the compositor gives back.
WaylandBackend::Buffer* WaylandBackend::freeBuffer() {
    for (int round = 0;; ++round) {
        for (Buffer& b : buffers_)
            if (b.buffer && !b.busy) return &b;
        for (Buffer& b : buffers_)
            if (!b.buffer) return createBuffer(b) ? &b : nullptr;
        dispatch(round == 0 ? 0 : 100);
        if (round > 50) return nullptr; // a compositor that keeps them all
    }
}

void WaylandBackend::copyArea(Buffer& buffer, const Colour* pixels, const PixelRect& area) const {
    const auto x = std::size_t(area.x0), y = std::size_t(area.y0);
    const auto s = std::size_t(scale_);
    const std::size_t bufferWidth = std::size_t(width_) * s;
    const auto columns = std::int32_t(area.x1 - area.x0 + 1);
    const auto rows = std::int32_t(area.y1 - area.y0 + 1);
    Colour* to = buffer.pixels + y * s * bufferWidth + x * s;
    const Colour* from = pixels + y * std::size_t(width_) + x;
    // The picture is opaque whatever its alpha bytes say: XRGB8888's X byte is to be ignored,
    // but some compositors and their screenshots read it as alpha. At 1x in one pass.
    if (s == 1) {
        for (std::int32_t r = 0; r < rows; ++r, from += width_, to += bufferWidth)
            for (std::int32_t c = 0; c < columns; ++c) to[c] = from[c] | 0xFF000000u;
        return;
    }
    scaleRows(from, std::size_t(width_), columns, rows, scale_, to, bufferWidth);
    const std::size_t deviceColumns = std::size_t(columns) * s;
    for (std::size_t r = 0; r < std::size_t(rows) * s; ++r) {
        Colour* row = to + r * bufferWidth;
        for (std::size_t c = 0; c < deviceColumns; ++c) row[c] |= 0xFF000000u;
    }
}

void WaylandBackend::show(const Colour* pixels, std::int32_t width, std::int32_t height,
                          const PixelRect& area) {
    if (!surface_ || !pixels || width != width_ || height != height_) return;
    const PixelRect whole{0, 0, width - 1, height - 1};
    if (rescaled_) destroyBuffers();
    PixelRect part = shown_ ? area : whole;
    if (!clipTo(whole, part)) return;
    Buffer* buffer = freeBuffer();
    if (!buffer) {
        lost_ = true; // shown in full once the compositor gives a buffer back
        return;
    }
    // The buffer is as it was when last shown: what changed since then comes too.
    PixelRect fill = buffer->staleAll ? whole : unite(buffer->stale, part);
    copyArea(*buffer, pixels, fill);
    for (Buffer& other : buffers_) {
        if (&other == buffer || !other.buffer || other.staleAll) continue;
        other.stale = unite(other.stale, part);
    }
    buffer->stale = NoPixels;
    buffer->staleAll = false;

    // The first picture is made while the compositor's first configure is on its way; no
    // buffer may be attached before it. Where it brings another scale, the picture is
    // made again at that one.
    if (!configured_) {
        const std::int32_t scale = scale_;
        waitConfigured();
        if (scale_ != scale) {
            destroyBuffers();
            show(pixels, width, height, whole);
            return;
        }
    }
    wl_surface_set_buffer_scale(surface_, bufferScale_);
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    const auto x = std::int32_t(part.x0) * scale_, y = std::int32_t(part.y0) * scale_;
    const auto w = std::int32_t(part.x1 - part.x0 + 1) * scale_,
               h = std::int32_t(part.y1 - part.y0 + 1) * scale_;
    if (compositorVersion_ >= 4) {
        wl_surface_damage_buffer(surface_, x, y, w, h);
    } else {
        // In surface pixels, rounded outwards.
        const std::int32_t b = bufferScale_;
        wl_surface_damage(surface_, x / b, y / b, (x + w + b - 1) / b - x / b,
                          (y + h + b - 1) / b - y / b);
    }
    wl_surface_commit(surface_);
    buffer->busy = true;
    shownBuffer_ = int(buffer - buffers_);
    shown_ = true;
    wl_display_flush(display_);
    timing_.presented();
}

bool WaylandBackend::readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const {
    if (!shown_ || shownBuffer_ < 0 || width != width_ || height != height_) return false;
    if (!to) return true;
    const Buffer& shown = buffers_[shownBuffer_];
    const auto s = std::size_t(shown.scale);
    const std::size_t bufferWidth = std::size_t(width_) * s;
    for (std::int32_t y = 0; y < height; ++y) {
        const Colour* row = shown.pixels + std::size_t(y) * s * bufferWidth;
        for (std::int32_t x = 0; x < width; ++x) to[std::size_t(y) * width + x] = row[x * s];
    }
    return true;
}

bool WaylandBackend::pumpInput(InputRules& rules) {
    if (!surface_) return false;
    // The connection is read once after each sleep or wait; the other asks of a pass take
    // what that read brought.
    if (std::exchange(mayRead_, false)) dispatch(0);
    input_.repeatsDue(steadyMs());
    rules.setDeviceScale(deviceScale_);
    input_.feed(rules);
    return std::exchange(lost_, false);
}

void WaylandBackend::sleepMs(std::int32_t ms) {
    if (ms <= 0) return;
    mayRead_ = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WaylandBackend::waitForInput(std::int32_t timeoutMs) {
    if (!surface_) return;
    mayRead_ = true;
    waitUntilInput(timeoutMs);
    timing_.waitEnded();
}

void WaylandBackend::waitUntilInput(std::int32_t timeoutMs) {
    const std::uint32_t start = steadyMs();
    // Events that bring no input (a buffer given back, an output's news) do not end the wait.
    for (;;) {
        input_.repeatsDue(steadyMs());
        if (input_.pending() || lost_) return;
        std::int32_t wait = input_.msUntilRepeat(steadyMs());
        const auto waited = std::int32_t(steadyMs() - start);
        if (timeoutMs >= 0) {
            const std::int32_t left = timeoutMs - waited;
            if (left <= 0) return;
            wait = wait < 0 ? left : std::min(wait, left);
        }
        dispatch(wait);
    }
}

void WaylandBackend::beep() {
    beep_.play([this](std::int32_t ms) { sleepMs(ms); });
}

void WaylandBackend::exitProgram(std::int32_t status) {
    beep_.close();
    if (display_) {
        closeWindow();
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
    display_ = nullptr;
    std::exit(status);
}

// Wayland tells no client where its window is.
void WaylandBackend::windowPosition(std::int32_t& x, std::int32_t& y) {
    x = y = 0;
}

// Wayland lets no client place its window: a press in the drag area starts the
// compositor's own move at once (startMove), which follows the pointer until the release.
void WaylandBackend::moveWindow(std::int32_t, std::int32_t) {}

void WaylandBackend::setDragArea(const PixelRect& area) {
    dragArea_ = area;
    passDragArea();
}

void WaylandBackend::passDragArea() {
    if (dragArea_.empty()) {
        input_.setDragArea(NoPixels);
        return;
    }
    const std::int64_t s = scale_;
    input_.setDragArea({dragArea_.x0 * s, dragArea_.y0 * s, (dragArea_.x1 + 1) * s - 1,
                        (dragArea_.y1 + 1) * s - 1});
}

// The compositor takes the grab from where the pointer is when the request comes: asked for
// at the press, the window then keeps the pointer where it was pressed.
void WaylandBackend::startMove() {
    std::uint32_t serial = 0;
    if (!toplevel_ || !seat_ || !input_.takeMoveSerial(serial)) return;
    xdg_toplevel_move(toplevel_, seat_, serial);
    wl_display_flush(display_);
}

void WaylandBackend::minimize() {
    if (!toplevel_) return;
    xdg_toplevel_set_minimized(toplevel_);
    wl_display_flush(display_);
}

// The desktop shows the icon of the desktop file that the app id names.
void WaylandBackend::setIcon(const ImageData&) {}
