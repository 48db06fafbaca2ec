// Allocation and destruction by kind, sizing from a model, sub-element set-up and the predicates.
#include <gtest/gtest.h>

#include <memory>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/element_list.h"
#include "engine/model/engine_hooks.h"
#include "tests/engine/model/spine_fixture.h"

namespace {

// Replaces the engine's hook object to count how many times destroyElement reports an element; the
// pointer is ignored, because only the total matters to the test that installs it.
struct CountingHooks : EngineHooks {
    int destroyed = 0;
    void elementDestroyed(elem*) override { ++destroyed; }
};

}  // namespace

// Walks the whole range of kinds: builds a sample, dirties it, asks allocateLike for a sibling and
// checks what is taken over (the kind and the array sizes) and what starts fresh (links,
// selection, font record).
TEST(ElementRecords, EveryKindAllocatesLikeItsModelAndDestroysCleanly) {
    initConstructionTables();
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        elem* model = allocateSampleOfKind(k);
        // Pointing the model at itself gives non-null links without building other elements, so a
        // null in the copy proves the link was cleared and not merely empty from the start.
        model->parent1 = model;  // links must not be carried over
        model->colourDriver = model;
        model->label = model;
        model->selected = 1;
        elem* copy = allocateLike(model);
        ASSERT_NE(copy, nullptr) << "kind " << k;
        // The kind has to come across because the switch below picks the static_cast from the
        // record type the kind maps to.
        EXPECT_EQ(copy->kind, k);
        EXPECT_EQ(copy->parent1, nullptr);
        EXPECT_EQ(copy->colourDriver, nullptr);
        EXPECT_EQ(copy->label, nullptr);
        EXPECT_EQ(copy->selected, 0);
        // A font record must exist in both or in neither. Where there is one, the addresses must
        // differ, so that changing or releasing one element's font leaves the other's alone.
        EXPECT_EQ(copy->font != nullptr, model->font != nullptr) << "kind " << k;
        if (model->font) {
            EXPECT_NE(copy->font.get(), model->font.get());
        }
        switch (recordTypeOfKind(k)) {
        case RecordType::Polygon:
            // The sizes in this switch are literals tied to the counts allocateSampleOfKind uses,
            // so changing a sample means changing them too. For polygons the array has a spare
            // slot past the last side, so 4 entries fit three sides plus one.
            EXPECT_EQ(static_cast<PolygonElement*>(copy)->sides.size(), 4u);
            break;
        case RecordType::Curve:
            EXPECT_EQ(static_cast<CurveElement*>(copy)->sampleColours.size(), 5u);
            break;
        case RecordType::Funcion: {
            auto* f = static_cast<funcion*>(copy);
            EXPECT_EQ(f->refs.size(), 2u);
            EXPECT_EQ(f->valueTable.size(), 4u);
            EXPECT_EQ(f->postfixCodes.size(), 3u);
            break;
        }
        case RecordType::Table:
            // The values sit in one flat array, so its size is a product: 2 times TableRows here,
            // and likewise 2 times IterationImageRows for imageIndex below.
            EXPECT_EQ(static_cast<TableElement*>(copy)->tableValues.size(), 2u * TableRows);
            break;
        case RecordType::Text: {
            auto* t = static_cast<TextElement*>(copy);
            EXPECT_EQ(t->lines.size(), 2u);
            EXPECT_EQ(t->runs.size(), 3u);
            EXPECT_NE(t->baseFont, nullptr);
            break;
        }
        case RecordType::Boton:
            EXPECT_EQ(static_cast<boton*>(copy)->targetFlags.size(), 4u);
            break;
        case RecordType::Iteration:
            EXPECT_EQ(static_cast<IterationElement*>(copy)->imageIndex.size(), 2u * IterationImageRows);
            // The private list is destroyed together with its iteration, so a copy must begin with
            // none; a shared list would be destroyed twice.
            EXPECT_EQ(static_cast<IterationElement*>(copy)->copyFirst, nullptr);
            break;
        default:
            break;
        }
        // The model still points at itself through parent1, colourDriver and label, so
        // destroyElement must treat these as plain references; following one as if it were owned
        // would destroy the same record again.
        destroyElement(copy);
        destroyElement(model);
    }
}

// A record given up before anyone set its kind (a factory or reader failing half way) is still
// destroyed as what it was allocated as; under AddressSanitizer a wrong type is a new-delete mismatch.
TEST(ElementRecords, ARecordDestroyedBeforeItsKindIsSetGoesByItsOwnType) {
    // Pairs an allocator with the record type it must produce. A plain function pointer is enough
    // because the lambdas capture nothing.
    struct Case {
        RecordType record;
        elem* (*allocate)();
    };
    // The explicit return type is needed where the allocator returns a derived pointer: a lambda
    // returning PolygonElement* would not convert to a pointer to a function returning elem*.
    const Case cases[] = {
        {RecordType::Elem, [] { return allocateElem(); }},
        {RecordType::Polygon, []() -> elem* { return allocatePolygonElement(3); }},
        {RecordType::Curve, []() -> elem* { return allocateCurveElement(4); }},
        {RecordType::Funcion, []() -> elem* { return allocateFuncion(1, 2, 1); }},
        {RecordType::Table, []() -> elem* { return allocateTableElement(2); }},
        {RecordType::Axes, []() -> elem* { return allocateAxesElement(); }},
        {RecordType::Coordinates, []() -> elem* { return allocateCoordinatesElement(); }},
        {RecordType::Ecuacion, []() -> elem* { return allocateEcuacion(); }},
        {RecordType::Text, []() -> elem* { return allocateTextElement(1, 1); }},
        {RecordType::Nombre, []() -> elem* { return allocateNombre(); }},
        {RecordType::Comprop, []() -> elem* { return allocateComprop(); }},
        {RecordType::Conic, []() -> elem* { return allocateConicRecord(); }},
        {RecordType::Parameter, []() -> elem* { return allocateParameterRecord(); }},
        {RecordType::Boton, []() -> elem* { return allocateBoton(2); }},
        {RecordType::Bitmap, []() -> elem* { return allocateBitmapElement(); }},
        {RecordType::Iteration, []() -> elem* { return allocateIterationElement(2, 1); }},
    };
    for (const Case& c : cases) {
        elem* e = c.allocate();
        ASSERT_NE(e, nullptr);
        // The test never sets a kind, so the value seen here is the one the allocator left. It
        // must already map to the right record type, since destroyElement receives only an elem
        // pointer.
        EXPECT_EQ(recordTypeOfKind(e->kind), c.record) << "kind " << e->kind;
        destroyElement(e);
    }
}

// A refused count gives a null pointer, so callers must test the result. The bad value is placed
// in different argument positions, because checking only the first count would not be enough.
TEST(ElementRecords, CountsFromOutsideAreRefusedNotAllocated) {
    EXPECT_EQ(allocatePolygonElement(0), nullptr);
    EXPECT_EQ(allocatePolygonElement(-5), nullptr);
    // The largest 32-bit value also guards the arithmetic: adding one for the spare side slot
    // would overflow.
    EXPECT_EQ(allocatePolygonElement(INT32_MAX), nullptr);
    EXPECT_EQ(allocateCurveElement(-1), nullptr);
    EXPECT_EQ(allocateFuncion(1, -1, 1), nullptr);
    // The limit is exclusive here: a count equal to MaxRecordCount is already refused.
    EXPECT_EQ(allocateTableElement(MaxRecordCount), nullptr);
    EXPECT_EQ(allocateTextElement(-1, 0), nullptr);
    EXPECT_EQ(allocateBoton(INT32_MIN), nullptr);
    EXPECT_EQ(allocateIterationElement(1, MaxRecordCount), nullptr);
}

// Expects three notifications: one for the iteration and one for each of the two elements chained
// from copyFirst through nextElement. Zero counts are accepted here, unlike for a polygon.
TEST(ElementRecords, IterationPrivateListIsDestroyedWithIt) {
    CountingHooks hooks;
    engineHooks = &hooks;
    auto* it = allocateIterationElement(0, 0);
    it->kind = KindIteracion;
    it->copyFirst = allocateElem();
    it->copyFirst->nextElement = allocateElem();
    // copyLast must name the tail of the chain that starts at copyFirst, so both ends are set
    // before the iteration is destroyed.
    it->copyLast = it->copyFirst->nextElement;
    destroyElement(it);
    // The global points at a local object, so it is cleared before that object goes out of scope;
    // otherwise a later destroyElement would call through a dangling pointer.
    engineHooks = nullptr;
    EXPECT_EQ(hooks.destroyed, 3);
}

TEST(ElementRecords, SubElementsTakeTheirKindsAndTheOwnersLook) {
    auto* p = allocatePolygonElement(4);
    p->kind = KindPoligono;
    p->sideCount = 4;
    p->colour = 0x123456;
    p->style = 2;
    // One side gets links beforehand, so the null checks below show that initPolygonSides clears
    // them itself and does not rely on fresh memory.
    p->sides[1].label = p;
    p->sides[1].colourDriver = p;
    initPolygonSides(p);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p->sides[i].kind, KindLadoPoligono);
        EXPECT_EQ(p->sides[i].colour, 0x123456);
        EXPECT_EQ(p->sides[i].style, 2);
        EXPECT_EQ(p->sides[i].label, nullptr);
        EXPECT_EQ(p->sides[i].colourDriver, nullptr);
    }
    // Four sides were asked for, yet index 4 is valid: initialisation stops at sideCount and
    // leaves the extra slot at kind 0.
    EXPECT_EQ(p->sides[4].kind, 0) << "the spare slot stays untouched";
    destroyElement(p);

    auto* a = allocateAxesElement();
    a->kind = KindEjesCoordenadas;
    a->colour = 7;
    initAxisLines(a);
    EXPECT_EQ(a->xAxis.kind, KindEjeX);
    EXPECT_EQ(a->yAxis.kind, KindEjeY);
    EXPECT_EQ(a->yAxis.colour, 7);
    EXPECT_EQ(a->xAxis.visible, VisibilityShown);
    destroyElement(a);

    auto* c = allocateCoordinatesElement();
    c->kind = KindCoordenadasPunto;
    initCoordinateParts(c);
    EXPECT_EQ(c->xPart.kind, KindCoordenadaX);
    EXPECT_EQ(c->yPart.kind, KindCoordenadaY);
    destroyElement(c);
}

TEST(ElementPredicates, TextBoxesAndFontRecordsByClass) {
    initConstructionTables();
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        // A bare element with nothing but its kind set is enough, so these predicates must not
        // need links, a list or a font.
        elem e;
        e.kind = k;
        const std::int32_t c = classOfKind(k);
        // The accepted classes are 9 to 12, 14 to 17 and 21; class 13 lies in the gap and is not a
        // box.
        const bool box = c == 9 || c == 10 || c == 11 || c == 12 || (c >= 14 && c <= 17) || c == 21;
        EXPECT_EQ(isTextBoxElement(&e), box ? 1 : 0) << "kind " << k;
        // The conditional binds last, so this reads as (box and not class 9) ? 1 : 0. Class 9 is
        // the one text box without a font record.
        EXPECT_EQ(hasFontRecord(&e), box && c != 9 ? 1 : 0) << "kind " << k;
        const bool animatable = k == 1 || k == 5 || k == 7 || k == 16 || k == 63;
        EXPECT_EQ(isAnimatable(&e), animatable ? 1 : 0) << "kind " << k;
    }
}

// Builds one construction holding every case, then queries it. Elements are created after their
// parents, and the loci exist before the first query because they change the answer for the points
// they trace.
TEST(ElementPredicates, DraggableFollowsItsRulesInOrder) {
    initConstructionTables();
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* line = f.point(KindRectaPor2Puntos, a, b);
    elem* onLine = f.point(KindPuntoEnElemento, line);
    elem* mid = f.point(KindPuntoMedio, a, b);
    elem* mid2 = f.point(KindPuntoMedio, a, mid);
    elem* grid = f.point(KindCuadricula);
    elem* gridPoint = f.point(KindPuntoEnCuadricula, grid);
    // The first parent is the traced point and the second the driver. The loci are never queried;
    // they count only by being in the construction, where isDraggable must find them from the
    // point alone.
    elem* locus = f.point(KindLugarGeometrico, mid, onLine);      // ordinary driver traces mid
    elem* gridLocus = f.point(KindLugarGeometrico, a, gridPoint);  // grid driver traces a
    elem* gridLocus2 = f.point(KindLugarGeometrico, mid2, gridPoint);
    elem* regular = f.point(KindVerticePoligonoRegular, a, b);
    elem* regularOfMid = f.point(KindVerticePoligonoRegular, a, mid);
    elem* segmentFree = f.point(KindSegmento, a, b);
    elem* segmentMid = f.point(KindSegmento, a, mid);
    elem* bitmapFree = f.point(KindBitmap);
    elem* bitmapOnPoint = f.point(KindBitmap, mid);
    elem* bitmapOnLine = f.point(KindBitmap, line);
    elem* number = f.point(KindDistanciaPuntoPunto, a, b);
    elem* freePolygon = f.polygon({a, regular, b});
    // onLine is itself expected to be draggable, yet a polygon using it is not, so a vertex being
    // draggable is not enough. The same holds for segmentMid, whose end mid is draggable through
    // its locus.
    elem* polygonOnLine = f.polygon({a, onLine, b});
    elem* arc = f.point(KindArco3Puntos, a, b, mid);
    elem* axes = f.point(KindEjesCoordenadas, a);
    elem* perpendicular = f.point(KindRectaPerpendicular, line, a);
    elem* freeArc = f.point(KindArco3Puntos, a, b, f.point(KindPuntoLibre));
    elem* freeCircle = f.point(KindCircunferenciaCentroPunto, a, b);
    elem* circleThroughMid = f.point(KindCircunferenciaCentroPunto, a, mid);
    elem* freeVector = f.point(KindVector, b, a);
    elem* freeRay = f.point(KindSemirectaPor2Puntos, a, b);
    elem* rayFromMid = f.point(KindSemirectaPor2Puntos, mid, b);
    elem* axesOnMid = f.point(KindEjesCoordenadas, mid);
    auto* freeConic = static_cast<ConicElement*>(f.point(KindConica5Puntos));
    auto* conicWithMid = static_cast<ConicElement*>(f.point(KindConica5Puntos));
    for (std::int32_t i = 0; i < ConicPointCount; ++i) {
        freeConic->conicPoints[i] = f.point(KindPuntoLibre);
        // Only the fourth point differs from the free conic, so a single constructed point at any
        // position other than the first must be enough to refuse the drag.
        conicWithMid->conicPoints[i] = i == 3 ? mid : freeConic->conicPoints[i];
    }
    elem* lineThroughMid = f.point(KindRectaPorPunto, mid);
    elem* rayThroughMid = f.point(KindSemirectaPor1Punto, mid);
    elem* circleAboutMid = f.point(KindCircunferenciaCentro, mid);
    elem* angleAtMid = f.point(KindAngulo, a, mid, b);
    elem* text = f.point(KindTexto);
    // The label belongs to a segment that cannot be dragged, which shows that a label is judged on
    // its own and not by its owner.
    elem* name = f.labelOf(segmentMid);
    elem* bisector = f.point(KindBisectriz, a, b, mid);
    elem* circleByRadius = f.point(KindCircunferenciaRadioCentro, a, a, b);
    elem* grid2 = f.point(KindCuadricula, axes);
    elem* table = f.point(KindTabla);
    elem* check = f.point(KindComprobadorParalelismo, line, perpendicular);
    elem* button = f.point(KindBotonOcultarVer);
    elem* function = f.point(KindFuncion);
    elem* iteration = f.point(KindIteracion);
    (void)locus;
    (void)gridLocus;
    (void)gridLocus2;

    const struct {
        elem* e;
        int draggable;
        const char* why;
    } cases[] = {
        {number, 1, "number boxes are dragged"},
        {bitmapFree, 1, "a bitmap without anchor"},
        {bitmapOnPoint, 1, "a bitmap anchored to a point"},
        {bitmapOnLine, 0, "a bitmap anchored to a line"},
        {freePolygon, 1, "a polygon of free and regular-polygon vertices"},
        {polygonOnLine, 0, "a polygon with a point on an element"},
        {mid, 1, "a midpoint traced by a locus with an ordinary driver"},
        {mid2, 0, "a midpoint traced only by a grid-driven locus"},
        {a, 1, "a free point traced by a grid-driven locus"},
        {segmentFree, 1, "a segment between free points"},
        {segmentMid, 0, "a segment with a constructed end"},
        {line, 1, "a line through two free points"},
        {arc, 0, "an arc with a constructed point"},
        {axes, 1, "axes with a free origin"},
        {onLine, 1, "a point on an element"},
        {gridPoint, 1, "a point on a grid"},
        {regular, 1, "a regular-polygon vertex from a free point"},
        {regularOfMid, 0, "a regular-polygon vertex from a constructed point"},
        {perpendicular, 0, "a perpendicular line"},
        {freeArc, 1, "an arc through three free points"},
        {freeCircle, 1, "a circle by a free centre and a free point"},
        {circleThroughMid, 0, "a circle through a constructed point"},
        {freeVector, 1, "a vector between free points"},
        {freeRay, 1, "a ray through two free points"},
        {rayFromMid, 0, "a ray from a constructed point"},
        {axesOnMid, 0, "axes with a constructed origin"},
        {freeConic, 1, "a conic through five free points"},
        {conicWithMid, 0, "a conic through a constructed point"},
        {lineThroughMid, 1, "a line through one point, whatever the point"},
        {rayThroughMid, 1, "a ray through one point, whatever the point"},
        {circleAboutMid, 1, "a circle by its centre keeps its radius when dragged"},
        {angleAtMid, 1, "an angle"},
        {text, 1, "a text"},
        {name, 1, "a label"},
        {bisector, 0, "a bisector"},
        {circleByRadius, 0, "a circle given its radius"},
        {grid2, 0, "a grid"},
        {table, 1, "a table"},
        {check, 1, "a check"},
        {button, 1, "a button"},
        {function, 1, "a function"},
        {iteration, 0, "an iteration"},
    };
    // The reason text is printed on failure, since the loop gives every case the same source line.
    for (const auto& c : cases) EXPECT_EQ(isDraggable(c.e), c.draggable) << c.why;
}
