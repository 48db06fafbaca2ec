// Boxes, discs, arcs, pies and polygons of the plain canvas, checked as pixels: right and bottom
// exclusive boxes, the smaller fill without a pen, the explicit point discs, arcs taken
// counter-clockwise between radials, and the alternate fill.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/raster_canvas.h"
#include "platform/raster_shapes.h"
#include "pixel_picture.h"

namespace {

void usePenAndBrush(Canvas& canvas, Colour pen, Colour brush) {
    canvas.setPen({pen, 1, PenStyle::Solid});
    canvas.setBrush({brush, BrushStyle::Solid});
}

TEST(Rectangle, ExcludesTheRightColumnAndBottomRow) {
    Bitmap bitmap(9, 8);
    RasterCanvas canvas(bitmap);
    usePenAndBrush(canvas, ColourBlack, Red);
    canvas.rectangle(2, 2, 7, 6);
    EXPECT_EQ(picture(bitmap, 0, 0, 9, 8),
              ".........\n"
              ".........\n"
              "..#####..\n"
              "..#rrr#..\n"
              "..#rrr#..\n"
              "..#####..\n"
              ".........\n"
              ".........\n");
}

TEST(Rectangle, WithoutAPenFillsOnePixelLessEachWay) {
    Bitmap bitmap(9, 8);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, PenStyle::Clear});
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.rectangle(7, 6, 2, 2);  // reversed corners are put in order first
    EXPECT_EQ(picture(bitmap, 0, 0, 9, 8),
              ".........\n"
              ".........\n"
              "..rrrr...\n"
              "..rrrr...\n"
              "..rrrr...\n"
              ".........\n"
              ".........\n"
              ".........\n");
}

TEST(Rectangle, ClearBrushLeavesTheInsideAndBrokenPenKeepsItsPattern) {
    Bitmap bitmap(12, 5);
    bitmap.fill(Green);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, PenStyle::Dot});
    canvas.setBrush({Red, BrushStyle::Clear});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.rectangle(0, 0, 12, 4);
    EXPECT_EQ(row(bitmap, 0, 0, 12), "###ggg###ggg");
    EXPECT_EQ(row(bitmap, 2, 0, 12), "#gggggggggg#");
}

TEST(PatBlt, FillsExactlyTheGivenPixelsWithTheBrush) {
    Bitmap bitmap(6, 5);
    RasterCanvas canvas(bitmap);
    canvas.setBrush({Blue, BrushStyle::Solid});
    canvas.patBlt(1, 1, 3, 2);
    canvas.fillRect(4, 3, 6, 5);
    canvas.setBrush({Red, BrushStyle::Clear});
    canvas.patBlt(0, 0, 6, 5);  // a clear brush paints nothing
    EXPECT_EQ(picture(bitmap, 0, 0, 6, 5), "......\n.bbb..\n.bbb..\n....bb\n....bb\n");
}

TEST(Ellipse, StaysInsideItsExclusiveBoxAndIsSymmetric) {
    for (int size : {4, 9, 10, 15, 40}) {
        Bitmap bitmap(size + 4, size + 4);
        RasterCanvas canvas(bitmap);
        usePenAndBrush(canvas, ColourBlack, Red);
        canvas.ellipse(2, 2, 2 + size, 2 + size);
        const std::string all = picture(bitmap, 0, 0, size + 4, size + 4);
        // Nothing outside columns and rows 2 .. size+1; the extremes are reached.
        EXPECT_EQ(picture(bitmap, 0, 0, 2, size + 4), picture(Bitmap(2, size + 4), 0, 0, 2, size + 4)) << all;
        EXPECT_EQ(picture(bitmap, size + 2, 0, size + 4, size + 4), picture(Bitmap(2, size + 4), 0, 0, 2, size + 4)) << all;
        EXPECT_EQ(row(bitmap, size + 2, 0, size + 4), std::string(size + 4, '.')) << all;
        EXPECT_EQ(row(bitmap, 1, 0, size + 4), std::string(size + 4, '.')) << all;
        EXPECT_NE(row(bitmap, 2, 0, size + 4).find('#'), std::string::npos) << all;
        EXPECT_NE(row(bitmap, size + 1, 0, size + 4).find('#'), std::string::npos) << all;
        EXPECT_EQ(bitmap.pixel(2, 2 + size / 2), ColourBlack) << all;
        EXPECT_EQ(bitmap.pixel(size + 1, 2 + size / 2), ColourBlack) << all;
        for (int y = 0; y < size + 4; ++y)
            for (int x = 0; x < size + 4; ++x) {
                ASSERT_EQ(bitmap.pixel(x, y), bitmap.pixel(size + 3 - x, y)) << all;
                ASSERT_EQ(bitmap.pixel(x, y), bitmap.pixel(x, size + 3 - y)) << all;
                ASSERT_EQ(bitmap.pixel(x, y), bitmap.pixel(y, x)) << all;
            }
    }
}

// The 3x3, 5x5 and 7x7 discs of the point styles, with a character for each kind of cell.
std::string maskPicture(int size, char outline, char inside, char outside = '.') {
    const char* const* mask = smallDiscMask(size);
    std::string s;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            s += mask[y][x] == 'o' ? outline : mask[y][x] == 'i' ? inside : outside;
        s += '\n';
    }
    return s;
}

TEST(PointDisc, MasksAreTheClassicSmallEllipses) {
    EXPECT_EQ(maskPicture(3, 'o', 'i'), ".o.\noio\n.o.\n");
    EXPECT_EQ(maskPicture(5, 'o', 'i'), ".ooo.\noiiio\noiiio\noiiio\n.ooo.\n");
    EXPECT_EQ(maskPicture(7, 'o', 'i'),
              "..ooo..\n.oiiio.\noiiiiio\noiiiiio\noiiiiio\n.oiiio.\n..ooo..\n");
    EXPECT_EQ(smallDiscMask(9), nullptr);
}

TEST(PointDisc, EllipseOfEachPointSizeDrawsItsMask) {
    for (int half : {1, 2, 3}) {
        const int size = 2 * half + 1;
        const int px = 5, py = 6;
        {
            Bitmap bitmap(12, 12);
            RasterCanvas canvas(bitmap);
            usePenAndBrush(canvas, ColourBlack, Red);
            canvas.ellipse(px - half, py - half, px + half + 1, py + half + 1);
            EXPECT_EQ(picture(bitmap, px - half, py - half, px + half + 1, py + half + 1), maskPicture(size, '#', 'r'));
            const std::string shape = maskPicture(size, 'o', 'i');
            EXPECT_EQ(countNot(bitmap, ColourWhite), static_cast<int>(std::count(shape.begin(), shape.end(), 'o') +
                                                                     std::count(shape.begin(), shape.end(), 'i')));
        }
        {
            // The hollow disc: the inside in the document background.
            Bitmap bitmap(12, 12, Green);
            RasterCanvas canvas(bitmap);
            usePenAndBrush(canvas, Blue, ColourWhite);
            canvas.ellipse(px - half, py - half, px + half + 1, py + half + 1);
            EXPECT_EQ(picture(bitmap, px - half, py - half, px + half + 1, py + half + 1), maskPicture(size, 'b', '.', 'g'));
        }
        {
            // A fill without a pen one pixel larger each way covers the same disc.
            Bitmap bitmap(12, 12);
            RasterCanvas canvas(bitmap);
            canvas.setPen({ColourBlack, 1, PenStyle::Clear});
            canvas.setBrush({Red, BrushStyle::Solid});
            canvas.ellipse(px - half, py - half, px + half + 2, py + half + 2);
            EXPECT_EQ(picture(bitmap, px - half, py - half, px + half + 1, py + half + 1), maskPicture(size, 'r', 'r'));
            EXPECT_EQ(row(bitmap, py + half + 1, 0, 12), std::string(12, '.'));
        }
    }
}

TEST(Ellipse, WithoutAPenFillsTheSameDiscAsTheOutlineOfTheSmallerBox) {
    // drawCircle fills (cx-m, cy-m, cx+m+2, cy+m+2) without a pen and outlines (.., cx+m+1, cy+m+1).
    Bitmap filled(40, 40), outlined(40, 40);
    RasterCanvas fill(filled), outline(outlined);
    fill.setPen({ColourBlack, 1, PenStyle::Clear});
    fill.setBrush({ColourBlack, BrushStyle::Solid});
    fill.ellipse(20 - 12, 20 - 12, 20 + 12 + 2, 20 + 12 + 2);
    usePenAndBrush(outline, ColourBlack, ColourBlack);
    outline.ellipse(20 - 12, 20 - 12, 20 + 12 + 1, 20 + 12 + 1);
    EXPECT_EQ(picture(filled, 0, 0, 40, 40), picture(outlined, 0, 0, 40, 40));
}

TEST(Ellipse, WidePenPaintsABandCentredOnTheThinOutline) {
    Bitmap bitmap(40, 40);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 3, PenStyle::Solid});
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.ellipse(10, 10, 31, 31);  // centre (20, 20), radius 10
    EXPECT_EQ(row(bitmap, 20, 7, 34), "..###rrrrrrrrrrrrrrrrr###..");
    EXPECT_EQ(bitmap.pixel(20, 8), ColourWhite);
    EXPECT_EQ(bitmap.pixel(20, 9), ColourBlack);
    EXPECT_EQ(bitmap.pixel(20, 11), ColourBlack);
    EXPECT_EQ(bitmap.pixel(20, 12), Red);
}

TEST(Ellipse, DottedOutlineKeepsEveryOtherRunOfTheSolidOne) {
    Bitmap solid(50, 50), dotted(50, 50);
    RasterCanvas solidCanvas(solid), dottedCanvas(dotted);
    for (RasterCanvas* c : {&solidCanvas, &dottedCanvas}) {
        c->setBrush({ColourWhite, BrushStyle::Clear});
        c->setBackgroundMode(BackgroundMode::Transparent);
    }
    dottedCanvas.setPenStyle(PenStyle::Dot);
    solidCanvas.ellipse(2, 2, 47, 47);
    dottedCanvas.ellipse(2, 2, 47, 47);
    const int all = countNot(solid, ColourWhite), on = countNot(dotted, ColourWhite);
    EXPECT_NEAR(on, all / 2, 3);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (dotted.pixel(x, y) != ColourWhite) {
                ASSERT_EQ(solid.pixel(x, y), ColourBlack);
            }
    // Runs of three: along the flat top the dots read as the pattern itself.
    EXPECT_NE(row(dotted, 2, 0, 50).find("###..."), std::string::npos) << row(dotted, 2, 0, 50);
}

TEST(Shapes, BoxesFarLargerThanTheBitmapAreCutToIt) {
    Bitmap bitmap(20, 10);
    RasterCanvas canvas(bitmap);
    usePenAndBrush(canvas, ColourBlack, Red);
    canvas.rectangle(-1000000, -1000000, 1000000, 1000000);
    EXPECT_EQ(countNot(bitmap, Red), 0);
    canvas.polygon({{-1000000, -1000000}, {1000000, -1000000}, {0, 1000000}});
    EXPECT_EQ(countNot(bitmap, Red), 0);
    bitmap.fill(ColourWhite);
    canvas.ellipse(-5000, -5000, 5010, 5010);  // only the inside shows
    EXPECT_EQ(countNot(bitmap, Red), 0);
    canvas.ellipse(-1000000, 0, 1000000, 10);   // beyond what any routine asks for: nothing
    EXPECT_EQ(countNot(bitmap, Red), 0);
}

// Arcs of the circle of radius 10 around (10, 10), box (0, 0, 21, 21).
struct ArcCase {
    PixelPoint start, end;
    PixelPoint onArc;   // a pixel the arc must pass near (within one pixel)
    PixelPoint offArc;  // a pixel well on the other side; nothing within three pixels of it
};

class ArcFromRadials : public ::testing::TestWithParam<ArcCase> {};

bool anySetNear(const Bitmap& b, PixelPoint p, int d) {
    for (int y = p.y - d; y <= p.y + d; ++y)
        for (int x = p.x - d; x <= p.x + d; ++x)
            if (b.pixel(x, y) != ColourWhite && x >= 0 && y >= 0 && x < b.width() && y < b.height())
                return true;
    return false;
}

TEST_P(ArcFromRadials, RunsCounterClockwiseFromStartToEnd) {
    const ArcCase& c = GetParam();
    Bitmap arcBitmap(21, 21), circleBitmap(21, 21);
    RasterCanvas arc(arcBitmap), circle(circleBitmap);
    arc.arc(0, 0, 21, 21, c.start.x, c.start.y, c.end.x, c.end.y);
    circle.setBrush({ColourWhite, BrushStyle::Clear});
    circle.ellipse(0, 0, 21, 21);
    EXPECT_TRUE(anySetNear(arcBitmap, c.onArc, 1)) << picture(arcBitmap, 0, 0, 21, 21);
    EXPECT_FALSE(anySetNear(arcBitmap, c.offArc, 3)) << picture(arcBitmap, 0, 0, 21, 21);
    // Every arc pixel is a pixel of the full ellipse.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (arcBitmap.pixel(x, y) == ColourBlack) {
                ASSERT_EQ(circleBitmap.pixel(x, y), ColourBlack) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, ArcFromRadials,
    ::testing::Values(
        // east to north: the upper right quarter
        ArcCase{{20, 10}, {10, 0}, {17, 3}, {3, 17}},
        // north to east: three quarters, the long way round
        ArcCase{{10, 0}, {20, 10}, {3, 17}, {17, 3}},
        // radials far outside the box only give directions
        ArcCase{{10, -500}, {-500, 10}, {3, 3}, {17, 17}},
        // west to east across the bottom
        ArcCase{{0, 10}, {20, 10}, {10, 20}, {10, 0}}));

TEST(Arc, EqualRadialsDrawTheWholeEllipse) {
    Bitmap arcBitmap(21, 21), circleBitmap(21, 21);
    RasterCanvas arc(arcBitmap), circle(circleBitmap);
    arc.arc(0, 0, 21, 21, 15, 2, 15, 2);
    circle.setBrush({ColourWhite, BrushStyle::Clear});
    circle.ellipse(0, 0, 21, 21);
    EXPECT_EQ(picture(arcBitmap, 0, 0, 21, 21), picture(circleBitmap, 0, 0, 21, 21));
}

TEST(Pie, FillsTheSectorWithTheBrushAndDrawsBothRadii) {
    Bitmap bitmap(21, 21);
    RasterCanvas canvas(bitmap);
    usePenAndBrush(canvas, ColourBlack, Red);
    canvas.pie(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(bitmap.pixel(14, 6), Red);           // inside the upper right quarter
    EXPECT_EQ(bitmap.pixel(6, 14), ColourWhite);   // the other side
    EXPECT_EQ(bitmap.pixel(6, 6), ColourWhite);
    EXPECT_EQ(bitmap.pixel(14, 14), ColourWhite);
    EXPECT_EQ(bitmap.pixel(10, 10), ColourBlack);  // the centre, where the radii meet
    EXPECT_EQ(bitmap.pixel(10, 5), ColourBlack);   // on the north radius
    EXPECT_EQ(bitmap.pixel(15, 10), ColourBlack);  // on the east radius
    EXPECT_EQ(bitmap.pixel(20, 10), ColourBlack);
    EXPECT_EQ(bitmap.pixel(10, 0), ColourBlack);
    EXPECT_EQ(bitmap.pixel(9, 5), ColourWhite);
    EXPECT_EQ(bitmap.pixel(15, 11), ColourWhite);
}

TEST(Pie, WithoutAPenFillsOnlyTheSectorOfTheSmallerBox) {
    Bitmap bitmap(22, 22);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, PenStyle::Clear});
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.pie(0, 0, 22, 22, 0, 10, 20, 10);  // west to east counter-clockwise: the lower half
    EXPECT_EQ(bitmap.pixel(10, 15), Red);
    EXPECT_EQ(bitmap.pixel(10, 5), ColourWhite);
    EXPECT_EQ(bitmap.pixel(10, 20), Red);
    EXPECT_EQ(row(bitmap, 21, 0, 22), std::string(22, '.'));
    for (int y = 0; y < 22; ++y)
        EXPECT_EQ(bitmap.pixel(21, y), ColourWhite);
}

TEST(Polygon, CrossedStarLeavesItsDoublyCoveredCentreOpen) {
    // A pentagram: under the alternate rule the inner pentagon is outside.
    Bitmap bitmap(50, 50);
    RasterCanvas canvas(bitmap);
    canvas.setPen({ColourBlack, 1, PenStyle::Clear});
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.polygon({{25, 5}, {13, 41}, {44, 19}, {6, 19}, {37, 41}});
    EXPECT_EQ(bitmap.pixel(25, 25), ColourWhite);
    EXPECT_EQ(bitmap.pixel(25, 22), ColourWhite);
    EXPECT_EQ(bitmap.pixel(25, 10), Red);
    EXPECT_EQ(bitmap.pixel(12, 21), Red);
    EXPECT_EQ(bitmap.pixel(38, 21), Red);
    EXPECT_EQ(bitmap.pixel(25, 38), ColourWhite);
}

TEST(Polygon, FillExcludesRightAndBottomEdgesThatThePenThenCovers) {
    Bitmap bare(10, 10), outlined(10, 10);
    RasterCanvas fillOnly(bare), withPen(outlined);
    fillOnly.setPen({ColourBlack, 1, PenStyle::Clear});
    fillOnly.setBrush({Red, BrushStyle::Solid});
    fillOnly.polygon({{2, 2}, {7, 2}, {7, 6}, {2, 6}});
    usePenAndBrush(withPen, ColourBlack, Red);
    withPen.polygon({{2, 2}, {7, 2}, {7, 6}, {2, 6}});
    EXPECT_EQ(picture(bare, 0, 0, 10, 8),
              "..........\n..........\n..rrrrr...\n..rrrrr...\n..rrrrr...\n..rrrrr...\n..........\n..........\n");
    EXPECT_EQ(picture(outlined, 0, 0, 10, 8),
              "..........\n..........\n..######..\n..#rrrr#..\n..#rrrr#..\n..#rrrr#..\n..######..\n..........\n");
}

TEST(Polygon, ArrowHeadWithPenAndBrushInOneColourIsSolid) {
    Bitmap bitmap(16, 12);
    RasterCanvas canvas(bitmap);
    usePenAndBrush(canvas, Blue, Blue);
    // The arrow head of a vector pointing right with its tip at (13, 6).
    canvas.polygon({{5, 6}, {1, 2}, {13, 6}, {1, 10}});
    EXPECT_EQ(bitmap.pixel(13, 6), Blue);
    EXPECT_EQ(bitmap.pixel(8, 6), Blue);
    EXPECT_EQ(bitmap.pixel(3, 6), ColourWhite);  // the notch behind the body
    EXPECT_EQ(bitmap.pixel(14, 6), ColourWhite);
}

}  // namespace
