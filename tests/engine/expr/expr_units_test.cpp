// Unit analysis: measure kinds of calculations, references, the exponent rounding, the refresh after
// an edit (which keeps units chosen by hand) and the length-unit factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_units.h"

namespace {

// Elements come from three different allocation functions and all go back through destroyElement,
// not through a plain delete.
struct ElementDeleter {
    void operator()(elem* e) const { destroyElement(e); }
};

// Each test gets its own current document and builds elements with number() and expression(). Both
// return borrowed pointers, while `owned` keeps the elements alive until the fixture is destroyed,
// which happens after TearDown has put the previous document back.
class ExprUnits : public ::testing::Test {
protected:
    void SetUp() override {
        saved = currentDocument;
        currentDocument = &document;
    }
    void TearDown() override { currentDocument = saved; }

    // Parameters need their own kind of record, so the allocation function depends on `kind`. The
    // measure kind is stored exactly as given, even where it differs from the natural one; the
    // refresh tests use this to imitate a choice made by hand.
    elem* number(std::int32_t kind, std::int32_t measureKind, double v = 2.0) {
        elem* e = kind == KindParametro ? allocateParameterRecord() : allocateElem();
        owned.emplace_back(e);
        e->kind = kind;
        e->measureKind = measureKind;
        e->x = v;
        return e;
    }
    // Compiles `text` with one letter for each entry of `params` and F1, F2 and so on for
    // `functions`, then fills a function element by hand. The compile check does not stop the
    // test, so an element is returned even for a refused text.
    funcion* expression(const std::string& text, std::int32_t type, std::vector<elem*> params,
                        std::vector<elem*> functions = {}) {
        CompiledExpression c;
        EXPECT_EQ(compileExpressionText(text, ParameterLetters.substr(0, params.size()),
                                        static_cast<std::int32_t>(functions.size()), type, c), 1) << text;
        c.valueTable.resize(std::max(c.valueTable.size(), params.size() + 1));  // a refused text
        auto* f = allocateFuncion(0, 0, 0);
        owned.emplace_back(f);
        f->kind = type == FunctionCalculation ? KindCalculo : KindFuncion;
        f->postfixCodes = c.postfixCodes;
        f->valueTable = c.valueTable;
        f->paramCount = static_cast<std::int32_t>(params.size());
        // Parameters come first and functions follow, so F1 is refs[params.size()]. With no
        // parameters it is refs[0], which the self-reference test relies on.
        f->refs = params;
        f->refs.insert(f->refs.end(), functions.begin(), functions.end());
        // The three counts repeat the sizes of their vectors and have to be set after these are
        // complete.
        f->refCount = static_cast<std::int32_t>(f->refs.size());
        f->codeCount = static_cast<std::int32_t>(f->postfixCodes.size());
        f->valueCount = static_cast<std::int32_t>(f->valueTable.size());
        // The values are copied once, shifted by one because slot 0 is the result. Without the
        // resize above, a refused text could leave the table too short for this loop.
        for (std::size_t i = 0; i < params.size(); ++i) f->valueTable[i + 1] = params[i]->x;
        return f;
    }
    // Links the elements into one list in the order given.
    static void link(const std::vector<elem*>& list) {
        // Comparing i + 1 with the size keeps an empty list from wrapping around. The last
        // element's link is not touched.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->nextElement = list[i + 1];
    }

    Documento_zema document;
    Documento_zema* saved = nullptr;
    // Declared last and therefore destroyed first, while `document` still exists.
    std::vector<std::unique_ptr<elem, ElementDeleter>> owned;
};

TEST_F(ExprUnits, CalculationsTakeTheKindTheirUnitsGive) {
    // A, B lengths; C an area; D an angle; E without unit.
    const std::vector<elem*> params = {number(KindDistanciaPuntoPunto, MeasureLength, 2.0),
                                       number(KindLongitudSegmento, MeasureLength, 3.0),
                                       number(KindAreaPoligono, MeasureArea, 4.0),
                                       number(KindAnguloValor, MeasureAngle, 30.0),
                                       number(KindParametro, MeasureNone, 5.0)};
    // Exponents add in products, subtract in quotients and multiply in powers; only length with
    // exponent 1 or 2 and a plain angle give a kind. A*A*A/C is 3 - 2 = 1, a length; C^(1/2) is 2
    // * 0.5 = 1, also a length; SQR(A) would be 0.5 and gives none. Sums need equal terms, so A+C
    // has no kind.
    const struct {
        const char* text;
        std::int32_t kind;
    } cases[] = {
        {"A+B", MeasureLength},   {"A+C", MeasureNone},      {"A+D", MeasureNone},     {"A*B", MeasureArea},
        {"A*B/A", MeasureLength}, {"A/B", MeasureNone},      {"2*A", MeasureLength},   {"A*2", MeasureLength},
        {"1/A", MeasureNone},     {"A*D", MeasureNone},      {"A^2", MeasureArea},     {"A^0.5", MeasureNone},
        {"A^E", MeasureNone},     {"SQR(C)", MeasureLength}, {"SQR(A)", MeasureNone},  {"ABS(A)", MeasureLength},
        {"-A", MeasureLength},    {"ASIN(A/B)", MeasureAngle}, {"SIN(D)", MeasureNone}, {"D*2", MeasureAngle},
        {"2+3*PI", MeasureNone},  {"(A+B)^2", MeasureArea},  {"A*A*A/C", MeasureLength}, {"ROUND(C)", MeasureArea},
        {"A^(1+1)", MeasureArea}, {"C^(1/2)", MeasureLength}, {"A*E", MeasureLength},  {"E*E", MeasureNone},
        {"A^B", MeasureNone},     {"A+B+C", MeasureNone},
    };
    for (const auto& c : cases) EXPECT_EQ(naturalMeasureKind(expression(c.text, 0, params)), c.kind) << c.text;
}

// Looks at the terms before they are reduced to a measure kind, where several of these cases would
// look alike. A/B keeps magnitude 1 with exponent 0, while LN(A) has magnitude 0; both end up
// without a unit.
TEST_F(ExprUnits, TermsCarryTheirExponents) {
    const std::vector<elem*> params = {number(KindDistanciaPuntoPunto, MeasureLength),
                                       number(KindDistanciaPuntoPunto, MeasureLength)};
    const struct {
        const char* text;
        std::int32_t magnitude, exponent;
    } cases[] = {{"A/B", 1, 0}, {"A^-1", 1, -1}, {"A*A*A", 1, 3}, {"ACOS(1)", 3, 1}, {"LN(A)", 0, 0}};
    for (const auto& c : cases) {
        const UnitTerm t = unitOfExpression(expression(c.text, 0, params), {});
        EXPECT_EQ(t.magnitude, c.magnitude) << c.text;
        EXPECT_EQ(t.exponent, c.exponent) << c.text;
    }
}

TEST_F(ExprUnits, ReferencesPassTheArgumentTermToTheFunction) {
    elem* a = number(KindDistanciaPuntoPunto, MeasureLength);
    funcion* square = expression("X^2", FunctionYofX, {});
    // Inside the function X carries the term of the argument: a length with exponent 1, which the
    // square turns into 2, an area.
    EXPECT_EQ(naturalMeasureKind(expression("F1(A)", 0, {a}, {square})), MeasureArea);
    funcion* sine = expression("SIN(X)", FunctionYofX, {});
    // The sine gives a plain number whatever its argument is, so only the factor A contributes a
    // unit.
    EXPECT_EQ(naturalMeasureKind(expression("A*F1(A)", 0, {a}, {sine})), MeasureLength);

    funcion* self = expression("F1(X)", FunctionYofX, {}, {square});
    self->refs[0] = self;  // reaches itself: counts as a plain number, and ends
    EXPECT_EQ(naturalMeasureKind(expression("A*F1(A)", 0, {a}, {self})), MeasureLength);
}

TEST_F(ExprUnits, CorruptCodesFailTheAnalysis) {
    std::vector<UnitTerm> table(2);
    // The last row is empty and lacks even the closing 0 of the others; it too must return 0, not
    // read past its end.
    for (const std::vector<std::int32_t>& codes :
         std::vector<std::vector<std::int32_t>>{{-5, 0}, {43, 0}, {-1, -1, 0}, {-1, 40, 0}, {}}) {
        EXPECT_EQ(evaluateUnits(codes, table, {}, 0, {}), 0);
    }
    // A reference beyond the references counts as a plain number.
    EXPECT_EQ(evaluateUnits(std::vector<std::int32_t>{-1, 1005, 0}, table, {}, 0, {}), -1);
    // As with values, slot 0 of the table holds the result.
    EXPECT_EQ(table[0].magnitude, MagnitudeNone);
}

TEST_F(ExprUnits, NaturalKindsOfMeasurements) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {KindDistanciaPuntoPunto, 1}, {KindDistanciaPuntoRecta, 1}, {KindLongitudSegmento, 1},
        {KindLongitudCircunferencia, 1}, {KindLongitudArco, 1}, {KindPerimetroPoligono, 1},
        {KindAreaCircunferencia, 2}, {KindAreaPoligono, 2}, {KindAnguloValor, 3}, {KindPendiente, 0},
        {KindParametro, 0}, {KindProporcion, 0}, {KindCoordenadaX, 0}, {KindPuntoLibre, 0}, {999, 0},
    };
    for (auto [kind, measure] : cases) {
        // Only `kind` is set here, so the answer has to come from the kind alone. The unknown kind
        // 999 falls back to 0, no unit.
        elem e;
        e.kind = kind;
        EXPECT_EQ(naturalMeasureKind(&e), measure) << kind;
    }
}

TEST_F(ExprUnits, NearIntegerOrZero) {
    const std::pair<double, std::int32_t> cases[] = {
        {1.999999999, 2}, {2.000000001, 2}, {-1.0, -1}, {-1.5, 0}, {0.5, 0}, {3.0, 3}, {-2.000000001, 0},
        {1e12, 0}, {NAN, 0},
    };
    for (auto [x, n] : cases) EXPECT_EQ(nearIntegerOrZero(x), n) << x;
}

// Two modes are compared on one list. With a changed element, only calculations that depend on it
// are updated; without one, each later calculation that has a natural unit takes it, and a
// calculation without one keeps what it has.
TEST_F(ExprUnits, RefreshFollowsTheInputsAndKeepsUnitsChosenByHand) {
    elem* a = number(KindParametro, MeasureNone, 2.0);
    elem* handAngle = number(KindParametro, MeasureAngle);     // chosen by hand
    elem* b = number(KindParametro, MeasureNone, 3.0);
    funcion* square = expression("A*A", 0, {a});               // no unit yet
    funcion* handLength = expression("2*A", 0, {b});           // no natural unit, chosen: length
    handLength->measureKind = MeasureLength;
    elem* switchedOff = number(KindDistanciaPuntoPunto, MeasureNone);  // unit switched off by hand
    elem* other = number(KindDistanciaPuntoPunto, MeasureLength);
    funcion* unrelated = expression("A*3", 0, {other});        // natural length, switched off by hand
    // Inputs stand before the calculations that use them, because the refresh starts at a given
    // element and follows the links forward.
    link({a, handAngle, b, square, handLength, switchedOff, other, unrelated});

    a->measureKind = MeasureLength;  // the edit
    refreshMeasureKinds(a->nextElement, a);
    // A is now a length, so A*A has exponent 1 + 1 = 2.
    EXPECT_EQ(square->measureKind, MeasureArea);
    EXPECT_EQ(handAngle->measureKind, MeasureAngle);
    EXPECT_EQ(handLength->measureKind, MeasureLength);
    // A measurement is not a calculation: its natural kind is a length, yet neither refresh gives
    // the unit back.
    EXPECT_EQ(switchedOff->measureKind, MeasureNone);
    EXPECT_EQ(unrelated->measureKind, MeasureNone);  // does not depend on the edit

    // Without a changed element every later calculation with a natural unit takes it.
    refreshMeasureKinds(a->nextElement);
    EXPECT_EQ(unrelated->measureKind, MeasureLength);
    EXPECT_EQ(handLength->measureKind, MeasureLength);
    EXPECT_EQ(handAngle->measureKind, MeasureAngle);
    EXPECT_EQ(switchedOff->measureKind, MeasureNone);
}

TEST_F(ExprUnits, RefreshReachesCalculationsThroughFunctions) {
    elem* a = number(KindParametro, MeasureNone);
    funcion* f = expression("X*A", FunctionYofX, {a});
    elem* b = number(KindDistanciaPuntoPunto, MeasureLength);
    // The letter A means `b` here but `a` inside `f`, so `calc` depends on the edited element only
    // by way of `f`. Length times length then gives the area.
    funcion* calc = expression("F1(A)", 0, {b}, {f});
    link({a, f, b, calc});
    a->measureKind = MeasureLength;
    refreshMeasureKinds(a->nextElement, a);
    EXPECT_EQ(calc->measureKind, MeasureArea);
}

TEST_F(ExprUnits, LengthUnitFactor) {
    // The factor turns centimetres into the chosen unit: 1 cm is 10 mm or 0.01 m. Unknown units
    // count as centimetres.
    const std::pair<std::int32_t, double> cases[] = {{UnitMm, 10.0}, {UnitCm, 1.0}, {UnitM, 0.01},
                                                     {UnitKm, 0.00001}, {7, 1.0}, {-1, 1.0}};
    for (auto [unit, factor] : cases) {
        document.lengthUnit = unit;
        EXPECT_EQ(lengthUnitFactor(), factor) << unit;
    }
    // Without a document there is no unit to read and the factor is 1. TearDown restores the
    // pointer, so the null does not reach later tests.
    currentDocument = nullptr;
    EXPECT_EQ(lengthUnitFactor(), 1.0);
}

}  // namespace
