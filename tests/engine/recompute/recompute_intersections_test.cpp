// Intersection points: the case from the parent classes and the parent order it fixes, which of
// the solutions a point takes and keeps, the shared-point rule, and curve intersections shared by
// all points of one pair.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/model/element_list.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

class Intersections : public ConstructionTest {
public:
    // A scratch candidate of the intersection preview: never in the list, already ordered and cased.
    static std::unique_ptr<elem> previewCandidate(elem* first, elem* second, std::int32_t c) {
        auto e = std::make_unique<elem>();
        e->kind = KindPuntoInterseccion;
        e->parent1 = first;
        e->parent2 = second;
        e->mode = c;
        e->aux = previewMarker;
        return e;
    }
};

TEST_F(Intersections, TheCaseComesFromTheParentClassesAndFixesTheirOrder) {
    elem* p = point(0, 0);
    elem* q = point(10, 0);
    elem* r = point(0, 10);
    elem* line = make(KindRectaPor2Puntos, p, q);
    elem* seg = make(KindSegmento, p, r);
    elem* vec = make(KindVector, q, r);
    elem* ray = make(KindSemirectaPor2Puntos, q, p);
    elem* circle = make(KindCircunferenciaCentroPunto, p, q);
    elem* arc = make(KindArco3Puntos, q, r, point(-10, 0));
    creationContext.pointList = {p, q, r, point(3, 3), point(5, 1)};
    elem* conic = make(KindConica5Puntos);
    elem* driver = pointOn(seg, 0.5);
    elem* locus = make(KindLugarGeometrico, make(KindPuntoMedio, p, driver), driver);
    PolygonElement* poly = polygon({p, q, r});
    elem* side = &poly->sides[0];
    elem* text = number(1);
    struct Row {
        elem* a;
        elem* b;
        std::int32_t s;
        std::int32_t expectedCase;
        elem* expectedFirst;  // after ordering
    };
    // A null expected first parent: the pair is not reordered (same class group, curves, or none).
    const Row rows[] = {
        {line, line, 0, 0, nullptr},     {seg, vec, 1, 3, nullptr},        {vec, side, 0, 3, nullptr},
        {ray, ray, 0, 5, nullptr},       {seg, line, 0, 1, line},          {line, vec, 0, 1, line},
        {ray, line, 0, 2, line},         {ray, seg, 0, 4, seg},            {line, circle, 0, 6, circle},
        {circle, line, 1, 7, circle},    {line, circle, 5, 7, circle},     {vec, circle, 1, 9, circle},
        {ray, circle, 0, 10, circle},    {circle, circle, 0, 12, nullptr}, {circle, circle, 2, 13, nullptr},
        {arc, line, 0, 14, arc},         {seg, arc, 1, 17, arc},           {arc, ray, 0, 18, arc},
        {arc, arc, 1, 21, nullptr},      {arc, circle, 0, 22, circle},     {circle, arc, 1, 23, circle},
        {conic, line, 0, 24, conic},     {seg, conic, 0, 26, conic},       {ray, conic, 1, 29, conic},
        {conic, conic, 3, 33, nullptr},  {conic, conic, 4, -1, nullptr},   {circle, conic, 2, 36, conic},
        {conic, circle, 4, -1, conic},   {arc, conic, 0, 38, conic},       {locus, line, 2, 42, nullptr},
        {line, locus, 0, 42, nullptr},   {p, line, 0, -1, nullptr},        {text, circle, 0, -1, nullptr},
        {poly, line, 0, -1, nullptr},
    };
    for (const Row& row : rows) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "classes " << classOfKind(row.a->kind) << ", "
                                            << classOfKind(row.b->kind) << " s " << row.s << (swapped ? " swapped" : ""));
            elem e;
            e.kind = KindPuntoInterseccion;
            e.parent1 = swapped ? row.b : row.a;
            e.parent2 = swapped ? row.a : row.b;
            EXPECT_EQ(intersectionCase(&e, row.s), row.expectedCase);
            // A pair of two class groups gives the same order whichever was picked first.
            if (row.expectedFirst) EXPECT_EQ(e.parent1, row.expectedFirst);
            else EXPECT_EQ(e.parent1, swapped ? row.b : row.a);
        }
    }
    elem lonely;
    lonely.parent1 = line;
    EXPECT_EQ(intersectionCase(&lonely, 0), -1);
}

TEST_F(Intersections, AStraightMeetsACircleFirstFartherAlongItsDirection) {
    elem* k = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* a = point(-200, 0);
    elem* b = point(200, 0);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* first = intersection(line, k, 0);
    elem* second = intersection(line, k, 1);
    recompute();
    EXPECT_AT(first, 100, 0);
    EXPECT_AT(second, -100, 0);
    std::swap(a->x, b->x);
    recompute();
    EXPECT_AT(first, -100, 0);
    EXPECT_AT(second, 100, 0);
    // Tangent: both points are the touching point.
    a->y = b->y = 100;
    recompute();
    EXPECT_AT(first, 0, 100);
    EXPECT_AT(second, 0, 100);
    a->y = b->y = 101;
    recompute();
    EXPECT_EQ(first->defined, 0);
    EXPECT_EQ(second->defined, 0);
}

// A line through the circle's own point Q: Q is one crossing by construction, so both solution
// indices give the other one, also after a drag that swaps the kernel's order.
TEST_F(Intersections, ALineThroughACirclePointGivesTheOtherCrossingWhateverTheOrder) {
    elem* c = point(0, 0);
    elem* q = point(100, 0);
    elem* k = make(KindCircunferenciaCentroPunto, c, q);
    elem* r = point(0, 50);
    elem* line = make(KindRectaPor2Puntos, q, r);
    elem* s0 = intersection(line, k, 0);
    elem* s1 = intersection(k, line, 1);
    for (const double rx : {0.0, -300.0, 300.0, 200.0, -50.0}) {
        r->x = rx;
        recompute();
        SCOPED_TRACE(rx);
        for (elem* s : {s0, s1}) {
            EXPECT_EQ(s->defined, 1);
            EXPECT_GT(dist(s, q), 1.0);
            EXPECT_NEAR(dist(s, c), 100.0, 1e-9);
        }
    }
}

// Only one crossing left on a segment: both points of the pair take it; a preview candidate whose
// own solution is gone shows nothing.
TEST_F(Intersections, ASegmentWithOneCrossingLeftPutsBothPointsOnTheSurvivor) {
    elem* k = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* a = point(-200, 0);
    elem* b = point(200, 0);
    elem* seg = make(KindSegmento, a, b);
    elem* first = intersection(seg, k, 0);
    elem* second = intersection(seg, k, 1);
    ASSERT_EQ(first->mode, CaseCircleSegment);
    auto previewFirst = previewCandidate(k, seg, CaseCircleSegment);
    auto previewSecond = previewCandidate(k, seg, CaseCircleSegment + 1);

    recompute();
    EXPECT_AT(first, 100, 0);
    EXPECT_AT(second, -100, 0);

    a->x = 0;  // the segment now reaches only the right crossing, the first solution
    recompute();
    recomputeElement(previewFirst.get());
    recomputeElement(previewSecond.get());
    EXPECT_AT(first, 100, 0);
    EXPECT_AT(second, 100, 0);
    EXPECT_AT(previewFirst.get(), 100, 0);
    EXPECT_EQ(previewSecond->defined, 0);

    a->x = -200, b->x = 0;  // only the left crossing, the second solution
    recompute();
    recomputeElement(previewFirst.get());
    recomputeElement(previewSecond.get());
    EXPECT_AT(first, -100, 0);
    EXPECT_AT(second, -100, 0);
    EXPECT_EQ(previewFirst->defined, 0);
    EXPECT_AT(previewSecond.get(), -100, 0);
}

TEST_F(Intersections, OnlyCrossingsOnAnArcCount) {
    elem* arc = make(KindArco3Puntos, point(10, 0), point(0, 10), point(-10, 0));  // upper half
    elem* a = point(5, -20);
    elem* b = point(5, 20);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* first = intersection(line, arc, 0);
    elem* second = intersection(arc, line, 1);
    ASSERT_EQ(first->mode, CaseArcLine);
    const double h = std::sqrt(75.0);
    recompute();
    EXPECT_AT(first, 5, h);
    EXPECT_AT(second, 5, h);  // its own crossing (5, -h) is off the arc
    std::swap(a->y, b->y);
    recompute();
    EXPECT_AT(first, 5, h);
    EXPECT_AT(second, 5, h);
    a->x = b->x = 20;  // beyond the circle
    recompute();
    EXPECT_EQ(first->defined, 0);
    a->x = -20, a->y = -5, b->x = 20, b->y = -5;  // crosses the circle below the arc only
    recompute();
    EXPECT_EQ(first->defined, 0);
    EXPECT_EQ(second->defined, 0);

    // A circle crossing the arc's circle once on the arc and once below it.
    elem* k = make(KindCircunferenciaCentroPunto, point(10, 0), point(20, 0));
    elem* c0 = intersection(arc, k, 0);
    elem* c1 = intersection(arc, k, 1);
    ASSERT_EQ(c0->mode, CaseCircleArc);
    ASSERT_EQ(c0->parent1, k);
    auto preview = previewCandidate(k, arc, CaseCircleArc + 1);
    recompute();
    recomputeElement(preview.get());
    EXPECT_AT(c0, 5, h);
    EXPECT_AT(c1, 5, h);
    EXPECT_EQ(preview->defined, 0);
}

TEST_F(Intersections, AConicMeetsAStraightInTheStraightsOrder) {
    creationContext.pointList = {point(10, 0), point(0, 10), point(-10, 0), point(0, -10), point(6, 8)};
    auto* conic = static_cast<ConicElement*>(make(KindConica5Puntos));
    creationContext.pointList.clear();
    const double circle[6] = {1, 0, 1, 0, 0, -100};  // x² + y² = 100
    std::copy(std::begin(circle), std::end(circle), conic->coefficients);
    conic->conicType = 1;
    elem* line = make(KindRectaPor2Puntos, point(-20, 0), point(20, 0));
    elem* first = intersection(line, conic, 0);
    elem* second = intersection(conic, line, 1);
    ASSERT_EQ(first->mode, CaseConicLine);
    recompute();
    EXPECT_AT(first, 10, 0);
    EXPECT_AT(second, -10, 0);
    // A line through one of the conic's own points: the other crossing for both indices.
    elem* through = make(KindRectaPor2Puntos, conic->conicPoints[0], point(0, 30));
    elem* t0 = intersection(through, conic, 0);
    elem* t1 = intersection(through, conic, 1);
    recompute();
    for (elem* t : {t0, t1}) {
        EXPECT_EQ(t->defined, 1);
        EXPECT_GT(dist(t, 10, 0), 1.0);
    }
}

// An unsupported pair is never solved; it exists exactly while both of its parents do.
TEST_F(Intersections, AnUnsupportedPairKeepsItsPositionAndFollowsItsParents) {
    Vanishing v = vanishingPoint(0, 0);
    elem* line = make(KindRectaPor2Puntos, point(0, 0), point(10, 0));
    ConstructionRequest request;
    request.kind = KindPuntoInterseccion;
    request.parent1 = v.point;
    request.parent2 = line;
    request.mode = 0;
    request.x = 3, request.y = 4;
    creationContext.currentTool = ToolPuntoInter;
    elem* odd = createElement(&request);
    ASSERT_EQ(odd->mode, CaseNone);
    recompute();
    EXPECT_AT(odd, 3, 4);
    setVanished(v, true);
    recompute();
    EXPECT_EQ(odd->defined, 0);
    setVanished(v, false);
    recompute();
    EXPECT_AT(odd, 3, 4);
}

// Two different shared points are two, also when they lie on one vertical line (same x). Such a
// pair cannot be built in list order, so this one is linked by hand as a damaged file might be.
TEST_F(Intersections, SharedPointsAreOneOnlyWhenTheyCoincide) {
    elem* x = point(5, 0);
    elem* z = point(5, 100);
    elem* centre = point(50, 50);
    elem* e = make(KindRectaPor2Puntos, x, z);
    elem* d = pointOn(e, 0.8);
    d->x = 5, d->y = 80;
    elem* f = make(KindCircunferenciaCentroPunto, centre, d);
    x->kind = KindPuntoEnElemento;  // x lies on f by construction
    x->parent1 = f;
    Point a, b;
    EXPECT_EQ(findSharedDefiningPoints(e, f, a, b), 2);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.y, 80);
    d->y = 0.00001;  // the same place: one point
    EXPECT_EQ(findSharedDefiningPoints(e, f, a, b), 1);
}

// Two circles through one point Q by construction: Q is one crossing, so both solution indices give
// the other one, on whichever side of the line of centres the kernel puts its first solution.
TEST_F(Intersections, TwoCirclesThroughOnePointGiveTheOtherCrossing) {
    elem* q = point(100, 0);
    elem* c1 = point(0, 0);
    elem* c2 = point(150, 50);
    elem* k1 = make(KindCircunferenciaCentroPunto, c1, q);
    elem* k2 = make(KindCircunferenciaCentroPunto, c2, q);
    elem* s0 = intersection(k1, k2, 0);
    elem* s1 = intersection(k2, k1, 1);
    ASSERT_EQ(s0->mode, CaseCircleCircle);
    ASSERT_EQ(s1->mode, CaseCircleCircle + 1);
    for (const Point c : {Point{150, 50}, Point{150, -50}, Point{60, 90}, Point{60, -90}}) {
        c2->x = c.x, c2->y = c.y;
        recompute();
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        for (elem* s : {s0, s1}) {
            EXPECT_EQ(s->defined, 1);
            EXPECT_GT(dist(s, q), 1.0);
            EXPECT_NEAR(dist(s, c1), 100.0, 1e-9);
            EXPECT_NEAR(dist(s, c2), dist(q, c2), 1e-9);
        }
    }
}

// Two arcs of crossing circles: a crossing counts only on both arcs. The first solution of the pair
// below is (5, -8.66), under both arcs; a real point falls back on the other one, a preview
// candidate does not.
TEST_F(Intersections, TwoArcsMeetOnlyWhereBothPass) {
    elem* upper = make(KindArco3Puntos, point(10, 0), point(0, 10), point(-10, 0));  // about (0, 0)
    elem* m = point(10, 10);
    elem* other = make(KindArco3Puntos, point(20, 0), m, point(0, 0));  // about (10, 0)
    elem* first = intersection(upper, other, 0);
    elem* second = intersection(upper, other, 1);
    ASSERT_EQ(first->mode, CaseArcArc);
    ASSERT_EQ(first->parent1, upper);
    auto previewFirst = previewCandidate(upper, other, CaseArcArc);
    auto previewSecond = previewCandidate(upper, other, CaseArcArc + 1);
    const double h = std::sqrt(75.0);
    recompute();
    recomputeElement(previewFirst.get());
    recomputeElement(previewSecond.get());
    EXPECT_AT(first, 5, h);
    EXPECT_AT(second, 5, h);
    EXPECT_EQ(previewFirst->defined, 0);
    EXPECT_AT(previewSecond.get(), 5, h);

    m->y = -10;  // the second arc now runs below: each crossing lies on one arc only
    recompute();
    EXPECT_EQ(first->defined, 0);
    EXPECT_EQ(second->defined, 0);
}

// A conic meets another conic, a circle or an arc in up to four crossings, one per solution index;
// an index beyond the crossings found, or a crossing off the arc, gives no point.
TEST_F(Intersections, AConicMeetsACurveInUpToFourCrossings) {
    const auto conic = [&](std::initializer_list<Point> at) {
        creationContext.pointList.clear();
        for (const Point p : at) creationContext.pointList.push_back(point(p.x, p.y));
        elem* k = make(KindConica5Puntos);
        creationContext.pointList.clear();
        return k;
    };
    // x²/100² + y²/50² = 1 and x²/50² + y²/100² = 1 cross where |x| = |y| = sqrt(2000).
    elem* wide = conic({{100, 0}, {-100, 0}, {0, 50}, {0, -50}, {60, 40}});
    elem* tall = conic({{50, 0}, {-50, 0}, {0, 100}, {0, -100}, {40, 60}});
    // x² + y² = 100 and the circle about (10, 0) through (0, 0) cross at (5, ±8.66); the arc of that
    // circle runs above the x axis only.
    elem* round = conic({{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {6, 8}});
    elem* circle = make(KindCircunferenciaCentroPunto, point(10, 0), point(0, 0));
    elem* arc = make(KindArco3Puntos, point(20, 0), point(10, 10), point(0, 0));
    std::vector<elem*> withConic, withCircle, withArc;
    for (std::int32_t s = 0; s < 4; ++s) {
        withConic.push_back(intersection(wide, tall, s));
        withCircle.push_back(intersection(circle, round, s));
        withArc.push_back(intersection(round, arc, s));
    }
    ASSERT_EQ(withConic[3]->mode, CaseConicConic + 3);
    ASSERT_EQ(withCircle[2]->mode, CaseConicCircle + 2);
    ASSERT_EQ(withCircle[2]->parent1, round);
    ASSERT_EQ(withArc[1]->mode, CaseConicArc + 1);
    recompute();

    const double r = std::sqrt(2000.0);
    std::vector<Point> corners = {{r, r}, {r, -r}, {-r, r}, {-r, -r}};
    for (elem* e : withConic) {
        ASSERT_EQ(e->defined, 1);
        const auto hit = std::find_if(corners.begin(), corners.end(), [&](Point c) { return dist(e, c.x, c.y) < 1e-3; });
        ASSERT_NE(hit, corners.end()) << e->x << ", " << e->y;
        corners.erase(hit);  // each crossing once
    }
    const double h = std::sqrt(75.0);
    std::int32_t onCircle = 0;
    for (elem* e : withCircle) {
        if (!e->defined) continue;
        ++onCircle;
        EXPECT_NEAR(e->x, 5, 1e-6);
        EXPECT_NEAR(std::fabs(e->y), h, 1e-6);
    }
    EXPECT_EQ(onCircle, 2);
    EXPECT_EQ(withCircle[2]->defined, 0);
    EXPECT_EQ(withCircle[3]->defined, 0);
    std::int32_t onArc = 0;
    for (elem* e : withArc) {
        if (!e->defined) continue;
        ++onArc;
        EXPECT_NEAR(e->x, 5, 1e-6);
        EXPECT_NEAR(e->y, h, 1e-6);
    }
    EXPECT_EQ(onArc, 1);
}

// Which points lie on an element by the way it or they were built, and which of an element's
// defining points lie on another one.
TEST_F(Intersections, PointsLieOnElementsByConstruction) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* c = point(0, 100);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* lineThroughA = throughPoint(KindRectaPorPunto, a, 10, 10);
    elem* parallel = make(KindRectaParalela, line, c);
    elem* bisector = make(KindMediatriz, a, b);
    elem* circleThroughB = make(KindCircunferenciaCentroPunto, a, b);
    elem* circleAboutA = throughPoint(KindCircunferenciaCentro, a, 0, 50);
    elem* arc = make(KindArco3Puntos, b, c, point(-100, 0));
    elem* onCircle = pointOn(circleAboutA, 0.3);
    elem* crossing = intersection(line, circleAboutA, 0);
    creationContext.pointList = {a, b, c, point(30, 70), point(80, 20)};
    elem* conic = make(KindConica5Puntos);
    creationContext.pointList.clear();
    PolygonElement* poly = polygon({a, b, c});
    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, c));
    const struct {
        elem* p;
        const elem* e;
        std::int32_t lies;
        const char* why;
    } rows[] = {
        {onCircle, circleAboutA, 1, "a point on the element"},
        {onCircle, line, 0, "a point on another element"},
        {crossing, circleAboutA, 1, "an intersection of the element"},
        {crossing, line, 1, "an intersection with the element"},
        {crossing, bisector, 0, "an intersection of other elements"},
        {c, conic, 1, "one of the conic's points"},
        {onCircle, conic, 0, "not one of the conic's points"},
        {a, lineThroughA, 1, "the point of a line through one point"},
        {a, line, 1, "the first point of a line"},
        {b, line, 1, "the second point of a line"},
        {c, line, 0, "a point off a line"},
        {c, parallel, 1, "the point of a parallel"},
        {a, bisector, 0, "a perpendicular bisector passes through none of its points"},
        {b, circleThroughB, 1, "the point a circle passes through"},
        {a, circleThroughB, 0, "the centre of a circle"},
        {a, circleAboutA, 0, "the centre of a circle that keeps its radius"},
        {c, arc, 1, "the middle point of an arc"},
        {a, &poly->sides[2], 1, "a vertex of a side"},
        {b, &poly->sides[2], 0, "a vertex of another side"},
        {c, &axes->xAxis, 1, "the origin of an axis line"},
        {c, axes, 0, "axes themselves pass through no point"},
    };
    for (const auto& row : rows) EXPECT_EQ(liesOnByConstruction(row.p, row.e), row.lies) << row.why;

    Point p1, p2;
    ASSERT_EQ(findDefiningPointsOn(line, circleThroughB, p1, p2), 1);  // b only
    EXPECT_EQ(p1.x, 100);
    ASSERT_EQ(findDefiningPointsOn(&poly->sides[0], line, p1, p2), 2);  // a, then b
    EXPECT_EQ(p1.x, 0);
    EXPECT_EQ(p2.x, 100);
    // An arc whose first point is not on the other element: its last point takes that place.
    elem* throughCAndEnd = make(KindSegmento, arc->parent3, c);
    ASSERT_EQ(findDefiningPointsOn(arc, throughCAndEnd, p1, p2), 2);
    EXPECT_EQ(p1.x, -100);
    EXPECT_EQ(p2.y, 100);
    EXPECT_EQ(findDefiningPointsOn(bisector, line, p1, p2), 0);
    // Shared from either side: the line's b lies on the circle, the circle's b lies on the line.
    EXPECT_EQ(findSharedDefiningPoints(line, circleThroughB, p1, p2), 1);
    EXPECT_EQ(findSharedDefiningPoints(circleThroughB, line, p1, p2), 1);
    EXPECT_EQ(p1.x, 100);
    EXPECT_EQ(findSharedDefiningPoints(parallel, line, p1, p2), 0);

    // The tool of the point displaced by a number asks these.
    EXPECT_EQ(isPointOnCurveByConstruction(onCircle, circleAboutA), 1);
    EXPECT_EQ(isPointOnCurveByConstruction(b, circleThroughB), 1);
    EXPECT_EQ(isPointOnCurveByConstruction(a, circleThroughB), 0);
    EXPECT_EQ(isPointOnCurveByConstruction(crossing, line), 1);
    EXPECT_EQ(isFirstParent(a, line), 1);
    EXPECT_EQ(isFirstParent(b, line), 0);
}

// ---- Curve intersections ---------------------------------------------------------------------

std::int32_t crossingsShown = 3;
std::int32_t curveCalls = 0;

std::int32_t fakeCurveIntersections(CurveElement*, elem* other, std::vector<Point>& out) {
    ++curveCalls;
    for (std::int32_t i = 0; i < crossingsShown; ++i) out.push_back({other->x + 10.0 * i, other->y});
    return crossingsShown;
}

class CurveIntersections : public ConstructionTest {
protected:
    elem* locus = nullptr;
    elem* line = nullptr;
    std::vector<elem*> points;

    void build() {
        curveEngineHooks.curveIntersections = fakeCurveIntersections;
        crossingsShown = 3;
        curveCalls = 0;
        elem* seg = make(KindSegmento, point(0, 0), point(100, 0));
        elem* driver = pointOn(seg, 0.5);
        locus = make(KindLugarGeometrico, make(KindPuntoMedio, driver, point(0, 50)), driver);
        line = make(KindRectaPor2Puntos, point(0, 7), point(1, 7));
        creationContext.currentTool = ToolPuntoInter;
        for (std::int32_t i : {0, 1, 2, -1}) {
            ConstructionRequest request;
            request.kind = KindPuntoInterseccion;
            request.parent1 = i == 1 ? line : locus;  // picked in either order
            request.parent2 = i == 1 ? locus : line;
            request.mode = CaseCurve;
            request.aux = i;
            points.push_back(createElement(&request));
        }
        creationContext.currentTool = ToolSel;
    }
};

TEST_F(CurveIntersections, AllPointsOfAPairAreSolvedOnceByTheFirst) {
    build();
    ASSERT_EQ(points[0]->mode, CaseCurve);
    ASSERT_EQ(points[1]->parent1, line);  // not reordered
    ASSERT_EQ(points[2]->aux, 2);
    recompute();
    EXPECT_EQ(curveCalls, 1);
    EXPECT_AT(points[0], 0, 7);
    EXPECT_AT(points[1], 10, 7);
    EXPECT_AT(points[2], 20, 7);
    EXPECT_EQ(points[3]->defined, 0);  // a negative index names no crossing
    for (elem* p : points) EXPECT_EQ(p->measureKind, 0);

    crossingsShown = 2;
    recompute();
    EXPECT_EQ(points[2]->defined, 0);
    EXPECT_AT(points[1], 10, 7);
    crossingsShown = 3;
    line->parent1->y = line->parent2->y = -4;
    recompute();
    EXPECT_AT(points[2], 20, -4);
    EXPECT_EQ(curveCalls, 3);
}

// A walk that stopped between two points of a pair leaves nothing behind that makes the later one
// skip its own computation in the next walk.
TEST_F(CurveIntersections, NothingSolvedInAnEarlierWalkIsTrusted) {
    build();
    recompute();
    recomputationPass(points[1]);  // solves all three, stops before the second
    crossingsShown = 1;
    deleteElement(points[0]);
    recompute();
    EXPECT_EQ(points[1]->defined, 0);  // its index 1 is gone with one crossing left
    EXPECT_EQ(points[2]->defined, 0);
}

}  // namespace
