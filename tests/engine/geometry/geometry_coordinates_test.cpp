// World and screen mappings, rounding, distances, angles, box tests and point constructions.
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/geometry/coordinates.h"
#include "tests/engine/geometry/geometry_support.h"

namespace {

// Checks the mappings between world and screen, and the rounding, distance, angle, box and point
// functions beneath them, mostly with small tables of inputs and expected results. The mapping
// tests first set the global viewScale and the document's viewLeft and viewTop, since the mappings
// read the view from there and not from arguments. Other tests pass bare points or build elements
// with Carriers. Failure cases preload an output with a marker value to show that it is left
// alone. Tests that read mathErrorFlag or the floating-point exception flags clear them first,
// because both outlive a call.
class CoordinatesTest : public GeometryTest {};

TEST(RoundHalfUp, HalvesGoTowardPlusInfinity) {
    struct Case { double v; int expected; };
    // The value just below 0.5 is the hard one: adding 0.5 to it in double arithmetic gives
    // exactly 1.0, so a plain floor(v + 0.5) would return 1 instead of 0. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.7, -3}, {0.49999, 0}, {0.5, 1}, {0.0, 0}, {-1.5, -1},
        {3.5, 4}, {-3.5, -3}, {-0.5, 0}, {-0.2, 0}, {7.0, 7}, {-7.0, -7}, {1.4999999, 1},
        {0.49999999999999994, 0}, {-0.49999999999999994, 0}, {-0.50000000000000011, -1},
        {-2147483647.7, -2147483647 - 1}, {2147483646.5, 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(roundHalfUp(c.v), c.expected) << c.v;
}

TEST(RoundHalfUp, ValuesWithoutAnInt32GiveTheOffScreenPixel) {
    // The limits are not symmetric: 2147483647.0 already counts as out of range, while
    // -2147483648.0 below still rounds to itself.
    const double cases[] = {3e9, -3e9, 2147483647.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double v : cases) EXPECT_EQ(roundHalfUp(v), OffScreenPixel) << v;
    EXPECT_EQ(roundHalfUp(2147483646.4), 2147483646);
    EXPECT_EQ(roundHalfUp(-2147483648.0), -2147483647 - 1);
}

TEST_F(CoordinatesTest, WorldAndScreenRoundTrip) {
    struct Case { double scale, left, top, wx, wy; int px, py; };
    const Case cases[] = {
        {1.0, -500.0, 400.0, 0.0, 0.0, 500, 400},
        {1.0, -500.0, 400.0, -500.0, 400.0, 0, 0},
        {1.0, -500.0, 400.0, 120.0, -30.0, 620, 430},
        {2.0, -500.0, 400.0, 0.0, 0.0, 1000, 800},
        {2.0, -500.0, 400.0, -250.0, 150.0, 500, 500},
        {0.5, 100.0, -20.0, 300.0, -120.0, 100, 50},
    };
    for (const Case& c : cases) {
        // The pixel is ((wx - left) * scale, (top - wy) * scale), with y flipped because screen
        // rows grow downward. In the last case (300 - 100) * 0.5 = 100 and (-20 + 120) * 0.5 = 50.
        viewScale = c.scale;
        document->viewLeft = c.left;
        document->viewTop = c.top;
        int px = 0, py = 0;
        mapWorldToScreen(c.wx, c.wy, px, py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        // The way back gives the world point again only because each case lands on a whole pixel;
        // otherwise the rounding would be lost.
        const Point back = mapScreenToWorld(c.px, c.py);
        expectPointNear(back, c.wx, c.wy);
    }
}

TEST_F(CoordinatesTest, ScreenRoundingAtHalfAPixel) {
    document->viewLeft = -500.0;
    document->viewTop = 400.0;
    struct Case { double wx, wy; int px, py; };
    // Rounding comes after the shift and the flip of y: world y 401.5 becomes 400 - 401.5 = -1.5
    // and then -1. The scale is not set here, so these numbers need a viewScale of 1 on entry.
    const Case cases[] = {
        {-499.5, 399.5, 1, 1},    // +0.5 rounds up
        {-500.5, 400.5, 0, 0},    // -0.5 rounds up to 0
        {-501.5, 401.5, -1, -1},  // -1.5 rounds up to -1
        {-497.5, 397.5, 3, 3},
    };
    for (const Case& c : cases) {
        int px = 0, py = 0;
        mapWorldToScreen(c.wx, c.wy, px, py);
        EXPECT_EQ(px, c.px) << c.wx;
        EXPECT_EQ(py, c.py) << c.wy;
    }
}

TEST_F(CoordinatesTest, CoordinatesWithoutAPixelMapOffScreen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double scale, x, y; };
    // One unusable coordinate must send both outputs off screen, so that no pixel pairs a real
    // value with a placeholder. The limit applies to the scaled result: 1e9 passes at scale 1 but
    // becomes about 1e10 at scale 10.
    const Case cases[] = {
        {1.0, 2e10, 0.0}, {1.0, 0.0, 2e10}, {1.0, -2e10, 5.0}, {1.0, nan, 0.0}, {1.0, 0.0, inf},
        {1.0, 3e9, 0.0},   // below 1e10 but beyond an int32 pixel
        {10.0, 1e9, 0.0},  // fits at scale 1, not while printing at scale 10
        {1.0, 0.0, -2.2e9},
    };
    for (const Case& c : cases) {
        viewScale = c.scale;
        int px = 0, py = 0;
        mapWorldToScreen(c.x, c.y, px, py);
        EXPECT_EQ(px, OffScreenPixel) << c.x << ", " << c.y;
        EXPECT_EQ(py, OffScreenPixel) << c.x << ", " << c.y;
    }
    double ex = 0.0, ey = 0.0;
    // The exact mapping has its own placeholder, 999999.0, and it too replaces both outputs
    // although y = 1.0 is usable.
    mapWorldToScreenExact(2e10, 1.0, ex, ey);
    EXPECT_EQ(ex, 999999.0);
    EXPECT_EQ(ey, 999999.0);
    mapWorldToScreenExact(nan, 1.0, ex, ey);
    EXPECT_EQ(ex, 999999.0);
}

TEST_F(CoordinatesTest, ExactMappingKeepsFractions) {
    document->viewLeft = -10.0;
    document->viewTop = 10.0;
    viewScale = 2.0;
    double px = 0.0, py = 0.0;
    // (0.25 + 10) * 2 = 20.5 and (10 + 0.75) * 2 = 21.5, with no rounding to a pixel.
    mapWorldToScreenExact(0.25, -0.75, px, py);
    EXPECT_DOUBLE_EQ(px, 20.5);
    EXPECT_DOUBLE_EQ(py, 21.5);
}

TEST(Mapping, WithoutADocumentTheViewIsAtTheOrigin) {
    // With no document, left and top count as 0, so only the flip of y remains. The pointer is not
    // restored afterwards, so a later test must not rely on a document set by an earlier one.
    currentDocument = nullptr;
    viewScale = 1.0;
    int px = 1, py = 1;
    mapWorldToScreen(3.0, -4.0, px, py);
    EXPECT_EQ(px, 3);
    EXPECT_EQ(py, 4);
}

TEST(Distance, IsEuclideanAndNeverNegative) {
    EXPECT_DOUBLE_EQ(computeDistance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(computeDistance(3, 4, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(computeDistance(-1, -1, -1, -1), 0.0);
}

TEST(Distance, AnOverflowingDifferenceCountsAsZeroWithoutAFault) {
    // Exception flags are sticky, so anything raised earlier would otherwise show up in the check
    // below.
    std::feclearexcept(FE_ALL_EXCEPT);
    // The x difference would be 2e308, beyond the range of double; it counts as 0, which leaves
    // the y difference of 4.
    EXPECT_DOUBLE_EQ(computeDistance(1e308, 0.0, -1e308, 4.0), 4.0);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID), 0);
    // An infinite coordinate is infinitely far, not at distance 0.
    EXPECT_TRUE(std::isinf(computeDistance(std::numeric_limits<double>::infinity(), 0.0, 0.0, 0.0)));
}

TEST(Distance, ToACircleIsRadial) {
    // The second point is the centre and the third lies on the circle. The result is the absolute
    // difference between distance and radius, so it is positive inside (5 - 2 = 3) and outside (7
    // - 5 = 2).
    EXPECT_DOUBLE_EQ(computeDistanceToCircle(Point{2, 0}, Point{0, 0}, Point{0, 5}), 3.0);
    EXPECT_DOUBLE_EQ(computeDistanceToCircle(Point{0, 7}, Point{0, 0}, Point{5, 0}), 2.0);
}

TEST(Angles, OrientedAngleTable) {
    struct Case { Point a, v, b; double expected; };
    // The angle runs counter-clockwise from the arm a to the arm b about v, from 0 up to a full
    // turn, so swapping the arms turns Pi/2 into 3*Pi/2.
    const Case cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, Pi / 2},
        {{0, 1}, {0, 0}, {1, 0}, 3 * Pi / 2},
        {{1, 0}, {0, 0}, {3, 0}, 0.0},             // same ray: exactly 0
        {{1, 0}, {0, 0}, {-1, 0}, Pi},
        {{1, 0}, {0, 0}, {-1, -1}, 5 * Pi / 4},
        {{1, 0}, {0, 0}, {1, -1}, 7 * Pi / 4},
        {{1, 0}, {0, 0}, {0, -2}, 3 * Pi / 2},     // vertical below: the exact branch
        {{6, 5}, {5, 5}, {5, 9}, Pi / 2},          // vertex away from the origin
    };
    for (const Case& c : cases) {
        double angle = -1.0;
        ASSERT_EQ(computeOrientedAngle(angle, c.a, c.v, c.b), 1);
        EXPECT_NEAR(angle, c.expected, 1e-12);
    }
    double same = -1.0;
    computeOrientedAngle(same, Point{1, 0}, Point{0, 0}, Point{3, 0});
    // Equality is meant here: the table's tolerance would let a tiny non-zero angle pass.
    EXPECT_EQ(same, 0.0);
}

TEST(Angles, CoincidingArmFailsAndLeavesTheResult) {
    double angle = 42.0;
    EXPECT_EQ(computeOrientedAngle(angle, Point{0, 0}, Point{0, 0}, Point{1, 0}), 0);
    EXPECT_EQ(computeOrientedAngle(angle, Point{1, 0}, Point{0, 0}, Point{0, 0}), 0);
    EXPECT_EQ(computeAngleBetween(angle, Point{0, 0}, Point{0, 0}, Point{1, 0}), 0);
    // One check serves all three failed calls, since a write by any of them would have replaced
    // the 42.
    EXPECT_EQ(angle, 42.0);
}

TEST(Angles, AngleBetweenIsUnsignedAndClamped) {
    double angle = -1.0;
    // The oriented angle of these arms would be 3*Pi/2; the unsigned one takes the smaller side.
    ASSERT_EQ(computeAngleBetween(angle, Point{1, 0}, Point{0, 0}, Point{0, -1}), 1);
    EXPECT_NEAR(angle, Pi / 2, 1e-12);
    computeAngleBetween(angle, Point{1, 0}, Point{0, 0}, Point{-2, 0});
    EXPECT_NEAR(angle, Pi, 1e-12);
    // Parallel vectors whose cosine rounds above 1 give 0, not a domain error.
    mathErrorFlag = 0;
    computeAngleBetween(angle, Point{0.1, 0.3}, Point{0, 0}, Point{0.7, 2.1});
    // The tolerance is wide because acos is steep near 1: a cosine short of 1 by one rounding
    // step, about 1e-16, already gives an angle of about 1.5e-8.
    EXPECT_NEAR(angle, 0.0, 1e-7);
    EXPECT_EQ(mathErrorFlag, 0);
}

TEST(Predicates, Collinearity) {
    EXPECT_EQ(areCollinear(Point{0, 0}, Point{0.00005, 0}, Point{3, 7}), 1);   // two nearly coincide
    EXPECT_EQ(areCollinear(Point{0, 0}, Point{1, 0}, Point{2, 0.00001}), 1);   // within 0.0001 of pi
    EXPECT_EQ(areCollinear(Point{0, 0}, Point{2, 0}, Point{1, 0}), 1);         // angle 0 at the middle
    // The angle is taken at the second point; here it is about 0.01 away from Pi, a hundred times
    // the tolerance.
    EXPECT_EQ(areCollinear(Point{0, 0}, Point{1, 0}, Point{2, 0.01}), 0);
    EXPECT_EQ(areCollinear(Point{0, 0}, Point{1, 0}, Point{0, 1}), 0);
}

TEST(Predicates, SmallTests) {
    // Equal distances count as far enough; the second point is the one both distances are measured
    // from.
    EXPECT_EQ(isAtLeastAsFar(Point{3, 0}, Point{0, 0}, Point{0, 3}), 1);
    EXPECT_EQ(isAtLeastAsFar(Point{2, 0}, Point{0, 0}, Point{0, 3}), 0);
    EXPECT_EQ(isMoreHorizontal(Point{0, 0}, Point{2, 1}), 1);
    EXPECT_EQ(isMoreHorizontal(Point{0, 0}, Point{1, 1}), 0);  // 45 degrees is not
    EXPECT_DOUBLE_EQ(dotProduct(Point{1, 2}, Point{3, -4}), -5.0);
}

TEST(Predicates, BoxIsWidenedByOneUnitStrictly) {
    // box left 0, right 10, bottom 0, top 5
    EXPECT_EQ(isInBox(10, 0, 0, 5, 10.5, 2), 1);
    EXPECT_EQ(isInBox(10, 0, 0, 5, 11.0, 2), 0);
    EXPECT_EQ(isInBox(10, 0, 0, 5, -0.99, 5.99), 1);
    EXPECT_EQ(isInBox(10, 0, 0, 5, 5, -1.0), 0);
    // corners in any order
    const Point a{0, 5}, b{10, 0}, inside{9.5, 0.5}, outside{12, 2};
    EXPECT_EQ(isInCornerBox(a, b, inside), 1);
    EXPECT_EQ(isInCornerBox(b, a, inside), 1);
    EXPECT_EQ(isInCornerBox(Point{0, 0}, Point{10, 5}, inside), 1);
    // The widened right edge is at 11, so x = 12 stays outside.
    EXPECT_EQ(isInCornerBox(Point{10, 5}, Point{0, 0}, outside), 0);
}

TEST(Predicates, PixelBoxKeepsItsColumnsAndDropsTwoRowsEachSide) {
    // right 20, bottom 30, left 10, top 10
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 10, 20), 1);
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 20, 20), 1);
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 9, 20), 0);
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 15, 11), 0);
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 15, 12), 1);
    EXPECT_EQ(isInPixelBox(20, 30, 10, 10, 15, 29), 0);
}

TEST(Angles, SectorOfAnAngleElement) {
    Carriers c;
    elem* vertex = c.point(0, 0);
    elem* arm = c.point(1, 0);
    elem* angle = c.make(KindAngulo);
    angle->parent1 = c.point(0, 1);
    angle->parent2 = vertex;
    angle->parent3 = arm;
    angle->x = Pi / 2;  // value
    angle->x2 = 10.0;   // mark radius
    angle->y2 = 0.0;
    double d = -1.0;
    // theta is measured from the direction of P to that of B, counter-clockwise
    EXPECT_EQ(isInAngleSector(angle, d, 20, -20), 1);  // theta = pi/4
    EXPECT_EQ(isInAngleSector(angle, d, 20, 20), 0);   // theta = 7pi/4
    EXPECT_EQ(isInAngleSector(angle, d, 20, 0), 1);    // theta = 0
    // The distance is to the mark, not to the vertex: 20 from the vertex less the radius 10.
    EXPECT_NEAR(d, 10.0, 1e-12);
    // A reflex value shows the complement unless the angle is oriented (y2 = -1111).
    angle->x = 3 * Pi / 2;
    // With 3*Pi/2 stored and no orientation, the shown part is the remaining quarter turn, from
    // 3*Pi/2 to a full turn, so the two answers above swap.
    EXPECT_EQ(isInAngleSector(angle, d, 20, 20), 1);
    EXPECT_EQ(isInAngleSector(angle, d, 20, -20), 0);
    angle->y2 = MissingSample;
    // Once oriented, the stored value is used as it is, and Pi/4 lies within 3*Pi/2.
    EXPECT_EQ(isInAngleSector(angle, d, 20, -20), 1);
    d = -5.0;
    EXPECT_EQ(isInAngleSector(angle, d, 0, 0), 0);  // at the vertex: no direction
    EXPECT_EQ(d, -5.0);
}

TEST(PointConstructions, StepsAndImages) {
    Point out;
    // The direction (3, 4) / 5 times 2 gives (1.2, 1.6). A negative length, as in the next call,
    // steps away from the target.
    stepTowards(out, 2.0, Point{1, 1}, Point{4, 5});
    expectPointNear(out, 1 + 1.2, 1 + 1.6);
    stepTowards(out, -5.0, Point{0, 0}, Point{0, 2});
    expectPointNear(out, 0, -5);
    stepTowards(out, 7.0, Point{3, 3}, Point{3, 3});  // A = B gives A
    expectPointNear(out, 3, 3);
    computeMidpoint(out, Point{2, 0}, Point{0, 4});
    expectPointNear(out, 1, 2);
    // The centre comes first here, while scaleAboutPoint takes it last: 2 * (1, 1) - (3, 0) = (-1,
    // 2).
    reflectThroughPoint(out, Point{1, 1}, Point{3, 0});
    expectPointNear(out, -1, 2);
    scaleAboutPoint(out, 2.0, Point{3, 1}, Point{1, 1});
    expectPointNear(out, 5, 1);
    // A negative factor crosses to the other side of the centre: 1 - 0.5 * 2 = 0.
    scaleAboutPoint(out, -0.5, Point{3, 1}, Point{1, 1});
    expectPointNear(out, 0, 1);
    scaleAboutPoint(out, 3.0, Point{1, 1}, Point{1, 1});
    expectPointNear(out, 1, 1);
}

TEST(PointConstructions, Rotation) {
    Point out;
    // Positive angles turn counter-clockwise.
    rotatePoint(out, Pi / 2, Point{1, 0}, Point{0, 0});
    expectPointNear(out, 0, 1, 1e-12);
    rotatePoint(out, Pi / 2, Point{0, -1}, Point{0, 0});  // below the centre
    expectPointNear(out, 1, 0, 1e-12);
    rotatePoint(out, Pi, Point{3, 2}, Point{2, 2});
    expectPointNear(out, 1, 2, 1e-12);
    rotatePoint(out, 1.234, Point{5, 5}, Point{5, 5});
    // Rotating the centre about itself must return it exactly, hence the zero tolerance.
    expectPointNear(out, 5, 5, 0.0);
}

TEST(PointConstructions, PlaceOnCircle) {
    Carriers c;
    elem* circle = c.circle(Point{1, 2}, Point{4, 6});
    Point out;
    // The angle is measured from the positive x direction, not from the point that defines the
    // circle; with radius 5, Pi/2 gives (1, 2 + 5).
    placeOnCircle(circle, out, Pi / 2);
    expectPointNear(out, 1, 7, 1e-12);
    placeOnCircle(circle, out, Pi);
    expectPointNear(out, -4, 2, 1e-12);
}

}  // namespace

namespace {

TEST(Angles, TinyOffsetsGiveDirectionsWithoutAFault) {
    std::feclearexcept(FE_ALL_EXCEPT);
    double angle = -1.0;
    // A quotient such as 1 / 1e-310 would overflow, so the direction has to be found without
    // raising a fault, and the tiny offset must not disturb the result.
    ASSERT_EQ(computeOrientedAngle(angle, Point{1, 0}, Point{0, 0}, Point{1e-310, 1}), 1);
    EXPECT_NEAR(angle, Pi / 2, 1e-12);
    ASSERT_EQ(computeOrientedAngle(angle, Point{1, 0}, Point{0, 0}, Point{-1e-310, -1}), 1);
    EXPECT_NEAR(angle, 3 * Pi / 2, 1e-12);
    ASSERT_EQ(computeOrientedAngle(angle, Point{1, 0}, Point{0, 0}, Point{3e8, 3e8}), 1);  // large offsets too
    EXPECT_NEAR(angle, Pi / 4, 1e-12);
    // Only these three flags are tested, since ordinary rounding raises FE_INEXACT anyway.
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
    angle = 42.0;
    // The squares of these arms, 1e-340, underflow to 0 in double, so arms this short are reported
    // like coinciding points and the angle stays as it was.
    EXPECT_EQ(computeAngleBetween(angle, Point{1e-170, 0}, Point{0, 0}, Point{0, 1e-170}), 0);
    EXPECT_EQ(angle, 42.0);
}

}  // namespace
