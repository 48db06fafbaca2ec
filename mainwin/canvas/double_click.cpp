// The double click (closing a polygon, opening the editors of calculations, functions, parameters
// and plotted points) and the candidate menu that chooses among several elements under the pointer.
#include <string>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

constexpr std::int32_t ModifyParameterMessage = 1095;  // "Modificar parámetro"
constexpr const char* MoveToolButton = "Sel";
constexpr const char* CalculatorButton = "B_N_calcular";
constexpr const char* FunctionButton = "B_N_funcion";

}  // namespace

// Joins a type word, one space and the element's name. The word comes from the first case that
// fits: axes grabbed on a tick, a plot whose parent1 is a function or calculation, then the table
// entry for the kind. A kind outside the valid range leaves the word empty, so the caption starts
// with the space. Null gives an empty string.
std::string elementCaption(const elem* e) {
    if (!e) return {};
    std::string type;
    if (e->kind == KindEjesCoordenadas && static_cast<const AxesElement*>(e)->tickPicked != 0) {
        type = unitWordText.text();
    } else if (e->kind == KindRepresentacionFuncion && e->parent1 &&
               (e->parent1->kind == KindFuncion || e->parent1->kind == KindCalculo)) {
        type = functionDisplayText(static_cast<const funcion*>(e->parent1));
    } else if (isValidKind(e->kind)) {
        type = KindTypeNameTexts[e->kind];
    }
    return type + ' ' + elementName(e);
}

// Clears the selection in every case, then acts by tool: the polygon tool closes its polygon, the
// move tool tries the editor of the first hit, and other tools only show the deselection.
void CanvasStateMachine::FormDblClick() {
    if (!isDocumentShown()) return;
    afterDoubleClick = 1;
    setAllSelected(0);
    // The first stepIndex that closes the polygon is 3. With 2 or less the double click falls
    // through to the plain redraw below, and the polygon tool stays active.
    if (type == ToolPoligono && stepIndex > 2) {
        stopBlinking();
        constructionRequest->kind = KindPoligono;
        // The vertices reach the commit through creationContext.pointList. It is emptied straight
        // afterwards so that the next construction does not start with these points.
        creationContext.pointList = pickedInputs;
        commitConstruction();
        creationContext.pointList.clear();
        selectTool(ToolSel, MoveToolButton);
        return;
    }
    if (type != ToolSel) {
        redrawAll();
        port_.repaint();
        return;
    }
    elem* h = hitList[0];
    // The null test must come first, because the other two read the element. When
    // editByDoubleClick returns true the event is dealt with and nothing is redrawn here.
    if (!h || isIntersectionCandidate(h) || !editByDoubleClick(h)) {
        // The deselection shows.
        redrawAll();
        port_.repaint();
    }
}

// Returns true when the kind has an editor, even if the element was lost on the way or the
// extension is not set; false tells the caller to redraw. The checkpoint comes before the editor,
// so undo goes back to the state before the edit.
bool CanvasStateMachine::editByDoubleClick(elem* h) {
    // The element is carried through the tool change and the checkpoint, which may replace the list.
    clickTarget_ = h;
    // Hands over the carried pointer and clears the member in one step, so clickTarget_ does not
    // outlive the call. After a checkpoint use this result and not h, which may belong to the
    // replaced list.
    const auto target = [this] {
        elem* e = clickTarget_;
        clickTarget_ = nullptr;
        return e;
    };
    switch (static_cast<ElementKind>(h->kind)) {
    case KindCalculo:
    case KindFuncion: {
        // Read now, because h may no longer be usable once the tool change has run.
        const bool calculation = h->kind == KindCalculo;
        selectTool(calculation ? ToolCalcular : ToolFuncion, calculation ? CalculatorButton : FunctionButton);
        checkpoint();
        elem* e = target();
        if (e && extensions.editFunctionInCalculator) extensions.editFunctionInCalculator(*this, e);
        return true;
    }
    case KindParametro: {
        setStatusPrompt(messageText(ModifyParameterMessage), false);
        checkpoint();
        elem* e = target();
        if (e && extensions.editParameter) extensions.editParameter(*this, e);
        // Runs whether or not an editor was opened, so this case ends in the move tool either way.
        selectTool(ToolSel, MoveToolButton);
        return true;
    }
    case KindPuntoRepresentado: {
        checkpoint();
        elem* e = target();
        if (e && extensions.openPointByCoordinates) extensions.openPointByCoordinates(*this, e);
        return true;
    }
    // Kinds without an editor are listed instead of being left to a default, so a compiler that
    // warns about unhandled enumerators points here when a kind is added.
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY: case KindCoordenadasPunto:
    case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia:
    case KindTexto: case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindConica5Puntos: case KindPendiente: case KindInterseccion:
    case KindEcuacionConica: case KindVerticePoligonoRegular: case KindCuadricula: case KindPuntoEnCuadricula:
    case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap: case KindProporcion:
    case KindVector: case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        break;
    }
    // The editor cases empty clickTarget_ through target(); this path has to do it itself.
    clickTarget_ = nullptr;
    return false;
}

// ---- The candidate menu --------------------------------------------------------------------------------

void CanvasStateMachine::showCandidateMenu(std::int32_t x, std::int32_t y) {
    // The hint would stay on the picture under the menu.
    wipeHoverHint();
    port_.repaint();
    candidates.clear();
    std::vector<std::string> captions;
    // Stops at hitCount, at the array's capacity or at the first null entry, whichever comes
    // first. Both lists grow together, so the index the menu returns fits candidates as well as
    // captions.
    for (std::int32_t j = 0; j < hitCount && j < MaxHits && hitList[static_cast<std::size_t>(j)]; ++j) {
        elem* e = hitList[static_cast<std::size_t>(j)];
        candidates.push_back(e);
        captions.push_back(elementCaption(e));
    }
    // The hits now live in candidates, so the hover and hit state is reset before the menu opens.
    // A negative answer leaves it reset; otherwise candidateChosen fills it again.
    severalCandidates = 0;
    hoverActiveFlag() = 0;
    hitList[0] = nullptr;
    setToolCursor();
    publishState();
    const std::int32_t chosen = port_.chooseCandidate(captions, x, y);
    if (chosen >= 0) candidateChosen(chosen);
}

// Makes the chosen element the only hit, then replays the press for a construction tool or toggles
// the selection for the move tool. An index outside the list is ignored.
void CanvasStateMachine::candidateChosen(std::int32_t index) {
    if (!isDocumentShown() || index < 0 || static_cast<std::size_t>(index) >= candidates.size()) return;
    elem* e = candidates[static_cast<std::size_t>(index)];
    if (!e) return;  // destroyed while the menu was open
    hitList[0] = e;
    // Loops over the hits stop at a null entry as well as at hitCount, so both are set to end the
    // list after one element.
    hitList[1] = nullptr;
    hitCount = 1;
    hoveredElement = e;
    hoverActiveFlag() = 1;
    severalCandidates = 0;
    if (type != ToolSel) {
        // The press again, now with the chosen element alone under the pointer.
        FormMouseDown(CanvasLeftButton, 0, lastMouseX, lastMouseY);
        return;
    }
    // Only this element is toggled; the rest of the selection stays. The label is synchronised
    // afterwards because it has to see the new state.
    e->selected = e->selected ? 0 : 1;
    syncLabelSelection(e);
    redrawAll();
    port_.repaint();
}
