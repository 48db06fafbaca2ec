// Loci, graphs, conics, axes and grids: breaks and jumps in locus polylines, the graph's
// off-plane samples, conic walks and their closing piece, tick positions at the nice step with
// their labels, and the nodes of rectangular and polar grids.
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "engine/geometry/conics.h"
#include "render/draw_curves.h"
#include "tests/render/draw_fixture.h"

namespace {

// Draws loci, function graphs, conics, axes and grids through the render functions and checks the
// calls a recording canvas collects, or the pixels of the real back buffer. The fixtures form a
// chain in which each SetUp runs its base's first, so a grid test starts with the axes, the 200 by
// 100 view and the pipeline in place. recordBack() swaps the pipeline's back canvas for a
// recorder, so a test that needs both kinds of check paints its pixels before calling it. Expected
// pixels have y flipped: in the default view world (5, 5) is pixel (5, 25).
constexpr double Pi = std::numbers::pi;

class DrawCurveTest : public DrawTest {
public:
    // A locus of a free point with the given samples; MissingSample colours mark breaks.
    CurveElement locusOf(elem* traced, const std::vector<Point>& samples, const std::vector<std::int32_t>& colours) {
        // The sample count is taken from the points alone, so the colours have to be given in the
        // same number. The second points start as a copy of the samples.
        return curveWithSamples(KindLugarGeometrico, traced, samples, colours);
    }

    // Each LineTo becomes a (from, to) pair, in the order of the calls. Comparing the result with
    // a list therefore checks the direction and sequence of the pieces as well as their places.
    static std::vector<std::pair<PixelPoint, PixelPoint>> lines(const RecordingCanvas& r) {
        std::vector<std::pair<PixelPoint, PixelPoint>> out;
        for (const CanvasCall* c : r.callsOf(CanvasOp::LineTo)) out.emplace_back(c->points[0], c->points[1]);
        return out;
    }
};

using Pieces = std::vector<std::pair<PixelPoint, PixelPoint>>;

// Compares the exact pieces drawn for each sample list, so an extra piece fails the test just as a
// lost one does.
TEST_F(DrawCurveTest, APointLocusIsNotJoinedAcrossBreaksJumpsOrALongClosingChord) {
    elem* p = point(0.0, 0.0);
    constexpr std::int32_t M = MissingSample;
    struct Case {
        const char* name;
        std::vector<Point> samples;
        std::vector<std::int32_t> colours;
        // Copied to the locus's mode: 1 asks for a piece from the last sample back to the first, 0
        // leaves the polyline open.
        std::int32_t closed;
        Pieces expected;
    };
    // A missing sample takes both pieces that touch it: with 15 missing, 10-15 and 15-20 go, while
    // 5-10 and 20-25 stay. The distance limit is exclusive, as 5 to 205 is exactly 200 and is
    // dropped, while 5 to 204.9 is drawn and rounds to pixel 205. The closing chord obeys the same
    // two rules.
    const Case cases[] = {
        {"break in the middle",
         {{5, 5}, {10, 5}, {15, 5}, {20, 5}, {25, 5}},
         {0, 0, M, 0, 0},
         0,
         {{{5, 25}, {10, 25}}, {{20, 25}, {25, 25}}}},
        {"break at the end", {{5, 5}, {10, 5}, {15, 5}}, {0, 0, M}, 0, {{{5, 25}, {10, 25}}}},
        {"jump of 200 units", {{5, 5}, {205, 5}, {210, 5}}, {0, 0, 0}, 0, {{{205, 25}, {210, 25}}}},
        {"jump just below 200", {{5, 5}, {204.9, 5}}, {0, 0}, 0, {{{5, 25}, {205, 25}}}},
        {"closed, short chord",
         {{5, 5}, {10, 5}, {10, 10}},
         {0, 0, 0},
         1,
         {{{5, 25}, {10, 25}}, {{10, 25}, {10, 20}}, {{10, 20}, {5, 25}}}},
        {"closed, chord of 200", {{5, 5}, {105, 5}, {205, 5}}, {0, 0, 0}, 1, {{{5, 25}, {105, 25}}, {{105, 25}, {205, 25}}}},
        {"closed, break at the start", {{5, 5}, {10, 5}, {10, 10}}, {M, 0, 0}, 1, {{{10, 25}, {10, 20}}}},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        // One recorder serves every case, so the calls of the case before have to go first.
        r.clear();
        CurveElement locus = locusOf(p, c.samples, c.colours);
        locus.mode = c.closed;
        drawLocus(r, &locus, Red, 1);
        EXPECT_EQ(lines(r), c.expected) << c.name;
    }
}

// Runs the same three samples with and without a colour driver on the traced point, under normal
// and highlight styles. The negative styles are the highlights: they fall back to the colour
// passed in, even with a driver set, and widen the pen to 3 or 5.
TEST_F(DrawCurveTest, APointLocusShowsItsSampleColoursOnlyWithAParametricColourAndNoHighlight) {
    elem* p = point(0.0, 0.0);
    elem* driver = point(1.0, 1.0);
    RecordingCanvas& r = recordBack();
    struct Case {
        bool parametric;
        int style;
        Colour first, second;
        int width;
    };
    const Case cases[] = {
        {false, 1, Red, Red, 1}, {true, 1, Blue, Green, 1}, {true, 2, Blue, Green, 3},
        {true, -1, Red, Red, 3}, {true, -2, Red, Red, 5},
    };
    for (const Case& c : cases) {
        p->colourDriver = c.parametric ? driver : nullptr;
        r.clear();
        // A piece takes the colour of the sample it starts from, so three samples give a Blue
        // piece and then a Green one. The third colour, 0, starts no piece and shows up in neither
        // expectation.
        CurveElement locus = locusOf(p, {{5, 5}, {10, 5}, {15, 5}},
                                     {static_cast<std::int32_t>(Blue), static_cast<std::int32_t>(Green), 0});
        drawLocus(r, &locus, Red, c.style);
        const auto calls = r.callsOf(CanvasOp::LineTo);
        // The size is asserted, not just expected, because the lines below index both calls.
        ASSERT_EQ(calls.size(), 2u) << c.style;
        EXPECT_EQ(calls[0]->pen.colour, c.first) << c.parametric << " style " << c.style;
        EXPECT_EQ(calls[1]->pen.colour, c.second) << c.parametric << " style " << c.style;
        EXPECT_EQ(calls[0]->pen.width, c.width) << c.style;
    }
    // The last case leaves a driver on the point and TearDown does not clear it, so the test
    // detaches it itself.
    p->colourDriver = nullptr;
}

TEST_F(DrawCurveTest, AGridDrivenLocusIsAPointSetAndASegmentLocusACopyPerSample) {
    // Segments from each second point to its sample; a missing sample holds none.
    elem* a = point(0.0, 0.0);
    elem* b = point(1.0, 0.0);
    elem* segment = make(KindSegmento, a, b);
    CurveElement segments = locusOf(segment, {{5, 5}, {5, 10}, {5, 15}}, {0, MissingSample, 0});
    // Replaces the copy of the samples that curveWithSamples puts here; with that copy each
    // segment would have both ends on the same point.
    segments.sampleSecondPoints = {{10, 5}, {10, 10}, {10, 15}};
    back().fill(ColourWhite);
    drawLocus(backCanvas(), &segments, Red, 1);
    // The range covers columns 4 to 11, its end being exclusive. Pixels 5 to 10 are red, so both
    // end pixels of the segment are painted, with one white pixel checked on either side.
    EXPECT_EQ(row(back(), 25, 4, 12), ".rrrrrr.");
    EXPECT_EQ(row(back(), 20, 4, 12), "........");
    EXPECT_EQ(row(back(), 15, 4, 12), ".rrrrrr.");

    elem* p = point(0.0, 0.0);
    elem gridPoint;
    gridPoint.kind = KindPuntoEnCuadricula;
    RecordingCanvas& r = recordBack();
    CurveElement locus = locusOf(p, {{5, 5}, {10, 5}, {15, 5}}, {0, MissingSample, 0});
    // The grid point as second parent is what turns the locus into separate squares instead of a
    // joined line. It lives on the test's stack, declared before the locus that points at it.
    locus.parent2 = &gridPoint;
    locus.style = 1;
    drawLocus(r, &locus, Red, 1);
    EXPECT_EQ(r.count(CanvasOp::LineTo), 0u);
    const auto squares = r.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(squares.size(), 2u);
    // A square's first corner lies one pixel up and to the left of its point: the sample at pixel
    // (5, 25) gives (4, 24). The missing middle sample leaves two squares for three samples.
    EXPECT_EQ(squares[0]->points[0], (PixelPoint{4, 24}));
    EXPECT_EQ(squares[1]->points[0], (PixelPoint{14, 24}));
}

// Sample 2 is far off the plane and sample 4 is not a number, so samples 0 and 1 are the one pair
// of neighbours that can be joined. Samples 3 and 5 are left alone between breaks.
TEST_F(DrawCurveTest, AGraphIsBrokenAtSamplesOffThePlane) {
    CurveElement graph = locusOf(nullptr, {{5, 5}, {10, 5}, {15, 1e9}, {20, 5}, {25, 5}, {30, 5}}, {0, 0, 0, 0, 0, 0});
    // locusOf sets the locus kind, so it is overwritten to make this curve a graph.
    graph.kind = KindRepresentacionFuncion;
    graph.samplePoints[4] = {std::numeric_limits<double>::quiet_NaN(), 5.0};
    RecordingCanvas& r = recordBack();
    drawFunctionGraph(r, &graph, Red, 1);
    EXPECT_EQ(lines(r), (Pieces{{{5, 25}, {10, 25}}}));
    // The end pixel of every piece is set as well.
    ASSERT_EQ(r.count(CanvasOp::SetPixel), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::SetPixel)[0]->points[0], (PixelPoint{10, 25}));
}

class DrawConicTest : public DrawCurveTest {
public:
    // An ellipse about (20, 15) with semi-axes 12 and 6, as 120 samples.
    static void fillEllipse(ConicElement& c) {
        c.conicType = ConicEllipse;
        // Unequal square terms keep the conic from being drawn as a true circle, so its samples
        // are walked. The ratio 4 to 1 agrees with semi-axes 12 and 6, since 12² / 6² = 4.
        c.coefficients[0] = 4.0;  // not a circle: 4 y² + x² ...
        c.coefficients[2] = 1.0;
        for (int i = 0; i < ConicSampleCount; ++i) {
            // The angle stops one step short of a full turn, so the last sample does not repeat
            // the first and the outline needs a closing piece.
            const double t = 2.0 * Pi * i / ConicSampleCount;
            c.conicSamples[i] = {20.0 + 12.0 * std::cos(t), 15.0 + 6.0 * std::sin(t)};
        }
    }
};

// Draws one set of samples under two conic types, so a difference in the number of pieces can come
// from the type alone.
TEST_F(DrawConicTest, AnEllipseIsClosedAndAHyperbolaIsNot) {
    ConicElement conic;
    conic.kind = KindConica5Puntos;
    fillEllipse(conic);
    back().fill(ColourWhite);
    drawConic(backCanvas(), &conic, Red, 1);
    // Joined all round: every column the ellipse spans shows it above and below its centre.
    for (int x = 9; x <= 31; ++x) {
        int hits = 0;
        // The loop starts at column 9 and ends at 31 because the ellipse spans 8 to 32, and at its
        // two extreme columns the upper and lower arcs meet.
        for (int y = 0; y <= H; ++y) hits += back().pixel(x, y) == Red ? 1 : 0;
        EXPECT_GE(hits, 2) << "column " << x;
    }
    RecordingCanvas& r = recordBack();
    drawConic(r, &conic, Red, 1);
    const std::size_t closed = r.count(CanvasOp::LineTo);
    r.clear();
    conic.conicType = ConicHyperbola;
    drawConic(r, &conic, Red, 1);
    // The samples are unchanged, so the one piece fewer is the closing one.
    EXPECT_EQ(r.count(CanvasOp::LineTo), closed - 1);
    // A far sample drops the pieces that reach it, and only those.
    r.clear();
    conic.conicType = ConicEllipse;
    // Sample 60 of 120 sits at half a turn, the ellipse's leftmost point (8, 15). Moving it away
    // affects the pieces 59-60 and 60-61.
    conic.conicSamples[60] = {8000.0, 15.0};
    drawConic(r, &conic, Red, 1);
    // Allows for three lost pieces, one more than the two that touch the sample. The 3 is added on
    // the left because the counts are unsigned and a subtraction could wrap.
    EXPECT_GE(r.count(CanvasOp::LineTo) + 3, closed);
    for (const CanvasCall* c : r.callsOf(CanvasOp::LineTo))
        for (PixelPoint p : c->points) EXPECT_LT(p.x, 100);
}

// Reuses one conic three times and changes its type between draws. Old samples and coefficients
// stay in place, which shows which of them each type uses.
TEST_F(DrawConicTest, ACircularConicIsATrueCircleAndALinePairTwoLines) {
    ConicElement conic;
    conic.kind = KindConica5Puntos;
    fillEllipse(conic);
    elem* onCircle = point(25.0, 15.0);
    // A point at distance 5 from the centre (20, 15), so it agrees with the radius in the equation
    // below.
    conic.conicPoints[0] = onCircle;
    // y² + x² - 40x - 30y + 600 = 0: centre (20, 15), radius 5.
    const double circle[6] = {1.0, 0.0, 1.0, -30.0, -40.0, 600.0};
    // The order, read against the equation above, is y², xy, x², y, x and the constant. Equal
    // square terms and no xy term make it a circle.
    std::copy(circle, circle + 6, conic.coefficients);
    RecordingCanvas& r = recordBack();
    drawConic(r, &conic, Red, 1);
    ASSERT_EQ(r.count(CanvasOp::Ellipse), 1u);
    // The recorded point is the corner of the bounding box: centre pixel (20, 15) less the radius
    // 5 gives (15, 10).
    EXPECT_EQ(r.callsOf(CanvasOp::Ellipse)[0]->points[0], (PixelPoint{15, 10}));
    EXPECT_EQ(r.count(CanvasOp::LineTo), 0u);

    r.clear();
    // The coefficients still describe the circle, so the type has to win over them. Samples 0 and
    // 1 give the first line, 2 and 3 the second.
    conic.conicType = ConicCrossingLines;
    conic.conicSamples[0] = {0, 5};
    conic.conicSamples[1] = {10, 5};
    conic.conicSamples[2] = {5, 0};
    conic.conicSamples[3] = {5, 10};
    drawConic(r, &conic, Red, 1);
    EXPECT_EQ(r.count(CanvasOp::Ellipse), 0u);
    EXPECT_EQ(r.count(CanvasOp::LineTo), 2u);
    r.clear();
    // Type 0 draws nothing, although usable coefficients and samples are still stored.
    conic.conicType = 0;
    drawConic(r, &conic, Red, 1);
    EXPECT_TRUE(r.calls().empty());
}

// Axes filled in by hand around a real origin point, with helpers to move them and to read the
// ticks back from a recording.
class DrawAxesTest : public DrawCurveTest {
public:
    AxesElement axes;
    elem* origin = nullptr;

    void SetUp() override {
        DrawCurveTest::SetUp();
        setView(0.0, 0.0, 200.0, 100.0);
        // Ticks take the segment colour. Green sets them apart from the axes, which the tests draw
        // in Red, and ticks() relies on that difference.
        programOptions.classColour[ClassSegmento] = static_cast<std::int32_t>(Green);
        placeAxes(13.0, 50.0, 40.0, 40.0);
    }
    void placeAxes(double x, double y, double xUnit, double yUnit) {
        // The point is created on the first call, made from SetUp, and moved afterwards, so a test
        // may call this as often as it likes without adding points.
        if (!origin) origin = point(x, y);
        origin->x = x;
        origin->y = y;
        axes.kind = KindEjesCoordenadas;
        axes.parent1 = origin;
        axes.xUnit = xUnit;
        axes.yUnit = yUnit;
        axes.xAxis.kind = KindEjeX;
        axes.xAxis.x = x;
        axes.xAxis.y = y;
        // Each axis holds two points, the second one world unit along its direction, whatever the
        // tick unit is.
        axes.xAxis.x2 = x + 1.0;
        axes.xAxis.y2 = y;
        axes.yAxis.kind = KindEjeY;
        axes.yAxis.x = x;
        axes.yAxis.y = y;
        axes.yAxis.x2 = x;
        axes.yAxis.y2 = y + 1.0;
    }
    // Tick pixels, by orientation, from green lines.
    static void ticks(const RecordingCanvas& r, std::vector<int>& xs, std::vector<int>& ys) {
        // Appends to both vectors without clearing them, so a caller that reads a second recording
        // empties them first.
        for (const CanvasCall* c : r.callsOf(CanvasOp::LineTo)) {
            if (c->pen.colour != Green) continue;
            const PixelPoint a = c->points[0], b = c->points[1];
            if (a.x == b.x) {
                // Tick lines run down or to the right over a difference of 3. As lineTo leaves out
                // its last pixel, three pixels are painted.
                EXPECT_EQ(b.y - a.y, 3);
                xs.push_back(a.x);
            } else {
                EXPECT_EQ(b.x - a.x, 3);
                ys.push_back(a.y);
            }
        }
    }
};

// The step is the label times the unit: 40 pixels for unit 40, 34 for unit 17 and 50 for unit 100.
// The first tick right of the origin is therefore at 53, 47 or 63, and the lists run on past the
// view's edge at 200.
TEST_F(DrawAxesTest, TicksSitAtTheNiceStepAndNeverAtTheOrigin) {
    struct Case {
        double unit;
        std::vector<int> xTicks;  // pixel x of the vertical ticks
        const char* label;
    };
    const Case cases[] = {
        {40.0, {53, 93, 133, 173, 213, 253}, "1"},
        {17.0, {47, 81, 115, 149, 183, 217}, "2"},  // step 2 units, 34 pixels
        {100.0, {63, 113, 163, 213, 263}, "0.5"},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        placeAxes(13.0, 50.0, c.unit, c.unit);
        drawAxes(r, &axes, Red, 1);
        std::vector<int> xs, ys;
        ticks(r, xs, ys);
        EXPECT_EQ(xs, c.xTicks) << c.unit;
        EXPECT_FALSE(ys.empty());
        for (int y : ys) EXPECT_NE(y, 50) << c.unit;  // the origin's row
        const auto texts = r.callsOf(CanvasOp::TextOut);
        // One label for each axis, and both carry the same step because the units are equal.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text, c.label);
        EXPECT_EQ(texts[1]->text, c.label);
        const double step = std::stod(c.label) * c.unit;
        // The label is placed 2 units left of the first tick and 4 units below the axis at y = 50.
        EXPECT_EQ(texts[0]->points[0], pixelOf(13.0 + step - 2.0, 46.0)) << c.unit;
        EXPECT_EQ(texts[0]->font.colour, Red);  // on a white background
        EXPECT_EQ(texts[0]->backgroundMode, BackgroundMode::Transparent);
    }
}

TEST_F(DrawAxesTest, AnAxisOutsideTheWindowHasNoTicksAndAnExportHasNoLabels) {
    RecordingCanvas& r = recordBack();
    // The view's top is 100. The y axis at x = 13 still crosses the window and keeps its ticks.
    placeAxes(13.0, 150.0, 40.0, 40.0);  // the x axis runs above the window
    drawAxes(r, &axes, Red, 1);
    std::vector<int> xs, ys;
    ticks(r, xs, ys);
    EXPECT_TRUE(xs.empty());
    EXPECT_FALSE(ys.empty());

    RecordingCanvas other(CanvasKind::Other, 200, 100);
    placeAxes(13.0, 50.0, 40.0, 40.0);
    drawAxes(other, &axes, Red, 1);
    EXPECT_EQ(other.count(CanvasOp::TextOut), 0u);

    // On a background other than white the labels take the numbers' font colour.
    doc->backgroundColour = 0;
    programOptions.numbersFont.fontColour = static_cast<std::int32_t>(Blue);
    r.clear();
    drawAxes(r, &axes, Red, 1);
    ASSERT_EQ(r.count(CanvasOp::TextOut), 2u);
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.colour, Blue);
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.name, "MS Sans Serif");
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.size, 8);

    // A damaged unit leaves the axes without ticks, and nothing breaks.
    r.clear();
    // One unit is not a number and the other is negative, so both kinds of bad value are tried in
    // a single draw.
    placeAxes(13.0, 50.0, std::numeric_limits<double>::quiet_NaN(), -4.0);
    drawAxes(r, &axes, Red, 1);
    xs.clear();
    ys.clear();
    ticks(r, xs, ys);
    EXPECT_TRUE(xs.empty());
    EXPECT_TRUE(ys.empty());
}

TEST_F(DrawAxesTest, TicksAreThreePixelsInTheSegmentColour) {
    setView(0.0, 0.0, W, H);
    // The x tick falls on column 5 + 34 = 39, just inside the 40-pixel window. It covers rows 14
    // to 16, centred on the axis at row 15, and is painted over the red axis.
    placeAxes(5.0, 15.0, 17.0, 17.0);  // ticks 34 pixels apart: one on each axis in view
    back().fill(ColourWhite);
    drawAxes(backCanvas(), &axes, Red, 1);
    EXPECT_EQ(picture(back(), 38, 13, 40, 18), "..\n"
                                                ".g\n"
                                                "rg\n"
                                                ".g\n"
                                                "..\n");
}

class DrawGridTest : public DrawAxesTest {
public:
    elem grid;
    void SetUp() override {
        DrawAxesTest::SetUp();
        grid.kind = KindCuadricula;
        grid.parent1 = &axes;
    }
    // A node is a small square whose first corner lies one pixel up and left of its centre; adding
    // 1 to both coordinates gives the centre back.
    static std::vector<PixelPoint> nodes(const RecordingCanvas& r) {
        std::vector<PixelPoint> out;
        for (const CanvasCall* c : r.callsOf(CanvasOp::Rectangle))
            out.push_back({c->points[0].x + 1, c->points[0].y + 1});
        return out;
    }
};

TEST_F(DrawGridTest, ARectangularGridHasANodeAtEveryStepInTheWindow) {
    RecordingCanvas& r = recordBack();
    drawGrid(r, &grid, Red, 1);
    // Nodes are expected column by column, each from the bottom up. Steps of 40 from (13, 50) give
    // five columns and three rows inside 200 by 100; the next column, 213, is outside.
    std::vector<PixelPoint> expected;
    for (int x : {13, 53, 93, 133, 173})
        for (int y : {10, 50, 90}) expected.push_back(pixelOf(x, y));
    EXPECT_EQ(nodes(r), expected);
    // The overview spaces its nodes by the step over 2 x viewScale.
    RecordingCanvas other(CanvasKind::Other, 200, 100);
    // By the rule above the divisor is 2 x 0.25 = 0.5, which doubles the spacing from 40 to 80, so
    // fewer nodes are needed.
    viewScale = 0.25;
    drawGrid(other, &grid, Red, 1);
    viewScale = 1.0;
    EXPECT_LT(other.count(CanvasOp::Rectangle), r.count(CanvasOp::Rectangle));
}

// The first step is 2π / 12, about 0.524. At radius 80 the arc is 42, at 120 it is 63 and the step
// halves to give 24 steps and 25 nodes. It reaches 63 again at 240, giving 48 steps and 49 nodes.
TEST_F(DrawGridTest, APolarGridHalvesItsAngleStepAtMostOncePerRing) {
    doc->coordinateSystem = CoordinatesPolar;
    setView(0.0, 0.0, 800.0, 600.0);
    // The origin is in the middle of the view, so rings up to 7, of radius 280, fit the half
    // height of 300 and are counted whole.
    placeAxes(400.0, 300.0, 40.0, 40.0);
    RecordingCanvas& r = recordBack();
    drawGrid(r, &grid, Red, 1);
    std::map<int, int> perRing;
    const PixelPoint o = pixelOf(400.0, 300.0);
    // Dividing by the ring spacing of 40 and rounding absorbs the error of whole-pixel node
    // positions.
    for (PixelPoint p : nodes(r)) ++perRing[static_cast<int>(std::lround(std::hypot(p.x - o.x, p.y - o.y) / 40.0))];
    // 12 steps to a full turn, both ends drawn; r x step passes 60 at 120 and again at 240.
    EXPECT_EQ(perRing[1], 13);
    EXPECT_EQ(perRing[2], 13);
    EXPECT_EQ(perRing[3], 25);
    EXPECT_EQ(perRing[4], 25);
    EXPECT_EQ(perRing[5], 25);
    EXPECT_EQ(perRing[6], 49);
    EXPECT_EQ(perRing[7], 49);
}

}  // namespace
