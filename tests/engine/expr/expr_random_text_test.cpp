// Seeded random texts: every one compiles or is refused cleanly; what compiles is sound stored code,
// evaluates to a finite value or fails, analyses its units, and leaks no floating-point flag. Random
// damage to compiled codes must fail or evaluate, never read outside the tables (run under ASan).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_random.h"
#include "engine/expr/expr_units.h"

namespace {

// The table is a weighted lottery: an entry that is listed more than once, such as "-" or the
// brackets, is drawn more often. It mixes valid tokens with broken ones on purpose: a lone ".", a
// number too large for 32 bits, bytes outside ASCII, and F0 and F3, which match neither of the two
// functions the test supplies.
const char* const Fragments[] = {
    "0", "1", "2", "7", "10", "3,5", ".5", "5.", ".", "PI", "X", "Y", "W", "R", "A", "B", "C", "a", "F1", "F2",
    "F3", "F0", "SIN", "cos", "ASIN", "LN", "LOG", "SQR", "INT", "ROUND", "RANDOM", "EXP", "SEC", "COTG", "SGN",
    "TANH", "+", "-", "-", "-", "*", "/", "^", "^", "(", "(", ")", ")", " ", "1E5", "\xC3\xA1", "99999999999",
};

const char* const Atoms[] = {"0", "1", "2", "7", "10", "3,5", ".5", "5.", "PI", "X", "Y", "W", "R", "A", "B", "a"};
const char* const Functions[] = {"SIN", "cos", "TAN", "ASIN", "ACOS", "ATAN", "LN", "LOG", "ABS", "SQR", "INT", "SGN",
                                 "CEIL", "FLOOR", "ROUND", "EXP", "SINH", "COSH", "TANH", "SEC", "COSEC", "COTG",
                                 "RANDOM", "F1", "F2"};
const char* const Operators[] = {"+", "-", "*", "/", "^"};

// N is deduced from the array, which cannot have length zero, so N - 1 cannot wrap around.
template <typename T, std::size_t N>
const char* pickFrom(std::mt19937_64& rng, const T (&table)[N]) {
    return table[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Mostly well-formed expressions, so that evaluation paths are reached, not only refusals; a free
// variable is mostly the one `type` admits.
std::string wellFormed(std::mt19937_64& rng, int depth, std::int32_t type) {
    std::uniform_int_distribution<int> roll(0, 9);
    std::string s = roll(rng) < 2 ? "-" : "";
    // Below depth 3 an atom is forced and the operator loop is skipped, which is what ends the
    // recursion. Above that, five rolls in ten give an atom, two a bracket and three a function
    // call.
    const int kind = depth > 3 ? 0 : roll(rng);
    if (kind < 5) {
        std::string atom = pickFrom(rng, Atoms);
        // `type` indexes the string, so it must lie in 0 to 4: 1 gives X, 2 gives Y, 3 gives W and
        // 4 gives R. Type 0 has no free variable and takes "1" instead. In the remaining two rolls
        // of ten the drawn letter stays, so a variable of the wrong type still turns up.
        if (atom.find_first_of("XYWR") == 0 && roll(rng) < 8) atom = type == 0 ? "1" : std::string(1, "XXYWR"[type]);
        s += atom;
    }
    else if (kind < 7)
        s += "(" + wellFormed(rng, depth + 1, type) + ")";
    else
        s += std::string(pickFrom(rng, Functions)) + "(" + wellFormed(rng, depth + 1, type) + ")";
    // Integer division makes the count 0, 1 or 2 with three rolls in ten each, and 3 only for a
    // roll of 9.
    for (int n = depth > 3 ? 0 : roll(rng) / 3; n > 0; --n) s += pickFrom(rng, Operators) + wellFormed(rng, depth + 1, type);
    return s;
}

std::string randomText(std::mt19937_64& rng, std::int32_t type) {
    std::uniform_int_distribution<int> roll(0, 9);
    std::string text;
    if (roll(rng) < 3) {  // fragment soup
        for (int n = std::uniform_int_distribution<int>(1, 45)(rng); n > 0; --n) text += pickFrom(rng, Fragments);
    } else {
        text = wellFormed(rng, 0, type);
        // Half of the well-formed texts stay as they are; the others get 0 to 3 edits. The check
        // for an empty text is needed because erasing can use up a short one, and size() - 1 would
        // then wrap around.
        for (int edits = roll(rng) < 5 ? 0 : roll(rng) / 3; edits > 0 && !text.empty(); --edits) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
            if (roll(rng) < 5)
                text.erase(at, 1);
            else
                text.insert(at, pickFrom(rng, Fragments));
        }
    }
    // The cut counts bytes, so it can end a text inside a name, a number or an open bracket.
    return text.substr(0, 110);
}

// `refs` must hold the parameters first and the functions after them; the difference in size is
// the number of functions the text may call. The parameter slots of the value table are left for
// the caller to fill.
funcion* makeFunction(const char* text, std::int32_t type, std::vector<elem*> refs, std::int32_t paramCount) {
    CompiledExpression c;
    EXPECT_EQ(compileExpressionText(text, ParameterLetters.substr(0, paramCount),
                                    static_cast<std::int32_t>(refs.size()) - paramCount, type, c), 1);
    funcion* f = allocateFuncion(0, 0, 0);
    f->kind = KindFuncion;
    f->mode = type;
    f->postfixCodes = c.postfixCodes;
    f->valueTable = c.valueTable;
    f->paramCount = paramCount;
    f->refs = refs;
    return f;
}

TEST(ExprRandomTexts, CompileOrFailCleanlyAndEvaluateSafely) {
    Documento_zema document;
    Documento_zema* saved = currentDocument;
    currentDocument = &document;
    // This is the engine's own generator, separate from `rng` below, which only builds the test
    // data.
    seedRandomGenerator(7);

    elem* a = allocateElem();
    a->kind = KindDistanciaPuntoPunto;
    a->measureKind = MeasureLength;
    a->x = 2.5;
    elem* b = allocateParameterRecord();
    b->kind = KindParametro;
    b->x = -1.0;
    funcion* square = makeFunction("X^2+A", FunctionYofX, {a}, 1);
    // `square` stands in the list only so that F1 compiles; the next line replaces it.
    funcion* self = makeFunction("F1(X)*2", FunctionYofX, {square}, 0);
    self->refs[0] = self;  // a function that reaches itself
    square->valueTable[1] = a->x;
    // The order is a contract with the calls below: the first two entries are the parameters A and
    // B, the next two are F1 and F2. The parameter count 2 and the reference count 4 that are
    // passed later describe this same list.
    std::vector<elem*> refs = {a, b, square, self};
    funcion* holder = allocateFuncion(0, 0, 0);  // carries each compiled text for the unit analysis
    holder->kind = KindCalculo;
    holder->refs = refs;
    holder->paramCount = 2;

    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<std::int32_t> type(0, 4);
    std::uniform_real_distribution<double> variable(-10.0, 10.0);
    // Replacement codes for the damage step. The lowest 32-bit value is written as a subtraction
    // because 2147483648 does not fit a 32-bit int before the minus is applied.
    const std::int32_t interesting[] = {0, 40, 41, 43, 110, 511, 1000, 1001, 1003, 1004, 99999, -1, -3, -6, -99,
                                        -1001, -1005, -2147483647 - 1, 2147483647};
    std::uniform_int_distribution<std::size_t> pickCode(0, std::size(interesting) - 1);
    int compiled = 0, evaluated = 0;

    for (int i = 0; i < 20000; ++i) {
        const std::int32_t t = type(rng);
        const std::string text = randomText(rng, t);
        CompiledExpression c;
        // The damaged runs at the end of the previous round come after the flag check and may
        // leave flags set, so each round starts from a clean state.
        std::feclearexcept(FE_ALL_EXCEPT);
        if (!compileExpressionText(text, "AB", 2, t, c)) continue;
        ++compiled;
        ASSERT_EQ(c.postfixCodes.back(), CodeEnd) << text;
        ASSERT_EQ(checkStoredExpression(c.postfixCodes, static_cast<std::int32_t>(c.valueTable.size()), 4), 1)
            << text;
        // Slot 0 receives the result and the parameters start at slot 1. Both are written even if
        // the text uses neither A nor B, so the compiler has to provide these slots in any case.
        c.valueTable[1] = a->x;
        c.valueTable[2] = b->x;
        const double x = variable(rng);
        // -1 means success and 0 failure; a value is read from slot 0 only after -1.
        const std::int32_t ok = evaluatePostfix(c.postfixCodes, c.valueTable, x, 2, refs);
        ASSERT_TRUE(ok == -1 || ok == 0) << text;
        if (ok == -1) {
            ++evaluated;
            ASSERT_TRUE(std::isfinite(c.valueTable[0])) << text;
        }
        holder->postfixCodes = c.postfixCodes;
        holder->valueTable = c.valueTable;
        const UnitTerm u = unitOfExpression(holder, {});
        ASSERT_TRUE(u.magnitude == MagnitudeNone || u.magnitude == MagnitudeLength || u.magnitude == MagnitudeAngle)
            << text;
        // One check covers compiling, evaluating and the unit analysis together. The inexact flag
        // is left out because ordinary rounding raises it.
        ASSERT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0) << text;

        // Damage one code and run the result as if it came from a file.
        std::vector<std::int32_t> damaged = c.postfixCodes;
        // The range includes the last position, so the end code itself can be overwritten and the
        // evaluators must also stop at the end of the vector.
        std::uniform_int_distribution<std::size_t> where(0, damaged.size() - 1);
        damaged[where(rng)] = interesting[pickCode(rng)];
        const std::int32_t r = evaluatePostfix(damaged, c.valueTable, x, 2, refs);
        ASSERT_TRUE(r == -1 || r == 0);
        // The unit analysis needs one term for each slot of the value table, because the codes
        // address both tables by the same index.
        std::vector<UnitTerm> units(c.valueTable.size());
        const std::int32_t ru = evaluateUnits(damaged, units, {}, 2, refs);
        ASSERT_TRUE(ru == -1 || ru == 0);
    }
    // The generator must reach the interesting paths, not only refusals.
    EXPECT_GT(compiled, 4000);
    EXPECT_GT(evaluated, 2500);

    // Elements that refer to others go first, so no live element is left pointing at a destroyed
    // one. The local document is still current here and is replaced before it goes out of scope.
    destroyElement(holder);
    destroyElement(self);
    destroyElement(square);
    destroyElement(b);
    destroyElement(a);
    currentDocument = saved;
}

}  // namespace
