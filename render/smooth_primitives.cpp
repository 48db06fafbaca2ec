// The smooth twins on the two view buffers. Positions are exact (unrounded) pixels; fills, the
// single pixel of a tiny circle and the pie of a filled angle mark go to the plain canvas, so both
// kinds of drawing mix on one picture in the order the redraw asks for.
#include "render/smooth_primitives.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/model/documento.h"
#include "render/draw_curves.h"
#include "render/draw_primitives.h"
#include "render/view.h"

bool smoothLayerDisabled = false;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TinyRadius = 1.0;           // world radii below this are one pixel
constexpr double FillEllipseLimit = 19999.0;  // larger circles are not filled
constexpr double AngleMarkLimit = 10000.0;
constexpr double AngleMarkSpacing = 3.0;      // between the rings of styles 2 and 3, world units
constexpr double JointDotWidth = 2.5;         // lines wider than this get a dot at every vertex
constexpr double JointDotSize = 2.0;
// Exact pixels beyond this are far off every buffer; the painter is not handed them.
constexpr double ExactPixelLimit = 1e7;
// Caps the full circle's vertex count (pi x radius in pixels) for circles far wider than a screen.
constexpr double MaximumLoopVertices = 40000.0;

struct SmoothLayer {
    explicit SmoothLayer(RedrawPipeline& p) : pipeline(p), back(p.backBuffer), trace(p.traceLayer) {}
    RedrawPipeline& pipeline;
    SmoothCanvas back;
    SmoothCanvas trace;
};
std::unique_ptr<SmoothLayer> layer;
int projectionWidth = 0;
int projectionHeight = 0;

bool exactPixel(Point p, QPointF& out) {
    double x = 0.0, y = 0.0;
    mapWorldToScreenExact(p.x, p.y, x, y);
    if (!(std::fabs(x) < ExactPixelLimit && std::fabs(y) < ExactPixelLimit)) return false;
    out = {x, y};
    return true;
}

PixelPoint roundedPixel(Point p) {
    PixelPoint q;
    mapWorldToScreen(p.x, p.y, q.x, q.y);
    return q;
}

Colour documentBackground() {
    return currentDocument ? static_cast<Colour>(currentDocument->backgroundColour) & 0xFFFFFF : ColourBlack;
}

bool isFinitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Entirely outside the view circle, or with a radius or centre that is not finite.
bool outsideViewCircle(const Canvas& canvas, Point centre, double r) {
    Point w;
    double big = 0.0;
    viewCircle(isScreenOrPrinterCanvas(&canvas) != 0, w, big);
    return !std::isfinite(r) || !(computeDistance(centre, w) - r < big);
}

void drawBatch(SmoothCanvas& smooth, SmoothPrimitive primitive, const std::vector<QPointF>& vertices) {
    smooth.begin(primitive);
    for (const QPointF& v : vertices) smooth.vertex(v.x(), v.y());
    smooth.end();
}

// Wide curves get a dot at every vertex so that their pieces join without notches.
void jointDots(SmoothCanvas& smooth, const std::vector<QPointF>& vertices) {
    if (!(smooth.lineWidth() > JointDotWidth)) return;
    smooth.setPointSize(JointDotSize);
    drawBatch(smooth, SmoothPrimitive::Points, vertices);
}

// Line pairs in one batch, then the joint dots; `pairs` holds two vertices per piece.
void drawPairs(SmoothCanvas& smooth, const std::vector<QPointF>& pairs) {
    if (pairs.empty()) return;
    drawBatch(smooth, SmoothPrimitive::Lines, pairs);
    jointDots(smooth, pairs);
}

// The exact pixels of samples `from` and `to`, appended as a pair; false when either has none.
bool appendSamplePair(std::vector<QPointF>& pairs, const std::vector<Point>& samples, CurvePiece piece) {
    QPointF a, b;
    if (!exactPixel(samples[static_cast<std::size_t>(piece.from)], a) ||
        !exactPixel(samples[static_cast<std::size_t>(piece.to)], b))
        return false;
    pairs.push_back(a);
    pairs.push_back(b);
    return true;
}

void finishSmooth(Canvas& canvas) {
    if (SmoothCanvas* smooth = smoothCanvasFor(canvas)) smooth->finish();
}

}  // namespace

std::int32_t installSmoothLayer(RedrawPipeline& pipeline) {
    removeSmoothLayer();
    if (smoothLayerDisabled) {
        pipeline.openGlReady = 0;
        return 0;
    }
    layer = std::make_unique<SmoothLayer>(pipeline);
    setSmoothProjection(projectionWidth, projectionHeight);
    smoothTwins.point = &smoothPoint;
    smoothTwins.segment = &smoothSegment;
    smoothTwins.circle = &smoothCircle;
    smoothTwins.arc = &smoothArc;
    smoothTwins.arcChords = &smoothArcChords;
    smoothTwins.angleMark = &smoothAngleMark;
    // The plain polygon already fills on the plain canvas and hands each side to drawSegment,
    // which goes to the segment twin: it needs no twin of its own.
    smoothTwins.polygon = nullptr;
    smoothTwins.conic = &smoothConic;
    smoothTwins.functionGraph = &smoothFunctionGraph;
    smoothTwins.pointLocus = &smoothPointLocus;
    smoothTwins.finish = &finishSmooth;
    pipeline.openGlReady = 1;
    return 1;
}

void removeSmoothLayer() {
    if (!layer) return;
    layer->pipeline.openGlReady = 0;
    layer.reset();
    smoothTwins = SmoothTwins{};
}

void setSmoothProjection(int width, int height) {
    projectionWidth = width;
    projectionHeight = height;
    if (!layer) return;
    layer->back.setViewport(width, height);
    layer->trace.setViewport(width, height);
}

SmoothCanvas* smoothCanvasFor(const Canvas& canvas) {
    if (!layer || redrawPipeline != &layer->pipeline) return nullptr;
    if (isBackCanvas(&canvas)) return &layer->back;
    if (isTraceCanvas(&canvas)) return &layer->trace;
    return nullptr;
}

bool setSmoothColourAndStyle(SmoothCanvas& smooth, Colour colour, int style) {
    double width = 1.0;
    int factor = 0;
    std::uint16_t pattern = 0xFFFF;
    switch (style) {
    case 1: break;
    case 2:
    case -1: width = 3.0; break;
    case 3:
        factor = 1;
        pattern = 0x0F0F;
        break;
    case 4:
        factor = 2;
        pattern = 0x0FC3;
        break;
    case -2: width = 5.0; break;
    default: return false;
    }
    smooth.setColour(colour);
    smooth.setLineWidth(width);
    smooth.setLineStippleEnabled(factor > 0);
    if (factor > 0) smooth.setLineStipple(factor, pattern);
    return true;
}

void smoothPoint(Canvas& canvas, Colour colour, int style, double x, double y) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    QPointF p;
    if (!smooth || !passesViewBox(x, y) || !exactPixel({x, y}, p)) return;
    auto dot = [&](Colour c, double size) {
        smooth->setColour(c);
        smooth->setPointSize(size);
        drawBatch(*smooth, SmoothPrimitive::Points, {p});
    };
    switch (style) {
    case 1: dot(colour, 4.0); return;
    case 2: dot(colour, 6.0); return;
    case 3:
        dot(colour, 6.0);
        dot(documentBackground(), 4.0);
        return;
    case 4:
        smooth->setColour(colour);
        smooth->setLineWidth(1.0);
        smooth->setLineStippleEnabled(false);
        drawBatch(*smooth, SmoothPrimitive::Lines,
             {{p.x() - 3, p.y() - 3}, {p.x() + 3, p.y() + 3}, {p.x() - 3, p.y() + 3}, {p.x() + 3, p.y() - 3}});
        return;
    case -1:
    case -2: dot(colour, 8.0); return;
    default: return;
    }
}

void smoothSegment(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    if (!smooth || !isFinitePoint(p) || !isFinitePoint(q)) return;
    if (!segmentTouchesView(canvas, p, q)) return;
    clipSegmentToPlane(q, p);
    QPointF a, b;
    if (!exactPixel(q, a) || !exactPixel(p, b)) return;
    if (!setSmoothColourAndStyle(*smooth, colour, style)) return;
    drawBatch(*smooth, SmoothPrimitive::Lines, {a, b});
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}

void smoothCircle(Canvas& canvas, Colour colour, int style, std::int32_t fill, Point onCircle, Point centre) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    const double r = computeDistance(onCircle, centre);
    QPointF c;
    if (!smooth || outsideViewCircle(canvas, centre, r) || !exactPixel(centre, c)) return;
    if (r < TinyRadius) {
        const PixelPoint pixel = roundedPixel(centre);
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setPen({colour, 1, PenStyle::Solid});
        canvas.setPixel(pixel.x, pixel.y, colour);
        return;
    }
    const double scaled = r * viewScale;
    if (fill >= 0) {
        if (r < FillEllipseLimit) {
            canvas.setPen({colour, 1, PenStyle::Clear});
            canvas.setBrush({static_cast<Colour>(fill) & 0xFFFFFF, BrushStyle::Solid});
            canvas.ellipse(boxCoord(c.x() - scaled), boxCoord(c.y() - scaled), boxCoord(c.x() + 2 + scaled),
                           boxCoord(c.y() + 2 + scaled));
        }
        if (!filledShapeKeepsOutline(canvas)) return;
    }
    if (!setSmoothColourAndStyle(*smooth, colour, style)) return;
    Point w;
    double big = 0.0;
    viewCircle(isScreenOrPrinterCanvas(&canvas) != 0, w, big);
    if (scaled < big) {
        // The whole circle: a closed loop with a vertex every 2 / r' radians, starting at angle 0.
        const double step = std::max(2.0 / scaled, 2.0 * Pi / MaximumLoopVertices);
        std::vector<QPointF> loop;
        for (double k = 0.0; k * step < 2.0 * Pi; k += 1.0)
            loop.emplace_back(c.x() + scaled * std::cos(k * step), c.y() - scaled * std::sin(k * step));
        drawBatch(*smooth, SmoothPrimitive::LineLoop, loop);
        jointDots(*smooth, loop);
    } else {
        drawLargeCircle(canvas, colour, onCircle, centre);  // its chords come back to smoothArcChords
    }
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}

void smoothArc(Canvas& canvas, Colour colour, int style, Point a, Point m, Point b) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    Point o;
    if (!smooth || !computeCircumcentre(o, a, m, b)) return;  // collinear or coincident points
    if (outsideViewCircle(canvas, o, computeDistance(b, o))) return;
    if (!setSmoothColourAndStyle(*smooth, colour, style)) return;
    drawLargeArc(canvas, colour, o, a, m, b);
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}

void smoothArcChords(Canvas& canvas, Colour, Point p1, Point pm, Point p2, Point centre) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    if (!smooth) return;
    std::vector<QPointF> strip;
    for (const Point& v : arcChordPath(p1, pm, p2, centre)) {
        QPointF q;
        if (!exactPixel(v, q)) return;
        strip.push_back(q);
    }
    if (strip.size() < 2) return;
    drawBatch(*smooth, SmoothPrimitive::LineStrip, strip);
    jointDots(*smooth, strip);
    smooth->flush();
}

void smoothAngleMark(Canvas& canvas, Colour colour, int style, std::int32_t fill, double radius, Point p1,
                     Point vertex, Point p3) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    const double scaled = std::min(radius * viewScale, AngleMarkLimit);
    QPointF v;
    if (!smooth || !std::isfinite(scaled) || !(viewScale > 0.0) || !exactPixel(vertex, v)) return;
    if (fill >= 0) {
        const PixelPoint a = roundedPixel(p1), b = roundedPixel(p3);
        canvas.setPen({colour, 1, PenStyle::Clear});
        canvas.setBrush({static_cast<Colour>(fill) & 0xFFFFFF, BrushStyle::Solid});
        canvas.pie(boxCoord(v.x() - scaled), boxCoord(v.y() - scaled), boxCoord(v.x() + 2 + scaled),
                   boxCoord(v.y() + 2 + scaled), a.x, a.y, b.x, b.y);
        if (!filledShapeKeepsOutline(canvas)) return;
        style = 1;  // a filled mark has a plain outline, as on the plain canvas
    }
    // The mark runs counter-clockwise from the arm through P1 to the arm through P3.
    const double start = std::atan2(p1.y - vertex.y, p1.x - vertex.x);
    double sweep = std::atan2(p3.y - vertex.y, p3.x - vertex.x) - start;
    if (!std::isfinite(sweep)) return;
    while (sweep <= 0.0) sweep += 2.0 * Pi;
    while (sweep > 2.0 * Pi) sweep -= 2.0 * Pi;
    const double rho = scaled / viewScale;
    auto at = [&](double r, double angle) {
        return Point{vertex.x + r * std::cos(angle), vertex.y + r * std::sin(angle)};
    };
    // An arc through its ends on the two arms and its middle on the bisector.
    auto arcAt = [&](double r, int arcStyle) {
        if (r > 0.0)
            smoothArc(canvas, colour, arcStyle, at(r, start), at(r, start + sweep / 2.0), at(r, start + sweep));
    };
    auto arms = [&] {
        smoothSegment(canvas, colour, 1, vertex, at(rho, start));
        smoothSegment(canvas, colour, 1, vertex, at(rho, start + sweep));
    };
    switch (style) {
    case 1:
        arcAt(rho, 1);
        arms();
        return;
    case 2:
        arcAt(rho, 1);
        arcAt(rho - AngleMarkSpacing, 1);
        arms();
        return;
    case 3:
        arcAt(rho, 1);
        arcAt(rho - AngleMarkSpacing, 1);
        arcAt(rho + AngleMarkSpacing, 1);
        arms();
        return;
    case -1:
    case -2: arcAt(rho, style); return;
    default: return;
    }
}

// ---- Curves ---------------------------------------------------------------------------------------

void smoothConic(Canvas& canvas, ConicElement* conic, Colour colour, int style) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    if (!smooth || !setSmoothColourAndStyle(*smooth, colour, style)) return;
    std::vector<QPointF> pairs;
    for (WorldPiece piece : conicWalkPieces(conic)) {
        // Each piece passes the segment's own tests, as on the plain canvas.
        if (!isFinitePoint(piece.from) || !isFinitePoint(piece.to)) continue;
        if (!segmentTouchesView(canvas, piece.from, piece.to)) continue;
        clipSegmentToPlane(piece.to, piece.from);
        QPointF a, b;
        if (!exactPixel(piece.from, a) || !exactPixel(piece.to, b)) continue;
        pairs.push_back(a);
        pairs.push_back(b);
    }
    drawPairs(*smooth, pairs);
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}

void smoothFunctionGraph(Canvas& canvas, CurveElement* graph, Colour colour, int style) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    if (!smooth || !setSmoothColourAndStyle(*smooth, colour, style)) return;
    std::vector<QPointF> pairs;
    for (const CurvePiece& piece : functionGraphPieces(graph)) appendSamplePair(pairs, graph->samplePoints, piece);
    drawPairs(*smooth, pairs);
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}

void smoothPointLocus(Canvas& canvas, CurveElement* locus, Colour colour, int style) {
    SmoothCanvas* smooth = smoothCanvasFor(canvas);
    if (!smooth || !setSmoothColourAndStyle(*smooth, colour, style)) return;
    const bool sampleColours = usesSampleColours(locus, style);
    std::vector<QPointF> pairs;
    for (const CurvePiece& piece : pointLocusPieces(locus)) {
        if (!appendSamplePair(pairs, locus->samplePoints, piece) || !sampleColours) continue;
        // A colour per line pair: that of its first sample.
        smooth->setColour(static_cast<Colour>(locus->sampleColours[static_cast<std::size_t>(piece.from)]) & 0xFFFFFF);
        drawPairs(*smooth, pairs);
        pairs.clear();
    }
    drawPairs(*smooth, pairs);
    smooth->setLineStippleEnabled(false);
    smooth->flush();
}
