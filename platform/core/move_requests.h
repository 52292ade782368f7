#pragma once

#include <cstdint>
#include <vector>

// The positions we asked the window to move to that the system has not confirmed yet.
// A window manager applies moves late and reports them in order, so while a drag runs
// ahead of the window the latest request, not the reported position, is where the window
// is going. A report of an older request is the past catching up; a report of a position
// we never asked for means someone else moved the window, and it wins.
class MoveRequests {
  public:
    void requested(std::int32_t x, std::int32_t y, std::uint32_t nowMs);
    void reported(std::int32_t x, std::int32_t y);
    // The latest request still on its way; false when there is none.
    bool latest(std::int32_t& x, std::int32_t& y, std::uint32_t nowMs);
    void clear() { pending_.clear(); }

  private:
    struct Request {
        std::int32_t x, y;
        std::uint32_t timeMs;
    };
    void expire(std::uint32_t nowMs);
    std::vector<Request> pending_;
};
