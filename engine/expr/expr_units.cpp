// Unit analysis over the same postfix codes as the evaluator, with the same guards against corrupt
// stored codes and against function elements that reach themselves.
#include "engine/expr/expr_units.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/geometry/checked_math.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/expr/expr_evaluator.h"

namespace {

// Shared by an analysis and its nested ones, with the same limits as the evaluator but its own
// counters. Reaching a limit here gives a plain number instead of a failure.
struct UnitState {
    std::int32_t depth = 0;
    const funcion* chain[MaxReferenceDepth] = {};
    std::int32_t callsLeft = MaxReferenceCalls;
};

// The answer for whatever has no unit or cannot be analysed.
constexpr UnitTerm PlainTerm{MagnitudeNone, 0, 0.0};

// The numeric part of a computed term is a by-product: a failure there gives the value 0 and must
// neither fail the analysis nor leave the error flag set.
template <typename F>
double quietValue(F&& f) {
    const int savedFlag = mathErrorFlag;
    const double r = f();
    mathErrorFlag = savedFlag;
    return std::isfinite(r) ? r : 0.0;
}

// The caller adds or subtracts exponents in 64 bits; this refuses a result that does not fit back
// into 32.
bool exponentSum(std::int64_t e, std::int32_t& out) {
    if (e < std::numeric_limits<std::int32_t>::min() || e > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(e);
    return true;
}

// Combines two terms by magnitude and exponent, a length having exponent 1 and an area being a
// length with exponent 2. Values are carried along because a power needs the number in its
// exponent; apart from that they do not affect the unit.
bool applyBinaryUnits(std::int32_t code, const UnitTerm& a, const UnitTerm& b, UnitTerm& r) {
    switch (code) {
    case CodePlus:
    case CodeMinus:
        // Both terms need the same unit: a length plus an area fails, and so does a length plus a
        // plain number.
        if (a.magnitude != b.magnitude || a.exponent != b.exponent) return false;
        r = {a.magnitude, a.exponent, quietValue([&] { return code == CodePlus ? a.value + b.value : a.value - b.value; })};
        return true;
    case CodeTimes:
        // A plain factor leaves the other unit unchanged. Two lengths add their exponents, 1 + 1 =
        // 2, which is an area; a length times an angle fails.
        if (b.magnitude == MagnitudeNone)
            r = {a.magnitude, a.exponent, 0.0};
        else if (a.magnitude == MagnitudeNone)
            r = {b.magnitude, b.exponent, 0.0};
        else if (a.magnitude != b.magnitude ||
                 !exponentSum(static_cast<std::int64_t>(a.exponent) + b.exponent, r.exponent))
            return false;
        else
            r.magnitude = a.magnitude;
        r.value = quietValue([&] { return a.value * b.value; });
        return true;
    case CodeDivide:
        // An area over a length gives 2 - 1 = 1, a length. Only the divisor may be plain here: a
        // plain number over a length has unlike magnitudes and fails.
        if (b.magnitude == MagnitudeNone)
            r = {a.magnitude, a.exponent, 0.0};
        else if (a.magnitude != b.magnitude ||
                 !exponentSum(static_cast<std::int64_t>(a.exponent) - b.exponent, r.exponent))
            return false;
        else
            r.magnitude = a.magnitude;
        // A zero divisor does not fail the analysis, since the unit of the quotient does not
        // depend on it.
        r.value = b.value == 0.0 ? 0.0 : quietValue([&] { return a.value / b.value; });
        return true;
    case CodePower:
        if (b.magnitude != MagnitudeNone) return false;
        // The exponent is multiplied by the value of the power: a length to the power 2 becomes 2,
        // and an area to the power 0.5 becomes 1. A product that is not nearly whole, such as 1 *
        // 0.5, becomes 0.
        r = {a.magnitude, nearIntegerOrZero(quietValue([&] { return a.exponent * b.value; })),
             quietValue([&] { return checkedPow(a.value, b.value); })};
        return true;
    default:
        return false;
    }
}

bool applyUnaryUnits(std::int32_t code, const UnitTerm& a, UnitTerm& r) {
    switch (code) {
    case CodeNegate: r = {a.magnitude, a.exponent, -a.value}; return true;
    case CodeAbs: r = {a.magnitude, a.exponent, std::fabs(a.value)}; return true;
    case CodeInt: r = {a.magnitude, a.exponent, std::trunc(a.value)}; return true;
    case CodeCeil: r = {a.magnitude, a.exponent, std::ceil(a.value)}; return true;
    case CodeFloor: r = {a.magnitude, a.exponent, std::floor(a.value)}; return true;
    // The same rounding as in the evaluator, so that a rounded number used as an exponent agrees
    // with the evaluated one.
    case CodeRound: {
        const double t = std::trunc(a.value), f = a.value - t;
        r = {a.magnitude, a.exponent, f < -0.5 ? t - 1.0 : (f < 0.5 ? t : t + 1.0)};
        return true;
    }
    case CodeSqr:
        // The integer division turns an area into a length, 2 / 2 = 1, and drops the remainder of
        // an odd exponent, so 1 becomes 0.
        r = {a.magnitude, a.exponent / 2, a.value >= 0.0 ? quietValue([&] { return checkedSqrt(a.value); }) : 0.0};
        return true;
    case CodeAsin:
    case CodeAcos:
    case CodeAtan:
        // An inverse function yields an angle whatever the unit of its argument, which is not
        // examined.
        r = {MagnitudeAngle, 1, 0.0};
        return true;
    case CodeSin: case CodeCos: case CodeTan: case CodeSec: case CodeCosec: case CodeCotg: case CodeLn:
    case CodeLog: case CodeSgn: case CodeExp: case CodeSinh: case CodeCosh: case CodeTanh: case CodeRandom:
        // These yield plain numbers and accept an argument of any unit.
        r = PlainTerm;
        return true;
    default:
        return false;
    }
}

UnitTerm unitOf(const funcion* f, UnitTerm variable, UnitState& state);

// Follows the evaluator's run step by step with terms in place of numbers: it writes slot 0 of the
// table and returns -1 on success, and returns 0 before writing on failure.
std::int32_t runUnits(std::span<const std::int32_t> codes, std::span<UnitTerm> table, UnitTerm variable,
                      std::int32_t paramCount, std::span<elem* const> refs, UnitState& state) {
    mathErrorFlag = 0;
    pila_unimed stack;
    for (std::int32_t code : codes) {
        if (code == CodeEnd) break;
        UnitTerm r;
        if (isVariableCode(code)) {
            r = variable;
        } else if (code < 0) {
            // Widened before negating, so even the smallest 32-bit code gives a valid positive
            // number to compare with the table size.
            const std::int64_t slot = -static_cast<std::int64_t>(code);
            if (slot >= static_cast<std::int64_t>(table.size())) return 0;
            r = table[static_cast<std::size_t>(slot)];
        } else if (isBinaryCode(code)) {
            UnitTerm a, b;
            if (!stack.pop(b) || !stack.pop(a) || !applyBinaryUnits(code, a, b, r)) return 0;
        } else {
            UnitTerm a;
            if (!stack.pop(a)) return 0;
            if (isReferenceCode(code)) {
                // A reference that cannot be analysed counts as a plain number, as a failed inner
                // analysis does.
                const std::int64_t index = static_cast<std::int64_t>(paramCount) + (code - CodeReferenceBase) - 1;
                const elem* e = index >= 0 && index < static_cast<std::int64_t>(refs.size())
                                    ? refs[static_cast<std::size_t>(index)] : nullptr;
                // The argument's term becomes the function's free variable, so its unit passes
                // through: if F1 is X^2, then F1 of a length is an area.
                r = e && e->kind == KindFuncion ? unitOf(static_cast<const funcion*>(e), a, state) : PlainTerm;
            } else if (!applyUnaryUnits(code, a, r)) {
                return 0;
            }
        }
        if (mathErrorFlag || !stack.push(r)) return 0;
    }
    if (stack.count != 1 || table.empty()) return 0;
    table[0] = stack.top();
    return -1;
}

// Analyses one function on a table built for this call. The function's own valueTable is only
// read, unlike in evaluation, which stores each result in slot 0.
UnitTerm unitOf(const funcion* f, UnitTerm variable, UnitState& state) {
    if (state.depth >= MaxReferenceDepth || state.callsLeft <= 0) return PlainTerm;
    for (std::int32_t i = 0; i < state.depth; ++i)
        if (state.chain[i] == f) return PlainTerm;
    const std::size_t slots = f->valueTable.size();
    // These bounds make the parameter loop safe to index: P parameters need slots 1 to P after the
    // result slot, and P entries in refs. With P = 2 there must be at least 3 slots and 2
    // references.
    if (f->paramCount < 0 || static_cast<std::size_t>(f->paramCount) >= slots ||
        static_cast<std::size_t>(f->paramCount) > f->refs.size())
        return PlainTerm;

    // Every slot as a plain term with its value; parameters by their element's measure kind, and a
    // parameter without a unit counts with the value 0.
    std::vector<UnitTerm> table(slots);
    for (std::size_t i = 0; i < slots; ++i) table[i] = {MagnitudeNone, 0, f->valueTable[i]};
    for (std::int32_t i = 1; i <= f->paramCount; ++i) {
        const elem* p = f->refs[static_cast<std::size_t>(i - 1)];
        UnitTerm& t = table[static_cast<std::size_t>(i)];
        // Each continue goes on to the next parameter and keeps its unit. A null reference,
        // MeasureNone or an unlisted kind reaches the assignment after the switch and becomes
        // plain.
        switch (static_cast<MeasureKind>(p ? p->measureKind : MeasureNone)) {
        case MeasureLength: t = {MagnitudeLength, 1, t.value}; continue;
        case MeasureArea: t = {MagnitudeLength, 2, t.value}; continue;
        case MeasureAngle: t = {MagnitudeAngle, 1, t.value}; continue;
        case MeasureNone: break;
        }
        t = PlainTerm;
    }
    --state.callsLeft;
    // The function enters the chain before its codes run, so a reference back to it is recognised
    // and counted as plain.
    state.chain[state.depth++] = f;
    const std::int32_t ok = runUnits(f->postfixCodes, table, variable, f->paramCount, f->refs, state);
    --state.depth;
    return ok == -1 ? table[0] : PlainTerm;
}

}  // namespace

// The caller supplies the unit table, with slot 0 receiving the result. The floating-point
// environment is saved and put back around the run, so flags raised by the by-product values do
// not reach the caller.
std::int32_t evaluateUnits(std::span<const std::int32_t> codes, std::span<UnitTerm> unitTable, UnitTerm variable,
                           std::int32_t paramCount, std::span<elem* const> refs) {
    std::fenv_t saved;
    std::feholdexcept(&saved);
    UnitState state;
    const std::int32_t result = runUnits(codes, unitTable, variable, paramCount, refs, state);
    std::fesetenv(&saved);
    return result;
}

// Starts through unitOf, so f itself is in the chain from the beginning and a direct
// self-reference is met at the first nested call.
UnitTerm unitOfExpression(const funcion* f, UnitTerm variable) {
    if (!f) return PlainTerm;
    std::fenv_t saved;
    std::feholdexcept(&saved);
    UnitState state;
    const UnitTerm result = unitOf(f, variable, state);
    std::fesetenv(&saved);
    return result;
}

// Needs a non-null element. Measuring kinds have a fixed answer and a calculation is analysed from
// its expression. With no default label, a compiler's switch warning can point out an ElementKind
// that is not listed.
std::int32_t naturalMeasureKind(const elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta:
    case KindLongitudSegmento:
    case KindLongitudCircunferencia:
    case KindLongitudArco:
    case KindPerimetroPoligono:
        return MeasureLength;
    case KindAreaCircunferencia:
    case KindAreaPoligono:
        return MeasureArea;
    case KindAnguloValor:
        return MeasureAngle;
    case KindCalculo: {
        const UnitTerm t = unitOfExpression(static_cast<const funcion*>(e), PlainTerm);
        // Only these three combinations have a measure kind. A length cubed, or a length over a
        // length with exponent 0, gives MeasureNone.
        if (t.magnitude == MagnitudeLength && t.exponent == 1) return MeasureLength;
        if (t.magnitude == MagnitudeLength && t.exponent == 2) return MeasureArea;
        if (t.magnitude == MagnitudeAngle && t.exponent == 1) return MeasureAngle;
        return MeasureNone;
    }
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma:
        return MeasureNone;
    }
    return MeasureNone;  // a kind outside the table
}

// With changed null, every calculation in the list is refreshed; otherwise only those that depend
// on changed, directly or through other elements. This takes a single pass, so an element must
// come after the ones it refers to or its dependence is missed.
void refreshMeasureKinds(elem* first, const elem* changed) {
    std::unordered_set<const elem*> affected;
    if (changed) affected.insert(changed);
    for (elem* e = first; e; e = e->nextElement) {
        bool dependent = !changed;
        if (changed) {
            forEachReference(e, false, [&](elem* r) { dependent = dependent || affected.count(r) != 0; });
            if (dependent) {
                affected.insert(e);
                // Parts join the set too, so that an element referring only to a part of an
                // affected element is also found.
                forEachPart(e, [&](elem* part) { affected.insert(part); });
            }
        }
        if (!dependent || e->kind != KindCalculo) continue;
        const std::int32_t kind = naturalMeasureKind(e);
        // Stored at once, because later calculations read the measureKind of their parameters.
        // When no kind results, the stored one is left as it is.
        if (kind != MeasureNone) e->measureKind = kind;
    }
}

// Absorbs rounding error in a computed exponent: 2.000000001 and 1.999999999 both give 2, while
// 0.5 gives 0.
std::int32_t nearIntegerOrZero(double x) {
    if (!std::isfinite(x)) return 0;
    const double t = std::trunc(x);
    const double f = x - t;
    double r = 0.0;
    if (f >= 0.0 && f < 1e-8)
        r = t;
    else if (f > 0.99999999 && f < 1.0)
        r = t + 1.0;
    // Tested before the cast, which would be undefined for a value outside the 32-bit range.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(r);
}

// The number of current units in one centimetre, so 25 cm times the factor for metres is 0.25.
// Without a document the unit is the centimetre.
double lengthUnitFactor() {
    switch (currentDocument ? currentDocument->lengthUnit : UnitCm) {
    case UnitMm: return 10.0;
    case UnitCm: return 1.0;
    case UnitM: return 0.01;
    case UnitKm: return 0.00001;
    default: return 1.0;
    }
}
