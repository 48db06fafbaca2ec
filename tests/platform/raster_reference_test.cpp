// The rasterisers' clipped, pointer-stepping and row-walking paths against per-pixel references
// written straight from their rules, on seeded random lines, spans, ellipses and discs, many of
// them partly or wholly off the bitmap. Any difference is a pixel the fast path got wrong.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/raster_shapes.h"

namespace {

constexpr QRgb Background = 0xFFFFFFFFu;
constexpr QRgb Ink = 0xFF000000u;
constexpr QRgb Gap = 0xFF00FF00u;
constexpr QRgb Brush = 0xFFFF0000u;

// Pixels with a stride wider than the width, so that a step into the padding shows up too.
struct Pixels {
    int width, height, stride;
    std::vector<QRgb> data;
    Pixels(int w, int h) : width(w), height(h), stride(w + 3), data(static_cast<std::size_t>(stride) * h, Background) {}
    PixelTarget target() { return {data.data(), stride, width, height}; }
    void put(long long x, long long y, QRgb c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            data[static_cast<std::size_t>(y * stride + x)] = c;
    }
};

// Where two pictures first differ, for the failure message; empty when they agree.
std::string firstDifference(const Pixels& got, const Pixels& want) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.stride; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * want.stride + x);
            if (got.data[i] != want.data[i])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

struct Random {
    std::uint32_t state;
    int next(int lo, int hi) {
        state = state * 1664525u + 1013904223u;
        return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }
};

// The line rule: step i of n along the major axis has minor offset i * d / n rounded half up.
void referenceLine(Pixels& p, PixelPoint a, PixelPoint b, bool includeLast, const LinePaint& paint, long long& phase) {
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const long long count = includeLast ? n + 1 : n;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long d = xMajor ? std::llabs(dy) : std::llabs(dx);
    for (long long i = 0; i < count; ++i) {
        const long long major = i * ((xMajor ? dx : dy) < 0 ? -1 : 1);
        const long long minor = (n == 0 ? 0 : (2 * i * d + n) / (2 * n)) * ((xMajor ? dy : dx) < 0 ? -1 : 1);
        const long long x = a.x + (xMajor ? major : minor), y = a.y + (xMajor ? minor : major);
        if (paint.pattern.isOn(phase + i))
            p.put(x, y, paint.colour);
        else if (paint.opaqueGaps)
            p.put(x, y, paint.gapColour);
    }
    phase += count > 0 ? count : 0;
}

TEST(RasterReference, ThinLinesMatchTheStepRuleWithEveryPenAndClip) {
    Random random{20240611u};
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dot, PenStyle::DashDot};
    for (int trial = 0; trial < 3000; ++trial) {
        const int w = random.next(1, 40), h = random.next(1, 30);
        Pixels fast(w, h), slow(w, h);
        const int reach = random.next(0, 3) == 0 ? 2000 : 60;
        const PixelPoint a{random.next(-reach, w + reach), random.next(-reach, h + reach)};
        const PixelPoint b{random.next(-reach, w + reach), random.next(-reach, h + reach)};
        LinePaint paint;
        paint.colour = Ink;
        paint.pattern = linePatternFor(styles[random.next(0, 2)]);
        paint.opaqueGaps = random.next(0, 1) == 1;
        paint.gapColour = Gap;
        const bool includeLast = random.next(0, 1) == 1;
        long long fastPhase = random.next(0, 50), slowPhase = fastPhase;
        PixelTarget target = fast.target();
        drawThinLine(target, a, b, includeLast, paint, fastPhase);
        referenceLine(slow, a, b, includeLast, paint, slowPhase);
        ASSERT_EQ(firstDifference(fast, slow), "")
            << "line (" << a.x << ", " << a.y << ") - (" << b.x << ", " << b.y << ") on " << w << "x" << h;
        ASSERT_EQ(fastPhase, slowPhase);
    }
}

TEST(RasterReference, SpansFillExactlyTheirClippedPixels) {
    Random random{7u};
    for (int trial = 0; trial < 2000; ++trial) {
        const int w = random.next(1, 50), h = random.next(1, 5);
        Pixels fast(w, h), slow(w, h);
        const long long y = random.next(-2, h + 1), x0 = random.next(-60, w + 10), x1 = random.next(-60, w + 60);
        fast.target().span(y, x0, x1, Ink);
        for (long long x = x0; x <= x1; ++x)
            slow.put(x, y, Ink);
        ASSERT_EQ(firstDifference(fast, slow), "") << "span " << x0 << ".." << x1 << " of row " << y;
    }
}

// The ellipse rule in doubled coordinates: (x, y) is in the set of doubled semi-axes (aw, ah) when
// X^2 ah^2 + Y^2 aw^2 <= aw^2 ah^2, X = 2x - cx2, Y = 2y - cy2.
struct EllipseSet {
    long long cx2, cy2, aw, ah;
    bool has(long long x, long long y) const {
        if (aw <= 0 || ah <= 0)
            return false;
        const long long X = 2 * x - cx2, Y = 2 * y - cy2;
        return X * X * ah * ah + Y * Y * aw * aw <= aw * aw * ah * ah;
    }
};

// Width 0 or 1: the set of the box, its 4-neighbour boundary the outline. Wider pens: the band
// between the sets grown and shrunk by the pen width, the shrunk set the inside. The point discs
// come from their masks.
void referenceEllipse(Pixels& p, int left, int top, int right, int bottom, const EllipsePaint& paint) {
    const long long w = right - left, h = bottom - top;
    const long long cx2 = 2LL * left + w - 1, cy2 = 2LL * top + h - 1;
    if (w == h && paint.penWidth <= 1)
        if (const char* const* mask = smallDiscMask(static_cast<int>(w))) {
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    if (mask[r][c] == 'o' && paint.penWidth == 1)
                        p.put(left + c, top + r, paint.outline.colour);
                    else if (mask[r][c] != '.' && paint.fill)
                        p.put(left + c, top + r, paint.fillColour);
                }
            return;
        }
    const int pw = paint.penWidth;
    const EllipseSet outer = pw <= 1 ? EllipseSet{cx2, cy2, w, h} : EllipseSet{cx2, cy2, w - 1 + pw, h - 1 + pw};
    const EllipseSet inner{cx2, cy2, w - 1 - pw, h - 1 - pw};
    for (long long y = -2; y <= p.height + 1; ++y)
        for (long long x = -2; x <= p.width + 1; ++x) {
            if (!outer.has(x, y))
                continue;
            bool inside;
            if (pw == 0)
                inside = true;
            else if (pw == 1)
                inside = outer.has(x - 1, y) && outer.has(x + 1, y) && outer.has(x, y - 1) && outer.has(x, y + 1);
            else
                inside = inner.has(x, y);
            if (!inside)
                p.put(x, y, paint.outline.colour);
            else if (paint.fill)
                p.put(x, y, paint.fillColour);
        }
}

TEST(RasterReference, EllipsesAndDiscsMatchTheirSetsInEveryBoxAndClip) {
    Random random{99u};
    for (int trial = 0; trial < 3000; ++trial) {
        const int w = random.next(1, 40), h = random.next(1, 30);
        Pixels fast(w, h), slow(w, h);
        const bool disc = random.next(0, 3) == 0;
        const int bw = disc ? 2 * random.next(1, 3) + 1 : random.next(1, 70);
        const int bh = disc ? bw : random.next(1, 70);
        const int left = random.next(-bw - 2, w + 2), top = random.next(-bh - 2, h + 2);
        EllipsePaint paint;
        const int pens[] = {0, 1, 1, 2, 3, 4, 5};
        paint.penWidth = pens[random.next(0, 6)];
        paint.outline.colour = Ink;
        paint.fill = random.next(0, 2) != 0;
        paint.fillColour = Brush;
        PixelTarget target = fast.target();
        drawEllipseShape(target, left, top, left + bw, top + bh, paint);
        referenceEllipse(slow, left, top, left + bw, top + bh, paint);
        ASSERT_EQ(firstDifference(fast, slow), "") << "box " << left << ", " << top << ", " << bw << "x" << bh
                                                    << " pen " << paint.penWidth << " fill " << paint.fill << " on "
                                                    << w << "x" << h;
    }
}

TEST(RasterReference, EveryBoxSizeUpTo48MatchesItsSet) {
    // Sets whose edge passes exactly through pixel centres (even pen widths) are rare among random
    // boxes; every size is tried here.
    for (int pen = 0; pen <= 2; ++pen)
        for (int bw = 1; bw <= 48; ++bw)
            for (int bh = 1; bh <= 48; ++bh) {
                Pixels fast(56, 56), slow(56, 56);
                EllipsePaint paint;
                paint.penWidth = pen;
                paint.outline.colour = Ink;
                paint.fill = true;
                paint.fillColour = Brush;
                PixelTarget target = fast.target();
                drawEllipseShape(target, 3, 2, 3 + bw, 2 + bh, paint);
                referenceEllipse(slow, 3, 2, 3 + bw, 2 + bh, paint);
                ASSERT_EQ(firstDifference(fast, slow), "") << "box " << bw << "x" << bh << " pen " << pen;
            }
}

TEST(RasterReference, LargeEllipsesCutByTheBitmapKeepTheirRows) {
    // Boxes much larger than the bitmap: only a few rows are drawn, far from where they start.
    Random random{5u};
    for (int trial = 0; trial < 200; ++trial) {
        Pixels fast(48, 32), slow(48, 32);
        const int bw = random.next(100, 6000), bh = random.next(100, 6000);
        const int left = random.next(-bw, 40), top = random.next(-bh, 30);
        EllipsePaint paint;
        paint.penWidth = random.next(0, 2);
        paint.outline.colour = Ink;
        paint.fill = random.next(0, 1) == 1;
        paint.fillColour = Brush;
        PixelTarget target = fast.target();
        drawEllipseShape(target, left, top, left + bw, top + bh, paint);
        referenceEllipse(slow, left, top, left + bw, top + bh, paint);
        ASSERT_EQ(firstDifference(fast, slow), "") << "box " << left << ", " << top << ", " << bw << "x" << bh;
    }
    // The first visible row is the widest one and its edge pixel lies exactly on the band's outer
    // ellipse (pen 2 on a box of odd height whose middle row is row 0).
    for (int bh = 101; bh <= 301; bh += 20) {
        Pixels fast(48, 32), slow(48, 32);
        EllipsePaint paint;
        paint.penWidth = 2;
        paint.outline.colour = Ink;
        const int left = -20, top = -(bh - 1) / 2, bw = 60;
        PixelTarget target = fast.target();
        drawEllipseShape(target, left, top, left + bw, top + bh, paint);
        referenceEllipse(slow, left, top, left + bw, top + bh, paint);
        ASSERT_EQ(firstDifference(fast, slow), "") << "box of height " << bh;
    }
}

}  // namespace
