// Cloning, serial form, relinking of lists from outside, lookup by serial and reference
// replacement. Structural checks walk both lists by position, never through the code under test.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "tests/engine/model/spine_fixture.h"

namespace {

// ---- Inspection helpers --------------------------------------------------------------------

// Every element and inline part in numbering order.
std::vector<elem*> flatten(elem* head) {
    // Inline parts, such as polygon sides, follow directly after their owner. Position i here
    // therefore matches serial i + 1 in a freshly numbered list, which the lookup test relies on.
    std::vector<elem*> out;
    for (elem* e = head; e; e = e->nextElement) {
        out.push_back(e);
        forEachPart(e, [&](elem* p) { out.push_back(p); });
    }
    return out;
}

// Every pointer an element holds to another element, in a fixed order.
std::vector<elem*> linksOf(elem* e) {
    // The five base links come first, then those the record type adds. Null entries are kept, so
    // index k means the same link in a source and in its copy.
    std::vector<elem*> out{e->parent1, e->parent2, e->parent3, e->colourDriver, e->label};
    auto append = [&](const auto& v) { out.insert(out.end(), std::begin(v), std::end(v)); };
    // The casts rely on the kind matching the record that was really allocated; an element with a
    // wrong kind would be read as another type.
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Funcion: append(static_cast<funcion*>(e)->refs); break;
    case RecordType::Table: append(static_cast<TableElement*>(e)->columns); break;
    case RecordType::Conic: append(static_cast<ConicElement*>(e)->conicPoints); break;
    case RecordType::Boton: append(static_cast<boton*>(e)->targets); break;
    case RecordType::Iteration: append(static_cast<IterationElement*>(e)->members); break;
    default: break;
    }
    return out;
}

std::string fontText(const tFont* f) {
    // A dash stands for no font at all, so a copy that gains or loses its font differs from its
    // source.
    if (!f) return "-";
    std::ostringstream o;
    o << f->fontName << '/' << f->fontColour << '/' << f->fontSize << '/' << f->bold << f->italic << f->underline
      << f->strikeOut;
    return o.str();
}

// The contents a copy must carry, as text: base fields and the kind's own data (not the samples
// of curves, nor the conic's computed fields, which recomputation refills).
std::string contentsOf(const elem* e) {
    // The serial and the mark are left out, so two elements that differ only in these compare
    // equal. Visibility and selection are included.
    std::ostringstream o;
    o << e->kind << ' ' << e->x << ' ' << e->y << ' ' << e->x2 << ' ' << e->y2 << ' ' << e->defined << ' '
      << e->visible << ' ' << e->selected << ' ' << e->mode << ' ' << e->aux << ' ' << e->measureKind << ' '
      << e->decimals << ' ' << e->colour << ' ' << e->style << ' ' << e->colourMode << ' ' << fontText(e->font.get());
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Polygon: o << " sides " << static_cast<const PolygonElement*>(e)->sideCount; break;
    // Only the count is written, because a copy gets room for the samples but not their values.
    case RecordType::Curve: o << " samples " << static_cast<const CurveElement*>(e)->sampleCount; break;
    case RecordType::Funcion: {
        auto* f = static_cast<const funcion*>(e);
        o << ' ' << f->expressionText << ' ' << f->paramCount << ' ' << f->refCount << ' ' << f->valueCount << ' '
          << f->codeCount;
        for (auto c : f->postfixCodes) o << ' ' << c;
        for (auto v : f->valueTable) o << ' ' << v;
        break;
    }
    case RecordType::Table: {
        auto* t = static_cast<const TableElement*>(e);
        o << ' ' << t->columnCount << ' ' << t->rowCount;
        // Values are stored column by column, each column taking TableRows slots whatever the row
        // count. Rows beyond rowCount are not part of the contents and are skipped.
        for (std::int32_t c = 0; c < t->columnCount; ++c)
            for (std::int32_t r = 0; r < t->rowCount; ++r) o << ' ' << t->tableValues[c * TableRows + r];
        break;
    }
    case RecordType::Axes: o << ' ' << static_cast<const AxesElement*>(e)->xUnit << ' ' << static_cast<const AxesElement*>(e)->yUnit; break;
    case RecordType::Ecuacion: {
        auto* q = static_cast<const ecuacion*>(e);
        o << ' ' << q->equationParameter << ' ' << q->equationText;
        break;
    }
    case RecordType::Text: {
        auto* t = static_cast<const TextElement*>(e);
        o << ' ' << fontText(t->baseFont.get()) << ' ' << t->runCount;
        for (const auto& l : t->lines) o << " [" << l << ']';
        for (const auto& r : t->runs) o << ' ' << r.runLength << ':' << fontText(&r.runFont);
        break;
    }
    case RecordType::Nombre: {
        auto* n = static_cast<const nombre*>(e);
        o << ' ' << n->labelText << ' ' << n->labelOffsetX << ' ' << n->labelOffsetY << ' ' << n->labelX << ' '
          << n->labelY;
        break;
    }
    case RecordType::Comprop: {
        auto* c = static_cast<const comprop*>(e);
        o << ' ' << c->trueText << '|' << c->falseText;
        break;
    }
    case RecordType::Parameter: {
        auto* p = static_cast<const ParameterElement*>(e);
        o << ' ' << p->minValue << ' ' << p->maxValue;
        break;
    }
    case RecordType::Boton: {
        auto* b = static_cast<const boton*>(e);
        o << ' ' << b->caption << ' ' << b->targetCount;
        for (auto f : b->targetFlags) o << ' ' << f;
        break;
    }
    case RecordType::Bitmap:
        for (auto byte : static_cast<const BitmapElement*>(e)->image) o << ' ' << int(byte);
        break;
    case RecordType::Iteration: {
        auto* it = static_cast<const IterationElement*>(e);
        o << ' ' << it->depth << it->depthFromNumber << it->imageSetCount << it->deepestOnly << it->drawCopyPoints
          << it->useOwnColour << ' ' << it->sourceCount << ' ' << it->memberCount;
        for (auto i : it->imageIndex) o << ' ' << i;
        break;
    }
    default: break;
    }
    return o.str();
}

// A text picture of a whole list: contents and every link as a position, so two lists compare
// equal exactly when they have the same structure.
std::string dumpList(elem* head) {
    // Links are written as positions in this flattened order, never as addresses, so dumps of two
    // separate lists can be compared as text.
    const std::vector<elem*> flat = flatten(head);
    std::map<const elem*, std::size_t> pos;
    for (std::size_t i = 0; i < flat.size(); ++i) pos[flat[i]] = i;
    std::ostringstream o;
    for (elem* e : flat) {
        o << contentsOf(e) << " ->";
        for (elem* l : linksOf(e)) {
            // A dash marks a null link, and OUTSIDE one that points to an element not in this
            // list, so a copy still tied to its source cannot produce the same text.
            if (!l) o << " -";
            else if (pos.count(l)) o << ' ' << pos[l];
            else o << " OUTSIDE";
        }
        o << '\n';
    }
    return o.str();
}

// Every link of the copy lands in the copy, at the position its source's link has in the source.
void expectStructuralCopy(elem* src, elem* copy) {
    const std::vector<elem*> s = flatten(src);
    const std::vector<elem*> c = flatten(copy);
    // The loops below index both vectors with the size of the source, so a difference in length
    // has to end the check here. A fatal failure leaves only this helper; the calling test carries
    // on.
    ASSERT_EQ(s.size(), c.size());
    std::map<const elem*, std::size_t> spos, cpos;
    for (std::size_t i = 0; i < s.size(); ++i) spos[s[i]] = i, cpos[c[i]] = i;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Equal text is not enough: the two positions must also be held by different objects.
        EXPECT_NE(s[i], c[i]);
        EXPECT_EQ(contentsOf(s[i]), contentsOf(c[i])) << "position " << i;
        const auto sl = linksOf(s[i]);
        const auto cl = linksOf(c[i]);
        ASSERT_EQ(sl.size(), cl.size());
        for (std::size_t k = 0; k < sl.size(); ++k) {
            if (!sl[k]) {
                EXPECT_EQ(cl[k], nullptr) << "position " << i << " link " << k;
                continue;
            }
            // Must be fatal, because reading the map with an unknown pointer on the next line
            // would insert it with position 0 and could pass by accident.
            ASSERT_TRUE(cpos.count(cl[k])) << "position " << i << " link " << k << " leaves the copy";
            EXPECT_EQ(cpos[cl[k]], spos[sl[k]]) << "position " << i << " link " << k;
        }
    }
}

// ---- A list with one element of every record type ------------------------------------------

elem* withFont(elem* e, const std::string& name) {
    // Returns the element it was given, so the call can wrap an add or be followed by a further
    // assignment.
    e->font = std::make_unique<tFont>(tFont{name, 0x123456, 11, 1, 0, 1, 0});
    return e;
}

// Builds a list covering the record types with links of every sort between them: to earlier
// elements, to inline parts, through colour drivers, labels and arrays. Each test makes its own
// instance, so it may change or damage the list freely.
struct EveryRecordType : ListFixture {
    elem *a, *b, *c, *d, *pe, *seg, *pointOnSide, *dist;
    ParameterElement* param;
    PolygonElement* poly;
    CurveElement* locus;
    funcion* calc;
    AxesElement* axes;
    CoordinatesElement* coords;
    IterationElement* iteration;

    // Sets the shared fields to values other than the defaults, with a colour that varies by kind,
    // so a field forgotten by a copy is likely to show. It returns the added element so that a
    // caller can set one more field in the same statement.
    elem* base(elem* e, std::int32_t kind, double x, double y) {
        e->kind = kind;
        e->x = x;
        e->y = y;
        e->x2 = x + 1;
        e->y2 = y - 1;
        e->defined = 1;
        e->visible = VisibilityShown;
        e->colour = 0x00FF00 + kind;
        e->style = 2;
        e->decimals = 3;
        return add(e);
    }

    EveryRecordType() {
        a = point(KindPuntoLibre);
        a->x = 1;
        b = point(KindPuntoLibre);
        b->x = 2;
        b->selected = 1;
        c = point(KindPuntoLibre);
        c->y = 3;
        d = point(KindPuntoLibre);
        pe = point(KindPuntoLibre);
        param = allocateParameterRecord();
        base(param, KindParametro, 0.5, 0);
        param->minValue = -2;
        param->maxValue = 7;
        withFont(param, "Arial");
        seg = point(KindSegmento, a, b);
        // A link outside the three parents; it shows that colour drivers are carried over as well.
        seg->colourDriver = param;
        seg->colourMode = 4;
        poly = polygon({a, b, c});
        poly->mode = 0x0000FF;
        labelOf(poly);
        static_cast<nombre*>(poly->label)->labelText = "P";
        withFont(poly->label, "Times");
        // The parent here is a side stored inside the polygon, not an element of the list, so the
        // link resolves only if inline parts are mapped too.
        pointOnSide = point(KindPuntoEnElemento, &poly->sides[1]);
        pointOnSide->y2 = 0.25;
        elem* onSeg = point(KindPuntoEnElemento, seg);
        elem* mid = point(KindPuntoMedio, onSeg, c);
        locus = allocateCurveElement(4);
        locus->sampleCount = locus->usedSamples = 4;
        // A value other than zero, so that a later test can tell uncopied samples, which stay at
        // 0, from copied ones.
        for (auto& p : locus->samplePoints) p = Point{9, 9};
        locus->parent1 = mid;
        locus->parent2 = onSeg;
        base(locus, KindLugarGeometrico, 0, 0);
        dist = withFont(point(KindDistanciaPuntoPunto, a, b), "Arial");
        // The counts are set separately from the allocation sizes, and both must agree with the
        // vectors filled below.
        calc = allocateFuncion(2, 4, 3);
        calc->refCount = 2;
        calc->valueCount = 4;
        calc->codeCount = 3;
        calc->paramCount = 2;
        calc->expressionText = "a+b";
        calc->postfixCodes = {-1, -2, 0};
        calc->valueTable = {3, 1, 2, 0};
        calc->refs = {dist, param};
        withFont(base(calc, KindCalculo, 3, 0), "Courier");
        auto* fn = allocateFuncion(1, 2, 2);
        fn->refCount = fn->valueCount = 1;
        fn->valueTable.resize(1);
        fn->codeCount = 2;
        fn->refs = {param};
        fn->expressionText = "x*a";
        withFont(base(fn, KindFuncion, 0, 0), "Arial");
        auto* table = allocateTableElement(2);
        table->columnCount = 2;
        table->rowCount = 3;
        table->columns = {dist, calc};
        // The first column holds 0.5, 1.5 and 2.5 from slot 0, and the second holds 0, -1 and -2
        // from slot TableRows.
        for (std::int32_t r = 0; r < 3; ++r) table->tableValues[r] = r + 0.5, table->tableValues[TableRows + r] = -r;
        withFont(base(table, KindTabla, 0, 0), "Arial");
        axes = allocateAxesElement();
        axes->parent1 = a;
        axes->xUnit = 40;
        axes->yUnit = 20;
        base(axes, KindEjesCoordenadas, 0, 0);
        initAxisLines(axes);
        // The two axis lines are parts with links of their own: to the origin point and back to
        // the axes that contain them.
        axes->xAxis.parent1 = axes->yAxis.parent1 = a;
        axes->xAxis.parent2 = axes->yAxis.parent2 = axes;
        coords = allocateCoordinatesElement();
        coords->parent1 = b;
        coords->parent2 = axes;
        withFont(base(coords, KindCoordenadasPunto, 5, 1), "Arial");
        initCoordinateParts(coords);
        coords->xPart.parent1 = coords->yPart.parent1 = b;
        coords->xPart.parent2 = coords->yPart.parent2 = coords;
        // A calculation that refers to one coordinate of a point, so its reference leads into the
        // inside of another element.
        auto* partCalc = allocateFuncion(1, 2, 2);
        partCalc->refCount = 1;
        partCalc->valueCount = partCalc->codeCount = 2;
        partCalc->refs = {&coords->yPart};
        withFont(base(partCalc, KindCalculo, 0, 0), "Arial");
        auto* eq = allocateEcuacion();
        eq->parent1 = seg;
        eq->parent2 = axes;
        eq->equationParameter = 0.7;
        eq->equationText = "y = 2x";
        withFont(base(eq, KindEcuacionRecta, 0, 0), "Arial");
        auto* text = allocateTextElement(2, 2);
        // The two runs cover 3 and 4 characters, 7 in all, the same as the lines "first" and " "
        // with one more for the break between them.
        text->runCount = 2;
        text->lines = {"first", " "};
        text->runs[0] = {3, tFont{"Arial", 1, 10, 0, 0, 0, 0}};
        text->runs[1] = {4, tFont{"Verdana", 2, 14, 1, 1, 0, 1}};
        *text->baseFont = tFont{"Georgia", 5, 12, 0, 1, 0, 0};
        base(text, KindTexto, -10, 10)->mode = 2;
        auto* check = allocateComprop();
        check->parent1 = seg;
        check->parent2 = &poly->sides[0];
        check->trueText = "si";
        check->falseText = "no";
        withFont(base(check, KindComprobadorParalelismo, 0, 0), "Arial");
        auto* conic = allocateConicRecord();
        // The five defining points sit in a fixed array of the conic and not in the parent links,
        // so they need their own handling in cloning and relinking.
        elem* five[ConicPointCount] = {a, b, c, d, pe};
        std::copy_n(five, ConicPointCount, conic->conicPoints);
        conic->conicType = 1;
        base(conic, KindConica5Puntos, 0, 0);
        auto* bitmap = allocateBitmapElement();
        bitmap->parent1 = a;
        bitmap->image = {'B', 'M', 1, 2, 3};
        base(bitmap, KindBitmap, 0, 0)->mode = 5;
        auto* hide = allocateBoton(2);
        hide->targetCount = 2;
        hide->targets = {c, seg};
        hide->targetFlags = {1, 0};
        hide->caption = "ver";
        withFont(base(hide, KindBotonOcultarVer, 0, 0), "Arial")->aux = 1;
        auto* move = allocateBoton(2);
        move->targetCount = 2;
        move->targets = {d, pe};
        move->caption = "mover";
        withFont(base(move, KindBotonMovimiento, 0, 0), "Arial");
        // Allocated for three members and one image set; the single source, the first member, has
        // the member at index 1 as its image.
        iteration = allocateIterationElement(3, 1);
        iteration->memberCount = 3;
        iteration->sourceCount = 1;
        iteration->imageSetCount = 1;
        iteration->depth = 4;
        iteration->members = {a, b, dist};
        iteration->imageIndex[0] = 1;
        base(iteration, KindIteracion, 0, 0);
    }
};

// ---- Cloning -------------------------------------------------------------------------------

TEST(CloneElementList, EveryRecordTypeIsCopiedWithLinksInsideTheCopy) {
    // The source keeps its own list; the copy belongs to the test, which must delete it.
    EveryRecordType f;
    elem* tail = nullptr;
    elem* copy = cloneElementList(f.doc.firstElement, &tail);
    expectStructuralCopy(f.doc.firstElement, copy);
    // The tail handed back has to be the last list element, which is what a caller needs to append
    // to the copy.
    EXPECT_EQ(tail, findLastElement(copy));
    EXPECT_EQ(dumpList(f.doc.firstElement), dumpList(copy));
    deleteElementList(copy);
}

TEST(CloneElementList, LabelledPolygonKeepsSidesAndBackLinkInTheCopy) {
    EveryRecordType f;
    elem* copy = cloneElementList(f.doc.firstElement);
    std::vector<elem*> flat = flatten(copy);
    elem* poly = nullptr;
    for (elem* e : flat)
        if (e->kind == KindPoligono) poly = e;
    ASSERT_NE(poly, nullptr);
    auto* p = static_cast<PolygonElement*>(poly);
    EXPECT_EQ(p->sides[0].parent3, poly);
    // Side 2 is the last of the three, so its second end must be the very object that starts side
    // 0, not a second copy of that point.
    EXPECT_EQ(p->sides[2].parent2, p->sides[0].parent1);  // the last side closes on the first vertex
    EXPECT_EQ(p->sides[0].parent1, copy);                 // the cloned first point
    ASSERT_NE(poly->label, nullptr);
    EXPECT_EQ(poly->label->parent1, poly);
    EXPECT_EQ(static_cast<nombre*>(poly->label)->labelText, "P");
    deleteElementList(copy);
}

// Changes one piece of separately stored data for several record types, then compares the source
// with a dump taken beforehand.
TEST(CloneElementList, CopyIsIndependentOfTheSource) {
    EveryRecordType f;
    const std::string before = dumpList(f.doc.firstElement);
    elem* copy = cloneElementList(f.doc.firstElement);
    for (elem* e : flatten(copy)) {
        e->x += 100;
        if (e->font) e->font->fontName = "changed";
        switch (recordTypeOfKind(e->kind)) {
        case RecordType::Funcion: static_cast<funcion*>(e)->expressionText += "!"; break;
        case RecordType::Text: static_cast<TextElement*>(e)->lines[0] = "x"; break;
        case RecordType::Bitmap: static_cast<BitmapElement*>(e)->image[0] = 0; break;
        case RecordType::Boton: static_cast<boton*>(e)->caption.clear(); break;
        default: break;
        }
    }
    // The copy is deleted before the comparison, so storage shared between both lists would also
    // be noticed when the source is read again.
    deleteElementList(copy);
    EXPECT_EQ(dumpList(f.doc.firstElement), before);
}

TEST(CloneElementList, EmptyListGivesEmptyList) {
    // An impossible address that is never followed. It only shows that the call overwrites the
    // tail with null instead of leaving it alone.
    elem* tail = reinterpret_cast<elem*>(1);
    EXPECT_EQ(cloneElementList(nullptr, &tail), nullptr);
    EXPECT_EQ(tail, nullptr);
}

TEST(CloneElementList, ReferenceOutsideTheListBecomesNull) {
    ListFixture f;
    elem* outside = allocateElem();
    // The middle point also has serial 2. A clone that looked links up by serial alone would tie
    // it to itself instead of clearing the link.
    outside->serial = 2;  // a serial that exists in the list must not capture the link
    elem* a = f.point(KindPuntoLibre);
    elem* mid = f.point(KindPuntoMedio, a, outside);
    mid->colourDriver = outside;
    elem* copy = cloneElementList(f.doc.firstElement);
    // The first link stays inside the list and must lead to the copied point, while both links to
    // the outside element are cleared.
    EXPECT_EQ(copy->nextElement->parent1, copy);
    EXPECT_EQ(copy->nextElement->parent2, nullptr);
    EXPECT_EQ(copy->nextElement->colourDriver, nullptr);
    deleteElementList(copy);
    // This element was never added to the list, so the fixture does not release it.
    destroyElement(outside);
}

TEST(CopyElementContents, CurvesCarryTheirSampleCountAndTablesTheirStoredRows) {
    EveryRecordType f;
    // The target must have the right record type and array sizes before its contents are copied,
    // which is why it is allocated from the source.
    auto* copyLocus = static_cast<CurveElement*>(allocateLike(f.locus));
    // The source now uses 2 of its 4 samples, yet the copy reports 4 in use: the used count is
    // reset to the full sample count, not carried over.
    f.locus->usedSamples = 2;
    copyElementContents(f.locus, copyLocus);
    EXPECT_EQ(copyLocus->sampleCount, 4);
    EXPECT_EQ(copyLocus->usedSamples, 4);
    ASSERT_EQ(copyLocus->samplePoints.size(), 4u);
    EXPECT_EQ(copyLocus->samplePoints[0].x, 0.0);  // left to recomputation
    destroyElement(copyLocus);

    auto* table = static_cast<TableElement*>(allocateTableElement(2));
    table->kind = KindTabla;
    table->columnCount = 2;
    table->rowCount = 2;
    // Every slot is filled, including those past the two stored rows, so the checks can tell a
    // copy of the stored rows from a copy of the whole array. Slot TableRows + 1 is the second row
    // of column 1, the last one stored.
    for (std::size_t i = 0; i < table->tableValues.size(); ++i) table->tableValues[i] = 7;
    auto* copyTable = static_cast<TableElement*>(allocateLike(table));
    copyElementContents(table, copyTable);
    EXPECT_EQ(copyTable->tableValues[TableRows + 1], 7);
    EXPECT_EQ(copyTable->tableValues[TableRows + 2], 0);  // beyond the stored rows
    destroyElement(table);
    destroyElement(copyTable);
}

// Both tables are translated to the copied elements, and entries naming an element that is not in
// the list are dropped.
TEST(CaptureSnapshot, TracedAndAnimatedCopiesKeepTableOrderAndSettings) {
    EveryRecordType f;
    elem* stranger = allocateElem();
    // Given against list order, since the point on the side was created after a, so a table
    // rebuilt by walking the list would come out reversed.
    f.doc.tracedElements = {f.pointOnSide, f.a, stranger};
    f.doc.animations = {{f.param, 0, 1, 40}, {stranger, 1, 1, 1}, {f.pointOnSide, 1, 0, 90}};
    c_undoredo::mod_cnt snap;
    captureSnapshot(f.doc.firstElement, snap);
    const std::vector<elem*> src = flatten(f.doc.firstElement);
    const std::vector<elem*> copy = flatten(snap.firstElement);
    // Finds the counterpart by position. The element must be in the source list, otherwise the
    // index would run past the end.
    auto copyOf = [&](const elem* e) { return copy[std::find(src.begin(), src.end(), e) - src.begin()]; };
    ASSERT_EQ(snap.tracedElements.size(), 2u);
    EXPECT_EQ(snap.tracedElements[0], copyOf(f.pointOnSide));
    EXPECT_EQ(snap.tracedElements[1], copyOf(f.a));
    // Dropping the stranger closes the gap: the entry at index 2 of the source stands at index 1
    // here.
    ASSERT_EQ(snap.animations.size(), 2u);
    EXPECT_EQ(snap.animations[0].element, copyOf(f.param));
    EXPECT_EQ(snap.animations[0].playing, 0);
    EXPECT_EQ(snap.animations[0].speed, 40);
    EXPECT_EQ(snap.animations[1].element, copyOf(f.pointOnSide));
    EXPECT_EQ(snap.animations[1].reverse, 0);
    EXPECT_EQ(snap.lastElement, findLastElement(snap.firstElement));
    destroyElement(stranger);
}

// Refreshing writes into existing elements instead of making new ones, so pointers held to the
// copy stay valid. The mark and the visibility belong to the copy and survive.
TEST(CopyElementListContents, RefreshesASameShapedListKeepingMarkAndVisibility) {
    EveryRecordType f;
    elem* copy = cloneElementList(f.doc.firstElement);
    copy->mark = 1;
    copy->visible = VisibilityInternal;
    f.a->x = 55;
    f.calc->expressionText = "a*b";
    EXPECT_EQ(copyElementListContents(f.doc.firstElement, copy), 1);
    EXPECT_EQ(copy->x, 55);
    EXPECT_EQ(copy->mark, 1);
    EXPECT_EQ(copy->visible, VisibilityInternal);
    // Visibility is part of the compared contents, so the value deliberately kept above has to be
    // levelled first. The mark is not compared and can stay.
    copy->visible = f.a->visible;
    expectStructuralCopy(f.doc.firstElement, copy);  // links of the copy untouched and still right
    deleteElementList(copy);
}

// The shape covers the length of the list and the array sizes within the elements. A mismatch must
// be found before anything is written.
TEST(CopyElementListContents, RefusesListsOfAnotherShape) {
    struct Case {
        const char* name;
        void (*change)(EveryRecordType&);
    };
    const Case cases[] = {
        {"longer source", [](EveryRecordType& f) { f.point(KindPuntoLibre); }},
        {"calculation with another reference count",
         [](EveryRecordType& f) {
             f.calc->refCount = 1;
             f.calc->refs.resize(1);
         }},
        {"iteration with another member count",
         [](EveryRecordType& f) {
             f.iteration->memberCount = 2;
             f.iteration->members.resize(2);
         }},
    };
    for (const Case& c : cases) {
        // The change spoils the source, so each case starts from a new list and clones it before
        // changing it.
        EveryRecordType f;
        elem* copy = cloneElementList(f.doc.firstElement);
        const std::string before = dumpList(copy);
        c.change(f);
        // The changed element stands first, ahead of every mismatch. A copy that wrote as it went
        // and stopped at the difference would already have changed it, and the dump would show
        // that.
        f.a->x = 99;
        EXPECT_EQ(copyElementListContents(f.doc.firstElement, copy), 0) << c.name;
        EXPECT_EQ(dumpList(copy), before) << c.name;
        deleteElementList(copy);
    }
}

TEST(FindElementBySerial, FindsElementsAndInlinePartsByTheirOwnSerials) {
    EveryRecordType f;
    const std::vector<elem*> flat = flatten(f.doc.firstElement);
    // Serials run from 1 without gaps over elements and parts alike, so serial i + 1 belongs to
    // position i and the first number past the end finds nothing.
    for (std::size_t i = 0; i < flat.size(); ++i)
        EXPECT_EQ(findElementBySerial(f.doc.firstElement, static_cast<std::int32_t>(i + 1)), flat[i]);
    // The parts take the serials right after their owner: the x part is at + 1 and the y part at +
    // 2. In the same way + 2 from the polygon is its second side.
    EXPECT_EQ(findElementBySerial(f.doc.firstElement, f.coords->serial + 2), &f.coords->yPart);
    EXPECT_EQ(findElementBySerial(f.doc.firstElement, -1), nullptr);
    EXPECT_EQ(findElementBySerial(f.doc.firstElement, static_cast<std::int32_t>(flat.size() + 1)), nullptr);
    // The prepared index must give the same answers as the walk through the list; 0 is not a
    // serial in use.
    const SerialIndex index(f.doc.firstElement);
    EXPECT_EQ(index.find(f.poly->serial + 2), &f.poly->sides[1]);
    EXPECT_EQ(index.find(0), nullptr);
}

TEST(ReplaceReference, ReachesEveryKindOfReference) {
    EveryRecordType f;
    // Stands in no list, so any link found to it was put there by the replacement.
    elem* stand = allocateElem();
    const std::vector<elem*> targets = {f.a, f.b, f.c, f.d, f.pe, f.param, f.dist, f.seg, f.calc, f.axes,
                                        f.coords, &f.coords->yPart, &f.poly->sides[1], f.poly};
    for (elem* old : targets) {
        // Replacement alters the list for good, so each target gets a new one. The outer list
        // stays intact and only tells at which position the target stands.
        EveryRecordType g;  // fresh per target, found by position
        const std::vector<elem*> gflat = flatten(g.doc.firstElement);
        const std::vector<elem*> fflat = flatten(f.doc.firstElement);
        elem* gold = gflat[std::find(fflat.begin(), fflat.end(), old) - fflat.begin()];
        // Called for list elements only, while the checks below also read the links of inline
        // parts. The function therefore has to reach the parts of each element by itself.
        for (elem* e = g.doc.firstElement; e; e = e->nextElement) replaceReference(e, gold, stand);
        for (elem* e : gflat)
            for (elem* l : linksOf(e)) EXPECT_NE(l, gold) << "kind " << e->kind << " still names the old element";
        // Everything that named the old element now names the new one.
        std::size_t named = 0;
        // Guards against an empty success: clearing the links would pass the check above, but then
        // nothing would name the new element.
        for (elem* e : gflat)
            for (elem* l : linksOf(e)) named += l == stand;
        EXPECT_GT(named, 0u);
    }
    destroyElement(stand);
}

// ---- Relinking of lists from outside ---------------------------------------------------------

// A list as a reader builds it: records with serials and serial links, no pointers.
struct StoredList {
    elem* head = nullptr;
    elem* tail = nullptr;
    // The serial for the next record or part, starting at 1.
    std::int32_t next = 1;

    StoredList() { initConstructionTables(); }
    // Frees the records whatever state relinking left them in, so a refused list needs no extra
    // handling in the tests.
    ~StoredList() { deleteElementList(head); }
    // The destructor owns the list, so a copied holder would free the same records twice.
    StoredList(const StoredList&) = delete;
    StoredList& operator=(const StoredList&) = delete;

    // Numbers the record and then its parts, so a polygon added as 5 with two sides uses 5 to 7
    // and the next record is 8. A link of -1 names nothing.
    elem* add(elem* e, std::int32_t kind, std::int32_t s1 = -1, std::int32_t s2 = -1, std::int32_t s3 = -1) {
        e->kind = kind;
        e->serial = next++;
        e->parent1Serial = s1;
        e->parent2Serial = s2;
        e->parent3Serial = s3;
        e->colourDriverSerial = -1;
        forEachPart(e, [&](elem* part) { part->serial = next++; });
        if (tail) tail->nextElement = e;
        else head = e;
        tail = e;
        return e;
    }
    // For kinds whose default sample record is enough; records with arrays of a chosen size are
    // allocated by the caller and passed to the other overload.
    elem* add(std::int32_t kind, std::int32_t s1 = -1, std::int32_t s2 = -1, std::int32_t s3 = -1) {
        return add(allocateSampleOfKind(kind), kind, s1, s2, s3);
    }
    // The owner is passed in, not derived, so a test can make the sides name a different polygon.
    // For a sound list it must equal the serial this polygon is about to receive.
    PolygonElement* polygon(std::int32_t owner, std::vector<std::int32_t> vertices) {
        auto* p = allocatePolygonElement(static_cast<std::int32_t>(vertices.size()));
        p->sideCount = static_cast<std::int32_t>(vertices.size());
        p->kind = KindPoligono;
        // The sides must be set up before the record is added, because adding also hands out their
        // serials.
        initPolygonSides(p);
        add(p, KindPoligono);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            p->sides[i].parent1Serial = vertices[i];
            // The remainder closes the outline: after the last vertex comes the first again.
            p->sides[i].parent2Serial = vertices[(i + 1) % vertices.size()];
            p->sides[i].parent3Serial = owner;
        }
        return p;
    }
    // After relinking no pointer may lead outside the list.
    void expectNoLinkLeavesTheList() {
        // Useful after a refusal too: links that were set before or after the fault must still
        // lead to elements of this list.
        const std::vector<elem*> flat = flatten(head);
        for (elem* e : flat)
            for (elem* l : linksOf(e))
                if (l) {
                    EXPECT_NE(std::find(flat.begin(), flat.end(), l), flat.end());
                }
    }
};

// Parents must stand earlier in the list, but a colour driver may come later, so drivers cannot be
// resolved by looking only at the records already passed.
TEST(RelinkElementList, SoundStoredListIsLinkedAndLabelsPointBack) {
    StoredList s;
    elem* a = s.add(KindPuntoLibre);                       // 1
    elem* b = s.add(KindPuntoLibre);                       // 2
    elem* num = s.add(KindDistanciaPuntoPunto, 1, 2);      // 3
    elem* seg = s.add(KindSegmento, 1, 2);                 // 4
    seg->colourDriverSerial = 9;                           // a driver may stand after
    PolygonElement* poly = s.polygon(5, {1, 2});          // 5, sides 6..7
    elem* label = s.add(allocateNombre(), KindNombre, 5);  // 8
    elem* later = s.add(KindParametro);                    // 9
    // The bitmap's anchor is optional. Serial 77 names nothing, so the link becomes null and the
    // list is still accepted.
    elem* anchorless = s.add(allocateBitmapElement(), KindBitmap, 77);  // unknown optional: null
    RelinkReport report;
    EXPECT_EQ(relinkElementList(s.head, &report), 1);
    EXPECT_EQ(report.fault, RelinkFault::None);
    EXPECT_EQ(num->parent1, a);
    EXPECT_EQ(seg->parent2, b);
    EXPECT_EQ(seg->colourDriver, later);
    EXPECT_EQ(poly->sides[1].parent3, poly);
    // The polygon stores no label serial. This pointer follows from the label record, whose parent
    // is 5.
    EXPECT_EQ(poly->label, label);
    EXPECT_EQ(label->parent1, poly);
    EXPECT_EQ(anchorless->parent1, nullptr);
}

// Every case must be refused with the exact fault and position, and without leaving a link that
// leads out of the list.
TEST(RelinkElementList, RefusesLinksThatBreakTheirRole) {
    struct Case {
        const char* name;
        void (*build)(StoredList&);
        RelinkFault fault;
        // Counts list elements from 1 without their inline parts, unlike serials. In the case of
        // the second polygon the faulty record is reported at 5, though its serial is 8.
        std::int32_t position;
    };
    const Case cases[] = {
        {"parent after the element", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindSegmento, 1, 3); s.add(KindPuntoLibre); },
         RelinkFault::NotEarlier, 2},
        {"parent is the element itself", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindPuntoMedio, 1, 2); },
         RelinkFault::NotEarlier, 2},
        {"segment on a circle", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindCircunferenciaCentro, 1); s.add(KindSegmento, 1, 2); },
         RelinkFault::WrongClass, 3},
        {"perimeter of a segment", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindPuntoLibre); s.add(KindSegmento, 1, 2); s.add(KindPerimetroPoligono, 3); },
         RelinkFault::WrongClass, 4},
        {"required parent names nothing", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindSegmento, 1, 42); },
         RelinkFault::MissingRequired, 2},
        {"required parent missing", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindNombre, -1); },
         RelinkFault::MissingRequired, 2},
        {"colour driven by a point", [](StoredList& s) { s.add(KindPuntoLibre)->colourDriverSerial = 2; s.add(KindPuntoLibre); },
         RelinkFault::WrongClass, 1},
        {"side of another polygon",
         [](StoredList& s) {
             s.add(KindPuntoLibre); s.add(KindPuntoLibre); s.add(KindPuntoLibre);
             // Takes serial 4 and gives its three sides 5 to 7, so the next polygon is number 8
             // while its sides still name 4 as owner.
             s.polygon(4, {1, 2, 3});
             s.polygon(4, {1, 2, 3});  // its sides name the first polygon
         },
         RelinkFault::BadOwner, 5},
        {"side kind standing in the list", [](StoredList& s) { s.add(KindPuntoLibre); s.add(KindLadoPoligono, 1, 1); },
         RelinkFault::InlineInList, 2},
        {"preview kind standing in the list", [](StoredList& s) { s.add(KindInterseccion); },
         RelinkFault::InlineInList, 1},
        {"conic case on two lines",
         [](StoredList& s) {
             // The intersection case has to suit the classes of both parents; mode 24 is not
             // accepted for two straight lines.
             s.add(KindPuntoLibre); s.add(KindPuntoLibre);
             s.add(KindRectaPor2Puntos, 1, 2); s.add(KindRectaPor2Puntos, 2, 1);
             s.add(KindPuntoInterseccion, 3, 4)->mode = 24;
         },
         RelinkFault::BadIntersectionCase, 5},
        {"calculation of a point",
         [](StoredList& s) {
             s.add(KindPuntoLibre);
             // The reference names a real, earlier element, so only its class can be the reason
             // for the refusal: a point is not a number.
             auto* f = allocateFuncion(1, 2, 1);
             f->refCount = 1;
             f->refSerials = {1};
             s.add(f, KindCalculo);
         },
         RelinkFault::WrongClass, 2},
        {"conic through a number",
         [](StoredList& s) {
             for (int i = 0; i < 4; ++i) s.add(KindPuntoLibre);
             s.add(KindParametro);
             auto* k = allocateConicRecord();
             // Serials 1 to 5, the last of which is the parameter. Four valid points do not make
             // up for one wrong entry.
             for (std::int32_t i = 0; i < ConicPointCount; ++i) k->conicPointSerials[i] = i + 1;
             s.add(k, KindConica5Puntos);
         },
         RelinkFault::WrongClass, 6},
        {"movement button with an odd entry",
         [](StoredList& s) {
             s.add(KindPuntoLibre);
             // The targets of a movement button go in pairs, so a single entry is refused even
             // though it names a valid point.
             auto* b = allocateBoton(1);
             b->targetCount = 1;
             b->targetSerials = {1};
             s.add(b, KindBotonMovimiento);
         },
         RelinkFault::BadShape, 2},
        {"button count larger than its arrays",
         [](StoredList& s) {
             s.add(KindPuntoLibre);
             auto* b = allocateBoton(1);
             // The arrays have room for one target. The count has to be checked against them
             // before it is used as a loop limit, or relinking would read past their end.
             b->targetCount = 5;
             s.add(b, KindBotonOcultarVer);
         },
         RelinkFault::BadShape, 2},
        {"iteration image outside its members",
         [](StoredList& s) {
             s.add(KindPuntoLibre); s.add(KindPuntoLibre);
             auto* it = allocateIterationElement(2, 1);
             it->memberCount = 2;
             it->sourceCount = 1;
             it->imageSetCount = 1;
             it->memberSerials = {1, 2};
             // With two members the valid indices are 0 and 1, so 2 is the first value out of
             // range.
             it->imageIndex[0] = 2;
             s.add(it, KindIteracion);
         },
         RelinkFault::BadShape, 3},
        {"ratio of a point and a segment",
         [](StoredList& s) {
             // All three operands exist and stand earlier; the fault lies in mixing a point with a
             // segment.
             s.add(KindPuntoLibre); s.add(KindPuntoLibre); s.add(KindSegmento, 1, 2);
             s.add(KindProporcion, 1, 3, 2);
         },
         RelinkFault::WrongClass, 4},
    };
    for (const Case& c : cases) {
        StoredList s;
        c.build(s);
        RelinkReport report;
        EXPECT_EQ(relinkElementList(s.head, &report), 0) << c.name;
        EXPECT_EQ(report.fault, c.fault) << c.name;
        EXPECT_EQ(report.position, c.position) << c.name;
        s.expectNoLinkLeavesTheList();
    }
}

// A perimeter asked of a circle is refused and its link stays null, so later code cannot treat the
// circle as a polygon. Relinking goes on after the fault: the next record is still linked,
// although the overall result is 0.
TEST(RelinkElementList, WrongLinksAreLeftNullNotWrongTyped) {
    StoredList s;
    s.add(KindPuntoLibre);
    s.add(KindCircunferenciaCentro, 1);
    elem* bad = s.add(KindPerimetroPoligono, 2);
    elem* good = s.add(KindLongitudCircunferencia, 2);
    EXPECT_EQ(relinkElementList(s.head), 0);
    EXPECT_EQ(bad->parent1, nullptr);
    EXPECT_NE(good->parent1, nullptr);
}

TEST(RelinkElementList, SerialsThatAreNotOneToNStillResolve) {
    StoredList s;
    elem* a = s.add(KindPuntoLibre);
    elem* b = s.add(KindPuntoLibre);
    // Stored serials need be neither consecutive nor ascending. They are looked up, not used as
    // positions.
    a->serial = 40;
    b->serial = 17;
    elem* seg = s.add(KindSegmento, 40, 17);
    seg->serial = 40;  // a duplicate: the first holder wins
    EXPECT_EQ(relinkElementList(s.head), 1);
    // If the last holder of 40 won, the segment would be its own parent.
    EXPECT_EQ(seg->parent1, a);
    EXPECT_EQ(seg->parent2, b);
}

TEST(SerialForm, ReadBackThroughRelinkingGivesTheSameStructure) {
    // What the file writer stores and the reader relinks: every kind's serial form round-trips.
    EveryRecordType f;
    // Writes the serials that stand for the pointers, and has to run before the copies are made,
    // since the copies take their links in this form.
    serializeLinks(f.doc.firstElement);
    elem* first = nullptr;
    elem* last = nullptr;
    for (elem* e = f.doc.firstElement; e; e = e->nextElement) {
        // Allocation and contents are separate steps, as in a reader: each copy starts without
        // usable pointers and gets them only from relinking.
        elem* c = allocateLike(e);
        copyElementContents(e, c);
        (last ? last->nextElement : first) = c;
        last = c;
    }
    RelinkReport report;
    EXPECT_EQ(relinkElementList(first, &report), 1) << "fault " << int(report.fault) << " at " << report.position;
    // Compared by position with the original, so a link resolved to a wrong element of the same
    // kind would still be found.
    expectStructuralCopy(f.doc.firstElement, first);
    deleteElementList(first);
}

// ---- Pointers held outside the lists ---------------------------------------------------------

TEST(ElementPointerRemap, MapsByPositionAndClearsWhatHasNoCounterpart) {
    EveryRecordType f;
    elem* copy = cloneElementList(f.doc.firstElement);
    const std::vector<elem*> flat = flatten(copy);
    const std::vector<elem*> src = flatten(f.doc.firstElement);
    elem notInAnyList;
    // Built from two lists that correspond position by position. It covers inline parts as well,
    // as the loop over the flattened lists shows.
    const ElementPointerRemap remap(f.doc.firstElement, copy);
    for (std::size_t i = 0; i < src.size(); ++i) EXPECT_EQ(remap(src[i]), flat[i]);
    EXPECT_EQ(remap(&notInAnyList), nullptr);
    EXPECT_EQ(remap(nullptr), nullptr);
    // Counterpart of another kind: cleared.
    flat[0]->kind = KindPuntoMedio;
    // A new map is needed because the kinds are compared with the list as it stands now.
    const ElementPointerRemap changed(f.doc.firstElement, copy);
    std::vector<elem*> held = {f.a, f.b, &notInAnyList};
    changed.remapDroppingMissing(held);
    // Only b is left: a lost its counterpart through the change of kind and the third element
    // never had one. Missing entries are removed, not kept as null.
    EXPECT_EQ(held, std::vector<elem*>{flat[1]});
    flat[0]->kind = KindPuntoLibre;
    deleteElementList(copy);
}

}  // namespace
