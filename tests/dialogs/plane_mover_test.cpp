// The plane mover over the real, started main window, driven with mouse events on its overview:
// dragging the rectangle moves the view (live, and kept with OK as whole numbers), the track bar
// changes the plane size, Cancel gives both back, and a running animation waits meanwhile.
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/MuevePan.h"
#include "dialogs/animac.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "mainwin/frame/canvas_area.h"

namespace {

class PlaneMoverTest : public StartedWindowTest {
protected:
    // Presses inside the rectangle and drags it by `by`, releasing there; the mouse position the
    // rectangle's top-left ends at.
    static QPoint drag(TMuePan& mover, QPoint by) {
        const QPoint from = mover.printAreaPos + QPoint(5, 5);
        QTest::mousePress(mover.overview, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(mover.overview, from + by);
        QTest::mouseRelease(mover.overview, Qt::LeftButton, Qt::NoModifier, from + by);
        return mover.printAreaPos;
    }
    static Point worldAt(QPoint overviewPixel) {
        double x = 0.0;
        double y = 0.0;
        mapScreenToWorld(overviewPixel.x(), overviewPixel.y(), x, y);
        return {x, y};
    }
};

TEST_F(PlaneMoverTest, DraggingMovesTheViewToTheDroppedPointAndOkKeepsItInWholeNumbers) {
    const SavedView before = saveView();
    currentDocument->modified = 0;
    Point expected;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& mover = static_cast<TMuePan&>(window);
        const QPoint start = mover.printAreaPos;
        const QPoint moved = drag(mover, QPoint(-40, 30));
        EXPECT_EQ(moved, start + QPoint(-40, 30));
        expected = worldAt(moved);
        // The main window already shows it.
        EXPECT_EQ(mover.printAreaOrigin.x, std::trunc(expected.x));
        EXPECT_EQ(mover.viewMoved, 1);
        QTest::mouseClick(mover.BotOK, Qt::LeftButton);
    });
    form->MuePan1->trigger();
    ASSERT_TRUE(dialogs.drivers.empty());
    EXPECT_EQ(currentDocument->viewLeft, std::trunc(expected.x));
    EXPECT_EQ(currentDocument->viewTop, std::trunc(expected.y));
    EXPECT_LT(currentDocument->viewLeft, before.left - 300.0);  // 40 overview pixels at 3000 / 340
    EXPECT_EQ(currentDocument->viewRight - currentDocument->viewLeft, form->screenSize().width());
    EXPECT_EQ(currentDocument->modified, 1);
    EXPECT_EQ(viewScale, before.scale);
    EXPECT_EQ(programOptions.planeSize, before.planeSize);
}

TEST_F(PlaneMoverTest, TheTrackBarChangesThePlaneSizeWhichOkKeepsWithoutMarkingTheDocument) {
    const SavedView before = saveView();
    currentDocument->modified = 0;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& mover = static_cast<TMuePan&>(window);
        mover.TrackBar1->setValue(mover.TrackBar1->value() + 300);
        EXPECT_EQ(mover.sizeChanged, 1);
        EXPECT_NEAR(viewScale, 340.0 / programOptions.planeSize, 1e-12);
        QTest::mouseClick(mover.BotOK, Qt::LeftButton);
    });
    form->MuePan1->trigger();
    EXPECT_NEAR(programOptions.planeSize, before.planeSize + 2700.0, 9.0);
    EXPECT_EQ(currentDocument->viewLeft, before.left);
    EXPECT_EQ(currentDocument->viewTop, before.top);
    EXPECT_EQ(currentDocument->modified, 0);
}

TEST_F(PlaneMoverTest, TheRectangleStopsAtTheEdgesAndCancelRestoresViewAndPlane) {
    const SavedView before = saveView();
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& mover = static_cast<TMuePan&>(window);
        const QSize size = mover.viewRectSize();
        EXPECT_EQ(drag(mover, QPoint(-1000, -1000)), QPoint(0, 0));
        EXPECT_EQ(drag(mover, QPoint(1000, 1000)), QPoint(OverviewSize - size.width(), OverviewSize - size.height()));
        mover.TrackBar1->setValue(0);  // the smallest plane: the view would stick out
        QTest::keyClick(&mover, Qt::Key_Escape);
    });
    form->MuePan1->trigger();
    const SavedView after = saveView();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.planeSize, before.planeSize);
    EXPECT_EQ(after.scale, before.scale);
}

TEST_F(PlaneMoverTest, ShrinkingThePlaneMovesTheRectangleInsideAndCountsAsAMovedView) {
    // A view near the plane's corner, then the plane made as small as it goes.
    currentDocument->viewLeft = programOptions.planeSize / 2.0 - 1100.0;
    currentDocument->viewTop = programOptions.planeSize / 2.0 - 10.0;
    currentDocument->modified = 0;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& mover = static_cast<TMuePan&>(window);
        EXPECT_EQ(mover.viewMoved, 0);
        mover.TrackBar1->setValue(0);
        EXPECT_EQ(mover.viewMoved, 1);
        const QSize size = mover.viewRectSize();
        EXPECT_LE(mover.printAreaPos.x() + size.width(), OverviewSize);
        QTest::mouseClick(mover.BotOK, Qt::LeftButton);
    });
    form->MuePan1->trigger();
    EXPECT_EQ(currentDocument->modified, 1);
    // The visible part of the drawing lies on the smaller plane, to an overview pixel.
    const int visibleWidth = form->clientArea->width() - form->canvasOrigin().x();
    const double overviewPixel = programOptions.planeSize / OverviewSize;
    EXPECT_LE(currentDocument->viewLeft + visibleWidth, programOptions.planeSize / 2.0 + overviewPixel);
    EXPECT_GT(currentDocument->viewLeft + visibleWidth, programOptions.planeSize / 2.0 - 2 * overviewPixel);
}

TEST_F(PlaneMoverTest, TheWindowAroundTheOverviewIsInTheDrawingsBackground) {
    currentDocument->backgroundColour = 0x30A0F0;  // a light orange, 0x00BBGGRR
    const QColor expected(0xF0, 0xA0, 0x30);
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& mover = static_cast<TMuePan&>(window);
        const QImage shown = mover.grab().toImage();
        // The window's corner and the strip between the overview and the track bar.
        EXPECT_EQ(shown.pixelColor(0, 0), expected);
        const int strip = mover.overview->geometry().bottom() + 3;
        ASSERT_LT(strip, mover.TrackBar1->geometry().top());
        EXPECT_EQ(shown.pixelColor(mover.width() / 2, strip), expected);
        // The overview's own margin shows the plane in the same colour.
        EXPECT_EQ(mover.overview->grab().toImage().pixelColor(1, 1), expected);
        QTest::keyClick(&mover, Qt::Key_Escape);
    });
    form->MuePan1->trigger();
    EXPECT_TRUE(dialogs.drivers.empty());
}

TEST_F(PlaneMoverTest, ARunningAnimationWaitsWhileTheMoverIsOpen) {
    ConstructionRequest r;
    r.kind = KindParametro;
    elem* parameter = createElement(&r);
    recomputationPass();
    ASSERT_NE(parameter, nullptr);
    addToAnimationList(parameter, currentDocument->animations);
    form->B_anim->click();
    ASSERT_TRUE(animationWindow->isVisible());
    bool ran = false;
    dialogs.drivers.push_back([&](QDialog&) {
        EXPECT_FALSE(animationWindow->isVisible());
        EXPECT_TRUE(animationWindow->animationThread->isSuspended());
        EXPECT_EQ(form->planeMoverOpen, 1);
        ran = true;
    });
    form->B_MuePan->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(form->planeMoverOpen, 0);
    EXPECT_TRUE(animationWindow->isVisible());
    EXPECT_FALSE(animationWindow->animationThread->isSuspended());
}

}  // namespace
