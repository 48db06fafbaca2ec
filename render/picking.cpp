// Picking, the intersection preview and the hover hint. The pick runs on every mouse move: one walk
// over the list (a second only when nothing but perhaps a locus was hit), at most 100 candidates in
// a fixed array, and the hint is painted over saved pixels so that removing it never redraws.
#include "render/picking.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/recompute/intersection_points.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/text_tables.h"
#include "platform/canvas.h"
#include "render/hit_tests.h"
#include "render/redraw.h"

// Candidates of the latest pick into the shared list, packed from index 0 with null after the last
// one. The elements belong to the document or to the scratch array below, so forgetElement must
// run before an element is destroyed.
HitList hitList{};
std::int32_t hitCount = 0;
PickClassMask pickClassMask{};
PickClassMask allGeometricMask{};
HitList iterationHitList{};
// First candidate of the pick last hinted. showHoverHint compares the new first candidate with it
// to decide whether the old hint has to come off the buffer, so it changes together with the hint
// state.
elem* hoveredElement = nullptr;
// 1 while the hint for several candidates is up. It and the hover flag are never meant to be 1
// together: showHoverHint clears one before it sets the other.
std::int32_t severalCandidates = 0;
// Scratch elements for previewed crossings, one slot per solution of a pair. A hit list may point
// into this array, and the next preview overwrites the slots, so a caller that wants to keep a
// crossing must copy what it needs.
std::array<elem, IntersectionCandidateCount> intersectionCandidates;
HintRectangle hintRectangle;
// The buffer's pixels under the hint, saved just before the text is drawn. They belong at
// hintRectangle, so bitmap and rectangle have to change together or the pixels go back in the
// wrong place.
Bitmap hintBackground;

namespace {

constexpr std::int32_t MessageSeveral = 1000;  // "varios"
constexpr double NoCrossingYet = 9999.0;       // a preview must be nearer than this to win
constexpr int HintDrop = 18;                   // pixels the hint moves down below a tall cursor
constexpr std::int32_t NoClass = -1;

int pickDepth = 0;  // an iteration's copies are picked from inside the pick of the document

bool isOneOf(std::int32_t v, std::initializer_list<std::int32_t> values) {
    return std::find(values.begin(), values.end(), v) != values.end();
}
bool isWithin(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

std::int32_t classOf(const elem* e) { return classOfKind(e->kind); }
Point firstOf(const elem* e) { return {e->x, e->y}; }
Point secondOf(const elem* e) { return {e->x2, e->y2}; }

// ---- Tool tables -------------------------------------------------------------------------------

// Tools that take a polygon's side rather than the polygon (axial symmetry only for its axis).
bool takesPolygonSide(std::int32_t tool, std::int32_t step) {
    return isOneOf(tool, {7, 8, 18, 26, 27, 28, 37, 38}) || (tool == 21 && step == 1);
}
// Tools that take the axes element rather than the axis line under the cursor.
bool takesAxesOwner(std::int32_t tool) {
    return isOneOf(tool, {0, 32, 33, 40, 41, 45, 52, 53, 56, 60, 61, 62, 64}) || isWithin(tool, 72, 75);
}
// Tools that take numbers: a coordinates element offers its two parts.
bool takesCoordinateParts(std::int32_t tool) {
    return isOneOf(tool, {23, 24, 31, 32, 42, 43, 44, 50, 51, 59, 66, 67});
}
// The move tool (0) lies in none of these ranges, so it never gets a crossing, whatever its mask
// allows.
bool previewsIntersections(std::int32_t tool) {
    return isWithin(tool, 1, 18) || isWithin(tool, 26, 33) || isWithin(tool, 35, 46) || isWithin(tool, 49, 51);
}
// Tools whose inputs may be picked again (traces, macro inputs and outputs, iterations).
bool keepsPickedInputs(std::int32_t tool) { return isOneOf(tool, {47, 52, 53, 59}); }
// Tools whose cursor is tall enough that the hint goes below it.
bool dropsHint(std::int32_t tool) {
    return isWithin(tool, 26, 30) || isOneOf(tool, {46, 47, 48, 50, 52, 53, 56, 57, 58}) || isWithin(tool, 60, 63);
}
bool isHoverCursor(std::int32_t cursor) {
    return cursor == CursorSeveral || cursor == CursorDraggable || cursor == CursorTracedCurve;
}

// Class the current macro wants at the pending step. Without a macro, or with a step outside its
// input list, the result is -1, which matches no class in the caller's comparison.
std::int32_t macroInputClassAtStep() {
    const macro* m = pickContext.currentMacro;
    const std::int32_t step = pickContext.stepIndex;
    if (!m || step < 0 || static_cast<std::size_t>(step) >= m->inputClasses.size()) return NoClass;
    return m->inputClasses[static_cast<std::size_t>(step)];
}

// ---- Candidates ---------------------------------------------------------------------------------

// Internal elements never take part; hidden ones only while hidden elements are shown, and never in
// a silent pick.
bool takesPart(const elem* e, const PickClassMask& mask, bool silent) {
    const std::int32_t c = classOf(e);
    // The negative test has to come first: cast to an unsigned index, a class of -1 would read far
    // outside the mask.
    if (c < 0 || !mask[static_cast<std::size_t>(c)]) return false;
    if (!isDrawable(e)) return false;
    return !silent || e->visible == VisibilityShown;
}

// Offers the whole grid when the pointer is near one of its nodes. The snapped node is in axis
// units and is turned into world units before measuring: with the origin at x = 10, xUnit 50 and
// node.x 2, the node lies at world x = 110. A grid whose parent is not an axes element never hits.
elem* gridCandidate(elem* grid, Point x) {
    const elem* owner = grid->parent1;
    if (!owner || owner->kind != KindEjesCoordenadas) return nullptr;
    const auto* axes = static_cast<const AxesElement*>(owner);
    Point node;
    if (!snapToGridNode(grid, node, x.x, x.y)) return nullptr;
    // The origin is the axes' own origin point when there is one, otherwise the first point of the
    // x axis line.
    const Point origin = axes->parent1 ? firstOf(axes->parent1) : firstOf(&axes->xAxis);
    const Point world{origin.x + node.x * axes->xUnit, origin.y + node.y * axes->yUnit};
    return isWithinPickTolerance(computeDistance(world, x)) ? grid : nullptr;
}

// What a hit on e puts in the list: e itself, or the part of it the tool takes; null on a miss.
elem* candidateFor(elem* e, Canvas& canvas, Point x) {
    // The tool decides what polygons, axes and coordinates elements offer, so the same hit can
    // yield the element under one tool and one of its parts under another.
    const std::int32_t tool = currentPickTool();
    double d = 0.0;
    int i = 0;
    int j = 0;
    const auto own = [e](bool hit) { return hit ? e : nullptr; };
    switch (static_cast<ElementClass>(classOf(e))) {
    case ClassPunto: return own(isWithinPickTolerance(computeDistance(firstOf(e), x)));
    // The measure writes d and reports whether it applies at all. The tolerance test must stay to
    // the right of &&, because d means nothing when the measure fails.
    case ClassRecta: return own(lineAxisDistance(d, x, firstOf(e), secondOf(e)) && isWithinPickTolerance(d));
    case ClassSemirecta: return own(rayAxisDistance(d, x, firstOf(e), secondOf(e)) && isWithinPickTolerance(d));
    case ClassSegmento:
    case ClassVector: return own(hitSegment(secondOf(e), firstOf(e), x));
    case ClassPoligono: {
        auto* polygon = static_cast<PolygonElement*>(e);
        int side = 0;
        if (!hitPolygonSide(polygon, side, x)) return nullptr;
        // Side tools get the side as an element of its own. The polygon owns it, which is why
        // forgetElement also drops the parts of a destroyed element.
        if (takesPolygonSide(tool, pickContext.stepIndex)) return &polygon->sides[static_cast<std::size_t>(side)];
        // The side index is left in the polygon's own x, where intersectableOf reads it back to
        // know which side to cross. It holds only until the next hit on this polygon overwrites
        // it.
        polygon->x = side;
        return polygon;
    }
    // For a circle x, y is the centre and x2, y2 a point on the circumference, so the two points
    // go in swapped.
    case ClassCircunferencia: return own(hitCircle(secondOf(e), firstOf(e), x));
    case ClassArco: return own(hitArc(e, d, x) && isWithinPickTolerance(d));
    case ClassAngulo: return own(isInAngleSector(e, d, x.x, x.y) && isWithinPickTolerance(d));
    case ClassLugarGeometrico: return own(hitLocus(static_cast<CurveElement*>(e), d, i, j, x));
    case ClassNombre: return own(hitNameLabel(canvas, static_cast<nombre*>(e), x));
    case ClassNumero: return own(hitNumberElement(canvas, e, x));
    case ClassFuncion: return own(hitFunctionElement(canvas, static_cast<funcion*>(e), x));
    case ClassEjes: {
        int hit = 0;
        // A hit on the axes also runs the tick test, whose result stays in tickPicked. isValueBox
        // and the hint text read it later in the same pick.
        elem* line = hitAxes(static_cast<AxesElement*>(e), hit, x);
        if (!hit) return nullptr;
        if (takesAxesOwner(tool)) return e;
        // A macro gets the whole axes element only when its pending input is of that class; for
        // another input it gets the axis line that was hit, which can serve as a line.
        if (tool == 51) return macroInputClassAtStep() == ClassEjes ? e : line;
        return line;
    }
    case ClassEcuacion: return own(hitEquationElement(canvas, static_cast<ecuacion*>(e), x));
    case ClassCoordenadas: {
        auto* coordinates = static_cast<CoordinatesElement*>(e);
        if (!takesCoordinateParts(tool)) return own(hitCoordinatesElement(canvas, coordinates, x));
        // The y part is tested first, so where the two boxes overlap y wins.
        if (hitNumberElement(canvas, &coordinates->yPart, x)) return &coordinates->yPart;
        if (hitNumberElement(canvas, &coordinates->xPart, x)) return &coordinates->xPart;
        return nullptr;
    }
    case ClassPropiedad: return own(hitCheckElement(canvas, static_cast<comprop*>(e), x));
    case ClassConica: return own(hitConic(static_cast<ConicElement*>(e), d, i, j, x));
    case ClassCuadricula: return gridCandidate(e, x);
    case ClassBoton: return own(hitButtonElement(canvas, static_cast<boton*>(e), x));
    case ClassIteracion: return own(hitIteration(static_cast<IterationElement*>(e), x));
    case ClassTexto:   // texts, tables and bitmaps only count when nothing else is under the cursor
    case ClassTabla:
    case ClassBitmap:
    case ClassInterseccion:  // previews never stand in a list
        break;
    }
    return nullptr;
}

// Counterpart of candidateFor for the second walk. It answers only for the three classes that
// candidateFor leaves out, so no element can enter a list through both walks.
elem* boxCandidateFor(elem* e, Point x) {
    switch (static_cast<ElementClass>(classOf(e))) {
    case ClassTabla: return hitTableElement(static_cast<TableElement*>(e), x) ? e : nullptr;
    case ClassTexto: return hitTextElement(static_cast<TextElement*>(e), x) ? e : nullptr;
    case ClassBitmap: return hitBitmapElement(static_cast<BitmapElement*>(e), x) ? e : nullptr;
    case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassPoligono:
    case ClassCircunferencia: case ClassArco: case ClassAngulo: case ClassLugarGeometrico: case ClassNombre:
    case ClassNumero: case ClassFuncion: case ClassEjes: case ClassEcuacion: case ClassCoordenadas:
    case ClassPropiedad: case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton:
    case ClassVector: case ClassIteracion: return nullptr;
    }
    return nullptr;
}

// A test that throws counts as a miss for that element.
template <typename Test>
elem* guarded(Test&& test) {
    try {
        return test();
    } catch (...) {
        return nullptr;
    }
}

// Keeps the entries that pass, in order; the new count.
template <typename Pred>
std::int32_t keepOnly(HitList& list, std::int32_t n, Pred&& keep) {
    // Works in place: kept never runs ahead of k, so no unread entry is overwritten. Keeping a and
    // c of [a, b, c] leaves [a, c, c] with count 2; the stale tail stays until the caller fills it
    // with null.
    std::int32_t kept = 0;
    for (std::int32_t k = 0; k < n; ++k)
        if (keep(list[static_cast<std::size_t>(k)])) list[static_cast<std::size_t>(kept++)] = list[static_cast<std::size_t>(k)];
    return kept;
}

template <typename Pred>
bool anyOf(const HitList& list, std::int32_t n, Pred&& pred) {
    for (std::int32_t k = 0; k < n; ++k)
        if (pred(list[static_cast<std::size_t>(k)])) return true;
    return false;
}

bool isPointCandidate(const elem* e) { return classOf(e) == ClassPunto; }

bool isValueBox(const elem* e) {
    const std::int32_t c = classOf(e);
    if (isOneOf(c, {ClassNombre, ClassNumero, ClassFuncion, ClassCoordenadas, ClassPropiedad, ClassBoton})) return true;
    // Axes with a picked tick count as a value box, so dragging the unit takes precedence over the
    // curves that cross the axis at that spot.
    return e->kind == KindEjesCoordenadas && static_cast<const AxesElement*>(e)->tickPicked != 0;
}

// Compares addresses, so a polygon among the inputs does not rule out one of its sides. With tool
// 10 and inputs p1, p2, p3 under the pointer, p2 and p3 are dropped and p1 stays. The result may
// be 0 even though something was hit.
std::int32_t removePickedInputs(HitList& list, std::int32_t n, std::int32_t tool) {
    const std::vector<elem*>* picked = pickContext.pickedInputs;
    if (!picked || picked->empty() || keepsPickedInputs(tool)) return n;
    // The polygon's first vertex stays pickable: clicking it again closes the polygon.
    const std::size_t first = tool == 10 ? 1 : 0;
    return keepOnly(list, n, [&](const elem* e) {
        return std::find(picked->begin() + static_cast<std::ptrdiff_t>(std::min(first, picked->size())), picked->end(),
                         e) == picked->end();
    });
}

// ---- Intersection preview -------------------------------------------------------------------------

// A polygon stands for the side its hit test found.
elem* intersectableOf(elem* e) {
    if (e->kind != KindPoligono) return e;
    auto* polygon = static_cast<PolygonElement*>(e);
    // The count and the vector can differ in length, so the smaller one bounds the index.
    const std::int32_t sides = std::min(polygon->sideCount, static_cast<std::int32_t>(polygon->sides.size()));
    // Written as a negated range test so that a NaN in x is rejected as well; x is a double that
    // also has to serve as an index.
    if (!(polygon->x >= 0.0 && polygon->x < sides)) return nullptr;
    return &polygon->sides[static_cast<std::size_t>(polygon->x)];
}

// Makes the scratch element a crossing of exactly two elements. The third parent is cleared so
// that nothing from an earlier use takes part in the recomputation.
void setPair(elem& scratch, elem* a, elem* b) {
    scratch.parent1 = a;
    scratch.parent2 = b;
    scratch.parent3 = nullptr;
}

// A scratch candidate is a kind-2 point only while it is recomputed; it is kind 57 again however
// the recomputation ends.
class PointKindScope {
public:
    explicit PointKindScope(elem& e) : e_(e) { e_.kind = KindPuntoInterseccion; }
    ~PointKindScope() { e_.kind = KindInterseccion; }
    PointKindScope(const PointKindScope&) = delete;
    PointKindScope& operator=(const PointKindScope&) = delete;

private:
    elem& e_;
};

// Counts nesting through construction and destruction, so the depth also drops when a nested pick
// ends with an exception. guarded swallows such an exception, and a counter left too high would
// switch off crossing previews from then on.
class PickDepthScope {
public:
    PickDepthScope() { ++pickDepth; }
    ~PickDepthScope() { --pickDepth; }
    PickDepthScope(const PickDepthScope&) = delete;
    PickDepthScope& operator=(const PickDepthScope&) = delete;
};

// Finds the crossing of a locus with another element that is nearest to the pointer. The curve
// always becomes the first parent; when both are loci, b is taken as the curve. Without the engine
// hook there is no preview.
elem* proposeCurveIntersection(elem* a, elem* b, Point x) {
    const bool bIsCurve = classOf(b) == ClassLugarGeometrico;
    elem* curve = bIsCurve ? b : a;
    elem* other = bIsCurve ? a : b;
    if (!curveEngineHooks.curveIntersections) return nullptr;
    static std::vector<Point> crossings;  // kept between picks: no allocation on most moves
    crossings.clear();
    curveEngineHooks.curveIntersections(static_cast<CurveElement*>(curve), other, crossings);
    double best = NoCrossingYet;
    // The size of the list stands for "none found", since no valid index can equal it. An empty
    // list ends in null by the same test.
    std::size_t bestIndex = crossings.size();
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        const double d = computeDistance(crossings[k], x);
        if (isWithinPickTolerance(d) && d < best) {
            best = d;
            bestIndex = k;
        }
    }
    if (bestIndex == crossings.size()) return nullptr;
    // The result always goes into slot 0. Position and index are copied out of the static vector
    // because the next call clears it.
    elem& s = intersectionCandidates[0];
    s.x = crossings[bestIndex].x;
    s.y = crossings[bestIndex].y;
    setPair(s, curve, other);
    s.kind = KindInterseccion;
    s.mode = CaseCurve;
    // Several crossings can share the same parents, so the index tells which one was meant.
    s.aux = static_cast<std::int32_t>(bestIndex);
    s.measureKind = 0;
    s.defined = 1;
    return &s;
}

// ---- Hover hint -----------------------------------------------------------------------------------

bool hintSurfaceReady() {
    // The order matters: each test guards the one after it. Callers rely on it before they use the
    // pipeline without a check of their own.
    return redrawPipeline && redrawPipeline->backCanvas && !redrawPipeline->backBuffer.isNull();
}

// Puts the saved pixels back and reports the rectangle to the pipeline. It changes neither the
// flags nor the saved bitmap, so a second call with no new hint in between paints the same pixels
// again; the callers clear the flags.
void restoreHintBackground() {
    if (!hintSurfaceReady() || hintBackground.isNull()) return;
    blitBitmap(redrawPipeline->backBuffer, hintRectangle.left, hintRectangle.top,
               hintRectangle.right - hintRectangle.left, hintRectangle.bottom - hintRectangle.top, hintBackground, 0,
               0, RasterOp::Copy);
    redrawPipeline->noteBackBufferWrite(hintRectangle.left, hintRectangle.top, hintRectangle.right,
                                        hintRectangle.bottom);
}

std::string labelTextOf(const elem* e) {
    if (!e->label || e->label->kind != KindNombre) return {};
    return static_cast<const nombre*>(e->label)->labelText;
}

bool isAxesAtTick(const elem* e) {
    return e->kind == KindEjesCoordenadas && static_cast<const AxesElement*>(e)->tickPicked != 0;
}

// A graph is named by its function's text; another element by its type name and, where it has one,
// its label: type T with label A gives " T A ". A graph whose parent is no function or calculation
// gives two spaces, which still have a width to draw.
std::string hintTextFor(const elem* e) {
    if (e->kind == KindRepresentacionFuncion) {
        const elem* f = e->parent1;
        const std::string name =
            f && (f->kind == KindFuncion || f->kind == KindCalculo) ? functionElementText(static_cast<const funcion*>(f)) : "";
        return " " + name + " ";
    }
    std::string text = " ";
    text += isAxesAtTick(e) ? unitWordText.text() : KindTypeNameTexts[e->kind];
    text += ' ';
    const std::int32_t c = classOf(e);
    // These classes show their own text on the canvas or have no name worth repeating, so their
    // label is left out of the hint.
    if (e->label && e->kind != KindEjesCoordenadas && c != ClassNumero && c != ClassFuncion && c != ClassCoordenadas) {
        text += labelTextOf(e);
        text += ' ';
    }
    return text;
}

std::string statusTextFor(const elem* e) {
    std::string text = KindDescriptionTexts[e->kind];
    if (e->kind == KindCalculo || e->kind == KindFuncion) {
        text += ": ";
        text += static_cast<const funcion*>(e)->expressionText;
    }
    return text;
}

Colour hintColourFor(const elem* e) {
    if (!programOptions.hintInElementColour) return static_cast<Colour>(programOptions.hintFont.fontColour);
    if (isAxesAtTick(e)) return static_cast<Colour>(programOptions.classColour[ClassSegmento]);
    // A button keeps the colour used here in its style field, not in colour.
    if (classOf(e) == ClassBoton) return static_cast<Colour>(e->style);
    return static_cast<Colour>(e->colour);
}

struct HintSize {
    int width = 0;
    int height = 0;
};

HintSize measureHint(Canvas& canvas, const std::string& text, const elem* first, std::int32_t count) {
    const TextSize size = canvas.textExtent(text);
    HintSize result{size.width, size.height};
    // Axes prepare for both of their texts, so moving onto a tick needs no resize.
    if (count == 1 && first->kind == KindEjesCoordenadas) {
        for (const std::string* t : {&axesWordPadded.text(), &unitWordPadded.text()}) {
            const TextSize s = canvas.textExtent(*t);
            result.width = std::max(result.width, s.width);
            result.height = std::max(result.height, s.height);
        }
    }
    return result;
}

// Without a host the frame is the back buffer with bars of zero size, so the hint is limited by
// the buffer alone.
HintFrame hintFrameNow() {
    if (pickContext.host) return pickContext.host->hintFrame();
    HintFrame frame;
    if (hintSurfaceReady()) {
        frame.clientWidth = redrawPipeline->backBuffer.width();
        frame.clientHeight = redrawPipeline->backBuffer.height();
    }
    return frame;
}

// The hint's top-left: beside the cursor, below it when the cursor is tall, pushed left before the
// vertical scroll bar and up above the status bar; then held inside the back buffer, so the saved
// and restored pixels are always the buffer's own.
PixelPoint placeHint(PixelPoint p, HintSize size, std::int32_t tool) {
    const std::int32_t cursor = pickContext.host ? pickContext.host->cursor() : 0;
    long long left = p.x;
    long long top = p.y;
    if (severalCandidates || isOneOf(cursor, {CursorMove, CursorDraggable, CursorTracedCurve}) || dropsHint(tool))
        top += HintDrop;
    const HintFrame f = hintFrameNow();
    const long long rightLimit = static_cast<long long>(f.clientWidth) - f.verticalScrollBarWidth;
    // With a client width of 800 and a bar of 16 the limit is 784: a hint 100 wide at 750 would
    // end at 850 and is moved to 684.
    if (left + size.width > rightLimit) left = rightLimit - size.width;
    const long long bottomLimit =
        static_cast<long long>(f.clientHeight) - f.statusBarHeight - f.horizontalScrollBarHeight;
    // With client height 600, status bar 20 and scroll bar 16 the limit is 564. A hint 20 high at
    // 550 would end at 570, so it moves to 600 - 20 - 40 = 540, two hint heights above the status
    // bar.
    if (top + size.height > bottomLimit) top = static_cast<long long>(f.clientHeight) - f.statusBarHeight - 2LL * size.height;
    const Bitmap& buffer = redrawPipeline->backBuffer;
    // The inner max keeps the upper bound from going below 0 when the hint is larger than the
    // buffer; std::clamp is undefined when its bounds are reversed.
    left = std::clamp<long long>(left, 0, std::max(0, buffer.width() - size.width));
    top = std::clamp<long long>(top, 0, std::max(0, buffer.height() - size.height));
    return {static_cast<int>(left), static_cast<int>(top)};
}

void drawHint(Canvas& canvas, const std::string& text, Colour colour, PixelPoint at) {
    // The back canvas is shared with other drawing, so background mode and alignment are put back
    // afterwards. The font colour is left as set here.
    const BackgroundMode savedMode = canvas.backgroundMode();
    const TextAlign savedAlign = canvas.textAlign();
    canvas.setFontColour(colour & 0xFFFFFF);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextAlign::Top);
    canvas.textOut(at.x, at.y, text);
    canvas.setBackgroundMode(savedMode);
    canvas.setTextAlign(savedAlign);
}

// ---- Held pointers --------------------------------------------------------------------------------

class PickPointerHolder : public ElementPointerHolder {
public:
    // Follows elements to their new addresses. The scratch parents are remapped first, since the
    // list below keeps a previewed crossing only if both of its parents are still there. Entries
    // that come back null are dropped and the rest close up.
    void remapElementPointers(const ElementPointerRemap& remap) override {
        for (elem& s : intersectionCandidates) {
            remap.remap(s.parent1);
            remap.remap(s.parent2);
            s.parent3 = nullptr;
        }
        // The count is clamped before it bounds the loop, so a count that is out of step with the
        // array cannot lead past its end.
        const std::int32_t n = std::clamp(hitCount, 0, MaxHits);
        std::int32_t kept = 0;
        for (std::int32_t k = 0; k < n; ++k) {
            elem* e = hitList[static_cast<std::size_t>(k)];
            if (!e) break;
            // A previewed crossing keeps its scratch element as long as both crossing elements remain.
            elem* now = isIntersectionCandidate(e) ? (e->parent1 && e->parent2 ? e : nullptr) : remap(e);
            if (now) hitList[static_cast<std::size_t>(kept++)] = now;
        }
        std::fill(hitList.begin() + kept, hitList.end(), nullptr);
        hitCount = kept;
        iterationHitList.fill(nullptr);  // copies of a private list, never carried over
        hoveredElement = hitList[0];
        // Marks a hint as active so the next pick treats it as shown and takes it off. It is
        // skipped while the hint for several candidates is up, to keep the two flags exclusive.
        if (hoveredElement && !severalCandidates) hoverActiveFlag() = 1;
    }
};

PickPointerHolder pointerHolder;

}  // namespace

// Returns a reference to the pipeline's own field, or to a local one when there is no pipeline.
// The choice is made at each call, so a reference should not be kept across a change of pipeline.
std::int32_t& hoverActiveFlag() {
    static std::int32_t own = 0;
    return redrawPipeline ? redrawPipeline->hoverActive : own;
}

// Compares addresses without reading e, so it may be asked about a pointer whose element is
// already gone.
bool isIntersectionCandidate(const elem* e) {
    return std::any_of(intersectionCandidates.begin(), intersectionCandidates.end(),
                       [e](const elem& s) { return &s == e; });
}

ElementPointerHolder& pickPointerHolder() { return pointerHolder; }

// Must run before the first pick: it gives the scratch elements their kind and visibility, and
// registers the holder through which the lists follow moved elements. The hint colour is copied at
// this point, so a later change of the option does not reach the scratch elements by itself.
void initPickState() {
    for (elem& s : intersectionCandidates) {
        s.kind = KindInterseccion;
        s.colour = programOptions.hintFont.fontColour;
        s.visible = VisibilityShown;
        s.defined = 0;
        setPair(s, nullptr, nullptr);
    }
    geometricClassMask(allGeometricMask);
    addElementPointerHolder(&pointerHolder);
}

// Drops all pointers and both hint flags but restores no pixels. If a hint is still on the buffer,
// wipeHoverHint has to come first, since with the flags at 0 it would do nothing.
void resetPickState() {
    hitList.fill(nullptr);
    iterationHitList.fill(nullptr);
    hitCount = 0;
    hoveredElement = nullptr;
    severalCandidates = 0;
    hoverActiveFlag() = 0;
    for (elem& s : intersectionCandidates) setPair(s, nullptr, nullptr);
}

// ---- Masks --------------------------------------------------------------------------------------------

void maskFromPickFilter(PickClassMask& mask, const ToolPickFilter& filter) {
    // Positive filter values allow a class; zero and negative ones both shut it out.
    for (std::size_t c = 0; c < mask.size(); ++c) mask[c] = filter[c] > 0 ? 1 : 0;
}

void copyPickFilter(ToolPickFilter& out, const ToolPickFilter& filter) { out = filter; }

void geometricClassMask(PickClassMask& mask) {
    mask.fill(0);
    for (std::int32_t c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 18, 19, 20, 23}) mask[static_cast<std::size_t>(c)] = 1;
}

// Point, line and number inputs let further classes through besides their own; the other classes
// admit just themselves. A value that is no known class leaves the mask empty, so nothing can be
// picked.
void inputMaskForClass(std::int32_t elementClass, PickClassMask& mask) {
    mask.fill(0);
    const auto allow = [&mask](std::initializer_list<std::int32_t> classes) {
        for (std::int32_t c : classes) mask[static_cast<std::size_t>(c)] = 1;
    };
    switch (static_cast<ElementClass>(elementClass)) {
    case ClassPunto: allow({0, 1, 2, 3, 4, 5, 6, 18, 23}); return;
    case ClassRecta: allow({1, 13}); return;
    case ClassNumero: allow({11, 16}); return;
    case ClassSemirecta: case ClassSegmento: case ClassPoligono: case ClassCircunferencia: case ClassArco:
    case ClassAngulo: case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassFuncion:
    case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
    case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap:
    case ClassVector: case ClassIteracion:
        if (elementClass >= 0 && elementClass < ElementClassCount) allow({elementClass});
        return;
    }
}

// ---- The pick ------------------------------------------------------------------------------------------

std::int32_t pickElementsAt(const PickClassMask& mask, HitList& list, bool silent, double x, double y) {
    const PickDepthScope depth;
    const Point at{x, y};
    const std::int32_t tool = currentPickTool();
    Canvas& canvas = measuringCanvas();
    // Without a document both walks are empty. The pick still runs to its end, so a hint left over
    // from before is removed.
    elem* head = currentDocument ? currentDocument->firstElement : nullptr;
    std::int32_t n = 0;

    // 1. Candidates in list order.
    for (elem* e = head; e && n < MaxHits; e = e->nextElement) {
        if (!takesPart(e, mask, silent)) continue;
        // The walk stops once the array is full, so elements further down the list are then not
        // tested at all.
        if (elem* c = guarded([&] { return candidateFor(e, canvas, at); })) list[static_cast<std::size_t>(n++)] = c;
    }
    // 2. The animation tool takes only what can be animated.
    if (tool == 48) n = keepOnly(list, n, [](const elem* e) { return isAnimatable(e) != 0; });
    // 3. Points first; the move tool takes one, the last draggable one (the one on top).
    if (anyOf(list, n, isPointCandidate)) {
        // From here on a point at index 0 means that the list holds points only; the later steps
        // test just that entry.
        n = keepOnly(list, n, isPointCandidate);
        if (tool == 0 && n > 1) {
            // With points P1, P2, P3 of which P1 and P2 can be dragged, the backward search
            // settles on P2. If none can be dragged, the first one stays.
            elem* chosen = list[0];
            for (std::int32_t k = n - 1; k >= 0; --k)
                if (isDraggable(list[static_cast<std::size_t>(k)])) {
                    chosen = list[static_cast<std::size_t>(k)];
                    break;
                }
            list[0] = chosen;
            n = 1;
        }
    }
    // 4. Value boxes before curves.
    if (n > 0 && !isPointCandidate(list[0]) && anyOf(list, n, isValueBox)) n = keepOnly(list, n, isValueBox);
    // 5. Texts, tables and bitmaps only when nothing else (or only a locus) is under the cursor.
    const bool boxesAllowed = mask[ClassTabla] || mask[ClassTexto] || mask[ClassBitmap];
    if ((n == 0 || list[0]->kind == KindLugarGeometrico) && boxesAllowed) {
        for (elem* e = head; e && n < MaxHits; e = e->nextElement) {
            if (!takesPart(e, mask, silent)) continue;
            // Boxes are appended behind a locus that was hit, so the locus remains the first entry
            // and both count as candidates.
            if (elem* c = guarded([&] { return boxCandidateFor(e, at); })) list[static_cast<std::size_t>(n++)] = c;
        }
    }
    // 6. Selected before unselected.
    const auto isSelected = [](const elem* e) { return e->selected != 0; };
    if (n > 0 && !isPointCandidate(list[0]) && anyOf(list, n, isSelected)) n = keepOnly(list, n, isSelected);
    // 7. The crossing of the first two, where the tool can use a point. Only the outermost pick
    //    previews: an iteration's copies are picked only to know whether they are hit.
    if (pickDepth == 1 && (tool == 1 || mask[ClassPunto]) && n >= 2 && previewsIntersections(tool)) {
        // Runs before the picked inputs are removed, so an element that is already an input can
        // still supply a crossing with another one.
        if (elem* crossing = proposeIntersection(list, n, x, y)) {
            list[0] = crossing;
            n = 1;
        }
    }
    // 8. Inputs already picked for the pending construction.
    n = removePickedInputs(list, n, tool);
    // 9.
    std::fill(list.begin() + n, list.end(), nullptr);
    // Only a pick into the shared list updates the shared count. A nested pick with a list of its
    // own leaves it alone.
    if (&list == &hitList) hitCount = n;
    if (!silent) showHoverHint(n, list, x, y);
    return n;
}

// Offers the crossing of the first two entries as a scratch point, or null when they cannot cross
// or no crossing is within tolerance. Later entries are not considered. The result points into the
// scratch array and lasts until the next preview.
elem* proposeIntersection(const HitList& list, std::int32_t count, double x, double y) {
    if (count < 2 || !list[0] || !list[1]) return nullptr;
    elem* a = intersectableOf(list[0]);
    elem* b = intersectableOf(list[1]);
    if (!a || !b) return nullptr;
    const Point at{x, y};
    // Slot 0 is borrowed just to ask whether this pair can cross at all; the loop below sets it up
    // again.
    setPair(intersectionCandidates[0], a, b);
    if (intersectionCase(&intersectionCandidates[0], 0) == CaseNone) return nullptr;
    const std::int32_t ca = classOf(a);
    const std::int32_t cb = classOf(b);
    if (ca == ClassLugarGeometrico || cb == ClassLugarGeometrico) return proposeCurveIntersection(a, b, at);

    const auto either = [&](std::int32_t c) { return ca == c || cb == c; };
    // The order of the tests matters: a conic with a circle must get 4 tries, not 2. The scratch
    // array needs at least 4 slots for this.
    const int solutions = either(ClassConica) ? 4 : either(ClassCircunferencia) || either(ClassArco) ? 2 : 1;
    elem* best = nullptr;
    double bestDistance = NoCrossingYet;
    for (int i = 0; i < solutions; ++i) {
        elem& s = intersectionCandidates[static_cast<std::size_t>(i)];
        setPair(s, a, b);
        {
            const PointKindScope asPoint(s);
            s.mode = intersectionCase(&s, i);
            s.aux = previewMarker;
            recomputeElement(&s);
        }
        // A solution that does not exist, such as a line passing outside a circle, comes back
        // undefined and its coordinates must not be measured.
        if (!s.defined) continue;
        const double d = computeDistance(firstOf(&s), at);
        // With two solutions in tolerance at distances 3 and 1.5, the first is taken and then
        // replaced by the second. On equal distances the earlier one stays.
        if (isWithinPickTolerance(d) && d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return best;
}

// Brings cursor, prompt and painted hint in line with the pick result. There are three states: no
// hint, one element, several candidates. A change of state takes the old pixels off first, then
// sets the flags, then saves and draws anew.
void showHoverHint(std::int32_t count, HitList& list, double x, double y) {
    PickHost* host = pickContext.host;
    std::int32_t& hoverActive = hoverActiveFlag();
    const std::int32_t tool = currentPickTool();

    if (count <= 0) {
        hoveredElement = nullptr;
        list.fill(nullptr);
        if (host && isHoverCursor(host->cursor())) host->setToolCursor();
        // The repaint is asked for only when a hint was up, so moving over empty space costs
        // nothing.
        if (hoverActive || severalCandidates) {
            restoreHintBackground();
            if (host) host->repaint();
            if (hoverActive) {
                hoverActive = 0;
            } else {
                if (host) host->setToolCursor();
                severalCandidates = 0;
            }
        }
        return;
    }

    Canvas* canvas = hintSurfaceReady() ? redrawPipeline->backCanvas.get() : nullptr;
    if (canvas) canvas->setFont(elementCanvasFont(&programOptions.hintFont));
    elem* first = list[0];
    // The old hint goes when another element comes first. The flag for several candidates is left
    // set here, and the branches below settle it according to the count.
    if (first != hoveredElement) {
        if (hoverActive || severalCandidates) {
            restoreHintBackground();
            hoverActive = 0;
        }
        hoveredElement = first;
    }

    std::string text;
    if (count == 1) {
        if (!hoverActive) {
            if (severalCandidates) {
                restoreHintBackground();
                severalCandidates = 0;
            }
            if (tool != 0 && host) host->setToolCursor();
        }
        // Only the move tool shows by its cursor what a press would do; other tools keep their
        // own.
        if (tool == 0) chooseHoverCursor(first);
        if (host) host->setStatusPrompt(statusTextFor(first), true);
        text = hintTextFor(first);
    } else {
        if (!severalCandidates) {
            if (hoverActive) {
                restoreHintBackground();
                hoverActive = 0;
            }
            if (host) {
                host->setCursor(CursorSeveral);
                host->setStatusPrompt(messageText(MessageSeveral), true);
            }
        }
        text = " " + messageText(MessageSeveral) + " ";
    }

    // Read after the branches above have cleared outdated flags: a flag still set here means the
    // same kind of hint stays up and only moves.
    const bool shownBefore = hoverActive || severalCandidates;
    if (!shownBefore) {
        if (count == 1) hoverActive = 1;
        else severalCandidates = 1;
    }
    // Without a surface to draw on, cursor, prompt and flags are still up to date; just the
    // painting is left out.
    if (!canvas) return;

    HintSize size = measureHint(*canvas, text, first, count);
    if (shownBefore) {
        // The old text must come off before the pixels are saved again, or it would be saved as
        // background and stay behind. The size never shrinks while a hint is up: a saved bitmap 80
        // wide stays 80 for a text of 60, which avoids a new bitmap on each move.
        restoreHintBackground();
        size.width = std::max(size.width, hintBackground.width());
        size.height = std::max(size.height, hintBackground.height());
    }
    if (size.width <= 0 || size.height <= 0) return;
    if (hintBackground.width() != size.width || hintBackground.height() != size.height)
        hintBackground = Bitmap(size.width, size.height);
    int px = 0;
    int py = 0;
    mapWorldToScreen(x, y, px, py);
    const PixelPoint at = placeHint({px, py}, size, tool);
    hintRectangle = {at.x, at.y, at.x + size.width, at.y + size.height};
    // Saving comes after placing and before drawing; in another order the bitmap would hold the
    // wrong spot or the hint itself.
    blitBitmap(hintBackground, 0, 0, size.width, size.height, redrawPipeline->backBuffer, at.x, at.y, RasterOp::Copy);
    drawHint(*canvas, text, hintColourFor(first), at);
}

// Takes the hint off the buffer without a repaint and without touching the cursor. The hovered
// element is kept, so the next pick over it draws the hint again because both flags are 0.
void wipeHoverHint() {
    std::int32_t& hoverActive = hoverActiveFlag();
    if (hoverActive || severalCandidates) restoreHintBackground();
    hoverActive = 0;
    severalCandidates = 0;
}

void chooseHoverCursor(const elem* e) {
    PickHost* host = pickContext.host;
    if (!host || !e) return;
    // A locus with a non-zero mode gets its own cursor even when it can be dragged, because this
    // test comes first.
    if (classOf(e) == ClassLugarGeometrico && e->mode != 0) host->setCursor(CursorTracedCurve);
    else host->setCursor(isDraggable(e) ? CursorDraggable : CursorMove);
}

// ---- Destroyed elements ---------------------------------------------------------------------------

void forgetElement(elem* e) {
    if (!e) return;
    // Only addresses are compared: a held pointer is never read here.
    std::vector<const elem*> gone{e};
    forEachPart(e, [&gone](elem* part) { gone.push_back(part); });
    const auto isGone = [&gone](const elem* p) { return p && std::find(gone.begin(), gone.end(), p) != gone.end(); };

    // Comes before the lists are filtered: a scratch element loses its parents here, and the
    // missing first parent is what tells keep to drop it.
    for (elem& s : intersectionCandidates) {
        if (isGone(s.parent1) || isGone(s.parent2)) {
            setPair(s, nullptr, nullptr);
            s.defined = 0;
        }
    }
    // parent1 is read only once the address is known to be a scratch element, which is never
    // destroyed. For other entries the address is enough.
    const auto keep = [&](const elem* p) { return !isGone(p) && !(isIntersectionCandidate(p) && !p->parent1); };
    for (HitList* list : {&hitList, &iterationHitList}) {
        std::int32_t n = 0;
        while (n < MaxHits && (*list)[static_cast<std::size_t>(n)]) ++n;
        // The count is taken up to the first null, as the second list has no counter of its own.
        // Filtering closes the gaps, so both lists stay packed.
        n = keepOnly(*list, n, keep);
        std::fill(list->begin() + n, list->end(), nullptr);
        if (list == &hitList) hitCount = n;
    }
    if (isGone(hoveredElement) || (hoveredElement && isIntersectionCandidate(hoveredElement) && !hoveredElement->parent1))
        hoveredElement = nullptr;
}
