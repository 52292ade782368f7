#pragma once

// The Wayland backend's own state; nothing outside platform/wayland includes this.

#include "platform/alsa/alsa_beep.h"
#include "platform/backend.h"
#include "platform/core/present_timing.h"
#include "platform/core/scale.h"
#include "platform/wayland/wayland_input.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;

class WaylandBackend final : public Backend {
  public:
    // Connects to the compositor that the environment names; false, with nothing left
    // open, where libwayland-client is missing or no compositor answers.
    bool connect();

    bool openWindow(std::int32_t width, std::int32_t height) override;
    void show(const Colour* pixels, std::int32_t width, std::int32_t height,
              const PixelRect& area) override;
    // The picture lives in the buffers the compositor reads: read back when asked for.
    bool readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const override;
    bool keepsExactPicture() const override { return true; }
    void giveBackIdleMemory() override;
    bool pumpInput(InputRules& rules) override;
    void sleepMs(std::int32_t ms) override;
    void waitForInput(std::int32_t timeoutMs) override;
    void beep() override;
    [[noreturn]] void exitProgram(std::int32_t status) override;
    void windowPosition(std::int32_t& x, std::int32_t& y) override;
    void moveWindow(std::int32_t x, std::int32_t y) override;
    void setDragArea(const PixelRect& area) override;
    void minimize() override;
    void setIcon(const ImageData& icon) override;

  private:
    struct Events; // the listeners of the protocol objects

    // A picture the compositor reads, in shared memory of its own.
    struct Buffer {
        wl_buffer* buffer = nullptr;
        Colour* pixels = nullptr;
        std::size_t bytes = 0;
        std::int32_t scale = 1; // device pixels to a picture pixel
        bool busy = false;      // the compositor holds it
        // The picture's area that changed since this buffer was last shown.
        PixelRect stale = NoPixels;
        bool staleAll = true;
    };
    struct Output {
        wl_output* output = nullptr;
        std::uint32_t name = 0;
        std::int32_t scale = 1;
    };

    void closeWindow();
    // Reads what the compositor has sent and runs its events, waiting at most timeoutMs
    // (not at all for 0, forever when negative) for something to come.
    void dispatch(std::int32_t timeoutMs);
    void waitConfigured();
    // Dispatches until input comes or timeoutMs is over.
    void waitUntilInput(std::int32_t timeoutMs);
    Buffer* freeBuffer();
    bool createBuffer(Buffer& buffer);
    void destroyBuffers();
    void copyArea(Buffer& buffer, const Colour* pixels, const PixelRect& area) const;
    std::int32_t outputScale() const;
    // Takes the scale for the outputs the window is on (VORN_SCALE wins); true when it changed.
    bool chooseScales();
    void scaleMayHaveChanged();
    // The one size the window may have, in surface pixels.
    void setSizeLimits();
    void seatCapabilities(std::uint32_t capabilities);
    // The drag area in device pixels, for the input.
    void passDragArea();
    // The compositor's own move, if the press just come asks for it.
    void startMove();
    // The arrow over the window from the pointer's enter, whose serial this is.
    void showCursor(std::uint32_t serial);
    std::int32_t cursorScale() const;
    // The arrow's picture at the scale of the outputs the window is on: the theme's, else ours.
    void makeCursor(std::int32_t scale);
    bool makeThemeCursor(std::int32_t scale);
    bool makeOwnArrow(std::int32_t scale);
    // Puts width x height premultiplied ARGB pixels, s device pixels a surface pixel, on the
    // pointer's surface with its hot spot in surface pixels.
    bool setCursorPicture(const Colour* pixels, std::int32_t width, std::int32_t height,
                          std::int32_t s, std::int32_t hotX, std::int32_t hotY);
    void destroyCursor();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    std::uint32_t compositorVersion_ = 0;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
    wl_buffer* cursorBuffer_ = nullptr; // the theme's arrow, else ours
    std::int32_t cursorScale_ = 0;      // of the outputs it was made for
    std::int32_t cursorHotX_ = 0, cursorHotY_ = 0;
    bool pointerIn_ = false;
    std::uint32_t enterSerial_ = 0;
    std::vector<Output> outputs_;
    std::vector<wl_output*> entered_; // the outputs the window is on

    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    bool configured_ = false;
    bool activatedPending_ = false; // of the configure not yet done
    std::int32_t width_ = 0, height_ = 0;
    // Device pixels (the buffer's) to a picture pixel, and to a pixel of the surface.
    std::int32_t scale_ = 1, bufferScale_ = 1;
    DeviceScale deviceScale_;
    static constexpr int MaxBuffers = 3;
    Buffer buffers_[MaxBuffers];
    int shownBuffer_ = -1; // the buffer last given to the compositor
    bool shown_ = false;
    bool lost_ = false; // the picture must be shown again in full (a new scale)
    // The buffers are of another scale: made again at the next show. Until then the one
    // shown still gives the picture back.
    bool rescaled_ = false;

    WaylandInput input_;
    PixelRect dragArea_ = NoPixels; // in picture pixels
    BeepPlayer beep_{alsaBeepDevice()};
    PresentTiming timing_;
    std::int32_t scrollDiscrete_ = 0; // notches of the turn that comes next
    bool mayRead_ = true;             // read the connection at the next pump
};
