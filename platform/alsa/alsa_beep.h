#pragma once

// The beep of the Linux backends (X11 and Wayland), through ALSA.

#include <cstdint>
#include <functional>
#include <vector>

struct _snd_pcm;
struct AlsaCalls;

class AlsaBeep {
  public:
    // 1000 Hz for 250 ms; returns when the tone has ended (after 250 ms without sound).
    // sleepMs is the backend's own sleep.
    void play(const std::function<void(std::int32_t)>& sleepMs);
    void close();

  private:
    bool open();

    AlsaCalls* alsa_ = nullptr;
    _snd_pcm* pcm_ = nullptr;
    bool unavailable_ = false;
    std::vector<std::int16_t> tone_;
};
