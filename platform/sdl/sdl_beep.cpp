// The beep: a 1000 Hz tone of 250 ms through SDL audio, or 250 ms of silence where there
// is no audio device; opened and fed by the beep player's thread.

#include "platform/sdl/sdl_backend.h"

namespace {

class SdlBeepDevice final : public BeepDevice {
  public:
    int open() override;
    void play(const std::vector<std::int16_t>& samples) override;
    void close() override;

  private:
    SDL_AudioDeviceID device_ = 0;
    std::uint32_t latencyMs_ = 0;
};

int SdlBeepDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0 || have.freq <= 0) {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        return 0;
    }
    // The device's own buffer still plays after the queue has drained.
    latencyMs_ = std::uint32_t(have.samples) * 1000u / std::uint32_t(have.freq) + 1;
    return have.freq;
}

void SdlBeepDevice::play(const std::vector<std::int16_t>& tone) {
    const std::uint32_t start = SDL_GetTicks();
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, tone.data(), Uint32(tone.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(device_, 0);
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks() - start < BeepDrainLimitMs)
        SDL_Delay(2);
    SDL_Delay(latencyMs_);
    // Paused, the device plays silence without taking from a queue.
    SDL_PauseAudioDevice(device_, 1);
}

void SdlBeepDevice::close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

} // namespace

void SdlBackend::beep() {
    if (!beep_) beep_ = std::make_unique<BeepPlayer>(std::make_unique<SdlBeepDevice>());
    beep_->play([this](std::int32_t ms) { sleepMs(ms); });
}

void SdlBackend::quitSdl() {
    // The audio is the beep's thread's while a device holds it: it stays for the exit to end.
    if (beep_ && !beep_->close()) {
        SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~Uint32(SDL_INIT_AUDIO));
        return;
    }
    SDL_Quit();
}
