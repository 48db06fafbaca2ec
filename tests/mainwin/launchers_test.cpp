// The commands that open a secondary window, on the real started window: each opens its window, or
// until that window is built answers with the notice captioned "ZEMA", replaceable from the
// language file; the replay refuses an empty drawing; the scroll bars move the view by the bar's step.
#include <QAction>
#include <QScrollBar>
#include <QToolButton>

#include "document/language_file.h"
#include "engine/constructions/create_element.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "dialogs/calc.h"
#include "mainwin/commands/dialog_launchers.h"
#include "started_window_fixture.h"

namespace {

class Launchers : public StartedWindowTest {
protected:
    static void addPoint() {
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        createElement(&r);
        recomputationPass();
    }
    std::size_t notices() const {
        std::size_t n = 0;
        for (const auto& m : dialogs.messages)
            n += m.caption == QLatin1String("ZEMA") && m.text == ScriptedDialogs::text(WindowNotAvailableMessage) &&
                 m.icon == MessageIcon::Information;
        return n;
    }
};

// Each command opens its own window (shown modally through the dialog port, so the script sees its
// name), or, while that window is still to come, says so.
struct LauncherRow {
    QAction* TForm1::*item;
    QToolButton* TForm1::*button;
    const char* window;  // the window's object name; null: the notice
    bool endsTool = false;  // a window closed as cancelled ends its tool: the move tool is back
};

TEST_F(Launchers, EveryWindowCommandOpensItsWindowOrSaysItIsNotThereYet) {
    addPoint();  // the replay opens only on a drawing with something shown
    const LauncherRow rows[] = {
        {&TForm1::MuePan1, nullptr, "MuePan"},
        {nullptr, &TForm1::B_MuePan, "MuePan"},
        {nullptr, &TForm1::B_visor_muepan, "MuePan"},
        {&TForm1::M_PasoaPaso, nullptr, "TPaP"},
        {nullptr, &TForm1::B_visor_pasopaso, "TPaP"},
        {&TForm1::M_op_Gen, nullptr, "TOp_general"},
        {nullptr, &TForm1::B_op_gen, "TOp_general"},
        {&TForm1::M_op_asp, nullptr, "TOp_aspecto"},
        {&TForm1::M_op_Let, nullptr, "TOp_fon"},
        {&TForm1::M_idioma, nullptr, "TV_selidioma"},
        {&TForm1::AcercadeZEMA1, nullptr, "TAcerca"},
        {&TForm1::M_lista, nullptr, "TV_lista"},
        {nullptr, &TForm1::B_lista, "TV_lista"},
        {&TForm1::M_listadoc, nullptr, "TV_listadoc"},
        {&TForm1::M_macros, nullptr, "TMacCon", true},
        {nullptr, &TForm1::B_MacCon, "TMacCon", true},
        {&TForm1::M_iteracion, nullptr, "TV_iterac", true},
        {nullptr, &TForm1::B_iteracion, "TV_iterac", true},
        {&TForm1::M_rep_pun, nullptr, "V_puncoord"},
        {&TForm1::M_op_impresion, nullptr, "printerSetup"},
    };
    for (const LauncherRow& row : rows) {
        QObject* control = row.item ? static_cast<QObject*>((*form).*row.item) : (*form).*row.button;
        SCOPED_TRACE(control->objectName().toStdString());
        dialogs.messages.clear();
        dialogs.windowsShown.clear();
        if (row.window) dialogs.drivers.push_back([](QDialog& w) { w.reject(); });
        if (row.item) ((*form).*row.item)->trigger();
        else ((*form).*row.button)->click();
        if (row.window) {
            EXPECT_EQ(dialogs.windowsShown, QStringList{QString::fromLatin1(row.window)});
            EXPECT_EQ(notices(), 0u);
        } else {
            EXPECT_EQ(notices(), 1u);
        }
        if (row.endsTool) {
            EXPECT_EQ(form->type, ToolSel);
        }
        dialogs.drivers.clear();
    }
}

TEST_F(Launchers, TheCalculatorToolsShowTheCalculator) {
    QAction* TForm1::*const items[] = {&TForm1::M_N_calcular, &TForm1::M_N_parametro, &TForm1::M_N_funcion};
    for (QAction* TForm1::*item : items) {
        SCOPED_TRACE(((*form).*item)->objectName().toStdString());
        ASSERT_NE(calcWindow, nullptr);
        calcWindow->hide();
        ((*form).*item)->trigger();
        EXPECT_TRUE(calcWindow->isVisible());
        EXPECT_EQ(notices(), 0u);
    }
}

TEST_F(Launchers, TheNoticeComesFromTheLanguageFile) {
    ASSERT_TRUE(applyLanguageFileContents("1190=Not there yet\n") > 0);
    showWindowNotAvailable(form.get());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Not there yet"));
}

TEST_F(Launchers, TheReplayOfADrawingWithNothingShownSaysSoAndOpensNothing) {
    form->M_PasoaPaso->trigger();
    EXPECT_TRUE(dialogs.showed(1010, MessageIcon::Information));
    EXPECT_EQ(notices(), 0u);
}

TEST_F(Launchers, TheScrollBarsMoveTheViewAcrossThePlane) {
    const double h = programOptions.planeSize / 2.0;
    const int clientWidth = form->clientArea->width();
    const int clientHeight = form->clientArea->height();
    struct Case {
        int position;
        double left;
        double top;
    };
    for (const Case& c : {Case{0, -h, h}, Case{10000, h - clientWidth, clientHeight - h},
                          Case{5000, -clientWidth / 2.0, clientHeight / 2.0}}) {
        SCOPED_TRACE(c.position);
        form->SB_h->setSliderPosition(c.position);  // as a drag does: the slider, then the action
        form->SB_h->triggerAction(QAbstractSlider::SliderMove);
        form->SB_v->setSliderPosition(c.position);
        form->SB_v->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_NEAR(currentDocument->viewLeft, c.left, 1e-9);
        EXPECT_NEAR(currentDocument->viewTop, c.top, 1e-9);
        EXPECT_EQ(currentDocument->modified, 1);
    }
    // One small step of the bar moves the view by a thousandth of the travel.
    form->SB_h->setValue(5000);
    const double before = currentDocument->viewLeft;
    form->SB_h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(currentDocument->viewLeft - before, (2.0 * h - clientWidth) * 10 / 10000.0, 1e-9);
}

TEST_F(Launchers, DraggingTheHorizontalBarMovesTheView) {
    form->SB_h->setValue(0);
    QScrollBar* bar = form->SB_h;
    const double before = currentDocument->viewLeft;
    // Press on the slider's handle near the left end and drag it to the right.
    const QPoint from(bar->height() + 4, bar->height() / 2);
    const QPoint to(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_GT(bar->value(), 0);
    const double h = programOptions.planeSize / 2.0;
    EXPECT_NEAR(currentDocument->viewLeft, -h + (2.0 * h - form->clientArea->width()) * bar->value() / 10000.0, 1e-6);
    EXPECT_NE(currentDocument->viewLeft, before);  // the view followed the handle, not the earlier setValue
}

}  // namespace
