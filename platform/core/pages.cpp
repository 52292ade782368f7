#include "platform/core/pages.h"

#include "platform/core/prepared_pixels.h"
#include "platform/harness.h"

#include <algorithm>
#include <utility>

namespace {

// Where a page's pixels are.
enum class Held : std::uint8_t {
    Own,    // in the page (none for page 0 while the window keeps its picture)
    Black,  // none yet: black when first used, so that a page never drawn on or looked at
            // (page 0 while the game draws on page 1) costs neither memory nor time
    Window, // the window's picture is the page's, read back when the page is next used
};

struct AlphaRun {
    std::size_t start, length;
};

struct Pages {
    std::int32_t width = 0, height = 0;
    ImageData page[2];
    Held held[2] = {Held::Own, Held::Own};
    int work = 0;
    // Gives a page left to the window its picture back.
    ReadBack readBack = nullptr;
    // The alpha bytes of that page that are not 255, which the window does not keep: each
    // run of them, and their values one after another.
    std::vector<AlphaRun> alphaRuns;
    std::vector<std::uint8_t> alphas;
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
    p.held[&page - p.page] = Held::Own;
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
    p.held[&page - p.page] = Held::Own;
    page.isPage = true;
    std::vector<Colour>().swap(page.pixels);
    markChanged(page);
}

void makeBlank(ImageData& page) {
    release(page);
    Pages& p = pages();
    p.held[&page - p.page] = Held::Black;
    page.width = p.width;
    page.height = p.height;
}

// The page's picture back from the window, its alpha bytes from what the page kept.
bool takeFromWindow(Pages& p, std::vector<Colour>& pixels) {
    pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    if (!p.readBack || !p.readBack(pixels.data(), p.width, p.height)) {
        std::vector<Colour>().swap(pixels);
        return false;
    }
    for (Colour& c : pixels) c |= 0xFF000000u;
    const std::uint8_t* alpha = p.alphas.data();
    for (const AlphaRun& run : p.alphaRuns) {
        Colour* c = pixels.data() + run.start;
        for (Colour* end = c + run.length; c != end; ++c)
            *c = (*c & 0xFFFFFFu) | Colour(*alpha++) << 24;
    }
    return true;
}

// Calls f(from, to) for each run of pixels whose alpha bytes are not 255.
template <typename F> void forNonOpaqueRuns(const std::vector<Colour>& pixels, F f) {
    const auto opaque = [](Colour c) { return c >> 24 == 0xFF; };
    for (auto at = pixels.begin(); at != pixels.end();) {
        const auto from = std::find_if_not(at, pixels.end(), opaque);
        at = std::find_if(from, pixels.end(), opaque);
        if (from != at) f(from, at);
    }
}

// The alpha bytes of pixels that are not 255, counted first so that keeping them takes just
// the memory they need.
void keepAlphaBytes(Pages& p, const std::vector<Colour>& pixels) {
    std::size_t runs = 0, bytes = 0;
    forNonOpaqueRuns(pixels, [&](auto from, auto to) {
        ++runs;
        bytes += std::size_t(to - from);
    });
    p.alphaRuns.clear();
    p.alphas.clear();
    p.alphaRuns.reserve(runs);
    p.alphas.reserve(bytes);
    forNonOpaqueRuns(pixels, [&](auto from, auto to) {
        p.alphaRuns.push_back({std::size_t(from - pixels.begin()), std::size_t(to - from)});
        for (auto c = from; c != to; ++c) p.alphas.push_back(std::uint8_t(*c >> 24));
    });
}

// The page with its pixels: black where it had none yet, the window's picture where it left
// its own to the window. Its version stays: its picture is the same.
// Out of line: made, which every drawing command on a picture passes through, stays a few
// instructions (inlined, this made it save every register it uses, for each command).
[[gnu::noinline]] void givePixels(Pages& p, int number) {
    const Held held = std::exchange(p.held[number], Held::Own);
    std::vector<Colour>& pixels = p.page[number].pixels;
    if (held == Held::Window) {
        const bool back = takeFromWindow(p, pixels);
        std::vector<AlphaRun>().swap(p.alphaRuns);
        std::vector<std::uint8_t>().swap(p.alphas);
        if (back) return;
        // The window lost it too: black, and the next record runs whole.
        p.pageHoldsLast = false;
        p.changed = wholeOf(p.page[number]);
    }
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    static_assert(PageClearColour == 0xFF000000, "prepared pixels are the page's black");
    if (!takePreparedPixels(pixels, count)) pixels.assign(count, PageClearColour);
}

ImageData& made(int number) {
    Pages& p = pages();
    if (p.held[number] != Held::Own) givePixels(p, number);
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
    // A picture left to the window stays the window's only until the next present.
    if (p.held[p.work] == Held::Window) made(p.work);
    ImageData& next = p.page[page];
    if (next.pixels.empty() && p.held[page] == Held::Own) fill(next, page == 0 ? shown : nullptr);
    p.work = page;
    forgetRecord();
}

void copyWorkPageToVisible(bool shownByWindow) {
    Pages& p = pages();
    if (p.work == 0) return;
    ImageData& visible = p.page[0];
    if (shownByWindow) {
        if (!visible.pixels.empty() || p.held[0] != Held::Own) release(visible);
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

const ImageData* workPageAddress() {
    Pages& p = pages();
    return &p.page[p.work];
}

void leaveWorkPageToWindow(ReadBack readBack) {
    Pages& p = pages();
    ImageData& page = p.page[p.work];
    if (!readBack || !p.changed.empty() || p.held[p.work] != Held::Own || page.pixels.empty())
        return;
    keepAlphaBytes(p, page.pixels);
    p.readBack = readBack;
    std::vector<Colour>().swap(page.pixels);
    p.held[p.work] = Held::Window;
}

void forgetWindowPicture() {
    pages().readBack = nullptr;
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
    // The page's pixels are made only for a record that runs.
    const ImageData& page = p.page[p.work];
    // Where the page holds what the last record gave, only where the two differ is run.
    PixelRect area = wholeOf(page);
    if (p.skipping && p.pageHoldsLast) {
        if (p.record == p.last) return;
        area = changedArea(page, p.last, p.record);
    }
    if (!area.empty()) {
        ImageData& pixels = made(p.work);
        if (!p.pageHoldsLast) area = wholeOf(pixels); // the window lost the picture it held
        runRecord(pixels, p.record, area);
    }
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
