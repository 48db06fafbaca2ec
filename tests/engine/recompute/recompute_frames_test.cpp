// Recomputation of axes, grids, coordinates, equations, checks, labels and bitmaps, and of the kinds
// it leaves alone (tables, texts, buttons): what each stores, and when it is undefined.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/constructions/create_element.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

constexpr double Pi = std::numbers::pi;
// The superscript two, kept apart so that the expected equation texts can be put together from
// readable pieces.
const std::string Sq = "\u00B2";

// Writes the lowest byte first. With v = 54 and four bytes the result is 36 00 00 00 in
// hexadecimal. The caller must leave room for the given number of bytes, since the vector is not
// enlarged, and higher bytes of v that do not fit are dropped.
void putLittleEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file header as pictures are stored; only the sizes matter here.
std::vector<std::uint8_t> bmpHeader(std::int32_t w, std::int32_t h, std::uint32_t infoSize = 40) {
    // 54 bytes are the 14-byte file header plus the usual 40-byte info header. No pixels follow,
    // so both the file size and the pixel offset written below are 54.
    std::vector<std::uint8_t> b(54, 0);
    b[0] = 'B', b[1] = 'M';
    putLittleEndian(b, 2, 54, 4);
    putLittleEndian(b, 10, 54, 4);
    putLittleEndian(b, 14, infoSize, 4);
    // The info header's own size tells its layout: the old 12-byte form keeps width and height as
    // 16-bit numbers at 18 and 20, the longer one as 32-bit numbers at 18 and 22.
    if (infoSize == 12) {
        putLittleEndian(b, 18, static_cast<std::uint32_t>(w), 2);
        putLittleEndian(b, 20, static_cast<std::uint32_t>(h), 2);
    } else {
        putLittleEndian(b, 18, static_cast<std::uint32_t>(w), 4);
        // A negative height survives the cast as two's complement: -60 is stored as C4 FF FF FF,
        // which a reader taking it as signed gets back as -60.
        putLittleEndian(b, 22, static_cast<std::uint32_t>(h), 4);
    }
    return b;
}

// Builders for the elements these tests need. They are public because the check tables call them
// through a FrameKinds reference from inside derived test classes, where protected members could
// not be reached that way.
class FrameKinds : public ConstructionTest {
public:
    // The units say how many world units make one axis unit. They are set after creation, so they
    // take effect in the values of dependents at the next recomputation.
    AxesElement* axesAt(double x, double y, double xUnit = 40, double yUnit = 40) {
        auto* a = static_cast<AxesElement*>(make(KindEjesCoordenadas, point(x, y)));
        a->xUnit = xUnit;
        a->yUnit = yUnit;
        return a;
    }
    // The end points are new free points that the caller does not receive; a test that moves them
    // goes through parent1 and parent2 of the result.
    elem* segment(double x1, double y1, double x2, double y2) { return make(KindSegmento, point(x1, y1), point(x2, y2)); }
    elem* line(double x1, double y1, double x2, double y2) { return make(KindRectaPor2Puntos, point(x1, y1), point(x2, y2)); }
    // The second point lies at angle 0, directly to the right of the centre, so the radius is
    // exactly r.
    elem* circle(double cx, double cy, double r) { return make(KindCircunferenciaCentroPunto, point(cx, cy), point(cx + r, cy)); }
    CoordinatesElement* coordinates(elem* p, elem* axes) {
        return static_cast<CoordinatesElement*>(make(KindCoordenadasPunto, p, axes));
    }
    // The five points travel through the shared creationContext rather than as arguments of make.
    // The list is therefore filled just before the call and emptied right after it, so the points
    // are not left there for the next element.
    ConicElement* conicThrough(std::initializer_list<elem*> points) {
        creationContext.pointList.assign(points);
        auto* c = static_cast<ConicElement*>(make(KindConica5Puntos));
        creationContext.pointList.clear();
        return c;
    }
    // The picture also travels through creationContext, and is removed after the call for the same
    // reason. A null anchor gives a picture that stands free.
    elem* bitmap(elem* anchor, const std::vector<std::uint8_t>& picture) {
        creationContext.pastedImage = picture;
        elem* b = make(KindBitmap, anchor);
        creationContext.pastedImage.clear();
        return b;
    }
};

// ---- Axes and what stands on them -----------------------------------------------------------------

TEST_F(FrameKinds, AnUndefinedOriginTakesEverythingOnTheAxesAwayAndBack) {
    Vanishing v = vanishingPoint(40, 40);
    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, v.point));
    elem* grid = make(KindCuadricula, axes);
    auto* coords = coordinates(point(80, 80), axes);
    elem* lineEquation = make(KindEcuacionRecta, line(0, 0, 10, 20), axes);
    elem* circleEquation = make(KindEcuacionCircunferencia, circle(0, 0, 40), axes);
    elem* byCoordinates = make(KindPuntoCoordenadas, number(1), number(2), axes);
    const std::vector<const elem*> onAxes = {axes, &axes->xAxis, &axes->yAxis, grid, coords, &coords->xPart,
                                             &coords->yPart, lineEquation, circleEquation, byCoordinates};
    // Defined, undefined, defined again: the third pass shows that nothing stays stuck once the
    // origin returns. The axis lines and the two coordinate parts are listed separately because
    // each carries its own defined flag.
    for (bool vanished : {false, true, false}) {
        setVanished(v, vanished);
        recompute();
        for (const elem* e : onAxes) EXPECT_EQ(e->defined, vanished ? 0 : 1) << "kind " << e->kind << ", vanished " << vanished;
    }
    // With the origin at (40, 40) and 40 world units to an axis unit, the coordinates (1, 2) give
    // 40 + 1 * 40 = 80 and 40 + 2 * 40 = 120.
    EXPECT_AT(byCoordinates, 80, 120);
    EXPECT_NEAR(axes->xAxis.x2, 50, 1e-12);  // the axis lines run 10 units from the origin
    EXPECT_NEAR(axes->yAxis.y2, 50, 1e-12);
}

TEST_F(FrameKinds, InAPolarDocumentTheYUnitFollowsTheXUnitOnEveryRecomputation) {
    AxesElement* axes = axesAt(0, 0, 40, 25);
    recompute();
    EXPECT_EQ(axes->yUnit, 25);
    doc->coordinateSystem = CoordinatesPolar;
    recompute();
    EXPECT_EQ(axes->yUnit, 40);
    // Both units change at once, and the 10 given to y is overwritten by 60: in a polar document
    // the x unit wins whatever y held before.
    axes->xUnit = 60;
    axes->yUnit = 10;
    recompute();
    EXPECT_EQ(axes->yUnit, 60);
}

TEST_F(FrameKinds, CoordinatesAreRectangularOrPolarByTheirModeAndTheDocument) {
    // The last two numbers, u and v, are the expected pair: x and y in a rectangular row, distance
    // and angle in a polar one. Both are read from the x field of the two coordinate parts.
    struct Row {
        std::string rule;
        double px, py;
        std::int32_t mode, system, angleUnit;
        double u, v;
    };
    const std::vector<Row> rows = {
        {"rectangular", 80, -40, ValueValid, CoordinatesRectangular, UnitRadians, 2, -1},
        {"polar at the origin", 0, 0, ValueUndefined, CoordinatesRectangular, UnitRadians, 0, 0},
        {"polar straight below, radians", 0, -80, ValueUndefined, CoordinatesRectangular, UnitRadians, 2, -Pi / 2},
        {"polar straight below, degrees", 0, -80, ValueUndefined, CoordinatesRectangular, UnitDegrees, 2, -90},
        {"polar straight below, grads", 0, -80, ValueUndefined, CoordinatesRectangular, UnitGrads, 2, -100},
        {"polar straight left is a half turn, not minus", -80, 0, ValueUndefined, CoordinatesRectangular, UnitRadians, 2, Pi},
        {"polar diagonal", 40, 40, ValueUndefined, CoordinatesRectangular, UnitDegrees, std::sqrt(2.0), 45},
        {"rectangular in a polar document", 80, -40, ValueValid, CoordinatesPolar, UnitRadians, 2, -1},
        {"another mode in a polar document is polar", 0, 80, 0, CoordinatesPolar, UnitDegrees, 2, 90},
        {"another mode in a rectangular document is rectangular", 0, 80, 0, CoordinatesRectangular, UnitDegrees, 0, 2},
    };
    // One set of axes at the world origin serves all rows, with 40 world units to an axis unit. So
    // the point (80, -40) reads (2, -1), and (0, -80) lies at distance 2 with an angle of -90
    // degrees, or -100 grads.
    AxesElement* axes = axesAt(0, 0);
    for (const Row& r : rows) {
        doc->coordinateSystem = r.system;
        doc->angleUnit = r.angleUnit;
        CoordinatesElement* c = coordinates(point(r.px, r.py), axes);
        // The mode is set after creation and before the recomputation. ValueValid forces
        // rectangular and ValueUndefined forces polar; with 0 the document's system decides, as
        // the last two rows show.
        c->mode = r.mode;
        recompute();
        EXPECT_NEAR(c->xPart.x, r.u, 1e-12) << r.rule;
        EXPECT_NEAR(c->yPart.x, r.v, 1e-12) << r.rule;
    }
}

// ---- Equations -----------------------------------------------------------------------------------------

TEST_F(FrameKinds, LineEquationsGiveSlopeAndInterceptOrTheXIntercept) {
    // The origin and units describe the axes, a and b are world points on the line, m and c are
    // the numbers expected in the equation's x and y. Mode 0 is a vertical line, which has no
    // slope, and there c is the place where it crosses the x axis.
    struct Row {
        std::string rule;
        double ox, oy, xUnit, yUnit;
        Point a, b;
        std::int32_t mode;
        double m, c;
        std::string text;
    };
    // For the row with unequal units, the world points (0, 40) and (40, 120) become (0, 2) and (1,
    // 6) in axis units of 40 and 20, hence slope 4 and intercept 2. For the vertical line left of
    // the offset origin, (20 - 100) / 40 gives -2.
    const std::vector<Row> rows = {
        {"vertical", 0, 0, 40, 40, {80, 0}, {80, 10}, 0, 123, 2, "x = 2.00"},
        {"vertical left of an offset origin", 100, 100, 40, 40, {20, 0}, {20, 10}, 0, 123, -2, "x = -2.00"},
        {"horizontal", 0, 0, 40, 40, {-10, 40}, {10, 40}, 1, 0, 1, "y = 1.00"},
        {"horizontal through the origin", 0, 0, 40, 40, {-10, 0}, {10, 0}, 1, 0, 0, "y = 0.00"},
        {"unequal units", 0, 0, 40, 20, {0, 40}, {40, 120}, 1, 4, 2, "y = 4.00x +2.00"},
        {"through the origin", 0, 0, 40, 40, {-40, -80}, {40, 80}, 1, 2, 0, "y = 2.00x "},
        {"negative intercept", 0, 0, 40, 40, {0, -40}, {40, 0}, 1, 1, -1, "y = 1.00x -1.00"},
        {"offset origin", 100, 100, 40, 40, {100, 140}, {140, 140}, 1, 0, 1, "y = 1.00"},
    };
    for (const Row& r : rows) {
        AxesElement* axes = axesAt(r.ox, r.oy, r.xUnit, r.yUnit);
        auto* eq = static_cast<ecuacion*>(make(KindEcuacionRecta, line(r.a.x, r.a.y, r.b.x, r.b.y), axes));
        // A marker that no slope in the table equals. The vertical rows expect to find 123 again,
        // since their recomputation leaves x alone; in the others it must be replaced by the
        // slope.
        eq->x = 123;
        recompute();
        EXPECT_EQ(eq->defined, 1) << r.rule;
        EXPECT_EQ(eq->mode, r.mode) << r.rule;
        EXPECT_NEAR(eq->x, r.m, 1e-12) << r.rule;
        EXPECT_NEAR(eq->y, r.c, 1e-12) << r.rule;
        EXPECT_EQ(eq->equationText, r.text) << r.rule;
    }
}

// The same circle is seen through two sets of axes. With 40 for both units the centre (40, -80)
// becomes (1, -2) and the radius 120 becomes 3. With a y unit of 20 the centre is (1, -4) and the
// radii are 3 and 6, so the text takes the form of an ellipse.
TEST_F(FrameKinds, CircleEquationsTakeTheEqualUnitsFormOnlyForEqualUnits) {
    elem* c = circle(40, -80, 120);
    auto* equal = static_cast<ecuacion*>(make(KindEcuacionCircunferencia, c, axesAt(0, 0, 40, 40)));
    auto* unequal = static_cast<ecuacion*>(make(KindEcuacionCircunferencia, c, axesAt(0, 0, 40, 20)));
    recompute();
    // Mode 1 marks the form for equal units. The x and y fields hold the two radii in axis units,
    // not the centre.
    EXPECT_EQ(equal->mode, 1);
    EXPECT_EQ(equal->x, 3);
    EXPECT_EQ(equal->y, 3);
    EXPECT_EQ(equal->equationText, "(x-1.00)" + Sq + "+(y+2.00)" + Sq + "=3.00" + Sq);
    EXPECT_EQ(unequal->mode, 0);
    EXPECT_EQ(unequal->x, 3);
    EXPECT_EQ(unequal->y, 6);
    EXPECT_EQ(unequal->equationText, "(x-1.00)" + Sq + "/3.00" + Sq + "+(y+4.00)" + Sq + "/6.00" + Sq + "=1");
}

// A y unit of 0 would be a divisor in both equations. The line and the circle themselves are
// sound, so only the axes can be the cause here.
TEST_F(FrameKinds, ZeroAxisUnitsMakeEquationsUndefinedInsteadOfInfinite) {
    AxesElement* axes = axesAt(0, 0, 40, 0);
    elem* lineEquation = make(KindEcuacionRecta, line(0, 0, 10, 20), axes);
    elem* circleEquation = make(KindEcuacionCircunferencia, circle(0, 0, 40), axes);
    recompute();
    EXPECT_EQ(lineEquation->defined, 0);
    EXPECT_EQ(circleEquation->defined, 0);
}

TEST_F(FrameKinds, AConicEquationIsTheConicRefittedInAxesUnits) {
    // All five points are 40 from the origin, as 24 and 32 give 576 + 1024 = 1600. Divided by the
    // axis unit of 40 they lie on the circle of radius 1.
    ConicElement* conic = conicThrough({point(40, 0), point(0, 40), point(-40, 0), point(0, -40), point(24, 32)});
    auto* eq = static_cast<ecuacion*>(make(KindEcuacionConica, conic, axesAt(0, 0)));
    elem* p = point(5, 5);
    // The same point five times does not determine a conic, so there is nothing from which an
    // equation could be formed.
    ConicElement* degenerate = conicThrough({p, p, p, p, p});
    auto* none = static_cast<ecuacion*>(make(KindEcuacionConica, degenerate, axesAt(0, 0)));
    recompute();
    EXPECT_EQ(eq->defined, 1);
    EXPECT_EQ(eq->equationText, "y" + Sq + " +x" + Sq + " -1.00 = 0");  // the unit circle
    EXPECT_EQ(none->defined, 0);
}

// ---- Checks ---------------------------------------------------------------------------------------------

struct CheckRow {
    // One row of the check tables. The element is built by a function, not stored ready-made,
    // because it needs the fixture of the running test; mode is the expected verdict, 1 when the
    // property holds and 0 when it does not.
    std::string rule;
    std::function<elem*(FrameKinds&)> build;
    std::int32_t mode;
};

TEST_F(FrameKinds, EachCheckTellsWhetherItsPropertyHolds) {
    const std::vector<CheckRow> rows = {
        {"a constructed parallel",
         [](FrameKinds& t) {
             // The checked segment is also the parent of the parallel, so the property holds by
             // construction and not through chosen numbers.
             elem* s = t.segment(0, 0, 30, 10);
             return t.make(KindComprobadorParalelismo, s, t.make(KindRectaParalela, s, t.point(5, 50)));
         }, 1},
        {"lines of slightly different slope",
         [](FrameKinds& t) { return t.make(KindComprobadorParalelismo, t.line(0, 0, 30, 10), t.line(0, 5, 30, 15.01)); }, 0},
        {"a constructed perpendicular",
         [](FrameKinds& t) {
             // As above, but with the perpendicular raised on the checked segment itself.
             elem* s = t.segment(0, 0, 30, 10);
             return t.make(KindComprobadorPerpendicularidad, s, t.make(KindRectaPerpendicular, s, t.point(5, 50)));
         }, 1},
        {"axis-parallel perpendiculars", [](FrameKinds& t) { return t.make(KindComprobadorPerpendicularidad, t.line(0, 0, 10, 0), t.segment(3, 3, 3, 9)); }, 1},
        {"not perpendicular", [](FrameKinds& t) { return t.make(KindComprobadorPerpendicularidad, t.line(0, 0, 10, 0), t.line(0, 0, 10, 10)); }, 0},
        {"equidistant", [](FrameKinds& t) { return t.make(KindComprobadorEquidistancia, t.point(0, 0), t.point(10, 0), t.point(0, 10)); }, 1},
        {"not equidistant", [](FrameKinds& t) { return t.make(KindComprobadorEquidistancia, t.point(0, 0), t.point(10, 0), t.point(0, 10.001)); }, 0},
        {"aligned", [](FrameKinds& t) { return t.make(KindComprobadorAlineacion, t.point(0, 0), t.point(5, 5), t.point(10, 10)); }, 1},
        {"not aligned", [](FrameKinds& t) { return t.make(KindComprobadorAlineacion, t.point(0, 0), t.point(5, 6), t.point(10, 10)); }, 0},
        {"two equal points are aligned", [](FrameKinds& t) { return t.make(KindComprobadorAlineacion, t.point(1, 1), t.point(1, 1), t.point(5, 7)); }, 1},
        {"the outer points equal", [](FrameKinds& t) { return t.make(KindComprobadorAlineacion, t.point(1, 1), t.point(4, 9), t.point(1, 1)); }, 1},
    };
    for (const CheckRow& r : rows) {
        // Elements of earlier rows stay in the document and are recomputed again, but only the
        // newest check is read.
        elem* check = r.build(*this);
        recompute();
        // A property that does not hold still leaves the check defined. Only the mode tells yes
        // from no, so the two must be tested apart.
        EXPECT_EQ(check->defined, 1) << r.rule;
        EXPECT_EQ(check->mode, r.mode) << r.rule;
    }
}

TEST_F(FrameKinds, MembershipIsTestedByTheClassOfTheElement) {
    auto member = [](double x, double y, std::function<elem*(FrameKinds&)> on) {
        // The returned function outlives this call, so the coordinates and the carrier's builder
        // are captured by value; references to the parameters would dangle by the time the row is
        // run.
        return [x, y, on](FrameKinds& t) { return t.make(KindComprobadorPertenencia, t.point(x, y), on(t)); };
    };
    auto lineXY = [](FrameKinds& t) { return t.line(0, 0, 10, 10); };
    auto ray = [](FrameKinds& t) { return t.make(KindSemirectaPor2Puntos, t.point(0, 0), t.point(10, 0)); };
    auto seg = [](FrameKinds& t) { return t.segment(0, 0, 10, 0); };
    auto circ = [](FrameKinds& t) { return t.circle(0, 0, 50); };
    // Goes from (50, 0) through (0, 50) to (-50, 0), the upper half of the circle of radius 50.
    // That is why (30, 40) belongs to it and (0, -50), on the same circle, does not.
    auto upperArc = [](FrameKinds& t) { return t.make(KindArco3Puntos, t.point(50, 0), t.point(0, 50), t.point(-50, 0)); };
    auto conic = [](FrameKinds& t) {
        ConicElement* c = t.conicThrough({t.point(100, 0), t.point(0, 100), t.point(-100, 0), t.point(0, -100), t.point(60, 80)});
        // These numbers stand for x² + y² - 10000 = 0. The point (60, 80) gives exactly 0, y =
        // 80.000001 leaves about 0.00016, and y = 80.01 leaves about 1.6, which explains the three
        // conic rows below.
        const double circle[6] = {1, 0, 1, 0, 0, -10000};
        std::copy(std::begin(circle), std::end(circle), c->coefficients);
        return static_cast<elem*>(c);
    };
    const std::vector<CheckRow> rows = {
        {"on a line", member(5, 5, lineXY), 1},
        {"off a line", member(5, 5.001, lineXY), 0},
        {"on a ray", member(5, 0, ray), 1},
        {"on a ray's origin", member(0, 0, ray), 1},
        {"behind a ray's origin", member(-5, 0, ray), 0},
        {"inside a segment", member(5, 0, seg), 1},
        {"a segment's end", member(10, 0, seg), 1},
        {"on a segment's extension", member(15, 0, seg), 0},
        {"on a vector", member(0, 2, [](FrameKinds& t) { return t.make(KindVector, t.point(0, 0), t.point(0, 4)); }), 1},
        {"on a circle", member(30, 40, circ), 1},
        {"off a circle", member(30, 41, circ), 0},
        {"on an arc", member(30, 40, upperArc), 1},
        {"on an arc's circle, off the arc", member(0, -50, upperArc), 0},
        {"on a conic", member(60, 80, conic), 1},
        {"within the conic's tolerance", member(60, 80.000001, conic), 1},
        {"off a conic", member(60, 80.01, conic), 0},
    };
    for (const CheckRow& r : rows) {
        elem* check = r.build(*this);
        recompute();
        EXPECT_EQ(check->defined, 1) << r.rule;
        EXPECT_EQ(check->mode, r.mode) << r.rule;
    }
    // A class without a membership rule leaves the result as it was.
    elem* onPolygon = make(KindComprobadorPertenencia, point(0, 0), polygon({point(0, 0), point(10, 0), point(0, 10)}));
    // A value that neither verdict produces, so finding it afterwards shows that the check wrote
    // nothing.
    onPolygon->mode = 7;
    recompute();
    EXPECT_EQ(onPolygon->defined, 1);
    EXPECT_EQ(onPolygon->mode, 7);
}

TEST_F(FrameKinds, AChecksUndefinedParentMakesItUndefined) {
    // The point at the origin satisfies both properties, being in line with (5, 5) and (10, 10)
    // and inside the segment. The first pass confirms this, so the second differs only in the
    // vanished parent.
    Vanishing v = vanishingPoint(0, 0);
    elem* aligned = make(KindComprobadorAlineacion, v.point, point(5, 5), point(10, 10));
    elem* member = make(KindComprobadorPertenencia, v.point, segment(-5, 0, 5, 0));
    recompute();
    EXPECT_EQ(aligned->mode, 1);
    EXPECT_EQ(member->mode, 1);
    setVanished(v, true);
    recompute();
    EXPECT_EQ(aligned->defined, 0);
    EXPECT_EQ(member->defined, 0);
}

// ---- Labels ----------------------------------------------------------------------------------------------

TEST_F(FrameKinds, ALabelFollowsTheElementItNames) {
    elem* p = point(10, 20);
    auto* pointLabel = static_cast<nombre*>(make(KindNombre, p));  // offsets 4 and 4
    elem* l = line(0, 0, 30, 40);
    auto* lineLabel = static_cast<nombre*>(make(KindNombre, l));
    elem* s = segment(0, 0, 100, 0);
    auto* segmentLabel = static_cast<nombre*>(make(KindNombre, s));  // halfway
    elem* c = circle(0, 0, 50);
    auto* circleLabel = static_cast<nombre*>(make(KindNombre, c));
    recompute();
    // For a line the label's y2 is a distance along it. The direction (30, 40) has length 50, so
    // 10 units lead to (6, 8), to which the offsets 1 and 2 are then applied as +1 and -2.
    lineLabel->y2 = 10;
    lineLabel->labelOffsetX = 1, lineLabel->labelOffsetY = 2;
    // For a circle y2 is an angle: a quarter turn on radius 50 gives (0, 50), the offsets being
    // left as they were created.
    circleLabel->y2 = Pi / 2;
    p->x = 100, p->y = 200;
    // Moving the far end to (50, 50) puts the halfway point at (25, 25), so the label must follow
    // the parent point through the segment.
    s->parent2->x = 50, s->parent2->y = 50;
    recompute();
    EXPECT_EQ(pointLabel->labelX, 104);
    EXPECT_EQ(pointLabel->labelY, 196);  // the y offset is taken off: world y grows upward
    EXPECT_NEAR(lineLabel->labelX, 6 + 1, 1e-12);
    EXPECT_NEAR(lineLabel->labelY, 8 - 2, 1e-12);
    EXPECT_NEAR(segmentLabel->labelX, 25, 1e-12);
    EXPECT_NEAR(segmentLabel->labelY, 25, 1e-12);
    EXPECT_NEAR(circleLabel->labelX, 0, 1e-9);
    EXPECT_NEAR(circleLabel->labelY, 50, 1e-9);
}

TEST_F(FrameKinds, AnAngleLabelSitsOnTheMarkAndCrossesToTheReflexSide) {
    // Both arms are 100 long, so the mark has radius 13. Its middle lies at 45 degrees to the axes
    // in all three stages, so both coordinates have the size d, about 9.19, and only their signs
    // change.
    const double d = 13 * std::sqrt(0.5);  // the mark's radius: 0.13 of the shorter arm
    elem* b = point(0, 100);
    elem* angle = make(KindAngulo, point(100, 0), point(0, 0), b);
    auto* label = static_cast<nombre*>(make(KindNombre, angle));
    recompute();
    // The label's x and y hold the place on the mark itself, while labelX and labelY add the
    // offsets of 4, the y one being subtracted.
    EXPECT_NEAR(label->x, d, 1e-9);
    EXPECT_NEAR(label->y, d, 1e-9);
    EXPECT_NEAR(label->labelX, d + 4, 1e-9);
    EXPECT_NEAR(label->labelY, d - 4, 1e-9);
    b->y = -100;  // 270 degrees counter-clockwise
    recompute();
    EXPECT_NEAR(label->x, d, 1e-9);  // unsigned: the short side
    EXPECT_NEAR(label->y, -d, 1e-9);
    // The arms are unchanged; only this marker in y2 switches the angle from unsigned to oriented.
    // The middle of the 270-degree turn is at 135 degrees, hence (-d, d), opposite the previous
    // place.
    angle->y2 = MissingSample;        // oriented: the reflex side
    recompute();
    EXPECT_NEAR(label->x, -d, 1e-9);
    EXPECT_NEAR(label->y, d, 1e-9);
}

TEST_F(FrameKinds, AHiddenLabelOfALocusKeepsItsPlaceUntilShown) {
    // Stands in for the curve engine's tracing, so the test needs no real locus geometry. It puts
    // the parameter into x as 10 * t, which lets the label's parameter be read straight from its
    // position.
    curveEngineHooks.evaluateTracedAt = [](CurveElement*, Point& out, double t) -> std::int32_t {
        out = {10 * t, 5};
        return 1;
    };
    elem* driver = pointOn(segment(0, 0, 100, 0), 0.5);
    elem* traced = make(KindPuntoMedio, driver, point(0, 10));
    elem* locus = make(KindLugarGeometrico, traced, driver);
    auto* label = static_cast<nombre*>(make(KindNombre, locus));
    recompute();
    ASSERT_EQ(locus->defined, 1);
    label->y2 = 3;
    label->labelOffsetX = label->labelOffsetY = 0;
    label->mode = 0;
    // A place the stub cannot give, since its y is 5 throughout. If the hidden label were placed,
    // both coordinates would change.
    label->labelX = label->labelY = -7;
    recompute();
    EXPECT_EQ(label->defined, 1);
    EXPECT_EQ(label->labelX, -7);
    EXPECT_EQ(label->labelY, -7);
    // Showing the label is enough to place it at the next recomputation: the parameter 3 gives
    // (30, 5), and with zero offsets that is the label's own position.
    label->mode = 1;
    recompute();
    EXPECT_EQ(label->labelX, 30);
    EXPECT_EQ(label->labelY, 5);
}

TEST_F(FrameKinds, ALabelOfAnUndefinedOrMissingElementIsUndefinedAndStaysPut) {
    Vanishing v = vanishingPoint(0, 0);
    auto* label = static_cast<nombre*>(make(KindNombre, v.point));
    recompute();
    // The position is taken after the first recomputation, while the point is still defined, and
    // is the one that must survive.
    const double x = label->labelX, y = label->labelY;
    setVanished(v, true);
    v.point->x = 500;  // what an undefined element holds must not move its label
    recompute();
    EXPECT_EQ(label->defined, 0);
    EXPECT_EQ(label->labelX, x);
    EXPECT_EQ(label->labelY, y);
    label->parent1 = nullptr;  // its element deleted on its own
    // The point is brought back so that the missing parent alone can make the label undefined.
    setVanished(v, false);
    recompute();
    EXPECT_EQ(label->defined, 0);
}

// ---- Bitmaps ----------------------------------------------------------------------------------------------

TEST_F(FrameKinds, APictureAnchoredToAPointSitsByItsAnchorMode) {
    // The expected x and y are the picture's upper left corner for each anchor mode. Modes 1 to 9
    // run row by row through a three by three grid: x goes 0, -50, -100 along a row and y goes 0,
    // 30, 60 from row to row. Mode 5 gives (-50, 30), so a picture of 100 by 60 has its centre on
    // the anchor.
    struct Row {
        std::int32_t mode;
        double x, y;
    };
    const std::vector<Row> rows = {
        {0, 7, 8},      {1, 0, 0},     {2, -50, 0},    {3, -100, 0},   {4, 0, 30}, {5, -50, 30},
        {6, -100, 30},  {7, 0, 60},    {8, -50, 60},   {9, -100, 60},  {12, 7, 8},
    };
    const auto picture = bmpHeader(100, 60);
    elem* p = point(0, 0);
    for (const Row& r : rows) {
        elem* b = bitmap(p, picture);
        b->mode = r.mode;
        // Modes 0 and 12 place nothing, so these two numbers must come back; in the other rows
        // they are replaced.
        b->x = 7, b->y = 8;
        recompute();
        EXPECT_EQ(b->defined, 1) << r.mode;
        EXPECT_EQ(b->x, r.x) << r.mode;
        EXPECT_EQ(b->y, r.y) << r.mode;
        // The opposite corner follows from the picture's size in all modes. It lies below, at y -
        // 60, because world y grows upward.
        EXPECT_EQ(b->x2, r.x + 100) << r.mode;
        EXPECT_EQ(b->y2, r.y - 60) << r.mode;
    }
}

TEST_F(FrameKinds, PicturesAreFreeStretchedOrUndefinedByTheirAnchor) {
    elem* free = bitmap(nullptr, bmpHeader(100, -60));  // a top-down picture is as high
    free->x = 5, free->y = 5;
    // Has the short 12-byte info header, so the size must be read from the 16-bit fields to come
    // out as 30 by 20.
    elem* core = bitmap(nullptr, bmpHeader(30, 20, 12));
    // With no picture data the size counts as zero, so both corners fall together and the element
    // keeps a defined position.
    elem* empty = bitmap(nullptr, {});
    elem* s = segment(10, 10, 200, -50);
    elem* stretched = bitmap(s, bmpHeader(100, 60));
    elem* onCircle = bitmap(circle(0, 0, 10), bmpHeader(100, 60));  // an anchor of no use
    // A circle offers no place to attach to, so the picture behaves like a free one: from (1, 2)
    // its corner is at (101, -58).
    onCircle->x = 1, onCircle->y = 2;
    Vanishing v = vanishingPoint(0, 0);
    elem* onVanishing = bitmap(v.point, bmpHeader(100, 60));
    recompute();
    EXPECT_EQ(free->x2, 105);
    EXPECT_EQ(free->y2, -55);
    EXPECT_EQ(core->x2 - core->x, 30);
    EXPECT_EQ(core->y - core->y2, 20);
    EXPECT_EQ(empty->x2, empty->x);
    EXPECT_EQ(empty->y2, empty->y);
    // On a segment the two ends become the corners and the picture's own 100 by 60 has no
    // influence.
    EXPECT_EQ(stretched->defined, 1);
    EXPECT_EQ(stretched->x, 10);
    EXPECT_EQ(stretched->y, 10);
    EXPECT_EQ(stretched->x2, 200);
    EXPECT_EQ(stretched->y2, -50);
    EXPECT_EQ(onCircle->defined, 1);
    EXPECT_EQ(onCircle->x2, 101);
    EXPECT_EQ(onCircle->y2, -58);
    EXPECT_EQ(onVanishing->defined, 1);
    setVanished(v, true);
    recompute();
    EXPECT_EQ(onVanishing->defined, 0);
    // The stretched picture must take the new end at the next recomputation instead of the corner
    // it got first.
    s->parent1->x = 20;
    recompute();
    EXPECT_EQ(stretched->x, 20);
}

// ---- Left alone ------------------------------------------------------------------------------------------

TEST_F(FrameKinds, TablesStoreRowsOnlyWhenAsked) {
    elem* n = number(2);
    // The table takes its columns from the point list. There is only one here, so the index in
    // tableValues equals the row number in the checks below.
    creationContext.pointList = {n};
    auto* table = static_cast<TableElement*>(make(KindTabla));
    creationContext.pointList.clear();
    recompute();
    ASSERT_EQ(table->rowCount, 1);
    EXPECT_EQ(table->tableValues[0], 2);
    n->x = 5;
    recompute();
    // The table already holds one row after creation. It keeps the old 2 although the number is
    // now 5, and hasTableRowChanged reports that difference.
    EXPECT_EQ(table->tableValues[0], 2);  // recomputation leaves the stored rows
    EXPECT_EQ(hasTableRowChanged(table), 1);
    storeTableRow(table, 1);
    // Storing a row does not replace this step: the test raises the count itself, so that the row
    // just written is the last one and the comparison with the current value finds no change.
    table->rowCount = 2;
    EXPECT_EQ(table->tableValues[1], 5);
    EXPECT_EQ(hasTableRowChanged(table), 0);
    n->mode = ValueUndefined;
    storeTableRow(table, 2);
    // An undefined number is stored as infinity, which keeps its cell in the row and cannot be
    // mistaken for a measured value.
    EXPECT_TRUE(std::isinf(table->tableValues[2]));
}

TEST_F(FrameKinds, TextsAndButtonsKeepWhatTheyHold) {
    elem* target = point(1, 1);
    creationContext.pointList = {target};
    elem* button = make(KindBotonOcultarVer);
    creationContext.pointList.clear();
    auto* text = static_cast<TextElement*>(make(KindTexto));
    text->x = 3, text->y = 4, text->x2 = 30, text->y2 = -4;
    button->x2 = 9, button->y2 = 9;
    // The values set at creation are remembered instead of written out, so the test demands only
    // that recomputation leaves them as they are.
    const std::int32_t aux = button->aux, mode = button->mode, defined = button->defined;
    recompute();
    EXPECT_EQ(text->x, 3);
    EXPECT_EQ(text->y2, -4);
    EXPECT_EQ(button->x2, 9);
    EXPECT_EQ(button->aux, aux);
    EXPECT_EQ(button->mode, mode);
    EXPECT_EQ(button->defined, defined);
}

}  // namespace
