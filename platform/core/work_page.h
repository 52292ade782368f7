#pragma once

#include "platform/core/draw.h"

#include <cstdint>

// Drawing on the work page is recorded from each clear on and run only when the page is
// needed: when it is presented or read, or before an image that the record reads changes.
// A record that repeats the last one run, from the same image contents, need not run at
// all: the page already holds what it gives. Everything else runs at once, as before.

// One drawing operation as recorded: what is put where, in which mode, from which contents.
struct DrawCommand {
    enum Kind : std::uint8_t { Clear, Line, Box, Fill, Pixel, Circle, Text, Put };
    Kind kind = Clear;
    bool relative = false;
    PutMode mode = PutOpaque;
    std::int32_t factor = 0;
    Colour colour = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a circle's centre is (x1, y1), its radius x2
    const ImageData* source = nullptr;
    std::uint64_t sourceVersion = 0;
    std::uint32_t textStart = 0, textLength = 0; // in the record's text

    bool operator==(const DrawCommand&) const = default;
};

// What a clear leaves on the work page.
inline constexpr Colour PageClearColour = 0xFF000000;

// Starts a new record with a clear of the work page.
void recordWorkPageClear();
// Records command on the work page, or runs it at once while no record is open. text is
// the command's text, when it has one.
void recordOnWorkPage(DrawCommand command, const char* text = nullptr);
// Runs the open record, unless it repeats the last one run and the page still holds that.
void flushWorkPage();
// Before image changes or is released: an open record that reads it runs first.
void beforeImageChange(const ImageData& image);
// The pages were replaced or switched: the next record runs whatever it holds.
void forgetWorkPageRecord();
// Off: every record runs, as the plain composition does. On by default.
void setWorkPageSkipping(bool on);

// An inclusive rectangle of pixels.
struct PixelRect {
    std::int64_t x0, y0, x1, y1;
};
// The part of image that command writes every pixel of without reading it: a clear, a fill
// or an opaque put (draw.cpp); false when there is none.
bool overwrittenArea(const ImageData& image, const DrawCommand& command, PixelRect& area);
// Runs the part of a clear, or of a command with an overwritten area, that lies inside part
// (draw.cpp); part must lie inside that area.
void runOverwritePart(ImageData& image, const DrawCommand& command, const PixelRect& part);

// Runs one command on image (draw.cpp); text is the record's text store.
void runDrawCommand(ImageData& image, const DrawCommand& command, const char* text);
