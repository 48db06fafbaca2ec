// Expression language: compiling and evaluating typical texts, the cost per postfix code, numeric
// fields, nested references and unit analysis.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_units.h"

namespace {

// Times the expression language stage by stage. Compiling turns a text into a CompiledExpression,
// whose postfix codes and value table evaluatePostfix then runs with an argument x and a list of
// referenced elements. Except where a text is itself the timed input, the compiling is done before
// the loop, so that the loop holds evaluation or unit analysis alone. Where function elements are
// needed, the codes and table are copied into a funcion that is destroyed by hand, since it is
// never linked into a document.
struct TypicalText {
    const char* text;
    const char* letters;
    std::int32_t functionType;
};
const TypicalText Typical[] = {
    {"a*b/2", "AB", 0},
    {"sqr(a^2+b^2)", "AB", 0},
    {"2*pi*a", "A", 0},
    {"sin(x)^2+cos(x)^2", "", 1},
    {"(a+b+c)/3-abs(a-c)", "ABC", 0},
    {"-x^3+2,5*x-1", "", 1},
};

void BM_CompileTypical(benchmark::State& state) {
    CompiledExpression c;
    for (auto _ : state)
        for (const TypicalText& t : Typical) benchmark::DoNotOptimize(compileExpressionText(t.text, t.letters, 0, t.functionType, c));
    // One iteration compiles the whole table, so the rate is per text and not per pass.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(Typical)));
}
BENCHMARK(BM_CompileTypical);

void BM_EvaluateTypical(benchmark::State& state) {
    std::vector<CompiledExpression> compiled(std::size(Typical));
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        compileExpressionText(Typical[i].text, Typical[i].letters, 0, Typical[i].functionType, compiled[i]);
        // The letters' values start at slot 1: "ABC" gets 1.5, 3.0 and 4.5 in slots 1 to 3, and a
        // text without letters gets none.
        for (std::size_t s = 1; s <= std::string_view(Typical[i].letters).size(); ++s) compiled[i].valueTable[s] = 1.5 * s;
    }
    double x = 0.25;
    for (auto _ : state)
        for (CompiledExpression& c : compiled) {
            benchmark::DoNotOptimize(evaluatePostfix(c.postfixCodes, c.valueTable, x, 3, {}));
            // The argument drifts so that no two calls see the same x, yet stays near 0.25: a
            // million evaluations move it by only 0.001.
            x += 1e-9;
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(compiled.size()));
}
BENCHMARK(BM_EvaluateTypical);

// A long sum of n operands ("1+1+...", or "SIN(X)+..." for the function cost); items are postfix codes.
void evaluatePerCode(benchmark::State& state, const std::string& term, std::int32_t functionType) {
    std::string text = term;
    // The text already holds the first term, so the count starts at 1: a range of 2 gives "1+1".
    for (std::int64_t i = 1; i < state.range(0); ++i) text += "+" + term;
    CompiledExpression c;
    if (!compileExpressionText(text, "", 0, functionType, c)) {
        state.SkipWithError("text refused");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(evaluatePostfix(c.postfixCodes, c.valueTable, 0.5, 0, {}));
    // The last code only closes the sequence and is not counted as work.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.postfixCodes.size() - 1));
}
void BM_EvaluatePerCodeArithmetic(benchmark::State& state) { evaluatePerCode(state, "1", 0); }
void BM_EvaluatePerCodeSine(benchmark::State& state) { evaluatePerCode(state, "SIN(X)", 1); }
BENCHMARK(BM_EvaluatePerCodeArithmetic)->Arg(2)->Arg(10)->Arg(50);
BENCHMARK(BM_EvaluatePerCodeSine)->Arg(2)->Arg(14);

void BM_EvaluateNumberText(benchmark::State& state) {
    double v = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(evaluateNumberText(" 2*PI/3 + 0,5 ", v));
}
BENCHMARK(BM_EvaluateNumberText);

// A calculation calling a chain of `depth` function elements, each "F1(X)+1".
void BM_EvaluateNestedReferences(benchmark::State& state) {
    std::vector<funcion*> chain;
    // The bound is inclusive, so a depth of 8 makes nine elements: "X+1", seven times "F1(X)+1",
    // and "F1(2)" on top, which comes to 2 + 8 = 10.
    for (std::int64_t i = 0; i <= state.range(0); ++i) {
        CompiledExpression c;
        const bool last = i == state.range(0);
        const bool first = i == 0;
        compileExpressionText(first ? "X+1" : (last ? "F1(2)" : "F1(X)+1"), "", first ? 0 : 1,
                              last ? 0 : 1, c);
        funcion* f = allocateFuncion(0, 0, 0);
        f->kind = last ? KindCalculo : KindFuncion;
        f->postfixCodes = c.postfixCodes;
        f->valueTable = c.valueTable;
        // F1 in a text means the element's own first reference, here the one made just before it,
        // so evaluating the top descends through the whole chain.
        if (!first) f->refs = {chain.back()};
        chain.push_back(f);
    }
    funcion* top = chain.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluatePostfix(top->postfixCodes, top->valueTable, 0.0, 0, top->refs));
    for (funcion* f : chain) destroyElement(f);
}
BENCHMARK(BM_EvaluateNestedReferences)->Arg(1)->Arg(8);

void BM_NaturalMeasureKind(benchmark::State& state) {
    elem a, b;
    a.kind = b.kind = KindDistanciaPuntoPunto;
    a.measureKind = b.measureKind = MeasureLength;
    CompiledExpression c;
    compileExpressionText("sqr(a^2+b^2)*a/2", "AB", 0, 0, c);
    funcion* f = allocateFuncion(0, 0, 0);
    f->kind = KindCalculo;
    f->postfixCodes = c.postfixCodes;
    f->valueTable = c.valueTable;
    f->paramCount = 2;
    // The references point at locals, so f has to be destroyed before a and b go out of scope.
    f->refs = {&a, &b};
    for (auto _ : state) benchmark::DoNotOptimize(naturalMeasureKind(f));
    destroyElement(f);
}
BENCHMARK(BM_NaturalMeasureKind);

}  // namespace
