// The point kinds, the rules every computing kind follows (undefined parents, missing or mistyped
// parents, values that cannot be computed, arithmetic faults) and the two forms of the pass.
#include <cfenv>
#include <functional>
#include <numbers>
#include <string>

#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Checks where the point kinds place their points, then the rules that computing elements share:
// what undefined, missing or mistyped parents do, how arithmetic faults are contained, and which
// elements a partial pass touches. A table of builders covers the placing rules, each row on a
// newly set up fixture. The later tests build one construction, damage or move part of it, and
// recompute either the whole document, a single element, the stretch before a stop element or the
// marked elements. Many of them first assert a sound state, so that a later undefined result can
// be put down to the damage. Curve evaluation is replaced by a hook where a test needs a known
// answer.
class PointKinds : public ConstructionTest {};

// One row per rule: a construction, the point it yields, and where that point must be (or that
// it must not exist).
struct PointRow {
    // The rule text doubles as the trace message, which tells the rows apart when a shared
    // assertion fails.
    std::string rule;
    std::function<elem*(PointKinds&)> build;
    bool defined;
    // Read when defined is true; rows for points that must not exist carry zeros here.
    double x, y;
};

TEST_F(PointKinds, EachKindPlacesItsPointOrIsUndefined) {
    const double pi = std::numbers::pi;
    // Where no axes are involved, a displacement unit is 40 world units: 2 units from (0, 0)
    // toward (0, 200) end at (0, 80), and 0.5 along a vector pointing left takes (1, 1) to (-19,
    // 1). The length of the target or vector does not count, just its direction.
    const std::vector<PointRow> rows = {
        {"central symmetry", [](PointKinds& t) { return t.make(KindPuntoSimetriaCentral, t.point(3, 4), t.point(1, 1)); }, true, -1, -2},
        {"central symmetry of the centre is the centre",
         [](PointKinds& t) { elem* c = t.point(1, 1); return t.make(KindPuntoSimetriaCentral, c, c); }, true, 1, 1},
        {"midpoint", [](PointKinds& t) { return t.make(KindPuntoMedio, t.point(2, 0), t.point(4, 6)); }, true, 3, 3},
        {"midpoint of one point twice", [](PointKinds& t) { elem* p = t.point(7, 7); return t.make(KindPuntoMedio, p, p); }, true, 7, 7},
        {"axial symmetry in a slanted line",
         [](PointKinds& t) { return t.make(KindPuntoSimetriaAxial, t.point(2, 0), t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(5, 5))); },
         true, 0, 2},
        {"axial symmetry of a point of the axis",
         [](PointKinds& t) { return t.make(KindPuntoSimetriaAxial, t.point(3, 3), t.make(KindSegmento, t.point(0, 0), t.point(5, 5))); },
         true, 3, 3},
        {"translation", [](PointKinds& t) { return t.make(KindPuntoTraslacion, t.point(1, 1), t.point(0, 0), t.point(10, -2)); }, true, 11, -1},
        {"translation by a null vector",
         [](PointKinds& t) { elem* a = t.point(5, 5); return t.make(KindPuntoTraslacion, t.point(1, 1), a, a); }, true, 1, 1},
        {"rotation, radians",
         [pi](PointKinds& t) { return t.make(KindPuntoGiro, t.point(2, 0), t.point(1, 0), t.number(pi / 2)); }, true, 1, 1},
        {"rotation, degrees",
         [](PointKinds& t) {
             // The number carries no unit of its own: 90 is a quarter turn because the document
             // says degrees, which takes (1, 0) to (0, 1). The row above leaves the unit alone and
             // passes radians.
             t.doc->angleUnit = UnitDegrees;
             return t.make(KindPuntoGiro, t.point(1, 0), t.point(0, 0), t.number(90));
         }, true, 0, 1},
        {"rotation, grads",
         [](PointKinds& t) {
             // 200 grads are half a turn, so (1, 0) lands on (-1, 0).
             t.doc->angleUnit = UnitGrads;
             return t.make(KindPuntoGiro, t.point(1, 0), t.point(0, 0), t.number(200));
         }, true, -1, 0},
        {"rotation about itself", [](PointKinds& t) { elem* c = t.point(4, 4); return t.make(KindPuntoGiro, c, c, t.number(1)); }, true, 4, 4},
        {"rotation by a value that cannot be computed",
         [](PointKinds& t) {
             elem* n = t.number(1);
             // The parent is present and of the right kind; its unusable value alone must make the
             // point undefined.
             n->mode = ValueUndefined;
             return t.make(KindPuntoGiro, t.point(1, 0), t.point(0, 0), n);
         }, false, 0, 0},
        {"homothety", [](PointKinds& t) { return t.make(KindPuntoHomotetico, t.point(3, 1), t.point(1, 1), t.number(2.5)); }, true, 6, 1},
        {"homothety of ratio -1 is the central symmetry",
         [](PointKinds& t) { return t.make(KindPuntoHomotetico, t.point(3, 4), t.point(1, 1), t.number(-1)); }, true, -1, -2},
        {"homothety of ratio 0 is the centre",
         [](PointKinds& t) { return t.make(KindPuntoHomotetico, t.point(3, 4), t.point(1, 1), t.number(0)); }, true, 1, 1},
        {"homothety by a value that cannot be computed",
         [](PointKinds& t) {
             elem* n = t.number(2);
             // With a usable 2 the point would be 1 + 2 · 2, 1 + 2 · 3 = (5, 7), so a stale value
             // would show up as a defined point.
             n->mode = ValueUndefined;
             return t.make(KindPuntoHomotetico, t.point(3, 4), t.point(1, 1), n);
         }, false, 0, 0},
        {"inverse",
         [](PointKinds& t) {
             elem* c = t.point(0, 0);
             // The image lies on the ray from the centre at r² / d: 4 / 1 = 4.
             return t.make(KindPuntoInverso, t.make(KindCircunferenciaCentroPunto, c, t.point(2, 0)), t.point(1, 0));
         }, true, 4, 0},
        {"inverse of a point of the circle",
         [](PointKinds& t) {
             elem* c = t.point(0, 0);
             // Here d equals r, so 9 / 3 = 3 and the point is its own image.
             return t.make(KindPuntoInverso, t.make(KindCircunferenciaCentroPunto, c, t.point(0, 3)), t.point(3, 0));
         }, true, 3, 0},
        {"inverse of the centre",
         [](PointKinds& t) {
             elem* c = t.point(0, 0);
             // At the centre d is 0 and r² / d has no value, nor is there a ray to follow.
             return t.make(KindPuntoInverso, t.make(KindCircunferenciaCentroPunto, c, t.point(2, 0)), c);
         }, false, 0, 0},
        {"displaced toward a point (2 units of 40)",
         [](PointKinds& t) { return t.make(KindPuntoDesplazado, t.point(0, 0), t.point(0, 200), t.number(2)); }, true, 0, 80},
        {"displaced toward itself",
         [](PointKinds& t) { elem* p = t.point(0, 0); return t.make(KindPuntoDesplazado, p, p, t.number(2)); }, false, 0, 0},
        {"displaced along a line from its first point",
         [](PointKinds& t) {
             elem* p = t.point(10, 0);
             // The line gives the direction from its first point to its second, here upward, and a
             // negative number goes against it: 0 - 40 = -40.
             return t.make(KindPuntoDesplazado, p, t.make(KindRectaPor2Puntos, p, t.point(10, 5)), t.number(-1));
         }, true, 10, -40},
        {"displaced along an x axis line, in axes units",
         [](PointKinds& t) {
             elem* o = t.point(5, 5);
             auto* axes = static_cast<AxesElement*>(t.make(KindEjesCoordenadas, o));
             // Along an axis the axes' own unit replaces the 40: 5 + 2 · 25 = 55, where a plain
             // line would give 85.
             axes->xUnit = 25;
             recomputeElement(axes);
             return t.make(KindPuntoDesplazado, o, &axes->xAxis, t.number(2));
         }, true, 55, 5},
        {"displaced along a circle by an arc of 1 unit",
         [pi](PointKinds& t) {
             elem* c = t.point(0, 0);
             elem* p = t.point(80 / pi, 0);  // circumference 160 world units = 4 units of 40
             // One unit of 40 out of a circumference of 160 is a quarter turn, taken
             // counter-clockwise from p, so the point ends straight above the centre.
             return t.make(KindPuntoDesplazado, p, t.make(KindCircunferenciaCentroPunto, c, p), t.number(1));
         }, true, 0, 80 / pi},
        {"displaced along a circle from its centre",
         [](PointKinds& t) {
             elem* c = t.point(0, 0);
             // The centre is at distance 0 from itself, so there is neither a radius to turn an
             // arc length into an angle nor a starting direction.
             return t.make(KindPuntoDesplazado, c, t.make(KindCircunferenciaCentroPunto, c, t.point(3, 0)), t.number(1));
         }, false, 0, 0},
        {"displaced along a vector",
         [](PointKinds& t) { return t.make(KindPuntoDesplazado, t.point(1, 1), t.make(KindVector, t.point(0, 0), t.point(-3, 0)), t.number(0.5)); },
         true, -19, 1},
        {"point by coordinates",
         [](PointKinds& t) {
             auto* axes = static_cast<AxesElement*>(t.make(KindEjesCoordenadas, t.point(100, 50)));
             // The two axes have separate units: x is 100 + 2 · 40 = 180 and y is 50 - 1 · 20 =
             // 30.
             axes->yUnit = 20;
             return t.make(KindPuntoCoordenadas, t.number(2), t.number(-1), axes);
         }, true, 180, 30},
        {"point by polar coordinates in degrees",
         [](PointKinds& t) {
             // In polar mode the same two numbers are read as radius and angle: 2 · 40 = 80 at 90
             // degrees gives (0, 80).
             t.doc->coordinateSystem = CoordinatesPolar;
             t.doc->angleUnit = UnitDegrees;
             return t.make(KindPuntoCoordenadas, t.number(2), t.number(90), t.make(KindEjesCoordenadas, t.point(0, 0)));
         }, true, 0, 80},
        {"point by coordinates that cannot be computed",
         [](PointKinds& t) {
             elem* v = t.number(1);
             // One of the two coordinates failing is enough, even though the other is sound.
             v->mode = ValueUndefined;
             return t.make(KindPuntoCoordenadas, t.number(2), v, t.make(KindEjesCoordenadas, t.point(0, 0)));
         }, false, 0, 0},
        {"regular-polygon vertex",
         [pi](PointKinds& t) {
             elem* v = t.make(KindVerticePoligonoRegular, t.point(0, 0), t.point(10, 0));
             // y2 holds the angle by which the second parent is turned about the first: 120
             // degrees takes (10, 0) to (-5, 10 · sin 120°).
             v->y2 = 2 * pi / 3;
             return v;
         }, true, -5, 10 * std::sin(2 * pi / 3)},
        {"plotted point",
         [](PointKinds& t) {
             elem* p = t.make(KindPuntoRepresentado, t.make(KindEjesCoordenadas, t.point(-10, 0)));
             // x2 and y2 keep the position in axes units, and x and y are derived from them: -10 +
             // 1.5 · 40 = 50 and -2 · 40 = -80.
             p->x2 = 1.5, p->y2 = -2;
             return p;
         }, true, 50, -80},
        {"grid point",
         [](PointKinds& t) {
             elem* grid = t.make(KindCuadricula, t.make(KindEjesCoordenadas, t.point(0, 10)));
             elem* p = t.make(KindPuntoEnCuadricula, grid);
             // Node numbers are counted from the origin of the axes under the grid: -1 · 40 = -40
             // and 10 + 3 · 40 = 130.
             p->x2 = -1, p->y2 = 3;
             return p;
         }, true, -40, 130},
        {"sum of two vectors",
         [](PointKinds& t) {
             elem* u = t.make(KindVector, t.point(0, 0), t.point(1, 2));
             // This vector starts away from the origin, so using its end point instead of the
             // difference (10, 0) would miss (111, 102).
             elem* v = t.make(KindVector, t.point(5, 5), t.point(15, 5));
             return t.make(KindPuntoVectorSuma, u, v, t.point(100, 100));
         }, true, 111, 102},
    };
    for (const PointRow& row : rows) {
        SCOPED_TRACE(row.rule);
        // Renews the fixture, so that an angle unit or coordinate system changed by one row does
        // not reach the next.
        SetUp();
        elem* p = row.build(*this);
        // Has to come after the builder, since several rows change modes, units or stored
        // parameters once the element has been made.
        recompute();
        EXPECT_EQ(p->defined, row.defined ? 1 : 0);
        if (row.defined) {
            EXPECT_NEAR(p->x, row.x, 1e-9);
            EXPECT_NEAR(p->y, row.y, 1e-9);
        }
        TearDown();
    }
}

// Points on axes follow the axes' origin: gone with it, back with it, in one pass.
TEST_F(PointKinds, PlottedAndGridPointsVanishAndReturnWithTheOriginOfTheirAxes) {
    Vanishing origin = vanishingPoint(0, 0);
    elem* axes = make(KindEjesCoordenadas, origin.point);
    elem* plotted = make(KindPuntoRepresentado, axes);
    plotted->x2 = 1, plotted->y2 = 1;
    elem* grid = make(KindCuadricula, axes);
    elem* node = make(KindPuntoEnCuadricula, grid);
    node->x2 = 2, node->y2 = 0;
    elem* plain = point(1, 1);
    // One parent hangs on the axes and the other does not, so this point shows whether an
    // undefined parent is passed on through several levels: origin, axes, grid, node, midpoint.
    elem* later = make(KindPuntoMedio, plain, node);

    recompute();
    EXPECT_AT(plotted, 40, 40);
    EXPECT_AT(node, 80, 0);
    EXPECT_AT(later, 40.5, 0.5);

    setVanished(origin, true);
    recompute();
    for (elem* e : {axes, plotted, grid, node, later}) EXPECT_EQ(e->defined, 0) << e->kind;
    // The free point has no tie to the origin and must not be swept along.
    EXPECT_EQ(plain->defined, 1);

    setVanished(origin, false);
    recompute();
    for (elem* e : {axes, plotted, grid, node, later}) EXPECT_EQ(e->defined, 1) << e->kind;
    // The node's numbers (2, 0) outlived its absence, so the midpoint of (80, 0) and (1, 1) is
    // where it was before.
    EXPECT_AT(later, 40.5, 0.5);
}

TEST_F(PointKinds, PointOnADegenerateConicIsBroughtBackOntoItsLines) {
    // Five-point conics take their parents from this list and not from the arguments of make(); it
    // is emptied again once the conic is made.
    creationContext.pointList = {point(0, 0), point(10, 0), point(20, 0), point(0, 5), point(10, 5)};
    auto* conic = static_cast<ConicElement*>(make(KindConica5Puntos));
    creationContext.pointList.clear();
    // The conic's own fitting is not needed here: a pair of lines as its samples say it.
    conic->conicType = 4;
    conic->coefficients[0] = 1;   // y² - 5y = 0: the lines y = 0 and y = 5
    conic->coefficients[3] = -5;
    // Samples 0 and 1 span the line y = 0, samples 2 and 3 the line y = 5.
    conic->conicSamples[0] = {-100, 0};
    conic->conicSamples[1] = {100, 0};
    conic->conicSamples[2] = {-100, 5};
    conic->conicSamples[3] = {100, 5};
    // 3.7 would lie past sample 3, the end of the second line, so it names no place on either
    // line.
    elem* p = pointOn(conic, 3.7);
    recompute();
    // The parameter itself is rewritten, not just the position: 2.5 is halfway from sample 2 at
    // (-100, 5) to sample 3 at (100, 5), which is (0, 5).
    EXPECT_EQ(p->y2, 2.5);
    EXPECT_EQ(p->defined, 1);
    EXPECT_NEAR(p->y, 5.0, 1e-9);
    EXPECT_NEAR(p->x, 0.0, 1e-9);
}

TEST_F(PointKinds, PointOnALocusIsPlacedByTheCurveEngineUnlessItsDriverIsAGridPoint) {
    // A locus of a midpoint driven by a point on a segment.
    elem* s = make(KindSegmento, point(0, 0), point(100, 0));
    elem* driver = pointOn(s, 0.5);
    elem* traced = make(KindPuntoMedio, driver, point(0, 50));
    elem* locus = make(KindLugarGeometrico, traced, driver);
    elem* on = pointOn(locus, 0.25);
    // The hook lambda captures nothing, so it can report back through a static but not through an
    // ordinary local. The reset below is needed because a static keeps its value if the test runs
    // again in the same process.
    static elem* seenLocus;
    seenLocus = nullptr;
    // Stands in for the curve engine with the true path of the midpoint: the driver at (100t, 0)
    // and the fixed (0, 50) give (50t, 25). Past the end of the segment it returns 0 for no point.
    curveEngineHooks.evaluateTracedAt = [](CurveElement* l, Point& out, double t) -> std::int32_t {
        seenLocus = l;
        if (t > 1) return 0;
        out = {t * 50, 25};
        return 1;
    };
    recompute();
    // The hook must have been called, and with the locus the point lies on; the position alone
    // would not show which curve was asked.
    EXPECT_EQ(seenLocus, locus);
    EXPECT_AT(on, 12.5, 25);
    // y2 is the parameter along the locus; 2 makes the hook report no point, and that must reach
    // defined.
    on->y2 = 2;
    recompute();
    EXPECT_EQ(on->defined, 0);

    // Over a grid the locus is a set of points: nothing to lie on.
    elem* grid = make(KindCuadricula, make(KindEjesCoordenadas, point(0, 0)));
    elem* node = make(KindPuntoEnCuadricula, grid);
    elem* gridLocus = make(KindLugarGeometrico, make(KindPuntoMedio, node, point(1, 1)), node);
    elem* onGrid = pointOn(gridLocus, 0.0);
    recompute();
    // The locus itself stays defined, so the point on it has to be refused because of the kind of
    // driver and not through an undefined parent.
    EXPECT_EQ(gridLocus->defined, 1);
    EXPECT_EQ(onGrid->defined, 0);
}

// ---- Rules shared by every computing kind ------------------------------------------------------

// A damaged file can leave a parent null or of a kind its role does not allow: the element is
// undefined and nothing is read through the parent (the sanitizers watch the casts).
TEST_F(PointKinds, MissingOrMistypedParentsMakeTheElementUndefined) {
    elem* p = point(1, 2);
    elem* q = point(3, 4);
    elem* line = make(KindRectaPor2Puntos, p, q);
    elem* circle = make(KindCircunferenciaCentroPunto, p, q);
    elem* n = number(1);
    struct Row {
        std::int32_t kind;
        elem *p1, *p2, *p3;
    };
    // Rows hold either too few parents or one of the wrong class for its role; unused roles are
    // null too, so a null is a fault just where the kind needs that parent. The third parent of a
    // rotation, for instance, must be a number and is given a point.
    const Row rows[] = {
        {KindPuntoEnElemento, nullptr, nullptr, nullptr},
        {KindPuntoSimetriaCentral, p, nullptr, nullptr},
        {KindPuntoSimetriaCentral, p, line, nullptr},
        {KindPuntoMedio, nullptr, q, nullptr},
        {KindPuntoSimetriaAxial, p, circle, nullptr},
        {KindPuntoTraslacion, p, q, nullptr},
        {KindPuntoGiro, p, q, q},
        {KindPuntoHomotetico, p, q, nullptr},
        {KindPuntoInverso, p, q, nullptr},       // a point where the circle should be
        {KindPuntoDesplazado, p, nullptr, n},
        {KindPuntoDesplazado, p, q, line},
        {KindPuntoCoordenadas, n, n, p},         // a point where the axes should be
        {KindVerticePoligonoRegular, p, nullptr, nullptr},
        {KindPuntoRepresentado, circle, nullptr, nullptr},
        {KindPuntoEnCuadricula, line, nullptr, nullptr},
        {KindPuntoVectorSuma, p, q, p},          // points where the vectors should be
        {KindRectaPorPunto, nullptr, nullptr, nullptr},
        {KindRectaPor2Puntos, p, line, nullptr},
        {KindRectaParalela, circle, p, nullptr},
        {KindRectaPerpendicular, p, p, nullptr},
        {KindBisectriz, p, q, nullptr},
        {KindMediatriz, nullptr, q, nullptr},
        {KindSegmento, p, n, nullptr},
        {KindCircunferenciaCentro, line, nullptr, nullptr},
        {KindCircunferenciaCentroPunto, p, nullptr, nullptr},
        {KindCircunferenciaRadioCentro, p, q, nullptr},
        {KindArco3Puntos, p, q, circle},
        {KindAngulo, nullptr, p, q},
        {KindVector, line, q, nullptr},
        {KindEjesCoordenadas, line, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        elem* e = make(row.kind, row.p1, row.p2, row.p3);
        // Recomputes the element by itself, so the check on its parents has to be made per element
        // and cannot rely on the walk over the document.
        recomputeElement(e);
        EXPECT_EQ(e->defined, 0);
    }
    // An intersection whose parents do not fit its case, or that has no curve in a curve case.
    elem* bad = intersection(line, circle, 0);
    // Assigned after creation, so the case already stored in the element stays while the parents
    // under it change places.
    bad->parent1 = line;  // a file swapped them back
    bad->parent2 = circle;
    recomputeElement(bad);
    EXPECT_EQ(bad->defined, 0);
    elem* noCurve = intersection(line, circle, 0);
    // The parents still fit here; what is wrong is a case that needs a curve between a line and a
    // circle.
    noCurve->mode = CaseCurve;
    recomputeElement(noCurve);
    EXPECT_EQ(noCurve->defined, 0);
    // A grid whose axes are not axes, and a polygon vertex that is gone.
    elem* grid = make(KindCuadricula, make(KindEjesCoordenadas, p));
    elem* node = make(KindPuntoEnCuadricula, grid);
    recompute();
    // Without this the undefined result below could come from a node that never worked.
    ASSERT_EQ(node->defined, 1);
    // The grid is not recomputed after this, so the node must look through it and check the kind
    // of its axes itself.
    grid->parent1 = q;
    recomputeElement(node);
    EXPECT_EQ(node->defined, 0);
    PolygonElement* poly = polygon({p, q, point(0, 9)});
    // The third vertex is held twice, as the start of side 2 and the end of side 1, and both
    // references are cleared. Side 0 joins p and q and must survive, while the polygon as a whole
    // does not.
    poly->sides[2].parent1 = nullptr;
    poly->sides[1].parent2 = nullptr;
    recomputeElement(poly);
    EXPECT_EQ(poly->defined, 0);
    EXPECT_EQ(poly->sides[0].defined, 1);
    EXPECT_EQ(poly->sides[1].defined, 0);
    // A parent whose kind is out of range has no class to fit any role.
    elem* strange = point(0, 0);
    // Changed after creation, because the point has to be made with a valid kind first.
    strange->kind = 99;
    elem* mid = make(KindPuntoMedio, strange, p);
    recomputeElement(mid);
    EXPECT_EQ(mid->defined, 0);
}

TEST_F(PointKinds, KindsOutsideTheTableAndInlinePartsAreLeftAsTheyAre) {
    elem* strange = point(5, 6);
    strange->kind = 1000;
    // Already 1 before the pass, so an element of unknown kind that was wrongly handled would show
    // as cleared.
    strange->defined = 1;
    PolygonElement* poly = polygon({point(0, 0), point(1, 0), point(0, 1)});
    recompute();
    elem& side = poly->sides[0];
    // Set after the full pass, since recomputing the polygon writes its sides. 42 is no coordinate
    // of this triangle and 7 is neither of the usual values of defined, so any write by the call
    // on the side itself would be seen.
    side.x = 42;
    side.defined = 7;
    recomputeElement(&side);
    recomputeElement(strange);
    EXPECT_EQ(side.x, 42);
    EXPECT_EQ(side.defined, 7);
    EXPECT_EQ(strange->x, 5);
    EXPECT_EQ(strange->defined, 1);
}

// An arithmetic fault makes exactly the element that raised it undefined; the walk goes on and
// what stands on that element follows it.
TEST_F(PointKinds, AnArithmeticFaultMakesOnlyItsElementUndefined) {
    // Near the top of the double range, about 1.8e308: each coordinate can be stored, but 1.5e308
    // + 1e308 cannot.
    elem* p = point(1.5e308, 0);
    elem* a = point(0, 0);
    elem* b = point(1e308, 0);
    elem* moved = make(KindPuntoTraslacion, p, a, b);  // |AB|² and P + (B - A) overflow
    elem* onMoved = make(KindPuntoMedio, moved, point(0, 0));
    elem* c = point(0, 0);
    elem* k = make(KindCircunferenciaCentroPunto, c, point(10, 0));
    elem* fromCentre = make(KindPuntoDesplazado, c, k, number(1));  // an arc length from the centre
    // Created after the faulting elements, so it is right only if the walk goes on past them.
    elem* independent = make(KindPuntoMedio, point(2, 2), point(4, 4));

    std::feclearexcept(FE_ALL_EXCEPT);
    // Left raised on purpose: a pass that judged elements by flags it had not cleared would blame
    // this one on an innocent element.
    std::feraiseexcept(FE_DIVBYZERO);  // a fault of the caller's own, before the pass
    recompute();
    EXPECT_EQ(moved->defined, 0);
    EXPECT_EQ(onMoved->defined, 0);
    EXPECT_EQ(fromCentre->defined, 0);
    EXPECT_AT(independent, 3, 3);
    // The fault belongs to the displaced point; the circle it was measured on keeps its state.
    EXPECT_EQ(k->defined, 1);
    // The caller's flags are as they were: raised before, still raised; nothing else leaks out.
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    // Overflow was raised inside the pass and must have been cleared again before it returned.
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID));
    // Drops the division flag raised above, so that the next check can cover that flag as well.
    std::feclearexcept(FE_ALL_EXCEPT);

    // Alone, outside a pass, the same.
    moved->defined = 1;
    recomputeElement(moved);
    EXPECT_EQ(moved->defined, 0);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));

    // Back to sound coordinates, the point exists again.
    p->x = 1, a->x = 0, b->x = 2;
    // 1 + (2 - 0) = 3: being undefined after a fault is not permanent, and the dependent midpoint
    // returns in the same pass.
    recompute();
    EXPECT_AT(moved, 3, 0);
    EXPECT_AT(onMoved, 1.5, 0);
}

TEST_F(PointKinds, APassStopsBeforeItsStopElementAndTheMarkedPassTouchesOnlyMarks) {
    elem* a = point(0, 0);
    elem* m1 = make(KindPuntoMedio, a, point(10, 0));
    elem* m2 = make(KindPuntoMedio, a, point(0, 10));
    elem* m3 = make(KindPuntoMedio, a, point(10, 10));
    recompute();
    // Written straight into the free point; the midpoints keep their old places until something
    // recomputes them.
    a->x = 100;
    recomputationPass(m2);
    // (100 + 10) / 2 = 55: m1 comes before the stop element and follows a. A full pass would also
    // have moved m2 to (50, 5) and m3 to (55, 5).
    EXPECT_AT(m1, 55, 0);
    EXPECT_AT(m2, 0, 5);  // the stop element and what follows keep their state
    EXPECT_AT(m3, 5, 5);

    // The mark goes on the last of the three, so the marked pass has to skip the unmarked ones and
    // still reach it.
    m3->mark = 1;
    a->x = 200;
    recomputeMarkedPass();
    // Still the value for a at 100; had the marked pass touched m1, it would now be at (105, 0).
    EXPECT_AT(m1, 55, 0);
    EXPECT_AT(m2, 0, 5);
    EXPECT_AT(m3, 105, 5);
}

}  // namespace
