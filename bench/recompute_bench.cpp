// One recomputation pass over generated constructions of 1,000 to 100,000 elements (free points,
// lines through two points, circles, intersections, midpoints). The time per element must stay
// flat as the document grows: the pass is one walk, with no sort and nothing quadratic.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/recompute/intersection_points.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/options/tool_codes.h"

namespace {

elem* create(std::int32_t kind, elem* p1, elem* p2, double x, double y, std::int32_t mode = -1) {
    ConstructionRequest request;
    request.kind = kind;
    request.parent1 = p1;
    request.parent2 = p2;
    request.x = x;
    request.y = y;
    request.mode = mode;
    return createElement(&request);
}

// Blocks of seven elements, each block standing on the previous one's midpoint so that the whole
// list hangs together as one construction.
std::unique_ptr<Documento_zema> buildConstruction(std::int64_t elements) {
    auto doc = std::make_unique<Documento_zema>();
    doc->pixelsPerUnit = 40;
    currentDocument = doc.get();
    creationContext = CreationContext{};
    elem* previous = nullptr;
    for (std::int64_t i = 0; doc && i < elements; i += 7) {
        const double base = static_cast<double>(i % 1000);
        elem* a = previous ? previous : create(KindPuntoLibre, nullptr, nullptr, base, 0.0);
        elem* b = create(KindPuntoLibre, nullptr, nullptr, base + 37.0, 11.0);
        elem* line = create(KindRectaPor2Puntos, a, b, 0, 0);
        elem* c = create(KindPuntoLibre, nullptr, nullptr, base + 5.0, 19.0);
        elem* circle = create(KindCircunferenciaCentroPunto, c, a, 0, 0);
        creationContext.currentTool = ToolPuntoInter;
        elem* cross = create(KindPuntoInterseccion, line, circle, 0, 0, 0);
        creationContext.currentTool = ToolSel;
        previous = create(KindPuntoMedio, cross, b, 0, 0);
        if (!previous) break;
    }
    recomputationPass();
    return doc;
}

void BM_RecomputationPass(benchmark::State& state) {
    initConstructionTables();
    programOptions = ProgramOptions{};
    auto doc = buildConstruction(state.range(0));
    const std::int64_t n = elementListLength(doc->firstElement);
    elem* moved = doc->firstElement;
    std::int64_t frame = 0;
    for (auto _ : state) {
        moved->x = static_cast<double>(++frame % 17);  // a drag frame: the first point moves
        recomputationPass();
        benchmark::DoNotOptimize(doc->lastElement->x);
    }
    state.SetItemsProcessed(state.iterations() * n);
    std::int64_t defined = 0;
    for (const elem* e = doc->firstElement; e; e = e->nextElement) defined += e->defined;
    state.counters["defined_share"] = static_cast<double>(defined) / static_cast<double>(n);
    state.counters["time_per_element"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    currentDocument = nullptr;
}

}  // namespace

BENCHMARK(BM_RecomputationPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
