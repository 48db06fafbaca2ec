// The redraw pipeline: recompute and redraw, the layered redraw of a document into a canvas (fills,
// lines and curves, points on top, selection and hidden colours, overlays, the trace layer and its
// merge), the per-class dispatch `drawElement`, and the walk of an iteration's private list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "platform/band_pool.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawing_list.h"

// Which canvases are the main view's, and what of the windows the redraw reads. The main window
// owns one and installs it in `redrawPipeline`; tests make their own. Only the back buffer and
// the trace layer are owned here; the printer's canvas lives while a print job runs.
class DragCache;

class RasterCanvas;

struct RedrawPipeline {
    RedrawPipeline();
    ~RedrawPipeline();
    RedrawPipeline(const RedrawPipeline&) = delete;
    RedrawPipeline& operator=(const RedrawPipeline&) = delete;

    // Back buffer and trace layer of the screen size plus one pixel, each with a plain canvas.
    void createBuffers(int screenWidth, int screenHeight);
    // The parts of the back buffer the redraws since the last call may have changed, for a paint
    // of the widget that copies no more than that: all of it unless a drag draws from its cache.
    std::vector<QRect> takeChangedRects();
    // Anything but a drag frame that draws the construction lets the drag's cache go.
    void dropDragCache();
    // A write into the back buffer past its canvas (the hover hint's background put back).
    void noteBackBufferWrite(int left, int top, int right, int bottom);

    int screenWidth = 0;
    int screenHeight = 0;
    Bitmap backBuffer;
    Bitmap traceLayer;
    // Normally RasterCanvas on the two bitmaps; tests may put a recording canvas in their place.
    std::unique_ptr<Canvas> backCanvas;
    std::unique_ptr<Canvas> traceCanvas;
    Canvas* printerCanvas = nullptr;
    // A redraw of the back buffer is recorded into `drawingSegments` and painted in bands of rows
    // on the pool's threads while the recording goes on; the bands read only the lists. A drag
    // frame records what stays still into `drawingList` (render/drag_cache.h).
    std::unique_ptr<BandPool> bandPool;
    std::vector<std::unique_ptr<DrawingList>> drawingSegments;
    DrawingList drawingList;
    // What stays still during the current drag, drawn once (render/drag_cache.h).
    std::unique_ptr<DragCache> dragCache;

    // Both smooth contexts exist (the smooth path sets it); until then everything is drawn plainly.
    std::int32_t openGlReady = 0;

    // Interaction state, kept current by the main window and the dialogs.
    std::int32_t dragging = 0;              // elements are being dragged
    std::int32_t panning = 0;
    std::int32_t rubberBandActive = 0;
    std::int32_t blinkTimerRunning = 0;     // the picked inputs blink: filled shapes keep outlines
    std::int32_t calcWindowVisible = 0;
    std::int32_t animationWindowVisible = 0;
    std::int32_t parameterDialogVisible = 0;
    std::int32_t elementEditorOpen = 0;
    std::int32_t currentTool = 0;           // ToolCode
    std::int32_t iterationRowFilled = 0;    // at least one row of the iteration table is filled
    std::int32_t iterationCountPicking = 0;
    // The hover hint is on the picture; every redraw takes it away.
    std::int32_t hoverActive = 0;
    // The pointer's last position on the canvas (canvas pixels), where the hover pick looks.
    PixelPoint pointer;
};

extern RedrawPipeline* redrawPipeline;  // null while no main view exists

// 1 for the back buffer's, the trace layer's and the printer's canvas (compared by identity).
int isScreenOrPrinterCanvas(const Canvas* canvas);
int isBackCanvas(const Canvas* canvas);
int isTraceCanvas(const Canvas* canvas);
int isPrinterCanvas(const Canvas* canvas);
// 1 when the canvas draws through the smooth path: its contexts exist, the canvas is the back
// buffer's or the trace layer's, and the current document asks for smooth drawing.
int usesOpenGL(const Canvas* canvas);

// Set while an iteration's private copy stands in for the document's list.
extern std::int32_t drawingIterationCopy;

// Drawable: not internal, defined, and shown or hidden elements are shown. Hidden elements are
// drawn in the document's hidden colour.
int isDrawable(const elem* e);
Colour drawingColour(const elem* e);
// On the printer grey, silver and white print black.
Colour printerColour(Colour c);

// --- The two operations every subsystem calls --------------------------------------------------

// Recomputes the list up to, not including, `stop` (null = all), redraws the same elements, and
// with `refreshHover` picks again under the pointer.
void recomputeAndRedraw(Canvas* canvas, elem* stop, int refreshHover);
// The same for a drag: only the marked elements are recomputed. On the back canvas while dragging
// the frame comes from the drag's cache (what stays still is drawn once per drag, then only what
// moves), the same picture as a whole redraw but where a moving and a still element of one layer
// overlap: there the moving one lies on top. Elsewhere the whole list is redrawn.
void recomputeMarkedAndRedraw(Canvas* canvas, int refreshHover);
void redrawConstruction(Canvas* canvas, elem* stop);
// The whole redraw of the back buffer on its plain canvas, recorded and painted in bands by the
// pipeline's pool at the same time; a drag's cache keeps living.
void redrawBackInBands(RedrawPipeline& pipeline, RasterCanvas& back, elem* stop);

// --- Drawing while a drag moves part of the construction ---------------------------------------

// The layers of a redraw, bottom to top; the calls of a recording canvas carry them.
constexpr std::int32_t DrawLayerFills = 0;
constexpr std::int32_t DrawLayerLines = 1;  // lines, curves, texts and every other non-point
constexpr std::int32_t DrawLayerPoints = 2;
constexpr std::int32_t DrawLayerOverlays = 3;

// Which elements a redraw draws: all, or during a drag those that stay or those that move.
enum class DragShare : std::int32_t { All = 0, Still = 1, Moving = 2 };
// 1 when the element may look different from one frame of the current drag to the next: it is
// marked (it moves or depends on what moves), its colour follows a value, or it is a text, a
// picture or an iteration, whose dependence is not followed by the marks.
int movesWithDrag(const elem* e);
// The fill, line and point layers of the elements of `share` (for Moving, the `moving` ones in
// their order), as a redraw draws them; `afterLayer(layer)` runs after each layer.
void drawConstructionLayers(Canvas& canvas, DragShare share, std::span<elem* const> moving,
                            const std::function<void(int)>& afterLayer);
// What every redraw of a canvas draws over the layers: overlays, traces, the rubber band.
void drawOverlaysAndTraces(Canvas& canvas);
// A frame of the current drag drawn from the drag's cache on the back canvas; 0 when the cache
// cannot serve (not dragging, another canvas, the smooth path) and a full redraw is due.
int drawDragFrame(Canvas* canvas);

void drawElement(Canvas& canvas, elem* e, Colour colour, int style);
void clearCanvas(Canvas& canvas);
void drawFillPass(Canvas& canvas, elem* stop);
void drawNameLabels(Canvas& canvas, elem* stop);
// Picks under the pointer's last position with the current class mask into the hit list, showing
// the hover hint; the number of hits.
int updateHoverPick();

// --- Iterations ---------------------------------------------------------------------------------

enum class IterationWalkMode : std::int32_t { Draw = 0, HitAt = 1, Rectangle = 2 };

struct IterationWalk {
    IterationWalkMode mode = IterationWalkMode::Draw;
    Colour colour = 0;   // Draw
    int style = 0;       // Draw
    Point at;            // HitAt
    Point corner1;       // Rectangle
    Point corner2;
};

// The private list of an iteration stands in for the document's list for the life of the scope;
// the document's head and tail and `drawingIterationCopy` come back however the scope is left.
class IterationCopyScope {
public:
    IterationCopyScope(Documento_zema& document, elem* head, elem* tail);
    ~IterationCopyScope();
    IterationCopyScope(const IterationCopyScope&) = delete;
    IterationCopyScope& operator=(const IterationCopyScope&) = delete;

private:
    Documento_zema& document_;
    elem* savedHead_;
    elem* savedTail_;
    std::int32_t savedFlag_;
};

// Draws, hit-tests or rectangle-tests the copies of an iteration; 1 on a hit. 0 without a private
// list, or when the private list no longer has the live list's shape.
int traverseIteration(Canvas* canvas, IterationElement* iteration, const IterationWalk& walk);

// --- Drawn in their own files ----------------------------------------------------------------------
// `drawElement` reaches these: curves in draw_curves.cpp, texts and values in draw_texts.cpp,
// overlays in previews.cpp, the walk of one iteration level in redraw.cpp.

// Curves, conics, axes and grids.
void drawLocus(Canvas& canvas, CurveElement* locus, Colour colour, int style);
void drawFunctionGraph(Canvas& canvas, CurveElement* graph, Colour colour, int style);
void drawConic(Canvas& canvas, ConicElement* conic, Colour colour, int style);
void drawAxes(Canvas& canvas, AxesElement* axes, Colour colour, int style);
void drawGrid(Canvas& canvas, elem* grid, Colour colour, int style);
// Text-bearing elements.
void drawTextElement(Canvas& canvas, TextElement* text, std::int32_t background);
void drawNameLabel(Canvas& canvas, nombre* label, Colour colour);
void drawNumberElement(Canvas& canvas, elem* e, Colour colour);
void drawFunctionElement(Canvas& canvas, funcion* f, Colour colour);
void drawTableElement(Canvas& canvas, TableElement* table, Colour colour);
void drawEquationElement(Canvas& canvas, ecuacion* e, Colour colour);
void drawCoordinatesElement(Canvas& canvas, CoordinatesElement* e, Colour colour);
void drawCheckElement(Canvas& canvas, comprop* e, Colour colour);
void drawButtonElement(Canvas& canvas, boton* button, Colour colour);
void drawBitmapElement(Canvas& canvas, BitmapElement* bitmap, int style);
// The anchor of an attached value text follows its element (the value-text placement).
void placeAttachedValueText(elem* e);
// Overlays on the back buffer.
void drawOperandLabels();
void drawIterationRowLabels();
void drawRubberBand();
// One level of the iteration walk, from the sources' positions; 1 on a hit.
int traverseIterationLevel(Canvas* canvas, IterationElement* iteration, std::int32_t levelsLeft,
                           const IterationWalk& walk, const Point* positions, const std::int32_t* defined);
