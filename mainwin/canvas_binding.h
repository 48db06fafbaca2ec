// The canvas state machine bound to the main window: its widgets and timers behind the machine's
// window port, its canvas input and keys handed to the machine. Kept apart from PRINCIP.h, which
// needs none of the machine's headers.
#pragma once

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
struct elem;
class CanvasStateMachine;

// The parts of the main window the machine works on, and three of its operations.
struct CanvasWindowParts {
    QWidget* window = nullptr;        // where the speed buttons are found by name
    QWidget* clientArea = nullptr;
    QWidget* canvas = nullptr;        // takes the cursor and the keyboard
    QLabel* promptPanel = nullptr;    // status panel 2
    QStatusBar* statusBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    QScrollBar* horizontalBar = nullptr;
    QTimer* blinkTimer = nullptr;
    QTimer* movementReleaseTimer = nullptr;
    std::function<void()> repaint;
    // Message `id` in a box; severity 0 information, 1 warning, 2 error.
    std::function<void(std::int32_t id, std::int32_t severity)> showMessage;
    // Shows a speed button pressed, releasing the others of its radio group.
    std::function<void(QToolButton*)> pressSpeedButton;
    std::function<QSize()> screenSize;
    // The bitmap tool's file: 1 with the file's bytes, 0 cancelled, -1 not a readable bitmap.
    std::function<std::int32_t(std::vector<std::uint8_t>& bytes)> loadBitmapFile;
};

class CanvasBinding {
public:
    explicit CanvasBinding(const CanvasWindowParts& parts);
    ~CanvasBinding();
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;

    // Canvas input in canvas pixels (shift bits 1 Shift, 2 Alt, 4 Ctrl, 8 left button).
    void FormMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y);
    void FormMouseMove(std::int32_t shift, std::int32_t x, std::int32_t y);
    void FormMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y);
    void FormDblClick();
    // Characters, and virtual key codes with the shift bits.
    void FormKeyPress(std::int32_t key);
    void FormKeyDown(std::int32_t key, std::int32_t shift);
    void FormKeyUp(std::int32_t key, std::int32_t shift);
    // The selection with its dependents, one undo step ("Borrar").
    void deleteSelection();
    bool isDragging() const;
    // The tool and the speed button (by name, "" for none) to show pressed.
    void selectTool(std::int32_t code, const std::string& buttonName);
    std::int32_t currentTool() const;
    // A pan, a drag and a pending click toggle end where they stand (a menu opened, the view was
    // set again); the cursor goes back to the tool's.
    void cancelGestures();
    // The machine itself, for the windows that work on the pending construction and its blink.
    CanvasStateMachine& machine();
    std::int32_t cursor() const;
    // e is about to be destroyed: the machine's lists drop it.
    void elementDestroyed(elem* e);
    // The blink and movement-release timers' ticks.
    void blinkTick();
    void releaseMovementButton();

    // An attribute tool (60..78) chosen by its button: it becomes current without `selectTool`.
    void setAttributeTool(std::int32_t code);
    // Tools whose choice does more than `selectTool` (buttons by name).
    void selectTraceTool(const std::string& buttonName);
    void selectAnimationTool(const std::string& buttonName);
    void selectCalculatorTool(std::int32_t code, const std::string& buttonName);
    void selectPlotPointsTool(const std::string& buttonName);
    void openMacroTool();
    void openIterationTool();
    // The point-by-coordinates window on a plotted point, or for new points with null.
    void openPointByCoordinates(elem* plottedPoint);
    // A scroll bar moved by the user: 0 horizontal, 1 vertical; position 0..10000.
    void scrollView(std::int32_t axis, std::int32_t position);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
