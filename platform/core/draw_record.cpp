#include "platform/core/draw_record.h"

#include "platform/core/primitives.h"

#include <algorithm>
#include <utility>

namespace {

using Int = std::int64_t;

PixelRect spanOf(const DrawCommand& c) {
    Int x2 = c.relative ? toPixel(c.x1 + c.x2) : toPixel(c.x2);
    Int y2 = c.relative ? toPixel(c.y1 + c.y2) : toPixel(c.y2);
    return {toPixel(c.x1), toPixel(c.y1), x2, y2};
}

void runBox(ImageData& image, const DrawCommand& c, const PixelRect& within) {
    PixelRect b = spanOf(c);
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
    fillRect(image, {b.x0, b.y0, b.x1, b.y0}, c.colour, within);
    fillRect(image, {b.x0, b.y1, b.x1, b.y1}, c.colour, within);
    fillRect(image, {b.x0, b.y0, b.x0, b.y1}, c.colour, within);
    fillRect(image, {b.x1, b.y0, b.x1, b.y1}, c.colour, within);
}

// The part of within that c writes every pixel of without reading it: a clear, a fill or an
// opaque put; false when there is none.
bool overwrittenArea(const ImageData& image, const DrawCommand& c, const PixelRect& within,
                     PixelRect& area) {
    if (c.kind == DrawCommand::Clear) {
        area = wholeOf(image);
    } else if (c.kind == DrawCommand::Fill) {
        area = spanOf(c);
    } else if (c.kind == DrawCommand::Put && c.mode == PutOpaque && c.source != &image) {
        const Int left = toPixel(c.x1), top = toPixel(c.y1);
        area = {left, top, left + c.source->width - 1, top + c.source->height - 1};
    } else {
        return false;
    }
    return clipTo(within, area);
}

// Runs the part of a command with an overwritten area that lies inside part, which lies
// inside that area.
void runOverwritePart(ImageData& image, const DrawCommand& c, const PixelRect& part) {
    if (c.kind == DrawCommand::Put) {
        putPart(image, toPixel(c.x1), toPixel(c.y1), *c.source, c.mode, c.factor, part);
        return;
    }
    fillRect(image, part, c.kind == DrawCommand::Clear ? PageClearColour : c.colour, part);
}

// The parts of area that none of the later areas covers, as rectangles: bands of rows in
// which the same later areas lie, each band less the columns they cover.
void uncoveredParts(const PixelRect& area, const std::vector<PixelRect>& later,
                    std::vector<PixelRect>& parts) {
    parts.clear();
    std::vector<Int> cuts{area.y0, area.y1 + 1};
    for (const PixelRect& b : later) {
        cuts.push_back(std::clamp(b.y0, area.y0, area.y1 + 1));
        cuts.push_back(std::clamp(b.y1 + 1, area.y0, area.y1 + 1));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::pair<Int, Int>> spans;
    for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
        const Int top = cuts[band], bottom = cuts[band + 1] - 1;
        spans.clear();
        for (const PixelRect& b : later)
            if (b.y0 <= top && bottom <= b.y1) spans.emplace_back(b.x0, b.x1);
        std::sort(spans.begin(), spans.end());
        Int x = area.x0; // the first column not yet given or covered
        for (const auto& [x0, x1] : spans) {
            if (x0 > x) parts.push_back({x, top, std::min(x0 - 1, area.x1), bottom});
            x = std::max(x, x1 + 1);
            if (x > area.x1) break;
        }
        if (x <= area.x1) parts.push_back({x, top, area.x1, bottom});
    }
}

} // namespace

bool DrawRecord::reads(const ImageData& image) const {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const DrawCommand& c) { return c.source == &image; });
}

void runDrawCommand(ImageData& image, const DrawCommand& c, const char* text) {
    runDrawCommand(image, c, text, wholeOf(image));
}

void runDrawCommand(ImageData& image, const DrawCommand& c, const char* text,
                    const PixelRect& within) {
    switch (c.kind) {
    case DrawCommand::Clear:
        fillRect(image, within, PageClearColour, within);
        break;
    case DrawCommand::Line: {
        const PixelRect s = spanOf(c);
        plotLine(image, s.x0, s.y0, s.x1, s.y1, c.colour, within);
        break;
    }
    case DrawCommand::Box:
        runBox(image, c, within);
        break;
    case DrawCommand::Fill:
        fillRect(image, spanOf(c), c.colour, within);
        break;
    case DrawCommand::Pixel:
        fillRect(image, {toPixel(c.x1), toPixel(c.y1), toPixel(c.x1), toPixel(c.y1)}, c.colour,
                 within);
        break;
    case DrawCommand::Circle:
        fillDisc(image, toPixel(c.x1), toPixel(c.y1), toPixel(c.x2), c.colour, within);
        break;
    case DrawCommand::Text:
        drawGlyphs(image, toPixel(c.x1), toPixel(c.y1), text + c.textStart, c.textLength, c.colour,
                   within);
        break;
    case DrawCommand::Put:
        putPart(image, toPixel(c.x1), toPixel(c.y1), *c.source, c.mode, c.factor, within);
        break;
    }
}

namespace {

// Every pixel that c may write lies inside it (corners in order, not clipped).
PixelRect drawnArea(const ImageData& image, const DrawCommand& c) {
    PixelRect area = spanOf(c);
    switch (c.kind) {
    case DrawCommand::Clear:
        return wholeOf(image);
    case DrawCommand::Line:
    case DrawCommand::Box:
    case DrawCommand::Fill:
        break;
    case DrawCommand::Pixel:
        area.x1 = area.x0;
        area.y1 = area.y0;
        break;
    case DrawCommand::Circle: {
        const Int r = std::max<Int>(toPixel(c.x2), 0);
        area = {area.x0 - r, area.y0 - r, area.x0 + r, area.y0 + r};
        break;
    }
    case DrawCommand::Text:
        area.x1 = area.x0 + 8 * Int(c.textLength) - 1;
        area.y1 = area.y0 + 7;
        break;
    case DrawCommand::Put:
        area.x1 = area.x0 + Int(c.sourceWidth) - 1;
        area.y1 = area.y0 + Int(c.sourceHeight) - 1;
        break;
    }
    if (area.x0 > area.x1) std::swap(area.x0, area.x1);
    if (area.y0 > area.y1) std::swap(area.y0, area.y1);
    return area;
}

// The same drawing, though its text may sit elsewhere in its record's text.
bool sameDrawing(const DrawCommand& a, const char* textA, const DrawCommand& b, const char* textB) {
    DrawCommand moved = b;
    moved.textStart = a.textStart;
    return a == moved &&
           std::equal(textA + a.textStart, textA + a.textStart + a.textLength, textB + b.textStart);
}

} // namespace

PixelRect changedArea(const ImageData& image, const DrawRecord& from, const DrawRecord& to) {
    const std::vector<DrawCommand>& a = from.commands;
    const std::vector<DrawCommand>& b = to.commands;
    const char* textA = from.text.data();
    const char* textB = to.text.data();
    // The commands that both begin with and both end with do the same to every pixel that
    // none of the others touches: only the others' areas can differ.
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && sameDrawing(a[first], textA, b[first], textB))
        ++first;
    std::size_t endA = a.size(), endB = b.size();
    while (endA > first && endB > first && sameDrawing(a[endA - 1], textA, b[endB - 1], textB)) {
        --endA;
        --endB;
    }
    PixelRect area = NoPixels;
    for (std::size_t i = first; i < endA; ++i) area = unite(area, drawnArea(image, a[i]));
    for (std::size_t i = first; i < endB; ++i) area = unite(area, drawnArea(image, b[i]));
    return !area.empty() && clipRect(image, area) ? area : NoPixels;
}

// No command of a record reads the image it runs on (reading the work page runs its record
// first), so leaving out pixels that later drawing overwrites cannot be seen between the two.
void runRecord(ImageData& image, const DrawRecord& record) {
    runRecord(image, record, wholeOf(image));
}

void runRecord(ImageData& image, const DrawRecord& record, const PixelRect& within) {
    const std::vector<DrawCommand>& commands = record.commands;
    const char* text = record.text.data();
    struct Cover {
        std::size_t command;
        PixelRect area;
    };
    std::vector<Cover> covers; // in the record's order
    for (std::size_t i = 0; i < commands.size(); ++i) {
        PixelRect area;
        if (overwrittenArea(image, commands[i], within, area)) covers.push_back({i, area});
    }
    std::vector<PixelRect> later, parts;
    std::size_t next = 0; // the first cover not before command i
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (next == covers.size() || covers[next].command != i) {
            runDrawCommand(image, commands[i], text, within);
            continue;
        }
        const PixelRect a = covers[next++].area;
        later.clear();
        for (std::size_t k = next; k < covers.size(); ++k) {
            const PixelRect& b = covers[k].area;
            if (b.x0 <= a.x1 && a.x0 <= b.x1 && b.y0 <= a.y1 && a.y0 <= b.y1) later.push_back(b);
        }
        if (later.empty()) {
            runOverwritePart(image, commands[i], a);
            continue;
        }
        uncoveredParts(a, later, parts);
        for (const PixelRect& part : parts) runOverwritePart(image, commands[i], part);
    }
}
