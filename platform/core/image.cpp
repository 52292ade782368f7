#include "platform/core/image.h"

#include "platform/core/prepared_pixels.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void copyPixels(Colour* to, const Colour* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) __builtin_memcpy(to + i, from + i, 8 * sizeof(Colour));
    for (; i < count; ++i) to[i] = from[i];
}

void fillNewPixels(std::vector<Colour>& pixels, std::size_t count, Colour fill) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // A large block comes fresh from the system: its pages are mapped in one call, where the
    // fill would fault on each 4 KiB of it. Only a hint: where the call is unknown the fill
    // faults as before.
    constexpr std::size_t PopulateBytes = 64 * 1024;
    if (pixels.capacity() < count && count * sizeof(Colour) >= PopulateBytes) {
        std::vector<Colour>().swap(pixels);
        pixels.reserve(count);
        const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = (std::uintptr_t(pixels.data()) + page - 1) & ~(page - 1);
        const std::uintptr_t to = std::uintptr_t(pixels.data() + count) & ~(page - 1);
        if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
#endif
    pixels.assign(count, fill);
}

Image createImage(std::int32_t width, std::int32_t height, Colour fill) {
    auto image = new ImageData;
    if (width > 0 && height > 0) {
        image->width = std::min(width, MaxImageSide);
        image->height = std::min(height, MaxImageSide);
        const std::size_t count = std::size_t(image->width) * std::size_t(image->height);
        if (takePreparedPixels(image->pixels, count))
            image->pixels.assign(count, fill); // mapped already: only written again
        else
            fillNewPixels(image->pixels, count, fill);
    }
    markChanged(*image);
    return image;
}

void imageSize(Image image, std::int32_t& width, std::int32_t& height) {
    width = image ? image->width : 0;
    height = image ? image->height : 0;
}
