// Lines of the plain canvas: GDI's end-pixel rule, the cosmetic patterns with both background
// modes, wide geometric pens and lines that reach far outside the bitmap.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/raster_canvas.h"
#include "pixel_picture.h"

namespace {

// The expected text uses one character a pixel: '#' for the pen, 'r' for the red background colour
// and '.' for untouched white.
struct PenPatternCase {
    PenStyle style;
    BackgroundMode mode;
    const char* expected;  // pixels 0..31 of row 1 after a line from (0, 1) to (30, 1)
};

class PenPattern : public ::testing::TestWithParam<PenPatternCase> {};

TEST_P(PenPattern, LineShowsTheStylesPixelPattern) {
    const PenPatternCase& c = GetParam();
    Bitmap bitmap(32, 3);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, c.style});
    canvas.setBackgroundMode(c.mode);
    // Set in both modes, so the transparent cases also show that the background colour stays out
    // of the gaps.
    canvas.setBackgroundColour(Red);
    canvas.moveTo(0, 1);
    canvas.lineTo(30, 1);
    EXPECT_EQ(row(bitmap, 1, 0, 32), c.expected);
    const std::string expected = c.expected;
    // Counts the painted pixels of the whole bitmap against those expected in row 1, so a stray
    // pixel in row 0 or 2 fails as well.
    EXPECT_EQ(countNot(bitmap, ColourWhite), static_cast<int>(expected.size() - std::count(expected.begin(), expected.end(), '.')));
}

// The line paints 30 pixels, 0 to 29. Dot is three on and three off, so it fits five times.
// DashDot is 9 on, 6 off, 3 on, 6 off, 24 in all, which leaves six pixels of the next dash at the
// end. A clear pen paints nothing, not even opaque gaps.
INSTANTIATE_TEST_SUITE_P(
    Styles, PenPattern,
    ::testing::Values(
        PenPatternCase{PenStyle::Solid, BackgroundMode::Transparent, "##############################.."},
        PenPatternCase{PenStyle::Dot, BackgroundMode::Transparent, "###...###...###...###...###....."},
        PenPatternCase{PenStyle::Dot, BackgroundMode::Opaque, "###rrr###rrr###rrr###rrr###rrr.."},
        PenPatternCase{PenStyle::DashDot, BackgroundMode::Transparent, "#########......###......######.."},
        PenPatternCase{PenStyle::DashDot, BackgroundMode::Opaque, "#########rrrrrr###rrrrrr######.."},
        PenPatternCase{PenStyle::Clear, BackgroundMode::Opaque, "................................"}));

// Every case spans six steps along its longer axis and so paints six pixels, diagonals included:
// from 2 to 8 these are 2 to 7.
TEST(LineTo, LeavesOutItsLastPixelInEveryDirection) {
    struct Case {
        PixelPoint from, to, lastDrawn;
    };
    const Case cases[] = {
        {{2, 2}, {8, 2}, {7, 2}},  {{8, 2}, {2, 2}, {3, 2}},  {{2, 2}, {2, 8}, {2, 7}},
        {{2, 8}, {2, 2}, {2, 3}},  {{2, 2}, {8, 8}, {7, 7}},  {{8, 8}, {2, 2}, {3, 3}},
        {{2, 8}, {8, 2}, {7, 3}},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(11, 11);
        RasterCanvas canvas(bitmap);
        canvas.moveTo(c.from.x, c.from.y);
        canvas.lineTo(c.to.x, c.to.y);
        EXPECT_EQ(bitmap.pixel(c.from.x, c.from.y), ColourBlack);
        EXPECT_EQ(bitmap.pixel(c.lastDrawn.x, c.lastDrawn.y), ColourBlack);
        EXPECT_EQ(bitmap.pixel(c.to.x, c.to.y), ColourWhite) << "end pixel drawn for " << c.to.x << "," << c.to.y;
        // The position moves to the end although that pixel was not painted, so a line joined on
        // there starts by painting it.
        EXPECT_EQ(canvas.penPosition(), c.to);
        EXPECT_EQ(countNot(bitmap, ColourWhite), 6);
    }
}

// The only pixel is both start and excluded end.
TEST(LineTo, ZeroLengthDrawsNothing) {
    Bitmap bitmap(5, 5);
    RasterCanvas canvas(bitmap);
    canvas.moveTo(2, 2);
    canvas.lineTo(2, 2);
    EXPECT_EQ(countNot(bitmap, ColourWhite), 0);
}

// In row 0 the second line starts at step 4 of the six-step pattern: two more gap pixels, then two
// set ones. In row 1 the moveTo goes to where the pen already is, yet the pattern still starts
// again, giving "###." twice.
TEST(LineTo, PatternRunsOnAcrossJoinedLinesAndRestartsAtMoveTo) {
    Bitmap bitmap(10, 2);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, PenStyle::Dot});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.moveTo(0, 0);
    canvas.lineTo(4, 0);
    canvas.lineTo(8, 0);
    canvas.moveTo(0, 1);
    canvas.lineTo(4, 1);
    canvas.moveTo(4, 1);
    canvas.lineTo(8, 1);
    EXPECT_EQ(picture(bitmap, 0, 0, 10, 2), "###...##..\n###.###...\n");
}

// The corner (5, 1) is painted because the next segment starts there; only (5, 4) is left out. The
// polyline neither starts from the pen position nor moves it.
TEST(Polyline, LeavesOutOnlyTheVeryLastPixelAndKeepsThePosition) {
    Bitmap bitmap(8, 6);
    RasterCanvas canvas(bitmap);
    canvas.moveTo(7, 5);
    canvas.polyline({{1, 1}, {5, 1}, {5, 4}});
    EXPECT_EQ(picture(bitmap, 0, 0, 8, 6),
              "........\n"
              ".#####..\n"
              ".....#..\n"
              ".....#..\n"
              "........\n"
              "........\n");
    EXPECT_EQ(canvas.penPosition(), (PixelPoint{7, 5}));
}

// A wide line does paint its end pixel and goes beyond it: with width 3, from 5 to 15, it covers
// columns 4 to 16 and rows 4 to 6.
TEST(WidePen, HasRoundEndsReachingHalfItsWidthBeyondTheEnds) {
    Bitmap bitmap(22, 11);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 3, PenStyle::Solid});
    canvas.moveTo(5, 5);
    canvas.lineTo(15, 5);
    EXPECT_EQ(picture(bitmap, 2, 2, 19, 9),
              ".................\n"
              ".................\n"
              "..#############..\n"
              "..#############..\n"
              "..#############..\n"
              ".................\n"
              ".................\n");
    // Painted over the black line. Width 5 reaches two pixels out, columns 3 to 17 on the middle
    // row, but only 4 to 16 on row 3, where the round ends curve in.
    canvas.setPen({Red, 5, PenStyle::Dot});  // wide pens draw solid whatever the style
    canvas.moveTo(5, 5);
    canvas.lineTo(15, 5);
    EXPECT_EQ(row(bitmap, 5, 2, 19), ".rrrrrrrrrrrrrrr.");
    EXPECT_EQ(row(bitmap, 3, 2, 19), "..rrrrrrrrrrrrr..");
    EXPECT_EQ(row(bitmap, 2, 2, 19), ".................");
}

TEST(LineTo, FarOffTheBitmapKeepsTheVisiblePixelsOfTheSameLine) {
    // A line whose ends lie a million pixels away draws the pixels the full line would have.
    Bitmap far(40, 40), near(40, 40);
    RasterCanvas farCanvas(far), nearCanvas(near);
    farCanvas.moveTo(-1000000, 20);
    farCanvas.lineTo(1000000, 20);
    EXPECT_EQ(row(far, 20, 0, 40), std::string(40, '#'));
    farCanvas.moveTo(-999999, -999999);
    farCanvas.lineTo(999999, 999999);
    // The reference has to repeat both far lines, the diagonal and row 20, because the bitmaps are
    // compared whole. The comparison also has to come before row 5 is painted in far alone.
    nearCanvas.moveTo(0, 0);
    nearCanvas.lineTo(40, 40);
    nearCanvas.moveTo(0, 20);
    nearCanvas.lineTo(40, 20);
    EXPECT_EQ(picture(far, 0, 0, 40, 40), picture(near, 0, 0, 40, 40));
    // Ends at the int limits are cut first and never overflow.
    farCanvas.moveTo(-2147483647, 5);
    // The ends are 4294967294 apart, more than an int can hold, so their difference cannot be
    // taken in int.
    farCanvas.lineTo(2147483647, 5);
    EXPECT_EQ(row(far, 5, 0, 40), std::string(40, '#'));
}

// Points just past an edge are the telling ones: x = 4 is one beyond a row of four, and an
// unchecked write there could land in the next row.
TEST(SetPixel, SetsOnePixelAndIgnoresPointsOutside) {
    Bitmap bitmap(4, 4);
    RasterCanvas canvas(bitmap);
    canvas.setPixel(1, 2, Blue);
    canvas.setPixel(-1, 2, Blue);
    canvas.setPixel(4, 0, Blue);
    EXPECT_EQ(picture(bitmap, 0, 0, 4, 4), "....\n....\n.b..\n....\n");
}

}  // namespace
