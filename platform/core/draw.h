#pragma once

#include "platform/core/image.h"
#include "platform/core/put_modes.h"

// Drawing primitives. Positions are rounded to the nearest integer, halves away from zero,
// and everything is clipped to the target. A target of none draws on the work page.
// Primitives store the colour as given, alpha included, without blending.

// Bresenham's line, both end points included. With relative set, (x2, y2) is an offset.
void drawLine(Image target, double x1, double y1, double x2, double y2, Colour colour,
              bool relative = false);
// Outline and whole of the box with the two points as opposite corners, both included.
void drawBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative = false);
void fillBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative = false);
void setPixel(Image target, double x, double y, Colour colour);
// Integer midpoint circle, one horizontal run per row; a radius of 0 or less draws nothing.
void fillCircle(Image target, double cx, double cy, double r, Colour colour);
// 8 x 8 code page 437 font, one byte per character, 8 pixels per character. Only the
// glyph's pixels are written.
void drawText(Image target, double x, double y, const char* text, Colour colour);
// The whole source with its top-left at (x, y), blended by mode; factor is used by PutAdd.
void putImage(Image target, double x, double y, Image source, PutMode mode, std::int32_t factor);

// Releases image, after any drawing still to run that reads it.
void destroyImage(Image image);
