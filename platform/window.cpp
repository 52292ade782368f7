// The window and presenting: the installed backend, the pages and what is shown.

#include "platform/platform.h"

#include "platform/core/pages.h"
#include "platform/core/prepared_pixels.h"
#include "platform/harness.h"
#include "platform/window_state.h"

#include <algorithm>
#include <vector>

namespace {

// Below this a block is made in less time than a thread takes to start.
constexpr std::size_t PreparedBytes = 256 * 1024;

} // namespace

PlatformWindow& platformWindow() {
    static PlatformWindow w;
    return w;
}

void installBackend(Backend* backend) {
    PlatformWindow& w = platformWindow();
    // Nor can a page come back from the window of a backend that is no longer installed,
    // which may be gone.
    forgetWindowPicture();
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
    return platformWindow().backend;
}

void openScreen(std::int32_t width, std::int32_t height) {
    PlatformWindow& w = platformWindow();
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
    PlatformWindow& w = platformWindow();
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
    platformWindow().watched = on;
}

void presentWorkPage() {
    PlatformWindow& w = platformWindow();
    if (w.backend && w.open && !w.watched) {
        dropPreparedPixels();
        // The record stays unrun: the next clear drops it, anything that reads the page runs it.
        pumpRawInput();
        w.mustShow = true;
        return;
    }
    // The page's record alone says whether the page is new, and where; it is not compared
    // again here. Its first run makes the page's pixels, from memory made ahead: what the
    // start did not take then is not wanted later.
    PixelRect changed = takeWorkPageChange();
    dropPreparedPixels();
    pumpRawInput();
    const bool showing = w.backend && w.open;
    // Its pixels are made only to be shown: the window may hold them.
    const ImageData& page = *workPageAddress();
    if (!w.shown || w.mustShow) changed = wholeOf(page);
    if (showing && !changed.empty()) {
        const ImageData& work = workPageAsIs();
        w.backend->show(work.pixels.data(), work.width, work.height, changed);
        w.shown = true;
        w.mustShow = false;
    }
    // Page 0 may leave its picture to the window only where it can be read back from there.
    copyWorkPageToVisible(showing && w.backend->readShownPicture(nullptr, page.width, page.height));
}

void leaveWorkPageWhileIdle() {
    PlatformWindow& w = platformWindow();
    if (!w.backend || !w.open || !w.shown || w.mustShow || !w.backend->keepsExactPicture()) return;
    leaveWorkPageToWindow([](Colour* to, std::int32_t width, std::int32_t height) {
        Backend* backend = platformWindow().backend;
        return backend && backend->readShownPicture(to, width, height);
    });
}
