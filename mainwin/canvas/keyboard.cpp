// The keys the canvas handles itself: Escape, + and - (sampling of loci, depth of iterations), Ctrl
// (the hover pick rests), the arrows (nudging the selection) and the deletion of the selection. A run
// of + / - or of arrow keys, auto-repeat included, is one undo step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/selection_nudge.h"
#include "render/redraw.h"

namespace {

constexpr std::int32_t EscapeKey = 27;
constexpr std::int32_t CtrlKey = 17;
constexpr std::int32_t FirstArrowKey = 37;  // left, up, right, down
constexpr std::int32_t LastArrowKey = 40;
constexpr std::int32_t SampleStep = 5;
constexpr const char* MoveToolButton = "Sel";
// An iteration beyond about this many source copies cannot be drawn (nor held in memory): the
// depth a held '+' reaches stops where the depth taken from a number is clamped.
constexpr std::int32_t IterationCopyBudget = 50000;

bool anySelected() {
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
        if (e->selected) return true;
    return false;
}

std::int32_t deepestIterationLevel(const IterationElement* it) {
    const std::int32_t sources = std::max(1, it->sourceCount);
    const std::int32_t sets = it->imageSetCount;
    if (sets <= 1) return IterationCopyBudget / sources;
    return std::max(1, static_cast<std::int32_t>(std::log(static_cast<double>(IterationCopyBudget / sources)) /
                                                 std::log(static_cast<double>(sets))));
}

}  // namespace

void CanvasStateMachine::FormKeyPress(std::int32_t key) {
    if (key == EscapeKey) {
        selectTool(ToolSel, MoveToolButton);
        if (isDocumentShown()) {
            publishState();
            updateHoverPick();
        }
        port_.repaint();
        return;
    }
    if ((key == '+' || key == '-') && type == ToolSel && isDocumentShown() && anySelected()) {
        if (!plusMinusRun) {
            checkpoint();
            plusMinusRun = 1;
        }
        changeSampling(key == '+');
    }
}

void CanvasStateMachine::changeSampling(bool more) {
    Documento_zema* d = currentDocument;
    std::vector<elem*> resampled;
    for (elem* e = d->firstElement; e; e = e->nextElement) {
        if (!e->selected || classOfKind(e->kind) != ClassLugarGeometrico) continue;
        if (e->kind != KindLugarGeometrico && e->kind != KindRepresentacionFuncion) continue;
        // A curve driven by a grid point follows the grid, not a sample count.
        if (e->parent2 && e->parent2->kind == KindPuntoEnCuadricula) continue;
        auto* curve = static_cast<CurveElement*>(e);
        setSampleCount(curve, curve->sampleCount + (more ? SampleStep : -SampleStep));
        d->modified = 1;
        resampled.push_back(e);
    }
    if (!resampled.empty()) {
        // Drawn without the selection highlight, which would hide the new sampling.
        for (elem* e : resampled) e->selected = 0;
        recomputeAndRedrawAll(false);
        port_.repaint();
        for (elem* e : resampled) e->selected = 1;
    }
    bool deeper = false;
    for (elem* e = d->firstElement; e; e = e->nextElement) {
        if (!e->selected || e->kind != KindIteracion) continue;
        auto* it = static_cast<IterationElement*>(e);
        if (it->depthFromNumber) continue;
        const std::int32_t depth = more ? std::min(it->depth + 1, deepestIterationLevel(it)) : std::max(1, it->depth - 1);
        if (depth == it->depth) continue;
        it->depth = depth;
        d->modified = 1;
        deeper = true;
    }
    if (deeper) {
        recomputeAndRedrawAll(false);
        port_.repaint();
    }
}

void CanvasStateMachine::FormKeyDown(std::int32_t key, std::int32_t shift) {
    if (!isDocumentShown()) return;
    if (key == CtrlKey) {
        // While Ctrl is held the hover pick rests: the hint goes now.
        if (hoverActiveFlag() || severalCandidates) {
            redrawAll();
            port_.repaint();
            setToolCursor();
        }
        hoverActiveFlag() = 0;
        severalCandidates = 0;
        return;
    }
    if (key >= FirstArrowKey && key <= LastArrowKey && type == ToolSel && !dragging && anySelected()) {
        if (!arrowKeyRun) {
            checkpoint();
            arrowKeyRun = 1;
        }
        publishState();
        nudgeSelectionByKey(key, shift);
        currentDocument->modified = 1;
        recomputeAndRedrawAll(true);
        port_.repaint();
    }
}

void CanvasStateMachine::FormKeyUp(std::int32_t key, std::int32_t shift) {
    (void)key;
    (void)shift;
    arrowKeyRun = 0;
    if (!plusMinusRun) return;
    plusMinusRun = 0;
    if (!isDocumentShown()) return;
    redrawAll();
    updateHoverPick();
    port_.repaint();
}

void CanvasStateMachine::deleteSelection() {
    if (!isDocumentShown() || type != ToolSel || dragging || !anySelected()) return;
    checkpoint();
    deleteSelected();
    currentDocument->modified = 1;
    rectangleDefined = 0;
    rubberBandActive = 0;
    // Nothing deleted may stay under the pointer until the pick runs again.
    hoveredElement = nullptr;
    hitList[0] = nullptr;
    hitCount = 0;
    recomputeAndRedrawAll(true);
    port_.repaint();
}
