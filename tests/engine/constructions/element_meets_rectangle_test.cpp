// The rectangle test by element class: crossings of the sides, characteristic points inside the
// widened rectangle, box overlap through a fake of fixed text metrics, grids and iterations.
#include <functional>
#include <string>
#include <vector>

#include "engine/constructions/element_meets_rectangle.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Every text-like box is 40 wide and 12 high below its anchor (x2, y2); the iteration answer is set
// by the test.
class FixedMetrics : public RectangleTestHost {
public:
    // Hands out a box computed from the element's own anchor and counts the request. The y axis
    // grows upwards, so the bottom edge is the anchor's y minus 12. The counter lets a test prove
    // that an element was decided without any measuring.
    int elementBox(const elem* e, Point& topLeft, Point& bottomRight) override {
        ++boxes;
        topLeft = {e->x2, e->y2};
        bottomRight = {e->x2 + 40, e->y2 - 12};
        return 1;
    }
    // Ignores the iteration and both corners: the tests only check that this answer is what the
    // rectangle test passes on for an iteration.
    int iterationMeetsRectangle(IterationElement*, Point, Point) override { return iterationAnswer; }
    int boxes = 0;
    int iterationAnswer = 0;
};

// Runs each case with metrics installed as the global host, so boxes have known sizes. Elements
// made through the base fixture belong to the document, while curve and loosePoint allocate theirs
// directly and register them in loose.
class RectangleTest : public ConstructionTest {
public:
    void SetUp() override {
        ConstructionTest::SetUp();
        rectangleTestHost = &metrics;
    }
    // The host is a global pointer to a member of this fixture, so it is cleared before that
    // member ceases to exist. Elements in loose have no document to release them; this loop does
    // it.
    void TearDown() override {
        rectangleTestHost = nullptr;
        for (elem* e : loose) destroyElement(e);
        ConstructionTest::TearDown();
    }
    elem* segment(double x1, double y1, double x2, double y2) { return make(KindSegmento, point(x1, y1), point(x2, y2)); }
    // The defining point lies to the right of the centre at the same height, for example (100, 0)
    // for circle(0, 0, 100). Rows that must keep it out of the rectangle rely on that.
    elem* circle(double cx, double cy, double r) { return make(KindCircunferenciaCentroPunto, point(cx, cy), point(cx + r, cy)); }
    // A function graph or locus with the given samples, a MissingSample colour where `breaks` says.
    CurveElement* curve(std::int32_t kind, elem* traced, const std::vector<Point>& samples, const std::vector<int>& breaks = {}) {
        // The sample arrays are allocated for exactly this many samples, so each index in breaks
        // must be below samples.size(). A function graph passes null as traced; a locus passes the
        // element whose kind decides whether it can be met.
        CurveElement* c = allocateCurveElement(static_cast<std::int32_t>(samples.size()));
        c->kind = kind;
        c->parent1 = traced;
        c->defined = 1;
        c->usedSamples = static_cast<std::int32_t>(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            c->samplePoints[i] = samples[i];
            c->sampleColours[i] = 0;
        }
        for (int b : breaks) c->sampleColours[static_cast<std::size_t>(b)] = MissingSample;
        loose.push_back(c);
        return c;
    }
    elem* loosePoint(double x, double y) {
        elem* p = allocateElem();
        p->kind = KindPuntoLibre;
        p->x = x, p->y = y;
        loose.push_back(p);
        return p;
    }
    FixedMetrics metrics;
    std::vector<elem*> loose;  // built by hand, outside the document
};

// The element is given as a builder, so that it is created only when check reaches its row and is
// recomputed right after.
struct Row {
    std::string rule;
    std::function<elem*(RectangleTest&)> build;
    Point r1, r2;
    int meets;
};

// Asks every question twice, because a rectangle may be given from either of two opposite corners
// and the answer must not depend on which comes first. Elements of earlier rows stay in the
// document without effect, since each question names its own element.
void check(RectangleTest& t, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        elem* e = row.build(t);
        t.recompute();
        EXPECT_EQ(elementMeetsRectangle(e, row.r1, row.r2), row.meets) << row.rule;
        EXPECT_EQ(elementMeetsRectangle(e, row.r2, row.r1), row.meets) << row.rule << " (corners swapped)";
    }
}

TEST_F(RectangleTest, PointsSegmentsLinesAndRays) {
    // The tolerance for a point is strictly less than one unit: (50, 50) lies 0.5 left of x = 50.5
    // and 0.8 above y = 49.2 and still meets, while x = 51 is exactly one unit away and does not.
    // The line y = x misses its rectangle because at x = 50 it is already at y = 50, above the top
    // side at 30.
    check(*this, {
        {"point inside", [](RectangleTest& t) { return t.point(50, 50); }, {0, 0}, {100, 100}, 1},
        {"point within one unit outside the border", [](RectangleTest& t) { return t.point(50, 50); }, {50.5, 0}, {100, 49.2}, 1},
        {"point one unit outside", [](RectangleTest& t) { return t.point(50, 50); }, {51, 0}, {100, 100}, 0},
        {"segment wholly inside", [](RectangleTest& t) { return t.segment(10, 10, 20, 20); }, {0, 0}, {100, 100}, 1},
        {"segment across", [](RectangleTest& t) { return t.segment(-50, 50, 150, 50); }, {0, 0}, {100, 100}, 1},
        {"segment with one end inside", [](RectangleTest& t) { return t.segment(50, 50, 500, 500); }, {0, 0}, {100, 90}, 1},
        {"segment outside", [](RectangleTest& t) { return t.segment(200, 0, 300, 100); }, {0, 0}, {100, 100}, 0},
        {"vector across", [](RectangleTest& t) { return t.make(KindVector, t.point(50, -50), t.point(50, 150)); }, {0, 0}, {100, 100}, 1},
        {"line through, no defining point inside",
         [](RectangleTest& t) { return t.make(KindRectaPor2Puntos, t.point(200, 500), t.point(200, 600)); }, {150, -50}, {250, 50}, 1},
        {"line passing by", [](RectangleTest& t) { return t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(10, 10)); }, {50, 0}, {100, 30}, 0},
        {"ray crossing ahead of its origin",
         [](RectangleTest& t) { return t.make(KindSemirectaPor2Puntos, t.point(0, 0), t.point(10, 0)); }, {50, -10}, {100, 10}, 1},
        {"ray whose line crosses only behind its origin",
         [](RectangleTest& t) { return t.make(KindSemirectaPor2Puntos, t.point(0, 0), t.point(10, 0)); }, {-100, -10}, {-50, 10}, 0},
    });
}

TEST_F(RectangleTest, PolygonsCirclesAndArcsMustCrossOrLieInside) {
    auto square = [](RectangleTest& t) {
        return t.polygon({t.point(0, 0), t.point(100, 0), t.point(100, 100), t.point(0, 100)});
    };
    // These three points give the half with y >= 0 of the circle of radius 100 about the origin. A
    // rectangle around (0, -100) therefore cuts the circle but not the arc.
    auto upperHalf = [](RectangleTest& t) { return t.make(KindArco3Puntos, t.point(100, 0), t.point(0, 100), t.point(-100, 0)); };
    // Only outlines count, so a rectangle deep inside a shape meets nothing. With corners (-150,
    // -150) and (50, 50) the circle's own point (100, 0) is outside, yet the circle cuts y = 50 at
    // x = -86.6 and x = 50 at y = -86.6.
    check(*this, {
        {"rectangle inside a polygon", square, {40, 40}, {60, 60}, 0},
        {"rectangle across a side", square, {90, 40}, {110, 60}, 1},
        {"polygon inside the rectangle", square, {-10, -10}, {110, 110}, 1},
        {"rectangle inside a circle", [](RectangleTest& t) { return t.circle(0, 0, 100); }, {-10, -10}, {10, 10}, 0},
        {"circle inside the rectangle", [](RectangleTest& t) { return t.circle(0, 0, 100); }, {-200, -200}, {200, 200}, 1},
        {"rectangle across the circle", [](RectangleTest& t) { return t.circle(0, 0, 100); }, {90, -10}, {110, 10}, 1},
        {"rectangle over the centre and away from the circle's point",
         [](RectangleTest& t) { return t.circle(0, 0, 100); }, {-150, -150}, {50, 50}, 1},  // crosses at the left and bottom
        {"arc crossed on the arc", upperHalf, {-10, 90}, {10, 110}, 1},
        {"arc's circle crossed off the arc", upperHalf, {-10, -110}, {10, -90}, 0},
        {"arc with a defining point inside", upperHalf, {95, -3}, {105, 3}, 1},  // the side y = 3 also crosses on it
        {"arc's circle tangent-free, no point inside", upperHalf, {-20, -20}, {20, 20}, 0},
    });
}

TEST_F(RectangleTest, AnglesAreMetAlongTheirMarkerArcOnly) {
    // The marker radius is recomputed from the shorter arm: 0.13 of 100, 13 units.
    auto rightAngle = [](bool oriented, Point b) {
        // The builder runs later, inside check, when the parameters of the outer lambda are gone;
        // both must be captured by value.
        return [oriented, b](RectangleTest& t) {
            elem* a = t.make(KindAngulo, t.point(100, 0), t.point(0, 0), t.point(b.x, b.y));
            a->y = 0.13;
            // MissingSample in y2 is the mark of an oriented angle, which may exceed 180 degrees.
            // It is set before check recomputes the element.
            if (oriented) a->y2 = MissingSample;
            return a;
        };
    };
    // The middle of each marker arc explains the rectangles. For the right angle it is 13 units
    // out at 45 degrees, (9.2, 9.2). With the second arm pointing down, the oriented angle runs
    // 270 degrees and its middle is (-9.2, 9.2), while the unsigned one runs 90 degrees and has
    // (9.2, -9.2).
    check(*this, {
        {"a part of the marker arc", rightAngle(false, {0, 100}), {10, 2}, {20, 6}, 1},
        {"the bisector point of the arc", rightAngle(false, {0, 100}), {8, 8}, {10, 10}, 1},
        {"only the vertex", rightAngle(false, {0, 100}), {-3, -3}, {3, 3}, 0},
        {"the arm beyond the arc", rightAngle(false, {0, 100}), {40, -3}, {60, 3}, 0},
        {"oriented reflex angle: the arc runs the long way", rightAngle(true, {0, -100}), {-11, 7}, {-7, 11}, 1},
        {"unsigned: the same place is off the arc", rightAngle(false, {0, -100}), {-11, 7}, {-7, 11}, 0},
        {"unsigned: its own arc", rightAngle(false, {0, -100}), {7, -11}, {11, -7}, 1},
    });
}

TEST_F(RectangleTest, CurvesCountOnlyJoinedSamplesOfGraphsAndPointLoci) {
    elem* p = loosePoint(0, 0);
    elem* s = loosePoint(0, 0);
    // Only the kind of the traced element matters here: the two loci have the same samples and
    // differ in this alone.
    s->kind = KindSegmento;
    // The gaps are 10, 10, 280 and 10, so the samples form two joined pieces, 0 to 20 and 300 to
    // 310, with a jump between them.
    const std::vector<Point> line = {{0, 0}, {10, 0}, {20, 0}, {300, 0}, {310, 0}};
    struct CurveRow {
        std::string rule;
        CurveElement* curve;
        Point r1, r2;
        int meets;
    };
    const std::vector<CurveRow> rows = {
        {"graph crossed between two samples", curve(KindRepresentacionFuncion, nullptr, line), {5, -10}, {8, 10}, 1},
        {"graph sample inside", curve(KindRepresentacionFuncion, nullptr, line), {-5, -5}, {5, 5}, 1},
        {"a jump of 200 or more is no crossing", curve(KindRepresentacionFuncion, nullptr, line), {150, -10}, {160, 10}, 0},
        {"exactly 200 apart is a jump", curve(KindRepresentacionFuncion, nullptr, {{0, 0}, {200, 0}}), {90, -10}, {110, 10}, 0},
        {"the last sample alone inside", curve(KindRepresentacionFuncion, nullptr, {{0, 0}, {10, 0}, {400, 0}}), {395, -5}, {405, 5}, 0},
        {"a missing sample breaks the curve", curve(KindRepresentacionFuncion, nullptr, {{0, 0}, {10, 0}, {20, 0}}, {1}),
         {4, -5}, {6, 5}, 0},
        {"locus of a point", curve(KindLugarGeometrico, p, line), {5, -10}, {8, 10}, 1},
        {"locus of a segment never meets", curve(KindLugarGeometrico, s, line), {-50, -50}, {50, 50}, 0},
        {"used samples are the only ones read", [&] {
             CurveElement* c = curve(KindRepresentacionFuncion, nullptr, line);
             // Two used samples leave only the piece from 0 to 10. The rectangle from 15 to 18
             // lies on the piece from 10 to 20, which would be crossed if the stale samples were
             // read.
             c->usedSamples = 2;
             return c;
         }(), {15, -10}, {18, 10}, 0},
    };
    // No recomputation comes first: the curves are outside the document and their samples were
    // filled in by hand.
    for (const CurveRow& r : rows) EXPECT_EQ(elementMeetsRectangle(r.curve, r.r1, r.r2), r.meets) << r.rule;
}

TEST_F(RectangleTest, TextLikeElementsMeetWhenTheirBoxesOverlap) {
    elem* n = number(5);
    n->x2 = 100, n->y2 = 100;  // box (100, 100)-(140, 88)
    EXPECT_EQ(elementMeetsRectangle(n, {120, 90}, {130, 95}), 1);   // inside the box
    EXPECT_EQ(elementMeetsRectangle(n, {90, 110}, {150, 80}), 1);   // over the whole box
    EXPECT_EQ(elementMeetsRectangle(n, {130, 95}, {160, 120}), 1);  // over a corner
    EXPECT_EQ(elementMeetsRectangle(n, {150, 90}, {160, 95}), 0);
    // The top of this rectangle is at 80 and the bottom of the box at 88: sharing the whole x
    // range is not enough.
    EXPECT_EQ(elementMeetsRectangle(n, {100, 50}, {140, 80}), 0);

    auto* label = static_cast<nombre*>(make(KindNombre, point(0, 0)));
    label->x2 = 0, label->y2 = 0;
    label->mode = 1;
    EXPECT_EQ(elementMeetsRectangle(label, {5, -5}, {10, -2}), 1);
    label->mode = 0;  // a name that is not shown is never selected
    // The counter is reset so that the zero below covers the hidden name alone and shows it is
    // refused before its box is measured.
    metrics.boxes = 0;
    EXPECT_EQ(elementMeetsRectangle(label, {5, -5}, {10, -2}), 0);
    EXPECT_EQ(metrics.boxes, 0);

    auto* text = static_cast<TextElement*>(allocateTextElement(1, 1));
    loose.push_back(text);
    text->kind = KindTexto;
    text->x = 0, text->y = 100, text->x2 = 50, text->y2 = 80;  // its corners as last drawn
    // A text stores both of its corners, (0, 100) and (50, 80), so the counter must stay at zero:
    // its box is never requested from the host.
    metrics.boxes = 0;
    EXPECT_EQ(elementMeetsRectangle(text, {10, 90}, {20, 95}), 1);
    EXPECT_EQ(elementMeetsRectangle(text, {60, 90}, {70, 95}), 0);
    EXPECT_EQ(metrics.boxes, 0);

    elem* bitmap = allocateBitmapElement();
    loose.push_back(bitmap);
    bitmap->kind = KindBitmap;
    bitmap->x = 0, bitmap->y = 0, bitmap->x2 = 100, bitmap->y2 = -60;
    EXPECT_EQ(elementMeetsRectangle(bitmap, {90, -70}, {120, -50}), 1);
    EXPECT_EQ(elementMeetsRectangle(bitmap, {110, -70}, {120, -50}), 0);

    // The query that met the number at the start of this test now gives 0, so a missing host is an
    // accepted state and not an error.
    rectangleTestHost = nullptr;  // without metrics no box can be measured
    EXPECT_EQ(elementMeetsRectangle(n, {120, 90}, {130, 95}), 0);
}

TEST_F(RectangleTest, AxesConicsGridsPreviewsAndIterations) {
    elem* origin = point(0, 0);
    elem* axes = make(KindEjesCoordenadas, origin);  // units 40
    elem* grid = make(KindCuadricula, axes);
    recompute();
    EXPECT_EQ(elementMeetsRectangle(axes, {100, 50}, {200, 60}), 0);
    EXPECT_EQ(elementMeetsRectangle(axes, {100, -5}, {200, 5}), 1);
    EXPECT_EQ(elementMeetsRectangle(axes, {-5, 100}, {5, 200}), 1);
    // The node nearest to the centre must be inside.
    EXPECT_EQ(elementMeetsRectangle(grid, {30, 30}, {50, 50}), 1);     // centre (40, 40): node (40, 40)
    // The nearest node is found by rounding the centre to multiples of 40: 17.5 / 40 = 0.44 gives
    // 0, and (0, 0) is outside this rectangle.
    EXPECT_EQ(elementMeetsRectangle(grid, {10, 10}, {25, 25}), 0);     // centre (17.5, 17.5): node (0, 0)
    EXPECT_EQ(elementMeetsRectangle(grid, {-10, -10}, {35, 35}), 1);   // centre (12.5, 12.5): node (0, 0)

    // The five points reach the construction through the shared creation context, which is cleared
    // afterwards so that later constructions do not find them. All five are 100 units from the
    // origin; for the last, 60² + 80² = 100².
    creationContext.pointList = {point(100, 0), point(0, 100), point(-100, 0), point(0, -100), point(60, 80)};
    auto* conic = static_cast<ConicElement*>(make(KindConica5Puntos));
    creationContext.pointList.clear();
    recompute();
    const double circle[6] = {1, 0, 1, 0, 0, -10000};  // x² + y² = 100²
    // Written after the recomputation, with no further pass before the checks, so the checks use
    // exactly these numbers.
    std::copy(std::begin(circle), std::end(circle), conic->coefficients);
    EXPECT_EQ(elementMeetsRectangle(conic, {90, -5}, {110, 5}), 1);
    EXPECT_EQ(elementMeetsRectangle(conic, {-10, -10}, {10, 10}), 0);
    EXPECT_EQ(elementMeetsRectangle(conic, {59.5, 79.5}, {60.5, 80.5}), 1);  // a defining point inside

    elem* preview = loosePoint(5, 5);
    preview->kind = KindInterseccion;
    // The point (5, 5) is well inside, so the 0 comes from the kind and not from the position.
    EXPECT_EQ(elementMeetsRectangle(preview, {0, 0}, {10, 10}), 0);

    IterationElement* iteration = allocateIterationElement(0, 0);
    loose.push_back(iteration);
    iteration->kind = KindIteracion;
    EXPECT_EQ(elementMeetsRectangle(iteration, {0, 0}, {10, 10}), 0);
    metrics.iterationAnswer = 1;
    EXPECT_EQ(elementMeetsRectangle(iteration, {0, 0}, {10, 10}), 1);
    // The prepared answer is still 1, so the 0 that follows can only come from the missing host.
    rectangleTestHost = nullptr;
    EXPECT_EQ(elementMeetsRectangle(iteration, {0, 0}, {10, 10}), 0);
}

TEST_F(RectangleTest, AnElementOfNoKnownKindNeverMeets) {
    elem* e = loosePoint(5, 5);
    e->kind = 99;
    EXPECT_EQ(elementMeetsRectangle(e, {0, 0}, {10, 10}), 0);
    // A null element is a permitted argument and simply does not meet.
    EXPECT_EQ(elementMeetsRectangle(nullptr, {0, 0}, {10, 10}), 0);
}

}  // namespace
