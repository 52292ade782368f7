#include "platform/core/pages.h"

#include "platform/core/work_page.h"

#include <algorithm>

namespace {

constexpr Colour PageClear = PageClearColour;

struct Pages {
    ImageData page[2];
    int work = 0;
};

Pages& pages() {
    static Pages p;
    return p;
}

} // namespace

void openPages(std::int32_t width, std::int32_t height) {
    width = std::clamp(width, 0, MaxImageSide);
    height = std::clamp(height, 0, MaxImageSide);
    for (ImageData& page : pages().page) {
        page.width = width;
        page.height = height;
        page.pixels.assign(std::size_t(width) * std::size_t(height), PageClear);
        markChanged(page);
    }
    forgetWorkPageRecord();
}

void setWorkPage(std::int32_t page) {
    if (page != 0 && page != 1) return;
    flushWorkPage();
    pages().work = page;
    forgetWorkPageRecord();
}

void clearWorkPage() { recordWorkPageClear(); }

// A caller may read or write the page: it gets everything drawn so far, and whatever it
// writes is not known to any record.
ImageData& workPage() {
    flushWorkPage();
    forgetWorkPageRecord();
    return workPageStorage();
}
ImageData& workPageStorage() { return pages().page[pages().work]; }
ImageData& visiblePage() { return pages().page[0]; }
ImageData& resolveTarget(Image target) { return target ? *target : workPage(); }
