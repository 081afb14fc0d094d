/*
 * Checks drawing into pictures pixel by pixel: copying with and without masks, clipping, scaling,
 * shapes and text. Most tests draw onto a new picture, which starts out white, and compare it with
 * a colour worked out from the source coordinates. Several use pictures tens of thousands of rows
 * high, because QPainter's raster engine cannot address coordinates beyond 32767. Masks store
 * transparency, so a grey of 0 is opaque and 255 fully transparent.
 */
#include "core/Exceptions.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ComparePictures;
using testsupport::MakePicture;

const Color kWhite = Color::RGB(255, 255, 255);
const Color kRed = Color::RGB(255, 0, 0);

Color At(const Ref<Picture>& p, int x, int y) { return p->RGBSurface()->Pixel(x, y); }
// A mask pixel is grey, so its red component stands for all three.
int MaskGrey(const Ref<Picture>& p, int x, int y) { return p->Mask()->RGBSurface()->Pixel(x, y).Red(); }

// The number of pixels of that colour.
int Count(const Ref<Picture>& p, Color colour) {
    int n = 0;
    for (int y = 0; y < p->Height(); ++y)
        for (int x = 0; x < p->Width(); ++x) n += At(p, x, y) == colour;
    return n;
}

// A source whose pixel colour encodes its place, and whose alpha runs through every kind of
// opacity: opaque, transparent and partial.
Ref<Picture> Source(int w, int h) {
    // The sum x + y modulo 3 picks the opacity: 0 gives 255, 1 gives 0 and 2 gives 128, so
    // neighbours in a row always differ.
    return MakePicture(
        w, h, [](int x, int y) { return Color::RGB(10 + x * 20, 10 + y * 20, 200); },
        [](int x, int y) { return (x + y) % 3 == 0 ? 255 : ((x + y) % 3 == 1 ? 0 : 128); });
}

// Adding 127 before the division rounds to the nearest level. With s = 200, d = 50 and a = 128 the
// sum is 31950, and 32077 / 255 gives 125.
int Blend(int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; }

TEST(DrawPicture, WithoutMaskIsAPlainCopy) {
    auto src = MakePicture(6, 5, [](int x, int y) { return Color::RGB(x * 40, y * 50, 7); });
    auto dst = NewPicture(20, 20, 32);
    dst->Graphics()->DrawPicture(src, 3, 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 3 && x < 9 && y >= 4 && y < 9;
            ASSERT_EQ(At(dst, x, y), inside ? At(src, x - 3, y - 4) : kWhite) << x << "," << y;
        }
}

TEST(DrawPicture, HonoursTheSourceMaskAndLeavesTheDestinationMask) {
    auto src = Source(6, 6);
    auto dst = MakePicture(6, 6, [](int, int) { return Color::RGB(0, 100, 50); });
    auto dstMask = dst->Mask();
    // A grey of 77 is unlike anything drawn here, so a write to the destination's mask would be
    // noticed.
    dstMask->Graphics()->ForeColor(Color::RGB(77, 77, 77));
    dstMask->Graphics()->FillRect(0, 0, 6, 6);
    dst->Graphics()->DrawPicture(src, 0, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The mask holds transparency while Blend wants opacity, hence the inversion.
            int a = 255 - MaskGrey(src, x, y);
            Color s = At(src, x, y);
            ASSERT_EQ(At(dst, x, y), Color::RGB(Blend(s.Red(), 0, a), Blend(s.Green(), 100, a), Blend(s.Blue(), 50, a)))
                << x << "," << y;
            ASSERT_EQ(MaskGrey(dst, x, y), 77);
        }
}

// With CopyPixels on, the source's mask is ignored and the colours hidden under transparent pixels
// arrive unblended.
TEST(DrawPicture, CopyPixelsTakesMaskedOutPixelsToo) {
    auto src = Source(5, 4);
    auto dst = NewPicture(5, 4, 32);
    dst->Graphics()->CopyPixels(true);
    EXPECT_TRUE(dst->Graphics()->CopyPixels());
    dst->Graphics()->DrawPicture(src, 0, 0);
    auto plain = MakePicture(5, 4, [&](int x, int y) { return At(src, x, y); });
    EXPECT_EQ(ComparePictures(dst, plain), "");
}

// Source-rectangle cuts: exact copies, clipped at every edge of source and destination.
struct CutCase {
    // The destination corner, the source corner and one size used for both, so no case scales.
    int dx, dy, sx, sy, w, h;
};

class DrawPictureCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(DrawPictureCut, CopiesExactlyTheSourceRectangle) {
    const CutCase& c = GetParam();
    auto src = MakePicture(10, 8, [](int x, int y) { return Color::RGB(x * 25, y * 30, x ^ y); });
    auto dst = NewPicture(12, 9, 32);
    dst->Graphics()->DrawPicture(src, c.dx, c.dy, c.w, c.h, c.sx, c.sy, c.w, c.h);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // Maps a destination pixel back to its source pixel. In the case {2, 2, -3, -2, 6, 6}
            // pixel (2, 2) maps to (-3, -2) and stays white; the first one drawn is (5, 4), which
            // maps to (0, 0).
            int u = x - c.dx + c.sx, v = y - c.dy + c.sy;
            bool drawn = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h && u >= 0 && u < 10 && v >= 0 &&
                         v < 8;
            ASSERT_EQ(At(dst, x, y), drawn ? At(src, u, v) : kWhite) << x << "," << y;
        }
}

// The later cases run over the source's far edge, start before its origin, or miss the source or
// destination entirely. The last two must draw nothing.
INSTANTIATE_TEST_SUITE_P(Rectangles, DrawPictureCut,
                         ::testing::Values(CutCase{0, 0, 0, 0, 10, 8}, CutCase{1, 2, 3, 1, 4, 5},
                                           CutCase{-2, -3, 0, 0, 10, 8}, CutCase{8, 6, 0, 0, 10, 8},
                                           CutCase{0, 0, 7, 5, 6, 6}, CutCase{2, 2, -3, -2, 6, 6},
                                           CutCase{0, 0, 20, 20, 4, 4}, CutCase{50, 50, 0, 0, 4, 4}));

TEST(DrawPicture, ScalingDownAveragesAndUpRepeats) {
    // 2 x 2 blocks of one colour each shrink to one pixel of that colour, and grow back.
    Color blocks[2][2] = {{Color::RGB(255, 0, 0), Color::RGB(0, 255, 0)}, {Color::RGB(0, 0, 255), Color::RGB(9, 99, 199)}};
    auto big = MakePicture(4, 4, [&](int x, int y) { return blocks[y / 2][x / 2]; });
    auto small = NewPicture(2, 2, 32);
    small->Graphics()->DrawPicture(big, 0, 0, 2, 2, 0, 0, 4, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(At(small, x, y), blocks[y][x]);
    auto again = NewPicture(4, 4, 32);
    again->Graphics()->DrawPicture(small, 0, 0, 4, 4, 0, 0, 2, 2);
    EXPECT_EQ(ComparePictures(again, big), "");

    auto mixed = MakePicture(2, 1, [](int x, int) { return x ? Color::RGB(200, 100, 0) : Color::RGB(0, 0, 100); });
    auto one = NewPicture(1, 1, 32);
    one->Graphics()->DrawPicture(mixed, 0, 0, 1, 1, 0, 0, 2, 1);
    // The mean of (0, 0, 100) and (200, 100, 0).
    EXPECT_EQ(At(one, 0, 0), Color::RGB(100, 50, 50));
}

TEST(DrawPicture, ScaledThumbnailKeepsTransparencyAndDoesNotBleedHiddenColour) {
    // Left half opaque blue, right half transparent red: the thumbnail's right half shows the
    // white background, not a pink mix.
    auto src = MakePicture(
        32, 32, [](int x, int) { return x < 16 ? Color::RGB(0, 0, 255) : kRed; }, [](int x, int) { return x < 16 ? 255 : 0; });
    // At half size each pixel covers a 2 x 2 block, and the edge at column 16 falls between
    // blocks, so exact colours can be demanded.
    auto thumb = NewPicture(16, 16, 32);
    thumb->Graphics()->DrawPicture(src, 0, 0, 16, 16, 0, 0, 32, 32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At(thumb, x, y), x < 8 ? Color::RGB(0, 0, 255) : kWhite) << x << "," << y;
}

// Each thumbnail row stands for 10,000 sheet rows, so the colour change at 20,000 falls exactly
// between rows 1 and 2.
TEST(DrawPicture, ThumbnailOfATallSheet) {
    auto sheet = MakePicture(8, 40000, [](int, int y) { return y < 20000 ? kRed : Color::RGB(0, 0, 255); });
    auto thumb = NewPicture(4, 4, 32);
    thumb->Graphics()->DrawPicture(sheet, 0, 0, 4, 4, 0, 0, 8, 40000);
    EXPECT_EQ(At(thumb, 0, 0), kRed);
    EXPECT_EQ(At(thumb, 3, 1), kRed);
    EXPECT_EQ(At(thumb, 0, 2), Color::RGB(0, 0, 255));
    EXPECT_EQ(At(thumb, 3, 3), Color::RGB(0, 0, 255));
}

TEST(DrawPicture, UnscaledWorksBeyondThePainterLimit) {
    auto icon = testsupport::MakeIcon(16, 16, 3);
    auto sheet = NewPicture(32, 50000, 32);
    ASSERT_TRUE(sheet);
    // The second icon covers rows 32760 to 32775 and so straddles 32767; the third ends on the
    // sheet's last row.
    for (int y : {0, 32760, 49984}) sheet->Graphics()->DrawPicture(icon, 0, y);
    auto back = NewPicture(16, 16, 32);
    back->Graphics()->CopyPixels(true);
    back->Graphics()->DrawPicture(sheet, 0, 0, 16, 16, 0, 32760, 16, 16);
    auto expected = NewPicture(16, 16, 32);
    // The icon is blended onto white here just as it was on the sheet, so the two results must
    // agree.
    expected->Graphics()->DrawPicture(icon, 0, 0);
    EXPECT_EQ(ComparePictures(back, expected), "");
    EXPECT_EQ(At(sheet, 8, 49984 + 8), At(icon, 8, 8));
}

TEST(DrawPicture, OntoItselfOverlappingCopiesTheOriginal) {
    auto p = MakePicture(10, 10, [](int x, int y) { return Color::RGB(x * 20, y * 20, 0); });
    // A separate copy, because the picture is about to overwrite its own source.
    auto before = MakePicture(10, 10, [&](int x, int y) { return At(p, x, y); });
    // Destination row 6 takes source row 3, which is itself overwritten by row 0; a plain top-down
    // copy would pick up the new pixels.
    p->Graphics()->DrawPicture(p, 2, 3, 6, 6, 0, 0, 6, 6);
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 8; ++x) ASSERT_EQ(At(p, x, y), At(before, x - 2, y - 3)) << x << "," << y;
    p->Graphics()->DrawPicture(p, 0, 0, 5, 5, 0, 0, 10, 10);
    EXPECT_NO_FATAL_FAILURE(At(p, 0, 0));
}

TEST(DrawPicture, NilPictureRaises) {
    auto p = NewPicture(4, 4, 32);
    EXPECT_THROW(p->Graphics()->DrawPicture(nullptr, 0, 0), NilObjectException);
}

TEST(Shapes, FillRectDrawRectAndLines) {
    auto p = NewPicture(12, 12, 32);
    Graphics* g = p->Graphics();
    g->ForeColor(kRed);
    EXPECT_EQ(g->ForeColor(), kRed);
    g->FillRect(2, 2, 3, 4);
    // Three columns by four rows, from (2, 2) to (4, 5) inclusive.
    EXPECT_EQ(Count(p, kRed), 12);
    EXPECT_EQ(At(p, 2, 2), kRed);
    EXPECT_EQ(At(p, 4, 5), kRed);
    EXPECT_EQ(At(p, 5, 5), kWhite);
    // Neither a rectangle wholly outside nor one of zero width may colour a pixel.
    g->FillRect(-100, -100, 10, 10);
    g->FillRect(5, 5, 0, 3);
    EXPECT_EQ(Count(p, kRed), 12);

    auto q = NewPicture(12, 12, 32);
    q->Graphics()->ForeColor(kRed);
    q->Graphics()->DrawRect(1, 1, 10, 8);
    // Two rows of 10 and, without the corners, two columns of 6.
    EXPECT_EQ(Count(q, kRed), 2 * 10 + 2 * 6);
    EXPECT_EQ(At(q, 1, 1), kRed);
    EXPECT_EQ(At(q, 10, 8), kRed);
    EXPECT_EQ(At(q, 2, 2), kWhite);

    // The plot's frame: both ends of each line included.
    auto f = NewPicture(6, 5, 32);
    Graphics* fg = f->Graphics();
    fg->ForeColor(Color::RGB(127, 127, 127));
    fg->PenWidth(1);
    fg->PenHeight(1);
    fg->DrawLine(0, 0, 5, 0);
    fg->DrawLine(5, 0, 5, 4);
    fg->DrawLine(5, 4, 0, 4);
    fg->DrawLine(0, 4, 0, 0);
    // The four lines share their corners: two rows of 6 and two columns of 3 make 18 pixels.
    EXPECT_EQ(Count(f, Color::RGB(127, 127, 127)), 2 * 6 + 2 * 3);
    EXPECT_EQ(At(f, 1, 1), kWhite);

    auto d = NewPicture(5, 5, 32);
    d->Graphics()->ForeColor(kRed);
    d->Graphics()->DrawLine(0, 0, 4, 4);
    EXPECT_EQ(Count(d, kRed), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(d, i, i), kRed);
    // Clipping has to come before the drawing, as stepping along this line would take two billion
    // steps.
    d->Graphics()->DrawLine(-1000000000, 2, 1000000000, 2);
    EXPECT_EQ(At(d, 0, 2), kRed);
    EXPECT_EQ(At(d, 4, 2), kRed);

    auto w = NewPicture(6, 6, 32);
    w->Graphics()->ForeColor(kRed);
    w->Graphics()->PenWidth(2);
    w->Graphics()->PenHeight(3);
    w->Graphics()->DrawLine(1, 1, 1, 1);
    // A line of a single point leaves one print of the pen, 2 x 3 pixels.
    EXPECT_EQ(Count(w, kRed), 6);
}

TEST(Shapes, WorkOnRowsBeyondThePainterLimit) {
    auto p = NewPicture(20, 40000, 32);
    Graphics* g = p->Graphics();
    g->ForeColor(kRed);
    g->FillRect(0, 39990, 20, 10);
    EXPECT_EQ(At(p, 19, 39999), kRed);
    g->DrawLine(5, 30000, 5, 39999);
    EXPECT_EQ(At(p, 5, 35000), kRed);
    g->ForeColor(Color::RGB(0, 0, 0));
    g->TextSize(12);
    // The y coordinate is the baseline, so the rows searched below start 20 above it.
    g->DrawString("Wj", 2, 39000);
    // The red line through column 5 crosses these rows too, but its red component is 255, so only
    // the black text counts as dark.
    int dark = 0;
    for (int y = 38980; y < 39010; ++y)
        for (int x = 0; x < 20; ++x) dark += At(p, x, y).Red() < 128;
    EXPECT_GT(dark, 5);
}

TEST(Text, StringWidthGrowsWithTextAndStyle) {
    auto p = NewPicture(200, 40, 32);
    Graphics* g = p->Graphics();
    g->TextFont("System");
    g->TextSize(12);
    int narrow = g->StringWidth("?");
    EXPECT_GT(narrow, 0);
    // Six characters are compared with five widths to leave room for rounding.
    EXPECT_GT(g->StringWidth("??????"), narrow * 5);
    EXPECT_EQ(g->StringWidth(""), 0);
    g->TextSize(24);
    EXPECT_GT(g->StringWidth("?"), narrow);

    g->ForeColor(Color::RGB(0, 0, 0));
    g->Bold(true);
    g->DrawString("?", 10, 30);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) dark += At(p, x, y).Red() < 128;
    EXPECT_GT(dark, 5);
    // Text goes above the baseline, not below the descent.
    for (int x = 0; x < 200; ++x) EXPECT_EQ(At(p, x, 39), kWhite);
}

} // namespace
