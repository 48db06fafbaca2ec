// The full redraw of generated constructions into a 1920 x 1080 back buffer, and one drag frame
// (recompute of the dragged point's dependents plus the redraw) of a construction that hangs
// together, so that moving its first point moves all of it. A drag frame must stay under 16 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/options/tool_codes.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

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

// Blocks of eight elements spread over the view (points, a line, a segment, a filled circle of
// radius 33, an intersection, a midpoint), each block standing on the previous one's midpoint.
std::unique_ptr<Documento_zema> buildConstruction(std::int64_t elements) {
    auto doc = std::make_unique<Documento_zema>();
    doc->pixelsPerUnit = 40;
    doc->backgroundColour = 0xFFFFFF;
    doc->selectionColour = 0xFFAAAA;
    doc->hiddenColour = 0x00BEBE;
    doc->viewLeft = -ScreenWidth / 2.0;
    doc->viewRight = ScreenWidth / 2.0;
    doc->viewTop = ScreenHeight / 2.0;
    doc->viewBottom = -ScreenHeight / 2.0;
    currentDocument = doc.get();
    creationContext = CreationContext{};
    elem* previous = nullptr;
    for (std::int64_t i = 0; i < elements; i += 8) {
        const double bx = static_cast<double>((i * 37) % 1800) - 900.0;
        const double by = static_cast<double>((i * 53) % 1000) - 500.0;
        elem* a = previous ? previous : create(KindPuntoLibre, nullptr, nullptr, bx, by);
        elem* b = create(KindPuntoLibre, nullptr, nullptr, bx + 37.0, by + 11.0);
        elem* line = create(KindRectaPor2Puntos, a, b, 0, 0);
        elem* c = create(KindPuntoLibre, nullptr, nullptr, bx + 5.0, by + 19.0);
        create(KindSegmento, b, c, 0, 0);
        elem* circle = create(KindCircunferenciaCentroPunto, c, b, 0, 0);
        circle->mode = 0xFFE0C0;
        creationContext.currentTool = ToolPuntoInter;
        elem* cross = create(KindPuntoInterseccion, line, circle, 0, 0, 0);
        creationContext.currentTool = ToolSel;
        previous = create(KindPuntoMedio, cross, b, 0, 0);
        if (!previous) break;
    }
    recomputationPass();
    return doc;
}

struct Scene {
    RedrawPipeline pipeline;
    std::unique_ptr<Documento_zema> doc;

    explicit Scene(std::int64_t elements) {
        initConstructionTables();
        programOptions = ProgramOptions{};
        setPlaneBounds();
        viewWindow = ViewWindowState{ScreenWidth, ScreenHeight, 0, 0};
        pipeline.createBuffers(ScreenWidth, ScreenHeight);
        redrawPipeline = &pipeline;
        doc = buildConstruction(elements);
        applyViewRectangle(doc.get(), 0);
    }
    ~Scene() {
        redrawPipeline = nullptr;
        currentDocument = nullptr;
    }
};

void setCounters(benchmark::State& state, const Scene& scene) {
    const std::int64_t n = elementListLength(scene.doc->firstElement);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["elements"] = static_cast<double>(n);
    std::int64_t defined = 0;
    for (const elem* e = scene.doc->firstElement; e; e = e->nextElement) defined += e->defined;
    state.counters["defined"] = static_cast<double>(defined);
}

void BM_RedrawConstruction(benchmark::State& state) {
    Scene scene(state.range(0));
    for (auto _ : state) {
        redrawConstruction(scene.pipeline.backCanvas.get(), nullptr);
        benchmark::DoNotOptimize(scene.pipeline.backBuffer.constScanLine(0));
    }
    setCounters(state, scene);
}

// One mouse move of a drag: the first point moves and everything hangs on it.
void BM_DragFrame(benchmark::State& state) {
    Scene scene(state.range(0));
    elem* moved = scene.doc->firstElement;
    clearDependencyMarks();
    markDependents(moved);
    scene.pipeline.dragging = 1;
    std::int64_t frame = 0;
    for (auto _ : state) {
        moved->x = static_cast<double>(++frame % 17) - 900.0;
        recomputeMarkedAndRedraw(scene.pipeline.backCanvas.get(), 0);
        benchmark::DoNotOptimize(scene.pipeline.backBuffer.constScanLine(0));
    }
    setCounters(state, scene);
}

// A drag with traces: the traced points are drawn into the trace layer, which is merged.
void BM_DragFrameWithTraces(benchmark::State& state) {
    Scene scene(state.range(0));
    elem* moved = scene.doc->firstElement;
    int traced = 0;
    for (elem* e = moved; e && traced < 100; e = e->nextElement)
        if (e->kind == KindPuntoMedio) {
            scene.doc->tracedElements.push_back(e);
            ++traced;
        }
    clearDependencyMarks();
    markDependents(moved);
    scene.pipeline.dragging = 1;
    std::int64_t frame = 0;
    for (auto _ : state) {
        moved->x = static_cast<double>(++frame % 17) - 900.0;
        recomputeMarkedAndRedraw(scene.pipeline.backCanvas.get(), 0);
        benchmark::DoNotOptimize(scene.pipeline.backBuffer.constScanLine(0));
    }
    setCounters(state, scene);
}

// One redraw of a document holding an iteration of depth 50000 (one source, one image set: a point
// translated one unit per level, with a circle on it), as a damaged or hand-edited file may hold:
// the walk's work bound keeps the redraw short whatever the depth.
void BM_DeepIterationRedraw(benchmark::State& state) {
    Scene scene(0);
    elem* source = create(KindPuntoLibre, nullptr, nullptr, -400, 0);
    elem* from = create(KindPuntoLibre, nullptr, nullptr, 300, 300);
    elem* to = create(KindPuntoLibre, nullptr, nullptr, 301, 300);
    ConstructionRequest translation;
    translation.kind = KindPuntoTraslacion;
    translation.parent1 = source;
    translation.parent2 = from;
    translation.parent3 = to;
    translation.mode = -1;
    elem* image = createElement(&translation);
    create(KindCircunferenciaCentroPunto, source, image, 0, 0);
    creationContext.iterationRows = {{source}, {image}};
    creationContext.iterationCount = 3;
    auto* iteration = static_cast<IterationElement*>(create(KindIteracion, nullptr, nullptr, 0, 0));
    creationContext.iterationRows.clear();
    iteration->depth = 50000;
    recomputationPass();
    for (auto _ : state) {
        redrawConstruction(scene.pipeline.backCanvas.get(), nullptr);
        benchmark::DoNotOptimize(scene.pipeline.backBuffer.constScanLine(0));
    }
    state.counters["depth"] = iteration->depth;
}

}  // namespace

BENCHMARK(BM_DeepIterationRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawConstruction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrameWithTraces)->Arg(10000)->Unit(benchmark::kMillisecond);
