#pragma once

#include <cstdint>

// Asked for by VORN_TIMING=<start in ns since the epoch>: a backend reports on stderr when
// its first frame was shown after the start, and how long the frames of a drop take, on
// the launcher's clock.
class PresentTiming {
  public:
    // Reads VORN_TIMING; off without it.
    void start();
    bool on() const { return on_; }
    // A frame was handed to the system.
    void presented();
    // A wait for input ended: the frames after a pause are timed from the input that ended it.
    void waitEnded();

  private:
    bool on_ = false;
    std::uint64_t startNs_ = 0, lastPresentNs_ = 0, waitEndNs_ = 0, burstStartNs_ = 0;
    std::int32_t presents_ = 0, burst_ = 0;
};
