#pragma once

#include <cstdint>
#include <vector>

// The positions we asked the window to move to that the system has not confirmed yet.
// A window manager applies moves late and reports them in order, so while a drag runs
// ahead of the window the latest request, not the reported position, is where the window
// is going. A report of an older request is the past catching up; a report of a position
// we never asked for means someone else moved the window, and it wins.
// Two reports of one move can come in either order with those of others: mutter sends its
// synthetic report of a move after the real one of a later move. A report of a request that
// a later one's report has already confirmed is the past as well.
class MoveRequests {
  public:
    // The window has opened at (x, y): nothing asked for, nothing reported yet.
    void opened(std::int32_t x, std::int32_t y);
    void requested(std::int32_t x, std::int32_t y, std::uint32_t nowMs);
    // False for a report of the past, which says nothing about where the window is now, and
    // for one of where the window is known to be already.
    bool reported(std::int32_t x, std::int32_t y, std::uint32_t nowMs);
    // The latest request still on its way; false when there is none.
    bool latest(std::int32_t& x, std::int32_t& y, std::uint32_t nowMs);
    // Where the window is, or is going: the latest request on its way, else where the last
    // report believed put it.
    void position(std::int32_t& x, std::int32_t& y, std::uint32_t nowMs);

  private:
    struct Request {
        std::int32_t x, y;
        std::uint32_t timeMs;
    };
    void expire(std::uint32_t nowMs);
    std::vector<Request> pending_;
    // Requests passed by a later one's report, which may still be reported themselves.
    std::vector<Request> confirmed_;
    std::int32_t reportedX_ = 0, reportedY_ = 0;
};
