// Element list operations and the dependency mark walks.
#include "engine/model/element_list.h"

#include <algorithm>
#include <unordered_set>

#include "engine/model/engine_hooks.h"

namespace {

using MarkField = std::int32_t elem::*;

// The pointer-to-member picks `mark`, `serial` or `selected`, so one walk serves all three. Inline
// parts are not linked in the element list and no list loop reaches them; they get their value
// here, together with their owner.
void setFieldWithParts(elem* e, std::int32_t value, MarkField m) {
    e->*m = value;
    forEachPart(e, [&](elem* part) { part->*m = value; });
}

void clearFieldInList(elem* head, MarkField m) {
    for (elem* e = head; e; e = e->nextElement) setFieldWithParts(e, 0, m);
}

// Accumulates a flag because the visitor has no way to end the enumeration early. The lambda
// dereferences `r` directly, so it relies on being handed real references.
bool anyReferenceMarked(elem* e, MarkField m) {
    bool found = false;
    forEachReference(e, true, [&](elem* r) {
        if (r->*m) found = true;
    });
    return found;
}

// Marks, from `start` to the tail, every unmarked element that refers to a marked element or whose
// colour is driven by one. Marking through references and through colour drivers in one sweep
// reaches the same set as marking them in separate passes, in one pass over the list.
void sweepDependents(elem* start, MarkField m) {
    // One forward pass is enough for references because elements stand after what they refer to.
    // If B refers to A and C to B, with A marked, B is marked first and C then finds B's fresh
    // mark. Marked elements are skipped, so a later sweep over the same stretch only adds to the
    // result.
    for (elem* q = start; q; q = q->nextElement) {
        if (q->*m) continue;
        if (anyReferenceMarked(q, m) || (q->colourDriver && q->colourDriver->*m)) setFieldWithParts(q, 1, m);
    }
}

// The dependents walk on either work mark. A compound element reached through its colour driver is
// marked with its parts, so that elements referring to its sides or parts are found as well.
void markDependentsWith(elem* e, elem* head, MarkField m) {
    // `e` is marked only to seed the walk, so its own value is kept for the end. Marks already set
    // elsewhere in the list act as further sources for the sweep, so callers clear the field first
    // unless they want that.
    const std::int32_t saved = e->*m;
    setFieldWithParts(e, 1, m);
    sweepDependents(e->nextElement, m);
    // A colour driver may stand after the element it colours: look again from the head until a whole
    // scan adds nothing.
    for (;;) {
        // Example: the list is A, B, C, where C refers to B and A is coloured by C. Starting from
        // B, the first sweep marks C, and only this scan from the head then finds A. Every round
        // marks at least one unmarked element, so the loop ends.
        elem* q = head;
        while (q && !(!(q->*m) && q->colourDriver && q->colourDriver->*m)) q = q->nextElement;
        if (!q) break;
        setFieldWithParts(q, 1, m);
        sweepDependents(q->nextElement, m);
    }
    // The parts must be zeroed before the saved value goes back, since this call writes `e` as
    // well. The result holds the dependents alone: `e` has its earlier value and its parts are 0.
    setFieldWithParts(e, 0, m);
    e->*m = saved;
}

// Depth-first walk over ancestors with an explicit stack, so a long chain cannot exhaust the stack.
template <typename Children>
void markAncestorsWith(elem* e, Children&& children) {
    std::vector<elem*> pending{e};
    while (!pending.empty()) {
        elem* x = pending.back();
        pending.pop_back();
        children(x, [&](elem* r) {
            // A nonzero `serial` means already visited, so an ancestor reached by two paths is
            // expanded once. The field must therefore be cleared before the walk: left-over list
            // numbers would stop it at the first step. The start element is never marked, even if
            // a colour driver leads back to it. Null is accepted because callers pass parent and
            // driver fields as they are.
            if (!r || r == e || r->serial) return;
            setFieldWithParts(r, 1, &elem::serial);
            pending.push_back(r);
        });
    }
}

// Unlinks e, whose predecessor is known (null when e is the head), from the current document and
// destroys it with the bookkeeping every deletion needs.
void deleteKnownElement(elem* predecessor, elem* e) {
    // Without a current document there is no list or table to repair, and the element is only
    // detached from its label and destroyed.
    Documento_zema* doc = currentDocument;
    if (doc) {
        auto dropFromTables = [doc](elem* x) {
            removeFromList(x, doc->tracedElements);
            removeFromAnimationList(x, doc->animations);
        };
        // The traced and animation tables hold raw pointers, and these may point at inline parts
        // too. Both must go while the record still exists, since its parts are freed with it.
        dropFromTables(e);
        forEachPart(e, dropFromTables);
        if (!predecessor) {
            // A null predecessor also arises when `e` is not in the list at all; this test keeps
            // the list untouched in that case. Removing the only element leaves both ends null.
            if (doc->firstElement == e) {
                doc->firstElement = e->nextElement;
                if (doc->lastElement == e) doc->lastElement = nullptr;
            }
        } else {
            predecessor->nextElement = e->nextElement;
            if (doc->lastElement == e) doc->lastElement = predecessor;
        }
    }
    e->nextElement = nullptr;
    e->font.reset();
    // Label and owner point at each other. Whichever is destroyed first clears the other's
    // pointer, so the survivor keeps no dangling link. The owner's link is cleared only if it
    // still names this label, as it may have been given another.
    if (e->label) e->label->parent1 = nullptr;
    if (e->kind == KindNombre && e->parent1 && e->parent1->label == e) e->parent1->label = nullptr;
    destroyElement(e);
}

}  // namespace

// Null means either that `e` is the head or that it is absent, so callers must tell the two apart
// themselves. For an absent element the loop ends with `prev` at the tail, whose null link fails
// the check below.
elem* findPredecessor(elem* e) {
    elem* prev = nullptr;
    for (elem* q = currentListHead(); q && q != e; q = q->nextElement) prev = q;
    if (prev && prev->nextElement != e) return nullptr;  // e is not in the list
    return prev;
}

elem* findLastElement(elem* head) {
    if (!head) return nullptr;
    while (head->nextElement) head = head->nextElement;
    return head;
}

std::int32_t elementListLength(elem* head) {
    std::int32_t n = 0;
    for (; head; head = head->nextElement) ++n;
    return n;
}

// Matches the numbering of `renumberElements`: the count equals the last serial it hands out. A
// polygon with 4 sides counts as 5, because the spare record at the end of `sides` is not visited.
std::int32_t elementListLengthWithParts(elem* head) {
    std::int32_t n = 0;
    for (; head; head = head->nextElement) {
        ++n;
        forEachPart(head, [&](elem*) { ++n; });
    }
    return n;
}

// Returns the appended element, not the head, so a caller starting an empty list must store the
// result as its head. Finding the tail costs a walk over the list, any old successor of `e` is cut
// off, and the document's `lastElement` is not updated here.
elem* appendElement(elem* e, elem* head) {
    if (head) findLastElement(head)->nextElement = e;
    e->nextElement = nullptr;
    return e;
}

elem* findLocusTracing(elem* e) {
    for (elem* q = currentListHead(); q; q = q->nextElement)
        if (q->kind == KindLugarGeometrico && q->parent1 == e) return q;
    return nullptr;
}

// Removes this one element and leaves its dependents alone, with their references to it unchanged.
// `deleteWithDependents` is the call for an element that others still use.
void deleteElement(elem* e) {
    if (!e) return;
    deleteKnownElement(findPredecessor(e), e);
}

void deleteWithDependents(elem* e) {
    if (!e || !currentDocument) return;
    clearDependencyMarks();
    markDependents(e);
    // One pass in list order, keeping the predecessor at hand, so deleting many elements stays linear.
    elem* prev = nullptr;
    for (elem* q = currentDocument->firstElement; q;) {
        // The successor is read first because `q` may be destroyed in this step.
        elem* next = q->nextElement;
        if (q != e && q->mark) {
            deleteKnownElement(prev, q);
        } else {
            // `prev` advances only over survivors. With A, B, C, D and B and C marked, deleting B
            // links A to C, and deleting C, still with A as predecessor, links A to D.
            prev = q;
        }
        q = next;
    }
    // The element itself goes last, with a fresh predecessor search. The loop passes over it, so
    // it is still linked here.
    deleteElement(e);
}

// Searches again from the head after each deletion, because the dependents removed along with an
// element can include its successor or other selected elements; no pointer kept across the call
// could be relied on.
void deleteSelected() {
    for (;;) {
        elem* q = currentListHead();
        while (q && !q->selected) q = q->nextElement;
        if (!q) return;
        deleteWithDependents(q);
    }
}

// Frees the records without the bookkeeping of `deleteElement`: table entries, labels and document
// ends are not touched. It fits a list that is discarded as a whole.
void deleteElementList(elem* head) {
    while (head) {
        elem* next = head->nextElement;
        destroyElement(head);
        head = next;
    }
}

// Takes both ends by reference so that neither is left pointing at freed records. The hook is told
// only after the list is already empty.
void clearElementList(elem*& head, elem*& tail) {
    deleteElementList(head);
    head = tail = nullptr;
    if (engineHooks) engineHooks->calculatorListsCleared();
}

void setMarkWithParts(elem* e, std::int32_t value) { setFieldWithParts(e, value, &elem::mark); }
void setAncestorMarkWithParts(elem* e, std::int32_t value) { setFieldWithParts(e, value, &elem::serial); }

void clearDependencyMarks() { clearFieldInList(currentListHead(), &elem::mark); }
void clearAncestorMarks() { clearFieldInList(currentListHead(), &elem::serial); }
void clearDependencyMarks(elem* head) { clearFieldInList(head, &elem::mark); }
void clearAncestorMarks(elem* head) { clearFieldInList(head, &elem::serial); }

void setAllSelected(std::int32_t flag) {
    for (elem* e = currentListHead(); e; e = e->nextElement) setFieldWithParts(e, flag, &elem::selected);
}

void markDependents(elem* e) { markDependentsWith(e, currentListHead(), &elem::mark); }
void markDependentsInList(elem* e, elem* head) { markDependentsWith(e, head, &elem::mark); }
void markDependentsByAncestorMark(elem* e) { markDependentsWith(e, currentListHead(), &elem::serial); }
void markDependentsByAncestorMark(elem* e, elem* head) { markDependentsWith(e, head, &elem::serial); }

// Follows references and colour drivers. A missing driver is passed on as null, which the walk
// ignores.
void markAncestors(elem* e) {
    markAncestorsWith(e, [](elem* x, auto&& visit) {
        forEachReference(x, true, visit);
        visit(x->colourDriver);
    });
}

// A stop element is neither marked nor expanded, so what is reachable only through it stays
// unmarked too. If C is built on B and B on A, walking from C with B in the stop list marks
// nothing, while an ancestor reached by another path is still marked.
void markAncestorsUpTo(elem* e, const ElementPtrList& stopList) {
    const std::unordered_set<const elem*> stops(stopList.begin(), stopList.end());
    markAncestorsWith(e, [&](elem* x, auto&& visit) {
        auto unlessStop = [&](elem* r) {
            if (!stops.count(r)) visit(r);
        };
        forEachReference(x, false, unlessStop);
        if (x->colourDriver) unlessStop(x->colourDriver);
    });
}

// Colour drivers are not followed here, unlike in `markAncestors`, and for most kinds neither are
// number-class parents. A conic and an iteration keep references in arrays of their own, so they
// go through `forEachReference` instead of the three parent fields, without the number filter. The
// switch names every kind and has no default, which lets a compiler warn when a new kind is not
// placed.
void markMovingAncestors(elem* e) {
    markAncestorsWith(e, [](elem* x, auto&& visit) {
        switch (static_cast<ElementKind>(x->kind)) {
        case KindPoligono:
        case KindConica5Puntos:
        case KindIteracion:
            forEachReference(x, false, visit);
            return;
        case KindLugarGeometrico:
            visit(x->parent1);
            return;
        case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion:
        case KindPuntoSimetriaCentral: case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos:
        case KindSemirectaPor1Punto: case KindSemirectaPor2Puntos: case KindRectaParalela:
        case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindSegmento:
        case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto:
        case KindCircunferenciaRadioCentro: case KindArco3Puntos: case KindAngulo: case KindPuntoSimetriaAxial:
        case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
        case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
        case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
        case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
        case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
        case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
        case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
        case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
        case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindPendiente:
        case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
        case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
        case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
        case KindProporcion: case KindVector: case KindBotonMovimiento: case KindPuntoVectorSuma:
            for (elem* r : {x->parent1, x->parent2, x->parent3})
                if (r && classOfKind(r->kind) != ClassNumero) visit(r);
            return;
        }
    });
}

// The result is left in the marks. `set` grows during the first loop but is cut back to its `k`
// original entries before returning, and those entries are not marked themselves.
void markDerivableFrom(ElementPtrList& set) {
    clearDependencyMarks();
    const std::size_t k = set.size();
    std::unordered_set<const elem*> inSet(set.begin(), set.end());
    for (elem* q = currentListHead(); q; q = q->nextElement) {
        bool anyReference = false;
        bool allInSet = true;
        forEachReference(q, false, [&](elem* r) {
            anyReference = true;
            // A reference to a polygon side or an axis counts as one to its owner, since sets hold
            // owners.
            if (!inSet.count(ownerOfPart(r))) allInSet = false;
        });
        // An element without references would pass `allInSet` trivially, so `anyReference` keeps
        // free points out. Adding `q` at once lets later elements build on it: from {A, B}, a
        // midpoint M of both is added, then a circle through M centred at A, but not a line
        // through M and an outside point P.
        if (anyReference && allInSet && !inSet.count(q)) {
            set.push_back(q);
            inSet.insert(q);
            setMarkWithParts(q, 1);
        }
    }
    // What is coloured by a driver outside the set is not determined by it, nor is what depends on it.
    for (elem* q = currentListHead(); q; q = q->nextElement) {
        if (!q->mark || !q->colourDriver || inSet.count(q->colourDriver)) continue;
        // This second walk uses `serial` so that the marks being corrected are not disturbed. It
        // must start clean for each `q`, or the dependents of an earlier one would be unmarked
        // again as sources. The walk leaves its start unmarked, which is why `q` is handled
        // separately afterwards.
        clearAncestorMarks();
        markDependentsByAncestorMark(q);
        for (elem* d = currentListHead(); d; d = d->nextElement)
            if (d->serial) setMarkWithParts(d, 0);
        setMarkWithParts(q, 0);
    }
    set.resize(k);
}

elem* findFirstMarked() {
    for (elem* e = currentListHead(); e; e = e->nextElement)
        if (e->mark) return e;
    return nullptr;
}

elem* findLastMarked() {
    elem* found = nullptr;
    for (elem* e = currentListHead(); e; e = e->nextElement)
        if (e->mark) found = e;
    return found;
}

elem* findLastUnmarked() {
    elem* found = nullptr;
    for (elem* e = currentListHead(); e; e = e->nextElement)
        if (!e->mark) found = e;
    return found;
}

int isInList(const elem* p, const ElementPtrList& list) {
    return std::find(list.begin(), list.end(), p) != list.end() ? 1 : 0;
}

// Parts take the numbers directly after their owner: a point, a triangle and another point get 1,
// 2 with sides 3 to 5, and 6. This also overwrites any ancestor marks.
void renumberElements(elem* head) {
    std::int32_t s = 1;
    for (elem* e = head; e; e = e->nextElement) {
        e->serial = s++;
        forEachPart(e, [&](elem* part) { part->serial = s++; });
    }
}

std::int32_t collectSelected(elem* head, ElementPtrList& out) {
    out.clear();
    for (elem* e = head; e; e = e->nextElement)
        if (e->selected) out.push_back(e);
    return static_cast<std::int32_t>(out.size());
}

// A label whose `mode` is 0 is not shown, so it is left out even when selected; `collectSelected`
// does include it.
std::int32_t countSelected(elem* head) {
    std::int32_t n = 0;
    for (elem* e = head; e; e = e->nextElement)
        if (e->selected && (e->kind != KindNombre || e->mode != 0)) ++n;
    return n;
}

// An empty selection gives 0, not 1, since `any` then stays false.
int areAllSelectedOnElements(elem* head) {
    bool any = false;
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->selected) continue;
        if (e->kind != KindPuntoEnElemento) return 0;
        any = true;
    }
    return any ? 1 : 0;
}

// `out` is written only on success; on 0 it keeps what the caller had in it.
int findFirstSelected(elem* head, elem*& out) {
    for (elem* e = head; e; e = e->nextElement)
        if (e->selected) {
            out = e;
            return 1;
        }
    return 0;
}

int hasSelectedText(elem* head) {
    for (elem* e = head; e; e = e->nextElement)
        if (e->selected && (e->kind == KindTexto || hasFontRecord(e))) return 1;
    return 0;
}

// Clearing reaches inline parts, but selecting sets only the listed element's own flag. Null
// entries are skipped.
void selectOnly(const ElementPtrList& list) {
    setAllSelected(0);
    for (elem* e : list)
        if (e) e->selected = 1;
}

// Entries alternate between moved point and target. An odd count leaves the last target null and
// the whole list is refused, as is an empty list. Serials are used as marks, so the list needs
// renumbering before they serve as numbers again.
int validateMovePairs(const ElementPtrList& pairs) {
    if (pairs.empty()) return 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        elem* moved = pairs[i];
        elem* target = i + 1 < pairs.size() ? pairs[i + 1] : nullptr;
        if (!moved || !target) return 0;
        if (moved->kind == KindPuntoEnCuadricula) return 0;
        if (classOfKind(moved->kind) != ClassPunto || classOfKind(target->kind) != ClassPunto) return 0;
        clearAncestorMarks();
        // For a point on an element only its dependents are ruled out as targets, not the elements
        // it is built on. For other points the ancestors are marked first, and the next walk takes
        // those marks as sources too, so later elements moved by an ancestor are also caught.
        if (moved->kind != KindPuntoEnElemento) markMovingAncestors(moved);
        markDependentsByAncestorMark(moved);
        if (target->serial) return 0;  // the target moves with, or is moved by, the moved point
    }
    return 1;
}

std::int32_t listLength(const ElementPtrList& list) { return static_cast<std::int32_t>(list.size()); }
std::int32_t listSizeWithTerminator(const ElementPtrList& list) { return listLength(list) + 1; }

std::int32_t indexInList(const elem* p, const ElementPtrList& list) {
    auto it = std::find(list.begin(), list.end(), p);
    return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
}

std::int32_t indexOfPointer(const elem* p, const ElementPtrList& array) { return indexInList(p, array); }

// Erases the first occurrence only; an absent pointer changes nothing.
void removeFromList(const elem* p, ElementPtrList& list) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) list.erase(it);
}

void appendToList(elem* p, ElementPtrList& list) { list.push_back(p); }

// A negative count copies nothing.
void copyWords(const std::int32_t* src, std::int32_t* dst, std::int32_t n) { std::copy_n(src, std::max(n, 0), dst); }
void copyCodes(const std::int32_t* src, std::int32_t* dst, std::int32_t n) { copyWords(src, dst, n); }
void copyDoubles(const double* src, double* dst, std::int32_t n) { std::copy_n(src, std::max(n, 0), dst); }

// Relies on number references standing before function references: with two numbers followed by a
// function the result is 2. A null entry counts as a number, and the limit keeps the index inside
// `refs` even if `refCount` is larger.
std::int32_t countParameterRefs(const funcion* f) {
    std::int32_t n = 0;
    const std::int32_t limit = std::min<std::int32_t>(f->refCount, static_cast<std::int32_t>(f->refs.size()));
    while (n < limit && !(f->refs[n] && f->refs[n]->kind == KindFuncion)) ++n;
    return n;
}

int hasNonBlankLine(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.find_first_not_of(" \t") != std::string::npos) return 1;
    return 0;
}

std::int32_t indexInAnimationList(const elem* e, const std::vector<AnimationEntry>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].element == e) return static_cast<std::int32_t>(i);
    return -1;
}

void removeFromAnimationList(const elem* e, std::vector<AnimationEntry>& table) {
    const std::int32_t i = indexInAnimationList(e, table);
    if (i >= 0) table.erase(table.begin() + i);
}

// Does not look for an existing entry. Removal erases one entry per call, so a caller that wants
// an element listed once checks `indexInAnimationList` first.
void addToAnimationList(elem* e, std::vector<AnimationEntry>& table) {
    table.push_back(AnimationEntry{e, 1, 1, 15});
}

std::int32_t animationListLength(const std::vector<AnimationEntry>& table) {
    return static_cast<std::int32_t>(table.size());
}

void copyAnimationRecords(const AnimationEntry* src, AnimationEntry* dst, std::int32_t n) {
    std::copy_n(src, std::max(n, 0), dst);
}
