#include "platform/core/pages.h"

#include <algorithm>

namespace {

constexpr Colour PageClear = 0xFF000000;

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
        ++page.version;
    }
}

void setWorkPage(std::int32_t page) {
    if (page == 0 || page == 1) pages().work = page;
}

void clearWorkPage() {
    ImageData& page = workPage();
    std::fill(page.pixels.begin(), page.pixels.end(), PageClear);
    ++page.version;
}

ImageData& workPage() { return pages().page[pages().work]; }
ImageData& visiblePage() { return pages().page[0]; }
ImageData& resolveTarget(Image target) { return target ? *target : workPage(); }
