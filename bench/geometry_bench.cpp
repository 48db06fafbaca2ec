// Cost per call of the geometry kernel's hot routines: the world-to-screen mapping and every
// intersection routine, on a ring of varied inputs so that nothing folds into a constant.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"

namespace {

// Runs the kernel's routines over a ring of precomputed points, one call per iteration. Inputs
// fills four families of points once, runRing hands the i-th point of each family to a small
// lambda, and the lambda passes the result to DoNotOptimize so that the call cannot be dropped.
// The screen mapping also needs a current document, which its benchmark installs and clears again.
// The conic walk stands apart: it uses one fixed conic and circle instead of the ring.
constexpr int Ring = 256;

// The families sit near four corners, a opposite b and c opposite d, and wobble by at most 5
// units. The segments ab and cd are thus the diagonals of a box and cross well inside both: for i
// = 0 they run (-197, -150) to (250, 184) and (-220, 163) to (234, -170), and meet near (3, -0.6).
struct Inputs {
    std::vector<Point> a, b, c, d;
    Inputs() {
        for (int i = 0; i < Ring; ++i) {
            // About 17 steps make a full turn, but not exactly, so later turns do not repeat the
            // earlier points.
            const double t = i * 0.37;
            a.push_back(Point{-200 + 3 * std::cos(t), -150 + 2 * std::sin(t)});
            b.push_back(Point{250 + 5 * std::sin(t), 180 + 4 * std::cos(t)});
            c.push_back(Point{-220 + 2 * std::sin(t), 160 + 3 * std::cos(t)});
            d.push_back(Point{230 + 4 * std::cos(t), -170 + 2 * std::sin(t)});
        }
    }
};

const Inputs& inputs() {
    // Built on the first call, which runRing makes before its timed loop.
    static const Inputs in;
    return in;
}

const double ConicCircle[6] = {1, 0, 1, 0, 0, -40000};  // x² + y² = 200²

template <typename F>
void runRing(benchmark::State& state, F&& f) {
    const Inputs& in = inputs();
    int i = 0;
    for (auto _ : state) {
        f(in.a[i], in.b[i], in.c[i], in.d[i]);
        // The mask wraps the index only because Ring is a power of two: 255 + 1 = 256, and 256 &
        // 255 = 0. Another size would need a remainder.
        i = (i + 1) & (Ring - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_mapWorldToScreen(benchmark::State& state) {
    Documento_zema doc;
    doc.viewLeft = -640;
    doc.viewTop = 400;
    // mapWorldToScreen receives only coordinates and takes the view from the current document. The
    // document is a local, so the pointer is cleared before it goes out of scope.
    currentDocument = &doc;
    runRing(state, [](Point a, Point, Point, Point) {
        int px, py;
        mapWorldToScreen(a.x, a.y, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
    });
    currentDocument = nullptr;
}
BENCHMARK(BM_mapWorldToScreen);

void BM_computeDistance(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point, Point) { benchmark::DoNotOptimize(computeDistance(a, b)); });
}
BENCHMARK(BM_computeDistance);

// Defines and registers a benchmark for a routine that takes an output point and two pairs of
// points. The output is kept alive as well as the return value, since the coordinates come back
// through it. The last line has no semicolon; the use supplies it.
#define ZEMA_BENCH_STRAIGHT(name)                                             \
    void BM_##name(benchmark::State& state) {                                 \
        runRing(state, [](Point a, Point b, Point c, Point d) {               \
            Point x;                                                          \
            benchmark::DoNotOptimize(name(x, a, b, c, d));                    \
            benchmark::DoNotOptimize(x);                                      \
        });                                                                   \
    }                                                                         \
    BENCHMARK(BM_##name)

// The crossing lies inside both ab and cd, so the line, ray and segment forms all have a point to
// find and none is timed on an early miss.
ZEMA_BENCH_STRAIGHT(intersectLines);
ZEMA_BENCH_STRAIGHT(intersectSegments);
ZEMA_BENCH_STRAIGHT(intersectSegmentLine);
ZEMA_BENCH_STRAIGHT(intersectLineRay);
ZEMA_BENCH_STRAIGHT(intersectSegmentRay);
ZEMA_BENCH_STRAIGHT(intersectRays);

void BM_intersectLineCircle(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point c, Point) {
        Point p1, p2;
        // The two points built from c stay √(300² + 150²) ≈ 335 apart, so the circle moves with
        // the ring but keeps its size.
        benchmark::DoNotOptimize(intersectLineCircle(p1, p2, Point{c.x + 300, c.y}, Point{c.x, c.y + 150}, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectLineCircle);

void BM_intersectLineConic(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point, Point) {
        Point p1, p2;
        benchmark::DoNotOptimize(intersectLineConic(ConicCircle, p1, p2, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectLineConic);

void BM_intersectSegmentCircle(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point c, Point) {
        Point p1, p2;
        int which;
        benchmark::DoNotOptimize(
            intersectSegmentCircle(p1, p2, which, Point{c.x + 300, c.y}, Point{c.x, c.y + 150}, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectSegmentCircle);

void BM_intersectSegmentConic(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point, Point) {
        Point p1, p2;
        int which;
        // Both ends lie outside the circle of radius 200 (for i = 0 at distances of about 248 and
        // 310) and the segment passes close to its centre, so both crossings fall on the segment.
        benchmark::DoNotOptimize(intersectSegmentConic(ConicCircle, p1, p2, which, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectSegmentConic);

void BM_intersectRayCircle(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point c, Point) {
        Point p1, p2;
        int which;
        benchmark::DoNotOptimize(intersectRayCircle(p1, p2, which, Point{c.x + 300, c.y}, Point{c.x, c.y + 150}, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectRayCircle);

void BM_intersectRayConic(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point, Point) {
        Point p1, p2;
        int which;
        benchmark::DoNotOptimize(intersectRayConic(ConicCircle, p1, p2, which, a, b));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectRayConic);

void BM_intersectCircles(benchmark::State& state) {
    runRing(state, [](Point a, Point b, Point, Point) {
        Point p1, p2;
        // The second pair keeps a fixed spacing of √(200² + 180²) ≈ 269, while the distance from b
        // to a varies a little around 558.
        benchmark::DoNotOptimize(intersectCircles(p1, p2, b, a, Point{a.x + 400, a.y + 200}, Point{a.x + 200, a.y + 20}));
        benchmark::DoNotOptimize(p1);
    });
}
BENCHMARK(BM_intersectCircles);

// The conic walk: a sampled ellipse against a circle (four crossings).
void BM_intersectConicWithCurve(benchmark::State& state) {
    ConicElement conic;
    conic.kind = KindConica5Puntos;
    conic.conicType = 1;
    const double k[6] = {1, 0, 0.25, 0, 0, -10000};  // x²/400² + y²/200² = 1
    for (int i = 0; i < 6; ++i) conic.coefficients[i] = k[i];
    for (int i = 0; i < ConicSampleCount; ++i) {
        // Dividing by the count, not by the count less one, keeps the last sample from repeating
        // the first. The walk starts at (0, 200) and reaches (400, 0) after a quarter turn.
        const double theta = 2 * 3.141592653589793 * i / ConicSampleCount;
        conic.conicSamples[i] = Point{400 * std::sin(theta), 200 * std::cos(theta)};
    }
    elem circle;
    circle.kind = KindCircunferenciaCentroPunto;
    // A radius of 300 lies between the ellipse's half-axes of 200 and 400, which is what gives
    // four crossings; out has room for exactly that many.
    circle.x2 = 300;
    Point out[4];
    for (auto _ : state) {
        benchmark::DoNotOptimize(intersectConicWithCurve(&conic, &circle, out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_intersectConicWithCurve);

}  // namespace
