// The beep through ALSA's "default" device, which a desktop's sound server takes over, or
// 250 ms of silence where there is none. libasound is loaded at the first beep, and the
// device opened then: the library, the maths library it needs and the configuration and
// plugins it reads at opening cost a game that never beeps about 600 KB and a few
// milliseconds at start. A system without libasound2 plays silence.

#include "platform/alsa/alsa_beep.h"

#include "platform/core/tone.h"

#include <alsa/asoundlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <time.h>

// The library's functions the beep calls, found when it is loaded.
struct AlsaCalls {
#define VORN_ALSA_CALLS(X)                                                                         \
    X(snd_lib_error_set_handler)                                                                   \
    X(snd_pcm_open)                                                                                \
    X(snd_pcm_set_params)                                                                          \
    X(snd_pcm_close)                                                                               \
    X(snd_pcm_prepare)                                                                             \
    X(snd_pcm_writei)                                                                              \
    X(snd_pcm_wait)                                                                                \
    X(snd_pcm_recover)                                                                             \
    X(snd_pcm_state)                                                                               \
    X(snd_pcm_start)                                                                               \
    X(snd_pcm_delay)                                                                               \
    X(snd_pcm_drop)
#define VORN_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    VORN_ALSA_CALLS(VORN_ALSA_POINTER)
#undef VORN_ALSA_POINTER
};

namespace {

constexpr unsigned ToneRate = 44100;
// The device's buffer: short, so that the tone's end is near the end of our writing.
constexpr unsigned LatencyUs = 50000;
// A device that stops taking sound must not hold the game for long.
constexpr std::uint32_t DrainLimitMs = BeepMs + 500;

std::uint32_t msSince(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// ALSA tells its own failures on stderr; without a sound device that is no fault of ours.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// Null where the library or one of its calls is missing.
AlsaCalls* loadAlsa() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static AlsaCalls calls;
    bool found = true;
#define VORN_ALSA_FIND(name)                                                                       \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                    \
    found = found && calls.name;
    VORN_ALSA_CALLS(VORN_ALSA_FIND)
#undef VORN_ALSA_FIND
    return found ? &calls : nullptr;
}

} // namespace

// The thread's side. Only the thread touches the device; the lock guards the requests.
struct AlsaBeep::Player {
    std::mutex lock;
    std::condition_variable asked;
    bool wanted = false;      // a tone waits for the thread
    bool busy = false;        // the thread opens, plays or drains; asked beeps are lost
    bool unavailable = false; // no library or no device: silence from now on
    bool closed = false;
    AlsaCalls* alsa = nullptr;
    snd_pcm_t* pcm = nullptr;
    std::vector<std::int16_t> tone;

    void run();
    bool open();
    void playTone();
};

namespace {

void sleepHere(long ms) {
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

bool AlsaBeep::Player::open() {
    if (pcm) return true;
    alsa = loadAlsa();
    if (!alsa) return false;
    const AlsaCalls& a = *alsa;
    a.snd_lib_error_set_handler(quiet);
    snd_pcm_t* opened = nullptr;
    if (a.snd_pcm_open(&opened, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    // ALSA converts the rate where the device has another.
    if (a.snd_pcm_set_params(opened, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, ToneRate,
                             1, LatencyUs) < 0) {
        a.snd_pcm_close(opened);
        return false;
    }
    pcm = opened;
    tone = beepTone(int(ToneRate));
    return true;
}

void AlsaBeep::Player::playTone() {
    const auto start = std::chrono::steady_clock::now();
    const AlsaCalls& a = *alsa;
    a.snd_pcm_prepare(pcm);
    const std::int16_t* samples = tone.data();
    snd_pcm_uframes_t left = tone.size();
    while (left > 0 && msSince(start) < DrainLimitMs) {
        snd_pcm_sframes_t written = a.snd_pcm_writei(pcm, samples, left);
        if (written == -EAGAIN) {
            a.snd_pcm_wait(pcm, 10);
            continue;
        }
        if (written < 0 && a.snd_pcm_recover(pcm, int(written), 1) < 0) break;
        if (written < 0) continue;
        samples += written;
        left -= snd_pcm_uframes_t(written);
    }
    // A tone shorter than the device's buffer has not started by itself.
    if (a.snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) a.snd_pcm_start(pcm);
    // Until the device has played what it holds.
    while (msSince(start) < DrainLimitMs && a.snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
        snd_pcm_sframes_t queued = 0;
        if (a.snd_pcm_delay(pcm, &queued) < 0 || queued <= 0) break;
        sleepHere(std::clamp(long(queued) * 1000 / long(ToneRate), 1L, 10L));
    }
    a.snd_pcm_drop(pcm);
}

void AlsaBeep::Player::run() {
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

void AlsaBeep::play(const std::function<void(std::int32_t)>& sleepMs) {
    const auto start = std::chrono::steady_clock::now();
    if (!player_) {
        // Never freed: a thread that a device holds may still use it at the exit.
        player_ = new Player;
        std::thread([player = player_] { player->run(); }).detach();
    }
    {
        std::lock_guard<std::mutex> held(player_->lock);
        if (!player_->busy && !player_->unavailable && !player_->closed) {
            player_->busy = player_->wanted = true;
            player_->asked.notify_one();
        }
    }
    const std::uint32_t elapsed = msSince(start);
    if (elapsed < BeepMs) sleepMs(std::int32_t(BeepMs - elapsed));
}

void AlsaBeep::close() {
    if (!player_) return;
    std::lock_guard<std::mutex> held(player_->lock);
    player_->closed = true;
    if (player_->busy || !player_->pcm) return;
    player_->alsa->snd_pcm_close(player_->pcm);
    player_->pcm = nullptr;
}
