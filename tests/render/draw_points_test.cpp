// Points in every style as pixels of the back buffer, the view-box rule, and printer points.
#include <string>

#include "platform/raster_canvas.h"
#include "tests/render/draw_fixture.h"

namespace {

class DrawPointTest : public DrawTest {};

// One style with its expected pixels. Each picture is nine rows of nine characters, each row
// closed by a newline, and the style's shape is centred in it.
struct PointStyleCase {
    int style;
    const char* picture;  // pixels (6..14, 6..14) around the point's pixel (10, 10)
};

// Style 3's inside shows the document background (green here, on an untouched white bitmap).
const PointStyleCase PointStyles[] = {
    {1, ".........\n.........\n.........\n...rrr...\n...rrr...\n...rrr...\n.........\n.........\n.........\n"},
    {2, ".........\n.........\n...rrr...\n..rrrrr..\n..rrrrr..\n..rrrrr..\n...rrr...\n.........\n.........\n"},
    {3, ".........\n.........\n...rrr...\n..rgggr..\n..rgggr..\n..rgggr..\n...rrr...\n.........\n.........\n"},
    {4, ".........\n.........\n..r...r..\n...r.r...\n....r....\n...r.r...\n..r...r..\n.........\n.........\n"},
    {-1, ".........\n...rrr...\n..rrrrr..\n.rrrrrrr.\n.rrrrrrr.\n.rrrrrrr.\n..rrrrr..\n...rrr...\n.........\n"},
    {-2, ".........\n...rrr...\n..rrrrr..\n.rrrrrrr.\n.rrrrrrr.\n.rrrrrrr.\n..rrrrr..\n...rrr...\n.........\n"},
    {0, ".........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n"},
    {5, ".........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n"},
};

// Styles 0 and 5 draw nothing, and styles -1 and -2 give the same picture on the screen.
TEST_F(DrawPointTest, EveryStyleDrawsItsShapeAroundThePixel) {
    // The document background must differ from the bitmap's white, or style 3's filled inside
    // could not be told from an inside left untouched.
    doc->backgroundColour = static_cast<std::int32_t>(Green);
    for (const PointStyleCase& c : PointStyles) {
        // Refilling removes the previous shape, without which the blank pictures of styles 0 and 5
        // would fail.
        back().fill(ColourWhite);
        // World y grows upwards and pixel y downwards over a view 30 units high, so (10, 20) lands
        // on pixel (10, 10).
        drawPoint(backCanvas(), Red, c.style, 10.0, 20.0);
        // The upper limits 15 are excluded, which gives the nine columns and rows 6 to 14.
        EXPECT_EQ(picture(back(), 6, 6, 15, 15), c.picture) << "style " << c.style;
    }
}

// The widened limits are exclusive: with a view of 40 by 30 units, x = -0.5 and 40.9 are drawn
// while -1.0 and 41.0 are not.
TEST_F(DrawPointTest, PointsWithinOneUnitOutsideTheViewAreDrawn) {
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {
        {0.0, 15.0, true},     // on the left border
        {-0.5, 15.0, true},    // half a unit outside
        {-1.0, 15.0, false},   // one unit outside
        {40.9, 15.0, true},    // right border widened by one
        {41.0, 15.0, false},
        {20.0, 30.5, true},    // above the top
        {20.0, -1.0, false},   // below the bottom
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        // Style 1 is a single rectangle, so its count of 1 or 0 tells directly whether the point
        // was culled.
        drawPoint(r, Red, 1, c.x, c.y);
        EXPECT_EQ(r.count(CanvasOp::Rectangle), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    }
}

// Styles 1 to 3 make one call each and style 4 makes four, a move and a line per diagonal. Those
// seven use up the expected total, so style -1 has to add nothing on the printer.
TEST_F(DrawPointTest, PrinterPointsAreSizedByTheResolutionAndNotCulled) {
    RecordingCanvas printer(CanvasKind::Printer);
    printer.setPixelsPerInch(300);  // e = 6
    pipeline.printerCanvas = &printer;
    const PixelPoint p = pixelOf(500.0, -400.0);  // far outside the view
    drawPrinterPoint(printer, Red, 1, 500.0, -400.0);
    drawPrinterPoint(printer, Red, 2, 500.0, -400.0);
    drawPrinterPoint(printer, Red, 3, 500.0, -400.0);
    drawPrinterPoint(printer, Red, 4, 500.0, -400.0);
    drawPrinterPoint(printer, Red, -1, 500.0, -400.0);
    const auto& calls = printer.calls();
    ASSERT_EQ(calls.size(), 7u);  // rectangle, two ellipses, two moves and lines... no highlight
    EXPECT_EQ(calls[0].op, CanvasOp::Rectangle);
    // With e = 6 the rectangle reaches from e - 1 before the point's pixel to e after it. The
    // ellipses are one pixel larger each way, from e before to e + 1 after.
    EXPECT_EQ(calls[0].points[0], (PixelPoint{p.x - 5, p.y - 5}));
    EXPECT_EQ(calls[0].points[1], (PixelPoint{p.x + 6, p.y + 6}));
    EXPECT_EQ(calls[1].op, CanvasOp::Ellipse);
    EXPECT_EQ(calls[1].points[0], (PixelPoint{p.x - 6, p.y - 6}));
    EXPECT_EQ(calls[1].points[1], (PixelPoint{p.x + 7, p.y + 7}));
    EXPECT_EQ(calls[1].brush.colour, Red);
    // The test leaves the document background at its white default, so style 3 differs from style
    // 2 by its brush alone.
    EXPECT_EQ(calls[2].brush.colour, ColourWhite);  // hollow: the background inside
    EXPECT_EQ(calls[4].op, CanvasOp::LineTo);
    // In a line call the second point is the end of the line. The first diagonal runs down to the
    // right, the second, in the last call, up to the right.
    EXPECT_EQ(calls[4].points[1], (PixelPoint{p.x + 7, p.y + 7}));
    EXPECT_EQ(calls[6].points[1], (PixelPoint{p.x + 7, p.y - 7}));
}

// The match is exact: (128, 128, 128) turns black, while (128, 128, 129) keeps its colour.
TEST_F(DrawPointTest, OnThePrinterGreySilverAndWhitePrintBlack) {
    struct Case {
        Colour in, out;
    };
    const Case cases[] = {
        {rgbColour(128, 128, 128), ColourBlack}, {rgbColour(192, 192, 192), ColourBlack},
        {ColourWhite, ColourBlack},              {rgbColour(128, 128, 129), rgbColour(128, 128, 129)},
        {Red, Red},
    };
    RecordingCanvas printer(CanvasKind::Printer);
    pipeline.printerCanvas = &printer;
    elem* p = point(500.0, -400.0);
    // Style 2 is one ellipse, so the first recorded call carries the pen to be checked.
    p->style = 2;
    for (const Case& c : cases) {
        printer.clear();
        drawElement(printer, p, c.in, 2);
        ASSERT_EQ(printer.count(CanvasOp::Ellipse), 1u);
        EXPECT_EQ(printer.calls()[0].pen.colour, c.out);
    }
    // The same colours on the screen stay as they are.
    RecordingCanvas& screen = recordBack();
    drawElement(screen, p, ColourWhite, 2);
    EXPECT_EQ(screen.count(CanvasOp::Ellipse), 0u);  // the screen culls it: outside the view
    // The centre of the view is needed here, since a culled point would leave no pen to compare.
    p->x = 20.0;
    p->y = 15.0;
    drawElement(screen, p, ColourWhite, 2);
    ASSERT_EQ(screen.count(CanvasOp::Ellipse), 1u);
    EXPECT_EQ(screen.calls()[0].pen.colour, ColourWhite);
}

// A canvas counts when it is the very object the pipeline holds. The lookalike has the back
// canvas's kind and still gives 0, and the printer gives 0 until it is entered in the pipeline.
TEST_F(DrawPointTest, CanvasIdentityNotKindDecidesScreenCanvases) {
    Bitmap scratch(10, 10);
    RasterCanvas lookalike(scratch, CanvasKind::Back);
    RecordingCanvas printer(CanvasKind::Printer);
    EXPECT_EQ(isScreenOrPrinterCanvas(&lookalike), 0);
    EXPECT_EQ(isScreenOrPrinterCanvas(&printer), 0);
    pipeline.printerCanvas = &printer;
    EXPECT_EQ(isScreenOrPrinterCanvas(&printer), 1);
    EXPECT_EQ(isScreenOrPrinterCanvas(pipeline.backCanvas.get()), 1);
    EXPECT_EQ(isScreenOrPrinterCanvas(pipeline.traceCanvas.get()), 1);
    // Without a current pipeline there is nothing to compare with, so even the real back canvas
    // gives 0.
    redrawPipeline = nullptr;
    EXPECT_EQ(isScreenOrPrinterCanvas(pipeline.backCanvas.get()), 0);
}

}  // namespace
