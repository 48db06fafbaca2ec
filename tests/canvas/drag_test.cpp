// Dragging with the move tool: what follows the pointer, what moves with it, and the single undo
// checkpoint a whole drag takes.
#include <numbers>

#include "tests/canvas/canvas_fixture.h"

namespace {

class DragTest : public CanvasTest {
public:
    // A press on (x, y) with the move tool, then the pointer dragged through the given places.
    void drag(double x, double y, std::initializer_list<Point> path, int shift = 0) {
        moveTo(x, y);
        machine->FormMouseDown(CanvasLeftButton, shift | ShiftStateLeft, px(x), py(y));
        for (Point p : path) moveTo(p.x, p.y, shift | ShiftStateLeft);
    }
};

TEST_F(DragTest, AFreePointFollowsThePointerAndItsDependentsFollowWithOneCheckpoint) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    elem* mid = make(KindPuntoMedio, a, b);
    use(ToolSel);
    drag(-100, 0, {{-90, 10}, {-60, 40}, {-40, 80}});
    EXPECT_EQ(machine->dragging, 1);
    EXPECT_NEAR(a->x, -40.0, 1e-9);
    EXPECT_NEAR(a->y, 80.0, 1e-9);
    EXPECT_NEAR(mid->x, 30.0, 1e-9);
    EXPECT_NEAR(mid->y, 40.0, 1e-9);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(port.cursorId, CursorARRCON);
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_NEAR(elements()[0]->x, -100.0, 1e-9);
}

TEST_F(DragTest, ASegmentBetweenFreePointsTranslatesAndKeepsItsLength) {
    elem* a = point(-100, 0);
    elem* b = point(100, 50);
    elem* segment = make(KindSegmento, a, b);
    use(ToolSel);
    drag(0, 25, {{10, 30}, {30, -75}});
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_NEAR(a->x, -70.0, 1e-9);
    EXPECT_NEAR(a->y, -100.0, 1e-9);
    EXPECT_NEAR(b->x, 130.0, 1e-9);
    EXPECT_NEAR(b->y, -50.0, 1e-9);
    EXPECT_NEAR(computeDistance(segment->x, segment->y, segment->x2, segment->y2), computeDistance(-100, 0, 100, 50), 1e-9);
}

TEST_F(DragTest, APointOnACircleStaysOnItsCarrier) {
    elem* centre = point(0, 0);
    elem* on = point(100, 0);
    make(KindCircunferenciaCentroPunto, centre, on);
    use(ToolPunto);
    click(0, 100);
    elem* p = elements().back();
    ASSERT_EQ(p->kind, KindPuntoEnElemento);
    use(ToolSel);
    drag(0, 100, {{-150, 10}, {-250, 0}});
    EXPECT_NEAR(computeDistance(p->x, p->y, 0, 0), 100.0, 1e-6);
    EXPECT_NEAR(p->x, -100.0, 1e-6);
    EXPECT_NEAR(p->y, 0.0, 1e-6);
}

TEST_F(DragTest, WithShiftHeldNothingMovesAndNoCheckpointIsTaken) {
    elem* a = point(0, 0);
    use(ToolSel);
    drag(0, 0, {{50, 50}, {80, 20}}, ShiftStateShift);
    EXPECT_NEAR(a->x, 0.0, 1e-12);
    EXPECT_NEAR(a->y, 0.0, 1e-12);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(machine->dragging, 0);
}

TEST_F(DragTest, APressWithoutMovementOnlyArmsTheToggleAndAMoveCancelsIt) {
    point(0, 0);
    use(ToolSel);
    moveTo(0, 0);
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(0), py(0));
    EXPECT_EQ(machine->clickTogglePending, 1);
    EXPECT_EQ(undoSteps(), 0);
    moveTo(1, 0, ShiftStateLeft);
    EXPECT_EQ(machine->clickTogglePending, 0);
    EXPECT_EQ(machine->dragging, 1);
}

TEST_F(DragTest, APolygonIsMovedThroughItsFreeVerticesNotAsARecord) {
    elem* a = point(-100, -100);
    elem* b = point(100, -100);
    elem* c = point(0, 100);
    use(ToolPoligono);
    click(-100, -100);
    click(100, -100);
    click(0, 100);
    click(-100, -100);
    ASSERT_EQ(elements().back()->kind, KindPoligono);
    use(ToolSel);
    drag(50, 0, {{60, 20}});  // on the side from (100, -100) to (0, 100)
    EXPECT_NEAR(a->x, -90.0, 1e-9);
    EXPECT_NEAR(a->y, -80.0, 1e-9);
    EXPECT_NEAR(b->x, 110.0, 1e-9);
    EXPECT_NEAR(c->y, 120.0, 1e-9);
    EXPECT_EQ(machine->singleElementDrag, 0);
}

TEST_F(DragTest, ALineThroughOnePointTurnsTowardThePointerWithoutReversing) {
    elem* a = point(0, 0);
    ConstructionRequest r;
    r.kind = KindSemirectaPor1Punto;
    r.parent1 = a;
    r.x2 = 100;
    r.y2 = 0;
    elem* ray = createElement(&r);
    recomputationPass();
    use(ToolSel);
    hitList.fill(nullptr);
    hitList[0] = ray;
    hitCount = 1;
    machine->dragging = 1;
    machine->singleElementDrag = 1;
    setMarkWithParts(ray, 1);
    moveTo(50, 50, ShiftStateLeft);
    EXPECT_NEAR(ray->x2, 50.0, 1e-9);
    EXPECT_NEAR(ray->y2, 50.0, 1e-9);
    moveTo(-30, -40, ShiftStateLeft);  // behind the origin: the direction is reflected
    EXPECT_NEAR(ray->x2, 30.0, 1e-9);
    EXPECT_NEAR(ray->y2, 40.0, 1e-9);
}

// The axes' unit follows a grabbed tick: the x tick keeps the units' ratio, the y tick changes
// the y unit alone (both units in a polar document); across the origin nothing happens, and the
// tick never comes nearer than 4 units.
TEST_F(DragTest, AGrabbedTickSetsTheAxesUnits) {
    struct Case {
        int axis;
        int polar;
        double value;
        Point pointer;
        double xUnit;
        double yUnit;
    };
    const Case cases[] = {
        {1, 0, 2.0, {100, 30}, 50.0, 80.0},   // x tick 2 at 100: unit 50, ratio 40:64 kept
        {0, 0, 2.0, {30, 100}, 40.0, 50.0},   // y tick: y unit only
        {0, 1, 2.0, {30, 100}, 50.0, 50.0},   // polar: both
        {1, 0, 2.0, {-100, 0}, 40.0, 64.0},   // across the origin: nothing
        {1, 0, -1.0, {-2, 0}, 4.0, 6.4},      // never nearer than 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        TearDown();
        SetUp();
        doc->coordinateSystem = c.polar;
        elem* origin = point(0, 0);
        auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, origin));
        axes->xUnit = 40.0;
        axes->yUnit = 64.0;
        axes->tickPicked = 1;
        axes->pickedAxis = c.axis;
        axes->pickedTickValue = c.value;
        use(ToolSel);
        hitList.fill(nullptr);
        hitList[0] = axes;
        hitCount = 1;
        machine->dragging = 1;
        machine->singleElementDrag = 1;
        moveTo(c.pointer.x, c.pointer.y, ShiftStateLeft);
        EXPECT_NEAR(axes->xUnit, c.xUnit, 1e-9);
        EXPECT_NEAR(axes->yUnit, c.yUnit, 1e-9);
    }
}

class TracedPointTest : public DragTest {
public:
    elem* driver = nullptr;
    elem* traced = nullptr;
    CurveElement* locus = nullptr;
    static constexpr int Samples = 40;

    // A driver on a circle of radius 100 and the midpoint of the centre and the driver, traced by a
    // locus whose samples lie on the circle of radius 50.
    void build(bool breaksOnly) {
        elem* centre = point(0, 0);
        elem* on = point(100, 0);
        elem* circle = make(KindCircunferenciaCentroPunto, centre, on);
        ConstructionRequest r;
        r.kind = KindPuntoEnElemento;
        r.parent1 = circle;
        r.y2 = 0.0;
        driver = createElement(&r);
        traced = make(KindPuntoMedio, centre, driver);
        locus = static_cast<CurveElement*>(make(KindLugarGeometrico, traced, driver));
        locus->samplePoints.assign(Samples, Point{});
        locus->sampleSecondPoints.assign(Samples, Point{});
        locus->sampleParameters.assign(Samples, 0.0);
        locus->sampleColours.assign(Samples, breaksOnly ? MissingSample : 0);
        locus->sampleCount = locus->usedSamples = Samples;
        for (int i = 0; i < Samples; ++i) {
            const double t = 2.0 * std::numbers::pi * i / Samples;
            locus->sampleParameters[static_cast<std::size_t>(i)] = t;
            locus->samplePoints[static_cast<std::size_t>(i)] = {50.0 * std::cos(t), 50.0 * std::sin(t)};
        }
        recomputationPass();
        // The pass sweeps the locus again; a locus of breaks only is made after it.
        if (breaksOnly) locus->sampleColours.assign(Samples, MissingSample);
    }
};

TEST_F(TracedPointTest, DraggingATracedPointMovesTheDriverAlongTheLocus) {
    build(false);
    use(ToolSel);
    drag(50, 0, {{0, 48}});
    EXPECT_NEAR(driver->y2, std::numbers::pi / 2, 0.02);
    EXPECT_NEAR(traced->x, 0.0, 1.0);
    EXPECT_NEAR(traced->y, 50.0, 1.0);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(TracedPointTest, ALocusOfBreaksOnlyLeavesTheDriverWhereItIs) {
    build(true);
    use(ToolSel);
    drag(50, 0, {{-30, 30}});  // one step: the sweep after it brings real samples back
    EXPECT_NEAR(driver->y2, 0.0, 1e-12);
    EXPECT_NEAR(traced->x, 50.0, 1e-9);
}

}  // namespace

namespace {

class LabelDragTest : public DragTest {
public:
    // Drags `label` by hand-set drag state (the label grabbed at its own place) to `to`.
    void dragLabelTo(elem* label, Point to) {
        use(ToolSel);
        hitList.fill(nullptr);
        hitList[0] = label;
        hitCount = 1;
        machine->dragging = 1;
        machine->singleElementDrag = 1;
        machine->dragOffset = Point{};
        setMarkWithParts(label, 1);
        moveTo(to.x, to.y, ShiftStateLeft);
    }
};

// The anchor parameter and the offset (y counted downward) a dragged label takes on a segment and
// on a circle; the offset never exceeds the label distance (50 by default).
TEST_F(LabelDragTest, ALabelSlidesAlongItsElementAndStaysWithinTheLabelDistance) {
    struct Case {
        bool circle;
        Point pointer;
        double parameter;
        double offsetX;
        double offsetY;
    };
    const Case cases[] = {
        {false, {50, 30}, 0.75, 0.0, -30.0},
        {false, {50, 300}, 0.75, 0.0, -50.0},
        {false, {300, 10}, 1.0, 0.0, -10.0},
        {false, {-150, -20}, 0.0, 0.0, 20.0},
        {true, {0, 130}, std::numbers::pi / 2, 0.0, -30.0},
        {true, {-400, 0}, std::numbers::pi, -50.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        TearDown();
        SetUp();
        elem* a = point(c.circle ? 0 : -100, 0);
        elem* b = point(100, 0);
        elem* named = make(c.circle ? KindCircunferenciaCentroPunto : KindSegmento, a, b);
        auto* label = static_cast<nombre*>(make(KindNombre, named));
        dragLabelTo(label, c.pointer);
        EXPECT_NEAR(label->y2, c.parameter, 1e-9);
        EXPECT_NEAR(label->labelOffsetX, c.offsetX, 1e-9);
        EXPECT_NEAR(label->labelOffsetY, c.offsetY, 1e-9);
    }
}

// A drag that starts while an undone state is shown works on the copy the checkpoint makes; the
// stored state keeps its positions.
TEST_F(DragTest, ADragAfterAnUndoMovesTheLiveCopyOnly) {
    point(0, 0);
    recomputationPass();
    use(ToolPunto);
    click(200, 200);
    ASSERT_EQ(undoOneStep(), 1);
    use(ToolSel);
    drag(0, 0, {{30, 40}});
    ASSERT_EQ(elements().size(), 1u);
    EXPECT_NEAR(elements()[0]->x, 30.0, 1e-9);
    EXPECT_TRUE(parentsInLiveList());
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_NEAR(elements()[0]->x, 0.0, 1e-9);
}

}  // namespace
