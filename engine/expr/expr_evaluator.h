// The evaluator of compiled expressions and of the constant expressions typed into numeric fields.
// Every failure is a return value; no floating-point exception flag raised inside leaks out, so a
// failed calculation stays defined and "not computable" rather than faulting its element.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/model/elem.h"
#include "engine/expr/expr_codes.h"

inline constexpr double degreesPerRadian = 180.0 / ExpressionPi;
inline constexpr double gradsPerRadian = 200.0 / ExpressionPi;

// Nested references: a chain of function elements deeper than this fails, as does a function that
// reaches itself again; one evaluation makes at most MaxReferenceCalls nested calls, so functions
// that call each other several times over cannot stall the program.
constexpr std::int32_t MaxReferenceDepth = 32;
constexpr std::int32_t MaxReferenceCalls = 100000;

// Runs `codes` (up to their terminating 0) over `valueTable` with x for the free variable; P is the
// number of parameters among `refs`, which are followed by the offered function elements.
// -1 on success with the result in slot 0; 0 on failure with slot 0 unchanged.
// Trigonometric functions read and give angles in the current document's angle unit.
std::int32_t evaluatePostfix(std::span<const std::int32_t> codes, std::span<double> valueTable, double x,
                             std::int32_t paramCount, std::span<elem* const> refs);

// A constant expression of a dialog field ("," or "." as decimal sign): 1 and the value, else 0.
std::int32_t evaluateNumberText(std::string_view text, double& value);

std::int32_t fractionalPowerSign(double exponent);  // 0 none, 1 odd numerator, 2 even numerator
double randomFraction();                           // r / 32767, r uniform in 0..32767
std::int32_t randomInteger(std::int32_t n);        // a whole number from 0 to n, n >= 0
