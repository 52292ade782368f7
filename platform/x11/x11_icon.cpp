/*
 * Flattens an icon into one array of longs, or an empty one where its sides or pixels fall short.
 */
#include "platform/x11/x11_icon.h"

std::vector<unsigned long> netWmIcon(const ImageData& icon) {
    if (icon.width <= 0 || icon.height <= 0) return {};
    const std::size_t count = std::size_t(icon.width) * std::size_t(icon.height);
    // Fewer pixels would be read past their end below; surplus ones are ignored.
    if (icon.pixels.size() < count) return {};
    std::vector<unsigned long> property;
    // A 16 by 16 icon takes 2 + 256 = 258 longs.
    property.reserve(2 + count);
    property.push_back((unsigned long)icon.width);
    property.push_back((unsigned long)icon.height);
    for (std::size_t i = 0; i < count; ++i) property.push_back(icon.pixels[i]);
    return property;
}
