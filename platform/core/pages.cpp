#include "platform/core/pages.h"

#include "platform/core/prepared_pixels.h"
#include "platform/harness.h"

#include <algorithm>
#include <utility>

namespace {

struct Pages {
    std::int32_t width = 0, height = 0;
    ImageData page[2];
    // Black without pixels yet: made when first used, so that a page never drawn on or
    // looked at (page 0 while the game draws on page 1) costs neither memory nor time.
    bool blank[2] = {false, false};
    int work = 0;
    // The record open on the work page, and the one run last.
    DrawRecord record, last;
    bool open = false;          // commands wait to be run
    bool pageHoldsLast = false; // the work page is exactly what last gave
    bool skipping = true;
    // Where the work page may have changed since takeWorkPageChange.
    PixelRect changed = NoPixels;
};

Pages& pages() {
    static Pages p;
    return p;
}

// The pages were replaced, switched or written behind the record's back: the next record
// runs whatever it holds.
void forgetRecord() {
    Pages& p = pages();
    p.open = false;
    p.record.clear();
    p.last.clear();
    p.pageHoldsLast = false;
    p.changed = wholeOf(p.page[p.work]);
}

// The page with pixels of its own: black, or a copy of from.
void fill(ImageData& page, const Colour* from) {
    Pages& p = pages();
    p.blank[&page - p.page] = false;
    page.isPage = true;
    page.width = p.width;
    page.height = p.height;
    page.pixels.assign(std::size_t(p.width) * std::size_t(p.height), PageClearColour);
    if (from) copyPixels(page.pixels.data(), from, page.pixels.size());
    markChanged(page);
}

void release(ImageData& page) {
    beforeImageChange(page);
    Pages& p = pages();
    p.blank[&page - p.page] = false;
    page.isPage = true;
    std::vector<Colour>().swap(page.pixels);
    markChanged(page);
}

void makeBlank(ImageData& page) {
    release(page);
    Pages& p = pages();
    p.blank[&page - p.page] = true;
    page.width = p.width;
    page.height = p.height;
}

// The page with its pixels, black where it had none yet. Its version stays: its picture is
// the same.
// Out of line: made, which every drawing command passes through, stays a few instructions
// (inlined, this made it save every register it uses, for each command).
[[gnu::noinline]] void giveBlackPixels(Pages& p, int number) {
    p.blank[number] = false;
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    static_assert(PageClearColour == 0xFF000000, "prepared pixels are the page's black");
    std::vector<Colour>& pixels = p.page[number].pixels;
    if (!takePreparedPixels(pixels, count)) pixels.assign(count, PageClearColour);
}

ImageData& made(int number) {
    Pages& p = pages();
    if (p.blank[number]) giveBlackPixels(p, number);
    return p.page[number];
}

} // namespace

void openPages(std::int32_t width, std::int32_t height) {
    Pages& p = pages();
    p.width = std::clamp(width, 0, MaxImageSide);
    p.height = std::clamp(height, 0, MaxImageSide);
    makeBlank(p.page[0]);
    makeBlank(p.page[1]);
    forgetRecord();
}

void selectWorkPage(std::int32_t page, const Colour* shown) {
    Pages& p = pages();
    if ((page != 0 && page != 1) || page == p.work) return;
    flushWorkPage();
    ImageData& next = p.page[page];
    if (next.pixels.empty() && !p.blank[page]) fill(next, page == 0 ? shown : nullptr);
    p.work = page;
    forgetRecord();
}

void copyWorkPageToVisible(bool shownByWindow) {
    Pages& p = pages();
    if (p.work == 0) return;
    ImageData& visible = p.page[0];
    if (shownByWindow) {
        if (!visible.pixels.empty() || p.blank[0]) release(visible);
    } else {
        flushWorkPage();
        fill(visible, made(1).pixels.data());
    }
}

const ImageData& visiblePage() {
    return made(0);
}

void clearWorkPage() {
    Pages& p = pages();
    // Whatever an unrun record would have drawn, this clear covers, so it can go unrun.
    p.record.clear();
    p.record.add(DrawCommand{}, nullptr);
    p.open = true;
}

// Whatever the caller writes is not known to any record.
ImageData& editWorkPage() {
    flushWorkPage();
    forgetRecord();
    return workPageAsIs();
}

ImageData& workPageAsIs() {
    return made(pages().work);
}

void recordOnWorkPage(DrawCommand command, const char* text) {
    Pages& p = pages();
    if (p.open) {
        p.record.add(command, text);
        return;
    }
    runDrawCommand(workPageAsIs(), command, text);
    p.pageHoldsLast = false;
    p.changed = wholeOf(p.page[p.work]);
}

void flushWorkPage() {
    Pages& p = pages();
    if (!p.open) return;
    p.open = false;
    ImageData& page = workPageAsIs();
    // Where the page holds what the last record gave, only where the two differ is run.
    PixelRect area = wholeOf(page);
    if (p.skipping && p.pageHoldsLast) {
        if (p.record == p.last) return;
        area = changedArea(page, p.last, p.record);
    }
    if (!area.empty()) runRecord(page, p.record, area);
    std::swap(p.record, p.last);
    p.pageHoldsLast = true;
    p.changed = unite(p.changed, area);
}

PixelRect takeWorkPageChange() {
    Pages& p = pages();
    flushWorkPage();
    return std::exchange(p.changed, NoPixels);
}

void beforeImageChange(const ImageData& image) {
    Pages& p = pages();
    if (p.open && p.record.reads(image)) flushWorkPage();
}

void setWorkPageSkipping(bool on) {
    pages().skipping = on;
}
