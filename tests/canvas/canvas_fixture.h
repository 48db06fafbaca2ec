// The canvas tests' world: a recording fake of the main window, a document whose 800 x 600 view
// has world (0, 0) at canvas pixel (400, 300), a real redraw pipeline, undo with a host that
// recomputes, and the state machine under test. Clicks and moves are given in world units.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/view.h"

// Takes the place of the main window for the state machine. What the machine sets lands in public
// fields, and what it asks for is answered from them, so a test steers and checks it without any
// real window. Timers only enter or leave `running`; no tick comes by itself, so a test fires one
// by calling the machine's own method.
class FakePort : public MainWindowPort {
public:
    std::int32_t cursorId = CursorStandardArrow;
    bool waitCursor = false;
    std::string status;
    int repaints = 0;
    std::vector<std::int32_t> messages;
    std::set<MainTimer> running;
    // The transparent comparator lets `isButtonPressed` look up a `string_view` without building a
    // `std::string` first.
    std::set<std::string, std::less<>> pressed;
    std::vector<std::string> groupReleases;
    int calculatorHides = 0;
    int animationHides = 0;
    bool captured = false;
    // Answers both `windowWidth` and `clientWidth`, so changing it moves the two together;
    // `height` answers `clientHeight` alone.
    std::int32_t width = 800;
    std::int32_t height = 560;
    std::int32_t screenW = 800;
    std::int32_t screenH = 600;
    // The candidate menus shown, and the answer the next one gets (-1: dismissed).
    std::vector<std::vector<std::string>> candidateMenus;
    // Not used up by a menu: the same answer goes to later menus until the test changes it.
    std::int32_t candidateAnswer = -1;

    void setCursor(std::int32_t cursor) override { cursorId = cursor; }
    std::int32_t cursor() const override { return cursorId; }
    void setWaitCursor(bool on) override { waitCursor = on; }
    void setStatusText(const std::string& text) override { status = text; }
    std::string statusText() const override { return status; }
    void repaint() override { ++repaints; }
    void showMessage(std::int32_t id, PortMessageIcon) override { messages.push_back(id); }
    void startTimer(MainTimer t) override { running.insert(t); }
    void stopTimer(MainTimer t) override { running.erase(t); }
    bool isTimerRunning(MainTimer t) const override { return running.count(t) != 0; }
    void pressButton(std::string_view name) override { pressed.insert(std::string(name)); }
    void releaseButton(std::string_view name) override { pressed.erase(std::string(name)); }
    bool isButtonPressed(std::string_view name) const override { return pressed.find(name) != pressed.end(); }
    void releaseButtonGroupOf(std::string_view member) override { groupReleases.emplace_back(member); }
    void hideCalculatorWindow() override { ++calculatorHides; }
    void hideAnimationWindow() override { ++animationHides; }
    void focusCanvas() override {}
    void captureMouse(bool on) override { captured = on; }
    std::int32_t windowWidth() const override { return width; }
    std::int32_t clientHeight() const override { return height; }
    std::int32_t screenWidth() const override { return screenW; }
    std::int32_t screenHeight() const override { return screenH; }
    std::int32_t clientWidth() const override { return width; }
    std::int32_t verticalScrollBarWidth() const override { return 17; }
    std::int32_t horizontalScrollBarHeight() const override { return 17; }
    std::int32_t statusBarHeight() const override { return 18; }
    bool isActiveWindow() const override { return true; }
    std::int32_t chooseCandidate(const std::vector<std::string>& captions, std::int32_t, std::int32_t) override {
        candidateMenus.push_back(captions);
        return candidateAnswer;
    }

    // The windows: each records that it was opened and answers `windowAnswer` (OK by default).
    std::vector<std::string> windows;
    // 1 stands for OK. Set another value to have a window recorded as opened but its result
    // refused.
    std::int32_t windowAnswer = 1;
    std::vector<std::string> textLines{"texto"};   // what the text editor holds at OK
    std::int32_t parametricMode = 3;
    std::vector<elem*> calculatorOperands;  // handed to the calculator, in click order
    std::vector<elem*> toggledAnimations;
    std::int32_t bitmapAnswer = 0;                  // loadBitmapFile's result
    std::vector<std::uint8_t> bitmapBytes;
    // Shared by the windows that return a result, so the order of names in `windows` is the order
    // of opening.
    std::int32_t answer(const char* window) {
        windows.emplace_back(window);
        return windowAnswer;
    }
    std::int32_t openElementEditor(elem*) override { return answer("element"); }
    // The callback runs before the return, and only for result 1, so a dismissed editor hands over
    // no text although the opening is recorded.
    std::int32_t openTextEditor(std::int32_t, std::int32_t,
                                const std::function<void(const std::vector<std::string>&)>& accepted) override {
        const std::int32_t result = answer("text");
        if (result == 1) accepted(textLines);
        return result;
    }
    std::int32_t openPointByCoordinates(elem*) override { return answer("pointByCoordinates"); }
    std::int32_t openParameterEditor(elem*) override { return answer("parameter"); }
    void showCalculator(elem*) override { windows.emplace_back("calculator"); }
    void addCalculatorOperand(elem* element) override { calculatorOperands.push_back(element); }
    void showAnimationWindow() override { windows.emplace_back("animation"); }
    void animationEntryToggled(elem* e) override { toggledAnimations.push_back(e); }
    std::int32_t openMacroManager() override { return answer("macros"); }
    std::int32_t openIterationWindow() override { return answer("iteration"); }
    std::int32_t openIterationCountWindow() override { return answer("iterationCount"); }
    // The mode is written even when the answer is not 1; a caller has to go by the returned value
    // to know whether it was accepted.
    std::int32_t openParametricColourWindow(std::int32_t& mode) override {
        mode = parametricMode;
        return answer("parametricColour");
    }
    // Answers from `bitmapAnswer`, not `windowAnswer`, and leaves the caller's bytes untouched
    // unless that is 1.
    std::int32_t loadBitmapFile(std::vector<std::uint8_t>& bytes) override {
        windows.emplace_back("bitmapFile");
        if (bitmapAnswer == 1) bytes = bitmapBytes;
        return bitmapAnswer;
    }
};

// Undo recomputes and redraws what it restores, as the main window's host does.
class RecomputingUndoHost : public UndoHost {
public:
    // The leading `::` in the body is needed: this member hides the free function of the same
    // name. Without a pipeline, as after `TearDown`, a null canvas is passed.
    void recomputeAndRedraw() override {
        ::recomputeAndRedraw(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr, 0);
    }
};

// Puts the global state that the canvas code shares into a known condition around each test. Tests
// build their starting elements directly with `point` and `make`, which leave no undo step, then
// drive the machine with `use` and `click` and read the live list back through `elements`.
class CanvasTest : public ::testing::Test {
public:
    static constexpr int ScreenW = 800;
    static constexpr int ScreenH = 600;
    static constexpr double ViewLeft = -400.0;
    // World y grows upward, so the top is the larger value: the view runs from 300 down to 300 -
    // 600 = -300.
    static constexpr double ViewTop = 300.0;

    std::unique_ptr<Documento_zema> doc;
    RedrawPipeline pipeline;
    FakePort port;
    RecomputingUndoHost undo;
    std::unique_ptr<CanvasStateMachine> machine;

    // Options, creation context and services are globals, so they are reset here or one test's
    // hooks would reach the next. A test may also call `TearDown` and `SetUp` itself to start over
    // with an empty document.
    void SetUp() override {
        static bool pickStateReady = false;
        initConstructionTables();
        loadBuiltInTexts();
        buildKindTypeNames();
        programOptions = ProgramOptions{};
        creationContext = CreationContext{};
        constructionServices = ConstructionServices{};
        previewServices = PreviewServices{};
        viewScale = 1.0;
        // The static flag keeps this initialisation to once per process, while the reset after it
        // runs for every test.
        if (!pickStateReady) {
            initPickState();
            pickStateReady = true;
        }
        resetPickState();
        doc = std::make_unique<Documento_zema>();
        doc->pixelsPerUnit = 40;
        doc->backgroundColour = 0xFFFFFF;
        doc->selectionColour = 0x00FF00;
        doc->viewLeft = ViewLeft;
        doc->viewTop = ViewTop;
        doc->viewRight = ViewLeft + ScreenW;
        doc->viewBottom = ViewTop - ScreenH;
        currentDocument = doc.get();
        documentCounter = 1;
        // Order matters: the plane edges come from the options reset above, and the view edges
        // from the document rectangle just filled in.
        setPlaneBounds();
        applyViewRectangle(doc.get(), 0);
        viewWindow = ViewWindowState{ScreenW, ScreenH, 0, 0};
        pipeline.createBuffers(ScreenW, ScreenH);
        redrawPipeline = &pipeline;
        undoHost = &undo;
        machine = std::make_unique<CanvasStateMachine>(port);
    }
    // The machine goes first, while the document and port it works with still exist, and the
    // global pointers are cleared before the document is freed.
    void TearDown() override {
        machine.reset();
        undoHost = nullptr;
        resetPickState();
        redrawPipeline = nullptr;
        currentDocument = nullptr;
        doc.reset();
        creationContext = CreationContext{};
        constructionServices = ConstructionServices{};
        previewServices = PreviewServices{};
    }

    // Canvas pixels of a world point in the fixture's view.
    static int px(double x) { return static_cast<int>(std::lround(x - ViewLeft)); }
    // Flips the y axis: world y = 50 gives row 300 - 50 = 250. Rounding to the nearest pixel means
    // a fractional world position is clicked up to half a unit off.
    static int py(double y) { return static_cast<int>(std::lround(ViewTop - y)); }

    // Takes world units; the machine receives canvas pixels.
    void moveTo(double x, double y, int shift = 0) { machine->FormMouseMove(shift, px(x), py(y)); }
    // A left click: the pointer comes to the place (the hover pick runs), then the press.
    void click(double x, double y, int shift = 0) {
        moveTo(x, y, shift);
        // Only the press is sent. A test that needs the release calls `FormMouseUp` itself.
        machine->FormMouseDown(CanvasLeftButton, shift | ShiftStateLeft, px(x), py(y));
    }
    void rightPress(double x, double y) {
        moveTo(x, y);
        machine->FormMouseDown(CanvasRightButton, 0, px(x), py(y));
    }
    void use(std::int32_t tool) { machine->selectTool(tool, ""); }

    // Elements as the tools make them, recomputed.
    elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        ConstructionRequest request;
        request.kind = kind;
        request.parent1 = p1;
        request.parent2 = p2;
        request.parent3 = p3;
        request.mode = -1;
        elem* e = createElement(&request);
        recomputationPass();
        return e;
    }
    // Does not recompute, unlike `make`, so a test that ends its setup with points calls
    // `recomputationPass` before it clicks.
    elem* point(double x, double y) {
        ConstructionRequest request;
        request.kind = KindPuntoLibre;
        request.x = x;
        request.y = y;
        return createElement(&request);
    }

    // A snapshot in list order. Take it again after an undo, because the live list is then a
    // different one.
    std::vector<elem*> elements() const {
        std::vector<elem*> out;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) out.push_back(e);
        return out;
    }
    std::vector<std::int32_t> kinds() const {
        std::vector<std::int32_t> out;
        for (elem* e : elements()) out.push_back(e->kind);
        return out;
    }
    // A document without a history counts as zero steps.
    std::int32_t undoSteps() const { return currentDocument->history ? currentDocument->history->current : 0; }
    // Every parent of every element is an element (or inline part) of the live list.
    bool parentsInLiveList() const {
        // Collected in a full pass before any reference is checked, so a reference to a later
        // element counts as live too.
        std::set<const elem*> live;
        for (elem* e : elements()) {
            live.insert(e);
            forEachPart(e, [&live](elem* part) { live.insert(part); });
        }
        for (elem* e : elements()) {
            bool ok = true;
            // Once false, `ok` stays false for the remaining references of the element.
            forEachReference(e, false, [&](elem* r) { ok = ok && live.count(r) != 0; });
            if (!ok) return false;
        }
        return true;
    }
};
