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
    for (const DrawCommand& command : r.commands) runDrawCommand(page, command, r.text.data());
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
