// The drawing operations the game calls: each becomes a command, recorded on the work page
// or run at once on an image.

#include "platform/core/draw.h"

#include "platform/core/draw_record.h"
#include "platform/core/pages.h"

#include <cstring>

namespace {

// Work-page drawing goes into the page's record; drawing into an image runs at once, after
// any record that still reads that image.
void draw(Image target, const DrawCommand& command, const char* text = nullptr) {
    if (target == nullptr || target == workPageAddress()) {
        recordOnWorkPage(command, text);
        return;
    }
    beforeImageChange(*target);
    runDrawCommand(*target, command, text);
}

DrawCommand shape(DrawCommand::Kind kind, double x1, double y1, double x2, double y2, Colour colour,
                  bool relative) {
    DrawCommand c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.colour = colour;
    c.relative = relative;
    return c;
}

} // namespace

void destroyImage(Image image) {
    if (image) beforeImageChange(*image);
    delete image;
}

void drawLine(Image target, double x1, double y1, double x2, double y2, Colour colour,
              bool relative) {
    draw(target, shape(DrawCommand::Line, x1, y1, x2, y2, colour, relative));
}

void drawBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative) {
    draw(target, shape(DrawCommand::Box, x1, y1, x2, y2, colour, relative));
}

void fillBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative) {
    draw(target, shape(DrawCommand::Fill, x1, y1, x2, y2, colour, relative));
}

void setPixel(Image target, double x, double y, Colour colour) {
    draw(target, shape(DrawCommand::Pixel, x, y, 0, 0, colour, false));
}

void fillCircle(Image target, double cx, double cy, double r, Colour colour) {
    draw(target, shape(DrawCommand::Circle, cx, cy, r, 0, colour, false));
}

void drawText(Image target, double x, double y, const char* text, Colour colour) {
    if (text == nullptr) return;
    DrawCommand c = shape(DrawCommand::Text, x, y, 0, 0, colour, false);
    c.textLength = std::uint32_t(std::strlen(text));
    draw(target, c, text);
}

void putImage(Image target, double x, double y, Image source, PutMode mode, std::int32_t factor) {
    if (source == nullptr || source->width <= 0 || source->height <= 0) return;
    if (mode != PutOpaque && mode != PutAlpha && mode != PutAdd) return;
    // Reading the work page itself needs everything drawn on it so far.
    if (source == workPageAddress()) {
        flushWorkPage();
        workPageAsIs();
    }
    DrawCommand c = shape(DrawCommand::Put, x, y, 0, 0, 0, false);
    c.mode = mode;
    c.factor = factor;
    c.source = source;
    c.sourceVersion = source->version;
    c.sourceWidth = source->width;
    c.sourceHeight = source->height;
    draw(target, c);
}
