// The parameter of a point on each carrier class: placing then projecting returns the parameter,
// the fixed projections of the edge cases, and the guards against degenerate carriers.
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/geometry/point_on_element.h"
#include "tests/engine/geometry/geometry_support.h"

namespace {

// Exercises both directions of the mapping between a parameter and a position on a carrier. The
// place functions turn a number into a point. The project functions turn a point into a number and
// report the distance through an out argument, which the tests preset to -1 so that an unwritten
// result shows. Carriers come from the fixture's arena with their positions already set, so no
// recomputation takes part. One test joins both directions in a round trip; the others pin fixed
// values for clamping, ties, degenerate shapes and closing chords.
class PointOnElementTest : public GeometryTest {
protected:
    // Side i covers the parameters from i to i + 1, starting at vertex i. So 1.5 is halfway up the
    // right side, at (10, 5), and 3.5 is halfway down the left one, at (0, 5).
    PolygonElement* square() { return c.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
    // Belongs to the fixture object, so it outlives TearDown: the elements are destroyed when
    // currentDocument is already null.
    Carriers c;
};

TEST_F(PointOnElementTest, PlaceThenProjectReturnsTheParameter) {
    struct Case {
        const char* name;
        elem* carrier;
        std::vector<double> parameters;
        // The conic needs 0.5 because a placed point lies on the curve while the samples are
        // joined by chords. With 120 samples and a semi-axis of 1000 the gap reaches about 1000 *
        // (2 * Pi / 120)^2 / 8 = 0.34.
        double distanceTolerance;
    };
    const Case cases[] = {
        {"line 5", c.straight(KindRectaPorPunto, {1, 1}, {4, 5}), {-7, 0, 2.5, 13}, 1e-9},
        {"parallel 9", c.straight(KindRectaParalela, {0, 2}, {0, 7}), {-3, 4}, 1e-9},
        {"line 6", c.straight(KindRectaPor2Puntos, {-2, 3}, {6, -1}), {-1.5, 0, 0.25, 1, 3}, 1e-9},
        {"ray 7", c.straight(KindSemirectaPor1Punto, {0, 0}, {3, -4}), {0, 0.5, 10}, 1e-9},
        {"ray 8", c.straight(KindSemirectaPor2Puntos, {1, 2}, {-3, 2}), {0, 0.75, 2}, 1e-9},
        {"segment", c.straight(KindSegmento, {0, 0}, {10, 5}), {0, 0.3, 1}, 1e-9},
        {"vector", c.straight(KindVector, {2, 2}, {-4, 6}), {0.5, 0.9}, 1e-9},
        {"polygon", square(), {0, 0.5, 1.25, 2.75, 3.5, 3.999}, 1e-9},
        {"circle", c.circle({1, -1}, {4, -1}), {0, 1, Pi, 5}, 1e-9},
        {"arc ccw", c.arc({7, 3}, {2, 8}, {-3, 3}, {2, 3}, 1), {0, 0.3, 0.8, 1}, 1e-9},
        {"arc cw", c.arc({-3, 3}, {2, 8}, {7, 3}, {2, 3}, 0), {0, 0.3, 0.8, 1}, 1e-9},
        {"conic", c.ellipse(1000, 500), {0.5, 10.5, 59.25, 118.5, 119.25}, 0.5},
    };
    for (const Case& k : cases) {
        // projectOntoParent finds the carrier through parent1 of this point, so a point element is
        // needed even though its own position is not used.
        elem* point = c.pointOn(k.carrier);
        for (double t : k.parameters) {
            Point p;
            // A return of 1 means the point was placed. The test stops here otherwise, since
            // projecting an unplaced p would only add misleading failures.
            ASSERT_EQ(placeOnCarrier(k.carrier, p, t), 1) << k.name;
            double distance = -1;
            const double back = projectOntoParent(point, distance, p.x, p.y);
            EXPECT_NEAR(back, t, 1e-6) << k.name << " at " << t;
            EXPECT_NEAR(distance, 0.0, k.distanceTolerance) << k.name << " at " << t;
        }
    }
}

// The crossing is taken along the vertical or the horizontal through the query point, not at the
// perpendicular foot. For the line through (0, 0) and (1, 1) and the point (3, 0), the horizontal
// meets the line at (0, 0), distance 3; the perpendicular foot would be (1.5, 1.5) at about 2.12.
TEST_F(PointOnElementTest, StraightCarriersAreCrossedAlongAnAxis) {
    struct Case { elem* carrier; Point x; double parameter, distance; };
    // The unit of the parameter depends on the kind. Carriers through two points count in
    // multiples of the span between them, so x = 5 on a span of 10 gives 0.5. Carriers through one
    // point count in length, so x = -4 gives -4. Rays clamp at 0 and segments at both ends, and
    // the distance then runs to that end: (12, 1) to (10, 0) is the root of 5.
    const Case cases[] = {
        {c.straight(KindRectaPor2Puntos, {0, 0}, {10, 0}), {5, 3}, 0.5, 3},
        {c.straight(KindRectaPor2Puntos, {0, 0}, {10, 0}), {-5, 3}, -0.5, 3},
        {c.straight(KindRectaPorPunto, {0, 0}, {1, 1}), {3, 0}, 0, 3},  // 45 degrees: horizontal crossing
        {c.straight(KindRectaPorPunto, {0, 0}, {1, 0}), {-4, 1}, -4, 1},
        {c.straight(KindSemirectaPor1Punto, {0, 0}, {1, 0}), {5, 1}, 5, 1},
        {c.straight(KindSemirectaPor1Punto, {0, 0}, {1, 0}), {-3, 1}, 0, std::sqrt(10.0)},  // behind
        {c.straight(KindSemirectaPor2Puntos, {0, 0}, {2, 0}), {5, 1}, 2.5, 1},
        {c.straight(KindSegmento, {0, 0}, {10, 0}), {12, 1}, 1, std::sqrt(5.0)},
        {c.straight(KindSegmento, {0, 0}, {10, 0}), {-3, 0}, 0, 3},
        {c.straight(KindSegmento, {0, 0}, {10, 0}), {4, 2}, 0.4, 2},
        {c.straight(KindSegmento, {0, 0}, {2, 8}), {3, 4}, 0.5, 2},  // mostly vertical: horizontal crossing
    };
    for (const Case& k : cases) {
        elem* point = c.pointOn(k.carrier);
        double distance = -1;
        EXPECT_NEAR(projectOntoParent(point, distance, k.x.x, k.x.y), k.parameter, 1e-12) << k.carrier->kind;
        EXPECT_NEAR(distance, k.distance, 1e-12) << k.carrier->kind;
    }
}

TEST_F(PointOnElementTest, DegenerateStraightCarriers) {
    double distance = -1;
    // The two points are 0.00005 apart, which counts as no length, so the parameter is 0. The
    // distance is the one from (3, 4) to (0, 0); measured to the other point it would be about
    // 4.99997 and fail the next check.
    EXPECT_EQ(locateOnSegmentPoints(distance, Point{3, 4}, Point{0.00005, 0}, Point{0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(distance, 5.0);
    // Both points coincide at (2, 2), so the distance from (5, 6) is that of a 3-4-5 triangle.
    elem* line = c.straight(KindRectaPor2Puntos, {2, 2}, {2, 2});
    EXPECT_EQ(projectOntoLine(line, distance, 5, 6), 0.0);
    EXPECT_DOUBLE_EQ(distance, 5.0);
    // Placing on a line without direction divides by nothing.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Floating point exception flags are sticky, which is why they are cleared before the call: a
    // flag found afterwards was raised after the clearing.
    Point p;
    placeOnLine(c.straight(KindRectaPorPunto, {2, 2}, {2, 2}), p, 3.0);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    expectPointNear(p, 2, 2, 0);
}

// Both the feet on the sides and the vertices are candidates. For (10.5, 0.5) the foot (10, 0.5)
// is 0.5 away and the vertex (10, 0) about 0.71, so side 1 wins with the fraction 0.5 / 10, giving
// 1.05.
TEST_F(PointOnElementTest, PolygonSidesAndVertices) {
    PolygonElement* sq = square();
    struct Case { Point x; double parameter, distance; };
    const Case cases[] = {
        {{10.5, 0.5}, 1.05, 0.5},        // foot on side 1 nearer than vertex (10, 0)
        {{10, 10}, 2.0, 0.0},            // exactly a vertex: its side with fraction 0
        {{5, -2}, 0.5, 2.0},
        {{-1, 5}, 3.5, 1.0},
        {{11, 11}, 2.0, std::sqrt(2.0)}, // beyond a corner: the vertex
    };
    for (const Case& k : cases) {
        double distance = -1;
        EXPECT_NEAR(projectOntoPolygon(sq, distance, k.x.x, k.x.y), k.parameter, 1e-12) << k.x.x << "," << k.x.y;
        EXPECT_NEAR(distance, k.distance, 1e-12);
    }
}

TEST_F(PointOnElementTest, PolygonProjectionIsAlwaysDefined) {
    PolygonElement* sq = square();
    double distance = -1;
    // Far from everything: still the nearest vertex and its true distance.
    EXPECT_EQ(projectOntoPolygon(sq, distance, 1e6, 0), 1.0);
    // This distance is well above the 99999.0 reported for a polygon without sides, so that value
    // must not act as an upper limit in the search.
    EXPECT_NEAR(distance, 1e6 - 10, 1e-6);
    // No defined side: the vertices still count.
    for (int i = 0; i < 4; ++i) sq->sides[i].defined = 0;
    // Only vertices are left, so the answer is the whole number 1 for (10, 0), where the same
    // point gave 1.05 with its side defined.
    EXPECT_EQ(projectOntoPolygon(sq, distance, 10.5, 0.5), 1.0);
    EXPECT_NEAR(distance, std::sqrt(0.5), 1e-12);
    // No sides at all.
    sq->sideCount = 0;
    // With no candidate the parameter is 0 and the distance keeps a large fixed value, so a caller
    // comparing distances will not prefer this polygon to a near element.
    EXPECT_EQ(projectOntoPolygon(sq, distance, 3, 3), 0.0);
    EXPECT_EQ(distance, 99999.0);
}

// The mode receives the whole part of the parameter held before the call, 2 from 2.7, and not the
// 1 of the new result 1.05.
TEST_F(PointOnElementTest, PolygonCarrierKeepsTheSideIndexOfTheHeldParameter) {
    PolygonElement* sq = square();
    elem* point = c.pointOn(sq, 2.7);
    double distance = -1;
    EXPECT_NEAR(projectOntoParent(point, distance, 10.5, 0.5), 1.05, 1e-12);
    EXPECT_EQ(point->mode, 2);
}

// Accepts the full range including its upper end, and a parameter that is not a number falls back
// to the first vertex instead of becoming a side index.
TEST_F(PointOnElementTest, PlaceOnPolygon) {
    PolygonElement* sq = square();
    struct Case { double t; Point expected; };
    const Case cases[] = {
        {0, {0, 0}}, {1.5, {10, 5}}, {3.5, {0, 5}},
        {4, {0, 0}},     // the side count: the end of the last side, the first vertex
        {3.9999, {0, 0.001}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0}},
    };
    for (const Case& k : cases) {
        // The starting position is none of the expected ones, so a call that leaves p alone fails.
        Point p{-9, -9};
        ASSERT_EQ(placeOnPolygon(sq, p, k.t), 1);
        expectPointNear(p, k.expected.x, k.expected.y, 1e-9);
    }
    sq->sides[1].defined = 0;
    Point p;
    placeOnPolygon(sq, p, 1.5);
    expectPointNear(p, 10, 0, 0);  // an undefined side gives its first vertex
}

// Circle parameters are angles from 0 up to 2 * Pi, so straight below the centre is 3 * Pi / 2 and
// not -Pi / 2. Arc parameters are fractions of the sweep from start to end, clamped to 0 and 1. At
// the centre the parameter is 0 and the distance is the radius.
TEST_F(PointOnElementTest, CirclesAndArcs) {
    elem* circle = c.circle({0, 0}, {2, 0});
    double distance = -1;
    EXPECT_NEAR(projectOntoCircle(circle, distance, 0, 3), Pi / 2, 1e-12);
    EXPECT_NEAR(distance, 1, 1e-12);
    EXPECT_NEAR(projectOntoCircle(circle, distance, 0, -3), 3 * Pi / 2, 1e-12);
    EXPECT_EQ(projectOntoCircle(circle, distance, 0, 0), 0.0);
    EXPECT_NEAR(distance, 2, 1e-12);

    elem* arc = c.arc({1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1);
    EXPECT_NEAR(projectOntoArc(arc, distance, 0, 2), 0.5, 1e-12);
    EXPECT_NEAR(distance, 1, 1e-12);
    EXPECT_EQ(projectOntoArc(arc, distance, 2, -0.1), 0.0);  // past the start
    EXPECT_NEAR(distance, std::sqrt(1.01), 1e-12);
    EXPECT_EQ(projectOntoArc(arc, distance, -2, -0.1), 1.0);  // past the end
    EXPECT_NEAR(distance, std::sqrt(1.01), 1e-12);
    EXPECT_EQ(projectOntoArc(arc, distance, 0, 0), 0.0);  // the centre has no direction
    EXPECT_NEAR(distance, 1, 1e-12);
}

// The codes run opposite to the argument order: 2 means the chord a to b is nearer and 1 means c2a
// to c2b is nearer. A tie gives 0, and so does a point beyond the ends of both chords.
TEST_F(PointOnElementTest, NearerChordCodes) {
    const Point a{0, 0}, b{10, 0}, c2a{0, 5}, c2b{10, 5};
    EXPECT_EQ(chooseNearerChord(a, b, c2a, c2b, Point{5, 1}), 2);
    EXPECT_EQ(chooseNearerChord(a, b, c2a, c2b, Point{5, 4}), 1);
    EXPECT_EQ(chooseNearerChord(a, b, c2a, c2b, Point{5, 2.5}), 0);
    EXPECT_EQ(chooseNearerChord(a, b, c2a, c2b, Point{20, 40}), 0);  // off both chords
}

// A locus of 36 samples around the circle of radius 100, parameters from `parameterAt`.
CurveElement* ringLocus(Carriers& c, elem* driverCarrier, int closed, const std::function<double(int)>& parameterAt) {
    CurveElement* locus = c.curve(KindLugarGeometrico, 36);
    locus->parent1 = c.point(0, 0);
    // The driver of the locus. Its parent1 is the carrier that decides how the closing chord is
    // interpolated.
    locus->parent2 = c.pointOn(driverCarrier);
    locus->mode = closed;
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * Pi * i / 36;
        locus->samplePoints[i] = Point{100 * std::cos(a), 100 * std::sin(a)};
        locus->sampleParameters[i] = parameterAt(i);
    }
    return locus;
}

// Linear interpolation, 0 at from and 1 at to. Between two samples the result lies on their chord,
// slightly inside the circle, so its distance to the locus is 0.
Point along(Point from, Point to, double f) { return Point{from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)}; }

TEST_F(PointOnElementTest, LocusChords) {
    elem* circle = c.circle({0, 0}, {100, 0});
    CurveElement* locus = ringLocus(c, circle, 1, [](int i) { return 2 * Pi * i / 36; });
    // These pointers stay valid because the test changes values in the locus but never resizes its
    // vectors.
    const Point* s = locus->samplePoints.data();
    const double* p = locus->sampleParameters.data();
    double distance = -1;
    Point x = along(s[5], s[6], 0.3);
    EXPECT_NEAR(projectOntoLocus(locus, distance, x.x, x.y), p[5] + 0.3 * (p[6] - p[5]), 1e-9);
    EXPECT_NEAR(distance, 0, 1e-9);
    // The chord from the last sample back to the first of a closed locus on a circle.
    x = along(s[0], s[35], 0.4);
    EXPECT_NEAR(projectOntoLocus(locus, distance, x.x, x.y), 2 * Pi - (2 * Pi - p[35]) * 0.4, 1e-9);
    // An open curve gives the nearer end there.
    locus->mode = 0;
    EXPECT_EQ(projectOntoLocus(locus, distance, x.x, x.y), p[0]);
    x = along(s[0], s[35], 0.7);
    EXPECT_EQ(projectOntoLocus(locus, distance, x.x, x.y), p[35]);
    // A missing neighbour: the nearest sample's own parameter.
    locus->sampleColours[6] = MissingSample;
    x = along(s[5], s[6], 0.3);
    EXPECT_EQ(projectOntoLocus(locus, distance, x.x, x.y), p[5]);
    EXPECT_NEAR(distance, 0.3 * std::hypot(s[6].x - s[5].x, s[6].y - s[5].y), 1e-9);
}

// Across the closing chord the parameter must wrap by the range of the carrier: 2 * Pi for a
// circle, 120 for a conic, the side count for a polygon. A segment does not wrap, so there the
// plain interpolation from 0 to 1 is expected.
TEST_F(PointOnElementTest, ClosingChordFollowsTheUltimateDriversCarrier) {
    struct Case { const char* name; elem* carrier; double scale; double f; std::function<double(double)> expected; };
    PolygonElement* sq = square();
    // Beyond 119 a conic parameter counts from sample 0 back toward sample 119. With pm = 116.667
    // and f = 0.2 the wrapped value is 119.333, mirrored to 239 - 119.333 = 119.667. With f = 0.6
    // it is 118, below 119, and is not mirrored.
    const Case cases[] = {
        {"circle", c.circle({0, 0}, {1, 0}), 2 * Pi, 0.4, [](double pm) { return 2 * Pi - (2 * Pi - pm) * 0.4; }},
        {"conic, backward part", c.ellipse(100, 50), 120, 0.2,
         [](double pm) { return 239 - (120 - (120 - pm) * 0.2); }},
        {"conic", c.ellipse(100, 50), 120, 0.6, [](double pm) { return 120 - (120 - pm) * 0.6; }},
        {"polygon", sq, 4, 0.4, [](double pm) { return 4 - (4 - pm) * 0.4; }},
        {"segment", c.straight(KindSegmento, {0, 0}, {1, 0}), 1, 0.4, [](double) { return 0.4; }},
    };
    for (const Case& k : cases) {
        const double scale = k.scale;
        CurveElement* locus = ringLocus(c, k.carrier, 1, [scale](int i) { return scale * i / 36; });
        const Point x = along(locus->samplePoints[0], locus->samplePoints[35], k.f);
        double distance = -1;
        EXPECT_NEAR(projectOntoLocus(locus, distance, x.x, x.y), k.expected(locus->sampleParameters[35]), 1e-9)
            << k.name;
    }
    // A driver on another locus: the carrier of that locus's driver decides.
    elem* circle = c.circle({0, 0}, {1, 0});
    // The inner parameters are all 0 on purpose: only the circle under the inner driver sets the
    // range of 2 * Pi.
    CurveElement* inner = ringLocus(c, circle, 1, [](int) { return 0.0; });
    CurveElement* outer = ringLocus(c, inner, 1, [](int i) { return 2 * Pi * i / 36; });
    const Point x = along(outer->samplePoints[0], outer->samplePoints[35], 0.4);
    double distance = -1;
    EXPECT_NEAR(projectOntoLocus(outer, distance, x.x, x.y), 2 * Pi - (2 * Pi - outer->sampleParameters[35]) * 0.4,
                1e-9);
}

// With nothing to project onto, the held parameter y2 comes back, so the point does not jump to
// the start of the curve. This holds both for samples all marked missing and for none in use.
TEST_F(PointOnElementTest, ACurveWithoutSamplesLeavesThePointWhereItWas) {
    CurveElement* locus = ringLocus(c, c.circle({0, 0}, {1, 0}), 1, [](int i) { return i; });
    for (auto& colour : locus->sampleColours) colour = MissingSample;
    elem* point = c.pointOn(locus, 0.625);
    double distance = -1;
    EXPECT_EQ(projectOntoParent(point, distance, 3, 3), 0.625);
    EXPECT_GT(distance, 1e6);
    locus->usedSamples = 0;
    EXPECT_EQ(projectOntoParent(point, distance, 3, 3), 0.625);
}

TEST_F(PointOnElementTest, ConicProjections) {
    ConicElement* e = c.ellipse(1000, 500);
    double distance = -1;
    // Straight above the top sample, far from the curve: the nearest sample, chords tied.
    EXPECT_EQ(projectOntoConic(e, distance, 0, 600), 0.0);
    EXPECT_NEAR(distance, 100, 1e-9);
    // The closing chord counts from sample 0.
    const Point s0 = e->conicSamples[0], s119 = e->conicSamples[119];
    // A point 0.3 of the way from sample 0 to sample 119 has the parameter 119 + 0.3, not 119.7.
    const Point x = along(s0, s119, 0.3);
    EXPECT_NEAR(projectOntoConic(e, distance, x.x, x.y), 119.3, 1e-9);
    // placeOnConic(119.25): a quarter from sample 0 toward 119, moved onto the conic.
    Point p;
    placeOnConic(e, p, 119.25);
    EXPECT_NEAR(p.x * p.x / 1e6 + p.y * p.y / 2.5e5, 1.0, 1e-12);
    EXPECT_LT(p.x, 0);
    // Sample 119 has x of about -52.3, so a quarter of the way is about -13.1; the extra 1 leaves
    // room for the move onto the conic.
    EXPECT_GT(p.x, s119.x * 0.25 - 1);
    placeOnConic(e, p, 17);
    expectPointNear(p, e->conicSamples[17].x, e->conicSamples[17].y, 0);
}

// For this type samples 0 and 1 span the first line and 2 and 3 the second, with parameters
// starting at 0 and 2. The point (50, 3) gives (50 + 10000) / 20000 = 0.5025, and (30, 100) gives
// 2 + 10100 / 20000 = 2.505.
TEST_F(PointOnElementTest, DegenerateConicPicksTheNearerLine) {
    ConicElement* pair = c.make<ConicElement>(KindConica5Puntos);
    pair->conicType = 5;
    pair->conicSamples[0] = Point{-10000, 0};
    pair->conicSamples[1] = Point{10000, 0};
    pair->conicSamples[2] = Point{0, -10000};
    pair->conicSamples[3] = Point{0, 10000};
    for (int i = 4; i < ConicSampleCount; ++i) pair->conicSamples[i] = Point{1e9, 1e9};
    double distance = -1;
    EXPECT_NEAR(projectOntoConic(pair, distance, 50, 3), 0.5025, 1e-12);  // under the pointer
    EXPECT_NEAR(distance, 3, 1e-9);
    EXPECT_NEAR(projectOntoConic(pair, distance, 30, 100), 2.505, 1e-12);  // the nearer line
    EXPECT_NEAR(distance, 30, 1e-9);
}

// The one-point line takes a length: 10 along the direction (3, 4) / 5 is (6, 8). The two-point
// ray takes multiples of its span, so 2 reaches the same place.
TEST_F(PointOnElementTest, PlacementsOnLinesAndSegments) {
    Point p;
    placeOnSegment(c.straight(KindSegmento, {1, 1}, {3, 5}), p, 0.5);
    expectPointNear(p, 2, 3);
    placeOnSegment(c.straight(KindSegmento, {0.1, 0.2}, {0.7, 0.9}), p, 1.0);
    expectPointNear(p, 0.7, 0.9, 0);  // the end itself, not a rounded sum
    placeOnLine(c.straight(KindRectaPorPunto, {0, 0}, {3, 4}), p, 10);
    expectPointNear(p, 6, 8);
    placeOnLine(c.straight(KindSemirectaPor2Puntos, {0, 0}, {3, 4}), p, 2);
    expectPointNear(p, 6, 8);
    p = Point{7, 7};
    placeOnLine(c.straight(KindSegmento, {0, 0}, {3, 4}), p, 2);  // not a line: untouched
    expectPointNear(p, 7, 7, 0);
    EXPECT_EQ(placeOnCarrier(c.curve(KindLugarGeometrico, 3), p, 0.5), 0);
    EXPECT_EQ(placeOnCarrier(c.point(1, 1), p, 0.5), 0);
}

TEST_F(PointOnElementTest, FirstAndSecondPoints) {
    elem* e = c.straight(KindSegmento, {1, 2}, {3, 4});
    Point a, b;
    getFirstPoint(e, a);
    getSecondPoint(e, b);
    expectPointNear(a, 1, 2, 0);
    expectPointNear(b, 3, 4, 0);
}

// For a carrier that holds no parameter the distance is left unwritten, so a caller must preset it
// before relying on it.
TEST_F(PointOnElementTest, UnrelatedCarrierGivesZeroAndNoDistance) {
    elem* point = c.pointOn(c.point(1, 1));
    double distance = -1;
    EXPECT_EQ(projectOntoParent(point, distance, 5, 5), 0.0);
    EXPECT_EQ(distance, -1);
    point->parent1 = nullptr;
    EXPECT_EQ(projectOntoParent(point, distance, 5, 5), 0.0);
}

}  // namespace
