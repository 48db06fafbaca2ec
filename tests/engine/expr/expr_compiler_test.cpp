// The expression compiler: tokens, numbers, bindings, unary minus, parenthesis repair, postfix order,
// validation, constant slots, long texts and the checks applied to stored codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/expr_codes.h"
#include "engine/expr/expr_compiler.h"

namespace {

using Codes = std::vector<std::int32_t>;

// The values name the first step of the pipeline that refuses a text. The steps run in the order
// Compile, Postfix, Validate, so a later value implies that the earlier steps accepted the text.
enum class Stage { Ok, Compile, Postfix, Validate };

// A parameter letter compiles to minus its position in `letters`, so with "AB" the codes are A =
// -1 and B = -2. Function slots follow the parameters and constants come last: with two letters
// and one function, the first constant is -(2 + 1 + 1) = -4.
struct CompileCase {
    const char* text;
    const char* letters;
    std::int32_t functions;
    // The type decides which free variable a text may name: the table accepts X under type 1 and
    // refuses it under types 0 and 4.
    std::int32_t functionType;
    Stage fails;
    Codes postfix;  // without the terminating 0
};

// The stage at which a text fails, running the calling order by hand.
Stage compileStage(const std::string& typed, const char* letters, std::int32_t f, std::int32_t type, Codes& postfix) {
    // The clean-up helpers edit their argument in place, so they get a copy. Without this step "a
    // * b" would not match the upper-case letters "AB", because token codes are case-sensitive.
    std::string text = typed;
    toUpperInPlace(removeBlanksInPlace(text));
    Codes infix;
    // Each step feeds the next, so the first refusal ends the run. `postfix` is therefore
    // meaningful to the caller only when the result is Ok.
    if (!compileExpression(text, letters, f, infix, type)) return Stage::Compile;
    if (!infixToPostfix(infix, postfix)) return Stage::Postfix;
    if (!validatePostfix(postfix)) return Stage::Validate;
    return Stage::Ok;
}

// Operator 110 is the unary minus and ranks above 94, the power, so precedence alone would read
// "-2^2" as (-2)^2. The expected order {-1, -2, 94, 110} negates last, and it depends on the
// brackets the compiler puts around the negated operand. In "-X*2" those brackets end before the
// "*", so X is negated first and then multiplied.
TEST(ExprCompiler, TextsCompileToTheirPostfixOrFailAtTheirStage) {
    const std::int32_t X = CodeVariableX;
    const CompileCase cases[] = {
        // text           letters F type fails            postfix
        {"2^3^2",         "",     0, 0, Stage::Ok,       {-1, -2, 94, -3, 94}},    // left-associative
        {"-2^2",          "",     0, 0, Stage::Ok,       {-1, -2, 94, 110}},       // -(2^2)
        {"2^-1",          "",     0, 0, Stage::Ok,       {-1, -2, 110, 94}},
        {"--X",           "",     0, 1, Stage::Ok,       {X, 110, 110}},
        {"-X*2",          "",     0, 1, Stage::Ok,       {X, 110, -1, 42}},        // (-(X))*2
        {"(1+2",          "",     0, 0, Stage::Ok,       {-1, -2, 43}},
        {"1+2)",          "",     0, 0, Stage::Ok,       {-1, -2, 43}},
        {")(",            "",     0, 0, Stage::Postfix,  {}},
        {"()",            "",     0, 0, Stage::Postfix,  {}},
        {"SIN(X)*2",      "",     0, 1, Stage::Ok,       {X, 115, -1, 42}},
        {"sin(x)*2",      "",     0, 1, Stage::Ok,       {X, 115, -1, 42}},
        {"SIN-X",         "",     0, 1, Stage::Validate, {}},
        {"2*",            "",     0, 0, Stage::Validate, {}},
        {"2*-",           "",     0, 0, Stage::Validate, {}},
        {"+5",            "",     0, 0, Stage::Validate, {}},                      // no unary plus
        {"3,5",           "",     0, 0, Stage::Ok,       {-1}},
        {"PI",            "",     0, 0, Stage::Ok,       {-1}},
        {"1.2.3",         "",     0, 0, Stage::Compile,  {}},
        {"1E5",           "",     0, 0, Stage::Compile,  {}},
        {"2PI",           "",     0, 0, Stage::Compile,  {}},
        {"X",             "",     0, 0, Stage::Compile,  {}},
        {"X",             "",     0, 1, Stage::Ok,       {X}},
        {"Y",             "",     0, 1, Stage::Compile,  {}},
        {"Y",             "",     0, 2, Stage::Ok,       {CodeVariableY}},
        {"W",             "",     0, 3, Stage::Ok,       {CodeVariableW}},
        {"R",             "",     0, 4, Stage::Ok,       {CodeVariableR}},
        {"X",             "",     0, 4, Stage::Compile,  {}},
        {"A+B",           "AB",   0, 0, Stage::Ok,       {-1, -2, 43}},
        {"a * b",         "AB",   0, 0, Stage::Ok,       {-1, -2, 42}},
        {"C",             "AB",   0, 0, Stage::Compile,  {}},
        {"A+2",           "AB",   1, 0, Stage::Ok,       {-1, -4, 43}},            // constant after P + F
        {"F1(2)",         "",     1, 0, Stage::Ok,       {-2, 1001}},
        {"F1(A)+1",       "A",    1, 0, Stage::Ok,       {-1, 1001, -3, 43}},
        {"F2(2)",         "",     1, 0, Stage::Compile,  {}},
        {"F0(2)",         "",     1, 0, Stage::Compile,  {}},
        {"F01(2)",        "",     1, 0, Stage::Compile,  {}},
        {"PI*2+PI",       "",     0, 0, Stage::Ok,       {-1, -2, 42, -3, 43}},
        {"",              "",     0, 0, Stage::Compile,  {}},
        {"   ",           "",     0, 0, Stage::Compile,  {}},
        {"2\xC2\xB7" "3", "",     0, 0, Stage::Compile,  {}},                      // a byte above 0x7F
        // A unary minus ends at a ")" that closes its group, and a minus before "(" is bracketed
        // too, so that a following "^" applies to the whole negated operand.
        {"(2*-3)^2",      "",     0, 0, Stage::Ok,       {-1, -2, 110, 42, -3, 94}},
        {"(-3)^2",        "",     0, 0, Stage::Ok,       {-1, 110, -2, 94}},
        {"-(1+2)^2",      "",     0, 0, Stage::Ok,       {-1, -2, 43, -3, 94, 110}},
        {"SIN(-X)^2",     "",     0, 1, Stage::Ok,       {X, 110, 115, -1, 94}},
        {"-SIN(X)^2",     "",     0, 1, Stage::Ok,       {X, 115, -1, 94, 110}},
    };
    for (const CompileCase& c : cases) {
        Codes postfix;
        const Stage got = compileStage(c.text, c.letters, c.functions, c.functionType, postfix);
        EXPECT_EQ(got, c.fails) << c.text;
        // The codes are compared only when both sides say Ok. A wrong stage is then reported once
        // by the check above, without a second failure about codes that carry no meaning.
        if (got == Stage::Ok && c.fails == Stage::Ok) {
            Codes expected = c.postfix;
            // The table leaves out the end mark to stay readable, but the compiler stores it, so
            // it is added before comparing.
            expected.push_back(CodeEnd);
            EXPECT_EQ(postfix, expected) << c.text;
        }
    }
}

TEST(ExprCompiler, TextLengthIsLimitedToOneHundredCharacters) {
    // One digit, 98 zeros and one digit make exactly 100 characters, the longest text accepted.
    const std::string hundred = "1" + std::string(98, '0') + "1";
    Codes infix;
    EXPECT_EQ(compileExpression(hundred, "", 0, infix, 0), 1);
    EXPECT_EQ(compileExpression(hundred + "1", "", 0, infix, 0), 0);
    // The tokenizer applies the limit on its own account and answers -1, where the compiler
    // answers 0.
    std::vector<Token> tokens;
    EXPECT_EQ(splitTokens(hundred + "1", tokens), -1);
}

// A comma is a decimal mark and not a separator, so "2,5" stays one token. Tokens hold only a
// start and a length, so the words have to be cut from the same text that was split.
TEST(ExprCompiler, OperatorCharactersAreTokensAndOtherRunsAreOneToken) {
    const std::string text = "SIN(X)*2,5-F12";
    std::vector<Token> tokens;
    ASSERT_EQ(splitTokens(text, tokens), 8);
    std::vector<std::string> words;
    for (const Token& t : tokens) words.push_back(text.substr(t.start, t.length));
    EXPECT_EQ(words, (std::vector<std::string>{"SIN", "(", "X", ")", "*", "2,5", "-", "F12"}));
}

// Code 0 means "not an operator, function or free variable" and is not always an error: PI and
// parameter letters also give 0 and are resolved elsewhere. Names must already be upper case, a
// leading zero as in F012 is not a reference, and a number too large for 32 bits gives 0 instead
// of wrapping round. F0 does have a code, yet the text "F0(2)" is refused when compiled.
TEST(ExprCompiler, TokenCodes) {
    const struct {
        const char* token;
        std::int32_t code;
    } cases[] = {
        {"-", 45}, {"+", 43}, {"(", 40}, {")", 41}, {"SINH", 505}, {"RANDOM", 511}, {"sin", 0},
        {"F1", 1001}, {"F12", 1012}, {"F0", 1000}, {"F012", 0}, {"F", 0}, {"F1.5", 0},
        {"F99999999999", 0}, {"X", -1001}, {"Y", -1002}, {"W", -1003}, {"R", -1004}, {"PI", 0}, {"A", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tokenCode(c.token), c.code) << c.token;
    EXPECT_EQ(functionReferenceNumber("F7"), 7);
    EXPECT_EQ(functionReferenceNumber("G7"), -1);
}

// Point and comma are interchangeable, but a number may hold only one of them. A sign is not part
// of a number, since the minus is an operator of its own.
TEST(ExprCompiler, NumberTokens) {
    const struct {
        const char* token;
        std::int32_t ok;
        double value;
    } cases[] = {
        {"3,5", 1, 3.5}, {"3.5", 1, 3.5}, {".", 1, 0.0}, {"5.", 1, 5.0}, {".5", 1, 0.5}, {",5", 1, 0.5},
        {"007", 1, 7.0}, {"1.2.3", 0, 0}, {"1,2.3", 0, 0}, {"1E5", 0, 0}, {"-1", 0, 0}, {"PI", 0, 0}, {"", 0, 0},
    };
    for (const auto& c : cases) {
        // No expected value is -1, so a call that reports success without storing its result is
        // caught.
        double v = -1.0;
        EXPECT_EQ(parseNumberToken(c.token, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
}

// An opening parenthesis shares rank 0 with operands and unknown codes, while a closing one ranks
// 99, above the operators and functions. Named functions and references such as 1001 have the same
// rank, 5.
TEST(ExprCompiler, Precedences) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {43, 1}, {45, 1}, {42, 2}, {47, 2}, {94, 3}, {110, 4}, {40, 0}, {41, 99}, {115, 5}, {511, 5},
        {1000, 5}, {1001, 5}, {-1, 0}, {0, 0}, {7, 0},
    };
    for (auto [code, p] : cases) EXPECT_EQ(operatorPrecedence(code), p) << code;
}

TEST(ExprCompiler, ConstantsTakeTheSlotsAfterParametersAndFunctionsInOrder) {
    CompiledExpression c;
    ASSERT_EQ(compileExpressionText("PI*2+PI", "", 0, 0, c), 1);
    // Repeated constants are not merged: both PIs get a slot, giving 1 = PI, 2 = 2 and 3 = PI.
    // Slot 0 is kept for the result.
    EXPECT_EQ(c.constantCount, 3);
    EXPECT_EQ(c.valueTable, (std::vector<double>{0.0, 3.141592653589793, 2.0, 3.141592653589793}));

    // Two letters take slots 1 and 2, F1 takes slot 3, and the constants 3.5 and PI follow in
    // slots 4 and 5. The lower-case text is accepted because this entry point does the clean-up
    // itself.
    ASSERT_EQ(compileExpressionText("a*3,5+F1(b)-PI", "AB", 1, 0, c), 1);
    EXPECT_EQ(c.valueTable.size(), 1u + 2 + 1 + 2);  // 1 + P + F + K
    EXPECT_EQ(c.valueTable[4], 3.5);
    EXPECT_EQ(c.valueTable[5], 3.141592653589793);
    EXPECT_EQ(countConstants("A*3,5+F1(B)-PI"), 2);
    EXPECT_EQ(countConstants(""), -1);

    // The slots are 0 to 2. The first constant would fit in slot 2 but the second needs slot 3, so
    // the call refuses before writing anything and the table stays all zero.
    std::vector<double> small(3, 0.0);
    EXPECT_EQ(fillConstantSlots("1+2", 1, small), -1);  // needs slots 2 and 3
    EXPECT_EQ(small, std::vector<double>(3, 0.0));
}

// No text here exceeds 100 characters, so a refusal comes from something other than the length
// limit. Each "*-1" becomes five infix codes with its added brackets, so 33 of them after the
// first 1 make 166. A leading minus costs two stack entries, its bracket and itself: 50 fill 100
// entries and 51 need 102.
TEST(ExprCompiler, LongSequencesNeverOverrunAndDeepStacksAreRefused) {
    struct {
        std::string text;
        std::int32_t type;
        std::int32_t ok;
    } cases[] = {
        {"1" + [] { std::string s; for (int i = 0; i < 33; ++i) s += "*-1"; return s; }(), 0, 1},  // 166 codes
        {std::string(50, '-') + "X", 1, 1},   // 100 operator-stack entries
        {std::string(51, '-') + "X", 1, 0},   // 102: refused, not overrun
        {std::string(99, '(') + "1", 0, 1},
        {std::string(100, '('), 0, 0},
        {std::string(100, '-'), 0, 0},
        {std::string(100, ')'), 0, 0},
    };
    for (const auto& c : cases) {
        CompiledExpression compiled;
        EXPECT_EQ(compileExpressionText(c.text, "", 0, c.type, compiled), c.ok) << c.text;
    }
}

// The value count includes slot 0, so code -n needs n below the count: -2 passes with 3 values and
// fails with 2. References run from 1001 to 1000 plus the reference count, which makes 1000 itself
// invalid. The smallest 32-bit integer is tried because negating it to obtain a slot number would
// overflow.
TEST(ExprCompiler, StoredCodesAreCheckedAgainstTheirTables) {
    const struct {
        Codes codes;
        std::int32_t valueCount;
        std::int32_t refCount;
        std::int32_t ok;
    } cases[] = {
        {{-1, -2, 43, 0}, 3, 0, 1},
        {{-1, -2, 43, 0}, 2, 0, 0},            // slot 2 outside a table of 2
        {{-1, -2, 43}, 3, 0, 0},               // no terminating 0
        {{-1, 40, 0}, 2, 0, 0},                // parentheses never reach postfix
        {{-1, 777, 0}, 2, 0, 0},               // unknown code
        {{-1, 1002, 0}, 2, 1, 0},              // F2 with one reference
        {{-1, 1001, 0}, 2, 1, 1},
        {{-1001, 1000, 0}, 1, 1, 0},
        {{-1, 43, 0}, 2, 0, 0},                // stack underflow
        {{-2147483647 - 1, 0}, 2, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(checkStoredExpression(c.codes, c.valueCount, c.refCount), c.ok);
}

}  // namespace
