// Macros: what a definition records (inputs numbered first, copies after, intermediates internal),
// what application builds from new inputs, the dropping of undetermined finals and the table limit.
#include <gtest/gtest.h>

#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "engine/constructions/macros.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Drives macros in the two phases a user goes through, with define and apply repeating the order
// of calls that each phase needs. Both take their lists by value, so extending or filtering them
// leaves the caller's lists as they were.
class Macros : public ConstructionTest {
public:
    // The manager's steps: inputs extended, finals filtered, then the definition.
    macro* define(const std::string& name, ElementPtrList initials, ElementPtrList finals) {
        // The count is taken before the call below appends defining points. For one picked segment
        // it stays 1 although the list grows to 3, and it decides how many input classes the macro
        // records.
        const auto picked = static_cast<std::int32_t>(initials.size());
        chooseMacroElements(initials, finals);
        return defineMacro(name, initials, finals, picked);
    }
    // The canvas's steps: inputs extended unless version 100, application, recomputation.
    elem* apply(const macro& m, ElementPtrList inputs) {
        // The inputs must be extended just as they were at definition, because the copies refer to
        // them by position in the extended list.
        if (m.version != MacroVersionPlainInputs) addDefiningPoints(inputs);
        elem* first = applyMacro(m, inputs, Point{7.0, 9.0});
        // Application only links the new elements to their inputs; this pass gives them the
        // positions the tests read.
        recomputationPass();
        return first;
    }
    static std::int32_t copyCount(const macro& m) { return elementListLength(m.firstElement); }
};

TEST_F(Macros, AMidpointMacroRecordsOneCopyOnInputSerialsAndFollowsNewInputs) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* mid = make(KindPuntoMedio, a, b);
    recomputationPass();
    macro* m = define("middle", {a, b}, {mid});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(macroCount(), 1);
    EXPECT_EQ(m->version, MacroVersionCurrent);
    EXPECT_EQ(m->inputCount, 2);
    EXPECT_EQ(m->inputClasses, (std::vector<std::int16_t>{ClassPunto, ClassPunto}));
    ASSERT_EQ(copyCount(*m), 1);
    const elem* copy = m->firstElement;
    EXPECT_EQ(copy->kind, KindPuntoMedio);
    EXPECT_EQ(copy->parent1Serial, 0);
    EXPECT_EQ(copy->parent2Serial, 1);
    // The inputs take serials 0 and 1, so the first copy gets 2. A parent serial below the number
    // of inputs thus names an input, and a higher one can name a copy.
    EXPECT_EQ(copy->serial, 2);
    EXPECT_EQ(copy->parent1, nullptr);  // the macro holds no pointer into the document
    EXPECT_EQ(copy->visible, VisibilityShown);

    elem* c = point(100, 40);
    elem* d = point(140, 80);
    const std::int32_t before = elementListLength(doc->firstElement);
    elem* made = apply(*m, {c, d});
    ASSERT_NE(made, nullptr);
    // Exactly one element is added: the inputs are used where they stand and are not duplicated.
    EXPECT_EQ(elementListLength(doc->firstElement), before + 1);
    EXPECT_EQ(findLastElement(doc->firstElement), made);
    EXPECT_NE(made, m->firstElement);  // never shared with the macro
    EXPECT_EQ(made->parent1, c);
    EXPECT_EQ(made->parent2, d);
    EXPECT_EQ(made->defined, 1);
    // The midpoint of (100, 40) and (140, 80) is (120, 60). Once c moves to the origin below it
    // becomes (70, 40), which shows a live link and not a position copied once.
    EXPECT_DOUBLE_EQ(made->x, 120.0);
    EXPECT_DOUBLE_EQ(made->y, 60.0);
    c->x = 0;
    c->y = 0;
    recomputationPass();
    EXPECT_DOUBLE_EQ(made->x, 70.0);
    EXPECT_DOUBLE_EQ(made->y, 40.0);
    // The first midpoint still depends on a and b only.
    EXPECT_EQ(mid->parent1, a);
    EXPECT_DOUBLE_EQ(mid->x, 5.0);
}

TEST_F(Macros, IntermediatesAreInternalAndShownAfterApplicationOnlyWhenTheOptionIsOff) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* mid = make(KindPuntoMedio, a, b);
    elem* circle = make(KindCircunferenciaCentroPunto, mid, b);
    // Neither input nor ancestor of the final; the count of two copies below proves that it is
    // left out.
    elem* unrelated = point(50, 50);
    recomputationPass();
    macro* m = define("circle", {a, b}, {circle});
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(copyCount(*m), 2);
    const elem* midCopy = m->firstElement;
    const elem* circleCopy = midCopy->nextElement;
    EXPECT_EQ(midCopy->visible, VisibilityInternal);
    EXPECT_EQ(circleCopy->visible, VisibilityShown);
    EXPECT_EQ(circleCopy->parent1Serial, midCopy->serial);
    EXPECT_EQ(circleCopy->parent2Serial, 1);
    (void)unrelated;

    elem* c = point(100, 0);
    elem* d = point(120, 0);
    // The option is read at application and not stored at definition: the same macro gives a shown
    // midpoint here and an internal one after the option is switched on.
    programOptions.hideMacroIntermediates = 0;
    elem* made = apply(*m, {c, d});
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->nextElement, nullptr);
    EXPECT_EQ(made->visible, VisibilityShown);
    EXPECT_EQ(made->nextElement->visible, VisibilityShown);
    EXPECT_EQ(made->nextElement->parent1, made);
    EXPECT_EQ(made->nextElement->parent2, d);
    // A circle's x is that of its centre, here the new midpoint of 100 and 120.
    EXPECT_DOUBLE_EQ(made->nextElement->x, 110.0);

    programOptions.hideMacroIntermediates = 1;
    elem* again = apply(*m, {d, c});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->visible, VisibilityInternal);
    EXPECT_EQ(again->nextElement->visible, VisibilityShown);
}

TEST_F(Macros, AFinalTheInputsDoNotDetermineIsDroppedAndAloneDefinesNothing) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* e = point(30, 30);
    elem* mid = make(KindPuntoMedio, a, b);
    // Depends on e, which is not among the inputs, so a and b alone cannot reproduce it.
    elem* stray = make(KindPuntoMedio, a, e);
    ElementPtrList initials{a, b};
    ElementPtrList finals{mid, stray};
    chooseMacroElements(initials, finals);
    EXPECT_EQ(finals, (ElementPtrList{mid}));

    // Its only final is filtered out inside define, which leaves nothing to record: the result is
    // null and no place in the table is taken.
    macro* m = define("stray", {a, b}, {stray});
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(macroCount(), 0);
}

TEST_F(Macros, ASegmentInputBringsItsEndsAsInputsAndTheMacroFollowsANewSegment) {
    elem* a = point(0, 0);
    elem* b = point(10, 20);
    elem* seg = make(KindSegmento, a, b);
    elem* mid = make(KindPuntoMedio, a, b);
    ElementPtrList initials{seg};
    ElementPtrList finals{mid};
    chooseMacroElements(initials, finals);
    // The picked segment keeps position 0 and its ends follow as 1 and 2. These positions become
    // the input serials, which is why the midpoint's parents are 1 and 2 further down.
    EXPECT_EQ(initials, (ElementPtrList{seg, a, b}));
    ASSERT_EQ(finals, (ElementPtrList{mid}));
    macro* m = defineMacro("segment middle", initials, finals, 1);
    ASSERT_NE(m, nullptr);
    // Only the picked segment is listed as a class. The ends are derived from it, so whoever
    // applies the macro has to supply just a segment.
    EXPECT_EQ(m->inputClasses, (std::vector<std::int16_t>{ClassSegmento}));
    ASSERT_EQ(copyCount(*m), 1);
    EXPECT_EQ(m->firstElement->parent1Serial, 1);
    EXPECT_EQ(m->firstElement->parent2Serial, 2);

    elem* c = point(100, 100);
    elem* d = point(200, 300);
    elem* other = make(KindSegmento, c, d);
    elem* made = apply(*m, {other});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent1, c);
    EXPECT_EQ(made->parent2, d);
    EXPECT_DOUBLE_EQ(made->x, 150.0);
    EXPECT_DOUBLE_EQ(made->y, 200.0);
}

TEST_F(Macros, AReferenceToAPartOfAnInputReachesTheSamePartOfTheNewInput) {
    // A point on the second side of an input triangle: the side has no input serial of its own.
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* c = point(0, 10);
    PolygonElement* tri = polygon({a, b, c});
    // The parent is a side stored inside the polygon, not an element of the list. The macro
    // therefore has to express it as a part of input 0.
    elem* on = pointOn(&tri->sides[1], 0.5);
    recomputationPass();
    ASSERT_EQ(on->defined, 1);
    macro* m = define("on side", {tri}, {on});
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(copyCount(*m), 1);

    PolygonElement* quad = polygon({point(100, 0), point(200, 0), point(200, 100), point(100, 100)});
    recomputationPass();
    elem* made = apply(*m, {quad});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent1, &quad->sides[1]);
    EXPECT_EQ(made->defined, 1);
    // The second side of the new polygon is vertical, from (200, 0) to (200, 100), so x is 200
    // wherever on it the point stands.
    EXPECT_DOUBLE_EQ(made->x, 200.0);

    // Nothing that the macro names may be taken for an unrelated element of a smaller input.
    PolygonElement* small = polygon({point(0, 50), point(5, 50)});
    ASSERT_EQ(small->sideCount, 2);
    // Resolution has four outcomes, checked in turn: a part of an input gives the same part of the
    // new input, NoSerial gives null, 0 gives the first input itself, and a copy's serial gives
    // that element in the list passed first.
    EXPECT_EQ(resolveMacroSerial(m->firstElement, m->firstElement->parent1Serial, {small}), &small->sides[1]);
    EXPECT_EQ(resolveMacroSerial(m->firstElement, NoSerial, {small}), nullptr);
    EXPECT_EQ(resolveMacroSerial(m->firstElement, 0, {small}), small);
    EXPECT_EQ(resolveMacroSerial(m->firstElement, m->firstElement->serial, {small}), m->firstElement);
}

TEST_F(Macros, AColourDriverStandingAfterItsElementTravelsWithTheMacro) {
    // Colour drivers may stand later in the list: the final's driver is copied after it and the
    // application resolves the forward reference to the new driver, not to anything older.
    elem* a = point(0, 0);
    elem* b = point(30, 40);
    elem* mid = make(KindPuntoMedio, a, b);
    elem* dist = make(KindDistanciaPuntoPunto, a, b);
    // dist was created after mid, so this link points forward in the document's list.
    mid->colourDriver = dist;
    // One determined parent is not enough: mid follows from a and b, but the second point is free,
    // so this circle is dropped from the finals.
    elem* undetermined = make(KindCircunferenciaCentroPunto, mid, point(90, 90));
    recomputationPass();
    ElementPtrList initials{a, b};
    ElementPtrList finals{mid, undetermined};
    chooseMacroElements(initials, finals);
    EXPECT_EQ(finals, (ElementPtrList{mid}));
    macro* m = defineMacro("coloured", initials, finals, 2);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(copyCount(*m), 2);
    EXPECT_EQ(m->firstElement->colourDriverSerial, m->firstElement->nextElement->serial);
    // The driver was not chosen as a final. It is copied because the final needs it and is treated
    // like any other intermediate.
    EXPECT_EQ(m->firstElement->nextElement->visible, VisibilityInternal);

    elem* c = point(0, 0);
    elem* d = point(6, 8);
    elem* made = apply(*m, {c, d});
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->nextElement, nullptr);
    EXPECT_EQ(made->colourDriver, made->nextElement);
    EXPECT_EQ(made->nextElement->parent1, c);
    EXPECT_EQ(made->nextElement->parent2, d);
    EXPECT_EQ(mid->colourDriver, dist);
}

TEST_F(Macros, TheTableHoldsAHundredMacrosAndRefusesMore) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* mid = make(KindPuntoMedio, a, b);
    // A name of blanks only is refused even while the table is empty.
    EXPECT_EQ(canCompleteMacro("  \t"), 0);
    for (std::int32_t i = 0; i < MaxMacros; ++i) {
        ASSERT_EQ(canCompleteMacro("m"), 1) << i;
        ASSERT_NE(define("m" + std::to_string(i), {a, b}, {mid}), nullptr) << i;
    }
    EXPECT_EQ(macroCount(), MaxMacros);
    EXPECT_EQ(canCompleteMacro("one more"), 0);
    EXPECT_EQ(define("one more", {a, b}, {mid}), nullptr);
    EXPECT_EQ(macroCount(), MaxMacros);
    EXPECT_EQ(doc->macros.back().name, "m99");

    // A freed slot ends the table: the next definition takes it and drops what stood beyond.
    doc->macros[40] = macro{};
    // Counting stops at the first empty slot, so the 59 macros still standing behind it no longer
    // count.
    EXPECT_EQ(macroCount(), 40);
    macro* m = define("refill", {a, b}, {mid});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, &doc->macros[40]);
    EXPECT_EQ(macroCount(), 41);
    EXPECT_EQ(doc->macros.size(), 41u);
}

TEST_F(Macros, ACopyCarriesContentsAndSerialsButNoPointers) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* c = point(0, 10);
    PolygonElement* tri = polygon({a, b, c});
    recomputationPass();
    // Turns the links between elements into serials. The copy takes over serials and not pointers,
    // so they must be up to date before it is made.
    serializeLinks(doc->firstElement);
    // Both marks are set so that the zeros checked on the copy prove a reset, on the polygon and
    // on the sides it contains.
    tri->selected = 1;
    tri->sides[0].selected = 1;
    elem* copy = copyElementForMacro(tri);
    ASSERT_NE(copy, nullptr);
    auto* p = static_cast<PolygonElement*>(copy);
    EXPECT_EQ(p->sideCount, 3);
    EXPECT_EQ(p->selected, 0);
    EXPECT_EQ(p->sides[0].selected, 0);
    EXPECT_EQ(p->sides[1].parent1Serial, tri->sides[1].parent1Serial);
    EXPECT_EQ(p->sides[1].parent1, nullptr);
    EXPECT_EQ(p->parent1, nullptr);
    EXPECT_EQ(p->label, nullptr);
    EXPECT_EQ(p->serial, tri->serial);
    // The copy was never put in a list or a macro, so the test has to release it.
    destroyElement(copy);
}

TEST_F(Macros, AnAppliedTextBoxIsAnchoredAtTheMousePosition) {
    elem* a = point(0, 0);
    elem* b = point(30, 40);
    elem* dist = make(KindDistanciaPuntoPunto, a, b);
    recomputationPass();
    macro* m = define("distance", {a, b}, {dist});
    ASSERT_NE(m, nullptr);
    // The inputs are given in reverse order on purpose: they are bound by position, so b becomes
    // the first parent and a the second.
    elem* made = apply(*m, {b, a});
    ASSERT_NE(made, nullptr);
    // This is the point (7, 9) that apply passes as the mouse position, not an anchor taken over
    // from dist.
    EXPECT_DOUBLE_EQ(made->x2, 7.0);
    EXPECT_DOUBLE_EQ(made->y2, 9.0);
    EXPECT_EQ(made->parent1, b);
    EXPECT_EQ(made->parent2, a);
    EXPECT_EQ(made->defined, 1);
}

}  // namespace
