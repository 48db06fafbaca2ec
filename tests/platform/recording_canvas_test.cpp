// The recording canvas: every call with its arguments and the state it met, the GDI conventions
// of the shared canvas front (current position, ordered boxes) and deterministic metrics.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/recording_canvas.h"

namespace {

// The calls are made in one run and then read back by index, so the expected table and the later
// checks on calls 4, 10, 11, 12 and 14 depend on this order. A call added in the middle shifts
// every index after it.
TEST(RecordingCanvas, RecordsEachCallWithItsArgumentsInOrder) {
    RecordingCanvas canvas(CanvasKind::Trace, 640, 480);
    EXPECT_EQ(canvas.kind(), CanvasKind::Trace);
    EXPECT_EQ(canvas.width(), 640);
    // Must stay alive until the checks are done, because call 12 is compared with its address.
    Bitmap picture(2, 2);
    canvas.moveTo(1, 2);
    canvas.lineTo(3, 4);
    canvas.lineTo(5, 6);
    canvas.polyline({{0, 0}, {1, 1}, {2, 0}});
    canvas.setPixel(7, 8, 0x123456);
    canvas.rectangle(9, 8, 1, 2);  // ordered by the canvas
    canvas.ellipse(0, 0, 5, 5);
    canvas.arc(0, 0, 10, 10, 10, 5, 5, 0);
    canvas.pie(0, 0, 10, 10, 5, 0, 10, 5);
    canvas.polygon({{0, 0}, {4, 0}, {2, 3}});
    canvas.patBlt(1, 1, 3, 3);
    canvas.textOut(4, 5, "Área");
    canvas.draw(3, 3, picture);
    canvas.stretchDraw(0, 0, 8, 8, picture);
    canvas.bitBlt(0, 0, 630, 470, picture, 0, 0, RasterOp::And);

    struct Expected {
        CanvasOp op;
        std::vector<PixelPoint> points;
    };
    // A LineTo holds both its ends: the start is the current position, so the second line runs
    // from (3, 4), where the first ended, to (5, 6). PatBlt lists only its corner here, and its
    // size is in the call's width and height.
    const Expected expected[] = {
        {CanvasOp::MoveTo, {{1, 2}}},
        {CanvasOp::LineTo, {{1, 2}, {3, 4}}},
        {CanvasOp::LineTo, {{3, 4}, {5, 6}}},
        {CanvasOp::Polyline, {{0, 0}, {1, 1}, {2, 0}}},
        {CanvasOp::SetPixel, {{7, 8}}},
        {CanvasOp::Rectangle, {{1, 2}, {9, 8}}},
        {CanvasOp::Ellipse, {{0, 0}, {5, 5}}},
        {CanvasOp::Arc, {{0, 0}, {10, 10}, {10, 5}, {5, 0}}},
        {CanvasOp::Pie, {{0, 0}, {10, 10}, {5, 0}, {10, 5}}},
        {CanvasOp::Polygon, {{0, 0}, {4, 0}, {2, 3}}},
        {CanvasOp::PatBlt, {{1, 1}}},
        {CanvasOp::TextOut, {{4, 5}}},
        {CanvasOp::Draw, {{3, 3}}},
        {CanvasOp::StretchDraw, {{0, 0}, {8, 8}}},
        {CanvasOp::BitBlt, {{0, 0}, {0, 0}}},
    };
    // Stops the test on a wrong count, so the loop and the fixed indexes below cannot read past
    // the recorded calls.
    ASSERT_EQ(canvas.calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(canvas.calls()[i].op, expected[i].op) << i;
        EXPECT_EQ(canvas.calls()[i].points, expected[i].points) << canvasOpName(expected[i].op);
    }
    EXPECT_EQ(canvas.calls()[4].colour, 0x123456u);
    EXPECT_EQ(canvas.calls()[10].width, 3);
    EXPECT_EQ(canvas.calls()[11].text, "Área");
    EXPECT_EQ(canvas.calls()[12].bitmap, &picture);
    const CanvasCall& blt = canvas.calls()[14];
    EXPECT_EQ(blt.rasterOp, RasterOp::And);
    EXPECT_EQ(blt.width, 630);
    EXPECT_EQ(blt.height, 470);
    EXPECT_EQ(canvas.count(CanvasOp::LineTo), 2u);
    EXPECT_EQ(canvas.callsOf(CanvasOp::Pie).size(), 1u);
    canvas.clear();
    EXPECT_TRUE(canvas.calls().empty());
}

// Setters add no calls, so moveTo is call 0, lineTo call 1 and textOut call 2. The pen changes
// after the line is drawn, which shows that a call holds its own copy of the state.
TEST(RecordingCanvas, EachCallKeepsTheStateItWasDrawnIn) {
    RecordingCanvas canvas;
    canvas.setPen({0x0000FF, 3, PenStyle::Solid});
    canvas.setBrush({0x00FF00, BrushStyle::Clear});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setBackgroundColour(0x808080);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 0);
    // Style and width are changed one at a time and the pen colour is left alone, so the text call
    // must still show 0x0000FF.
    canvas.setPenStyle(PenStyle::Dot);
    canvas.setPenWidth(1);
    canvas.setFont({"Times New Roman", 12, 0xFF0000, true, false, true, false});
    canvas.setTextAlign(TextAlign::Baseline);
    canvas.textOut(1, 2, "x");

    const CanvasCall& line = canvas.calls()[1];
    EXPECT_EQ(line.pen, (Pen{0x0000FF, 3, PenStyle::Solid}));
    EXPECT_EQ(line.brush, (Brush{0x00FF00, BrushStyle::Clear}));
    EXPECT_EQ(line.backgroundMode, BackgroundMode::Transparent);
    EXPECT_EQ(line.backgroundColour, 0x808080u);
    const CanvasCall& text = canvas.calls()[2];
    EXPECT_EQ(text.pen, (Pen{0x0000FF, 1, PenStyle::Dot}));
    EXPECT_EQ(text.font.name, "Times New Roman");
    EXPECT_EQ(text.font.colour, 0xFF0000u);
    EXPECT_TRUE(text.font.underline);
    EXPECT_EQ(text.textAlign, TextAlign::Baseline);
    // The state persists after the calls, as a device context's selected objects do.
    EXPECT_EQ(canvas.pen().style, PenStyle::Dot);
    // The line left the position at (10, 0) and textOut at (1, 2) did not move it.
    EXPECT_EQ(canvas.penPosition(), (PixelPoint{10, 0}));
}

TEST(RecordingCanvas, DegenerateCallsAreDroppedByTheSharedFront) {
    RecordingCanvas canvas;
    canvas.polyline({{1, 1}});
    canvas.polygon({{1, 1}});
    canvas.patBlt(0, 0, 0, 5);
    canvas.textOut(0, 0, "");
    // A temporary bitmap will do because the zero width drops the call. A recorded call would keep
    // the address of a bitmap that is gone after this statement.
    canvas.bitBlt(0, 0, 0, 3, Bitmap(1, 1), 0, 0, RasterOp::Copy);
    EXPECT_TRUE(canvas.calls().empty());
    canvas.patBlt(5, 5, -2, -3);  // negative sizes grow from the other corner
    ASSERT_EQ(canvas.calls().size(), 1u);
    // 5 - 2 = 3 and 5 - 3 = 2 give the top left corner, and the recorded size turns positive.
    EXPECT_EQ(canvas.calls()[0].points[0], (PixelPoint{3, 2}));
    EXPECT_EQ(canvas.calls()[0].width, 2);
    EXPECT_EQ(canvas.calls()[0].height, 3);
}

TEST(RecordingCanvas, AnswersNominalTextMetrics) {
    RecordingCanvas canvas;
    canvas.setFont({"Arial", 10});  // 13 px: advance 7, ascent 13, descent 4
    EXPECT_EQ(canvas.fontHeight(), -13);
    // Two characters of 7 give 14, and ascent 13 plus descent 4 gives 17.
    EXPECT_EQ(canvas.textExtent("Wg"), (TextSize{14, 17}));
    EXPECT_EQ(canvas.textExtent("Área"), (TextSize{28, 17}));  // characters, not bytes
    EXPECT_EQ(canvas.fontAscent(), 13);
    EXPECT_EQ(canvas.fontDescent(), 4);
    canvas.setFont({"Arial", 10, 0, true});
    // Bold makes each character one pixel wider: 2 * 8 = 16.
    EXPECT_EQ(canvas.textWidth("Wg"), 16);
    // The font is not set again: the height follows the new resolution, 10 * 192 / 72 = 26.67,
    // rounded to 27.
    canvas.setPixelsPerInch(192);
    EXPECT_EQ(canvas.fontHeight(), -27);
}

}  // namespace
