// The canvas release: the end of a pan, of the zoom, of a drag and of the rubber band (which selects
// what meets its rectangle), and the click that toggles the selection of the pressed element.
#include <algorithm>
#include <cmath>

#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/constructions/element_meets_rectangle.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

// A rectangle narrower or lower than this (world units) is a slip of the hand, not a selection.
constexpr double MinimumRectangleSide = 2.0;
constexpr std::int32_t InternalVisibility = 100;

bool isShown(const elem* e) { return e->visible == 1 || (programOptions.showHidden && e->visible != InternalVisibility); }

}  // namespace

void syncLabelSelection(elem* e) {
    if (e && e->label && e->label->mode == 0) e->label->selected = e->selected;
}

void CanvasStateMachine::FormMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) {
    (void)button;
    pointerX = x;
    pointerY = y;
    if (!isDocumentShown()) {
        panning = dragging = rubberBandActive = clickTogglePending = 0;
        return;
    }
    if (panning) {
        port_.captureMouse(false);
        panning = 0;
    }
    if (type == ToolZoom) stepIndex = 0;
    if (rubberBandActive) {
        applyRubberBand(shift);
        rubberBandActive = 0;
        redrawAll();
        port_.repaint();
    }
    toggleOnRelease(shift);
    setToolCursor();
    dragRedirected = 0;
    clickTogglePending = 0;
    dragging = 0;
    publishState();
    // Redrawn before the pick, since a redraw takes the hover hint away: a second click without
    // moving must still find the element under the pointer.
    if (type == ToolSel) redrawAll();
    updateHoverPick();
    port_.repaint();
    publishState();
}

void CanvasStateMachine::applyRubberBand(std::int32_t shift) {
    const Point a = rubberBandAnchor;
    const Point c = rubberBandCorner;
    if (std::fabs(c.x - a.x) < MinimumRectangleSide || std::fabs(a.y - c.y) < MinimumRectangleSide) {
        rectangleDefined = 0;
        return;
    }
    rectangleDefined = 1;
    // Left and top in the anchor, right and bottom in the corner.
    rubberBandAnchor = {std::min(a.x, c.x), std::max(a.y, c.y)};
    rubberBandCorner = {std::max(a.x, c.x), std::min(a.y, c.y)};
    if (shift & ShiftStateCtrl) return;
    const Point bottomRight = rubberBandCorner;
    const Point topLeft = rubberBandAnchor;
    for (elem* s = currentDocument->firstElement; s; s = s->nextElement) {
        // Marked elements are the selection kept with Shift at the press.
        if (s->mark || !s->defined || s->visible == InternalVisibility || !isShown(s)) continue;
        s->selected = elementMeetsRectangle(s, bottomRight, topLeft) ? 1 : 0;
        syncLabelSelection(s);
        if (classOfKind(s->kind) == ClassNombre && s->mode == 0) syncLabelSelection(s->parent1);
    }
}

void CanvasStateMachine::toggleOnRelease(std::int32_t shift) {
    if (!hoverActiveFlag() || !(clickTogglePending || (shift & ShiftStateShift))) return;
    elem* h = hitList[0];
    if (!h || isIntersectionCandidate(h)) return;
    // A click on a button's face presses the button; it does not select it.
    if (classOfKind(h->kind) == ClassBoton && h->mode != 0) return;
    h->selected = h->selected ? 0 : 1;
    syncLabelSelection(h);
}
