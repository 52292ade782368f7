// The services that tie the core to the installed backend: the window, presenting, input,
// time, sound and the window calls.

#include "platform/platform.h"

#include "platform/backend.h"
#include "platform/core/bmp.h"
#include "platform/core/input_rules.h"
#include "platform/core/pages.h"
#include "platform/core/prepared_pixels.h"
#include "platform/harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Below this a block is made in less time than a thread takes to start.
constexpr std::size_t PreparedBytes = 256 * 1024;

struct Window {
    Backend* backend = nullptr;
    bool open = false;
    EventQueue queue;
    InputRules rules{queue};
    // The backend has lost the picture it showed, so the next present must show it again
    // even when the page did not change.
    bool mustShow = true;
    // Whether the window shows a picture yet.
    bool shown = false;
    // Somebody looks at the window (off only in tests that check the game's state alone).
    bool watched = true;
};

Window& window() {
    static Window w;
    return w;
}

void pump() {
    Window& w = window();
    if (w.backend && w.open && w.backend->pumpInput(w.rules)) w.mustShow = true;
}

} // namespace

void installBackend(Backend* backend) {
    Window& w = window();
    w.backend = backend;
    w.open = false;
    w.queue.clear();
    w.rules.reset();
    w.rules.setDeviceScale(DeviceScale());
    w.mustShow = true;
    w.shown = false;
    w.watched = true;
}

Backend* installedBackend() {
    return window().backend;
}

void openScreen(std::int32_t width, std::int32_t height) {
    Window& w = window();
    w.queue.clear();
    w.rules.reset();
    w.mustShow = true;
    w.shown = false;
    // What a window's start needs most of, memory for its work page and for a picture as
    // large as the window (a frame's chrome), is made while the window opens.
    const std::size_t count = std::size_t(std::clamp(width, 0, MaxImageSide)) *
                              std::size_t(std::clamp(height, 0, MaxImageSide));
    if (count * sizeof(Colour) >= PreparedBytes) {
        preparePixels(count);
        preparePixels(count);
    }
    // The window first: a window manager then takes it on while the pages are made.
    w.open = w.backend && w.backend->openWindow(width, height);
    openPages(width, height);
}

void expectPicture(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return;
    const std::size_t count =
        std::size_t(std::min(width, MaxImageSide)) * std::size_t(std::min(height, MaxImageSide));
    if (count * sizeof(Colour) >= PreparedBytes) preparePixels(count);
}

bool Backend::giveShownPicture(const Colour* kept, std::int32_t keptWidth, std::int32_t keptHeight,
                               Colour* to, std::int32_t width, std::int32_t height) {
    if (!kept || width <= 0 || height <= 0 || width != keptWidth || height != keptHeight)
        return false;
    if (to) copyPixels(to, kept, std::size_t(width) * std::size_t(height));
    return true;
}

void setWorkPage(std::int32_t page) {
    Window& w = window();
    // Page 0 without pixels of its own starts again from the window's picture.
    std::vector<Colour> shown;
    if (w.backend && w.open && w.shown && page == 0 && visiblePage().pixels.empty()) {
        const ImageData& work = workPageAsIs();
        shown.resize(std::size_t(work.width) * std::size_t(work.height));
        if (!w.backend->readShownPicture(shown.data(), work.width, work.height)) shown.clear();
    }
    selectWorkPage(page, shown.empty() ? nullptr : shown.data());
}

void setPictureWatched(bool on) {
    window().watched = on;
}

void presentWorkPage() {
    // What the start did not take is not wanted later.
    dropPreparedPixels();
    Window& w = window();
    if (w.backend && w.open && !w.watched) {
        // The record stays unrun: the next clear drops it, anything that reads the page runs it.
        pump();
        w.mustShow = true;
        return;
    }
    // The page's record alone says whether the page is new, and where; it is not compared
    // again here.
    PixelRect changed = takeWorkPageChange();
    pump();
    const bool showing = w.backend && w.open;
    const ImageData& work = workPageAsIs();
    if (!w.shown || w.mustShow) changed = wholeOf(work);
    if (showing && !changed.empty()) {
        w.backend->show(work.pixels.data(), work.width, work.height, changed);
        w.shown = true;
        w.mustShow = false;
    }
    // Page 0 may leave its picture to the window only where it can be read back from there.
    copyWorkPageToVisible(showing && w.backend->readShownPicture(nullptr, work.width, work.height));
}

bool pollEvent(InputEvent& record) {
    pump();
    return window().queue.pop(record);
}

bool isKeyDown(std::int32_t scancode) {
    pump();
    return window().rules.isKeyDown(scancode);
}

void waitForInput() {
    Window& w = window();
    if (!w.backend || !w.open) return;
    // No pump first: the backend's wait returns at once for input already pending.
    if (w.queue.size() == 0 && !w.mustShow) w.backend->waitForInput(-1);
}

void sleepMs(std::int32_t ms) {
    if (Backend* b = window().backend; b && ms > 0) b->sleepMs(ms);
}

void beep() {
    if (Backend* b = window().backend) b->beep();
}

void exitProgram(std::int32_t status) {
    if (Backend* b = window().backend) b->exitProgram(status);
    std::exit(status);
}

void* getWindowHandle() {
    Window& w = window();
    if (!w.open) return nullptr;
    if (void* native = w.backend->nativeHandle()) return native;
    // One window: the handle only has to tell "our window" from "none".
    return static_cast<void*>(&w);
}

void getWindowPosition(std::int16_t& x, std::int16_t& y) {
    std::int32_t wx = 0, wy = 0;
    if (Window& w = window(); w.backend && w.open) w.backend->windowPosition(wx, wy);
    x = std::int16_t(wx);
    y = std::int16_t(wy);
}

void moveWindow(std::int32_t x, std::int32_t y) {
    if (Window& w = window(); w.backend && w.open) w.backend->moveWindow(x, y);
}

namespace {

// A picture file read in pieces through the file system; a piece that follows the last one
// read needs no seek.
class FileBmpSource : public BmpSource {
  public:
    FileBmpSource(FileSystem& system, File* file)
        : system(system), file(file), bytes(system.sizeOf(file)) {}
    std::uint64_t size() override { return bytes; }
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t count) override {
        if (offset != position && !system.seek(file, offset)) {
            position = Unknown;
            return 0;
        }
        const std::size_t got = system.read(file, out, count);
        position = got == count ? offset + got : Unknown;
        return got;
    }

  private:
    static constexpr std::uint64_t Unknown = ~std::uint64_t(0);
    FileSystem& system;
    File* file;
    std::uint64_t bytes;
    std::uint64_t position = 0; // where the file stands, as opened
};

enum class Loaded { NoFile, NotAPicture, Picture };

// NoFile also for a file with nothing in it.
Loaded loadOpened(const char* path, Image image) {
    if (!path || !*path) return Loaded::NoFile;
    FileSystem& system = installedFileSystem();
    File* file = system.openForReading(path);
    if (!file) return Loaded::NoFile;
    FileBmpSource source(system, file);
    Loaded result = source.size() == 0 ? Loaded::NoFile : Loaded::NotAPicture;
    // A file that ends early still leaves the rows read before the end.
    if (image && decodeBmp(source, *image, [&] { beforeImageChange(*image); })) {
        markChanged(*image);
        result = Loaded::Picture;
    }
    system.closeFile(file);
    return result;
}

} // namespace

bool loadBmp(const char* path, Image image) {
    return image && loadOpened(path, image) == Loaded::Picture;
}

bool loadBmpIfPresent(const char* path, Image image) {
    return loadOpened(path, image) != Loaded::NoFile;
}
