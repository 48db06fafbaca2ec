// Unit analysis of expressions: the postfix codes run over unit terms instead of numbers, so that a
// calculation knows whether it yields a length, an area, an angle or a plain number; also the natural
// measure kind of every number element and the centimetre-to-document length factor.
#pragma once

#include <cstdint>
#include <span>

#include "engine/model/elem.h"
#include "engine/expr/expr_stack.h"

enum UnitMagnitude : std::int32_t { MagnitudeNone = 0, MagnitudeLength = 1, MagnitudeAngle = 3 };

// A length is {1, 1}, an area {1, 2}, an angle {3, 1}, a plain number {0, 0}. `value` matters only
// when the term is the exponent of a power; terms made by operators carry the operation's numeric
// result (so A^(1+1) is an area and A^-1 has exponent -1), terms made by functions and references
// carry the numeric result where it is cheap and exact (ABS, INT, CEIL, FLOOR, ROUND, SQR), else 0.
struct UnitTerm {
    std::int32_t magnitude = 0;
    std::int32_t exponent = 0;
    double value = 0.0;
};
static_assert(sizeof(UnitTerm) == 16);

using pila_unimed = BoundedStack<UnitTerm>;

// -1 with the result in slot 0 of `unitTable`, or 0 when the units do not agree.
std::int32_t evaluateUnits(std::span<const std::int32_t> codes, std::span<UnitTerm> unitTable, UnitTerm variable,
                           std::int32_t paramCount, std::span<elem* const> refs);
// The term of f's expression when its free variable has the term `variable`; {0, 0, 0.0} on failure.
UnitTerm unitOfExpression(const funcion* f, UnitTerm variable);

std::int32_t naturalMeasureKind(const elem* e);

// Measure kinds again after an edit, for `first` and the number elements after it. Only calculations
// whose expression gives a unit take it again: measurements keep theirs (it cannot have changed, and
// the user may have switched it off), and parameters and calculations without a natural unit keep the
// unit the user chose by hand. With `changed` given, only calculations depending on it are touched.
void refreshMeasureKinds(elem* first, const elem* changed = nullptr);

std::int32_t nearIntegerOrZero(double x);  // 0 also for a whole number outside int32
double lengthUnitFactor();                 // cm to the current document's unit; 1.0 for an unknown unit
