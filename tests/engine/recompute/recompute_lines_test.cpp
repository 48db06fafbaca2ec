// Lines, rays, segments, vectors, circles, arcs and angles: what each stores after recomputation,
// and when it is undefined.
#include <functional>
#include <numbers>
#include <string>

#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Builds small constructions of lines, circles, arcs, angles and polygon sides, recomputes them
// and compares the stored fields with values worked out by hand. One table covers the placing
// rules, with the fixture set up anew for each row. The other tests keep one construction, write
// new coordinates straight into it and recompute, so they also show that results follow their
// parents. A full recompute() walks the document, while recomputeElement() renews a single element
// from what its parents store at that moment. Several cases sit just under or over a distance of
// 0.0001, below which a line has no direction.
class LineKinds : public ConstructionTest {};

// When defined is false the four coordinates are placeholders and are not compared. The builder
// returns the element under test and may move its parents after creating it.
struct LineRow {
    std::string rule;
    std::function<elem*(LineKinds&)> build;
    bool defined;
    double x, y, x2, y2;
};

TEST_F(LineKinds, EachKindStoresItsTwoPointsOrIsUndefined) {
    // Perpendiculars turn a direction (dx, dy) into (dy, -dx): (2, 1) becomes (1, -2), so from (5,
    // 5) the second point is (6, 3). The perpendicular bisector of (0, 0) and (4, 2) starts at the
    // midpoint (2, 1) and adds (2, -4), which gives (4, -3). A circle by centre and point still
    // exists at 0.00001, where a line is already undefined at 0.00005, so the two cannot share one
    // limit.
    const std::vector<LineRow> rows = {
        {"line through a point keeps its direction",
         [](LineKinds& t) {
             elem* p = t.point(1, 1);
             elem* l = t.throughPoint(KindRectaPorPunto, p, 4, 3);
             // The line was created with the offset (3, 2) from p, so the move must carry its
             // second point to (13, 22).
             p->x = 10, p->y = 20;
             return l;
         }, true, 10, 20, 13, 22},
        {"line through a point on its direction point turns vertical",
         [](LineKinds& t) { return t.throughPoint(KindRectaPorPunto, t.point(5, 5), 5, 5); }, true, 5, 5, 5, 4},
        {"ray through a point", [](LineKinds& t) { return t.throughPoint(KindSemirectaPor1Punto, t.point(0, 0), 0, 2); }, true, 0, 0, 0, 2},
        {"line through two points", [](LineKinds& t) { return t.make(KindRectaPor2Puntos, t.point(1, 2), t.point(3, 4)); }, true, 1, 2, 3, 4},
        {"line through points 0.00005 apart",
         [](LineKinds& t) { return t.make(KindRectaPor2Puntos, t.point(1, 2), t.point(1.00005, 2)); }, false, 0, 0, 0, 0},
        {"line through points 0.0002 apart",
         [](LineKinds& t) { return t.make(KindRectaPor2Puntos, t.point(1, 2), t.point(1.0002, 2)); }, true, 1, 2, 1.0002, 2},
        {"ray through two equal points", [](LineKinds& t) { elem* p = t.point(1, 1); return t.make(KindSemirectaPor2Puntos, p, p); }, false, 0, 0, 0, 0},
        {"parallel", [](LineKinds& t) { return t.make(KindRectaParalela, t.make(KindSegmento, t.point(0, 0), t.point(2, 1)), t.point(5, 5)); }, true, 5, 5, 7, 6},
        {"perpendicular", [](LineKinds& t) { return t.make(KindRectaPerpendicular, t.make(KindVector, t.point(0, 0), t.point(2, 1)), t.point(5, 5)); }, true, 5, 5, 6, 3},
        {"bisector", [](LineKinds& t) { return t.make(KindBisectriz, t.point(20, 0), t.point(0, 0), t.point(0, 30)); },
         true, 0, 0, 5, 5},
        {"bisector of a straight angle is the perpendicular to V-A at V",
         [](LineKinds& t) { return t.make(KindBisectriz, t.point(4, 0), t.point(1, 0), t.point(-3, 0)); }, true, 1, 0, 1, -3},
        {"bisector with an arm of length 0",
         [](LineKinds& t) { elem* v = t.point(1, 0); return t.make(KindBisectriz, v, v, t.point(0, 3)); }, false, 0, 0, 0, 0},
        {"perpendicular bisector", [](LineKinds& t) { return t.make(KindMediatriz, t.point(0, 0), t.point(4, 2)); }, true, 2, 1, 4, -3},
        {"segment", [](LineKinds& t) { return t.make(KindSegmento, t.point(1, 1), t.point(2, 3)); }, true, 1, 1, 2, 3},
        {"segment of one point", [](LineKinds& t) { elem* p = t.point(1, 1); return t.make(KindSegmento, p, p); }, false, 0, 0, 0, 0},
        {"vector of one point", [](LineKinds& t) { elem* p = t.point(1, 1); return t.make(KindVector, p, p); }, false, 0, 0, 0, 0},
        {"circle by centre keeps its radius",
         [](LineKinds& t) {
             elem* c = t.point(0, 0);
             elem* k = t.throughPoint(KindCircunferenciaCentro, c, 3, 4);
             // The radius 5 comes from (3, 4) at creation. After the move the stored point stands
             // straight above the centre, at (10, 10 + 5), and not at the old offset.
             c->x = 10, c->y = 10;
             return k;
         }, true, 10, 10, 10, 15},
        {"circle by centre of radius 0 gets 0.0001",
         [](LineKinds& t) { return t.throughPoint(KindCircunferenciaCentro, t.point(2, 2), 2, 2); }, true, 2, 2, 2, 2.0001},
        {"circle by centre and point", [](LineKinds& t) { return t.make(KindCircunferenciaCentroPunto, t.point(1, 1), t.point(4, 5)); }, true, 1, 1, 4, 5},
        {"circle through its centre", [](LineKinds& t) { elem* c = t.point(1, 1); return t.make(KindCircunferenciaCentroPunto, c, c); }, false, 0, 0, 0, 0},
        {"circle through a point 0.00001 from its centre",
         [](LineKinds& t) { return t.make(KindCircunferenciaCentroPunto, t.point(1, 1), t.point(1.00001, 1)); }, true, 1, 1, 1.00001, 1},
        {"circle with the radius of two points",
         [](LineKinds& t) { return t.make(KindCircunferenciaRadioCentro, t.point(1, 1), t.point(0, 0), t.point(3, 4)); }, true, 1, 1, 6, 1},
        {"circle with the radius of one point",
         [](LineKinds& t) { elem* r = t.point(3, 4); return t.make(KindCircunferenciaRadioCentro, t.point(1, 1), r, r); }, false, 0, 0, 0, 0},
        {"arc", [](LineKinds& t) { return t.make(KindArco3Puntos, t.point(10, 0), t.point(0, 10), t.point(-10, 0)); }, true, 0, 0, 0, 10},
        {"arc through three collinear points",
         [](LineKinds& t) { return t.make(KindArco3Puntos, t.point(0, 0), t.point(1, 1), t.point(2, 2)); }, false, 0, 0, 0, 0},
        {"arc with two equal points",
         [](LineKinds& t) { elem* p = t.point(0, 0); return t.make(KindArco3Puntos, p, t.point(1, 5), p); }, false, 0, 0, 0, 0},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.rule);
        // gtest runs its own SetUp and TearDown round the whole test as well, so both must bear
        // being called twice in a row.
        SetUp();
        elem* e = row.build(*this);
        recompute();
        EXPECT_EQ(e->defined, row.defined ? 1 : 0);
        if (row.defined) {
            EXPECT_NEAR(e->x, row.x, 1e-9);
            EXPECT_NEAR(e->y, row.y, 1e-9);
            EXPECT_NEAR(e->x2, row.x2, 1e-9);
            EXPECT_NEAR(e->y2, row.y2, 1e-9);
        }
        TearDown();
    }
}

// Stored points closer than 0.0001 (as a file may hold them) give no direction to follow.
TEST_F(LineKinds, AParallelOrPerpendicularToADirectionlessLineIsUndefined) {
    elem* l = make(KindRectaPor2Puntos, point(0, 0), point(2, 1));
    elem* par = make(KindRectaParalela, l, point(5, 5));
    elem* perp = make(KindRectaPerpendicular, l, point(5, 5));
    recompute();
    ASSERT_EQ(par->defined, 1);
    // Writes the line's stored points and then recomputes just its dependents; a full pass would
    // copy (2, 1) back from the parent point and undo the change.
    l->x2 = l->x + 0.00005, l->y2 = l->y;
    recomputeElement(par);
    recomputeElement(perp);
    EXPECT_EQ(par->defined, 0);
    EXPECT_EQ(perp->defined, 0);
}

// Two vertices on one place: the side between them has no direction and is undefined, what stands
// on it with it, while the polygon and its other sides stay.
TEST_F(LineKinds, AZeroLengthSideIsUndefinedWhileItsPolygonStays) {
    elem* a = point(0, 0);
    elem* b = point(40, 0);
    elem* c = point(40, 30);
    // Side i runs from vertex i to the next one, and the last side closes the triangle: a-b, b-c,
    // c-a.
    PolygonElement* poly = polygon({a, b, c});
    elem* onSide = pointOn(&poly->sides[1], 0.5);  // b-c
    recompute();
    ASSERT_EQ(poly->sides[1].defined, 1);
    c->y = 0.00005;  // within 0.0001 of b
    recompute();
    EXPECT_EQ(poly->defined, 1);
    EXPECT_EQ(poly->sides[0].defined, 1);
    EXPECT_EQ(poly->sides[1].defined, 0);
    // c-a is still about 40 long, so the collapse of b-c must not spread to it.
    EXPECT_EQ(poly->sides[2].defined, 1);
    EXPECT_EQ(poly->sides[1].x2, 40.0);  // the positions are still copied
    EXPECT_EQ(poly->sides[1].y2, 0.00005);
    EXPECT_EQ(poly->sides[2].y, 0.00005);
    // The dependent point goes in the same pass as its side, although the polygon that owns the
    // side is still defined.
    EXPECT_EQ(onSide->defined, 0);
    // Just over the limit, the side and the point on it return without being rebuilt.
    c->y = 0.0002;
    recompute();
    EXPECT_EQ(poly->sides[1].defined, 1);
    EXPECT_EQ(onSide->defined, 1);
}

TEST_F(LineKinds, ReversingAnArcFlipsItsOrientation) {
    elem* a = point(10, 0);
    elem* m = point(0, 10);
    elem* b = point(-10, 0);
    elem* forward = make(KindArco3Puntos, a, m, b);
    // Same three points in reverse order, hence the same circle and the opposite orientation.
    elem* backward = make(KindArco3Puntos, b, m, a);
    recompute();
    EXPECT_EQ(forward->mode, 1);  // 10,0 -> 0,10 -> -10,0 runs counter-clockwise
    EXPECT_EQ(backward->mode, 0);
    // With the middle point below, 10,0 -> 0,-10 -> -10,0 runs clockwise, so both modes swap; the
    // orientation is worked out at every recomputation and not kept from creation.
    m->y = -10;
    recompute();
    EXPECT_EQ(forward->mode, 0);
    EXPECT_EQ(backward->mode, 1);
}

TEST_F(LineKinds, AnAngleIsOrientedAndItsMarkHasAMinimumRadius) {
    elem* a = point(20, 0);
    elem* v = point(0, 0);
    elem* b = point(0, 100);
    elem* ccw = make(KindAngulo, a, v, b);
    elem* cw = make(KindAngulo, b, v, a);
    // The factor for the mark's radius is there from creation, before any recomputation.
    EXPECT_EQ(ccw->y, 0.13);
    recompute();
    EXPECT_NEAR(ccw->x, std::numbers::pi / 2, 1e-12);
    // The angle is measured counter-clockwise from the first arm to the second, so the reversed
    // one is 3π/2 and not -π/2.
    EXPECT_NEAR(cw->x, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(ccw->x2, 8.0);  // 20 · 0.13 = 2.6 is below the minimum
    a->x = 100, b->y = 200;
    recompute();
    // 100 · 0.13 = 13 is above the minimum of 8 and is stored as it is; the arm of 100 is both the
    // first and the shorter one here.
    EXPECT_NEAR(ccw->x2, 13.0, 1e-12);
    // An arm of 0.00005 gives no direction to measure from.
    a->x = 0.00005;
    recompute();
    EXPECT_EQ(ccw->defined, 0);
}

}  // namespace
