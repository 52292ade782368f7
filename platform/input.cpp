// Input and the wait for it: the backend's raw input through the rules into the queue.

#include "platform/platform.h"

#include "platform/window_state.h"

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
    if (w.queue.size() == 0 && !w.mustShow) w.backend->waitForInput(-1);
}
