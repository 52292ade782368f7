// The game's window through SDL2: a borderless window shown through its window surface,
// moved, minimized and given an icon.

#include "platform/sdl/sdl_backend.h"

#include "platform/core/centre.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The desktop the window is centred on: the first display.
SDL_Rect desktopBounds() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) bounds = {0, 0, mode.w, mode.h};
    }
    return bounds;
}

// Both keep a pixel as 0xAARRGGBB in one 32-bit word (RGB888 ignores the top byte), so the
// surface holds our words as they are and can give them back.
bool holdsOurWords(const SDL_Surface* s) {
    const Uint32 format = s->format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
           s->pitch == s->w * int(sizeof(Colour));
}

// Copies area of the picture into the surface, where the surface holds our words as they are;
// else converts the whole picture.
SDL_Rect copyArea(const Colour* pixels, std::int32_t width, std::int32_t height, SDL_Surface* s,
                  PixelRect area) {
    const std::int32_t cols = std::min(width, s->w);
    const std::int32_t rows = std::min(height, s->h);
    if (!clipTo({0, 0, cols - 1, rows - 1}, area)) return {0, 0, 0, 0};
    if (!holdsOurWords(s)) {
        SDL_ConvertPixels(cols, rows, SDL_PIXELFORMAT_ARGB8888, pixels, width * int(sizeof(Colour)),
                          s->format->format, s->pixels, s->pitch);
        return {0, 0, cols, rows};
    }
    const auto x = std::int32_t(area.x0);
    const auto w = std::int32_t(area.x1 - area.x0 + 1);
    for (auto y = std::int32_t(area.y0); y <= area.y1; ++y)
        copyPixels(static_cast<Colour*>(s->pixels) + std::size_t(y) * std::size_t(s->w) + x,
                   pixels + std::size_t(y) * std::size_t(width) + x, std::size_t(w));
    return {x, std::int32_t(area.y0), w, std::int32_t(area.y1 - area.y0 + 1)};
}

// Without its window the game could only run on unseen, with no way to end it.
[[noreturn]] void cannotOpen(const char* why) {
    std::fprintf(stderr, "vorn: cannot open the window: %s\n", why);
    std::exit(1);
}

// The session bus of a systemd user session, found without DBUS_SESSION_BUS_ADDRESS.
bool sessionBusSocketExists() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info;
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

// What the game does not use costs no memory. Pictures and file buffers of 64 KiB and
// more get mappings of their own, so a freed one goes back to the system at once instead
// of raising glibc's threshold and staying in the heap. The game reads keys, never composed
// text, so X's compose table (half a megabyte, parsed at start) is not loaded, unless the
// user names a table of their own.
void trimForGame() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    const char* display = SDL_getenv("DISPLAY");
    if (display && *display) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Where no session bus runs, libdbus would start one for SDL (which needs none of it
    // here), costing a process at start and leaving a bus daemon behind.
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS") && !sessionBusSocketExists())
        SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// SDL falls back to a driver without a screen when there is no display; only a user who
// asks for one by name gets it.
bool onlyOffscreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !SDL_getenv("SDL_VIDEODRIVER") && driver &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// How SDL is to treat signals, the screensaver and the pointer, before the video starts.
void setGameHints() {
    // Ctrl+C and kill must still end the program; SDL would turn them into a quit event,
    // which the game only reports.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // We capture the pointer ourselves while a button is held. SDL's own capture follows its
    // button state, which a release that went to another window leaves stuck at pressed, and
    // would then grab the pointer with no button held.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
}

// Where SDL cannot give the window a picture, the game would run unseen; a surface of colour
// indices (a display of 8 bits) would show it black.
void checkSurface(SDL_Window* window) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) cannotOpen(SDL_GetError());
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format))
        cannotOpen("the display shows no true colour");
}

} // namespace

bool SdlBackend::openWindow(std::int32_t width, std::int32_t height) {
    setGameHints();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    trimForGame();
    timing_.start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen(SDL_GetError());
    if (onlyOffscreen()) cannotOpen("no display");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool onX11 = driver && std::strcmp(driver, "x11") == 0;
    // On X11 the window surface costs about a millisecond a present; an accelerated renderer
    // costs several, and vertical sync would set the speed of the drop animation. Elsewhere
    // (Wayland) a surface is only had through a renderer.
    if (onX11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    SDL_Rect desktop = desktopBounds();
    std::int32_t x = centredStart(desktop.x, desktop.w, width);
    std::int32_t y = centredStart(desktop.y, desktop.h, height);
    // On X11 shown at the first present, with its picture (show).
    window_ = SDL_CreateWindow("VORN", x, y, width, height,
                               SDL_WINDOW_BORDERLESS | (onX11 ? SDL_WINDOW_HIDDEN : 0));
    if (!window_) cannotOpen(SDL_GetError());
    // The game reads keys, never text: no input method is asked about each key, nor
    // pumped with every event pump.
    SDL_StopTextInput();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11;
    xDisplay_ = x11 ? info.info.x11.display : nullptr;
    xWindow_ = x11 ? info.info.x11.window : 0;
#endif
    checkSurface(window_);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xDisplay_) describeX11Window();
#endif
    hidden_ = onX11;
    takeCorePointerEvents();
    width_ = width;
    height_ = height;
    shownSurface_ = nullptr;
    pictureLost_ = true;
    moves_.opened(x, y);
    captured_ = false;
    wheel_ = 0;

    // Without a cursor of its own the window shows whatever its parent has.
    if (!cursor_) cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (cursor_) SDL_SetCursor(cursor_);
    applyIcon();
    return true;
}

// Only the area that changed goes to the X server; a lost picture or a new surface gets all.
void SdlBackend::show(const Colour* pixels, std::int32_t width, std::int32_t height,
                      const PixelRect& area) {
    if (!window_ || !pixels) return;
    // SDL hands back the same surface until a resize invalidates it, then a new one.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool whole = pictureLost_ || surface != shownSurface_;
    const SDL_Rect changed = copyArea(pixels, width, height, surface,
                                      whole ? PixelRect{0, 0, width - 1, height - 1} : area);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shownSurface_ = surface;
    pictureLost_ = false;
    // Mapped only now, the picture put at once: a window mapped before shows black until
    // its first picture, which a compositing manager shows for several frames (xfwm4).
    if (std::exchange(hidden_, false)) SDL_ShowWindow(window_);
    if (changed.w > 0 && changed.h > 0) SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    timing_.presented();
}

bool SdlBackend::readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const {
    const SDL_Surface* s = shownSurface_;
    if (!s || SDL_MUSTLOCK(s) || !holdsOurWords(s)) return false;
    return giveShownPicture(static_cast<const Colour*>(s->pixels), s->w, s->h, to, width, height);
}

void SdlBackend::sleepMs(std::int32_t ms) {
    if (ms <= 0) return;
    mayPump_ = true;
    SDL_Delay(Uint32(ms));
}

void SdlBackend::waitForInput(std::int32_t timeoutMs) {
    if (!window_) return;
    mayPump_ = true; // what ends the wait is taken at once
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xDisplay_) {
        waitOnX(timeoutMs);
        timing_.waitEnded();
        return;
    }
#endif
    // Without an event argument SDL only waits; the event stays queued for pumpInput.
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    timing_.waitEnded();
}

void SdlBackend::exitProgram(std::int32_t status) {
    quitSdl();
    window_ = nullptr;
    std::exit(status);
}

void SdlBackend::windowPosition(std::int32_t& x, std::int32_t& y) {
    if (!window_) {
        x = y = 0;
        return;
    }
    moves_.position(x, y, SDL_GetTicks());
}

void SdlBackend::moveWindow(std::int32_t x, std::int32_t y) {
    if (!window_) return;
    moves_.requested(x, y, SDL_GetTicks());
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xDisplay_) {
        xMoveWindow(x, y);
        return;
    }
#endif
    SDL_SetWindowPosition(window_, x, y);
}

void SdlBackend::minimize() {
    if (window_) SDL_MinimizeWindow(window_);
}

void SdlBackend::setIcon(const ImageData& icon) {
    icon_ = &icon;
    applyIcon();
}

void SdlBackend::applyIcon() {
    if (!window_ || !icon_ || icon_->width <= 0 || icon_->height <= 0) return;
    if (icon_->pixels.size() < std::size_t(icon_->width) * std::size_t(icon_->height)) return;
    // SDL copies the pixels into the window's icon property; the surface is only a view.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Colour*>(icon_->pixels.data()), icon_->width, icon_->height, 32,
        icon_->width * int(sizeof(Colour)), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

Backend& systemBackend() {
    // Never destroyed: module-level objects may still reach the window while the exit
    // destroys them.
    static SdlBackend* backend = new SdlBackend;
    return *backend;
}
