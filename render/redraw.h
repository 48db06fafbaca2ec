// The redraw pipeline: recompute and redraw, the layered redraw of a document into a canvas (fills,
// lines and curves, points on top, selection and hidden colours, overlays, the trace layer and its
// merge), the per-class dispatch `drawElement`, and the walk of an iteration's private list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

// Which canvases are the main view's, and what of the windows the redraw reads. The main window
// owns one and installs it in `redrawPipeline`; tests make their own. Only the back buffer and
// the trace layer are owned here; the printer's canvas lives while a print job runs.
struct RedrawPipeline {
    RedrawPipeline() = default;
    RedrawPipeline(const RedrawPipeline&) = delete;
    RedrawPipeline& operator=(const RedrawPipeline&) = delete;

    // Back buffer and trace layer of the screen size plus one pixel, each with a plain canvas.
    void createBuffers(int screenWidth, int screenHeight);
    // The parts of the back buffer the redraws since the last call may have changed, for a paint
    // of the widget that copies no more than that.
    std::vector<QRect> changedRects() const;

    int screenWidth = 0;
    int screenHeight = 0;
    Bitmap backBuffer;
    Bitmap traceLayer;
    // Normally RasterCanvas on the two bitmaps; tests may put a recording canvas in their place.
    std::unique_ptr<Canvas> backCanvas;
    std::unique_ptr<Canvas> traceCanvas;
    Canvas* printerCanvas = nullptr;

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
// The same for a drag: only the marked elements are recomputed; the whole list is redrawn.
void recomputeMarkedAndRedraw(Canvas* canvas, int refreshHover);
void redrawConstruction(Canvas* canvas, elem* stop);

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

// --- Drawn by later work --------------------------------------------------------------------------
// The classes below reach these from `drawElement`; until their own work lands they draw nothing.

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
