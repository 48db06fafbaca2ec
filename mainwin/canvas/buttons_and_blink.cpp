// Show/hide and movement buttons pressed on the canvas, the movement button's release, and the
// blink of the inputs picked for the pending construction.
#include "mainwin/canvas/buttons_and_blink.h"

#include <algorithm>

#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/geometry/point_on_element.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// The entries that really exist: a record from a file may claim more than it holds.
std::size_t usableTargets(const boton* b) {
    const std::size_t claimed = b->targetCount > 0 ? static_cast<std::size_t>(b->targetCount) : 0;
    return std::min({claimed, b->targets.size(), b->targetFlags.size()});
}

void applyShowHide(boton* b, std::int32_t state) {
    const std::size_t n = usableTargets(b);
    for (std::size_t i = 0; i < n; ++i) {
        elem* t = b->targets[i];
        if (!t) continue;
        const std::int32_t flag = b->targetFlags[i] ? VisibilityShown : VisibilityHidden;
        t->visible = state != 0 ? flag : (flag == VisibilityShown ? VisibilityHidden : VisibilityShown);
    }
}

// Moves `moved` so that it lands on `target`.
void moveOntoTarget(elem* moved, const elem* target) {
    switch (static_cast<ElementKind>(moved->kind)) {
    case KindPuntoLibre:
        moved->x = target->x;
        moved->y = target->y;
        return;
    case KindPuntoEnElemento: {
        if (!moved->parent1) return;
        double distance = 0.0;
        moved->y2 = projectOntoParent(moved, distance, target->x, target->y);
        return;
    }
    case KindPuntoInterseccion: case KindPuntoSimetriaCentral: case KindPuntoMedio: case KindRectaPorPunto:
    case KindRectaPor2Puntos: case KindSemirectaPor1Punto: case KindSemirectaPor2Puntos: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindSegmento: case KindPoligono:
    case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto:
    case KindCircunferenciaRadioCentro: case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico:
    case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico:
    case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma: {
        // A constructed point follows its free ancestors, all shifted by the same displacement.
        if (!moved->defined || !currentDocument) return;
        const double dx = target->x - moved->x;
        const double dy = target->y - moved->y;
        clearAncestorMarks();
        markMovingAncestors(moved);
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
            if (!e->serial || e->kind != KindPuntoLibre) continue;
            e->x += dx;
            e->y += dy;
        }
        clearAncestorMarks();
        return;
    }
    }
}

void applyMovement(boton* b, std::int32_t state) {
    if (state != 0) return;
    const std::size_t n = std::min(b->targetCount > 0 ? static_cast<std::size_t>(b->targetCount) : std::size_t{0},
                                   b->targets.size());
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        elem* moved = b->targets[i];
        const elem* target = b->targets[i + 1];
        // An undefined target has no position to go to.
        if (!moved || !target || !target->defined) continue;
        moveOntoTarget(moved, target);
    }
}

}  // namespace

void applyButtonTargets(boton* button, std::int32_t state) {
    if (!button) return;
    if (button->kind == KindBotonOcultarVer) applyShowHide(button, state);
    else if (button->kind == KindBotonMovimiento) applyMovement(button, state);
}

std::int32_t indexOfValue(std::int32_t v, const std::int32_t* values, std::int32_t n) {
    if (v == -1 || !values) return -1;
    for (std::int32_t i = 0; i < n; ++i)
        if (values[i] == v) return i;
    return -1;
}

// ---- The machine's part: timers and redraw ----------------------------------------------------------

void CanvasStateMachine::pressButtonElement(boton* button, std::int32_t state) {
    if (!button) return;
    if (button->kind == KindBotonMovimiento) {
        activeMovementButton = button;
        port_.startTimer(MainTimer::MovementRelease);
    }
    applyButtonTargets(button, state);
}

void CanvasStateMachine::releaseMovementButton() {
    port_.stopTimer(MainTimer::MovementRelease);
    if (!activeMovementButton) return;
    activeMovementButton->aux = 1;
    activeMovementButton = nullptr;
    redrawAll();
    port_.repaint();
    updateHoverPick();
}

namespace {

// The look of a picked input in the blink's on phase.
int blinkStyle(const elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    if (c == ClassPunto) return 3;
    if (e->kind == KindLugarGeometrico && e->parent1 && e->parent1->colourDriver) return -1;
    if (c == ClassBitmap) return -2;
    return e->style;
}

}  // namespace

void CanvasStateMachine::blinkTick() {
    blinkPhase = blinkPhase ? 0 : 1;
    // The hint would be drawn over: it goes, with the pixels it covered put back.
    wipeHoverHint();
    Canvas* canvas = backCanvas();
    if (canvas && currentDocument) {
        const Colour selection = static_cast<Colour>(currentDocument->selectionColour) & 0xFFFFFF;
        const Colour background = static_cast<Colour>(currentDocument->backgroundColour) & 0xFFFFFF;
        for (elem* e : pickedInputs) {
            // An input that lost its definition meanwhile has nothing to draw.
            if (!e || !e->defined) continue;
            const int onStyle = blinkStyle(e);
            if (blinkPhase) {
                drawElement(*canvas, e, selection, onStyle);
                continue;
            }
            // The highlight may be larger than the element's own look (a point's ring around its
            // dot): it is wiped first, or its rim would stay lit and nothing would seem to blink.
            if (onStyle != e->style) drawElement(*canvas, e, background, onStyle);
            drawElement(*canvas, e, drawingColour(e), e->style);
        }
    }
    if (port_.isActiveWindow()) {
        publishState();
        updateHoverPick();
    }
    port_.repaint();
}
