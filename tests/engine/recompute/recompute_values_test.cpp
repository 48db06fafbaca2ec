// Measurements, slopes, proportions, calculations and functions: their values in the document's
// units, when they are undefined, and when their value is only "not computable" (`mode` -100).
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/element_list.h"
#include "engine/expr/expr_compiler.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Builders on top of the base fixture, public so the row lambdas can call them through a
// `ValueKinds&`. They only create elements; a test reads values after running a pass.
class ValueKinds : public ConstructionTest {
public:
    // Writes to the document only. Elements already built keep their old numbers until the next
    // pass, which reads the new units.
    void units(std::int32_t ppu, std::int32_t length, std::int32_t angle) {
        doc->pixelsPerUnit = ppu;
        doc->lengthUnit = length;
        doc->angleUnit = angle;
    }
    // A calculation (or, with another function type, a function element) over the given numbers,
    // lettered A, B, C... in order, and offered function elements F1, F2...
    funcion* calculation(const std::string& text, const ElementPtrList& operands, const ElementPtrList& functions = {},
                         std::int32_t type = FunctionCalculation) {
        // The alphabet leaves out R, W, X and Y; `x` is the variable in a function such as
        // "a*x+1", so it can't name an operand. There are 22 letters, and `substr` stops there, so
        // a 23rd operand would get no letter. The position in `operands` decides the letter: the
        // third operand is C.
        const std::string letters = std::string("ABCDEFGHIJKLMNOPQSTUVZ").substr(0, operands.size());
        CompiledExpression compiled;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper must
        // return an element. After a failed compilation it therefore goes on with whatever
        // `compiled` holds, and the text printed here tells which expression it was.
        EXPECT_EQ(compileExpressionText(text, letters, static_cast<std::int32_t>(functions.size()), type, compiled), 1)
            << text;
        // The request has no room for operands, text or codes, so they travel through the creation
        // context and must be in place before `make`.
        creationContext.calcOperands = operands;
        creationContext.calcFunctions = functions;
        creationContext.calcExpressionText = text;
        creationContext.calcPostfixCodes = compiled.postfixCodes;
        creationContext.currentFunctionType = type;
        // The cast is unchecked: it relies on both kinds being created as `funcion`.
        auto* f = static_cast<funcion*>(make(type == FunctionCalculation ? KindCalculo : KindFuncion));
        // Clears the operands, codes and function type together, so the next element a row builds
        // doesn't start from this calculation's context.
        creationContext = CreationContext{};
        return f;
    }
    // C++ doesn't fix the order in which the two arguments are evaluated, so either end point may
    // be created first. Don't let a test depend on their order in the document.
    elem* segment(double x1, double y1, double x2, double y2) {
        return make(KindSegmento, point(x1, y1), point(x2, y2));
    }
    // The middle point chooses between the two arcs that join the ends. From (40, 0) to (0, 40), a
    // middle at 45 degrees gives the quarter, and one at (0, -40) gives the three quarters.
    elem* arc(Point a, Point m, Point b) { return make(KindArco3Puntos, point(a.x, a.y), point(m.x, m.y), point(b.x, b.y)); }
    // The arms are `a` and `b`, the vertex is `v`. With arms (40, 0) and (0, -40) at the origin,
    // the unsigned value is a quarter turn and the oriented one three quarters.
    elem* angleValue(Point a, Point v, Point b, bool oriented) {
        elem* e = make(KindAnguloValor, point(a.x, a.y), point(v.x, v.y), point(b.x, b.y));
        // The orientation is carried by `y` of the value element: the `MissingSample` mark asks
        // for the oriented angle. It is set after creation, so `x` follows it only from the next
        // pass on.
        if (oriented) e->y = MissingSample;
        return e;
    }
};

// ---- Measurements in every unit system ------------------------------------------------------------

enum class Dimension { Length, Area, Angle };

struct MeasureRow {
    std::string kind;
    // A recipe and not an element, so that every unit system gets freshly built elements from the
    // same row.
    std::function<elem*(ValueKinds&)> build;
    Dimension dimension;
    double world;  // world units, square world units or radians
    std::int32_t measureKind;
};

// The factors are written out, not derived, so that a wrong conversion cannot pass by agreeing with
// itself: length = world / ppu * f, area = world / ppu² * f², angle in the document's unit.
struct UnitSystem {
    // The key of the row, set on the document; the three factors after it are what one world unit,
    // one square world unit and one radian must become. At 40 pixels per unit in mm, a length is
    // 10 / 40 = 0.25 and an area 0.25² = 0.0625.
    std::int32_t ppu, lengthUnit, angleUnit;
    double length, area, angle;
};

TEST_F(ValueKinds, EachMeasurementGivesItsValueInTheDocumentsUnits) {
    // About 28.28: puts the point (r45, r45) on the circle of radius 40 around the origin, halfway
    // along the quarter arc.
    const double r45 = 40.0 * std::sqrt(0.5);
    // The inputs are picked so that a near miss shows. The point (130, 40) is about 64 from the
    // segment's nearest end (80, 0) but 40 from its line. The arm (-40, -40) stands at 5π/4, which
    // the short way turns into 3π/4. The clockwise triangle would come out at -2400 if the sign of
    // the sum were kept.
    const std::vector<MeasureRow> rows = {
        {"distance point to point", [](ValueKinds& t) { return t.make(KindDistanciaPuntoPunto, t.point(10, 10), t.point(58, 74)); },
         Dimension::Length, 80, MeasureLength},
        {"distance point to line (the whole line, beyond the segment)",
         [](ValueKinds& t) { return t.make(KindDistanciaPuntoRecta, t.point(130, 40), t.segment(0, 0, 80, 0)); },
         Dimension::Length, 40, MeasureLength},
        {"distance from a point of the line",
         [](ValueKinds& t) { return t.make(KindDistanciaPuntoRecta, t.point(40, 40), t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(10, 10))); },
         Dimension::Length, 0, MeasureLength},
        {"length of a segment", [](ValueKinds& t) { return t.make(KindLongitudSegmento, t.segment(0, 0, 60, 80)); },
         Dimension::Length, 100, MeasureLength},
        {"length of a vector", [](ValueKinds& t) { return t.make(KindLongitudSegmento, t.make(KindVector, t.point(0, 0), t.point(0, -30))); },
         Dimension::Length, 30, MeasureLength},
        {"length of a circle",
         [](ValueKinds& t) { return t.make(KindLongitudCircunferencia, t.make(KindCircunferenciaCentroPunto, t.point(5, 5), t.point(45, 5))); },
         Dimension::Length, 2 * Pi * 40, MeasureLength},
        {"length of a quarter arc",
         [r45](ValueKinds& t) { return t.make(KindLongitudArco, t.arc({40, 0}, {r45, r45}, {0, 40})); },
         Dimension::Length, Pi / 2 * 40, MeasureLength},
        {"length of a three-quarter arc",
         [](ValueKinds& t) { return t.make(KindLongitudArco, t.arc({40, 0}, {0, -40}, {0, 40})); },
         Dimension::Length, 3 * Pi / 2 * 40, MeasureLength},
        {"perimeter of a triangle",
         [](ValueKinds& t) { return t.make(KindPerimetroPoligono, t.polygon({t.point(0, 0), t.point(80, 0), t.point(0, 60)})); },
         Dimension::Length, 240, MeasureLength},
        {"area of a circle",
         [](ValueKinds& t) { return t.make(KindAreaCircunferencia, t.make(KindCircunferenciaCentroPunto, t.point(0, 0), t.point(0, 40))); },
         Dimension::Area, Pi * 1600, MeasureArea},
        {"area of a square",
         [](ValueKinds& t) { return t.make(KindAreaPoligono, t.polygon({t.point(0, 0), t.point(80, 0), t.point(80, 80), t.point(0, 80)})); },
         Dimension::Area, 6400, MeasureArea},
        {"area of a clockwise triangle is positive",
         [](ValueKinds& t) { return t.make(KindAreaPoligono, t.polygon({t.point(0, 0), t.point(0, 60), t.point(80, 0)})); },
         Dimension::Area, 2400, MeasureArea},
        {"unsigned angle", [](ValueKinds& t) { return t.angleValue({40, 0}, {0, 0}, {0, -40}, false); },
         Dimension::Angle, Pi / 2, MeasureAngle},
        {"unsigned angle beyond a half turn is measured the short way",
         [](ValueKinds& t) { return t.angleValue({40, 0}, {0, 0}, {-40, -40}, false); }, Dimension::Angle, 3 * Pi / 4, MeasureAngle},
        {"oriented angle", [](ValueKinds& t) { return t.angleValue({40, 0}, {0, 0}, {0, -40}, true); },
         Dimension::Angle, 3 * Pi / 2, MeasureAngle},
        {"oriented angle away from the origin",
         [](ValueKinds& t) { return t.angleValue({20, 10}, {10, 10}, {10, 30}, true); }, Dimension::Angle, Pi / 2, MeasureAngle},
    };
    // Each length unit appears at both scales, since the scale and the unit multiply. The angle
    // units are only spread over the rows, because an angle has no scale to combine with.
    const std::vector<UnitSystem> systems = {
        {40, UnitCm, UnitRadians, 0.025, 0.000625, 1.0},
        {40, UnitMm, UnitDegrees, 0.25, 0.0625, 57.29577951308232},
        {40, UnitM, UnitGrads, 0.00025, 6.25e-8, 63.66197723675813},
        {40, UnitKm, UnitRadians, 2.5e-7, 6.25e-14, 1.0},
        {1, UnitCm, UnitGrads, 1.0, 1.0, 63.66197723675813},
        {1, UnitMm, UnitRadians, 10.0, 100.0, 1.0},
        {1, UnitM, UnitDegrees, 0.01, 0.0001, 57.29577951308232},
        {1, UnitKm, UnitDegrees, 1e-5, 1e-10, 57.29577951308232},
    };
    // The document is the same for all eight systems, so elements of earlier rounds are still
    // around; only those in `built` are compared.
    for (const UnitSystem& s : systems) {
        units(s.ppu, s.lengthUnit, s.angleUnit);
        std::vector<elem*> built;
        // Everything is built before one single pass, so the measurements are also computed side
        // by side and not each in a document of its own.
        for (const MeasureRow& row : rows) built.push_back(row.build(*this));
        recompute();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MeasureRow& row = rows[i];
            const elem* e = built[i];
            const double factor = row.dimension == Dimension::Length ? s.length
                                  : row.dimension == Dimension::Area ? s.area : s.angle;
            // For example, the 80 of the first row becomes 80 * 0.025 = 2 in cm at 40 pixels per
            // unit, and 80 * 10 = 800 in mm at 1.
            const double expected = row.world * factor;
            SCOPED_TRACE(row.kind + ", " + std::to_string(s.ppu) + " pixels per unit, length unit " +
                         std::to_string(s.lengthUnit) + ", angle unit " + std::to_string(s.angleUnit));
            EXPECT_EQ(e->defined, 1);
            // The relative part covers large values. The absolute part is needed for the point
            // lying on the line, where the expected value is 0 and a relative tolerance would be 0
            // too.
            EXPECT_NEAR(e->x, expected, std::fabs(expected) * 1e-12 + 1e-12);
            EXPECT_EQ(e->measureKind, row.measureKind);
            EXPECT_EQ(e->mode, ValueValid);  // as creation left it: only 37, 56 and 68 write it
        }
    }
}

TEST_F(ValueKinds, TheWorkedExamplesHoldExactly) {
    // 80 world units at 40 pixels per unit in each length unit.
    elem* d = make(KindDistanciaPuntoPunto, point(0, 0), point(80, 0));
    const std::vector<std::pair<std::int32_t, double>> lengths = {{UnitCm, 2}, {UnitMm, 20}, {UnitM, 0.02}, {UnitKm, 0.00002}};
    // The same element is measured again after each change: a pass alone must bring the new unit
    // in, without touching the points.
    for (const auto& [unit, value] : lengths) {
        doc->lengthUnit = unit;
        recompute();
        EXPECT_NEAR(d->x, value, value * 1e-14) << unit;
    }
    // The loop ends in km. The circle's values below are meant in cm, where its radius of 40 is 1
    // and gives 2π and π.
    doc->lengthUnit = UnitCm;
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(40, 0));
    elem* circumference = make(KindLongitudCircunferencia, circle);
    elem* circleArea = make(KindAreaCircunferencia, circle);
    doc->angleUnit = UnitDegrees;
    // The same three points twice, so the 90 and the 270 differ only by the orientation mark.
    elem* unsignedAngle = angleValue({1, 0}, {0, 0}, {0, -1}, false);
    elem* orientedAngle = angleValue({1, 0}, {0, 0}, {0, -1}, true);
    recompute();
    // The expected numbers are written to four decimals, hence the wide tolerance here and for the
    // area.
    EXPECT_NEAR(circumference->x, 6.2832, 1e-4);
    EXPECT_NEAR(circleArea->x, 3.1416, 1e-4);
    EXPECT_NEAR(unsignedAngle->x, 90, 1e-12);
    EXPECT_NEAR(orientedAngle->x, 270, 1e-12);
}

TEST_F(ValueKinds, APolygonAreaBelowOneHundredMillionthOfAUnitIsZeroBeforeTheUnitFactor) {
    // Millimetres make the order of the steps visible: the area factor from cm² is 100, so the
    // tiny triangle's 6.25e-10 would become 6.25e-8 and pass a limit of 1e-8 applied after the
    // conversion.
    units(40, UnitMm, UnitRadians);
    // Collinear vertices: exactly 0, not the rounding of the shoelace sum.
    elem* flat = make(KindAreaPoligono, polygon({point(0.1, 0.3), point(10.7, 21.5), point(5.4, 10.9)}));
    // 1e-6 square world units is 6.25e-10 square units: 0, although in mm it would read 6.25e-8.
    elem* tiny = make(KindAreaPoligono, polygon({point(0, 0), point(0.002, 0), point(0, 0.001)}));
    // 1e-4 square world units is 6.25e-8 square units: kept, then in mm 6.25e-6.
    elem* small = make(KindAreaPoligono, polygon({point(0, 0), point(0.02, 0), point(0, 0.01)}));
    recompute();
    EXPECT_EQ(flat->defined, 1);
    EXPECT_EQ(flat->x, 0.0);
    EXPECT_EQ(tiny->x, 0.0);
    EXPECT_NEAR(small->x, 6.25e-6, 1e-18);
}

// ---- Undefined and not computable -----------------------------------------------------------------

struct UndefinedRow {
    std::string rule;
    // Gets the point that can vanish as its second argument and must hang the measurement on it,
    // directly or through a line, circle, polygon or distance.
    std::function<elem*(ValueKinds&, elem* vanishing)> build;
    double value;  // once the vanishing point is back at (0, 0)
};

// Takes a point away and brings it back, to show that undefinedness travels down through the
// parents and leaves nothing behind once the parent is defined again.
TEST_F(ValueKinds, AnUndefinedParentMakesTheMeasurementUndefinedUntilItReturns) {
    Vanishing v = vanishingPoint(0, 0);
    // The values use the fixture's 40 pixels per cm and radians. The triangle has 800 / 1600 =
    // 0.5; the point (0, 40) is 28.28 from the line y = x, so 28.28 / 40 = √0.5; the slope 20 / 40
    // and the proportion 10 / 40 take no unit.
    const std::vector<UndefinedRow> rows = {
        {"distance point to point", [](ValueKinds& t, elem* p) { return t.make(KindDistanciaPuntoPunto, p, t.point(0, 40)); }, 1},
        {"distance point to line",
         [](ValueKinds& t, elem* p) { return t.make(KindDistanciaPuntoRecta, p, t.segment(-10, 80, 10, 80)); }, 2},
        {"distance to a line through the point",
         [](ValueKinds& t, elem* p) { return t.make(KindDistanciaPuntoRecta, t.point(0, 40), t.make(KindRectaPor2Puntos, p, t.point(40, 40))); },
         std::sqrt(0.5)},
        {"length of a segment", [](ValueKinds& t, elem* p) { return t.make(KindLongitudSegmento, t.make(KindSegmento, p, t.point(0, 120))); }, 3},
        {"length of a circle",
         [](ValueKinds& t, elem* p) { return t.make(KindLongitudCircunferencia, t.make(KindCircunferenciaCentroPunto, p, t.point(40, 0))); },
         2 * Pi},
        {"area of a polygon",
         [](ValueKinds& t, elem* p) { return t.make(KindAreaPoligono, t.polygon({p, t.point(40, 0), t.point(0, 40)})); }, 0.5},
        {"angle value at the point",
         [](ValueKinds& t, elem* p) { return t.make(KindAnguloValor, t.point(40, 0), p, t.point(0, 40)); }, Pi / 2},
        {"slope of a line through the point",
         [](ValueKinds& t, elem* p) { return t.make(KindPendiente, t.make(KindRectaPor2Puntos, p, t.point(40, 20))); }, 0.5},
        {"proportion of three points",
         [](ValueKinds& t, elem* p) { return t.make(KindProporcion, p, t.point(10, 0), t.point(40, 0)); }, 0.25},
        {"calculation over a distance",
         [](ValueKinds& t, elem* p) { return t.calculation("a*2", {t.make(KindDistanciaPuntoPunto, p, t.point(40, 0))}); }, 2},
    };
    std::vector<elem*> built;
    for (const UndefinedRow& row : rows) built.push_back(row.build(*this, v.point));
    // Moves the first line's start from (-10, 0) to (10, -20). The line becomes x = 10, parallel
    // to x = 0, and the crossing is gone. No test pass has run before this, so the first one
    // already meets the missing point.
    setVanished(v, true);
    recompute();
    // ASSERT, because the loop below proves nothing if the crossing is still there.
    ASSERT_EQ(v.point->defined, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(built[i]->defined, 0) << rows[i].rule;
    setVanished(v, false);
    recompute();
    ASSERT_EQ(v.point->defined, 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(built[i]->defined, 1) << rows[i].rule;
        // Checking `defined` would not be enough: a value left over from before could be defined
        // and wrong, so the number is compared as well.
        EXPECT_NEAR(built[i]->x, rows[i].value, 1e-12) << rows[i].rule;
    }
}

// Rows with a `damage` step build, recompute, then damage what was built the way a damaged file could
// leave it and recompute the value alone.
struct DamagedRow {
    std::string rule;
    std::function<elem*(ValueKinds&)> build;
    // Left empty when the inputs are unusable from the start; such a row must be undefined after
    // the ordinary pass.
    std::function<void(ValueKinds&, elem*)> damage = nullptr;
};

TEST_F(ValueKinds, MissingMistypedAndDegenerateInputsMakeTheValueUndefined) {
    // An unchecked downcast, valid here because it is applied only to elements that `calculation`
    // returned.
    const auto refOf = [](elem* e) { return static_cast<funcion*>(e); };
    // The short line is made through the segment's stored end `x2`, not through its points, which
    // stay 10 apart. In the value table, slot 0 belongs to no operand: two references need slots 1
    // and 2, so a size of 2 is one too short. In the last row, `refCount` says 3 while one
    // reference is held.
    const std::vector<DamagedRow> rows = {
        {"distance to a line whose two points are 0.00005 apart",
         [](ValueKinds& t) { return t.make(KindDistanciaPuntoRecta, t.point(3, 4), t.segment(0, 0, 10, 0)); },
         [](ValueKinds&, elem* d) { d->parent2->x2 = 0.00005; }},
        {"angle value with an arm of 0.00005",
         [](ValueKinds& t) { return t.angleValue({0.00005, 0}, {0, 0}, {0, 10}, false); }},
        {"angle value with both arms on the vertex",
         [](ValueKinds& t) { elem* v = t.point(3, 3); return t.make(KindAnguloValor, v, v, v); }},
        {"distance with a circle for its second point",
         [](ValueKinds& t) {
             // The circle has a centre in `x` and `y` that could pass for a point; the kind of the
             // parent has to be looked at, not just its coordinates.
             return t.make(KindDistanciaPuntoPunto, t.point(0, 0), t.make(KindCircunferenciaCentroPunto, t.point(0, 0), t.point(1, 0)));
         }},
        {"length of a segment without its segment", [](ValueKinds& t) { return t.make(KindLongitudSegmento); }},
        {"area of a polygon given a circle",
         [](ValueKinds& t) { return t.make(KindAreaPoligono, t.make(KindCircunferenciaCentroPunto, t.point(0, 0), t.point(1, 0))); }},
        {"slope of a circle", [](ValueKinds& t) { return t.make(KindPendiente, t.make(KindCircunferenciaCentroPunto, t.point(0, 0), t.point(1, 0))); }},
        {"proportion of a point and a segment", [](ValueKinds& t) { return t.make(KindProporcion, t.point(0, 0), t.segment(0, 0, 1, 1)); }},
        {"calculation with a missing reference", [](ValueKinds& t) { return t.calculation("a+1", {t.number(1)}); },
         [refOf](ValueKinds&, elem* e) { refOf(e)->refs[0] = nullptr; }},
        {"calculation referring to a point", [](ValueKinds& t) { return t.calculation("a+1", {t.number(1)}); },
         [refOf](ValueKinds& t, elem* e) { refOf(e)->refs[0] = t.point(5, 5); }},
        {"calculation whose value table is shorter than its references",
         [](ValueKinds& t) { return t.calculation("a+b", {t.number(1), t.number(2)}); },
         [refOf](ValueKinds&, elem* e) { refOf(e)->valueTable.resize(2); }},
        {"calculation counting more references than it holds", [](ValueKinds& t) { return t.calculation("a", {t.number(1)}); },
         [refOf](ValueKinds&, elem* e) { refOf(e)->refCount = 3; }},
    };
    // One document serves all the rows, so what an earlier row damaged is still there when a later
    // one runs its pass.
    for (const DamagedRow& row : rows) {
        elem* e = row.build(*this);
        recompute();
        if (row.damage) {
            // Without this, a row that was undefined for some other reason would pass and say
            // nothing about the damage.
            EXPECT_EQ(e->defined, 1) << row.rule << ": sound before the damage";
            row.damage(*this, e);
            // The value alone, not a pass: a pass would work out the parents first, and the
            // segment would get its stored end back from its points.
            recomputeElement(e);
        }
        EXPECT_EQ(e->defined, 0) << row.rule;
    }
}

// Two states are kept apart: `defined` says whether the element exists, `mode` whether its number
// can be worked out. A vertical segment is there, but has no slope.
TEST_F(ValueKinds, AVerticalSlopeIsNotComputableButStaysDefined) {
    units(1, UnitMm, UnitDegrees);  // the slope is a world ratio: no unit touches it
    elem* a = point(0, 0);
    elem* b = point(20, 10);
    elem* slope = make(KindPendiente, make(KindSegmento, a, b));
    recompute();
    EXPECT_EQ(slope->mode, ValueValid);
    EXPECT_DOUBLE_EQ(slope->x, 0.5);

    b->x = 0;  // vertical: the last value is kept
    recompute();
    EXPECT_EQ(slope->defined, 1);
    EXPECT_EQ(slope->mode, ValueUndefined);
    EXPECT_DOUBLE_EQ(slope->x, 0.5);

    // Nearly vertical is still a slope: 10 / 1e-9 = 1e10. No closeness limit applies, only a
    // quotient that doesn't exist or doesn't fit.
    b->x = 1e-9;
    recompute();
    EXPECT_EQ(slope->mode, ValueValid);
    EXPECT_DOUBLE_EQ(slope->x, 1e10);

    b->x = -10;  // a ray, a line and an axis all count their two points the same way
    elem* rayDown = make(KindPendiente, make(KindSemirectaPor2Puntos, b, a));
    recompute();
    EXPECT_DOUBLE_EQ(slope->x, -1.0);
    EXPECT_DOUBLE_EQ(rayDown->x, -1.0);
}

TEST_F(ValueKinds, TheSlopeHelperLeavesItsOutputAloneWhenThereIsNoSlope) {
    // The floating-point flags are sticky, so they are cleared first; otherwise the last check
    // could report something raised earlier.
    std::feclearexcept(FE_ALL_EXCEPT);
    // A value none of the calls would produce, so a write by a failing call is seen.
    double out = 7.0;
    EXPECT_EQ(computeSlope(out, 2, 1, 2, 5), 0);
    EXPECT_EQ(out, 7.0);
    // The divisor is not 0 but about 5.6e-309, so comparing it with 0 isn't enough: the quotient
    // would be near 1.8e318, above the largest double of about 1.8e308.
    EXPECT_EQ(computeSlope(out, 0, 0, DBL_MIN / 4, 1e10), 0);  // beyond every double
    EXPECT_EQ(out, 7.0);
    // (-3 - 1) / (3 - 1) = -2, which also fixes the argument order as x1, y1, x2, y2.
    EXPECT_EQ(computeSlope(out, 1, 1, 3, -3), 1);
    EXPECT_EQ(out, -2.0);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID));
}

struct ProportionRow {
    std::string rule;
    std::function<elem*(ValueKinds&)> build;
    std::int32_t mode;
    double x;
    std::function<void(elem*)> damage = nullptr;  // after the pass, then the proportion alone
};

// With three points A, B and C the value is AB / AC, negative when A lies between the others; with
// two carriers it is the first length over the second.
TEST_F(ValueKinds, AProportionIsSignedByBetweennessAndNotComputableOnAZeroDenominator) {
    units(1, UnitMm, UnitDegrees);  // a ratio: no unit touches it
    // A at 0, B at -10 and C at 20 give 10 / 20 with a minus sign. The segments give 30 / 20 =
    // 1.5, and 5 / 10 = 0.5 when the second is a line, measured between its two points.
    const std::vector<ProportionRow> rows = {
        {"A between B and C is negative",
         [](ValueKinds& t) { return t.make(KindProporcion, t.point(0, 0), t.point(-10, 0), t.point(20, 0)); }, ValueValid, -0.5},
        {"A outside BC is positive",
         [](ValueKinds& t) { return t.make(KindProporcion, t.point(0, 0), t.point(10, 0), t.point(20, 0)); }, ValueValid, 0.5},
        {"B on A is 0", [](ValueKinds& t) { elem* a = t.point(3, 3); return t.make(KindProporcion, a, a, t.point(4, 3)); }, ValueValid, 0},
        {"C on A is not computable and keeps the value",
         [](ValueKinds& t) {
             elem* a = t.point(3, 3);
             // The same element is handed over twice, so the distance AC is exactly 0 and no
             // rounding is involved.
             elem* e = t.make(KindProporcion, a, t.point(10, 0), a);
             // Set after creation, so that a value kept by the pass (7) can be told from one reset
             // to 0.
             e->x = 7;
             return e;
         }, ValueUndefined, 7},
        {"all three on one point is not computable",
         [](ValueKinds& t) {
             elem* a = t.point(3, 3);
             elem* e = t.make(KindProporcion, a, a, a);
             e->x = 7;
             return e;
         }, ValueUndefined, 7},
        {"C a hair's breadth from A is huge, not a fault",
         [](ValueKinds& t) { return t.make(KindProporcion, t.point(0, 0), t.point(0, 1), t.point(1e-150, 0)); }, ValueValid, 1e150},
        {"C so near A that the ratio overflows is not computable",
         [](ValueKinds& t) {
             // The ratio would be 1e150 / 1e-160 = 1e310, beyond a double although the denominator
             // is not 0. The row before it, at 1e150, still fits.
             elem* e = t.make(KindProporcion, t.point(0, 0), t.point(0, 1e150), t.point(1e-160, 0));
             e->x = 7;
             return e;
         }, ValueUndefined, 7},
        {"two segments", [](ValueKinds& t) { return t.make(KindProporcion, t.segment(0, 0, 30, 0), t.segment(5, 5, 5, 25)); }, ValueValid, 1.5},
        {"a segment and a line", [](ValueKinds& t) { return t.make(KindProporcion, t.segment(0, 0, 3, 4), t.make(KindRectaPor2Puntos, t.point(0, 0), t.point(10, 0))); },
         ValueValid, 0.5},
        {"a second segment of length 0 is not computable and leaves 0",
         [](ValueKinds& t) { return t.make(KindProporcion, t.segment(0, 0, 30, 0), t.segment(5, 5, 5, 25)); },
         ValueUndefined, 0,
         [](elem* e) {
             elem* second = e->parent2;  // stale, as a damaged file could leave it
             // Collapses the stored end onto the start while the segment's points stay 20 apart.
             // Only recomputing the proportion by itself gets to see this length of 0.
             second->x2 = second->x, second->y2 = second->y;
             // Here the 7 must not survive: unlike the case of three points, a zero length of the
             // second carrier writes 0 as well as the state.
             e->x = 7;
         }},
    };
    for (const ProportionRow& row : rows) {
        // Cleared before the row is built, so creating the proportion must not leave a flag
        // either, not just the pass.
        std::feclearexcept(FE_ALL_EXCEPT);
        elem* e = row.build(*this);
        recompute();
        if (row.damage) {
            row.damage(e);
            recomputeElement(e);
        }
        EXPECT_EQ(e->defined, 1) << row.rule;
        EXPECT_EQ(e->mode, row.mode) << row.rule;
        // Purely relative: where 0 is expected the tolerance is 0 too, and the result must be
        // exactly 0.
        EXPECT_NEAR(e->x, row.x, std::fabs(row.x) * 1e-12) << row.rule;
        EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID)) << row.rule;
    }
}

// ---- Calculations and functions -------------------------------------------------------------------

TEST_F(ValueKinds, ACalculationOverMeasurementsAndAParameterFollowsThemInTheDocumentsUnits) {
    elem* a = point(0, 0);
    elem* b = point(80, 0);
    elem* d = make(KindDistanciaPuntoPunto, a, b);
    // Shares `a` and `b` with the distance. Its 6400 square world units are 4 cm², next to the
    // distance of 2 cm.
    elem* square = make(KindAreaPoligono, polygon({a, b, point(80, 80), point(0, 80)}));
    elem* k = number(3);
    // Letters follow the list, not the text: a is the distance, b the square and c the parameter,
    // so the result is 2 * 3 + 4 = 10.
    funcion* f = calculation("a*c + b", {d, square, k});
    recompute();
    EXPECT_EQ(f->defined, 1);
    EXPECT_EQ(f->mode, ValueValid);
    EXPECT_DOUBLE_EQ(f->x, 2 * 3 + 4);
    EXPECT_EQ(f->paramCount, 3);
    // Slots start at 1 and follow the operands' order. They hold the values already converted to
    // the document's units, which is why the slot equals `d->x` itself.
    EXPECT_EQ(f->valueTable[1], d->x);
    EXPECT_EQ(f->valueTable[3], 3.0);

    doc->lengthUnit = UnitMm;  // the measurements change unit, and the calculation with them
    // A parameter has no parents to be worked out from: its `x` is the input, and the pass leaves
    // it as set here. The result is then 20 * 0.5 + 400 = 410.
    k->x = 0.5;
    recompute();
    EXPECT_DOUBLE_EQ(f->x, 20 * 0.5 + 400);
}

struct CalculationRow {
    std::string rule;
    std::function<funcion*(ValueKinds&)> build;  // the calculation, with x preset to 42
    std::int32_t defined;
    std::int32_t mode;
    double x;
};

TEST_F(ValueKinds, ACalculationIsUndefinedNotComputableOrValid) {
    // Applied after the calculation is created, so 42 and 17 are what the pass finds. A 42
    // afterwards means no result was stored; the 17 must be replaced in every row, by one state or
    // the other.
    const auto preset = [](funcion* f) {
        f->x = 42;
        f->mode = 17;  // no state yet: shows what is left untouched
        return f;
    };
    const std::vector<CalculationRow> rows = {
        {"valid inputs give the value", [&](ValueKinds& t) { return preset(t.calculation("a/b", {t.number(3), t.number(4)})); },
         1, ValueValid, 0.75},
        {"constants only", [&](ValueKinds& t) { return preset(t.calculation("2^10", {})); }, 1, ValueValid, 1024},
        {"division by a number whose value is 0 is not computable",
         [&](ValueKinds& t) { return preset(t.calculation("1/a", {t.number(0)})); }, 1, ValueUndefined, 42},
        {"a domain error is not computable", [&](ValueKinds& t) { return preset(t.calculation("sqr(a)", {t.number(-4)})); },
         1, ValueUndefined, 42},
        {"an overflow is not computable", [&](ValueKinds& t) { return preset(t.calculation("a*a", {t.number(1e200)})); },
         1, ValueUndefined, 42},
        {"a reference that is not computable is not evaluated",
         [&](ValueKinds& t) {
             // The segment is vertical, so its slope is defined but not computable. "a*0+1" would
             // give 1 for any number put in for a; keeping 42 shows that the expression isn't run
             // at all.
             elem* slope = t.make(KindPendiente, t.segment(0, 0, 0, 10));
             return preset(t.calculation("a*0+1", {slope}));
         }, 1, ValueUndefined, 42},
        {"a calculation over a failed calculation",
         [&](ValueKinds& t) { return preset(t.calculation("a*2", {t.calculation("1/a", {t.number(0)})})); },
         1, ValueUndefined, 42},
    };
    for (const CalculationRow& row : rows) {
        funcion* f = row.build(*this);
        // Cleared after the row is built, so only the pass is watched here, not the creation.
        std::feclearexcept(FE_ALL_EXCEPT);
        recompute();
        EXPECT_EQ(f->defined, row.defined) << row.rule;
        EXPECT_EQ(f->mode, row.mode) << row.rule;
        EXPECT_DOUBLE_EQ(f->x, row.x) << row.rule;
        // A failed evaluation is a state, not a fault: nothing reaches the per-element guard.
        EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID)) << row.rule;
    }
}

TEST_F(ValueKinds, AnUndefinedReferenceMakesTheCalculationUndefinedWithItsValueAndStateUntouched) {
    Vanishing v = vanishingPoint(0, 0);
    // From the vanishing point at (0, 0) to (40, 0) is 1 cm, so the calculation gives 5 + 1 = 6
    // while the point exists.
    elem* d = make(KindDistanciaPuntoPunto, v.point, point(40, 0));
    funcion* f = calculation("a+1", {number(5), d});
    recompute();
    ASSERT_EQ(f->mode, ValueValid);
    ASSERT_DOUBLE_EQ(f->x, 6);
    setVanished(v, true);
    // A mark that is neither state. An undefined reference must stop the calculation before it
    // writes `mode` or `x`; only `defined` changes.
    f->mode = 17;
    recompute();
    EXPECT_EQ(f->defined, 0);
    EXPECT_EQ(f->mode, 17);
    EXPECT_DOUBLE_EQ(f->x, 6);
}

TEST_F(ValueKinds, AFailedCalculationStaysDefinedAndWhatReadsItTreatsItAsMissing) {
    elem* n = number(0);
    funcion* f = calculation("1/a", {n});
    // Uses the calculation as the angle of a turn about (0, 0). A calculation that is defined but
    // not computable has no angle to offer, so this point must become undefined.
    elem* turned = make(KindPuntoGiro, point(2, 0), point(0, 0), f);
    // Created after the failing calculation and independent of it: shows that the pass carries on
    // past the failure.
    elem* after = make(KindPuntoMedio, point(2, 2), point(4, 4));
    n->x = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    recompute();
    EXPECT_EQ(f->defined, 1);
    EXPECT_EQ(f->mode, ValueUndefined);
    EXPECT_EQ(turned->defined, 0);
    EXPECT_AT(after, 3, 3);
    // Alone, outside a pass, the same.
    recomputeElement(f);
    EXPECT_EQ(f->defined, 1);
    EXPECT_EQ(f->mode, ValueUndefined);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID));

    // Now 1 / 2 = 0.5, read as radians, turns (2, 0) to about (1.755, 0.959). The turned point
    // comes back by itself, without being rebuilt.
    n->x = 2;
    recompute();
    EXPECT_EQ(f->mode, ValueValid);
    EXPECT_DOUBLE_EQ(f->x, 0.5);
    EXPECT_AT(turned, std::cos(0.5) * 2, std::sin(0.5) * 2);
}

TEST_F(ValueKinds, AFunctionKeepsItsTypeAndGivesCallingCalculationsItsCurrentParameters) {
    elem* d = make(KindDistanciaPuntoPunto, point(0, 0), point(80, 0));  // 2
    // With the distance at 2 cm this is 2x + 1. So f1(3) is 7, and a + f1(a) with a = 10 is 10 +
    // 21 = 31.
    funcion* fn = calculation("a*x+1", {d}, {}, FunctionYofX);
    funcion* call = calculation("f1(3)", {}, {fn});
    funcion* mixed = calculation("a+f1(a)", {number(10)}, {fn});
    fn->x = 5;
    mixed->paramCount = 0;  // as a file may give it: the parameters are counted again
    recompute();
    EXPECT_EQ(fn->defined, 1);
    // For a function, `mode` holds its type and not a state, so the pass must not write
    // `ValueValid` or `ValueUndefined` there.
    EXPECT_EQ(fn->mode, FunctionYofX);
    EXPECT_EQ(fn->x, 5);  // a function has no value of its own
    EXPECT_EQ(fn->valueTable[1], 2.0);
    EXPECT_EQ(call->mode, ValueValid);
    EXPECT_DOUBLE_EQ(call->x, 7);
    // Only the number counts as a parameter; the called function doesn't.
    EXPECT_EQ(mixed->paramCount, 1);
    EXPECT_DOUBLE_EQ(mixed->x, 10 + 21);

    doc->lengthUnit = UnitMm;  // the function's parameter is now 20
    recompute();
    // 20 * 3 + 1. The caller refers to no distance itself, so the new value reaches it only
    // through the function's own parameter.
    EXPECT_DOUBLE_EQ(call->x, 61);

    // The distance loses its second point and becomes undefined, then the function that reads it,
    // then the calculation that calls the function.
    d->parent2 = nullptr;  // the function loses its parameter, and its callers with it
    recompute();
    EXPECT_EQ(fn->defined, 0);
    EXPECT_EQ(call->defined, 0);
    EXPECT_EQ(fn->mode, FunctionYofX);
}

// `measureKind` belongs to the user once chosen: a pass updates the number and leaves the unit
// text as it is, even where the kind of element would suggest another.
TEST_F(ValueKinds, RecomputationKeepsEveryHandChosenUnit) {
    elem* p = number(2);
    p->measureKind = MeasureAngle;  // a parameter the user marked as an angle
    elem* d = make(KindDistanciaPuntoPunto, point(0, 0), point(40, 0));
    funcion* ratio = calculation("a/b", {d, d});  // no natural unit: the user chose area
    ratio->measureKind = MeasureArea;
    elem* switchedOff = make(KindLongitudSegmento, segment(0, 0, 1, 0));
    switchedOff->measureKind = MeasureNone;  // the user switched the unit text off
    // The counterpart without a choice by hand: twice a length is itself a length, and must stay
    // one.
    funcion* twice = calculation("a*2", {d});
    // Twice, so that a unit kept by the first pass but altered by the next would be noticed.
    for (int pass = 0; pass < 2; ++pass) {
        recompute();
        EXPECT_EQ(p->measureKind, MeasureAngle);
        EXPECT_EQ(ratio->measureKind, MeasureArea);
        EXPECT_EQ(switchedOff->measureKind, MeasureNone);
        EXPECT_EQ(twice->measureKind, MeasureLength);
        EXPECT_EQ(ratio->x, 1.0);
    }
}

}  // namespace
