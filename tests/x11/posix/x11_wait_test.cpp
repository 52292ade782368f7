// GoogleTest before X's headers, whose macros (None, Bool) would rename its own names.
#include <gtest/gtest.h>

#include "platform/x11/x11_library.h"
#include "platform/x11/x11_wait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Every wait here is for something that must come; the limit is only for a wait that never
// ends, and is far beyond any machine's pace.
constexpr auto Limit = std::chrono::seconds(60);

// An Xvfb of the test's own on a display number nobody uses, and two clients of it: the
// one that waits and the one that sends it events.
class XWaitOnServer : public ::testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",     "-displayfd", fd.c_str(), "-screen",  "0",
                              "64x64x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Its output too: a server left behind by a crashed test would hold ctest's pipe
        // open, and ctest would wait for it to the end of its timeout.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr,
                                         const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) server_ = -1;
        ASSERT_EQ(spawned, 0) << "cannot start Xvfb";

        // The number comes once the server takes connections.
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, int(std::chrono::milliseconds(Limit).count())) == 1 &&
               read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display number";
        const std::string name = ":" + number;
        ASSERT_TRUE(loadX11());
        waiter_ = XOpenDisplay(name.c_str());
        sender_ = XOpenDisplay(name.c_str());
        ASSERT_NE(waiter_, nullptr);
        ASSERT_NE(sender_, nullptr);
        window_ = XCreateSimpleWindow(waiter_, DefaultRootWindow(waiter_), 0, 0, 8, 8, 0, 0, 0);
        XSelectInput(waiter_, window_, KeyPressMask);
        XSync(waiter_, False);
    }

    void TearDown() override {
        if (sender_) XCloseDisplay(sender_);
        if (waiter_) XCloseDisplay(waiter_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    // A key press for the waiter's window, on the waiter's socket by the time this returns:
    // the server has handled the request and written out what it owes every client.
    void sendKeyPress() {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.window = window_;
        XSendEvent(sender_, window_, False, KeyPressMask, &event);
        XSync(sender_, False);
    }

    // Runs the wait on a thread of its own; true when it returned within the limit. A wait
    // that does not return is ended by one more event, so the test can go on and fail.
    bool waitReturns(std::int32_t timeoutMs) {
        auto waiting = std::async(std::launch::async, [&] { waitForXEvents(waiter_, timeoutMs); });
        if (waiting.wait_for(Limit) == std::future_status::ready) return true;
        sendKeyPress();
        waiting.wait();
        return false;
    }

    pid_t server_ = -1;
    Display* waiter_ = nullptr;
    Display* sender_ = nullptr;
    Window window_ = 0;
};

// An event already on the socket, unread, when the wait starts: the flush before sleeping
// reads it into Xlib's queue, and the wait must see it there instead of sleeping on the
// socket that is empty now.
TEST_F(XWaitOnServer, ReturnsForAnEventThatTheFlushReads) {
    sendKeyPress();
    ASSERT_EQ(XEventsQueued(waiter_, QueuedAlready), 0);
    EXPECT_TRUE(waitReturns(-1)) << "the wait slept with an event in Xlib's queue";
    EXPECT_EQ(XEventsQueued(waiter_, QueuedAlready), 1);
}

// The same with a request of ours still waiting to be sent, so the flush writes too.
TEST_F(XWaitOnServer, ReturnsForAnEventThatArrivedBeforeOurLastRequestWent) {
    sendKeyPress();
    XMapWindow(waiter_, window_);
    EXPECT_TRUE(waitReturns(-1)) << "the wait slept with an event in Xlib's queue";
    EXPECT_EQ(XEventsQueued(waiter_, QueuedAlready), 1);
}

TEST_F(XWaitOnServer, ReturnsForAnEventAlreadyInTheQueue) {
    sendKeyPress();
    ASSERT_EQ(XEventsQueued(waiter_, QueuedAfterReading), 1);
    EXPECT_TRUE(waitReturns(-1));
}

TEST_F(XWaitOnServer, ReturnsForAnEventThatComesDuringTheWait) {
    auto waiting = std::async(std::launch::async, [&] { waitForXEvents(waiter_, -1); });
    sendKeyPress();
    EXPECT_EQ(waiting.wait_for(Limit), std::future_status::ready);
    if (waiting.wait_for(std::chrono::seconds(0)) != std::future_status::ready) sendKeyPress();
}

TEST_F(XWaitOnServer, ReturnsAfterItsTimeoutWithoutAnEvent) {
    EXPECT_TRUE(waitReturns(0));
    EXPECT_EQ(XPending(waiter_), 0);
}

} // namespace
