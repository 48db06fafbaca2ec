// Bitmaps: colour conversion, the raster operations of the trace merge, clipping of block
// transfers, and drawing and stretching one bitmap into another.
#include <gtest/gtest.h>

#include "platform/raster_canvas.h"
#include "pixel_picture.h"

namespace {

// A Colour keeps red in its low byte (0xBBGGRR), while a pixel keeps it above green and blue under
// an opaque top byte (0xFFRRGGBB). Three different components make any swap visible.
TEST(Colour, ConvertsBetweenBgrIntegersQtColoursAndPixels) {
    EXPECT_EQ(rgbColour(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(toQColor(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(toRgb32(0x563412), 0xFF123456u);
    EXPECT_EQ(fromRgb32(0xFF123456u), 0x563412u);
    Bitmap b(1, 1);
    b.setPixel(0, 0, 0x563412);
    EXPECT_EQ(b.image().pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(b.image().format(), QImage::Format_RGB32);
}

// The trace layer merged into the drawing: AND on a light background, OR on a black one.
TEST(BitBlt, AndAndOrCombineTheTraceLayerWithTheDrawing) {
    // The operation works on the bits of each component: yellow 0x00FFFF AND magenta 0xFF00FF
    // keeps only the red they share, 0x0000FF.
    struct Case {
        Colour drawing, trace;
        RasterOp op;
        Colour result;
    };
    const Case cases[] = {
        {ColourWhite, ColourWhite, RasterOp::And, ColourWhite},  // nothing traced: unchanged
        {Red, ColourWhite, RasterOp::And, Red},
        {ColourWhite, Blue, RasterOp::And, Blue},                // a trace shows on white
        {0x00FFFF, 0xFF00FF, RasterOp::And, 0x0000FF},           // and never lightens
        {ColourBlack, ColourBlack, RasterOp::Or, ColourBlack},
        {ColourBlack, Green, RasterOp::Or, Green},
        {Red, Blue, RasterOp::Or, 0xFF00FF},                     // or never darkens
        {Red, Blue, RasterOp::Copy, Blue},
    };
    for (const Case& c : cases) {
        Bitmap back(4, 3, c.drawing), trace(4, 3, c.trace);
        RasterCanvas canvas(back);
        canvas.bitBlt(0, 0, 4, 3, trace, 0, 0, c.op);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(back.pixel(x, y), c.result) << static_cast<int>(c.op);
        EXPECT_EQ(back.image().pixel(0, 0) >> 24, 0xFFu);  // still opaque
    }
}

TEST(BitBlt, MergesOnlyTheGivenRectangleAndClipsToBothBitmaps) {
    Bitmap back(6, 4), trace(6, 4, Blue);
    RasterCanvas canvas(back);
    // Four columns by three rows of the 6 by 4 bitmap; the last two columns and the last row stay
    // white.
    canvas.bitBlt(0, 0, 6 - 2, 4 - 1, trace, 0, 0, RasterOp::And);
    EXPECT_EQ(picture(back, 0, 0, 6, 4), "bbbb..\nbbbb..\nbbbb..\n......\n");
    Bitmap small(2, 2, Red);
    back.fill(ColourWhite);
    // Source column 0 falls at x = -1 and source row 1 at y = 4, both outside, so only source
    // pixel (1, 0) arrives, at (0, 3).
    canvas.bitBlt(-1, 3, 5, 5, small, 0, 0, RasterOp::Copy);  // off the top left of the source
    canvas.bitBlt(5, -1, 5, 5, small, 0, 0, RasterOp::Copy);
    // From (1, 1) only one source pixel is left of the 2 by 2 asked for, so only (2, 1) is
    // painted.
    canvas.bitBlt(2, 1, 2, 2, small, 1, 1, RasterOp::Copy);
    EXPECT_EQ(picture(back, 0, 0, 6, 4), ".....r\n..r...\n......\nr.....\n");
}

TEST(BitBlt, SavesAndRestoresARegionByteForByte) {
    // The hover hint: copy what lies under it, draw, then put the copy back.
    Bitmap back(30, 20), saved(10, 6);
    RasterCanvas backCanvas(back, CanvasKind::Back), savedCanvas(saved);
    backCanvas.setPen({Red, 3, PenStyle::Solid});
    backCanvas.moveTo(0, 0);
    backCanvas.lineTo(29, 19);
    // copy() gives the snapshot its own pixels, so later drawing cannot change it.
    const QImage before = back.image().copy();
    savedCanvas.bitBlt(0, 0, 10, 6, back, 12, 6, RasterOp::Copy);
    backCanvas.setBrush({Blue, BrushStyle::Solid});
    backCanvas.patBlt(12, 6, 10, 6);
    // Proves the block did change the picture; otherwise the final comparison would pass without
    // any restoring.
    EXPECT_NE(back.image(), before);
    backCanvas.bitBlt(12, 6, 10, 6, saved, 0, 0, RasterOp::Copy);
    EXPECT_EQ(back.image(), before);
}

TEST(BitBlt, WithinOneBitmapReadsTheSourceBeforeWriting) {
    Bitmap b(6, 1);
    for (int x = 0; x < 6; ++x)
        b.setPixel(x, 0, x % 2 == 0 ? Red : Blue);
    RasterCanvas canvas(b);
    // Source and target overlap by four pixels. Copying left to right in place would read pixels
    // it had just written and smear the first red over the row, giving "rrrrrr".
    canvas.bitBlt(1, 0, 5, 1, b, 0, 0, RasterOp::Copy);
    EXPECT_EQ(row(b, 0, 0, 6), "rrbrbr");
}

// A copy may share its pixels until one side is written to. The write through the canvas must
// reach b and leave a white.
TEST(Bitmap, CopiesShareNothingOnceDrawnInto) {
    Bitmap a(3, 3);
    Bitmap b = a;
    RasterCanvas canvas(b);
    canvas.setPixel(1, 1, Red);
    EXPECT_EQ(a.pixel(1, 1), ColourWhite);
    EXPECT_EQ(b.pixel(1, 1), Red);
}

TEST(Bitmap, ResizeKeepsTheTopLeftAndFillsTheRest) {
    Bitmap b(2, 2, Red);
    // Wider and lower at once: the second row is dropped and the new third column takes the fill
    // colour.
    b.resize(3, 1, Blue);
    EXPECT_EQ(picture(b, 0, 0, 3, 1), "rrb\n");
    // One zero side is enough to make the bitmap null, and reading a pixel of it then gives black.
    b.resize(0, 5);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(b.pixel(0, 0), ColourBlack);
}

TEST(Bitmap, ImagesWithAlphaAreFlattenedOnWhite) {
    QImage argb(1, 1, QImage::Format_ARGB32);
    // Black with zero alpha: dropping the alpha would give black, while blending over white gives
    // white.
    argb.fill(QColor(0, 0, 0, 0));
    EXPECT_EQ(Bitmap(argb).pixel(0, 0), ColourWhite);
    QImage rgb888(1, 1, QImage::Format_RGB888);
    rgb888.fill(QColor(255, 0, 0));
    EXPECT_EQ(Bitmap(rgb888).pixel(0, 0), Red);
}

// Four different colours, so that every mirroring, turn or swapped axis gives a different picture.
Bitmap quadrants() {
    Bitmap q(2, 2);
    q.setPixel(0, 0, Red);
    q.setPixel(1, 0, Green);
    q.setPixel(0, 1, Blue);
    q.setPixel(1, 1, ColourBlack);
    return q;
}

TEST(Draw, PutsTheBitmapAtItsNaturalSize) {
    Bitmap target(4, 3);
    RasterCanvas canvas(target);
    canvas.draw(1, 1, quadrants());
    EXPECT_EQ(picture(target, 0, 0, 4, 3), "....\n.rg.\n.b#.\n");
}

TEST(StretchDraw, ScalesByNearestPixelAndMirrorsForAReversedBox) {
    Bitmap target(6, 4);
    RasterCanvas canvas(target);
    const Bitmap q = quadrants();
    // Each source pixel becomes a 2 by 2 block with no blended colours between; columns 4 and 5
    // lie outside the box.
    canvas.stretchDraw(0, 0, 4, 4, q);
    EXPECT_EQ(picture(target, 0, 0, 6, 4), "rrgg..\nrrgg..\nbb##..\nbb##..\n");
    target.fill(ColourWhite);
    // The box covers columns 2 to 5, just as one from 2 to 6 would, and each source pixel is two
    // columns wide but one row high.
    canvas.stretchDraw(6, 0, 2, 2, q);  // right < left: mirrored left to right
    EXPECT_EQ(picture(target, 0, 0, 6, 4), "..ggrr\n..##bb\n......\n......\n");
}

}  // namespace
