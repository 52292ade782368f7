#pragma once

// Sleeping on an Xlib connection until an event comes.

#include <X11/Xlib.h>

#include <cstdint>

// Returns once an event waits for us, or after timeoutMs (-1: no limit). Flushing our own
// requests also reads what the server has sent into Xlib's queue, off the socket: the queue
// is asked after the flush, before sleeping on the socket.
void waitForXEvents(Display* display, std::int32_t timeoutMs);
// Sleeps on the socket alone, for a caller that knows Xlib holds nothing unread.
void sleepOnXConnection(Display* display, std::int32_t timeoutMs);
