// The element factory: allocation by kind with the sizes the kind needs, the common defaults, the
// kind-specific set-up, and appending at the tail of the current document. Also the helpers that
// creation needs for texts, tables, axes, checks and curves.
#include "engine/constructions/create_element.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_units.h"
#include "engine/recompute/intersection_points.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/text_tables.h"
#include "engine/options/tool_codes.h"

// Turns a construction request into a finished element at the tail of the current document.
// createElement picks a record sized for the requested kind, copies the request into it, gives it
// the common defaults, lets setUpKind overwrite those its kind needs, and only then links it into
// the list. Sizing and set-up both read creationContext, so the context must not change between
// the two steps, or arrays and contents would disagree. The remaining functions fill texts and
// table rows, find or build axes, follow chains of loci and change sample counts; they work on the
// same context and document.
CreationContext creationContext;

namespace {

constexpr std::int32_t SilverBackground = 0xC0C0C0;
constexpr std::int32_t GridColour = 0xC08000;
// Used both to allocate a function graph and to set its sampleCount in setUpKind, so the arrays
// and the count agree.
constexpr std::int32_t GraphSamples = 250;
constexpr std::int32_t ShowHideCaptionId = 1104;
constexpr std::int32_t MovementCaptionId = 1131;

std::int32_t numbersColour() { return programOptions.numbersFont.fontColour; }
std::int32_t namesColour() { return programOptions.namesFont.fontColour; }

// Null gives -1 instead of a class, so callers can test a missing parent without a check of their
// own.
std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }

std::int32_t countOf(const ElementPtrList& list) { return static_cast<std::int32_t>(list.size()); }

// ---- Sizes that allocation needs ------------------------------------------------------------------

// Samples of a new locus: curves of curves and other non-point loci are swept again whenever they
// are drawn, so they start coarser.
std::int32_t initialLocusSamples(const elem* request) {
    // The order of the tests matters: a traced locus or conic gets 30 samples, any other non-point
    // or a missing parent gets 50, and only a traced point uses the program option, kept within 1
    // and MaxCurveSamples.
    const std::int32_t traced = classOf(request->parent1);
    if (traced == ClassLugarGeometrico || traced == ClassConica) return 30;
    if (traced != ClassPunto) return 50;
    return std::clamp(programOptions.defaultLocusPoints, 1, MaxCurveSamples);
}

// The calculator's codes up to and including their terminating 0 (one is added if missing).
std::vector<std::int32_t> terminatedCodes(const std::vector<std::int32_t>& codes) {
    // For example 7 3 0 9 gives 7 3 0, while 7 3 gives 7 3 0 and an empty list gives a single 0.
    // Allocation uses the length and setUpCalculation the contents, so both must go through this
    // function.
    std::vector<std::int32_t> out;
    for (std::int32_t c : codes) {
        out.push_back(c);
        if (c == 0) return out;
    }
    out.push_back(0);
    return out;
}

// Constants are counted at allocation and written at set-up from this same normalised text, so the
// two passes see the same constants. The element itself keeps the expression as typed.
std::string cleanedExpression(const std::string& typed) {
    std::string text = typed;
    removeBlanksInPlace(text);
    toUpperInPlace(text);
    return text;
}

// The members of a new iteration: the sources, their images row by row, then every shown element
// depending on a source, and last the element giving the depth.
struct IterationPlan {
    // The order is a contract: the sources form a prefix of length sourceCount, and the image
    // table stores positions in this list.
    ElementPtrList members;
    std::int32_t sourceCount = 0;
    // Counts the source row too, so one source row with two image rows gives 3.
    std::int32_t usedRows = 0;
};

// Collects the members before the record is allocated, because the record's size depends on how
// many there are. It reads the dependency marks of the document's elements and leaves them
// cleared.
IterationPlan planIteration() {
    const CreationContext& ctx = creationContext;
    IterationPlan plan;
    // Stops at the first row that is empty or whose first entry is null; rows after such a gap are
    // not used.
    for (const ElementPtrList& row : ctx.iterationRows) {
        if (row.empty() || !row.front()) break;
        ++plan.usedRows;
    }
    plan.usedRows = std::min(plan.usedRows, IterationImageRows);
    if (plan.usedRows == 0) return plan;
    // Skips nulls and elements already present, so an image that is also a source keeps its place
    // among the sources and its index points there.
    const auto addOnce = [&plan](elem* x) {
        if (x && !isInList(x, plan.members)) plan.members.push_back(x);
    };
    for (elem* s : ctx.iterationRows[0])
        if (s) plan.members.push_back(s);
    // Taken before any image is added, so it covers exactly the sources at the front.
    plan.sourceCount = countOf(plan.members);
    for (std::int32_t j = 1; j < plan.usedRows; ++j)
        for (elem* x : ctx.iterationRows[j]) addOnce(x);
    // Marks left from earlier work would pull unrelated elements into the iteration, so they are
    // cleared before marking and again after the walk.
    clearDependencyMarks();
    for (std::int32_t i = 0; i < plan.sourceCount; ++i) markDependents(plan.members[i]);
    // Walking the document list adds the dependents in list order. Dependents that are not visible
    // are left out.
    for (elem* q = currentDocument->firstElement; q; q = q->nextElement)
        if (q->mark && q->visible == VisibilityShown) addOnce(q);
    clearDependencyMarks();
    // Pushed without the duplicate check, so the depth element is the last member even when it
    // already appears earlier as an image or dependent.
    if (ctx.iterationCountElement) plan.members.push_back(ctx.iterationCountElement);
    return plan;
}

// The record of the requested kind, with the arrays its set-up fills.
elem* allocateForRequest(const elem* request, IterationPlan& plan) {
    // Chooses by record type, which several kinds can share. The plan is filled only for an
    // iteration and stays empty for the rest.
    const CreationContext& ctx = creationContext;
    switch (recordTypeOfKind(request->kind)) {
    case RecordType::Elem: return allocateElem();
    case RecordType::Polygon: return allocatePolygonElement(countOf(ctx.pointList));
    case RecordType::Curve:
        return allocateCurveElement(request->kind == KindLugarGeometrico ? initialLocusSamples(request) : GraphSamples);
    case RecordType::Funcion: {
        // One value slot is reserved per reference and per constant, plus one more: 2 operands, 1
        // function and 2 constants give 3 references and a table of 6.
        const std::int32_t refs = countOf(ctx.calcOperands) + countOf(ctx.calcFunctions);
        // A negative result from the count is treated as no constants, so it cannot shrink the
        // table below what the references need.
        const std::int32_t constants = std::max(countConstants(cleanedExpression(ctx.calcExpressionText)), 0);
        return allocateFuncion(refs, constants + refs + 1,
                               static_cast<std::int32_t>(terminatedCodes(ctx.calcPostfixCodes).size()));
    }
    case RecordType::Table: return allocateTableElement(countOf(ctx.pointList));
    case RecordType::Axes: return allocateAxesElement();
    case RecordType::Coordinates: return allocateCoordinatesElement();
    case RecordType::Ecuacion: return allocateEcuacion();
    // Starts empty because loadTextFromEditor adds the lines and runs itself.
    case RecordType::Text: return allocateTextElement(0, 0);
    case RecordType::Nombre: return allocateNombre();
    case RecordType::Comprop: return allocateComprop();
    case RecordType::Conic: return allocateConicRecord();
    case RecordType::Parameter: return allocateParameterRecord();
    case RecordType::Boton: return allocateBoton(countOf(ctx.pointList));
    case RecordType::Bitmap: return allocateBitmapElement();
    case RecordType::Iteration:
        // Handed back through the reference so that setUpIteration copies the very list the record
        // was sized for.
        plan = planIteration();
        return allocateIterationElement(countOf(plan.members), plan.sourceCount);
    }
    // Reached only for a record type that has no case above; createElement then clears the request
    // and returns null.
    return nullptr;
}

// ---- Kind-specific set-up ----------------------------------------------------------------------

void setUpPolygon(PolygonElement* p) {
    // Side i joins vertex i to the next one, and the modulo closes the figure: with 3 vertices the
    // sides are 0-1, 1-2 and 2-0. Each side is an element stored inside the polygon and points
    // back to it through parent3.
    const ElementPtrList& vertices = creationContext.pointList;
    const std::int32_t n = countOf(vertices);
    p->sideCount = n;
    initPolygonSides(p);
    for (std::int32_t i = 0; i < n; ++i) {
        elem& side = p->sides[i];
        side.parent1 = vertices[i];
        side.parent2 = vertices[(i + 1) % n];
        side.parent3 = p;
        side.visible = VisibilityShown;
    }
}

void setUpLocus(CurveElement* c) {
    // The count is read from the arrays as allocated rather than worked out again, so it cannot
    // differ from their real length.
    c->sampleCount = c->usedSamples = static_cast<std::int32_t>(c->samplePoints.size());
    // A locus of a point driven over a grid is a set of points: it looks like one.
    if (c->parent2 && c->parent2->kind == KindPuntoEnCuadricula && classOf(c->parent1) == ClassPunto) {
        c->colour = programOptions.classColour[ClassPunto];
        c->style = programOptions.classStyle[ClassPunto];
    }
}

// Shared by measures and equations. Measures are done after the common fields; only the three
// equation kinds go on to find their place on the parent.
void setUpValueBox(elem* e) {
    e->colour = numbersColour();
    e->mode = ValueValid;
    e->aux = BoxAttached;
    if (e->kind != KindEcuacionRecta && e->kind != KindEcuacionCircunferencia && e->kind != KindEcuacionConica) return;
    // An equation's text starts where the request points, on its element.
    auto* eq = static_cast<ecuacion*>(e);
    const elem* on = e->parent1;
    double distance = 0.0;
    if (!on) return;
    // x and y still hold the request's position here, because createElement copies them before the
    // set-up. The projection's return value is kept as the parameter, and the distance it also
    // delivers is not used.
    if (e->kind == KindEcuacionRecta) eq->equationParameter = projectOntoLine(on, distance, e->x, e->y);
    else if (e->kind == KindEcuacionCircunferencia) eq->equationParameter = projectOntoCircle(on, distance, e->x, e->y);
    else if (on->kind == KindConica5Puntos)
        eq->equationParameter = projectOntoConic(static_cast<const ConicElement*>(on), distance, e->x, e->y);
}

// Relies on allocateForRequest having sized refs and valueTable from the same operands, functions
// and text. References are laid out with the operands first and the functions from paramCount up
// to refCount.
void setUpCalculation(funcion* f) {
    const CreationContext& ctx = creationContext;
    f->colour = numbersColour();
    f->paramCount = countOf(ctx.calcOperands);
    f->refCount = f->paramCount + countOf(ctx.calcFunctions);
    f->expressionText = ctx.calcExpressionText;
    f->postfixCodes = terminatedCodes(ctx.calcPostfixCodes);
    f->codeCount = static_cast<std::int32_t>(f->postfixCodes.size());
    f->valueCount = static_cast<std::int32_t>(f->valueTable.size());
    fillConstantSlots(cleanedExpression(ctx.calcExpressionText), f->refCount, f->valueTable);
    std::copy(ctx.calcOperands.begin(), ctx.calcOperands.end(), f->refs.begin());
    std::copy(ctx.calcFunctions.begin(), ctx.calcFunctions.end(), f->refs.begin() + f->paramCount);
    // Replaces the mode copied from the request: for a calculation this field holds the function
    // type.
    f->mode = ctx.currentFunctionType;
}

void setUpTable(TableElement* t) {
    t->colour = numbersColour();
    t->mode = ValueUndefined;  // one display row per column element
    t->columnCount = countOf(creationContext.pointList);
    t->rowCount = 1;
    // The columns and their count must be in place before storeTableRow, which reads both. Row 0
    // then holds the values at creation, and hasTableRowChanged compares against it first.
    std::copy(creationContext.pointList.begin(), creationContext.pointList.end(), t->columns.begin());
    storeTableRow(t, 0);
}

void setUpAxes(AxesElement* a) {
    a->xUnit = a->yUnit = 40.0;
    initAxisLines(a);
    // The two axis lines are elements held inside the axes record. They share its origin as
    // parent1 and point back to the record through parent2.
    for (elem* line : {&a->xAxis, &a->yAxis}) {
        line->parent1 = a->parent1;
        line->parent2 = a;
        line->parent3 = nullptr;
    }
}

void setUpCoordinates(CoordinatesElement* c) {
    c->colour = numbersColour();
    // Here mode records the coordinate system, not whether a value exists: a polar document stores
    // ValueUndefined, any other ValueValid.
    c->mode = currentDocument->coordinateSystem == CoordinatesPolar ? ValueUndefined : ValueValid;
    c->aux = BoxAttached;
    c->x = 5.0;  // the text's offset from the point: distance and direction
    // An angle in radians: a distance of 5 in this direction is an offset of about 3.54 in x and
    // -3.54 in y.
    c->y = 7.0 * std::numbers::pi / 4.0;
    initCoordinateParts(c);
    for (elem* part : {&c->xPart, &c->yPart}) {
        part->parent1 = c->parent1;
        part->parent2 = c;
        part->mode = ValueValid;
        part->measureKind = MeasureNone;
    }
}

// Whether a new label shows at once: elements whose own box or caption names them, and the big
// frames and curves, start with their label hidden.
std::int32_t labelStartsShown(const elem* named) {
    // Decides in two steps: the first switch catches kinds that differ from the rest of their
    // class, the second decides by class. A label without an element starts shown.
    if (!named) return 1;
    switch (static_cast<ElementKind>(named->kind)) {
    case KindRepresentacionFuncion:
    case KindEjesCoordenadas:
    case KindCuadricula:
        return 0;
    case KindLugarGeometrico:
        // A locus hides its label when it traces something other than a point or is driven over a
        // grid. Any other locus leaves the switch and is shown by its class below.
        if (classOf(named->parent1) != ClassPunto || (named->parent2 && named->parent2->kind == KindPuntoEnCuadricula))
            return 0;
        break;
    // The kinds are listed instead of using a default, so a compiler that warns about unhandled
    // enumerators points here when a kind is added.
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindPuntoSimetriaAxial: case KindPuntoTraslacion:
    case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado:
    case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta: case KindLongitudSegmento:
    case KindLongitudCircunferencia: case KindLongitudArco: case KindPerimetroPoligono:
    case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor: case KindCalculo: case KindTabla:
    case KindEjeX: case KindEjeY: case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY:
    case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto: case KindNombre:
    case KindPuntoCoordenadas: case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia: case KindComprobadorEquidistancia: case KindComprobadorAlineacion:
    case KindConica5Puntos: case KindPendiente: case KindInterseccion: case KindEcuacionConica:
    case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindVector:
    case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        break;
    }
    switch (static_cast<ElementClass>(classOf(named))) {
    case ClassNumero:
    case ClassFuncion:
    case ClassTabla:
    case ClassCoordenadas:
    case ClassBoton:
    case ClassBitmap:
    case ClassIteracion:
        return 0;
    case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassPoligono:
    case ClassCircunferencia: case ClassArco: case ClassAngulo: case ClassLugarGeometrico: case ClassTexto:
    case ClassNombre: case ClassEjes: case ClassEcuacion: case ClassPropiedad: case ClassConica:
    case ClassInterseccion: case ClassCuadricula: case ClassVector:
        return 1;
    }
    return 1;
}

// Where a new label sits on the element it names, from the last pointer position.
void placeLabel(nombre* label, const elem* named) {
    // The pointer is kept in canvas pixels, while the projections below work in world coordinates,
    // so it is converted first.
    double px = 0.0, py = 0.0;
    mapScreenToWorld(creationContext.lastMouseX, creationContext.lastMouseY, px, py);
    const Point m{px, py};
    double distance = 0.0;
    label->labelOffsetX = label->labelOffsetY = 0.0;
    // The meaning of y2 depends on the named element's class: a signed distance for lines and
    // rays, an angle for circles, a projection parameter for polygons, loci and conics. It stays 0
    // where no case sets it.
    label->y2 = 0.0;
    switch (static_cast<ElementClass>(classOf(named))) {
    case ClassPunto:
    case ClassAngulo:
        label->labelOffsetX = label->labelOffsetY = 4.0;
        break;
    case ClassRecta:
    case ClassSemirecta:
        label->y2 = computeSignedDistance(m, firstPointOf(named), secondPointOf(named));
        break;
    case ClassSegmento:
    case ClassArco:
    case ClassVector:
        // A fixed value: for these classes the pointer position has no influence.
        label->y2 = 0.5;
        break;
    case ClassPoligono:
        label->y2 = projectOntoPolygon(static_cast<const PolygonElement*>(named), distance, m.x, m.y);
        break;
    case ClassCircunferencia: {
        const Point c = firstPointOf(named);
        // The angle is measured at the centre from a point one unit along x: with the centre at
        // (2, 3) the reference is (3, 3).
        computeOrientedAngle(label->y2, {c.x + 1.0, c.y}, c, m);
        break;
    }
    case ClassLugarGeometrico:
        // Projects only when the label starts shown, so setUpLabel must set mode before it calls
        // placeLabel.
        if (label->mode) label->y2 = projectOntoLocus(static_cast<const CurveElement*>(named), distance, m.x, m.y);
        break;
    case ClassConica:
        label->y2 = projectOntoConic(static_cast<const ConicElement*>(named), distance, m.x, m.y);
        break;
    case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
    case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion:
        break;
    }
}

void setUpLabel(nombre* label) {
    elem* named = label->parent1;
    label->colour = namesColour();
    label->mode = labelStartsShown(named);
    placeLabel(label, named);
    // The link goes both ways: the label has the element as parent1, and the element now points to
    // this label in place of an earlier one.
    if (named) named->label = label;
}

void setUpParameter(ParameterElement* p) {
    p->colour = numbersColour();
    // The calculator's result replaces the x copied from the request, and the limits are derived
    // from it, so it must be set first.
    p->x = creationContext.calcResult;
    // trunc rounds towards zero: a value of 3.7 gives limits -6 and 13, and -3.7 gives -13 and 6.
    // The value itself stays inside.
    p->minValue = std::trunc(p->x - 10.0);
    p->maxValue = std::trunc(p->x + 10.0);
    p->mode = ValueValid;
}

void setUpButton(boton* b) {
    const ElementPtrList& targets = creationContext.pointList;
    b->caption = messageText(b->kind == KindBotonOcultarVer ? ShowHideCaptionId : MovementCaptionId);
    b->colour = 0;
    b->style = SilverBackground;
    b->aux = 1;
    b->targetCount = countOf(targets);
    for (std::int32_t i = 0; i < b->targetCount; ++i) {
        b->targets[i] = targets[i];
        // Remembers which targets were hidden when the button was made; a null target counts as
        // not hidden.
        b->targetFlags[i] = targets[i] && targets[i]->visible == VisibilityHidden ? 1 : 0;
    }
    // Pressed only once targets and flags are complete. At this moment the button is not yet in
    // the document's list, because createElement appends it after the set-up.
    if (b->kind == KindBotonOcultarVer && creationContext.host) creationContext.host->pressButtonElement(b, 1);
}

void setUpIteration(IterationElement* it, const IterationPlan& plan) {
    const CreationContext& ctx = creationContext;
    it->depth = ctx.iterationCount;
    // The source row is not an image set: 3 used rows give 2 sets, and no used rows give 0 instead
    // of -1.
    it->imageSetCount = std::max(plan.usedRows - 1, 0);
    it->deepestOnly = 0;
    it->drawCopyPoints = 1;
    it->useOwnColour = 1;
    it->sourceCount = plan.sourceCount;
    it->memberCount = countOf(plan.members);
    // When set, the depth element is the last entry of members, where planIteration put it.
    it->depthFromNumber = ctx.iterationCountElement ? 1 : 0;
    std::copy(plan.members.begin(), plan.members.end(), it->members.begin());
    for (std::int32_t j = 1; j < plan.usedRows; ++j) {
        const ElementPtrList& row = ctx.iterationRows[j];
        for (std::int32_t i = 0; i < plan.sourceCount; ++i) {
            // A row shorter than the source list, or a null entry in it, is recorded as -1,
            // meaning this source has no image in this set.
            const elem* image = i < countOf(row) ? row[i] : nullptr;
            // Each source owns a block of IterationImageRows entries, with set j at offset j - 1.
            // Source 2 in set 1 is therefore at 2 * IterationImageRows. Images found in the used
            // rows were added to members, so their index exists.
            it->imageIndex[static_cast<std::size_t>(i) * IterationImageRows + (j - 1)] =
                image ? indexInList(image, plan.members) : -1;
        }
    }
}

// Runs after the common defaults, so whatever a case writes here wins, including over a colour
// chosen by the user.
void setUpKind(elem* e, const elem* request, const IterationPlan& plan) {
    const CreationContext& ctx = creationContext;
    switch (static_cast<ElementKind>(e->kind)) {
    case KindPuntoInterseccion:
        // Only the intersection tool has its case worked out here; with another tool the mode
        // given in the request stands.
        if (ctx.currentTool == ToolPuntoInter) {
            e->mode = intersectionCase(e, request->mode);
            e->measureKind = MeasureNone;
        }
        return;
    case KindPoligono: setUpPolygon(static_cast<PolygonElement*>(e)); return;
    case KindAngulo: e->y = programOptions.angleMarkFactor; return;
    case KindLugarGeometrico: setUpLocus(static_cast<CurveElement*>(e)); return;
    case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta:
    case KindLongitudSegmento:
    case KindLongitudCircunferencia:
    case KindLongitudArco:
    case KindPerimetroPoligono:
    case KindAreaCircunferencia:
    case KindAreaPoligono:
    case KindAnguloValor:
    case KindEcuacionRecta:
    case KindEcuacionCircunferencia:
    case KindPendiente:
    case KindEcuacionConica: setUpValueBox(e); return;
    case KindCalculo:
    case KindFuncion: setUpCalculation(static_cast<funcion*>(e)); return;
    case KindTabla: setUpTable(static_cast<TableElement*>(e)); return;
    case KindEjesCoordenadas: setUpAxes(static_cast<AxesElement*>(e)); return;
    case KindCoordenadasPunto: setUpCoordinates(static_cast<CoordinatesElement*>(e)); return;
    case KindTexto: loadTextFromEditor(static_cast<TextElement*>(e)); return;
    case KindNombre: setUpLabel(static_cast<nombre*>(e)); return;
    case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: setupCheckerTexts(static_cast<comprop*>(e)); return;
    case KindConica5Puntos: {
        // A conic always starts in the circle class's look, whatever colour is chosen.
        auto* k = static_cast<ConicElement*>(e);
        k->colour = programOptions.classColour[ClassCircunferencia];
        k->style = programOptions.classStyle[ClassCircunferencia];
        // Bounded by both the fixed number of conic points and the list's length, so a short list
        // leaves the remaining entries as allocated.
        for (std::int32_t i = 0; i < ConicPointCount && i < countOf(ctx.pointList); ++i)
            k->conicPoints[i] = ctx.pointList[i];
        return;
    }
    case KindCuadricula:
        e->colour = GridColour;
        e->style = 1;
        return;
    case KindParametro: setUpParameter(static_cast<ParameterElement*>(e)); return;
    case KindRepresentacionFuncion: {
        auto* g = static_cast<CurveElement*>(e);
        g->sampleCount = g->usedSamples = GraphSamples;
        // Without a host the graph keeps the domain it was allocated with.
        if (ctx.host) ctx.host->setDefaultGraphDomain(g);
        return;
    }
    case KindBotonOcultarVer:
    case KindBotonMovimiento: setUpButton(static_cast<boton*>(e)); return;
    case KindBitmap:
        static_cast<BitmapElement*>(e)->image = ctx.pastedImage;
        e->colour = programOptions.classColour[ClassPunto];
        e->style = -1;
        // 1 when the picture has a parent element, 0 when it has none.
        e->mode = e->parent1 ? 1 : 0;
        return;
    case KindProporcion:
        e->colour = numbersColour();
        e->mode = ValueValid;
        // Unlike the boxes of setUpValueBox, this one starts free instead of attached.
        e->aux = BoxFree;
        return;
    case KindIteracion: setUpIteration(static_cast<IterationElement*>(e), plan); return;
    // These kinds need nothing beyond the common defaults and the parents and numbers copied from
    // the request.
    case KindPuntoLibre:
    case KindPuntoEnElemento:
    case KindPuntoSimetriaCentral:
    case KindPuntoMedio:
    case KindRectaPorPunto:
    case KindRectaPor2Puntos:
    case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos:
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindMediatriz:
    case KindSegmento:
    case KindLadoPoligono:
    case KindCircunferenciaCentro:
    case KindCircunferenciaCentroPunto:
    case KindCircunferenciaRadioCentro:
    case KindArco3Puntos:
    case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion:
    case KindPuntoGiro:
    case KindPuntoHomotetico:
    case KindPuntoInverso:
    case KindPuntoDesplazado:
    case KindEjeX:
    case KindEjeY:
    case KindCoordenadaX:
    case KindCoordenadaY:
    case KindPuntoCoordenadas:
    case KindInterseccion:
    case KindVerticePoligonoRegular:
    case KindPuntoRepresentado:
    case KindPuntoEnCuadricula:
    case KindVector:
    case KindPuntoVectorSuma:
        return;
    }
}

// Leaves kind and aux untouched. A caller that reuses the request has to set the kind and parents
// again, as findOrCreateAxes does.
void clearRequest(ConstructionRequest* request) {
    request->parent1 = request->parent2 = request->parent3 = nullptr;
    request->x = request->y = request->x2 = request->y2 = 0.0;
    request->mode = -1;
}

// In an empty document the element becomes both first and last. New elements go behind the
// existing ones, so those already in the list when it is made stand before it.
void appendAtTail(Documento_zema* doc, elem* e) {
    e->nextElement = nullptr;
    if (doc->lastElement) doc->lastElement->nextElement = e;
    else doc->firstElement = e;
    doc->lastElement = e;
}

bool sameFormat(const tFont& a, const tFont& b) {
    return a.fontName == b.fontName && a.fontColour == b.fontColour && a.fontSize == b.fontSize && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

// The value a table stores for a column: a value that cannot be computed, or a column that does
// not exist now, is stored as +infinity.
double tableValueOf(const elem* column) {
    // Infinity compares equal to itself, so a column that stays undefined does not count as
    // changed in hasTableRowChanged; a NaN would differ on each comparison.
    if (!column || !column->defined || column->mode == ValueUndefined) return std::numeric_limits<double>::infinity();
    return column->x;
}

}  // namespace

elem* createElement(ConstructionRequest* request) {
    Documento_zema* doc = currentDocument;
    // The kind is checked before it is used to choose a record and to index the class colour and
    // style tables.
    if (!request || !doc || !isValidKind(request->kind)) {
        if (request) clearRequest(request);
        return nullptr;
    }
    doc->modified = 1;
    IterationPlan plan;
    elem* e = allocateForRequest(request, plan);
    if (!e) {
        clearRequest(request);
        return nullptr;
    }
    // Parents, position and mode are copied before setUpKind because the set-ups read them from
    // the element.
    e->kind = request->kind;
    e->parent1 = request->parent1;
    e->parent2 = request->parent2;
    e->parent3 = request->parent3;
    e->x = request->x;
    e->y = request->y;
    e->x2 = request->x2;
    e->y2 = request->y2;
    e->mode = request->mode;

    const std::int32_t cls = classOfKind(e->kind);
    e->defined = 1;
    e->mark = 0;
    e->selected = 0;
    e->visible = VisibilityShown;
    e->colour = creationContext.useChosenColour ? creationContext.chosenColour : programOptions.classColour[cls];
    e->style = isTextBoxElement(e) ? -1 : programOptions.classStyle[cls];
    // The request's aux is taken over only for an intersection point in the curve case; anything
    // else starts at 0.
    e->aux = e->kind == KindPuntoInterseccion && request->mode == CaseCurve ? request->aux : 0;
    e->colourDriver = nullptr;
    e->colourMode = 0;
    e->label = nullptr;
    e->decimals = programOptions.defaultDecimals;
    if (hasFontRecord(e))
        e->font = std::make_unique<tFont>(e->kind == KindNombre ? programOptions.namesFont : programOptions.numbersFont);

    // The plan goes along because an iteration must be filled with the member list it was
    // allocated for.
    setUpKind(e, request, plan);
    if (cls == ClassNumero) e->measureKind = naturalMeasureKind(e);

    // Linked last, so a request that fails never leaves a half-built element in the list, and code
    // run during the set-up does not meet it there.
    appendAtTail(doc, e);
    clearRequest(request);
    return e;
}

void loadTextFromEditor(TextElement* text) {
    // Without a host or an editor the text element is left exactly as it was.
    TextEditorSource* editor = creationContext.host ? creationContext.host->textEditor() : nullptr;
    if (!editor) return;
    if (!text->baseFont) text->baseFont = std::make_unique<tFont>();
    *text->baseFont = editor->editorFont();
    text->colour = text->baseFont->fontColour;

    const std::int32_t lines = std::max(editor->lineCount(), 0);
    text->lines.clear();
    // For a text element mode holds the number of lines.
    text->mode = lines;
    for (std::int32_t i = 0; i < lines; ++i) {
        std::string line = editor->line(i);
        if (line.empty()) {
            // Stored and shown as one blank, so the line keeps its height and a format of its own.
            line.assign(1, ' ');
            // The blank is written back so that editor and element hold the same characters; the
            // runs below are counted from the editor's text.
            editor->setLine(i, line);
        }
        text->lines.push_back(std::move(line));
    }

    text->runs.clear();
    // Must be read after the empty lines were filled. The lines "ab" and "" count 4 characters
    // with their line break, but 5 once the second has its blank.
    const std::int32_t chars = std::max(editor->characterCount(), 0);
    for (std::int32_t pos = 0; pos < chars; ++pos) {
        tFont f = editor->formatAt(pos);
        // Only neighbours are merged: formats A A B A give runs of 2, 1 and 1. The run lengths add
        // up to the character count.
        if (!text->runs.empty() && sameFormat(text->runs.back().runFont, f)) ++text->runs.back().runLength;
        else text->runs.push_back(FWordTxt{1, std::move(f)});
    }
    text->runCount = static_cast<std::int32_t>(text->runs.size());
}

void storeTableRow(TableElement* table, std::int32_t row) {
    // A row outside the table is ignored. rowCount is not changed here, so a caller that adds a
    // row has to raise it itself.
    if (row < 0 || row >= TableRows) return;
    const std::int32_t columns = std::min(table->columnCount, static_cast<std::int32_t>(table->columns.size()));
    // Values are stored column by column: column 2, row 5 is at 2 * TableRows + 5.
    // hasTableRowChanged uses the same layout.
    for (std::int32_t c = 0; c < columns; ++c)
        table->tableValues[static_cast<std::size_t>(c) * TableRows + row] = tableValueOf(table->columns[c]);
}

std::int32_t hasTableRowChanged(const TableElement* table) {
    // Only the last stored row is compared, by exact inequality. A table without rows reports no
    // change.
    const std::int32_t last = table->rowCount - 1;
    if (last < 0 || last >= TableRows) return 0;
    const std::int32_t columns = std::min(table->columnCount, static_cast<std::int32_t>(table->columns.size()));
    for (std::int32_t c = 0; c < columns; ++c)
        if (tableValueOf(table->columns[c]) != table->tableValues[static_cast<std::size_t>(c) * TableRows + last])
            return 1;
    return 0;
}

elem* findUltimateDriver(elem* locus) {
    // A damaged file could chain loci in a ring: a chain longer than the list cannot be sound.
    const std::int32_t limit = currentDocument ? elementListLength(currentDocument->firstElement) + 1 : 1;
    elem* driver = locus ? locus->parent2 : nullptr;
    for (std::int32_t steps = 0; driver && steps < limit; ++steps) {
        // Each step goes from a driver to the element it lies on. If the driver of L2 lies on L1,
        // and the driver of L1 lies on a circle, the result is the driver of L1. A null locus, or
        // a carrier without a driver, gives null.
        elem* carrier = driver->parent1;
        if (!carrier || carrier->kind != KindLugarGeometrico) return driver;
        driver = carrier->parent2;
    }
    return driver;
}

std::int32_t findOrCreateAxes(elem*& out, std::int32_t create) {
    if (!currentDocument) return 0;
    std::int32_t count = 0, shown = 0;
    elem* first = nullptr;
    elem* visibleOne = nullptr;
    for (elem* q = currentDocument->firstElement; q; q = q->nextElement) {
        // Undefined and internal axes are neither counted nor returned.
        if (q->kind != KindEjesCoordenadas || !q->defined || q->visible == VisibilityInternal) continue;
        ++count;
        if (!first) first = q;
        if (q->visible == VisibilityShown) {
            ++shown;
            visibleOne = q;
        }
    }
    // One visible among several still counts as a clear answer. With three axes of which two are
    // visible, the first in the list is returned with the number 3, so a result above 1 tells the
    // caller that the choice is open.
    if (shown == 1) {
        out = visibleOne;
        return 1;
    }
    if (count > 0) {
        out = first;
        return count;
    }
    // out is left untouched when 0 is returned.
    if (!create) return 0;
    ConstructionRequest request;
    request.kind = KindPuntoLibre;
    const Point centre = creationContext.host ? creationContext.host->viewCentre() : Point{};
    request.x = centre.x;
    request.y = centre.y;
    elem* origin = createElement(&request);
    if (!origin) return 0;
    // Set afterwards because createElement makes new elements visible.
    origin->visible = VisibilityHidden;
    // createElement has cleared the parents and numbers by now, so the same request can be filled
    // again for the axes, with the origin as parent.
    request.kind = KindEjesCoordenadas;
    request.parent1 = origin;
    elem* axes = createElement(&request);
    if (!axes) return 0;
    // createElement does not recompute, so the axes are computed here before they are handed out.
    recomputeElement(axes);
    out = axes;
    return 1;
}

void setupCheckerTexts(comprop* check) {
    if (check->kind < KindComprobadorParalelismo || check->kind > KindComprobadorAlineacion) return;
    check->colour = numbersColour();
    // Relies on the check kinds being consecutive and in the same order as their pairs of texts,
    // true first. The third kind has offset 2 and uses slots ClassWordParalelos + 4 and + 5.
    const std::int32_t slot = ClassWordParalelos + 2 * (check->kind - KindComprobadorParalelismo);
    check->trueText = ClassNameTexts[slot];
    check->falseText = ClassNameTexts[slot + 1];
}

std::int32_t minimumSampleCount(const CurveElement* curve) {
    return curve->parent1 && curve->parent1->kind == KindLugarGeometrico ? 5 : 10;
}

void setSampleCount(CurveElement* curve, std::int32_t n) {
    // Clamped before the comparison: asking for 3 on a curve that already has its minimum of 10
    // changes nothing and triggers no redraw.
    n = std::clamp(n, minimumSampleCount(curve), MaxCurveSamples);
    if (n == curve->sampleCount) return;
    curve->sampleCount = n;
    resampleCurve(curve);
}

void resampleCurve(CurveElement* curve) {
    // Clamped again because this function can be called directly, without setSampleCount.
    const std::size_t n = static_cast<std::size_t>(std::clamp(curve->sampleCount, 0, MaxCurveSamples));
    // The four arrays are indexed together and must keep the same length. assign also discards the
    // old samples, so none survive from the previous resolution.
    curve->samplePoints.assign(n, Point{});
    curve->sampleSecondPoints.assign(n, Point{});
    curve->sampleParameters.assign(n, 0.0);
    curve->sampleColours.assign(n, 0);
    curve->usedSamples = static_cast<std::int32_t>(n);
    // The curve is swept first so that its new samples exist when the host recomputes and redraws
    // the whole document.
    recomputeElement(curve);
    if (creationContext.host) creationContext.host->recomputeAndRedraw();
}
