// Locus sampling: one sweep of a locus whose traced point hangs on its driver through a short chain,
// in a document padded with unrelated elements before it; and one curve intersection, which
// resamples the locus to 500 samples and back. A sweep must cost samples x chain, not x document.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/engine_setup.h"
#include "engine/curves/curve_intersections.h"
#include "engine/model/documento.h"
#include "engine/curves/loci.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"

namespace {

elem* create(std::int32_t kind, elem* p1, elem* p2, double x = 0.0, double y = 0.0) {
    ConstructionRequest request;
    request.kind = kind;
    request.parent1 = p1;
    request.parent2 = p2;
    request.x = x;
    request.y = y;
    request.mode = -1;
    return createElement(&request);
}

struct LocusDocument {
    std::unique_ptr<Documento_zema> doc;
    CurveElement* locus = nullptr;
    elem* line = nullptr;
};

// `padding` free points and midpoints that do not move, then a circle, its driver, a chain of
// three midpoints, the locus of the last one and a line across it.
LocusDocument buildLocusDocument(std::int32_t samples, std::int32_t padding) {
    LocusDocument d;
    d.doc = std::make_unique<Documento_zema>();
    d.doc->pixelsPerUnit = 40;
    currentDocument = d.doc.get();
    creationContext = CreationContext{};
    programOptions = ProgramOptions{};
    programOptions.defaultLocusPoints = samples;
    for (std::int32_t i = 0; i < padding; i += 3) {
        elem* a = create(KindPuntoLibre, nullptr, nullptr, i, 1.0);
        elem* b = create(KindPuntoLibre, nullptr, nullptr, i, 2.0);
        create(KindPuntoMedio, a, b);
    }
    elem* circle = create(KindCircunferenciaCentroPunto, create(KindPuntoLibre, nullptr, nullptr, 0, 0),
                          create(KindPuntoLibre, nullptr, nullptr, 100, 0));
    elem* driver = create(KindPuntoEnElemento, circle, nullptr);
    elem* traced = driver;
    for (int k = 0; k < 3; ++k) traced = create(KindPuntoMedio, traced, create(KindPuntoLibre, nullptr, nullptr, 200, 40.0 * k));
    d.locus = static_cast<CurveElement*>(create(KindLugarGeometrico, traced, driver));
    d.line = create(KindRectaPor2Puntos, create(KindPuntoLibre, nullptr, nullptr, -500, 150),
                    create(KindPuntoLibre, nullptr, nullptr, 500, 160));
    recomputationPass();
    return d;
}

void BM_SweepLocus(benchmark::State& state) {
    setUpEngine();
    LocusDocument d = buildLocusDocument(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        sweepLocus(d.locus);
        benchmark::DoNotOptimize(d.locus->samplePoints.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));  // samples
    currentDocument = nullptr;
}
BENCHMARK(BM_SweepLocus)->Args({80, 0})->Args({80, 10000})->Args({1000, 0})->Args({10000, 0});

void BM_CurveIntersections(benchmark::State& state) {
    setUpEngine();
    LocusDocument d = buildLocusDocument(80, 0);
    std::vector<Point> out;
    for (auto _ : state) {
        curveIntersections(d.locus, d.line, out);
        benchmark::DoNotOptimize(out.data());
    }
    currentDocument = nullptr;
}
BENCHMARK(BM_CurveIntersections);

}  // namespace
