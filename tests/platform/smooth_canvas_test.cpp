// The smooth path: stipple patterns as dash lists, antialiased primitives drawn into the same
// bitmap as the plain canvas without disturbing what it drew, points, loops and the viewport.
#include <gtest/gtest.h>

#include "platform/raster_canvas.h"
#include "platform/smooth_canvas.h"
#include "pixel_picture.h"

namespace {

TEST(Stipple, BecomesADashListStartingWithBitZero) {
    struct Case {
        int factor;
        std::uint16_t pattern;
        double width;
        std::vector<double> dashes;
        double offset;
    };
    const Case cases[] = {
        {1, 0x0F0F, 1.0, {4, 4, 4, 4}, 0.0},   // dotted style
        {2, 0x0FC3, 1.0, {4, 8, 12, 8}, 0.0},  // dash-dot style: bits 11, 0000, 111111, 0000
        {1, 0x00FF, 2.0, {4, 4}, 0.0},         // lengths count in pen widths
        {1, 0xFF00, 1.0, {8, 8}, 8.0},         // starting off: the list starts at bit 8
        {1, 0xFFFF, 1.0, {}, 0.0},             // solid
    };
    for (const Case& c : cases) {
        double offset = -1.0;
        EXPECT_EQ(SmoothCanvas::stippleDashes(c.factor, c.pattern, c.width, offset), c.dashes) << std::hex << c.pattern;
        EXPECT_EQ(offset, c.offset) << std::hex << c.pattern;
    }
}

bool isShadeOf(Colour c, Colour over, Colour ink) {
    // Between `over` and `ink` on every channel.
    for (int shift : {0, 8, 16}) {
        const int v = static_cast<int>((c >> shift) & 0xFF), a = static_cast<int>((over >> shift) & 0xFF),
                  b = static_cast<int>((ink >> shift) & 0xFF);
        if (v < std::min(a, b) || v > std::max(a, b))
            return false;
    }
    return true;
}

TEST(SmoothCanvas, DrawsOverPlainPixelsWithoutDisturbingTheRest) {
    Bitmap back(40, 40);
    RasterCanvas plain(back, CanvasKind::Back);
    SmoothCanvas smooth(back);
    plain.setBrush({Red, BrushStyle::Solid});
    plain.patBlt(0, 0, 40, 20);
    plain.setFont({"Arial", 10});
    plain.setBackgroundMode(BackgroundMode::Transparent);
    plain.textOut(2, 24, "T");
    const int textInk = countNot(back, ColourWhite) - 40 * 20;

    smooth.setColour(ColourBlack);
    smooth.setLineWidth(1.0);
    smooth.begin(SmoothPrimitive::Lines);
    smooth.vertex(5, 2);
    smooth.vertex(35, 17);
    smooth.end();
    // Then plain drawing goes on in the same picture.
    plain.setPixel(39, 39, Blue);

    int partial = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const Colour c = back.pixel(x, y);
            ASSERT_TRUE(isShadeOf(c, Red, ColourBlack)) << x << "," << y;
            partial += (c != Red && c != ColourBlack) ? 1 : 0;
        }
    EXPECT_GT(partial, 10);                    // antialiased edges, blended over the fill
    EXPECT_EQ(back.pixel(2, 15), Red);         // far from the line
    EXPECT_EQ(back.pixel(38, 3), Red);
    EXPECT_NE(back.pixel(20, 9), Red);         // on the line: (20, 9.5)
    EXPECT_EQ(countNot(back, ColourWhite) - 40 * 20, textInk + 1);  // the text and the blue pixel
}

TEST(SmoothCanvas, PointsAreDiscsOfThePointSizeCentredOnThePixel) {
    Bitmap b(30, 30);
    SmoothCanvas smooth(b);
    smooth.setColour(Blue);
    smooth.setPointSize(6);
    smooth.begin(SmoothPrimitive::Points);
    smooth.vertex(10, 10);
    smooth.vertex(20, 20);
    smooth.end();
    for (PixelPoint p : {PixelPoint{10, 10}, PixelPoint{20, 20}}) {
        EXPECT_EQ(b.pixel(p.x, p.y), Blue);
        EXPECT_EQ(b.pixel(p.x + 2, p.y), Blue);
        EXPECT_EQ(b.pixel(p.x - 2, p.y), Blue);  // symmetric about the pixel
        EXPECT_EQ(b.pixel(p.x + 4, p.y), ColourWhite);
        EXPECT_EQ(b.pixel(p.x, p.y - 4), ColourWhite);
    }
    smooth.setPointSize(2);
    EXPECT_EQ(smooth.pointSize(), 2.0);
}

TEST(SmoothCanvas, StippledLineShowsItsRunsAndWidthIsReadBack) {
    Bitmap b(60, 9);
    SmoothCanvas smooth(b);
    smooth.setLineWidth(3);
    EXPECT_EQ(smooth.lineWidth(), 3.0);
    smooth.setLineWidth(1);
    smooth.setLineStipple(1, 0x0F0F);
    smooth.setLineStippleEnabled(true);
    smooth.begin(SmoothPrimitive::LineStrip);
    smooth.vertex(10, 4);
    smooth.vertex(50, 4);
    smooth.end();
    // The line runs from the centre of pixel 10: on over 10.5..14.5, off over 14.5..18.5, ...
    EXPECT_EQ(b.pixel(12, 4), ColourBlack);
    EXPECT_EQ(b.pixel(16, 4), ColourWhite);
    EXPECT_EQ(b.pixel(20, 4), ColourBlack);
    EXPECT_EQ(b.pixel(24, 4), ColourWhite);
    EXPECT_EQ(b.pixel(20, 3), ColourWhite);  // a horizontal line at a pixel centre stays in its row
    EXPECT_EQ(b.pixel(20, 5), ColourWhite);
}

TEST(SmoothCanvas, LoopClosesAndLinesPairTheirVertices) {
    Bitmap loop(30, 30), lines(30, 30);
    SmoothCanvas loopCanvas(loop), linesCanvas(lines);
    for (SmoothCanvas* s : {&loopCanvas, &linesCanvas})
        s->setBlending(false);  // aliased: exact pixels to compare
    loopCanvas.begin(SmoothPrimitive::LineLoop);
    linesCanvas.begin(SmoothPrimitive::Lines);
    for (SmoothCanvas* s : {&loopCanvas, &linesCanvas}) {
        s->vertex(5, 5);
        s->vertex(25, 5);
        s->vertex(25, 25);
    }
    loopCanvas.end();
    linesCanvas.end();
    EXPECT_NE(loop.pixel(15, 15), ColourWhite);   // the closing side from (25, 25) to (5, 5)
    EXPECT_NE(loop.pixel(25, 15), ColourWhite);
    EXPECT_NE(lines.pixel(15, 5), ColourWhite);   // the only pair: (5, 5)-(25, 5)
    EXPECT_EQ(lines.pixel(25, 15), ColourWhite);  // the odd vertex is dropped
    EXPECT_EQ(lines.pixel(15, 15), ColourWhite);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_TRUE(loop.pixel(x, y) == ColourWhite || loop.pixel(x, y) == ColourBlack);
}

TEST(SmoothCanvas, ViewportKeepsDrawingInTheTopLeftArea) {
    Bitmap b(40, 40);
    SmoothCanvas smooth(b);
    smooth.setViewport(20, 30);
    smooth.setLineWidth(5);
    smooth.begin(SmoothPrimitive::LineStrip);
    smooth.vertex(0, 10);
    smooth.vertex(39, 10);
    smooth.vertex(39, 39);
    smooth.end();
    EXPECT_EQ(b.pixel(10, 10), ColourBlack);
    EXPECT_EQ(b.pixel(19, 10), ColourBlack);
    EXPECT_EQ(b.pixel(21, 10), ColourWhite);
    EXPECT_EQ(b.pixel(39, 35), ColourWhite);
}

TEST(SmoothCanvas, VerticesOutsideBeginAndEndAreIgnored) {
    Bitmap b(10, 10);
    SmoothCanvas smooth(b);
    smooth.vertex(1, 1);
    smooth.end();
    smooth.begin(SmoothPrimitive::Points);
    smooth.end();
    EXPECT_EQ(countNot(b, ColourWhite), 0);
}

}  // namespace
