// Hit tests of the geometric classes: the tolerance boundary of every class, axis-parallel
// distances, segment ends, conic and locus chords, tool gating and axis ticks.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/render/hit_test_support.h"

namespace {

class HitGeometryTest : public PickWorld {};

// One class at the boundary: `hit` lies just inside the tolerance, `miss` exactly on it or outside.
struct BoundaryCase {
    const char* name;
    std::function<elem*(HitGeometryTest&)> build;  // the candidate a hit must yield
    Point hit;
    Point miss;
};

TEST_F(HitGeometryTest, EveryClassIsHitJustInsideTheToleranceAndMissedOnIt) {
    const double in = 8.0 - 0.01;
    const std::vector<BoundaryCase> cases = {
        {"point", [](HitGeometryTest& t) { return t.point(100, 100); }, {100 + in, 100}, {108, 100}},
        {"line (vertical distance)",
         [](HitGeometryTest& t) { return t.line(t.point(0, 100), t.point(200, 100)); }, {50, 100 + in}, {50, 108}},
        {"ray", [](HitGeometryTest& t) { return t.ray(t.point(100, 100), t.point(200, 100)); }, {150, 100 + in},
         {150, 108}},
        {"ray behind its origin", [](HitGeometryTest& t) { return t.ray(t.point(100, 100), t.point(200, 100)); },
         {150, 101}, {90, 101}},
        {"segment", [](HitGeometryTest& t) { return t.segment(t.point(100, 100), t.point(200, 100)); },
         {150, 100 - in}, {150, 92}},
        {"vector", [](HitGeometryTest& t) { return t.through(KindVector, t.point(100, 100), t.point(200, 100)); },
         {150, 100 + in}, {150, 108}},
        {"circle", [](HitGeometryTest& t) { return t.circle(t.point(200, 150), t.point(250, 150)); },
         {250 + in, 150}, {258, 150}},
        {"circle of radius 3 (one pixel more)",
         [](HitGeometryTest& t) { return t.circle(t.point(200, 150), t.point(203, 150)); }, {203 + 8.99, 150},
         {212, 150}},
        {"arc", [](HitGeometryTest& t) { return t.arc(t.point(150, 100), t.point(100, 150), t.point(50, 100)); },
         {100, 150 + in}, {100, 158}},
        {"arc off its side", [](HitGeometryTest& t) { return t.arc(t.point(150, 100), t.point(100, 150), t.point(50, 100)); },
         {100, 151}, {100, 49}},
        {"angle mark",
         [](HitGeometryTest& t) { return t.angle(t.point(200, 100), t.point(100, 100), t.point(100, 200), 0.3); },
         {100 + (30 + in) / std::numbers::sqrt2, 100 + (30 + in) / std::numbers::sqrt2},
         {100 + 38.01 / std::numbers::sqrt2, 100 + 38.01 / std::numbers::sqrt2}},
        {"angle outside its sector",
         [](HitGeometryTest& t) { return t.angle(t.point(200, 100), t.point(100, 100), t.point(100, 200), 0.3); },
         {100 + 30 / std::numbers::sqrt2, 100 + 30 / std::numbers::sqrt2},
         {100 - 30 / std::numbers::sqrt2, 100 + 30 / std::numbers::sqrt2}},
        {"polygon", [](HitGeometryTest& t) { return t.polygon({t.point(100, 100), t.point(200, 100), t.point(150, 200)}); },
         {150, 100 - in}, {150, 92}},
        {"conic", [](HitGeometryTest& t) { return t.conic(1, circleSamples(50, 0, 2 * std::numbers::pi * 119 / 120)); },
         {50 + in, 0}, {58.01, 0}},  // the chords' feet carry rounding
        {"locus of a point",
         [](HitGeometryTest& t) { return t.locus(t.point(-50, -50), t.point(-60, -60), {{0, 0}, {100, 0}, {200, 0}}); },
         {50, in}, {50, 8}},
        {"axis line",
         [](HitGeometryTest& t) { return static_cast<elem*>(&t.axes(t.point(100, 100), 40)->xAxis); },
         {150, 100 + in}, {150, 108}},
    };
    setTool(ToolRecta);  // no tick picking, whole polygons, axis lines
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setTool(ToolRecta);
        elem* expected = c.build(*this);
        PickClassMask mask = everything();
        mask[ClassPunto] = expected->kind == KindPuntoLibre ? 1 : 0;  // defining points stay out of the way
        ASSERT_EQ(pick(mask, c.hit.x, c.hit.y), 1);
        EXPECT_EQ(hitList[0], expected);
        EXPECT_EQ(pick(mask, c.miss.x, c.miss.y), 0);
        EXPECT_EQ(hitList[0], nullptr);
    }
}

TEST_F(HitGeometryTest, TheToleranceIsInScreenPixels) {
    viewScale = 0.5;  // 16 world units make 8 pixels
    elem* p = point(100, 100);
    EXPECT_EQ(pick(everything(), 115.99, 100), 1);
    EXPECT_EQ(hitList[0], p);
    EXPECT_EQ(pick(everything(), 116, 100), 0);
    EXPECT_TRUE(isWithinPickTolerance(15.99));
    EXPECT_FALSE(isWithinPickTolerance(16.0));
}

TEST_F(HitGeometryTest, ASteepLineIsMeasuredHorizontally) {
    // 60 degrees through (100, 0): at y = 40 the line is at x = 100 + 40 / tan 60.
    const Point p{100, 0};
    const Point q{150, 50 * std::sqrt(3.0)};
    const Point x{100 + 40 / std::sqrt(3.0) + 5.001, 40};
    double d = 0;
    ASSERT_EQ(lineAxisDistance(d, x, p, q), 1);
    EXPECT_NEAR(d, 5.001, 1e-9);  // the perpendicular distance would be 4.33
    programOptions.pickTolerance = 5;
    EXPECT_FALSE(isWithinPickTolerance(d));
    programOptions.pickTolerance = 6;
    EXPECT_TRUE(isWithinPickTolerance(d));
    EXPECT_EQ(lineAxisDistance(d, x, p, Point{100.00005, 0}), 0);  // two points that coincide
}

TEST_F(HitGeometryTest, ASegmentIsHitTwoUnitsPastItsEndsAndNeverWhenDegenerate) {
    const Point a{100, 100};
    const Point b{200, 100};
    EXPECT_EQ(hitSegment(b, a, {201.9, 101}), 1);
    EXPECT_EQ(hitSegment(b, a, {202.1, 101}), 0);
    EXPECT_EQ(hitSegment(b, a, {98.1, 101}), 1);
    EXPECT_EQ(hitSegment(b, a, {97.9, 101}), 0);
    EXPECT_EQ(hitSegment(a, a, {100, 100}), 0);
}

TEST_F(HitGeometryTest, OnlyClosedConicsAreHitOnTheirClosingChord) {
    // A half circle: the chord from sample 119 back to sample 0 is the diameter.
    const std::vector<Point> half = circleSamples(50, 0, std::numbers::pi);
    double d = 0;
    int i = -1, j = -1;
    EXPECT_EQ(hitConic(conic(1, half), d, i, j, {0, 1}), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 119);
    EXPECT_EQ(hitConic(conic(2, half), d, i, j, {0, 1}), 0);  // a hyperbola is drawn open

    std::vector<Point> pair(ConicSampleCount);
    pair[0] = {0, 0};
    pair[1] = {100, 0};
    pair[2] = {0, 50};
    pair[3] = {100, 150};
    ConicElement* lines = conic(4, pair);
    ASSERT_EQ(hitConic(lines, d, i, j, {50, 3}), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    ASSERT_EQ(hitConic(lines, d, i, j, {50, 103}), 1);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 3);
    EXPECT_EQ(hitConic(lines, d, i, j, {50, 50}), 0);
}

TEST_F(HitGeometryTest, ALocusIsNotHitAcrossAJumpOrABreak) {
    elem* traced = point(-50, -50);
    elem* driver = point(-60, -60);
    CurveElement* c = locus(traced, driver, {{0, 0}, {10, 0}, {1200, 0}, {1210, 0}});
    double d = 0;
    int i = -1, j = -1;
    ASSERT_EQ(hitLocus(c, d, i, j, {5, 1}), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(hitLocus(c, d, i, j, {600, 1}), 0);  // the chord of 1190 units is not drawn
    EXPECT_EQ(hitLocus(c, d, i, j, {1205, 1}), 1);
    c->sampleColours[3] = MissingSample;  // a break ends the curve at sample 2
    EXPECT_EQ(hitLocus(c, d, i, j, {1205, 1}), 0);

    // A closed locus also joins its last sample to its first, unless they lie 999 apart.
    CurveElement* square = locus(traced, driver, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(hitLocus(square, d, i, j, {1, 50}), 0);
    square->mode = 1;
    ASSERT_EQ(hitLocus(square, d, i, j, {1, 50}), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 3);
}

// A locus of a polygon holds no copies: the driver is swept again and each copy is hit-tested.
TEST_F(HitGeometryTest, ALocusOfAPolygonIsHitWhereACopyLies) {
    elem* driver = allocateElem();
    driver->kind = KindPuntoEnElemento;
    driver->parent1 = segment(point(0, 0), point(100, 0));
    driver->y2 = 0.0;
    add(driver);
    recomputed(driver);
    // The side from the driver to (50, 200) is vertical only while the driver is at (50, 0).
    PolygonElement* triangle = polygon({driver, point(50, 200), point(300, 300)});
    CurveElement* copies = locus(triangle, driver, std::vector<Point>(11));
    double d = 0;
    int i = 0, j = 0;
    setTool(ToolSel);
    EXPECT_EQ(hitLocus(copies, d, i, j, {50, 100}), 1);
    EXPECT_EQ(driver->x, 0.0);  // the driver is back where it was
    EXPECT_EQ(hitLocus(copies, d, i, j, {400, 100}), 0);
    int side = 0;
    EXPECT_EQ(hitPolygonSide(triangle, side, {50, 100}), 0);  // the figure itself is elsewhere
    setTool(ToolRecta);
    EXPECT_EQ(hitLocus(copies, d, i, j, {50, 100}), 0);  // only with the locus tools
}

TEST_F(HitGeometryTest, LociOfFiguresAndGridDriversAreHitOnlyWithTheirTools) {
    elem* tracedLine = line(point(-90, -90), point(-80, -90));
    CurveElement* lines = locus(tracedLine, point(-60, -60), {{0, 0}, {0, 100}}, {{100, 0}, {100, 100}});
    elem* gridPoint = point(-70, -70, KindPuntoEnCuadricula);
    CurveElement* nodes = locus(point(-50, -50), gridPoint, {{0, 0}, {40, 0}, {80, 0}});
    struct Row {
        std::int32_t tool;
        int lineLocus;
        int gridLocus;
    };
    const Row rows[] = {
        {ToolSel, 1, 1}, {ToolLugarG, 1, 0}, {ToolTraza, 1, 1}, {ToolRecta, 0, 0}, {ToolMacroAplicar, 1, 1}, {ToolFont, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        setTool(r.tool);
        double d = 0;
        int i = 0, j = 0;
        EXPECT_EQ(hitLocus(lines, d, i, j, {300, 3}), r.lineLocus);
        EXPECT_EQ(hitLocus(nodes, d, i, j, {41, 1}), r.gridLocus);
        EXPECT_EQ(hitLocus(nodes, d, i, j, {20, 1}), 0);  // grid samples are separate points
    }
}

TEST_F(HitGeometryTest, AxisTicksArePickedOnTheAxisThatWasHit) {
    struct Row {
        const char* name;
        std::int32_t tool;
        std::int32_t tolerance;
        double unit;
        Point at;
        std::int32_t axis;
        std::int32_t tick;
        double value;
    };
    const Row rows[] = {
        {"near the origin the axis, not a tick", ToolSel, 8, 40, {103, 101}, 1, 0, 0},
        {"two units from the first tick", ToolSel, 8, 40, {142, 101}, 1, 1, 1},
        {"between ticks", ToolSel, 8, 40, {160, 101}, 1, 0, 0},
        {"a tick left of the origin", ToolSel, 8, 40, {58, 101}, 1, 1, -1},
        {"ticks only with the move tool", ToolRecta, 8, 40, {142, 101}, 1, 0, 0},
        {"a tick of the y axis", ToolSel, 8, 40, {101, 182}, 0, 1, 2},
        // 13 units beside the y axis, far up it: a tick of the y axis, never x tick 1.
        {"beside the y axis with a wide tolerance", ToolSel, 20, 24, {113, 200}, 0, 1, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setTool(r.tool);
        programOptions.pickTolerance = r.tolerance;
        AxesElement* a = axes(point(100, 100), r.unit);
        a->pickedTickValue = 0;
        int hit = 0;
        elem* line = hitAxes(a, hit, r.at);
        ASSERT_EQ(hit, 1);
        EXPECT_EQ(line, r.axis == 1 ? &a->xAxis : &a->yAxis);
        EXPECT_EQ(a->pickedAxis, r.axis);
        EXPECT_EQ(a->tickPicked, r.tick);
        if (r.tick) {
            EXPECT_DOUBLE_EQ(a->pickedTickValue, r.value);
        }
    }
}

// Ticks stand where the grid spacing puts them: 20 pixels per unit gives a tick every 2 units, so
// the place of unit 3 lies between ticks.
TEST_F(HitGeometryTest, TicksFollowTheGridSpacing) {
    AxesElement* a = axes(point(100, 100), 20);
    int hit = 0;
    hitAxes(a, hit, {160, 101});
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(a->tickPicked, 0);
    hitAxes(a, hit, {181, 101});
    EXPECT_EQ(a->tickPicked, 1);
    EXPECT_DOUBLE_EQ(a->pickedTickValue, 4);
    EXPECT_EQ(hitAxes(a, hit, {150, 150}), nullptr);
    EXPECT_EQ(hit, 0);
}

TEST_F(HitGeometryTest, UndefinedAndNonFiniteGeometryMisses) {
    const double nan = std::nan("");
    const double inf = INFINITY;
    EXPECT_EQ(hitSegment({nan, 0}, {0, 0}, {1, 1}), 0);
    EXPECT_EQ(hitSegment({inf, 0}, {0, 0}, {1, 1}), 0);
    EXPECT_EQ(hitCircle({nan, 0}, {0, 0}, {1, 1}), 0);
    double d = 0;
    EXPECT_EQ(lineAxisDistance(d, {1, 1}, {nan, 0}, {5, 5}), 0);
    elem* p = point(100, 100);
    p->defined = 0;  // undefined elements are never candidates
    EXPECT_EQ(pick(everything(), 100, 100), 0);
}

}  // namespace
