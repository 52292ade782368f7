// The beep: a 1000 Hz tone of 250 ms through SDL audio, or 250 ms of silence where there
// is no audio device.

#include "platform/sdl/sdl_backend.h"

#include "platform/core/tone.h"

namespace {

// A device that stops taking sound must not hold the game for long.
constexpr std::uint32_t DrainLimitMs = BeepMs + 500;

} // namespace

bool SdlBackend::openAudio() {
    if (audio_ != 0) return true;
    if (audioUnavailable_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioUnavailable_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ == 0 || have.freq <= 0) {
        if (audio_ != 0) SDL_CloseAudioDevice(audio_);
        audio_ = 0;
        audioUnavailable_ = true;
        return false;
    }
    tone_ = beepTone(have.freq);
    // The device's own buffer still plays after the queue has drained.
    audioLatencyMs_ = std::uint32_t(have.samples) * 1000u / std::uint32_t(have.freq) + 1;
    return true;
}

void SdlBackend::beep() {
    std::uint32_t start = SDL_GetTicks();
    if (openAudio()) {
        SDL_ClearQueuedAudio(audio_);
        SDL_QueueAudio(audio_, tone_.data(), Uint32(tone_.size() * sizeof(std::int16_t)));
        SDL_PauseAudioDevice(audio_, 0);
        while (SDL_GetQueuedAudioSize(audio_) > 0 && SDL_GetTicks() - start < DrainLimitMs)
            SDL_Delay(2);
        SDL_Delay(audioLatencyMs_);
        // Paused, the device plays silence without taking from a queue.
        SDL_PauseAudioDevice(audio_, 1);
    }
    std::uint32_t elapsed = SDL_GetTicks() - start;
    if (elapsed < BeepMs) SDL_Delay(BeepMs - elapsed);
}
