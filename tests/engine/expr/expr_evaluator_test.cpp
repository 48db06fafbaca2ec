// The evaluator: operators and functions with their failures, angle units, numeric fields, nested
// references (failing, cyclic and deep ones), RANDOM, stored codes and the floating-point state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry/checked_math.h"
#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_random.h"

namespace {

// Elements are released through the engine's own function instead of `delete`, whichever record
// type lies behind the `elem` pointer.
struct ElementDeleter {
    void operator()(elem* e) const { destroyElement(e); }
};
using Owned = std::unique_ptr<elem, ElementDeleter>;

// The fixture makes its own document the current one, because angle functions take their unit from
// there, and keeps the elements a test builds. Expressions are assembled by hand from compiled
// parts, so a test can afterwards alter references or table values that normal construction would
// not produce.
class ExprEvaluator : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous document is put back in TearDown. Otherwise the global would point at a
        // destroyed fixture member once the test ends.
        saved = currentDocument;
        currentDocument = &document;
        document.angleUnit = UnitRadians;
    }
    void TearDown() override { currentDocument = saved; }

    // A number element with value v, or a function / calculation over params and functions.
    elem* number(double v) {
        // The fixture owns the record and the caller gets a borrowed pointer. It stays valid when
        // the vector grows, since only the owning handles move, and ends with the fixture.
        owned.emplace_back(allocateParameterRecord());
        owned.back()->kind = KindParametro;
        owned.back()->x = v;
        return owned.back().get();
    }
    // The parameters become A, B and so on in the order given, and the functions become F1, F2 and
    // so on. The returned element belongs to the fixture and already holds its parameter values,
    // so it can be evaluated at once.
    funcion* expression(const std::string& text, std::int32_t type, std::vector<elem*> params,
                        std::vector<elem*> functions = {}) {
        CompiledExpression c;
        const auto letters = ParameterLetters.substr(0, params.size());
        // The number of functions has to match the list passed in, because it limits which
        // references the text may use and shifts the slots of the constants. A failure here does
        // not stop the helper.
        EXPECT_EQ(compileExpressionText(text, letters, static_cast<std::int32_t>(functions.size()), type, c), 1)
            << text;
        // Growing the table to one result slot plus one slot per parameter keeps the parameter
        // loop below within bounds even when compilation filled in nothing.
        c.valueTable.resize(std::max(c.valueTable.size(), params.size() + 1));  // a refused text
        const auto refCount = static_cast<std::int32_t>(params.size() + functions.size());
        funcion* f = allocateFuncion(refCount, static_cast<std::int32_t>(c.valueTable.size()),
                                     static_cast<std::int32_t>(c.postfixCodes.size()));
        owned.emplace_back(f);
        f->kind = type == FunctionCalculation ? KindCalculo : KindFuncion;
        f->mode = type;
        f->expressionText = text;
        f->postfixCodes = c.postfixCodes;
        f->codeCount = static_cast<std::int32_t>(c.postfixCodes.size());
        f->valueTable = c.valueTable;
        f->valueCount = static_cast<std::int32_t>(c.valueTable.size());
        f->paramCount = static_cast<std::int32_t>(params.size());
        f->refCount = refCount;
        // Parameters must come before functions in `refs`: F1 is found at index `paramCount`, just
        // after the last parameter. With one parameter, refs[0] is A and refs[1] is F1.
        f->refs = params;
        f->refs.insert(f->refs.end(), functions.begin(), functions.end());
        // Slot 0 is the result, so parameter i goes to slot i + 1. The values are copied once, and
        // changing a parameter element later does not update this table.
        for (std::size_t i = 0; i < params.size(); ++i) f->valueTable[i + 1] = params[i]->x;
        return f;
    }
    // Success is -1 here and failure is 0, with the result left in slot 0 of the element's own
    // table. `evaluateNumberText`, used by other tests, reports success as 1 instead.
    static std::int32_t evaluate(funcion* f, double x = 0.0) {
        return evaluatePostfix(f->postfixCodes, f->valueTable, x, f->paramCount, f->refs);
    }

    Documento_zema document;
    Documento_zema* saved = nullptr;
    // Declared after `document` so that it is destroyed first, which means the elements are
    // released while the document still exists.
    std::vector<Owned> owned;
};

// NaN can stand for refusal because no accepted text is expected to give it. It never compares
// equal to itself, so the loop has to test it with `isnan`.
constexpr double Fails = NAN;

// Results must stay strictly between 1e-100 and 1e100 in size, zero excepted: 10^99 passes, while
// 10^50*10^50 reaches 1e100 and fails. EXP also limits its argument, since e^199.5 is only about
// 4e86 and is still refused. ROUND behaves as the floor of x + 0.5: -2.5 gives floor(-2.0) = -2
// and -2.6 gives floor(-2.1) = -3. A negative base needs an exponent recognized as a fraction with
// an odd denominator, so (-8)^(1/3) is -2 and (-8)^0.5 fails.
TEST_F(ExprEvaluator, NumberTextsGiveTheirValuesOrFail) {
    const struct {
        const char* text;
        std::int32_t angleUnit;
        double value;  // NaN: refused
        double tolerance;
    } cases[] = {
        // text               unit          value                  tolerance
        {"1/0",               UnitRadians,  Fails,                 0},
        {"0/5",               UnitRadians,  0.0,                   0},
        {"10^99",             UnitRadians,  1e99,                  1e84},
        {"10^100",            UnitRadians,  Fails,                 0},
        {"10^-99",            UnitRadians,  1e-99,                 1e-114},
        {"10^-100",           UnitRadians,  Fails,                 0},
        {"10^50*10^50",       UnitRadians,  Fails,                 0},
        {"10^99/10^-1",       UnitRadians,  Fails,                 0},
        {"0^0",               UnitRadians,  1.0,                   0},
        {"0^-1",              UnitRadians,  Fails,                 0},
        {"0^2",               UnitRadians,  0.0,                   0},
        {"(-8)^(1/3)",        UnitRadians,  -2.0,                  1e-12},
        {"(-8)^(2/3)",        UnitRadians,  4.0,                   1e-12},
        {"(-8)^0.5",          UnitRadians,  Fails,                 0},
        {"(-2)^3",            UnitRadians,  -8.0,                  0},
        {"2^3^2",             UnitRadians,  64.0,                  0},
        {"-2^2",              UnitRadians,  -4.0,                  0},
        {"2^-1",              UnitRadians,  0.5,                   0},
        {"(2*-3)^2",          UnitRadians,  36.0,                  0},
        {"-(1+2)^2",          UnitRadians,  -9.0,                  0},
        {"(-3)^2",            UnitRadians,  9.0,                   0},
        {"LN(0)",             UnitRadians,  Fails,                 0},
        {"LOG(100)",          UnitRadians,  2.0,                   0},
        {"LOG(-1)",           UnitRadians,  Fails,                 0},
        {"SQR(-1)",           UnitRadians,  Fails,                 0},
        {"SQR(2)",            UnitRadians,  1.4142135623730951,    0},
        {"ASIN(1.5)",         UnitRadians,  Fails,                 0},
        {"ACOS(-1)",          UnitRadians,  3.141592653589793,     0},
        {"SIN(PI/2)",         UnitRadians,  1.0,                   0},
        {"SIN(90)",           UnitDegrees,  1.0,                   0},
        {"ASIN(1)",           UnitDegrees,  90.0,                  1e-12},
        {"ATAN(1)",           UnitDegrees,  45.0,                  1e-12},
        {"COS(200)",          UnitGrads,    -1.0,                  0},
        {"SEC(90)",           UnitDegrees,  1.633123935319537e16,  1e3},  // the cosine is tiny, not 0
        {"COSEC(0)",          UnitDegrees,  Fails,                 0},
        {"COTG(0)",           UnitRadians,  Fails,                 0},
        {"EXP(199)",          UnitRadians,  std::exp(199.0),       1e72},
        {"EXP(199.5)",        UnitRadians,  Fails,                 0},
        {"SINH(-200)",        UnitRadians,  Fails,                 0},
        {"COSH(0)",           UnitRadians,  1.0,                   0},
        {"TANH(1000)",        UnitRadians,  1.0,                   0},
        {"INT(-2.7)",         UnitRadians,  -2.0,                  0},
        {"FLOOR(-2.7)",       UnitRadians,  -3.0,                  0},
        {"CEIL(-2.7)",        UnitRadians,  -2.0,                  0},
        {"ROUND(-2.5)",       UnitRadians,  -2.0,                  0},
        {"ROUND(2.5)",        UnitRadians,  3.0,                   0},
        {"ROUND(-2.6)",       UnitRadians,  -3.0,                  0},
        {"SGN(0)",            UnitRadians,  0.0,                   0},
        {"SGN(0,5)",          UnitRadians,  1.0,                   0},  // on the real argument
        {"SGN(-10000000000)", UnitRadians,  -1.0,                  0},
        {"ABS(-3)",           UnitRadians,  3.0,                   0},
        // Integer parts outside int32 fail rather than convert with undefined behaviour.
        {"INT(2147483647.9)", UnitRadians,  2147483647.0,          0},
        {"INT(-2147483648)",  UnitRadians,  -2147483648.0,         0},
        {"INT(2147483648)",   UnitRadians,  Fails,                 0},
        {"INT(10000000000)",  UnitRadians,  Fails,                 0},
        {"ROUND(-10000000000)", UnitRadians, Fails,                0},
        {"ROUND(2147483647.5)", UnitRadians, 2147483648.0,         0},
        {"RANDOM(10000000000)", UnitRadians, Fails,                0},
        {"RANDOM(0,5)",       UnitRadians,  0.0,                   0},
        {" 3,5 ",             UnitRadians,  3.5,                   0},
        {"3.5",               UnitRadians,  3.5,                   0},
        {"2*PI",              UnitRadians,  6.283185307179586,     0},
        {".",                 UnitRadians,  0.0,                   0},
        {"",                  UnitRadians,  Fails,                 0},
        {"  ",                UnitRadians,  Fails,                 0},
        {"A+1",               UnitRadians,  Fails,                 0},
        {"X",                 UnitRadians,  Fails,                 0},
        {"F1(2)",             UnitRadians,  Fails,                 0},
    };
    for (const auto& c : cases) {
        // The unit is set for each case because the document is shared by the whole loop and would
        // otherwise keep the unit of the case before.
        document.angleUnit = c.angleUnit;
        // The starting value is one that no case expects, so it shows both that a refused text
        // leaves the output untouched and that an accepted one writes it.
        double v = -12345.0;
        const std::int32_t ok = evaluateNumberText(c.text, v);
        if (std::isnan(c.value)) {
            EXPECT_EQ(ok, 0) << c.text << " gave " << v;
            EXPECT_EQ(v, -12345.0) << c.text;
        } else {
            EXPECT_EQ(ok, 1) << c.text;
            // A tolerance of 0 demands the exact value. The others are scaled to the result, such
            // as 1e84 for 1e99, where neighbouring doubles are already far apart.
            EXPECT_NEAR(v, c.value, c.tolerance) << c.text;
        }
    }
}

TEST_F(ExprEvaluator, FieldTextsLongerThanOneHundredCharactersAreRefused) {
    double v = 0.0;
    // The blanks are removed before the length is counted, so these 104 characters pass as 100.
    // The value, about 1.11e99, is still below the 1e100 limit on results.
    EXPECT_EQ(evaluateNumberText("  " + std::string(100, '1') + "  ", v), 1);
    EXPECT_EQ(evaluateNumberText(std::string(101, '1'), v), 0);
}

// The factors are 180/pi and 200/pi, compared to the last bit because angle results such as
// SIN(90) in degrees are expected to be exact.
TEST_F(ExprEvaluator, AngleFactorsAreTheUsualOnes) {
    EXPECT_EQ(degreesPerRadian, 57.29577951308232);
    EXPECT_EQ(gradsPerRadian, 63.66197723675813);
}

TEST_F(ExprEvaluator, FractionalPowerSigns) {
    const std::pair<double, std::int32_t> cases[] = {
        {1.0 / 3.0, 1}, {2.0 / 3.0, 2}, {0.5, 0}, {0.2, 1}, {0.4, 2}, {1.0 / 99.0, 1}, {1.0 / 101.0, 0}, {-1.0 / 3.0, 1},
    };
    for (auto [b, sign] : cases) EXPECT_EQ(fractionalPowerSign(b), sign) << b;
}

TEST_F(ExprEvaluator, CalculationsReadParametersAndTheFreeVariable) {
    // A reads slot 1 and B slot 2, so the result is 3 * 4 - 2 = 10. In the second half X is passed
    // as an argument and takes no slot in the table.
    funcion* calc = expression("a*b-2", FunctionCalculation, {number(3.0), number(4.0)});
    ASSERT_EQ(evaluate(calc), -1);
    EXPECT_EQ(calc->valueTable[0], 10.0);

    funcion* f = expression("X^2+1", FunctionYofX, {});
    ASSERT_EQ(evaluate(f, 3.0), -1);
    EXPECT_EQ(f->valueTable[0], 10.0);
}

TEST_F(ExprEvaluator, FailureLeavesSlotZeroUnchanged) {
    funcion* calc = expression("1/A", FunctionCalculation, {number(0.0)});
    // The value 77 plays the part of an earlier result. Since it survives the failed division,
    // only the return value tells a fresh result from a stale one.
    calc->valueTable[0] = 77.0;
    EXPECT_EQ(evaluate(calc), 0);
    EXPECT_EQ(calc->valueTable[0], 77.0);
}

TEST_F(ExprEvaluator, ReferencesEvaluateTheFunctionAtTheArgument) {
    funcion* square = expression("X^2", FunctionYofX, {});
    funcion* calc = expression("F1(A)+1", FunctionCalculation, {number(3.0)}, {square});
    ASSERT_EQ(evaluate(calc), -1);
    EXPECT_EQ(calc->valueTable[0], 10.0);

    // A function with its own parameter, called from a function called from a calculation.
    funcion* shifted = expression("X+A", FunctionYofX, {number(100.0)});
    // F1 is local to the element that uses it: here it means `shifted`, and in `top` it means
    // `outer`. F1(5) therefore runs 5 + 100 = 105 in `shifted`, with A read from its own
    // parameter, and then 105 * 2 = 210 in `outer`.
    funcion* outer = expression("F1(X)*2", FunctionYofX, {}, {shifted});
    funcion* top = expression("F1(5)", FunctionCalculation, {}, {outer});
    ASSERT_EQ(evaluate(top), -1);
    EXPECT_EQ(top->valueTable[0], 210.0);

    funcion* root = expression("SQR(X)", FunctionYofX, {});
    // SQR(-1) fails inside the referenced function, and that failure has to make the whole
    // calculation fail rather than supply some value.
    funcion* failing = expression("F1(A)", FunctionCalculation, {number(-1.0)}, {root});
    EXPECT_EQ(evaluate(failing), 0);
}

TEST_F(ExprEvaluator, SelfReachingFunctionsFailWithoutEndlessRecursion) {
    // An element cannot be listed as its own reference before it exists, so a number element holds
    // the place until the next line replaces it. The text calls itself twice, so the number of
    // calls would double at each level if nothing stopped it.
    funcion* self = expression("F1(X)+F1(X)", FunctionYofX, {}, {number(0.0)});
    self->refs[0] = self;  // the function now calls itself
    funcion* calc = expression("F1(2)", FunctionCalculation, {}, {self});
    EXPECT_EQ(evaluate(calc), 0);

    funcion* a = expression("F1(X)", FunctionYofX, {}, {number(0.0)});
    // The cycle is closed in two steps: `b` is built on `a`, and only then is the first reference
    // of `a` redirected to `b`.
    funcion* b = expression("F1(X)", FunctionYofX, {}, {a});
    a->refs[0] = b;  // a -> b -> a
    EXPECT_EQ(evaluate(expression("F1(1)", FunctionCalculation, {}, {a})), 0);
}

TEST_F(ExprEvaluator, ReferenceChainsAreBoundedInDepthAndInCalls) {
    // `length` counts the functions only, not the calculation that starts the chain at X = 0. The
    // innermost one adds 1 and each of the others applies `text` to the one built before it.
    auto chain = [&](std::int32_t length, const char* text) {
        funcion* f = expression("X+1", FunctionYofX, {});
        for (std::int32_t i = 1; i < length; ++i) f = expression(text, FunctionYofX, {}, {f});
        return expression("F1(0)", FunctionCalculation, {}, {f});
    };
    // Plain links pass the value through unchanged, so the result is 0 + 1 = 1 at exactly the
    // greatest depth allowed. One more function is refused.
    funcion* shallow = chain(MaxReferenceDepth, "F1(X)");
    ASSERT_EQ(evaluate(shallow), -1);
    EXPECT_EQ(shallow->valueTable[0], 1.0);
    EXPECT_EQ(evaluate(chain(MaxReferenceDepth + 1, "F1(X)")), 0);
    // Twenty functions each calling the next twice: 2^20 calls, cut off by the call budget.
    EXPECT_EQ(evaluate(chain(20, "F1(X)+F1(X)")), 0);
    // Nine doubling functions over the innermost one give 2^9 * 1 = 512. That takes 1 + 2 + ... +
    // 512 = 1023 calls, which stays within the budget.
    funcion* small = chain(10, "F1(X)+F1(X)");
    ASSERT_EQ(evaluate(small), -1);
    EXPECT_EQ(small->valueTable[0], 512.0);
}

TEST_F(ExprEvaluator, CorruptStoredCodesFailCleanly) {
    std::vector<double> table = {0.0, 1.0, 2.0};
    // The single reference is a number and the calls below pass a parameter count of 0, so code
    // 1001 lands on an element that is no function and has to be refused by its kind, not by its
    // index.
    std::vector<elem*> refs = {number(1.0)};
    const std::vector<std::vector<std::int32_t>> corrupt = {
        {-3, 0},                 // slot beyond the table
        {-2147483647 - 1, 0},
        {43, 0},                 // nothing to add
        {-1, -2, 0},             // two values left
        {-1, 40, 0},
        {-1, 1001, 0},           // reference to a number element
        {-1, 1002, 0},           // beyond the references
        {-1, 1000, 0},
        {},
        {0},
    };
    for (const auto& codes : corrupt) {
        // Slot 0 is set again before each sequence, so a write made by one of them cannot hide
        // behind another.
        table[0] = 5.0;
        EXPECT_EQ(evaluatePostfix(codes, table, 0.0, 0, refs), 0);
        EXPECT_EQ(table[0], 5.0);
    }
    // An empty table has no slot 0 to receive the result, so even a lone X, which reads no slot,
    // must be refused.
    std::vector<double> empty;
    EXPECT_EQ(evaluatePostfix(std::vector<std::int32_t>{-1001, 0}, empty, 0.0, 0, {}), 0);
    // Codes without their terminating 0 end with the sequence.
    EXPECT_EQ(evaluatePostfix(std::vector<std::int32_t>{-1, -2, 43}, table, 0.0, 0, {}), -1);
    // 1 + 2 = 3. The evaluator accepts this unterminated sequence, whereas `checkStoredExpression`
    // refuses the same codes.
    EXPECT_EQ(table[0], 3.0);
}

TEST_F(ExprEvaluator, StoredCodesOfTheOlderBracketingKeepTheirValue) {
    // Codes stored by the older compiler for "(2*-3)^2" meant 2 * (-3)^2; a document keeps that value.
    const std::vector<std::int32_t> stored = {-1, -2, 110, -3, 94, 42, 0};
    // The slots hold 2, 3 and 2. The codes push 2 and 3, negate the 3, raise -3 to the power 2 for
    // 9, and multiply by the waiting 2 to give 18. The same text compiled now multiplies before
    // the power, giving (-6)^2 = 36, so stored codes must be evaluated as they stand and not
    // rebuilt from their text.
    std::vector<double> table = {0.0, 2.0, 3.0, 2.0};
    ASSERT_EQ(evaluatePostfix(stored, table, 0.0, 0, {}), -1);
    EXPECT_EQ(table[0], 18.0);
    double v = 0.0;
    ASSERT_EQ(evaluateNumberText("(2*-3)^2", v), 1);  // the text compiled now
    EXPECT_EQ(v, 36.0);
}

TEST_F(ExprEvaluator, NoFloatingPointFlagEscapesAndCallersFlagsStay) {
    std::vector<double> table = {0.0, 1e308, 1e308};
    // The flags belong to the thread and outlast earlier code, so they are cleared first.
    // Otherwise a flag seen below might not come from the evaluation. The sum 1e308 + 1e308 is
    // beyond the largest double and would normally raise overflow.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(evaluatePostfix(std::vector<std::int32_t>{-1, -2, 43, 0}, table, 0.0, 0, {}), 0);  // overflows
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
    double v = 0.0;
    EXPECT_EQ(evaluateNumberText("LN(0)+SQR(-1)", v), 0);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);

    // This is the opposite direction: a flag the caller had raised before the call must still be
    // there afterwards, so the evaluator may not simply clear them all.
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_EQ(evaluateNumberText("2+2", v), 1);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(ExprEvaluator, MathErrorFlagIsClearedAtTheStart) {
    // The flag is global and may be left over from an unrelated computation. If it were not reset
    // at the start, the valid text 1+1 could be taken for a failure.
    mathErrorFlag = 1;
    double v = 0.0;
    EXPECT_EQ(evaluateNumberText("1+1", v), 1);
    EXPECT_EQ(mathErrorFlag, 0);
}

TEST_F(ExprEvaluator, RandomGivesWholeNumbersFromZeroToN) {
    // A fixed seed makes the draws repeatable. The three texts all mean 0 to 6: the sign of the
    // argument is ignored and 6,9 loses its fraction.
    seedRandomGenerator(1234);
    std::set<double> seen;
    for (const char* text : {"RANDOM(6)", "RANDOM(-6)", "RANDOM(6,9)"}) {
        for (int i = 0; i < 2000; ++i) {
            // The start value lies outside the accepted range, so a call that stored nothing would
            // fail the first bound check.
            double v = -1.0;
            ASSERT_EQ(evaluateNumberText(text, v), 1);
            ASSERT_GE(v, 0.0);
            ASSERT_LE(v, 6.0);
            ASSERT_EQ(v, std::trunc(v));
            seen.insert(v);
        }
    }
    // n itself comes only from the top draw 32767, so 0..n-1 are what a few thousand draws show.
    for (double v : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}) EXPECT_EQ(seen.count(v), 1u) << v;
}

TEST_F(ExprEvaluator, TheGeneratorIsSeedableAndSpansItsRange) {
    seedRandomGenerator(99);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(nextRandomInteger());
    // Seeding again with the same number must restart the sequence from its beginning, whatever
    // was drawn in between.
    seedRandomGenerator(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(nextRandomInteger(), first[i]);

    // Each bound starts at the opposite end of the range, so the final checks pass only if both
    // extremes were really drawn. A million draws over 32768 values average about 30 each.
    std::int32_t lo = RandomIntegerMax, hi = 0;
    for (int i = 0; i < 1000000; ++i) {
        const std::int32_t r = nextRandomInteger();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomIntegerMax);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, RandomIntegerMax);
}

TEST_F(ExprEvaluator, NumbersDoNotDependOnTheProcessLocale) {
    // A null name only queries the locale. The string it returns may be overwritten by the next
    // call, so it is copied before any switch is tried.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string restore = previous ? previous : "C";
    bool switched = false;
    // Locale names differ between systems, so several that write decimals with a comma are tried
    // and the first one installed is used.
    for (const char* name : {"es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES", "de_DE"})
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    // The skip leaves the test here. No attempt succeeded, so the process locale is unchanged and
    // nothing has to be restored.
    if (!switched) GTEST_SKIP() << "no comma-decimal locale installed";
    double a = 0.0, b = 0.0;
    EXPECT_EQ(evaluateNumberText("3.5", a), 1);
    EXPECT_EQ(evaluateNumberText("3,5", b), 1);
    // The locale belongs to the whole process and would affect later tests. The two checks above
    // do not stop the test when they fail, so this line is still reached.
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(a, 3.5);
    EXPECT_EQ(b, 3.5);
}

}  // namespace
