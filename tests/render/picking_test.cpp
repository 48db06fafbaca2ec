// The pick: candidates and their substitutes by tool, the preference rules over crafted overlaps,
// the intersection preview, picked inputs, the capacity of the hit list, destroyed elements and
// the carrying over of held pointers; the masks; the hover hint's pixels, texts and placement.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "engine/recompute/intersection_points.h"
#include "tests/render/hit_test_support.h"

namespace {

// Picks here usually go through the class filter of the tool itself, so the filter and the
// preference rules are tested together. Tests that want to see the rules alone set the tool and
// pick with everything().
class PickTest : public PickWorld {
protected:
    static PickClassMask toolMask(std::int32_t tool) {
        PickClassMask m{};
        maskFromPickFilter(m, toolPickFilter(tool));
        return m;
    }
    // The tool is set before the pick because it counts twice: its filter gives the mask, and the
    // pick reads the current tool for its preferences and substitutes.
    std::int32_t pickWith(std::int32_t tool, double x, double y) {
        setTool(tool);
        return pick(toolMask(tool), x, y);
    }
    // Copies the first hitCount entries, so it makes sense only after a pick into hitList.
    std::vector<elem*> hits() const { return {hitList.begin(), hitList.begin() + hitCount}; }
};

// ---- Preference rules ------------------------------------------------------------------------------

TEST_F(PickTest, AFreePointOnALineIsTakenAloneAndPointsComeFirstForEveryTool) {
    elem* l = line(point(0, 150), point(400, 150));
    elem* p = point(100, 150);
    // The cursor is 1 unit from the line and about 1.4 from the point, so both are within the
    // tolerance and the rule must drop the line although it is nearer.
    ASSERT_EQ(pickWith(ToolSel, 101, 151), 1);
    EXPECT_EQ(hits(), std::vector<elem*>{p});
    ASSERT_EQ(pickWith(ToolSegmento, 101, 151), 1);
    EXPECT_EQ(hits(), std::vector<elem*>{p});
    elem* q = point(102, 150);  // with two points under the cursor both stay, the line does not
    ASSERT_EQ(pickWith(ToolSegmento, 101, 151), 2);
    EXPECT_EQ(hits(), (std::vector<elem*>{p, q}));
    // The nearer point is now 98 units away, which leaves the line as the only candidate.
    EXPECT_EQ(pickWith(ToolSegmento, 200, 151), 1);
    EXPECT_EQ(hitList[0], l);
}

TEST_F(PickTest, TheMoveToolTakesTheLastDraggablePoint) {
    // Both points lie at the same place, so distance cannot decide between them; only list order
    // and kind can.
    elem* first = point(100, 100);
    elem* later = point(100, 100);
    ASSERT_EQ(pickWith(ToolSel, 100, 100), 1);
    EXPECT_EQ(hitList[0], later);
    point(100, 100, KindPuntoMedio);  // not draggable: the last draggable one still wins
    ASSERT_EQ(pickWith(ToolSel, 100, 100), 1);
    EXPECT_EQ(hitList[0], later);
    first->kind = later->kind = KindPuntoMedio;  // none draggable: the first
    ASSERT_EQ(pickWith(ToolSel, 100, 100), 1);
    EXPECT_EQ(hitList[0], first);
}

TEST_F(PickTest, AValueBoxIsTakenOverACurve) {
    circle(point(200, 150), point(200, 200));
    // The cursor lies exactly on the circle and 5 units right of and below the anchor of the
    // number, so the box wins by rule and not by distance.
    elem* n = number(2.5, 245, 155);
    ASSERT_EQ(pickWith(ToolSel, 250, 150), 1);
    EXPECT_EQ(hitList[0], n);
}

TEST_F(PickTest, ASelectedElementIsTakenOverUnselectedOnes) {
    elem* l = line(point(0, 150), point(400, 150));
    elem* c = circle(point(200, 150), point(200, 200));
    // The line is 1 unit away and the circle about 0.01. Neither is preferred for being nearer;
    // both stay, in list order.
    ASSERT_EQ(pickWith(ToolSel, 250, 151), 2);
    EXPECT_EQ(hits(), (std::vector<elem*>{l, c}));
    c->selected = 1;
    ASSERT_EQ(pickWith(ToolSel, 250, 151), 1);
    EXPECT_EQ(hitList[0], c);
}

TEST_F(PickTest, TextsTablesAndBitmapsOnlyWhenNothingButALocusIsUnderTheCursor) {
    elem* l = line(point(0, 150), point(400, 150));
    // The box spans x 50 to 150 and y 100 to 200, so it contains every cursor position used below;
    // what changes is which curve is near.
    TextElement* t = text(50, 200, 150, 100);
    ASSERT_EQ(pickWith(ToolSel, 100, 151), 1);
    EXPECT_EQ(hitList[0], l);
    // At y = 130 the line is 20 units away and no longer competes with the text.
    ASSERT_EQ(pickWith(ToolSel, 100, 130), 1);
    EXPECT_EQ(hitList[0], t);
    CurveElement* c = locus(point(-50, -50), point(-60, -60), {{0, 120}, {400, 120}});
    ASSERT_EQ(pickWith(ToolSel, 100, 121), 2);
    // The locus comes first although the text was added to the document before it.
    EXPECT_EQ(hits(), (std::vector<elem*>{c, t}));
    EXPECT_EQ(pickWith(ToolRecta, 100, 130), 0);  // the tool cannot take texts
}

TEST_F(PickTest, TheAnimationToolOffersOnlyWhatCanBeAnimated) {
    // A free point at the same place, which must be dropped because it cannot be animated.
    point(100, 100);
    elem* onElement = point(100, 100, KindPuntoEnElemento);
    ASSERT_EQ(pickWith(ToolAnim, 100, 100), 1);
    EXPECT_EQ(hitList[0], onElement);
}

TEST_F(PickTest, HiddenElementsOnlyWhileShownAndNeverInASilentPick) {
    elem* p = point(100, 100);
    // Set after point(), because add() marks every new element as shown.
    p->visible = VisibilityHidden;
    setTool(ToolSel);
    EXPECT_EQ(pickElementsAt(everything(), hitList, false, 100, 100), 0);
    programOptions.showHidden = 1;
    EXPECT_EQ(pickElementsAt(everything(), hitList, false, 100, 100), 1);
    EXPECT_EQ(pickElementsAt(everything(), hitList, true, 100, 100), 0);
    // Showing hidden elements does not bring out internal ones, even in a pick that is not silent.
    p->visible = VisibilityInternal;
    EXPECT_EQ(pickElementsAt(everything(), hitList, false, 100, 100), 0);
}

// ---- Substitutes by tool ---------------------------------------------------------------------------

TEST_F(PickTest, APolygonGivesItsSideToTheToolsThatTakeSides) {
    PolygonElement* tri = polygon({point(100, 100), point(300, 100), point(200, 250)});
    struct Row {
        std::int32_t tool;
        std::int32_t step;
        bool side;
    };
    // ToolSimAx appears twice because its answer depends on the step: at step 1 it takes a side,
    // at step 0 the whole polygon.
    const Row rows[] = {{ToolRectaPara, 0, true}, {ToolPendiente, 0, true}, {ToolSimAx, 1, true},
                        {ToolSimAx, 0, false},     {ToolSel, 0, false},       {ToolCircunf, 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        setTool(r.tool);
        pickContext.stepIndex = r.step;
        // Resets the field to a value no side has, so that the 1.0 expected below must come from
        // this pick and not from an earlier row.
        tri->x = -1;
        PickClassMask mask = everything();
        mask[ClassPunto] = 0;
        // At y = 176 side 1 is at x = 300 - 100 * 76 / 150, about 249.3, so the cursor is less
        // than one unit from it.
        ASSERT_EQ(pick(mask, 250, 176), 1);  // on side 1, from (300, 100) to (200, 250)
        if (r.side) {
            EXPECT_EQ(hitList[0], &tri->sides[1]);
        } else {
            EXPECT_EQ(hitList[0], tri);
            EXPECT_EQ(tri->x, 1.0);
        }
    }
}

TEST_F(PickTest, AxesGiveTheAxesElementOrTheAxisLineByTool) {
    AxesElement* a = axes(point(100, 100, KindPuntoLibre), 40);
    a->parent1->visible = VisibilityHidden;  // the origin stays out of the pick
    // The input class of the current step decides for the macro tool: step 1 asks for axes and
    // gets the owner, step 0 asks for a point and gets the axis line.
    macro m;
    m.inputClasses = {ClassPunto, ClassEjes};
    struct Row {
        std::int32_t tool;
        std::int32_t step;
        bool owner;
    };
    const Row rows[] = {{ToolSel, 0, true},          {ToolEcoord, 0, true},        {ToolFormaLinea3, 0, true},
                        {ToolRecta, 0, false},       {ToolMacroAplicar, 1, true},  {ToolMacroAplicar, 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        setTool(r.tool);
        pickContext.stepIndex = r.step;
        pickContext.currentMacro = &m;
        // The cursor is 1 unit above the x axis and 60 from the y axis. With 40 units per tick it
        // lies midway between ticks 1 and 2.
        ASSERT_EQ(pick(everything(), 160, 101), 1);
        EXPECT_EQ(hitList[0], r.owner ? static_cast<elem*>(a) : &a->xAxis);
    }
}

// Fixes the text that the hit test measures, whatever the element holds, so the parts lie at known
// places.
std::string coordinatePair(Canvas&, CoordinatesElement*) { return "(1.00;2.00)"; }

TEST_F(PickTest, ToolsThatTakeNumbersGetTheCoordinatePartUnderTheCursor) {
    // Installed before any pick, because the boxes are measured on the back canvas and the
    // positions below assume its character width.
    nominalBackCanvas();
    hitTestServices.coordinatesText = coordinatePair;
    CoordinatesElement* c = allocateCoordinatesElement();
    c->kind = KindCoordenadasPunto;
    c->decimals = 2;
    c->x2 = 20;
    c->y2 = 100;
    c->font = font();
    initCoordinateParts(c);
    // Each part points back to the element that holds it, as the axis lines do.
    for (elem* part : {&c->xPart, &c->yPart}) part->parent2 = c;
    c->xPart.x = 1;
    c->yPart.x = 2;
    c->xPart.mode = c->yPart.mode = ValueValid;
    // The positions follow from 7 units per character: one character after 20 gives 27, six give
    // 62. The x part then covers 27 to 55 and the y part 62 to 90, so cursors at 40 and 70 fall
    // inside one part each.
    c->xPart.x2 = 27;   // after "("
    c->yPart.x2 = 62;   // after "(1.00;"
    c->xPart.y2 = c->yPart.y2 = 100;
    add(c);
    setTool(ToolCalcular);
    ASSERT_EQ(pick(everything(), 40, 95), 1);
    EXPECT_EQ(hitList[0], &c->xPart);
    ASSERT_EQ(pick(everything(), 70, 95), 1);
    EXPECT_EQ(hitList[0], &c->yPart);
    // The move tool does not take numbers, so the same place yields the whole pair.
    setTool(ToolSel);
    ASSERT_EQ(pick(everything(), 40, 95), 1);
    EXPECT_EQ(hitList[0], c);
}

TEST_F(PickTest, ATestThatThrowsIsAMissForThatElementOnly) {
    nominalBackCanvas();
    // The exception must be caught inside the pick, for each element on its own; if it escaped,
    // the candidates later in the list would be lost.
    hitTestServices.coordinatesText = [](Canvas&, CoordinatesElement*) -> std::string {
        throw std::runtime_error("no text");
    };
    CoordinatesElement* c = allocateCoordinatesElement();
    c->kind = KindCoordenadasPunto;
    c->x2 = 20;
    c->y2 = 100;
    c->font = font();
    initCoordinateParts(c);
    add(c);
    // Added after the failing element and at the same anchor, so it is found only if the pick goes
    // on past the exception.
    elem* n = number(1, 20, 100);
    setTool(ToolSel);
    ASSERT_EQ(pick(everything(), 25, 95), 1);
    EXPECT_EQ(hitList[0], n);
}

// ---- Intersection preview --------------------------------------------------------------------------

TEST_F(PickTest, TheCrossingOfTwoLinesIsPreviewedWithinTheTolerance) {
    elem* a = line(point(0, 150), point(400, 150));
    elem* b = line(point(200, 0), point(200, 300));
    // The cursor is about 2.2 units from the crossing, so the crossing replaces both lines as a
    // single candidate.
    ASSERT_EQ(pickWith(ToolPunto, 201, 152), 1);
    elem* s = hitList[0];
    ASSERT_TRUE(isIntersectionCandidate(s));
    EXPECT_EQ(s->kind, KindInterseccion);
    EXPECT_EQ(s->aux, previewMarker);
    EXPECT_EQ(s->mode, CaseLineLine);
    // Either order of the parents is accepted; the test does not fix which line comes first.
    EXPECT_TRUE((s->parent1 == a && s->parent2 == b) || (s->parent1 == b && s->parent2 == a));
    EXPECT_DOUBLE_EQ(s->x, 200);
    EXPECT_DOUBLE_EQ(s->y, 150);

    // Each line is 7 units away, inside the tolerance of 8, but the crossing is 7 * sqrt(2) away
    // and so outside it.
    ASSERT_EQ(pickWith(ToolPunto, 207, 157), 2);  // 9.9 from the crossing: both lines
    EXPECT_EQ(hits(), (std::vector<elem*>{a, b}));
    ASSERT_EQ(pickWith(ToolSel, 201, 152), 2);  // the move tool never previews
    EXPECT_EQ(hits(), (std::vector<elem*>{a, b}));
}

TEST_F(PickTest, ACircleAndALineOfferTheNearerOfTheirTwoCrossings) {
    line(point(0, 150), point(400, 150));
    circle(point(200, 150), point(200, 200));
    // The circle has radius 50, so it meets the line at x = 150 and x = 250. Each cursor is about
    // 1.4 units from one crossing and about 100 from the other, which shows that the choice
    // follows the cursor.
    for (const Point& near : {Point{251, 151}, Point{149, 149}}) {
        SCOPED_TRACE(near.x);
        ASSERT_EQ(pickWith(ToolRecta, near.x, near.y), 1);
        ASSERT_TRUE(isIntersectionCandidate(hitList[0]));
        EXPECT_NEAR(hitList[0]->x, near.x > 200 ? 250 : 150, 1e-9);
        EXPECT_NEAR(hitList[0]->y, 150, 1e-9);
        EXPECT_EQ(hitList[0]->kind, KindInterseccion);
    }
}

// Stands in for the curve engine: it ignores its curves, replaces the contents of out, and returns
// the same number of points as it stored.
std::int32_t twoCrossings(CurveElement*, elem*, std::vector<Point>& out) {
    out = {{100, 150}, {300, 150}};
    return 2;
}

TEST_F(PickTest, ACurveCrossingIsTheNearestPointTheCurveEngineFinds) {
    // SetUp emptied the hooks, so the test supplies this one; TearDown installs the regular ones
    // again.
    curveEngineHooks.curveIntersections = twoCrossings;
    elem* l = line(point(0, 150), point(400, 150));
    CurveElement* c = locus(point(-50, -50), point(-60, -60), {{300, 0}, {300, 300}});
    ASSERT_EQ(pickWith(ToolPunto, 301, 151), 1);
    elem* s = hitList[0];
    // The crossing is a scratch element from a fixed array and not part of the document.
    ASSERT_EQ(s, &intersectionCandidates[0]);
    // The curve is the first parent even though the line was added to the document earlier.
    EXPECT_EQ(s->parent1, c);
    EXPECT_EQ(s->parent2, l);
    EXPECT_EQ(s->mode, CaseCurve);
    // Equals the zero-based place of (300, 150) in the list that twoCrossings fills; the other
    // point is 201 units from the cursor.
    EXPECT_EQ(s->aux, 1);
    EXPECT_DOUBLE_EQ(s->x, 300);
    curveEngineHooks.curveIntersections = nullptr;  // no curve engine: no preview
    EXPECT_EQ(pickWith(ToolPunto, 301, 151), 2);
}

// ---- Picked inputs and capacity --------------------------------------------------------------------

TEST_F(PickTest, PickedInputsAreNotOfferedAgainExceptThePolygonsFirstVertex) {
    elem* p1 = point(50, 50);
    elem* p2 = point(150, 50);
    const std::vector<elem*> picked{p1, p2};
    // The context keeps only the address, so the vector must stay alive through the picks below.
    pickContext.pickedInputs = &picked;
    struct Row {
        std::int32_t tool;
        std::int32_t first;
        std::int32_t second;
    };
    // The polygon tool gets its first vertex again, which closes the figure, but not the second.
    // ToolSegmento gets neither, while ToolTraza and ToolIteracion still get both.
    const Row rows[] = {{ToolPoligono, 1, 0}, {ToolSegmento, 0, 0}, {ToolTraza, 1, 1}, {ToolIteracion, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        setTool(r.tool);
        EXPECT_EQ(pick(everything(), 50, 50), r.first);
        EXPECT_EQ(pick(everything(), 150, 50), r.second);
    }
}

TEST_F(PickTest, TheHitListStopsAtItsCapacity) {
    std::vector<elem*> points;
    // More points than the list can take, all at one place, so every one of them would be a
    // candidate.
    for (int k = 0; k < 150; ++k) points.push_back(point(100, 100));
    ASSERT_EQ(pickWith(ToolSegmento, 100, 100), MaxHits);
    // The list has one slot beyond its capacity, which stays null to mark the end.
    EXPECT_EQ(hitList[MaxHits], nullptr);
    EXPECT_EQ(hitList[MaxHits - 1], points[MaxHits - 1]);
    ASSERT_EQ(pickWith(ToolSel, 100, 100), 1);
    EXPECT_EQ(hitList[0], points[MaxHits - 1]);  // the last draggable among the candidates taken
    EXPECT_EQ(hitList[1], nullptr);
}

// A hit test may pick from inside the pick (the iteration walk picks its copies so): such a pick
// is silent, previews nothing and leaves the outer list alone.
TEST_F(PickTest, APickFromInsideThePickPreviewsNothing) {
    elem* a = line(point(0, 150), point(400, 150));
    elem* b = line(point(200, 0), point(200, 300));
    // The locus has no samples, so it can be hit only through the sweep service replaced below.
    // Its defining points lie far outside the view.
    locus(polygon({point(-90, -90), point(-80, -90), point(-85, -80)}), point(-60, -60), {});
    // Static because a lambda without captures cannot reach local variables. It is set to -1 on
    // each run, so a service that was never called cannot pass for an empty pick.
    static std::int32_t innerCount;
    innerCount = -1;
    hitTestServices.sweepCompositeLocusHit = [](CurveElement*, double&, Point x) -> std::int32_t {
        static bool inside = false;
        // The inner pick meets the same locus again and calls this service once more; answering
        // with a miss ends the recursion.
        if (inside) return 0;
        inside = true;
        // Writes to a list of its own; using hitList here would overwrite the candidates the outer
        // pick is still collecting.
        innerCount = pickElementsAt(allGeometricMask, iterationHitList, true, x.x, x.y);
        inside = false;
        return innerCount > 0;
    };
    setTool(ToolMacroAplicar);  // previews crossings and hits loci of polygons
    // The locus reports a hit as well, because the inner pick found two lines, yet the outer pick
    // returns the crossing alone.
    ASSERT_EQ(pick(everything(), 201, 152), 1);
    EXPECT_TRUE(isIntersectionCandidate(hitList[0]));
    EXPECT_EQ(innerCount, 2);  // both lines, no crossing
    EXPECT_EQ(iterationHitList[0], a);
    EXPECT_EQ(iterationHitList[1], b);
}

// ---- Destroyed elements and undo ------------------------------------------------------------------

TEST_F(PickTest, ADestroyedElementLeavesThePickState) {
    elem* p = point(100, 100);
    elem* q = point(100, 100);
    PolygonElement* tri = polygon({point(300, 10), point(390, 10), point(350, 90)});
    ASSERT_EQ(pickWith(ToolSegmento, 100, 100), 2);
    hoveredElement = p;
    forgetElement(p);
    // The remaining hit moves up to the front, so the list has no gap and hitCount stays in step
    // with it.
    EXPECT_EQ(hits(), std::vector<elem*>{q});
    EXPECT_EQ(hitList[1], nullptr);
    EXPECT_EQ(hoveredElement, nullptr);

    setTool(ToolRectaPara);
    // The cursor is 1 unit above side 0, which runs from (300, 10) to (390, 10). The hit is a side
    // held inside the polygon, so comparing hits with the polygon's own address would not find it.
    ASSERT_EQ(pick(maskOf({ClassPoligono}), 345, 11), 1);
    ASSERT_EQ(hitList[0], &tri->sides[0]);
    forgetElement(tri);  // its sides go with it
    EXPECT_EQ(hitCount, 0);
    EXPECT_EQ(hitList[0], nullptr);

    elem* a = line(point(0, 150), point(400, 150));
    line(point(200, 0), point(200, 300));
    ASSERT_EQ(pickWith(ToolPunto, 201, 152), 1);
    // Kept apart because hitList[0] is about to be cleared, while the scratch element itself can
    // still be read.
    elem* s = hitList[0];
    forgetElement(a);
    EXPECT_EQ(hitList[0], nullptr);
    EXPECT_EQ(s->parent1, nullptr);
    // Both parents are cleared although only one line was forgotten; a crossing with a single
    // parent would have no meaning.
    EXPECT_EQ(s->parent2, nullptr);
}

TEST_F(PickTest, HeldPointersFollowTheListThatReplacesTheLiveOne) {
    elem* a = line(point(0, 150), point(400, 150));
    elem* b = line(point(200, 0), point(200, 300));
    elem* p = point(100, 100);
    (void)a;
    (void)b;
    elem* copyTail = nullptr;
    elem* copy = cloneElementList(doc->firstElement, &copyTail);
    // Walks both lists in step, which works because the clone keeps the order and length of the
    // original. Returns null for an element that is not in the live list.
    const auto counterpart = [&](const elem* original) {
        elem* o = doc->firstElement;
        elem* c = copy;
        for (; o && o != original; o = o->nextElement, c = c->nextElement) {}
        return o ? c : nullptr;
    };

    ASSERT_EQ(pickWith(ToolSegmento, 100, 100), 1);
    // Cleared first, so the 1 expected below can only come from the remapping.
    pipeline.hoverActive = 0;
    remapHeldElementPointers(doc->firstElement, copy);
    EXPECT_EQ(hitList[0], counterpart(p));
    EXPECT_EQ(hoveredElement, counterpart(p));
    EXPECT_EQ(pipeline.hoverActive, 1);

    // This pick finds live elements again: the remapping changed the held pointers, but the
    // document still has its own list.
    ASSERT_EQ(pickWith(ToolPunto, 201, 152), 1);  // a previewed crossing keeps its scratch element
    elem* s = hitList[0];
    remapHeldElementPointers(doc->firstElement, copy);
    EXPECT_EQ(hitList[0], s);
    EXPECT_TRUE((s->parent1 == counterpart(a) && s->parent2 == counterpart(b)) ||
                (s->parent1 == counterpart(b) && s->parent2 == counterpart(a)));
    // The copy was never handed to the document, so the test must delete it.
    deleteElementList(copy);
}

// ---- Masks -------------------------------------------------------------------------------------------

TEST_F(PickTest, Masks) {
    PickClassMask m{};
    geometricClassMask(m);
    // The numbers are element classes, used as indices into the mask.
    EXPECT_EQ(m, maskOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 18, 19, 20, 23}));
    struct Row {
        std::int32_t inputClass;
        PickClassMask mask;
    };
    // The last two rows lie just outside the valid classes on either side, -1 below and the class
    // count above; both must give an empty mask.
    const Row rows[] = {
        {ClassPunto, maskOf({0, 1, 2, 3, 4, 5, 6, 18, 23})}, {ClassRecta, maskOf({1, 13})},
        {ClassNumero, maskOf({11, 16})},                     {ClassCircunferencia, maskOf({5})},
        {ClassIteracion, maskOf({24})},                      {-1, maskOf({})},
        {ElementClassCount, maskOf({})},
    };
    for (const Row& r : rows) {
        // The same mask is reused for every row, so the function has to clear what the previous
        // class left in it.
        inputMaskForClass(r.inputClass, m);
        EXPECT_EQ(m, r.mask) << r.inputClass;
    }
    ToolPickFilter f{};
    // Positive entries switch a class on and are stored as 1, so 2 becomes 1; the negative entry
    // leaves its class off.
    f[0] = 2;
    f[1] = -1;
    f[5] = 1;
    maskFromPickFilter(m, f);
    EXPECT_EQ(m, maskOf({0, 5}));
    ToolPickFilter copy{};
    copyPickFilter(copy, f);
    EXPECT_EQ(copy, f);
}

// ---- Hover hint --------------------------------------------------------------------------------------

struct RecordingHost : PickHost {
    std::int32_t cursorNow = 1;
    int toolCursorCalls = 0;
    int repaints = 0;
    std::string status;
    bool temporary = false;
    // Nothing is reserved for bars at the edges by default; the test of the hint's limits puts
    // other sizes here.
    HintFrame frame{PickWorld::W, PickWorld::H, 0, 0, 0};

    std::int32_t cursor() const override { return cursorNow; }
    void setCursor(std::int32_t c) override { cursorNow = c; }
    // Goes back to cursor 1, the starting value, and counts the call, so a test can see that a
    // special cursor was taken away again.
    void setToolCursor() override {
        ++toolCursorCalls;
        cursorNow = 1;
    }
    void setStatusPrompt(const std::string& text, bool temp) override {
        status = text;
        temporary = temp;
    }
    void repaint() override { ++repaints; }
    HintFrame hintFrame() const override { return frame; }
};

// Compares the back buffer with a copy taken before any hint was drawn. Every check that pixels
// are restored rests on that copy, so a test that repaints the buffer must take it anew.
class HoverHintTest : public PickTest {
protected:
    RecordingHost host;
    QImage before;

    void SetUp() override {
        // The base comes first: it creates the buffers and resets pickContext, which would
        // otherwise drop the host set next.
        PickTest::SetUp();
        pickContext.host = &host;
        Bitmap& b = pipeline.backBuffer;
        // The colour depends on the position, so pixels put back even one place off are noticed; a
        // plain fill would hide that.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, rgbColour(x % 256, y % 256, 77));
        // A deep copy, so that drawing into the buffer later cannot change the reference.
        before = b.image().copy();
    }
    std::int32_t hover(std::int32_t tool, double x, double y) {
        setTool(tool);
        // Not silent, so the pick also draws the hint and reports to the host.
        return hitCount = pickElementsAt(toolMask(tool), hitList, false, x, y);
    }
    bool bufferUnchanged() const { return pipeline.backBuffer.image() == before; }
    bool unchangedOutside(const HintRectangle& r) const {
        const QImage& now = pipeline.backBuffer.image();
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                // Right and bottom are exclusive, so the rectangle covers right - left columns.
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (!inside && now.pixel(x, y) != before.pixel(x, y)) return false;
            }
        return true;
    }
    // Call it before hovering; the hint's texts and fonts can then be read from the recorded calls
    // instead of from pixels.
    RecordingCanvas& recordHint() { return nominalBackCanvas(); }
};

TEST_F(HoverHintTest, TheHintIsDrawnOverSavedPixelsAndLeavesThemExactly) {
    point(100, 150);
    elem* q = point(300, 150);
    ASSERT_EQ(hover(ToolRecta, 101, 151), 1);
    EXPECT_EQ(hoverActiveFlag(), 1);
    EXPECT_EQ(severalCandidates, 0);
    EXPECT_EQ(hintRectangle.left, 101);
    // The cursor at world (101, 151) is pixel (101, 149), and the hint begins right there.
    EXPECT_EQ(hintRectangle.top, H - 151);
    EXPECT_GT(hintRectangle.right, hintRectangle.left);
    EXPECT_FALSE(bufferUnchanged());
    EXPECT_TRUE(unchangedOutside(hintRectangle));

    ASSERT_EQ(hover(ToolRecta, 299, 149), 1);  // onto another element: the old place is restored
    EXPECT_EQ(hoveredElement, q);
    EXPECT_EQ(hintRectangle.left, 299);
    EXPECT_TRUE(unchangedOutside(hintRectangle));

    const int repaints = host.repaints;
    ASSERT_EQ(hover(ToolRecta, 10, 10), 0);
    EXPECT_TRUE(bufferUnchanged());
    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(hoveredElement, nullptr);
    // Leaving the element costs exactly one repaint.
    EXPECT_EQ(host.repaints, repaints + 1);
}

TEST_F(HoverHintTest, SeveralCandidatesShowTheSeveralHintAndCursor) {
    point(100, 150);
    point(101, 150);
    point(300, 150);
    ASSERT_EQ(hover(ToolSegmento, 100, 151), 2);
    EXPECT_EQ(severalCandidates, 1);
    // The two states exclude each other: with several candidates no single element counts as
    // hovered.
    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(host.cursorNow, CursorSeveral);
    EXPECT_EQ(host.status, messageText(1000));
    EXPECT_TRUE(host.temporary);
    // Row 149 plus 18 gives 167.
    EXPECT_EQ(hintRectangle.top, H - 151 + 18);  // below the several cursor

    ASSERT_EQ(hover(ToolSegmento, 300, 151), 1);  // one element: the other hint and cursor go
    EXPECT_EQ(severalCandidates, 0);
    EXPECT_EQ(hoverActiveFlag(), 1);
    EXPECT_EQ(host.cursorNow, 1);
    EXPECT_TRUE(unchangedOutside(hintRectangle));
    ASSERT_EQ(hover(ToolSegmento, 10, 10), 0);
    EXPECT_TRUE(bufferUnchanged());
}

TEST_F(HoverHintTest, AfterARedrawTheOldPixelsAreNotPutBack) {
    point(100, 150);
    ASSERT_EQ(hover(ToolRecta, 101, 151), 1);
    pipeline.backBuffer.fill(ColourWhite);  // the redraw repainted everything and cleared the flag
    pipeline.hoverActive = 0;
    // The white buffer becomes the new reference; putting the saved pixels back would now leave a
    // patch of the old pattern in it.
    before = pipeline.backBuffer.image().copy();
    ASSERT_EQ(hover(ToolRecta, 10, 10), 0);
    EXPECT_TRUE(bufferUnchanged());
}

TEST_F(HoverHintTest, WipingTheHintRestoresWithoutARedraw) {
    point(100, 150);
    ASSERT_EQ(hover(ToolRecta, 101, 151), 1);
    wipeHoverHint();
    EXPECT_TRUE(bufferUnchanged());
    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(severalCandidates, 0);
}

TEST_F(HoverHintTest, TheHintStaysClearOfTheScrollBarAndTheStatusBarAndInsideTheBuffer) {
    host.frame = HintFrame{W, H, 16, 16, 20};
    point(395, 150);
    point(100, 5);
    point(2, 150);
    ASSERT_EQ(hover(ToolRecta, 395, 150), 1);
    // Starting at column 395 the hint would reach under the scroll bar, so it is pushed left until
    // it ends at 400 - 16 = 384.
    EXPECT_EQ(hintRectangle.right, W - 16);
    // The height is taken from the first hint because it depends on the font; both hints name the
    // same kind of element and are equally high.
    const int height = hintRectangle.bottom - hintRectangle.top;
    ASSERT_EQ(hover(ToolRecta, 100, 5), 1);
    // World y 5 is row 295, below the limit of 300 - 20 = 280, so the hint moves up to two of its
    // heights above that limit.
    EXPECT_EQ(hintRectangle.top, H - 20 - 2 * height);

    host.frame = HintFrame{10, 8, 0, 0, 0};  // a window smaller than the hint
    ASSERT_EQ(hover(ToolRecta, 2, 150), 1);
    // Fitting the hint into so small a frame would give negative positions; both are held at 0, so
    // saving and restoring stay inside the buffer.
    EXPECT_GE(hintRectangle.left, 0);
    EXPECT_GE(hintRectangle.top, 0);
    ASSERT_EQ(hover(ToolRecta, 200, 200), 0);
    EXPECT_TRUE(bufferUnchanged());
}

TEST_F(HoverHintTest, TheMoveToolDropsTheHintBelowItsCursor) {
    point(100, 150);
    ASSERT_EQ(hover(ToolSel, 101, 151), 1);
    EXPECT_EQ(host.cursorNow, CursorDraggable);
    ASSERT_EQ(hover(ToolSel, 10, 10), 0);
    ASSERT_EQ(hover(ToolSel, 101, 151), 1);
    // The same drop of 18 rows as under the cursor for several candidates: 149 + 18 = 167.
    EXPECT_EQ(hintRectangle.top, H - 151 + 18);
}

TEST_F(HoverHintTest, TheHintNamesTheElementInItsColour) {
    RecordingCanvas& canvas = recordHint();
    elem* p = point(100, 150);
    p->colour = 0x123456;
    // The label is hidden and lies far from the cursor, yet its text must appear in the hint.
    nameLabel(p, "A", 0, 0)->visible = VisibilityHidden;
    ASSERT_EQ(hover(ToolRecta, 101, 151), 1);
    auto texts = canvas.callsOf(CanvasOp::TextOut);
    ASSERT_FALSE(texts.empty());
    // The last recorded text is the hint; a space pads it at both ends.
    EXPECT_EQ(texts.back()->text, " " + KindTypeNameTexts[KindPuntoLibre] + " A ");
    EXPECT_EQ(texts.back()->font.colour, 0x123456u);
    EXPECT_EQ(texts.back()->backgroundMode, BackgroundMode::Transparent);
    EXPECT_EQ(host.status, KindDescriptionTexts[KindPuntoLibre]);

    programOptions.hintInElementColour = 0;
    // Same element, same place: the hint is drawn again all the same, so a changed option shows at
    // once.
    ASSERT_EQ(hover(ToolRecta, 101, 151), 1);
    EXPECT_EQ(canvas.callsOf(CanvasOp::TextOut).back()->font.colour,
              static_cast<Colour>(programOptions.hintFont.fontColour));
}

TEST_F(HoverHintTest, AxesAtATickAreNamedByTheUnitWordInTheTickColour) {
    RecordingCanvas& canvas = recordHint();
    AxesElement* a = axes(point(100, 100), 40);
    a->parent1->visible = VisibilityHidden;
    // Tick 1 is at x = 140, 2 units from the cursor, so the pick marks a tick and the hint names
    // that instead of the axes.
    ASSERT_EQ(hover(ToolSel, 142, 101), 1);
    EXPECT_EQ(hitList[0], a);
    EXPECT_EQ(canvas.callsOf(CanvasOp::TextOut).back()->text, unitWordPadded.text());
    // The tick's colour is taken from the class colour of segments and not from the axes element.
    EXPECT_EQ(canvas.callsOf(CanvasOp::TextOut).back()->font.colour,
              static_cast<Colour>(programOptions.classColour[ClassSegmento]));
}

}  // namespace
