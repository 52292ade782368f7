// Memory made ahead for large pictures: a picture or page of a prepared size takes it and
// is what it would have been without it; other sizes, and what is left, are untouched.

#include "platform/core/draw.h"
#include "platform/core/image.h"
#include "platform/core/prepared_pixels.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t Count = 300 * 200;

bool allAre(const std::vector<Colour>& pixels, Colour colour) {
    for (Colour c : pixels)
        if (c != colour) return false;
    return true;
}

class PreparedPixels : public ::testing::Test {
  protected:
    void TearDown() override { dropPreparedPixels(); }
};

TEST_F(PreparedPixels, APictureOfThatSizeTakesABlockAndHasItsOwnFill) {
    preparePixels(Count);
    Image other = createImage(299, 200, 0x00000000);
    Image picture = createImage(300, 200, 0x12345678);
    ASSERT_EQ(picture->pixels.size(), Count);
    EXPECT_TRUE(allAre(picture->pixels, 0x12345678));
    EXPECT_TRUE(allAre(other->pixels, 0x00000000));
    std::vector<Colour> again;
    EXPECT_FALSE(takePreparedPixels(again, Count)) << "a block is taken once";
    destroyImage(other);
    destroyImage(picture);
}

TEST_F(PreparedPixels, BlocksAreBlackAndAnyLeftAreDropped) {
#if !defined(__linux__)
    GTEST_SKIP() << "made ahead only where the game starts threads for it";
#endif
    preparePixels(Count);
    preparePixels(Count);
    std::vector<Colour> first;
    ASSERT_TRUE(takePreparedPixels(first, Count));
    EXPECT_EQ(first.size(), Count);
    EXPECT_TRUE(allAre(first, 0xFF000000));
    std::vector<Colour> wrongSize;
    EXPECT_FALSE(takePreparedPixels(wrongSize, Count + 1));
    dropPreparedPixels();
    std::vector<Colour> second;
    EXPECT_FALSE(takePreparedPixels(second, Count));
}

} // namespace
