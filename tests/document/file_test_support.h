// Documents for the file-format tests, built by code: one that holds every kind that can stand in
// a list (with its references, sub-elements, a label, a colour driver, traced and animated
// elements and two macros), and helpers to compare two lists link by link.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/file_format.h"
#include "engine/model/clone.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/element_list.h"

namespace file_test {

// Appends records to a document's list and keeps its tail.
struct ListBuilder {
    // The tail is kept in doc.lastElement, not in the builder, and the document must outlive the
    // builder.
    Documento_zema& doc;

    // Fills in the common fields, links the record at the tail and returns it with its own type,
    // so callers can set the fields of that shape. It leaves the serial alone. Values set here,
    // such as defined and visible, can be overridden only after the call.
    template <class T>
    T* add(T* e, std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        e->kind = kind;
        e->parent1 = p1;
        e->parent2 = p2;
        e->parent3 = p3;
        e->defined = 1;
        e->visible = 1;
        // Each kind gets its own colour, for example 0x00FF07 for kind 7, so a trailer read into
        // the wrong record shows up when colours are compared.
        e->colour = 0x00FF00 + kind;
        e->style = 1;
        e->decimals = 2;
        // The kind is already set when hasFontRecord looks at the record. Records without a font
        // keep a null pointer, which is why the tests check font before using it.
        if (hasFontRecord(e)) e->font = std::make_unique<tFont>(tFont{"Arial", 0xC0C0C0, 12, 1, 0, 0, 0});
        // lastElement is followed only when there is a first element, so the two must be kept in
        // step: a document with a head but no tail breaks the next add.
        if (!doc.firstElement) doc.firstElement = e;
        else doc.lastElement->nextElement = e;
        doc.lastElement = e;
        return e;
    }
    elem* point(double x, double y, std::int32_t kind = KindPuntoLibre, elem* p1 = nullptr, elem* p2 = nullptr,
                elem* p3 = nullptr) {
        elem* e = add(allocateElem(), kind, p1, p2, p3);
        e->x = x;
        e->y = y;
        return e;
    }
    elem* plain(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        return add(allocateElem(), kind, p1, p2, p3);
    }
};

// A small picture: a complete 1x1 BMP file, 24 bits per pixel.
inline std::vector<std::uint8_t> tinyBitmap() {
    // Each call returns an equal copy, so the builder can store one and
    // RecordContentsComeBackAsWritten can compare the image it reads with another.
    std::vector<std::uint8_t> b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                   0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0x20, 0x40, 0xFF, 0};
    return b;
}

// The sixth field is 1 here and 0 in the font that add gives, so the two differ in more than name,
// colour and size.
inline tFont font(const char* name, std::int32_t colour, std::int32_t size, std::int32_t bold) {
    return tFont{name, colour, size, bold, 0, 1, 0};
}

// A document that holds every kind that stands in a list at least once, wired as the factory
// would wire it. Not recomputed: positions are plausible, not exact.
inline void buildEveryKindDocument(Documento_zema& doc) {
    // Called here as well as in CurrentDocument, because some tests build this document without
    // that fixture.
    initConstructionTables();
    doc.backgroundColour = 0x102030;
    doc.hiddenColour = 0x00BEBE;
    doc.selectionColour = 0xFFAAAA;
    doc.lengthUnit = UnitMm;
    doc.angleUnit = UnitDegrees;
    doc.pixelsPerUnit = 40;
    doc.coordinateSystem = CoordinatesRectangular;
    doc.smoothDrawing = 1;
    // Both view values are exact binary fractions, so the tests can compare them with plain
    // equality.
    doc.viewLeft = -512.25;
    doc.viewTop = 384.5;
    ListBuilder b{doc};
    elem* A = b.point(0, 0);
    elem* B = b.point(100, 0);
    elem* C = b.point(0, 100);
    elem* D = b.point(50, 80);
    elem* E = b.point(-40, 60);
    elem* seg = b.plain(KindSegmento, A, B);
    elem* line = b.plain(KindRectaPor2Puntos, A, B);
    elem* circle = b.plain(KindCircunferenciaCentroPunto, A, B);
    elem* onSeg = b.point(50, 0, KindPuntoEnElemento, seg);
    // x is 50 on a segment that runs from 0 to 100, and y2 holds the matching half.
    onSeg->y2 = 0.5;
    elem* cut = b.point(100, 0, KindPuntoInterseccion, circle, line);
    cut->mode = 6;
    b.point(0, 0, KindPuntoSimetriaCentral, A, B);
    elem* mid = b.point(50, 0, KindPuntoMedio, A, B);
    elem* l5 = b.plain(KindRectaPorPunto, A);
    l5->x2 = 10;
    l5->y2 = 5;
    b.plain(KindSemirectaPor1Punto, A)->y2 = -3;
    b.plain(KindSemirectaPor2Puntos, A, B);
    b.plain(KindRectaParalela, seg, C);
    b.plain(KindRectaPerpendicular, seg, C);
    b.plain(KindBisectriz, A, B, C);
    b.plain(KindMediatriz, A, B);
    auto* poly = b.add(allocatePolygonElement(3), KindPoligono);
    poly->sideCount = 3;
    poly->mode = 0x0000FF;
    elem* vertices[3] = {A, B, C};
    // Side i runs from vertex i to the next one, and the remainder closes the shape: side 2 goes
    // from C back to A. The sides live inside the polygon's record, not in the document's list,
    // and point back to it through parent3.
    for (int i = 0; i < 3; ++i) {
        elem& side = poly->sides[i];
        side.kind = KindLadoPoligono;
        side.parent1 = vertices[i];
        side.parent2 = vertices[(i + 1) % 3];
        side.parent3 = poly;
        side.x = vertices[i]->x;
        side.y = vertices[i]->y;
        side.x2 = vertices[(i + 1) % 3]->x;
        side.y2 = vertices[(i + 1) % 3]->y;
    }
    // Run once the sides have their links and the polygon its colour, which
    // RecordContentsComeBackAsWritten expects to find on the sides.
    initPolygonSides(poly);
    b.plain(KindCircunferenciaCentro, A)->x2 = 30;
    b.plain(KindCircunferenciaRadioCentro, A, B, C);
    elem* arc = b.plain(KindArco3Puntos, A, B, C);
    arc->mode = 1;
    b.plain(KindAngulo, A, B, C)->y = 0.13;
    auto* locus = b.add(allocateCurveElement(80), KindLugarGeometrico, mid, onSeg);
    // Both counts match the 80 samples allocated on the line above.
    locus->sampleCount = locus->usedSamples = 80;
    b.point(0, 0, KindPuntoSimetriaAxial, C, line);
    b.point(0, 0, KindPuntoTraslacion, A, B, C);
    elem* dist = b.plain(KindDistanciaPuntoPunto, A, B);
    // A and B are 100 pixels apart at 40 pixels per unit, hence 2.5.
    dist->x = 2.5;
    dist->mode = ValueValid;
    dist->aux = BoxAttached;
    dist->measureKind = MeasureLength;
    b.plain(KindDistanciaPuntoRecta, C, line);
    elem* length = b.plain(KindLongitudSegmento, seg);
    b.plain(KindLongitudCircunferencia, circle);
    b.plain(KindLongitudArco, arc);
    b.plain(KindPerimetroPoligono, poly);
    b.plain(KindAreaCircunferencia, circle)->measureKind = MeasureArea;
    b.plain(KindAreaPoligono, poly);
    b.plain(KindAnguloValor, A, B, C)->y = -1111;
    auto* param = b.add(allocateParameterRecord(), KindParametro);
    param->x = 1.5;
    param->minValue = -8;
    param->maxValue = 11;
    param->mode = ValueValid;
    b.point(0, 0, KindPuntoGiro, A, B, param);
    b.point(0, 0, KindPuntoHomotetico, A, B, param);
    b.point(0, 0, KindPuntoInverso, circle, C);
    b.point(0, 0, KindPuntoDesplazado, A, B, param);
    circle->colourDriver = param;  // a driver may stand after what it colours
    // The circle's record comes before the parameter's, so its driver is a forward link: the
    // reader meets that serial before the element it names.
    circle->colourMode = -3;
    // y = A*X, and a calculation A + F1(2) over the distance and that function.
    auto* function = b.add(allocateFuncion(1, 2, 4), KindFuncion);
    // The three counts repeat the sizes given to allocateFuncion and must match the lengths of
    // refs, valueTable and postfixCodes: 1, 2 and 4 here, 2, 4 and 5 for the calculation below.
    function->refCount = 1;
    function->valueCount = 2;
    function->codeCount = 4;
    function->mode = FunctionYofX;
    function->expressionText = "a*x";
    function->postfixCodes = {-1, -1001, 42, 0};
    function->refs = {param};
    function->valueTable = {0.0, 1.5};
    auto* calc = b.add(allocateFuncion(2, 4, 5), KindCalculo);
    calc->refCount = 2;
    calc->valueCount = 4;
    calc->codeCount = 5;
    calc->expressionText = "A + F1(2)";
    calc->postfixCodes = {-1, -3, 1001, 43, 0};
    calc->refs = {dist, function};
    // The first value is the result, 2.5 + 1.5 * 2 = 5.5. The second is the distance, and the last
    // is the constant 2 passed to the function. The NaN stands in the function's slot and checks
    // that non-finite values survive the file.
    calc->valueTable = {5.5, 2.5, std::numeric_limits<double>::quiet_NaN(), 2.0};
    calc->mode = ValueValid;
    auto* table = b.add(allocateTableElement(2), KindTabla);
    table->columnCount = 2;
    table->rowCount = 3;
    table->columns = {dist, length};
    for (int r = 0; r < 3; ++r) {
        // Column 0 gets 0.25, 1.25 and 2.25. Column 1 starts TableRows further on and gets 0,
        // infinity and -2.
        table->tableValues[r] = r + 0.25;
        table->tableValues[TableRows + r] = r == 1 ? std::numeric_limits<double>::infinity() : -r;
    }
    table->mode = -100;
    auto* axes = b.add(allocateAxesElement(), KindEjesCoordenadas, A);
    axes->xUnit = 40;
    axes->yUnit = 20;
    // The two axis lines are parts inside the axes record, like the sides of a polygon. Both start
    // at A and name the axes as their second parent. Only x2 is set on one and y2 on the other,
    // which gives them their directions.
    axes->xAxis.parent1 = axes->yAxis.parent1 = A;
    axes->xAxis.parent2 = axes->yAxis.parent2 = axes;
    axes->xAxis.x2 = 10;
    axes->yAxis.y2 = 10;
    initAxisLines(axes);
    auto* coords = b.add(allocateCoordinatesElement(), KindCoordenadasPunto, C, axes);
    coords->mode = ValueValid;
    coords->aux = BoxAttached;
    coords->xPart.parent1 = coords->yPart.parent1 = C;
    coords->xPart.parent2 = coords->yPart.parent2 = coords;
    // C is at (0, 100) and the axes have 40 pixels per x unit and 20 per y unit from A at the
    // origin, so the coordinates are 0 / 40 = 0 and 100 / 20 = 5.
    coords->xPart.x = 0;
    coords->yPart.x = 5;
    initCoordinateParts(coords);
    // Set after initCoordinateParts, so whatever that call does to the parts cannot replace these
    // modes.
    coords->xPart.mode = coords->yPart.mode = ValueValid;
    auto* eqLine = b.add(allocateEcuacion(), KindEcuacionRecta, line, axes);
    eqLine->equationParameter = 0.75;
    eqLine->equationText = "y = 0x + 0";
    auto* eqCircle = b.add(allocateEcuacion(), KindEcuacionCircunferencia, circle, axes);
    // The radius is 100 pixels, or 2.5 units at 40 pixels per unit, and 2.5 squared is 6.25.
    eqCircle->equationText = "(x-0)\u00B2+(y-0)\u00B2=6.25";
    auto* text = b.add(allocateTextElement(2, 3), KindTexto);
    text->mode = 2;
    // The accented letter, the dash and the euro sign must all come back unchanged, so they have
    // to be characters the file's one-byte code page can hold.
    text->lines = {"Teorema de Tales", "\u00C1ngulo \u2014 \u20AC"};
    *text->baseFont = font("Times New Roman", 0x0000FF, 14, 0);
    text->runCount = 3;
    text->runs[0] = {7, font("Arial", 0xFF0000, 10, 1)};
    text->runs[1] = {10, font("Courier", 0x00FF00, 12, 0)};
    text->runs[2] = {14, font("Arial", 0x0000FF, 9, 0)};
    text->style = -1;
    auto* label = b.add(allocateNombre(), KindNombre, A);
    label->labelText = "A";
    label->labelOffsetX = 4;
    label->labelOffsetY = 4;
    label->labelX = 4;
    label->labelY = -4;
    label->mode = 1;
    // The link is set in both directions: the label names A as its parent and A names the label.
    // Only the first is stored, so this one tests that reading restores the second.
    A->label = label;
    b.point(0, 0, KindPuntoCoordenadas, dist, length, axes);
    // Relies on the checker kinds being consecutive numbers. Those up to perpendicularity compare
    // two lines, membership takes a point and a circle, and the rest take three points.
    for (std::int32_t k = KindComprobadorParalelismo; k <= KindComprobadorAlineacion; ++k) {
        comprop* check = nullptr;
        if (k <= KindComprobadorPerpendicularidad) check = b.add(allocateComprop(), k, seg, line);
        else if (k == KindComprobadorPertenencia) check = b.add(allocateComprop(), k, C, circle);
        else check = b.add(allocateComprop(), k, A, B, C);
        check->trueText = "S\u00ED";
        check->falseText = "No";
    }
    auto* conic = b.add(allocateConicRecord(), KindConica5Puntos);
    elem* five[5] = {A, B, C, D, E};
    // Five links do not fit in the three parent fields, so they sit in an array of their own, and
    // the parents of this record stay null.
    for (int i = 0; i < 5; ++i) conic->conicPoints[i] = five[i];
    b.plain(KindPendiente, line)->mode = -100;
    b.add(allocateEcuacion(), KindEcuacionConica, conic, axes)->equationParameter = 1.25;
    b.point(0, 0, KindVerticePoligonoRegular, A, B)->y2 = 2.0943951023931953;
    elem* plotted = b.point(0, 0, KindPuntoRepresentado, axes);
    plotted->x2 = 2;
    plotted->y2 = -1;
    elem* grid = b.plain(KindCuadricula, axes);
    b.point(0, 0, KindPuntoEnCuadricula, grid)->x2 = 3;
    auto* graph = b.add(allocateCurveElement(250), KindRepresentacionFuncion, function, axes);
    graph->sampleCount = graph->usedSamples = 250;
    graph->y = -5;
    graph->x2 = 5;
    auto* show = b.add(allocateBoton(2), KindBotonOcultarVer);
    show->targetCount = 2;
    // Flags go with targets by position, so both vectors must have targetCount entries: seg has
    // flag 0 and C has flag 1.
    show->targets = {seg, C};
    show->targetFlags = {0, 1};
    show->caption = "Ocultar/Ver";
    show->aux = 1;
    auto* picture = b.add(allocateBitmapElement(), KindBitmap, A);
    picture->image = tinyBitmap();
    picture->mode = 5;
    b.plain(KindProporcion, A, B, C);
    elem* u = b.plain(KindVector, A, B);
    elem* v = b.plain(KindVector, B, C);
    auto* move = b.add(allocateBoton(2), KindBotonMovimiento);
    move->targetCount = 2;
    move->targets = {D, E};
    move->targetFlags = {0, 0};
    move->caption = "Mover";
    auto* iteration = b.add(allocateIterationElement(3, 1), KindIteracion);
    // The counts repeat the sizes passed to allocateIterationElement, and members must have
    // exactly memberCount entries.
    iteration->memberCount = 3;
    iteration->sourceCount = 1;
    iteration->members = {A, mid, seg};
    iteration->depth = 4;
    iteration->imageSetCount = 1;
    iteration->drawCopyPoints = 1;
    iteration->useOwnColour = 1;
    iteration->imageIndex[0] = 1;
    iteration->mode = 0x808080;
    b.point(0, 0, KindPuntoVectorSuma, u, v, C);
    // An undefined element keeps the non-finite values of its last failed computation.
    elem* undefinedPoint = b.point(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                   KindPuntoMedio, A, D);
    // Has to come after the call to point, since add marks every record as defined.
    undefinedPoint->defined = 0;

    // These tables point at elements of the list. The file stores serials in their place, so the
    // round trip must find the same elements again.
    doc.tracedElements = {onSeg, mid};
    doc.animations = {AnimationEntry{onSeg, 1, 0, 15}, AnimationEntry{param, 0, 1, 80}};

    // Two macros, in serial form: a midpoint of two points; a circle and its label built on a
    // segment (inputs: the segment and its two ends).
    macro m1;
    m1.version = 500;
    m1.inputCount = 2;
    m1.inputClasses = {ClassPunto, ClassPunto};
    m1.name = "Punto medio";
    m1.descriptionLines = {"Dos puntos", "\u00BFy el medio?"};
    m1.descriptionLineCount = 2;
    elem* m1mid = allocateElem();
    m1mid->kind = KindPuntoMedio;
    // The elements of a macro are linked by serial, not by pointer. The two input points take
    // serials 0 and 1, so the first element built gets 2 and names 0 and 1 as its parents. A link
    // that is absent is -1.
    m1mid->serial = 2;
    m1mid->parent1Serial = 0;
    m1mid->parent2Serial = 1;
    m1mid->parent3Serial = -1;
    m1mid->colourDriverSerial = -1;
    m1mid->visible = 1;
    m1mid->defined = 1;
    m1.firstElement = m1mid;
    macro m2;
    m2.version = 500;
    m2.inputCount = 1;
    m2.inputClasses = {ClassSegmento};
    m2.name = "C\u00EDrculo";
    elem* m2circle = allocateElem();
    m2circle->kind = KindCircunferenciaCentroPunto;
    // One input is declared, yet three serials are taken before the circle: 0 for the segment, 1
    // and 2 for its ends. The circle uses the two ends as its parents.
    m2circle->serial = 3;
    m2circle->parent1Serial = 1;
    m2circle->parent2Serial = 2;
    m2circle->parent3Serial = -1;
    m2circle->colourDriverSerial = -1;
    m2circle->visible = 100;
    auto* m2label = allocateNombre();
    m2label->kind = KindNombre;
    m2label->serial = 4;
    m2label->parent1Serial = 3;
    m2label->parent2Serial = m2label->parent3Serial = m2label->colourDriverSerial = -1;
    m2label->labelText = "c";
    // Macro elements do not go through ListBuilder::add, so the label's font must be given by
    // hand.
    m2label->font = std::make_unique<tFont>(tFont{"Arial", 0x00FF00, 10, 0, 0, 0, 0});
    m2circle->nextElement = m2label;
    m2.firstElement = m2circle;
    doc.macros.push_back(std::move(m1));
    doc.macros.push_back(std::move(m2));
}

// The kinds of a list, in order.
inline std::set<std::int32_t> kindsOf(const elem* head) {
    // A set counts repeated kinds once, such as the two vectors, and sorts them by number, not by
    // place in the list.
    std::set<std::int32_t> kinds;
    for (const elem* e = head; e; e = e->nextElement) kinds.insert(e->kind);
    return kinds;
}

// A null link gives -1, the mark the file itself uses for no link, so a missing link and a present
// one never compare equal.
inline std::int32_t serialOf(const elem* e) { return e ? e->serial : -1; }

// Every link of the two lists names the element at the same place (both lists renumbered).
inline void expectSameLinks(elem* a, elem* b) {
    // Gives equal places equal serials, so links can be compared as numbers although the pointers
    // differ. Both lists keep the new serials afterwards.
    renumberElements(a);
    renumberElements(b);
    for (; a && b; a = a->nextElement, b = b->nextElement) {
        SCOPED_TRACE("serial " + std::to_string(a->serial));
        // The steps below visit each record according to its shape, so a difference in kind stops
        // the comparison. An assertion returns from this helper only, not from the test that
        // called it.
        ASSERT_EQ(a->kind, b->kind);
        EXPECT_EQ(serialOf(a->parent1), serialOf(b->parent1));
        EXPECT_EQ(serialOf(a->parent2), serialOf(b->parent2));
        EXPECT_EQ(serialOf(a->parent3), serialOf(b->parent3));
        EXPECT_EQ(serialOf(a->colourDriver), serialOf(b->colourDriver));
        EXPECT_EQ(serialOf(a->label), serialOf(b->label));
        std::vector<elem*> refsA, refsB;
        forEachReference(a, true, [&](elem* r) { refsA.push_back(r); });
        forEachReference(b, true, [&](elem* r) { refsB.push_back(r); });
        // The sizes must agree before the loop indexes both vectors with the same counter.
        ASSERT_EQ(refsA.size(), refsB.size());
        for (std::size_t i = 0; i < refsA.size(); ++i) EXPECT_EQ(serialOf(refsA[i]), serialOf(refsB[i]));
        std::vector<elem*> partsA, partsB;
        forEachPart(a, [&](elem* p) { partsA.push_back(p); });
        forEachPart(b, [&](elem* p) { partsB.push_back(p); });
        ASSERT_EQ(partsA.size(), partsB.size());
        for (std::size_t i = 0; i < partsA.size(); ++i) {
            // Parts are not in the list, so they are compared through their owner: first their
            // kinds, then the serials of their parents.
            EXPECT_EQ(partsA[i]->kind, partsB[i]->kind);
            EXPECT_EQ(serialOf(partsA[i]->parent1), serialOf(partsB[i]->parent1));
            EXPECT_EQ(serialOf(partsA[i]->parent2), serialOf(partsB[i]->parent2));
            EXPECT_EQ(serialOf(partsA[i]->parent3), serialOf(partsB[i]->parent3));
        }
    }
    // The loop ends with the shorter list. Both pointers must be null here, or one list had extra
    // elements.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

// Bytes laid out by hand, independently of the format code, to pin the file layout field by field.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Goes through unsigned so that negative values shift cleanly: -5 becomes FB FF FF FF. Each
    // writer returns the object, so a record can be written as one chain.
    Bytes& i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    Bytes& i16(std::int16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        return *this;
    }
    Bytes& f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
        return *this;
    }
    // The length counts bytes, and no terminator follows. The text must already be in the one-byte
    // code page: "\xC1ngulo" has a length of 6.
    Bytes& str(const std::string& codePageBytes) {
        i32(static_cast<std::int32_t>(codePageBytes.size()));
        b.insert(b.end(), codePageBytes.begin(), codePageBytes.end());
        return *this;
    }
    // A font is the name followed by six words, the last three zero here. "Verdana" takes 4 + 7 +
    // 24 = 35 bytes.
    Bytes& font(const std::string& name, std::int32_t colour, std::int32_t size, std::int32_t bold = 0) {
        return str(name).i32(colour).i32(size).i32(bold).i32(0).i32(0).i32(0);
    }
    Bytes& append(const std::vector<std::uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// States apart from the format code which classes end their trailer with a font. A class missing
// here would make the record too short, and everything after it would be read from the wrong
// place. Text is not among them because its base font belongs to its own part of the record.
inline bool ownsFontRecord(std::int32_t kind) {
    switch (classOfKind(kind)) {
    case ClassNombre: case ClassNumero: case ClassFuncion: case ClassTabla: case ClassEcuacion:
    case ClassCoordenadas: case ClassPropiedad: case ClassBoton:
        return true;
    default:
        return false;
    }
}

// Filled by position, so the order of the fields matters: {KindSegmento, 12, 1, 2} is serial 12
// with parents 1 and 2. What is left out means no link, mode 0 and no colour driver.
struct OldRecord {
    std::int32_t kind;
    std::int32_t serial;
    std::int32_t p1 = -1, p2 = -1, p3 = -1;
    std::int32_t mode = 0;
    std::int32_t driver = -1;
};

// The stored colour of every record: its serial plus a base, so each can be told apart.
inline std::int32_t colourOf(std::int32_t serial) { return 0x400000 + serial; }

// The trailer takes 68 bytes before version 300 and 88 from then on, plus a font for the classes
// that own one. The values come from the serial: record 11 has x 110 and y -11.
inline void trailer(Bytes& b, std::int32_t version, const OldRecord& r) {
    b.i32(r.serial).i32(r.p1).i32(r.p2).i32(r.p3);
    b.f64(r.serial * 10.0).f64(-r.serial * 1.0).f64(0.5).f64(0.25);
    b.i32(1).i32(1).i32(r.mode).i32(colourOf(r.serial));
    if (version >= 300) b.i32(r.driver).i32(2);
    b.i32(3);  // style
    if (version >= 300) {
        b.i32(7).i32(1).i32(4);  // aux, measureKind, decimals
        if (ownsFontRecord(r.kind)) b.font("Verdana", 0x112233, 9);
    }
}

// A part is stored as four serials and four doubles, 48 bytes, with no kind, mode or colour of its
// own.
inline void subElement(Bytes& b, std::int32_t serial, std::int32_t p1, std::int32_t p2, std::int32_t p3) {
    b.i32(serial).i32(p1).i32(p2).i32(p3).f64(1).f64(2).f64(3).f64(4);
}

// A construction of the given version (100..500) holding one record of every shape the format has. Serials:
// 1..5 free points; 6 polygon (sides 7..9); 10 circle; 11 midpoint; 12 segment; 13 point on it;
// 14 locus; 15 distance; 16 parameter; 17 function; 18 calculation; 19 table; 20 axes (lines 21,
// 22); 23 coordinates (parts 24, 25); 26 equation; 27 text; 28 label; 29 check; 30 conic;
// 31 button; 32 bitmap; 33 iteration; 34 graph.
inline std::vector<std::uint8_t> handBuiltConstruction(std::int32_t version, std::int32_t kindWord) {
    Bytes b;
    b.i32(version).i32(kindWord);
    b.i32(-5);  // background: negative becomes 0
    // The header grows with the version: without the tables it takes 40 bytes in versions 100 and
    // 200, 44 in 300 and 400, and 56 in 500. Each field must stay in its place, because nothing in
    // the file names it.
    if (version >= 500) b.i32(0x010203).i32(0x040506);
    if (version >= 300) b.i32(UnitKm);
    b.i32(UnitGrads).i32(25).i32(CoordinatesPolar);
    if (version >= 500) b.i32(1);
    b.f64(-100.0).f64(200.0);
    // Version 100 has no tables at all, not even zero counts. In the others come two traced
    // serials, then two animations of four words each. Both tables stand before the records, so
    // their serials name elements that have not been read yet.
    if (version != 100) {
        b.i32(2).i32(13).i32(11);
        b.i32(2).i32(13).i32(1).i32(0).i32(10).i32(16).i32(0).i32(1).i32(30);
    }
    auto plain = [&](OldRecord r) {
        b.i32(r.kind);
        trailer(b, version, r);
    };
    for (std::int32_t s = 1; s <= 5; ++s) plain({KindPuntoLibre, s});
    // The sides come before the trailer that holds the polygon's own serial, so 7, 8 and 9 appear
    // in the file ahead of 6, which they name as parent.
    b.i32(KindPoligono).i32(3);
    subElement(b, 7, 1, 2, 6);
    subElement(b, 8, 2, 3, 6);
    subElement(b, 9, 3, 1, 6);
    trailer(b, version, {KindPoligono, 6, -1, -1, -1, 0x00FF00});
    // The last value makes parameter 16 the colour driver, a link to a later record. Before
    // version 300 the trailer leaves it out.
    plain({KindCircunferenciaCentroPunto, 10, 1, 2, -1, 0x0000FF, 16});
    plain({KindPuntoMedio, 11, 1, 2});
    plain({KindSegmento, 12, 1, 2});
    plain({KindPuntoEnElemento, 13, 12});
    // Only the number of samples is stored, not the sampled points.
    b.i32(KindLugarGeometrico).i32(60);
    trailer(b, version, {KindLugarGeometrico, 14, 11, 13});
    plain({KindDistanciaPuntoPunto, 15, 1, 2, -1, ValueValid});
    b.i32(KindParametro).f64(-10).f64(10);
    trailer(b, version, {KindParametro, 16, -1, -1, -1, ValueValid});
    b.i32(KindFuncion).i32(1).i32(2).i32(4).str("a*x");
    // The arrays follow in the order codes, reference serials, values, although the counts above
    // come as references, values, codes: four codes, then serial 16, then two doubles.
    b.i32(-1).i32(-1001).i32(42).i32(0).i32(16).f64(0).f64(0);
    trailer(b, version, {KindFuncion, 17, -1, -1, -1, FunctionYofX});
    b.i32(KindCalculo).i32(2).i32(4).i32(5).str("A+F1(2)");
    // Five codes, the serials of the distance and the function, then four values, as the counts 2,
    // 4 and 5 announce.
    b.i32(-1).i32(-3).i32(1001).i32(43).i32(0).i32(15).i32(17).f64(0).f64(0).f64(0).f64(2);
    trailer(b, version, {KindCalculo, 18, -1, -1, -1, ValueValid});
    // One column and two rows: the column's serial, then just the two values in use, not a full
    // column of TableRows.
    b.i32(KindTabla).i32(1).i32(2).i32(15).f64(1.5).f64(2.5);
    trailer(b, version, {KindTabla, 19, -1, -1, -1, -100});
    b.i32(KindEjesCoordenadas).f64(40).f64(30);
    subElement(b, 21, 1, 20, -1);
    subElement(b, 22, 1, 20, -1);
    trailer(b, version, {KindEjesCoordenadas, 20, 1});
    b.i32(KindCoordenadasPunto);
    subElement(b, 24, 3, 23, -1);
    subElement(b, 25, 3, 23, -1);
    trailer(b, version, {KindCoordenadasPunto, 23, 3, 20, -1, ValueValid});
    b.i32(KindEcuacionRecta);
    // The equation's parameter exists from version 300 on. Earlier files go straight from the kind
    // to the text.
    if (version >= 300) b.f64(0.75);
    b.str("y = 2x");
    trailer(b, version, {KindEcuacionRecta, 26, 12, 20, -1, 100});
    b.i32(KindTexto).i32(2);
    // Text changes most between versions: the base font comes after version 100, the run count and
    // the runs from 400 on. In the file a run's font stands before its length, the reverse of the
    // order in memory.
    if (version >= 400) b.i32(2);
    b.str("Hola").str("\xC1ngulo");
    if (version > 100) b.font("Courier New", 0x0000FF, 11);
    if (version >= 400) {
        b.font("Arial", 0xFF, 8, 1).i32(5);
        b.font("Arial", 0xFF00, 8).i32(20);
    }
    trailer(b, version, {KindTexto, 27, -1, -1, -1, 2});
    b.i32(KindNombre).str("A").f64(4).f64(4).f64(5).f64(6);
    trailer(b, version, {KindNombre, 28, 1, -1, -1, 1});
    b.i32(KindComprobadorParalelismo).str("S\xED").str("No");
    trailer(b, version, {KindComprobadorParalelismo, 29, 12, 12});
    b.i32(KindConica5Puntos).i32(1).i32(2).i32(3).i32(4).i32(5);
    trailer(b, version, {KindConica5Puntos, 30});
    // The caption stands between the target count and the targets. All the serials come first,
    // then all the flags: 12 and 3, then 0 and 1.
    b.i32(KindBotonOcultarVer).i32(2).str("Ver").i32(12).i32(3).i32(0).i32(1);
    trailer(b, version, {KindBotonOcultarVer, 31});
    b.i32(KindBitmap).i32(static_cast<std::int32_t>(tinyBitmap().size())).append(tinyBitmap());
    trailer(b, version, {KindBitmap, 32, 1, -1, -1, 1});
    // Two members, one of them a source, then the serials of the members, 1 and 11.
    b.i32(KindIteracion).i32(2).i32(1).i32(1).i32(11);
    b.i32(3).i32(0).i32(1).i32(0).i32(1).i32(1);  // depth, from number, image sets, deepest, points, own colour
    b.i32(1);
    trailer(b, version, {KindIteracion, 33});
    b.i32(KindRepresentacionFuncion).i32(250);
    trailer(b, version, {KindRepresentacionFuncion, 34, 17, 20});
    return b.b;
}

// A scratch folder removed at the end of the test.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The seed and the object's address go into the name, so two folders alive at the same
        // time in one process never share a path.
        path = std::filesystem::temp_directory_path() /
               ("zema-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        // Uses the overload with an error code, because an exception leaving a destructor would
        // end the program. A folder that cannot be removed does not fail the test.
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A fresh current document for the length of a test; the previous current document comes back.
struct CurrentDocument {
    Documento_zema doc;
    // Initialised before the constructor body runs, so it holds the old pointer and not the
    // address of doc.
    Documento_zema* previous = currentDocument;
    CurrentDocument() {
        initConstructionTables();
        currentDocument = &doc;
    }
    // Runs before doc is destroyed, so the global never points at a dead document. Nested fixtures
    // must end in reverse order, as scopes make them do.
    ~CurrentDocument() { currentDocument = previous; }
};

// With no window placement the result is a plain construction, the 64-byte header form and not the
// 84-byte viewer one.
inline std::vector<std::uint8_t> encode(Documento_zema& doc) { return encodeDocumentFile(doc, nullptr); }

// Decodes bytes as a construction and installs them into doc (list included); the status.
inline std::int32_t decodeInto(const std::vector<std::uint8_t>& bytes, Documento_zema& doc, std::int32_t mode = 0) {
    ConstructionFileContents contents;
    // The limit passed is the room left for macros, so the ones already in doc count against
    // MaxMacros.
    const std::int32_t status =
        decodeConstructionFile(bytes, mode, MaxMacros - static_cast<std::int32_t>(doc.macros.size()), contents);
    if (status == ReadConstruction) {
        doc.firstElement = installConstructionFile(contents, doc);
        // Installing returns just the head, so the tail is looked up again. Without it a later
        // ListBuilder::add would link behind the wrong element.
        doc.lastElement = findLastElement(doc.firstElement);
    } else if (status == ReadMacro) {
        // A macro file holds a single macro, which is moved to the next free slot. On any other
        // status doc is left as it was.
        doc.macros.push_back(std::move(contents.macros.front()));
    }
    return status;
}

}  // namespace file_test
