// The click steps of the checks, the measurements, the points given by numbers, the equations and
// the calculator's operands. A measurement's request carries where its value text goes (`x2`, `y2`
// = the click) and, for one measured element, the text's place on it (`y`, by projection).
#include <algorithm>
#include <string>

#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/point_on_element.h"
#include "engine/recompute/intersection_points.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/special_tool_steps.h"
#include "mainwin/canvas/step_helpers.h"

using namespace steps;

namespace {

void textAt(Point p) {
    request().x2 = p.x;
    request().y2 = p.y;
}

// A check or a proportion is left under the pointer: its result text follows the button.
void commitAndDrag(CanvasStateMachine& m) {
    elem* made = m.commitConstruction();
    m.selectTool(ToolSel, "Sel");
    if (!made) return;
    hitList[0] = made;
    hitList[1] = nullptr;
    m.beginDrag();
}

// The axes a point with coordinates, an equation or a graph is read in: found or made when the
// document has exactly one (or none), else null and the user picks them.
elem* onlyAxes() {
    elem* axes = nullptr;
    return findOrCreateAxes(axes, 1) == 1 ? axes : nullptr;
}

}  // namespace

// Tools 26..30: two elements (parallel, perpendicular), a point and a carrier (membership) or three
// points (equidistance, alignment); the tool then ends with the result text being dragged.
void stepCheck(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    if (!h) return;
    const bool threePoints = m.type == ToolCompEq || m.type == ToolComp3pa;
    if (m.type == ToolCompPert && m.stepIndex == 0) {
        if (!isPoint(h)) return;
        setParent(1, h);
        m.recordInput(h);
        m.stepIndex = 1;
        m.stepFilter[ClassPunto] = 0;
        setPickFilterCells(m.stepFilter, {1, 2, 3, 4, 5, 6, 13, 18, 23}, 1);
        m.updatePickMask();
        return;
    }
    const std::int32_t needed = threePoints ? 3 : 2;
    if (threePoints && !isPoint(h)) return;
    setParent(m.stepIndex + 1, h);
    ++m.stepIndex;
    if (m.stepIndex < needed) {
        m.recordInput(h);
        return;
    }
    m.stopBlinking();
    textAt(p);
    // Tools 26..30 make the checks 50, 51, 52, 53 and 54 in that order.
    request().kind = KindComprobadorParalelismo + (m.type - ToolCompPar);
    commitAndDrag(m);
}

// Tool 31: a point, the carrier or direction, the distance. Made only where the displacement is
// defined by construction (a point on its circle, the first point of its line).
void stepDisplacedPoint(CanvasStateMachine& m) {
    elem* h = hovered();
    if (!h) return;
    setParent(m.stepIndex + 1, h);
    m.recordInput(h);
    ++m.stepIndex;
    if (m.stepIndex == 1) {
        setPickFilterCells(m.stepFilter, {1, 2, 5, 13, 23}, 1);
        m.updatePickMask();
        return;
    }
    if (m.stepIndex == 2) {
        setPickFilterCells(m.stepFilter, {0, 1, 2, 5, 13, 23}, 0);
        setPickFilterCells(m.stepFilter, {ClassNumero, ClassCoordenadas}, 1);
        m.updatePickMask();
        return;
    }
    ConstructionRequest& r = request();
    r.kind = KindPuntoDesplazado;
    elem* carrier = r.parent2;
    const std::int32_t c = classOf(carrier);
    bool sound = true;
    if (c == ClassCircunferencia) sound = isPointOnCurveByConstruction(r.parent1, carrier) != 0;
    else if (c == ClassRecta || c == ClassSemirecta) sound = isFirstParent(r.parent1, carrier) != 0;
    if (sound) m.commitConstruction();
    else m.afterConstruction();
}

// Tool 32: two numbers (x and y, or r and theta) and the axes they are read in.
void stepPointWithCoordinates(CanvasStateMachine& m) {
    if (!hovered()) return;
    if (m.stepIndex == 0) m.checkpoint();
    elem* h = hovered();
    if (!h) return;
    if (m.stepIndex == 2) h = axesOf(h);
    if (!h) return;
    setParent(m.stepIndex + 1, h);
    m.recordInput(h);
    ++m.stepIndex;
    if (m.stepIndex == 2) {
        setPickFilterCells(m.stepFilter, {ClassNumero, ClassCoordenadas}, 0);
        m.stepFilter[ClassEjes] = 1;
        m.updatePickMask();
        if (elem* axes = onlyAxes()) {
            request().parent3 = axes;
            m.stepIndex = 3;
        }
    }
    if (m.stepIndex < 3) return;
    request().kind = KindPuntoCoordenadas;
    m.create(constructionRequest);
    m.afterConstruction();
}

// Tool 33: the axes the plotted points belong to, then their window.
void stepPlotPoints(CanvasStateMachine& m) {
    elem* axes = axesOf(hovered());
    if (!axes) return;
    request().parent1 = axes;
    m.port().repaint();
    openPointByCoordinates(m, nullptr);
}

// Tool 34: a segment, vector, polygon, circle or arc gives its length at once; a point waits for a
// second point (distance) or a line or axes (distance to the line).
void stepLengthOrDistance(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    if (!h) return;
    ConstructionRequest& r = request();
    if (m.stepIndex == 1) {
        r.parent2 = h;
        textAt(p);
        r.kind = isPoint(h) ? KindDistanciaPuntoPunto : KindDistanciaPuntoRecta;
        r.y = 0.5;
        m.commitConstruction();
        return;
    }
    if (isPoint(h)) {
        setPickFilterCells(m.stepFilter, {ClassRecta, ClassEjes}, 1);
        setPickFilterCells(m.stepFilter, {3, 4, 5, 6, 23}, 0);
        m.updatePickMask();
        r.parent1 = h;
        m.recordInput(h);
        m.stepIndex = 1;
        return;
    }
    double distance = 0.0;
    switch (classOf(h)) {
    case ClassSegmento:
    case ClassVector:
        r.kind = KindLongitudSegmento;
        r.y = projectOntoSegment(h, distance, p.x, p.y);
        break;
    case ClassPoligono:
        r.kind = KindPerimetroPoligono;
        r.y = projectOntoPolygon(static_cast<const PolygonElement*>(h), distance, p.x, p.y);
        break;
    case ClassCircunferencia:
        r.kind = KindLongitudCircunferencia;
        r.y = projectOntoCircle(h, distance, p.x, p.y);
        break;
    case ClassArco:
        r.kind = KindLongitudArco;
        r.y = projectOntoArc(h, distance, p.x, p.y);
        break;
    default: return;
    }
    r.parent1 = h;
    textAt(p);
    m.commitConstruction();
}

// Tool 35: an angle element, or its three points.
void stepAngleMeasure(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    if (!h) return;
    ConstructionRequest& r = request();
    if (m.stepIndex == 0 && h->kind == KindAngulo) {
        r.parent1 = h->parent1;
        r.parent2 = h->parent2;
        r.parent3 = h->parent3;
        textAt(p);
        // The angle's own orientation flag carries over to its measure.
        if (h->y2 == -1111.0) r.y = -1111.0;
        r.kind = KindAnguloValor;
        m.commitConstruction();
        return;
    }
    if (!isPoint(h)) return;
    if (m.stepIndex == 0) {
        m.stepFilter[ClassAngulo] = 0;
        m.updatePickMask();
    }
    setParent(m.stepIndex + 1, h);
    m.recordInput(h);
    ++m.stepIndex;
    if (m.stepIndex < 3) return;
    textAt(p);
    r.kind = KindAnguloValor;
    m.commitConstruction();
}

// Tool 36: the area of a polygon or a circle.
void stepArea(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    ConstructionRequest& r = request();
    double distance = 0.0;
    switch (classOf(h)) {
    case ClassPoligono:
        r.kind = KindAreaPoligono;
        r.y = projectOntoPolygon(static_cast<const PolygonElement*>(h), distance, p.x, p.y);
        break;
    case ClassCircunferencia:
        r.kind = KindAreaCircunferencia;
        r.y = projectOntoCircle(h, distance, p.x, p.y);
        break;
    default: return;
    }
    r.parent1 = h;
    textAt(p);
    m.commitConstruction();
}

// Tool 37: the slope of a straight element.
void stepSlope(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    ConstructionRequest& r = request();
    double distance = 0.0;
    switch (classOf(h)) {
    case ClassRecta: r.y = projectOntoLine(h, distance, p.x, p.y); break;
    case ClassSemirecta: r.y = projectOntoRay(h, distance, p.x, p.y); break;
    case ClassSegmento:
    case ClassVector: r.y = projectOntoSegment(h, distance, p.x, p.y); break;
    case ClassPoligono: break;
    default: return;
    }
    r.parent1 = h;
    textAt(p);
    r.kind = KindPendiente;
    m.commitConstruction();
}

// Tool 38: two segments or vectors, or three collinear points; then the tool ends dragging the value.
void stepProportion(CanvasStateMachine& m, Point p) {
    elem* h = hovered();
    const std::int32_t c = classOf(h);
    const bool straight = c == ClassSegmento || c == ClassVector;
    if (!straight && c != ClassPunto) return;
    if (m.stepIndex == 0) {
        if (straight) m.stepFilter[ClassPunto] = 0;
        else setPickFilterCells(m.stepFilter, {ClassSegmento, ClassVector}, 0);
        m.updatePickMask();
    }
    setParent(m.stepIndex + 1, h);
    ++m.stepIndex;
    const std::int32_t needed = straight ? 2 : 3;
    if (m.stepIndex < needed) {
        m.recordInput(h);
        return;
    }
    ConstructionRequest& r = request();
    if (!straight && (!r.parent1 || !r.parent2 || !r.parent3 ||
                      !areCollinear({r.parent1->x, r.parent1->y}, {r.parent2->x, r.parent2->y},
                                    {r.parent3->x, r.parent3->y}))) {
        m.afterConstruction();
        return;
    }
    textAt(p);
    r.kind = KindProporcion;
    commitAndDrag(m);
}

// Tool 40: the coordinates of a point or the equation of a line, circle or conic, in axes found,
// made or picked.
void stepEquationOrCoordinates(CanvasStateMachine& m, Point p) {
    if (!hovered()) return;
    ConstructionRequest& r = request();
    if (m.stepIndex == 0) {
        std::int32_t kind = -1;
        switch (classOf(hovered())) {
        case ClassPunto: kind = KindCoordenadasPunto; break;
        case ClassRecta: kind = KindEcuacionRecta; break;
        case ClassCircunferencia: kind = KindEcuacionCircunferencia; break;
        case ClassConica: kind = KindEcuacionConica; break;
        default: return;
        }
        m.checkpoint();
        elem* h = hovered();
        if (!h) return;
        r.parent1 = h;
        r.x = p.x;
        r.y = p.y;
        r.kind = kind;
        m.recordInput(h);
        m.stepIndex = 1;
        m.stepFilter[ClassEjes] = 1;
        setPickFilterCells(m.stepFilter, {0, 1, 5, 18}, 0);
        m.updatePickMask();
        r.parent2 = onlyAxes();
        if (!r.parent2) return;
    } else {
        r.parent2 = axesOf(hovered());
        if (!r.parent2) return;
    }
    textAt(p);
    if (elem* made = m.create(constructionRequest)) {
        hitList[0] = made;
        hitList[1] = nullptr;
    }
    m.afterConstruction();
}

// Tool 41: a grid on axes.
void stepGrid(CanvasStateMachine& m) {
    elem* axes = axesOf(hovered());
    if (!axes) return;
    request().parent1 = axes;
    request().kind = KindCuadricula;
    m.commitConstruction();
}

// Tools 42..44: the clicked element goes to the calculator, which keeps the operand lists (a number
// becomes a lettered operand, a function a reference "f<n>(") and refuses what would loop.
void stepCalculatorOperand(CanvasStateMachine& m) {
    elem* h = hovered();
    if (!h) return;
    m.port().addCalculatorOperand(h);
}

// Tool 45: a function, then the axes its graph is drawn in.
void stepFunctionGraph(CanvasStateMachine& m) {
    elem* h = hovered();
    if (!h) return;
    ConstructionRequest& r = request();
    if (m.stepIndex == 0) {
        if (h->kind != KindFuncion) return;
        m.checkpoint();
        h = hovered();
        if (!h) return;
        r.parent1 = h;
        r.kind = KindRepresentacionFuncion;
        m.recordInput(h);
        m.stepIndex = 1;
        m.stepFilter[ClassEjes] = 1;
        m.stepFilter[ClassFuncion] = 0;
        m.updatePickMask();
        r.parent2 = onlyAxes();
        if (!r.parent2) return;
    } else {
        r.parent2 = axesOf(h);
        if (!r.parent2) return;
    }
    m.create(constructionRequest);
    m.afterConstruction();
}
