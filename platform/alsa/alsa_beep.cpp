// The beep through ALSA's "default" device, which a desktop's sound server takes over, or
// 250 ms of silence where there is none. libasound is loaded at the first beep, and the
// device opened then: the library, the maths library it needs and the configuration and
// plugins it reads at opening cost a game that never beeps about 600 KB and a few
// milliseconds at start. A system without libasound2 plays silence.

#include "platform/alsa/alsa_beep.h"

#include "platform/shared_library.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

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
std::uint32_t msSince(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// ALSA tells its own failures on stderr; without a sound device that is no fault of ours.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// Null where the library or one of its calls is missing.
AlsaCalls* loadAlsa() {
    static AlsaCalls alsa;
    static const bool loaded = loadCalls("libasound.so.2", alsa, VORN_FIND_CALLS(VORN_ALSA_CALLS));
    return loaded ? &alsa : nullptr;
}

} // namespace

namespace {

// Opened and played on the beep player's thread only.
class AlsaDevice final : public BeepDevice {
  public:
    int open() override;
    void play(const std::vector<std::int16_t>& samples) override;
    void close() override;

  private:
    AlsaCalls* alsa_ = nullptr;
    snd_pcm_t* pcm_ = nullptr;
};

int AlsaDevice::open() {
    alsa_ = loadAlsa();
    if (!alsa_) return 0;
    const AlsaCalls& a = *alsa_;
    a.snd_lib_error_set_handler(quiet);
    snd_pcm_t* opened = nullptr;
    if (a.snd_pcm_open(&opened, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return 0;
    // ALSA converts the rate where the device has another.
    if (a.snd_pcm_set_params(opened, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, ToneRate,
                             1, LatencyUs) < 0) {
        a.snd_pcm_close(opened);
        return 0;
    }
    pcm_ = opened;
    return int(ToneRate);
}

void AlsaDevice::play(const std::vector<std::int16_t>& tone) {
    const auto start = std::chrono::steady_clock::now();
    const AlsaCalls& a = *alsa_;
    a.snd_pcm_prepare(pcm_);
    const std::int16_t* samples = tone.data();
    snd_pcm_uframes_t left = tone.size();
    while (left > 0 && msSince(start) < BeepDrainLimitMs) {
        snd_pcm_sframes_t written = a.snd_pcm_writei(pcm_, samples, left);
        if (written == -EAGAIN) {
            a.snd_pcm_wait(pcm_, 10);
            continue;
        }
        if (written < 0 && a.snd_pcm_recover(pcm_, int(written), 1) < 0) break;
        if (written < 0) continue;
        samples += written;
        left -= snd_pcm_uframes_t(written);
    }
    // A tone shorter than the device's buffer has not started by itself.
    if (a.snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) a.snd_pcm_start(pcm_);
    // Until the device has played what it holds.
    while (msSince(start) < BeepDrainLimitMs && a.snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
        snd_pcm_sframes_t queued = 0;
        if (a.snd_pcm_delay(pcm_, &queued) < 0 || queued <= 0) break;
        const long ms = std::clamp(long(queued) * 1000 / long(ToneRate), 1L, 10L);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    a.snd_pcm_drop(pcm_);
}

void AlsaDevice::close() {
    alsa_->snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

} // namespace

std::unique_ptr<BeepDevice> alsaBeepDevice() {
    return std::make_unique<AlsaDevice>();
}
