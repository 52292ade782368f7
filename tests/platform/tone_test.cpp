/*
 * Compares the generated beep, sample by sample, with a reference computed from the library's
 * sine, and checks rounding against a table of halves, huge values, infinity and NaN.
 */
#include "platform/core/rounding.h"
#include "platform/core/tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Against the maths library's sine and rounding, which the tone does without.
TEST(Tone, AThousandHertzForAQuarterSecondWithShortRamps) {
    for (int rate : {8000, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> tone = beepTone(rate);
        ASSERT_EQ(tone.size(), std::size_t(rate / 4));
        // Five milliseconds, cut to whole samples: 40 at 8000 Hz, 220 at 44100 and 240 at 48000.
        const std::size_t ramp = std::size_t(rate) * 5 / 1000;
        const double pi = std::acos(-1.0);
        int largest = 0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            // Distance to the nearer end, so it is 0 at the first and last sample and both must be
            // silent.
            const double edge = double(std::min(i, tone.size() - 1 - i));
            const double gain = edge < double(ramp) ? edge / double(ramp) : 1.0;
            const double v = std::sin(2.0 * pi * 1000.0 * double(i) / rate) * gain * 0.25;
            EXPECT_LE(std::abs(tone[i] - std::lround(v * 32767.0)), 1) << i;
            largest = std::max(largest, std::abs(int(tone[i])));
        }
        EXPECT_EQ(tone.front(), 0);
        EXPECT_EQ(tone.back(), 0);
        // A quarter of 32767 is 8191.75, so the peak rounds to 8192 at most.
        EXPECT_GE(largest, 8190);
        EXPECT_LE(largest, 8192);
    }
    EXPECT_TRUE(beepTone(0).empty());
}

// Expected values written out rather than taken from std::round: some C libraries (wine's
// among them) round the largest double below one half up to 1.
TEST(Rounding, HalvesAwayFromZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // At 4503599627370497 doubles are whole numbers apart, so adding one half and cutting would
    // give the next one up.
    const struct {
        double value, rounded;
    } cases[] = {
        {0.0, 0.0},
        {0.5, 1.0},
        {1.5, 2.0},
        {2.5, 3.0},
        {-0.5, -1.0},
        {-1.5, -2.0},
        {-2.5, -3.0},
        {0.49999999999999994, 0.0},
        {-0.49999999999999994, -0.0},
        {1e15 + 0.5, 1e15 + 1.0},
        {4503599627370497.0, 4503599627370497.0},
        {-4503599627370497.0, -4503599627370497.0},
        {1e300, 1e300},
        {-1e300, -1e300},
        {123.456, 123.0},
        {-123.456, -123.0},
        {inf, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundHalfAway(c.value), c.rounded);
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(roundHalfAway(std::nan(""))));
}

} // namespace
