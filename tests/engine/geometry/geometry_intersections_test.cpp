// Intersections: solution counts and their order (which a stored intersection index relies on),
// tangent, parallel and missing cases, the segment and ray filters, and the derived predicates.
#include <cmath>

#include "engine/geometry/intersections.h"
#include "tests/engine/geometry/geometry_support.h"

namespace {

class IntersectionsTest : public GeometryTest {};

const Point O{0, 0};
const Point UnitX{1, 0};  // a point of the unit circle about O

TEST(LinesFromPoints, PerpendicularParallelAndDegenerate) {
    Point p1, p2;
    ASSERT_EQ(makePerpendicularThrough(p1, p2, Point{0, 0}, Point{2, 0}, Point{1, 1}), 1);
    expectPointNear(p1, 1, 1);
    expectPointNear(p2, 1, -1);
    ASSERT_EQ(makeParallelThrough(p1, p2, Point{0, 0}, Point{2, 1}, Point{5, 5}), 1);
    expectPointNear(p1, 5, 5);
    expectPointNear(p2, 7, 6);
    EXPECT_EQ(makePerpendicularThrough(p1, p2, Point{1, 1}, Point{1.00005, 1}, Point{0, 0}), 0);
    EXPECT_EQ(makeParallelThrough(p1, p2, Point{1, 1}, Point{1, 1.00009}, Point{0, 0}), 0);
}

TEST(LinesFromPoints, AngleBisector) {
    Point p1, p2;
    ASSERT_EQ(makeAngleBisector(p1, p2, Point{5, 0}, Point{0, 0}, Point{0, 2}), 1);
    expectPointNear(p1, 0, 0);
    expectPointNear(p2, 5, 5);  // midpoint of the two arms cut at 10
    // Within 0.001 of a straight angle: the perpendicular to VB at V.
    ASSERT_EQ(makeAngleBisector(p1, p2, Point{1, 0}, Point{0, 0}, Point{-1, 0.0005}), 1);
    expectPointNear(p1, 0, 0);
    expectPointNear(p2, 0.0005, 1);
}

TEST(Solvers, QuadraticTable) {
    struct Case { double k0, k1, k2; int n; double x1, x2; };
    const Case cases[] = {
        {0.0005, 0, 1, 0, 0, 0},              // discriminant -0.002: none
        {0.0002, 0, 1, 2, 0.0141421356, -0.0141421356},  // -0.0008: two, from |disc|
        {-4, 2, 0, 1, 2, 0},                  // linear
        {5, 0, 0, 0, 0, 0},                   // no equation left
        {1, -2, 1, 1, 1, 0},                  // double root
        {-1, 0, 1, 2, 1, -1},
        {6, -5, 1, 2, 3, 2},
    };
    for (const Case& c : cases) {
        double x1 = 0, x2 = 0;
        ASSERT_EQ(solveQuadratic(x1, x2, c.k0, c.k1, c.k2), c.n) << c.k0 << " " << c.k1 << " " << c.k2;
        if (c.n >= 1) {
            EXPECT_NEAR(x1, c.x1, 1e-9);
        }
        if (c.n == 2) {
            EXPECT_NEAR(x2, c.x2, 1e-9);
        }
    }
}

TEST(Solvers, Linear2x2) {
    double x = 0, y = 0;
    // 2x + 1y = 5, 1x - 1y = 1  ->  x = 2, y = 1   (d x + c y = a, f x + e y = b)
    ASSERT_EQ(solveLinear2x2(x, y, 5, 1, 1, 2, -1, 1), 1);
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_EQ(solveLinear2x2(x, y, 1, 2, 1e-6, 1, 1e-6, 1), 0);
}

TEST_F(IntersectionsTest, LinesMeetUnlessTheirDeterminantIsTiny) {
    Point x;
    ASSERT_EQ(intersectLines(x, Point{0, 0}, Point{4, 4}, Point{0, 4}, Point{4, 0}), 1);
    expectPointNear(x, 2, 2);
    // Defining points 0.05 apart are re-defined one unit apart first and still meet right.
    ASSERT_EQ(intersectLines(x, Point{0, 0}, Point{0.05, 0}, Point{3, -1}, Point{3, -0.95}), 1);
    expectPointNear(x, 3, 0);
    // Determinant 9e-6: parallel, although not exactly so.
    EXPECT_EQ(intersectLines(x, Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1 + 9e-6}), 0);
    ASSERT_EQ(intersectLines(x, Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1 + 2e-5}), 1);
    expectPointNear(x, -50000, 0, 1e-6);
    EXPECT_EQ(intersectLines(x, Point{0, 0}, Point{1, 1}, Point{0, 1}, Point{2, 3}), 0);
}

TEST_F(IntersectionsTest, SegmentEndsHaveASmallSlack) {
    Point x;
    EXPECT_EQ(intersectSegmentLine(x, Point{0, 0}, Point{10, 0}, Point{10.00005, -1}, Point{10.00005, 1}), 1);
    EXPECT_EQ(intersectSegments(x, Point{0, 0}, Point{10, 0}, Point{10.00005, -1}, Point{10.00005, 1}), 1);
    // Past the slack the crossing is still written (the point-on-segment code needs it).
    x = Point{};
    EXPECT_EQ(intersectSegments(x, Point{0, 0}, Point{10, 0}, Point{10.0002, -1}, Point{10.0002, 1}), 0);
    expectPointNear(x, 10.0002, 0);
    // The second segment must be reached too.
    EXPECT_EQ(intersectSegments(x, Point{0, 0}, Point{10, 0}, Point{5, 1}, Point{5, 3}), 0);
    EXPECT_EQ(intersectSegmentLine(x, Point{0, 0}, Point{10, 0}, Point{5, 1}, Point{5, 3}), 1);
}

TEST_F(IntersectionsTest, BehindARayOrigin) {
    const Point through{1, 0};
    EXPECT_EQ(liesBehind(through, O, Point{-1, 0}), 1);
    EXPECT_EQ(liesBehind(through, O, Point{-1, 5}), 1);
    EXPECT_EQ(liesBehind(through, O, Point{0.5, 0}), 0);
    EXPECT_EQ(liesBehind(through, O, Point{7, 0}), 0);
    EXPECT_EQ(liesBehind(through, O, Point{-0.00005, 0}), 0);  // within the slack of the origin
    EXPECT_EQ(liesBehind(O, O, Point{-3, 0}), 0);              // a ray without direction
    EXPECT_DOUBLE_EQ(computeSignedDistance(Point{-3, 0}, O, through), -3.0);
    EXPECT_DOUBLE_EQ(computeSignedDistance(Point{3, 0}, O, through), 3.0);
}

TEST_F(IntersectionsTest, RaysKeepOnlyWhatLiesAhead) {
    Point x;
    EXPECT_EQ(intersectLineRay(x, Point{2, -1}, Point{2, 1}, O, UnitX), 1);
    expectPointNear(x, 2, 0);
    EXPECT_EQ(intersectLineRay(x, Point{-2, -1}, Point{-2, 1}, O, UnitX), 0);
    EXPECT_EQ(intersectSegmentRay(x, Point{2, -1}, Point{2, 1}, O, UnitX), 1);
    EXPECT_EQ(intersectSegmentRay(x, Point{2, 1}, Point{2, 3}, O, UnitX), 0);
    // two rays: crossing ahead of both, behind the second, behind the first
    EXPECT_EQ(intersectRays(x, O, UnitX, Point{3, -3}, Point{3, -2}), 1);
    expectPointNear(x, 3, 0);
    EXPECT_EQ(intersectRays(x, O, UnitX, Point{3, -3}, Point{3, -4}), 0);
    EXPECT_EQ(intersectRays(x, O, Point{-1, 0}, Point{3, -3}, Point{3, -2}), 0);
}

TEST_F(IntersectionsTest, LineCircleSolutionOrder) {
    struct Case { Point a, b; Point first, second; };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {1, 0}, {-1, 0}},
        {{1, 0}, {0, 0}, {-1, 0}, {1, 0}},
        {{0, 5}, {0, -5}, {0, -1}, {0, 1}},     // vertical, downward: compared on y
        {{0, -5}, {0, 5}, {0, 1}, {0, -1}},
        {{-3, 3}, {3, -3}, {std::sqrt(0.5), -std::sqrt(0.5)}, {-std::sqrt(0.5), std::sqrt(0.5)}},
    };
    for (const Case& c : cases) {
        Point p1, p2;
        ASSERT_EQ(intersectLineCircle(p1, p2, UnitX, O, c.a, c.b), 2);
        expectPointNear(p1, c.first.x, c.first.y, 1e-9);
        expectPointNear(p2, c.second.x, c.second.y, 1e-9);
    }
    // Nearly vertical lines: within 0.001 in x compare on y, beyond it on x; both mean "farther along".
    Point p1, p2;
    ASSERT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{0, 5}, Point{0.0005, -5}), 2);
    EXPECT_LT(p1.y, 0);
    ASSERT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{0, 5}, Point{0.002, -5}), 2);
    EXPECT_LT(p1.y, 0);
}

TEST_F(IntersectionsTest, LineCircleTangentAndMiss) {
    Point p1{9, 9}, p2{9, 9};
    ASSERT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{-5, 1}, Point{5, 1}), 1);
    expectPointNear(p1, 0, 1, 1e-12);
    // Within 1e-8 of tangency: one point, the foot from the centre.
    ASSERT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{-5, 1 - 5e-9}, Point{5, 1 - 5e-9}), 1);
    expectPointNear(p1, 0, 1 - 5e-9, 1e-12);
    p1 = p2 = Point{9, 9};
    EXPECT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{-5, 2}, Point{5, 2}), 0);
    expectPointNear(p1, 0, 0, 0);  // outputs reset
    expectPointNear(p2, 0, 0, 0);
    EXPECT_EQ(intersectLineCircle(p1, p2, UnitX, O, Point{0.5, 0}, Point{0.50005, 0}), 0);
}

TEST_F(IntersectionsTest, AShortSlantedLineMeetsACircleAlongItsDirection) {
    // Defining points 0.001 apart: solved as the same line one unit long, not as a vertical one.
    const Point b{0.0005, 0.0009};
    const double len = std::sqrt(b.x * b.x + b.y * b.y);
    Point p1, p2;
    ASSERT_EQ(intersectLineCircle(p1, p2, Point{100, 0}, O, O, b), 2);
    expectPointNear(p1, 100 * b.x / len, 100 * b.y / len, 1e-6);
    expectPointNear(p2, -100 * b.x / len, -100 * b.y / len, 1e-6);
}

TEST_F(IntersectionsTest, LineConicOrder) {
    const double unitCircle[6] = {1, 0, 1, 0, 0, -1};
    const double hyperbola[6] = {0, 1, 0, 0, 0, -1};  // xy = 1
    const double ellipse[6] = {1, 0, 0.25, 0, 0, -1};  // x²/4 + y² = 1
    Point p1, p2;
    ASSERT_EQ(intersectLineConic(unitCircle, p1, p2, Point{0, 0}, Point{1, 0}), 2);
    expectPointNear(p1, 1, 0);
    expectPointNear(p2, -1, 0);
    ASSERT_EQ(intersectLineConic(hyperbola, p1, p2, Point{0, 0}, Point{-1, -1}), 2);
    expectPointNear(p1, -1, -1);
    expectPointNear(p2, 1, 1);
    ASSERT_EQ(intersectLineConic(ellipse, p1, p2, Point{0, 5}, Point{0, -5}), 2);
    expectPointNear(p1, 0, -1);
    expectPointNear(p2, 0, 1);
    ASSERT_EQ(intersectLineConic(ellipse, p1, p2, Point{-3, 0}, Point{3, 0}), 2);
    expectPointNear(p1, 2, 0);
    EXPECT_EQ(intersectLineConic(hyperbola, p1, p2, Point{0, 0}, Point{1, -1}), 0);
}

TEST_F(IntersectionsTest, SegmentFiltersAndWhich) {
    struct Case { Point a, b; int n, which; Point survivor; };
    const Case cases[] = {
        {{0, 0}, {2, 0}, 1, 0, {1, 0}},
        {{-2, 0}, {0, 0}, 1, 1, {-1, 0}},   // the second ordered solution survives
        {{-2, 0}, {2, 0}, 2, 0, {1, 0}},
        {{-0.5, 0}, {0.5, 0}, 0, 0, {0, 0}},
        {{0, 0}, {0.9995, 0}, 1, 0, {1, 0}},  // within 0.001 of the end
        {{0, 0}, {0.998, 0}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Point p1, p2;
        int which = -1;
        ASSERT_EQ(intersectSegmentCircle(p1, p2, which, UnitX, O, c.a, c.b), c.n) << c.a.x << " " << c.b.x;
        if (c.n == 1) {
            EXPECT_EQ(which, c.which);
            expectPointNear(c.which == 0 ? p1 : p2, c.survivor.x, c.survivor.y);
        }
    }
    const double unitCircle[6] = {1, 0, 1, 0, 0, -1};
    Point p1, p2;
    int which = -1;
    ASSERT_EQ(intersectSegmentConic(unitCircle, p1, p2, which, Point{-2, 0}, Point{0, 0}), 1);
    EXPECT_EQ(which, 1);
    expectPointNear(p2, -1, 0);
}

TEST_F(IntersectionsTest, RayFilters) {
    Point p1, p2;
    int which = -1;
    ASSERT_EQ(intersectRayCircle(p1, p2, which, UnitX, O, O, UnitX), 1);
    EXPECT_EQ(which, 0);
    expectPointNear(p1, 1, 0);
    ASSERT_EQ(intersectRayCircle(p1, p2, which, UnitX, O, Point{-5, 0}, Point{-4, 0}), 2);
    expectPointNear(p1, 1, 0);
    EXPECT_EQ(intersectRayCircle(p1, p2, which, UnitX, O, Point{5, 0}, Point{6, 0}), 0);
    const double unitCircle[6] = {1, 0, 1, 0, 0, -1};
    ASSERT_EQ(intersectRayConic(unitCircle, p1, p2, which, Point{0, 0}, Point{0, -1}), 1);
    EXPECT_EQ(which, 0);
    expectPointNear(p1, 0, -1);
}

TEST_F(IntersectionsTest, CircleCircleOrderAndTangencies) {
    Point p1, p2;
    // The first solution lies right of the directed line from C2 to C1.
    ASSERT_EQ(intersectCircles(p1, p2, Point{1, 0}, Point{0, 0}, Point{2, 0}, Point{1, 0}), 2);
    expectPointNear(p1, 0.5, std::sqrt(3.0) / 2);
    expectPointNear(p2, 0.5, -std::sqrt(3.0) / 2);
    ASSERT_EQ(intersectCircles(p1, p2, Point{2, 0}, Point{1, 0}, Point{1, 0}, Point{0, 0}), 2);
    expectPointNear(p1, 0.5, -std::sqrt(3.0) / 2);

    struct Case { Point on1, c1, on2, c2; int n; Point touch; };
    const Case cases[] = {
        {{1, 0}, {0, 0}, {1, 0}, {2, 0}, 1, {1, 0}},   // outer tangency
        {{2, 0}, {0, 0}, {2, 0}, {1, 0}, 1, {2, 0}},   // inner, the first circle larger
        {{2, 0}, {1, 0}, {2, 0}, {0, 0}, 1, {2, 0}},   // inner, the first circle smaller
        {{1, 0}, {0, 0}, {3, 0}, {0, 0}, 0, {}},       // concentric
        {{1, 0}, {0, 0}, {1, 0}, {0, 0}, 0, {}},       // the same circle
        {{1, 0}, {0, 0}, {1.5, 0}, {3, 0}, 0, {}},     // apart
        {{5, 0}, {0, 0}, {1.5, 0}, {1, 0}, 0, {}},     // one inside the other
    };
    for (const Case& c : cases) {
        ASSERT_EQ(intersectCircles(p1, p2, c.on1, c.c1, c.on2, c.c2), c.n);
        if (c.n == 1) {
            expectPointNear(p1, c.touch.x, c.touch.y, 1e-12);
        }
    }
}

TEST_F(IntersectionsTest, ConicWithCircleInWalkOrder) {
    Carriers c;
    ConicElement* ellipse = c.ellipse(200, 100);
    elem* circle = c.circle(Point{0, 0}, Point{150, 0});
    Point out[4];
    ASSERT_EQ(intersectConicWithCurve(ellipse, circle, out), 4);
    // Samples run clockwise from the top: quadrants +/+, +/-, -/-, -/+.
    const double expectedX = std::sqrt((150.0 * 150 - 100.0 * 100) / 0.75);
    const int sx[4] = {1, 1, -1, -1}, sy[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 150.0, 1e-6);  // on the circle exactly
        EXPECT_NEAR(std::fabs(out[i].x), expectedX, 1.0);          // on the sampled ellipse nearly
        EXPECT_GT(out[i].x * sx[i], 0);
        EXPECT_GT(out[i].y * sy[i], 0);
    }
    // The other curve may be another conic.
    ConicElement* round = c.ellipse(150, 150);
    Point again[4];
    ASSERT_EQ(intersectConicWithCurve(ellipse, round, again), 4);
    expectPointNear(again[0], out[0].x, out[0].y, 1e-6);
}

TEST_F(IntersectionsTest, ConicClosingChordOnlyForClosedTypes) {
    Carriers c;
    elem* small = c.circle(Point{0, 100}, Point{2, 100});  // around the top sample s0
    Point out[4];
    ConicElement* ellipse = c.ellipse(200, 100, 1);
    ASSERT_EQ(intersectConicWithCurve(ellipse, small, out), 2);
    EXPECT_GT(out[0].x, 0);  // on the chord s0-s1
    EXPECT_LT(out[1].x, 0);  // on the closing chord s0-s119
    ConicElement* open = c.ellipse(200, 100, 2);
    EXPECT_EQ(intersectConicWithCurve(open, small, out), 1);
}

TEST_F(IntersectionsTest, HyperbolaBranchJoinNeverMeets) {
    Carriers c;
    ConicElement* h = c.make<ConicElement>(KindConica5Puntos);
    h->conicType = 2;
    for (int i = 0; i < 60; ++i) {
        const double t = -2.0 + 4.0 * i / 59.0;
        h->conicSamples[i] = Point{std::cosh(t), std::sinh(t)};                 // right branch
        h->conicSamples[60 + i] = Point{-std::cosh(-t), std::sinh(-t)};         // left branch
    }
    const double k[6] = {-1, 0, 1, 0, 0, -1};  // x² - y² = 1
    for (int i = 0; i < 6; ++i) h->coefficients[i] = k[i];
    // A circle that crosses only the chord s59-s60 between the branches.
    elem* circle = c.circle(Point{0, std::sinh(2.0)}, Point{1, std::sinh(2.0)});
    Point out[4];
    EXPECT_EQ(intersectConicWithCurve(h, circle, out), 0);
}

TEST_F(IntersectionsTest, DegenerateConicUsesItsTwoLines) {
    Carriers c;
    ConicElement* pair = c.make<ConicElement>(KindConica5Puntos);
    pair->conicType = 4;
    pair->conicSamples[0] = Point{-10000, 0};
    pair->conicSamples[1] = Point{10000, 0};
    pair->conicSamples[2] = Point{0, -10000};
    pair->conicSamples[3] = Point{0, 10000};
    for (int i = 4; i < ConicSampleCount; ++i) pair->conicSamples[i] = Point{1e9, 1e9};
    elem* circle = c.circle(Point{0, 0}, Point{1, 0});
    Point out[4];
    ASSERT_EQ(intersectConicWithCurve(pair, circle, out), 4);
    expectPointNear(out[0], 1, 0);
    expectPointNear(out[1], -1, 0);
    expectPointNear(out[2], 0, 1);
    expectPointNear(out[3], 0, -1);
    EXPECT_EQ(intersectConicWithCurve(pair, c.point(0, 0), out), 0);  // not a curve
}

TEST_F(IntersectionsTest, ArcSides) {
    const Point e1{1, 0}, m{0, 1}, e3{-1, 0};
    EXPECT_EQ(isOnArcSide(e1, m, e3, Point{std::sqrt(0.5), std::sqrt(0.5)}), 1);
    EXPECT_EQ(isOnArcSide(e1, m, e3, Point{0, -1}), 0);
    EXPECT_EQ(isOnArcSide(e1, m, e3, Point{1, 0.00005}), 1);  // at an end
    Carriers c;
    elem* arc = c.arc(Point{1, 0}, Point{0, 1}, Point{-1, 0}, Point{0, 0}, 1);
    EXPECT_EQ(isOnArc(arc, -0.6, 0.8), 1);
    EXPECT_EQ(isOnArc(arc, -0.6, -0.8), 0);
}

TEST_F(IntersectionsTest, CircumcentreAndDistanceToLine) {
    Point centre;
    ASSERT_EQ(computeCircumcentre(centre, Point{0, 0}, Point{2, 0}, Point{0, 2}), 1);
    expectPointNear(centre, 1, 1);
    EXPECT_EQ(computeCircumcentre(centre, Point{0, 0}, Point{1, 0}, Point{2, 0}), 0);
    EXPECT_EQ(computeCircumcentre(centre, Point{0, 0}, Point{0.00005, 0}, Point{2, 3}), 0);
    double d = -1;
    ASSERT_EQ(computeDistanceToLine(d, Point{3, 5}, Point{-1, 0}, Point{4, 0}), 1);
    EXPECT_NEAR(d, 5, 1e-12);
    ASSERT_EQ(computeDistanceToLine(d, Point{0, 0}, Point{0, 2}, Point{2, 0}), 1);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(computeDistanceToLine(d, Point{3, 5}, Point{1, 1}, Point{1, 1.00001}), 0);
}

TEST(NewPoints, DuplicatesWithinAThousandthInBothCoordinates) {
    const Point pts[2] = {{1, 1}, {5, 5}};
    EXPECT_EQ(isNewPoint(2, pts, 1.0005, 0.9995), 0);
    EXPECT_EQ(isNewPoint(2, pts, 1.0005, 1.01), 1);
    EXPECT_EQ(isNewPoint(1, pts, 5, 5), 1);  // only the first count points are compared
    EXPECT_EQ(isNewPoint(0, pts, 1, 1), 1);
}

TEST_F(IntersectionsTest, RectanglesMeet) {
    // a plus sign: neither holds a corner of the other
    EXPECT_EQ(rectanglesMeet(-10, -1, 10, 1, -1, -10, 1, 10), 1);
    EXPECT_EQ(rectanglesMeet(0, 0, 10, 10, 2, 2, 3, 3), 1);     // R2 inside R1
    EXPECT_EQ(rectanglesMeet(2, 2, 3, 3, 0, 0, 10, 10), 1);     // R1 inside R2
    EXPECT_EQ(rectanglesMeet(0, 0, 10, 10, 8, 8, 20, 20), 1);   // overlapping corners
    EXPECT_EQ(rectanglesMeet(0, 0, 10, 10, 20, 0, 30, 10), 0);  // apart
}

}  // namespace
