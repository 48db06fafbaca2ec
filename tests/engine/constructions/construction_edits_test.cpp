// Whole-construction edits: the grid spacing and node rounding rules, snapping to grid nodes in
// rectangular and polar documents, scaling, translating pasted elements and nudging the selection.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/constructions/construction_edits.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Fixture for edits that act on the whole current document. Elements made in a test stay in it
// until the test ends, so a loop that builds one per row leaves the earlier ones in place.
class ConstructionEdits : public ConstructionTest {
public:
    // Axes with their origin at (ox, oy) and the given units, and a grid on them.
    elem* gridOn(double ox, double oy, double xUnit, double yUnit) {
        // The units are overwritten after creation because make gives new axes 40 by 40. The grid
        // holds only a reference to the axes, as its parent1, so a later change of unit also
        // changes where its nodes lie.
        auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, point(ox, oy)));
        axes->xUnit = xUnit;
        axes->yUnit = yUnit;
        return make(KindCuadricula, axes);
    }
    // Only raises flags. It does not clear an earlier selection, so calls add up within a test.
    static void select(std::initializer_list<elem*> list) {
        for (elem* e : list) e->selected = 1;
    }
};

TEST_F(ConstructionEdits, NodesRoundHalvesTowardZeroUnlikeScreenPixels) {
    struct Row {
        double s, node;
        int pixel;
    };
    const std::vector<Row> rows = {
        {2.5, 2, 3},  {2.51, 3, 3},  {-2.5, -2, -2}, {-2.51, -3, -3}, {0.475, 0, 0},
        {1.525, 2, 2}, {0.5, 0, 1},  {-0.7, -1, -1}, {0, 0, 0},       {-0.5, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(roundToNode(r.s), r.node) << r.s;
        EXPECT_EQ(roundHalfUp(r.s), r.pixel) << r.s;
    }
}

TEST_F(ConstructionEdits, GridStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    // The expected steps fit 60 / unit rounded down to 1, 2 or 5 times a power of ten: 60 / 17 is
    // 3.5, giving 2, and 60 / 200 is 0.3, giving 0.2. A zero, negative or non-finite unit falls
    // back to a step of 1.
    const std::vector<std::pair<double, double>> rows = {
        {40, 1}, {20, 2}, {10, 5}, {100, 0.5}, {17, 2}, {60, 1}, {1, 50}, {200, 0.2}, {1000, 0.05},
        {600, 0.05},  // 60 / 600 is exactly 0.1, whose leading digit the rule reads as 10
        {0, 1}, {-5, 1}, {std::nan(""), 1}, {INFINITY, 1},
    };
    // The tolerance is relative to the step, because steps such as 0.05 have no exact binary form
    // and an absolute bound would suit only one magnitude.
    for (const auto& [unit, step] : rows) EXPECT_NEAR(niceGridStep(unit), step, step * 1e-12) << unit;
    // The digit is cut, not rounded (0.99 gives 9), and the sign is ignored. Zero has no leading
    // digit and gives 0.
    const std::vector<std::pair<double, double>> digits = {{0, 0}, {0.25, 2}, {345, 3}, {-7.5, 7}, {1, 1}, {0.99, 9}};
    for (const auto& [v, d] : digits) EXPECT_EQ(leadingDigit(v), d) << v;
}

TEST_F(ConstructionEdits, RectangularSnapGoesToTheNearestNodeInAxesUnits) {
    struct Row {
        double ox, oy, xUnit, yUnit, x, y, u, v;
    };
    // Each axis picks its own step. In the last row x has unit 40 and step 1, so 61 is 1.525 units
    // and goes to 2; y has unit 20 and step 2, so 61 is 3.05 units, or 1.525 steps, and goes to 2
    // steps, which is 4.
    const std::vector<Row> rows = {
        {0, 0, 40, 40, 61, 19, 2, 0},         // 1.525 rounds to 2, 0.475 to 0
        {0, 0, 40, 40, 20, 20, 0, 0},         // exact halves go toward zero
        {0, 0, 40, 40, -61, -21, -2, -1},
        {100, 100, 40, 40, 161, 119, 2, 0},   // relative to the origin
        {0, 0, 20, 20, 61, 19, 4, 0},         // step 2: 3.05 / 2 rounds to 2 steps
        {0, 0, 100, 100, 61, 19, 0.5, 0},     // step 0.5
        {0, 0, 40, 20, 61, 61, 2, 4},
    };
    for (const Row& r : rows) {
        elem* grid = gridOn(r.ox, r.oy, r.xUnit, r.yUnit);
        // Starts at a value no row expects, so a snap that reported success without writing the
        // node would fail.
        Point node{99, 99};
        ASSERT_EQ(snapToGridNode(grid, node, r.x, r.y), 1);
        EXPECT_NEAR(node.x, r.u, 1e-12) << r.x << ", " << r.y;
        EXPECT_NEAR(node.y, r.v, 1e-12) << r.x << ", " << r.y;
    }
}

TEST_F(ConstructionEdits, PolarSnapUsesRingsAndAFinerAngleFarOut) {
    doc->coordinateSystem = CoordinatesPolar;
    elem* grid = gridOn(0, 0, 40, 40);
    struct Row {
        std::string rule;
        double x, y, u, v;
    };
    const double far = 20 * std::sin(Pi / 24);
    // Results are Cartesian, in axes units, although the snap works on radius and angle. For (80,
    // 40) the radius is 89.4 / 40 = 2.24, which goes to ring 2, and the angle of 26.6 degrees goes
    // to 30.
    const std::vector<Row> rows = {
        {"straight up", 0, 80, 0, 2},
        {"straight down", 0, -80, 0, -2},
        {"the origin", 0, 0, 0, 0},
        {"left of the origin: the ring is negated", -80, 0, -2, 0},
        {"near: steps of a twelfth of a turn", 80, 40, 2 * std::cos(Pi / 6), 2 * std::sin(Pi / 6)},
        // 20 rings out a twelfth of a turn spans 419 world units: halved three times to pi / 48,
        // so the angle 0.124 goes to two such steps, not to 0.
        {"far: the angle step halves", 800, 100, 20 * std::cos(Pi / 24), far},
    };
    for (const Row& r : rows) {
        Point node;
        ASSERT_EQ(snapToGridNode(grid, node, r.x, r.y), 1) << r.rule;
        EXPECT_NEAR(node.x, r.u, 1e-9) << r.rule;
        EXPECT_NEAR(node.y, r.v, 1e-9) << r.rule;
    }
}

// Each refusal returns 0. The axes are made unusable one way at a time, so every check has a
// single cause.
TEST_F(ConstructionEdits, AGridWithoutUsableAxesHasNoNodes) {
    elem* grid = gridOn(0, 0, 40, 40);
    auto* axes = static_cast<AxesElement*>(grid->parent1);
    Point node;
    axes->xUnit = 0;
    EXPECT_EQ(snapToGridNode(grid, node, 10, 10), 0);
    axes->xUnit = std::nan("");
    EXPECT_EQ(snapToGridNode(grid, node, 10, 10), 0);
    // The good unit is restored first, leaving the infinite coordinate as the only reason to
    // refuse.
    axes->xUnit = 40;
    EXPECT_EQ(snapToGridNode(grid, node, INFINITY, 10), 0);
    grid->parent1 = point(0, 0);  // not axes
    EXPECT_EQ(snapToGridNode(grid, node, 10, 10), 0);
    EXPECT_EQ(snapToGridNode(nullptr, node, 10, 10), 0);
}

// Free data is scaled at once; dependent positions are right only after the recomputation that
// follows. The two halves of the test check these stages separately.
TEST_F(ConstructionEdits, ScalingMovesFreeDataAndTheRestFollows) {
    elem* p = point(10, 0);
    elem* q = point(20, 10);
    elem* centre = point(10, 10);
    elem* byCentre = throughPoint(KindCircunferenciaCentro, centre, 13, 14);  // radius 5, kept as (10, 15)
    elem* lineThroughPoint = throughPoint(KindRectaPorPunto, p, 20, 0);
    // This y2 is a distance from p along the line, so it must scale; the 0.5 of the point on the
    // two-point line is a ratio and must not.
    elem* onDistanceLine = pointOn(lineThroughPoint, 6);
    elem* lineThroughTwo = make(KindRectaPor2Puntos, p, q);
    elem* onFractionLine = pointOn(lineThroughTwo, 0.5);
    auto* labelOnLine = static_cast<nombre*>(make(KindNombre, lineThroughPoint));
    labelOnLine->y2 = 4;
    auto* labelOnPoint = static_cast<nombre*>(make(KindNombre, q));
    labelOnPoint->y2 = 0.25;
    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, p));
    elem* distance = make(KindDistanciaPuntoPunto, p, q);
    distance->x2 = 3, distance->y2 = 4;
    recompute();

    // The magnitude of the factor is used, so a negative one does not mirror the drawing through
    // the centre.
    scaleConstruction(-2, {0, 0});  // behaves as 2
    EXPECT_AT(p, 20, 0);
    EXPECT_AT(q, 40, 20);
    EXPECT_AT(centre, 20, 20);
    EXPECT_NEAR(byCentre->x2, 10, 1e-12);  // about the circle's own stored centre (10, 10)
    EXPECT_NEAR(byCentre->y2, 20, 1e-12);
    EXPECT_EQ(onDistanceLine->y2, 12);
    EXPECT_EQ(onFractionLine->y2, 0.5);     // a fraction needs no scaling
    EXPECT_EQ(labelOnLine->y2, 8);
    EXPECT_EQ(labelOnPoint->y2, 0.25);
    // The units grow with the drawing, so coordinates read on the axes are kept: q lies (10, 10)
    // from the origin at unit 40 before and (20, 20) at unit 80 after, which is 0.25 both times.
    EXPECT_EQ(axes->xUnit, 80);
    EXPECT_EQ(axes->yUnit, 80);
    EXPECT_EQ(distance->x2, 3);             // a value box follows by recomputation, not here
    recompute();
    EXPECT_NEAR(dist(byCentre, byCentre->x2, byCentre->y2), 10, 1e-9);  // the radius doubled
    EXPECT_AT(byCentre, 20, 20);
    // 20 + 12: the scaled point p plus the scaled distance along the horizontal line.
    EXPECT_AT(onDistanceLine, 32, 0);
    EXPECT_AT(onFractionLine, 30, 10);
}

TEST_F(ConstructionEdits, AZeroOrNonFiniteScaleChangesNothing) {
    elem* p = point(10, 5);
    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, p));
    // A zero factor would collapse every point onto the centre and could not be undone. The centre
    // (1, 1) differs from p, so any scaling would show.
    for (double k : {0.0, -0.0, std::nan(""), double(INFINITY)}) {
        scaleConstruction(k, {1, 1});
        EXPECT_EQ(p->x, 10);
        EXPECT_EQ(p->y, 5);
        EXPECT_EQ(axes->xUnit, 40);
    }
}

TEST_F(ConstructionEdits, TranslationMovesEachClassByItsFreeData) {
    elem* p = point(1, 2);
    elem* q = point(5, 2);
    elem* onSegment = pointOn(make(KindSegmento, p, q), 0.5);
    auto* label = static_cast<nombre*>(make(KindNombre, p));
    elem* value = make(KindDistanciaPuntoPunto, p, q);
    elem* calc = number(3);
    recompute();
    label->labelX = 7, label->labelY = 8;
    value->x2 = 10, value->y2 = 20;
    calc->x2 = -1, calc->y2 = -2;
    // Kept to show that only the placing fields move: y2 of a label and y of a value are not
    // positions and must survive the shift.
    const double valueY = value->y, labelY2 = label->y2;

    // The shift is the second point minus the first: (30 - 10, 10 - 20).
    translateElements(doc->firstElement, {30, 10}, {10, 20});  // by (20, -10)
    EXPECT_AT(p, 21, -8);
    EXPECT_AT(q, 25, -8);
    EXPECT_EQ(onSegment->x, 3);  // not free: recomputation moves it
    EXPECT_EQ(label->labelX, 27);
    EXPECT_EQ(label->labelY, -2);
    EXPECT_EQ(label->y2, labelY2);
    EXPECT_EQ(value->x2, 30);
    EXPECT_EQ(value->y2, 10);
    EXPECT_EQ(value->y, valueY);
    EXPECT_EQ(calc->x2, 19);
    EXPECT_EQ(calc->y2, -12);
}

TEST_F(ConstructionEdits, ArrowKeysMoveASelectedFreePointByOneOrThreeWithCtrl) {
    struct Row {
        std::int32_t key, shift;
        double dx, dy;
    };
    // Up adds to y, since world y grows upward. Only the Ctrl bit matters in the shift state: 1
    // and 2 leave the step at 1, and Ctrl | 1 still gives 3. Keys 65 and 36 move nothing.
    const std::vector<Row> rows = {
        {KeyLeft, 0, -1, 0}, {KeyRight, 0, 1, 0}, {KeyUp, 0, 0, 1}, {KeyDown, 0, 0, -1},
        {KeyUp, ShiftStateCtrl, 0, 3}, {KeyLeft, ShiftStateCtrl | 1, -3, 0}, {KeyRight, 1, 1, 0},
        {KeyDown, 2, 0, -1}, {65, 0, 0, 0}, {36, ShiftStateCtrl, 0, 0},
    };
    // Points of earlier rows stay selected and are nudged again; only the new one is checked.
    for (const Row& r : rows) {
        elem* p = point(10, 10);
        select({p});
        nudgeSelection(r.key, r.shift);
        EXPECT_AT(p, 10 + r.dx, 10 + r.dy);
    }
}

// Nudging a dependent element moves the free points it is built on. c is reached through mid,
// through alsoOnD and by its own selection, yet moves 3, not 9.
TEST_F(ConstructionEdits, NudgingMovesEachFreePointOnceThroughWhatStandsOnIt) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* c = point(50, 50);
    elem* d = point(60, 50);
    elem* untouched = point(100, 100);
    elem* segment = make(KindSegmento, a, b);
    elem* mid = make(KindPuntoMedio, c, d);
    elem* alsoOnD = make(KindSegmento, c, d);
    recompute();
    select({segment, mid, alsoOnD, c});  // c selected itself and an ancestor of two selected elements
    nudgeSelection(KeyUp, ShiftStateCtrl);
    EXPECT_AT(a, 0, 3);
    EXPECT_AT(b, 10, 3);
    EXPECT_AT(c, 50, 53);
    EXPECT_AT(d, 60, 53);
    EXPECT_AT(untouched, 100, 100);
    recompute();
    EXPECT_AT(mid, 55, 53);
}

TEST_F(ConstructionEdits, APointOnAnElementSlidesAlongItsCarrier) {
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(50, 0));
    elem* onCircle = pointOn(circle, 0);
    elem* onSegment = pointOn(make(KindSegmento, point(0, 0), point(100, 0)), 0.5);
    recompute();
    select({onCircle, onSegment});
    nudgeSelection(KeyUp, ShiftStateCtrl);
    recompute();
    // y2 is the angle on the circle. The point at (50, 0) is pushed to (50, 3), and the direction
    // of that spot from the centre becomes the new angle.
    EXPECT_NEAR(onCircle->y2, std::atan2(3, 50), 1e-12);
    EXPECT_NEAR(dist(onCircle, 0, 0), 50, 1e-9);  // still on the circle
    EXPECT_AT(onSegment, 50, 0);                  // pushed across the segment: it stays
    // Both points are still selected. On a segment 100 long, one unit right takes the fraction
    // from 0.5 to 0.51.
    nudgeSelection(KeyRight, 0);
    recompute();
    EXPECT_AT(onSegment, 51, 0);
}

TEST_F(ConstructionEdits, BoxesMoveUnlessTheyFollowTheirElement) {
    elem* p = point(0, 0);
    elem* axes = make(KindEjesCoordenadas, point(-500, -500));
    elem* attached = make(KindCoordenadasPunto, p, axes);
    elem* q = point(200, 0);
    elem* detached = make(KindCoordenadasPunto, q, axes);
    detached->aux = BoxFree;
    elem* calc = number(1);
    elem* r = point(300, 0);
    elem* labelled = make(KindNombre, r);
    recompute();
    // Set after recomputing, so the boxes start from known places. There is no recomputation after
    // the nudge either, hence the attached box still reads 5 although its point has moved.
    for (elem* e : {attached, detached, calc}) e->x2 = 5, e->y2 = 5;
    select({attached, detached, calc, labelled});
    nudgeSelection(KeyRight, 0);
    EXPECT_AT(p, 1, 0);              // attached coordinates move their point
    EXPECT_EQ(attached->x2, 5);
    EXPECT_AT(q, 200, 0);            // detached ones move their box
    EXPECT_EQ(detached->x2, 6);
    EXPECT_EQ(calc->x2, 6);
    EXPECT_EQ(calc->y2, 5);
    EXPECT_AT(r, 301, 0);            // a label moves the point it names
}

}  // namespace
