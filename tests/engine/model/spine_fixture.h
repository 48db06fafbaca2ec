// Small hand-built element lists for the spine's tests: records of the right type for each kind,
// linked into a document that the test makes current.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/model/documento.h"
#include "engine/model/elem.h"

// A record of the kind's type with small owned arrays, as a reader or the factory would make it.
inline elem* allocateSampleOfKind(std::int32_t kind) {
    elem* e = nullptr;
    // There is no default branch and e is dereferenced after the switch, so a new record type
    // needs its own case here.
    switch (recordTypeOfKind(kind)) {
    case RecordType::Elem: e = allocateElem(); break;
    case RecordType::Polygon: {
        // The argument gives the room to allocate and the count field says how much of it is in
        // use. The two are set separately here and in the cases below, and must agree.
        auto* p = allocatePolygonElement(3);
        p->sideCount = 3;
        e = p;
        break;
    }
    case RecordType::Curve: {
        auto* c = allocateCurveElement(5);
        c->sampleCount = c->usedSamples = 5;
        e = c;
        break;
    }
    case RecordType::Funcion: {
        auto* f = allocateFuncion(2, 4, 3);
        f->refCount = 2;
        f->valueCount = 4;
        f->codeCount = 3;
        e = f;
        break;
    }
    case RecordType::Table: {
        auto* t = allocateTableElement(2);
        t->columnCount = 2;
        e = t;
        break;
    }
    case RecordType::Axes: e = allocateAxesElement(); break;
    case RecordType::Coordinates: e = allocateCoordinatesElement(); break;
    case RecordType::Ecuacion: e = allocateEcuacion(); break;
    case RecordType::Text: {
        auto* t = allocateTextElement(2, 3);
        t->mode = 2;
        t->runCount = 3;
        e = t;
        break;
    }
    case RecordType::Nombre: e = allocateNombre(); break;
    case RecordType::Comprop: e = allocateComprop(); break;
    case RecordType::Conic: e = allocateConicRecord(); break;
    case RecordType::Parameter: e = allocateParameterRecord(); break;
    case RecordType::Boton: {
        auto* b = allocateBoton(4);
        b->targetCount = 4;
        e = b;
        break;
    }
    case RecordType::Bitmap: e = allocateBitmapElement(); break;
    case RecordType::Iteration: {
        auto* it = allocateIterationElement(3, 2);
        it->memberCount = 3;
        it->sourceCount = 2;
        e = it;
        break;
    }
    }
    // The kind goes in before hasFontRecord is asked about the record.
    e->kind = kind;
    if (hasFontRecord(e)) e->font = std::make_unique<tFont>();
    return e;
}

// A document made current for the lifetime of the fixture; it owns what is added.
struct ListFixture {
    Documento_zema doc;
    ListFixture() {
        initConstructionTables();
        // Calls such as deleteSelected() take no document and work on the current one, so a test
        // should have one ListFixture alive at a time.
        currentDocument = &doc;
    }
    // The body runs before the members are destroyed, so the pointer is already null while doc
    // goes away.
    ~ListFixture() { currentDocument = nullptr; }
    // A copy would hold its own doc while currentDocument still pointed at the first.
    ListFixture(const ListFixture&) = delete;
    ListFixture& operator=(const ListFixture&) = delete;

    // Appends in constant time and relies on lastElement being the true tail. The nextElement of e
    // is not touched, so e has to arrive unlinked.
    elem* add(elem* e) {
        if (!doc.firstElement) doc.firstElement = e;
        else doc.lastElement->nextElement = e;
        doc.lastElement = e;
        return e;
    }
    // Builds an element of the given kind, not just points. Parents are stored as given, so they
    // must be created first, which also puts them earlier in the list.
    elem* point(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        elem* e = allocateSampleOfKind(kind);
        e->parent1 = p1;
        e->parent2 = p2;
        e->parent3 = p3;
        e->defined = 1;
        e->visible = VisibilityShown;
        return add(e);
    }
    PolygonElement* polygon(std::initializer_list<elem*> vertices) {
        const auto n = static_cast<std::int32_t>(vertices.size());
        auto* p = allocatePolygonElement(n);
        p->kind = KindPoligono;
        p->sideCount = n;
        p->defined = 1;
        p->visible = VisibilityShown;
        initPolygonSides(p);
        std::vector<elem*> v(vertices);
        for (std::int32_t i = 0; i < n; ++i) {
            // Side i runs from vertex i to the next, wrapping at the end: with three vertices,
            // side 2 joins v[2] to v[0]. parent3 leads from the side back to its polygon.
            p->sides[i].parent1 = v[i];
            p->sides[i].parent2 = v[(i + 1) % n];
            p->sides[i].parent3 = p;
        }
        add(p);
        return p;
    }
    // A label naming e, linked both ways.
    elem* labelOf(elem* e) {
        // The label becomes a list element of its own, directly after whatever was added last, and
        // counts in list lengths and comparisons.
        elem* l = point(KindNombre, e);
        l->mode = 1;
        e->label = l;
        return l;
    }
    // Compares addresses and does not look inside e, so the tests can ask about an element that
    // has already been destroyed.
    bool contains(const elem* e) const {
        for (elem* q = doc.firstElement; q; q = q->nextElement)
            if (q == e) return true;
        return false;
    }
};
