#pragma once

// Random play for comparing two ways of running the same game: pointer moves over the
// board, the buttons, the arrows and the title bar, clicks and held presses, drags, keys
// and pauses, all from a seed.

#include "app_fixture.h"
#include "platform/harness.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scripted {

struct Step {
    enum Kind { Move, Press, Release, Key, Pause } kind;
    std::int32_t a = 0, b = 0; // Move: x, y; Press, Release: button; Key: scancode
    std::uint32_t gapMs = 0;   // the time before this step
};

struct Point {
    std::int32_t x, y;
};

// Where play happens: columns, the two buttons, the four arrows, the title bar and the
// minimize button. Never the close button, which would end the program.
inline Point somewhere(std::mt19937& random) {
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
    };
    switch (pick(0, 6)) {
    case 0:
    case 1:
        return {148 + 52 * pick(0, 6) + pick(0, 39), pick(110, 420)};
    case 2:
        return {pick(0, 1) ? 595 : 627, pick(480, 503)};
    case 3: {
        static constexpr Point arrows[] = {{170, 268}, {482, 268}, {277, 468}, {374, 468}};
        const Point p = arrows[pick(0, 3)];
        return {p.x + pick(-30, 30), p.y + pick(-30, 30)};
    }
    case 4:
        return {pick(5, 580), pick(1, 26)};
    case 5:
        return {pick(594, 617), pick(2, 19)};
    default:
        return {pick(0, 600), pick(0, 510)};
    }
}

inline std::vector<Step> randomScript(unsigned seed, int length) {
    std::mt19937 random(seed);
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
    };
    const std::int32_t buttons[] = {1, 1, 1, 2, 4};
    std::vector<Step> steps;
    while (int(steps.size()) < length) {
        const std::uint32_t gap = std::uint32_t(pick(0, 3) == 0 ? pick(0, 900) : pick(0, 40));
        const std::int32_t roll = pick(0, 99);
        const std::int32_t button = buttons[pick(0, 4)];
        if (roll < 40) {
            const Point p = somewhere(random);
            steps.push_back({Step::Move, p.x, p.y, gap});
        } else if (roll < 62) {
            steps.push_back({Step::Press, button, 0, gap});
            steps.push_back({Step::Release, button, 0, std::uint32_t(pick(0, 30))});
        } else if (roll < 72) {
            // Press, then move while held: a drag, or the settings screen's stepping.
            steps.push_back({Step::Press, button, 0, gap});
            for (int i = pick(1, 4); i > 0; --i) {
                const Point p = somewhere(random);
                steps.push_back({Step::Move, p.x, p.y, std::uint32_t(pick(0, 60))});
            }
            steps.push_back({Step::Release, button, 0, std::uint32_t(pick(0, 60))});
        } else if (roll < 82) {
            steps.push_back({Step::Key, pick(2, 60), 0, gap});
        } else {
            steps.push_back({Step::Pause, 0, 0, gap});
        }
    }
    return steps;
}

// Long play: randomScript's steps between whole columns clicked full and beyond, games
// played to their end and started again by a key, and visits to the settings screen with
// presses held on an arrow into the next burst of input (a gap above 40 ms starts one), so
// that the screen steps on frames that take no event.
inline std::vector<Step> longScript(unsigned seed, int length) {
    std::mt19937 random(seed);
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
    };
    constexpr std::uint32_t NextBurst = 1000;
    static constexpr Point arrows[] = {{170, 268}, {482, 268}, {277, 468}, {374, 468}};
    std::vector<Step> steps;
    const auto click = [&](std::uint32_t gap) {
        steps.push_back({Step::Press, 1, 0, gap});
        steps.push_back({Step::Release, 1, 0, std::uint32_t(pick(0, 30))});
    };
    while (int(steps.size()) < length) {
        const std::int32_t roll = pick(0, 9);
        if (roll < 4) {
            for (const Step& s : randomScript(unsigned(random()), pick(5, 20))) steps.push_back(s);
        } else if (roll < 6) {
            steps.push_back({Step::Move, 168 + 52 * pick(0, 6), pick(110, 420), NextBurst});
            for (int i = pick(3, 8); i > 0; --i) click(NextBurst);
        } else if (roll < 7) {
            steps.push_back({Step::Key, pick(2, 60), 0, NextBurst});
        } else {
            steps.push_back({Step::Move, 595, 490, NextBurst}); // the settings button
            click(pick(0, 30));
            for (int i = pick(1, 3); i > 0; --i) {
                const Point p = arrows[pick(0, 3)];
                steps.push_back({Step::Move, p.x, p.y, NextBurst});
                steps.push_back({Step::Press, 1, 0, std::uint32_t(pick(0, 30))});
                if (pick(0, 1)) steps.push_back({Step::Move, p.x + 1, p.y, 0});
                steps.push_back({Step::Release, 1, 0, pick(0, 1) ? NextBurst : 0});
            }
            steps.push_back({Step::Move, 595, 490, NextBurst});
            click(pick(0, 30));
        }
    }
    return steps;
}

// Feeds one step's raw input now (or, inside HeadlessBackend::at, at its time).
inline void feedStep(HeadlessBackend& backend, const Step& step) {
    switch (step.kind) {
    case Step::Move:
        backend.movePointer(step.a, step.b);
        break;
    case Step::Press:
        backend.press(step.a);
        break;
    case Step::Release:
        backend.release(step.a);
        break;
    case Step::Key:
        tapKey(backend, step.a);
        break;
    case Step::Pause:
        break;
    }
}

// A cheap fingerprint of a picture; two different frames colliding is not a worry here.
inline std::uint64_t fingerprint(const std::vector<Colour>& pixels) {
    // Four lanes, so that the multiplications need not wait for each other.
    std::uint64_t h[4] = {1, 2, 3, 4};
    std::size_t i = 0;
    for (; i + 4 <= pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k) h[k] = (h[k] ^ pixels[i + k]) * 1099511628211ull;
    for (; i < pixels.size(); ++i) h[0] = (h[0] ^ pixels[i]) * 1099511628211ull;
    return h[0] ^ h[1] * 3 ^ h[2] * 5 ^ h[3] * 7;
}

} // namespace scripted

// A game with skins and pictures of its own, played by scripts.
class ScriptedPlayTest : public AppTest {
  protected:
    void writeSkinsAndPictures() {
        const Colour backgrounds[] = {0xFF203040, 0xFF402030, 0xFF304020};
        const Colour fields[] = {0xC00000A0, 0x80A00000, 0xFF00A000, 0x40A0A000};
        for (int i = 0; i < 3; ++i)
            writePicture("res/bg/bg" + std::to_string(i) + ".bmp", 640, 480, backgrounds[i]);
        for (int i = 0; i < 4; ++i)
            writePicture("res/field/f" + std::to_string(i) + ".bmp", 369, 318, fields[i]);
        writePicture("res/another/gr.bmp", 23, 21, 0xFF10E010);
        writePicture("res/another/sy.bmp", 23, 21, 0xFFE01010);
        writePicture("res/another/sn.bmp", 23, 21, 0xFF1010E0);
        writePicture("res/arrow/strl.bmp", 50, 46, 0xC0F0F000);
        writePicture("res/arrow/strr.bmp", 50, 46, 0xC000F0F0);
        writePicture("res/arrow/strl1.bmp", 53, 49, 0xFFFFFFFF);
        writePicture("res/arrow/strr1.bmp", 53, 49, 0xFFF0F0F0);
        writeResultPictures(0xFF00FF00, 0xFFFF0000, 0xFF0000FF);
    }

    // Every run starts from the same files: no settings from an earlier run.
    void freshStart(HeadlessBackend& runBackend) {
        app.reset();
        std::filesystem::remove(dir / "Option");
        installBackend(&runBackend);
        start();
    }

    std::string optionBytes() const { return readFileBytes((dir / "Option").string().c_str(), 64); }
};
