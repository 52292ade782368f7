#include "platform/core/move_requests.h"

#include <algorithm>

namespace {

// A move the system has not reported within this time is taken as done or refused; the
// position the system holds is then the one to believe.
constexpr std::uint32_t MoveReportWaitMs = 1000;
// Enough for any drag between two reports; a longer list only means reports went missing.
constexpr std::size_t MaxPendingMoves = 32;

} // namespace

void MoveRequests::opened(std::int32_t x, std::int32_t y) {
    pending_.clear();
    confirmed_.clear();
    reportedX_ = x;
    reportedY_ = y;
}

void MoveRequests::requested(std::int32_t x, std::int32_t y, std::uint32_t nowMs) {
    expire(nowMs);
    if (pending_.size() == MaxPendingMoves) pending_.erase(pending_.begin());
    pending_.push_back({x, y, nowMs});
}

bool MoveRequests::reported(std::int32_t x, std::int32_t y, std::uint32_t nowMs) {
    expire(nowMs);
    if (x == reportedX_ && y == reportedY_) return false;
    auto at = [&](const Request& r) { return r.x == x && r.y == y; };
    auto match = std::find_if(pending_.begin(), pending_.end(), at);
    if (match == pending_.end()) {
        if (std::any_of(confirmed_.begin(), confirmed_.end(), at)) return false;
        pending_.clear();
        confirmed_.clear();
    } else {
        confirmed_.insert(confirmed_.end(), pending_.begin(), match + 1);
        if (confirmed_.size() > MaxPendingMoves)
            confirmed_.erase(confirmed_.begin(), confirmed_.end() - MaxPendingMoves);
        pending_.erase(pending_.begin(), match + 1);
    }
    reportedX_ = x;
    reportedY_ = y;
    return true;
}

bool MoveRequests::latest(std::int32_t& x, std::int32_t& y, std::uint32_t nowMs) {
    expire(nowMs);
    if (pending_.empty()) return false;
    x = pending_.back().x;
    y = pending_.back().y;
    return true;
}

void MoveRequests::position(std::int32_t& x, std::int32_t& y, std::uint32_t nowMs) {
    x = reportedX_;
    y = reportedY_;
    latest(x, y, nowMs);
}

void MoveRequests::expire(std::uint32_t nowMs) {
    auto stale = [&](const Request& r) { return nowMs - r.timeMs >= MoveReportWaitMs; };
    pending_.erase(pending_.begin(), std::find_if_not(pending_.begin(), pending_.end(), stale));
    confirmed_.erase(confirmed_.begin(),
                     std::find_if_not(confirmed_.begin(), confirmed_.end(), stale));
}
