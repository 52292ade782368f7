// The beep: a 1000 Hz tone of 250 ms through SDL audio, or 250 ms of silence where there
// is no audio device. The device is opened and fed by a thread of its own, so that a device
// that blocks (a sound server that hangs, even while it is being opened) holds that thread
// and never the game: the game's part of a beep is its 250 ms. A tone asked for while the
// device still holds the thread is lost.

#include "platform/sdl/sdl_backend.h"

#include "platform/core/tone.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A device that stops taking sound must not hold the thread for long.
constexpr std::uint32_t DrainLimitMs = BeepMs + 500;

} // namespace

struct SdlBeep {
    std::mutex lock;
    std::condition_variable asked;
    bool wanted = false;      // a tone waits for the thread
    bool busy = false;        // the thread opens or plays; asked beeps are lost
    bool unavailable = false; // no audio: silence from now on
    SDL_AudioDeviceID device = 0;
    std::uint32_t latencyMs = 0;
    std::vector<std::int16_t> tone;

    bool open();
    void playTone();
    void run();
};

bool SdlBeep::open() {
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0 || have.freq <= 0) {
        if (device != 0) SDL_CloseAudioDevice(device);
        device = 0;
        return false;
    }
    tone = beepTone(have.freq);
    // The device's own buffer still plays after the queue has drained.
    latencyMs = std::uint32_t(have.samples) * 1000u / std::uint32_t(have.freq) + 1;
    return true;
}

void SdlBeep::playTone() {
    const std::uint32_t start = SDL_GetTicks();
    SDL_ClearQueuedAudio(device);
    SDL_QueueAudio(device, tone.data(), Uint32(tone.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(device, 0);
    while (SDL_GetQueuedAudioSize(device) > 0 && SDL_GetTicks() - start < DrainLimitMs)
        SDL_Delay(2);
    SDL_Delay(latencyMs);
    // Paused, the device plays silence without taking from a queue.
    SDL_PauseAudioDevice(device, 1);
}

void SdlBeep::run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        asked.wait(held, [this] { return wanted; });
        wanted = false;
        held.unlock();
        const bool opened = open();
        if (opened) playTone();
        held.lock();
        busy = false;
        if (!opened) unavailable = true;
    }
}

void SdlBackend::beep() {
    const std::uint32_t start = SDL_GetTicks();
    if (!beep_) {
        // Never freed: a thread that a device holds may still use it at the exit.
        beep_ = new SdlBeep;
        std::thread([beep = beep_] { beep->run(); }).detach();
    }
    {
        std::lock_guard<std::mutex> held(beep_->lock);
        if (!beep_->busy && !beep_->unavailable) {
            beep_->busy = beep_->wanted = true;
            beep_->asked.notify_one();
        }
    }
    const std::uint32_t elapsed = SDL_GetTicks() - start;
    if (elapsed < BeepMs) SDL_Delay(BeepMs - elapsed);
}

void SdlBackend::quitSdl() {
    if (beep_) {
        std::lock_guard<std::mutex> held(beep_->lock);
        // The audio is the thread's, which a device may hold: it stays for the exit to end.
        if (beep_->busy) {
            SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~Uint32(SDL_INIT_AUDIO));
            return;
        }
    }
    SDL_Quit();
}
