#include "platform/core/image.h"

#include "platform/core/work_page.h"

#include <algorithm>

Image createImage(std::int32_t width, std::int32_t height, Colour fill) {
    auto image = new ImageData;
    if (width > 0 && height > 0) {
        image->width = std::min(width, MaxImageSide);
        image->height = std::min(height, MaxImageSide);
        image->pixels.assign(std::size_t(image->width) * std::size_t(image->height), fill);
    }
    markChanged(*image);
    return image;
}

void destroyImage(Image image) {
    if (image) beforeImageChange(*image);
    delete image;
}

void imageSize(Image image, std::int32_t& width, std::int32_t& height) {
    width = image ? image->width : 0;
    height = image ? image->height : 0;
}
