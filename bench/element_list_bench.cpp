// Marking dependents and deleting with dependents over generated lists: both must stay linear.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/element_list.h"

namespace {

// Two free points, then a chain where every element refers to the two before it, with a segment
// between every pair: each element depends on the first point.
void buildChain(Documento_zema& doc, std::int64_t n) {
    auto add = [&](elem* e) {
        if (!doc.firstElement) doc.firstElement = e;
        else doc.lastElement->nextElement = e;
        doc.lastElement = e;
        return e;
    };
    elem* a = add(allocateElem());
    elem* b = add(allocateElem());
    for (std::int64_t i = 2; i < n; ++i) {
        elem* e = allocateElem();
        e->kind = (i % 2) ? KindSegmento : KindPuntoMedio;
        e->parent1 = a;
        e->parent2 = b;
        add(e);
        a = b;
        b = e;
    }
}

void BM_MarkDependents(benchmark::State& state) {
    initConstructionTables();
    Documento_zema doc;
    currentDocument = &doc;
    buildChain(doc, state.range(0));
    for (auto _ : state) {
        clearDependencyMarks();
        markDependents(doc.firstElement);
        benchmark::DoNotOptimize(doc.lastElement->mark);
    }
    state.SetComplexityN(state.range(0));
    currentDocument = nullptr;
}
BENCHMARK(BM_MarkDependents)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_DeleteWithDependents(benchmark::State& state) {
    initConstructionTables();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Documento_zema>();
        currentDocument = doc.get();
        buildChain(*doc, state.range(0));
        state.ResumeTiming();
        deleteWithDependents(doc->firstElement);
        benchmark::DoNotOptimize(doc->firstElement);
        state.PauseTiming();
        currentDocument = nullptr;
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteWithDependents)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
