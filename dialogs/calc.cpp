// The calculator window: its keys and fields, the operand lists it shares with element creation,
// evaluation with its failure texts, placing the result on the plane and replacing an edited
// calculation or function.
#include "dialogs/calc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

#include "dialogs/calc_replace.h"
#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/expr/expr_compiler.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/frame/cursors.h"
#include "mainwin/engine_hooks_impl.h"
#include "render/hit_tests.h"
#include "render/redraw.h"

// The window's state is split between its own members and the shared creationContext, which holds
// the operand and function lists, the function type and the last compiled expression. Picks on the
// plane append to those lists and insert a letter or an f-reference, so what a letter means
// depends on list order. Evaluation compiles the text, fills in the operand values and sets
// resultReady, without which a press on the result field creates nothing. Typing or pressing keys
// takes that readiness back. While an element is being edited, a successful evaluation also
// replaces it, and the window goes on with the replacement.
TV_calc* calcWindow = nullptr;

namespace {

constexpr std::int32_t ExpressionTooLongMessage = 1017;
constexpr std::int32_t InvalidExpressionMessage = 1018;
constexpr std::int32_t InvalidRedefinitionMessage = 1090;
constexpr int ClientWidth = 639;
constexpr int ClientHeight = 59;
constexpr int RowHeight = 26;

// The caption is what the key shows and the text what it inserts; they can differ, as for
// multiplication, which shows x and inserts *.
struct KeyRow {
    const char* name;
    const char* caption;
    const char* text;
};

// By Tag. The last key's caption and text follow the function type.
constexpr KeyRow KeyTable[17] = {
    {"B_sen", "sin", "sin("},  {"B_cos", "cos", "cos("}, {"B_tan", "tan", "tan("}, {"B_log", "log", "log("},
    {"B_ln", "ln", "ln("},     {"B_pot", "^", "^"},      {"B_sqr", "sqr", "sqr("}, {"B_abs", "abs", "abs("},
    {"B_mas", "+", "+"},       {"B_menos", "-", "-"},    {"B_mul", "x", "*"},      {"B_div", "/", "/"},
    {"B_p_izq", "(", "("},     {"B_p_der", ")", ")"},    {"B_pi", "pi", "pi"},     {"B_int", "int", "int("},
    {"B_vi", "x", "x"},
};
constexpr int ArcKeys = 3;  // sin, cos, tan take "a" in front while "arc" is down

// By FunctionType 1..4.
constexpr const char* FunctionTypeCaptions[5] = {"", "y=f(x)", "x=f(y)", "r=f(w)", "w=f(r)"};
// The letter is the function's argument, not its result: type 3, r=f(w), has w.
constexpr const char* VariableLetters[5] = {"", "x", "y", "w", "r"};

QString letterOf(std::int32_t index, bool lowerCase) {
    const QChar c = QLatin1Char(ParameterLetters[static_cast<std::size_t>(index)]);
    return lowerCase ? QString(c.toLower()) : QString(c);
}

// The pipeline's tool wins; the main window's own field serves only while there is no pipeline.
std::int32_t toolNow(const TForm1& main) { return redrawPipeline ? redrawPipeline->currentTool : main.type; }

void redrawWithLetters(TForm1& main) {
    // The back canvas is brought up to date before the window is painted.
    if (redrawPipeline) redrawConstruction(redrawPipeline->backCanvas.get(), nullptr);
    main.FormPaint();
}

}  // namespace

// For example "x+" with the caret at 2 and "sin(" inserted becomes "x+sin()" with the caret at 6,
// ready for the argument.
QString insertIntoExpressionText(const QString& expression, int& caret, const QString& insert) {
    const int c = std::clamp(caret, 0, static_cast<int>(expression.size()));
    QString text = insert;
    // In front of other text no parenthesis is added, since the user may want that text inside the
    // call: "sin(" before "x" gives "sin(x".
    const bool closes = text.endsWith(QLatin1Char('(')) &&
                        (c == expression.size() || expression.at(c) == QLatin1Char(')'));
    // Measured before the closing parenthesis is added, so that the caret ends up in front of it.
    const int n = static_cast<int>(text.size());
    if (closes) text += QLatin1Char(')');
    QString out = expression;
    out.insert(c, text);
    caret = c + n;
    return out;
}

// ---- The result field ------------------------------------------------------------------------

CalcResultField::CalcResultField(TV_calc& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

// The base class is not called, so a press starts no text selection. Positions are passed on in
// global coordinates because this field and the canvas have different origins.
void CalcResultField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.Ed_resultMouseDown(event->globalPosition().toPoint());
    event->accept();
}

void CalcResultField::mouseMoveEvent(QMouseEvent* event) {
    owner_.resultDragMove(event->globalPosition().toPoint());
    event->accept();
}

void CalcResultField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.resultDragRelease(event->globalPosition().toPoint());
    event->accept();
}

// ---- The window --------------------------------------------------------------------------------

TV_calc::TV_calc(TForm1& main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("V_calc"));
    setWindowTitle(QStringLiteral("Función"));
    setFixedSize(ClientWidth, ClientHeight);
    buildControls();
    // Registers the window so that remapElementPointers is called when element pointers have to be
    // exchanged; the destructor must undo it.
    addElementPointerHolder(this);
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks())
        destroyedListener_ = hooks->addListener([this](elem* e) {
            // Forgets the edited element when it is destroyed, since evaluation would otherwise
            // follow a dangling pointer.
            if (e == editedElement) editedElement = nullptr;
        });
}

TV_calc::~TV_calc() {
    // Both registrations refer to this object and must end before it does.
    removeElementPointerHolder(this);
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks()) hooks->removeListener(destroyedListener_);
    // The global is cleared only if it still points to this window.
    if (calcWindow == this) calcWindow = nullptr;
}

void TV_calc::buildControls() {
    // Each button is a child of the window, so Qt deletes it with the window.
    const auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setGeometry(x, y, w, RowHeight);
        b->setFocusPolicy(Qt::NoFocus);  // the expression keeps the caret while keys are pressed
        return b;
    };
    QFont big = font();
    big.setPixelSize(19);

    B_tipfun = button("B_tipfun", QString::fromLatin1(FunctionTypeCaptions[1]), 2, 2, 78);
    Ed_expr = new QLineEdit(this);
    Ed_expr->setObjectName(QStringLiteral("Ed_expr"));
    Ed_expr->setFont(big);
    Ed_expr->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: black; }"));
    // Not setMaxLength: it would cut a longer stored expression shown for editing; typing is held at
    // the limit by the event filter and the evaluation refuses a longer text with its message.
    Ed_expr->installEventFilter(this);
    Ed_result = new CalcResultField(*this, this);
    Ed_result->setObjectName(QStringLiteral("Ed_result"));
    Ed_result->setFont(big);
    Ed_result->setReadOnly(true);
    Ed_result->setFocusPolicy(Qt::NoFocus);
    Ed_result->setStyleSheet(QStringLiteral("QLineEdit { color: yellow; background: black; }"));
    Ed_result->setGeometry(521, 2, 116, RowHeight);

    const int y = 31;
    B_apaga = button("B_apaga", QStringLiteral("\u00d7"), 2, y, 28);
    B_C = button("B_C", QStringLiteral("C"), 31, y, 28);
    B_exe = button("B_exe", QStringLiteral("="), 60, y, 28);
    B_arc = button("B_arc", QStringLiteral("arc"), 92, y, 30);
    B_arc->setCheckable(true);
    int x = 124;
    for (int tag = 0; tag < 17; ++tag) {
        keys[static_cast<std::size_t>(tag)] = button(KeyTable[tag].name, QString::fromLatin1(KeyTable[tag].caption), x, y, 30);
        keyTexts[static_cast<std::size_t>(tag)] = QString::fromLatin1(KeyTable[tag].text);
        // The tag is captured by value, so each key keeps its own index into keyTexts after the
        // loop has ended.
        connect(keys[static_cast<std::size_t>(tag)], &QToolButton::clicked, this, [this, tag] { BotClick(tag); });
        x += 30;
    }

    functionTypeMenu = new QMenu(this);
    for (int item = 0; item < 5; ++item) {
        if (item == 2) {
            functionTypeMenu->addSeparator();
            continue;
        }
        // Item 2 is the separator, so items 0 and 1 stand for types 1 and 2, while items 3 and 4
        // equal their type.
        const int type = item < 2 ? item + 1 : item;
        QAction* a = functionTypeMenu->addAction(QString::fromLatin1(FunctionTypeCaptions[type]));
        connect(a, &QAction::triggered, this, [this, item] { functionTypeMenuClick(item); });
    }

    connect(B_apaga, &QToolButton::clicked, this, [this] { close(); });
    connect(B_C, &QToolButton::clicked, this, &TV_calc::B_CClick);
    connect(B_exe, &QToolButton::clicked, this, &TV_calc::B_exeClick);
    connect(B_tipfun, &QToolButton::clicked, this, &TV_calc::B_tipfunClick);
    connect(Ed_expr, &QLineEdit::returnPressed, this, &TV_calc::B_exeClick);
    // This signal also comes from setText, so text inserted by the keys or by picks on the plane
    // invalidates the result just as typing does.
    connect(Ed_expr, &QLineEdit::textChanged, this, &TV_calc::Ed_exprChange);
    setResultCursor(false);
}

void TV_calc::openForNewElement() {
    // Must be set before FormShow runs, which reads it to decide whether to load an expression.
    editedElement = nullptr;
    // A window already visible gets no show event, so the form is set up by a direct call.
    if (isVisible()) FormShow();
    else show();
    raise();
}

void TV_calc::openToEdit(elem* element) {
    // FormShow and the replacement cast this pointer to funcion, so an element of any other kind
    // is dropped and the window opens as for a new one.
    editedElement = element && (element->kind == KindCalculo || element->kind == KindFuncion) ? element : nullptr;
    if (isVisible()) FormShow();
    else show();
    raise();
}

void TV_calc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (redrawPipeline) redrawPipeline->calcWindowVisible = 1;
    FormShow();
}

void TV_calc::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (redrawPipeline) redrawPipeline->calcWindowVisible = 0;
    pickContext.calculatorEditsExisting = 0;
    // Hiding gives the main window its shortcuts back even when no separate activation change
    // arrives.
    FormDeactivate();
}

// Resets everything as for a new element first and loads the edited one afterwards. The order
// matters, because the reset empties the same lists that loading fills.
void TV_calc::FormShow() {
    CreationContext& ctx = creationContext;
    const bool function = toolNow(main_) == ToolFuncion;
    draggingResult_ = false;
    pickContext.calculatorEditsExisting = 0;
    keys[16]->setVisible(function);
    B_tipfun->setVisible(function);
    // Both layouts end at x = 519 (82 + 437 and 2 + 517), just before the result field at 521.
    Ed_expr->setGeometry(function ? 82 : 2, 2, function ? 437 : 517, RowHeight);
    ctx.currentFunctionType = function ? FunctionYofX : FunctionCalculation;
    if (function) applyFunctionType();
    activateWindow();
    Ed_expr->setFocus(Qt::OtherFocusReason);
    setWindowTitle(QString::fromStdString(ToolPromptTexts[toolNow(main_)]));
    placeAtBottom(*this, main_);
    // Empties lists and fields left from the last use; it has to come before the edited element is
    // loaded.
    B_CClick();

    auto* f = static_cast<funcion*>(editedElement);
    if (!f) return;
    // A stored element (a file may hold anything) with more operands than there are letters, or
    // more functions than references, cannot be written in the expression field.
    const std::int32_t functions = f->refCount - f->paramCount;
    if (f->paramCount < 0 || f->paramCount > MaxCalcOperands || functions < 0 || functions > MaxCalcFunctions ||
        f->refCount > static_cast<std::int32_t>(f->refs.size())) {
        // The window stays open, already cleared, and works on as for a new element.
        editedElement = nullptr;
        showZemaMessage(this, InvalidExpressionMessage);
        return;
    }
    ctx.currentFunctionType = f->kind == KindCalculo ? FunctionCalculation : f->mode;
    // This also clears the expression and both lists, so it must precede the two assignments.
    if (f->kind == KindFuncion) applyFunctionType();
    ctx.calcOperands.assign(f->refs.begin(), f->refs.begin() + f->paramCount);
    ctx.calcFunctions.assign(f->refs.begin() + f->paramCount, f->refs.begin() + f->refCount);
    redrawWithLetters(main_);
    {
        // The change signal is held back while the text is loaded; the result was already cleared
        // above.
        const QSignalBlocker quiet(Ed_expr);
        Ed_expr->setText(QString::fromStdString(f->expressionText));
    }
    Ed_expr->setCursorPosition(static_cast<int>(Ed_expr->text().size()));
    markEditedAndDependents(f);
    // The hover pick then passes over the element and its dependents (their marks).
    pickContext.calculatorEditsExisting = 1;
}

void TV_calc::FormClose() {
    // Selecting a tool hides this window; the move tool is what closing it means.
    main_.selectTool(ToolSel, main_.Sel);
}

void TV_calc::closeEvent(QCloseEvent* event) {
    // Without delete-on-close an accepted close only hides the window, so the object can be shown
    // again.
    event->accept();
    FormClose();
}

void TV_calc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TV_calc::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) FormActivate();
    else FormDeactivate();
}

// The main window's Del and Ctrl+Z would reach it from this tool window too; while the calculator
// is active those keys belong to the expression field.
void TV_calc::FormActivate() {
    // The flag lets activation, deactivation and hiding call these two methods repeatedly, in any
    // order, with only the first call of a kind taking effect.
    if (shortcutsTaken_) return;
    shortcutsTaken_ = true;
    if (main_.M_ElimSel) main_.M_ElimSel->setShortcut(QKeySequence());
    if (main_.M_undo) main_.M_undo->setShortcut(QKeySequence());
}

void TV_calc::FormDeactivate() {
    if (!shortcutsTaken_) return;
    shortcutsTaken_ = false;
    // The keys are set from constants, not from saved values, so a change of these shortcuts in
    // the main window has to be repeated here.
    if (main_.M_ElimSel) main_.M_ElimSel->setShortcut(QKeySequence(Qt::Key_Delete));
    if (main_.M_undo) main_.M_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
}

bool TV_calc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_expr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Control and Alt combinations are let through, as are keys without printable text such as
        // the arrows and Backspace.
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // With text selected, a typed character replaces it and does not lengthen the expression,
        // so it is allowed at the limit.
        if (printable && !Ed_expr->hasSelectedText() && Ed_expr->text().size() >= MaxExpressionLength) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The cursor tells the user whether the result can be dragged out, so it is changed together with
// resultReady.
void TV_calc::setResultCursor(bool draggable) {
    Ed_result->setCursor(draggable ? programCursor(CursorSelArr) : QCursor(Qt::ForbiddenCursor));
}

void TV_calc::Ed_exprChange() {
    resultReady = 0;
    setResultCursor(false);
    Ed_result->clear();
}

// The lists are emptied along with the text because letters are positions in them: a leftover
// operand would take the first letter of the next expression.
void TV_calc::B_CClick() {
    creationContext.calcOperands.clear();
    creationContext.calcFunctions.clear();
    resultReady = 0;
    setResultCursor(false);
    Ed_expr->setFocus(Qt::OtherFocusReason);
    // Clearing an empty field sends no change signal, which is why the result is also reset
    // explicitly here.
    Ed_expr->clear();
    Ed_result->clear();
    // The lists have changed, so the plane is drawn again.
    redrawWithLetters(main_);
}

void TV_calc::BotClick(int tag) {
    if (tag < 0 || tag >= 17) return;
    QString text = keyTexts[static_cast<std::size_t>(tag)];
    if (tag < ArcKeys && B_arc->isChecked()) {
        // "arc" works for one key: with it down, "sin(" goes in as "asin(" and the button is
        // released. Keys beyond the first three leave it down.
        B_arc->setChecked(false);
        text.prepend(QLatin1Char('a'));
    }
    insertIntoExpression(text);
}

void TV_calc::insertIntoExpression(const QString& text) {
    int caret = Ed_expr->cursorPosition();
    Ed_expr->setText(insertIntoExpressionText(Ed_expr->text(), caret, text));
    // setText moves the caret to the end, so the position worked out for the insertion has to be
    // set after it.
    Ed_expr->setCursorPosition(caret);
    Ed_expr->setFocus(Qt::OtherFocusReason);
}

CalcOperandResult TV_calc::addOperandFromCanvas(elem* element) {
    if (!element) return CalcOperandResult::LimitReached;
    // An expression that used the edited element, or anything built on it, would depend on its own
    // result.
    if (isEditedOrDependent(element, editedElement)) {
        showZemaMessage(this, InvalidRedefinitionMessage);
        return CalcOperandResult::Circular;
    }
    CreationContext& ctx = creationContext;
    const bool function = element->kind == KindFuncion;
    ElementPtrList& list = function ? ctx.calcFunctions : ctx.calcOperands;
    const std::int32_t limit = function ? MaxCalcFunctions : MaxCalcOperands;
    // An element picked again keeps its place and letter, so it uses up no further room and is
    // accepted even when the list is full.
    std::int32_t index = indexInList(element, list);
    if (index < 0) {
        if (listLength(list) >= limit) {
            QApplication::beep();
            return CalcOperandResult::LimitReached;
        }
        list.push_back(element);
        index = listLength(list) - 1;
    }
    // References count from 1, so the first function goes in as "f1(" and gets its closing
    // parenthesis from insertIntoExpression. Operands take the lower-case letter at their index.
    insertIntoExpression(function ? QStringLiteral("f%1(").arg(index + 1) : letterOf(index, true));
    // The pick happened in the main window; activating this one lets the user go on typing.
    activateWindow();
    raise();
    redrawWithLetters(main_);
    return CalcOperandResult::Inserted;
}

void TV_calc::B_tipfunClick() {
    functionTypeMenu->popup(mapToGlobal(B_tipfun->geometry().topLeft()));
}

void TV_calc::functionTypeMenuClick(int item) {
    // Indexed by menu position, with the separator at 2 as a gap that the check below refuses.
    static constexpr std::int32_t TypeOfItem[5] = {FunctionYofX, FunctionXofY, 0, FunctionRofW, FunctionWofR};
    if (item < 0 || item >= 5 || item == 2) return;
    creationContext.currentFunctionType = TypeOfItem[item];
    applyFunctionType();
}

void TV_calc::applyFunctionType() {
    // Keeps a stored type outside 1 to 4 from indexing past the tables; the context value itself
    // is left as it is.
    const std::int32_t type = std::clamp(creationContext.currentFunctionType, 1, 4);
    B_tipfun->setText(QString::fromLatin1(FunctionTypeCaptions[type]));
    keys[16]->setText(QString::fromLatin1(VariableLetters[type]));
    keyTexts[16] = QString::fromLatin1(VariableLetters[type]);
    // The old text may use the previous variable letter, so the expression starts again empty.
    B_CClick();
}

void TV_calc::showCalcMessage(int k) {
    switch (k) {
    case 0:
        Ed_result->clear();
        showZemaMessage(this, InvalidExpressionMessage);
        break;
    // A value that does not exist is reported inside the result field, without a message box, so
    // this case skips the refocusing below.
    case 1: Ed_result->setText(QString::fromStdString(messageText(NotExistingMessageId))); return;
    case 2: showZemaMessage(this, ExpressionTooLongMessage); break;
    default: return;
    }
    // The message box took the activation, so the window and its field ask for it again.
    activateWindow();
    Ed_expr->setFocus(Qt::OtherFocusReason);
}

// Compiles first and then either shows a function's formula or computes a calculation's value.
// Each outcome sets resultReady and the cursor together, and the context is updated only after the
// text has compiled.
void TV_calc::B_exeClick() {
    CreationContext& ctx = creationContext;
    const QString trimmed = Ed_expr->text().trimmed();
    // Changing the text sends the change signal, which clears any earlier result before the new
    // one is worked out.
    if (trimmed != Ed_expr->text()) Ed_expr->setText(trimmed);
    if (trimmed.size() > MaxExpressionLength) {
        showCalcMessage(2);
        return;
    }
    if (trimmed.isEmpty()) {
        Ed_result->clear();
        return;
    }
    const std::int32_t p = listLength(ctx.calcOperands);
    const std::int32_t f = listLength(ctx.calcFunctions);
    // Only as many letters as there are listed operands are passed on: with two operands, the
    // first two.
    const std::string letters = std::string(ParameterLetters.substr(0, static_cast<std::size_t>(p)));
    CompiledExpression compiled;
    if (!compileExpressionText(trimmed.toStdString(), letters, f, ctx.currentFunctionType, compiled)) {
        showCalcMessage(0);
        resultReady = 0;
        setResultCursor(false);
        return;
    }
    ctx.calcExpressionText = trimmed.toStdString();
    ctx.calcPostfixCodes = compiled.postfixCodes;
    const std::int32_t tool = toolNow(main_);
    if (ctx.currentFunctionType != FunctionCalculation) {
        resultReady = 1;
        setResultCursor(true);
        const std::int32_t type = std::clamp(ctx.currentFunctionType, 1, 4);
        // A function is not evaluated, as its variable has no value yet; the field shows the
        // formula, for example f(x)=x+1.
        Ed_result->setText(QStringLiteral("f(%1)=").arg(QLatin1String(VariableLetters[type])) + trimmed);
    } else {
        std::vector<double>& table = compiled.valueTable;
        bool allowed = true;
        for (std::int32_t i = 0; i < p; ++i) {
            const elem* operand = ctx.calcOperands[static_cast<std::size_t>(i)];
            // Slot 0 of the table is for the result, so operand i goes to slot i + 1: operands 3
            // and 4 land in slots 1 and 2. One undefined operand is enough to rule out the
            // evaluation.
            if (!operand || operand->mode == ValueUndefined) allowed = false;
            else if (static_cast<std::size_t>(i + 1) < table.size()) table[static_cast<std::size_t>(i + 1)] = operand->x;
        }
        // The operands' slots are never read through the references: their values are in the table.
        std::vector<elem*> refs(static_cast<std::size_t>(p), nullptr);
        // The functions follow p places for the operands, the same order in which a stored element
        // keeps its references.
        refs.insert(refs.end(), ctx.calcFunctions.begin(), ctx.calcFunctions.end());
        // The 0.0 fills the place of the variable, which a plain calculation does not have.
        if (allowed && evaluatePostfix(compiled.postfixCodes, table, 0.0, p, refs)) {
            resultReady = 1;
            setResultCursor(true);
            // The number itself is kept for placing the element; the field gets only its formatted
            // text.
            lastValue = table[0];
            ctx.calcResult = lastValue;
            Ed_result->setText(QString::fromStdString(formatFixedValue(4, lastValue)));
        } else if (tool == ToolCalcular) {
            // The calculation may still be placed: it shows that its value does not exist.
            resultReady = 1;
            setResultCursor(true);
            showCalcMessage(1);
        } else {
            // With the other tools an expression without a value cannot be placed and is reported
            // as invalid.
            resultReady = 0;
            setResultCursor(false);
            showCalcMessage(0);
        }
    }
    // Parameters are edited in their own window: only calculations and functions get here.
    if (editedElement) replaceEditedElement();
}

void TV_calc::replaceEditedElement() {
    funcion* made = replaceFunctionElement(static_cast<funcion*>(editedElement));
    // When no replacement was made, the old element stays the one being edited.
    if (!made) return;
    // From here on the window must hold the replacement, so that evaluating again replaces the new
    // element and not the old one.
    editedElement = made;
    pickContext.calculatorEditsExisting = 1;
    main_.recomputeAndRepaint(0);
}

QPoint TV_calc::canvasPixelOf(QPoint globalPos) const {
    // Without a canvas the position is passed through unchanged.
    return main_.canvas ? main_.canvas->mapFromGlobal(globalPos) : globalPos;
}

// Creates the element, places it under the pointer and then plays a press to the main window, so
// that one mouse gesture both makes and drags it.
void TV_calc::Ed_resultMouseDown(QPoint globalPos) {
    if (resultReady != 1 || !currentDocument || !constructionRequest) return;
    CreationContext& ctx = creationContext;
    const std::int32_t tool = toolNow(main_);
    // Recorded before anything is created, so that undoing removes the new element.
    recordUndoStep();
    std::string text = (tool == ToolFuncion ? Ed_expr->text() : Ed_result->text()).toStdString();
    const QPoint pixel = canvasPixelOf(globalPos);
    const Point w = mapScreenToWorld(pixel.x(), pixel.y());
    // Any tool other than the parameter and function tools makes a calculation.
    std::int32_t kind = KindCalculo;
    switch (tool) {
    case ToolParametro: kind = KindParametro; break;
    case ToolFuncion: kind = KindFuncion; break;
    default: break;
    }
    // Any typed change would have reset resultReady, so this is still the expression that was
    // evaluated.
    ctx.calcExpressionText = Ed_expr->text().trimmed().toStdString();
    ctx.calcResult = lastValue;
    *constructionRequest = ConstructionRequest{};
    // The request has just been reset, so no parents or values from an earlier construction reach
    // this one.
    constructionRequest->kind = kind;
    elem* made = createElement(constructionRequest);
    if (!made) return;
    if (kind == KindFuncion) {
        auto* f = static_cast<funcion*>(made);
        // The same request is used again for the label, now with the new function as its parent.
        constructionRequest->kind = KindNombre;
        constructionRequest->parent1 = f;
        if (auto* label = static_cast<nombre*>(createElement(constructionRequest))) {
            label->labelText = "f(" + functionVariableName(f) + ")=" + expressionDisplayText(f);
            // The label is what appears on the plane, so its text is the one measured for centring
            // below.
            text = label->labelText;
        }
    }
    if (redrawPipeline && redrawPipeline->backCanvas) {
        Canvas& canvas = *redrawPipeline->backCanvas;
        // The font must be set before measuring, as width and height are those of the canvas's
        // current font.
        canvas.setFont(elementCanvasFont(&programOptions.numbersFont));
        // Half the text width to the left centres it on the pointer: a width of 80 moves it by 40.
        made->x2 = w.x - canvas.textWidth(text) / 2;
        // Subtracting a negative height moves the position the other way: a height of -16 adds 8.
        made->y2 = w.y - canvas.fontHeight() / 2;  // the canvas gives the font height negative
    } else {
        made->x2 = w.x;
        made->y2 = w.y;
    }
    main_.recomputeAndRepaint(0);
    // The tool was read into a local at the start, since this call changes the current one.
    main_.selectTool(ToolSel, main_.Sel);
    // The move tool takes the new element under the pointer and drags it from here on; moves and
    // the release reach the canvas, or this field while it still holds the pointer.
    draggingResult_ = true;
    main_.FormMouseMove(0, pixel.x(), pixel.y());  // the hover pick finds the new element
    main_.FormMouseDown(MouseLeft, LeftButtonBit, pixel.x(), pixel.y());
}

void TV_calc::resultDragMove(QPoint globalPos) {
    // Moves over the field without a placement under way are ignored.
    if (!draggingResult_) return;
    const QPoint pixel = canvasPixelOf(globalPos);
    main_.FormMouseMove(LeftButtonBit, pixel.x(), pixel.y());
}

void TV_calc::resultDragRelease(QPoint globalPos) {
    if (!draggingResult_) return;
    // Cleared before the release is handed on, so the drag is already over for anything the main
    // window does in response.
    draggingResult_ = false;
    const QPoint pixel = canvasPixelOf(globalPos);
    main_.FormMouseUp(MouseLeft, 0, pixel.x(), pixel.y());
}

void TV_calc::remapElementPointers(const ElementPointerRemap& remap) {
    if (editedElement) remap.remap(editedElement);
    CreationContext& ctx = creationContext;
    // A letter stands for a position: an operand without counterpart empties both lists rather than
    // shifting the others' letters.
    remap.remap(ctx.calcOperands);
    remap.remap(ctx.calcFunctions);
    // A null entry marks an element that found no counterpart.
    const auto missing = [](const ElementPtrList& l) { return std::find(l.begin(), l.end(), nullptr) != l.end(); };
    if (missing(ctx.calcOperands) || missing(ctx.calcFunctions)) {
        ctx.calcOperands.clear();
        ctx.calcFunctions.clear();
    }
}

bool TV_calc::event(QEvent* event) {
    // Dialog keys are looked at first; an event claimed there goes no further.
    if (claimDialogKeys(event)) return true;
    return QWidget::event(event);
}
