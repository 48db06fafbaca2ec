// The tokeniser and compiler of the expression language: a typed formula becomes postfix codes, with
// its numeric constants numbered into value-table slots. Callers strip blanks and upper-case first.
// Sequences are vectors (a 100-character text can need more than 100 infix codes); stacks stay bounded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expr_codes.h"

struct Token {
    std::int32_t start = 0;
    std::int32_t length = 0;
};

struct KeywordRow {
    std::int32_t code;
    std::string_view name;
    std::int32_t precedence;
};
// Searched in this order (so "-" always gives 45); the last row has code 0 and ends the table.
extern const KeywordRow KeywordTable[32];

// Text preparation; both return their argument. Blanks are spaces and tabs; upper-casing is ASCII only.
std::string& toUpperInPlace(std::string& text);
std::string& removeBlanksInPlace(std::string& text);

std::int32_t splitTokens(std::string_view text, std::vector<Token>& tokens);  // count, or -1: refused
std::int32_t tokenCode(std::string_view token);                               // 0: none of the fixed tokens
std::int32_t parseCanonicalInteger(std::string_view text, std::int32_t& n);   // 1 or 0
std::int32_t functionReferenceNumber(std::string_view token);                 // n of "Fn", or -1
std::int32_t parseNumberToken(std::string_view token, double& value);         // 1 or 0
std::int32_t operatorPrecedence(std::int32_t code);

// Text to infix codes (ending in 0). `letters` names the parameters in order; `functionCount` is the
// number of offered function elements; `functionType` admits the free variable of that FunctionType.
std::int32_t compileExpression(std::string_view text, std::string_view letters, std::int32_t functionCount,
                               std::vector<std::int32_t>& infix, std::int32_t functionType);
void insertCode(std::int32_t code, std::int32_t index, std::vector<std::int32_t>& codes);
std::int32_t findMatchingParen(std::int32_t index, const std::vector<std::int32_t>& codes);  // or size
std::int32_t infixToPostfix(const std::vector<std::int32_t>& infix, std::vector<std::int32_t>& postfix);
std::int32_t validatePostfix(std::span<const std::int32_t> postfix);

// Constants of the text in order of appearance into slots first+1, first+2, ... (first = P + F).
// Returns K, or -1 when the text is refused or the table is too small (then nothing is written).
std::int32_t fillConstantSlots(std::string_view text, std::int32_t first, std::span<double> valueTable);
std::int32_t countConstants(std::string_view text);

// The whole calling order for one text as typed: blanks out, upper-case, compile, convert, validate,
// then a value table of 1 + P + F + K slots with the constants filled. 1 on success, else 0.
struct CompiledExpression {
    std::string text;                        // upper case, without blanks
    std::vector<std::int32_t> infixCodes;
    std::vector<std::int32_t> postfixCodes;  // ending in 0
    std::vector<double> valueTable;
    std::int32_t constantCount = 0;
};
std::int32_t compileExpressionText(std::string_view typed, std::string_view letters, std::int32_t functionCount,
                                   std::int32_t functionType, CompiledExpression& out);

// A stored expression (from a file, a snapshot or the clipboard) that the evaluator can run safely:
// a terminating 0 within the codes, valid stack use, operand slots inside the table, references inside
// `refCount`. 1 when sound, else 0. The evaluator checks the same at run time; this lets a reader refuse.
std::int32_t checkStoredExpression(std::span<const std::int32_t> codes, std::int32_t valueCount,
                                   std::int32_t refCount);
