// The services that tie the core to the installed backend: the window, presenting, input,
// time, sound and the window calls.

#include "platform/platform.h"

#include "platform/backend.h"
#include "platform/core/bmp.h"
#include "platform/core/input_rules.h"
#include "platform/core/pages.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Window {
    Backend* backend = nullptr;
    bool open = false;
    EventQueue queue;
    InputRules rules{queue};
    // The backend has lost the picture it showed, so the next present must show it again
    // even when the page did not change.
    bool mustShow = true;
    // Whether the window shows a picture yet, and the version of the work page it showed:
    // equal versions mean equal pixels.
    bool shown = false;
    std::uint64_t shownVersion = 0;
};

Window& window() {
    static Window w;
    return w;
}

void pump() {
    Window& w = window();
    if (w.backend && w.open && w.backend->pumpInput(w.rules)) w.mustShow = true;
}

// A page drawn again to the same pixels needs no showing.
bool showsAlready(const Window& w, const ImageData& page) {
    const Colour* shown = w.backend->shownPicture();
    return shown &&
           std::memcmp(shown, page.pixels.data(), page.pixels.size() * sizeof(Colour)) == 0;
}

// Largest picture file we read: far above any picture of ours, far below harm.
constexpr std::size_t MaxBmpFileBytes = 64u << 20;

} // namespace

void installBackend(Backend* backend) {
    Window& w = window();
    w.backend = backend;
    w.open = false;
    w.queue.clear();
    w.rules.reset();
    w.mustShow = true;
    w.shown = false;
}

Backend* installedBackend() {
    return window().backend;
}

void openScreen(std::int32_t width, std::int32_t height) {
    Window& w = window();
    openPages(width, height);
    w.queue.clear();
    w.rules.reset();
    w.mustShow = true;
    w.shown = false;
    w.open = w.backend && w.backend->openWindow(width, height);
}

void setWorkPage(std::int32_t page) {
    Window& w = window();
    selectWorkPage(page, w.backend && w.open && w.shown ? w.backend->shownPicture() : nullptr);
}

void presentWorkPage() {
    Window& w = window();
    if (w.backend && w.open && !w.backend->wantsPicture()) {
        // The record stays unrun: the next clear drops it, anything that reads the page runs it.
        pump();
        w.mustShow = true;
        return;
    }
    flushWorkPage();
    const ImageData& work = workPageStorage();
    pump();
    const bool showing = w.backend && w.open;
    const bool same = showing && w.shown && !w.mustShow &&
                      (work.version == w.shownVersion || showsAlready(w, work));
    if (showing && !same) {
        w.backend->show(work.pixels.data(), work.width, work.height);
        w.shown = true;
        w.mustShow = false;
    }
    if (showing) w.shownVersion = work.version;
    // Page 0 may leave its picture to the window only where it can be read back from there.
    copyWorkPageToVisible(showing && w.backend->shownPicture() != nullptr);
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

bool loadBmp(const char* path, Image image) {
    if (!image || !path) return false;
    std::string bytes = readFileBytes(path, MaxBmpFileBytes);
    if (bytes.empty()) return false;
    beforeImageChange(*image);
    bool loaded =
        decodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), *image);
    // A file that ends early still leaves the rows read before the end.
    markChanged(*image);
    return loaded;
}
