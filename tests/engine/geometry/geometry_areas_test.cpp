// Areas and perimeters, inversion, the arc orientation test, arc placement and axes units.
#include <cmath>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/checked_math.h"
#include "tests/engine/geometry/geometry_support.h"

namespace {

// Checks area, perimeter, inversion, arc and axes functions against results worked out by hand.
// Functions on bare points are called directly, while those that read an element get one built by
// a local Carriers object. The arc tests go both ways: a parameter from 0 to 1 is turned into a
// point, and a point back into its parameter. The axes test also reads the global mathErrorFlag,
// which it has to clear before the call it watches.
class AreasTest : public GeometryTest {};

TEST(Inversion, ThroughACircle) {
    Point out;
    // The second argument is the squared radius: the image lies at 4 / 1 = 4 from the centre, on
    // the same ray.
    ASSERT_EQ(invertPoint(out, 4.0, Point{1, 0}, Point{0, 0}), 1);
    expectPointNear(out, 4, 0);
    ASSERT_EQ(invertPoint(out, 4.0, Point{2, 1}, Point{1, 1}), 1);  // radius 2 about (1, 1)
    expectPointNear(out, 5, 1);
    // Inversion is its own inverse; points of the circle stay.
    Point back;
    // The offset (3, 4) has squared length 25, so it shrinks by 9/25 to (1.08, 1.44); its squared
    // length 3.24 then scales it back by 9/3.24.
    invertPoint(out, 9.0, Point{2, 5}, Point{-1, 1});
    invertPoint(back, 9.0, out, Point{-1, 1});
    expectPointNear(back, 2, 5, 1e-12);
    invertPoint(out, 25.0, Point{3, 4}, Point{0, 0});
    expectPointNear(out, 3, 4, 1e-12);
}

TEST(Inversion, TheCentreHasNoImage) {
    Point out{7, 7};
    // The centre would need a division by zero, so the call returns 0 and must leave out
    // untouched, hence the zero tolerance below.
    EXPECT_EQ(invertPoint(out, 4.0, Point{1, 1}, Point{1, 1}), 0);
    expectPointNear(out, 7, 7, 0);
}

TEST_F(AreasTest, PolygonAreaWhicheverWayItRuns) {
    Carriers c;
    struct Case { std::vector<Point> vertices; double area, perimeter; };
    // The area is the absolute value of half the shoelace sum, so reversing the vertices changes
    // nothing. In the last case the lobes measure 16/3 and 4/3 with opposite signs, which leaves
    // 4.
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100, 40},
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100, 40},
        {{{1, 1}, {5, 1}, {1, 4}}, 6, 12},
        {{{-3, -2}, {2, -2}, {4, 3}, {-1, 3}}, 25, 10 + 2 * std::sqrt(29.0)},  // parallelogram
        // A crossed quadrilateral: the shoelace sum of its two lobes, which cancel here.
        {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}, 0, 20 + 2 * std::sqrt(200.0)},
        {{{0, 0}, {4, 4}, {4, 0}, {0, 2}}, 4, std::sqrt(32.0) + 4 + std::sqrt(20.0) + 2},
    };
    for (const Case& k : cases) {
        PolygonElement* p = c.polygon(k.vertices);
        EXPECT_NEAR(computePolygonArea(p), k.area, 1e-9);
        EXPECT_NEAR(computePolygonPerimeter(p), k.perimeter, 1e-9);
    }
}

TEST(Areas, Circle) {
    // The radius is the distance between the two points: offsets 3 and 4 give 5.
    EXPECT_NEAR(computeCircleArea(Point{1, 1}, Point{4, 5}), Pi * 25, 1e-12);
    EXPECT_EQ(computeCircleArea(Point{1, 1}, Point{1, 1}), 0.0);
}

TEST(ArcOrientation, PrecedesAroundFlipsWithTheEnds) {
    const Point v{0, 0}, start{1, 0}, middle{0, 1}, end{-1, 0};
    // Turning clockwise from R, is P reached before Q?
    EXPECT_EQ(precedesAround(v, middle, end, start), 0);
    EXPECT_EQ(precedesAround(v, end, middle, start), 1);
    EXPECT_EQ(precedesAround(v, middle, start, end) != precedesAround(v, middle, end, start), true);
}

TEST_F(AreasTest, PlaceOnHalfCircleBothWays) {
    Carriers c;
    // The last argument is the mode: 1 runs counter-clockwise from the first point to the third, 0
    // clockwise.
    elem* ccw = c.arc(Point{1, 0}, Point{0, 1}, Point{-1, 0}, Point{0, 0}, 1);
    elem* cw = c.arc(Point{1, 0}, Point{0, -1}, Point{-1, 0}, Point{0, 0}, 0);
    Point out;
    placeOnArc(ccw, out, 0.5);
    expectPointNear(out, 0, 1, 1e-12);
    placeOnArc(cw, out, 0.5);
    expectPointNear(out, 0, -1, 1e-12);
    placeOnArc(ccw, out, 0.0);
    expectPointNear(out, 1, 0, 1e-12);
    placeOnArc(cw, out, 1.0);
    expectPointNear(out, -1, 0, 1e-12);
    EXPECT_EQ(locateOnArc(ccw, 1, 0), 0.0);
    EXPECT_EQ(locateOnArc(cw, 1, 0), 0.0);
    EXPECT_NEAR(locateOnArc(ccw, 0, 1), 0.5, 1e-12);
    EXPECT_NEAR(locateOnArc(cw, 0, -1), 0.5, 1e-12);
    // The parameter is the angle from the start divided by the sweep: 3*Pi/2 over Pi gives 1.5.
    EXPECT_NEAR(locateOnArc(ccw, 0, -1), 1.5, 1e-12);  // off the arc: above 1
}

TEST_F(AreasTest, PlaceThenLocateIsTheIdentity) {
    Carriers c;
    // A quarter arc about (2, 3) of radius 5, both orientations, and a long clockwise one.
    elem* arcs[] = {
        c.arc(Point{7, 3}, Point{2 + 5 * std::cos(0.7), 3 + 5 * std::sin(0.7)}, Point{2, 8}, Point{2, 3}, 1),
        c.arc(Point{2, 8}, Point{2 + 5 * std::cos(0.7), 3 + 5 * std::sin(0.7)}, Point{7, 3}, Point{2, 3}, 0),
        c.arc(Point{2, 8}, Point{2, -2}, Point{-3, 3}, Point{2, 3}, 0),
    };
    // The third arc sweeps three quarters of a turn, so a sweep wrongly taken as the short way
    // round would fail here.
    for (elem* arc : arcs) {
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
            Point p;
            placeOnArc(arc, p, t);
            EXPECT_NEAR(std::hypot(p.x - 2, p.y - 3), 5, 1e-9);
            EXPECT_NEAR(locateOnArc(arc, p.x, p.y), t, 1e-9) << "mode " << arc->mode << " t " << t;
        }
    }
}

TEST_F(AreasTest, AnArcWithoutSweepLocatesAtItsStart) {
    Carriers c;
    // Both ends lie in the same direction from the centre, so the sweep is 0 and cannot serve as a
    // divisor; the result must be 0 for a point elsewhere too.
    elem* flat = c.arc(Point{1, 0}, Point{1, 0}, Point{2, 0}, Point{0, 0}, 0);
    EXPECT_EQ(locateOnArc(flat, 0, 1), 0.0);
}

TEST_F(AreasTest, AxesUnits) {
    Carriers c;
    auto* axes = c.make<AxesElement>(KindEjesCoordenadas);
    axes->parent1 = c.point(10, -5);
    axes->xUnit = 40;
    axes->yUnit = 20;
    Point out;
    convertToAxes(axes, out, 10, -5);
    expectPointNear(out, 0, 0, 0);
    // Each offset from the origin point is divided by its own unit: (90 - 10) / 40 = 2 and (35 +
    // 5) / 20 = 2.
    convertToAxes(axes, out, 90, 35);
    expectPointNear(out, 2, 2);
    mathErrorFlag = 0;
    axes->yUnit = 0;
    // A zero unit must give 0 for that coordinate and raise the flag instead of yielding an
    // infinity.
    convertToAxes(axes, out, 90, 35);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(mathErrorFlag, 1);
}

}  // namespace
