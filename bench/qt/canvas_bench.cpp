// Plain canvas throughput into a full-HD back buffer: lines of each pen, lines cut from far
// outside, the point discs, filled and outlined circles, the clear and the trace merge that every
// redraw does once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/raster_canvas.h"

namespace {

constexpr int BufferWidth = 1920;
constexpr int BufferHeight = 1080;

// Fixed pseudo-random pixels, the same on every run.
std::vector<PixelPoint> randomPoints(std::size_t n, int margin) {
    std::vector<PixelPoint> points;
    points.reserve(n);
    std::uint32_t state = 12345;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (std::size_t i = 0; i < n; ++i)
        points.push_back({margin + next(BufferWidth - 2 * margin), margin + next(BufferHeight - 2 * margin)});
    return points;
}

void linesWithPen(benchmark::State& state, Pen pen) {
    Bitmap buffer(BufferWidth, BufferHeight);
    RasterCanvas canvas(buffer, CanvasKind::Back);
    canvas.setPen(pen);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    const std::vector<PixelPoint> ends = randomPoints(1024, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const PixelPoint& a = ends[i % ends.size()];
        const PixelPoint& b = ends[(i + 1) % ends.size()];
        canvas.moveTo(a.x, a.y);
        canvas.lineTo(b.x, b.y);
        ++i;
    }
    benchmark::DoNotOptimize(buffer.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}

void BM_LinesSolidWidth1(benchmark::State& state) { linesWithPen(state, {0x000000, 1, PenStyle::Solid}); }
void BM_LinesDotted(benchmark::State& state) { linesWithPen(state, {0x000000, 1, PenStyle::Dot}); }
void BM_LinesWidth3(benchmark::State& state) { linesWithPen(state, {0x000000, 3, PenStyle::Solid}); }

// Point styles 2 and -1: the 5x5 and 7x7 discs with pen and brush.
void BM_PointDiscs(benchmark::State& state) {
    const int half = static_cast<int>(state.range(0));
    Bitmap buffer(BufferWidth, BufferHeight);
    RasterCanvas canvas(buffer, CanvasKind::Back);
    canvas.setPen({0x0000FF, 1, PenStyle::Solid});
    canvas.setBrush({0x0000FF, BrushStyle::Solid});
    const std::vector<PixelPoint> centres = randomPoints(4096, 4);
    std::size_t i = 0;
    for (auto _ : state) {
        const PixelPoint& p = centres[i++ % centres.size()];
        canvas.ellipse(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    }
    benchmark::DoNotOptimize(buffer.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinesSolidWidth1);
BENCHMARK(BM_LinesDotted);
BENCHMARK(BM_LinesWidth3);
BENCHMARK(BM_PointDiscs)->Arg(2)->Arg(3);

// A filled circle of radius 50 with its outline: the general ellipse path.
void BM_FilledCircle50(benchmark::State& state) {
    Bitmap buffer(BufferWidth, BufferHeight);
    RasterCanvas canvas(buffer, CanvasKind::Back);
    canvas.setBrush({0x00FF00, BrushStyle::Solid});
    const std::vector<PixelPoint> centres = randomPoints(1024, 60);
    std::size_t i = 0;
    for (auto _ : state) {
        const PixelPoint& p = centres[i++ % centres.size()];
        canvas.ellipse(p.x - 50, p.y - 50, p.x + 51, p.y + 51);
    }
    benchmark::DoNotOptimize(buffer.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilledCircle50);

// Lines through two points run to the edges of the plane: ends far outside the buffer, so most
// of each line is cut away before a pixel is drawn.
void BM_LinesFarOffClipped(benchmark::State& state) {
    Bitmap buffer(BufferWidth, BufferHeight);
    RasterCanvas canvas(buffer, CanvasKind::Back);
    const std::vector<PixelPoint> through = randomPoints(1024, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const PixelPoint& a = through[i % through.size()];
        const PixelPoint& b = through[(i + 1) % through.size()];
        // The same line, extended 50 times its length beyond both points.
        const int dx = b.x - a.x, dy = b.y - a.y;
        canvas.moveTo(a.x - 50 * dx, a.y - 50 * dy);
        canvas.lineTo(b.x + 50 * dx, b.y + 50 * dy);
        ++i;
    }
    benchmark::DoNotOptimize(buffer.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinesFarOffClipped);

// The line pass's circle: an outline of radius 33 with a clear brush.
void BM_CircleOutline33(benchmark::State& state) {
    Bitmap buffer(BufferWidth, BufferHeight);
    RasterCanvas canvas(buffer, CanvasKind::Back);
    canvas.setBrushStyle(BrushStyle::Clear);
    const std::vector<PixelPoint> centres = randomPoints(1024, 40);
    std::size_t i = 0;
    for (auto _ : state) {
        const PixelPoint& p = centres[i++ % centres.size()];
        canvas.ellipse(p.x - 33, p.y - 33, p.x + 34, p.y + 34);
    }
    benchmark::DoNotOptimize(buffer.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CircleOutline33);

// Once per redraw: clearing the buffer and merging the trace layer with SRCAND.
void BM_ClearAndTraceMerge(benchmark::State& state) {
    Bitmap back(BufferWidth + 1, BufferHeight + 1), trace(BufferWidth + 1, BufferHeight + 1);
    RasterCanvas canvas(back, CanvasKind::Back);
    canvas.setBrush({0xFFFFFF, BrushStyle::Solid});
    for (auto _ : state) {
        canvas.patBlt(0, 0, BufferWidth + 1, BufferHeight + 1);
        canvas.bitBlt(0, 0, BufferWidth - 5, BufferHeight - 5, trace, 0, 0, RasterOp::And);
    }
    benchmark::DoNotOptimize(back.pixel(0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearAndTraceMerge);

}  // namespace
