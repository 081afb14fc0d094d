/*
 * Checks how pictures are created, how their mask comes into being and how their surface handles
 * pixels. Impossible sizes give nil instead of an exception. The mask is made by the first plain
 * Mask() call and then shared, also between threads, while Mask(false) only looks for one.
 */
#include "core/Exceptions.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct SizeCase {
    int32_t width, height;
};

class NewPictureRefuses : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NewPictureRefuses, AnswersNilWithoutThrowing) {
    Ref<Picture> p;
    EXPECT_NO_THROW(p = NewPicture(GetParam().width, GetParam().height, 32));
    EXPECT_EQ(p, nullptr);
}

// Products matter as well as sides: 100000 x 100000 is 10^10 pixels, more than a 32-bit integer
// holds, and 2^20 x 2^9 is 2^29 pixels, 2 GiB at four bytes each.
INSTANTIATE_TEST_SUITE_P(AbsurdSizes, NewPictureRefuses,
                         ::testing::Values(SizeCase{0, 10}, SizeCase{10, 0}, SizeCase{-1, 5}, SizeCase{5, -100},
                                           SizeCase{100000, 100000}, SizeCase{Picture::kMaxSide + 1, 1},
                                           SizeCase{1, Picture::kMaxSide + 1}, SizeCase{1 << 20, 1 << 9},
                                           SizeCase{INT32_MAX, INT32_MAX}, SizeCase{INT32_MIN, 1}));

TEST(NewPicture, MakesOpaqueWhitePicturesUpToTheLimits) {
    auto p = NewPicture(3, 2, 32);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 3);
    EXPECT_EQ(p->Height(), 2);
    EXPECT_EQ(p->Depth(), 32);
    EXPECT_FALSE(p->HasMask());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p->RGBSurface()->Pixel(x, y), Color::RGB(255, 255, 255));
    EXPECT_TRUE(NewPicture(Picture::kMaxSide, 1, 32));
    EXPECT_TRUE(NewPicture(1, Picture::kMaxSide, 32));
    EXPECT_TRUE(NewPicture(256, 80000, ScreenDepth()));
}

TEST(Picture, MaskIsMadeOnFirstUseAllBlack) {
    auto p = NewPicture(4, 3, 32);
    // This has to come before the plain Mask() call, which would make the mask.
    EXPECT_EQ(p->Mask(false), nullptr);
    auto m = p->Mask();
    ASSERT_TRUE(m);
    EXPECT_TRUE(p->HasMask());
    EXPECT_EQ(m->Width(), 4);
    EXPECT_EQ(m->Height(), 3);
    // Black means opaque, so a fresh mask leaves the look of the picture unchanged.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(m->RGBSurface()->Pixel(x, y), Color::RGB(0, 0, 0));
    EXPECT_EQ(p->Mask(), m);
    EXPECT_EQ(p->Mask(false), m);
}

TEST(Picture, ThreadsReachingTheMaskAtOnceShareOne) {
    auto p = NewPicture(64, 64, 32);
    std::vector<Ref<Picture>> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that no longer grows, so the results need no
    // lock. Two masks made in a race would show up as unequal references after the joins.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = p->Mask(); });
    for (auto& t : threads) t.join();
    for (const auto& m : seen) EXPECT_EQ(m, p->Mask(false));
}

TEST(Picture, SetMaskTakesOnlyAMaskOfTheSameSize) {
    auto p = NewPicture(4, 3, 32);
    // 3 x 4 has as many pixels as 4 x 3, so comparing the areas would not be enough.
    EXPECT_THROW(p->SetMask(NewPicture(3, 4, 32)), RuntimeException);
    // A picture cannot be its own mask, even though the size fits.
    EXPECT_THROW(p->SetMask(p), RuntimeException);
    auto m = NewPicture(4, 3, 32);
    p->SetMask(m);
    EXPECT_EQ(p->Mask(false), m);
    p->SetMask(nullptr);
    EXPECT_FALSE(p->HasMask());
}

TEST(RGBSurface, ReadsAndWritesInsideAndIgnoresOutside) {
    auto p = NewPicture(5, 4, 32);
    auto* s = p->RGBSurface();
    s->Pixel(0, 0, Color::RGB(1, 2, 3));
    s->Pixel(4, 3, Color::RGB(250, 128, 7));
    EXPECT_EQ(s->Pixel(0, 0), Color::RGB(1, 2, 3));
    EXPECT_EQ(s->Pixel(4, 3), Color::RGB(250, 128, 7));
    // One step past each edge, then the extreme values. Reads answer the default Color and writes
    // must go nowhere.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_EQ(s->Pixel(x, y), Color()) << x << "," << y;
        s->Pixel(x, y, Color::RGB(9, 9, 9));
    }
    // The last pixel of its row, right beside the refused (5, 0), must still be white.
    EXPECT_EQ(s->Pixel(4, 0), Color::RGB(255, 255, 255));
    EXPECT_EQ(p->RGBSurface(), s);
}

TEST(RGBSurface, ReachesEveryRowOfATallPicture) {
    auto p = NewPicture(2, 70000, 32);
    ASSERT_TRUE(p);
    auto* s = p->RGBSurface();
    // The rows lie on both sides of the 16-bit limits, and each colour encodes its row: 69999
    // gives (111, 17, 1). Writing all of them before reading any reveals rows that land on each
    // other.
    for (int y : {0, 32767, 32768, 65535, 69999}) s->Pixel(1, y, Color::RGB(y & 255, (y >> 8) & 255, 1));
    for (int y : {0, 32767, 32768, 65535, 69999}) EXPECT_EQ(s->Pixel(1, y), Color::RGB(y & 255, (y >> 8) & 255, 1));
}

} // namespace
