// The layered redraw of the current document and the class dispatch behind it. Every value the
// redraw changes for the length of one step (a fill kept out of the line pass, a text box's
// background under the selection, the document's list while an iteration's copy is walked) is
// put back by a scope object, so no early return or exception leaves the document altered.
#include "render/redraw.h"

#include "engine/constructions/iteration.h"
#include "render/picking.h"
#include "render/view.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/model/clone.h"
#include "engine/geometry/coordinates.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/options/tool_codes.h"
#include "platform/raster_canvas.h"
#include "render/drag_cache.h"
#include "render/draw_primitives.h"
#include "render/picking.h"
#include "render/view.h"

RedrawPipeline* redrawPipeline = nullptr;
std::int32_t drawingIterationCopy = 0;

namespace {

constexpr double Pi = std::numbers::pi;
// Angle marks need arms of this length and at least this value (radians).
constexpr double MinimumAngleArm = 3.0;
constexpr double MinimumMarkedAngle = 0.01;
constexpr double ReflexSlack = 0.0001;
// clearCanvas paints at least this much, as the smallest screen the program ran on.
constexpr int MinimumClearedSize = 340;

Point firstPoint(const elem* e) { return {e->x, e->y}; }
Point secondPoint(const elem* e) { return {e->x2, e->y2}; }

Colour asColour(std::int32_t c) { return static_cast<Colour>(c) & 0xFFFFFF; }

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~ScopedValue() { target_ = saved_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

// Keeps a polygon's, circle's or angle's fill out of the line pass: the fill pass drew it.
class FillSuspension {
public:
    FillSuspension(elem* e, std::int32_t elementClass) : e_(e) {
        const bool fillable =
            elementClass == ClassPoligono || elementClass == ClassCircunferencia || elementClass == ClassAngulo;
        if (fillable && e->mode >= 0) {
            saved_ = e->mode;
            e->mode = -1;
            active_ = true;
        }
    }
    ~FillSuspension() {
        if (active_) e_->mode = saved_;
    }
    FillSuspension(const FillSuspension&) = delete;
    FillSuspension& operator=(const FillSuspension&) = delete;

private:
    elem* e_;
    std::int32_t saved_ = -1;
    bool active_ = false;
};

bool isTextBearing(const elem* e) { return hasFontRecord(e) || e->kind == KindTexto; }

void drawAngleElement(Canvas& canvas, elem* e, Colour colour, int style) {
    if (!e->parent1 || !e->parent2 || !e->parent3) return;
    Point p1 = firstPoint(e->parent1);
    const Point vertex = firstPoint(e->parent2);
    Point p3 = firstPoint(e->parent3);
    // A reflex angle of an oriented measurement is marked on its other side.
    if (e->y2 != MissingSample && e->x > Pi + ReflexSlack) std::swap(p1, p3);
    if (!(computeDistance(vertex, p3) >= MinimumAngleArm && computeDistance(vertex, p1) >= MinimumAngleArm)) return;
    if (!(e->x >= MinimumMarkedAngle)) return;  // also 0 and a value that is not a number
    drawAngleMark(canvas, colour, style, e->mode, e->x2, p1, vertex, p3);
}

void drawArcElement(Canvas& canvas, elem* e, Colour colour, int style) {
    if (!e->parent1 || !e->parent2 || !e->parent3) return;
    drawArc(canvas, colour, style, firstPoint(e->parent3), firstPoint(e->parent2), firstPoint(e->parent1));
}

void attachValueText(elem* e) {
    if (e->aux == BoxAttached) placeAttachedValueText(e);
}

// A selection highlight is due only on the main view while nothing moves.
bool highlightsDue(const Canvas* canvas) {
    const RedrawPipeline* p = redrawPipeline;
    return p && !p->dragging && !p->rubberBandActive && isBackCanvas(canvas);
}

// The elements a pass draws: the list up to `stop`, or during a cached drag the list without the
// elements that move, or only those (kept in list order at the drag's start).
struct PassElements {
    DragShare share = DragShare::All;
    elem* stop = nullptr;
    std::span<elem* const> moving;

    template <typename F>
    void forEach(F f) const {
        if (share == DragShare::Moving) {
            for (elem* e : moving) f(e);
            return;
        }
        for (elem* e = currentDocument->firstElement; e && e != stop; e = e->nextElement)
            if (share == DragShare::All || !movesWithDrag(e)) f(e);
    }
};

void fillPass(Canvas& canvas, const PassElements& elements) {
    const Documento_zema* d = currentDocument;
    elements.forEach([&](elem* e) {
        if (e->colourDriver) applyParametricColour(e, 0);
        if (e->mode < 0 || !isDrawable(e)) return;
        const std::int32_t elementClass = classOfKind(e->kind);
        if (elementClass == ClassPoligono || elementClass == ClassCircunferencia)
            drawElement(canvas, e, ColourBlack, e->style);
        else if (elementClass == ClassAngulo)
            drawElement(canvas, e, asColour(d->backgroundColour), e->style);
    });
}

void drawLinePass(Canvas& canvas, const PassElements& elements, bool highlights) {
    const Documento_zema* d = currentDocument;
    const Colour selection = asColour(d->selectionColour);
    const Colour background = asColour(d->backgroundColour);
    elements.forEach([&](elem* e) {
        const std::int32_t elementClass = classOfKind(e->kind);
        const FillSuspension noFill(e, elementClass);
        if (elementClass <= ClassPunto || !isDrawable(e)) return;
        if (highlights && e->selected) {
            if (isTextBearing(e)) {
                // The box takes the selection colour and the text the background's.
                const ScopedValue<std::int32_t> box(e->style, d->selectionColour);
                drawElement(canvas, e, background, -1);
                return;
            }
            drawElement(canvas, e, selection, (e->kind == KindBitmap || e->style == 2) ? -2 : -1);
        }
        drawElement(canvas, e, drawingColour(e), e->style);
    });
}

void drawPointPass(Canvas& canvas, const PassElements& elements, bool highlights) {
    const Documento_zema* d = currentDocument;
    const Colour selection = asColour(d->selectionColour);
    elements.forEach([&](elem* e) {
        if (classOfKind(e->kind) != ClassPunto || !isDrawable(e)) return;
        if (highlights && e->selected) drawElement(canvas, e, selection, -1);
        drawElement(canvas, e, drawingColour(e), e->style);
    });
}

// Tags the calls a recording canvas keeps with the layer they belong to.
void enterLayer(Canvas& canvas, std::int32_t layer) {
    if (auto* raster = dynamic_cast<RasterCanvas*>(&canvas); raster && raster->recording())
        raster->setRecordingLayer(layer);
}

void drawLayers(Canvas& canvas, const PassElements& elements, const std::function<void(int)>& afterLayer) {
    enterLayer(canvas, DrawLayerFills);
    fillPass(canvas, elements);
    if (afterLayer) afterLayer(DrawLayerFills);
    const bool highlights = highlightsDue(&canvas);
    enterLayer(canvas, DrawLayerLines);
    drawLinePass(canvas, elements, highlights);
    if (afterLayer) afterLayer(DrawLayerLines);
    enterLayer(canvas, DrawLayerPoints);
    drawPointPass(canvas, elements, highlights);  // points always lie on top
    if (afterLayer) afterLayer(DrawLayerPoints);
    enterLayer(canvas, DrawLayerOverlays);
}

void drawOverlays() {
    const RedrawPipeline* p = redrawPipeline;
    if (!p) return;
    if (p->calcWindowVisible || p->elementEditorOpen) drawOperandLabels();
    if (p->currentTool == ToolIteracion && p->iterationRowFilled && !p->iterationCountPicking)
        drawIterationRowLabels();
}

// Traces accumulate on their own layer while something moves and are merged into the main view:
// AND keeps a trace from lightening a light background, OR from darkening a black one.
void drawTraceLayer(Canvas& canvas) {
    RedrawPipeline* p = redrawPipeline;
    Documento_zema* d = currentDocument;
    if (!p || !p->traceCanvas || (d->tracedElements.empty() && !d->traceLayerUsed)) return;
    Canvas& trace = *p->traceCanvas;
    const bool smooth = usesOpenGL(&canvas) != 0;
    if (smooth && smoothTwins.finish) smoothTwins.finish(trace);
    // A layer this document has not used yet may hold another document's traces or the wrong
    // base colour (white under OR would whiten a black view): it starts clean.
    if (!d->traceLayerUsed) clearCanvas(trace);
    d->traceLayerUsed = 1;
    if (p->panning) {
        clearCanvas(trace);  // the traces no longer lie under what they traced
    } else {
        if (p->dragging || p->calcWindowVisible || p->animationWindowVisible || p->parameterDialogVisible) {
            // Own colour even when hidden: a hidden element may leave a trace. Undefined and
            // internal elements leave none.
            for (elem* e : d->tracedElements)
                if (e && e->defined && e->visible != VisibilityInternal) drawElement(trace, e, asColour(e->colour), e->style);
        }
        if (isBackCanvas(&canvas))
            canvas.bitBlt(0, 0, viewWindow.clientWidth - 5, viewWindow.clientHeight - 5, p->traceLayer, 0, 0,
                          d->backgroundColour != 0 ? RasterOp::And : RasterOp::Or);
    }
    if (smooth && smoothTwins.finish) smoothTwins.finish(canvas);
}

}  // namespace

// ---- The pipeline's state -----------------------------------------------------------------------

void RedrawPipeline::createBuffers(int width, int height) {
    screenWidth = std::max(width, 0);
    screenHeight = std::max(height, 0);
    backBuffer = Bitmap(screenWidth + 1, screenHeight + 1, ColourWhite);
    traceLayer = Bitmap(screenWidth + 1, screenHeight + 1, ColourWhite);
    backCanvas = std::make_unique<RasterCanvas>(backBuffer, CanvasKind::Back);
    traceCanvas = std::make_unique<RasterCanvas>(traceLayer, CanvasKind::Trace);
    if (!bandPool) bandPool = std::make_unique<BandPool>();
    dropDragCache();
}

RedrawPipeline::RedrawPipeline() = default;
RedrawPipeline::~RedrawPipeline() = default;

void RedrawPipeline::dropDragCache() {
    if (dragCache) dragCache->drop(*this);
}

void RedrawPipeline::noteBackBufferWrite(int left, int top, int right, int bottom) {
    if (dragCache) dragCache->note(left, top, right, bottom);
}

std::vector<QRect> RedrawPipeline::takeChangedRects() {
    if (dragCache && dragCache->alive()) return dragCache->takeShown();
    return {QRect(0, 0, backBuffer.width(), backBuffer.height())};
}

int drawDragFrame(Canvas* canvas) {
    RedrawPipeline* p = redrawPipeline;
    if (!p || !p->dragging || !currentDocument || !p->bandPool || !isBackCanvas(canvas) || usesOpenGL(canvas)) return 0;
    auto* raster = dynamic_cast<RasterCanvas*>(canvas);
    if (!raster || raster->recording()) return 0;
    if (!p->dragCache) p->dragCache = std::make_unique<DragCache>();
    p->dragCache->drawFrame(*p, *raster);
    return 1;
}

int isBackCanvas(const Canvas* canvas) {
    return canvas && redrawPipeline && canvas == redrawPipeline->backCanvas.get() ? 1 : 0;
}

int isTraceCanvas(const Canvas* canvas) {
    return canvas && redrawPipeline && canvas == redrawPipeline->traceCanvas.get() ? 1 : 0;
}

int isPrinterCanvas(const Canvas* canvas) {
    return canvas && redrawPipeline && canvas == redrawPipeline->printerCanvas ? 1 : 0;
}

int isScreenOrPrinterCanvas(const Canvas* canvas) {
    return isBackCanvas(canvas) || isTraceCanvas(canvas) || isPrinterCanvas(canvas);
}

int usesOpenGL(const Canvas* canvas) {
    return redrawPipeline && redrawPipeline->openGlReady && currentDocument && currentDocument->smoothDrawing &&
                   (isBackCanvas(canvas) || isTraceCanvas(canvas))
               ? 1
               : 0;
}

int isDrawable(const elem* e) {
    return e->visible != VisibilityInternal && e->defined &&
                   (e->visible == VisibilityShown || programOptions.showHidden)
               ? 1
               : 0;
}

Colour drawingColour(const elem* e) {
    if (e->visible == VisibilityShown || !currentDocument) return asColour(e->colour);
    return asColour(currentDocument->hiddenColour);
}

Colour printerColour(Colour c) {
    c &= 0xFFFFFF;
    return (c == rgbColour(128, 128, 128) || c == rgbColour(192, 192, 192) || c == ColourWhite) ? ColourBlack : c;
}

// ---- The two operations -----------------------------------------------------------------------

void recomputeAndRedraw(Canvas* canvas, elem* stop, int refreshHover) {
    if (redrawPipeline) redrawPipeline->hoverActive = 0;
    recomputationPass(stop);
    redrawConstruction(canvas, stop);
    if (refreshHover) updateHoverPick();
}

void recomputeMarkedAndRedraw(Canvas* canvas, int refreshHover) {
    if (redrawPipeline) redrawPipeline->hoverActive = 0;
    // Within a drag the marks stay those of its first frame, which the cache keeps.
    const RedrawPipeline* p = redrawPipeline;
    if (p && p->dragging && p->dragCache && isBackCanvas(canvas) && p->dragCache->holds(*p))
        p->dragCache->recomputeMarked();
    else
        recomputeMarkedPass();
    if (!drawDragFrame(canvas)) redrawConstruction(canvas, nullptr);
    if (refreshHover) updateHoverPick();
}

namespace {

void drawConstruction(Canvas& canvas, elem* stop) {
    if (!isPrinterCanvas(&canvas)) clearCanvas(canvas);
    if (!currentDocument) return;
    if (usesOpenGL(&canvas) && smoothTwins.finish) smoothTwins.finish(canvas);
    drawLayers(canvas, PassElements{DragShare::All, stop, {}}, {});
    drawOverlaysAndTraces(canvas);
}

// The back buffer's plain canvas when its redraw can be painted in bands: not on the smooth path,
// which paints with QPainter straight into the image.
RasterCanvas* bandedCanvas(Canvas* canvas) {
    RedrawPipeline* p = redrawPipeline;
    if (!p || !p->bandPool || !isBackCanvas(canvas) || usesOpenGL(canvas)) return nullptr;
    auto* raster = dynamic_cast<RasterCanvas*>(canvas);
    return raster && !raster->recording() ? raster : nullptr;
}


}  // namespace

int movesWithDrag(const elem* e) {
    if (e->mark || e->colourDriver || isTextBearing(e)) return 1;
    const std::int32_t elementClass = classOfKind(e->kind);
    return elementClass == ClassIteracion || elementClass == ClassBitmap ? 1 : 0;
}

void drawConstructionLayers(Canvas& canvas, DragShare share, std::span<elem* const> moving,
                            const std::function<void(int)>& afterLayer) {
    if (!currentDocument) return;
    drawLayers(canvas, PassElements{share, nullptr, moving}, afterLayer);
}

void drawOverlaysAndTraces(Canvas& canvas) {
    drawOverlays();
    drawTraceLayer(canvas);
    if (isBackCanvas(&canvas)) drawRubberBand();
}

void redrawConstruction(Canvas* canvas, elem* stop) {
    if (redrawPipeline) redrawPipeline->hoverActive = 0;
    if (!canvas) return;
    if (redrawPipeline && isBackCanvas(canvas)) redrawPipeline->dropDragCache();
    RasterCanvas* banded = bandedCanvas(canvas);
    if (!banded) {
        drawConstruction(*canvas, stop);
        return;
    }
    redrawBackInBands(*redrawPipeline, *banded, stop);
}

void redrawBackInBands(RedrawPipeline& p, RasterCanvas& back, elem* stop) {
    RasterCanvas::recordAndPaintInBands(back, p.backBuffer, CanvasKind::Back, *p.bandPool, p.drawingSegments,
                                        [&] { drawConstruction(back, stop); });
    // Lets go of the bitmaps the lists shared (the trace layer is drawn again); their room stays.
    for (const std::unique_ptr<DrawingList>& list : p.drawingSegments) list->clear();
}

void clearCanvas(Canvas& canvas) {
    Documento_zema* d = currentDocument;
    Colour colour = d ? asColour(d->backgroundColour) : ColourBlack;
    if (isTraceCanvas(&canvas) && !isBackCanvas(&canvas)) {
        colour = d && d->backgroundColour != 0 ? ColourWhite : ColourBlack;
        if (d) d->traceLayerUsed = 0;
    }
    // The whole screen, and all of a canvas larger than it (an export of the plane), so that no
    // part of an older picture survives.
    const int screenWidth = redrawPipeline ? redrawPipeline->screenWidth : 0;
    const int screenHeight = redrawPipeline ? redrawPipeline->screenHeight : 0;
    canvas.setBrush({colour, BrushStyle::Solid});
    canvas.patBlt(0, 0, std::max({MinimumClearedSize, screenWidth, canvas.width()}),
                  std::max({MinimumClearedSize, screenHeight, canvas.height()}));
}

void drawFillPass(Canvas& canvas, elem* stop) {
    if (!currentDocument) return;
    fillPass(canvas, PassElements{DragShare::All, stop, {}});
}

void drawNameLabels(Canvas& canvas, elem* stop) {
    const Documento_zema* d = currentDocument;
    if (!d) return;
    for (elem* e = d->firstElement; e && e != stop; e = e->nextElement) {
        if (e->colourDriver) applyParametricColour(e, 0);
        if (e->label && isDrawable(e->label)) drawElement(canvas, e->label, drawingColour(e->label), e->style);
    }
}

int updateHoverPick() {
    // The pointer's position is the one the canvas last reported: the global cursor position is
    // not known everywhere (Wayland tells it only while the pointer is over our windows).
    const PixelPoint p = redrawPipeline ? redrawPipeline->pointer : PixelPoint{};
    const Point world = mapScreenToWorld(p.x, p.y);
    return pickElementsAt(pickClassMask, hitList, false, world.x, world.y);
}

void drawElement(Canvas& canvas, elem* e, Colour colour, int style) {
    const bool printer = isPrinterCanvas(&canvas) != 0;
    if (printer) colour = printerColour(colour);
    const std::int32_t elementClass = classOfKind(e->kind);
    if (elementClass < 0) return;
    switch (static_cast<ElementClass>(elementClass)) {
    case ClassPunto:
        if (printer)
            drawPrinterPoint(canvas, colour, style, e->x, e->y);
        else
            drawPoint(canvas, colour, style, e->x, e->y);
        return;
    case ClassRecta: drawLine(canvas, colour, style, secondPoint(e), firstPoint(e)); return;
    case ClassSemirecta: drawRay(canvas, colour, style, secondPoint(e), firstPoint(e)); return;
    case ClassSegmento: drawSegment(canvas, colour, style, secondPoint(e), firstPoint(e)); return;
    case ClassPoligono: drawPolygon(canvas, *static_cast<PolygonElement*>(e), colour, e->mode, style); return;
    case ClassCircunferencia: drawCircle(canvas, colour, style, e->mode, secondPoint(e), firstPoint(e)); return;
    case ClassArco: drawArcElement(canvas, e, colour, style); return;
    case ClassAngulo: drawAngleElement(canvas, e, colour, style); return;
    case ClassLugarGeometrico:
        if (e->kind == KindLugarGeometrico)
            drawLocus(canvas, static_cast<CurveElement*>(e), colour, style);
        else
            drawFunctionGraph(canvas, static_cast<CurveElement*>(e), colour, style);
        return;
    case ClassTexto: drawTextElement(canvas, static_cast<TextElement*>(e), e->style); return;
    case ClassNombre:
        if (e->mode) drawNameLabel(canvas, static_cast<nombre*>(e), colour);
        return;
    case ClassNumero:
        attachValueText(e);
        drawNumberElement(canvas, e, colour);
        return;
    case ClassFuncion: drawFunctionElement(canvas, static_cast<funcion*>(e), colour); return;
    case ClassEjes: drawAxes(canvas, static_cast<AxesElement*>(e), colour, style); return;
    case ClassTabla: drawTableElement(canvas, static_cast<TableElement*>(e), colour); return;
    case ClassEcuacion:
        attachValueText(e);
        drawEquationElement(canvas, static_cast<ecuacion*>(e), colour);
        return;
    case ClassCoordenadas:
        attachValueText(e);
        drawCoordinatesElement(canvas, static_cast<CoordinatesElement*>(e), colour);
        return;
    case ClassPropiedad: drawCheckElement(canvas, static_cast<comprop*>(e), colour); return;
    case ClassConica: drawConic(canvas, static_cast<ConicElement*>(e), colour, style); return;
    case ClassInterseccion: return;  // scratch of the intersection preview, never drawn
    case ClassCuadricula: drawGrid(canvas, e, colour, style); return;
    case ClassBoton: drawButtonElement(canvas, static_cast<boton*>(e), colour); return;
    case ClassBitmap: drawBitmapElement(canvas, static_cast<BitmapElement*>(e), style); return;
    case ClassVector: drawVector(canvas, colour, style, secondPoint(e), firstPoint(e)); return;
    case ClassIteracion: {
        IterationWalk walk;
        walk.colour = colour;
        walk.style = style;
        traverseIteration(&canvas, static_cast<IterationElement*>(e), walk);
        return;
    }
    }
}

// ---- Iterations ---------------------------------------------------------------------------------

IterationCopyScope::IterationCopyScope(Documento_zema& document, elem* head, elem* tail)
    : document_(document), savedHead_(document.firstElement), savedTail_(document.lastElement),
      savedFlag_(drawingIterationCopy) {
    document_.firstElement = head;
    document_.lastElement = tail;
    drawingIterationCopy = 1;
}

IterationCopyScope::~IterationCopyScope() {
    document_.firstElement = savedHead_;
    document_.lastElement = savedTail_;
    drawingIterationCopy = savedFlag_;
}

int traverseIteration(Canvas* canvas, IterationElement* iteration, const IterationWalk& walk) {
    Documento_zema* d = currentDocument;
    if (!d || !iteration || !iteration->copyFirst) return 0;
    // A copy that no longer has the live list's shape would be walked with stale contents.
    if (!copyElementListContents(d->firstElement, iteration->copyFirst)) return 0;
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(iteration->sourceCount, 0)), iteration->members.size());
    std::vector<Point> positions(n);
    std::vector<std::int32_t> defined(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (const elem* source = iteration->members[i]) {
            positions[i] = firstPoint(source);
            defined[i] = source->defined;
        }
    }
    const IterationCopyScope scope(*d, iteration->copyFirst, iteration->copyLast);
    return traverseIterationLevel(canvas, iteration, iteration->depth, walk, positions.data(), defined.data());
}

// ---- One level of the iteration walk --------------------------------------------------------------

namespace {

// Draws the considered copies of one level in the level's colour and style.
void drawIterationCopies(Canvas& canvas, IterationElement* iteration, const IterationWalk& walk) {
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        if (!isIterationCopyConsidered(iteration, e)) continue;
        const IterationCopyPaint paint = iterationCopyPaint(iteration, e, walk.colour, walk.style);
        // The copy is refreshed from the live list on every traversal, so its fill may be set here.
        if (paint.setFill) e->mode = paint.fillColour;
        Colour colour = paint.colour;
        if (paint.parametric) {
            applyParametricColour(e, paint.parametricFill);
            colour = e->colour;
        }
        drawElement(canvas, e, colour, walk.style);
    }
}

// 1 when a copy of this level lies under the point; the copies' points count only when the
// iteration draws them.
int iterationHitTest(IterationElement* iteration, Point at) {
    allGeometricMask[ClassPunto] = iteration->drawCopyPoints;
    const std::int32_t count = pickElementsAt(allGeometricMask, iterationHitList, true, at.x, at.y);
    geometricClassMask(allGeometricMask);
    return count > 0 ? 1 : 0;
}

}  // namespace

int traverseIterationLevel(Canvas* canvas, IterationElement* iteration, std::int32_t levelsLeft,
                           const IterationWalk& walk, const Point* positions, const std::int32_t* defined) {
    return walkIterationLevels(iteration, levelsLeft, positions, defined,
                               [&](IterationElement* it, std::int32_t) -> int {
                                   switch (walk.mode) {
                                   case IterationWalkMode::Draw:
                                       if (canvas) drawIterationCopies(*canvas, it, walk);
                                       return 0;
                                   case IterationWalkMode::HitAt:
                                       return iterationHitTest(it, walk.at);
                                   case IterationWalkMode::Rectangle:
                                       return iterationRectTest(it, walk.corner1, walk.corner2);
                                   }
                                   return 0;
                               });
}
