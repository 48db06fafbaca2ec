// One walk of an iteration of depth 50000 (one source, one image set) over figures of growing size:
// the walk is what a redraw of the iteration runs, and its work bound (levels times the figure's
// length) keeps it short however deep the stored depth and however large the figure. Reports the
// levels walked.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/constructions/create_element.h"
#include "engine/constructions/iteration.h"
#include "engine/model/documento.h"
#include "engine/recompute/recompute.h"

namespace {

elem* create(std::int32_t kind, elem* p1, elem* p2, elem* p3, double x = 0, double y = 0) {
    ConstructionRequest request;
    request.kind = kind;
    request.parent1 = p1;
    request.parent2 = p2;
    request.parent3 = p3;
    request.x = x;
    request.y = y;
    request.mode = -1;
    return createElement(&request);
}

void BM_DeepIterationWalk(benchmark::State& state) {
    initConstructionTables();
    auto doc = std::make_unique<Documento_zema>();
    currentDocument = doc.get();
    creationContext = CreationContext{};
    elem* source = create(KindPuntoLibre, nullptr, nullptr, nullptr, 0, 0);
    elem* from = create(KindPuntoLibre, nullptr, nullptr, nullptr, 500, 500);
    elem* to = create(KindPuntoLibre, nullptr, nullptr, nullptr, 501, 500);
    elem* image = create(KindPuntoTraslacion, source, from, to);
    create(KindCircunferenciaCentroPunto, source, image, nullptr);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        create(KindPuntoLibre, nullptr, nullptr, nullptr, static_cast<double>(i), -1.0);
    creationContext.iterationRows = {{source}, {image}};
    creationContext.iterationCount = 3;
    auto* it = static_cast<IterationElement*>(create(KindIteracion, nullptr, nullptr, nullptr));
    creationContext.iterationRows.clear();
    recomputationPass();
    it->depth = 50000;  // what a file may hold and the element editor allows
    const Point at{source->x, source->y};
    const std::int32_t defined = 1;
    std::int64_t levels = 0;
    for (auto _ : state) {
        levels = 0;
        walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement*, std::int32_t) {
            ++levels;
            return 0;
        });
    }
    state.counters["levels"] = static_cast<double>(levels);
    currentDocument = nullptr;
}
BENCHMARK(BM_DeepIterationWalk)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
