#pragma once

// The Xlib backend's own state; nothing outside platform/x11 includes this.

#include "platform/alsa/alsa_beep.h"
#include "platform/backend.h"
#include "platform/core/move_requests.h"
#include "platform/core/present_timing.h"
#include "platform/core/scale.h"
#include "platform/x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

class X11Backend final : public Backend, private X11Queries {
  public:
    bool openWindow(std::int32_t width, std::int32_t height) override;
    void show(const Colour* pixels, std::int32_t width, std::int32_t height,
              const PixelRect& area) override;
    // The picture is kept in the server, not here: it is read back when asked for.
    bool readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const override;
    bool pumpInput(InputRules& rules) override;
    void sleepMs(std::int32_t ms) override;
    void waitForInput(std::int32_t timeoutMs) override;
    void beep() override;
    [[noreturn]] void exitProgram(std::int32_t status) override;
    void windowPosition(std::int32_t& x, std::int32_t& y) override;
    void moveWindow(std::int32_t x, std::int32_t y) override;
    void minimize() override;
    void setIcon(const ImageData& icon) override;

  private:
    // X11Queries, for the input translation.
    KeySym unshiftedKeysym(const XKeyEvent& key) override;
    bool evdevKeycodes() override;
    void pointer(std::int32_t& desktopX, std::int32_t& desktopY, std::int32_t& windowX,
                 std::int32_t& windowY) override;
    void answerPing(const XClientMessageEvent& ping) override;

    // The steps of openWindow.
    void createPicture();
    void createWindow(std::int32_t x, std::int32_t y);
    void describeWindow(const Atom* atoms);
    void closeWindow();
    XImage* ourWordsImage(unsigned rows) const;
    std::int32_t bandRows() const;
    void finishSetUp();
    void createBand();
    void destroyBand();
    bool attachSharedMemory();
    void waitUntilBandRead();
    void sendArea(const Colour* pixels, const PixelRect& area);
    void sendBand(const Colour* pixels, const PixelRect& area);
    void applyIcon();
    void configured(const XConfigureEvent& event);
    void growPicture(int width, int height);
    void chooseVisual();
    // Takes an event out of the queue for the backend itself; false leaves it to input.
    bool ownEvent(const XEvent& event);

    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = None, window_ = None;
    X11Atoms atoms_;
    Atom netWmIcon_ = None;
    // The window's picture lives in the server: the window's background is this pixmap,
    // so the server itself paints it back where the window is uncovered or restored, and
    // a window mapped after the first present shows that frame at once.
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Colormap colormap_ = None; // ours where the visual is not the screen's own
    Pixmap picture_ = None;
    int pixmapWidth_ = 0, pixmapHeight_ = 0; // at least the window's size
    GC gc_ = nullptr;
    // The window's size in device pixels, at scale_ times the picture's.
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t pictureWidth_ = 0, pictureHeight_ = 0;
    DeviceScale scale_;

    // Changed areas go to the pixmap through a band of BandRows rows: a segment the server
    // reads (MIT-SHM), or memory sent with XPutImage where the server's pixels are not our
    // words. Where they are, small areas, taller ones, and all where there is no segment, go
    // straight from the caller's picture through wholeRows_, a header without pixels of its own.
    XImage* wholeRows_ = nullptr;
    XImage* band_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shared_ = false;
    int shmCompletion_ = -1; // the completion event's type
    bool bandRead_ = true;   // the server has read what was put from the segment
    // The band holds our words as they are: no converting.
    bool bandWords_ = false;
    // The server's pixels are our words (ourWordsImage).
    bool wordsVisual_ = false;
    // What the first frame did not wait for is done (finishSetUp).
    bool setUp_ = false;
    bool shown_ = false;
    bool mapped_ = false; // at the first present

    X11Input input_;
    std::vector<XEvent> batch_;
    // The connection is read once after each sleep or wait (pumpInput).
    bool mayRead_ = true;
    // Since the last wait the connection was read to its end, when the next request was
    // readUpTo_.
    bool drained_ = false;
    unsigned long readUpTo_ = 0;
    int evdev_ = -1; // unknown until the first key
    MoveRequests moves_;
    const ImageData* icon_ = nullptr;
    PresentTiming timing_;

    BeepPlayer beep_{alsaBeepDevice()};
};
