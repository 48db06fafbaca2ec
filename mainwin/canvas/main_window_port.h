// What the canvas state machine needs from the main window: cursor, status line, repaint, message
// boxes, modal dialogs, timers, speed-button states and a few window sizes. The Qt window implements
// it by forwarding to its widgets; tests implement it with a recording fake and fire timers by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct elem;

// The custom cursors by number, as they are loaded at start-up; 0 is the platform's standard arrow.
enum CanvasCursor : std::int32_t {
    CursorStandardArrow = 0,
    CursorCON = 1,        // construction tools
    CursorARRCON = 2,     // dragging
    CursorARR = 3,        // panning
    CursorSELEC = 4,
    CursorINTERR = 5,     // several elements under the pointer
    CursorCOLFOR = 6,
    CursorVERNOVER = 7,
    CursorTXT = 8,
    CursorEDIT = 9,
    CursorSELARR = 10,    // over a draggable element
    CursorELIM = 11,
    CursorMANOI = 12,     // over a traced curve
    CursorANIM = 13,
    CursorZOOM = 14,
    CursorBOTON = 15,
    CursorTABLA = 16,
    CursorBITMAP = 17,
    CursorTRAZA = 18,
    CursorREDEF = 19,
    CursorCOMPROB = 20,
    CursorRELLENO = 21,
    CursorFUENTE = 22,
    CursorMACINI = 23,
    CursorMACFIN = 24,
};
constexpr std::int32_t CanvasCursorCount = 25;
static_assert(CursorMACFIN + 1 == CanvasCursorCount);

// The main window's timers that the canvas starts, stops or asks about.
enum class MainTimer : std::int32_t {
    Blink = 0,            // 180 ms, repeating: the picked inputs blink
    MovementRelease = 1,  // 150 ms, one shot: a pressed movement button comes up again
};

// Named apart from the dialogs' icon enumeration (other values), so that both headers can meet.
enum class PortMessageIcon : std::int32_t { Information = 0, Warning = 1, Error = 2 };

// Mouse buttons as the canvas handlers receive them.
enum CanvasMouseButton : std::int32_t { CanvasLeftButton = 0, CanvasRightButton = 1, CanvasMiddleButton = 2 };

// The candidate menu starts a new column after this many entries.
constexpr std::int32_t CandidateMenuColumnLength = 20;

// Shift-state bits of the canvas handlers.
constexpr std::int32_t ShiftStateShift = 1;
constexpr std::int32_t ShiftStateAlt = 2;
constexpr std::int32_t ShiftStateCtrl = 4;
constexpr std::int32_t ShiftStateLeft = 8;

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // The canvas's cursor (and the window's), by CanvasCursor number.
    virtual void setCursor(std::int32_t cursor) = 0;
    virtual std::int32_t cursor() const = 0;
    // The busy cursor over everything while a long operation runs.
    virtual void setWaitCursor(bool on) = 0;

    // Panel 2 of the status bar: the prompt.
    virtual void setStatusText(const std::string& text) = 0;
    virtual std::string statusText() const = 0;

    // Copies the back buffer to the screen.
    virtual void repaint() = 0;
    virtual void showMessage(std::int32_t messageId, PortMessageIcon icon) = 0;

    virtual void startTimer(MainTimer timer) = 0;
    virtual void stopTimer(MainTimer timer) = 0;
    virtual bool isTimerRunning(MainTimer timer) const = 0;

    // Speed buttons by control name. Pressing one releases the other buttons of its radio group;
    // releasing the group of a member releases every button of that group.
    virtual void pressButton(std::string_view name) = 0;
    virtual void releaseButton(std::string_view name) = 0;
    virtual bool isButtonPressed(std::string_view name) const = 0;
    virtual void releaseButtonGroupOf(std::string_view member) = 0;

    virtual void hideCalculatorWindow() = 0;
    // Also suspends the animation thread.
    virtual void hideAnimationWindow() = 0;
    // The keyboard goes to the window itself (no control active).
    virtual void focusCanvas() = 0;
    virtual void captureMouse(bool on) = 0;

    // Sizes in pixels: the main window's width, its client height and the screen.
    virtual std::int32_t windowWidth() const = 0;
    virtual std::int32_t clientHeight() const = 0;
    virtual std::int32_t screenWidth() const = 0;
    virtual std::int32_t screenHeight() const = 0;
    // Where the hover hint may go (client size and the bars covering it).
    virtual std::int32_t clientWidth() const = 0;
    virtual std::int32_t verticalScrollBarWidth() const = 0;
    virtual std::int32_t horizontalScrollBarHeight() const = 0;
    virtual std::int32_t statusBarHeight() const = 0;
    virtual bool isActiveWindow() const = 0;

    // Pops up a menu of `captions` at canvas pixel (x, y), in columns of CandidateMenuColumnLength,
    // and waits for the choice: the chosen index, or -1 when the menu was dismissed.
    virtual std::int32_t chooseCandidate(const std::vector<std::string>& captions, std::int32_t x, std::int32_t y) = 0;

    // --- The windows the tools open. Modal ones return 1 (OK) or 2 (Cancel); a window that does
    // not exist yet tells the user so and answers as cancelled. -----------------------------------
    // The element editor on `e` (the undo checkpoint is taken).
    virtual std::int32_t openElementEditor(elem* e) = 0;
    // The text editor for a new text at canvas pixel (x, y). Closed with OK, it calls `accepted`
    // with its lines while it still exists (a new text reads it then).
    virtual std::int32_t openTextEditor(std::int32_t x, std::int32_t y,
                                        const std::function<void(const std::vector<std::string>& lines)>& accepted) = 0;
    // The point-by-coordinates window for a plotted point, or for new points with null.
    virtual std::int32_t openPointByCoordinates(elem* plottedPoint) = 0;
    virtual std::int32_t openParameterEditor(elem* parameter) = 0;
    // The calculator, on a calculation or function to replace, or (null) on a new expression.
    virtual void showCalculator(elem* edited) = 0;
    // An element clicked with a calculator tool: the calculator lists it as an operand (or a
    // function reference) and inserts its letter, or refuses it.
    virtual void addCalculatorOperand(elem* element) = 0;
    virtual void showAnimationWindow() = 0;
    // The animation tool toggled e in the document's table: the animation window follows.
    virtual void animationEntryToggled(elem* e) = 0;
    virtual std::int32_t openMacroManager() = 0;
    virtual std::int32_t openIterationWindow() = 0;
    // The number of iterations.
    virtual std::int32_t openIterationCountWindow() = 0;
    // On OK, `mode` holds the parametric colour mode chosen.
    virtual std::int32_t openParametricColourWindow(std::int32_t& mode) = 0;
    // The bitmap file dialog: 1 with `bytes` holding a complete BMP file, 0 when cancelled, -1 when
    // the chosen file is not a readable bitmap.
    virtual std::int32_t loadBitmapFile(std::vector<std::uint8_t>& bytes) = 0;
};
