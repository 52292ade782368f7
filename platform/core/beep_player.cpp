#include "platform/core/beep_player.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

// Only the thread touches the device while it is busy; the lock guards the rest.
struct BeepPlayer::Shared {
    std::mutex lock;
    std::condition_variable asked;
    std::unique_ptr<BeepDevice> device;
    std::vector<std::int16_t> tone; // at the opened device's rate
    bool started = false;           // the thread runs
    bool wanted = false;            // a beep waits for the thread
    bool busy = false;              // the thread opens or plays; asked beeps are lost
    bool opened = false;
    bool unavailable = false; // no device: silence from now on
    bool closed = false;      // the exit: silence from now on
    bool ended = false;       // the player is gone: the thread ends when idle
};

namespace {

void run(const std::shared_ptr<BeepPlayer::Shared>& shared) {
    BeepPlayer::Shared& s = *shared;
    std::unique_lock<std::mutex> held(s.lock);
    for (;;) {
        s.asked.wait(held, [&s] { return s.wanted || s.ended; });
        if (!s.wanted) return;
        s.wanted = false;
        bool opened = s.opened;
        held.unlock();
        if (!opened) {
            const int rate = s.device->open();
            opened = rate > 0;
            if (opened) s.tone = beepTone(rate);
        }
        if (opened) s.device->play(s.tone);
        held.lock();
        s.opened = opened;
        s.unavailable = !opened;
        s.busy = false;
    }
}

bool startThread(const std::shared_ptr<BeepPlayer::Shared>& shared) {
    BeepPlayer::Shared& s = *shared;
    if (s.started) return true;
    try {
        std::thread(run, shared).detach();
        s.started = true;
    } catch (const std::system_error&) {
        s.unavailable = true; // no thread to spare: silence
    }
    return s.started;
}

} // namespace

BeepPlayer::BeepPlayer(std::unique_ptr<BeepDevice> device) : shared_(std::make_shared<Shared>()) {
    shared_->device = std::move(device);
}

BeepPlayer::~BeepPlayer() {
    std::lock_guard<std::mutex> held(shared_->lock);
    shared_->ended = true;
    shared_->asked.notify_one();
}

void BeepPlayer::play(const std::function<void(std::int32_t)>& sleepMs) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    {
        Shared& s = *shared_;
        std::lock_guard<std::mutex> held(s.lock);
        if (!s.busy && !s.unavailable && !s.closed && startThread(shared_)) {
            s.busy = s.wanted = true;
            s.asked.notify_one();
        }
    }
    const auto left =
        std::int64_t(BeepMs) - duration_cast<milliseconds>(steady_clock::now() - start).count();
    if (left > 0) sleepMs(std::int32_t(left));
}

bool BeepPlayer::close() {
    Shared& s = *shared_;
    std::lock_guard<std::mutex> held(s.lock);
    s.closed = true;
    if (s.busy) return false;
    if (s.opened) s.device->close();
    s.opened = false;
    return true;
}
