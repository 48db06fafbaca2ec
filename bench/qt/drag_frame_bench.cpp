// One drag frame at the speed of the hand: recompute what moved, redraw the back buffer, copy what
// changed to a screen-sized image standing in for the widget. A construction of N free points,
// N/2 lines, N/4 circles, N/4 intersections and N/4 midpoints in a 1500 x 950 window. Timed by the
// wall clock: the bands of a full redraw are painted on several threads.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/options/tool_codes.h"
#include "engine/recompute/recompute.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

constexpr int WindowWidth = 1500;
constexpr int WindowHeight = 950;

elem* create(std::int32_t kind, elem* p1, elem* p2, double x = 0.0, double y = 0.0) {
    ConstructionRequest request;
    request.kind = kind;
    request.parent1 = p1;
    request.parent2 = p2;
    request.x = x;
    request.y = y;
    request.mode = kind == KindPuntoInterseccion ? 0 : -1;
    return createElement(&request);
}

struct Figure {
    RedrawPipeline pipeline;
    std::unique_ptr<Documento_zema> doc;
    std::vector<elem*> points;
    QImage screen{WindowWidth, WindowHeight, QImage::Format_RGB32};

    explicit Figure(std::int64_t n) {
        initConstructionTables();
        programOptions = ProgramOptions{};
        setPlaneBounds();
        viewWindow = ViewWindowState{WindowWidth, WindowHeight, 0, 0};
        pipeline.createBuffers(WindowWidth, WindowHeight);
        redrawPipeline = &pipeline;
        doc = std::make_unique<Documento_zema>();
        doc->pixelsPerUnit = 40;
        doc->backgroundColour = 0xFFFFFF;
        doc->viewLeft = -WindowWidth / 2.0;
        doc->viewRight = WindowWidth / 2.0;
        doc->viewTop = WindowHeight / 2.0;
        doc->viewBottom = -WindowHeight / 2.0;
        currentDocument = doc.get();
        creationContext = CreationContext{};
        std::mt19937 random(17);
        std::uniform_real_distribution<double> x(-700.0, 700.0), y(-440.0, 440.0);
        std::uniform_int_distribution<std::int64_t> pick(0, n - 1);
        // Points in pairs a few tens of pixels apart: a circle's centre and the point it passes through.
        std::uniform_real_distribution<double> near(-40.0, 40.0);
        for (std::int64_t i = 0; i < n; ++i) {
            const bool second = i % 2 == 1;
            const double px = second ? points.back()->x + near(random) : x(random);
            const double py = second ? points.back()->y + near(random) : y(random);
            points.push_back(create(KindPuntoLibre, nullptr, nullptr, px, py));
        }
        std::vector<elem*> lines, circles;
        for (std::int64_t i = 0; i < n / 2; ++i) lines.push_back(create(KindRectaPor2Puntos, points[pick(random)], points[pick(random)]));
        for (std::int64_t i = 0; i < n / 4; ++i) {
            const std::int64_t pair = 2 * (pick(random) / 2);
            elem* c = create(KindCircunferenciaCentroPunto, points[pair], points[pair + 1]);
            if (c && i % 3 == 0) c->mode = 0xFFE0C0;
            circles.push_back(c);
        }
        creationContext.currentTool = ToolPuntoInter;
        for (std::int64_t i = 0; i < n / 4; ++i) create(KindPuntoInterseccion, lines[i * 2 % lines.size()], circles[i]);
        creationContext.currentTool = ToolSel;
        for (std::int64_t i = 0; i < n / 4; ++i) create(KindPuntoMedio, points[pick(random)], points[pick(random)]);
        recomputationPass();
        applyViewRectangle(doc.get(), 0);
        redrawConstruction(pipeline.backCanvas.get(), nullptr);
    }
    ~Figure() {
        redrawPipeline = nullptr;
        currentDocument = nullptr;
    }

    // What the widget's paint does with the frame: the changed part of the back buffer copied out.
    void copyToWidget() {
        QPainter painter(&screen);
        for (const QRect& r : pipeline.takeChangedRects())
            painter.drawImage(r.topLeft(), pipeline.backBuffer.image(), r);
    }
};

void setCounters(benchmark::State& state, const Figure& figure) {
    state.counters["elements"] = static_cast<double>(elementListLength(figure.doc->firstElement));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One free point with its dependents, as a drag with the move tool marks them.
void BM_DragOnePoint(benchmark::State& state) {
    Figure figure(state.range(0));
    elem* moved = figure.points[1];
    clearDependencyMarks();
    setMarkWithParts(moved, 1);
    markDependents(moved);
    figure.pipeline.dragging = 1;
    const double x0 = moved->x, y0 = moved->y;
    // The drag's first frame draws what stays still once; the frames after it are measured.
    recomputeMarkedAndRedraw(figure.pipeline.backCanvas.get(), 0);
    figure.copyToWidget();
    std::int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        moved->x = x0 + static_cast<double>(frame % 40);
        moved->y = y0 + static_cast<double>(frame % 23);
        recomputeMarkedAndRedraw(figure.pipeline.backCanvas.get(), 0);
        figure.copyToWidget();
        benchmark::DoNotOptimize(figure.screen.constScanLine(0));
    }
    figure.pipeline.dragging = 0;
    setCounters(state, figure);
}

// The first frame of a one-point drag: the still part drawn into the cache, then the frame.
void BM_DragFirstFrame(benchmark::State& state) {
    Figure figure(state.range(0));
    elem* moved = figure.points[1];
    clearDependencyMarks();
    setMarkWithParts(moved, 1);
    markDependents(moved);
    for (auto _ : state) {
        figure.pipeline.dropDragCache();
        figure.pipeline.dragging = 1;
        moved->x += 1.0;
        recomputeMarkedAndRedraw(figure.pipeline.backCanvas.get(), 0);
        figure.copyToWidget();
        benchmark::DoNotOptimize(figure.screen.constScanLine(0));
    }
    figure.pipeline.dragging = 0;
    setCounters(state, figure);
}

// Select all and drag: every free point moves, everything is recomputed and redrawn.
void BM_DragEverything(benchmark::State& state) {
    Figure figure(state.range(0));
    figure.pipeline.dragging = 1;
    std::int64_t frame = 0;
    for (auto _ : state) {
        const double step = (++frame % 2 == 0) ? 1.0 : -1.0;
        for (elem* p : figure.points) p->x += step;
        recomputeAndRedraw(figure.pipeline.backCanvas.get(), nullptr, 0);
        figure.copyToWidget();
        benchmark::DoNotOptimize(figure.screen.constScanLine(0));
    }
    figure.pipeline.dragging = 0;
    setCounters(state, figure);
}

// Everything selected and dragged with the move tool: every element is marked, and each frame is a
// whole redraw in bands while only the marked pass recomputes.
void BM_DragSelectAll(benchmark::State& state) {
    Figure figure(state.range(0));
    clearDependencyMarks();
    for (elem* e = figure.doc->firstElement; e; e = e->nextElement) setMarkWithParts(e, 1);
    figure.pipeline.dragging = 1;
    recomputeMarkedAndRedraw(figure.pipeline.backCanvas.get(), 0);
    figure.copyToWidget();
    std::int64_t frame = 0;
    for (auto _ : state) {
        const double step = (++frame % 2 == 0) ? 1.0 : -1.0;
        for (elem* p : figure.points) p->x += step;
        recomputeMarkedAndRedraw(figure.pipeline.backCanvas.get(), 0);
        figure.copyToWidget();
        benchmark::DoNotOptimize(figure.screen.constScanLine(0));
    }
    figure.pipeline.dragging = 0;
    setCounters(state, figure);
}

}  // namespace

BENCHMARK(BM_DragSelectAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragOnePoint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragFirstFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragEverything)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
