// The game on a window shown at 2x and 3x: what it shows is the 1x picture with every pixel
// a block, the pointer acts where the player sees it, and a drag keeps the window under
// the pointer.

#include "scripted_play.h"

#include <cstdlib>

namespace {

using scripted::fingerprint;
using scripted::Step;

// Desktops on which the centred window's picture position is the 1x one, (316, 256), with
// a remainder of device pixels on both axes.
struct Desktop {
    std::int32_t scale, width, height, remainderX, remainderY;
};
constexpr Desktop Desktops[] = {
    {1, 1280, 1024, 0, 0}, {2, 2562, 2048, 1, 1}, {3, 3844, 3071, 2, 1}};

// A device position inside the block of picture position p, a different one each time.
std::int32_t inBlock(std::int32_t p, std::int32_t s, std::int32_t salt) {
    return p * s + (p * 7 + salt) % s;
}

class ScaledPlayTest : public ScriptedPlayTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        writeSkinsAndPictures();
    }

    struct Run {
        std::vector<std::uint64_t> shows; // each picture shown, as the 1x picture
        std::uint64_t whole = 0;          // the last picture shown
        std::int32_t windowX = 0, windowY = 0;
        bool sawSettings = false;
        int beeps = 0;
    };

    // The script one frame a step on a window at d.scale; every picture shown must be made
    // of whole blocks, and is kept as the picture of one pixel a block.
    Run play(const std::vector<Step>& script, const Desktop& d) {
        HeadlessBackend b;
        b.scale = d.scale;
        b.desktopWidth = d.width;
        b.desktopHeight = d.height;
        Run run;
        freshStart(b);
        const std::int32_t s = d.scale;
        // Each show changes only its area: the area's pixels, as the 1x picture, one after
        // the other make every picture shown.
        b.onShow = [&](HeadlessBackend& hb) {
            PixelRect area = hb.shownArea;
            if (!clipTo({0, 0, hb.width - 1, hb.height - 1}, area)) return;
            run.shows.push_back(blocksOf(hb, area));
            run.sawSettings |= app->settingsShown != 0;
        };
        std::int32_t salt = 0;
        for (const Step& step : script) {
            b.clockMs += step.gapMs;
            if (step.kind == Step::Move) {
                const std::int32_t x = inBlock(step.a, s, ++salt);
                b.movePointer(x, inBlock(step.b, s, ++salt));
            } else {
                scripted::feedStep(b, step);
            }
            runLoopPass(*app);
        }
        run.beeps = b.beeps;
        run.whole = blocksOf(b, {0, 0, b.width - 1, b.height - 1});
        EXPECT_EQ((b.windowX - d.remainderX) % s, 0) << "the remainder was lost";
        EXPECT_EQ((b.windowY - d.remainderY) % s, 0) << "the remainder was lost";
        run.windowX = (b.windowX - d.remainderX) / s;
        run.windowY = (b.windowY - d.remainderY) / s;
        b.onShow = nullptr;
        app.reset();
        return run;
    }

    // The fingerprint of an area of the picture shown, its place included, as the picture
    // of one pixel a block; a device pixel that is not its block's fails the test.
    static std::uint64_t blocksOf(const HeadlessBackend& hb, const PixelRect& area) {
        const std::size_t s = std::size_t(hb.scale), dw = std::size_t(hb.deviceWidth());
        std::vector<Colour> picture{Colour(area.x0), Colour(area.y0), Colour(area.x1),
                                    Colour(area.y1)};
        for (std::size_t y = std::size_t(area.y0) * s; y < std::size_t(area.y1 + 1) * s; ++y) {
            const Colour* row = hb.shown.data() + y * dw;
            for (std::size_t x = std::size_t(area.x0) * s; x < std::size_t(area.x1 + 1) * s; ++x) {
                const Colour block = hb.shown[y / s * s * dw + x / s * s];
                if (row[x] != block) {
                    ADD_FAILURE() << "scale " << s << ": device pixel (" << x << ", " << y
                                  << ") is not its block's";
                    return 0;
                }
                if (y % s == 0 && x % s == 0) picture.push_back(block);
            }
        }
        return fingerprint(picture);
    }

    // The pointer to a device position of window picture position (x, y) with a jump
    // elsewhere first, so that it arrives as a move even within one block.
    void pointAt(HeadlessBackend& b, std::int32_t deviceX, std::int32_t deviceY) {
        b.movePointer(2 * b.scale, 300 * b.scale);
        runLoopPass(*app);
        b.movePointer(deviceX, deviceY);
        runLoopPass(*app);
    }
};

TEST_F(ScaledPlayTest, EveryPictureShownIsThe1xPictureWithEachPixelABlock) {
    bool settings = false, gameOver = false, moved = false;
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto script = scripted::randomScript(seed, 120);
        const Run plain = play(script, Desktops[0]);
        settings |= plain.sawSettings;
        gameOver |= plain.beeps > 0;
        moved |= plain.windowX != 316 || plain.windowY != 256;
        for (const Desktop& d : {Desktops[1], Desktops[2]}) {
            SCOPED_TRACE(d.scale);
            const Run scaled = play(script, d);
            EXPECT_EQ(scaled.shows, plain.shows) << "seed " << seed;
            EXPECT_EQ(scaled.whole, plain.whole) << "seed " << seed;
            EXPECT_EQ(scaled.beeps, plain.beeps);
            EXPECT_EQ(scaled.windowX, plain.windowX);
            EXPECT_EQ(scaled.windowY, plain.windowY);
        }
    }
    // The scripts reached every part of the game that draws, and dragged the window.
    EXPECT_TRUE(settings && gameOver && moved) << settings << gameOver << moved;
}

TEST_F(ScaledPlayTest, EveryCornerOfABlockActsOnItsPicturePixel) {
    // Both sides of the column strips and of the title bar's areas.
    struct Point {
        std::int32_t x, y;
    };
    const Point points[] = {{193, 200}, {194, 200}, {297, 200}, {298, 200}, {300, 30}, {300, 31},
                            {593, 10},  {594, 10},  {618, 10},  {619, 10},  {0, 0},    {647, 510}};
    struct Seen {
        std::int32_t pointerX, pointerY, hit, column, hoverMinimize, hoverClose;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [&] {
        const FrameWindow& f = app->frame;
        return Seen{f.pointerX,         f.pointerY,      f.hitTest(),
                    app->hoveredColumn, f.hoverMinimize, f.hoverClose};
    };
    std::vector<Seen> plain;
    for (const Desktop& d : Desktops) {
        SCOPED_TRACE(d.scale);
        HeadlessBackend b;
        b.scale = d.scale;
        b.desktopWidth = d.width;
        b.desktopHeight = d.height;
        freshStart(b);
        primeMoves(b);
        runLoopPass(*app);
        const std::int32_t s = d.scale;
        std::size_t i = 0;
        for (const Point& p : points)
            for (const auto& [cx, cy] : {std::pair{0, 0}, {s - 1, 0}, {0, s - 1}, {s - 1, s - 1}}) {
                SCOPED_TRACE(testing::Message()
                             << p.x << ", " << p.y << " corner " << cx << ", " << cy);
                pointAt(b, p.x * s + cx, p.y * s + cy);
                if (s == 1) {
                    plain.push_back(seen());
                    ASSERT_EQ(plain.back().pointerX, p.x);
                    ASSERT_EQ(plain.back().pointerY, p.y);
                } else {
                    ASSERT_LT(i, plain.size());
                    EXPECT_EQ(seen(), plain[i++]);
                }
            }
        app.reset();
    }
}

TEST_F(ScaledPlayTest, ALongDragInOddDeviceStepsEndsWhereThePointersPathSays) {
    const std::int32_t steps[][2] = {{3, -1}, {7, 5}, {-11, 1}, {1, 1}, {13, -9}, {5, 3}};
    for (const Desktop& d : {Desktops[1], Desktops[2]}) {
        const std::int32_t s = d.scale;
        SCOPED_TRACE(s);
        HeadlessBackend b;
        b.scale = s;
        b.desktopWidth = d.width;
        b.desktopHeight = d.height;
        freshStart(b);
        primeMoves(b);
        runLoopPass(*app);
        // Grabbed at the last device pixel of a title-bar block.
        const std::int32_t grabX = 200 * s + s - 1, grabY = 12 * s + s - 1;
        const std::int32_t startX = b.windowX, startY = b.windowY;
        pointAt(b, grabX, grabY);
        b.press();
        runLoopPass(*app);
        std::int32_t pointerX = startX + grabX, pointerY = startY + grabY;
        for (int i = 0; i < 120; ++i) {
            pointerX += steps[i % 6][0];
            pointerY += steps[i % 6][1];
            b.movePointerOnDesktop(pointerX, pointerY);
            runLoopPass(*app);
            ASSERT_LE(std::abs(pointerX - grabX - b.windowX), s - 1) << "step " << i;
            ASSERT_LE(std::abs(pointerY - grabY - b.windowY), s - 1) << "step " << i;
        }
        // 120 steps move the pointer by (+360, 0), whole picture pixels at 2x and 3x.
        EXPECT_EQ(b.windowX, startX + 360);
        EXPECT_EQ(b.windowY, startY);
        b.release();
        b.movePointerOnDesktop(pointerX + 5, pointerY + 7);
        runLoopPass(*app);
        EXPECT_EQ(b.windowX, startX + 360) << "moved after the release";
        app.reset();
    }
}

} // namespace
