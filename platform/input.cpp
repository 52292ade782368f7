// Input and the wait for it: the backend's raw input through the rules into the queue.

#include "platform/platform.h"

#include "platform/window_state.h"

namespace {

constexpr std::int32_t IdleAfterMs = 1000;

} // namespace

void pumpRawInput() {
    PlatformWindow& w = platformWindow();
    if (w.backend && w.open && w.backend->pumpInput(w.rules)) w.mustShow = true;
}

bool pollEvent(InputEvent& record) {
    pumpRawInput();
    return platformWindow().queue.pop(record);
}

bool isKeyDown(std::int32_t scancode) {
    pumpRawInput();
    return platformWindow().rules.isKeyDown(scancode);
}

void waitForInput() {
    PlatformWindow& w = platformWindow();
    if (!w.backend || !w.open) return;
    // No pump first: the backend's wait returns at once for input already pending.
    if (w.queue.size() != 0 || w.mustShow) return;
    if (w.backend->keepsExactPicture()) {
        // A second without input: what only drawing needs goes back while the game waits.
        w.backend->waitForInput(IdleAfterMs);
        pumpRawInput();
        if (w.queue.size() != 0 || w.mustShow) return;
        leaveWorkPageWhileIdle();
        w.backend->giveBackIdleMemory();
    }
    w.backend->waitForInput(-1);
}
