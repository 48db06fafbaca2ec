// Segments, lines, rays, vectors and polygons: end pixels, clipping to the plane and to the
// window's edges, the arrow head's direction and the polygon's fill and sides.
#include <cmath>
#include <limits>

#include "engine/recompute/recompute.h"
#include "tests/render/draw_fixture.h"

namespace {

// Draws segments, lines, rays, arrows and polygons and checks where they start, stop and which pen
// or brush they use. Most tests replace the back canvas with a recorder and compare the single
// LineTo of a primitive; a few paint into the real back buffer and read pixels. For segments and
// lines the recorded call runs from the second point given to the first, so expected ends look
// swapped against the arguments. The polygon tests build a real polygon through the construction
// code and look at fill and sides separately.
class DrawLineTest : public DrawTest {};

// The one LineTo a straight primitive records, as (from, to) pixels.
struct Drawn {
    PixelPoint from, to;
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void. With no line recorded
// it returns zero pixels, so the caller's comparisons still run on valid data.
Drawn onlyLine(const RecordingCanvas& r) {
    const auto lines = r.callsOf(CanvasOp::LineTo);
    EXPECT_EQ(lines.size(), 1u);
    if (lines.empty()) return {};
    return {lines[0]->points[0], lines[0]->points[1]};
}

TEST_F(DrawLineTest, SegmentDrawsBothEndPixels) {
    // The line ends at the first point, x = 15, and that is the pixel lineTo would omit. Columns 5
    // to 15 make 11 red pixels.
    drawSegment(backCanvas(), Red, 1, {15.0, 15.0}, {5.0, 15.0});
    EXPECT_EQ(row(back(), 15, 3, 18), "..rrrrrrrrrrr..");
    // The canvas's own lineTo leaves its last pixel out: the segment puts it back.
    back().fill(ColourWhite);
    backCanvas().setPen({Red, 1, PenStyle::Solid});
    backCanvas().moveTo(5, 15);
    backCanvas().lineTo(15, 15);
    // Ten red pixels, 5 to 14: the plain canvas call over the same span lacks column 15.
    EXPECT_EQ(row(back(), 15, 3, 18), "..rrrrrrrrrr...");
}

TEST_F(DrawLineTest, SegmentsAreDrawnWhenTheyMayBeSeen) {
    struct Case {
        Point p, q;
        bool drawn;
    };
    // An infinite end drops the segment altogether, unlike a finite end beyond the plane, which is
    // cut to its edge in the next test.
    const Case cases[] = {
        {{-10.0, 15.0}, {50.0, 15.0}, true},   // both ends outside, crossing the window
        {{20.0, 15.0}, {20.0, 100.0}, true},   // one end inside
        {{-10.0, 50.0}, {-5.0, 60.0}, false},  // wholly outside
        {{50.0, -5.0}, {100.0, 40.0}, false},  // beside the window
        {{20.0, 15.0}, {std::numeric_limits<double>::infinity(), 15.0}, false},
        {{20.0, 15.0}, {std::numeric_limits<double>::quiet_NaN(), 15.0}, false},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawSegment(r, Red, 1, c.p, c.q);
        EXPECT_EQ(r.count(CanvasOp::LineTo), c.drawn ? 1u : 0u) << c.q.x << ", " << c.q.y;
    }
}

// In this view the plane ends at 1500 on either side. The call runs from the second point to the
// first, so the cut end at 5000 appears as the start.
TEST_F(DrawLineTest, SegmentEndsBeyondThePlaneAreCutToItsEdge) {
    RecordingCanvas& r = recordBack();
    drawSegment(r, Red, 1, {20.0, 15.0}, {5000.0, 15.0});
    Drawn d = onlyLine(r);
    EXPECT_EQ(d.from, pixelOf(1500.0, 15.0));
    EXPECT_EQ(d.to, pixelOf(20.0, 15.0));
    ASSERT_EQ(r.count(CanvasOp::SetPixel), 1u);
    // The extra pixel belongs to the first point, where the line call ends.
    EXPECT_EQ(r.callsOf(CanvasOp::SetPixel)[0]->points[0], pixelOf(20.0, 15.0));

    // A far end stops where the segment leaves the plane.
    r.clear();
    // The slope is about one half, so at x = 1500 the height is 20 + 1480 x 0.5 = 760. The cut has
    // to follow the segment: limiting x and y separately would give (1500, 1500) and bend the
    // line.
    drawSegment(r, Red, 1, {1e7, 20.0 + 1e7 * 0.5}, {20.0, 20.0});
    d = onlyLine(r);
    EXPECT_EQ(d.to, pixelOf(1500.0, 20.0 + 1480.0 * 0.5));
    // Both ends outside: each is cut.
    r.clear();
    drawSegment(r, Red, 1, {-1e6, 10.0}, {1e6, 10.0});
    d = onlyLine(r);
    EXPECT_EQ(d.from, pixelOf(1500.0, 10.0));
    EXPECT_EQ(d.to, pixelOf(-1500.0, 10.0));
}

// The two points just fix the line's direction and place, and the drawn part reaches from edge to
// edge. From (40, 10) to (0, 0) the line meets the right edge at pixel (40, 20) and the corner at
// (0, 30).
TEST_F(DrawLineTest, LinesAreCutToTheWindowEdges) {
    struct Case {
        const char* name;
        Point p, q;
        bool drawn;
        PixelPoint from, to;  // the recorded LineTo: from the second end to the first
    };
    const Case cases[] = {
        {"horizontal", {10.0, 15.0}, {30.0, 15.0}, true, {40, 15}, {0, 15}},
        {"coincident points give a vertical line", {20.0, 15.0}, {20.0, 15.0}, true, {20, 0}, {20, 30}},
        // Bottom and left meet at the corner (0, 0): that pair does not count, the right edge does.
        {"through a corner", {40.0, 10.0}, {0.0, 0.0}, true, {40, 20}, {0, 30}},
        {"outside", {100.0, 100.0}, {100.0, 200.0}, false, {}, {}},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawLine(r, Red, 1, c.p, c.q);
        // Handled before onlyLine, which reports a failure when no line was recorded.
        if (!c.drawn) {
            EXPECT_EQ(r.count(CanvasOp::LineTo), 0u) << c.name;
            continue;
        }
        const Drawn d = onlyLine(r);
        EXPECT_EQ(d.from, c.from) << c.name;
        EXPECT_EQ(d.to, c.to) << c.name;
    }
}

// The canvas has the Back kind but is not the pipeline's own, so the kind alone does not select
// cutting to the window. The same horizontal line that stops at 0 and 40 in the window here runs
// between -1500 and 1500.
TEST_F(DrawLineTest, OtherCanvasesCutLinesToThePlane) {
    RecordingCanvas other(CanvasKind::Back);  // not the pipeline's: an export bitmap
    drawLine(other, Red, 1, {10.0, 15.0}, {30.0, 15.0});
    const Drawn d = onlyLine(other);
    EXPECT_EQ(d.from, pixelOf(1500.0, 15.0));
    EXPECT_EQ(d.to, pixelOf(-1500.0, 15.0));
}

TEST_F(DrawLineTest, RaysRunFromTheirOriginToTheWindowEdge) {
    struct Case {
        const char* name;
        // The point the ray passes through comes first and its origin second, the order drawRay
        // takes them in.
        Point through, origin;
        bool drawn;
        PixelPoint from, to;
    };
    // From an origin inside, the call runs from the origin outwards. With the origin at x = -10
    // the visible part lies between the two window edges and is recorded from right to left.
    const Case cases[] = {
        {"from inside", {30.0, 15.0}, {20.0, 15.0}, true, {20, 15}, {40, 15}},
        {"from outside across the window", {0.0, 15.0}, {-10.0, 15.0}, true, {40, 15}, {0, 15}},
        {"coincident points point up", {20.0, 15.0}, {20.0, 15.0}, true, {20, 15}, {20, 0}},
        {"pointing away", {60.0, 15.0}, {50.0, 15.0}, false, {}, {}},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawRay(r, Red, 1, c.through, c.origin);
        if (!c.drawn) {
            EXPECT_EQ(r.count(CanvasOp::LineTo), 0u) << c.name;
            continue;
        }
        const Drawn d = onlyLine(r);
        EXPECT_EQ(d.from, c.from) << c.name;
        EXPECT_EQ(d.to, c.to) << c.name;
    }
}

TEST_F(DrawLineTest, LineStylesChooseThePen) {
    struct Case {
        int style;
        bool drawn;
        int width;
        PenStyle pen;
    };
    // Styles 1 to 4 choose width and pattern, and -1 and -2 give solid pens 3 and 5 wide. Numbers
    // outside these, here 0 and 7, draw nothing.
    const Case cases[] = {
        {1, true, 1, PenStyle::Solid}, {2, true, 3, PenStyle::Solid},  {3, true, 1, PenStyle::Dot},
        {4, true, 1, PenStyle::DashDot}, {-1, true, 3, PenStyle::Solid}, {-2, true, 5, PenStyle::Solid},
        {0, false, 0, PenStyle::Solid},  {7, false, 0, PenStyle::Solid},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawSegment(r, Red, c.style, {30.0, 15.0}, {10.0, 15.0});
        if (!c.drawn) {
            EXPECT_EQ(r.count(CanvasOp::LineTo), 0u) << c.style;
            continue;
        }
        ASSERT_EQ(r.count(CanvasOp::LineTo), 1u) << c.style;
        const CanvasCall& line = *r.callsOf(CanvasOp::LineTo)[0];
        EXPECT_EQ(line.pen.width, c.width) << c.style;
        EXPECT_EQ(line.pen.style, c.pen) << c.style;
        // A transparent background leaves the gaps of dotted and dash-dotted pens unpainted.
        EXPECT_EQ(line.backgroundMode, BackgroundMode::Transparent) << c.style;
        // A wide pen is made for the call: the canvas's pen is back to width 1 after it.
        EXPECT_EQ(r.pen().width, 1) << c.style;
    }
}

// The two probe pixels lie on either side of the tip and one pixel off the shaft's line, so the
// shaft itself cannot satisfy the check inside the head. For the tip at (30, 15) they are (24, 14)
// and (36, 14).
struct ArrowCase {
    const char* name;
    Point start, end;
    PixelPoint inHead, beyondTip;
};

TEST_F(DrawLineTest, ArrowHeadsPointFromStartToEnd) {
    const ArrowCase cases[] = {
        {"rightward", {5.0, 15.0}, {30.0, 15.0}, {24, 14}, {36, 14}},
        {"leftward", {35.0, 15.0}, {10.0, 15.0}, {16, 14}, {4, 14}},
        {"upward", {20.0, 2.0}, {20.0, 25.0}, {21, 10}, {21, 1}},
    };
    for (const ArrowCase& c : cases) {
        back().fill(ColourWhite);
        // drawVector takes the end before the start; swapped arguments would put the head at the
        // wrong end.
        drawVector(backCanvas(), Red, 1, c.end, c.start);
        const PixelPoint tip = pixelOf(c.end.x, c.end.y);
        EXPECT_EQ(back().pixel(tip.x, tip.y), Red) << c.name;
        EXPECT_EQ(back().pixel(c.inHead.x, c.inHead.y), Red) << c.name;
        EXPECT_EQ(back().pixel(c.beyondTip.x, c.beyondTip.y), ColourWhite) << c.name;
    }
}

TEST_F(DrawLineTest, ArrowHeadsScaleWithTheView) {
    RecordingCanvas& r = recordBack();
    // Set before drawing and before pixelOf, so the expected tip is mapped at the same scale.
    // TearDown sets it back to 1.
    viewScale = 2.0;
    drawArrowHead(r, Red, {10.0, 8.0}, {0.0, 8.0});
    ASSERT_EQ(r.count(CanvasOp::Polygon), 1u);
    const auto& head = r.callsOf(CanvasOp::Polygon)[0]->points;
    // The outline goes notch, one wing, tip, other wing, and the indices below depend on that
    // order.
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[2], pixelOf(10.0, 8.0));           // the tip
    EXPECT_EQ(head[2].x - head[0].x, 16);             // notch 8 units back, at two pixels a unit
    EXPECT_EQ(head[1].y - head[3].y, 16);             // 8 units wide
    EXPECT_EQ(r.callsOf(CanvasOp::Polygon)[0]->brush.colour, Red);
}

class DrawPolygonTest : public DrawTest {
public:
    PolygonElement* square(double left, double bottom, double side) {
        // The corners reach the construction through the shared point list, not as parents. They
        // run anticlockwise from the bottom left, so the fill's first point is that corner.
        creationContext.pointList = {point(left, bottom), point(left + side, bottom), point(left + side, bottom + side),
                                     point(left, bottom + side)};
        elem* p = make(KindPoligono);
        // Emptied so that a later construction does not pick up these corners; the recomputation
        // then runs before the polygon is handed out for drawing.
        creationContext.pointList.clear();
        recomputationPass();
        return static_cast<PolygonElement*>(p);
    }
};

// Counts fill and sides separately under each flag. On the main view the fill comes alone; in the
// other three cases the four sides are drawn along with it.
TEST_F(DrawPolygonTest, AFillDrawnAloneKeepsItsSidesOnlyWhereNothingRedrawsThem) {
    PolygonElement* p = square(10.0, 5.0, 20.0);
    struct Case {
        const char* name;
        bool trace, blink, iterationCopy;
        unsigned sides;
    };
    const Case cases[] = {
        {"main view", false, false, false, 0},
        {"trace layer", true, false, false, 4},
        {"blinking inputs", false, true, false, 4},
        {"iteration copy", false, false, true, 4},
    };
    RecordingCanvas& backRec = recordBack();
    RecordingCanvas& traceRec = recordTrace();
    for (const Case& c : cases) {
        RecordingCanvas& r = c.trace ? traceRec : backRec;
        r.clear();
        // Both flags are written for every case, so none carries over from the case before.
        pipeline.blinkTimerRunning = c.blink ? 1 : 0;
        drawingIterationCopy = c.iterationCopy ? 1 : 0;
        drawPolygon(r, *p, Red, static_cast<std::int32_t>(Blue), 1);
        ASSERT_EQ(r.count(CanvasOp::Polygon), 1u) << c.name;
        const CanvasCall& fill = *r.callsOf(CanvasOp::Polygon)[0];
        // The fill has no outline of its own, so sides can come just from separate line calls.
        EXPECT_EQ(fill.pen.style, PenStyle::Clear) << c.name;
        EXPECT_EQ(fill.brush.colour, Blue) << c.name;
        EXPECT_EQ(fill.points[0], pixelOf(10.0, 5.0)) << c.name;
        EXPECT_EQ(r.count(CanvasOp::LineTo), c.sides) << c.name;
    }
    // Cleared so that the four sides below result from the missing fill, not from a flag left by
    // the last case. TearDown does not reset drawingIterationCopy.
    pipeline.blinkTimerRunning = 0;
    drawingIterationCopy = 0;
    backRec.clear();
    drawPolygon(backRec, *p, Red, -1, 1);  // no fill: sides only
    EXPECT_EQ(backRec.count(CanvasOp::Polygon), 0u);
    EXPECT_EQ(backRec.count(CanvasOp::LineTo), 4u);
}

TEST_F(DrawPolygonTest, HugePolygonsAreNotFilled) {
    // The trace layer draws a polygon of ordinary size with its fill, as the test above shows, so
    // the missing Polygon call here is due to size.
    PolygonElement* p = square(-60000.0, -60000.0, 120000.0);  // area 1.44e10
    RecordingCanvas& r = recordTrace();
    drawPolygon(r, *p, Red, static_cast<std::int32_t>(Blue), 1);
    EXPECT_EQ(r.count(CanvasOp::Polygon), 0u);
}

TEST_F(DrawPolygonTest, FillCoversTheInsideInPixels) {
    PolygonElement* p = square(10.0, 5.0, 20.0);
    drawPolygon(backCanvas(), *p, Red, static_cast<std::int32_t>(Blue), 1);
    // The square covers x from 10 to 30 and rows 5 to 25, so (20, 15) is its centre and (5, 15)
    // lies left of it.
    EXPECT_EQ(back().pixel(20, 15), Blue);
    EXPECT_EQ(back().pixel(5, 15), ColourWhite);
}

}  // namespace
