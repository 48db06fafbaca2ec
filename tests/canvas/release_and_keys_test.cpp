// The release that ends drags, pans and the rubber band; the keys (Escape, + and -, arrows, Ctrl,
// deletion) with their one undo step per run; the double click; and the candidate menu.
#include <string>
#include <vector>

#include "tests/canvas/canvas_fixture.h"

namespace {

// Escape is sent to FormKeyPress, as '+' and '-' are; the other codes go to FormKeyDown and
// FormKeyUp.
constexpr std::int32_t KeyEscape = 27;
constexpr std::int32_t KeyCtrl = 17;
constexpr std::int32_t KeyLeft = 37;
constexpr std::int32_t KeyUp = 38;
constexpr std::int32_t KeyRight = 39;

class ReleaseTest : public CanvasTest {
public:
    // The left button is already up when the release is reported, so ShiftStateLeft is not added
    // to the shift state, unlike in the press and the moves of a drag.
    void release(double x, double y, int shift = 0) { machine->FormMouseUp(CanvasLeftButton, shift, px(x), py(y)); }
    // The first move, without the button, puts the pointer over the element before the press. The
    // drag then takes two moves, so a checkpoint per move would show as two steps: from (-100, 0)
    // to (-40, 60) it passes through (-70, 30).
    void drag(double x, double y, Point to, int shift = 0) {
        moveTo(x, y, shift);
        machine->FormMouseDown(CanvasLeftButton, shift | ShiftStateLeft, px(x), py(y));
        moveTo((x + to.x) / 2, (y + to.y) / 2, shift | ShiftStateLeft);
        moveTo(to.x, to.y, shift | ShiftStateLeft);
        release(to.x, to.y, shift);
    }
    // A left click with its release.
    void fullClick(double x, double y, int shift = 0) {
        click(x, y, shift);
        release(x, y, shift);
    }
};

// ---- The release ---------------------------------------------------------------------------------

TEST_F(ReleaseTest, TheReleaseEndsTheDragWithOneCheckpointAndTheNextMoveDragsNothing) {
    elem* a = point(-100, 0);
    use(ToolSel);
    drag(-100, 0, {-40, 60});
    EXPECT_EQ(machine->dragging, 0);
    // The redraw pipeline keeps a drag flag of its own, and the release has to clear both.
    EXPECT_EQ(redrawPipeline->dragging, 0);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_NE(port.cursorId, CursorARRCON);
    EXPECT_NEAR(a->x, -40.0, 1e-9);
    moveTo(100, -100);  // no button
    EXPECT_NEAR(a->x, -40.0, 1e-9);
    EXPECT_NEAR(a->y, 60.0, 1e-9);
    EXPECT_EQ(undoSteps(), 1);

    // A second drag is a second step; undo takes back one drag at a time.
    drag(-40, 60, {0, 0});
    // From here on the point is read through elements(), the list that is live after each undo; a
    // was obtained earlier and need not belong to that list.
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_NEAR(elements()[0]->x, -40.0, 1e-9);
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_NEAR(elements()[0]->x, -100.0, 1e-9);
}

TEST_F(ReleaseTest, TheReleaseEndsThePanAndTheZoom) {
    use(ToolSel);
    rightPress(0, 0);
    ASSERT_EQ(machine->panning, 1);
    machine->FormMouseMove(0, px(50), py(0));
    machine->FormMouseUp(CanvasRightButton, 0, px(50), py(0));
    EXPECT_EQ(machine->panning, 0);
    EXPECT_FALSE(port.captured);
    // Taken after the release, so a pan that was still running would shift the view away from this
    // value at the next move.
    const double left = currentDocument->viewLeft;
    machine->FormMouseMove(0, px(-100), py(0));
    EXPECT_EQ(currentDocument->viewLeft, left);

    use(ToolZoom);
    // Set by hand to the step a press with the zoom tool leaves behind; only its reset by the
    // release is tested here.
    machine->stepIndex = 1;
    release(0, 0);
    EXPECT_EQ(machine->stepIndex, 0);
}

TEST_F(ReleaseTest, AClickTogglesTheSelectionAndASecondClickInPlaceTogglesItBack) {
    elem* a = point(0, 0);
    recomputationPass();
    use(ToolSel);
    fullClick(0, 0);
    EXPECT_EQ(a->selected, 1);
    // No move between: the element is still under the pointer.
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(0), py(0));
    release(0, 0);
    EXPECT_EQ(a->selected, 0);
    // Selecting is no change to the construction that undo has to take back, so neither click
    // takes a checkpoint.
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ReleaseTest, ShiftTogglesWithEveryToolAndAMoveCancelsThePlainToggle) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    recomputationPass();
    use(ToolSel);
    fullClick(0, 0);
    // The Shift click adds b and leaves a selected.
    fullClick(100, 0, ShiftStateShift);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 1);

    // Both flags are cleared so that a toggle wrongly left pending would show: the release would
    // set a->selected to 1.
    a->selected = b->selected = 0;
    moveTo(0, 0);
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(0), py(0));
    moveTo(0, 0, 0);  // a move without the button cancels the toggle and starts no drag
    release(0, 0);
    EXPECT_EQ(a->selected, 0);
}

struct BandCase {
    const char* name;
    Point from;
    Point to;
    // Modifier keys held from the first move through the press and the release.
    int shift;
    // Expected rectangleDefined: 0 when the band is too small in either direction to count as a
    // rectangle.
    std::int32_t defined;
    std::vector<std::int32_t> selected;  // of the points at (0,0), (50,50), (200,200), hidden (10,10), internal (20,20)
};

class RubberBandTest : public ReleaseTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RubberBandTest, TheRectangleSelectsWhatMeetsItAtTheRelease) {
    const BandCase& c = GetParam();
    // The order matters: the expected flags in each case are compared with the points by position.
    std::vector<elem*> points{point(0, 0), point(50, 50), point(200, 200), point(10, 10), point(20, 20)};
    // Both special points lie inside the covering rectangle, so it is their visible value, 0 or
    // 100, and not their place that keeps them unselected.
    points[3]->visible = 0;
    points[4]->visible = 100;
    recomputationPass();
    use(ToolSel);
    points[2]->selected = 1;  // selected before the press: Shift keeps it
    moveTo(c.from.x, c.from.y, c.shift);
    machine->FormMouseDown(CanvasLeftButton, c.shift | ShiftStateLeft, px(c.from.x), py(c.from.y));
    ASSERT_EQ(machine->rubberBandActive, 1);
    moveTo(c.to.x, c.to.y, c.shift | ShiftStateLeft);
    release(c.to.x, c.to.y, c.shift);
    EXPECT_EQ(machine->rubberBandActive, 0);
    EXPECT_EQ(machine->rectangleDefined, c.defined);
    std::vector<std::int32_t> selected;
    for (elem* p : points) selected.push_back(p->selected);
    EXPECT_EQ(selected, c.selected);
    if (c.defined) {
        // The release leaves the corners ordered whichever way the band was drawn: the anchor is
        // at the top left and the corner at the bottom right, with y growing upwards. A band from
        // (70, -30) to (-30, 80) therefore has to swap them.
        EXPECT_LE(machine->rubberBandAnchor.x, machine->rubberBandCorner.x);
        EXPECT_GE(machine->rubberBandAnchor.y, machine->rubberBandCorner.y);
    }
    EXPECT_EQ(undoSteps(), 0);
}

// A band from x = -1 to 0 is one pixel wide and is rejected; from -1 to 1 it is two wide and takes
// the point at (0, 0). In the Shift case the rectangle covers only (50, 50), and (200, 200) stays
// selected from before the press. In the cases without Shift that earlier selection is lost, even
// when the band is too small or Ctrl keeps the rectangle from selecting.
INSTANTIATE_TEST_SUITE_P(
    Cases, RubberBandTest,
    ::testing::Values(BandCase{"covering", {-30, 80}, {70, -30}, 0, 1, {1, 1, 0, 0, 0}},
                      BandCase{"drawnUpwardsFromTheRight", {70, -30}, {-30, 80}, 0, 1, {1, 1, 0, 0, 0}},
                      // One pixel is one world unit here.
                      BandCase{"tooNarrow", {-1, 80}, {0, -30}, 0, 0, {0, 0, 0, 0, 0}},
                      BandCase{"tooLow", {-30, 1}, {70, 0}, 0, 0, {0, 0, 0, 0, 0}},
                      BandCase{"justWideEnough", {-1, 80}, {1, -30}, 0, 1, {1, 0, 0, 0, 0}},
                      BandCase{"shiftKeepsTheSelection", {30, 80}, {70, 30}, ShiftStateShift, 1, {0, 1, 1, 0, 0}},
                      BandCase{"ctrlSelectsNothing", {-30, 80}, {70, -30}, ShiftStateCtrl, 1, {0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(ReleaseTest, HiddenElementsAreTakenByTheRectangleOnlyWhileShownAndInternalOnesNever) {
    elem* hidden = point(10, 10);
    elem* internal = point(20, 20);
    hidden->visible = 0;
    internal->visible = 100;
    recomputationPass();
    // With this option on, the point at (10, 10) is taken by the same band that leaves it out in
    // the covering case above. The internal point stays out either way.
    programOptions.showHidden = 1;
    use(ToolSel);
    moveTo(-30, 80);
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(-30), py(80));
    moveTo(70, -30, ShiftStateLeft);
    release(70, -30);
    EXPECT_EQ(hidden->selected, 1);
    EXPECT_EQ(internal->selected, 0);
}

// ---- Keys ------------------------------------------------------------------------------------------

class KeysTest : public ReleaseTest {};

TEST_F(KeysTest, EscapeAbandonsTheConstructionAndUndoesItsAutomaticPoint) {
    // This point is placed without a checkpoint, as the count of 1 after the click below shows. It
    // must survive Escape, which takes back only the point the segment tool made.
    point(200, 200);
    recomputationPass();
    use(ToolSegmento);
    fullClick(-100, 0);  // a new free point for the first end
    ASSERT_EQ(elements().size(), 2u);
    ASSERT_EQ(undoSteps(), 1);
    // Escape goes back one step as well as changing the tool: the elements drop from 2 to 1 and
    // the undo steps from 1 to 0.
    machine->FormKeyPress(KeyEscape);
    EXPECT_EQ(machine->type, ToolSel);
    EXPECT_EQ(elements().size(), 1u);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(canRedo(*currentDocument));  // no redo step brings the point back
    EXPECT_EQ(machine->stepIndex, 0);
}

TEST_F(KeysTest, DeleteTakesTheSelectionWithItsDependentsInOneStep) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    elem* c = point(0, 100);
    make(KindSegmento, a, b);
    make(KindPuntoMedio, a, c);
    make(KindPuntoMedio, b, c);
    use(ToolSel);
    a->selected = 1;
    machine->deleteSelection();
    // Of the six elements, a goes with the segment a-b and the midpoint of a and c. The points b
    // and c remain with their own midpoint, which does not depend on a.
    EXPECT_EQ(kinds(), (std::vector<std::int32_t>{KindPuntoLibre, KindPuntoLibre, KindPuntoMedio}));
    EXPECT_EQ(undoSteps(), 1);
    // The surviving midpoint must still refer to b and c in the live list, not to elements of a
    // stored state.
    EXPECT_TRUE(parentsInLiveList());
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(elements().size(), 6u);

    // Nothing selected, or another tool: nothing deleted and no empty step.
    setAllSelected(0);
    machine->deleteSelection();
    elements()[0]->selected = 1;
    use(ToolRecta);
    // Selected again after the tool change, so that the tool, and not an empty selection, is what
    // prevents the deletion.
    elements()[0]->selected = 1;
    machine->deleteSelection();
    EXPECT_EQ(elements().size(), 6u);
    // The undo above brought the count back to 0, and neither of the two refused deletions adds to
    // it.
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(KeysTest, ArrowsNudgeTheSelectionWithOneCheckpointPerRunOfKeys) {
    elem* a = point(0, 0);
    elem* b = point(50, 0);
    elem* mid = make(KindPuntoMedio, a, b);
    use(ToolSel);
    a->selected = 1;
    // A run lasts until a key is released. Ten key-downs with no key-up between them move the
    // point 10 units, one each, under a single checkpoint.
    for (int i = 0; i < 10; ++i) machine->FormKeyDown(KeyRight, 0);  // held: auto-repeat
    machine->FormKeyUp(KeyRight, 0);
    EXPECT_NEAR(a->x, 10.0, 1e-9);
    // The midpoint is not selected itself; it follows from its parents: (10 + 50) / 2 = 30.
    EXPECT_NEAR(mid->x, 30.0, 1e-9);  // recomputed
    EXPECT_EQ(undoSteps(), 1);
    // With Ctrl an arrow moves 3 units instead of 1. No key is released between Up and Left, so
    // the two different keys form one run: (10, 0) becomes (9, 3) with one more checkpoint.
    machine->FormKeyDown(KeyUp, ShiftStateCtrl);
    machine->FormKeyDown(KeyLeft, 0);
    machine->FormKeyUp(KeyLeft, 0);
    EXPECT_NEAR(a->x, 9.0, 1e-9);
    EXPECT_NEAR(a->y, 3.0, 1e-9);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(b->x, 50.0);
    ASSERT_EQ(undoOneStep(), 1);
    // One undo takes back the whole second run, both the step up and the step left.
    EXPECT_NEAR(elements()[0]->x, 10.0, 1e-9);
    EXPECT_NEAR(elements()[0]->y, 0.0, 1e-9);

    // Without a selection, or with another tool, the arrows do nothing.
    setAllSelected(0);
    machine->FormKeyDown(KeyRight, 0);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(KeysTest, PlusAndMinusChangeTheSamplingOfLociInOneStepPerRun) {
    elem* centre = point(0, 0);
    elem* on = point(100, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, centre, on);
    ConstructionRequest r;
    r.kind = KindPuntoEnElemento;
    r.parent1 = circle;
    elem* driver = createElement(&r);
    elem* traced = make(KindPuntoMedio, centre, driver);
    auto* locus = static_cast<CurveElement*>(make(KindLugarGeometrico, traced, driver));
    // The starting count is whatever the new locus has, so the expectations below are relative to
    // it.
    const std::int32_t before = locus->sampleCount;
    use(ToolSel);
    locus->selected = 1;
    // Each press changes the count by 5, so three give +15 and the later '-' brings it to +10.
    for (int i = 0; i < 3; ++i) machine->FormKeyPress('+');
    // The key-up ends the run whatever key code it carries. Without it the '-' below would belong
    // to the same run and take no second checkpoint.
    machine->FormKeyUp(0, 0);
    EXPECT_EQ(locus->sampleCount, before + 15);
    EXPECT_EQ(locus->selected, 1);  // selected again after the redraw
    EXPECT_EQ(undoSteps(), 1);
    machine->FormKeyPress('-');
    machine->FormKeyUp(0, 0);
    EXPECT_EQ(locus->sampleCount, before + 10);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(machine->plusMinusRun, 0);
}

TEST_F(KeysTest, PlusAndMinusChangeTheDepthOfAnIterationButNeverBelowOne) {
    ConstructionRequest r;
    r.kind = KindIteracion;
    auto* it = static_cast<IterationElement*>(createElement(&r));
    ASSERT_NE(it, nullptr);
    // Set by hand: with one source and two image sets the number of copies doubles with each level
    // of depth.
    it->depth = 2;
    it->imageSetCount = 2;
    it->sourceCount = 1;
    use(ToolSel);
    it->selected = 1;
    machine->FormKeyPress('+');
    EXPECT_EQ(it->depth, 3);
    // From depth 3 the first two presses reach 1 and the other three change nothing.
    for (int i = 0; i < 5; ++i) machine->FormKeyPress('-');
    EXPECT_EQ(it->depth, 1);
    machine->FormKeyUp(0, 0);
    // The '+' and the '-' presses came without a key-up between them, so they share one step.
    EXPECT_EQ(undoSteps(), 1);

    // A held '+' stops where the copies would no longer fit: 2^15 copies, not 2^16.
    it = static_cast<IterationElement*>(elements().back());
    // Far more presses than needed: 14 take the depth from 1 to 15, and the rest must be refused,
    // since one more level would double 32768 copies to 65536.
    for (int i = 0; i < 100; ++i) machine->FormKeyPress('+');
    EXPECT_EQ(it->depth, 15);

    // A depth taken from a number is not the keys' to change.
    it->depthFromNumber = 1;
    it->depth = 4;
    machine->FormKeyPress('-');
    EXPECT_EQ(it->depth, 4);
}

TEST_F(KeysTest, CtrlTakesTheHoverHintAway) {
    point(0, 0);
    recomputationPass();
    use(ToolSel);
    moveTo(0, 0);
    // The hint must be showing first, or the check after the key would pass without testing
    // anything.
    ASSERT_EQ(hoverActiveFlag(), 1);
    machine->FormKeyDown(KeyCtrl, ShiftStateCtrl);
    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(severalCandidates, 0);
}

// ---- Double click ----------------------------------------------------------------------------------

TEST_F(ReleaseTest, ADoubleClickClosesAPolygonOfThreeOrMorePointsAndReturnsToTheMoveTool) {
    use(ToolPoligono);
    fullClick(-100, 0);
    fullClick(100, 0);
    elements()[0]->selected = 1;
    machine->FormDblClick();  // after two points: only the deselection
    EXPECT_EQ(machine->type, ToolPoligono);
    EXPECT_EQ(elements().size(), 2u);
    EXPECT_EQ(elements()[0]->selected, 0);
    // The polygon is still being built after the early double click, with its two vertices kept,
    // so the third click below continues it.
    EXPECT_EQ(machine->stepIndex, 2);
    // Cleared by hand so that the next press counts as an ordinary click and not as the one that
    // follows a double click.
    machine->afterDoubleClick = 0;

    fullClick(0, 100);
    machine->FormDblClick();
    EXPECT_EQ(kinds(), (std::vector<std::int32_t>{KindPuntoLibre, KindPuntoLibre, KindPuntoLibre, KindPoligono}));
    EXPECT_EQ(machine->type, ToolSel);
    // The three points made by the clicks and the polygon itself share one step, so a single undo
    // removes the whole construction.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(machine->afterDoubleClick, 1);
    // The press that follows the double click starts no rubber band.
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(300), py(-200));
    EXPECT_EQ(machine->rubberBandActive, 0);
    // The flag holds for one press only; that press clears it.
    EXPECT_EQ(machine->afterDoubleClick, 0);
}

struct EditorCase {
    const char* name;
    std::int32_t kind;
    std::int32_t tool;     // the tool afterwards
    const char* button;    // pressed, or null
    int hook;              // 0 calculator, 1 parameter, 2 point by coordinates
};

class DoubleClickEditorTest : public ReleaseTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(DoubleClickEditorTest, OpensTheEditorOnTheElementInTheLiveListAfterItsCheckpoint) {
    const EditorCase& c = GetParam();
    static int hookCalled = -1;
    static elem* edited = nullptr;
    static std::int32_t stepsAtHook = -1;
    static std::string promptAtHook;
    // The statics outlive a single case, so the marks are reset before each one; otherwise a hook
    // called in an earlier case could satisfy this one.
    hookCalled = -1;
    edited = nullptr;
    const auto record = [this](int which, elem* e) {
        // The prompt and the step count are captured while the hook runs, because the test is
        // about the state the editor opens in, not the state left afterwards.
        promptAtHook = port.status;
        hookCalled = which;
        edited = e;
        stepsAtHook = currentDocument->history ? currentDocument->history->current : 0;
    };
    machine->extensions.editFunctionInCalculator = [record](CanvasStateMachine&, elem* e) { record(0, e); };
    machine->extensions.editParameter = [record](CanvasStateMachine&, elem* e) { record(1, e); };
    machine->extensions.openPointByCoordinates = [record](CanvasStateMachine&, elem* e) { record(2, e); };

    ConstructionRequest r;
    r.kind = c.kind;
    elem* e = createElement(&r);
    ASSERT_NE(e, nullptr);
    elem* p = point(300, 200);
    use(ToolSel);
    // A history not at its end: the checkpoint replaces the live list by a copy.
    recordUndoStep();
    p->x = 310;
    ASSERT_EQ(undoOneStep(), 1);
    // Makes sure the history really is in the middle, the situation in which the checkpoint swaps
    // the live list.
    ASSERT_LT(currentDocument->history->current, currentDocument->history->count);
    // The hit list is filled by hand with the element of the list that is live before the double
    // click. The checkpoint then replaces that list, so this pointer has to be exchanged for its
    // counterpart in the copy.
    hitList[0] = elements()[0];
    hitList[1] = nullptr;
    hitCount = 1;

    machine->FormDblClick();
    EXPECT_EQ(hookCalled, c.hook);
    ASSERT_NE(edited, nullptr);
    // elements() is read after the double click and so gives the new live list. An editor handed
    // the old pointer would change the stored undo state instead.
    EXPECT_EQ(edited, elements()[0]);
    EXPECT_EQ(edited->kind, c.kind);
    // The undo had brought the position back to 0, so 1 here means the checkpoint was taken before
    // the editor opened.
    EXPECT_EQ(stepsAtHook, 1);
    EXPECT_EQ(machine->type, c.tool);
    if (c.button) {
        EXPECT_TRUE(port.isButtonPressed(c.button));
    }
    if (c.kind == KindParametro) {
        EXPECT_EQ(promptAtHook, messageText(1095));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DoubleClickEditorTest,
                         ::testing::Values(EditorCase{"calculation", KindCalculo, ToolCalcular, "B_N_calcular", 0},
                                           EditorCase{"function", KindFuncion, ToolFuncion, "B_N_funcion", 0},
                                           EditorCase{"parameter", KindParametro, ToolSel, "Sel", 1},
                                           EditorCase{"plottedPoint", KindPuntoRepresentado, ToolSel, nullptr, 2}),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

TEST_F(ReleaseTest, ADoubleClickOnAPlainElementOnlyDeselects) {
    elem* a = point(0, 0);
    recomputationPass();
    use(ToolSel);
    a->selected = 1;
    moveTo(0, 0);
    // Compared with the count before the double click, so the test does not depend on how many
    // steps the setup took.
    const std::int32_t steps = undoSteps();
    machine->FormDblClick();
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(machine->type, ToolSel);
}

// ---- The candidate menu ------------------------------------------------------------------------------

TEST_F(ReleaseTest, TheChosenCandidateIsTheSegmentsNextPointAsIfItAloneWereThere) {
    elem* a = point(0, 0);
    elem* b = point(2, 1);
    recomputationPass();
    use(ToolSegmento);
    // The index the menu answers with: 1 picks the second entry, -1 stands for a dismissed menu.
    port.candidateAnswer = 1;
    click(1, 0);
    ASSERT_EQ(port.candidateMenus.size(), 1u);
    EXPECT_EQ(port.candidateMenus[0].size(), 2u);
    // Both points are unnamed and of the same kind, so their captions are equal and this check
    // says nothing about their order. That is why the chosen point is read from candidates below.
    EXPECT_EQ(port.candidateMenus[0][0], elementCaption(a));
    ASSERT_EQ(machine->candidates.size(), 2u);
    elem* chosen = machine->candidates[1];
    ASSERT_TRUE(chosen == a || chosen == b);
    EXPECT_EQ(constructionRequest->parent1, chosen);
    EXPECT_EQ(machine->pickedInputs, std::vector<elem*>{chosen});
    EXPECT_EQ(elements().size(), 2u);
    fullClick(-200, -100);
    // The two given points, a new point at (-200, -100) for the other end, and the segment.
    ASSERT_EQ(elements().size(), 4u);
    EXPECT_EQ(elements().back()->kind, KindSegmento);
    EXPECT_TRUE(elements().back()->parent1 == chosen || elements().back()->parent2 == chosen);
}

TEST_F(ReleaseTest, WithTheMoveToolTheChoiceTogglesTheCandidateAndDismissingChangesNothing) {
    // Two segments crossing at the origin: the move tool prefers neither.
    elem* a = make(KindSegmento, point(-100, -100), point(100, 100));
    elem* b = make(KindSegmento, point(-100, 100), point(100, -100));
    use(ToolSel);
    port.candidateAnswer = -1;
    click(0, 0);
    ASSERT_EQ(port.candidateMenus.size(), 1u);
    EXPECT_EQ(a->selected + b->selected, 0);
    // Dismissing must also clear the mark for several candidates, so that the next click starts
    // afresh.
    EXPECT_EQ(severalCandidates, 0);

    port.candidateAnswer = 0;
    click(0, 0);
    ASSERT_EQ(port.candidateMenus.size(), 2u);
    // The sum is 1 when exactly one segment was toggled; the next check shows that it is the one
    // chosen.
    EXPECT_EQ(a->selected + b->selected, 1);
    EXPECT_EQ(machine->candidates[0]->selected, 1);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ReleaseTest, FortyFiveCandidatesAreAllListedAndTheLastCanBeChosen) {
    // All the points coincide, so the press hits every one of them, and index 44 is the last
    // entry.
    for (int i = 0; i < 45; ++i) point(0, 0);
    recomputationPass();
    use(ToolSegmento);
    port.candidateAnswer = 44;
    click(0, 0);
    ASSERT_EQ(port.candidateMenus.size(), 1u);
    EXPECT_EQ(port.candidateMenus[0].size(), 45u);
    ASSERT_EQ(machine->candidates.size(), 45u);
    EXPECT_EQ(constructionRequest->parent1, machine->candidates[44]);
    EXPECT_EQ(elements().size(), 45u);
}

TEST_F(ReleaseTest, ACaptionIsTheTypeABlankAndTheName) {
    elem* a = point(0, 0);
    ConstructionRequest r;
    r.kind = KindNombre;
    r.parent1 = a;
    // The caption takes only the name from the label: "A =" gives "A", without the blank and the
    // equals sign.
    static_cast<nombre*>(createElement(&r))->labelText = "A =";
    EXPECT_EQ(elementCaption(a), std::string(KindTypeNameTexts[KindPuntoLibre]) + " A");
    // A point without a label still gets the blank after its type, with nothing following it.
    EXPECT_EQ(elementCaption(point(1, 1)), std::string(KindTypeNameTexts[KindPuntoLibre]) + " ");
}

}  // namespace
