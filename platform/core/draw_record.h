#pragma once

#include "platform/core/image.h"
#include "platform/core/primitives.h"
#include "platform/core/put_modes.h"

#include <cstdint>
#include <string>
#include <vector>

// Drawing as data: what is put where, in which mode, from which image contents. The work
// page keeps its drawing as such a record (pages.h), so that a frame can be compared with the
// last one and run only when it differs.

// One drawing operation as recorded.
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
    // A put's source size, known after the source has gone.
    std::int32_t sourceWidth = 0, sourceHeight = 0;
    std::uint32_t textStart = 0, textLength = 0; // in the record's text

    bool operator==(const DrawCommand&) const = default;
};

// What a clear leaves on the work page.
inline constexpr Colour PageClearColour = 0xFF000000;

// Commands in their order, with the text they draw.
struct DrawRecord {
    std::vector<DrawCommand> commands;
    std::string text;

    void clear() {
        commands.clear();
        text.clear();
    }
    // Appends command; text is its text, when it has one.
    void add(const DrawCommand& command, const char* commandText) {
        commands.push_back(command);
        if (commandText) {
            DrawCommand& c = commands.back();
            c.textStart = std::uint32_t(text.size());
            text += commandText;
            c.textLength = std::uint32_t(text.size()) - c.textStart;
        }
    }
    // Whether a command puts image.
    bool reads(const ImageData& image) const;
    bool operator==(const DrawRecord&) const = default;
};

// Runs command on image, or only its part inside within (clipped to image); text is the text
// store it indexes.
void runDrawCommand(ImageData& image, const DrawCommand& command, const char* text);
void runDrawCommand(ImageData& image, const DrawCommand& command, const char* text,
                    const PixelRect& within);
// Runs every command of record on image, or only their parts inside within (clipped to
// image), giving what running them one by one gives there. Where later drawing overwrites
// pixels of a clear, a fill or an opaque put without reading them, those pixels of it are
// left out. Nothing in record may read image itself.
void runRecord(ImageData& image, const DrawRecord& record);
void runRecord(ImageData& image, const DrawRecord& record, const PixelRect& within);
// The part of image (clipped to it) outside which running from and running to give the same
// pixels on any image: where the commands that differ between them draw. NoPixels when they
// are the same drawing.
PixelRect changedArea(const ImageData& image, const DrawRecord& from, const DrawRecord& to);
