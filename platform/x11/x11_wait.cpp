#include "platform/x11/x11_wait.h"

#include "platform/x11/x11_calls.h"

#include <poll.h>

void waitForXEvents(Display* display, std::int32_t timeoutMs) {
    // XPending flushes, then reads what has come; an event that the flush read would be
    // missed by a look at the queue before it, and poll would sleep on an empty socket.
    if (XPending(display) > 0) return;
    sleepOnXConnection(display, timeoutMs);
}

void sleepOnXConnection(Display* display, std::int32_t timeoutMs) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs < 0 ? -1 : timeoutMs);
}
