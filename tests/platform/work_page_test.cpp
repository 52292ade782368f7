// Work-page drawing is recorded and a frame that repeats the last one is neither run nor
// shown. What is shown must still be exactly what running every frame in full gives.

#include "picture_check.h"
#include "platform/core/bmp.h"
#include "platform/core/pages.h"
#include "platform/harness.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t PageW = 16, PageH = 12;
constexpr Colour Before = 0xFF112233;
constexpr Colour After = 0xFF445566;

class WorkPageTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Image source = nullptr;

    void SetUp() override {
        installBackend(&backend);
        openScreen(PageW, PageH);
        setWorkPage(1);
        source = createImage(4, 4, Before);
    }

    void TearDown() override {
        destroyImage(source);
        setWorkPageSkipping(true);
        installBackend(nullptr);
    }

    // The same frame every time: a clear, the source at (2, 3), a line, a word.
    void frame() {
        clearWorkPage();
        putImage(nullptr, 2, 3, source, PutOpaque, 255);
        drawLine(nullptr, 0, 11, 15, 11, 0xFF00FF00);
        drawText(nullptr, 8, 0, "a", 0xFFFFFFFF);
        presentWorkPage();
    }

    Colour shown(std::int32_t x, std::int32_t y) const { return backend.shownPixel(x, y); }

    // Draws a frame on the work page and shows it; the window must show the pixels that the
    // same drawing gives on a plain image, where every command runs in full.
    void expectShownAsDrawnInFull(const std::function<void(Image)>& draw,
                                  const std::string& label) {
        clearWorkPage();
        draw(nullptr);
        presentWorkPage();
        Image reference = createImage(backend.width, backend.height, PageClearColour);
        draw(reference);
        const std::vector<Colour> expected = reference->pixels;
        destroyImage(reference);
        ASSERT_TRUE(samePicture(backend.shown, expected, backend.width, backend.height, label));
    }

    std::string writeBmp(Colour colour) {
        ImageData picture;
        picture.width = picture.height = 4;
        picture.pixels.assign(16, colour);
        const auto path = std::filesystem::path(VORN_TEST_TMP) / "work_page_source.bmp";
        std::filesystem::create_directories(path.parent_path());
        const auto bytes = encodeBmp32(picture);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
};

TEST_F(WorkPageTest, RepeatedFrameIsNotShownAgainUntilThePictureIsLost) {
    frame();
    ASSERT_EQ(backend.shows, 1);
    ASSERT_EQ(shown(2, 3), Before);
    const std::uint64_t version = workPageAsIs().version;
    frame();
    frame();
    EXPECT_EQ(backend.shows, 1);
    EXPECT_EQ(workPageAsIs().version, version) << "the repeated frame was run";
    backend.expose();
    frame();
    EXPECT_EQ(backend.shows, 2);
    EXPECT_EQ(shown(2, 3), Before);
    EXPECT_EQ(shown(0, 11), 0xFF00FF00u);
}

// While nobody looks, frames are neither drawn nor shown; the first frame looked at again
// is shown in full, with what its sources hold by then.
TEST_F(WorkPageTest, UnwatchedFramesAreNotDrawnAndTheNextWatchedOneIsShown) {
    frame();
    ASSERT_EQ(backend.shows, 1);
    const std::uint64_t version = workPageAsIs().version;
    setPictureWatched(false);
    setPixel(source, 0, 0, After);
    frame();
    frame();
    EXPECT_EQ(backend.shows, 1);
    EXPECT_EQ(workPageAsIs().version, version) << "an unwatched frame was drawn";
    setPictureWatched(true);
    frame();
    EXPECT_EQ(backend.shows, 2);
    EXPECT_EQ(shown(2, 3), After);
    EXPECT_EQ(shown(3, 3), Before);

    // Back to a frame equal to the one shown last: it must still be shown once again.
    setPixel(source, 0, 0, Before);
    frame();
    ASSERT_EQ(backend.shows, 3);
    setPictureWatched(false);
    setPixel(source, 0, 0, After);
    frame();
    setPixel(source, 0, 0, Before);
    setPictureWatched(true);
    frame();
    EXPECT_EQ(backend.shows, 4);
    EXPECT_EQ(shown(2, 3), Before);
}

// Every way an image's pixels change between two frames must show in the second.
TEST_F(WorkPageTest, SourceChangedBetweenFramesIsShown) {
    const std::string bmp = writeBmp(After);
    const std::vector<std::pair<const char*, std::function<void(Image&)>>> writers = {
        {"setPixel", [](Image& s) { setPixel(s, 0, 0, After); }},
        {"fillBox", [](Image& s) { fillBox(s, 0, 0, 0, 0, After); }},
        {"drawBox", [](Image& s) { drawBox(s, 0, 0, 3, 3, After); }},
        {"drawLine", [](Image& s) { drawLine(s, 0, 0, 3, 0, After); }},
        {"fillCircle", [](Image& s) { fillCircle(s, 0, 0, 1, After); }},
        {"drawText", [](Image& s) { drawText(s, -7, 0, "\xdb", After); }},
        {"putImage",
         [](Image& s) {
             ImageData patch;
             patch.width = patch.height = 1;
             patch.pixels = {After};
             putImage(s, 0, 0, &patch, PutOpaque, 255);
         }},
        {"loadBmp", [&](Image& s) { loadBmp(bmp.c_str(), s); }},
        {"recreate",
         [](Image& s) {
             destroyImage(s);
             s = createImage(4, 4, After);
         }},
    };
    for (const auto& [name, write] : writers) {
        destroyImage(source);
        source = createImage(4, 4, Before);
        frame();
        ASSERT_EQ(shown(2, 3), Before) << name;
        write(source);
        frame();
        EXPECT_EQ(shown(2, 3), After) << name;
    }
}

// A source that changes after it was put, within one frame, is shown as it was when put:
// what drawing at once would have given.
TEST_F(WorkPageTest, SourceChangedAfterItWasPutShowsAsPut) {
    const std::vector<std::pair<const char*, std::function<void(Image&)>>> writers = {
        {"setPixel", [](Image& s) { setPixel(s, 0, 0, After); }},
        {"destroy",
         [](Image& s) {
             destroyImage(s);
             s = createImage(4, 4, After);
         }},
    };
    for (const auto& [name, write] : writers) {
        clearWorkPage();
        putImage(nullptr, 2, 3, source, PutOpaque, 255);
        write(source);
        putImage(nullptr, 10, 3, source, PutOpaque, 255);
        presentWorkPage();
        EXPECT_EQ(shown(2, 3), Before) << name;
        EXPECT_EQ(shown(10, 3), After) << name;
        destroyImage(source);
        source = createImage(4, 4, Before);
    }
}

TEST_F(WorkPageTest, TextOfTheSameLengthButOtherLettersIsDrawn) {
    clearWorkPage();
    drawText(nullptr, 0, 0, "ab", 0xFFFFFFFF);
    presentWorkPage();
    const std::vector<Colour> ab = backend.shown;
    clearWorkPage();
    drawText(nullptr, 0, 0, "aa", 0xFFFFFFFF);
    presentWorkPage();
    EXPECT_NE(backend.shown, ab);
    EXPECT_EQ(backend.shows, 2);
}

// Reading the work page, or drawing after a read, gives what drawing at once gives.
TEST_F(WorkPageTest, ReadingThePageMidFrameSeesEverythingDrawnSoFar) {
    frame();
    clearWorkPage();
    fillBox(nullptr, 0, 0, 0, 0, After);
    EXPECT_EQ(editWorkPage().at(0, 0), After);
    EXPECT_EQ(editWorkPage().at(2, 3), 0xFF000000u);
    editWorkPage().at(12, 8) = Before; // written behind the record's back
    setPixel(nullptr, 13, 8, After);
    presentWorkPage();
    EXPECT_EQ(shown(12, 8), Before);
    EXPECT_EQ(shown(13, 8), After);
    // The next frame, the same as the one before the read, still runs in full.
    frame();
    EXPECT_EQ(shown(12, 8), 0xFF000000u);
    EXPECT_EQ(shown(2, 3), Before);
}

TEST_F(WorkPageTest, SkippingOffRunsEveryFrame) {
    setWorkPageSkipping(false);
    frame();
    const std::uint64_t version = workPageAsIs().version;
    frame();
    EXPECT_NE(workPageAsIs().version, version);
    // Presenting does not compare pixels: the record alone says whether a page is new.
    EXPECT_EQ(backend.shows, 2);
}

// A clear is left out when later opaque drawing covers the whole page; whatever the frame
// leaves uncovered, by a pixel at any edge, or covers only by blending, must still show the
// clear, as drawing at once gives.
TEST_F(WorkPageTest, ClearShowsWhereverOpaqueDrawingLeavesAGap) {
    constexpr Colour Paint = 0xFF808000;
    ImageData& half = *createImage(4, 4, 0x80FFFFFF);
    // Paint everywhere but a hole of the source's size at (2, 3).
    const auto aroundHole = [](Image t) {
        fillBox(t, 0, 0, 15, 2, Paint);
        fillBox(t, 0, 7, 15, 11, Paint);
        fillBox(t, 0, 3, 1, 6, Paint);
        fillBox(t, 6, 3, 15, 6, Paint);
    };
    const std::vector<std::pair<const char*, std::function<void(Image)>>> frames = {
        {"all filled", [](Image t) { fillBox(t, 0, 0, 15, 11, Paint); }},
        {"top-left pixel open",
         [](Image t) {
             fillBox(t, 1, 0, 15, 11, Paint);
             fillBox(t, 0, 1, 0, 11, Paint);
         }},
        {"bottom-right pixel open",
         [](Image t) {
             fillBox(t, 0, 0, 14, 11, Paint);
             fillBox(t, 15, 0, 15, 10, Paint);
         }},
        {"reversed corners, last row open", [](Image t) { fillBox(t, 15, 10, 0, 0, Paint); }},
        {"relative, off the page", [](Image t) { fillBox(t, -5, -5, 30, 30, Paint, true); }},
        {"opaque picture fills the hole",
         [&](Image t) {
             aroundHole(t);
             putImage(t, 2, 3, source, PutOpaque, 255);
         }},
        {"opaque picture one column short",
         [&](Image t) {
             aroundHole(t);
             putImage(t, 1.6, 3, source, PutOpaque, 255);
         }},
        {"blended picture over the hole",
         [&](Image t) {
             aroundHole(t);
             putImage(t, 2, 3, &half, PutAlpha, 255);
         }},
    };
    for (const auto& [name, draw] : frames) {
        // The page holds another picture before the frame.
        clearWorkPage();
        fillBox(nullptr, 0, 0, 15, 11, 0xFFFFFFFF);
        presentWorkPage();
        ASSERT_NO_FATAL_FAILURE(expectShownAsDrawnInFull(draw, name));
    }
    destroyImage(&half);
}

// Where later opaque drawing covers part of an opaque picture or fill, only the rest of it
// needs drawing; every pixel must still be what drawing each command in full gives, also
// where a blend lies between the two and where the covers touch, overlap or stick out.
TEST_F(WorkPageTest, PartlyCoveredOpaqueDrawingShowsExactlyItsUncoveredPart) {
    ImageData& numbered = *createImage(9, 7, 0);
    for (std::size_t i = 0; i < numbered.pixels.size(); ++i)
        numbered.pixels[i] = 0xFF000000 | Colour(i * 0x030507);
    markChanged(numbered);
    ImageData& half = *createImage(6, 6, 0x80FF00FF);
    constexpr Colour Cover = 0xFF20A040;
    const auto under = [&](Image t) {
        putImage(t, 3, 2, &numbered, PutOpaque, 255);
        putImage(t, 1, 1, &half, PutAlpha, 255);
    };
    const std::vector<std::pair<const char*, std::function<void(Image)>>> frames = {
        {"left columns", [](Image t) { fillBox(t, 0, 0, 5, 11, Cover); }},
        {"right columns", [](Image t) { fillBox(t, 9, 0, 15, 11, Cover); }},
        {"top rows, reversed corners", [](Image t) { fillBox(t, 15, 4, 0, 0, Cover); }},
        {"bottom rows", [](Image t) { fillBox(t, 0, 7, 15, 11, Cover); }},
        {"a hole in the middle", [](Image t) { fillBox(t, 5, 4, 8, 6, Cover); }},
        {"one pixel", [](Image t) { setPixel(t, 7, 5, Cover); }},
        {"all of it and more", [](Image t) { fillBox(t, 2, 1, 12, 9, Cover); }},
        {"exactly all of it", [](Image t) { fillBox(t, 3, 2, 11, 8, Cover); }},
        {"all but its first column", [](Image t) { fillBox(t, 4, 2, 11, 8, Cover); }},
        {"all but its last column", [](Image t) { fillBox(t, 3, 2, 10, 8, Cover); }},
        {"all but one column between two covers",
         [](Image t) {
             fillBox(t, 3, 2, 6, 8, Cover);
             fillBox(t, 8, 2, 11, 8, Cover + 1);
         }},
        {"two covers side by side",
         [](Image t) {
             fillBox(t, 3, 2, 6, 8, Cover);
             fillBox(t, 7, 2, 11, 8, Cover + 1);
         }},
        {"two overlapping covers, a gap below",
         [](Image t) {
             fillBox(t, 0, 0, 8, 5, Cover);
             fillBox(t, 6, 3, 15, 7, Cover + 1);
         }},
        {"an opaque picture at a half pixel",
         [&](Image t) { putImage(t, 6.5, 4.5, source, PutOpaque, 255); }},
        {"a blended picture only", [&](Image t) { putImage(t, 4, 3, &half, PutAlpha, 255); }},
        {"a cover off the page's edge", [](Image t) { fillBox(t, 10, -3, 40, 5, Cover); }},
    };
    for (const auto& [name, cover] : frames) {
        for (const bool coverFirst : {false, true}) {
            const auto draw = [&](Image t) {
                fillBox(t, 0, 0, 15, 11, 0xFF0000FF); // under everything: covered by the picture
                if (coverFirst) cover(t);
                under(t);
                if (!coverFirst) cover(t);
            };
            ASSERT_NO_FATAL_FAILURE(expectShownAsDrawnInFull(
                draw, std::string(name) + (coverFirst ? ", cover first" : "")));
        }
    }
    destroyImage(&half);
    destroyImage(&numbered);
}

constexpr std::int32_t ChangingW = 40, ChangingH = 30;

// One drawing operation of a frame, as the tests below vary it from frame to frame.
struct Op {
    enum Kind { Fill, Box, Line, Dot, Disc, Words, Opaque, Blend, Add } kind = Fill;
    double x = 0, y = 0, w = 1, h = 1;
    Colour colour = 0xFFFFFFFF;
    std::string text;
    int source = 0;
};

// Frames of several operations, each drawn after the one before on the work page: wherever
// one differs from the frame before (an operation moved, changed, added, taken away, moved
// to another place in the order, or a source's pixels changed), the window must show
// exactly what drawing the whole frame on a blank image gives.
class ChangingFramesTest : public WorkPageTest {
  protected:
    std::vector<Image> sources;

    void SetUp() override {
        WorkPageTest::SetUp();
        // Room for frames that change only a small part of the page.
        openScreen(ChangingW, ChangingH);
        setWorkPage(1);
        sources = {createImage(5, 4, 0xFF3060C0), createImage(6, 6, 0x80FF8000),
                   createImage(3, 7, 0xFF204020)};
        for (std::size_t i = 0; i < sources[1]->pixels.size(); i += 3)
            sources[1]->pixels[i] = 0x00FFFFFF; // clear pixels in a blended source
        markChanged(*sources[1]);
    }

    void TearDown() override {
        for (Image s : sources) destroyImage(s);
        WorkPageTest::TearDown();
    }

    void draw(Image t, const std::vector<Op>& ops) const {
        for (const Op& op : ops) {
            switch (op.kind) {
            case Op::Fill:
                fillBox(t, op.x, op.y, op.x + op.w, op.y + op.h, op.colour);
                break;
            case Op::Box:
                drawBox(t, op.x, op.y, op.w, op.h, op.colour, true);
                break;
            case Op::Line:
                drawLine(t, op.x, op.y, op.x + op.w, op.y - op.h, op.colour);
                break;
            case Op::Dot:
                setPixel(t, op.x, op.y, op.colour);
                break;
            case Op::Disc:
                fillCircle(t, op.x, op.y, op.w, op.colour);
                break;
            case Op::Words:
                drawText(t, op.x, op.y, op.text.c_str(), op.colour);
                break;
            case Op::Opaque:
                putImage(t, op.x, op.y, sources[std::size_t(op.source)], PutOpaque, 255);
                break;
            case Op::Blend:
                putImage(t, op.x, op.y, sources[std::size_t(op.source)], PutAlpha, 255);
                break;
            case Op::Add:
                putImage(t, op.x, op.y, sources[std::size_t(op.source)], PutAdd, 200);
                break;
            }
        }
    }

    // The window and the work page itself, which the next frame starts from and which may
    // be read, must both hold the whole frame.
    void expectFrameShown(const std::vector<Op>& ops, const std::string& label) {
        expectShownAsDrawnInFull([&](Image t) { draw(t, ops); }, label);
        ASSERT_TRUE(samePicture(workPageAsIs().pixels, backend.shown, ChangingW, ChangingH,
                                label + ", the work page"));
    }
};

TEST_F(ChangingFramesTest, WhatChangedBetweenTwoFramesIsShownAndNothingElseIsLost) {
    const std::vector<Op> base = {
        {Op::Fill, 0, 0, 15, 11, 0xFF102030, ""}, {Op::Opaque, 2, 3, 0, 0, 0, "", 0},
        {Op::Blend, 6, 2, 0, 0, 0, "", 1},        {Op::Words, 1, 4, 0, 0, 0xFFFFFF00, "ab"},
        {Op::Line, 0, 11, 15, 9, 0xFF00FF00, ""}, {Op::Disc, 12, 8, 3, 0, 0xFFFF00FF, ""},
    };
    struct Change {
        const char* name;
        std::function<void(std::vector<Op>&)> change;
    };
    const std::vector<Change> changes = {
        {"a picture moved across another", [](auto& f) { f[1].x = 7; }},
        {"a picture moved by one pixel", [](auto& f) { f[1].x = 3; }},
        {"a blended picture moved off the page", [](auto& f) { f[2].x = 13; }},
        {"two overlapping pictures drawn in the other order",
         [](auto& f) { std::swap(f[1], f[2]); }},
        {"a picture left out", [](auto& f) { f.erase(f.begin() + 1); }},
        {"a picture added in the middle",
         [](auto& f) {
             f.insert(f.begin() + 3, Op{Op::Add, 9, 5, 0, 0, 0, "", 2});
         }},
        {"a picture added last",
         [](auto& f) {
             f.push_back(Op{Op::Opaque, 12, -2, 0, 0, 0, "", 2});
         }},
        {"other letters of the same length", [](auto& f) { f[3].text = "ba"; }},
        {"a full block for the last letter", [](auto& f) { f[3].text = "a\xdb"; }},
        {"a longer text", [](auto& f) { f[3].text = "abc"; }},
        {"a shorter text before another text",
         [](auto& f) {
             f[3].text = "a";
             f.push_back(Op{Op::Words, 3, 6, 0, 0, 0xFF00FFFF, "c"});
         }},
        {"a line turned", [](auto& f) { f[4].h = -9; }},
        {"a disc grown", [](auto& f) { f[5].w = 5; }},
        {"a colour changed", [](auto& f) { f[0].colour = 0xFF302010; }},
        {"the whole background changed size", [](auto& f) { f[0].w = 9; }},
        {"the frame left empty", [](auto& f) { f.clear(); }},
    };
    for (const Change& c : changes) {
        std::vector<Op> next = base;
        c.change(next);
        for (const bool back : {false, true}) {
            // Each way: into the change and back out of it.
            ASSERT_NO_FATAL_FAILURE(expectFrameShown(back ? next : base, c.name));
            ASSERT_NO_FATAL_FAILURE(expectFrameShown(back ? base : next, c.name));
        }
    }
}

// A source whose pixels change between two frames is shown as it is now, wherever it is put,
// also where the frame is otherwise the same or puts it elsewhere too.
TEST_F(ChangingFramesTest, SourceChangedBetweenFramesIsShownWhereverItIsPut) {
    const std::vector<Op> frame = {{Op::Opaque, 1, 1, 0, 0, 0, "", 0},
                                   {Op::Blend, 8, 4, 0, 0, 0, "", 1}};
    std::vector<Op> moved = frame;
    moved[0].x = 9;
    for (const auto& second : {frame, moved}) {
        ASSERT_NO_FATAL_FAILURE(expectFrameShown(frame, "before"));
        setPixel(sources[0], 4, 3, 0xFFFFFFFF);
        fillBox(sources[1], 0, 0, 1, 1, 0xFF0000FF);
        ASSERT_NO_FATAL_FAILURE(expectFrameShown(second, "after the sources changed"));
    }
}

// Long runs of frames, each a random change of the one before.
class RandomFramesTest : public ChangingFramesTest {
  protected:
    std::mt19937 random{7};

    int pick(int n) { return int(random() % unsigned(n)); }
    double place() { return double(pick(ChangingW + 8) - 6) + (pick(4) == 0 ? 0.5 : 0.0); }

    Op anyOp() {
        Op op;
        op.kind = Op::Kind(pick(9));
        op.x = place();
        op.y = place();
        op.w = double(pick(9) - 2);
        op.h = double(pick(9) - 2);
        op.colour = 0xFF000000 | Colour(random() & 0xFFFFFF);
        // The full block lights a glyph's every pixel, up to its cell's edges.
        op.text = std::string(std::size_t(pick(4)), pick(2) ? '\xdb' : char('A' + pick(26)));
        op.source = pick(3);
        return op;
    }

    // Changes frame, or a source, at random; what it did.
    const char* change(std::vector<Op>& frame) {
        switch (pick(8)) {
        case 0:
            frame.insert(frame.begin() + pick(int(frame.size()) + 1), anyOp());
            return "added";
        case 1:
            if (!frame.empty()) frame.erase(frame.begin() + pick(int(frame.size())));
            return "left out";
        case 2:
            if (!frame.empty()) {
                Op& op = frame[std::size_t(pick(int(frame.size())))];
                op.x += pick(7) - 3;
                op.y += pick(5) - 2;
            }
            return "moved";
        case 3:
            if (frame.size() > 1) {
                const std::size_t i = std::size_t(pick(int(frame.size()) - 1));
                std::swap(frame[i], frame[i + 1]);
            }
            return "reordered";
        case 4:
            if (!frame.empty()) frame[std::size_t(pick(int(frame.size())))] = anyOp();
            return "replaced";
        case 5:
            setPixel(sources[std::size_t(pick(3))], pick(6), pick(7),
                     Colour(random()) | (pick(2) ? 0xFF000000 : 0));
            return "source changed";
        default:
            return "the same";
        }
    }
};

TEST_F(RandomFramesTest, RandomChangesFromFrameToFrameShowWhatDrawingInFullGives) {
    std::vector<Op> frame;
    for (int step = 0; step < 1000; ++step) {
        const std::string what = change(frame);
        if (frame.size() > 16) frame.erase(frame.begin());
        ASSERT_NO_FATAL_FAILURE(
            expectFrameShown(frame, "step " + std::to_string(step) + ", " + what));
    }
}

// A record run before the present (a source it reads changes) and the frame's own record:
// the window is shown what both changed, not only the last.
TEST_F(ChangingFramesTest, TwoRecordsRunBeforeOnePresentShowBothChanges) {
    const std::vector<Op> first = {{Op::Fill, 0, 0, 15, 11, 0xFF102030, ""},
                                   {Op::Opaque, 2, 3, 0, 0, 0, "", 0}};
    expectFrameShown(first, "first");
    std::vector<Op> moved = first;
    moved[1].x = 8;
    clearWorkPage();
    draw(nullptr, moved);
    setPixel(sources[0], 1, 1, 0xFFFFFFFF); // runs the open record, which reads it
    expectFrameShown(moved, "moved, then its source changed");
}

// Only what changed goes to the window: a picture that moved shows its old and its new place.
TEST_F(ChangingFramesTest, PictureThatMovedShowsOnlyItsOldAndNewPlace) {
    std::vector<Op> frame = {{Op::Fill, 0, 0, 15, 11, 0xFF102030, ""},
                             {Op::Opaque, 2, 3, 0, 0, 0, "", 0}};
    expectFrameShown(frame, "first");
    EXPECT_EQ(backend.shownArea, (PixelRect{0, 0, ChangingW - 1, ChangingH - 1}))
        << "the first frame";
    frame[1].x = 8;
    expectFrameShown(frame, "moved");
    EXPECT_EQ(backend.shownArea, (PixelRect{2, 3, 12, 6}));
    const int shows = backend.shows;
    expectFrameShown(frame, "repeated");
    EXPECT_EQ(backend.shows, shows);
}

// Frames drawn while nobody looks, and a picture lost meanwhile: the next frame shows the
// whole picture again, right everywhere, whatever changed in between.
TEST_F(ChangingFramesTest, WholePictureIsShownAfterUnwatchedFramesAndAfterALoss) {
    std::vector<Op> frame = {{Op::Fill, 0, 0, 15, 11, 0xFF102030, ""},
                             {Op::Opaque, 2, 3, 0, 0, 0, "", 0},
                             {Op::Blend, 6, 2, 0, 0, 0, "", 1}};
    const auto spoilShown = [&] {
        std::fill(backend.shown.begin(), backend.shown.end(), 0xFFABCDEF);
    };
    expectFrameShown(frame, "first");
    setPictureWatched(false);
    frame[1].x = 9;
    clearWorkPage();
    draw(nullptr, frame);
    presentWorkPage();
    frame[2].y = 5;
    clearWorkPage();
    draw(nullptr, frame);
    presentWorkPage();
    setPictureWatched(true);
    spoilShown(); // what the window held meanwhile is not ours
    expectFrameShown(frame, "watched again");
    EXPECT_EQ(backend.shownArea, (PixelRect{0, 0, ChangingW - 1, ChangingH - 1}));

    expectFrameShown(frame, "the same again");
    spoilShown();
    backend.expose();
    expectFrameShown(frame, "the same frame after the picture was lost");
    frame[1].x = 4;
    expectFrameShown(frame, "moved after the loss");
}

} // namespace
