#include "platform/core/work_page.h"

#include "platform/core/pages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Record {
    std::vector<DrawCommand> commands;
    std::string text;
    // The record run last, and whether the work page is still exactly what it gave.
    std::vector<DrawCommand> last;
    std::string lastText;
    bool pageHoldsLast = false;
    bool open = false; // commands wait to be run
    bool skipping = true;
};

Record& record() {
    static Record r;
    return r;
}

// The parts of area that none of the later areas covers, as rectangles: bands of rows in
// which the same later areas lie, each band less the columns they cover.
void uncoveredParts(const PixelRect& area, const std::vector<PixelRect>& later,
                    std::vector<PixelRect>& parts) {
    parts.clear();
    std::vector<std::int64_t> cuts{area.y0, area.y1 + 1};
    for (const PixelRect& b : later) {
        cuts.push_back(std::clamp(b.y0, area.y0, area.y1 + 1));
        cuts.push_back(std::clamp(b.y1 + 1, area.y0, area.y1 + 1));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
        const std::int64_t top = cuts[band], bottom = cuts[band + 1] - 1;
        spans.clear();
        for (const PixelRect& b : later)
            if (b.y0 <= top && bottom <= b.y1) spans.emplace_back(b.x0, b.x1);
        std::sort(spans.begin(), spans.end());
        std::int64_t x = area.x0; // the first column not yet given or covered
        for (const auto& [x0, x1] : spans) {
            if (x0 > x) parts.push_back({x, top, std::min(x0 - 1, area.x1), bottom});
            x = std::max(x, x1 + 1);
            if (x > area.x1) break;
        }
        if (x <= area.x1) parts.push_back({x, top, area.x1, bottom});
    }
}

// Runs the record. Where later drawing overwrites pixels of a clear, a fill or an opaque
// put without reading them, those pixels of it are left out: nothing would show them. No
// command of a record reads the work page itself (reading it runs the record first), so
// nothing between the two can see the difference either.
void runRecord(ImageData& page, const std::vector<DrawCommand>& commands, const char* text) {
    struct Cover {
        std::size_t command;
        PixelRect area;
    };
    std::vector<Cover> covers; // in the record's order
    for (std::size_t i = 0; i < commands.size(); ++i) {
        PixelRect area;
        if (overwrittenArea(page, commands[i], area)) covers.push_back({i, area});
    }
    std::vector<PixelRect> later, parts;
    std::size_t next = 0; // the first cover not before command i
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (next == covers.size() || covers[next].command != i) {
            runDrawCommand(page, commands[i], text);
            continue;
        }
        const PixelRect a = covers[next++].area;
        later.clear();
        for (std::size_t k = next; k < covers.size(); ++k) {
            const PixelRect& b = covers[k].area;
            if (b.x0 <= a.x1 && a.x0 <= b.x1 && b.y0 <= a.y1 && a.y0 <= b.y1) later.push_back(b);
        }
        if (later.empty()) {
            runDrawCommand(page, commands[i], text);
            continue;
        }
        uncoveredParts(a, later, parts);
        for (const PixelRect& part : parts) runOverwritePart(page, commands[i], part);
    }
}

} // namespace

void recordWorkPageClear() {
    Record& r = record();
    // Whatever an unrun record would have drawn, this clear covers, so it can go unrun.
    r.commands.clear();
    r.text.clear();
    r.commands.push_back(DrawCommand{});
    r.open = true;
}

void recordOnWorkPage(DrawCommand command, const char* text) {
    Record& r = record();
    if (!r.open) {
        runDrawCommand(workPageStorage(), command, text);
        r.pageHoldsLast = false;
        return;
    }
    if (text) {
        command.textStart = std::uint32_t(r.text.size());
        r.text += text;
        command.textLength = std::uint32_t(r.text.size()) - command.textStart;
    }
    r.commands.push_back(command);
}

void flushWorkPage() {
    Record& r = record();
    if (!r.open) return;
    r.open = false;
    if (r.skipping && r.pageHoldsLast && r.commands == r.last && r.text == r.lastText) return;
    runRecord(workPageStorage(), r.commands, r.text.data());
    std::swap(r.commands, r.last);
    std::swap(r.text, r.lastText);
    r.pageHoldsLast = true;
}

void beforeImageChange(const ImageData& image) {
    Record& r = record();
    if (!r.open) return;
    const auto reads = [&](const DrawCommand& c) { return c.source == &image; };
    if (std::any_of(r.commands.begin(), r.commands.end(), reads)) flushWorkPage();
}

void forgetWorkPageRecord() {
    Record& r = record();
    r.open = false;
    r.commands.clear();
    r.last.clear();
    r.pageHoldsLast = false;
}

void setWorkPageSkipping(bool on) {
    record().skipping = on;
}
