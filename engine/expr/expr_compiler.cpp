// Tokeniser, compiler, infix-to-postfix conversion and validation of expressions.
//
// One deliberate change from the plain unary-minus bracketing: the scan that closes the operand of a
// unary minus also stops at a ")" that closes an enclosing group, and a minus followed by "(" is
// bracketed too. Without that, (2*-3)^2 compiled to 2*-(3^2) and -(1+2)^2 to (-(1+2))^2. Only texts
// in which "^" follows such a group compile differently; stored codes are evaluated as they are.
#include "engine/expr/expr_compiler.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/expr/expr_stack.h"

// Turns expression text into postfix codes plus a table of constant values, and checks such codes
// when they come from storage. The text is upper-cased and stripped of blanks, split into tokens,
// compiled to infix codes, reordered to postfix and checked by stack depth; its constants are then
// read from the same text again. That later reading must meet the constants in the order the
// compiler numbered them, because codes refer to them by slot. The table below serves both token
// matching and precedence, and its CodeEnd row ends those searches.
const KeywordRow KeywordTable[32] = {
    // code            name      precedence
    {CodePlus,         "+",      1},
    {CodeMinus,        "-",      1},
    {CodeTimes,        "*",      2},
    {CodeDivide,       "/",      2},
    {CodePower,        "^",      3},
    {CodeNegate,       "-",      4},
    {CodeOpenParen,    "(",      0},
    {CodeCloseParen,   ")",      99},
    {CodeSin,          "SIN",    5},
    {CodeCos,          "COS",    5},
    {CodeTan,          "TAN",    5},
    {CodeAsin,         "ASIN",   5},
    {CodeAcos,         "ACOS",   5},
    {CodeAtan,         "ATAN",   5},
    {CodeLn,           "LN",     5},
    {CodeLog,          "LOG",    5},
    {CodeAbs,          "ABS",    5},
    {CodeSqr,          "SQR",    5},
    {CodeInt,          "INT",    5},
    {CodeSgn,          "SGN",    5},
    {CodeCeil,         "CEIL",   5},
    {CodeFloor,        "FLOOR",  5},
    {CodeRound,        "ROUND",  5},
    {CodeExp,          "EXP",    5},
    {CodeSinh,         "SINH",   5},
    {CodeCosh,         "COSH",   5},
    {CodeTanh,         "TANH",   5},
    {CodeSec,          "SEC",    5},
    {CodeCosec,        "COSEC",  5},
    {CodeCotg,         "COTG",   5},
    {CodeRandom,       "RANDOM", 5},
    {CodeEnd,          "",       0},
};

namespace {

constexpr std::string_view OperatorCharacters = "+-*/^()";

bool isOperatorCharacter(char c) { return OperatorCharacters.find(c) != std::string_view::npos; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view tokenText(std::string_view text, const Token& t) {
    return text.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length));
}

// PI has no row in KeywordTable, so tokenCode gives 0 for it and it takes a value slot like a
// typed number.
bool isConstantToken(std::string_view token) {
    double ignored = 0.0;
    return token == "PI" || parseNumberToken(token, ignored) == 1;
}

// The constants of a text in order of appearance; false when the text is refused.
template <typename F>
bool forEachConstant(std::string_view text, F&& f) {
    std::vector<Token> tokens;
    if (splitTokens(text, tokens) < 0) return false;
    for (const Token& t : tokens) {
        const std::string_view s = tokenText(text, t);
        // Operators, functions, references and free variables have nonzero codes. A parameter
        // letter gets past this test but matches neither branch below, so the constants found here
        // are the ones compileExpression numbers.
        if (tokenCode(s) != 0) continue;
        double value = 0.0;
        if (s == "PI")
            f(ExpressionPi);
        else if (parseNumberToken(s, value) == 1)
            f(value);
    }
    return true;
}

// Scan for the end of the operand of a unary minus, starting at `from`: the first +, -, * or / outside
// inner parentheses, or a ")" that closes an enclosing group, or the end of the sequence.
std::int32_t findUnaryOperandEnd(std::int32_t from, const std::vector<std::int32_t>& codes) {
    const auto n = static_cast<std::int32_t>(codes.size());
    std::int32_t j = from;
    while (j < n) {
        const std::int32_t c = codes[j];
        // Precedences 1 and 2 belong to the binary + - * and /, so ^ stays inside the operand: in
        // -3^2+1 the scan passes 3, ^ and 2 and stops at +, which gives -(3^2)+1.
        const std::int32_t p = operatorPrecedence(c);
        if (p == 1 || p == 2 || c == CodeCloseParen) return j;
        if (c == CodeOpenParen) {
            const std::int32_t close = findMatchingParen(j, codes);
            // A group that is never closed runs to the end of the sequence; compileExpression adds
            // its missing ")" afterwards.
            if (close >= n) return n;
            j = close + 1;
        } else {
            ++j;
        }
    }
    return n;
}

}  // namespace

// Changes ASCII letters alone, whatever the locale. Other bytes stay as they are, and splitTokens
// refuses those from 0x80 up.
std::string& toUpperInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string& removeBlanksInPlace(std::string& text) {
    std::erase_if(text, isBlank);
    return text;
}

// An operator character is a token by itself, and whatever lies between two of them is one token:
// 12+SIN(X) gives 12, +, SIN, (, X and ). The tokens are not judged here, so 2X stays a single
// token and is refused later by compileExpression. Returns the token count, or -1 for an empty,
// overlong or non-ASCII text.
std::int32_t splitTokens(std::string_view text, std::vector<Token>& tokens) {
    tokens.clear();
    if (text.empty() || text.size() > static_cast<std::size_t>(MaxExpressionLength)) return -1;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return -1;
    std::int32_t runStart = -1;
    const auto n = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < n; ++i) {
        if (isOperatorCharacter(text[i])) {
            if (runStart >= 0) tokens.push_back({runStart, i - runStart});
            runStart = -1;
            tokens.push_back({i, 1});
        } else if (runStart < 0) {
            runStart = i;
        }
    }
    if (runStart >= 0) tokens.push_back({runStart, n - runStart});
    return static_cast<std::int32_t>(tokens.size());
}

std::int32_t parseCanonicalInteger(std::string_view text, std::int32_t& n) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // A lone 0 passes, but leading zeros are refused, so F01 does not become a second spelling of
    // F1.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return 0;
    for (char c : text)
        if (!isDigit(c)) return 0;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Keep 1000 + n inside int32: a longer number cannot name an offered function anyway.
    if (ec != std::errc() || end != text.data() + text.size() ||
        value > std::numeric_limits<std::int32_t>::max() - CodeReferenceBase)
        return 0;
    n = value;
    return 1;
}

// A lone F gives -1, which leaves it free to be a parameter letter. F0 gives 0, and
// compileExpression turns that number down.
std::int32_t functionReferenceNumber(std::string_view token) {
    if (token.size() < 2 || token.front() != 'F') return -1;
    std::int32_t n = 0;
    return parseCanonicalInteger(token.substr(1), n) ? n : -1;
}

// The minus row comes before the unary minus row of the same name, so "-" is reported as CodeMinus
// and compileExpression decides from its context. Keywords are tried before references. A result
// of 0 means a constant, a parameter letter or an unknown word.
std::int32_t tokenCode(std::string_view token) {
    for (const KeywordRow& row : KeywordTable) {
        if (row.code == CodeEnd) break;
        if (row.name == token) return row.code;
    }
    const std::int32_t n = functionReferenceNumber(token);
    if (n >= 0) return CodeReferenceBase + n;
    if (token == "X") return CodeVariableX;
    if (token == "Y") return CodeVariableY;
    if (token == "W") return CodeVariableW;
    if (token == "R") return CodeVariableR;
    return 0;
}

// Takes digits with at most one point or comma: 1,5 and 1.5 both give 1.5, while 1.2.3 and 1E3 are
// refused. A sign is refused too, since it is a token of its own. On refusal the value is left
// untouched.
std::int32_t parseNumberToken(std::string_view token, double& value) {
    // The length test keeps the copy below within its fixed buffer.
    if (token.empty() || token.size() > static_cast<std::size_t>(MaxExpressionLength)) return 0;
    char buffer[MaxExpressionLength];
    std::int32_t points = 0;
    bool digits = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = token[i] == ',' ? '.' : token[i];
        if (c == '.')
            ++points;
        else if (isDigit(c))
            digits = true;
        else
            return 0;
        buffer[i] = c;
    }
    if (points > 1) return 0;
    if (!digits) {  // "." alone
        value = 0.0;
        return 1;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(buffer, buffer + token.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != buffer + token.size()) return 0;
    value = v;
    return 1;
}

std::int32_t operatorPrecedence(std::int32_t code) {
    // References have no table row; they bind as tightly as the named functions.
    if (code >= CodeReferenceBase) return 5;
    if (code == CodeEnd) return 0;
    for (const KeywordRow& row : KeywordTable) {
        if (row.code == CodeEnd) break;
        if (row.code == code) return row.precedence;
    }
    return 0;
}

void insertCode(std::int32_t code, std::int32_t index, std::vector<std::int32_t>& codes) {
    codes.insert(codes.begin() + index, code);
}

// The index must be that of a "(", which brings the depth to 1 on the first step. Without a
// partner the result is the sequence length, one past the last code.
std::int32_t findMatchingParen(std::int32_t index, const std::vector<std::int32_t>& codes) {
    const auto n = static_cast<std::int32_t>(codes.size());
    std::int32_t depth = 0;
    for (std::int32_t i = index; i < n; ++i) {
        if (codes[i] == CodeOpenParen)
            ++depth;
        else if (codes[i] == CodeCloseParen && --depth == 0)
            return i;
    }
    return n;
}

// Slots are numbered letters first, then one per offered function, then constants. With letters AB
// and one function, A*2+PI gives -1, 42, -4, 43, -5 and the end code: A reads slot 1, the 2 reads
// slot 4 and PI slot 5. A refusal may leave part of the codes in infix.
std::int32_t compileExpression(std::string_view text, std::string_view letters, std::int32_t functionCount,
                               std::vector<std::int32_t>& infix, std::int32_t functionType) {
    infix.clear();
    std::vector<Token> tokens;
    if (splitTokens(text, tokens) < 0) return 0;
    if (functionCount < 0 || letters.size() > static_cast<std::size_t>(MaxOperandSlot)) return 0;
    const auto paramCount = static_cast<std::int64_t>(letters.size());
    std::int64_t constantIndex = 0;

    for (const Token& t : tokens) {
        const std::string_view s = tokenText(text, t);
        std::int32_t code = tokenCode(s);
        if (code > 0) {
            if (code == CodeMinus) {
                const bool first = infix.empty();
                const std::int32_t prev = first ? 0 : infix.back();
                // A minus is unary at the start and after an operator, a function or "(". After an
                // operand, whose code is negative, or after ")" it subtracts.
                if (first || (prev > 0 && prev != CodeCloseParen)) code = CodeNegate;
            }
            if (code >= CodeReferenceBase) {
                const std::int32_t n = code - CodeReferenceBase;
                if (n == 0 || n > functionCount) return 0;
            }
        } else if (code < 0) {
            // The function type picks the one free variable allowed: 1 is X, 2 is Y, 3 is W and 4
            // is R. With a type outside that range no variable is accepted.
            const std::int32_t wanted[] = {0, CodeVariableX, CodeVariableY, CodeVariableW, CodeVariableR};
            if (functionType < 1 || functionType > 4 || wanted[functionType] != code) return 0;
        } else if (isConstantToken(s)) {
            const std::int64_t slot = paramCount + functionCount + ++constantIndex;
            if (slot > MaxOperandSlot) return 0;  // would collide with the variable codes
            code = static_cast<std::int32_t>(-slot);
        } else {
            // Letters start at slot 1, because code 0 is the end mark.
            const std::size_t j = s.size() == 1 ? letters.find(s.front()) : std::string_view::npos;
            if (j == std::string_view::npos) return 0;
            code = -static_cast<std::int32_t>(j + 1);
        }
        infix.push_back(code);
    }

    // Bracket the operand of every unary minus; the walk goes on after the inserted "(".
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(infix.size()); ++i) {
        if (infix[i] != CodeNegate) continue;
        // Once "(" is in place the operand starts at i + 2, so the scan begins there. 2*-3+1
        // becomes 2*-(3)+1.
        insertCode(CodeOpenParen, i + 1, infix);
        insertCode(CodeCloseParen, findUnaryOperandEnd(i + 2, infix), infix);
        // Skips just the inserted "(", so that a minus inside the operand gets its own brackets:
        // --3 becomes -(-(3)).
        ++i;
    }

    // Repair unbalanced parentheses by counting alone.
    std::int32_t opens = 0, closes = 0;
    for (std::int32_t c : infix) {
        if (c == CodeOpenParen) ++opens;
        if (c == CodeCloseParen) ++closes;
    }
    // Missing "(" go to the very front and missing ")" to the very end, so 2+3)*4 is read as
    // (2+3)*4. A text such as X)+(Y has equal counts and passes unchanged; infixToPostfix refuses
    // it.
    if (closes > opens) infix.insert(infix.begin(), static_cast<std::size_t>(closes - opens), CodeOpenParen);
    if (opens > closes) infix.insert(infix.end(), static_cast<std::size_t>(opens - closes), CodeCloseParen);
    infix.push_back(CodeEnd);
    return 1;
}

// Operands go straight to the output while operators wait on the stack until one of lower or equal
// precedence, a ")" or the end releases them. A*2+PI with the codes above becomes -1, -4, 42, -5,
// 43 and the end code.
std::int32_t infixToPostfix(const std::vector<std::int32_t>& infix, std::vector<std::int32_t>& postfix) {
    postfix.clear();
    pila_int stack;
    std::int32_t top = 0;
    for (std::int32_t code : infix) {
        if (code == CodeEnd) break;
        if (code < 0) {
            postfix.push_back(code);
        } else if (code == CodeOpenParen) {
            if (!stack.push(code)) return 0;
        } else if (code == CodeCloseParen) {
            for (;;) {
                // An empty stack here means a ")" with no "(" before it.
                if (!stack.pop(top)) return 0;
                if (top == CodeOpenParen) break;
                postfix.push_back(top);
            }
        } else {
            const std::int32_t p = operatorPrecedence(code);
            // Popping on equal precedence groups from the left: 8-3-2 becomes 8 3 - 2 -, and 2^3^2
            // means (2^3)^2. An open parenthesis has precedence 0, so operators outside the group
            // are not released early.
            while (!stack.empty() && operatorPrecedence(stack.top()) >= p) {
                (void)stack.pop(top);
                postfix.push_back(top);
            }
            if (!stack.push(code)) return 0;
        }
    }
    while (stack.pop(top))
        if (top != CodeOpenParen) postfix.push_back(top);
    if (postfix.empty()) return 0;
    postfix.push_back(CodeEnd);
    return 1;
}

// Follows the stack depth without computing values: an operand adds one, a binary code takes two
// and leaves one, a unary code needs one and keeps it. A code of no known kind counts as an
// operand, so callers with foreign codes must screen them first, as checkStoredExpression does.
std::int32_t validatePostfix(std::span<const std::int32_t> postfix) {
    std::int32_t depth = 0;
    for (std::int32_t code : postfix) {
        if (code == CodeEnd) break;
        if (isBinaryCode(code)) {
            if (depth < 2) return 0;
            --depth;
        } else if (isUnaryCode(code)) {
            if (depth < 1) return 0;
        } else if (++depth > ExpressionStackCapacity) {
            return 0;  // the evaluation stack could not hold it
        }
    }
    // More than one value left means a missing operator: 2(3) ends at depth 2 and is refused.
    return depth == 1 ? 1 : 0;
}

std::int32_t countConstants(std::string_view text) {
    std::int32_t k = 0;
    return forEachConstant(text, [&](double) { ++k; }) ? k : -1;
}

// The first constant goes to slot first + 1 and the last to first + k, which must lie inside the
// table. Counting before writing means that a table too small is left unchanged.
std::int32_t fillConstantSlots(std::string_view text, std::int32_t first, std::span<double> valueTable) {
    const std::int32_t k = countConstants(text);
    if (k < 0 || first < 0 || static_cast<std::int64_t>(first) + k >= static_cast<std::int64_t>(valueTable.size()))
        return -1;
    std::size_t slot = static_cast<std::size_t>(first);
    forEachConstant(text, [&](double v) { valueTable[++slot] = v; });
    return k;
}

// The order of steps matters: compileExpression has refused a bad text or a negative function
// count before the table size is computed from them. The result is 1 only when the codes are valid
// and the constants are in place.
std::int32_t compileExpressionText(std::string_view typed, std::string_view letters, std::int32_t functionCount,
                                   std::int32_t functionType, CompiledExpression& out) {
    out.text.assign(typed);
    toUpperInPlace(removeBlanksInPlace(out.text));
    // Clears what an earlier text left in the output, so a refused text does not keep old
    // constants or postfix codes.
    out.postfixCodes.clear();
    out.valueTable.clear();
    out.constantCount = 0;
    if (!compileExpression(out.text, letters, functionCount, out.infixCodes, functionType)) return 0;
    if (!infixToPostfix(out.infixCodes, out.postfixCodes) || !validatePostfix(out.postfixCodes)) return 0;
    const std::int32_t k = countConstants(out.text);
    const auto first = static_cast<std::int32_t>(letters.size()) + functionCount;
    // The extra entry is slot 0, which no code reads. For A*2+PI with two letters and one function
    // the table has 1 + 3 + 2 = 6 entries, with the constants in slots 4 and 5 and the rest at
    // zero.
    out.valueTable.assign(static_cast<std::size_t>(1 + first + k), 0.0);
    out.constantCount = fillConstantSlots(out.text, first, out.valueTable);
    return out.constantCount >= 0 ? 1 : 0;
}

// Stored codes did not come from a compile in this session, so slots, code kinds and reference
// numbers are checked against what the caller has. Codes after the end mark are ignored, but the
// mark must be there.
std::int32_t checkStoredExpression(std::span<const std::int32_t> codes, std::int32_t valueCount,
                                   std::int32_t refCount) {
    bool terminated = false;
    for (std::int32_t code : codes) {
        if (code == CodeEnd) {
            terminated = true;
            break;
        }
        // With 6 values the lowest slot code accepted is -5. Free variables are exempt because
        // they do not read the table. The negation is done in 64 bits since the smallest int32 has
        // no positive counterpart.
        if (code < 0 && !isVariableCode(code) && -static_cast<std::int64_t>(code) >= valueCount) return 0;
        if (code > 0 && !isBinaryCode(code) && !isUnaryCode(code)) return 0;  // 40, 41 and unknown codes
        if (isReferenceCode(code) && code - CodeReferenceBase > refCount) return 0;
    }
    return terminated && validatePostfix(codes) ? 1 : 0;
}
