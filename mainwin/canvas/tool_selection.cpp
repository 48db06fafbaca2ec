// Tool selection: making a tool current, abandoning a half-built construction, the cursor and the
// prompt; and the state machine's shared plumbing (the state the redraw and the pick read, the
// redraw helpers, the held pointers).
#include <algorithm>

#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/attribute_tools.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/special_tool_steps.h"
#include "mainwin/canvas/status_line.h"
#include "mainwin/canvas/tool_table.h"
#include "render/previews.h"
#include "render/redraw.h"

namespace {

// The viewer bar's three tool buttons.
constexpr const char* ViewerMoveButton = "B_visor_movsel";
constexpr const char* ViewerZoomButton = "B_visor_zoom";
constexpr const char* ViewerAnimationButton = "B_visor_anima";
// A member of the edit and special tools' radio group.
constexpr const char* EditGroupButton = "B_vernover";

}  // namespace

// The counter and the pointer must both say so; setToolCursor falls back to the plain arrow when
// this is false.
bool isDocumentShown() { return documentCounter != -1 && currentDocument != nullptr; }

// Builds the shared request tables only if they don't exist yet, then fills the hooks, loads the
// filter of the starting tool and registers for pointer updates. Publishing comes last, so the
// shared contexts receive a machine whose filter and hooks are ready. No redraw happens here.
CanvasStateMachine::CanvasStateMachine(MainWindowPort& port) : port_(port) {
    if (!constructionRequest) initConstructionTables();
    installPromptAndButtonHooks(extensions);
    installSpecialToolSteps(extensions);
    installAttributeTools(extensions);
    stepFilter = toolPickFilter(type);
    maskFromPickFilter(pickClassMask, stepFilter);
    pickContext.host = this;
    addElementPointerHolder(this);
    publishState();
}

// The shared context is cleared only where it still points at this machine, since another machine
// may have published itself in the meantime and must keep its entries.
CanvasStateMachine::~CanvasStateMachine() {
    removeElementPointerHolder(this);
    if (pickContext.host == this) pickContext.host = nullptr;
    if (pickContext.pickedInputs == &pickedInputs) pickContext.pickedInputs = nullptr;
}

// ---- Shared plumbing ------------------------------------------------------------------------------

void CanvasStateMachine::publishState() {
    // The pipeline may be absent, in which case only its part is skipped and the overlay, pick and
    // creation contexts are still written.
    if (redrawPipeline) {
        redrawPipeline->currentTool = type;
        redrawPipeline->dragging = dragging;
        redrawPipeline->panning = panning;
        redrawPipeline->rubberBandActive = rubberBandActive;
        redrawPipeline->blinkTimerRunning = port_.isTimerRunning(MainTimer::Blink) ? 1 : 0;
        redrawPipeline->pointer = PixelPoint{pointerX, pointerY};
    }
    rubberBandOverlay.rectangleDefined = rectangleDefined;
    rubberBandOverlay.start = rubberBandAnchor;
    rubberBandOverlay.corner = rubberBandCorner;
    pickContext.stepIndex = stepIndex;
    // Picking gets the address of the list, so inputs added later show without publishing again.
    // The plain values around it are copies and stay stale until the next call.
    pickContext.pickedInputs = &pickedInputs;
    pickContext.currentMacro = currentMacro;
    pickContext.host = this;
    creationContext.currentTool = type;
    creationContext.useChosenColour = useChosenColour;
    creationContext.chosenColour = chosenColour;
    creationContext.lastMouseX = lastMouseX;
    creationContext.lastMouseY = lastMouseY;
}

// Null without a pipeline.
Canvas* CanvasStateMachine::backCanvas() const {
    return redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr;
}

void CanvasStateMachine::checkpoint() {
    publishState();
    recordUndoStep();
}

// Publishing goes first because the creation context carries the tool, the chosen colour and the
// last mouse position.
elem* CanvasStateMachine::create(ConstructionRequest* request) {
    publishState();
    return createElement(request);
}

void CanvasStateMachine::redrawAll() {
    publishState();
    redrawConstruction(backCanvas(), nullptr);
}

void CanvasStateMachine::recomputeAndRedrawAll(bool refreshHover) {
    publishState();
    recomputeAndRedraw(backCanvas(), nullptr, refreshHover ? 1 : 0);
}

void CanvasStateMachine::recomputeMarkedAndRedrawAll() {
    publishState();
    recomputeMarkedAndRedraw(backCanvas(), 0);
}

std::int32_t CanvasStateMachine::cursor() const { return port_.cursor(); }
void CanvasStateMachine::setCursor(std::int32_t cursor) { port_.setCursor(cursor); }
void CanvasStateMachine::repaint() { port_.repaint(); }

HintFrame CanvasStateMachine::hintFrame() const {
    HintFrame f;
    f.clientWidth = port_.clientWidth();
    f.clientHeight = port_.clientHeight();
    f.verticalScrollBarWidth = port_.verticalScrollBarWidth();
    f.horizontalScrollBarHeight = port_.horizontalScrollBarHeight();
    f.statusBarHeight = port_.statusBarHeight();
    return f;
}

// Moves the pointers held by the machine from replaced elements to their counterparts. The lists
// shrink when an element has none, while single pointers and menu entries keep their place.
void CanvasStateMachine::remapElementPointers(const ElementPointerRemap& remap) {
    remap.remapDroppingMissing(pickedInputs);
    remap.remapDroppingMissing(creationContext.pointList);
    remap.remapDroppingMissing(macroInitialList);
    remap.remapDroppingMissing(macroFinalList);
    // A menu entry keeps its index, so a candidate without counterpart becomes null.
    for (elem*& c : candidates)
        if (c && !isIntersectionCandidate(c)) remap.remap(c);
    // A previewed crossing is a scratch record outside every list; picking carries its parents.
    for (elem** held : {&clickTarget_, &pointTarget_})
        if (*held && !isIntersectionCandidate(*held)) remap.remap(*held);
    if (activeMovementButton) remap.remap(activeMovementButton);
}

void CanvasStateMachine::elementDestroyed(elem* e) {
    if (!e) return;
    // Only addresses are compared: nothing held is read.
    ElementPtrList gone{e};
    // This walks the parts of e, so e must still be intact when the call comes; the parts count as
    // destroyed along with it.
    forEachPart(e, [&gone](elem* part) { gone.push_back(part); });
    const auto isGone = [&gone](const elem* p) { return p && std::find(gone.begin(), gone.end(), p) != gone.end(); };
    // These lists close up over removed entries. The candidates further down are set to null
    // instead, which keeps the index of every other entry.
    for (ElementPtrList* list : {&pickedInputs, &creationContext.pointList, &macroInitialList, &macroFinalList})
        list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
    for (elem** held : {&clickTarget_, &pointTarget_, &activeMovementButton})
        if (isGone(*held)) *held = nullptr;
    for (elem*& c : candidates)
        if (isGone(c)) c = nullptr;
    // The request outlives single clicks, so a parent left in it would dangle at the next
    // creation.
    if (constructionRequest) {
        for (elem** p : {&constructionRequest->parent1, &constructionRequest->parent2, &constructionRequest->parent3})
            if (isGone(*p)) *p = nullptr;
    }
}

// ---- Filters, blinking, inputs ----------------------------------------------------------------------

void CanvasStateMachine::updatePickMask() { maskFromPickFilter(pickClassMask, stepFilter); }

// Reads type, so a new tool must be stored before this is called.
void CanvasStateMachine::loadToolFilter() {
    stepFilter = toolPickFilter(type);
    updatePickMask();
}

// The timer starts before publishing because publishState asks the port whether it runs; the other
// way round the pipeline would keep the old answer.
void CanvasStateMachine::startBlinking() {
    port_.startTimer(MainTimer::Blink);
    publishState();
}

void CanvasStateMachine::stopBlinking() {
    port_.stopTimer(MainTimer::Blink);
    publishState();
}

// Appends without looking for duplicates and leaves stepIndex alone; advancing the step is up to
// the caller.
void CanvasStateMachine::recordInput(elem* e) {
    pickedInputs.push_back(e);
    startBlinking();
}

// ---- Tool selection --------------------------------------------------------------------------------

void CanvasStateMachine::setToolCursor() { port_.setCursor(toolCursor(type, isDocumentShown())); }

// A temporary text goes to the panel in brackets, as "[ text ]", and leaves currentPrompt as it
// was, so the lasting prompt can be told apart from it.
void CanvasStateMachine::setStatusPrompt(const std::string& text, bool temporary) {
    if (temporary) {
        port_.setStatusText("[ " + text + " ]");
        return;
    }
    currentPrompt = text;
    port_.setStatusText(text);
}

void CanvasStateMachine::showStepPrompt() {
    if (extensions.showStepPrompt) extensions.showStepPrompt(*this);
}

void CanvasStateMachine::showToolPrompt(std::int32_t code) {
    // A macro being applied starts by asking for its input 0. Without a current macro the tool's
    // table text is used.
    if (code == ToolMacroAplicar && currentMacro) {
        if (extensions.macroInputPrompt) extensions.macroInputPrompt(*this, 0);
        return;
    }
    const std::string& prompt = ToolPromptTexts[code];
    if (port_.statusText() != prompt) setStatusPrompt(prompt, false);
}

void CanvasStateMachine::updateViewerButtons(std::int32_t code) {
    switch (code) {
    case ToolSel: port_.pressButton(ViewerMoveButton); return;
    case ToolZoom: port_.pressButton(ViewerZoomButton); return;
    case ToolAnim: port_.pressButton(ViewerAnimationButton); return;
    default:
        // At most one button is released, the first found pressed: going from zoom to a drawing
        // tool releases the zoom button and returns.
        for (const char* name : {ViewerMoveButton, ViewerZoomButton, ViewerAnimationButton}) {
            if (port_.isButtonPressed(name)) {
                port_.releaseButton(name);
                return;
            }
        }
        return;
    }
}

void CanvasStateMachine::abandonConstruction() {
    Documento_zema* d = currentDocument;
    // Undo runs only if the construction created points by itself and the document has changed;
    // the redo tail is cut only after that undo succeeded.
    if (autoPointsCreated && d && d->changedSinceOpen) {
        // The checkpoint of the half-built construction goes, and with it the points it created.
        // Nobody would want the abandoned state back, so it does not stay behind as a redo step.
        if (undoOneStep() && d->history) truncateHistory(*d, d->history->current);
    }
    // Cleared even when nothing was undone, or the next tool change could take back an unrelated
    // step.
    autoPointsCreated = 0;
}

// Switches tools in a fixed order: leftovers of the old tool go first, then type changes, then
// buttons, cursor and prompt follow it, and the construction is dropped and reset last. An invalid
// code returns before anything changes.
void CanvasStateMachine::selectTool(std::int32_t code, std::string_view button) {
    if (!isValidToolCode(code)) return;
    // Kept because type is overwritten below, while the colour and button group rules depend on
    // the tool being left.
    const std::int32_t leaving = type;
    // The show/hide button tool collects its targets from the selection.
    if (code != ToolVerNoVerBot && currentDocument) setAllSelected(0);
    port_.hideCalculatorWindow();
    if (code != ToolAnim) port_.hideAnimationWindow();
    if (code != ToolMacroAplicar) currentMacro = nullptr;
    // A colour picked from the palette and not yet applied colours the next tool's elements only.
    useChosenColour = leaving == ToolColor && useChosenColour == 0 ? 1 : 0;
    // Must come before the new button is pressed, otherwise the release could undo that press when
    // both belong to the group.
    if (leaving >= ToolRedefPun) port_.releaseButtonGroupOf(EditGroupButton);
    // The initial and final lists survive a switch among the three macro tools, which work on them
    // together.
    if (code != ToolMacroAplicar && code != ToolMacroIniciales && code != ToolMacroFinales) {
        macroInitialList.clear();
        macroFinalList.clear();
    }
    if (code != ToolIteracion && extensions.clearIterationTable) extensions.clearIterationTable();
    type = static_cast<ToolCode>(code);
    if (!button.empty()) port_.pressButton(button);
    updateViewerButtons(code);
    port_.focusCanvas();
    setToolCursor();
    // Shows the tool's own prompt; resetConstruction may then replace it with the longer one that
    // includes the first step.
    showToolPrompt(code);
    rectangleDefined = 0;
    rubberBandActive = 0;
    // Goes before the reset, so that the redraw there shows the document without the abandoned
    // points.
    abandonConstruction();
    resetConstruction();
    updateUndoButtons();
}

void CanvasStateMachine::resetConstruction() {
    if (ConstructionRequest* r = constructionRequest) {
        r->parent1 = r->parent2 = r->parent3 = nullptr;
        r->x = r->y = r->x2 = r->y2 = 0.0;
        r->style = -1;
        r->mode = -1;
    }
    stepIndex = 0;
    pickedInputs.clear();
    creationContext.pointList.clear();
    if (type == ToolMacroAplicar && currentMacro) {
        // Each input of a macro says itself what may be picked for it.
        const std::int32_t first = currentMacro->inputClasses.empty() ? -1 : currentMacro->inputClasses.front();
        // A macro without inputs passes -1. Only the mask is written here; stepFilter keeps its
        // earlier cells.
        inputMaskForClass(first, pickClassMask);
    } else {
        loadToolFilter();
        showStepPrompt();
    }
    blinkPhase = 0;
    // Stopped before the redraw, which would otherwise be drawn with the blink timer still marked
    // as running.
    stopBlinking();
    hoverActiveFlag() = 0;
    severalCandidates = 0;
    redrawAll();
    port_.repaint();
    panning = 0;
    dragging = 0;
    clickTogglePending = 0;
    // The redraw above published panning and dragging with their old values, so the cleared ones
    // have to be published again.
    publishState();
}
