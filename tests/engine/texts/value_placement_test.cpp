// Value texts on their elements: where the placement parameter puts them, how a drag slides them
// along, tears them off and brings them back, the fixed anchor of angle values, the arc midpoint
// and the two class predicates.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/texts/value_placement.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Checks where value texts stand on the elements they measure. The tests build small figures
// through the fixture, recompute them, call the placement functions directly and read the text
// element's own fields: the anchor in `x2` and `y2`, the attached or free state in `aux`, and the
// placement parameter. `updateAttachedTextPosition` goes from parameter to anchor;
// `dragAttachedText` goes the other way, from a dropped position to parameter and state. A drag
// test that reads the anchor therefore calls the update afterwards. The last two tests cover the
// arc midpoint and the class predicates on their own.
constexpr double Pi = std::numbers::pi;

class ValuePlacement : public ConstructionTest {
public:
    elem* segment(double x1, double y1, double x2, double y2) { return make(KindSegmento, point(x1, y1), point(x2, y2)); }
    // The second point lies `r` to the right of the centre, so the radius is `r`: circle(10, 10,
    // 50) passes through (60, 10).
    elem* circle(double cx, double cy, double r) { return make(KindCircunferenciaCentroPunto, point(cx, cy), point(cx + r, cy)); }
    // A value element at placement parameter t (in `y`, or the equation parameter).
    elem* placed(elem* e, double t) {
        // The equation kinds are `ecuacion` objects with a parameter field of their own, so the
        // kind has to be tested before the cast. Writing `y` for them would leave
        // `equationParameter` at its old value.
        if (e->kind == KindEcuacionRecta || e->kind == KindEcuacionCircunferencia || e->kind == KindEcuacionConica)
            static_cast<ecuacion*>(e)->equationParameter = t;
        else
            e->y = t;
        return e;
    }
    elem* axes() { return make(KindEjesCoordenadas, point(0, 0)); }
};

// One case of the anchor test. `build` makes the text on the running fixture, so the rows can be
// listed before their elements exist; (x2, y2) is the anchor expected afterwards.
struct AnchorRow {
    std::string kind;
    std::function<elem*(ValuePlacement&)> build;
    double x2, y2;
};

TEST_F(ValuePlacement, AnAttachedTextSitsOnItsElementAtItsParameter) {
    // A point at 45 degrees on a circle of radius 50 has both coordinates at about 35.36; the
    // circle equation row expects it for Pi / 4.
    const double s = std::sqrt(0.5) * 50;
    // What the parameter counts depends on the element under the text. Two-point elements take a
    // fraction, which may pass 1 on a full line: 3 on (0, 0)-(0, 10) gives (0, 30). Lines and rays
    // through one point take a distance, circles an angle. Polygons take side plus fraction: 1.5
    // is half way up the side from (100, 0) to (100, 100), and 2.25 on the triangle is a quarter
    // of the closing side from (0, 100) to (0, 0), hence (0, 75).
    const std::vector<AnchorRow> rows = {
        {"distance point to point: fraction along P1-P2",
         [](ValuePlacement& t) { return t.placed(t.make(KindDistanciaPuntoPunto, t.point(0, 0), t.point(100, 0)), 0.25); }, 25, 0},
        {"distance point to line: fraction toward the foot",
         [](ValuePlacement& t) { return t.placed(t.make(KindDistanciaPuntoRecta, t.point(0, 50), t.segment(-100, 0, 100, 0)), 0.5); }, 0, 25},
        {"foot on the whole line, beyond the segment",
         [](ValuePlacement& t) { return t.placed(t.make(KindDistanciaPuntoRecta, t.point(300, 40), t.segment(0, 0, 100, 0)), 1); }, 300, 0},
        {"length of a segment", [](ValuePlacement& t) { return t.placed(t.make(KindLongitudSegmento, t.segment(0, 0, 0, 80)), 0.5); }, 0, 40},
        {"length of a circle: angle", [](ValuePlacement& t) { return t.placed(t.make(KindLongitudCircunferencia, t.circle(0, 0, 50)), Pi / 2); }, 0, 50},
        {"area of a circle: angle", [](ValuePlacement& t) { return t.placed(t.make(KindAreaCircunferencia, t.circle(10, 10, 50)), Pi); }, -40, 10},
        {"equation of a circle: angle",
         [](ValuePlacement& t) { return t.placed(t.make(KindEcuacionCircunferencia, t.circle(0, 0, 50), t.axes()), Pi / 4); }, s, s},
        {"length of an arc: fraction",
         [](ValuePlacement& t) { return t.placed(t.make(KindLongitudArco, t.make(KindArco3Puntos, t.point(50, 0), t.point(0, 50), t.point(-50, 0))), 0.5); },
         0, 50},
        {"perimeter: side index and fraction",
         [](ValuePlacement& t) { return t.placed(t.make(KindPerimetroPoligono, t.polygon({t.point(0, 0), t.point(100, 0), t.point(100, 100), t.point(0, 100)})), 1.5); },
         100, 50},
        {"area of a polygon",
         [](ValuePlacement& t) { return t.placed(t.make(KindAreaPoligono, t.polygon({t.point(0, 0), t.point(100, 0), t.point(0, 100)})), 2.25); },
         0, 75},
        {"slope of a line through two points: its fraction",
         [](ValuePlacement& t) { return t.placed(t.make(KindPendiente, t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(100, 50))), 0.5); }, 50, 25},
        {"slope of a segment", [](ValuePlacement& t) { return t.placed(t.make(KindPendiente, t.segment(0, 0, 100, 0)), 0.25); }, 25, 0},
        {"slope of a vector", [](ValuePlacement& t) { return t.placed(t.make(KindPendiente, t.make(KindVector, t.point(0, 0), t.point(0, -40))), 0.5); }, 0, -20},
        {"slope of a ray through a point: distance",
         [](ValuePlacement& t) { return t.placed(t.make(KindPendiente, t.throughPoint(KindSemirectaPor1Punto, t.point(0, 0), 0, 5)), 30); }, 0, 30},
        {"equation of a line through two points",
         [](ValuePlacement& t) { return t.placed(t.make(KindEcuacionRecta, t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(0, 10)), t.axes()), 3); }, 0, 30},
        {"equation of a line through a point: distance",
         [](ValuePlacement& t) { return t.placed(t.make(KindEcuacionRecta, t.throughPoint(KindRectaPorPunto, t.point(10, 0), 10, 1), t.axes()), -20); }, 10, -20},
        {"equation of a segment: fraction",
         [](ValuePlacement& t) { return t.placed(t.make(KindEcuacionRecta, t.segment(0, 0, 80, 0), t.axes()), 0.75); }, 60, 0},
    };
    for (const AnchorRow& row : rows) {
        elem* e = row.build(*this);
        recompute();
        // A far-off start value makes sure the expected numbers come from the update call and not
        // from the recomputation before it.
        e->x2 = e->y2 = 12345;
        updateAttachedTextPosition(e);
        EXPECT_NEAR(e->x2, row.x2, 1e-9) << row.kind;
        EXPECT_NEAR(e->y2, row.y2, 1e-9) << row.kind;
    }
}

TEST_F(ValuePlacement, CoordinatesSitAtTheirDistanceAndDirectionButNeverBeyondThirty) {
    elem* p = point(10, 10);
    elem* c = make(KindCoordenadasPunto, p, axes());
    recompute();
    // The distance goes into `x` and the direction into `y`, both seen from the point (10, 10).
    // Drawing caps the distance at 30: 50 straight up lands at (10, 40), not (10, 60). Distance 0
    // lands on the point whatever the angle.
    const std::vector<std::vector<double>> rows = {
        // distance, angle, expected anchor
        {20, Pi / 2, 10, 30}, {50, Pi / 2, 10, 40}, {30, Pi, -20, 10}, {0, 1, 10, 10},
    };
    for (const auto& r : rows) {
        c->x = r[0];
        c->y = r[1];
        updateAttachedTextPosition(c);
        EXPECT_NEAR(c->x2, r[2], 1e-9) << r[0];
        EXPECT_NEAR(c->y2, r[3], 1e-9) << r[0];
    }
}

TEST_F(ValuePlacement, KindsWithoutPlacementAndUndefinedParentsLeaveTheAnchor) {
    Vanishing v = vanishingPoint(0, 0);
    // The parameter is valid, so only the undefined parent can keep this anchor from moving.
    elem* onVanishing = placed(make(KindDistanciaPuntoPunto, v.point, point(100, 0)), 0.5);
    elem* calc = number(3);
    elem* slopeOfCircle = placed(make(KindPendiente, circle(0, 0, 10)), 0.5);  // a parent of no straight class
    // The point vanishes only after the distance has been built on it, and the recomputation then
    // runs with it undefined.
    setVanished(v, true);
    recompute();
    for (elem* e : {onVanishing, calc, slopeOfCircle}) {
        // Two different marks, compared exactly: an untouched anchor keeps both, while a zeroed or
        // swapped one shows.
        e->x2 = 7;
        e->y2 = 8;
        updateAttachedTextPosition(e);
        EXPECT_EQ(e->x2, 7) << e->kind;
        EXPECT_EQ(e->y2, 8) << e->kind;
    }
}

// One drag of the distance text on the segment (0, 0)-(200, 0), in order.
struct DragStep {
    // The dropped position; `aux` and `t` are the state and the parameter expected right after it.
    double x, y;
    std::int32_t aux;
    double t;
};

TEST_F(ValuePlacement, ATextComesOffAboveSixtyAndBackBelowFifteen) {
    elem* d = make(KindDistanciaPuntoPunto, point(0, 0), point(200, 0));
    recompute();
    ASSERT_EQ(d->aux, BoxAttached);  // as created
    // Each step starts from the state the one before left, so the order matters. From 15 to 60
    // units away the old state holds: 50 away stays attached in the first step, 20 away stays free
    // in the fourth. The parameter is the projection over the length 200, so x = 40 gives 0.2, and
    // it is held to the ends of the segment.
    const std::vector<DragStep> steps = {
        {100, 50, BoxAttached, 0.5},   // 50 away: stays on and slides
        {40, -60, BoxAttached, 0.2},   // exactly 60 still holds
        {50, 61, BoxFree, 0.25},       // beyond 60: comes off
        {150, 20, BoxFree, 0.75},      // 20 away: stays off, the parameter still follows
        {60, 15, BoxFree, 0.3},        // 15 is not below 15
        {100, 14, BoxAttached, 0.5},   // back on at the projected place
        {400, 0, BoxFree, 1.0},        // beyond the end: the end, 200 away
    };
    for (const DragStep& s : steps) {
        dragAttachedText(d, s.x, s.y);
        EXPECT_EQ(d->aux, s.aux) << "dragged to " << s.x << ", " << s.y;
        EXPECT_NEAR(d->y, s.t, 1e-12) << "dragged to " << s.x << ", " << s.y;
    }
    // The last step left the text free, so it is first brought back within 15. The anchor then
    // goes to 0.5 * 200 = 100 on the segment itself, without the height of 14 at which it was
    // dropped.
    dragAttachedText(d, 100, 14);
    updateAttachedTextPosition(d);
    EXPECT_NEAR(d->x2, 100, 1e-9);
    EXPECT_NEAR(d->y2, 0, 1e-9);
}

TEST_F(ValuePlacement, DraggingProjectsOntoEachKindOfElement) {
    // The reverse of the anchor rows: a dropped position goes in and the parameter comes out.
    struct Row {
        std::string kind;
        std::function<elem*(ValuePlacement&)> build;
        double x, y;       // where the text is dropped
        double parameter;
    };
    // The drops lie 3 or 5 units off their element, well under 15, so each text must end up
    // attached. The foot of (0, 100) is (0, 0), and a drop at height 25 is 75 of 100 along the
    // way, 0.75. (105, 40) is nearest to the polygon side with index 1, at 0.4 of it. The full
    // line is not cut at its second point: 25 over a length of 10 gives 2.5.
    const std::vector<Row> rows = {
        {"distance point to line: fraction toward the foot",
         [](ValuePlacement& t) { return t.make(KindDistanciaPuntoRecta, t.point(0, 100), t.segment(-50, 0, 50, 0)); }, 5, 25, 0.75},
        {"length of a segment", [](ValuePlacement& t) { return t.make(KindLongitudSegmento, t.segment(0, 0, 0, 80)); }, 5, 20, 0.25},
        {"circle: angle", [](ValuePlacement& t) { return t.make(KindLongitudCircunferencia, t.circle(0, 0, 50)); }, 0, -55, 3 * Pi / 2},
        {"polygon: side and fraction",
         [](ValuePlacement& t) { return t.make(KindAreaPoligono, t.polygon({t.point(0, 0), t.point(100, 0), t.point(100, 100)})); }, 105, 40, 1.4},
        {"slope of a ray: distance from its origin",
         [](ValuePlacement& t) { return t.make(KindPendiente, t.throughPoint(KindSemirectaPor1Punto, t.point(0, 0), 10, 0)); }, 70, 3, 70},
        {"slope of a line by two points: fraction",
         [](ValuePlacement& t) { return t.make(KindPendiente, t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(10, 0))); }, 25, 3, 2.5},
    };
    for (const Row& row : rows) {
        elem* e = row.build(*this);
        recompute();
        dragAttachedText(e, row.x, row.y);
        EXPECT_NEAR(e->y, row.parameter, 1e-9) << row.kind;
        EXPECT_EQ(e->aux, BoxAttached) << row.kind;
    }
    // The equations stand apart from the rows because their parameter is read from
    // `equationParameter` and not from `y`.
    auto* circleEquation = static_cast<ecuacion*>(make(KindEcuacionCircunferencia, circle(0, 0, 50), axes()));
    auto* lineEquation = static_cast<ecuacion*>(make(KindEcuacionRecta, segment(0, 0, 100, 0), axes()));
    recompute();
    // (-52, 0) is 2 units outside the circle on its left, angle Pi; (30, 5) projects to 30 of 100
    // on the segment, 0.3.
    dragAttachedText(circleEquation, -52, 0);
    dragAttachedText(lineEquation, 30, 5);
    EXPECT_NEAR(circleEquation->equationParameter, Pi, 1e-9);
    EXPECT_NEAR(lineEquation->equationParameter, 0.3, 1e-9);
}

TEST_F(ValuePlacement, CoordinatesAreAttachedExactlyBelowEightyUnitsFromThePoint) {
    elem* p = point(10, 10);
    elem* c = make(KindCoordenadasPunto, p, axes());
    recompute();
    dragAttachedText(c, 10, 89);  // 79 straight above
    EXPECT_EQ(c->aux, BoxAttached);
    // The measured distance is stored uncut, though the text is drawn at most 30 away: the cap
    // belongs to the anchor computation, not to the drag.
    EXPECT_NEAR(c->x, 79, 1e-12);
    EXPECT_NEAR(c->y, Pi / 2, 1e-12);
    updateAttachedTextPosition(c);
    EXPECT_NEAR(c->x2, 10, 1e-9);
    EXPECT_NEAR(c->y2, 40, 1e-9);  // drawn 30 away
    // The limit itself already counts as off. The direction is still taken over, Pi for straight
    // left.
    dragAttachedText(c, -70, 10);  // 80 to the left
    EXPECT_EQ(c->aux, BoxFree);
    EXPECT_NEAR(c->y, Pi, 1e-12);
    dragAttachedText(c, 10, 10);   // onto the point: no direction, the old one stays
    EXPECT_EQ(c->aux, BoxAttached);
    EXPECT_EQ(c->x, 0);
    EXPECT_NEAR(c->y, Pi, 1e-12);
    // The offset from the point is (3, -4). Its angle is stored as about 5.36, not as the negative
    // -0.93 that `atan2` would give.
    dragAttachedText(c, 13, 6);    // a direction below the reference is measured counter-clockwise
    EXPECT_NEAR(c->y, 2 * Pi - std::atan2(4, 3), 1e-12);
}

TEST_F(ValuePlacement, AnAngleValueCannotSlideButReattachesNearItsAnchor) {
    elem* a = make(KindAnguloValor, point(100, 0), point(0, 0), point(0, 100));
    recompute();
    // For an angle value `y` is no placement parameter: `MissingSample` in it marks an oriented
    // angle, and 0 gives the unsigned one. A drag must therefore leave it alone.
    a->y = 0;
    Point anchor;
    angleValueTextAnchor(a, anchor);
    // Both arms are 100 long and a fifth of that is 20. The bisector of the right angle runs at 45
    // degrees, so each coordinate is about 14.14.
    EXPECT_NEAR(anchor.x, 20 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(anchor.y, 20 * std::sqrt(0.5), 1e-9);
    // 61 away takes the text off, 20 away is not close enough to bring it back, and 14 away is.
    // These are the limits used on a segment, measured here from the fixed anchor.
    dragAttachedText(a, anchor.x + 61, anchor.y);
    EXPECT_EQ(a->aux, BoxFree);
    EXPECT_EQ(a->y, 0);
    dragAttachedText(a, anchor.x + 20, anchor.y);
    EXPECT_EQ(a->aux, BoxFree);
    dragAttachedText(a, anchor.x, anchor.y - 14);
    EXPECT_EQ(a->aux, BoxAttached);
    // Cleared so that the anchor read below has to come from the update.
    a->x2 = a->y2 = 0;
    updateAttachedTextPosition(a);
    EXPECT_NEAR(a->x2, anchor.x, 1e-12);
    EXPECT_NEAR(a->y2, anchor.y, 1e-12);
}

TEST_F(ValuePlacement, TheAngleAnchorLiesOnTheReflexSideOfAnOrientedReflexAngle) {
    // Size of each coordinate for an anchor 20 from the vertex on a diagonal; the signs in the
    // rows tell on which side of the angle it lies.
    const double r = 20 * std::sqrt(0.5);
    struct Row {
        std::string angle;
        Point a, v, b;
        bool oriented;
        double x, y;
    };
    // An oriented angle runs counter-clockwise from `a` to `b`. From 0 to 270 degrees the middle
    // is 135, giving (-r, r), while the unsigned reading of the same points takes the 90 degrees
    // below and gives (r, -r). With arms of 10 and 50 the shorter one counts: 10 / 5 = 2 along the
    // diagonal from (10, 0) is (10 + sqrt(2), sqrt(2)).
    const std::vector<Row> rows = {
        {"right angle", {100, 0}, {0, 0}, {0, 100}, false, r, r},
        {"oriented right angle", {100, 0}, {0, 0}, {0, 100}, true, r, r},
        {"oriented 270 degrees: the reflex side", {100, 0}, {0, 0}, {0, -100}, true, -r, r},
        {"unsigned 90 degrees the other way round", {100, 0}, {0, 0}, {0, -100}, false, r, -r},
        {"a fifth of the shorter arm", {10, 10}, {10, 0}, {60, 0}, false, 10 + std::sqrt(2.0), std::sqrt(2.0)},
        {"an arm without length: the vertex", {5, 5}, {5, 5}, {0, 100}, false, 5, 5},
    };
    for (const Row& row : rows) {
        // Plain elements on the stack are enough: the anchor is worked out from the coordinates of
        // the three parents, without a recomputation.
        elem pa, pv, pb, e;
        pa.x = row.a.x, pa.y = row.a.y;
        pv.x = row.v.x, pv.y = row.v.y;
        pb.x = row.b.x, pb.y = row.b.y;
        e.kind = KindAnguloValor;
        e.parent1 = &pa, e.parent2 = &pv, e.parent3 = &pb;
        e.y = row.oriented ? MissingSample : 0;
        Point out;
        angleValueTextAnchor(&e, out);
        EXPECT_NEAR(out.x, row.x, 1e-9) << row.angle;
        EXPECT_NEAR(out.y, row.y, 1e-9) << row.angle;
    }
}

TEST_F(ValuePlacement, KindsWithoutPlacementComeOffWhenDragged) {
    elem* calc = number(2);
    // Set by hand, so the change to free shows whatever state a number is created in.
    calc->aux = BoxAttached;
    dragAttachedText(calc, 5, 5);
    EXPECT_EQ(calc->aux, BoxFree);
}

TEST_F(ValuePlacement, TheArcMidpointIsAlwaysAPointOfTheCircle) {
    const double s = 10 * std::sqrt(0.5);
    struct Row {
        Point p1, p2, c;
        double x, y;
    };
    // The three points are the ends of the arc and the centre. In the third row the ends lie at 0
    // and -90 degrees around (5, 5), so the middle at -45 gives (5 + s, 5 - s). For a diameter the
    // middle of the chord is the centre and gives no direction; P2 lies at 180 degrees, and the
    // quarter turn leads to 270, (0, -10).
    const std::vector<Row> rows = {
        {{10, 0}, {0, 10}, {0, 0}, s, s},
        {{0, 10}, {10, 0}, {0, 0}, s, s},           // the side of the chord, whichever the order
        {{15, 5}, {5, -5}, {5, 5}, 5 + s, 5 - s},
        {{10, 0}, {-10, 0}, {0, 0}, 0, -10},        // a diameter: a quarter turn on from P2
        {{0, 0}, {0, 0}, {0, 0}, 0, 0},             // no radius at all
    };
    for (const Row& r : rows) {
        Point out;
        arcMidpoint(out, r.p1, r.p2, r.c);
        EXPECT_NEAR(out.x, r.x, 1e-9);
        EXPECT_NEAR(out.y, r.y, 1e-9);
    }
}

TEST_F(ValuePlacement, ClassPredicatesNameTheClassesWithFontsAndWithLineStyles) {
    // A kind of each class, and whether the class has a font record and a line style.
    struct Row {
        std::int32_t kind;
        int font, line;
    };
    // The rows stand in class order: the index of a row is the class number its kind must map to.
    // A row cannot be moved, and a new class needs its row at its own place.
    const std::vector<Row> rows = {
        {KindPuntoLibre, 0, 0},       {KindRectaPor2Puntos, 0, 1},       {KindSemirectaPor1Punto, 0, 1},
        {KindSegmento, 0, 1},         {KindPoligono, 0, 1},              {KindCircunferenciaCentro, 0, 1},
        {KindArco3Puntos, 0, 1},      {KindAngulo, 0, 0},                {KindLugarGeometrico, 0, 1},
        {KindTexto, 0, 0},            {KindNombre, 1, 0},                {KindCalculo, 1, 0},
        {KindFuncion, 1, 0},          {KindEjesCoordenadas, 0, 1},       {KindTabla, 1, 0},
        {KindEcuacionRecta, 1, 0},    {KindCoordenadasPunto, 1, 0},      {KindComprobadorAlineacion, 1, 0},
        {KindConica5Puntos, 0, 1},    {KindInterseccion, 0, 0},          {KindCuadricula, 0, 0},
        {KindBotonMovimiento, 1, 0},  {KindBitmap, 0, 0},                {KindVector, 0, 1},
        {KindIteracion, 0, 1},
    };
    // Stops the test when the number of classes changes without the table, which would leave a
    // class unchecked.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(ElementClassCount));
    for (std::size_t c = 0; c < rows.size(); ++c) {
        // Nothing but the kind is set, so the predicates have to answer from the class alone.
        elem e;
        e.kind = rows[c].kind;
        ASSERT_EQ(classOfKind(e.kind), static_cast<std::int32_t>(c));
        EXPECT_EQ(hasFontRecord(&e), rows[c].font) << "class " << c;
        EXPECT_EQ(hasLineStyle(&e), rows[c].line) << "class " << c;
    }
}

}  // namespace
