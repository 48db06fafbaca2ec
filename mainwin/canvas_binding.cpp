// The window port of the canvas state machine on Qt widgets. The mouse is never captured by
// hand: Qt's implicit grab already keeps the moves of a press with the canvas until the release,
// and an explicit grab with no release handler yet would keep the mouse for good.
#include "mainwin/canvas_binding.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include "dialogs/animac.h"
#include "dialogs/calc.h"
#include "mainwin/canvas/attribute_tools.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/scroll_view.h"
#include "mainwin/canvas/special_tool_steps.h"
#include "mainwin/frame/cursors.h"
#include "mainwin/commands/dialog_launchers.h"

namespace {

// Carries out the canvas state machine's requests on Qt widgets and hands the window's input to
// that machine. A `CanvasBinding` call goes to the `CanvasStateMachine` in `Impl`, and the machine
// acts back on the window through the `MainWindowPort` overrides of this port. The overrides work
// on the widgets, timers and callbacks copied from `CanvasWindowParts`, or call the launchers for
// the secondary windows. An absent canvas, bar or callback turns its request into nothing or a
// neutral result such as 0. Port and machine live in one `Impl`, so neither outlives the other for
// long.
class QtCanvasPort final : public MainWindowPort {
public:
    // The parts are copied once, so later changes to the caller's struct are not seen here. The
    // widgets and timers stay owned by others and must exist for as long as the port is used.
    explicit QtCanvasPort(const CanvasWindowParts& parts) : p_(parts) {}
    ~QtCanvasPort() override {
        // The entries' handlers capture this port, so the menu must not outlive it. If the window
        // has already destroyed the menu, the QPointer is null and the delete does nothing.
        delete candidateMenu_;
        // Qt's override cursors form a stack for the whole application. Pushes of this port still
        // open are popped here, or the wait cursor would stay after the port is gone.
        while (waitCursors_ > 0) {
            QApplication::restoreOverrideCursor();
            --waitCursors_;
        }
    }

    void setCursor(std::int32_t cursor) override {
        // Kept even without a canvas, so `cursor()` answers with the last cursor asked for, not
        // with what the widget shows.
        cursor_ = cursor;
        if (p_.canvas) p_.canvas->setCursor(programCursor(cursor));
    }
    std::int32_t cursor() const override { return cursor_; }
    // Calls nest: two with true need two with false before the normal cursor returns. A false at
    // count 0 is ignored, so it cannot pop an override that other code pushed.
    void setWaitCursor(bool on) override {
        if (on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ++waitCursors_;
        } else if (waitCursors_ > 0) {
            QApplication::restoreOverrideCursor();
            --waitCursors_;
        }
    }

    void setStatusText(const std::string& text) override {
        if (p_.promptPanel) p_.promptPanel->setText(QString::fromStdString(text));
    }
    // Read back from the label itself, so it also returns text that something else put there.
    std::string statusText() const override { return p_.promptPanel ? p_.promptPanel->text().toStdString() : std::string(); }

    void repaint() override {
        if (p_.repaint) p_.repaint();
    }
    // Translates the icon into the callback's severity numbers case by case, so the order of the
    // enum's values does not matter.
    void showMessage(std::int32_t messageId, PortMessageIcon icon) override {
        if (!p_.showMessage) return;
        switch (icon) {
        case PortMessageIcon::Information: p_.showMessage(messageId, 0); return;
        case PortMessageIcon::Warning: p_.showMessage(messageId, 1); return;
        case PortMessageIcon::Error: p_.showMessage(messageId, 2); return;
        }
    }

    void startTimer(MainTimer timer) override {
        // Uses the interval the timer already has. Starting a running QTimer restarts its
        // interval, so the next tick comes a full interval from now.
        if (QTimer* t = timerOf(timer)) t->start();
    }
    void stopTimer(MainTimer timer) override {
        if (QTimer* t = timerOf(timer)) t->stop();
    }
    bool isTimerRunning(MainTimer timer) const override {
        const QTimer* t = timerOf(timer);
        return t && t->isActive();
    }

    void pressButton(std::string_view name) override {
        QToolButton* b = button(name);
        // Goes through the callback and not `setChecked`, because the callback also releases the
        // rest of the button's group.
        if (b && p_.pressSpeedButton) p_.pressSpeedButton(b);
    }
    void releaseButton(std::string_view name) override {
        // Touches this one button alone; no other member of its group goes down in its place.
        if (QToolButton* b = button(name)) b->setChecked(false);
    }
    bool isButtonPressed(std::string_view name) const override {
        const QToolButton* b = button(name);
        return b && b->isChecked();
    }
    void releaseButtonGroupOf(std::string_view member) override {
        // Pressing a member releases the rest of its group; releasing it leaves the group all up.
        QToolButton* b = button(member);
        if (!b) return;
        // The press has to come first: it clears the group, and the uncheck after it then raises
        // the member too. In the reverse order the member would end up pressed.
        if (p_.pressSpeedButton) p_.pressSpeedButton(b);
        b->setChecked(false);
    }

    void hideCalculatorWindow() override {
        // `calcWindow` is a global pointer that can be null, in which case there is nothing to
        // hide.
        if (calcWindow) calcWindow->hide();
    }
    void hideAnimationWindow() override {
        if (animationWindow) animationWindow->hide();
    }
    void focusCanvas() override {
        if (p_.canvas) p_.canvas->setFocus(Qt::OtherFocusReason);
    }
    void captureMouse(bool) override {}

    std::int32_t windowWidth() const override { return p_.window ? p_.window->width() : 0; }
    std::int32_t clientHeight() const override { return p_.clientArea ? p_.clientArea->height() : 0; }
    std::int32_t screenWidth() const override { return p_.screenSize ? p_.screenSize().width() : 0; }
    std::int32_t screenHeight() const override { return p_.screenSize ? p_.screenSize().height() : 0; }
    std::int32_t clientWidth() const override { return p_.clientArea ? p_.clientArea->width() : 0; }
    std::int32_t verticalScrollBarWidth() const override { return p_.verticalBar ? p_.verticalBar->width() : 0; }
    std::int32_t horizontalScrollBarHeight() const override {
        return p_.horizontalBar ? p_.horizontalBar->height() : 0;
    }
    std::int32_t statusBarHeight() const override {
        // `isHidden` asks about the bar itself, so a bar shown inside a window that is itself
        // hidden still counts with its height.
        return p_.statusBar && !p_.statusBar->isHidden() ? p_.statusBar->height() : 0;
    }
    bool isActiveWindow() const override { return p_.window && p_.window->isActiveWindow(); }

    // Shows the captions at a canvas position and waits for the choice. The result is an index
    // into `captions`, or -1 when the menu is dismissed, the list is empty or there is no canvas.
    // The entries' handlers write `chosenCandidate_` while `exec` runs, and the value is read once
    // it returns.
    std::int32_t chooseCandidate(const std::vector<std::string>& captions, std::int32_t x, std::int32_t y) override {
        if (!p_.canvas || captions.empty()) return -1;
        // The last menu lives until the next one is built.
        delete candidateMenu_;
        candidateMenu_ = new QMenu(p_.window ? p_.window : p_.canvas);
        candidateMenu_->setObjectName(QStringLiteral("candidateMenu"));
        // Reset before each menu, or dismissing this one would return the choice made in the last.
        chosenCandidate_ = -1;
        const auto n = static_cast<std::int32_t>(captions.size());
        if (n <= CandidateMenuColumnLength) {
            for (std::int32_t j = 0; j < n; ++j) {
                // A name's "&" is text, not a mnemonic.
                QString caption = QString::fromStdString(captions[static_cast<std::size_t>(j)]);
                QAction* item = candidateMenu_->addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
                // `j` is captured by value, so each entry keeps its own index. With the menu as
                // context object, the connection ends when the menu is destroyed.
                QObject::connect(item, &QAction::triggered, candidateMenu_, [this, j] { chosenCandidate_ = j; });
            }
        } else {
            // A menu has no column breaks of its own: the entries go into a grid, a column per 20.
            auto* grid = new QWidget(candidateMenu_);
            auto* layout = new QGridLayout(grid);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            // A plain local copy for the handlers below to capture: each closes the very menu it
            // was built for.
            QMenu* menu = candidateMenu_;
            for (std::int32_t j = 0; j < n; ++j) {
                auto* entry = new QToolButton(grid);
                entry->setObjectName(QStringLiteral("candidate%1").arg(j));
                entry->setText(QString::fromStdString(captions[static_cast<std::size_t>(j)]).replace(QLatin1Char('&'), QStringLiteral("&&")));
                entry->setAutoRaise(true);
                entry->setToolButtonStyle(Qt::ToolButtonTextOnly);
                entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                entry->setStyleSheet(QStringLiteral("text-align: left"));
                // A click on a button inside a widget action does not close the menu, so the
                // handler does. Without the close, `exec` would keep waiting after the choice.
                QObject::connect(entry, &QToolButton::clicked, menu, [this, j, menu] {
                    chosenCandidate_ = j;
                    menu->close();
                });
                // Fills downwards, then to the right. With 20 to a column, entry 19 is at row 19
                // of column 0, entry 20 at row 0 of column 1, and entry 45 at row 5 of column 2.
                layout->addWidget(entry, j % CandidateMenuColumnLength, j / CandidateMenuColumnLength);
            }
            auto* holder = new QWidgetAction(candidateMenu_);
            // The action takes ownership of the grid, and the menu owns the action, so deleting
            // the menu frees all the entries.
            holder->setDefaultWidget(grid);
            candidateMenu_->addAction(holder);
        }
        // The action `exec` returns is not used: a grid button closes the menu without triggering
        // one, so both layouts report through `chosenCandidate_`.
        candidateMenu_->exec(p_.canvas->mapToGlobal(QPoint(x, y)));
        return chosenCandidate_;
    }

    // The `::` picks the launcher. Unqualified, the name would find this member first and hide the
    // free function; the same holds for the other launchers called this way below.
    std::int32_t openElementEditor(elem* e) override { return ::openElementEditor(p_.window, e); }
    std::int32_t openTextEditor(std::int32_t x, std::int32_t y,
                                const std::function<void(const std::vector<std::string>&)>& accepted) override {
        // The press is in canvas pixels; the window's corner goes where the press was on screen.
        const QPoint at = p_.canvas ? p_.canvas->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
        return ::openTextEditor(p_.window, at, accepted);
    }
    std::int32_t openPointByCoordinates(elem* plottedPoint) override {
        return openPointByCoordinatesWindow(p_.window, plottedPoint);
    }
    std::int32_t openParameterEditor(elem* parameter) override { return ::openParameterEditor(p_.window, parameter); }
    void showCalculator(elem* edited) override { ::showCalculator(p_.window, edited); }
    void addCalculatorOperand(elem* element) override { ::addCalculatorOperand(p_.window, element); }
    void showAnimationWindow() override { ::showAnimationWindow(p_.window); }
    void animationEntryToggled(elem* e) override { ::animationEntryToggled(p_.window, e); }
    std::int32_t openMacroManager() override { return ::openMacroManager(p_.window); }
    std::int32_t openIterationWindow() override { return ::openIterationWindow(p_.window); }
    std::int32_t openIterationCountWindow() override { return ::openIterationCountWindow(p_.window); }
    std::int32_t openParametricColourWindow(std::int32_t& mode) override {
        return ::openParametricColourWindow(p_.window, mode);
    }
    bool chooseFont(tFont& font) override { return chooseFontWithColour(p_.window, font); }
    std::int32_t loadBitmapFile(std::vector<std::uint8_t>& bytes) override {
        // Without a callback the answer is 0, the same as a cancelled file choice, and `bytes` is
        // left as it was.
        return p_.loadBitmapFile ? p_.loadBitmapFile(bytes) : 0;
    }

private:
    // Gives null for a timer the window did not supply and for a value outside the enum, so
    // callers test the result before using it.
    QTimer* timerOf(MainTimer timer) const {
        switch (timer) {
        case MainTimer::Blink: return p_.blinkTimer;
        case MainTimer::MovementRelease: return p_.movementReleaseTimer;
        }
        return nullptr;
    }
    QToolButton* button(std::string_view name) const {
        if (!p_.window || name.empty()) return nullptr;
        // Searches all descendants of the window by object name. The length is passed along
        // because a `string_view` need not end in a null character. The result is null when no
        // QToolButton has that name.
        return p_.window->findChild<QToolButton*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }

    CanvasWindowParts p_;
    QPointer<QMenu> candidateMenu_;  // owned by the window; its entries report to this port
    std::int32_t chosenCandidate_ = -1;
    std::int32_t cursor_ = CursorStandardArrow;
    // Wait cursors pushed by this port and not yet popped; never below 0.
    int waitCursors_ = 0;
};

}  // namespace

struct CanvasBinding::Impl {
    // The machine receives a reference to the port. Members are built in the order of their
    // declaration and destroyed in reverse, so the port exists before the machine and until after
    // it. Swapping the two declarations would break both ends.
    explicit Impl(const CanvasWindowParts& parts) : port(parts), machine(port) {}
    QtCanvasPort port;
    CanvasStateMachine machine;  // after the port it drives
};

CanvasBinding::CanvasBinding(const CanvasWindowParts& parts) : impl_(std::make_unique<Impl>(parts)) {}
// Defined here, where `Impl` is complete: a `unique_ptr` cannot delete a type that the header only
// declares.
CanvasBinding::~CanvasBinding() = default;

void CanvasBinding::FormMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) {
    impl_->machine.FormMouseDown(button, shift, x, y);
}

void CanvasBinding::FormMouseMove(std::int32_t shift, std::int32_t x, std::int32_t y) {
    impl_->machine.FormMouseMove(shift, x, y);
}

void CanvasBinding::FormMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) {
    impl_->machine.FormMouseUp(button, shift, x, y);
}

void CanvasBinding::FormDblClick() { impl_->machine.FormDblClick(); }
void CanvasBinding::FormKeyPress(std::int32_t key) { impl_->machine.FormKeyPress(key); }
void CanvasBinding::FormKeyDown(std::int32_t key, std::int32_t shift) { impl_->machine.FormKeyDown(key, shift); }
void CanvasBinding::FormKeyUp(std::int32_t key, std::int32_t shift) { impl_->machine.FormKeyUp(key, shift); }
void CanvasBinding::deleteSelection() { impl_->machine.deleteSelection(); }
bool CanvasBinding::isDragging() const { return impl_->machine.dragging != 0; }

void CanvasBinding::selectTool(std::int32_t code, const std::string& buttonName) {
    impl_->machine.selectTool(code, buttonName);
}

std::int32_t CanvasBinding::currentTool() const { return impl_->machine.type; }

CanvasStateMachine& CanvasBinding::machine() { return impl_->machine; }

// Clears the machine's flags directly and does not imitate a mouse release, so the steps of
// `FormMouseUp` do not run. The current tool is kept, and its cursor replaces the one of the
// gesture.
void CanvasBinding::cancelGestures() {
    CanvasStateMachine& m = impl_->machine;
    m.panning = 0;
    m.dragging = 0;
    m.clickTogglePending = 0;
    m.setToolCursor();
}

// The last cursor the machine set. A wait cursor lies over it and does not change this value.
std::int32_t CanvasBinding::cursor() const { return impl_->port.cursor(); }

void CanvasBinding::elementDestroyed(elem* e) { impl_->machine.elementDestroyed(e); }

void CanvasBinding::blinkTick() { impl_->machine.blinkTick(); }

void CanvasBinding::releaseMovementButton() { impl_->machine.releaseMovementButton(); }

// Passes the machine to the free function of the same name. The character pointer belongs to
// `buttonName`, so it is valid during the call but not necessarily after it.
void CanvasBinding::selectTraceTool(const std::string& buttonName) {
    ::selectTraceTool(impl_->machine, buttonName.c_str());
}

void CanvasBinding::selectAnimationTool(const std::string& buttonName) {
    ::selectAnimationTool(impl_->machine, buttonName.c_str());
}

void CanvasBinding::selectCalculatorTool(std::int32_t code, const std::string& buttonName) {
    ::selectCalculatorTool(impl_->machine, code, buttonName.c_str());
}

void CanvasBinding::selectPlotPointsTool(const std::string& buttonName) {
    ::selectPlotPointsTool(impl_->machine, buttonName.c_str());
}

void CanvasBinding::openMacroTool() { ::openMacroTool(impl_->machine); }
void CanvasBinding::openIterationTool() { ::openIterationTool(impl_->machine); }
void CanvasBinding::openPointByCoordinates(elem* plottedPoint) { ::openPointByCoordinates(impl_->machine, plottedPoint); }

// Axis 0 is horizontal; any other value is taken as vertical.
void CanvasBinding::scrollView(std::int32_t axis, std::int32_t position) {
    ::scrollView(impl_->machine, axis == 0 ? ScrollAxis::Horizontal : ScrollAxis::Vertical, position);
}

void CanvasBinding::setAttributeTool(std::int32_t code) { chooseAttributeTool(impl_->machine, code); }
