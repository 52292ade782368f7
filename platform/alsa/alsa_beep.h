#pragma once

// The beep of the Linux backends (X11 and Wayland), through ALSA.

#include <cstdint>
#include <functional>

// The device is opened and played by a thread of its own, so that a device that blocks (a
// sound server that hangs, even while it is being opened) holds that thread and never the
// game: the game's part of a beep is its 250 ms. A tone asked for while the device still
// holds the thread is lost.
class AlsaBeep {
  public:
    // 1000 Hz for 250 ms; returns 250 ms after the call, the sound started (or silence).
    // sleepMs is the backend's own sleep.
    void play(const std::function<void(std::int32_t)>& sleepMs);
    // Closes the device where the thread is not in it.
    void close();

    struct Player;

  private:
    Player* player_ = nullptr; // made at the first beep; its thread lives until the exit
};
