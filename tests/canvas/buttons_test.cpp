// Button elements pressed on the canvas (show/hide and movement), the release of a movement
// button by its timer, and the blink of the picked inputs, with the timers fired by hand.
#include "mainwin/canvas/buttons_and_blink.h"

#include "render/hit_tests.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

// Creation presses a new show/hide button through the machine, as the main window's host does.
class MachineCreationHost : public CreationHost {
public:
    CanvasStateMachine* machine = nullptr;
    void pressButtonElement(boton* button, std::int32_t state) override {
        if (machine) machine->pressButtonElement(button, state);
    }
};

class ButtonsTest : public CanvasTest {
public:
    MachineCreationHost host;

    void SetUp() override {
        CanvasTest::SetUp();
        host.machine = machine.get();
        creationContext.host = &host;
    }

    boton* button(std::int32_t kind, const ElementPtrList& targets, double x = 200, double y = 200) {
        creationContext.pointList = targets;
        ConstructionRequest request;
        request.kind = kind;
        request.x2 = x;
        request.y2 = y;
        request.mode = -1;
        auto* b = static_cast<boton*>(createElement(&request));
        creationContext.pointList.clear();
        recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
        return b;
    }
    // A press and release on the middle of the button's face with the move tool.
    void clickFace(boton* b) {
        Point t, r;
        ASSERT_TRUE(buttonElementBox(*pipeline.backCanvas, b, t, r));
        const double x = (t.x + r.x) / 2;
        const double y = (t.y + r.y) / 2;
        click(x, y);
        machine->FormMouseUp(CanvasLeftButton, 0, px(x), py(y));
    }
    std::vector<std::int32_t> visibilities(std::size_t count) const {
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back(elements()[i]->visible);
        return out;
    }
    Colour pixelAt(double x, double y) const { return pipeline.backBuffer.pixel(px(x), py(y)); }
};

using Vis = std::vector<std::int32_t>;

TEST_F(ButtonsTest, AShowHideButtonSwitchesItsTargetsOnEveryClickAndUndoRestores) {
    elem* a = point(-100, 0);
    elem* b = point(0, 0);
    elem* c = point(100, 0);
    c->visible = VisibilityHidden;
    recomputationPass();
    boton* btn = button(KindBotonOcultarVer, {a, b, c});
    // Created pressed: the hidden target shows, the shown ones hide.
    EXPECT_EQ(btn->aux, 1);
    EXPECT_EQ(visibilities(3), (Vis{0, 0, 1}));

    use(ToolSel);
    clickFace(btn);
    EXPECT_EQ(visibilities(3), (Vis{1, 1, 0}));  // as they were
    EXPECT_EQ(undoSteps(), 1);
    clickFace(static_cast<boton*>(elements()[3]));
    EXPECT_EQ(visibilities(3), (Vis{0, 0, 1}));
    clickFace(static_cast<boton*>(elements()[3]));
    EXPECT_EQ(visibilities(3), (Vis{1, 1, 0}));
    EXPECT_EQ(undoSteps(), 3);

    // Each click is one undo step, and undo gives the visibilities back one click at a time.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(visibilities(3), (Vis{0, 0, 1}));
    EXPECT_EQ(elements()[3]->aux, 1);
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(visibilities(3), (Vis{1, 1, 0}));
    EXPECT_EQ(elements()[3]->aux, 0);
    EXPECT_FALSE(port.isTimerRunning(MainTimer::MovementRelease));  // no release for show/hide
}

TEST_F(ButtonsTest, AMovementButtonPutsAPointOnACircleNearestItsTargetUntilReleased) {
    elem* o = point(0, 0);
    elem* through = point(100, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, o, through);
    elem* onCircle = bindNewPointToElement(circle, 0, -100);
    elem* target = point(300, 300);
    recomputationPass();
    boton* btn = button(KindBotonMovimiento, {onCircle, target});
    EXPECT_EQ(btn->aux, 1);
    EXPECT_NEAR(onCircle->y, -100.0, 1e-6);  // creation moves nothing

    use(ToolSel);
    clickFace(btn);
    btn = static_cast<boton*>(elements()[5]);
    onCircle = elements()[3];
    EXPECT_EQ(btn->aux, 0);  // shown pressed
    EXPECT_EQ(machine->activeMovementButton, btn);
    EXPECT_TRUE(port.isTimerRunning(MainTimer::MovementRelease));
    const double r = 100.0 / std::sqrt(2.0);
    EXPECT_NEAR(onCircle->x, r, 1e-6);
    EXPECT_NEAR(onCircle->y, r, 1e-6);
    const int steps = undoSteps();

    // A second click before the release is ignored: no step, the button stays down.
    clickFace(btn);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(btn->aux, 0);

    // The 150 ms tick: up again, and the point no longer follows the target.
    machine->releaseMovementButton();
    EXPECT_EQ(btn->aux, 1);
    EXPECT_EQ(machine->activeMovementButton, nullptr);
    EXPECT_FALSE(port.isTimerRunning(MainTimer::MovementRelease));
    elements()[4]->x = -300;
    elements()[4]->y = 0;
    recomputationPass();
    EXPECT_NEAR(onCircle->x, r, 1e-6);
    EXPECT_NEAR(onCircle->y, r, 1e-6);
    // A stray tick with nothing pressed does nothing.
    machine->releaseMovementButton();
    EXPECT_EQ(btn->aux, 1);
}

TEST_F(ButtonsTest, MovementPairsByKindOfTheMovedElement) {
    struct Case {
        const char* what;
        bool oddTrailingEntry;
        std::int32_t state;
    };
    const Case cases[] = {
        {"midpoint", false, 0},
        {"midpoint with an odd last entry", true, 0},
        {"state 1 moves nothing", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearElementList(doc->firstElement, doc->lastElement);
        elem* a = point(0, 0);
        elem* b = point(100, 0);
        elem* mid = make(KindPuntoMedio, a, b);
        elem* free = point(-50, -50);
        elem* target = point(50, 80);
        elem* other = point(-200, 0);
        ElementPtrList targets{mid, target, free, target};
        if (c.oddTrailingEntry) targets.push_back(other);
        boton* btn = button(KindBotonMovimiento, targets);
        applyButtonTargets(btn, c.state);
        recomputationPass();
        if (c.state == 0) {
            // Both free endpoints moved by the same displacement, so the midpoint is on the target.
            EXPECT_NEAR(mid->x, 50.0, 1e-9);
            EXPECT_NEAR(mid->y, 80.0, 1e-9);
            EXPECT_NEAR(a->x, 0.0, 1e-9);
            EXPECT_NEAR(a->y, 80.0, 1e-9);
            EXPECT_NEAR(b->x, 100.0, 1e-9);
            EXPECT_NEAR(b->y, 80.0, 1e-9);
            EXPECT_NEAR(free->x, 50.0, 1e-9);
            EXPECT_NEAR(free->y, 80.0, 1e-9);
        } else {
            EXPECT_NEAR(mid->x, 50.0, 1e-9);
            EXPECT_NEAR(mid->y, 0.0, 1e-9);
            EXPECT_NEAR(free->x, -50.0, 1e-9);
        }
        EXPECT_NEAR(target->x, 50.0, 1e-9);  // targets stay
        EXPECT_NEAR(other->x, -200.0, 1e-9);
        EXPECT_NEAR(other->y, 0.0, 1e-9);
    }
}

TEST_F(ButtonsTest, ButtonsFromFilesThatClaimMoreTargetsThanTheyHoldAreSafe) {
    elem* a = point(0, 0);
    elem* t = point(10, 10);
    boton* show = button(KindBotonOcultarVer, {a});
    show->targetCount = 5;
    show->targetFlags.resize(1);
    applyButtonTargets(show, 0);
    EXPECT_EQ(a->visible, VisibilityShown);
    boton* move = button(KindBotonMovimiento, {a, t});
    move->targetCount = 9;
    t->defined = 0;  // an undefined target has no place to go to
    applyButtonTargets(move, 0);
    EXPECT_NEAR(a->x, 0.0, 1e-9);
    applyButtonTargets(nullptr, 0);
}

TEST_F(ButtonsTest, PickedInputsBlinkEveryTickAndStopWhenTheConstructionEnds) {
    // The circle by radius blinks the points it has taken.
    use(ToolCirc2pr);
    click(-100, 50);
    ASSERT_EQ(machine->pickedInputs.size(), 1u);
    elem* p = machine->pickedInputs[0];
    EXPECT_TRUE(port.isTimerRunning(MainTimer::Blink));
    moveTo(200, -200);  // away from the point: no hover hint over it
    const Colour selection = static_cast<Colour>(doc->selectionColour);
    const Colour own = static_cast<Colour>(p->colour);
    const Colour background = static_cast<Colour>(doc->backgroundColour);
    ASSERT_NE(selection, own);
    ASSERT_EQ(p->style, 1);  // a dot, smaller than the ring of the highlight

    const int repaints = port.repaints;
    for (int tick = 1; tick <= 4; ++tick) {
        SCOPED_TRACE(tick);
        machine->blinkTick();
        EXPECT_EQ(machine->blinkPhase, tick % 2);
        const bool on = tick % 2 == 1;
        // On: a ring in the selection colour around the background; off: the plain dot, ring gone.
        EXPECT_EQ(pipeline.backBuffer.pixel(px(-100) - 2, py(50)), on ? selection : background);
        EXPECT_EQ(pixelAt(-100, 50), on ? background : own);
    }
    EXPECT_EQ(port.repaints, repaints + 4);

    // A hint under the pointer is taken away by the tick.
    hoverActiveFlag() = 1;
    severalCandidates = 1;
    machine->blinkTick();
    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(severalCandidates, 0);

    click(100, -30);
    click(0, -100);
    EXPECT_EQ(kinds().back(), KindCircunferenciaRadioCentro);
    EXPECT_FALSE(port.isTimerRunning(MainTimer::Blink));
    EXPECT_TRUE(machine->pickedInputs.empty());
    // A tick that was already queued lights nothing.
    moveTo(200, -200);
    machine->blinkTick();
    EXPECT_EQ(pipeline.backBuffer.pixel(px(-100) - 2, py(50)), background);
    EXPECT_EQ(pixelAt(-100, 50), own);
}

TEST_F(ButtonsTest, IndexOfValueFindsTheFirstMatchAndNeverAnUnsetSerial) {
    const std::int32_t values[] = {4, -1, 7, 4, 9};
    struct Case {
        std::int32_t v, n, expected;
    };
    const Case cases[] = {{4, 5, 0}, {7, 5, 2}, {9, 5, 4}, {9, 4, -1}, {-1, 5, -1}, {5, 5, -1}, {4, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(indexOfValue(c.v, values, c.n), c.expected) << c.v << " in " << c.n;
    EXPECT_EQ(indexOfValue(4, nullptr, 3), -1);
}

}  // namespace
