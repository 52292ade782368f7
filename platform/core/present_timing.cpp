/*
 * Reports to stderr, once start() finds VORN_TIMING set, how long the first present took and how
 * long each burst of DropFrames presents after a pause took. waitEnded() marks where a burst's
 * time may begin; without the variable both calls do nothing.
 */
#include "platform/core/present_timing.h"

#include "layout/window_layout.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// A drop into an empty column; a pause longer than a frame ever takes comes before one.
constexpr std::int32_t DropFrames = LongestFallFrames;
constexpr std::uint64_t PauseNs = 250'000'000;

std::uint64_t nowNs() {
    using namespace std::chrono;
    // Wall clock, not a steady one: startNs_ comes from outside the process and must share its
    // epoch.
    return std::uint64_t(
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace

void PresentTiming::start() {
    *this = {};
    const char* start = std::getenv("VORN_TIMING");
    if (!start) return;
    on_ = true;
    startNs_ = std::strtoull(start, nullptr, 10);
}

void PresentTiming::presented() {
    if (!on_) return;
    const std::uint64_t now = nowNs();
    if (presents_++ == 0)
        std::fprintf(stderr, "vorn: first frame presented %.1f ms after start\n",
                     double(now - startNs_) / 1e6);
    if (now - lastPresentNs_ >= PauseNs) {
        burst_ = 0;
        // Last present at 0 ms, wait ended at 400, this present at 410: the burst counts from 400,
        // so the first frame's own 10 ms are included.
        burstStartNs_ = waitEndNs_ > lastPresentNs_ ? waitEndNs_ : now;
    }
    lastPresentNs_ = now;
    // Equality prints once per burst; longer runs just count on.
    if (++burst_ == DropFrames)
        std::fprintf(stderr, "vorn: %d frames after a pause presented in %.1f ms\n", DropFrames,
                     double(now - burstStartNs_) / 1e6);
}

void PresentTiming::waitEnded() {
    if (on_) waitEndNs_ = nowNs();
}
