// Loci from their samples, function graphs as broken polylines, conics as walked samples or true
// circles, axes with ticks at the nice step and their unit labels, and rectangular or polar grids.
#include "render/draw_curves.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/geometry/conics.h"
#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/geometry/intersections.h"
#include "engine/curves/loci.h"
#include "engine/options/program_options.h"
#include "render/draw_primitives.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double LocusJump = 200.0;           // point-locus samples this far apart are not joined
constexpr double GraphValueLimit = 1e8;       // graph coordinates beyond this are off the plane
constexpr int GraphPixelLimit = 9999;         // and so are pixels beyond this
constexpr int GraphSentinel = 99999999;
constexpr double ConicStep = 1.0;             // conic pieces span at least this much
// Both conic limits are in world units and compared with a strict less-than: a coordinate of
// exactly 7999 or a piece of exactly 2999 is already refused.
constexpr double ConicCoordinateLimit = 7999.0;
constexpr double ConicPieceLimit = 2999.0;
constexpr double LabelFormatLimit = 1e7;
constexpr double PolarDenseArc = 60.0;        // ring arc between two nodes above which nodes double
// Loop caps: a damaged unit or a huge plane must not make a redraw endless. Far above any count
// a sound document reaches on a screen.
constexpr double MaximumTicks = 5000.0;
constexpr double MaximumGridNodes = 200000.0;

Point firstPoint(const elem* e) { return {e->x, e->y}; }
Point secondPoint(const elem* e) { return {e->x2, e->y2}; }
// Keeps the low 24 bits, so a negative stored value still gives a plain colour: -1 becomes
// 0xFFFFFF.
Colour asColour(std::int32_t c) { return static_cast<Colour>(c) & 0xFFFFFF; }

bool isFinitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A pixel, or false where the world point has none or lies so far off that a few pixels added to
// it could overflow an int.
constexpr int FarPixel = 100000000;
// `out` is written even when the result is false, so a caller must test the result before using
// the pixel.
bool pixelOf(Point p, PixelPoint& out) {
    mapWorldToScreen(p.x, p.y, out.x, out.y);
    return out.x != OffScreenPixel && out.y != OffScreenPixel && std::abs(out.x) < FarPixel &&
           std::abs(out.y) < FarPixel;
}

// Falls back to black without a document, so the curve drawers can call it before anything else is
// checked.
void selectClearBrush(Canvas& canvas) {
    const Colour background = currentDocument ? asColour(currentDocument->backgroundColour) : ColourBlack;
    canvas.setBrush({background, BrushStyle::Clear});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
}

// The stored count is not relied on: it is cut to the shorter of the two arrays, because callers
// index both without a check. A count of 500 with 480 points and 500 colours gives 480; a negative
// count gives 0.
int usableSamples(const CurveElement* c) {
    std::size_t n = c->usedSamples > 0 ? static_cast<std::size_t>(c->usedSamples) : 0;
    n = std::min({n, c->samplePoints.size(), c->sampleColours.size()});
    return static_cast<int>(n);
}

// A missing sample is marked in the colour array, not in its point. There is no bounds check here,
// so `i` must lie below usableSamples().
bool isBreak(const CurveElement* c, int i) { return c->sampleColours[static_cast<std::size_t>(i)] == MissingSample; }


// The edges of the canvas as left, right, bottom, top.
struct EdgeBox {
    double left, right, bottom, top;
};
// Takes the outermost of each edge's two ends, so the box does not depend on the direction in
// which an edge is stored.
EdgeBox edgeBoxOf(const Canvas& canvas) {
    const WorldSegment* edges = isScreenOrPrinterCanvas(&canvas) ? viewEdges : planeEdges;
    return {std::min(edges[EdgeLeft].x1, edges[EdgeLeft].x2), std::max(edges[EdgeRight].x1, edges[EdgeRight].x2),
            std::min(edges[EdgeBottom].y1, edges[EdgeBottom].y2), std::max(edges[EdgeTop].y1, edges[EdgeTop].y2)};
}

double edgeLength(const WorldSegment& s) { return computeDistance(s.x1, s.y1, s.x2, s.y2); }

// ---- Loci ------------------------------------------------------------------------------------------

void drawPointLocusPolyline(Canvas& canvas, CurveElement* locus, Colour colour, int style) {
    // The smooth drawer is a hook that may be unset; the plain drawing below then serves an OpenGL
    // canvas as well.
    if (smoothTwins.pointLocus && usesOpenGL(&canvas)) {
        smoothTwins.pointLocus(canvas, locus, colour, style);
        return;
    }
    selectClearBrush(canvas);
    if (!selectLinePen(canvas, colour, style)) return;
    // Read back after selectLinePen, so it holds the width and dash of the style; the loop changes
    // nothing but its colour.
    const Pen basePen = canvas.pen();
    const bool sampleColours = usesSampleColours(locus, style);
    const Point* s = locus->samplePoints.data();
    for (const CurvePiece& piece : pointLocusPieces(locus)) {
        PixelPoint a, b;
        // The pieces come as sample indices, so the pixels are worked out again here;
        // pointLocusPieces has already dropped the ends that have none.
        if (!pixelOf(s[piece.from], a) || !pixelOf(s[piece.to], b)) continue;
        if (sampleColours) {
            // The piece takes the colour of its first sample; the pen's shape stays the style's.
            Pen pen = basePen;
            pen.colour = asColour(locus->sampleColours[static_cast<std::size_t>(piece.from)]);
            canvas.setPen(pen);
        }
        canvas.moveTo(a.x, a.y);
        canvas.lineTo(b.x, b.y);
    }
    // The loop leaves the pen in the colour of the last piece drawn; this puts the style's own pen
    // back.
    if (sampleColours) canvas.setPen(basePen);
}

// Loci of figures with a second point: one copy of the figure per defined sample.
template <typename Draw>
void drawSampleFigures(CurveElement* locus, Colour colour, int style, Draw&& draw) {
    // The second points are a third array with a length of its own, so the count is cut once more
    // before it is indexed.
    const int n = std::min(usableSamples(locus), static_cast<int>(locus->sampleSecondPoints.size()));
    const bool sampleColours = usesSampleColours(locus, style);
    for (int i = 0; i < n; ++i) {
        if (isBreak(locus, i)) continue;  // a missing sample holds no figure
        const auto k = static_cast<std::size_t>(i);
        const Colour c = sampleColours ? asColour(locus->sampleColours[k]) : colour;
        // The second point goes first: in the callers' lambdas `p` is the sample's second point
        // and `q` its main one.
        draw(c, locus->sampleSecondPoints[k], locus->samplePoints[k]);
    }
}

}  // namespace

// Styles -1 and -2 force the single colour the caller passed, even when the traced element has a
// colour driver.
bool usesSampleColours(const CurveElement* locus, int style) {
    return locus->parent1 && locus->parent1->colourDriver && style != -1 && style != -2;
}

// Gives pairs of sample indices rather than points, so that the drawer can look up the colour of a
// piece's first sample. A piece with an unusable end is left out and the curve shows a gap there;
// nothing is joined across it.
std::vector<CurvePiece> pointLocusPieces(const CurveElement* locus) {
    const int n = usableSamples(locus);
    const Point* s = locus->samplePoints.data();
    std::vector<CurvePiece> pieces;
    auto piece = [&](int i, int j) {
        if (isBreak(locus, i) || isBreak(locus, j)) return;
        // Measured in world units, so zooming does not change this test: samples 199 apart are
        // joined, samples 200 apart are not.
        if (!(computeDistance(s[i], s[j]) < LocusJump)) return;  // also a sample that is not a number
        PixelPoint a, b;
        if (!pixelOf(s[i], a) || !pixelOf(s[j], b)) return;
        pieces.push_back({i, j});
    };
    for (int i = 0; i + 1 < n; ++i) piece(i, i + 1);
    // A closed locus also gets the piece from its last sample to its first, under the same tests
    // as the others. Three good samples give 0-1, 1-2 and 2-0.
    if (isClosedLocus(locus) && n > 1) piece(n - 1, 0);
    return pieces;
}

// Works in two passes: the first marks the samples that lie off the plane or too many pixels away,
// the second joins neighbours that are both usable. One bad sample therefore removes two pieces:
// if sample 3 is off, 2-3 and 3-4 are both missing.
std::vector<CurvePiece> functionGraphPieces(const CurveElement* graph) {
    const int n = static_cast<int>(std::min({static_cast<std::size_t>(std::max(graph->sampleCount, 0)),
                                             graph->samplePoints.size(), graph->sampleColours.size()}));
    std::vector<bool> off(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Point s = graph->samplePoints[static_cast<std::size_t>(i)];
        // Not-a-number counts as off the plane as well.
        const bool xOff = !(std::fabs(s.x) <= GraphValueLimit);
        const bool yOff = !(std::fabs(s.y) <= GraphValueLimit);
        PixelPoint p;
        // A coordinate that is off is replaced by 1.0 so that the mapping does not receive a huge
        // value or a NaN; the flags already settle that the sample is off. The other coordinate is
        // still mapped as it is.
        mapWorldToScreen(xOff ? 1.0 : s.x, yOff ? 1.0 : s.y, p.x, p.y);
        off[static_cast<std::size_t>(i)] = xOff || yOff || p.x > GraphPixelLimit || p.x < -GraphPixelLimit ||
                                           p.y > GraphPixelLimit || p.y < -GraphPixelLimit;
    }
    std::vector<CurvePiece> pieces;
    for (int i = 0; i + 1 < n; ++i) {
        if (off[static_cast<std::size_t>(i)] || off[static_cast<std::size_t>(i) + 1]) continue;
        // Two usable neighbours can still lie on either side of a break in the function; the
        // question is asked of the left sample of the pair.
        if (!isGraphContinuousAt(graph, i)) continue;
        pieces.push_back({i, i + 1});
    }
    return pieces;
}

// Thins the samples into longer pieces. From a start sample it moves on until the straight
// distance exceeds ConicStep, emits that piece and starts again at its end. With samples at 0,
// 0.4, 0.8 and 1.2 along a line, the first piece runs from 0 to 1.2. The piece that ends at the
// last sample may be shorter.
std::vector<WorldPiece> conicWalkPieces(const ConicElement* conic) {
    const Point* s = conic->conicSamples;
    auto drawable = [](Point p) {
        return std::fabs(p.x) < ConicCoordinateLimit && std::fabs(p.y) < ConicCoordinateLimit;
    };
    constexpr int Last = ConicSampleCount - 1;
    std::vector<WorldPiece> pieces;
    int from = 0;
    while (from < Last) {
        int to = from + 1;
        // This is the chord from the start sample, not the length walked. The loop below tests it
        // negated, so a NaN distance does not stop the walk and a sample without a position is
        // passed over.
        double distance = computeDistance(s[from], s[to]);
        while (to < Last && !(distance > ConicStep)) distance = computeDistance(s[from], s[++to]);
        // A refused piece leaves a gap, and the walk goes on from its far end. NaN fails each of
        // these comparisons, so it is refused too.
        if (drawable(s[from]) && drawable(s[to]) && distance < ConicPieceLimit) pieces.push_back({s[from], s[to]});
        from = to;
    }
    if (conic->conicType == ConicHyperbola) return pieces;  // its two branches are not joined
    // The closing piece must pass the same limits, so a curve whose ends lie far out or far apart
    // stays open.
    if (drawable(s[Last]) && drawable(s[0]) && computeDistance(s[Last], s[0]) < ConicPieceLimit)
        pieces.push_back({s[Last], s[0]});
    return pieces;
}

// The class of the traced element decides the drawing: points become a polyline or separate dots,
// figures with two points are drawn once per sample, and composite figures are swept copy by copy.
// A locus without a traced element draws nothing.
void drawLocus(Canvas& canvas, CurveElement* locus, Colour colour, int style) {
    const elem* traced = locus->parent1;
    if (!traced) return;
    switch (static_cast<ElementClass>(classOfKind(traced->kind))) {
    case ClassPunto:
        if (usableSamples(locus) == 0) return;
        if (isGridDrivenLocus(locus)) {
            const bool sampleColours = usesSampleColours(locus, style);
            const int n = usableSamples(locus);
            for (int i = 0; i < n; ++i) {
                if (isBreak(locus, i)) continue;
                const auto k = static_cast<std::size_t>(i);
                const Colour c = sampleColours ? asColour(locus->sampleColours[k]) : colour;
                // The dots take the locus's own style; the `style` argument serves here just to
                // decide whether the sample colours apply.
                drawPoint(canvas, c, locus->style, locus->samplePoints[k].x, locus->samplePoints[k].y);
            }
            return;
        }
        drawPointLocusPolyline(canvas, locus, colour, style);
        return;
    case ClassRecta:
        drawSampleFigures(locus, colour, style, [&](Colour c, Point p, Point q) { drawLine(canvas, c, style, p, q); });
        return;
    case ClassSemirecta:
        drawSampleFigures(locus, colour, style, [&](Colour c, Point p, Point q) { drawRay(canvas, c, style, p, q); });
        return;
    case ClassSegmento:
        drawSampleFigures(locus, colour, style, [&](Colour c, Point p, Point q) { drawSegment(canvas, c, style, p, q); });
        return;
    case ClassVector:
        drawSampleFigures(locus, colour, style, [&](Colour c, Point p, Point q) { drawVector(canvas, c, style, p, q); });
        return;
    // As in drawConic, the last argument is the centre, so a circle locus keeps its centres in
    // samplePoints and the points that set the radius in sampleSecondPoints.
    case ClassCircunferencia:
        drawSampleFigures(locus, colour, style,
                          [&](Colour c, Point p, Point q) { drawCircle(canvas, c, style, -1, p, q); });
        return;
    case ClassPoligono:
    case ClassArco:
    case ClassLugarGeometrico:
    case ClassConica: {
        const bool sampleColours = usesSampleColours(locus, style);
        // The sweep hands over one copy of the figure at a time, and drawElement draws it like an
        // ordinary element. When sample colours apply, the colour is read from the copy itself,
        // not from the sample array.
        sweepCompositeLocus(locus, [&](elem* copy) -> std::int32_t {
            drawElement(canvas, copy, sampleColours ? asColour(copy->colour) : colour, style);
            return 0;
        });
        return;
    }
    // These classes draw no locus. There is no default label, so a class added to the enumeration
    // and not listed here would also draw nothing.
    case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes:
    case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion: return;
    }
}

void drawFunctionGraph(Canvas& canvas, CurveElement* graph, Colour colour, int style) {
    if (smoothTwins.functionGraph && usesOpenGL(&canvas)) {
        smoothTwins.functionGraph(canvas, graph, colour, style);
        return;
    }
    selectClearBrush(canvas);
    if (!selectLinePen(canvas, colour, style)) return;
    for (const CurvePiece& piece : functionGraphPieces(graph)) {
        PixelPoint a, b;
        const Point p = graph->samplePoints[static_cast<std::size_t>(piece.from)];
        const Point q = graph->samplePoints[static_cast<std::size_t>(piece.to)];
        // Mapped without a check, because functionGraphPieces keeps just the samples whose pixels
        // lie within 9999 of zero.
        mapWorldToScreen(p.x, p.y, a.x, a.y);
        mapWorldToScreen(q.x, q.y, b.x, b.y);
        canvas.moveTo(a.x, a.y);
        canvas.lineTo(b.x, b.y);
        // lineTo leaves out its last pixel, so the end is set by hand; otherwise the last point
        // before a break would be missing. It is set in the plain colour, whatever the pen's
        // dashes.
        canvas.setPixel(b.x, b.y, colour);
    }
}

// Tries the special shapes first: line pairs, then true circles, which bypass the smooth hook, and
// last the general curve, smooth or walked. Any other conic type draws nothing.
void drawConic(Canvas& canvas, ConicElement* conic, Colour colour, int style) {
    const Point* s = conic->conicSamples;
    switch (conic->conicType) {
    case ConicCrossingLines:
    case ConicParallelLines:
        // For a pair of lines the sample array holds two points of each line, 0 and 1 for the
        // first and 2 and 3 for the second, instead of a curve.
        drawLine(canvas, colour, style, s[1], s[0]);
        drawLine(canvas, colour, style, s[3], s[2]);
        return;
    case ConicEllipse:
    case ConicHyperbola:
    case ConicParabola: break;
    default: return;
    }
    Point centre;
    // The first defining point fixes the radius, so it must exist before the centre is asked for.
    // Without it even a circular conic is drawn as a general curve.
    if (conic->conicPoints[0] && conicCircleCentre(conic->coefficients, centre)) {
        drawCircle(canvas, colour, style, -1, firstPoint(conic->conicPoints[0]), centre);
        return;
    }
    if (smoothTwins.conic && usesOpenGL(&canvas)) {
        smoothTwins.conic(canvas, conic, colour, style);
        return;
    }
    for (const WorldPiece& piece : conicWalkPieces(conic)) drawSegment(canvas, colour, style, piece.from, piece.to);
}

// ---- Axes ---------------------------------------------------------------------------------------------

namespace {

// The first pixel of a tick: rounded on the plain canvas; truncated from the exact position on the
// smooth path, where the axis line it sits on is drawn at exact positions too. False where the
// point has no pixel.
bool tickPixel(const Canvas& canvas, double x, double y, int dx, int dy, PixelPoint& out) {
    if (!usesOpenGL(&canvas)) {
        if (!pixelOf({x, y}, out)) return false;
        out.x += dx;
        out.y += dy;
        return true;
    }
    double px = 0.0, py = 0.0;
    mapWorldToScreenExact(x, y, px, py);
    // Checked before the casts below: converting a double outside the range of int is undefined.
    // NaN fails the comparison as well.
    if (!(std::fabs(px) < FarPixel && std::fabs(py) < FarPixel)) return false;
    // The offset is added before truncating: an exact 100.7 with offsets -1 and 2 gives pixels 99
    // and 102.
    out = {static_cast<int>(std::trunc(px + dx)), static_cast<int>(std::trunc(py + dy))};
    return true;
}

// A 3-pixel tick from (x, y) + `from` to (x, y) + `to` in pixels, its last pixel left out.
void drawTick(Canvas& canvas, Colour colour, double x, double y, PixelPoint from, PixelPoint to) {
    PixelPoint a, b;
    // A tick is drawn whole or not at all: one end without a pixel cancels it.
    if (!tickPixel(canvas, x, y, from.x, from.y, a) || !tickPixel(canvas, x, y, to.x, to.y, b)) return;
    canvas.setPen({colour, 1, PenStyle::Solid});
    canvas.moveTo(a.x, a.y);
    canvas.lineTo(b.x, b.y);
}

}  // namespace

void drawVerticalTick(Canvas& canvas, Colour colour, double x, double y) {
    // The end pixel is left out, so a tick at row 200 covers 199, 200 and 201 and stays centred on
    // the axis.
    drawTick(canvas, colour, x, y, {0, -1}, {0, 2});
}

void drawHorizontalTick(Canvas& canvas, Colour colour, double x, double y) {
    drawTick(canvas, colour, x, y, {-1, 0}, {2, 0});
}

std::string tickLabelText(double value) {
    // The negated comparison sends NaN and infinities here too, along with values of ten million
    // and more.
    if (!(std::fabs(value) < LabelFormatLimit)) return formatFixedValue(0, value);
    char buffer[64];
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 prints as 0.3. to_chars
    // ignores the locale and writes no terminating zero, so the string is cut at `r.ptr`.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, r.ptr);
}

void drawTickLabel(Canvas& canvas, double x, double y, double value) {
    PixelPoint p;
    if (!pixelOf({x, y}, p)) return;
    CanvasFont font;
    font.name = "MS Sans Serif";
    font.size = 8;
    const bool whiteBackground = currentDocument && asColour(currentDocument->backgroundColour) == ColourWhite;
    font.colour = whiteBackground ? rgbColour(255, 0, 0) : asColour(programOptions.numbersFont.fontColour);
    canvas.setFont(font);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextAlign::Top);
    canvas.textOut(p.x, p.y, tickLabelText(value));
}

void drawAxes(Canvas& canvas, AxesElement* axes, Colour colour, int style) {
    // niceGridStep answers in axis units, and multiplying by the unit gives world spacing. A step
    // of 0.5 on a unit of 100 puts ticks 50 apart and labels the first one 0.5.
    const double ux = niceGridStep(axes->xUnit), uy = niceGridStep(axes->yUnit);
    const double sx = ux * axes->xUnit, sy = uy * axes->yUnit;
    const Point o = axes->parent1 ? firstPoint(axes->parent1) : firstPoint(axes);
    drawLine(canvas, colour, style, secondPoint(&axes->xAxis), o);
    drawLine(canvas, colour, style, secondPoint(&axes->yAxis), o);
    const bool screen = isScreenOrPrinterCanvas(&canvas) != 0;
    if (screen) {
        drawTickLabel(canvas, o.x + sx - 2.0, o.y - 4.0, ux);
        drawTickLabel(canvas, o.x + 4.0, o.y + sy + 8.0, uy);
    }
    const WorldSegment* edges = screen ? viewEdges : planeEdges;
    const Colour tick = asColour(programOptions.classColour[ClassSegmento]);
    // A damaged unit gives no usable spacing: the axes are drawn without ticks.
    Point cross;
    const WorldSegment& left = edges[EdgeLeft];
    // Ticks are counted from where the axis meets the left edge. An axis that misses that edge
    // gets none.
    if (std::isfinite(sx) && sx > 0.0 && isFinitePoint(o) &&
        intersectSegmentLine(cross, {left.x1, left.y1}, {left.x2, left.y2}, o, secondPoint(&axes->xAxis))) {
        // `n` is the number of spacings across the window plus one, and `k` the whole spacings
        // from the edge to the origin. With the origin at 130, the edge at 0, spacing 50 and width
        // 400, n is 9 and k is 2, so ticks run from 30 to 480. An origin at -130 gives k = -2 and
        // a start at -30.
        const double n = std::trunc(edgeLength(edges[EdgeBottom]) / sx) + 1.0;
        const double k = std::trunc((o.x - cross.x) / sx);
        if (n <= MaximumTicks && std::isfinite(k)) {
            for (double i = 0.0; i <= n; i += 1.0) {
                const double x = o.x - k * sx + i * sx;
                // No tick at the origin, where the two axes already cross.
                if (std::fabs(x - o.x) > CoincidenceTolerance) drawVerticalTick(canvas, tick, x, o.y);
            }
        }
    }
    const WorldSegment& bottom = edges[EdgeBottom];
    if (std::isfinite(sy) && sy > 0.0 && isFinitePoint(o) &&
        intersectSegmentLine(cross, {bottom.x1, bottom.y1}, {bottom.x2, bottom.y2}, o, secondPoint(&axes->yAxis))) {
        // The roles swap for the y axis: the crossing is with the bottom edge, and the count comes
        // from the length of the left edge.
        const double n = std::trunc(edgeLength(edges[EdgeLeft]) / sy) + 1.0;
        const double k = std::trunc((o.y - cross.y) / sy);
        if (n <= MaximumTicks && std::isfinite(k)) {
            for (double i = 0.0; i <= n; i += 1.0) {
                const double y = o.y - k * sy + i * sy;
                if (std::fabs(y - o.y) > CoincidenceTolerance) drawHorizontalTick(canvas, tick, o.x, y);
            }
        }
    }
}

// ---- Grids --------------------------------------------------------------------------------------------

void drawGrid(Canvas& canvas, elem* grid, Colour colour, int style) {
    const elem* parent = grid->parent1;
    // The kind test is what makes the cast below valid; a grid without axes as its parent draws
    // nothing.
    if (!parent || parent->kind != KindEjesCoordenadas || !currentDocument) return;
    const auto* axes = static_cast<const AxesElement*>(parent);
    const Point o = axes->parent1 ? firstPoint(axes->parent1) : firstPoint(axes);
    // Same spacing and origin as in drawAxes, so on the screen the nodes line up with the ticks.
    // The two must change together.
    double hx = niceGridStep(axes->xUnit) * axes->xUnit;
    double hy = niceGridStep(axes->yUnit) * axes->yUnit;
    const bool screen = isScreenOrPrinterCanvas(&canvas) != 0;
    const EdgeBox box = edgeBoxOf(canvas);
    double angleStep = Pi / 6.0;
    double rMin = 0.0, rMax = 9999.0;
    if (screen) {
        const Point c{(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
        const double d = computeDistance(c, o);
        const double h = box.top - box.bottom;
        const bool inView = isInBox(box.right, box.bottom, box.left, box.top, o.x, o.y) != 0;
        // Rings wholly inside radius d - H cannot reach the window; never a negative radius.
        rMin = inView ? 0.0 : std::max(0.0, std::trunc((d - h) / hx) * hx);
        // With d = 500, h = 300 and hx = 60, rMin is 180 and rMax 800, so the rings run from 180
        // to 780.
        rMax = d + h;
    } else {
        // Off the screen the spacing is scaled down and the angle step starts at 15 degrees
        // instead of 30. It stays there, since the doubling of nodes further down applies to the
        // screen alone.
        hx /= 2.0 * viewScale;
        hy /= 2.0 * viewScale;
        angleStep = Pi / 12.0;
    }
    // Comes after the divisions above, which in floating point give infinity or NaN for a zero
    // divisor; such values end here, before any loop uses them.
    if (!(std::isfinite(hx) && hx > 0.0 && std::isfinite(hy) && hy > 0.0 && isFinitePoint(o))) return;

    if (currentDocument->coordinateSystem != CoordinatesPolar) {
        // Starts on the node at or just before the edge, counted from the origin so that panning
        // does not shift the grid. A left edge of -205 with the origin at 10 and spacing 50 gives
        // floor(-4.3) = -5 and a start at -240.
        const double x0 = std::floor((box.left - o.x) / hx) * hx + o.x;
        const double y0 = std::floor((box.bottom - o.y) / hy) * hy + o.y;
        const double columns = std::ceil((box.right - x0) / hx), rows = std::ceil((box.top - y0) / hy);
        // Too many nodes means no grid at all, not part of one; a NaN product is refused as well.
        if (!(columns * rows <= MaximumGridNodes)) return;
        for (double i = 0.0; i < columns; i += 1.0) {
            const double x = x0 + i * hx;
            if (!(x < box.right)) break;
            for (double j = 0.0; j < rows; j += 1.0) {
                const double y = y0 + j * hy;
                if (!(y < box.top)) break;
                drawPoint(canvas, colour, style, x, y);
            }
        }
        return;
    }
    if (!(std::isfinite(rMin) && std::isfinite(rMax))) return;
    if (!((rMax - rMin) / hx <= MaximumGridNodes)) return;
    // Rings become ellipses when the units differ, so that they meet the ticks of both axes: with
    // hx = 40 and hy = 20 the ring of radius 80 reaches 80 across and 40 up.
    const double squash = hy / hx;
    double nodes = 0.0;
    for (double ring = 0.0;; ring += 1.0) {
        const double r = rMin + ring * hx;
        if (!(r < rMax)) break;
        // Halving keeps the old directions and adds one between each two. The step is never
        // widened again and halves at most once per ring. With hx = 50 the rings 0 to 100 use 30
        // degrees, 150 and 200 use 15, and 250 goes to 7.5.
        if (screen && r * angleStep > PolarDenseArc) angleStep /= 2.0;
        // Multiples of the step, not a running sum, so that 2 pi itself is reached.
        for (double k = 0.0; k * angleStep <= 2.0 * Pi + 1e-9; k += 1.0) {
            // Counts over all rings together; at the cap the drawing stops and the nodes already
            // drawn remain.
            if (++nodes > MaximumGridNodes) return;
            const double t = k * angleStep;
            drawPoint(canvas, colour, style, o.x + r * std::cos(t), o.y + r * squash * std::sin(t));
        }
    }
}
