/*
 * Replays scripted requests and reports through MoveRequests, with the times taken from the script
 * instead of a clock. One test checks which reports are believed and whether a request is still on
 * its way at the end; the other asks where the window is at a chosen time. Each row starts with a
 * fresh MoveRequests, so rows don't affect one another, but the steps within a row must stay in
 * order of time.
 */
#include "platform/core/move_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a drag's bookkeeping: a request, or a report and whether it is believed.
struct Step {
    char what; // 'q' a request, 'r' a report
    std::int32_t x, y;
    std::uint32_t atMs;
    // What reported() must return; the loops don't read it for a request.
    bool believed = false; // reports only
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool going; // a request is still on its way at the end
    // Compared only when going is true, so the other rows just hold 0, 0.
    std::int32_t x, y;
};

TEST(MoveRequests, ReportsOfThePastInAnyOrderLeaveTheLatestRequest) {
    // In the drag that runs on, the report of 20 at 7 leaves 30 on its way, and the late one of 10
    // changes nothing. The report of 40 at 9 outdates 20 and 30 too, so only the request for 50
    // remains.
    const Case cases[] = {
        {"each move reported", {{'q', 10, 10, 0}, {'r', 10, 10, 5, true}}, false, 0, 0},
        {"a report behind the drag",
         {{'q', 10, 10, 0}, {'q', 20, 20, 5}, {'r', 10, 10, 6, true}},
         true,
         20,
         20},
        // mutter: the real report of the later move, then the synthetic one of the earlier.
        {"the earlier move reported after the later",
         {{'q', 10, 10, 0}, {'q', 20, 20, 5}, {'r', 20, 20, 6, true}, {'r', 10, 10, 6, false}},
         false,
         0,
         0},
        {"while the drag runs on",
         {{'q', 10, 10, 0},
          {'q', 20, 20, 5},
          {'q', 30, 30, 6},
          {'r', 20, 20, 7, true},
          {'r', 10, 10, 7, false},
          {'q', 40, 40, 8},
          {'r', 40, 40, 9, true},
          {'r', 20, 20, 9, false},
          {'r', 30, 30, 9, false},
          {'q', 50, 50, 10}},
         true,
         50,
         50},
        {"someone else moves the window",
         {{'q', 10, 10, 0}, {'q', 20, 20, 5}, {'r', 99, 7, 6, true}, {'r', 10, 10, 7, true}},
         false,
         0,
         0},
        {"a move not reported within a second is over",
         {{'q', 10, 10, 0}, {'q', 20, 20, 5}, {'r', 20, 20, 6, true}, {'r', 10, 10, 1006, true}},
         false,
         0,
         0},
        {"a position asked for again",
         {{'q', 10, 10, 0},
          {'r', 10, 10, 1, true},
          {'q', 20, 20, 2},
          {'q', 10, 10, 3},
          {'r', 20, 20, 4, true}},
         true,
         10,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveRequests moves;
        std::uint32_t now = 0;
        for (const Step& s : c.steps) {
            // Kept after the loop so that latest() is asked at the time of the last step.
            now = s.atMs;
            if (s.what == 'q')
                moves.requested(s.x, s.y, now);
            else
                EXPECT_EQ(moves.reported(s.x, s.y, now), s.believed) << s.x << ", " << s.y;
        }
        std::int32_t x = 0, y = 0;
        // A mismatch here ends the whole test, later rows included.
        ASSERT_EQ(moves.latest(x, y, now), c.going);
        if (c.going) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

} // namespace

namespace {

struct PlaceCase {
    const char* name;
    std::vector<Step> steps;
    // The time decides the answer: a request made at 0 still counts at 1, but at exactly 1000 it
    // is over and the window is back at 5, 5.
    std::uint32_t askedAtMs;
    std::int32_t x, y; // where the window is said to be then
};

} // namespace

// The window opens at (5, 5).
TEST(MoveRequests, WhereTheWindowIs) {
    const PlaceCase cases[] = {
        {"as it opened", {}, 0, 5, 5},
        {"going where it was asked to", {{'q', 10, 10, 0}}, 1, 10, 10},
        {"there once reported", {{'q', 10, 10, 0}, {'r', 10, 10, 1, true}}, 2000, 10, 10},
        {"moved by someone else", {{'q', 10, 10, 0}, {'r', 99, 7, 1, true}}, 2, 99, 7},
        {"a report of where it is already tells nothing new",
         {{'q', 10, 10, 0}, {'r', 5, 5, 1, false}},
         2,
         10,
         10},
        {"a request never reported is over after a second", {{'q', 10, 10, 0}}, 1000, 5, 5},
        {"the report of the past leaves the latest report",
         {{'q', 10, 10, 0}, {'q', 20, 20, 1}, {'r', 20, 20, 2, true}, {'r', 10, 10, 3, false}},
         2000,
         20,
         20},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoveRequests moves;
        // Must come before the steps: a report of 5, 5 is disbelieved only because the window is
        // already known to be there.
        moves.opened(5, 5);
        for (const Step& s : c.steps) {
            if (s.what == 'q')
                moves.requested(s.x, s.y, s.atMs);
            else
                EXPECT_EQ(moves.reported(s.x, s.y, s.atMs), s.believed) << s.x << ", " << s.y;
        }
        std::int32_t x = 0, y = 0;
        moves.position(x, y, c.askedAtMs);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}
