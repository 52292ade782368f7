/*
 * Builds recordings whose right verdict is known beforehand and checks that the tone analysis
 * reaches it. Beeps are written into silence, some tests then damage the samples, and analyseTones
 * returns the flags and measurements to compare. The last test leaves the analysis aside and feeds
 * raw bytes to the sample decoder. The tests share no mutable state, so they can run in any order.
 */
#include "tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int Rate = 44100;

// Levels are fractions of a full scale of 1. The defaults describe a beep that default ToneRules
// accept, so a test gives the start and the values it changes: {200} is 1000 Hz for 250 ms at
// 0.25.
struct Beep {
    double atMs;
    double hz = 1000;
    double lengthMs = 250;
    double rampMs = 5;
    double level = 0.25;
};

// Silence of totalMs with the beeps written in, each with straight ramps at both ends.
std::vector<double> recording(double totalMs, const std::vector<Beep>& beeps, int rate = Rate) {
    const double pi = std::acos(-1.0);
    std::vector<double> x(std::size_t(totalMs * rate / 1000), 0.0);
    for (const Beep& b : beeps) {
        const auto start = std::size_t(b.atMs * rate / 1000);
        const auto count = std::size_t(b.lengthMs * rate / 1000);
        const double ramp = b.rampMs * rate / 1000;
        for (std::size_t i = 0; i < count && start + i < x.size(); ++i) {
            // The distance is 0 at the first and the last sample, so the ramps mirror each other.
            // At 44100 Hz, 5 ms are 220.5 samples, and sample 22 gets a gain of about 0.1. With a
            // ramp of 0 the comparison below is never true, which gives full gain at once and
            // avoids dividing by zero.
            const double edge = double(std::min(i, count - 1 - i));
            const double gain = edge < ramp ? edge / ramp : 1.0;
            x[start + i] += b.level * gain * std::sin(2 * pi * b.hz * double(i) / rate);
        }
    }
    return x;
}

TEST(ToneAnalysis, TwoCleanBeepsPassWithTheirPitchAndLength) {
    const auto x = recording(1500, {{200}, {900}});
    const ToneAnalysis a = analyseTones(x, Rate, ToneRules{});
    ASSERT_EQ(a.tones.size(), 2u) << describe(a, Rate);
    EXPECT_TRUE(a.ok()) << describe(a, Rate);
    for (const Tone& t : a.tones) {
        EXPECT_NEAR(t.hz, 1000, 1);
        // Only the first and last half millisecond of the ramps lie below a tenth.
        EXPECT_GT(t.lengthMs, 247.5);
        EXPECT_LE(t.lengthMs, 250);
        EXPECT_NEAR(t.peak, 0.25, 0.001);
    }
    EXPECT_NEAR(double(a.tones[0].first) / Rate, 0.2, 0.002);
    EXPECT_NEAR(double(a.tones[1].first) / Rate, 0.9, 0.002);
    // The silence was written as exact zeros, so an exact comparison holds.
    EXPECT_EQ(a.strayLevel, 0);
}

TEST(ToneAnalysis, SilenceHasNoTonesAndPasses) {
    const ToneAnalysis a = analyseTones(std::vector<double>(Rate, 0.0), Rate, ToneRules{});
    EXPECT_TRUE(a.tones.empty());
    EXPECT_TRUE(a.ok());
    EXPECT_TRUE(analyseTones({}, Rate, ToneRules{}).tones.empty());
}

// A case lists the complete set of checks it fails. Flags not listed must stay true, so damage
// that spills into another check is noticed too.
TEST(ToneAnalysis, EachFaultOfABeepFailsItsOwnCheck) {
    enum Check { Pitch, Length, Rise, Fall, Level, Silence, Steps };
    const struct {
        const char* what;
        Beep beep;
        std::vector<Check> failing; // none: the beep passes
        // These three times count from the start of the recording; 0 leaves that damage out.
        double cutAtMs = 0;         // the sound stops dead here
        double gapAtMs = 0;         // 3 ms of silence in the middle
        double blipAtMs = 0;        // one sample in the silence, too soft to be a tone
    } cases[] = {
        {"within the margins", {100, 1008, 256}, {}},
        {"low within the margins", {100, 992, 244}, {}},
        {"too high", {100, 1015}, {Pitch}},
        {"too low", {100, 985}, {Pitch}},
        {"too long", {100, 1000, 262}, {Length}},
        {"too short", {100, 1000, 238}, {Length}},
        {"no ramps", {100, 1000, 250, 0}, {Rise, Fall}},
        {"ramps of 1 ms", {100, 1000, 250, 1}, {Rise, Fall}},
        {"ramps of 2 ms", {100, 1000, 250, 2}, {Rise, Fall}},
        {"cut off before its end", {100}, {Length, Fall, Steps}, 300.1},
        {"a dropout", {100}, {Level, Steps}, 0, 200.3},
        {"a tick before it", {300}, {Silence}, 0, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = recording(700, {c.beep});
        // The cut must fall where the sine is away from zero, or the last step would be no larger
        // than the tone's own. 300.1 ms leaves a last sample near 0.10, while neighbouring samples
        // of 1000 Hz at 0.25 differ by at most about 0.036.
        if (c.cutAtMs > 0)
            std::fill(x.begin() + std::ptrdiff_t(c.cutAtMs * Rate / 1000), x.end(), 0.0);
        // 200.3 ms is near a crest, so the gap opens with a drop of about 0.25. Its 132 samples
        // must not split the beep in two.
        if (c.gapAtMs > 0) {
            const auto at = x.begin() + std::ptrdiff_t(c.gapAtMs * Rate / 1000);
            std::fill(at, at + Rate * 3 / 1000, 0.0);
        }
        // For a peak of 0.25, 0.02 is under a tenth (0.025), so it makes no tone, but over a
        // hundredth (0.0025), so the silence check fails. As a step it stays below the tone's own
        // 0.036, which keeps noClicks true.
        if (c.blipAtMs > 0) x[std::size_t(c.blipAtMs * Rate / 1000)] = 0.02;
        const ToneAnalysis a = analyseTones(x, Rate, ToneRules{});
        ASSERT_EQ(a.tones.size(), 1u) << describe(a, Rate);
        const Tone& t = a.tones[0];
        const auto fails = [&](Check check) {
            return std::find(c.failing.begin(), c.failing.end(), check) != c.failing.end();
        };
        EXPECT_EQ(t.pitchOk, !fails(Pitch)) << describe(a, Rate);
        EXPECT_EQ(t.lengthOk, !fails(Length)) << describe(a, Rate);
        EXPECT_EQ(t.risesSteadily, !fails(Rise)) << describe(a, Rate);
        EXPECT_EQ(t.fallsSteadily, !fails(Fall)) << describe(a, Rate);
        EXPECT_EQ(t.levelHolds, !fails(Level)) << describe(a, Rate);
        EXPECT_EQ(a.silentElsewhere, !fails(Silence)) << describe(a, Rate);
        EXPECT_EQ(a.noClicks, !fails(Steps)) << describe(a, Rate);
        EXPECT_EQ(a.ok(), c.failing.empty());
    }
}

TEST(ToneAnalysis, HumOutsideTheToneFailsFromAHundredthOfItsPeak) {
    const double pi = std::acos(-1.0);
    // The limit for a peak of 0.25 is 0.0025, between these two levels. Both are far below a tenth
    // of the peak, so the hum does not count as a tone.
    for (double hum : {0.002, 0.005}) {
        auto x = recording(700, {{200}});
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += hum * std::sin(2 * pi * 50 * double(i) / Rate);
        const ToneAnalysis a = analyseTones(x, Rate, ToneRules{});
        ASSERT_EQ(a.tones.size(), 1u);
        EXPECT_EQ(a.silentElsewhere, hum < 0.0025) << describe(a, Rate);
    }
}

TEST(ToneAnalysis, ABlipAndABeepAreTwoTones) {
    auto x = recording(900, {{400}});
    // These are 10 ms from 100 ms on. The sign flips with each sample, which is a pitch of half
    // the rate, 22050 Hz.
    for (std::size_t i = 4410; i < 4410 + 441; ++i) x[i] = (i % 2 ? 0.2 : -0.2);
    const ToneAnalysis a = analyseTones(x, Rate, ToneRules{});
    ASSERT_EQ(a.tones.size(), 2u) << describe(a, Rate);
    EXPECT_FALSE(a.tones[0].pitchOk);
    EXPECT_FALSE(a.ok());
}

TEST(ToneAnalysis, OtherRatesAndCoarseSamples) {
    // A beep at 48 kHz, and one that went through 8-bit samples.
    const auto x48 = recording(600, {{100}}, 48000);
    const ToneAnalysis a48 = analyseTones(x48, 48000, ToneRules{});
    ASSERT_EQ(a48.tones.size(), 1u);
    EXPECT_TRUE(a48.ok()) << describe(a48, 48000);
    EXPECT_NEAR(a48.tones[0].hz, 1000, 1);

    const auto x = recording(600, {{100}});
    std::vector<std::uint8_t> bytes;
    // Centres the samples on 128: 0.25 becomes 32 + 128 = 160. Rounding moves a sample by up to
    // 1/256, about 0.004, which is coarse beside a peak of 0.25, so the format's step goes into
    // rules.quantum before the analysis.
    for (double v : x) bytes.push_back(std::uint8_t(std::lround(v * 128) + 128));
    SampleFormat u8;
    ASSERT_TRUE(parseSampleFormat("U8", u8));
    ToneRules rules;
    rules.quantum = sampleStep(u8);
    const auto decoded = decodeSamples(bytes, u8, 1);
    ASSERT_EQ(decoded.size(), 1u);
    const ToneAnalysis a = analyseTones(decoded[0], Rate, rules);
    ASSERT_EQ(a.tones.size(), 1u);
    EXPECT_TRUE(a.ok()) << describe(a, Rate);
}

TEST(SampleFormats, NamesAndDecoding) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int channels;
        std::vector<std::vector<double>> want;
    } cases[] = {
        {"u8", {0x80, 0x00, 0xC0, 0xFF}, 1, {{0, -1, 0.5, 127.0 / 128}}},
        {"s8", {0x00, 0x80, 0x40, 0x7F}, 1, {{0, -1, 0.5, 127.0 / 128}}},
        {"s16le", {0x00, 0x40, 0x00, 0x80, 0xFF, 0xFF}, 1, {{0.5, -1, -1.0 / 32768}}},
        {"S16_LE", {0x00, 0x40, 0x00, 0xC0}, 2, {{0.5}, {-0.5}}},
        {"s16be", {0x40, 0x00, 0x80, 0x00}, 1, {{0.5, -1}}},
        {"u16le", {0x00, 0x80, 0x00, 0x00}, 1, {{0, -1}}},
        {"u16be", {0xC0, 0x00}, 1, {{0.5}}},
        {"s32le", {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}, 1, {{0.5, -1}}},
        {"s32be", {0xC0, 0x00, 0x00, 0x00}, 1, {{-0.5}}},
        {"f32le", {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBE}, 1, {{0.5, -0.25}}},
        {"FLOAT_BE", {0x3F, 0x00, 0x00, 0x00}, 1, {{0.5}}},
        // A partial frame at the end is left out.
        {"s16le", {0x00, 0x40, 0x00, 0xC0, 0x12}, 2, {{0.5}, {-0.5}}},
        {"s16le", {0x12}, 1, {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFormat format;
        ASSERT_TRUE(parseSampleFormat(c.name, format));
        // Exact comparison works because the wanted values are fractions over powers of two. The
        // lowest code is -1 and the highest falls one step short of 1: 0xFF in u8 is (255 - 128) /
        // 128.
        EXPECT_EQ(decodeSamples(c.bytes, format, c.channels), c.want);
    }
    SampleFormat format;
    for (const char* bad : {"", "s24le", "s16", "wav", "f64le", "s16lee"})
        EXPECT_FALSE(parseSampleFormat(bad, format)) << bad;
    EXPECT_TRUE(decodeSamples({1, 2, 3, 4}, format, 0).empty());
}

} // namespace
