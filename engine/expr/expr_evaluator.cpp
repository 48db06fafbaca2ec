// The stack evaluator of postfix codes. Overflow and domain errors are caught by explicit tests before
// the operation; library calls go through the checked wrappers, and any value that still comes out
// non-finite fails the evaluation. INT, ROUND and RANDOM work through a 32-bit integer: an argument
// whose integer part lies outside that range fails instead of converting with undefined behaviour.
#include "engine/expr/expr_evaluator.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/geometry/checked_math.h"
#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_random.h"
#include "engine/expr/expr_stack.h"

namespace {

// One evaluation and all the nested runs it starts share this object by reference. The angle
// factor stays fixed throughout, depth and chain grow and shrink with the nesting, and callsLeft
// only goes down.
struct EvaluationState {
    double angleFactor = 1.0;  // angle units per radian
    std::int32_t depth = 0;
    // The first depth entries are the functions being run now, outermost first; later entries are
    // null or left over from calls that have returned.
    const funcion* chain[MaxReferenceDepth] = {};
    std::int32_t callsLeft = MaxReferenceCalls;
};

// With no document open, or with a unit other than degrees and grads, angles are taken as radians.
double currentAngleFactor() {
    if (!currentDocument) return 1.0;
    switch (currentDocument->angleUnit) {
    case UnitDegrees: return degreesPerRadian;
    case UnitGrads: return gradsPerRadian;
    default: return 1.0;
    }
}

// The truncation of a through a signed 32-bit integer; false when it does not fit.
bool truncateToInt32(double a, double& t) {
    // The fraction goes first, so 2147483647.9 still passes as 2147483647. The limits are compared
    // as doubles because the cast itself would be undefined outside the range; NaN compares false
    // and is refused.
    t = std::trunc(a);
    return t >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           t <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

// 1 / v for the reciprocal trigonometric functions; refused for v = 0 or |v| below 10^-99.
bool reciprocal(double v, double& r) {
    // Zero is tested first so that the logarithm never receives it.
    if (v == 0.0 || checkedLog10(std::fabs(v)) < -99.0) return false;
    r = 1.0 / v;
    return true;
}

// An exponent of 0 gives 1 for every base, 0 included. After that the size limit applies, then 0
// to a negative power is refused, and a negative base with a fractional exponent is settled by
// fractionalPowerSign.
bool power(double a, double b, double& r) {
    if (b == 0.0) {
        r = 1.0;
        return true;
    }
    // The product is the decimal exponent of the result: 10^100 gives 100 and is refused. Because
    // of the fabs, 10^-100 is refused too.
    if (a != 0.0 && std::fabs(b * checkedLog10(std::fabs(a))) > 99.0) return false;
    if (b < 0.0 && a == 0.0) return false;
    if (a >= 0.0 || std::trunc(b) == b) {
        r = checkedPow(a, b);
        return true;
    }
    // The root is taken of |a| and the sign put back: (-8)^(1/3) is case 1 and gives -2,
    // (-8)^(2/3) is case 2 and gives 4, and (-8)^0.5 has no real value here and fails.
    switch (fractionalPowerSign(b)) {
    case 1: r = -checkedPow(std::fabs(a), b); return true;
    case 2: r = checkedPow(std::fabs(a), b); return true;
    default: return false;
    }
}

bool applyBinary(std::int32_t code, double a, double b, double& r) {
    switch (code) {
    case CodePlus: r = a + b; return true;
    case CodeMinus: r = a - b; return true;
    case CodeTimes:
        // Adding the logarithms tests the size before multiplying: 1e60 * 1e40 gives 100 and is
        // refused. A zero factor skips the test, since it has no logarithm.
        if (a != 0.0 && b != 0.0 && checkedLog10(std::fabs(a)) + checkedLog10(std::fabs(b)) > 99.0) return false;
        r = a * b;
        return true;
    case CodeDivide:
        if (b == 0.0) return false;
        if (a != 0.0 && checkedLog10(std::fabs(a)) - checkedLog10(std::fabs(b)) > 99.0) return false;
        r = a / b;
        return true;
    case CodePower: return power(a, b, r);
    default: return false;
    }
}

// Angles are divided by the factor on the way in and multiplied by it on the way out, so in
// degrees SIN receives 90 as pi/2 and ASIN of 1 returns 90.
bool applyUnary(std::int32_t code, double a, double angleFactor, double& r) {
    double t = 0.0;
    switch (code) {
    case CodeNegate: r = -a; return true;
    case CodeSin: r = checkedSin(a / angleFactor); return true;
    case CodeCos: r = checkedCos(a / angleFactor); return true;
    case CodeTan: r = checkedTan(a / angleFactor); return true;
    case CodeSec: return reciprocal(checkedCos(a / angleFactor), r);
    case CodeCosec: return reciprocal(checkedSin(a / angleFactor), r);
    case CodeCotg: return reciprocal(checkedTan(a / angleFactor), r);
    case CodeAsin:
        if (a < -1.0 || a > 1.0) return false;
        r = checkedAsin(a) * angleFactor;
        return true;
    case CodeAcos:
        if (a < -1.0 || a > 1.0) return false;
        r = checkedAcos(a) * angleFactor;
        return true;
    case CodeAtan: r = checkedAtan(a) * angleFactor; return true;
    case CodeLn:
        if (a <= 0.0) return false;
        r = checkedLog(a);
        return true;
    case CodeLog:
        if (a <= 0.0) return false;
        r = checkedLog10(a);
        return true;
    case CodeAbs: r = std::fabs(a); return true;
    case CodeSqr:
        if (a < 0.0) return false;
        r = checkedSqrt(a);
        return true;
    case CodeInt:
        if (!truncateToInt32(a, t)) return false;
        r = t;
        return true;
    case CodeSgn: r = a > 0.0 ? 1.0 : (a < 0.0 ? -1.0 : 0.0); return true;
    case CodeCeil: r = checkedCeil(a); return true;
    case CodeFloor: r = checkedFloor(a); return true;
    case CodeRound: {
        if (!truncateToInt32(a, t)) return false;
        // Halves go upwards: 2.5 leaves f = 0.5 and gives 3, while -2.5 leaves f = -0.5 and gives
        // -2; -2.6 gives -3.
        const double f = a - t;
        r = f < -0.5 ? t - 1.0 : (f < 0.5 ? t : t + 1.0);
        return true;
    }
    case CodeExp:
    case CodeSinh:
    case CodeCosh:
        if (std::fabs(a) > 199.0) return false;
        r = code == CodeExp ? checkedExp(a) : (code == CodeSinh ? checkedSinh(a) : checkedCosh(a));
        return true;
    case CodeTanh: r = checkedTanh(a); return true;
    case CodeRandom:
        // The sign and the fraction of the argument are dropped, which also meets randomInteger's
        // condition n >= 0: -6.9 draws from 0 to 6.
        if (!truncateToInt32(std::fabs(a), t)) return false;
        r = randomInteger(static_cast<std::int32_t>(t));
        return true;
    default: return false;
    }
}

// Declared ahead because run and evaluateReference call each other.
std::int32_t run(std::span<const std::int32_t> codes, std::span<double> table, double x, std::int32_t paramCount,
                 std::span<elem* const> refs, EvaluationState& state);

// The value of function element refs[P + n - 1] at a, written into its own slot 0 by the nested run.
bool evaluateReference(std::int32_t n, double a, std::int32_t paramCount, std::span<elem* const> refs,
                       EvaluationState& state, double& r) {
    // With two parameters, F1 is index 2, the first entry after them. The 64-bit sum cannot
    // overflow, whatever a stored code or count holds.
    const std::int64_t index = static_cast<std::int64_t>(paramCount) + n - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(refs.size())) return false;
    elem* e = refs[static_cast<std::size_t>(index)];
    if (!e || e->kind != KindFuncion) return false;
    auto* f = static_cast<funcion*>(e);
    // This test also keeps the write to chain below within its MaxReferenceDepth entries.
    if (state.depth >= MaxReferenceDepth || state.callsLeft <= 0) return false;
    for (std::int32_t i = 0; i < state.depth; ++i)
        if (state.chain[i] == f) return false;  // a function that reaches itself never ends
    // Depth is given back after the call but callsLeft is not, so it limits the total number of
    // calls and not just the nesting.
    --state.callsLeft;
    state.chain[state.depth++] = f;
    const std::int32_t ok = run(f->postfixCodes, f->valueTable, a, f->paramCount, f->refs, state);
    --state.depth;
    if (ok != -1) return false;
    r = f->valueTable[0];
    return true;
}

std::int32_t run(std::span<const std::int32_t> codes, std::span<double> table, double x, std::int32_t paramCount,
                 std::span<elem* const> refs, EvaluationState& state) {
    // A nested run clears the flag as well. Nothing is lost, because the outer run has already
    // tested it after each earlier step.
    mathErrorFlag = 0;
    pila_double stack;
    for (std::int32_t code : codes) {
        if (code == CodeEnd) break;
        double r = 0.0;
        if (isVariableCode(code)) {
            r = x;
        } else if (code < 0) {
            // Code -3 reads slot 3. The negation is done in 64 bits because the smallest 32-bit
            // integer has no positive counterpart.
            const std::int64_t slot = -static_cast<std::int64_t>(code);
            if (slot >= static_cast<std::int64_t>(table.size())) return 0;
            r = table[static_cast<std::size_t>(slot)];
        } else if (isBinaryCode(code)) {
            double a = 0.0, b = 0.0;
            // The right operand was pushed last, so it comes off first: 7 2 - pops b = 2, then a =
            // 7.
            if (!stack.pop(b) || !stack.pop(a) || !applyBinary(code, a, b, r)) return 0;
        } else {
            double a = 0.0;
            if (!stack.pop(a)) return 0;
            if (isReferenceCode(code)) {
                if (!evaluateReference(code - CodeReferenceBase, a, paramCount, refs, state, r)) return 0;
            } else if (!applyUnary(code, a, state.angleFactor, r)) {
                return 0;
            }
        }
        if (mathErrorFlag || !std::isfinite(r) || !stack.push(r)) return 0;
    }
    // A sound expression leaves exactly one value; leftover operands mean failure. Slot 0 is
    // written only after this test, though functions called on the way may already have new
    // results in their own slot 0.
    if (stack.count != 1 || table.empty()) return 0;
    table[0] = stack.top();
    return -1;
}

}  // namespace

// Looks for an odd denominator q up to 99 that makes q * exponent a whole number p within 1e-10,
// then reports the parity of p. For 2/3, q = 3 gives p = 2, hence 2; for 0.5 each odd q leaves a
// half, hence 0.
std::int32_t fractionalPowerSign(double exponent) {
    double p = 0.0;
    bool found = false;
    for (std::int32_t q = 3; q <= 99 && !found; q += 2) {
        const double t = q * exponent;
        const double f = std::floor(t);
        const double d = t - f;
        if (d < 1e-10) {
            p = f;
            found = true;
        } else if (1.0 - d < 1e-10) {
            p = f + 1.0;
            found = true;
        }
    }
    // An exponent so small that p rounds to 0 counts as having no usable fraction.
    if (!found || p == 0.0) return 0;
    return std::fmod(p, 2.0) == 0.0 ? 2 : 1;
}

double randomFraction() { return static_cast<double>(nextRandomInteger()) / RandomIntegerMax; }

// The product is truncated, so n itself comes up only when the fraction is exactly 1.
std::int32_t randomInteger(std::int32_t n) { return static_cast<std::int32_t>(randomFraction() * n); }

std::int32_t evaluatePostfix(std::span<const std::int32_t> codes, std::span<double> valueTable, double x,
                             std::int32_t paramCount, std::span<elem* const> refs) {
    // Flags raised in here (an overflowing sum, say) are the evaluation's own business: put back the
    // caller's floating-point environment whatever happens.
    std::fenv_t saved;
    std::feholdexcept(&saved);
    // The caller passes only codes, so its own function is not in the chain. If A calls B and B
    // calls A, the chain becomes B, A and the second call of B is the one refused.
    EvaluationState state;
    state.angleFactor = currentAngleFactor();
    const std::int32_t result = run(codes, valueTable, x, paramCount, refs, state);
    std::fesetenv(&saved);
    return result;
}

std::int32_t evaluateNumberText(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Outer blanks are already gone, so they do not count towards the length limit.
    if (text.empty() || text.size() > static_cast<std::size_t>(MaxExpressionLength)) return 0;
    CompiledExpression compiled;
    if (!compileExpressionText(text, "", 0, 0, compiled)) return 0;
    if (evaluatePostfix(compiled.postfixCodes, compiled.valueTable, 0.0, 0, {}) != -1) return 0;
    // Slot 0 holds the result: 2+3 puts its constants in slots 1 and 2 and leaves 5 in slot 0. On
    // each failure above, value keeps what it had.
    value = compiled.valueTable[0];
    return 1;
}
