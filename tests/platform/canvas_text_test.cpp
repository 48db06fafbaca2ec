// Texts of the plain canvas: Windows font names mapped to packaged fonts, sizes at 96 pixels per
// inch, top and baseline alignment, the opaque cell, and metrics that add up run by run.
#include <string>

#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/canvas_font.h"
#include "platform/raster_canvas.h"
#include "pixel_picture.h"

namespace {

TEST(FontPixelSize, IsPointsAtTheCanvasResolutionRoundedAsMulDiv) {
    struct Case {
        int points, ppi, pixels;
    };
    const Case cases[] = {{8, 96, 11}, {9, 96, 12}, {10, 96, 13}, {11, 96, 15}, {12, 96, 16},
                          {14, 96, 19}, {10, 600, 83}, {0, 96, 1}, {-5, 96, 1}, {100000, 96, 1333}};
    for (const Case& c : cases)
        EXPECT_EQ(fontPixelSize(c.points, c.ppi), c.pixels) << c.points << " pt at " << c.ppi;
}

TEST(FontHeight, IsMinusTheEmHeightAndFollowsThePrinterResolution) {
    Bitmap bitmap(10, 10);
    RasterCanvas canvas(bitmap);
    canvas.setFont({"Arial", 10});
    EXPECT_EQ(canvas.fontHeight(), -13);
    canvas.setPixelsPerInch(600);
    EXPECT_EQ(canvas.fontHeight(), -83);
}

TEST(FontFamily, WindowsNamesResolveToMetricCompatibleFonts) {
    EXPECT_EQ(resolveFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily("arial "), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(resolveFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(resolveFontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily(""), "Liberation Sans");
    EXPECT_EQ(resolveFontFamily("DejaVu Serif"), "DejaVu Serif");
    // The mapped family is really installed and used.
    const QFont arial = makeQFont({"Arial", 10}, 96);
    EXPECT_EQ(QFontInfo(arial).family(), "Liberation Sans");
    EXPECT_EQ(arial.pixelSize(), 13);
}

// Bounds of the pixels that are not `background`.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink inkOf(const Bitmap& b, Colour background = ColourWhite) {
    Ink ink;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(TextOut, BaselineAlignmentPutsTheBaselineAtY) {
    Bitmap bitmap(60, 60);
    RasterCanvas canvas(bitmap);
    canvas.setFont({"Arial", 14});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextAlign::Baseline);
    canvas.textOut(10, 40, "H");
    const Ink h = inkOf(bitmap);
    EXPECT_EQ(h.bottom, 39);  // a capital without descender ends on the row above the baseline
    EXPECT_GE(h.left, 10);
    EXPECT_NEAR(40 - h.top, 14, 2);  // cap height of Liberation Sans at 19 px
    bitmap.fill(ColourWhite);
    canvas.textOut(10, 40, "g");
    EXPECT_GT(inkOf(bitmap).bottom, 40);  // descenders go below it
}

TEST(TextOut, TopAlignmentIsBaselineAlignmentMovedDownByTheAscent) {
    Bitmap top(80, 40), base(80, 40);
    RasterCanvas topCanvas(top), baseCanvas(base);
    const CanvasFont font{"Times New Roman", 12, Blue, true, true, true, false};
    topCanvas.setFont(font);
    baseCanvas.setFont(font);
    baseCanvas.setTextAlign(TextAlign::Baseline);
    topCanvas.textOut(4, 5, "Wg1");
    baseCanvas.textOut(4, 5 + baseCanvas.fontAscent(), "Wg1");
    EXPECT_EQ(picture(top, 0, 0, 80, 40), picture(base, 0, 0, 80, 40));
    EXPECT_GE(inkOf(top).top, 5);
}

TEST(TextOut, OpaqueBackgroundFillsExactlyTheTextCell) {
    Bitmap bitmap(80, 40);
    RasterCanvas canvas(bitmap);
    canvas.setFont({"Arial", 10, ColourBlack});
    canvas.setBackgroundMode(BackgroundMode::Opaque);
    canvas.setBackgroundColour(Red);
    const TextSize cell = canvas.textExtent("Ab");
    canvas.textOut(5, 6, "Ab");
    const Ink red = inkOf(bitmap);
    EXPECT_EQ(red.left, 5);
    EXPECT_EQ(red.top, 6);
    EXPECT_EQ(red.right, 5 + cell.width - 1);
    EXPECT_EQ(red.bottom, 6 + cell.height - 1);
    EXPECT_EQ(bitmap.pixel(5, 6), Red);  // a corner of the cell, outside the glyphs
    // Transparent text leaves the background as it was.
    bitmap.fill(Green);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.textOut(5, 6, "Ab");
    EXPECT_EQ(bitmap.pixel(5, 6), Green);
    EXPECT_GT(countNot(bitmap, Green), 0);
}

TEST(TextExtent, CellHeightIsAscentPlusDescentAndWidthsAddUp) {
    Bitmap bitmap(10, 10);
    RasterCanvas canvas(bitmap);
    canvas.setFont({"Arial", 10});
    const TextSize wg = canvas.textExtent("Wg");
    EXPECT_EQ(wg.height, canvas.fontAscent() + canvas.fontDescent());
    EXPECT_GE(wg.height, 13);  // at least the em height
    EXPECT_EQ(canvas.textHeight("x"), wg.height);
    EXPECT_EQ(canvas.textExtent("").width, 0);
    EXPECT_EQ(canvas.textExtent("").height, wg.height);
    // No kerning: a text drawn run by run measures the sum of its runs.
    EXPECT_EQ(canvas.textWidth("AVAV"), 2 * canvas.textWidth("A") + 2 * canvas.textWidth("V"));
    const int plain = canvas.textWidth("Distance");
    canvas.setFont({"Arial", 10, ColourBlack, true});
    EXPECT_GT(canvas.textWidth("Distance"), plain);
    canvas.setFont({"Arial", 20});
    EXPECT_GT(canvas.textWidth("Distance"), plain * 3 / 2);
}

}  // namespace
