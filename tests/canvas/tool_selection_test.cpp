// Selecting a tool: its cursor, filter, prompt and button, the hand-over of a chosen colour, and
// the clean-up of a construction abandoned half-way.
#include "mainwin/canvas/tool_table.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

class ToolSelectionTest : public CanvasTest {};

// Tool codes index the table directly: the seventh entry of the row starting at 40 is code 46 and
// expects cursor 19. A new tool needs an entry here, since missing ones become 0 while surplus
// ones do not compile.
TEST_F(ToolSelectionTest, EveryToolSetsItsCursorAndTheStandardArrowWithoutADocument) {
    // The cursor numbers, tool by tool, from the cursor rules.
    const std::int32_t expected[ToolCodeCount] = {
        4,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 0..19
        1,  1,  1,  1,  1,  1,  20, 20, 20, 20, 20, 1,  1,  1,  1,  1,  1,  1,  1,  1,   // 20..39
        1,  1,  4,  4,  4,  1,  19, 18, 13, 14, 16, 1,  23, 24, 8,  1,  15, 15, 17, 4,   // 40..59
        7,  9,  11, 22, 6,  21, 6,  21, 6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,       // 60..78
    };
    for (std::int32_t code = 0; code < ToolCodeCount; ++code) {
        SCOPED_TRACE(code);
        use(code);
        EXPECT_EQ(port.cursorId, expected[code]);
        EXPECT_EQ(machine->type, code);
    }
    // With the counter at -1 no document is open, and the standard arrow takes the place of the
    // tool's own cursor.
    documentCounter = -1;
    use(ToolRecta);
    EXPECT_EQ(port.cursorId, CursorStandardArrow);
}

TEST_F(ToolSelectionTest, SelectingAToolLoadsItsFilterPromptAndButton) {
    use(ToolRecta);
    EXPECT_EQ(machine->stepFilter, ToolPickFilterTable[ToolRecta]);
    EXPECT_EQ(pointsToPick(machine->stepFilter), 2);
    // The filter holds how many elements of a class are still wanted, while the mask only says
    // whether the class can be picked, so a count of 2 becomes 1.
    for (std::int32_t c = 0; c < ElementClassCount; ++c)
        EXPECT_EQ(pickClassMask[static_cast<std::size_t>(c)], ToolPickFilterTable[ToolRecta][c] > 0 ? 1 : 0) << c;
    EXPECT_EQ(port.status, ToolPromptTexts[ToolRecta]);
    EXPECT_EQ(machine->currentPrompt, ToolPromptTexts[ToolRecta]);
    EXPECT_EQ(pipeline.currentTool, ToolRecta);

    // Zoom has a second button, B_visor_zoom, which must go down together with the one named in
    // the call and come up again when another tool is chosen.
    machine->selectTool(ToolZoom, "B_zoom");
    EXPECT_TRUE(port.isButtonPressed("B_zoom"));
    EXPECT_TRUE(port.isButtonPressed("B_visor_zoom"));
    use(ToolRecta);
    EXPECT_FALSE(port.isButtonPressed("B_visor_zoom"));
}

TEST_F(ToolSelectionTest, AbandoningALineAfterItsFirstFreePointLeavesNoPointAndNoExtraStep) {
    // This point exists before the tool is used, so the test can tell removing the abandoned point
    // from clearing the whole list.
    point(300, 200);
    recomputationPass();
    use(ToolRecta);
    click(-100, 50);
    ASSERT_EQ(elements().size(), 2u);
    ASSERT_EQ(undoSteps(), 1);
    use(ToolCircunf);
    EXPECT_EQ(elements().size(), 1u);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(canRedo(*currentDocument));  // the abandoned point does not come back
    EXPECT_EQ(machine->autoPointsCreated, 0);
    EXPECT_TRUE(machine->pickedInputs.empty());
    // The next construction takes a checkpoint of its own.
    click(0, 0);
    click(50, 0);
    EXPECT_EQ(elements().back()->kind, KindCircunferenciaCentro);
    EXPECT_EQ(undoSteps(), 1);
}

// The step left by the point tool is what could go wrong: if leaving the line tool undid a step
// regardless, the point at (0, -100) would vanish, leaving two elements and no steps. Only a point
// created by the abandoned construction may be taken back.
TEST_F(ToolSelectionTest, AbandoningAfterTakingAnExistingPointUndoesNothing) {
    point(-100, 50);
    point(100, 50);
    recomputationPass();
    use(ToolPunto);
    click(0, -100);
    ASSERT_EQ(undoSteps(), 1);
    use(ToolRecta);
    click(-100, 50);
    use(ToolSegmento);
    EXPECT_EQ(elements().size(), 3u);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ToolSelectionTest, OnlyTheShowHideButtonToolKeepsTheSelection) {
    elem* a = point(0, 0);
    a->selected = 1;
    use(ToolVerNoVerBot);
    EXPECT_EQ(a->selected, 1);
    use(ToolSegmento);
    EXPECT_EQ(a->selected, 0);
}

TEST_F(ToolSelectionTest, AColourChosenWithTheColourToolColoursOnlyTheNextToolsElements) {
    use(ToolColor);
    // The colour must be set while the colour tool is still active, because the hand-over happens
    // when the next tool is selected. It lasts for that one tool; the following selection drops
    // the flag and new elements use their class colour again.
    machine->chosenColour = 0x123456;
    use(ToolSegmento);
    EXPECT_EQ(machine->useChosenColour, 1);
    click(-50, 0);
    click(50, 0);
    EXPECT_EQ(elements().back()->colour, 0x123456);
    use(ToolCircunf);
    EXPECT_EQ(machine->useChosenColour, 0);
    click(0, 100);
    click(0, 150);
    EXPECT_EQ(elements().back()->colour, programOptions.classColour[ClassCircunferencia]);
}

TEST_F(ToolSelectionTest, ResetStopsTheBlinkAndClearsTheGestures) {
    use(ToolPuntoMedio);
    click(0, 0);
    EXPECT_EQ(port.running.count(MainTimer::Blink), 1u);
    EXPECT_EQ(machine->pickedInputs.size(), 1u);
    // Set by hand, since no drag or pan is under way here; the reset has to clear both along with
    // the picks.
    machine->dragging = 1;
    machine->panning = 1;
    machine->resetConstruction();
    EXPECT_EQ(port.running.count(MainTimer::Blink), 0u);
    EXPECT_TRUE(machine->pickedInputs.empty());
    EXPECT_EQ(machine->stepIndex, 0);
    // One point was already taken, so a count of 2 shows that the filter was loaded afresh.
    EXPECT_EQ(pointsToPick(machine->stepFilter), 2);
    EXPECT_EQ(constructionRequest->parent1, nullptr);
    EXPECT_EQ(machine->dragging, 0);
    EXPECT_EQ(machine->panning, 0);
}

TEST_F(ToolSelectionTest, TheHoverHintIsTemporaryAndThePromptComesBackOverEmptyCanvas) {
    point(0, 0);
    recomputationPass();
    use(ToolSegmento);
    moveTo(1, 1);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the status begins with the bracket of a passing hint.
    EXPECT_EQ(port.status.rfind("[ ", 0), 0u);
    EXPECT_EQ(machine->currentPrompt, ToolPromptTexts[ToolSegmento]);
    moveTo(200, 200);
    EXPECT_EQ(port.status, ToolPromptTexts[ToolSegmento]);
    // Ctrl held: no pick, so no hint.
    moveTo(1, 1, ShiftStateCtrl);
    EXPECT_EQ(port.status, ToolPromptTexts[ToolSegmento]);
}

}  // namespace
