// The calculator over the real, started main window, driven by key and mouse events: building and
// evaluating expressions with their failure texts, operands from the plane, placing a calculation
// by dragging its result, and editing one, refusing operands that would make it circular.
#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

#include <string>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/calc.h"
#include "dialogs/window_helpers.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// Fixture that drives the calculator window the started main window already owns. A typical test
// chooses a tool and opens the window with openTool, fills the expression with type and
// addOperandFromCanvas, evaluates with enter, and places the outcome with dragResultOut. Results
// are then read from three shared places: the window's own fields, creationContext (operands and
// function type) and the element list of currentDocument. The order matters, because the tool must
// be chosen before the window opens and the press on the result needs an evaluation first.
class CalcTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a main window that never started.
        if (HasFatalFailure()) return;
        setScreenForWindows(QRect(0, 0, 1280, 1024));
        ASSERT_NE(calcWindow, nullptr);
        calc = calcWindow;
    }
    void TearDown() override {
        // googletest runs TearDown even after SetUp stopped early. The screen override outlives
        // the fixture object, so it is taken back here for the tests that follow.
        setScreenForWindows(std::nullopt);
        StartedWindowTest::TearDown();
    }

    // Creates an element directly, without the mouse. The second point repeats the first, and the
    // recomputation pass runs before returning, so a caller can read derived values at once, such
    // as the length of a distance between two points.
    static elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, double x = 0, double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.x = x;
        r.y = y;
        r.x2 = x;
        r.y2 = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // A calculator tool chosen from its button, as the tool buttons do it, and the window opened.
    void openTool(QToolButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        calc->openForNewElement();
        // An ASSERT inside a helper leaves the helper, not the test. The wait is there because the
        // keys and clicks that follow need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calc));
    }
    // The keys go in at the field's current caret, so text typed after a function key lands
    // between its parentheses.
    void type(const QString& text) { QTest::keyClicks(calc->Ed_expr, text); }
    void enter() { QTest::keyClick(calc->Ed_expr, Qt::Key_Return); }
    // The result pressed at canvas pixel (200, 150), dragged 50 pixels left on the canvas, released.
    void dragResultOut() {
        // One global point serves both widgets: it is canvas pixel (200, 150) and is also
        // converted to the result field's own coordinates. sendEvent delivers straight to the
        // field, so the press works even where that point lies outside the field's rectangle.
        const QPoint at = form->canvas->mapToGlobal(QPoint(200, 150));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(calc->Ed_result->mapFromGlobal(at)), QPointF(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(calc->Ed_result, &press);
        // The press has put the new element in hitList[0]. Its box is noted now, before any move,
        // as the starting point for measuring the drag. With an empty hit list pressedBox keeps
        // its former value.
        if (hitList[0]) mapWorldToScreen(hitList[0]->x2, hitList[0]->y2, pressedBox.rx(), pressedBox.ry());
        // The calculator is gone: the moves reach the canvas with the button still down.
        for (int i = 1; i <= 5; ++i) {
            // Steps of 10 pixels: x runs 190, 180, 170, 160, 150 while y stays at 150. Each move
            // names no button as its cause but lists the left one as held, which is how Qt reports
            // a drag.
            const QPoint p(200 - 10 * i, 150);
            QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(form->canvas->mapToGlobal(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form->canvas, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 150),
                            QPointF(form->canvas->mapToGlobal(QPoint(150, 150))), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(form->canvas, &release);
    }
    // A calculation made through the window: typed, operands clicked, evaluated, dragged out.
    funcion* placeCalculation(const std::vector<elem*>& operands, const QString& before, const QString& after) {
        // The operands go in one after another between the two texts with no operator added, so
        // one operand with "" before and "*2" after gives "a*2".
        openTool(form->B_N_calcular);
        type(before);
        for (elem* e : operands) EXPECT_EQ(calc->addOperandFromCanvas(e), CalcOperandResult::Inserted);
        type(after);
        enter();
        EXPECT_EQ(calc->resultReady, 1);
        dragResultOut();
        // Takes the last calculation in the list as the new one, which relies on new elements
        // being linked behind older ones. The cast is sound because the search filters by kind;
        // with no calculation at all the result is null.
        return static_cast<funcion*>(lastElement(KindCalculo));
    }
    static elem* lastElement(std::int32_t kind) {
        elem* found = nullptr;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
            if (e->kind == kind) found = e;
        return found;
    }
    // Copies the pointers in document order, so that positions can be compared. The vector owns
    // nothing and does not follow later changes to the list.
    static std::vector<elem*> elements() {
        std::vector<elem*> out;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) out.push_back(e);
        return out;
    }

    TV_calc* calc = nullptr;
    QPoint pressedBox;  // the placed value box right after the press, in canvas pixels
};

// Needs no window, as the function works on a text and a caret alone. In these rows the caret
// moves by the length of the inserted text: "sin(" at 2 ends at 6, before the added ")". Before
// another character no ")" is added, since "sqr()a" would leave the operand outside the function.
TEST(CalcText, InsertingKeepsParenthesesPaired) {
    struct Case {
        QString before;
        int caret;
        QString insert;
        QString after;
        int caretAfter;
    };
    const std::vector<Case> cases = {
        {"2*", 2, "sin(", "2*sin()", 6},     // at the end: closed, caret between
        {"2*()", 3, "cos(", "2*(cos())", 7},  // right before ")": closed
        {"2*a", 2, "sqr(", "2*sqr(a", 6},     // before another character: alone
        {"ab", 1, "+", "a+b", 2},
    };
    for (const Case& c : cases) {
        // The function moves the caret through its reference parameter, so it gets a copy and the
        // expected row stays untouched.
        int caret = c.caret;
        EXPECT_EQ(insertIntoExpressionText(c.before, caret, c.insert), c.after) << c.before.toStdString();
        EXPECT_EQ(caret, c.caretAfter) << c.before.toStdString();
    }
}

TEST_F(CalcTest, TwoTimesPiFromTheKeysAndTheKeyboard) {
    openTool(form->B_N_calcular);
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Calcular"));
    type("2");
    QTest::mouseClick(calc->keys[10], Qt::LeftButton);  // "x" inserts "*"
    type("PI");
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("2*PI"));
    enter();
    EXPECT_EQ(calc->Ed_result->text(), QStringLiteral("6.2832"));
    EXPECT_EQ(calc->resultReady, 1);
    // The field shows four decimals, but lastValue keeps the full double: rounding belongs to the
    // display.
    EXPECT_DOUBLE_EQ(calc->lastValue, 2 * 3.141592653589793);
    // Editing the text takes the result away.
    type(" ");
    EXPECT_EQ(calc->resultReady, 0);
    EXPECT_TRUE(calc->Ed_result->text().isEmpty());

    // The arc toggle: the sine key inserts "asin(" and releases it.
    QTest::mouseClick(calc->B_C, Qt::LeftButton);
    type("2*");
    QTest::mouseClick(calc->B_arc, Qt::LeftButton);
    QTest::mouseClick(calc->keys[0], Qt::LeftButton);
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("2*asin()"));
    // Two characters of "2*" plus five of "asin(" put the caret at 7, between the parentheses.
    EXPECT_EQ(calc->Ed_expr->cursorPosition(), 7);
    EXPECT_FALSE(calc->B_arc->isChecked());
}

TEST_F(CalcTest, EvaluationOutcomes) {
    elem* undefinedNumber = make(KindParametro);
    undefinedNumber->mode = ValueUndefined;
    struct Case {
        QToolButton* tool;
        QString text;
        bool undefinedOperand;
        QString result;
        std::int32_t ready;
        std::int32_t message;  // 0: none
    };
    // Blank text is ignored silently, 101 characters exceed the limit of 100, and "2*" is
    // incomplete. An undefined operand splits by tool: a calculation is still ready and shows "no
    // existente", while a parameter is refused with 1018. sqr is the square root, so 16 gives
    // 4.0000.
    const std::vector<Case> cases = {
        {form->B_N_calcular, "   ", false, "", 0, 0},
        {form->B_N_calcular, QString(101, QLatin1Char('1')), false, "", 0, 1017},
        {form->B_N_calcular, "2*", false, "", 0, 1018},
        {form->B_N_calcular, "a+1", true, "no existente", 1, 0},
        {form->B_N_parametro, "a+1", true, "", 0, 1018},
        {form->B_N_parametro, "sqr(16)", false, "4.0000", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        openTool(c.tool);
        if (c.undefinedOperand) calc->addOperandFromCanvas(undefinedNumber);
        // This replaces the letter the operand has just inserted, but the operand stays listed, so
        // the "a" in the new text still refers to it. setText also gets past the typing limit,
        // which QLineEdit's own maximum length would not allow.
        calc->Ed_expr->setText(c.text);  // longer than typing allows
        // Rows without a message are checked by count, so a message of any number would fail them.
        const std::size_t before = dialogs.messages.size();
        enter();
        EXPECT_EQ(calc->Ed_result->text(), c.result);
        EXPECT_EQ(calc->resultReady, c.ready);
        if (c.message) EXPECT_TRUE(dialogs.showed(c.message, MessageIcon::Warning));
        else EXPECT_EQ(dialogs.messages.size(), before);
        // Two rows expect 1018. Without clearing, the first one's message could satisfy the
        // second.
        dialogs.messages.clear();
    }
    // Typing stops at 100 characters.
    openTool(form->B_N_calcular);
    calc->Ed_expr->setText(QString(100, QLatin1Char('1')));
    type("2");
    EXPECT_EQ(calc->Ed_expr->text().size(), 100);
}

TEST_F(CalcTest, OperandLettersSkipRAndStopAtTwentyTwo) {
    openTool(form->B_N_calcular);
    std::vector<elem*> numbers;
    // One more than the 22 the calculator accepts, so that the last one can be refused.
    for (int i = 0; i < 23; ++i) numbers.push_back(make(KindParametro));
    // Letters a to q cover 17 operands. The next would be r, which is skipped, so the eighteenth
    // gets s and the text ends in "qs".
    for (int i = 0; i < 18; ++i) ASSERT_EQ(calc->addOperandFromCanvas(numbers[i]), CalcOperandResult::Inserted);
    EXPECT_TRUE(calc->Ed_expr->text().endsWith(QStringLiteral("qs")));
    // A listed operand inserts its letter again without a new entry.
    calc->addOperandFromCanvas(numbers[0]);
    EXPECT_TRUE(calc->Ed_expr->text().endsWith(QStringLiteral("a")));
    // Indices 18 to 21 fill the list to exactly 22; the repeated first operand above did not take
    // a place.
    for (int i = 18; i < 22; ++i) calc->addOperandFromCanvas(numbers[i]);
    EXPECT_EQ(creationContext.calcOperands.size(), 22u);
    const QString text = calc->Ed_expr->text();
    // The refusal must leave both the text and the operand list as they were, or the expression
    // would hold a letter with no operand behind it.
    EXPECT_EQ(calc->addOperandFromCanvas(numbers[22]), CalcOperandResult::LimitReached);
    EXPECT_EQ(calc->Ed_expr->text(), text);
    EXPECT_EQ(creationContext.calcOperands.size(), 22u);
}

TEST_F(CalcTest, FunctionModeShowsTheFormulaAndTheTypeMenuClears) {
    openTool(form->B_N_funcion);
    EXPECT_TRUE(calc->B_tipfun->isVisible());
    EXPECT_EQ(calc->Ed_expr->x(), 82);
    EXPECT_EQ(calc->Ed_expr->width(), 437);
    // This key inserts the variable of the current function type: x here, and w once the type is
    // changed below.
    QTest::mouseClick(calc->keys[16], Qt::LeftButton);
    type("^2");
    enter();
    EXPECT_EQ(calc->Ed_result->text(), QStringLiteral("f(x)=x^2"));
    EXPECT_EQ(calc->resultReady, 1);
    // Lists an operand first, so that the empty list checked after the menu click shows that
    // changing the type drops operands as well as text.
    calc->addOperandFromCanvas(make(KindParametro));
    calc->functionTypeMenuClick(3);  // r=f(w)
    EXPECT_EQ(creationContext.currentFunctionType, FunctionRofW);
    EXPECT_EQ(calc->B_tipfun->text(), QStringLiteral("r=f(w)"));
    EXPECT_EQ(calc->keys[16]->text(), QStringLiteral("w"));
    EXPECT_TRUE(calc->Ed_expr->text().isEmpty());
    EXPECT_TRUE(calc->Ed_result->text().isEmpty());
    EXPECT_TRUE(creationContext.calcOperands.empty());

    // A function clicked on the plane becomes a reference.
    elem* f = make(KindFuncion);
    openTool(form->B_N_calcular);
    calc->addOperandFromCanvas(f);
    // A number gets a letter, but a function is inserted under a numbered name with its
    // parentheses.
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("f1()"));
}

TEST_F(CalcTest, ACalculationFromAMeasuredDistanceIsPlacedByDraggingItsResult) {
    elem* a = make(KindPuntoLibre, nullptr, nullptr, 0, 0);
    elem* b = make(KindPuntoLibre, nullptr, nullptr, 120, 0);
    elem* d = make(KindDistanciaPuntoPunto, a, b, 60, 20);
    ASSERT_EQ(d->mode, ValueValid);
    // The measured value is read from the element instead of assuming 120, so the check does not
    // depend on how plane coordinates turn into a distance.
    const double distance = d->x;
    funcion* c = placeCalculation({d}, "", "*2");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->expressionText, "a*2");
    ASSERT_EQ(c->paramCount, 1);
    // There is one distance in the document, so the search by kind finds it in the current list.
    EXPECT_EQ(c->refs[0], lastElement(KindDistanciaPuntoPunto));
    EXPECT_DOUBLE_EQ(c->x, 2 * distance);
    // Placed centred on the press (its text is about 60 pixels wide), then dragged with the
    // pointer 50 pixels to the left.
    EXPECT_LT(pressedBox.x(), 200 - 10);
    EXPECT_GT(pressedBox.x(), 200 - 80);
    QPoint box;
    mapWorldToScreen(c->x2, c->y2, box.rx(), box.ry());
    // Exact, unlike the bounds above: the drag moves the box by the pointer's travel, wherever in
    // the box the press fell, and leaves y unchanged.
    EXPECT_EQ(box, pressedBox - QPoint(50, 0));
    EXPECT_EQ(form->type, ToolSel);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(redrawPipeline->dragging, 0);
}

TEST_F(CalcTest, ParametersAndFunctionsArePlacedWithTheirValueAndLabel) {
    openTool(form->B_N_parametro);
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Parámetro"));
    type("sqr(16)");
    enter();
    dragResultOut();
    auto* p = static_cast<ParameterElement*>(lastElement(KindParametro));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 4.0);
    // The range is set around the value, 10 to each side: 4 - 10 = -6 and 4 + 10 = 14.
    EXPECT_EQ(p->minValue, -6.0);
    EXPECT_EQ(p->maxValue, 14.0);
    EXPECT_EQ(form->type, ToolSel);

    openTool(form->B_N_funcion);
    type("x^2");
    enter();
    dragResultOut();
    auto* f = static_cast<funcion*>(lastElement(KindFuncion));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mode, FunctionYofX);
    EXPECT_EQ(f->expressionText, "x^2");
    ASSERT_NE(f->label, nullptr);
    // A function has no number to show, so its label takes the formula from the result field. The
    // link is checked in both directions, label to function and function to label.
    EXPECT_EQ(static_cast<nombre*>(f->label)->labelText, "f(x)=x^2");
    EXPECT_EQ(f->label->parent1, f);
    EXPECT_FALSE(calc->isVisible());
}

TEST_F(CalcTest, EditingReplacesTheCalculationAndItsDependentsFollow) {
    elem* n = make(KindParametro);
    static_cast<ParameterElement*>(n)->x = 5;
    recomputationPass();
    funcion* c = placeCalculation({n}, "", "*2");
    ASSERT_NE(c, nullptr);
    ConstructionRequest r;
    r.kind = KindNombre;
    r.parent1 = c;
    auto* label = static_cast<nombre*>(createElement(&r));
    label->labelText = "C=";
    // Builds the chain n, c, dep with values 5, 5*2 = 10 and 10+1 = 11, plus a label hanging from
    // c. These are the links the replacement has to carry over.
    funcion* dep = placeCalculation({c}, "", "+1");
    ASSERT_NE(dep, nullptr);
    EXPECT_DOUBLE_EQ(dep->x, 11.0);
    const std::int32_t colour = 0x123456;
    c->colour = colour;

    // Double click: the calculation tool, a checkpoint, and the window on the element.
    QTest::mouseClick(form->B_N_calcular, Qt::LeftButton);
    recordUndoStep();
    calc->openToEdit(c);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calc));
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("a*2"));

    // Itself and its dependents are refused as operands.
    EXPECT_EQ(calc->addOperandFromCanvas(c), CalcOperandResult::Circular);
    // dep already reads c, so using it inside c would make each need the other's value first.
    EXPECT_EQ(calc->addOperandFromCanvas(dep), CalcOperandResult::Circular);
    EXPECT_TRUE(dialogs.showed(1090, MessageIcon::Warning));
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("a*2"));

    calc->Ed_expr->setText(QStringLiteral("a*3"));
    enter();
    // While editing, the evaluation itself replaces the element, with no drag, and editedElement
    // then points to the replacement.
    auto* made = static_cast<funcion*>(calc->editedElement);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, c);
    const std::vector<elem*> list = elements();
    // From here on c is compared as an address and not read, since it has left the document.
    EXPECT_EQ(std::count(list.begin(), list.end(), c), 0);  // the old one is gone
    const auto at = [&list](const elem* e) { return std::find(list.begin(), list.end(), e) - list.begin(); };
    // The replacement has to stand before its dependents in the list, not at the end where a new
    // element would go.
    EXPECT_LT(at(made), at(dep));
    EXPECT_LT(at(made), at(label));
    EXPECT_EQ(dep->refs[0], made);
    EXPECT_EQ(label->parent1, made);
    EXPECT_EQ(made->label, label);
    EXPECT_EQ(made->colour, colour);
    // n is still 5, so 5*3 = 15, and dep follows with 15+1 = 16 without being edited.
    EXPECT_DOUBLE_EQ(made->x, 15.0);
    EXPECT_DOUBLE_EQ(dep->x, 16.0);

    // Edited again with an operand whose value does not exist: replaced all the same.
    n->mode = ValueUndefined;
    calc->Ed_expr->setText(QStringLiteral("a*4"));
    enter();
    EXPECT_EQ(calc->Ed_result->text(), QStringLiteral("no existente"));
    EXPECT_NE(calc->editedElement, made);
    EXPECT_EQ(dep->refs[0], calc->editedElement);
}

TEST_F(CalcTest, AStoredElementWithMoreOperandsThanLettersIsNotOpenedForEditing) {
    // createElement takes a calculation's operands and text from creationContext, so filling it
    // directly gets past the window's limit of 22. The same parameter repeated 30 times is enough,
    // as the count is what matters.
    creationContext.calcOperands.assign(30, make(KindParametro));
    creationContext.calcExpressionText = "A";
    creationContext.calcPostfixCodes = {0};
    auto* f = static_cast<funcion*>(make(KindCalculo));
    // Emptied before the window is opened, so that the last check shows the refused edit left no
    // operands behind.
    creationContext.calcOperands.clear();
    ASSERT_EQ(f->paramCount, 30);
    QTest::mouseClick(form->B_N_calcular, Qt::LeftButton);
    calc->openToEdit(f);
    EXPECT_EQ(calc->editedElement, nullptr);
    EXPECT_TRUE(dialogs.showed(1018, MessageIcon::Warning));
    EXPECT_TRUE(creationContext.calcOperands.empty());
}

TEST_F(CalcTest, DeleteEditsTheFieldWhileTheCalculatorIsActive) {
    elem* a = make(KindPuntoLibre, nullptr, nullptr, 0, 0);
    // Gives the main window's delete command a target: if the key reached that command, this point
    // would go.
    a->selected = 1;
    openTool(form->B_N_calcular);
    calc->activateWindow();
    // The shortcuts are handed over when the calculator becomes active, so reading them earlier
    // could still find the main window's.
    ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
    EXPECT_TRUE(form->M_ElimSel->shortcut().isEmpty());
    type("12");
    QTest::keyClick(calc->Ed_expr, Qt::Key_Left);
    // The caret stands between 1 and 2, so Delete removes the 2. The point surviving below shows
    // that the key went no further.
    QTest::keyClick(calc->Ed_expr, Qt::Key_Delete);
    EXPECT_EQ(calc->Ed_expr->text(), QStringLiteral("1"));
    EXPECT_EQ(elements().size(), 1u);
    // Esc closes the window: the move tool, and the main window's keys come back.
    QTest::keyClick(calc, Qt::Key_Escape);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(form->type, ToolSel);
    EXPECT_EQ(form->M_ElimSel->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(form->M_undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

}  // namespace
