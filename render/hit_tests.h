// Hit tests: whether a world point lies on one element within the pick tolerance, and the boxes of
// the text-bearing elements (shared with the rectangle selection). Straight carriers are measured
// along an axis, not perpendicularly, so that a point dragged on them follows the pointer the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "engine/geometry/point_on_element.h"
#include "platform/canvas.h"

// The cursor numbers picking uses (the main window's custom cursors).
enum HoverCursor : std::int32_t {
    CursorMove = 4,          // plain move cursor
    CursorSeveral = 5,       // several elements under the pointer
    CursorDraggable = 10,    // over an element that can be dragged
    CursorTracedCurve = 12,  // over a locus or graph with a non-zero `mode`
};

// Where the hover hint may go: the main window's client area and the bars that cover it.
struct HintFrame {
    int clientWidth = 0;
    int clientHeight = 0;
    int verticalScrollBarWidth = 0;
    int horizontalScrollBarHeight = 0;
    int statusBarHeight = 0;
};

// The calls picking makes into the main window. Every one may be left as it is in tests.
class PickHost {
public:
    virtual ~PickHost() = default;
    virtual std::int32_t cursor() const { return 0; }
    virtual void setCursor(std::int32_t cursor) { (void)cursor; }
    virtual void setToolCursor() {}
    // `temporary`: shown bracketed, the kept prompt does not change.
    virtual void setStatusPrompt(const std::string& text, bool temporary) { (void)text, (void)temporary; }
    virtual void repaint() {}
    virtual HintFrame hintFrame() const { return {}; }
};

// What the windows hold that the hit tests and the pick read beyond the redraw pipeline; the main
// window keeps it current, tests fill it by hand. The current tool, the back canvas and the back
// buffer are the pipeline's (`redrawPipeline`).
struct PickContext {
    std::int32_t stepIndex = 0;                 // inputs picked so far for the pending construction
    const std::vector<elem*>* pickedInputs = nullptr;
    const macro* currentMacro = nullptr;        // tool 51: its input classes
    // The calculator window is visible and edits an existing element: numbers and functions that
    // depend on it (dependency `mark` set) must not become its operands.
    std::int32_t calculatorEditsExisting = 0;
    PickHost* host = nullptr;
};
extern PickContext pickContext;

// The engine's grid snap (engine/construction_edits.h), declared here alone: that header's key
// constants would clash with the canvas's own where this header is included.
std::int32_t snapToGridNode(const elem* grid, Point& node, double x, double y);

// The composite-locus sweep in hit-test mode: 1 when a copy of the traced element (polygon, arc,
// conic, locus or graph) lies under X, the distance written by that copy's hit test.
std::int32_t sweepCompositeLocusHit(CurveElement* locus, double& distance, Point x);

// The few services a caller may replace. Members with a default are never null, also after a reset
// to `{}`; the hit tests themselves call the engine directly everywhere else.
struct HitTestServices {
    // The engine's grid snap, reached through here by the canvas's grid drags.
    std::int32_t (*snapToGridNode)(const elem* grid, Point& node, double x, double y) = &::snapToGridNode;
    // Replaceable so that a test can pick from inside a pick, as the iteration walk does.
    std::int32_t (*sweepCompositeLocusHit)(CurveElement* locus, double& distance, Point x) = &::sweepCompositeLocusHit;
    // The coordinate-pair text measured on the canvas; it also places the parts' anchors. Unset, a
    // coordinates element has no box and is not picked.
    std::string (*coordinatesText)(Canvas& canvas, CoordinatesElement* coordinates) = nullptr;
};
extern HitTestServices hitTestServices;

// The current tool as the redraw pipeline holds it; 0 (move) without a pipeline.
std::int32_t currentPickTool();
// Where text boxes are measured: the back canvas, or without one a canvas of nominal metrics.
Canvas& measuringCanvas();
// The canvas font of an element's font record (name cut to 31 characters; sizes are already at the
// 96 pixels per inch every screen canvas measures at). A missing record gives the default font.
CanvasFont elementCanvasFont(const tFont* font);

// The straight-carrier measures and the tolerance test are the engine's (engine/point_on_element.h).

// The tools with which loci traced by straight and composite figures are hit: 0, 19, 47, >= 51;
// the narrower set (grid-driven samples, loci of loci): 0, 47, >= 51.
bool isLocusTool(std::int32_t tool);
bool isNarrowLocusTool(std::int32_t tool);

// Straight carriers; segments, lines and rays are measured by the engine.
int hitPolygonSide(const PolygonElement* polygon, int& side, Point x);

// Curves.
int hitCircle(Point circlePoint, Point centre, Point x);
int hitArc(const elem* arc, double& distance, Point x);
int hitConic(const ConicElement* conic, double& distance, int& i, int& j, Point x);
int hitLocus(CurveElement* curve, double& distance, int& i, int& j, Point x);

// Axes: the axis line hit (null for none); `hit` 1 on a hit, which also runs the tick test. The
// tick test only looks at the axis that was hit, and only with the move tool.
elem* hitAxes(AxesElement* axes, int& hit, Point x);
int hitAxisTick(AxesElement* axes, Point x);

// The iteration walk in pick mode: 1 when an element of one of its copies lies under X.
int hitIteration(IterationElement* iteration, Point x);

// ---- Text boxes ------------------------------------------------------------------------------

// Boxes are world rectangles: top-left T, bottom-right R (R.y below T.y). Widths and heights are
// the element's text measured on `canvas` with its own font.
void textElementBox(const TextElement* text, Point& topLeft, Point& bottomRight);
int nameLabelBox(Canvas& canvas, const nombre* label, Point& topLeft, Point& bottomRight);
int numberElementBox(Canvas& canvas, const elem* number, Point& topLeft, Point& bottomRight);
int functionElementBox(Canvas& canvas, const funcion* function, Point& topLeft, Point& bottomRight);
void tableElementBox(const TableElement* table, Point& topLeft, Point& bottomRight);
int equationElementBox(Canvas& canvas, const ecuacion* equation, Point& topLeft, Point& bottomRight);
int coordinatesElementBox(Canvas& canvas, CoordinatesElement* coordinates, Point& topLeft, Point& bottomRight);
int checkElementBox(Canvas& canvas, const comprop* check, Point& topLeft, Point& bottomRight);
int buttonElementBox(Canvas& canvas, const boton* button, Point& topLeft, Point& bottomRight);

// The texts those boxes measure (a number's is the engine's `numberDisplayText`).
std::string functionElementText(const funcion* function);
std::string buttonElementText(const boton* button);

int hitTextElement(const TextElement* text, Point x);
int hitNameLabel(Canvas& canvas, const nombre* label, Point x);
int hitNumberElement(Canvas& canvas, const elem* number, Point x);
int hitFunctionElement(Canvas& canvas, const funcion* function, Point x);
int hitTableElement(const TableElement* table, Point x);
int hitEquationElement(Canvas& canvas, const ecuacion* equation, Point x);
int hitCoordinatesElement(Canvas& canvas, CoordinatesElement* coordinates, Point x);
int hitCheckElement(Canvas& canvas, const comprop* check, Point x);
// Sets the button's `mode` to 1 when X is on its exact face; hits 3 units around it too.
int hitButtonElement(Canvas& canvas, boton* button, Point x);
int hitBitmapElement(const BitmapElement* bitmap, Point x);
