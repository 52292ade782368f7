#pragma once

#include "platform/backend.h"
#include "platform/core/input_rules.h"
#include "platform/core/scale.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// exitProgram on the headless backend throws this, so a test sees the status and goes on.
struct HeadlessExit {
    std::int32_t status;
};

// A real backend without a screen: pages shown into memory, scripted raw input, a virtual
// clock that sleeps advance, beeps and window calls recorded. At a scale above 1 the window
// is a device of its own: everything in device pixels (the desktop, the window's position,
// the pointer fed, the picture shown), and the game sees picture pixels.
class HeadlessBackend final : public Backend {
  public:
    // Desktop the window is centred on.
    std::int32_t desktopWidth = 1280;
    std::int32_t desktopHeight = 1024;
    // Each picture pixel shown as scale x scale device pixels; set before the window opens.
    std::int32_t scale = 1;

    // Queues raw input for the next pump. Its time is stamped from the virtual clock
    // unless stampTime is false.
    void feed(RawInput raw, bool stampTime = true);
    // Convenience feeders in window coordinates; the desktop position follows the window.
    void movePointer(std::int32_t windowX, std::int32_t windowY);
    // The pointer to a desktop position; the window position follows where the window is.
    void movePointerOnDesktop(std::int32_t desktopX, std::int32_t desktopY);
    void press(std::int32_t button = 1);
    void release(std::int32_t button = 1);
    void click(std::int32_t button = 1);
    void keyDown(std::int32_t scancode, bool repeat = false);
    void keyUp(std::int32_t scancode);
    // The system took the pointer while buttons were held, as another program's capture or
    // hiding the window does; the pointer is where the last movePointer put it.
    void loseCapture();
    // Input that arrives later: the feeders called inside feeders queue their input for
    // timeMs on the virtual clock instead of now. A pump takes what is due; a wait for
    // input moves the clock on to the next arrival.
    void at(std::uint32_t timeMs, const std::function<void()>& feeders);
    // The picture was lost, as after an expose or a restore.
    void expose() { exposed_ = true; }
    // Called with the pump's number before every pump: lets a test act in the middle of a run,
    // e.g. release Escape after a few frames.
    std::function<void(HeadlessBackend&, int pump)> onPump;
    // Called after every picture shown.
    std::function<void(HeadlessBackend&)> onShow;
    // false: the shown picture cannot be read back, as from a screen in another pixel format.
    bool pictureReadable = true;
    // How many copies of the shown picture were given back.
    mutable int pictureReads = 0;
    // true: the window keeps its picture in our memory as Wayland's buffers do, its red,
    // green and blue exact and its alpha bytes 255 when read back; the game's waits then
    // have an idle moment.
    bool keepsPicture = false;
    int idleMoments = 0;

    // What happened.
    bool opened = false;
    std::int32_t width = 0, height = 0; // the picture's
    std::int32_t windowX = 0, windowY = 0;
    std::vector<Colour> shown; // the last picture shown, in device pixels
    PixelRect shownArea{};     // what the last show changed of it
    int shows = 0;             // how many pictures were shown
    int beeps = 0;
    int pumps = 0;
    int minimizes = 0;
    PixelRect dragArea = NoPixels; // as the game last declared it
    int waits = 0;
    std::int64_t sleptMs = 0;
    std::uint32_t clockMs = 1000;
    std::vector<Colour> icon;
    std::int32_t iconWidth = 0, iconHeight = 0;

    bool openWindow(std::int32_t width, std::int32_t height) override;
    void show(const Colour* pixels, std::int32_t width, std::int32_t height,
              const PixelRect& area) override;
    bool readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const override;
    bool keepsExactPicture() const override { return keepsPicture && pictureReadable; }
    void giveBackIdleMemory() override { ++idleMoments; }
    bool pumpInput(InputRules& rules) override;
    void sleepMs(std::int32_t ms) override;
    void waitForInput(std::int32_t timeoutMs) override;
    void beep() override;
    [[noreturn]] void exitProgram(std::int32_t status) override;
    void windowPosition(std::int32_t& x, std::int32_t& y) override;
    void moveWindow(std::int32_t x, std::int32_t y) override;
    void setDragArea(const PixelRect& area) override { dragArea = area; }
    void minimize() override;
    void setIcon(const ImageData& icon) override;

    std::int32_t deviceWidth() const { return width * scale; }
    std::int32_t deviceHeight() const { return height * scale; }
    // At device position (x, y).
    Colour shownPixel(std::int32_t x, std::int32_t y) const {
        return shown[std::size_t(y) * std::size_t(deviceWidth()) + std::size_t(x)];
    }

  private:
    void feedCode(RawKind kind, std::int32_t code, bool repeat = false);
    void feedButton(RawKind kind, std::int32_t button);

    std::deque<RawInput> pending_;
    std::deque<RawInput> later_; // in time order
    bool scheduling_ = false;
    std::uint32_t scheduleMs_ = 0;
    std::int32_t pointerWindowX_ = 0, pointerWindowY_ = 0;
    bool exposed_ = false;
    DeviceScale deviceScale_;
};
