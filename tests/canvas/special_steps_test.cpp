// The special tools' steps on the state machine with the recording window: the limits of the
// traced elements and of the calculator's operands, a macro applied to clicked inputs in one undo
// step, unbinding a point, and the plot-points tool's window.
#include <numbers>
#include <string>

#include "canvas_fixture.h"
#include "engine/constructions/iteration.h"
#include "engine/constructions/macros.h"
#include "mainwin/canvas/special_tool_steps.h"

namespace {

class SpecialSteps : public CanvasTest {};

TEST_F(SpecialSteps, TheHundredAndFirstTraceIsRefusedAndATracedElementComesOff) {
    std::vector<elem*> points;
    for (int i = 0; i < 101; ++i) points.push_back(point(-380.0 + 7.0 * i, 100.0 + (i % 2) * 20.0));
    recomputationPass();
    selectTraceTool(*machine, "B_traza");
    EXPECT_EQ(undoSteps(), 1);
    for (elem* p : points) click(p->x, p->y);
    EXPECT_EQ(currentDocument->tracedElements.size(), 100u);
    EXPECT_EQ(std::count(currentDocument->tracedElements.begin(), currentDocument->tracedElements.end(), points[100]), 0);
    click(points[0]->x, points[0]->y);
    EXPECT_EQ(currentDocument->tracedElements.size(), 99u);
    EXPECT_EQ(machine->pickedInputs.size(), 99u);  // the traced elements blink
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(SpecialSteps, EveryNumberClickedWithTheCalculatorToolGoesToTheCalculator) {
    std::vector<elem*> numbers;
    for (int i = 0; i < 23; ++i) {
        elem* a = point(-390.0 + 30.0 * i, -250.0);
        elem* b = point(-390.0 + 30.0 * i, -280.0);
        elem* d = make(KindDistanciaPuntoPunto, a, b);
        d->aux = BoxFree;
        d->x2 = -395.0 + 33.0 * i;
        d->y2 = 250.0 - (i % 3) * 40.0;
        numbers.push_back(d);
    }
    recomputationPass();
    selectCalculatorTool(*machine, ToolCalcular, "B_N_calcular");
    EXPECT_EQ(port.windows, (std::vector<std::string>{"calculator"}));
    // The value boxes are picked under the pointer; the calculator decides on letters and limits.
    for (elem* d : numbers) click(d->x2 + 3, d->y2 - 3);
    EXPECT_EQ(port.calculatorOperands, numbers);
    port.calculatorOperands.clear();
    click(numbers[17]->x2 + 3, numbers[17]->y2 - 3);
    EXPECT_EQ(port.calculatorOperands, std::vector<elem*>{numbers[17]});
    creationContext.calcOperands.clear();
}

TEST_F(SpecialSteps, AMacroTakesItsInputsFromClicksInOneUndoStep) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    elem* m = make(KindPuntoMedio, a, b);
    ASSERT_NE(defineMacro("M1", {a, b}, {m}, 2), nullptr);
    machine->currentMacro = &currentDocument->macros.front();
    machine->type = ToolMacroAplicar;
    machine->resetConstruction();
    const std::size_t before = elements().size();
    click(-200, 200);  // empty canvas: the first input is a new free point
    click(0, 200);
    ASSERT_EQ(elements().size(), before + 3);
    const elem* made = elements().back();
    EXPECT_EQ(made->kind, KindPuntoMedio);
    EXPECT_NEAR(made->x, -100.0, 1e-9);
    EXPECT_NEAR(made->y, 200.0, 1e-9);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(parentsInLiveList());
}

TEST_F(SpecialSteps, UnbindingMakesThePointFreeWhereTheCanvasWasClicked) {
    elem* c = point(0, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, c, point(100, 0));
    ConstructionRequest r;
    r.kind = KindPuntoEnElemento;
    r.parent1 = circle;
    r.y2 = std::numbers::pi / 2;  // at the top of the circle, apart from its radius point
    createElement(&r);
    recomputationPass();
    elem* q = elements().back();
    use(ToolRedefPun);
    click(q->x, q->y);
    click(-250, 150);
    q = elements().back();
    EXPECT_EQ(q->kind, KindPuntoLibre);
    EXPECT_EQ(q->parent1, nullptr);
    EXPECT_NEAR(q->x, -250.0, 1e-9);
    EXPECT_NEAR(q->y, 150.0, 1e-9);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(SpecialSteps, PlotPointsOpensItsWindowAtOnceUnlessSeveralAxesAreThere) {
    make(KindEjesCoordenadas, point(0, 0));
    selectPlotPointsTool(*machine, "B_hejes_1");
    EXPECT_EQ(port.windows, (std::vector<std::string>{"pointByCoordinates"}));
    EXPECT_EQ(machine->type, ToolSel);
    EXPECT_EQ(port.status, ToolPromptTexts[ToolSel]);

    make(KindEjesCoordenadas, point(-200, -100));
    port.windows.clear();
    selectPlotPointsTool(*machine, "B_hejes_1");
    EXPECT_TRUE(port.windows.empty());
    EXPECT_EQ(machine->type, ToolRepPun);
    click(-120, -100);  // on the second axes' x axis
    EXPECT_EQ(port.windows, (std::vector<std::string>{"pointByCoordinates"}));
    EXPECT_EQ(machine->type, ToolSel);
}

TEST_F(SpecialSteps, AChecksClicksTakeOneUndoStepAndEndDraggingItsText) {
    elem* s1 = make(KindSegmento, point(-200, 0), point(-100, 0));
    elem* s2 = make(KindSegmento, point(-200, 100), point(-100, 100));
    (void)s1;
    (void)s2;
    use(ToolCompPar);
    click(-150, 0);
    EXPECT_EQ(port.running.count(MainTimer::Blink), 1u);
    click(-150, 100);
    EXPECT_EQ(elements().back()->kind, KindComprobadorParalelismo);
    EXPECT_EQ(machine->type, ToolSel);
    EXPECT_EQ(machine->dragging, 1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(SpecialSteps, TheLengthToolsPromptFollowsItsStep) {
    StepPromptTexts.set(2024 - StepPromptFirstId, "S2024");
    StepPromptTexts.set(2025 - StepPromptFirstId, "S2025");
    point(50, 50);
    use(ToolLongDist);
    EXPECT_EQ(port.status, "S2024");
    click(50, 50);
    EXPECT_EQ(port.status, "S2025");  // a point: the second point or the line comes next
}

TEST_F(SpecialSteps, AFinalElementMustDependOnTheInitialOnes) {
    elem* a = point(-100, 0);
    point(100, 0);
    use(ToolMacroFinales);
    click(-100, 0);
    EXPECT_EQ(port.messages, (std::vector<std::int32_t>{1009}));
    EXPECT_TRUE(machine->pickedInputs.empty());
    a = elements().front();
    a->mark = 1;
    click(-100, 0);
    EXPECT_EQ(machine->pickedInputs, (ElementPtrList{a}));
    EXPECT_EQ(a->selected, 1);
}

TEST_F(SpecialSteps, TheIterationToolPicksTheCountElementOrAsksForTheNumber) {
    elem* a = point(-100, 0);
    elem* b = point(100, 0);
    elem* d = make(KindDistanciaPuntoPunto, a, b);
    d->aux = BoxFree;
    d->x2 = 200;
    d->y2 = -200;
    recomputationPass();
    use(ToolIteracion);
    // As the iteration window leaves it while it waits for the number.
    iterationCountPicking = 1;
    machine->stepFilter[ClassNumero] = 1;
    machine->updatePickMask();
    click(203, -203);
    EXPECT_EQ(creationContext.iterationCountElement, d);
    EXPECT_EQ(port.windows, (std::vector<std::string>{"iteration"}));
    port.windows.clear();
    click(-300, 250);  // empty canvas: the number of iterations is typed
    EXPECT_EQ(port.windows, (std::vector<std::string>{"iterationCount", "iteration"}));
    clearIterationTable();
}

}  // namespace
