// TV_calc: the calculator, a tool window over the main window that builds expressions for new
// calculations, parameters and functions, evaluates them, places them on the plane by dragging the
// result, and replaces an existing calculation or function when it was opened to edit one.
#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

#include "engine/model/clone.h"
#include "engine/expr/expr_codes.h"
#include "engine/model/elem.h"

class QMenu;
class QToolButton;
class TForm1;
class TV_calc;

// Operand i is written with letter i of `ParameterLetters` (R is left out: operand 17 is "S").
constexpr std::int32_t MaxCalcOperands = MaxParameters;
constexpr std::int32_t MaxCalcFunctions = 98;

// The expression after inserting `insert` at `caret` (characters before it): a text ending in "("
// gets its ")" when the caret is at the end or right before a ")". `caret` becomes the new caret
// position, between the two parentheses when one was added.
QString insertIntoExpressionText(const QString& expression, int& caret, const QString& insert);

// What a click on an element with a calculator tool did.
enum class CalcOperandResult : std::int32_t {
    Inserted = 0,    // listed (or found listed) and its letter or reference inserted
    LimitReached,    // a 23rd operand or a 99th function: nothing inserted
    Circular,        // the edited element itself or one of its dependents: refused with 1090
};

// The result field: presses start placing the result, moves and releases are handed on.
class CalcResultField final : public QLineEdit {
    Q_OBJECT

public:
    explicit CalcResultField(TV_calc& owner, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TV_calc& owner_;
};

class TV_calc final : public QWidget, public ElementPointerHolder {
    Q_OBJECT

public:
    explicit TV_calc(TForm1& main);
    ~TV_calc() override;

    // The openers: a calculator tool chose a new element (the tool is already selected), or a double
    // click edits `element` (a calculation or function; the tool and the checkpoint are taken).
    void openForNewElement();
    void openToEdit(elem* element);

    // A click on the plane with tools 42, 43 and 44: a function element becomes a reference Fn, any
    // other element a lettered operand.
    CalcOperandResult addOperandFromCanvas(elem* element);

    // --- Handlers, named after the form's ------------------------------------------------------
    void FormShow();
    void FormClose();
    void B_CClick();
    void BotClick(int tag);
    void insertIntoExpression(const QString& text);
    void B_tipfunClick();
    void functionTypeMenuClick(int item);
    void applyFunctionType();
    void B_exeClick();
    void showCalcMessage(int k);
    void Ed_exprChange();
    // The press on the result field at a global position: the element is made there and dragged.
    void Ed_resultMouseDown(QPoint globalPos);
    void resultDragMove(QPoint globalPos);
    void resultDragRelease(QPoint globalPos);

    void remapElementPointers(const ElementPointerRemap& remap) override;

    // --- State ----------------------------------------------------------------------------------
    elem* editedElement = nullptr;
    double lastValue = 0.0;
    std::int32_t resultReady = 0;
    std::array<QString, 17> keyTexts;

    // --- Controls -------------------------------------------------------------------------------
    QLineEdit* Ed_expr = nullptr;
    CalcResultField* Ed_result = nullptr;
    QToolButton* B_apaga = nullptr;
    QToolButton* B_C = nullptr;
    QToolButton* B_exe = nullptr;
    QToolButton* B_arc = nullptr;
    std::array<QToolButton*, 17> keys{};   // by Tag; keys[16] is B_vi
    QToolButton* B_tipfun = nullptr;
    QMenu* functionTypeMenu = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setResultCursor(bool draggable);
    void FormActivate();
    void FormDeactivate();
    // Replaces `editedElement` by a new element made from the calculator's current expression.
    void replaceEditedElement();
    QPoint canvasPixelOf(QPoint globalPos) const;

    TForm1& main_;
    int destroyedListener_ = 0;
    bool shortcutsTaken_ = false;
    bool draggingResult_ = false;
    bool closingFromTool_ = false;
};

// The calculator of the running program, made at start-up; null before and after.
extern TV_calc* calcWindow;
