// The press's dispatch before the tools (pan, candidate menu, editor, rubber band, toggle) and
// the previews that follow the pointer after the first pick.
#include "tests/canvas/canvas_fixture.h"

#include "render/previews.h"

namespace {

class PressTest : public CanvasTest {};

TEST_F(PressTest, TheMoveToolStartsARubberBandOnEmptyCanvasAndShiftKeepsTheSelection) {
    elem* a = point(100, 100);
    a->selected = 1;
    use(ToolSel);
    // The flag is set again after use(), so the press meets a selected point whatever the tool
    // change did to the selection.
    a->selected = 1;
    click(-50, -50, ShiftStateShift);
    EXPECT_EQ(machine->rubberBandActive, 1);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(a->mark, 1);
    moveTo(20, 30, ShiftStateLeft);
    EXPECT_NEAR(machine->rubberBandCorner.x, 20.0, 1e-9);
    EXPECT_NEAR(machine->rubberBandAnchor.x, -50.0, 1e-9);
    // The renderer draws the band from the corners the machine hands it.
    EXPECT_NEAR(rubberBandOverlay.start.y, -50.0, 1e-9);
    EXPECT_NEAR(rubberBandOverlay.corner.y, 30.0, 1e-9);

    // click() presses without releasing, so the band is still active and is ended by hand here.
    // The next press, without Shift, meets a selected point and must clear it.
    machine->rubberBandActive = 0;
    click(-50, -50);
    EXPECT_EQ(a->selected, 0);
}

TEST_F(PressTest, SeveralCandidatesOpenTheMenuAndTheEditorTakesACheckpointFirst) {
    static int menus = 0;
    static int editors = 0;
    static std::int32_t stepsAtEditor = -1;
    menus = editors = 0;
    machine->extensions.showCandidateMenu = [](CanvasStateMachine&, std::int32_t, std::int32_t) { ++menus; };
    machine->extensions.editElementDialog = [](CanvasStateMachine&) {
        ++editors;
        // Read inside the hook, because the step count after the press could not tell whether the
        // checkpoint came before or after the dialog.
        stepsAtEditor = currentDocument->history->current;
    };
    point(0, 0);
    point(2, 1);
    recomputationPass();
    use(ToolSegmento);
    click(1, 0);  // both points are under the pointer
    EXPECT_EQ(menus, 1);
    // Still the two points: a press that opens the menu places no third one.
    EXPECT_EQ(elements().size(), 2u);

    use(ToolSel);
    moveTo(0, 0);
    machine->FormMouseDown(CanvasRightButton, 0, px(0), py(0));
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(stepsAtEditor, 1);
    EXPECT_EQ(machine->panning, 0);
}

TEST_F(PressTest, OnlyTheLeftButtonRunsAClickStep) {
    use(ToolSegmento);
    moveTo(0, 0);
    machine->FormMouseDown(CanvasMiddleButton, 0, px(0), py(0));
    EXPECT_TRUE(elements().empty());
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(0), py(0));
    EXPECT_EQ(elements().size(), 1u);
}

class PreviewTest : public CanvasTest {};

TEST_F(PreviewTest, AfterTheFirstPointTheLineFollowsThePointerWithoutEnteringTheList) {
    use(ToolRecta);
    click(-200, 0);
    moveTo(-100, 0);
    const Colour lineColour = static_cast<Colour>(programOptions.classColour[ClassRecta]);
    // The first point (-200, 0) and the pointer at (-100, 0) give a horizontal line. It runs on
    // past the pointer, so (150, 0) has its colour and (150, 80) does not.
    EXPECT_EQ(pipeline.backBuffer.pixel(px(150), py(0)), lineColour);
    EXPECT_NE(pipeline.backBuffer.pixel(px(150), py(80)), lineColour);
    moveTo(-200, 100);  // now vertical through the first point
    EXPECT_EQ(pipeline.backBuffer.pixel(px(-200), py(250)), lineColour);
    EXPECT_NE(pipeline.backBuffer.pixel(px(150), py(0)), lineColour);
    EXPECT_EQ(elements().size(), 1u);
}

TEST_F(PreviewTest, TheSegmentPreviewEndsAtThePointer) {
    use(ToolSegmento);
    click(-200, 0);
    moveTo(0, 0);
    const Colour colour = static_cast<Colour>(programOptions.classColour[ClassSegmento]);
    // Unlike the line above, the preview stops at the pointer: (-100, 0) lies between the ends at
    // x = -200 and x = 0, while (100, 0) lies beyond them.
    EXPECT_EQ(pipeline.backBuffer.pixel(px(-100), py(0)), colour);
    EXPECT_NE(pipeline.backBuffer.pixel(px(100), py(0)), colour);
}

}  // namespace
