// The canvas state machine of the main window: tool selection, the press that takes or creates the
// inputs of a construction and commits it, and the movement that hovers, previews, drags, pans and
// zooms. Plain C++ over the engine, picking and undo; every effect on the window goes through
// `MainWindowPort`, so the Qt window only translates its events and tests drive it headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "engine/options/tool_codes.h"
#include "engine/options/tool_pick_filters.h"
#include "mainwin/canvas/main_window_port.h"
#include "render/hit_tests.h"
#include "render/picking.h"

class CanvasStateMachine;

// Where the press hands over to the gestures and tools handled elsewhere in the main window. Each
// is installed by its own unit; an unset one does nothing.
struct CanvasExtensions {
    // Several elements under the pointer: the menu to choose one (canvas pixels).
    std::function<void(CanvasStateMachine&, std::int32_t x, std::int32_t y)> showCandidateMenu;
    // The editor of `hitList[0]`; the undo checkpoint is already taken.
    std::function<void(CanvasStateMachine&)> editElementDialog;
    // A show/hide or movement button pressed on the canvas with its new state.
    std::function<void(CanvasStateMachine&, boton* button, std::int32_t state)> pressButtonElement;
    // An attribute tool applied to the element under the pointer.
    std::function<void(CanvasStateMachine&)> applyEditToolToElement;
    // The click step of every tool without a sequence here (measuring, checking, numbers, macros,
    // texts, buttons, bitmaps, traces, animation, redefinition, iteration, parametric colours; the
    // attribute tools come here after `applyEditToolToElement`), at world point p.
    std::function<void(CanvasStateMachine&, Point p)> specialToolClickStep;
    // The prompt for the current tool and step.
    std::function<void(CanvasStateMachine&)> showStepPrompt;
    // The prompt for input `index` of the macro being applied.
    std::function<void(CanvasStateMachine&, std::int32_t index)> macroInputPrompt;
    // Empties the iteration table (every tool but the iteration tool starts without one).
    std::function<void()> clearIterationTable;
    // A double click on a calculation or function: the calculator edits it (the tool is already
    // 42 or 44 and the undo checkpoint taken).
    std::function<void(CanvasStateMachine&, elem* function)> editFunctionInCalculator;
    // A double click on a parameter: its window, modal (the checkpoint is taken).
    std::function<void(CanvasStateMachine&, elem* parameter)> editParameter;
    // A double click on a plotted point: the point-by-coordinates window on it (the checkpoint is taken).
    std::function<void(CanvasStateMachine&, elem* plottedPoint)> openPointByCoordinates;
};

class CanvasStateMachine : public PickHost, public ElementPointerHolder {
public:
    // Registers as the picking's host and as a holder of element pointers (and sets up the
    // construction tables when start-up has not yet).
    explicit CanvasStateMachine(MainWindowPort& port);
    ~CanvasStateMachine() override;
    CanvasStateMachine(const CanvasStateMachine&) = delete;
    CanvasStateMachine& operator=(const CanvasStateMachine&) = delete;

    // --- Canvas input in canvas pixels; shift bits 1 Shift, 2 Alt, 4 Ctrl, 8 left button ---------
    void FormMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y);
    void FormMouseMove(std::int32_t shift, std::int32_t x, std::int32_t y);
    // The release ends a pan, the zoom, a drag and the rubber band, and may toggle the selection.
    void FormMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y);
    // Comes before the press of the second click.
    void FormDblClick();
    // Characters: Escape, '+' and '-'.
    void FormKeyPress(std::int32_t key);
    // Virtual key codes: Ctrl (17) and the arrows (37..40); Delete is the menu's key for `deleteSelection`.
    void FormKeyDown(std::int32_t key, std::int32_t shift);
    // Any release ends the runs of + / - and of arrow keys.
    void FormKeyUp(std::int32_t key, std::int32_t shift);

    // --- The candidate menu and deletion ---------------------------------------------------------
    // Several elements are under the pointer: the port's menu lists them and the choice is taken.
    void showCandidateMenu(std::int32_t x, std::int32_t y);
    // Entry `index` of `candidates` was chosen: a tool takes it as if it alone were under the
    // pointer; the move tool toggles its selection.
    void candidateChosen(std::int32_t index);
    // The selection and everything depending on it, in one undo step (move tool, no drag).
    void deleteSelection();

    // --- Tool selection -------------------------------------------------------------------------
    // Makes `code` current with `button` (a control name; empty for none) shown pressed. A
    // construction left half-built loses the points it created automatically.
    void selectTool(std::int32_t code, std::string_view button);
    // Abandons the pending construction (without undoing anything) and loads the tool's filter.
    void resetConstruction();
    void setToolCursor() override;
    // Panel 2 shows the text; a temporary text is bracketed and leaves `currentPrompt` alone.
    void setStatusPrompt(const std::string& text, bool temporary) override;
    void showStepPrompt();

    // --- Construction steps -------------------------------------------------------------------------
    // The point a click supplies: a free point, a point on `h`, or the intersection `h` previews.
    // The first one of a construction takes its undo checkpoint (when asked to).
    elem* createPointAtClick(elem* h, std::int32_t x, std::int32_t y, bool takeCheckpoint, bool repaint);
    // One checkpoint unless the construction already took it, the element, and the reset.
    elem* commitConstruction();
    // Back to step 0 of the same tool with its own filter.
    void afterConstruction();
    // The undo checkpoint of a gesture (held element pointers are carried over to a replaced list).
    void checkpoint();
    // `createElement` with this machine's state published first.
    elem* create(ConstructionRequest* request);
    // Prepares a drag from the hovered element and the last press position.
    void beginDrag();

    // Picked inputs blink while the blink timer runs.
    void startBlinking();
    void stopBlinking();
    // The working filter changed: the hit test follows it.
    void updatePickMask();
    // Appends `e` to the picked inputs and starts the blink.
    void recordInput(elem* e);

    // --- Button elements and the blink (buttons_and_blink.cpp) ------------------------------------
    // Applies a button pressed with `state`; a movement button also starts its release timer.
    void pressButtonElement(boton* button, std::int32_t state);
    // The blink timer's tick: the picked inputs switch between the selection colour and their own.
    void blinkTick();
    // The release timer's tick: the pressed movement button comes up.
    void releaseMovementButton();

    // An element is about to be destroyed: it leaves every list and pointer held here. The main
    // window's engine hooks call it, next to the pick state's own clean-up.
    void elementDestroyed(elem* e);

    // --- Redraw helpers: every one keeps the redraw pipeline's view of this state current -------------
    void redrawAll();
    void recomputeAndRedrawAll(bool refreshHover);
    void recomputeMarkedAndRedrawAll();

    // --- PickHost and ElementPointerHolder ------------------------------------------------------
    std::int32_t cursor() const override;
    void setCursor(std::int32_t cursor) override;
    void repaint() override;
    HintFrame hintFrame() const override;
    void remapElementPointers(const ElementPointerRemap& remap) override;

    MainWindowPort& port() { return port_; }

    // --- Tool state -------------------------------------------------------------------------------
    ToolCode type = ToolSel;              // the current tool
    std::int32_t useChosenColour = 0;     // new elements take `chosenColour`
    std::int32_t chosenColour = 0x0000FF;
    const macro* currentMacro = nullptr;  // the macro applied with tool 51
    ElementPtrList macroInitialList;      // inputs and results of the macro being defined
    ElementPtrList macroFinalList;
    const Documento_zema* macroListsDocument = nullptr;  // the document the two lists were picked in
    std::string currentPrompt;            // the prompt that stays on panel 2
    CanvasExtensions extensions;

    // --- The pending construction (the request itself is the global `constructionRequest`) -------
    std::int32_t stepIndex = 0;           // inputs taken so far
    ToolPickFilter stepFilter{};          // working copy of the tool's filter row
    ElementPtrList pickedInputs;          // grows as needed: no click count overflows it
    std::int32_t autoPointsCreated = 0;   // the construction's checkpoint was taken for a new point
    std::int32_t afterDoubleClick = 0;    // the next press starts no rubber band and no toggle
    std::int32_t lastMouseX = 0;          // canvas pixels of the last press
    std::int32_t lastMouseY = 0;
    std::int32_t blinkPhase = 0;
    elem* activeMovementButton = nullptr;  // the movement button shown pressed until its release

    // --- Gestures -----------------------------------------------------------------------------------
    std::int32_t panning = 0;
    std::int32_t panPressX = 0;
    std::int32_t panPressY = 0;
    std::int32_t clickTogglePending = 0;  // the release may still toggle the pressed element
    std::int32_t dragging = 0;
    std::int32_t singleElementDrag = 0;   // 1: the grabbed element follows by its kind; 0: translation
    std::int32_t dragRedirected = 0;      // a bitmap's drag became the drag of its anchor point
    Point dragOffset;                     // pointer minus the grabbed element's reference point
    Point zoomCentre;
    Point zoomLastPointer;
    std::int32_t rubberBandActive = 0;
    std::int32_t rectangleDefined = 0;
    Point rubberBandAnchor;
    Point rubberBandCorner;
    std::int32_t pointerX = 0;            // canvas pixels of the last movement, where the hover looks
    std::int32_t pointerY = 0;

    // --- Keyboard and menu ----------------------------------------------------------------------------
    std::int32_t plusMinusRun = 0;        // the current run of + / - keys has its undo checkpoint
    std::int32_t arrowKeyRun = 0;         // the current run of arrow keys has its undo checkpoint
    ElementPtrList candidates;            // the entries of the last candidate menu

private:
    // Publishes the state the redraw, the pick and the element factory read.
    void publishState();
    Canvas* backCanvas() const;
    void loadToolFilter();
    void abandonConstruction();
    void showToolPrompt(std::int32_t code);
    void updateViewerButtons(std::int32_t code);

    // FormMouseDown
    bool startPan(std::int32_t button, std::int32_t x, std::int32_t y);
    void moveToolPress(std::int32_t shift);
    void runClickStep(Point p);
    elem* takePoint(bool repaint);
    void setRequestParent(std::int32_t index, elem* e);
    void stepPoint(Point p);
    void stepLineOrCircle(Point p);
    void stepSegmentOrVector();
    void stepConic();
    void stepCircleByRadius();
    void stepParallel();
    void stepPolygon();
    void stepRegularPolygon(Point p);
    void stepVectorSum();
    void stepThreePoints();
    void stepMidpointOrBisector();
    void stepIntersection();
    void commitIntersections();
    void stepLocus();
    void stepTransformation();
    void finishTransformation(std::int32_t pointKind);
    void stepInversion();
    void stepAxes();
    void stepZoomPress(Point p);

    // FormMouseMove
    void panTo(std::int32_t x, std::int32_t y);
    void hover(std::int32_t shift, Point p);
    void moveTool(std::int32_t shift, Point p);
    void drawPreview(Point p);
    void zoomStep(Point p);

    // Dragging
    void markForSingleDrag(elem* h, Point p);
    void markForTranslation(elem* h, Point p);
    void translateMarked(Point p);
    void dragSingle(Point p);
    bool dragGroupOnElements(elem* h, Point p);
    void dragTracedPoint(elem* h, elem* locus, Point p);
    void dragByKind(elem* h, Point p);
    void dragAxes(AxesElement* axes, Point p);
    void dragLabel(nombre* label, Point p);

    // Release and keys
    void applyRubberBand(std::int32_t shift);
    void toggleOnRelease(std::int32_t shift);
    void changeSampling(bool more);
    bool editByDoubleClick(elem* h);

    MainWindowPort& port_;
    // The element under the pointer for the click being handled, and the element a new point is
    // made on; both are carried over every checkpoint taken meanwhile.
    elem* clickTarget_ = nullptr;
    elem* pointTarget_ = nullptr;
};

// A document is shown (the canvas does nothing without one).
bool isDocumentShown();

// The scale factor of one zoom step for the pointer rising by `pointerRise` world units (negative
// when it moves down), held within bounds so that the figure never collapses or flips.
double clampedZoomFactor(double pointerRise);

// A label that follows its element (`mode` 0) takes the element's selection.
void syncLabelSelection(elem* e);
// The candidate menu's caption of an element: its type (the unit word for axes picked at a tick, the
// function's text for a graph), a blank and its name.
std::string elementCaption(const elem* e);
