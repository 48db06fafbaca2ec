// Construction tools end to end: what a sequence of clicks makes, which parents it takes, and the
// single undo step each construction leaves.
#include "tests/canvas/canvas_fixture.h"

namespace {

// Each test checks three things after its clicks: the kinds in list order, the parent links, and
// the number of undo steps. New elements are appended, so an index into `elements()` follows the
// order of creation.
class ConstructionTest : public CanvasTest {};

using Kinds = std::vector<std::int32_t>;

TEST_F(ConstructionTest, LineOnEmptyCanvasIsAFreePointAndALineTowardTheSecondClickInOneUndoStep) {
    use(ToolRecta);
    click(-100, 50);
    click(120, -30);
    ASSERT_EQ(kinds(), (Kinds{KindPuntoLibre, KindRectaPorPunto}));
    const std::vector<elem*> e = elements();
    EXPECT_EQ(e[1]->parent1, e[0]);
    // The second click makes no point of its own here; its place is kept in the line's `x2` and
    // `y2`.
    EXPECT_NEAR(e[1]->x2, 120.0, 1e-9);
    EXPECT_NEAR(e[1]->y2, -30.0, 1e-9);
    EXPECT_EQ(e[1]->defined, 1);
    EXPECT_EQ(undoSteps(), 1);

    // The step goes back to before the first click, so the point disappears together with the
    // line.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_TRUE(elements().empty());
}

// Unlike the line tool, the segment tool turns its second empty click into a point, so three
// elements share the one step.
TEST_F(ConstructionTest, SegmentOnEmptyCanvasIsTwoFreePointsAndTheSegmentAndOneUndoRemovesAllThree) {
    use(ToolSegmento);
    click(-100, 50);
    click(120, -30);
    ASSERT_EQ(kinds(), (Kinds{KindPuntoLibre, KindPuntoLibre, KindSegmento}));
    const std::vector<elem*> e = elements();
    EXPECT_EQ(e[2]->parent1, e[0]);
    EXPECT_EQ(e[2]->parent2, e[1]);
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_TRUE(elements().empty());
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ConstructionTest, ClickingAnExistingPointTakesItWithoutACheckpoint) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    // `point` alone does not recompute, and the picks below need both points up to date.
    recomputationPass();
    use(ToolRecta);
    click(-100, 0);
    EXPECT_EQ(undoSteps(), 0);  // nothing changed yet
    EXPECT_EQ(elements().size(), 2u);
    // Two pixels above the point: y = 2 is row 298, while b lies on row 300.
    click(100, 2);  // within the pick tolerance of b
    ASSERT_EQ(kinds(), (Kinds{KindPuntoLibre, KindPuntoLibre, KindRectaPor2Puntos}));
    EXPECT_EQ(elements()[2]->parent1, a);
    EXPECT_EQ(elements()[2]->parent2, b);
    EXPECT_EQ(undoSteps(), 1);  // taken by the commit
}

TEST_F(ConstructionTest, AClickOnALineCreatesAPointOnIt) {
    elem* a = point(-200, -100);
    elem* b = point(200, 100);
    elem* line = make(KindRectaPor2Puntos, a, b);
    use(ToolPunto);
    // The slope is 200 / 400 = 0.5, so the click lies two units above the line and the new point
    // has to be pulled onto it.
    click(100, 52);  // the line passes through (100, 50)
    ASSERT_EQ(elements().size(), 4u);
    elem* p = elements()[3];
    EXPECT_EQ(p->kind, KindPuntoEnElemento);
    EXPECT_EQ(p->parent1, line);
    EXPECT_EQ(p->defined, 1);
    EXPECT_NEAR(p->y - 0.5 * p->x, 0.0, 1e-6);  // on the line y = x / 2
    // The tolerance leaves room for where the point lands: the foot of the perpendicular from
    // (100, 52) is at x = 126 / 1.25 = 100.8.
    EXPECT_NEAR(p->x, 100.0, 3.0);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ConstructionTest, LineFromAPointOnACircleToAnExistingPointIsOneUndoStep) {
    elem* centre = point(0, 0);
    elem* on = point(100, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, centre, on);
    elem* far = point(-250, 200);
    recomputationPass();
    use(ToolRecta);
    click(0, 100);  // on the circle, away from its points
    click(-250, 200);
    // The zeros are free points, as `point` makes them: the centre, the point on the circle and
    // the far point.
    ASSERT_EQ(kinds(), (Kinds{0, 0, KindCircunferenciaCentroPunto, 0, KindPuntoEnElemento, KindRectaPor2Puntos}));
    const std::vector<elem*> e = elements();
    EXPECT_EQ(e[4]->parent1, circle);
    EXPECT_EQ(e[5]->parent1, e[4]);
    EXPECT_EQ(e[5]->parent2, far);
    EXPECT_EQ(undoSteps(), 1);
    // Four elements remain because the setup made them directly, without a checkpoint; only the
    // bound point and the line are taken back.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(elements().size(), 4u);
}

TEST_F(ConstructionTest, ThePreviewedCrossingOfTwoLinesBecomesTheFirstPointOfALine) {
    elem* a = point(-200, 0);
    elem* b = point(200, 0);
    elem* c = point(0, -200);
    elem* d = point(0, 200);
    make(KindRectaPor2Puntos, a, b);
    make(KindRectaPor2Puntos, c, d);
    use(ToolRecta);
    // One unit off the crossing in both directions. The four points, two lines and the new
    // crossing make seven elements.
    click(1, 1);
    ASSERT_EQ(elements().size(), 7u);
    elem* crossing = elements()[6];
    EXPECT_EQ(crossing->kind, KindPuntoInterseccion);
    EXPECT_NEAR(crossing->x, 0.0, 1e-9);
    EXPECT_NEAR(crossing->y, 0.0, 1e-9);
    click(150, 150);
    EXPECT_EQ(elements().back()->kind, KindRectaPorPunto);
    EXPECT_EQ(elements().back()->parent1, crossing);
    // The crossing was created by the first click and the line by the second, yet both belong to
    // one construction and one step.
    EXPECT_EQ(undoSteps(), 1);
}

// Two-input tools on two empty clicks: the kinds they make and how the new points are linked.
TEST_F(ConstructionTest, TwoPointToolsMakeTheirKindFromTwoNewPoints) {
    // `newPoints` is 1 for the tools whose second click leaves no point behind, and 2 where both
    // clicks do.
    struct Case {
        std::int32_t tool;
        std::int32_t kind;
        std::int32_t newPoints;
    };
    const Case cases[] = {
        {ToolRayo, KindSemirectaPor1Punto, 1},        {ToolCircunf, KindCircunferenciaCentro, 1},
        {ToolSegmento, KindSegmento, 2},              {ToolVector, KindVector, 2},
        {ToolPuntoMedio, KindPuntoMedio, 2},          {ToolMediatriz, KindMediatriz, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Gives each case an empty document, undo history and machine. The pair is balanced: the
        // framework's own `SetUp` came before the loop, and its `TearDown` ends the last case.
        TearDown();
        SetUp();
        use(c.tool);
        click(-80, 40);
        click(90, -60);
        const std::vector<elem*> e = elements();
        // The points plus the element itself: two elements for the ray, three for the segment.
        ASSERT_EQ(static_cast<std::int32_t>(e.size()), c.newPoints + 1);
        EXPECT_EQ(e.back()->kind, c.kind);
        EXPECT_EQ(e.back()->parent1, e[0]);
        if (c.newPoints == 2) {
            EXPECT_EQ(e.back()->parent2, e[1]);
        }
        EXPECT_EQ(undoSteps(), 1);
    }
}

TEST_F(ConstructionTest, ThreeAndFivePointToolsFillTheirParentsInOrder) {
    struct Case {
        std::int32_t tool;
        std::int32_t kind;
        int clicks;
    };
    const Case cases[] = {{ToolArco3p, KindArco3Puntos, 3},
                          {ToolAngulo, KindAngulo, 3},
                          {ToolBisectriz, KindBisectriz, 3},
                          {ToolCirc2pr, KindCircunferenciaRadioCentro, 3},
                          {ToolConica5p, KindConica5Puntos, 5}};
    // The three-click tools use the first three places. All five are corners of a convex pentagon,
    // so no three lie on one line and the conic through them is well determined.
    const Point places[] = {{-150, 0}, {0, 120}, {150, 10}, {60, -140}, {-90, -120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        TearDown();
        SetUp();
        use(c.tool);
        for (int i = 0; i < c.clicks; ++i) click(places[i].x, places[i].y);
        const std::vector<elem*> e = elements();
        ASSERT_EQ(static_cast<int>(e.size()), c.clicks + 1);
        elem* made = e.back();
        EXPECT_EQ(made->kind, c.kind);
        if (c.tool == ToolCirc2pr) {
            // The two radius points first, the centre last.
            EXPECT_EQ(made->parent3, e[0]);
            EXPECT_EQ(made->parent2, e[1]);
            EXPECT_EQ(made->parent1, e[2]);
        } else if (c.tool == ToolConica5p) {
            // The conic keeps its five inputs in its own array, in click order, instead of in the
            // three parent links.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<ConicElement*>(made)->conicPoints[i], e[i]);
        } else {
            EXPECT_EQ(made->parent1, e[0]);
            EXPECT_EQ(made->parent2, e[1]);
            EXPECT_EQ(made->parent3, e[2]);
        }
        EXPECT_EQ(undoSteps(), 1);
        // Ending a construction must also stop the blink and forget the picks; otherwise the next
        // construction would start with old inputs.
        EXPECT_TRUE(port.running.count(MainTimer::Blink) == 0);
        EXPECT_TRUE(machine->pickedInputs.empty());
    }
}

// Clicking the first vertex again has two meanings: it closes the polygon once two other vertices
// exist, and before that it is ignored without losing the vertices already picked.
TEST_F(ConstructionTest, PolygonClosesOnItsFirstVertexOnlyAfterTwoOthers) {
    use(ToolPoligono);
    click(-100, -100);
    click(100, -100);
    click(-100, -100);  // one other vertex so far: nothing
    EXPECT_EQ(elements().size(), 2u);
    EXPECT_EQ(machine->stepIndex, 2);
    click(0, 120);
    // The closing click adds no vertex: three points and the polygon make four elements, and
    // `sideCount` is 3.
    click(-100, -100);
    ASSERT_EQ(elements().size(), 4u);
    auto* polygon = static_cast<PolygonElement*>(elements()[3]);
    ASSERT_EQ(polygon->kind, KindPoligono);
    EXPECT_EQ(polygon->sideCount, 3);
    EXPECT_EQ(polygon->sides[0].parent1, elements()[0]);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(machine->stepIndex, 0);
}

// However many inputs a polygon collects, nothing runs past a bound.
TEST_F(ConstructionTest, APolygonTakesMoreVerticesThanAnyFixedInputTable) {
    constexpr int Vertices = 10050;
    std::vector<elem*> points;
    // Neighbours are only 0.001 * 200 = 0.2 units apart, and the angle runs past a full turn, so
    // clicks at whole pixels could not tell the points apart. This is why the loop below plants
    // the hover result by hand.
    for (int i = 0; i < Vertices; ++i) points.push_back(point(std::cos(i * 0.001) * 200, std::sin(i * 0.001) * 200));
    use(ToolPoligono);
    // Runs one time more than there are vertices: at i = Vertices the remainder is 0, which picks
    // the first vertex again and closes the polygon.
    for (int i = 0; i <= Vertices; ++i) {
        // The hover pick of each vertex, as a move onto it leaves it.
        hitList.fill(nullptr);
        hitList[0] = points[static_cast<std::size_t>(i % Vertices)];
        hitCount = 1;
        hoverActiveFlag() = 1;
        // The press is sent without a move before it, because a move would run the hover pick and
        // replace the planted hit. The pixel given is therefore not the vertex's place.
        machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, 0, 0);
        // Skipped for the closing press, which finishes the construction.
        if (i < Vertices) {
            ASSERT_EQ(machine->pickedInputs.size(), static_cast<std::size_t>(i + 1));
        }
    }
    ASSERT_EQ(elements().back()->kind, KindPoligono);
    EXPECT_EQ(static_cast<PolygonElement*>(elements().back())->sideCount, Vertices);
    EXPECT_TRUE(creationContext.pointList.empty());
}

// The line and the point are told apart by what they are, not by when they were clicked, so both
// orders must give the line as `parent1` and the point as `parent2`.
TEST_F(ConstructionTest, ParallelGivesTheSameLineWhicheverInputComesFirst) {
    elem* a = point(-200, -50);
    elem* b = point(200, 50);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* p = point(0, 150);
    recomputationPass();
    use(ToolRectaPara);
    click(0, 150);
    // On the line, whose slope is 100 / 400 = 0.25, so x = 100 gives y = 25.
    click(100, 25);
    elem* first = elements().back();
    click(100, 25);
    click(0, 150);
    elem* second = elements().back();
    // Guards the loop below: if the second construction made nothing, `back()` would return the
    // first parallel again and the checks would pass.
    ASSERT_NE(first, second);
    for (elem* e : {first, second}) {
        EXPECT_EQ(e->kind, KindRectaParalela);
        EXPECT_EQ(e->parent1, line);
        EXPECT_EQ(e->parent2, p);
    }
    EXPECT_EQ(undoSteps(), 2);
}

// The line y = 50 meets the circle of radius 100 at x = ±86.6, so one pair of picks makes two
// points inside a single step.
TEST_F(ConstructionTest, IntersectionToolTakesItsOwnCheckpointAndMakesOnePointPerSolution) {
    elem* c1 = point(0, 0);
    elem* c2 = point(100, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, c1, c2);
    elem* l1 = point(-200, 50);
    elem* l2 = point(200, 50);
    make(KindRectaPor2Puntos, l1, l2);
    recomputationPass();
    use(ToolPuntoInter);
    click(0, 100);     // on the circle
    // Picking an existing element changes nothing, so there is nothing to undo yet.
    EXPECT_EQ(undoSteps(), 0);
    click(-150, 50);   // on the line
    const std::vector<elem*> e = elements();
    // Six elements from the setup plus the two crossings.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[6]->kind, KindPuntoInterseccion);
    EXPECT_EQ(e[7]->kind, KindPuntoInterseccion);
    // Both points have the same two parents; `mode` is what tells the solutions apart.
    EXPECT_NE(e[6]->mode, e[7]->mode);
    // Either parent may be the circle, so the test does not fix their order.
    EXPECT_TRUE(e[6]->parent1 == circle || e[6]->parent2 == circle);
    EXPECT_EQ(undoSteps(), 1);
}

// Putting y = 50 - x / 2 into the circle gives x² - 40x - 6000 = 0, with the roots 100 and -60.
// The root 100 is the existing point `on`, so only the other one becomes a new point and no
// duplicate appears.
TEST_F(ConstructionTest, CircleAndALineThroughOneOfItsPointsMeetInOneNewPoint) {
    elem* centre = point(0, 0);
    elem* on = point(100, 0);
    make(KindCircunferenciaCentroPunto, centre, on);
    elem* other = point(-100, 100);
    make(KindRectaPor2Puntos, on, other);
    recomputationPass();
    use(ToolPuntoInter);
    click(0, -100);  // on the circle
    click(0, 50);    // on the line y = 50 - x / 2, which meets the circle again at (-60, 80)
    ASSERT_EQ(elements().size(), 6u);
    elem* crossing = elements()[5];
    EXPECT_EQ(crossing->kind, KindPuntoInterseccion);
    EXPECT_NEAR(crossing->x, -60.0, 1e-6);
    EXPECT_NEAR(crossing->y, 80.0, 1e-6);
    EXPECT_EQ(undoSteps(), 1);
}

// Without a service the tool must end cleanly: no element, no undo step, and the step index back
// at 0 so that the same clicks can be repeated once the service is there.
TEST_F(ConstructionTest, ATransformationBuildsNothingWithoutItsServiceAndLeavesNoUndoStep) {
    elem* p = point(50, 50);
    elem* c = point(0, 0);
    recomputationPass();
    use(ToolPuntoSim);
    click(50, 50);
    click(0, 0);
    EXPECT_EQ(elements().size(), 2u);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(machine->stepIndex, 0);

    // Static because the lambda captures nothing and can still write to variables of static
    // duration.
    static ConstructionRequest seen;
    static std::int32_t seenKind = -1;
    constructionServices.createTransformedImage = [](ConstructionRequest* r, std::int32_t kind) {
        seen.parent1 = r->parent1;
        seen.parent2 = r->parent2;
        seenKind = kind;
    };
    click(50, 50);
    click(0, 0);
    EXPECT_EQ(seenKind, KindPuntoSimetriaCentral);
    EXPECT_EQ(seen.parent1, p);
    EXPECT_EQ(seen.parent2, c);
    EXPECT_EQ(undoSteps(), 1);
}

// The tool decides by its second input. A vector supplies both ends of the translation at once,
// while a point supplies only the start and the tool waits for a third click.
TEST_F(ConstructionTest, TranslationByAVectorTakesTwoClicksAndBetweenTwoPointsThree) {
    elem* object = point(-150, 100);
    elem* v1 = point(0, -100);
    elem* v2 = point(100, -100);
    elem* vector = make(KindVector, v1, v2);
    elem* q1 = point(200, 0);
    elem* q2 = point(250, 80);
    recomputationPass();
    static int calls = 0;
    static elem* from = nullptr;
    static elem* to = nullptr;
    // Statics outlive the test body, so the count is set back in case the test runs repeatedly in
    // one process.
    calls = 0;
    constructionServices.createTransformedImage = [](ConstructionRequest* r, std::int32_t kind) {
        ++calls;
        from = r->parent2;
        to = r->parent3;
        EXPECT_EQ(kind, KindPuntoTraslacion);
    };
    use(ToolTraslac);
    click(-150, 100);
    // The middle of the vector, away from v1 and v2, which would otherwise be picked as points.
    click(50, -100);  // the vector
    EXPECT_EQ(calls, 1);
    // The service is given the vector's end points, not the vector, so it sees the same request
    // form as for two points.
    EXPECT_EQ(from, v1);
    EXPECT_EQ(to, v2);
    (void)vector;
    click(-150, 100);
    click(200, 0);
    // Still 1: the start point alone must not trigger the service.
    EXPECT_EQ(calls, 1);
    click(250, 80);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(from, q1);
    EXPECT_EQ(to, q2);
    (void)object;
}

// After an undo the live list is a stored state; the next construction's checkpoint replaces it by
// a copy, and the new elements must link into that copy only.
TEST_F(ConstructionTest, AConstructionAfterAnUndoLinksOnlyIntoTheLiveList) {
    // The first point is picked before the commit takes its checkpoint, so the machine holds a
    // pointer into the list that is about to be replaced and has to carry it over to the copy.
    point(-100, 0);
    point(100, 0);
    recomputationPass();
    use(ToolPunto);
    click(0, 200);
    ASSERT_EQ(undoOneStep(), 1);
    use(ToolRecta);
    click(-100, 0);
    click(100, 0);
    ASSERT_EQ(kinds(), (Kinds{0, 0, KindRectaPor2Puntos}));
    // Comparing kinds would not notice a link into the stored state; this walks every reference
    // and checks that it is in the live list.
    EXPECT_TRUE(parentsInLiveList());
    use(ToolPunto);
    // The second construction checks that the line made after the undo can itself be picked and
    // become a parent.
    click(0, 0);  // on the new line
    EXPECT_EQ(elements().back()->kind, KindPuntoEnElemento);
    EXPECT_TRUE(parentsInLiveList());
}

}  // namespace

namespace {

class MoreConstructionTest : public CanvasTest {};

// As with the parallel tool, the circle becomes `parent1` and the point `parent2` in both click
// orders, and each inversion is its own undo step.
TEST_F(MoreConstructionTest, InversionTakesTheCircleAndThePointInEitherOrder) {
    elem* centre = point(0, 0);
    elem* on = point(100, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, centre, on);
    elem* p = point(40, 30);
    recomputationPass();
    use(ToolInversion);
    click(0, 100);
    click(40, 30);
    elem* first = elements().back();
    click(40, 30);
    click(0, -100);
    elem* second = elements().back();
    for (elem* e : {first, second}) {
        EXPECT_EQ(e->kind, KindPuntoInverso);
        EXPECT_EQ(e->parent1, circle);
        EXPECT_EQ(e->parent2, p);
    }
    EXPECT_EQ(undoSteps(), 2);
}

// A tool with a single input: the click on empty canvas creates the origin, and the axes follow at
// once with that point as their parent.
TEST_F(MoreConstructionTest, AxesToolPutsAxesOnANewOriginInOneStep) {
    use(ToolEjes);
    click(30, -20);
    ASSERT_EQ(kinds(), (Kinds{KindPuntoLibre, KindEjesCoordenadas}));
    EXPECT_EQ(elements()[1]->parent1, elements()[0]);
    EXPECT_EQ(undoSteps(), 1);
}

// One construction makes up to three elements that depend on each other, in this order: the start
// point if the click found none, the end point computed from both vectors and the start, then the
// vector between them.
TEST_F(MoreConstructionTest, VectorSumMakesTheEndPointAndTheVectorToIt) {
    elem* a = point(-200, 0);
    elem* b = point(-100, 0);
    elem* c = point(-200, -100);
    elem* d = point(-200, -50);
    elem* u = make(KindVector, a, b);
    elem* v = make(KindVector, c, d);
    recomputationPass();
    use(ToolVectorSuma);
    // Each vector is clicked in its middle, clear of its end points: u at x = -150 and v at y =
    // -75.
    click(-150, 0);
    click(-200, -75);
    EXPECT_EQ(undoSteps(), 0);
    click(100, 100);  // empty canvas: the start point is created
    const std::vector<elem*> e = elements();
    // Four points and two vectors from the setup, then start, end and sum at indices 6, 7 and 8.
    ASSERT_EQ(e.size(), 9u);
    elem* start = e[6];
    elem* end = e[7];
    elem* sum = e[8];
    EXPECT_EQ(start->kind, KindPuntoLibre);
    EXPECT_EQ(end->kind, KindPuntoVectorSuma);
    EXPECT_EQ(end->parent1, u);
    EXPECT_EQ(end->parent2, v);
    EXPECT_EQ(end->parent3, start);
    EXPECT_EQ(sum->kind, KindVector);
    EXPECT_EQ(sum->parent1, start);
    EXPECT_EQ(sum->parent2, end);
    EXPECT_EQ(undoSteps(), 1);
}

// The locus tool asks `canBuildLocus` before it builds. A check that is not installed counts as a
// refusal.
TEST_F(MoreConstructionTest, ALocusIsMadeOnlyWhenTheCheckAllowsIt) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    elem* segment = make(KindSegmento, a, b);
    use(ToolPunto);
    click(0, 0);  // a point on the segment: the driver
    elem* traced = point(0, 100);
    recomputationPass();
    (void)segment;
    // Counted after the setup, because the click that made the driver has already added a point.
    const std::size_t before = elements().size();
    use(ToolLugarG);
    click(0, 100);
    click(0, 0);
    EXPECT_EQ(elements().size(), before);  // no check installed: nothing is made

    static std::int32_t answer = 0;
    // Looks at nothing in the request, so this tests only that the tool obeys the answer, not
    // which loci are possible.
    constructionServices.canBuildLocus = [](ConstructionRequest*) { return answer; };
    answer = 1;
    // Both clicks are given anew: the refused attempt is over and keeps no inputs.
    click(0, 100);
    click(0, 0);
    ASSERT_EQ(elements().size(), before + 1);
    EXPECT_EQ(elements().back()->kind, KindLugarGeometrico);
    // The traced point, clicked first, is the first parent; the driver is clicked second.
    EXPECT_EQ(elements().back()->parent1, traced);
}

}  // namespace
