// Whole constructions built through the factory, recomputed, then moved: the dependents follow
// their free points after every move, vanish when their construction is impossible and come back.
#include "tests/engine/recompute/recompute_test_support.h"

#include "engine/geometry/intersections.h"

namespace {

class Constructions : public ConstructionTest {};

TEST_F(Constructions, CircumcentreStaysEquidistantFromTheVerticesAfterEveryMove) {
    elem* a = point(0, 0);
    elem* b = point(300, 40);
    elem* c = point(80, 250);
    elem* mab = make(KindPuntoMedio, a, b);
    elem* mbc = make(KindPuntoMedio, b, c);
    elem* mca = make(KindPuntoMedio, c, a);
    elem* bisAB = make(KindMediatriz, a, b);
    elem* bisBC = make(KindMediatriz, b, c);
    elem* bisCA = make(KindMediatriz, c, a);
    elem* o = intersection(bisAB, bisBC, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, o, a);
    ASSERT_EQ(o->mode, CaseLineLine);

    const double moves[][6] = {{0, 0, 300, 40, 80, 250},      {-120, 33, 410, -90, 17, 600},
                               {5, 5, 6, 900, -700, 2},        {1e3, 1e3, 1e3 + 1, 1e3, 1e3, 1e3 + 2},
                               {-50, -50, 50, -50, 0, 36.6}};
    for (const auto& m : moves) {
        a->x = m[0], a->y = m[1], b->x = m[2], b->y = m[3], c->x = m[4], c->y = m[5];
        recompute();
        ASSERT_EQ(o->defined, 1);
        const double r = dist(o, a);
        EXPECT_NEAR(dist(o, b), r, 1e-9 * r);
        EXPECT_NEAR(dist(o, c), r, 1e-9 * r);
        // The third bisector passes through the same centre.
        double d = 0;
        ASSERT_TRUE(computeDistanceToLine(d, {o->x, o->y}, {bisCA->x, bisCA->y}, {bisCA->x2, bisCA->y2}));
        EXPECT_NEAR(d, 0.0, 1e-9 * r);
        EXPECT_EQ(circle->defined, 1);
        EXPECT_NEAR(computeDistance(circle->x, circle->y, circle->x2, circle->y2), r, 1e-9 * r);
        EXPECT_AT(mab, (a->x + b->x) / 2, (a->y + b->y) / 2);
        EXPECT_AT(mbc, (b->x + c->x) / 2, (b->y + c->y) / 2);
        EXPECT_AT(mca, (c->x + a->x) / 2, (c->y + a->y) / 2);
    }

    // Collinear vertices: the bisectors are parallel, the centre and its circle vanish...
    a->x = 0, a->y = 0, b->x = 100, b->y = 10, c->x = 250, c->y = 25;
    recompute();
    EXPECT_EQ(o->defined, 0);
    EXPECT_EQ(circle->defined, 0);
    EXPECT_EQ(mca->defined, 1);
    // ...and come back in the same pass as the triangle.
    c->x = 150, c->y = 200;
    recompute();
    EXPECT_EQ(o->defined, 1);
    EXPECT_EQ(circle->defined, 1);
    EXPECT_NEAR(dist(o, c), dist(o, a), 1e-9 * dist(o, a));
}

TEST_F(Constructions, TwoCirclePointsFollowTheSolverOrderAndVanishApart) {
    elem* c1 = point(0, 0);
    elem* q1 = point(100, 0);
    elem* c2 = point(120, 0);
    elem* q2 = point(220, 0);
    elem* k1 = make(KindCircunferenciaCentroPunto, c1, q1);
    elem* k2 = make(KindCircunferenciaCentroPunto, c2, q2);
    elem* first = intersection(k1, k2, 0);
    elem* second = intersection(k1, k2, 1);
    EXPECT_EQ(first->mode, CaseCircleCircle);
    EXPECT_EQ(second->mode, CaseCircleCircle + 1);

    recompute();
    // The first solution lies right of the way from the first circle's centre to the second's.
    EXPECT_AT(first, 60, -80);
    EXPECT_AT(second, 60, 80);

    // The second centre passes to the other side: the two points exchange sides with it.
    c2->x = -120, q2->x = -20;
    recompute();
    EXPECT_AT(first, -60, 80);
    EXPECT_AT(second, -60, -80);

    // Touching circles: one point; the second solution does not exist.
    c2->x = 200, q2->x = 300;
    recompute();
    EXPECT_AT(first, 100, 0);
    EXPECT_EQ(second->defined, 0);

    c2->x = 300, q2->x = 400;
    recompute();
    EXPECT_EQ(first->defined, 0);
    EXPECT_EQ(second->defined, 0);

    c2->x = 120, q2->x = 220;
    recompute();
    EXPECT_AT(first, 60, -80);
    EXPECT_AT(second, 60, 80);
}

TEST_F(Constructions, PolygonWithAVanishingVertexIsUndefinedAndSoAreItsSidesThroughIt) {
    Vanishing v = vanishingPoint(200, 0);
    elem* a = point(0, 0);
    elem* b = point(100, -100);
    PolygonElement* poly = polygon({a, b, v.point});
    elem* onFirstSide = pointOn(&poly->sides[0], 0.5);  // a-b, not through the vertex
    elem* onSecondSide = pointOn(&poly->sides[1], 0.5); // b-v
    elem* cut = make(KindPuntoMedio, onSecondSide, a);

    recompute();
    ASSERT_EQ(poly->defined, 1);
    EXPECT_AT(onSecondSide, 150, -50);
    EXPECT_AT(cut, 75, -25);

    setVanished(v, true);
    recompute();
    EXPECT_EQ(v.point->defined, 0);
    EXPECT_EQ(poly->defined, 0);
    EXPECT_EQ(poly->sides[0].defined, 1);
    EXPECT_EQ(poly->sides[1].defined, 0);
    EXPECT_EQ(poly->sides[2].defined, 0);
    // The sides still carry the positions copied from the vanished vertex.
    EXPECT_EQ(poly->sides[1].x2, v.point->x);
    EXPECT_EQ(poly->sides[2].x, v.point->x);
    EXPECT_EQ(onFirstSide->defined, 1);
    EXPECT_EQ(onSecondSide->defined, 0);
    EXPECT_EQ(cut->defined, 0);

    setVanished(v, false);
    recompute();
    EXPECT_EQ(poly->defined, 1);
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(poly->sides[i].defined, 1);
    EXPECT_AT(cut, 75, -25);
}

// A point on each carrier kind, checked against where that carrier says the parameter lies after
// its defining points moved.
TEST_F(Constructions, PointOnEachCarrierFollowsItsCarrier) {
    elem* a = point(0, 0);
    elem* b = point(40, 30);  // |AB| = 50
    elem* c = point(-20, 80);
    struct Row {
        const char* carrier;
        elem* point;
        Point (*expected)(const elem* a, const elem* b, const elem* c);
    };
    elem* line1 = throughPoint(KindRectaPorPunto, a, 3, 4);  // direction (3, 4)
    elem* line2 = make(KindRectaPor2Puntos, a, b);
    elem* ray1 = throughPoint(KindSemirectaPor1Punto, a, 0, 7);
    elem* ray2 = make(KindSemirectaPor2Puntos, a, b);
    elem* seg = make(KindSegmento, a, b);
    elem* vec = make(KindVector, b, c);
    elem* par = make(KindRectaParalela, seg, c);
    elem* perp = make(KindRectaPerpendicular, seg, c);
    elem* circ = make(KindCircunferenciaCentroPunto, a, b);
    elem* arc = make(KindArco3Puntos, b, c, a);
    PolygonElement* poly = polygon({a, b, c});
    elem* bisector = make(KindMediatriz, a, b);
    elem* byCentre = throughPoint(KindCircunferenciaCentro, c, -20, 90);  // radius 10
    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, b));
    const Row rows[] = {
        {"line by point, distance 25", pointOn(line1, 25.0),
         [](const elem* a, const elem*, const elem*) { return Point{a->x + 15, a->y + 20}; }},
        {"line by two points, fraction 2", pointOn(line2, 2.0),
         [](const elem* a, const elem* b, const elem*) { return Point{2 * b->x - a->x, 2 * b->y - a->y}; }},
        {"ray by point, distance 7", pointOn(ray1, 7.0),
         [](const elem* a, const elem*, const elem*) { return Point{a->x, a->y + 7}; }},
        {"ray by two points, fraction 0.5", pointOn(ray2, 0.5),
         [](const elem* a, const elem* b, const elem*) { return Point{(a->x + b->x) / 2, (a->y + b->y) / 2}; }},
        {"segment end, exactly", pointOn(seg, 1.0),
         [](const elem*, const elem* b, const elem*) { return Point{b->x, b->y}; }},
        {"vector, fraction 0.25", pointOn(vec, 0.25),
         [](const elem*, const elem* b, const elem* c) {
             return Point{b->x + 0.25 * (c->x - b->x), b->y + 0.25 * (c->y - b->y)};
         }},
        {"parallel, distance -|AB|", pointOn(par, -1.0),
         [](const elem* a, const elem* b, const elem* c) {
             const double d = std::hypot(b->x - a->x, b->y - a->y);
             return Point{c->x - (b->x - a->x) / d, c->y - (b->y - a->y) / d};
         }},
        {"perpendicular, distance 0", pointOn(perp, 0.0),
         [](const elem*, const elem*, const elem* c) { return Point{c->x, c->y}; }},
        {"circle, quarter turn", pointOn(circ, M_PI / 2),
         [](const elem* a, const elem* b, const elem*) {
             return Point{a->x, a->y + std::hypot(b->x - a->x, b->y - a->y)};
         }},
        {"arc, start", pointOn(arc, 0.0),
         [](const elem*, const elem* b, const elem*) { return Point{b->x, b->y}; }},
        {"polygon, middle of the second side", pointOn(poly, 1.5),
         [](const elem*, const elem* b, const elem* c) { return Point{(b->x + c->x) / 2, (b->y + c->y) / 2}; }},
        {"perpendicular bisector, distance 0", pointOn(bisector, 0.0),
         [](const elem* a, const elem* b, const elem*) { return Point{(a->x + b->x) / 2, (a->y + b->y) / 2}; }},
        {"circle by centre, angle 0", pointOn(byCentre, 0.0),
         [](const elem*, const elem*, const elem* c) { return Point{c->x + 10, c->y}; }},
        {"x axis line, distance 20", pointOn(&axes->xAxis, 20.0),
         [](const elem*, const elem* b, const elem*) { return Point{b->x + 20, b->y}; }},
    };
    const double moves[][6] = {{0, 0, 40, 30, -20, 80}, {10, -5, 200, 17, -90, 140}, {-3, 2, -60, -70, 50, -10}};
    for (const auto& m : moves) {
        a->x = m[0], a->y = m[1], b->x = m[2], b->y = m[3], c->x = m[4], c->y = m[5];
        recompute();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.carrier);
            const Point expected = row.expected(a, b, c);
            EXPECT_AT(row.point, expected.x, expected.y);
        }
        // The point on the arc stays on the arc's circle, and the one on the circle on the circle.
        EXPECT_NEAR(dist(rows[9].point, arc->x, arc->y), computeDistance(arc->x, arc->y, arc->x2, arc->y2), 1e-9);
    }
    // Exactly the segment's second end, bit for bit.
    EXPECT_EQ(rows[4].point->x, b->x);
    EXPECT_EQ(rows[4].point->y, b->y);

    // A carrier that vanishes takes its points with it.
    b->x = a->x, b->y = a->y;
    recompute();
    EXPECT_EQ(rows[1].point->defined, 0);
    EXPECT_EQ(rows[4].point->defined, 0);
    EXPECT_EQ(rows[6].point->defined, 0);
    EXPECT_EQ(rows[0].point->defined, 1);
}

}  // namespace
