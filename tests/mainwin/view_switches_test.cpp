// The View-menu switches on the real window: bars, viewer mode, full screen, hidden elements and
// smooth drawing, and the paint that copies the back buffer to the canvas.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

#include "form_fixture.h"
#include "mainwin/frame/tool_buttons.h"

namespace {

// Panel_bh's left and width by the layout formula for the visible panels.
QRect expectedScrollPanel(const TForm1& f) {
    const int clientWidth = f.clientArea->width();
    // h is the bottom edge available to the panels. isHidden tells whether a widget itself was
    // hidden, whatever the state of its parents, unlike isVisible.
    const int h = f.clientArea->height() - (f.StatusBar1->isHidden() ? 0 : f.StatusBar1->height());
    int left = 0;
    int width = 0;
    if (!f.Panel2->isHidden()) {
        left = f.Panel2->width();
        // Example with a client width of 800, Panel_bv 20, Panel2 50 and Panel1 100: left is 50
        // and width 800 - 20 - 50 + 1 = 731; Panel1 then moves left to 150 and cuts width to 631.
        width = clientWidth - f.Panel_bv->width() - f.Panel2->width() + 1;
    } else {
        // Without Panel2 the width is taken from the scroll bar SB_v and not from its panel
        // Panel_bv, so the two branches differ by more than Panel2's width if those two widths
        // differ.
        width = clientWidth - f.SB_v->width() + 1;
    }
    if (!f.Panel1->isHidden()) {
        left += f.Panel1->width();
        width -= f.Panel1->width();
    }
    return QRect(left, h - f.Panel_bh->height(), width, f.Panel_bh->height());
}

// True means that the bar is on. Shared by both parameterised suites: in BarSwitches it is the
// state to reach, in ViewerMode the state to start from and return to.
struct BarsCase {
    bool buttonBar;
    bool editBar;
    bool statusBar;
};

// WithParamInterface adds GetParam to the existing fixture, so the parameterised tests use the
// same makeForm as the plain ones.
class BarSwitches : public FormTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(BarSwitches, MenuItemsHideTheirPanelAndMoveTheCanvas) {
    const BarsCase c = GetParam();
    TForm1& f = makeForm();
    // Both widths are read while the two panels are still shown, and serve later to work out the
    // expected origin.
    const int panel1 = f.Panel1->width();
    const int panel2 = f.Panel2->width();
    // Only the bars that should be off are triggered, which relies on a new form starting with all
    // three on. The all-true case triggers nothing and so checks that start.
    if (!c.buttonBar) f.BarradeBotones1->trigger();
    if (!c.editBar) f.BotEdit1->trigger();
    if (!c.statusBar) f.BarrEst->trigger();

    EXPECT_EQ(programOptions.buttonBarVisible, c.buttonBar ? 1 : 0);
    EXPECT_EQ(programOptions.editBarVisible, c.editBar ? 1 : 0);
    EXPECT_EQ(programOptions.statusBarVisible, c.statusBar ? 1 : 0);
    EXPECT_EQ(f.Panel1->isVisible(), c.buttonBar);
    EXPECT_EQ(f.Panel2->isVisible(), c.editBar);
    EXPECT_EQ(f.StatusBar1->isVisible(), c.statusBar);
    EXPECT_EQ(f.BarradeBotones1->isChecked(), c.buttonBar);
    EXPECT_EQ(f.BotEdit1->isChecked(), c.editBar);
    EXPECT_EQ(f.BarrEst->isChecked(), c.statusBar);

    // The drawing starts right of whichever panels are shown: with widths 100 and 50 its x is 150,
    // 100, 50 or 0. Its y is TopBarHeight in every case.
    const QPoint origin((c.buttonBar ? panel1 : 0) + (c.editBar ? panel2 : 0), TopBarHeight);
    EXPECT_EQ(f.canvasOrigin(), origin);
    EXPECT_EQ(f.canvas->pos(), origin);
    // Panel2 is the outer column: Panel1 starts where it ends.
    if (c.buttonBar) {
        EXPECT_EQ(f.Panel1->x(), c.editBar ? panel2 : 0);
    }
    EXPECT_EQ(f.Panel_bh->geometry(), expectedScrollPanel(f));
    EXPECT_EQ(f.Panel_bh->x(), origin.x());  // the bar starts at the drawing's left edge
    EXPECT_EQ(f.SB_h->width(), f.Panel_bh->width() - 1);
    // The vertical bar leaves a square of its panel's width free at the end, plus one pixel: a
    // panel 17 wide and 500 high gives a bar of 482.
    EXPECT_EQ(f.SB_v->height(), f.Panel_bv->height() - f.Panel_bv->width() - 1);
    const int bottom = f.clientArea->height() - (c.statusBar ? StatusBarHeight : 0);
    // QRect::bottom() is top + height - 1, so one is added to get the edge: a panel with top 583
    // and height 17 has bottom 599 and ends at 600.
    EXPECT_EQ(f.Panel_bh->geometry().bottom() + 1, bottom);
}

// Six of the eight combinations; the two with the status bar off and exactly one tool panel on are
// not run.
INSTANTIATE_TEST_SUITE_P(Combinations, BarSwitches,
                         ::testing::Values(BarsCase{true, true, true}, BarsCase{true, false, true},
                                           BarsCase{false, true, true}, BarsCase{false, false, true},
                                           BarsCase{true, true, false}, BarsCase{false, false, false}));

TEST_F(FormTest, TogglingABarTwiceRestoresTheLayout) {
    TForm1& f = makeForm();
    const QRect before = f.Panel_bh->geometry();
    for (QAction* item : {f.BarradeBotones1, f.BotEdit1, f.BarrEst}) {
        SCOPED_TRACE(item->objectName().toStdString());
        item->trigger();
        // Each of the three bars affects this rectangle: the tool panels change its left and
        // width, the status bar its top. Each is switched back before the next, so one saved
        // geometry serves for all.
        EXPECT_NE(f.Panel_bh->geometry(), before);
        item->trigger();
        EXPECT_EQ(f.Panel_bh->geometry(), before);
    }
}

class ViewerMode : public FormTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(ViewerMode, LeavingRestoresExactlyTheBarsThatWereOn) {
    const BarsCase c = GetParam();
    // Set before the form is made, so that it starts with this mix of bars, unlike BarSwitches,
    // which switches them off on a complete form.
    programOptions.buttonBarVisible = c.buttonBar;
    programOptions.editBarVisible = c.editBar;
    programOptions.statusBarVisible = c.statusBar;
    TForm1& f = makeForm();

    f.M_modovisor->trigger();
    EXPECT_EQ(programOptions.viewerMode, 1);
    EXPECT_TRUE(f.M_modovisor->isChecked());
    // Viewer mode overwrites the same three options that hold the user's choice, so the earlier
    // values have to be kept elsewhere for the way back.
    EXPECT_EQ(programOptions.buttonBarVisible, 0);
    EXPECT_EQ(programOptions.editBarVisible, 0);
    EXPECT_EQ(programOptions.statusBarVisible, 0);
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_FALSE(f.Panel2->isVisible());
    EXPECT_FALSE(f.StatusBar1->isVisible());
    EXPECT_FALSE(f.BarradeBotones1->isChecked() || f.BotEdit1->isChecked() || f.BarrEst->isChecked());
    EXPECT_EQ(f.canvasOrigin(), QPoint(0, TopBarHeight));
    ASSERT_TRUE(f.Panel3->isVisible());
    // The viewer bar sits in the bottom right corner, clear of both scroll bars: with a client
    // width of 800, a bar of 120 and SB_v of 17, its x is 663.
    EXPECT_EQ(f.Panel3->pos(), QPoint(f.clientArea->width() - f.Panel3->width() - f.SB_v->width(),
                                      f.clientArea->height() - f.Panel3->height() - f.SB_h->height()));
    // The View menu offers no bar switches in viewer mode.
    emit f.Ver1->aboutToShow();
    EXPECT_FALSE(f.BarradeBotones1->isVisible() || f.BotEdit1->isVisible() || f.BarrEst->isVisible());
    EXPECT_FALSE(f.viewBarsSeparator->isVisible());

    // Leaves by the button although the mode was entered by the menu item, so the item's tick,
    // checked below, must follow a change it did not cause.
    QTest::mouseClick(f.B_visor_salirvisor, Qt::LeftButton);
    EXPECT_EQ(programOptions.viewerMode, 0);
    EXPECT_EQ(programOptions.buttonBarVisible, c.buttonBar ? 1 : 0);
    EXPECT_EQ(programOptions.editBarVisible, c.editBar ? 1 : 0);
    EXPECT_EQ(programOptions.statusBarVisible, c.statusBar ? 1 : 0);
    EXPECT_EQ(f.Panel1->isVisible(), c.buttonBar);
    EXPECT_EQ(f.Panel2->isVisible(), c.editBar);
    EXPECT_EQ(f.StatusBar1->isVisible(), c.statusBar);
    EXPECT_EQ(f.BarradeBotones1->isChecked(), c.buttonBar);
    EXPECT_EQ(f.BotEdit1->isChecked(), c.editBar);
    EXPECT_EQ(f.BarrEst->isChecked(), c.statusBar);
    EXPECT_FALSE(f.Panel3->isVisible());
    EXPECT_FALSE(f.M_modovisor->isChecked());
    // The items' visibility is brought up to date when the menu is about to show, so the signal is
    // emitted again before looking. All three return, even for bars that are off.
    emit f.Ver1->aboutToShow();
    EXPECT_TRUE(f.BarradeBotones1->isVisible() && f.BotEdit1->isVisible() && f.BarrEst->isVisible());
}

// The all-off case matters most here: leaving must not switch on bars that were off before.
INSTANTIATE_TEST_SUITE_P(BarsBefore, ViewerMode,
                         ::testing::Values(BarsCase{true, true, true}, BarsCase{true, false, true},
                                           BarsCase{false, true, false}, BarsCase{false, false, false}));

TEST_F(FormTest, ViewerBarFollowsTheWindowsCorner) {
    TForm1& f = makeForm();
    f.M_modovisor->trigger();
    f.resize(820, 600);
    // A resize of a shown window may arrive later through the event loop, so the position is read
    // only after the client area has its new width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.clientArea->width() == 820; }));
    EXPECT_EQ(f.Panel3->x() + f.Panel3->width() + f.SB_v->width(), f.clientArea->width());
    EXPECT_EQ(f.Panel3->y() + f.Panel3->height() + f.SB_h->height(), f.clientArea->height());
}

TEST_F(FormTest, PaintCopiesTheBackBufferAtTheCanvasOrigin) {
    TForm1& f = makeForm();
    // Neighbouring pixels get different colours, so a picture shifted by one pixel is noticed. The
    // pattern repeats every 256 pixels. Point (37, 11) gets red 37, green 11 and blue 111 + 77 =
    // 188.
    for (int y = 0; y < f.backBuffer.height(); ++y)
        for (int x = 0; x < f.backBuffer.width(); ++x)
            f.backBuffer.setPixel(x, y, qRgb(x % 256, y % 256, (3 * x + 7 * y) % 256));
    f.FormPaint();
    const QImage shown = f.clientArea->grab().toImage();
    const QPoint origin = f.canvasOrigin();
    // Points inside the drawing that no panel or scroll bar covers.
    const int right = f.Panel_bv->x() - origin.x() - 1;
    // The panels' positions are in client coordinates; subtracting the origin turns them into
    // drawing coordinates, and the final 1 gives the last uncovered pixel. With Panel_bh at y 583
    // and an origin y of 30, bottom is 552.
    const int bottom = f.Panel_bh->y() - origin.y() - 1;
    const QPoint samples[] = {{0, 0}, {1, 0}, {0, 1}, {37, 11}, {right / 2, bottom / 3}, {right, bottom}};
    for (const QPoint p : samples) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        // Compares client pixel origin + p with buffer pixel p, so the copy must neither scale nor
        // shift the picture beyond the origin.
        EXPECT_EQ(shown.pixel(origin + p), f.backBuffer.pixel(p));
    }
    EXPECT_EQ(f.paintRect.destLeft, origin.x());
    EXPECT_EQ(f.paintRect.destTop, origin.y());
    // The source size is the full client area; it is not reduced by the origin.
    EXPECT_EQ(f.paintRect.sourceWidth, f.clientArea->width());
    EXPECT_EQ(f.paintRect.sourceHeight, f.clientArea->height());

    // Hiding a tool panel moves the picture with the origin.
    f.BotEdit1->trigger();
    const QImage moved = f.clientArea->grab().toImage();
    EXPECT_EQ(moved.pixel(f.canvasOrigin() + QPoint(37, 11)), f.backBuffer.pixel(37, 11));
}

TEST_F(FormTest, BackBufferIsTheScreenPlusOnePixel) {
    TForm1& f = makeForm(QSize(1024, 768));
    EXPECT_EQ(f.backBuffer.size(), QSize(1025, 769));
    EXPECT_EQ(f.backBuffer.format(), QImage::Format_RGB32);
}

TEST_F(FormTest, ResizeKeepsTheViewAsLargeAsTheScreen) {
    Documento_zema document;
    document.viewLeft = -100.0;
    document.viewTop = 250.0;
    currentDocument = &document;
    TForm1& f = makeForm(QSize(1024, 768));
    f.resize(900, 650);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.width() == 900; }));
    // The window is now 900 x 650, yet the view spans the 1024 x 768 screen: right is -100 + 1024
    // = 924 and bottom 250 - 768 = -518. Bottom lies below top because y grows upwards.
    EXPECT_DOUBLE_EQ(document.viewRight, -100.0 + 1024);
    EXPECT_DOUBLE_EQ(document.viewBottom, 250.0 - 768);
}

TEST_F(FormTest, FullScreenHidesTheMenuButKeepsItsShortcuts) {
    TForm1& f = makeForm(QSize(1280, 1024), QRect(60, 50, 700, 720));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Leaves the move tool first, so that the check for ToolSel after entering full screen proves
    // a change.
    f.B_PuntoClick();
    // geometry() leaves out the window frame; the saved restore bounds are compared with this same
    // inner rectangle.
    const QRect before = f.geometry();

    QTest::mouseClick(f.B_pancom, Qt::LeftButton);
    EXPECT_EQ(programOptions.fullScreen, 1);
    EXPECT_EQ(f.type, ToolSel);  // entering selects the move tool
    EXPECT_TRUE(f.B_pancom->isChecked());
    EXPECT_TRUE(f.PantallaCom->isChecked());
    EXPECT_TRUE(f.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(f.menuBar()->isHidden());
    EXPECT_EQ(f.fullScreenRestoreBounds.left, before.left());
    EXPECT_EQ(f.fullScreenRestoreBounds.top, before.top());
    EXPECT_EQ(f.fullScreenRestoreBounds.width, before.width());
    EXPECT_EQ(f.fullScreenRestoreBounds.height, before.height());

    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.type, ToolCalcular);

    // Full screen was entered by the button and is left by the menu item, so each control has to
    // keep the other in step.
    f.PantallaCom->trigger();
    EXPECT_EQ(programOptions.fullScreen, 0);
    EXPECT_FALSE(f.B_pancom->isChecked());
    EXPECT_FALSE(f.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(f.menuBar()->isHidden());
    // The window system may restore the size late, so the test waits for it. The comparison that
    // follows prints both rectangles if the wait ran out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.geometry() == before; }));
    EXPECT_EQ(f.geometry(), before);
}

TEST_F(FormTest, LeavingFullScreenCentresWhenTheSavedCornerLeftTheScreen) {
    TForm1& f = makeForm(QSize(1280, 1024), QRect(700, 500, 600, 400));
    f.PantallaComClick();
    f.setScreenSize(QSize(640, 480));  // the resolution shrank meanwhile
    f.PantallaComClick();
    // The saved corner (700, 500) lies outside 640 x 480, so the window keeps its 600 x 400 size
    // and is centred at (20, 40).
    const QRect centred((640 - 600) / 2, (480 - 400) / 2, 600, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.geometry() == centred; }));
    EXPECT_EQ(f.geometry(), centred);
}

TEST_F(FormTest, ShowHiddenFlipsTheFlagAndAllThreeControls) {
    TForm1& f = makeForm();
    // Switched on by the button and off by the menu item, so both ways must update the button, the
    // viewer bar's button and the menu item together.
    QTest::mouseClick(f.B_todoelem, Qt::LeftButton);
    EXPECT_EQ(programOptions.showHidden, 1);
    EXPECT_TRUE(f.B_todoelem->isChecked() && f.B_visor_todoelem->isChecked() && f.TodosElem1->isChecked());
    f.TodosElem1->trigger();
    EXPECT_EQ(programOptions.showHidden, 0);
    EXPECT_FALSE(f.B_todoelem->isChecked() || f.B_visor_todoelem->isChecked() || f.TodosElem1->isChecked());
}

TEST_F(FormTest, SmoothDrawingNeedsADocument) {
    TForm1& f = makeForm();
    f.openGlReady = 1;  // what start-up sets once it has installed the smooth layer
    // Qt flips the tick of a checkable action before it reports the trigger, so with no document
    // the tick has to be taken back.
    f.M_AA->trigger();
    EXPECT_FALSE(f.M_AA->isChecked());

    Documento_zema document;
    currentDocument = &document;
    f.M_AA->trigger();
    EXPECT_EQ(document.smoothDrawing, 1);
    // Smooth drawing is stored in the document, so switching it also marks the document as
    // modified.
    EXPECT_EQ(document.modified, 1);
    emit f.Ver1->aboutToShow();
    EXPECT_TRUE(f.M_AA->isEnabled());
    EXPECT_TRUE(f.M_AA->isChecked());
    f.M_AA->trigger();
    EXPECT_EQ(document.smoothDrawing, 0);
}

TEST_F(FormTest, WithoutTheSmoothLayerAAIsDisabled) {
    TForm1& f = makeForm();
    Documento_zema document;
    // The document asks for smooth drawing, but without the layer the item must be both disabled
    // and unticked: the tick shows what is in effect and not just the document's flag.
    document.smoothDrawing = 1;
    currentDocument = &document;
    f.openGlReady = 0;
    emit f.Ver1->aboutToShow();
    EXPECT_FALSE(f.M_AA->isEnabled());
    EXPECT_FALSE(f.M_AA->isChecked());
}

}  // namespace
