// The element list: deletion with its bookkeeping, the mark walks, numbering and the list helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/constructions/construction_replay.h"
#include "engine/model/element_list.h"
#include "engine/model/engine_hooks.h"
#include "engine/options/program_options.h"
#include "tests/engine/model/spine_fixture.h"

namespace {

// Stands for the lists the windows keep (hit list, picked inputs...): it must never hold a
// destroyed element.
struct HeldPointers : EngineHooks {
    std::vector<elem*> held;
    std::vector<elem*> destroyed;
    // Matches by address alone and drops every occurrence while keeping the order of the rest, so
    // a test can compare held with an exact list after a deletion.
    void elementDestroyed(elem* e) override {
        destroyed.push_back(e);
        held.erase(std::remove(held.begin(), held.end(), e), held.end());
    }
};

// Walks forward through nextElement only. It checks membership and order but says nothing about
// lastElement, which is why the tests check the tail separately.
std::vector<elem*> listOf(const Documento_zema& doc) {
    std::vector<elem*> out;
    for (elem* e = doc.firstElement; e; e = e->nextElement) out.push_back(e);
    return out;
}

}  // namespace

TEST(DeleteElement, KeepsBothEndsOfTheListRight) {
    {
        ListFixture f;
        // A lone element is head and tail at once, so its deletion has to clear both ends of the
        // document.
        elem* only = f.point(KindPuntoLibre);
        deleteElement(only);
        EXPECT_EQ(f.doc.firstElement, nullptr);
        EXPECT_EQ(f.doc.lastElement, nullptr);
    }
    {
        ListFixture f;
        elem* a = f.point(KindPuntoLibre);
        elem* b = f.point(KindPuntoLibre);
        elem* c = f.point(KindPuntoLibre);
        elem* d = f.point(KindPuntoLibre);
        deleteElement(d);  // the tail: its predecessor becomes the tail
        EXPECT_EQ(f.doc.lastElement, c);
        EXPECT_EQ(c->nextElement, nullptr);
        deleteElement(a);  // the head
        EXPECT_EQ(f.doc.firstElement, b);
        deleteElement(b);  // head and middle at once
        EXPECT_EQ(listOf(f.doc), std::vector<elem*>{c});
        EXPECT_EQ(f.doc.lastElement, c);
    }
}

TEST(DeleteElement, LeavesNoTableOrHeldPointerNamingIt) {
    ListFixture f;
    HeldPointers hooks;
    engineHooks = &hooks;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* c = f.point(KindPuntoLibre);
    // The sides join a-b, b-c and c-a, so sides[1] has b as a parent.
    PolygonElement* tri = f.polygon({a, b, c});
    f.doc.tracedElements = {a, b, c};
    addToAnimationList(a, f.doc.animations);
    addToAnimationList(b, f.doc.animations);
    addToAnimationList(c, f.doc.animations);
    // The side is an inline part of tri, not a list element of its own, and it stands between b
    // and a so that a lost or reordered entry shows.
    hooks.held = {b, &tri->sides[1], a};

    // deleteElement removes just the element it is given. The polygon stays although b was one of
    // its vertices, and the pointer to sides[1] therefore has to stay in held. Following
    // dependents is the work of deleteWithDependents.
    deleteElement(b);
    EXPECT_EQ(f.doc.tracedElements, (std::vector<elem*>{a, c}));
    // Asserted rather than expected, because the next lines index the table and would read past
    // its end if it were shorter.
    ASSERT_EQ(animationListLength(f.doc.animations), 2);
    EXPECT_EQ(f.doc.animations[0].element, a);
    EXPECT_EQ(f.doc.animations[1].element, c);
    EXPECT_EQ(hooks.held, (std::vector<elem*>{&tri->sides[1], a}));

    deleteElement(tri);  // its sides go with it
    // The sides live inside the polygon's own storage, so a pointer to one dangles once tri is
    // freed. The hook has to hear of each part as well as of tri itself.
    EXPECT_EQ(hooks.held, std::vector<elem*>{a});
    // The global keeps the address of a local. hooks was declared after f and is destroyed before
    // it, so a hook call after this point would reach a dead object.
    engineHooks = nullptr;
}

// The two point at each other, through p->label and label->parent1, so whichever goes first must
// be cleared from the survivor. Deleting the element alone leaves its label in the list without a
// parent, whereas deleteWithDependents takes the label too.
TEST(DeleteElement, LabelAndNamedElementInEitherOrder) {
    for (bool labelFirst : {true, false}) {
        ListFixture f;
        elem* p = f.point(KindPuntoLibre);
        elem* label = f.labelOf(p);
        if (labelFirst) {
            deleteElement(label);
            EXPECT_EQ(p->label, nullptr);
            deleteElement(p);
        } else {
            deleteElement(p);
            EXPECT_EQ(label->parent1, nullptr);
            EXPECT_TRUE(f.contains(label)) << "the label stays in the list";
            deleteElement(label);
        }
        EXPECT_EQ(f.doc.firstElement, nullptr);
    }
}

// The chain from a runs through ab to its label and to distance, then over colourDriver to
// coloured and driverFirst, and from driverFirst to onColoured. driverFirst stands ahead of both a
// and distance, so a single forward pass over the list would miss it and everything built on it.
TEST(DeleteWithDependents, RemovesEverythingThatDependsOnThePoint) {
    ListFixture f;
    elem* driverFirst = f.point(KindPuntoLibre);  // coloured by a number defined later
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* c = f.point(KindPuntoLibre);
    elem* ab = f.point(KindRectaPor2Puntos, a, b);
    elem* abLabel = f.labelOf(ab);
    elem* bc = f.point(KindSegmento, b, c);
    elem* distance = f.point(KindDistanciaPuntoRecta, c, ab);
    elem* length = f.point(KindLongitudSegmento, bc);
    elem* coloured = f.point(KindCircunferenciaCentroPunto, c, b);
    // The parents of coloured, c and b, both survive, and driverFirst has no parents. The colour
    // driver is the only link that condemns either of them.
    coloured->colourDriver = distance;
    driverFirst->colourDriver = distance;
    elem* onColoured = f.point(KindPuntoEnElemento, driverFirst);
    elem* unrelated = f.point(KindSegmento, b, c);

    deleteWithDependents(a);
    for (elem* gone : {a, ab, abLabel, distance, coloured, driverFirst, onColoured}) EXPECT_FALSE(f.contains(gone));
    // bc, length and unrelated rest on b and c alone, so they stay in their original order.
    EXPECT_EQ(listOf(f.doc), (std::vector<elem*>{b, c, bc, length, unrelated}));
    EXPECT_EQ(f.doc.lastElement, unrelated);
}

// A polygon reached only through its colour driver must be marked with its sides, or the
// intersection with one of its sides would survive pointing into the freed polygon.
TEST(DeleteWithDependents, CompoundElementReachedThroughItsColourDriverTakesItsPartsAlong) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* c = f.point(KindPuntoLibre);
    elem* n = f.point(KindDistanciaPuntoPunto, a, b);
    PolygonElement* tri = f.polygon({a, b, c});
    tri->colourDriver = n;
    elem* line = f.point(KindRectaPor2Puntos, a, c);
    // The parent is the address of the side, not of tri. A walk that marked only the polygon would
    // find no marked parent here.
    elem* cut = f.point(KindPuntoInterseccion, &tri->sides[1], line);
    elem* axes = f.point(KindEjesCoordenadas, c);
    axes->colourDriver = n;
    // The same case for axes: the parent is the inline xAxis. The cast relies on
    // allocateSampleOfKind having made an AxesElement for this kind.
    elem* onAxis = f.point(KindPuntoEnElemento, &static_cast<AxesElement*>(axes)->xAxis);

    deleteWithDependents(n);
    EXPECT_FALSE(f.contains(tri));
    EXPECT_FALSE(f.contains(cut));
    EXPECT_FALSE(f.contains(axes));
    EXPECT_FALSE(f.contains(onAxis));
    // The walk goes from n towards its dependents only, so the points n measures remain, and so
    // does line, which was a parent of cut.
    EXPECT_EQ(listOf(f.doc), (std::vector<elem*>{a, b, c, line}));
}

// ab is not selected and goes because it rests on a, while bc goes by its own selection. Their
// shared point b and the end c stay, since deletion does not climb to parents.
TEST(DeleteSelected, DeletesEachSelectionWithItsDependents) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* c = f.point(KindPuntoLibre);
    elem* ab = f.point(KindSegmento, a, b);
    elem* bc = f.point(KindSegmento, b, c);
    a->selected = 1;
    bc->selected = 1;
    deleteSelected();
    EXPECT_EQ(listOf(f.doc), (std::vector<elem*>{b, c}));
    (void)ab;
}

TEST(MarkWalks, DependentsKeepTheStartingMarkAndFindDriversStandingAfter) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* coloured = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* ab = f.point(KindSegmento, a, b);
    elem* len = f.point(KindLongitudSegmento, ab);
    // coloured is second in the list and its driver len comes later, so the mark has to travel
    // backwards to coloured and then forwards again to onColoured.
    coloured->colourDriver = len;
    elem* onColoured = f.point(KindCircunferenciaCentroPunto, coloured, b);

    // The starting element's mark belongs to the caller and must come back unchanged, whether it
    // was 0 or 1. Marks are cleared in each round so that those left by the first cannot satisfy
    // the second.
    for (std::int32_t before : {0, 1}) {
        clearDependencyMarks();
        a->mark = before;
        markDependents(a);
        EXPECT_EQ(a->mark, before);
        std::set<elem*> marked;
        for (elem* e = f.doc.firstElement; e; e = e->nextElement)
            if (e->mark && e != a) marked.insert(e);
        EXPECT_EQ(marked, (std::set<elem*>{ab, len, coloured, onColoured}));
    }
}

TEST(MarkWalks, AncestorsFollowDriversAndStopAtStopList) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* m = f.point(KindPuntoMedio, a, b);
    elem* n = f.point(KindDistanciaPuntoPunto, a, b);
    elem* m2 = f.point(KindPuntoMedio, m, a);  // a reached twice
    elem* top = f.point(KindSegmento, m2, m);
    elem* unrelated = f.point(KindPuntoLibre);
    // n is reachable from top only through this driver, which lets the three walks below be told
    // apart.
    top->colourDriver = n;

    // The ancestor walks keep their marks in serial, the same field renumberElements fills with
    // numbers. It has to be zeroed before each walk, and a numbering does not outlive one.
    clearAncestorMarks();
    markAncestors(top);
    for (elem* e : {a, b, m, n, m2}) EXPECT_EQ(e->serial, 1);
    // The starting element is not counted among its own ancestors.
    EXPECT_EQ(top->serial, 0);
    EXPECT_EQ(unrelated->serial, 0);

    clearAncestorMarks();
    // m is met twice, as a parent of top and of m2, and has to be left alone both times. With m
    // closed, b can be reached only along top, n, b, so its mark shows that the driver was
    // followed.
    markAncestorsUpTo(top, {m});
    EXPECT_EQ(m->serial, 0) << "stops are neither marked";
    EXPECT_EQ(b->serial, 1) << "b is still an ancestor through the driver";
    EXPECT_EQ(m2->serial, 1);

    clearAncestorMarks();
    // a and b are still marked although n is skipped, because m and m2 lead to them.
    markMovingAncestors(top);
    EXPECT_EQ(n->serial, 0) << "drivers do not move anything";
    for (elem* e : {a, b, m, m2}) EXPECT_EQ(e->serial, 1);
}

// The locus has turned as parent1 and driver as parent2, and only the first is followed. turned
// does not depend on driver or line, so a mark on either could come only from following parent2. n
// is a direct parent of turned and is passed over for being a number.
TEST(MarkWalks, MovingAncestorsSkipNumbersAndFollowOnlyTheTracedElementOfALocus) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* n = f.point(KindDistanciaPuntoPunto, a, b);
    elem* turned = f.point(KindPuntoGiro, a, b, n);
    elem* line = f.point(KindRectaPor2Puntos, a, b);
    elem* driver = f.point(KindPuntoEnElemento, line);
    elem* locus = f.point(KindLugarGeometrico, turned, driver);
    clearAncestorMarks();
    markMovingAncestors(locus);
    EXPECT_EQ(turned->serial, 1);
    EXPECT_EQ(a->serial, 1);
    EXPECT_EQ(n->serial, 0);
    EXPECT_EQ(driver->serial, 0);
    EXPECT_EQ(line->serial, 0);
}

// An element is derivable when its parents, and its colour driver if it has one, trace back to the
// given points alone. toOther fails on one foreign end. drivenByParameter has good parents but a
// foreign driver, and onDriven fails because it is built on it.
TEST(MarkWalks, DerivableFromTwoPoints) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* other = f.point(KindPuntoLibre);
    elem* line = f.point(KindRectaPor2Puntos, a, b);
    elem* lineLabel = f.labelOf(line);
    elem* onLine = f.point(KindPuntoEnElemento, line);
    elem* circle = f.point(KindCircunferenciaCentroPunto, a, b);
    elem* circleLabel = f.labelOf(circle);
    // The parameter and the text have no parents, so a bare check that no parent is foreign would
    // let them through. They must stay unmarked.
    elem* parameter = f.point(KindParametro);
    elem* text = f.point(KindTexto);
    elem* toOther = f.point(KindSegmento, a, other);
    elem* drivenByParameter = f.point(KindSegmento, a, b);
    drivenByParameter->colourDriver = parameter;
    elem* onDriven = f.point(KindPuntoMedio, drivenByParameter, a);
    PolygonElement* tri = f.polygon({a, b, onLine});
    // Its parent is an inline side, so marking tri has to carry over to the sides for this point
    // to be found.
    elem* onSide = f.point(KindPuntoEnElemento, &tri->sides[0]);

    ElementPtrList set{a, b};
    markDerivableFrom(set);
    EXPECT_EQ(set, (ElementPtrList{a, b})) << "the set gets its terminator back after the initial elements";
    std::vector<elem*> marked;
    for (elem* e = f.doc.firstElement; e; e = e->nextElement)
        if (e->mark) marked.push_back(e);
    // The given points a and b are not marked themselves; only what follows from them is.
    EXPECT_EQ(marked, (std::vector<elem*>{line, lineLabel, onLine, circle, circleLabel, tri, onSide}));
    for (elem* e : {other, parameter, text, toOther, drivenByParameter, onDriven}) EXPECT_EQ(e->mark, 0);
}

// The list is flat: moved point, target, moved point, target. In {a, c, b, c}, a goes to c and b
// goes to c, while an odd length such as {a} leaves a point without a target. A pair also fails
// when either end would drag the other along, except that a point on an element may head for a
// point its carrier is built on.
TEST(MarkWalks, MovementPairs) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* m = f.point(KindPuntoMedio, a, b);
    elem* line = f.point(KindRectaPor2Puntos, a, b);
    elem* onLine = f.point(KindPuntoEnElemento, line);
    elem* grid = f.point(KindCuadricula);
    elem* onGrid = f.point(KindPuntoEnCuadricula, grid);
    elem* c = f.point(KindPuntoLibre);
    const struct {
        ElementPtrList pairs;
        int valid;
        const char* why;
    } cases[] = {
        {{}, 0, "no pairs"},
        {{a, c}, 1, "a free point towards an unrelated point"},
        {{a, c, b, c}, 1, "two valid pairs"},
        {{a}, 0, "a pair without target"},
        {{onGrid, c}, 0, "a point on a grid cannot be moved"},
        {{line, c}, 0, "the moved element is not a point"},
        {{a, line}, 0, "the target is not a point"},
        {{a, m}, 0, "the target moves with the moved point"},
        {{m, b}, 0, "the target moves the moved point"},
        {{onLine, a}, 1, "a point on an element does not move its carrier's points"},
        {{a, c, m, a}, 0, "one bad pair spoils the list"},
    };
    for (const auto& t : cases) EXPECT_EQ(validateMovePairs(t.pairs), t.valid) << t.why;
}

// The list holds seven elements. Three sides, two axes and two coordinate parts add seven more,
// which gives the 14 that the last serial and elementListLengthWithParts must both reach. An owner
// takes its number before its parts, so tri is 4 and its sides are 5 to 7.
TEST(Renumbering, InlinePartsTakeTheNumbersAfterTheirOwner) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* b = f.point(KindPuntoLibre);
    elem* c = f.point(KindPuntoLibre);
    PolygonElement* tri = f.polygon({a, b, c});
    auto* axes = static_cast<AxesElement*>(f.point(KindEjesCoordenadas, a));
    auto* coords = static_cast<CoordinatesElement*>(f.point(KindCoordenadasPunto, b, axes));
    elem* last = f.point(KindPuntoLibre);
    renumberElements(f.doc.firstElement);
    EXPECT_EQ(a->serial, 1);
    EXPECT_EQ(c->serial, 3);
    EXPECT_EQ(tri->serial, 4);
    EXPECT_EQ(tri->sides[0].serial, 5);
    EXPECT_EQ(tri->sides[2].serial, 7);
    EXPECT_EQ(axes->serial, 8);
    EXPECT_EQ(axes->xAxis.serial, 9);
    EXPECT_EQ(axes->yAxis.serial, 10);
    EXPECT_EQ(coords->serial, 11);
    EXPECT_EQ(coords->xPart.serial, 12);
    EXPECT_EQ(coords->yPart.serial, 13);
    EXPECT_EQ(last->serial, 14);
    EXPECT_EQ(elementListLengthWithParts(f.doc.firstElement), 14);
    EXPECT_EQ(elementListLength(f.doc.firstElement), 7);
}

TEST(Selection, CountsShownLabelsOnlyAndFindsTexts) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    elem* label = f.labelOf(a);
    elem* on = f.point(KindPuntoEnElemento, a);
    a->selected = label->selected = 1;
    EXPECT_EQ(countSelected(f.doc.firstElement), 2);
    // With mode 0 the label remains selected but is no longer shown. countSelected then leaves it
    // out while collectSelected still returns it, so the two results may differ and one cannot
    // size the other.
    label->mode = 0;
    EXPECT_EQ(countSelected(f.doc.firstElement), 1);
    ElementPtrList out;
    EXPECT_EQ(collectSelected(f.doc.firstElement, out), 2);
    EXPECT_EQ(hasSelectedText(f.doc.firstElement), 1) << "a label owns a font record";
    // a is selected and is a free point that lies on nothing, so one such element makes the answer
    // 0.
    EXPECT_EQ(areAllSelectedOnElements(f.doc.firstElement), 0);
    selectOnly({on});
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(areAllSelectedOnElements(f.doc.firstElement), 1);
    elem* first = nullptr;
    EXPECT_EQ(findFirstSelected(f.doc.firstElement, first), 1);
    EXPECT_EQ(first, on);
    setAllSelected(0);
    // An empty selection answers 0, not the 1 that a plain check of every selected element would
    // give.
    EXPECT_EQ(areAllSelectedOnElements(f.doc.firstElement), 0) << "nothing selected";
    EXPECT_EQ(hasSelectedText(f.doc.firstElement), 0);
}

// The list runs a, label, undefined, internal, hidden, b, lastHidden. With showHidden off only a
// and b count. With it on the two hidden points join them, making 4, while the label, the
// undefined point and the internal one stay out.
TEST(ReplayFinders, SkipLabelsUndefinedInternalAndHiddenElements) {
    ListFixture f;
    elem* a = f.point(KindPuntoLibre);
    f.labelOf(a);
    elem* undefinedPoint = f.point(KindPuntoMedio, a, a);
    undefinedPoint->defined = 0;
    elem* internal = f.point(KindPuntoLibre);
    internal->visible = VisibilityInternal;
    elem* hidden = f.point(KindPuntoLibre);
    hidden->visible = VisibilityHidden;
    elem* b = f.point(KindPuntoLibre);
    elem* lastHidden = f.point(KindPuntoLibre);
    lastHidden->visible = VisibilityHidden;

    // The option is global, so the test sets it before counting and puts it back to 0 at the end
    // for the tests that follow.
    programOptions.showHidden = 0;
    EXPECT_EQ(countShown(), 2);
    EXPECT_EQ(findShownFrom(undefinedPoint), b);
    EXPECT_EQ(findPreviousShown(b), a);
    // Positions start at 1: a is the first shown element and b the second.
    EXPECT_EQ(findShownAt(2), b);
    EXPECT_EQ(findShownAt(3), lastHidden) << "past the end: the document's last element, hidden or not";
    programOptions.showHidden = 1;
    EXPECT_EQ(countShown(), 4);
    EXPECT_EQ(findShownAt(2), hidden);
    programOptions.showHidden = 0;
}

TEST(PointerLists, RemoveShiftsAndAbsentEntriesChangeNothing) {
    // The lists hold plain addresses, so elements on the stack will do and no document is needed.
    elem x, y, z;
    ElementPtrList list{&x, &y, &z};
    removeFromList(&y, list);
    EXPECT_EQ(list, (ElementPtrList{&x, &z}));
    removeFromList(&y, list);
    EXPECT_EQ(list, (ElementPtrList{&x, &z}));
    // Two entries remain and the terminator counts as one more.
    EXPECT_EQ(listSizeWithTerminator(list), 3);
    EXPECT_EQ(indexInList(&z, list), 1);
    EXPECT_EQ(indexInList(&y, list), -1);

    std::vector<AnimationEntry> table;
    addToAnimationList(&x, table);
    addToAnimationList(&y, table);
    // A new entry starts with these values, and callers of addToAnimationList pass only the
    // element and the table.
    EXPECT_EQ(table[1].playing, 1);
    EXPECT_EQ(table[1].reverse, 1);
    EXPECT_EQ(table[1].speed, 15);
    removeFromAnimationList(&z, table);
    EXPECT_EQ(animationListLength(table), 2);
    removeFromAnimationList(&x, table);
    // y moved from index 1 to 0, so an index kept from before a removal no longer fits.
    EXPECT_EQ(indexInAnimationList(&y, table), 0);
}

TEST(PointerLists, ParameterRefsStopAtTheFirstFunction) {
    auto* f = allocateFuncion(3, 4, 1);
    f->kind = KindCalculo;
    f->refCount = 3;
    elem number, function, other;
    number.kind = KindParametro;
    function.kind = KindFuncion;
    other.kind = KindCalculo;
    f->refs = {&number, &function, &other};
    // The count is the number of entries before the first KindFuncion, whatever their kind:
    // function stands second, so the result is 1 and other is not reached. Without a function all
    // three count, though two of them are not parameters.
    EXPECT_EQ(countParameterRefs(f), 1);
    f->refs = {&number, &other, &other};
    EXPECT_EQ(countParameterRefs(f), 3);
    // f was not added to a document, so the test has to release it itself.
    destroyElement(f);
    // Empty lines, spaces and tabs all count as blank, and a single line with anything else is
    // enough for 1.
    EXPECT_EQ(hasNonBlankLine({"", "  ", "\t"}), 0);
    EXPECT_EQ(hasNonBlankLine({"", " x "}), 1);
}
