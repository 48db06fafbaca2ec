// The canvas gestures on the real, started main window with real mouse and key events: a drag that
// ends with the button, deletion and arrow keys through the window's keys, and the candidate menu.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include "document/undo_redo.h"
#include "started_window_fixture.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/startup.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// Sends synthetic mouse and key events to the started window and reads the outcome from shared
// state: the current document's element list and undo history, the redraw pipeline and the pending
// construction request. A test first puts points into the document, then picks a tool, turns world
// coordinates into canvas pixels and moves, presses and releases there. Events are delivered
// synchronously, so the state can be checked as soon as a gesture returns. Where a press is going
// to open the candidate menu, its answer has to be queued before the press.
class CanvasGestures : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // form could be used before it is ready.
        if (HasFatalFailure()) return;
        form->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the key tests
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* canvas() const { return form->canvas; }
    static QPoint pixelOf(double x, double y) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(x, y, px, py);
        return {px, py};
    }
    // For a move the changed button is NoButton, and the buttons still held travel in the separate
    // state argument. That argument is what tells a drag from a plain hover.
    void hover(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(canvas()->mapToGlobal(p)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &move);
    }
    void drag(QPoint from, QPoint to) {
        hover(from);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
        // Multiplying before dividing makes the last step land exactly on the target: an offset of
        // (60, -40) gives (15, -10), (30, -20), (45, -30) and (60, -40).
        for (int i = 1; i <= 4; ++i) hover(from + (to - from) * i / 4, Qt::LeftButton);
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, to);
    }
    static elem* newPoint(double x, double y) {
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // A document without a history counts as zero steps.
    static std::int32_t steps() { return currentDocument->history ? currentDocument->history->current : 0; }
    static std::int32_t count() {
        std::int32_t n = 0;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) ++n;
        return n;
    }

};

TEST_F(CanvasGestures, AMenuOpenedDuringADragEndsTheDragInTheCanvasToo) {
    ASSERT_NE(currentDocument, nullptr);
    newPoint(0, 0);
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    const QPoint from = pixelOf(0, 0);
    hover(from);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
    hover(from + QPoint(20, 0), Qt::LeftButton);
    CanvasStateMachine* m = form->canvasMachine();
    ASSERT_NE(m, nullptr);
    // Without a drag under way here, the zeros expected after the menu handler would prove
    // nothing.
    ASSERT_EQ(m->dragging, 1);
    form->onInitMenuPopup();
    EXPECT_EQ(m->dragging, 0);
    EXPECT_EQ(m->panning, 0);
    EXPECT_EQ(m->clickTogglePending, 0);
    // The pointer goes on moving with the button down: the point stays where the menu found it.
    const double x = currentDocument->firstElement->x;
    hover(from + QPoint(80, 0), Qt::LeftButton);
    EXPECT_EQ(currentDocument->firstElement->x, x);
    // Pairs with the press above, so no button is left down for the next test.
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 0));
}

TEST_F(CanvasGestures, TheButtonReleaseEndsTheDragWithOneUndoStep) {
    ASSERT_NE(currentDocument, nullptr);
    elem* a = newPoint(0, 0);
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    const QPoint from = pixelOf(0, 0);
    const QPoint to = from + QPoint(60, -40);
    drag(from, to);
    a = currentDocument->firstElement;
    EXPECT_EQ(pixelOf(a->x, a->y), to);
    // Four moves and a release add up to a single undo step.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(redrawPipeline->dragging, 0);

    // The pointer moves on with no button: the point stays where it was dropped.
    hover(to + QPoint(80, 80));
    EXPECT_EQ(pixelOf(a->x, a->y), to);
    EXPECT_EQ(steps(), 1);
    ASSERT_EQ(undoOneStep(), 1);
    // The element is read from the list again, because undo may have put another object in its
    // place.
    EXPECT_EQ(pixelOf(currentDocument->firstElement->x, currentDocument->firstElement->y), from);
}

TEST_F(CanvasGestures, DeleteAndTheArrowKeysWorkOnTheSelection) {
    elem* a = newPoint(0, 0);
    newPoint(100, 0);
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    a->selected = 1;
    // Four presses with one release act like a key held down: x goes from 0 to 4, one unit a
    // press, and the run makes one undo step.
    for (int i = 0; i < 4; ++i) QTest::keyPress(form.get(), Qt::Key_Right, Qt::NoModifier);
    QTest::keyRelease(form.get(), Qt::Key_Right, Qt::NoModifier);
    a = currentDocument->firstElement;
    EXPECT_NEAR(a->x, 4.0, 1e-9);
    EXPECT_EQ(steps(), 1);

    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(steps(), 2);
}

struct MenuShape {
    // Zero columns means that no menu was answered. For a plain menu columns becomes 1, while row
    // and column keep their -1.
    int columns = 0;
    int row = -1;     // of the chosen entry
    int column = -1;
};

// Answers the next candidate menu: the entry `index` once the menu is up.
void answerCandidateMenu(int index, MenuShape* shape) {
    // The timer fires on the next turn of an event loop, including one run by the menu itself
    // while the press is still waiting. The shape is held by pointer and must outlive that moment.
    QTimer::singleShot(0, [index, shape] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("candidateMenu"));
        if (auto* entry = menu->findChild<QToolButton*>(QStringLiteral("candidate%1").arg(index))) {
            if (auto* grid = menu->findChild<QGridLayout*>()) {
                shape->columns = grid->columnCount();
                int rowSpan = 0;
                int columnSpan = 0;
                grid->getItemPosition(grid->indexOf(entry), &shape->row, &shape->column, &rowSpan, &columnSpan);
            }
            // The grid position is read before the click, since the choice may close the menu and
            // take its contents away.
            entry->click();
            return;
        }
        shape->columns = 1;
        menu->actions().at(index)->trigger();
        // Triggering an action from code does not close the menu that holds it.
        menu->close();
    });
}

TEST_F(CanvasGestures, TheCandidateMenuChoiceIsTakenByTheSegmentTool) {
    newPoint(0, 0);
    newPoint(2, 1);
    QTest::mouseClick(form->B_Segmento, Qt::LeftButton);
    MenuShape shape;
    answerCandidateMenu(1, &shape);
    // The click falls between the two points, close enough to both for the menu to offer a choice.
    const QPoint p = pixelOf(1, 0);
    hover(p);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(shape.columns, 1);
    ASSERT_NE(constructionRequest->parent1, nullptr);
    EXPECT_EQ(constructionRequest->kind, KindSegmento);
    // One chosen endpoint does not make a segment yet, so the document still holds its two points.
    EXPECT_EQ(count(), 2);
}

TEST_F(CanvasGestures, FortyFiveCandidatesStandInThreeColumns) {
    for (int i = 0; i < 45; ++i) newPoint(0, 0);
    QTest::mouseClick(form->B_Segmento, Qt::LeftButton);
    MenuShape shape;
    answerCandidateMenu(44, &shape);
    const QPoint p = pixelOf(0, 0);
    hover(p);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(shape.columns, 3);  // 20, 20 and 5
    // Index 44 counts from zero: 44 / 20 gives column 2, and the remainder 4 gives the row.
    EXPECT_EQ(shape.column, 2);
    EXPECT_EQ(shape.row, 4);
    ASSERT_NE(constructionRequest->parent1, nullptr);
    EXPECT_EQ(count(), 45);
}

}  // namespace
