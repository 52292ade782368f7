// The visible page gives its pixels back once the window shows its picture, yet stays what
// the last present made it.

#include "platform/core/pages.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t PageW = 12, PageH = 9;

std::vector<Colour> filled(Colour c) {
    return std::vector<Colour>(PageW * PageH, c);
}

class PagesTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;

    void SetUp() override {
        installBackend(&backend);
        openScreen(PageW, PageH);
        setWorkPage(1);
    }
    void TearDown() override {
        setWorkPage(1);
        installBackend(nullptr);
    }

    static void paint(Colour c) {
        fillBox(nullptr, 0, 0, PageW - 1, PageH - 1, c);
        presentWorkPage();
    }
};

TEST_F(PagesTest, ThePictureShownIsKeptOnlyByTheWindow) {
    EXPECT_EQ(visiblePage().pixels, filled(0xFF000000)) << "before any present";
    paint(0xFF102030);
    EXPECT_EQ(backend.shown, filled(0xFF102030));
    EXPECT_TRUE(visiblePage().pixels.empty());
    EXPECT_EQ(editWorkPage().pixels, filled(0xFF102030)) << "the work page keeps its drawing";
}

// A window's size, whose first page is made while the window opens: both pages are black
// until drawn on, whichever is made first.
TEST_F(PagesTest, BothPagesOfAWindowsSizeStartBlack) {
    constexpr std::int32_t W = 648, H = 511;
    const std::vector<Colour> black(std::size_t(W) * H, 0xFF000000);
    for (const std::int32_t firstMade : {0, 1}) {
        SCOPED_TRACE(firstMade);
        openScreen(W, H);
        setWorkPage(firstMade);
        EXPECT_EQ(editWorkPage().pixels, black);
        setWorkPage(1 - firstMade);
        EXPECT_EQ(editWorkPage().pixels, black);
    }
}

TEST_F(PagesTest, PageZeroComesBackAsTheLastPresentedPicture) {
    paint(0xFF102030);
    // Drawn after the present, never shown: page 0 must not take it.
    fillBox(nullptr, 0, 0, 3, 3, 0xFFFFFFFF);
    setWorkPage(0);
    EXPECT_EQ(editWorkPage().pixels, filled(0xFF102030));
    // Page 1 kept what was drawn on it.
    setWorkPage(1);
    EXPECT_EQ(editWorkPage().at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(editWorkPage().at(4, 4), 0xFF102030u);
}

TEST_F(PagesTest, WithoutAWindowPageZeroHoldsTheCopyItself) {
    installBackend(nullptr);
    openScreen(PageW, PageH);
    setWorkPage(1);
    paint(0xFF405060);
    EXPECT_EQ(visiblePage().pixels, filled(0xFF405060));
    setWorkPage(0);
    EXPECT_EQ(editWorkPage().pixels, filled(0xFF405060));
}

TEST_F(PagesTest, PageZeroKeepsTheCopyWhereTheWindowsPictureCannotBeRead) {
    backend.pictureReadable = false;
    paint(0xFF708090);
    EXPECT_EQ(backend.shown, filled(0xFF708090));
    EXPECT_EQ(visiblePage().pixels, filled(0xFF708090));
    setWorkPage(0);
    EXPECT_EQ(editWorkPage().pixels, filled(0xFF708090));
}

// The window keeps its picture (as the X11 server does): nobody else holds a copy, and
// page 0 comes back from the window when it is chosen, not before.
TEST_F(PagesTest, PageZeroIsAskedForWhereTheWindowKeepsItsPicture) {
    paint(0xFF708090);
    EXPECT_TRUE(visiblePage().pixels.empty());
    fillBox(nullptr, 0, 0, 3, 3, 0xFFFFFFFF); // never shown
    EXPECT_EQ(backend.pictureReads, 0);
    setWorkPage(0);
    EXPECT_EQ(backend.pictureReads, 1);
    EXPECT_EQ(editWorkPage().pixels, filled(0xFF708090));
}

TEST_F(PagesTest, RepeatedFrameShowsNothingNewButALostPictureIsShownAgain) {
    const auto frame = [](Colour c) {
        clearWorkPage();
        paint(c);
    };
    frame(0xFF102030);
    const int shows = backend.shows;
    frame(0xFF102030);
    EXPECT_EQ(backend.shows, shows);
    backend.expose();
    presentWorkPage();
    EXPECT_EQ(backend.shows, shows + 1);
    frame(0xFF102031);
    EXPECT_EQ(backend.shows, shows + 2);
    EXPECT_EQ(backend.shown, filled(0xFF102031));
}

// An idle game on a window that keeps its picture in our memory (Wayland's buffers) holds
// one copy of it, not two: after a second's wait the work page leaves its pixels to the
// window, and gets them back when it is next drawn on.
class IdlePagesTest : public PagesTest {
  protected:
    void SetUp() override {
        backend.keepsPicture = true;
        PagesTest::SetUp();
    }

    // A frame as the game draws one: a clear, a ground, a row of half-transparent pixels
    // and a mark.
    static void frame(Colour mark) {
        clearWorkPage();
        fillBox(nullptr, 0, 0, PageW - 1, PageH - 1, 0xFF203040);
        drawLine(nullptr, 0, 2, PageW - 1, 2, 0x40A0B0C0);
        setPixel(nullptr, 5, 6, mark);
        presentWorkPage();
    }
    static std::vector<Colour> framePixels(Colour mark) {
        std::vector<Colour> pixels = filled(0xFF203040);
        for (std::int32_t x = 0; x < PageW; ++x) pixels[2 * PageW + x] = 0x40A0B0C0;
        pixels[6 * PageW + 5] = mark;
        return pixels;
    }
    // Waits as the game's loop does for input that comes afterMs later, and takes it.
    void waitFor(std::uint32_t afterMs) {
        backend.at(backend.clockMs + afterMs, [&] {
            backend.keyDown(30);
            backend.keyUp(30);
        });
        waitForInput();
        InputEvent event;
        while (pollEvent(event)) {
        }
    }
};

TEST_F(IdlePagesTest, AfterASecondsWaitTheWorkPageLeavesItsPictureToTheWindow) {
    frame(0xFFFFFFFF);
    waitFor(500);
    EXPECT_FALSE(workPageAddress()->pixels.empty()) << "half a second is no idleness";
    EXPECT_EQ(backend.idleMoments, 0);
    waitFor(5000);
    EXPECT_TRUE(workPageAddress()->pixels.empty());
    EXPECT_EQ(backend.idleMoments, 1);
    EXPECT_EQ(backend.pictureReads, 0);
    EXPECT_EQ(editWorkPage().pixels, framePixels(0xFFFFFFFF));
    EXPECT_EQ(backend.pictureReads, 1);
}

TEST_F(IdlePagesTest, AFrameThatChangesNothingNeedsNoPictureBackAndOneThatDoesGetsTheRest) {
    frame(0xFFFFFFFF);
    waitFor(5000);
    const int shows = backend.shows;
    frame(0xFFFFFFFF);
    EXPECT_EQ(backend.pictureReads, 0);
    EXPECT_EQ(backend.shows, shows);
    frame(0xFF00FF00);
    EXPECT_EQ(backend.pictureReads, 1);
    EXPECT_EQ(backend.shownArea, (PixelRect{5, 6, 5, 6}));
    EXPECT_EQ(backend.shown, framePixels(0xFF00FF00));
    EXPECT_EQ(editWorkPage().pixels, framePixels(0xFF00FF00));
}

// The page keeps its picture wherever the window might not show just that picture.
TEST_F(IdlePagesTest, ThePageKeepsItsPictureWhileTheWindowsDiffers) {
    const std::vector<std::pair<const char*, std::function<void(HeadlessBackend&)>>> cases = {
        {"drawn on since the present",
         [](HeadlessBackend&) { setPixel(nullptr, 1, 1, 0xFF00FF00); }},
        {"a picture lost", [](HeadlessBackend& b) { b.expose(); }},
        {"a picture that cannot be read", [](HeadlessBackend& b) { b.pictureReadable = false; }},
        {"no picture kept", [](HeadlessBackend& b) { b.keepsPicture = false; }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        openScreen(PageW, PageH);
        backend.pictureReadable = true;
        backend.keepsPicture = true;
        frame(0xFFFFFFFF);
        act(backend);
        waitFor(5000);
        EXPECT_FALSE(workPageAddress()->pixels.empty());
    }
}

// Another backend installed: the old one's window, which may be gone, is not asked.
TEST_F(IdlePagesTest, APageLeftToTheWindowOfABackendThatGoesIsDrawnWholeNextTime) {
    frame(0xFFFFFFFF);
    waitFor(5000);
    ASSERT_TRUE(workPageAddress()->pixels.empty());
    // The new backend's window shows another picture, which must not be taken for the page's.
    HeadlessBackend next;
    next.openWindow(PageW, PageH);
    const std::vector<Colour> other = filled(0xFF0000FF);
    next.show(other.data(), PageW, PageH, {0, 0, PageW - 1, PageH - 1});
    installBackend(&next);
    frame(0xFF00FF00);
    EXPECT_EQ(backend.pictureReads, 0);
    EXPECT_EQ(editWorkPage().pixels, framePixels(0xFF00FF00));
    installBackend(&backend);
}

// A picture the window no longer has leaves a black page, on which the next frame is drawn
// whole: nothing of the frame before can show through.
TEST_F(IdlePagesTest, AWindowThatLostThePictureGetsTheNextFrameWhole) {
    frame(0xFFFFFFFF);
    waitFor(5000);
    ASSERT_TRUE(workPageAddress()->pixels.empty());
    backend.pictureReadable = false;
    clearWorkPage();
    fillBox(nullptr, 0, 0, 3, 3, 0xFF00FF00);
    presentWorkPage();
    std::vector<Colour> expected = filled(0xFF000000);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x) expected[y * PageW + x] = 0xFF00FF00;
    EXPECT_EQ(editWorkPage().pixels, expected);
}

// The window gives its picture back opaque (Wayland's buffers are): the page kept the alpha
// bytes that are not 255 itself.
const std::vector<Colour>* opaqueSource = nullptr;

bool readOpaque(Colour* to, std::int32_t width, std::int32_t height) {
    if (!opaqueSource || opaqueSource->size() != std::size_t(width) * std::size_t(height))
        return false;
    for (std::size_t i = 0; i < opaqueSource->size(); ++i) to[i] = (*opaqueSource)[i] | 0xFF000000;
    return true;
}

TEST_F(PagesTest, APageLeftToAWindowOfOpaquePixelsComesBackWithItsAlphaBytes) {
    installBackend(nullptr);
    openScreen(PageW, PageH);
    setWorkPage(1);
    clearWorkPage();
    fillBox(nullptr, 0, 0, PageW - 1, PageH - 1, 0xFF203040);
    fillBox(nullptr, 2, 3, 9, 4, 0x00E0E0E0);
    setPixel(nullptr, PageW - 1, PageH - 1, 0x7F010203);
    const std::vector<Colour> drawn = editWorkPage().pixels;
    takeWorkPageChange();
    opaqueSource = &drawn;
    leaveWorkPageToWindow(readOpaque);
    EXPECT_TRUE(workPageAddress()->pixels.empty());
    EXPECT_EQ(editWorkPage().pixels, drawn);
    opaqueSource = nullptr;
}

} // namespace
