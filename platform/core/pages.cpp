#include "platform/core/pages.h"

#include "platform/core/work_page.h"

#include <algorithm>

namespace {

struct Pages {
    std::int32_t width = 0, height = 0;
    ImageData page[2];
    int work = 0;
};

Pages& pages() {
    static Pages p;
    return p;
}

// Page 1 has no pixels until it is first drawn on, and is black until then.
void fill(ImageData& page, const Colour* from) {
    const Pages& p = pages();
    page.width = p.width;
    page.height = p.height;
    page.pixels.assign(std::size_t(p.width) * std::size_t(p.height), PageClearColour);
    if (from) copyPixels(page.pixels.data(), from, page.pixels.size());
    markChanged(page);
}

void release(ImageData& page) {
    beforeImageChange(page);
    std::vector<Colour>().swap(page.pixels);
    markChanged(page);
}

} // namespace

void openPages(std::int32_t width, std::int32_t height) {
    Pages& p = pages();
    p.width = std::clamp(width, 0, MaxImageSide);
    p.height = std::clamp(height, 0, MaxImageSide);
    fill(p.page[0], nullptr);
    if (p.work == 1)
        fill(p.page[1], nullptr);
    else
        release(p.page[1]);
    forgetWorkPageRecord();
}

void selectWorkPage(std::int32_t page, const Colour* shown) {
    Pages& p = pages();
    if ((page != 0 && page != 1) || page == p.work) return;
    flushWorkPage();
    ImageData& next = p.page[page];
    if (next.pixels.empty()) fill(next, page == 0 ? shown : nullptr);
    p.work = page;
    forgetWorkPageRecord();
}

std::int32_t workPageNumber() {
    return pages().work;
}

void copyWorkPageToVisible(bool shownByWindow) {
    Pages& p = pages();
    if (p.work == 0) return;
    ImageData& visible = p.page[0];
    if (shownByWindow) {
        if (!visible.pixels.empty()) release(visible);
    } else {
        flushWorkPage();
        fill(visible, p.page[1].pixels.data());
    }
}

const ImageData& visiblePage() {
    return pages().page[0];
}

void clearWorkPage() {
    recordWorkPageClear();
}

// A caller may read or write the page: it gets everything drawn so far, and whatever it
// writes is not known to any record.
ImageData& workPage() {
    flushWorkPage();
    forgetWorkPageRecord();
    return workPageStorage();
}
ImageData& workPageStorage() {
    return pages().page[pages().work];
}
ImageData& resolveTarget(Image target) {
    return target ? *target : workPage();
}
