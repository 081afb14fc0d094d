/*
 * Checks the conversions between a Picture with its mask and a QImage, and drawing through a
 * QPainter wrapped as a Graphics. A picture keeps transparency in a separate grey mask, 0 for
 * opaque and 255 for clear, while Qt keeps it as alpha, so both directions must turn the value
 * round. Results are read back pixel by pixel.
 */
#include "graphics/GraphicsPrivate.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using testsupport::ComparePictures;

TEST(PictureBridge, ToQImageCarriesTheMaskAsStraightAlpha) {
    auto icon = testsupport::MakeIcon(20, 18, 4);
    QImage image = ToQImage(*icon);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x) {
            QRgb p = image.pixel(x, y);
            Color c = icon->RGBSurface()->Pixel(x, y);
            // Grey 0 must give alpha 255 and grey 255 alpha 0. Colours are compared unscaled, so
            // premultiplied output would differ at partly transparent coloured pixels.
            ASSERT_EQ(qAlpha(p), 255 - icon->Mask()->RGBSurface()->Pixel(x, y).Red());
            ASSERT_EQ(Color::RGB(qRed(p), qGreen(p), qBlue(p)), c);
        }
    EXPECT_EQ(ComparePictures(FromQImage(image), icon), "");
    // A deep copy: changing the picture afterwards leaves the image alone.
    icon->RGBSurface()->Pixel(0, 0, Color::RGB(1, 2, 3));
    EXPECT_NE(image.pixel(0, 0) & 0xFFFFFF, 0x010203u);
}

TEST(PictureBridge, FromQImageMakesAMaskOnlyWhereAlphaIsUsed) {
    QImage opaque(8, 8, QImage::Format_ARGB32);
    opaque.fill(qRgba(10, 20, 30, 255));
    auto a = FromQImage(opaque);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->HasMask());
    EXPECT_EQ(a->RGBSurface()->Pixel(7, 7), Color::RGB(10, 20, 30));

    QImage premultiplied(8, 8, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(qRgba(0, 0, 0, 0));
    // The temporary painter ends with this statement, so the drawing is finished before the
    // conversion. Columns 0 to 3 become opaque red and 4 to 7 stay clear.
    QPainter(&premultiplied).fillRect(0, 0, 4, 8, QColor(255, 0, 0));
    auto b = FromQImage(premultiplied);
    ASSERT_TRUE(b && b->HasMask());
    EXPECT_EQ(b->Mask()->RGBSurface()->Pixel(0, 0).Red(), 0);
    EXPECT_EQ(b->Mask()->RGBSurface()->Pixel(7, 0).Red(), 255);
    EXPECT_EQ(b->RGBSurface()->Pixel(0, 0), Color::RGB(255, 0, 0));

    EXPECT_EQ(FromQImage(QImage()), nullptr);
    QImage grey(3, 3, QImage::Format_Grayscale8);
    grey.fill(200);
    EXPECT_EQ(FromQImage(grey)->RGBSurface()->Pixel(1, 1), Color::RGB(200, 200, 200));
}

TEST(PictureBridge, PainterGraphicsDrawsOnAWidgetSurface) {
    QImage surface(30, 20, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        QPainter painter(&surface);
        auto g = MakePainterGraphics(painter, 30, 20);
        EXPECT_EQ(g->Width(), 30);
        EXPECT_EQ(g->Height(), 20);
        g->ForeColor(Color::RGB(0, 0, 255));
        g->FillRect(0, 0, 5, 5);
        g->DrawLine(0, 10, 29, 10);
        // The second function gives opacity, not mask grey: columns 0 and 1 are solid, 2 and 3
        // clear.
        auto icon = testsupport::MakePicture(
            4, 4, [](int, int) { return Color::RGB(255, 0, 0); }, [](int x, int) { return x < 2 ? 255 : 0; });
        g->DrawPicture(icon, 20, 0);
        // Stretching 4 columns to 8 doubles each one, so red covers x = 10 to 13 and the clear
        // part starts at 14.
        g->DrawPicture(icon, 10, 14, 8, 4, 0, 0, 4, 4);
    }
    EXPECT_EQ(surface.pixel(4, 4) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(surface.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(surface.pixel(29, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(surface.pixel(21, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(surface.pixel(22, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(surface.pixel(13, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(surface.pixel(14, 15) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
