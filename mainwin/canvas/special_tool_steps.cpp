// The click steps of redefinition, traces, animation, tables, macros, texts, buttons, bitmaps,
// iteration rows and parametric colours; the dispatch of every special tool; and what selecting a
// few of them does beyond `selectTool`. Windows are reached through the machine's port.
#include <algorithm>

#include "document/undo_redo.h"
#include "engine/constructions/compound_constructions.h"
#include "engine/constructions/create_element.h"
#include "engine/constructions/iteration.h"
#include "engine/constructions/macros.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/special_tool_steps.h"
#include "mainwin/canvas/step_helpers.h"

using namespace steps;

namespace {

constexpr const char* SelButton = "Sel";
constexpr std::int32_t MessageInvalidRedefinition = 1090;
constexpr std::int32_t MessageNotFinalElement = 1009;
constexpr std::int32_t MessageInvalidMovePairs = 1132;
constexpr std::int32_t MessageBitmapUnreadable = 1113;

void redrawAndPaint(CanvasStateMachine& m) {
    m.redrawAll();
    m.port().repaint();
}

void toggleIn(ElementPtrList& list, elem* e) {
    const auto at = std::find(list.begin(), list.end(), e);
    if (at == list.end()) list.push_back(e);
    else list.erase(at);
}

}  // namespace

void runSpecialToolStep(CanvasStateMachine& m, Point p) {
    switch (m.type) {
    case ToolCompPar:
    case ToolCompPer:
    case ToolCompPert:
    case ToolCompEq:
    case ToolComp3pa: stepCheck(m, p); return;
    case ToolPuntoDesp: stepDisplacedPoint(m); return;
    case ToolPuncoord: stepPointWithCoordinates(m); return;
    case ToolRepPun: stepPlotPoints(m); return;
    case ToolLongDist: stepLengthOrDistance(m, p); return;
    case ToolMideAngulo: stepAngleMeasure(m, p); return;
    case ToolArea: stepArea(m, p); return;
    case ToolPendiente: stepSlope(m, p); return;
    case ToolProporcion: stepProportion(m, p); return;
    case ToolEcoord: stepEquationOrCoordinates(m, p); return;
    case ToolCuadricula: stepGrid(m); return;
    case ToolCalcular:
    case ToolParametro:
    case ToolFuncion: stepCalculatorOperand(m); return;
    case ToolRepFun: stepFunctionGraph(m); return;
    case ToolRedefPun: stepBindPoint(m, p); return;
    case ToolTraza: stepTrace(m); return;
    case ToolAnim: stepAnimation(m); return;
    case ToolTabla: stepTable(m, p); return;
    case ToolMacroAplicar: stepApplyMacro(m, p); return;
    case ToolMacroIniciales:
    case ToolMacroFinales: stepMacroElements(m); return;
    case ToolTexto: stepText(m, p); return;
    case ToolVerNoVerBot: stepShowHideButton(m, p); return;
    case ToolMovBot: stepMovementButton(m, p); return;
    case ToolInBitmap: stepBitmap(m, p); return;
    case ToolIteracion: stepIterationRows(m); return;
    case ToolColorPar:
    case ToolColorRellenoPar: stepParametricColour(m); return;
    // The geometric tools have their steps in the machine itself; the attribute tools act through
    // `applyEditToolToElement` before this.
    case ToolSel: case ToolPunto: case ToolRecta: case ToolRayo: case ToolConica5p: case ToolCircunf:
    case ToolCirc2pr: case ToolRectaPara: case ToolRectaPerp: case ToolSegmento: case ToolPoligono:
    case ToolPolireg: case ToolVector: case ToolVectorSuma: case ToolArco3p: case ToolPuntoMedio:
    case ToolBisectriz: case ToolMediatriz: case ToolPuntoInter: case ToolLugarG: case ToolPuntoSim:
    case ToolSimAx: case ToolTraslac: case ToolGiro: case ToolHomotec: case ToolInversion: case ToolEjes:
    case ToolZoom: case ToolAngulo: case ToolVerNoVer: case ToolEditElem: case ToolElimElem: case ToolFont:
    case ToolColor: case ToolColorRelleno: case ToolFormaPunto1: case ToolFormaPunto4: case ToolFormaPunto2:
    case ToolFormaPunto3: case ToolFormaLinea1: case ToolFormaLinea3: case ToolFormaLinea4: case ToolFormaLinea2:
    case ToolFormaAngulo1: case ToolFormaAngulo2: case ToolFormaAngulo3: return;
    }
}

// Tool 46: a point Q, then where it goes: onto an element (bound to it), onto a point (that point
// takes Q's place for Q's dependents) or onto empty canvas (Q becomes free there).
void stepBindPoint(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    if (m.stepIndex == 0) {
        if (!isPoint(h)) return;
        m.checkpoint();
        h = hovered();
        if (!h) return;
        m.pickedInputs.assign(1, h);
        m.startBlinking();
        m.stepIndex = 1;
        m.stepFilter = toolPickFilter(ToolPunto);
        m.stepFilter[ClassPunto] = 1;
        m.updatePickMask();
        return;
    }
    elem* q = m.pickedInputs.empty() ? nullptr : m.pickedInputs.front();
    if (!q) {
        m.afterConstruction();
        return;
    }
    if (!h) {
        q->kind = KindPuntoLibre;
        q->parent1 = q->parent2 = q->parent3 = nullptr;
        q->x = p.x;
        q->y = p.y;
        m.afterConstruction();
        return;
    }
    clearDependencyMarks();
    markDependents(q);
    bool dependsOnQ = h->mark != 0;
    if (h->kind == KindInterseccion) {
        dependsOnQ = (h->parent1 && h->parent1->mark) || (h->parent2 && h->parent2->mark);
        if (!dependsOnQ) {
            h = m.createPointAtClick(h, m.lastMouseX, m.lastMouseY, false, false);
            if (!h) return;
            h->mark = 0;
        }
    }
    if (dependsOnQ) {
        m.port().showMessage(MessageInvalidRedefinition, PortMessageIcon::Warning);
        return;
    }
    if (isPoint(h)) redefineElement(h, q);
    else bindPointToElement(h, q, 1, p.x, p.y);
    m.afterConstruction();
}

// Tool 47: a click adds the element to the traced ones or takes it out; the checkpoint was taken
// when the tool was chosen.
void stepTrace(CanvasStateMachine& m) {
    elem* h = hovered();
    Documento_zema* d = currentDocument;
    if (!h || !d) return;
    m.stopBlinking();
    std::vector<elem*>& traced = d->tracedElements;
    const auto at = std::find(traced.begin(), traced.end(), h);
    if (at != traced.end()) traced.erase(at);
    else if (static_cast<std::int32_t>(traced.size()) < MaxTracedElements) traced.push_back(h);
    redrawAndPaint(m);
    m.pickedInputs.assign(traced.begin(), traced.end());
    if (!traced.empty()) m.startBlinking();
}

// Tool 48: a click adds a movable element to the animation table or takes it out.
void stepAnimation(CanvasStateMachine& m) {
    elem* h = hovered();
    Documento_zema* d = currentDocument;
    if (!h || !d || !isAnimatable(h)) return;
    if (indexInAnimationList(h, d->animations) >= 0) removeFromAnimationList(h, d->animations);
    else if (animationListLength(d->animations) < MaxAnimations) addToAnimationList(h, d->animations);
    m.port().animationEntryToggled(h);
    redrawAndPaint(m);
}

// Tool 50: a changed table takes a new row; otherwise values become columns and a click on empty
// canvas places the new table.
void stepTable(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    if (h && h->kind == KindTabla) {
        auto* table = static_cast<TableElement*>(h);
        if (m.stepIndex != 0 || table->rowCount >= TableRows || !hasTableRowChanged(table)) return;
        m.checkpoint();
        table = static_cast<TableElement*>(hovered());
        if (!table) return;
        storeTableRow(table, table->rowCount);
        ++table->rowCount;
        m.recomputeAndRedrawAll(false);
        m.port().repaint();
        return;
    }
    if (h) {
        if (m.stepIndex == 0) {
            m.stepFilter[ClassTabla] = 0;
            m.updatePickMask();
        }
        m.recordInput(h);
        ++m.stepIndex;
        return;
    }
    if (m.stepIndex == 0) return;
    m.stopBlinking();
    request().x2 = p.x;
    request().y2 = p.y;
    request().kind = KindTabla;
    creationContext.pointList = m.pickedInputs;
    m.commitConstruction();
    creationContext.pointList.clear();
}

// Tool 51: the macro's inputs in turn, each of its own class (a point input may be made by the
// click); the last one applies the macro.
void stepApplyMacro(CanvasStateMachine& m, Point p) {
    const macro* mac = m.currentMacro;
    if (!mac || mac->inputClasses.empty()) return;
    // The classes listed bound the inputs, whatever count a damaged macro claims.
    const auto listed = static_cast<std::int32_t>(mac->inputClasses.size());
    const std::int32_t inputs = mac->inputCount > 0 ? std::min(mac->inputCount, listed) : listed;
    if (m.stepIndex < 0 || m.stepIndex >= inputs) m.stepIndex = 0;
    const std::int32_t c = mac->inputClasses[static_cast<std::size_t>(m.stepIndex)];
    elem* h = hovered();
    if (c == ClassPunto && !isPoint(h)) h = m.createPointAtClick(h, m.lastMouseX, m.lastMouseY, true, true);
    if (!h || classOf(h) != c) return;
    m.pickedInputs.resize(static_cast<std::size_t>(m.stepIndex));
    m.pickedInputs.push_back(h);
    if (m.stepIndex == 0) m.startBlinking();
    ++m.stepIndex;
    if (m.stepIndex == inputs) {
        m.stopBlinking();
        inputMaskForClass(mac->inputClasses.front(), pickClassMask);
        m.stepIndex = 0;
        if (!m.autoPointsCreated) m.checkpoint();
        mac = m.currentMacro;  // a checkpoint keeps the macro table
        ElementPtrList picked = m.pickedInputs;
        if (mac && mac->version != MacroVersionPlainInputs) addDefiningPoints(picked);
        if (mac) applyMacro(*mac, picked, p);
        m.pickedInputs.clear();
        m.autoPointsCreated = 0;
        m.recomputeAndRedrawAll(true);
        m.port().repaint();
    } else {
        inputMaskForClass(mac->inputClasses[static_cast<std::size_t>(m.stepIndex)], pickClassMask);
    }
    if (m.extensions.macroInputPrompt) m.extensions.macroInputPrompt(m, m.stepIndex);
}

// Tools 52, 53: the initial and final elements of a new macro; a final one must depend on the
// initial ones (the macro manager marked those).
void stepMacroElements(CanvasStateMachine& m) {
    elem* h = hovered();
    if (!h) return;
    if (m.type == ToolMacroFinales && !h->mark) {
        wipeHoverHint();
        m.port().repaint();
        m.port().showMessage(MessageNotFinalElement, PortMessageIcon::Warning);
        return;
    }
    toggleIn(m.pickedInputs, h);
    selectOnly(m.pickedInputs);
    redrawAndPaint(m);
}

// Tool 54: the text editor opens where the press was; a text with something in it is made. The
// tool ends either way.
void stepText(CanvasStateMachine& m, Point p) {
    request().x = p.x;
    request().y = p.y;
    m.port().openTextEditor(m.lastMouseX, m.lastMouseY, [&m, p](const std::vector<std::string>& lines) {
        if (!hasNonBlankLine(lines)) return;
        m.checkpoint();
        request().x = p.x;
        request().y = p.y;
        request().kind = KindTexto;
        m.create(constructionRequest);
    });
    m.recomputeAndRedrawAll(false);
    m.port().repaint();
    m.selectTool(ToolSel, SelButton);
}

// Tool 56: clicks choose the targets (the selection); a click on empty canvas places the button.
void stepShowHideButton(CanvasStateMachine& m, Point p) {
    if (elem* h = hovered()) {
        h->selected = h->selected ? 0 : 1;
    } else if (currentDocument) {
        ElementPtrList targets;
        if (collectSelected(currentDocument->firstElement, targets) > 0) {
            creationContext.pointList = targets;
            request().x2 = p.x;
            request().y2 = p.y;
            request().kind = KindBotonOcultarVer;
            m.commitConstruction();
            creationContext.pointList.clear();
            setAllSelected(0);
        }
    }
    redrawAndPaint(m);
}

// Tool 57: pairs (the point that moves, its target); a click on empty canvas places the button.
void stepMovementButton(CanvasStateMachine& m, Point p) {
    if (elem* h = hovered()) {
        m.recordInput(h);
    } else if (validateMovePairs(m.pickedInputs)) {
        creationContext.pointList = m.pickedInputs;
        request().x2 = p.x;
        request().y2 = p.y;
        request().kind = KindBotonMovimiento;
        m.commitConstruction();
        creationContext.pointList.clear();
    } else {
        if (m.pickedInputs.size() > 1) m.port().showMessage(MessageInvalidMovePairs, PortMessageIcon::Warning);
        m.afterConstruction();
    }
    redrawAndPaint(m);
}

// Tool 58: a bitmap file, anchored to the point, segment or vector clicked or put at the click.
// The picture is emptied first, so that a cancelled or failed choice never inserts an old one.
void stepBitmap(CanvasStateMachine& m, Point p) {
    std::vector<std::uint8_t>& picture = creationContext.pastedImage;
    picture.clear();
    const std::int32_t loaded = m.port().loadBitmapFile(picture);
    if (loaded < 0) {
        picture.clear();
        m.port().showMessage(MessageBitmapUnreadable, PortMessageIcon::Warning);
    }
    if (loaded <= 0 || picture.empty()) return;
    elem* h = hovered();
    const std::int32_t c = classOf(h);
    if (c == ClassPunto || c == ClassSegmento || c == ClassVector) {
        request().parent1 = h;
    } else {
        request().x = p.x;
        request().y = p.y;
    }
    request().kind = KindBitmap;
    m.commitConstruction();
}

// Tool 59: the element that gives the number of iterations, or the members of the row being picked.
void stepIterationRows(CanvasStateMachine& m) {
    elem* h = hovered();
    if (iterationCountPicking) {
        if (h) {
            creationContext.iterationCountElement = h;
            openIterationTool(m);
        } else if (m.port().openIterationCountWindow() == 1) {
            openIterationTool(m);
        }
        return;
    }
    std::vector<ElementPtrList>& rows = creationContext.iterationRows;
    if (!h || iterationRow < 0 || static_cast<std::size_t>(iterationRow) >= rows.size()) return;
    ElementPtrList& row = rows[static_cast<std::size_t>(iterationRow)];
    toggleIn(row, h);
    m.pickedInputs = row;
    selectOnly(row);
    redrawAndPaint(m);
}

void paso1colorpar(CanvasStateMachine& m) {
    m.checkpoint();
    elem* e = request().parent1;  // carried over the checkpoint
    if (!e) return;
    m.pickedInputs.assign(1, e);
    m.startBlinking();
    m.stepFilter.fill(0);
    setPickFilterCells(m.stepFilter, {ClassNumero, ClassCoordenadas}, 1);
    m.updatePickMask();
    m.stepIndex = 1;
}

// Tools 66, 67: the element, then the number whose value gives its colour (or fill) and the mode.
void stepParametricColour(CanvasStateMachine& m) {
    elem* h = hovered();
    if (!h) return;
    ConstructionRequest& r = request();
    if (m.stepIndex == 0) {
        r.parent1 = h;
        paso1colorpar(m);
        return;
    }
    r.parent2 = h;
    std::int32_t mode = 0;
    if (m.port().openParametricColourWindow(mode) == 1 && r.parent1 && r.parent2 && currentDocument) {
        currentDocument->modified = 1;
        r.parent1->colourDriver = r.parent2;
        r.parent1->colourMode = m.type == ToolColorRellenoPar ? -mode : mode;
    }
    m.afterConstruction();
}

// ---- Tool selection with more than selectTool ------------------------------------------------------

void selectTraceTool(CanvasStateMachine& m, const char* button) {
    m.selectTool(ToolTraza, button);
    if (!currentDocument) return;
    m.checkpoint();
    m.pickedInputs.assign(currentDocument->tracedElements.begin(), currentDocument->tracedElements.end());
    m.startBlinking();
}

void selectAnimationTool(CanvasStateMachine& m, const char* button) {
    m.selectTool(ToolAnim, button);
    if (Documento_zema* d = currentDocument) {
        std::vector<elem*> gone;
        for (const AnimationEntry& entry : d->animations)
            if (entry.element && !isAnimatable(entry.element)) gone.push_back(entry.element);
        for (elem* e : gone) removeFromAnimationList(e, d->animations);
    }
    m.port().showAnimationWindow();
}

void selectCalculatorTool(CanvasStateMachine& m, std::int32_t code, const char* button) {
    m.selectTool(code, button);
    m.port().showCalculator(nullptr);
}

void openIterationTool(CanvasStateMachine& m) {
    m.selectTool(ToolIteracion, "B_iteracion");
    if (m.port().openIterationWindow() == 2) m.selectTool(ToolSel, SelButton);
}

void openMacroTool(CanvasStateMachine& m) {
    m.port().hideAnimationWindow();
    m.port().hideCalculatorWindow();
    if (m.type != ToolMacroIniciales && m.type != ToolMacroFinales) {
        m.type = ToolMacroAplicar;
        m.port().releaseButtonGroupOf("B_vernover");
        m.resetConstruction();
    }
    m.setStatusPrompt(ToolPromptTexts[ToolMacroAplicar], false);
    m.port().pressButton("B_MacCon");
    if (m.port().openMacroManager() == 2) m.selectTool(ToolSel, SelButton);
}

void openPointByCoordinates(CanvasStateMachine& m, elem* plottedPoint) {
    m.redrawAll();
    m.port().repaint();
    m.port().hideCalculatorWindow();
    m.setStatusPrompt(ToolPromptTexts[ToolRepPun], false);
    m.port().pressButton("B_hejes_1");
    m.port().openPointByCoordinates(plottedPoint);
    m.selectTool(ToolSel, SelButton);
}

void selectPlotPointsTool(CanvasStateMachine& m, const char* button) {
    elem* axes = nullptr;
    if (findOrCreateAxes(axes, 0) >= 2) {
        m.selectTool(ToolRepPun, button);
        return;
    }
    if (constructionRequest) constructionRequest->parent1 = nullptr;
    openPointByCoordinates(m, nullptr);
}

void installSpecialToolSteps(CanvasExtensions& extensions) {
    extensions.specialToolClickStep = [](CanvasStateMachine& m, Point p) { runSpecialToolStep(m, p); };
    extensions.clearIterationTable = [] { clearIterationTable(); };
    extensions.editElementDialog = [](CanvasStateMachine& m) {
        if (hitList[0]) m.port().openElementEditor(hitList[0]);
        // The press that opened the editor starts no drag and toggles nothing once it is closed.
        m.dragging = 0;
        m.clickTogglePending = 0;
        m.recomputeAndRedrawAll(true);
        m.port().repaint();
    };
    extensions.editFunctionInCalculator = [](CanvasStateMachine& m, elem* e) { m.port().showCalculator(e); };
    extensions.editParameter = [](CanvasStateMachine& m, elem* parameter) {
        m.port().openParameterEditor(parameter);
        m.recomputeAndRedrawAll(true);
        m.port().repaint();
    };
    extensions.openPointByCoordinates = [](CanvasStateMachine& m, elem* point) { openPointByCoordinates(m, point); };
}
