// Kind tables, allocation and destruction by kind, sub-element set-up and the shared predicates.
#include "engine/model/elem.h"

#include "engine/model/element_list.h"
#include "engine/model/engine_hooks.h"

namespace {

// Maps each element kind to its class and to the C++ record type that stores it, then uses that
// mapping to create, copy the shape of, destroy and classify elements. One constant table, indexed
// by kind, drives it: allocators give a new record a provisional kind, the caller sets the real
// one, and destroyElement later reads the kind to choose the type to delete. A kind must therefore
// never change to one with a different record type during a record's life. Polygon sides, axis
// lines and coordinate parts live inside their owner's record, so they are initialised through the
// owner and freed with it. The predicates at the end combine kind, class and parent links to
// decide what can be animated or dragged.
struct KindRow {
    ElementKind kind;
    ElementClass cls;
    RecordType record;
};

// kind                              class                 record
constexpr KindRow kKindTable[ElementKindCount] = {
    {KindPuntoLibre,                   ClassPunto,           RecordType::Elem},
    {KindPuntoEnElemento,              ClassPunto,           RecordType::Elem},
    {KindPuntoInterseccion,            ClassPunto,           RecordType::Elem},
    {KindPuntoSimetriaCentral,         ClassPunto,           RecordType::Elem},
    {KindPuntoMedio,                   ClassPunto,           RecordType::Elem},
    {KindRectaPorPunto,                ClassRecta,           RecordType::Elem},
    {KindRectaPor2Puntos,              ClassRecta,           RecordType::Elem},
    {KindSemirectaPor1Punto,           ClassSemirecta,       RecordType::Elem},
    {KindSemirectaPor2Puntos,          ClassSemirecta,       RecordType::Elem},
    {KindRectaParalela,                ClassRecta,           RecordType::Elem},
    {KindRectaPerpendicular,           ClassRecta,           RecordType::Elem},
    {KindBisectriz,                    ClassRecta,           RecordType::Elem},
    {KindMediatriz,                    ClassRecta,           RecordType::Elem},
    {KindSegmento,                     ClassSegmento,        RecordType::Elem},
    {KindPoligono,                     ClassPoligono,        RecordType::Polygon},
    {KindLadoPoligono,                 ClassSegmento,        RecordType::Elem},
    {KindCircunferenciaCentro,         ClassCircunferencia,  RecordType::Elem},
    {KindCircunferenciaCentroPunto,    ClassCircunferencia,  RecordType::Elem},
    {KindCircunferenciaRadioCentro,    ClassCircunferencia,  RecordType::Elem},
    {KindArco3Puntos,                  ClassArco,            RecordType::Elem},
    {KindAngulo,                       ClassAngulo,          RecordType::Elem},
    {KindLugarGeometrico,              ClassLugarGeometrico, RecordType::Curve},
    {KindPuntoSimetriaAxial,           ClassPunto,           RecordType::Elem},
    {KindPuntoTraslacion,              ClassPunto,           RecordType::Elem},
    {KindPuntoGiro,                    ClassPunto,           RecordType::Elem},
    {KindPuntoHomotetico,              ClassPunto,           RecordType::Elem},
    {KindPuntoInverso,                 ClassPunto,           RecordType::Elem},
    {KindPuntoDesplazado,              ClassPunto,           RecordType::Elem},
    {KindDistanciaPuntoPunto,          ClassNumero,          RecordType::Elem},
    {KindDistanciaPuntoRecta,          ClassNumero,          RecordType::Elem},
    {KindLongitudSegmento,             ClassNumero,          RecordType::Elem},
    {KindLongitudCircunferencia,       ClassNumero,          RecordType::Elem},
    {KindLongitudArco,                 ClassNumero,          RecordType::Elem},
    {KindPerimetroPoligono,            ClassNumero,          RecordType::Elem},
    {KindAreaCircunferencia,           ClassNumero,          RecordType::Elem},
    {KindAreaPoligono,                 ClassNumero,          RecordType::Elem},
    {KindAnguloValor,                  ClassNumero,          RecordType::Elem},
    {KindCalculo,                      ClassNumero,          RecordType::Funcion},
    {KindTabla,                        ClassTabla,           RecordType::Table},
    {KindEjesCoordenadas,              ClassEjes,            RecordType::Axes},
    {KindEjeX,                         ClassRecta,           RecordType::Elem},
    {KindEjeY,                         ClassRecta,           RecordType::Elem},
    {KindCoordenadasPunto,             ClassCoordenadas,     RecordType::Coordinates},
    {KindCoordenadaX,                  ClassNumero,          RecordType::Elem},
    {KindCoordenadaY,                  ClassNumero,          RecordType::Elem},
    {KindEcuacionRecta,                ClassEcuacion,        RecordType::Ecuacion},
    {KindEcuacionCircunferencia,       ClassEcuacion,        RecordType::Ecuacion},
    {KindTexto,                        ClassTexto,           RecordType::Text},
    {KindNombre,                       ClassNombre,          RecordType::Nombre},
    {KindPuntoCoordenadas,             ClassPunto,           RecordType::Elem},
    {KindComprobadorParalelismo,       ClassPropiedad,       RecordType::Comprop},
    {KindComprobadorPerpendicularidad, ClassPropiedad,       RecordType::Comprop},
    {KindComprobadorPertenencia,       ClassPropiedad,       RecordType::Comprop},
    {KindComprobadorEquidistancia,     ClassPropiedad,       RecordType::Comprop},
    {KindComprobadorAlineacion,        ClassPropiedad,       RecordType::Comprop},
    {KindConica5Puntos,                ClassConica,          RecordType::Conic},
    {KindPendiente,                    ClassNumero,          RecordType::Elem},
    {KindInterseccion,                 ClassInterseccion,    RecordType::Elem},
    {KindEcuacionConica,               ClassEcuacion,        RecordType::Ecuacion},
    {KindVerticePoligonoRegular,       ClassPunto,           RecordType::Elem},
    {KindPuntoRepresentado,            ClassPunto,           RecordType::Elem},
    {KindCuadricula,                   ClassCuadricula,      RecordType::Elem},
    {KindPuntoEnCuadricula,            ClassPunto,           RecordType::Elem},
    {KindParametro,                    ClassNumero,          RecordType::Parameter},
    {KindFuncion,                      ClassFuncion,         RecordType::Funcion},
    {KindRepresentacionFuncion,        ClassLugarGeometrico, RecordType::Curve},
    {KindBotonOcultarVer,              ClassBoton,           RecordType::Boton},
    {KindBitmap,                       ClassBitmap,          RecordType::Bitmap},
    {KindProporcion,                   ClassNumero,          RecordType::Elem},
    {KindVector,                       ClassVector,          RecordType::Elem},
    {KindBotonMovimiento,              ClassBoton,           RecordType::Boton},
    {KindIteracion,                    ClassIteracion,       RecordType::Iteration},
    {KindPuntoVectorSuma,              ClassPunto,           RecordType::Elem},
};

// Runs at compile time. The lookups index the table directly by kind, so row k has to describe
// kind k; swapping the first two rows, for example, makes k = 0 meet kind 1 and the check fails. A
// forgotten row is caught too, because the array's last entry is then zero-filled and its kind 0
// differs from its index.
constexpr bool kindTableInOrder() {
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        if (kKindTable[k].kind != k) return false;
    return true;
}
// Stops the build when a kind is added, removed or moved without the same change in the table;
// otherwise records would be allocated and deleted as the wrong type.
static_assert(kindTableInOrder(), "one row per kind, in kind order");

// Both ends are allowed, so an empty record (n = 0) is valid. The negative test matters because
// the allocators pass these counts to resize, where a negative number would convert to a huge
// unsigned size.
bool countInRange(std::int32_t n) { return n >= 0 && n <= MaxRecordCount; }

// Releases an element's owned font, then its record by its real type.
template <typename T>
void destroyAs(elem* e) {
    // The cast restores the type the record was created with, so that the destructors of its own
    // vectors and strings run. It is correct only if T matches the record type listed for the
    // element's kind.
    delete static_cast<T*>(e);
}

// Every allocator gives its record the first kind of its record type, so that a record given up
// before its caller sets the real kind is still destroyed as what it was allocated as.
template <typename T>
T* newRecord(ElementKind kind) {
    // The record is owned by the caller through a raw pointer and must end in destroyElement or in
    // a list that is released as a whole.
    auto* r = new T;
    r->kind = kind;
    return r;
}

}  // namespace

// A writable copy of the table's class column. It holds zeros until initConstructionTables runs,
// whereas classOfKind reads the constant table and works before that.
std::int32_t KindClassTable[ElementKindCount];
// Null until initConstructionTables points it at its static request; nothing has to free it.
ConstructionRequest* constructionRequest = nullptr;
// Optional: with no hooks installed, destroyElement skips its notifications.
EngineHooks* engineHooks = nullptr;

// Can be called again to start afresh: the one static request is overwritten with default values,
// so its address stays the same and pointers to it remain valid, but anything stored in it is
// lost.
void initConstructionTables() {
    static ConstructionRequest request;
    request = ConstructionRequest{};
    constructionRequest = &request;
    for (const KindRow& row : kKindTable) KindClassTable[row.kind] = row.cls;
}

// Takes a plain integer because the kind field of a damaged record can hold a number that is no
// enumerator. It guards the table lookups in classOfKind and recordTypeOfKind.
bool isValidKind(std::int32_t kind) { return kind >= 0 && kind < ElementKindCount; }

// Gives -1 for a kind outside the table, so callers that compare the result with a class simply
// find no match.
std::int32_t classOfKind(std::int32_t kind) { return isValidKind(kind) ? kKindTable[kind].cls : -1; }

// A kind outside the table can only be a damaged record; it is handled as a plain `elem`, which is
// what such a record was allocated as, rather than indexing past the table.
RecordType recordTypeOfKind(std::int32_t kind) { return isValidKind(kind) ? kKindTable[kind].record : RecordType::Elem; }


// A plain record serves many kinds, from points and lines to measured numbers, so the caller
// normally replaces the free-point kind set here.
elem* allocateElem() { return newRecord<elem>(KindPuntoLibre); }

// Returns null for fewer than one side. The upper test is strict because one entry more than n is
// allocated: a polygon of 4 sides gets 5 entries, and the largest accepted n fills exactly
// MaxRecordCount.
PolygonElement* allocatePolygonElement(std::int32_t n) {
    if (n < 1 || n >= MaxRecordCount) return nullptr;
    auto* p = newRecord<PolygonElement>(KindPoligono);
    // Only the storage is made here. The caller has to set sideCount, and then initPolygonSides
    // can give the first sideCount entries their kind and look; the extra entry stays as
    // constructed.
    p->sides.resize(static_cast<std::size_t>(n) + 1);
    return p;
}

// Serves both loci and function plots. The four sample arrays get the same length, so one index
// addresses the same sample in each; sampleCount is left for the caller to set, and must not
// exceed n.
CurveElement* allocateCurveElement(std::int32_t n) {
    if (!countInRange(n)) return nullptr;
    auto* c = newRecord<CurveElement>(KindLugarGeometrico);
    c->samplePoints.resize(n);
    c->sampleSecondPoints.resize(n);
    c->sampleParameters.resize(n);
    c->sampleColours.resize(n);
    return c;
}

// Shared by calculations and functions; the caller sets KindFuncion for the latter. The three
// sizes are independent, but refs and refSerials get the same length so that each reference has a
// serial slot beside it. The count fields are not filled in here.
funcion* allocateFuncion(std::int32_t refs, std::int32_t values, std::int32_t codes) {
    if (!countInRange(refs) || !countInRange(values) || !countInRange(codes)) return nullptr;
    auto* f = newRecord<funcion>(KindCalculo);
    f->postfixCodes.resize(codes);
    f->valueTable.resize(values);
    f->refs.resize(refs);
    f->refSerials.resize(refs);
    return f;
}

// The second test bounds the total number of cells rather than the columns alone: dividing the
// limit by TableRows first keeps n * TableRows within MaxRecordCount without computing a product
// that might overflow.
TableElement* allocateTableElement(std::int32_t n) {
    if (!countInRange(n) || n > MaxRecordCount / TableRows) return nullptr;
    auto* t = newRecord<TableElement>(KindTabla);
    t->columns.resize(n);
    t->columnSerials.resize(n);
    // The cells form one flat array with TableRows values for each column; the widening comes
    // before the multiplication so that it is done in size_t.
    t->tableValues.resize(static_cast<std::size_t>(n) * TableRows);
    return t;
}

AxesElement* allocateAxesElement() { return newRecord<AxesElement>(KindEjesCoordenadas); }
CoordinatesElement* allocateCoordinatesElement() { return newRecord<CoordinatesElement>(KindCoordenadasPunto); }
// Three kinds share this record: the equations of a line, a circle and a conic. The caller sets
// the right one when it is not the line's.
ecuacion* allocateEcuacion() { return newRecord<ecuacion>(KindEcuacionRecta); }

// Lines and runs are counted separately and either may be zero. The text's font is created here as
// baseFont, which is why hasFontRecord leaves texts out.
TextElement* allocateTextElement(std::int32_t lines, std::int32_t runs) {
    if (!countInRange(lines) || !countInRange(runs)) return nullptr;
    auto* t = newRecord<TextElement>(KindTexto);
    t->baseFont = std::make_unique<tFont>();
    t->lines.resize(lines);
    t->runs.resize(runs);
    return t;
}

nombre* allocateNombre() { return newRecord<nombre>(KindNombre); }
// All five property checks use this record, and the caller chooses among them by setting the kind;
// any of those five still leads destroyElement to the same type.
comprop* allocateComprop() { return newRecord<comprop>(KindComprobadorParalelismo); }
ConicElement* allocateConicRecord() { return newRecord<ConicElement>(KindConica5Puntos); }
ParameterElement* allocateParameterRecord() { return newRecord<ParameterElement>(KindParametro); }

// Serves the show/hide button and the movement button. Targets, their serials and their flags are
// sized together, so entry i of each array concerns the same target.
boton* allocateBoton(std::int32_t n) {
    if (!countInRange(n)) return nullptr;
    auto* b = newRecord<boton>(KindBotonOcultarVer);
    b->targets.resize(n);
    b->targetSerials.resize(n);
    b->targetFlags.resize(n);
    return b;
}

BitmapElement* allocateBitmapElement() { return newRecord<BitmapElement>(KindBitmap); }

// Members and sources are sized separately. Each member has a pointer slot and a serial slot,
// while imageIndex reserves IterationImageRows entries for each source. The private element copy
// is not made here; destroyElement releases it if one is attached later.
IterationElement* allocateIterationElement(std::int32_t members, std::int32_t sources) {
    if (!countInRange(members) || !countInRange(sources) || sources > MaxRecordCount / IterationLevelSlots)
        return nullptr;
    auto* it = newRecord<IterationElement>(KindIteracion);
    it->members.resize(members);
    it->memberSerials.resize(members);
    it->imageIndex.resize(static_cast<std::size_t>(sources) * IterationImageRows);
    return it;
}

// Makes an empty record of the same type and dimensions as the model. Counts are carried over so
// that they agree with the new arrays, but contents, parent links and list links are not; the
// caller fills those in. Returns null when the model's counts are outside an allocator's limits.
elem* allocateLike(const elem* model) {
    elem* e = nullptr;
    switch (recordTypeOfKind(model->kind)) {
    case RecordType::Elem: e = allocateElem(); break;
    case RecordType::Polygon:
        // The count comes from the model's own field, so a damaged model with a side count of 0 is
        // refused by the allocator and gives null here.
        e = allocatePolygonElement(static_cast<const PolygonElement*>(model)->sideCount);
        if (e) static_cast<PolygonElement*>(e)->sideCount = static_cast<const PolygonElement*>(model)->sideCount;
        break;
    case RecordType::Curve: {
        auto* m = static_cast<const CurveElement*>(model);
        auto* c = allocateCurveElement(m->sampleCount);
        if (c) c->sampleCount = m->sampleCount;
        e = c;
        break;
    }
    case RecordType::Funcion: {
        auto* m = static_cast<const funcion*>(model);
        auto* f = allocateFuncion(m->refCount, m->valueCount, m->codeCount);
        if (f) {
            f->refCount = m->refCount;
            f->valueCount = m->valueCount;
            f->codeCount = m->codeCount;
        }
        e = f;
        break;
    }
    case RecordType::Table: {
        auto* m = static_cast<const TableElement*>(model);
        auto* t = allocateTableElement(m->columnCount);
        if (t) t->columnCount = m->columnCount;
        e = t;
        break;
    }
    case RecordType::Axes: e = allocateAxesElement(); break;
    case RecordType::Coordinates: e = allocateCoordinatesElement(); break;
    case RecordType::Ecuacion: e = allocateEcuacion(); break;
    case RecordType::Text: {
        auto* m = static_cast<const TextElement*>(model);
        // In a text record the mode field is what gives the number of lines, so it is passed as
        // the first size.
        auto* t = allocateTextElement(m->mode, m->runCount);
        if (t) t->runCount = m->runCount;
        e = t;
        break;
    }
    case RecordType::Nombre: e = allocateNombre(); break;
    case RecordType::Comprop: e = allocateComprop(); break;
    case RecordType::Conic: e = allocateConicRecord(); break;
    case RecordType::Parameter: e = allocateParameterRecord(); break;
    case RecordType::Boton: {
        auto* m = static_cast<const boton*>(model);
        auto* b = allocateBoton(m->targetCount);
        if (b) b->targetCount = m->targetCount;
        e = b;
        break;
    }
    case RecordType::Bitmap: e = allocateBitmapElement(); break;
    case RecordType::Iteration: {
        auto* m = static_cast<const IterationElement*>(model);
        auto* it = allocateIterationElement(m->memberCount, m->sourceCount);
        if (it) {
            it->memberCount = m->memberCount;
            it->sourceCount = m->sourceCount;
        }
        e = it;
        break;
    }
    }
    // Refusals from the sized allocators arrive here as null, before the common fields are
    // touched.
    if (!e) return nullptr;
    // Replaces the provisional kind. A function plot, for instance, was allocated as
    // KindLugarGeometrico and becomes KindRepresentacionFuncion; both map to the curve record, so
    // the later deletion still uses the right type.
    e->kind = model->kind;
    // Gives the new element a separate default font where the model has one. The font's settings
    // are not copied here.
    if (model->font) e->font = std::make_unique<tFont>();
    return e;
}

// Frees one element and what its record owns; null is accepted. It does not unlink the element
// from a list or clear pointers that other elements hold to it, so the caller has to deal with
// both.
void destroyElement(elem* e) {
    if (!e) return;
    // Notifications go out before anything is freed, so the hook still receives intact elements.
    // Inline parts are reported separately because other code may hold pointers to them, and they
    // vanish with their owner's memory.
    if (engineHooks) {
        forEachPart(e, [](elem* part) { engineHooks->elementDestroyed(part); });
        engineHooks->elementDestroyed(e);
    }
    // The kind decides the type to delete, so it must still map to the record type used at
    // allocation. Inline parts must never be passed here themselves: they are members of another
    // record, not separate allocations.
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Elem: destroyAs<elem>(e); break;
    case RecordType::Polygon: destroyAs<PolygonElement>(e); break;
    case RecordType::Curve: destroyAs<CurveElement>(e); break;
    case RecordType::Funcion: destroyAs<funcion>(e); break;
    case RecordType::Table: destroyAs<TableElement>(e); break;
    case RecordType::Axes: destroyAs<AxesElement>(e); break;
    case RecordType::Coordinates: destroyAs<CoordinatesElement>(e); break;
    case RecordType::Ecuacion: destroyAs<ecuacion>(e); break;
    case RecordType::Text: destroyAs<TextElement>(e); break;
    case RecordType::Nombre: destroyAs<nombre>(e); break;
    case RecordType::Comprop: destroyAs<comprop>(e); break;
    case RecordType::Conic: destroyAs<ConicElement>(e); break;
    case RecordType::Parameter: destroyAs<ParameterElement>(e); break;
    case RecordType::Boton: destroyAs<boton>(e); break;
    case RecordType::Bitmap: destroyAs<BitmapElement>(e); break;
    case RecordType::Iteration: {
        auto* it = static_cast<IterationElement*>(e);
        // This has to come before the delete, since the head pointer of the private list is stored
        // in the record being freed.
        deleteElementList(it->copyFirst);  // the private copy is a list of its own
        delete it;
        break;
    }
    }
}

namespace {
// Parts take colour and style from the owner at this moment; later changes to the owner do not
// reach them through this code. The label and colour driver are cleared so that a part starts
// without either. Parent links are not set here, although ownerOfPart depends on them.
void initPart(elem& part, std::int32_t kind, const elem& owner) {
    part.kind = kind;
    part.colour = owner.colour;
    part.style = owner.style;
    part.label = nullptr;
    part.colourDriver = nullptr;
}
}  // namespace

// Needs sideCount to be set already, because the allocator leaves it alone. With a count of 4,
// entries 0 to 3 become sides and the spare fifth entry is not touched.
void initPolygonSides(PolygonElement* p) {
    for (std::int32_t i = 0; i < p->sideCount; ++i) initPart(p->sides[i], KindLadoPoligono, *p);
}

// Unlike polygon sides, the two axis lines are also made visible explicitly, whatever the
// visibility of the axes element itself.
void initAxisLines(AxesElement* a) {
    initPart(a->xAxis, KindEjeX, *a);
    initPart(a->yAxis, KindEjeY, *a);
    a->xAxis.visible = a->yAxis.visible = VisibilityShown;
}

// The x and y values are parts of number class held inside the coordinates record. Both start
// visible, like the axis lines.
void initCoordinateParts(CoordinatesElement* c) {
    initPart(c->xPart, KindCoordenadaX, *c);
    initPart(c->yPart, KindCoordenadaY, *c);
    c->xPart.visible = c->yPart.visible = VisibilityShown;
}

bool isInlinePart(const elem* e) { return isInlinePartKind(e->kind); }

// Tells whether a kind is stored inside another element's record. The switch names each kind and
// has no default, so a compiler that warns about unhandled enumerators points here when a kind is
// added. A number that is no known kind reaches the final return and counts as a separate element.
bool isInlinePartKind(std::int32_t kind) {
    switch (static_cast<ElementKind>(kind)) {
    case KindLadoPoligono:
    case KindEjeX:
    case KindEjeY:
    case KindCoordenadaX:
    case KindCoordenadaY:
        return true;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindCircunferenciaCentro:
    case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro: case KindArco3Puntos:
    case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion:
    case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado:
    case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta: case KindLongitudSegmento:
    case KindLongitudCircunferencia: case KindLongitudArco: case KindPerimetroPoligono:
    case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor: case KindCalculo: case KindTabla:
    case KindEjesCoordenadas: case KindCoordenadasPunto: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma:
        return false;
    }
    return false;
}

// Lets callers treat a part as the element that really holds it, for example a polygon side as its
// polygon. Other elements come back unchanged, and so does a part whose owner link is still null,
// so a non-null argument never gives a null result.
elem* ownerOfPart(elem* e) {
    if (!isInlinePartKind(e->kind)) return e;
    // A side belongs to its polygon (parent3); axis lines and coordinate parts to parent2.
    elem* owner = e->kind == KindLadoPoligono ? e->parent3 : e->parent2;
    return owner ? owner : e;
}

int isTextBoxElement(const elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    // The two ranges rely on the numeric order of the ElementClass values: a class inserted
    // between their ends is counted as a text box without any change here. Buttons are outside
    // both ranges as written and are tested separately.
    return (c >= ClassTexto && c <= ClassFuncion) || (c >= ClassTabla && c <= ClassPropiedad) || c == ClassBoton;
}

// Text boxes use the font member of the common record, except texts, which keep theirs in
// baseFont.
int hasFontRecord(const elem* e) { return isTextBoxElement(e) && classOfKind(e->kind) != ClassTexto; }

// Accepts five kinds: a point on an element, a line or ray through one point, a circle given by
// its centre, and a parameter. As in isInlinePartKind, the full list of cases makes a newly added
// kind visible to compiler warnings.
int isAnimatable(const elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindPuntoEnElemento:
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindCircunferenciaCentro:
    case KindParametro:
        return 1;
    case KindPuntoLibre: case KindPuntoInterseccion: case KindPuntoSimetriaCentral: case KindPuntoMedio:
    case KindRectaPor2Puntos: case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular:
    case KindBisectriz: case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro: case KindArco3Puntos:
    case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion:
    case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado:
    case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta: case KindLongitudSegmento:
    case KindLongitudCircunferencia: case KindLongitudArco: case KindPerimetroPoligono:
    case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor: case KindCalculo: case KindTabla:
    case KindEjesCoordenadas: case KindEjeX: case KindEjeY: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindConica5Puntos: case KindPendiente: case KindInterseccion:
    case KindEcuacionConica: case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer:
    case KindBitmap: case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma:
        return 0;
    }
    return 0;
}

namespace {
// A missing parent counts as not free, so callers can test parent links without a null check of
// their own.
bool isFree(const elem* p) { return p && p->kind == KindPuntoLibre; }
}  // namespace

// Applies its rules in order and stops at the first that decides. Some rules can only accept and
// otherwise pass the element on, while those for polygons and five-point conics give a final
// answer. Kinds that no rule accepts end in the last switch with 0, and so does a kind outside the
// table.
int isDraggable(const elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    // 1. value boxes, tables, equations, coordinates, checks and buttons
    switch (static_cast<ElementClass>(c)) {
    // Decided by class alone, so parents are not examined. This also takes in the x and y parts of
    // a coordinates element, whose class is ClassNumero.
    case ClassNumero:
    case ClassFuncion:
    case ClassTabla:
    case ClassEcuacion:
    case ClassCoordenadas:
    case ClassPropiedad:
    case ClassBoton:
        return 1;
    case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassPoligono:
    case ClassCircunferencia: case ClassArco: case ClassAngulo: case ClassLugarGeometrico: case ClassTexto:
    case ClassNombre: case ClassEjes: case ClassConica: case ClassInterseccion: case ClassCuadricula:
    case ClassBitmap: case ClassVector: case ClassIteracion:
        break;
    }
    // 2. a bitmap without anchor or anchored to a point
    if (c == ClassBitmap && (!e->parent1 || classOfKind(e->parent1->kind) == ClassPunto)) return 1;
    // 3. a polygon of free points and regular-polygon vertices
    if (e->kind == KindPoligono) {
        // Each side's parent1 is read as a vertex. One missing or dependent vertex is enough to
        // refuse: a triangle on two free points and a midpoint gives 0, while three free points
        // give 1.
        auto* p = static_cast<const PolygonElement*>(e);
        for (std::int32_t i = 0; i < p->sideCount; ++i) {
            const elem* v = p->sides[i].parent1;
            if (!v || (v->kind != KindPuntoLibre && v->kind != KindVerticePoligonoRegular)) return 0;
        }
        return 1;
    }
    // 4. a conic through five free points
    if (e->kind == KindConica5Puntos) {
        // A single null or dependent point among the conic's points refuses the drag, and later
        // rules are not consulted.
        auto* k = static_cast<const ConicElement*>(e);
        for (const elem* q : k->conicPoints)
            if (!isFree(q)) return 0;
        return 1;
    }
    // 5. a point traced by a locus whose driver is not a grid point
    if (c == ClassPunto && e->kind != KindPuntoEnElemento) {
        // Matters for dependent points: a midpoint would get 0 from the last switch, but is
        // accepted here when a locus traces it and that locus is not driven by a grid point. A
        // locus with no parent2 also accepts. Points on an element are skipped because the last
        // switch accepts them anyway. The cast is needed since the search takes a non-const
        // pointer.
        const elem* locus = findLocusTracing(const_cast<elem*>(e));
        if (locus && !(locus->parent2 && locus->parent2->kind == KindPuntoEnCuadricula)) return 1;
    }
    // 6. elements defined by free points only
    switch (static_cast<ElementKind>(e->kind)) {
    case KindSegmento:
    case KindVector:
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
    case KindCircunferenciaCentroPunto:
        // Both defining points have to be free. A segment from a free point to an intersection
        // fails the test, leaves this switch and gets 0 from the next one.
        if (isFree(e->parent1) && isFree(e->parent2)) return 1;
        break;
    case KindArco3Puntos:
        if (isFree(e->parent1) && isFree(e->parent2) && isFree(e->parent3)) return 1;
        break;
    case KindEjesCoordenadas:
        // The axes depend on one point here, parent1; if it is not free they fall through to the
        // final 0.
        if (isFree(e->parent1)) return 1;
        break;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindSemirectaPor1Punto: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindPoligono:
    case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaRadioCentro: case KindAngulo:
    case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro:
    case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta: case KindLongitudSegmento: case KindLongitudCircunferencia:
    case KindLongitudArco: case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono:
    case KindAnguloValor: case KindCalculo: case KindTabla: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        break;
    }
    // 7. elements the move tool always drags
    switch (static_cast<ElementKind>(e->kind)) {
    case KindPuntoLibre:
    case KindPuntoEnElemento:
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindCircunferenciaCentro:
    case KindAngulo:
    case KindTexto:
    case KindNombre:
    case KindPuntoEnCuadricula:
        return 1;
    case KindVerticePoligonoRegular:
        // A regular polygon's vertex follows its parent2, so it is accepted only when that point
        // is free. A vertex traced by a suitable locus has already been accepted by rule 5.
        return isFree(e->parent2) ? 1 : 0;
    case KindPuntoInterseccion: case KindPuntoSimetriaCentral: case KindPuntoMedio: case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro: case KindArco3Puntos:
    case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro:
    case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta: case KindLongitudSegmento: case KindLongitudCircunferencia:
    case KindLongitudArco: case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono:
    case KindAnguloValor: case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX:
    case KindEjeY: case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY:
    case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindPuntoRepresentado:
    case KindCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindVector: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        return 0;
    }
    return 0;
}
