// Smooth drawing on the view buffers: the style table and the twins' batches through a recording
// smooth canvas, antialiased pixels against the plain drawing on the real back buffer, and the
// fallback when the smooth layer is disabled.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "draw_fixture.h"
#include "engine/geometry/conics.h"
#include "render/draw_curves.h"
#include "render/draw_texts.h"
#include "platform/raster_canvas.h"
#include "render/smooth_primitives.h"

namespace {

// Checks smooth drawing at two levels: the batches of vertices that a draw call sends to the
// smooth canvas, and the pixels that end up in the buffers. The fixture installs the smooth layer
// on the pipeline for each test, and doc->smoothDrawing then chooses between plain and smooth at
// each draw call, so one test can draw the same shape both ways and compare. Recording starts with
// recordSmooth, after which batches pile up in log until a test clears it. Colours hold red in the
// low byte and blue in the high one.
constexpr Colour Red = 0x0000FF;
constexpr Colour Navy = 0x800000;
constexpr Colour Lime = 0x00FF00;

class SmoothDrawTest : public DrawTest {
public:
    // The disabled flag is cleared before the layer is installed, because a set flag makes the
    // installation return 0. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        DrawTest::SetUp();
        smoothLayerDisabled = false;
        doc->smoothDrawing = 1;
        ASSERT_EQ(installSmoothLayer(pipeline), 1);
    }
    // Undoes the setup in reverse: the drawing area goes back to the whole buffer and the layer
    // comes off before the base class tears down the pipeline it was installed on.
    void TearDown() override {
        setSmoothProjection(0, 0);
        removeSmoothLayer();
        smoothLayerDisabled = false;
        DrawTest::TearDown();
    }
    std::vector<SmoothBatch>& recordSmooth() {
        smoothCanvasFor(backCanvas())->setRecorder(&log);
        return log;
    }
    // The smooth canvas keeps a pointer to this vector. As a member of the fixture it outlives
    // TearDown, where the layer is removed.
    std::vector<SmoothBatch> log;
};

// Meaningful just for red drawings on white; a navy pixel, for instance, would count as blended.
bool isGrey(Colour c) {  // neither the background nor the pure drawing colour: a blended edge
    return c != ColourWhite && c != Red;
}

TEST_F(SmoothDrawTest, LineStylesSetWidthAndStippleAndTheSegmentTurnsStippleOffAgain) {
    struct Row {
        int style;
        double width;
        bool stipple;
        int factor;
        std::uint16_t pattern;
    };
    // In the rows without stipple the two zeros are placeholders and are not compared.
    const Row rows[] = {
        {1, 1.0, false, 0, 0}, {2, 3.0, false, 0, 0}, {-1, 3.0, false, 0, 0},
        {3, 1.0, true, 1, 0x0F0F}, {4, 1.0, true, 2, 0x0FC3}, {-2, 5.0, false, 0, 0},
    };
    auto& batches = recordSmooth();
    for (const Row& row : rows) {
        batches.clear();
        drawSegment(backCanvas(), Navy, row.style, {5.0, 5.0}, {35.0, 20.0});
        ASSERT_EQ(batches.size(), 1u) << row.style;
        const SmoothBatch& b = batches[0];
        EXPECT_EQ(b.primitive, SmoothPrimitive::Lines);
        EXPECT_EQ(b.colour, Navy);
        EXPECT_EQ(b.lineWidth, row.width) << row.style;
        EXPECT_EQ(b.stipple, row.stipple) << row.style;
        if (row.stipple) {
            EXPECT_EQ(b.stippleFactor, row.factor);
            EXPECT_EQ(b.stipplePattern, row.pattern);
        }
        // Exact positions: world (5, 5) is pixel (5, H - 5).
        ASSERT_EQ(b.vertices.size(), 2u);
        // The end passed first, (5, 5), is expected as the second vertex, so the pair runs
        // backwards.
        EXPECT_DOUBLE_EQ(b.vertices[1].x(), 5.0);
        EXPECT_DOUBLE_EQ(b.vertices[1].y(), H - 5.0);
        // Stipple is a state of the canvas and not of one line; left on, it would break up
        // whatever is drawn next.
        EXPECT_FALSE(smoothCanvasFor(backCanvas())->lineStippleEnabled()) << row.style;
    }
    batches.clear();
    drawSegment(backCanvas(), Navy, 7, {5.0, 5.0}, {35.0, 20.0});  // no such style
    EXPECT_TRUE(batches.empty());
}

TEST_F(SmoothDrawTest, PointStylesAreDiscsOfTheirSizeOrACross) {
    struct Row {
        int style;
        std::vector<double> sizes;  // one Points batch each; empty = the cross
    };
    // Style 3 is a ring made of two discs, 6 wide in the drawing colour and then 4 wide in the
    // background colour, so their order matters. The cross of style 4 is one batch of four
    // vertices, two for each stroke.
    const Row rows[] = {{1, {4.0}}, {2, {6.0}}, {3, {6.0, 4.0}}, {-1, {8.0}}, {-2, {8.0}}, {4, {}}};
    auto& batches = recordSmooth();
    for (const Row& row : rows) {
        batches.clear();
        drawPoint(backCanvas(), Navy, row.style, 20.0, 15.0);
        if (row.sizes.empty()) {
            ASSERT_EQ(batches.size(), 1u);
            EXPECT_EQ(batches[0].primitive, SmoothPrimitive::Lines);
            EXPECT_EQ(batches[0].vertices.size(), 4u);
            EXPECT_EQ(batches[0].lineWidth, 1.0);
            continue;
        }
        ASSERT_EQ(batches.size(), row.sizes.size()) << row.style;
        for (std::size_t i = 0; i < row.sizes.size(); ++i) {
            EXPECT_EQ(batches[i].primitive, SmoothPrimitive::Points);
            EXPECT_EQ(batches[i].pointSize, row.sizes[i]) << row.style;
        }
        if (row.style == 3) {
            EXPECT_EQ(batches[1].colour, ColourWhite);  // the hollow in the background
        }
    }
    batches.clear();
    drawPoint(backCanvas(), Navy, 1, 80.0, 15.0);  // outside the view
    EXPECT_TRUE(batches.empty());
}

TEST_F(SmoothDrawTest, WideCurvesGetJointDotsAndThinOnesDoNot) {
    auto& batches = recordSmooth();
    for (int style : {1, 2}) {
        batches.clear();
        // The last two arguments are a point on the circle and its centre, so the radius is 8 and
        // the step 2 / 8 = 0.25. A full turn of 6.283 takes 25.1 such steps, and vertices 0 to 25
        // make 26.
        drawCircle(backCanvas(), Red, style, -1, {28.0, 15.0}, {20.0, 15.0});
        ASSERT_FALSE(batches.empty());
        EXPECT_EQ(batches[0].primitive, SmoothPrimitive::LineLoop);
        // A vertex every 2 / r radians from angle 0: 26 for r = 8.
        EXPECT_EQ(batches[0].vertices.size(), 26u);
        if (style == 2) {
            ASSERT_EQ(batches.size(), 2u);
            EXPECT_EQ(batches[1].primitive, SmoothPrimitive::Points);
            EXPECT_EQ(batches[1].pointSize, 2.0);
            EXPECT_EQ(batches[1].vertices.size(), batches[0].vertices.size());
        } else {
            EXPECT_EQ(batches.size(), 1u);
        }
    }
}

TEST_F(SmoothDrawTest, ACircleLargerThanTheViewIsAChordStripBetweenItsCrossings) {
    auto& batches = recordSmooth();
    // The centre is 1005 below the point on the circle, so just a shallow arc near the top crosses
    // the view. It has to be an open strip, since closing it would add a chord across the picture.
    drawCircle(backCanvas(), Red, 1, -1, {20.0, 5.0}, {20.0, -1000.0});
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].primitive, SmoothPrimitive::LineStrip);
    EXPECT_GT(batches[0].vertices.size(), 2u);
}

TEST_F(SmoothDrawTest, AngleMarkStylesDrawArcsAndArms) {
    struct Row {
        int style;
        std::size_t arcs, arms;
    };
    const Row rows[] = {{1, 1, 2}, {2, 2, 2}, {3, 3, 2}, {-1, 1, 0}, {-2, 1, 0}};
    auto& batches = recordSmooth();
    for (const Row& row : rows) {
        batches.clear();
        drawAngleMark(backCanvas(), Navy, row.style, -1, 10.0, {35.0, 5.0}, {5.0, 5.0}, {5.0, 28.0});
        std::size_t arcs = 0, arms = 0;
        for (const SmoothBatch& b : batches) {
            if (b.primitive == SmoothPrimitive::LineStrip) ++arcs;
            if (b.primitive == SmoothPrimitive::Lines) {
                ++arms;
                EXPECT_EQ(b.lineWidth, 1.0);
            }
        }
        EXPECT_EQ(arcs, row.arcs) << row.style;
        EXPECT_EQ(arms, row.arms) << row.style;
    }
    // Counter-clockwise from the arm through P1 to the arm through P3: the arc of the right angle
    // between them, not the three-quarter turn the other way round.
    batches.clear();
    drawAngleMark(backCanvas(), Navy, 1, -1, 10.0, {35.0, 5.0}, {5.0, 5.0}, {5.0, 28.0});
    ASSERT_FALSE(batches.empty());
    ASSERT_EQ(batches[0].primitive, SmoothPrimitive::LineStrip);
    ASSERT_GT(batches[0].vertices.size(), 2u);
    // The vertex (5, 5) is pixel (5, 25). The arc has to stay to the right of it and above it,
    // which in pixels means a smaller y, at distance 10; the tolerance admits the arc's ends,
    // which lie on the arms themselves.
    for (const QPointF& v : batches[0].vertices) {
        EXPECT_GT(v.x(), 5.0 - 1e-9);
        EXPECT_LT(v.y(), H - 5.0 + 1e-9);
        EXPECT_NEAR(std::hypot(v.x() - 5.0, v.y() - (H - 5.0)), 10.0, 1e-9);
    }
}

TEST_F(SmoothDrawTest, ASmoothCircleStaysWithinAPixelOfThePlainOneWithBlendedEdges) {
    doc->smoothDrawing = 0;
    back().fill(ColourWhite);
    drawCircle(backCanvas(), Red, 1, -1, {28.0, 15.0}, {20.0, 15.0});
    // Kept before the buffer is cleared, as both versions are drawn into the same bitmap.
    const Bitmap plain = back();
    doc->smoothDrawing = 1;
    back().fill(ColourWhite);
    drawCircle(backCanvas(), Red, 1, -1, {28.0, 15.0}, {20.0, 15.0});

    int greys = 0, drawn = 0;
    for (int y = 0; y <= H; ++y) {
        for (int x = 0; x <= W; ++x) {
            EXPECT_FALSE(isGrey(plain.pixel(x, y))) << "plain drawing is aliased at " << x << "," << y;
            if (back().pixel(x, y) == ColourWhite) continue;
            ++drawn;
            greys += isGrey(back().pixel(x, y)) ? 1 : 0;
            // Neighbours are looked up just for drawn pixels. The circle spans columns 12 to 28
            // and rows 7 to 23, so these lookups stay well inside the bitmap.
            bool nearPlain = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) nearPlain |= plain.pixel(x + dx, y + dy) == Red;
            EXPECT_TRUE(nearPlain) << "smooth pixel far from the plain circle at " << x << "," << y;
        }
    }
    // The circumference is 2 * pi * 8, about 50 pixels, which leaves some room above the limit of
    // 40.
    EXPECT_GT(drawn, 40);
    EXPECT_GT(greys, drawn / 4);
}

TEST_F(SmoothDrawTest, SmoothDrawingStaysInsideTheMainWindowsDrawingArea) {
    // A layer made after the area was set takes it too.
    removeSmoothLayer();
    // SetUp has already installed a layer, so it was removed first: the new one must take over an
    // area that was set while no layer existed.
    setSmoothProjection(25, 20);
    ASSERT_EQ(installSmoothLayer(pipeline), 1);
    back().fill(ColourWhite);
    // Both lines run far past the buffer on either side. This one lies around row 18, just above
    // the lower limit of 20, and the next around column 10, so any drawing beyond the limits shows
    // up in the two zero checks.
    drawSegment(backCanvas(), Red, 2, {-100.0, 12.0}, {100.0, 12.0});
    drawSegment(backCanvas(), Red, 2, {10.0, -100.0}, {10.0, 100.0});
    auto drawnIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += back().pixel(x, y) != ColourWhite ? 1 : 0;
        return n;
    };
    EXPECT_GT(drawnIn(0, 25, 0, 20), 40);
    EXPECT_EQ(drawnIn(25, W + 1, 0, H + 1), 0);
    EXPECT_EQ(drawnIn(0, W + 1, 20, H + 1), 0);
    // The whole buffer again.
    setSmoothProjection(0, 0);
    // The same line again on the same layer: with the limit lifted it must now appear to the right
    // of column 25 as well.
    drawSegment(backCanvas(), Red, 2, {-100.0, 12.0}, {100.0, 12.0});
    EXPECT_GT(drawnIn(25, W + 1, 0, 20), 10);
}

TEST_F(SmoothDrawTest, ATinyCircleIsOnePixelOnlyWhenSmooth) {
    back().fill(ColourWhite);
    // The radius is 0.7, less than a pixel. The smooth version must give one pixel in the pure
    // colour at the centre, with no blended neighbours.
    drawCircle(backCanvas(), Red, 1, -1, {20.7, 15.0}, {20.0, 15.0});
    EXPECT_EQ(countNot(back(), ColourWhite), 1);
    EXPECT_EQ(back().pixel(20, H - 15), Red);
    doc->smoothDrawing = 0;
    back().fill(ColourWhite);
    drawCircle(backCanvas(), Red, 1, -1, {20.7, 15.0}, {20.0, 15.0});
    EXPECT_GT(countNot(back(), ColourWhite), 1);
}

TEST_F(SmoothDrawTest, FillsStayPlainUnderASmoothOutline) {
    // A filled circle on the trace layer keeps its outline: the fill is plain, the ring smooth.
    smoothCanvasFor(*pipeline.traceCanvas)->setRecorder(&log);
    pipeline.traceLayer.fill(ColourWhite);
    // The fourth argument is the fill colour, -1 in the unfilled calls. The fill shows at the
    // centre pixel but not in the log, where the ring is the single batch, so the fill does not
    // pass through the smooth canvas.
    drawCircle(*pipeline.traceCanvas, Red, 1, static_cast<std::int32_t>(Navy), {28.0, 15.0}, {20.0, 15.0});
    EXPECT_EQ(pipeline.traceLayer.pixel(20, H - 15), Navy);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].primitive, SmoothPrimitive::LineLoop);
}

TEST_F(SmoothDrawTest, PrintersAndExportsNeverDrawSmooth) {
    RecordingCanvas printer(CanvasKind::Printer);
    pipeline.printerCanvas = &printer;
    Bitmap exported(W + 1, H + 1);
    RasterCanvas exportCanvas(exported, CanvasKind::Other);
    // smoothDrawing is 1 and a layer is installed, so it is the canvas itself that rules smooth
    // drawing out.
    EXPECT_EQ(smoothCanvasFor(printer), nullptr);
    EXPECT_EQ(smoothCanvasFor(exportCanvas), nullptr);
    drawCircle(exportCanvas, Red, 1, -1, {28.0, 15.0}, {20.0, 15.0});
    for (int y = 0; y <= H; ++y)
        for (int x = 0; x <= W; ++x) EXPECT_FALSE(isGrey(exported.pixel(x, y)));
}

TEST_F(SmoothDrawTest, ADisabledLayerLeavesThePlainDrawing) {
    doc->smoothDrawing = 0;
    back().fill(ColourWhite);
    drawCircle(backCanvas(), Red, 2, -1, {28.0, 15.0}, {20.0, 15.0});
    const Bitmap plain = back();

    // The layer from SetUp is still in place when the flag is set. A refused installation must
    // therefore also withdraw what was there: with smoothTwins.circle null, drawCircle falls back
    // to the plain code even while smoothDrawing is 1, and the images match pixel for pixel.
    smoothLayerDisabled = true;
    EXPECT_EQ(installSmoothLayer(pipeline), 0);
    EXPECT_EQ(pipeline.openGlReady, 0);
    EXPECT_EQ(smoothTwins.circle, nullptr);
    doc->smoothDrawing = 1;
    back().fill(ColourWhite);
    drawCircle(backCanvas(), Red, 2, -1, {28.0, 15.0}, {20.0, 15.0});
    EXPECT_EQ(back().image(), plain.image());
}

// An ellipse about (20, 15) with semi-axes 12 and 6, as a true (not circular) conic.
void fillEllipse(ConicElement& c) {
    c.kind = KindConica5Puntos;
    c.conicType = ConicEllipse;
    c.coefficients[0] = 4.0;
    c.coefficients[2] = 1.0;
    // The samples start at (32, 15) and pass (20, 21) after a quarter turn. The last one stops a
    // step short of the first, so no point is repeated.
    for (int i = 0; i < ConicSampleCount; ++i) {
        const double t = 2.0 * std::numbers::pi * i / ConicSampleCount;
        c.conicSamples[i] = {20.0 + 12.0 * std::cos(t), 15.0 + 6.0 * std::sin(t)};
    }
}

TEST_F(SmoothDrawTest, AConicIsThePlainWalkAsLinePairsWithJointDotsOnlyWhenWide) {
    ConicElement conic;
    fillEllipse(conic);
    doc->smoothDrawing = 0;
    RecordingCanvas& plain = recordBack();
    drawConic(plain, &conic, Red, 1);
    // Each LineTo of the plain walk is one piece. The smooth version must send the same pieces as
    // separate pairs, hence twice as many vertices; pieces is saved now because the same recorder
    // is drawn to again.
    const std::size_t pieces = plain.count(CanvasOp::LineTo);
    ASSERT_GT(pieces, 10u);
    doc->smoothDrawing = 1;
    auto& batches = recordSmooth();
    drawConic(plain, &conic, Red, 1);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].primitive, SmoothPrimitive::Lines);
    EXPECT_EQ(batches[0].vertices.size(), 2 * pieces);
    batches.clear();
    drawConic(plain, &conic, Red, 2);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].primitive, SmoothPrimitive::Points);
    EXPECT_EQ(batches[1].pointSize, 2.0);
    // The dots go on both ends of each piece, so a joint shared by two pieces is dotted twice.
    EXPECT_EQ(batches[1].vertices.size(), 2 * pieces);
}

TEST_F(SmoothDrawTest, GraphsAndLociKeepTheirBreaksAndSampleColours) {
    // The sample at y 1e9 breaks the graph. The pair from 5 to 10 survives, and the sample at 20
    // is left without a partner, so it adds nothing.
    CurveElement graph = curveWithSamples(KindRepresentacionFuncion, nullptr,
                                 {{5, 5}, {10, 5}, {15, 1e9}, {20, 5}}, {0, 0, 0, 0});
    auto& batches = recordSmooth();
    drawFunctionGraph(backCanvas(), &graph, Red, 1);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices, (std::vector<QPointF>{{5.0, H - 5.0}, {10.0, H - 5.0}}));

    elem* traced = point(0.0, 0.0);
    elem* driver = point(1.0, 1.0);
    constexpr std::int32_t M = MissingSample;
    // The third colour entry marks a missing sample, which leaves the pairs 5 to 10 and 20 to 25,
    // four vertices in all. Navy and lime are ignored as long as the traced point has no
    // colourDriver, so the batch is red.
    CurveElement locus = curveWithSamples(KindLugarGeometrico, traced, {{5, 5}, {10, 5}, {15, 5}, {20, 5}, {25, 5}},
                                 {static_cast<std::int32_t>(Navy), static_cast<std::int32_t>(Lime), M, 0, 0});
    batches.clear();
    drawLocus(backCanvas(), &locus, Red, 1);
    ASSERT_EQ(batches.size(), 1u);  // one colour: one batch, the break left out
    EXPECT_EQ(batches[0].colour, Red);
    EXPECT_EQ(batches[0].vertices.size(), 4u);
    traced->colourDriver = driver;
    // With a driver set and no sample missing, five samples make four pairs, each in a batch of
    // its own.
    locus.sampleColours = {static_cast<std::int32_t>(Navy), static_cast<std::int32_t>(Lime), 0, 0, 0};
    batches.clear();
    drawLocus(backCanvas(), &locus, Red, 1);
    ASSERT_EQ(batches.size(), 4u);  // a colour per line pair, that of its first sample
    EXPECT_EQ(batches[0].colour, Navy);
    EXPECT_EQ(batches[1].colour, Lime);
    traced->colourDriver = nullptr;
}

// The non-white pixels of a bitmap, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> drawnPixels(const Bitmap& b) {
    // Filled row by row, so expected lists must be sorted by y and then by x to compare equal.
    std::vector<std::pair<int, int>> got;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != ColourWhite) got.emplace_back(x, y);
    return got;
}

TEST_F(SmoothDrawTest, TicksSitAtTheTruncatedExactPositionAndRoundedWhenPlain) {
    using Pixels = std::vector<std::pair<int, int>>;
    // World (10.6, 10.3) is exact pixel (10.6, 19.7), rounded (11, 20).
    struct Row {
        bool vertical;
        int smoothDrawing;
        Pixels want;
    };
    // A tick is three pixels long. Truncating (10.6, 19.7) centres it on (10, 19), so the vertical
    // one covers rows 18 to 20 of column 10; rounding centres it on (11, 20).
    const Row rows[] = {
        {true, 1, {{10, 18}, {10, 19}, {10, 20}}},
        {true, 0, {{11, 19}, {11, 20}, {11, 21}}},
        {false, 1, {{9, 19}, {10, 19}, {11, 19}}},
        {false, 0, {{10, 20}, {11, 20}, {12, 20}}},
    };
    for (const Row& row : rows) {
        doc->smoothDrawing = row.smoothDrawing;
        back().fill(ColourWhite);
        if (row.vertical)
            drawVerticalTick(backCanvas(), Red, 10.6, 10.3);
        else
            drawHorizontalTick(backCanvas(), Red, 10.6, 10.3);
        EXPECT_EQ(drawnPixels(back()), row.want) << row.vertical << " smooth " << row.smoothDrawing;
        for (const auto& [x, y] : row.want) EXPECT_EQ(back().pixel(x, y), Red);  // plain, never blended
    }
}

TEST_F(SmoothDrawTest, ASelectedBitmapsFrameIsThePlainFrame) {
    BitmapElement bitmap;
    bitmap.kind = KindBitmap;
    bitmap.x = 10.0;
    bitmap.y = 25.0;
    bitmap.x2 = 30.0;
    bitmap.y2 = 8.0;
    doc->smoothDrawing = 0;
    back().fill(ColourWhite);
    // The first corner (10, 25) moves out to (7, 28) and the second (30, 8) to (32, 6), giving a
    // frame over columns 7 to 32 and rows 2 to 24. Its outline is 94 pixels long, comfortably
    // above the limit of 60.
    drawBitmapElement(backCanvas(), &bitmap, -2);
    const Bitmap plain = back();
    EXPECT_GT(countNot(plain, ColourWhite), 60);
    doc->smoothDrawing = 1;
    back().fill(ColourWhite);
    drawBitmapElement(backCanvas(), &bitmap, -2);
    EXPECT_EQ(back().image(), plain.image());
    // Its corners moved outward: 3 units at the first, 2 at the second, in the selection colour.
    EXPECT_EQ(back().pixel(7, H - 28), Green);
    EXPECT_EQ(back().pixel(32, H - 6), Green);
    EXPECT_EQ(back().pixel(20, H - 28), Green);
    // The middle stays white, so what is drawn is a frame and not a filled box.
    EXPECT_EQ(back().pixel(20, H - 15), ColourWhite);
}

}  // namespace
