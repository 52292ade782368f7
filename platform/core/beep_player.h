#pragma once

// The beep of the backends that make their own sound. The device is opened and played by a
// thread of its own, so that a device that blocks (a sound server that hangs, even while it
// is being opened) holds that thread and never the game: the game's part of a beep is its
// 250 ms. A beep asked for while the device still holds the thread is lost.

#include "platform/core/tone.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A sound device, used only on the player's thread, but close.
class BeepDevice {
  public:
    virtual ~BeepDevice() = default;
    // Opens the device for 16-bit mono samples: the rate it plays, or 0 where there is no
    // sound (and then none is asked for again).
    virtual int open() = 0;
    // Plays samples at the opened rate, and returns once they have been heard; a device that
    // stops taking them gives up after BeepDrainLimitMs.
    virtual void play(const std::vector<std::int16_t>& samples) = 0;
    // Closes the opened device, on the game's thread at the exit.
    virtual void close() = 0;
};

// A device that stops taking sound must not hold the player's thread for long.
inline constexpr std::uint32_t BeepDrainLimitMs = BeepMs + 500;

class BeepPlayer {
  public:
    explicit BeepPlayer(std::unique_ptr<BeepDevice> device);
    // The thread ends once it is idle; a device that holds it keeps what it uses.
    ~BeepPlayer();
    BeepPlayer(const BeepPlayer&) = delete;
    BeepPlayer& operator=(const BeepPlayer&) = delete;

    // Starts the beep on the player's thread and returns 250 ms after the call, sleeping
    // the rest with sleepMs.
    void play(const std::function<void(std::int32_t)>& sleepMs);
    // At the exit: no beep from now on, and the device closed where the thread is idle.
    // False where the device still holds the thread.
    bool close();

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_; // with the thread, which the first beep starts
};
