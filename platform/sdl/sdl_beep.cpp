// The beep: a 1000 Hz tone of 250 ms through SDL audio, or 250 ms of silence where there
// is no audio device.

#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ToneHz = 1000;
constexpr std::uint32_t ToneMs = 250;
constexpr double Loudness = 0.25; // of full scale
// Ramps at both ends keep the tone from clicking; they are part of its 250 ms.
constexpr int RampMs = 5;
// A device that stops taking sound must not hold the game for long.
constexpr std::uint32_t DrainLimitMs = ToneMs + 500;

std::vector<std::int16_t> makeTone(int rate) {
    const double pi = std::acos(-1.0);
    std::size_t count = std::size_t(rate) * ToneMs / 1000;
    std::size_t ramp = std::size_t(rate) * RampMs / 1000;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        double edge = double(std::min(i, count - 1 - i));
        double gain = ramp > 0 && edge < double(ramp) ? edge / double(ramp) : 1.0;
        double v = std::sin(2.0 * pi * ToneHz * double(i) / rate) * gain * Loudness;
        samples[i] = std::int16_t(std::lround(v * 32767.0));
    }
    return samples;
}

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
    tone_ = makeTone(have.freq);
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
    if (elapsed < ToneMs) SDL_Delay(ToneMs - elapsed);
}
