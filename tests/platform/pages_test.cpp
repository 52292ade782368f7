// The visible page gives its pixels back once the window shows its picture, yet stays what
// the last present made it.

#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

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

} // namespace
