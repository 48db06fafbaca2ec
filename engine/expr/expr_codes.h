// The code values of the expression language: operators, functions, references, free variables and
// operand slots. Compiled codes are stored in documents, so every number here is fixed for good.
#pragma once

#include <cstdint>
#include <string_view>

enum ExpressionCode : std::int32_t {
    CodeEnd = 0,
    CodeOpenParen = 40,
    CodeCloseParen = 41,
    CodeTimes = 42,
    CodePlus = 43,
    CodeMinus = 45,
    CodeDivide = 47,
    CodeAcos = 67,
    CodeLog = 76,
    CodeAsin = 83,
    CodeAtan = 84,
    CodePower = 94,
    CodeAbs = 97,
    CodeCos = 99,
    CodeInt = 105,
    CodeLn = 108,
    CodeNegate = 110,                  // unary minus: set by the unary rule, never matched from text
    CodeSqr = 113,
    CodeSin = 115,
    CodeTan = 116,
    CodeSgn = 500,
    CodeCeil = 501,
    CodeFloor = 502,
    CodeRound = 503,
    CodeExp = 504,
    CodeSinh = 505,
    CodeCosh = 506,
    CodeTanh = 507,
    CodeSec = 508,
    CodeCosec = 509,
    CodeCotg = 510,
    CodeRandom = 511,
    CodeReferenceBase = 1000,          // 1000 + n: the n-th offered function element, n >= 1
    CodeVariableX = -1001,
    CodeVariableY = -1002,
    CodeVariableW = -1003,
    CodeVariableR = -1004,
};
// Operand codes -1 .. -(MaxOperandSlot) read a value-table slot; the variables sit just beyond.
constexpr std::int32_t MaxOperandSlot = 1000;

// Every stack of the language (operators, values, unit terms) holds this many entries.
constexpr std::int32_t ExpressionStackCapacity = 100;
// Longest text the compiler accepts, counted after blank removal.
constexpr std::int32_t MaxExpressionLength = 100;

// Parameter letters in order: the alphabet without R, W, X and Y, which name the free variables.
inline constexpr std::string_view ParameterLetters = "ABCDEFGHIJKLMNOPQSTUVZ";
constexpr std::int32_t MaxParameters = 22;
static_assert(ParameterLetters.size() == MaxParameters);

inline constexpr double ExpressionPi = 3.141592653589793;

inline bool isVariableCode(std::int32_t code) { return code <= CodeVariableX && code >= CodeVariableR; }
inline bool isReferenceCode(std::int32_t code) { return code > CodeReferenceBase; }

// Codes that take two operands, and codes applied to one (functions, unary minus, references).
inline bool isBinaryCode(std::int32_t code) {
    return code == CodeTimes || code == CodePlus || code == CodeMinus || code == CodeDivide || code == CodePower;
}
inline bool isUnaryCode(std::int32_t code) {
    switch (code) {
    case CodeAcos: case CodeLog: case CodeAsin: case CodeAtan: case CodeAbs: case CodeCos: case CodeInt:
    case CodeLn: case CodeNegate: case CodeSqr: case CodeSin: case CodeTan:
        return true;
    default:
        return (code >= CodeSgn && code <= CodeRandom) || isReferenceCode(code);
    }
}
