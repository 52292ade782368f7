#include "platform/core/beep_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Blocks { Never, InOpen, InPlay };

// A device that records what it is asked, and where it blocks holds the caller until the
// test lets it go (or, so that a player that waits for it cannot hang the test, 10 s pass).
class FakeDevice final : public BeepDevice {
  public:
    FakeDevice(int rate, Blocks blocks) : rate_(rate), blocks_(blocks) {}

    int open() override {
        openThread = std::this_thread::get_id();
        ++opens;
        if (blocks_ == Blocks::InOpen) hold();
        return rate_;
    }
    void play(const std::vector<std::int16_t>& samples) override {
        playThread = std::this_thread::get_id();
        playedSamples = samples.size();
        ++plays;
        if (blocks_ == Blocks::InPlay) hold();
    }
    void close() override { ++closes; }

    void letGo() {
        std::lock_guard<std::mutex> held(lock_);
        letGo_ = true;
        changed_.notify_all();
    }
    // True once the device is in its blocking call.
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> held(lock_);
        return changed_.wait_for(held, 10s, [this] { return holding_; });
    }
    bool heldNow() {
        std::lock_guard<std::mutex> held(lock_);
        return holding_;
    }

    // Each written before its count grows.
    std::atomic<int> opens = 0, plays = 0, closes = 0;
    std::size_t playedSamples = 0;
    std::thread::id openThread, playThread;

  private:
    void hold() {
        std::unique_lock<std::mutex> held(lock_);
        holding_ = true;
        changed_.notify_all();
        changed_.wait_for(held, 10s, [this] { return letGo_; });
        holding_ = false;
    }

    const int rate_;
    const Blocks blocks_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool letGo_ = false;
    bool holding_ = false;
};

// The player with its device, and a sleep that records instead of sleeping.
struct Player {
    Player(int rate, Blocks blocks) {
        auto made = std::make_unique<FakeDevice>(rate, blocks);
        device = made.get(); // the player's from now on, alive while it is
        player = std::make_unique<BeepPlayer>(std::move(made));
    }
    // A beep; checks that it asked to sleep the rest of its 250 ms.
    void beep() {
        std::int32_t slept = -1;
        const auto start = Clock::now();
        player->play([&](std::int32_t ms) { slept = ms; });
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_GT(slept, 0);
        EXPECT_LE(slept, std::int32_t(BeepMs));
        EXPECT_GE(took.count() + slept, std::int64_t(BeepMs)) << "returned early";
    }
    // close() until the thread is idle.
    bool closeWhenIdle() {
        for (auto end = Clock::now() + 10s; Clock::now() < end; std::this_thread::sleep_for(1ms))
            if (player->close()) return true;
        return false;
    }

    FakeDevice* device;
    std::unique_ptr<BeepPlayer> player;
};

TEST(BeepPlayer, OpensAndPlaysTheBeepOnItsOwnThread) {
    Player p(8000, Blocks::Never);
    p.beep();
    for (auto end = Clock::now() + 10s; p.device->plays == 0 && Clock::now() < end;)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(p.device->plays, 1);
    EXPECT_EQ(p.device->opens, 1);
    EXPECT_NE(p.device->openThread, std::this_thread::get_id());
    EXPECT_EQ(p.device->playThread, p.device->openThread);
    EXPECT_EQ(p.device->playedSamples, beepTone(8000).size());
    // The next beep on the open device, once the thread is free.
    for (int tries = 0; tries < 1000 && p.device->plays < 2; ++tries) {
        p.player->play([](std::int32_t) {});
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(p.device->plays, 2);
    EXPECT_EQ(p.device->opens, 1);
    ASSERT_TRUE(p.closeWhenIdle());
    EXPECT_EQ(p.device->closes, 1);
}

// A device that holds the thread, while it opens or while it plays: the game's beeps still
// take their 250 ms and no more, beeps asked meanwhile are lost, and the exit leaves the
// device alone.
TEST(BeepPlayer, ADeviceThatBlocksHoldsOnlyThePlayersThread) {
    for (Blocks blocks : {Blocks::InOpen, Blocks::InPlay}) {
        SCOPED_TRACE(blocks == Blocks::InOpen ? "in open" : "in play");
        Player p(44100, blocks);
        p.beep();
        ASSERT_TRUE(p.device->waitUntilHeld());
        p.beep();
        p.beep();
        EXPECT_TRUE(p.device->heldNow()) << "a beep waited for the device";
        EXPECT_FALSE(p.player->close());
        EXPECT_EQ(p.device->closes, 0);
        p.device->letGo();
        ASSERT_TRUE(p.closeWhenIdle());
        EXPECT_EQ(p.device->opens, 1);
        EXPECT_EQ(p.device->plays, 1) << "a beep asked while busy was kept";
        EXPECT_EQ(p.device->closes, 1);
    }
}

// Without a device every beep is 250 ms of silence, and the device is not asked again.
TEST(BeepPlayer, ADeviceThatDoesNotOpenIsAskedOnce) {
    Player p(0, Blocks::Never);
    for (int i = 0; i < 50; ++i) {
        p.beep();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(p.device->opens, 1);
    EXPECT_EQ(p.device->plays, 0);
    ASSERT_TRUE(p.closeWhenIdle());
    EXPECT_EQ(p.device->closes, 0);
}

TEST(BeepPlayer, NoBeepNoDevice) {
    Player p(44100, Blocks::Never);
    EXPECT_TRUE(p.player->close());
    p.beep(); // after the exit's close: silence
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(p.device->opens, 0);
    EXPECT_EQ(p.device->closes, 0);
}

} // namespace
