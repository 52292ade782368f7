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

// Whether the commands after the first overwrite every pixel of page, so that a clear
// before them shows nowhere.
bool coverThePage(const ImageData& page, const std::vector<DrawCommand>& commands) {
    std::vector<PixelRect> areas;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        PixelRect area;
        if (overwrittenArea(page, commands[i], area)) areas.push_back(area);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::int64_t y = 0; y < page.height; ++y) {
        spans.clear();
        for (const PixelRect& a : areas)
            if (a.y0 <= y && y <= a.y1) spans.emplace_back(a.x0, a.x1);
        std::sort(spans.begin(), spans.end());
        std::int64_t covered = 0; // columns 0 to covered - 1
        for (const auto& [x0, x1] : spans) {
            if (x0 > covered) return false;
            covered = std::max(covered, x1 + 1);
        }
        if (covered < page.width) return false;
    }
    return true;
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
    ImageData& page = workPageStorage();
    // A frame usually paints every pixel opaquely over its clear; then the clear can go.
    const bool clearHidden = r.commands.front().kind == DrawCommand::Clear &&
                             coverThePage(page, r.commands);
    for (std::size_t i = clearHidden ? 1 : 0; i < r.commands.size(); ++i)
        runDrawCommand(page, r.commands[i], r.text.data());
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

void setWorkPageSkipping(bool on) { record().skipping = on; }
