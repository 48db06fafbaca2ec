// The status line: the unit labels, the step prompts the tools show as their constructions
// advance, and the macro input prompt.
#include "mainwin/canvas/status_line.h"

#include "tests/canvas/canvas_fixture.h"

namespace {

// Shares the step texts and the expected prompt format among these tests. They drive the machine
// through use, click and moveTo, then compare two things: port.status, the text last shown, and
// machine->currentPrompt, the prompt kept underneath, which a hover remark must not change.
class StatusLineTest : public CanvasTest {
public:
    // Every step text as a language file would give it: "S2000" .. "S2042".
    static void fillStepTexts() {
        // The table is indexed from StepPromptFirstId, so id 2005 is stored at 2005 -
        // StepPromptFirstId. The upper bound is inclusive because 2042 is the highest id the table
        // test below expects.
        for (std::int32_t id = 2000; id <= 2042; ++id) StepPromptTexts.set(id - StepPromptFirstId, "S" + std::to_string(id));
    }
    // The usual form of a prompt, tool text first. The distance and equation tools leave that
    // prefix out, so their tests compare with the bare step text.
    static std::string prompt(std::int32_t tool, const char* step) { return ToolPromptTexts[tool] + " - " + step; }
};

TEST_F(StatusLineTest, UnitLabelsFollowTheDocumentAndKeepThePreviousTextForUnknownValues) {
    struct Case {
        std::int32_t system;
        std::int32_t unit;
        const char* systemLabel;
        const char* unitLabel;
    };
    const Case cases[] = {
        {CoordinatesRectangular, UnitRadians, "REC", "RAD"},
        {CoordinatesPolar, UnitDegrees, "POL", "DEG"},
        {CoordinatesRectangular, UnitGrads, "REC", "GRA"},
        {7, 9, "old", "old"},
        {-1, -1, "old", "old"},
    };
    // Since "old" is passed as the previous label, a recognised value has to replace it, while 7,
    // 9 and -1 have to hand it back unchanged.
    for (const Case& c : cases) {
        doc->coordinateSystem = c.system;
        doc->angleUnit = c.unit;
        EXPECT_EQ(coordSystemLabel(*doc, "old"), c.systemLabel) << c.system;
        EXPECT_EQ(angleUnitLabel(*doc, "old"), c.unitLabel) << c.unit;
    }
}

// An expected id of 0 means the tool has no text for that step. The step alone does not decide the
// id: tool 8 at k 1 gives 2004 when c0 is 1 but 2008 when c0 is 0, and tool 32 at k 0 gives 2030,
// or 2031 with polar set.
TEST_F(StatusLineTest, StepTextIdsByToolStepAndFirstFilterCell) {
    struct Case {
        std::int32_t tool, k, c0;
        bool polar;
        std::int32_t id;
    };
    const Case cases[] = {
        {2, 0, 2, false, 2004}, {3, 1, 1, false, 2005}, {4, 3, 0, false, 2004}, {55, 0, 0, false, 2004},
        {5, 0, 2, false, 2006}, {5, 1, 1, false, 2005}, {6, 1, 0, false, 2004}, {6, 2, 0, false, 2006},
        {7, 0, 1, false, 2007}, {8, 1, 1, false, 2004}, {8, 1, 0, false, 2008}, {9, 0, 2, false, 2002},
        {17, 1, 1, false, 2003}, {10, 2, 0, false, 2004}, {10, 3, 0, false, 2005}, {11, 0, 0, false, 2006},
        {11, 1, 0, false, 2004}, {11, 2, 0, false, 2037}, {11, 3, 0, false, 0}, {18, 0, 0, false, 2000},
        {18, 1, 0, false, 2001}, {19, 1, 0, false, 2010}, {20, 1, 0, false, 2012}, {21, 1, 0, false, 2013},
        {22, 1, 0, false, 2002}, {22, 4, 0, false, 2003}, {23, 2, 0, false, 2015}, {24, 1, 0, false, 2016},
        {25, 0, 1, false, 2018}, {25, 1, 1, false, 2020}, {25, 1, 0, false, 2019}, {26, 1, 0, false, 2008},
        {28, 1, 0, false, 2040}, {28, 2, 0, false, 0}, {29, 2, 0, false, 2003}, {29, 3, 0, false, 0},
        {31, 2, 0, false, 2023}, {32, 0, 0, false, 2030}, {32, 0, 0, true, 2031}, {32, 1, 0, false, 2032},
        {32, 1, 0, true, 2033}, {32, 2, 0, true, 2029}, {41, 0, 0, false, 2029}, {34, 0, 0, false, 2024},
        {34, 1, 0, false, 2025}, {40, 0, 0, false, 2028}, {40, 2, 0, false, 2029}, {36, 0, 0, false, 2026},
        {37, 0, 0, false, 2038}, {39, 0, 0, false, 2027}, {44, 0, 0, false, 2035}, {45, 1, 0, false, 2029},
        {45, 2, 0, false, 0}, {48, 0, 0, false, 2039}, {50, 0, 0, false, 2034}, {62, 0, 0, false, 2040},
        {67, 1, 0, false, 2042}, {66, 2, 0, false, 0}, {0, 0, 0, false, 0}, {1, 0, 1, false, 0},
        {12, 0, 2, false, 0}, {47, 0, 0, false, 0}, {56, 0, 0, false, 0},
    };
    // The failure message leaves out polar, so the paired rows of tool 32 can only be told apart
    // by the expected id.
    for (const Case& c : cases)
        EXPECT_EQ(stepPromptId(c.tool, c.k, c.c0, c.polar), c.id) << "tool " << c.tool << " k " << c.k << " c0 " << c.c0;
}

TEST_F(StatusLineTest, TheLineToolAsksForAPointThenAnotherAndStartsOverAfterTheLine) {
    fillStepTexts();
    use(ToolRecta);
    EXPECT_EQ(port.status, prompt(ToolRecta, "S2004"));
    click(-100, 50);
    EXPECT_EQ(port.status, prompt(ToolRecta, "S2005"));
    EXPECT_EQ(machine->currentPrompt, port.status);  // kept, not a passing remark
    click(120, -30);
    EXPECT_EQ(elements().size(), 2u);
    // Completing the line brings the tool back to its first step without selecting it again, so
    // another line can follow at once.
    EXPECT_EQ(port.status, prompt(ToolRecta, "S2004"));
}

TEST_F(StatusLineTest, TheCircleToolAsksForTheCentreThenAPoint) {
    fillStepTexts();
    use(ToolCircunf);
    EXPECT_EQ(port.status, prompt(ToolCircunf, "S2006"));
    click(0, 0);
    EXPECT_EQ(port.status, prompt(ToolCircunf, "S2005"));
    click(80, 0);
    EXPECT_EQ(kinds().back(), KindCircunferenciaCentro);
    EXPECT_EQ(port.status, prompt(ToolCircunf, "S2006"));
    // Leaving the tool mid-way: the new tool's own first step.
    click(0, 0);
    // The circle was waiting for its second point, whose text is S2005. Seeing S2004 here shows
    // that the ray starts from its own first step and does not inherit the circle's.
    use(ToolRayo);
    EXPECT_EQ(port.status, prompt(ToolRayo, "S2004"));
}

// Depends on the step text table being empty at the start, so fillStepTexts must not be called
// here.
TEST_F(StatusLineTest, WithoutAStepTextTheToolsPromptStays) {
    // Built-in texts only: no step text exists.
    use(ToolRecta);
    EXPECT_EQ(port.status, ToolPromptTexts[ToolRecta]);
    click(-100, 50);
    EXPECT_EQ(machine->currentPrompt, ToolPromptTexts[ToolRecta]);
    // One step text given: that step shows it, and a step without text leaves it standing.
    StepPromptTexts.set(2005 - StepPromptFirstId, "next");
    moveTo(300, 200);  // away from the new point: no hover remark
    // Storing a text does not redraw the status line; the prompt has to be shown again for the
    // current step to pick it up.
    machine->showStepPrompt();
    EXPECT_EQ(port.status, prompt(ToolRecta, "next"));
    click(120, -30);
    // The second click finished the line and returned to step 0, which asks for text 2004. That
    // one is still missing, so the prompt of the previous step stays.
    EXPECT_EQ(machine->stepIndex, 0);
    EXPECT_EQ(machine->currentPrompt, prompt(ToolRecta, "next"));
}

TEST_F(StatusLineTest, DistanceAndEquationToolsShowTheStepTextAlone) {
    fillStepTexts();
    use(ToolLongDist);
    EXPECT_EQ(port.status, "S2024");
    use(ToolEcoord);
    EXPECT_EQ(port.status, "S2028");
    EXPECT_EQ(machine->currentPrompt, "S2028");
}

TEST_F(StatusLineTest, ThePointByCoordinatesToolFollowsTheDocumentsCoordinateSystem) {
    fillStepTexts();
    doc->coordinateSystem = CoordinatesPolar;
    use(ToolPuncoord);
    EXPECT_EQ(port.status, prompt(ToolPuncoord, "S2031"));
    // The tool is selected again because assigning the field shows nothing by itself; the prompt
    // is composed from the document's system at selection.
    doc->coordinateSystem = CoordinatesRectangular;
    use(ToolPuncoord);
    EXPECT_EQ(port.status, prompt(ToolPuncoord, "S2030"));
}

TEST_F(StatusLineTest, AHoverRemarkLeavesTheKeptStepPromptAlone) {
    fillStepTexts();
    use(ToolCircunf);
    // The true argument makes the text a passing remark: it is shown in brackets and is not stored
    // as currentPrompt.
    machine->setStatusPrompt("punto A", true);
    EXPECT_EQ(port.status, "[ punto A ]");
    EXPECT_EQ(machine->currentPrompt, prompt(ToolCircunf, "S2006"));
}

TEST_F(StatusLineTest, TheMacroPromptNamesTheMacroAndTheClassOfTheInput) {
    macro m;
    m.name = "M1";
    m.inputCount = 2;
    m.inputClasses = {ClassPunto, ClassCircunferencia};
    // Must be set before the tool is selected, because selection already shows the prompt for
    // input 0 and reads the macro's name and input classes.
    machine->currentMacro = &m;
    use(ToolMacroAplicar);
    EXPECT_EQ(port.status, "M1 ->" + ClassNameTexts[ClassPunto] + "?");
    showMacroInputPrompt(*machine, 1);
    EXPECT_EQ(port.status, "M1 ->" + ClassNameTexts[ClassCircunferencia] + "?");
    // An input the macro does not have changes nothing.
    showMacroInputPrompt(*machine, 2);
    // Valid indexes run from 0 to inputCount - 1, so with two inputs 2 is the first one past the
    // end.
    showMacroInputPrompt(*machine, -1);
    EXPECT_EQ(port.status, "M1 ->" + ClassNameTexts[ClassCircunferencia] + "?");
    // The macro is a local variable, so the machine must let go of it before it is destroyed at
    // the end of the test.
    machine->currentMacro = nullptr;
}

}  // namespace
