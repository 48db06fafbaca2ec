// Circles, arcs, chords and angle marks: the one-pixel circle, fills and outlines, boxes in
// pixels, the chord paths of large shapes, arcs through their middle point, angle-mark parts,
// arc lengths and the hand-over to the smooth twins.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/geometry/areas_arcs.h"
#include "engine/recompute/recompute.h"
#include "tests/render/draw_fixture.h"

namespace {

// Calls the drawing functions for circles, arcs and angle marks and checks either the calls
// gathered by a RecordingCanvas or the pixels left in the back bitmap. Arguments are world
// coordinates with y upwards, while expected values are pixels with y downwards, so world (20, 23)
// is pixel (20, 7). A circle is given by a point on it and then its centre, and a fill of -1 means
// none. Most tests run a table of cases over one canvas, so the recorder or the bitmap is cleared
// before a case draws. Which canvas is passed matters, because the functions choose between fill,
// outline, chords and smooth twins partly by it.
constexpr double Pi = std::numbers::pi;

class DrawCircleTest : public DrawTest {};

double pixelDistance(PixelPoint a, PixelPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The fixture's view circle: centre (20, 15), radius 25.
constexpr Point ViewCentre{20.0, 15.0};
// The distance from (20, 15) to the corner (0, 0) is the root of 400 + 225, which is 25, so the
// circle encloses the view.
constexpr double ViewRadius = 25.0;

TEST_F(DrawCircleTest, ACircleThatRoundsToNoRadiusIsOnePixel) {
    RecordingCanvas& r = recordBack();
    // The radius is 0.4, which rounds to 0 and leaves the centre pixel. The second call has 0.6,
    // which rounds to 1 and is drawn as an ellipse.
    drawCircle(r, Red, 1, -1, {20.4, 15.0}, {20.0, 15.0});
    EXPECT_EQ(r.count(CanvasOp::Ellipse), 0u);
    ASSERT_EQ(r.count(CanvasOp::SetPixel), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::SetPixel)[0]->points[0], (PixelPoint{20, 15}));
    r.clear();
    drawCircle(r, Red, 1, -1, {20.6, 15.0}, {20.0, 15.0});
    EXPECT_EQ(r.count(CanvasOp::Ellipse), 1u);
    EXPECT_EQ(r.count(CanvasOp::SetPixel), 0u);
}

TEST_F(DrawCircleTest, BoxesAreRightAndBottomExclusiveInPixels) {
    // A fill without a pen and an outline cover the same 2m + 1 pixels.
    struct Case {
        double radius;
        std::int32_t fill;
        const char* middleRow;  // row 15, pixels 11..29
    };
    // Radius 3 covers pixels 17 to 23, seven of them, and radius 6 covers 14 to 26, thirteen. The
    // outline rows show the same outermost pixels as the filled ones.
    const Case cases[] = {
        {3.0, static_cast<std::int32_t>(Blue), "......bbbbbbb......"},
        {3.0, -1, "......r.....r......"},
        {6.0, static_cast<std::int32_t>(Blue), "...bbbbbbbbbbbbb..."},
        {6.0, -1, "...r...........r..."},
    };
    for (const Case& c : cases) {
        back().fill(ColourWhite);
        drawCircle(backCanvas(), Red, 1, c.fill, {20.0 + c.radius, 15.0}, {20.0, 15.0});
        EXPECT_EQ(row(back(), 15, 11, 30), c.middleRow) << c.radius << " fill " << c.fill;
    }
    // The point square: three pixels from px - 1 to px + 2 exclusive.
    back().fill(ColourWhite);
    drawPoint(backCanvas(), Red, 1, 20.0, 15.0);
    EXPECT_EQ(row(back(), 15, 17, 24), "..rrr..");
}

TEST_F(DrawCircleTest, AFilledCircleDrawnAloneShowsItsOutlineOnlyWhereNothingRedrawsIt) {
    struct Case {
        const char* name;
        bool trace, blink, iterationCopy;
        unsigned ellipses;
    };
    // In the main view a filled circle paints its fill alone. The other three cases need a second
    // ellipse for the outline.
    const Case cases[] = {
        {"main view", false, false, false, 1},
        {"trace layer", true, false, false, 2},
        {"blinking inputs", false, true, false, 2},
        {"iteration copy", false, false, true, 2},
    };
    RecordingCanvas& backRec = recordBack();
    RecordingCanvas& traceRec = recordTrace();
    for (const Case& c : cases) {
        // The trace case differs only in its canvas; no flag tells drawCircle about it.
        RecordingCanvas& r = c.trace ? traceRec : backRec;
        r.clear();
        // Both flags are written for each case, also when false, so that the setting of the case
        // before doesn't carry over.
        pipeline.blinkTimerRunning = c.blink ? 1 : 0;
        drawingIterationCopy = c.iterationCopy ? 1 : 0;
        drawCircle(r, Red, 1, static_cast<std::int32_t>(Blue), {25.0, 15.0}, {20.0, 15.0});
        const auto ellipses = r.callsOf(CanvasOp::Ellipse);
        ASSERT_EQ(ellipses.size(), c.ellipses) << c.name;
        EXPECT_EQ(ellipses[0]->pen.style, PenStyle::Clear) << c.name;
        EXPECT_EQ(ellipses[0]->brush.colour, Blue) << c.name;
        EXPECT_EQ(ellipses[0]->points[0], (PixelPoint{15, 10})) << c.name;
        // The fill has no pen and so leaves out the last row and column of its box. With radius 5
        // its box ends at 20 + 5 + 2 = 27, the outline's at 26, and both reach pixel 25.
        EXPECT_EQ(ellipses[0]->points[1], (PixelPoint{27, 22})) << c.name;
        if (c.ellipses == 2) {
            EXPECT_EQ(ellipses[1]->pen.colour, Red) << c.name;
            EXPECT_EQ(ellipses[1]->points[1], (PixelPoint{26, 21})) << c.name;
        }
    }
}

TEST_F(DrawCircleTest, LargeCirclesBecomeChordsInsideTheViewCircle) {
    struct Case {
        const char* name;
        double radius;
        int style;
        bool chords;
    };
    // Thick pens change to chords at a smaller radius than thin ones: 2500 is already too large
    // for style 2, while 3999 is still an ellipse for style 1. A highlight of style -2 is treated
    // like the thick pen.
    const Case cases[] = {
        {"thin at the ellipse limit", 3999.0, 1, false},
        {"thin beyond it", 4000.0, 1, true},
        {"thick at its limit", 1999.0, 2, false},
        {"thick beyond it", 2500.0, 2, true},
        {"highlight beyond it", 2500.0, -2, true},
    };
    RecordingCanvas& r = recordTrace();
    for (const Case& c : cases) {
        r.clear();
        // Through the view's centre, so that it crosses the view circle twice.
        drawCircle(r, Red, c.style, -1, {20.0, 15.0}, {20.0, 15.0 - c.radius});
        EXPECT_EQ(r.count(CanvasOp::Ellipse), c.chords ? 0u : 1u) << c.name;
        if (!c.chords) continue;
        const auto lines = r.callsOf(CanvasOp::LineTo);
        ASSERT_GE(lines.size(), 2u) << c.name;
        // One pixel is allowed beyond the view circle because the chord ends are rounded to whole
        // pixels.
        for (const CanvasCall* line : lines)
            for (PixelPoint p : line->points)
                EXPECT_LE(pixelDistance(p, {20, 15}), ViewRadius + 1.0) << c.name;
    }
}

TEST_F(DrawCircleTest, AHugeFilledCircleShowsNoFillAndItsOutlineAsChords) {
    RecordingCanvas& r = recordTrace();
    // On this canvas a small filled circle would give two ellipses, one for the fill and one for
    // the outline. At radius 5000 neither is drawn, and only the part of the outline near the view
    // is left, as lines.
    drawCircle(r, Red, 1, static_cast<std::int32_t>(Blue), {20.0, 15.0}, {20.0, 15.0 - 5000.0});
    EXPECT_EQ(r.count(CanvasOp::Ellipse), 0u);
    EXPECT_GE(r.count(CanvasOp::LineTo), 2u);
}

// A circle of billions of pixels that still lies inside the culling circle (a huge plane, on an
// export canvas) is drawn as one outline whose box edges are held in range: converted unclamped,
// every edge would wrap to the same int and the box would be empty.
TEST_F(DrawCircleTest, AnOutlineBeyondTheIntRangeKeepsItsBoxAroundTheCentre) {
    // The culling circle grows with the plane size; at the usual size a circle of radius 5e9 would
    // not lie inside it.
    programOptions.planeSize = 1e11;
    RecordingCanvas r(CanvasKind::Other, W + 1, H + 1);
    drawLargeCircle(r, Red, {20.0, 15.0 - 5e9}, {20.0, 15.0});
    const auto ellipses = r.callsOf(CanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    // Unclamped, the edges would lie about 5e9 to either side of the centre, past the int limit of
    // 2147483647. Held at one billion either way, the box stays in order and still surrounds the
    // centre.
    EXPECT_EQ(ellipses[0]->points[0], (PixelPoint{-1000000000, -1000000000}));
    EXPECT_EQ(ellipses[0]->points[1], (PixelPoint{1000000000, 1000000000}));
}

TEST_F(DrawCircleTest, CirclesOutsideTheViewCircleAreCulled) {
    RecordingCanvas& r = recordBack();
    // The centre is about 682 units from the view's centre, so with radius 10 the circle comes no
    // nearer than 672, far outside the 25 of the view circle.
    drawCircle(r, Red, 1, static_cast<std::int32_t>(Blue), {510.0, 500.0}, {500.0, 500.0});
    drawCircle(r, Red, 1, -1, {1e300, 0.0}, {-1e300, 0.0});  // a radius that is not finite
    EXPECT_TRUE(r.calls().empty());
}

// Two circle halves share the ends A and B, and M says which one is meant. Checking the opposite
// pixel as well catches an arc drawn the wrong way round, which would still pass through both
// ends.
struct ArcCase {
    const char* name;
    Point a, m, b;
    PixelPoint onArc, offArc;  // the pixels of M and of the circle's point opposite it
};

TEST_F(DrawCircleTest, ArcsPassThroughTheirMiddlePoint) {
    // Radius 8 takes the device arc and radius 12 the chords, so both ways of drawing are tried
    // with M on either side. Swapping A and B must not change which half is drawn.
    const ArcCase cases[] = {
        {"device arc, middle on top", {28.0, 15.0}, {20.0, 23.0}, {12.0, 15.0}, {20, 7}, {20, 23}},
        {"device arc, middle below", {28.0, 15.0}, {20.0, 7.0}, {12.0, 15.0}, {20, 23}, {20, 7}},
        {"device arc, ends swapped", {12.0, 15.0}, {20.0, 23.0}, {28.0, 15.0}, {20, 7}, {20, 23}},
        {"chords, middle on top", {32.0, 15.0}, {20.0, 27.0}, {8.0, 15.0}, {20, 3}, {20, 27}},
        {"chords, middle below", {32.0, 15.0}, {20.0, 3.0}, {8.0, 15.0}, {20, 27}, {20, 3}},
    };
    // Looks at the 3 by 3 pixels around the point, since rounding may put the curve one pixel
    // aside. The opposite point is at least 16 pixels away, so the wider look can't mistake one
    // half for the other.
    auto redNear = [&](PixelPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (back().pixel(p.x + dx, p.y + dy) == Red) return true;
        return false;
    };
    for (const ArcCase& c : cases) {
        back().fill(ColourWhite);
        drawArc(backCanvas(), Red, 1, c.a, c.m, c.b);
        EXPECT_TRUE(redNear(c.onArc)) << c.name << "\n" << picture(back(), 0, 0, W, H);
        EXPECT_FALSE(redNear(c.offArc)) << c.name << "\n" << picture(back(), 0, 0, W, H);
    }
}

TEST_F(DrawCircleTest, ArcsUpToNineUnitsAreOneDeviceArc) {
    RecordingCanvas& r = recordBack();
    drawArc(r, Red, 1, {29.0, 15.0}, {20.0, 24.0}, {11.0, 15.0});  // r = 9
    ASSERT_EQ(r.count(CanvasOp::Arc), 1u);
    const CanvasCall& arc = *r.callsOf(CanvasOp::Arc)[0];
    // The box runs from 20 - 9 = 11 and 15 - 9 = 6 to 20 + 9 + 1 = 30 and 15 + 9 + 1 = 25, one
    // past the last pixel.
    EXPECT_EQ(arc.points[0], (PixelPoint{11, 6}));
    EXPECT_EQ(arc.points[1], (PixelPoint{30, 25}));
    EXPECT_EQ(arc.points[2], pixelOf(29.0, 15.0));  // counter-clockwise on screen from A to B
    EXPECT_EQ(arc.points[3], pixelOf(11.0, 15.0));
    r.clear();
    drawArc(r, Red, 1, {30.0, 15.0}, {20.0, 25.0}, {10.0, 15.0});  // r = 10
    EXPECT_EQ(r.count(CanvasOp::Arc), 0u);
    EXPECT_GE(r.count(CanvasOp::LineTo), 2u);
}

TEST_F(DrawCircleTest, ArcsThroughCollinearOrCoincidentPointsDrawNothing) {
    RecordingCanvas& r = recordBack();
    // Three points on a line have no circle through them, and in the second call A and M coincide,
    // which leaves the circle undetermined.
    drawArc(r, Red, 1, {5.0, 15.0}, {20.0, 15.0}, {35.0, 15.0});
    drawArc(r, Red, 1, {5.0, 15.0}, {5.0, 15.0}, {35.0, 15.0});
    EXPECT_TRUE(r.calls().empty());
}

TEST_F(DrawCircleTest, ALargeArcIsDrawnOnlyInsideTheViewCircle) {
    // Radius 5000 through the view's centre, its ends some 870 units to either side.
    const Point o{20.0, 15.0 - 5000.0};
    // The arc spans 80 to 100 degrees and passes through (20, 15) at 90. Its ends lie about 868
    // units to the sides and 76 below, outside the view circle, so drawing has to start and stop
    // where the arc crosses that circle.
    const Point a{o.x + 5000.0 * std::cos(80.0 * Pi / 180.0), o.y + 5000.0 * std::sin(80.0 * Pi / 180.0)};
    const Point b{o.x + 5000.0 * std::cos(100.0 * Pi / 180.0), o.y + 5000.0 * std::sin(100.0 * Pi / 180.0)};
    RecordingCanvas& r = recordBack();
    drawArc(r, Red, 1, a, {20.0, 15.0}, b);
    const auto lines = r.callsOf(CanvasOp::LineTo);
    ASSERT_GE(lines.size(), 2u);
    for (const CanvasCall* line : lines)
        for (PixelPoint p : line->points) EXPECT_LE(pixelDistance(p, {20, 15}), ViewRadius + 1.0);
}

TEST_F(DrawCircleTest, ChordsAreAtLeastFiveUnitsAndJoinUp) {
    struct Case {
        const char* name;
        Point middle;
        double sweep;       // the part of the circle the chords must cover
        Point first, last;  // the sweep runs counter-clockwise, so it may start at P2
    };
    const Point o{0.0, 0.0}, p1{100.0, 0.0}, p2{0.0, 100.0};
    // P1 is at 0 degrees and P2 at 90. A middle at 45 gives the quarter from P1 to P2; one at 225
    // lies on the other side, so the sweep starts at P2 and runs 270 degrees to P1.
    const Case cases[] = {
        {"quarter", {70.71, 70.71}, Pi / 2.0, p1, p2},
        {"the long way round", {-70.71, -70.71}, 1.5 * Pi, p2, p1},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawArcChords(r, Red, p1, c.middle, p2, o);
        const auto lines = r.callsOf(CanvasOp::LineTo);
        ASSERT_GE(lines.size(), 2u) << c.name;
        // Chords of at least five units limit their number: the quarter is 157 units long, so at
        // most 32 lines, and the long way is 471, so at most 95.
        EXPECT_LE(static_cast<double>(lines.size()), 100.0 * c.sweep / 5.0 + 1.0) << c.name;
        EXPECT_EQ(lines.front()->points[0], pixelOf(c.first.x, c.first.y)) << c.name;
        EXPECT_EQ(lines.back()->points[1], pixelOf(c.last.x, c.last.y)) << c.name;
        bool nearMiddle = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The last chord takes what remains of the sweep and may be short, so length and
            // joining are checked only for those before it. The limit is 4.5 and not 5 because
            // both ends are rounded to pixels.
            if (i + 1 < lines.size()) {
                EXPECT_EQ(lines[i]->points[1], lines[i + 1]->points[0]) << c.name;
                EXPECT_GE(pixelDistance(lines[i]->points[0], lines[i]->points[1]), 4.5) << c.name;
            }
            // A chord end near the middle point shows that the sweep went round the right side;
            // the ends alone would fit both.
            nearMiddle = nearMiddle || pixelDistance(lines[i]->points[1], pixelOf(c.middle.x, c.middle.y)) < 6.0;
        }
        EXPECT_TRUE(nearMiddle) << c.name;
        // The sweep's final pixel is set once on its own. It belongs to the end of the sweep,
        // which is P1 in the second case.
        ASSERT_EQ(r.count(CanvasOp::SetPixel), 1u) << c.name;
        EXPECT_EQ(r.callsOf(CanvasOp::SetPixel)[0]->points[0], pixelOf(c.last.x, c.last.y)) << c.name;
    }
}

struct MarkPart {
    CanvasOp op;
    double u;  // the part's radius in pixels
};

TEST_F(DrawCircleTest, AngleMarksAreMadeOfTheirStylesParts) {
    struct Case {
        int style;
        std::int32_t fill;
        double radius;
        std::vector<MarkPart> parts;
    };
    // The part radii follow from the mark's radius of 10: style 2 has an arc at 10 + 2 and a pie
    // at 10 - 1, style 3 arcs at 10 and 13 and a pie at 7, and the highlights arcs at 9 and 11.
    // The parts are listed in the order they are drawn. Style 0 draws nothing.
    const Case cases[] = {
        {1, -1, 10.0, {{CanvasOp::Pie, 10.0}}},
        {2, -1, 10.0, {{CanvasOp::Arc, 12.0}, {CanvasOp::Pie, 9.0}}},
        {3, -1, 10.0, {{CanvasOp::Arc, 10.0}, {CanvasOp::Arc, 13.0}, {CanvasOp::Pie, 7.0}}},
        {-1, -1, 10.0, {{CanvasOp::Arc, 9.0}, {CanvasOp::Arc, 11.0}}},
        {-2, -1, 10.0, {{CanvasOp::Arc, 9.0}, {CanvasOp::Arc, 11.0}}},
        {3, static_cast<std::int32_t>(Blue), 10.0, {{CanvasOp::Pie, 10.0}}},  // a fill forces style 1
        {-1, static_cast<std::int32_t>(Blue), 10.0, {{CanvasOp::Pie, 10.0}}},
        {1, -1, 50000.0, {{CanvasOp::Pie, 10000.0}}},  // the radius is capped
        {0, -1, 10.0, {}},
    };
    // The first arm points right and the second up, a right angle with its vertex at pixel (20,
    // 15).
    const Point p1{30.0, 15.0}, vertex{20.0, 15.0}, p3{20.0, 25.0};
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        drawAngleMark(r, Red, c.style, c.fill, c.radius, p1, vertex, p3);
        std::vector<const CanvasCall*> drawn;
        for (const CanvasCall& call : r.calls())
            if (call.op == CanvasOp::Arc || call.op == CanvasOp::Pie) drawn.push_back(&call);
        ASSERT_EQ(drawn.size(), c.parts.size()) << "style " << c.style;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const double u = c.parts[i].u;
            EXPECT_EQ(drawn[i]->op, c.parts[i].op) << "style " << c.style << " part " << i;
            // The box is symmetric about (21, 16), one pixel right of and below the vertex. With u
            // = 10 it runs from (11, 6) to (31, 26); the capped radius gives -9979 as the left
            // edge.
            EXPECT_EQ(drawn[i]->points[0], (PixelPoint{static_cast<int>(21 - u), static_cast<int>(16 - u)}))
                << "style " << c.style << " part " << i;
            EXPECT_EQ(drawn[i]->points[1], (PixelPoint{static_cast<int>(21 + u), static_cast<int>(16 + u)}))
                << "style " << c.style << " part " << i;
            // From the first arm's direction counter-clockwise to the second's.
            EXPECT_EQ(drawn[i]->points[2], pixelOf(p1.x, p1.y));
            EXPECT_EQ(drawn[i]->points[3], pixelOf(p3.x, p3.y));
            if (c.fill >= 0) {
                EXPECT_EQ(drawn[i]->brush.style, BrushStyle::Solid);
                EXPECT_EQ(drawn[i]->brush.colour, Blue);
            } else {
                // With a clear brush the pie shows only its outline and leaves what lies under the
                // mark.
                EXPECT_EQ(drawn[i]->brush.style, BrushStyle::Clear);
            }
        }
    }
}

TEST_F(DrawCircleTest, AngleHighlightsKeepTheSelectedPenWidth) {
    RecordingCanvas& r = recordBack();
    // The caller selects the width before a highlight, and negative styles leave it alone. Style 2
    // below uses a width of 1 instead.
    r.setPenWidth(3);
    drawAngleMark(r, Red, -1, -1, 10.0, {30.0, 15.0}, {20.0, 15.0}, {20.0, 25.0});
    ASSERT_EQ(r.count(CanvasOp::Arc), 2u);
    EXPECT_EQ(r.callsOf(CanvasOp::Arc)[0]->pen.width, 3);
    r.clear();
    drawAngleMark(r, Red, 2, -1, 10.0, {30.0, 15.0}, {20.0, 15.0}, {20.0, 25.0});
    EXPECT_EQ(r.callsOf(CanvasOp::Arc)[0]->pen.width, 1);
}

TEST_F(DrawCircleTest, ArcLengthsAreInTheDocumentsUnits) {
    // The engine measures in world units; the document's unit is pixelsPerUnit of them.
    const auto arcLengthOfSweep = [](int reverse, Point a, Point o, Point b) {
        return arcSweepLength(reverse, a, o, b) / documentPixelsPerUnit();
    };
    const auto arcLength = [](const elem* arc) { return arcElementLength(arc) / documentPixelsPerUnit(); };
    const Point o{0.0, 0.0}, a{40.0, 0.0}, b{0.0, 40.0};
    // At 40 world units to the document's unit the radius of 40 is 1, so the quarter measures Pi /
    // 2. With reverse set the other three quarters are measured.
    EXPECT_NEAR(arcLengthOfSweep(0, a, o, b), Pi / 2.0, 1e-12);
    EXPECT_NEAR(arcLengthOfSweep(1, a, o, b), 1.5 * Pi, 1e-12);
    doc->pixelsPerUnit = 20;
    // With 20 world units to the unit the same arc has radius 2, so its quarter measures Pi.
    EXPECT_NEAR(arcLengthOfSweep(0, a, o, b), Pi, 1e-12);
    doc->pixelsPerUnit = 40;
    elem start, end, arc;
    // These parents stand where a and b stand above, so the element must give the same lengths as
    // the plain points.
    start.x = 40.0;  // parent3: where the sweep starts
    end.y = 40.0;    // parent1
    arc.kind = KindArco3Puntos;
    arc.parent1 = &end;
    arc.parent3 = &start;
    EXPECT_NEAR(arcLength(&arc), Pi / 2.0, 1e-12);
    // The arc's mode plays the part of the reverse argument: 1 measures the long way round.
    arc.mode = 1;
    EXPECT_NEAR(arcLength(&arc), 1.5 * Pi, 1e-12);
    // Points count as distinct from a distance of 0.0001 on; at 0.00009 they count as one.
    EXPECT_EQ(pointsDistinct({0.0, 0.0}, {0.0, 0.0001}), 1);
    EXPECT_EQ(pointsDistinct({0.0, 0.0}, {0.0, 0.00009}), 0);
}

// ---- The hand-over to the smooth twins ------------------------------------------------------------

int twinCalls = 0;
// Counts and draws nothing, so the test sees whether a primitive was handed over without needing a
// smooth context.
void countingSegmentTwin(Canvas&, Colour, int, Point, Point) { ++twinCalls; }

TEST_F(DrawCircleTest, PrimitivesHandOverToTheirTwinsOnlyOnSmoothViewBuffers) {
    smoothTwins.segment = &countingSegmentTwin;
    RecordingCanvas printer(CanvasKind::Printer);
    RecordingCanvas exportCanvas(CanvasKind::Other);
    pipeline.printerCanvas = &printer;
    struct Case {
        const char* name;
        Canvas* canvas;
        std::int32_t ready, smooth;
        bool twin;
    };
    // Three things must hold together: the canvas is a view buffer, the contexts are ready and the
    // document asks for smooth drawing. The cases expecting no twin each change just one of them.
    const Case cases[] = {
        {"back buffer", pipeline.backCanvas.get(), 1, 1, true},
        {"trace layer", pipeline.traceCanvas.get(), 1, 1, true},
        {"printer", &printer, 1, 1, false},
        {"export", &exportCanvas, 1, 1, false},
        {"no contexts", pipeline.backCanvas.get(), 0, 1, false},
        {"smooth drawing off", pipeline.backCanvas.get(), 1, 0, false},
    };
    for (const Case& c : cases) {
        twinCalls = 0;
        pipeline.openGlReady = c.ready;
        doc->smoothDrawing = c.smooth;
        EXPECT_EQ(usesOpenGL(c.canvas), c.twin ? 1 : 0) << c.name;
        drawSegment(*c.canvas, Red, 1, {30.0, 15.0}, {10.0, 15.0});
        // This call has the same arguments, so a handover here would bring the count to 2 in the
        // twin cases.
        drawSegmentGdi(*c.canvas, Red, 1, {30.0, 15.0}, {10.0, 15.0});  // never smooth
        EXPECT_EQ(twinCalls, c.twin ? 1 : 0) << c.name;
    }
}

}  // namespace
