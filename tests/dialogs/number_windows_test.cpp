// The point-by-coordinates window and the parameter editor over the real, started main window,
// driven by key and mouse events: plotting rectangular and polar entries where the axes put them,
// changing a plotted point, and the parameter's fields and track bar.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cmath>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/ed_param.h"
#include "dialogs/puncoord.h"
#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"

namespace {

class NumberWindowsTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        setScreenForWindows(QRect(0, 0, 1280, 1024));
    }
    void TearDown() override {
        setScreenForWindows(std::nullopt);
        StartedWindowTest::TearDown();
    }
    static void fill(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static std::vector<elem*> ofKind(std::int32_t kind) {
        std::vector<elem*> out;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
            if (e->kind == kind) out.push_back(e);
        return out;
    }
    static QPoint pixelOf(double x, double y) {
        QPoint p;
        mapWorldToScreen(x, y, p.rx(), p.ry());
        return p;
    }
    // Where the axes of a plotted point put the axes coordinates (a, b).
    static QPoint axesPixel(const elem* plotted, double a, double b) {
        const auto* axes = static_cast<const AxesElement*>(plotted->parent1);
        return pixelOf(axes->parent1->x + a * axes->xUnit, axes->parent1->y + b * axes->yUnit);
    }
    static std::int32_t steps() { return currentDocument->history ? currentDocument->history->current : 0; }
};

TEST_F(NumberWindowsTest, PointsByCoordinatesLandWhereTheAxesMapThem) {
    TV_puncoord window(*form, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Representar puntos"));
    EXPECT_EQ(window.RB_rec->text(), QStringLiteral("rectangulares (x,y)"));
    // A document without axes gets them.
    ASSERT_TRUE(ofKind(KindEjesCoordenadas).empty());
    fill(window.Ed_cx, "3");
    fill(window.Ed_cy, "4");
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(ofKind(KindPuntoRepresentado).size(), 1u);
    elem* p = ofKind(KindPuntoRepresentado)[0];
    ASSERT_EQ(ofKind(KindEjesCoordenadas).size(), 1u);
    EXPECT_EQ(p->parent1, ofKind(KindEjesCoordenadas)[0]);
    EXPECT_EQ(p->x2, 3.0);
    EXPECT_EQ(p->y2, 4.0);
    EXPECT_EQ(pixelOf(p->x, p->y), axesPixel(p, 3, 4));
    EXPECT_TRUE(window.Ed_cx->text().isEmpty());

    // Polar 5 at 90 degrees, read with a constant expression: the pixel of (0, 5).
    QTest::mouseClick(window.RB_pol, Qt::LeftButton);
    EXPECT_TRUE(window.Lab_gr->isVisibleTo(&window));
    fill(window.Ed_cx, "5");
    fill(window.Ed_cy, "180/2");
    QTest::mouseClick(window.B_rep, Qt::LeftButton);
    ASSERT_EQ(ofKind(KindPuntoRepresentado).size(), 2u);
    elem* q = ofKind(KindPuntoRepresentado)[1];
    EXPECT_NEAR(q->x2, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(q->y2, 5.0);
    EXPECT_EQ(pixelOf(q->x, q->y), axesPixel(q, 0, 5));
    // Only the first new point took a checkpoint.
    EXPECT_EQ(steps(), 1);

    // An entry that does not read: the warning, nothing made.
    fill(window.Ed_cx, "abc");
    fill(window.Ed_cy, "1");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(dialogs.showed(1091, MessageIcon::Warning));
    EXPECT_EQ(ofKind(KindPuntoRepresentado).size(), 2u);
}

TEST_F(NumberWindowsTest, ChangingAPlottedPointKeepsWhatWasNotChanged) {
    elem* axes = nullptr;
    ASSERT_EQ(findOrCreateAxes(axes, 1), 1);
    ConstructionRequest r;
    r.kind = KindPuntoRepresentado;
    r.parent1 = axes;
    r.x2 = 1.0 / 3.0;
    r.y2 = 2.0;
    elem* p = createElement(&r);
    recomputationPass();

    {
        TV_puncoord window(*form, p);
        window.show();
        EXPECT_EQ(window.Ed_cx->text(), QStringLiteral("0.3333"));
        EXPECT_EQ(window.changedX, 0);
        fill(window.Ed_cy, "7");
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(p->x2, 1.0 / 3.0);  // exactly: the rounded text was not read back
        EXPECT_EQ(p->y2, 7.0);
        EXPECT_EQ(window.editedPoint, nullptr);
        // The next entry is a new point.
        fill(window.Ed_cx, "1");
        fill(window.Ed_cy, "1");
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(ofKind(KindPuntoRepresentado).size(), 2u);
    }

    // Polar: the fields turn into the point's radius and angle, and a new angle moves the point
    // along its circle.
    p->x2 = 3.0;
    p->y2 = 4.0;
    TV_puncoord window(*form, p);
    window.show();
    QTest::mouseClick(window.RB_pol, Qt::LeftButton);
    EXPECT_EQ(window.Ed_cx->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(window.Ed_cy->text(), QStringLiteral("53.1301"));
    fill(window.Ed_cy, "90");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_NEAR(p->x2, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(p->y2, 5.0);
}

class ParameterEditorTest : public NumberWindowsTest {
protected:
    void SetUp() override {
        NumberWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        ConstructionRequest r;
        r.kind = KindParametro;
        creationContext.calcResult = 1.0;
        parameter = static_cast<ParameterElement*>(createElement(&r));
        parameter->minValue = 0;
        parameter->maxValue = 10;
        currentDocument->modified = 0;
        window = std::make_unique<TV_ed_param>(*form, parameter);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        NumberWindowsTest::TearDown();
    }
    ParameterElement* parameter = nullptr;
    std::unique_ptr<TV_ed_param> window;
};

TEST_F(ParameterEditorTest, EnterReadsAnExpressionAndMovesTheTrackBarWithoutCountingAsAMove) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Modificar parámetro"));
    EXPECT_EQ(window->Ed_p->text(), QStringLiteral("1.00"));
    EXPECT_EQ(window->TB->value(), 100);
    EXPECT_EQ(parameterDialog, window.get());
    fill(window->Ed_p, "2*PI");
    QTest::keyClick(window->Ed_p, Qt::Key_Return);
    EXPECT_EQ(parameter->x, 6.283185307179586);
    EXPECT_EQ(window->Ed_p->text(), QStringLiteral("2*PI"));
    EXPECT_EQ(window->TB->value(), 628);
    EXPECT_TRUE(window->isVisible());  // Enter applies and stays

    // A value outside the bounds leaves the bar where it was.
    fill(window->Ed_p, "12");
    QTest::keyClick(window->Ed_p, Qt::Key_Return);
    EXPECT_EQ(parameter->x, 12.0);
    EXPECT_EQ(window->TB->value(), 628);

    // A bad minimum after a good value: the value is stored, the warning, the focus on the minimum.
    fill(window->Ed_p, "3");
    fill(window->Ed_a, "x+");
    QTest::keyClick(window->Ed_p, Qt::Key_Return);
    EXPECT_EQ(parameter->x, 3.0);
    EXPECT_EQ(parameter->minValue, 0.0);
    EXPECT_TRUE(dialogs.showed(1091, MessageIcon::Warning));
    EXPECT_TRUE(window->Ed_a->hasFocus());

    // Esc restores all three and closes; nothing changed, nothing modified.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(parameter->x, 1.0);
    EXPECT_EQ(parameter->minValue, 0.0);
    EXPECT_EQ(parameter->maxValue, 10.0);
    EXPECT_EQ(currentDocument->modified, 0);
}

TEST_F(ParameterEditorTest, TheTrackBarSetsTheValueRoundedToTwoDecimalsOnOk) {
    // A click on the bar: it takes the focus first (the typed maximum is read then), then it moves.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fill(window->Ed_b, "20");
    QTest::mouseClick(window->TB, Qt::LeftButton, Qt::NoModifier, QPoint(window->TB->width() - 4, 12));
    EXPECT_EQ(parameter->maxValue, 20.0);
    ASSERT_GT(window->TB->value(), 100);
    EXPECT_DOUBLE_EQ(parameter->x, window->TB->value() / 1000.0 * 20.0);
    window->TB->setValue(333);
    EXPECT_DOUBLE_EQ(parameter->x, 333.0 / 1000.0 * 20.0);
    EXPECT_EQ(window->Ed_p->text(), QStringLiteral("6.66"));
    QTest::keyClick(window->TB, Qt::Key_Home);
    EXPECT_EQ(parameter->x, 0.0);
    window->TB->setValue(500);
    EXPECT_EQ(parameter->x, 10.0);
    QTest::mouseClick(window->Bot_ok, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(parameter->x, 10.0);
    EXPECT_EQ(currentDocument->modified, 1);

    // A field that does not read when the bar takes the focus: everything goes back.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fill(window->Ed_p, "?");
    window->Bot_ok->setFocus();
    window->TB->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(window->Ed_p->text(), QStringLiteral("10.00"));
    EXPECT_EQ(parameter->x, 10.0);
}

TEST(ParameterTrack, PositionsOfValues) {
    EXPECT_EQ(trackPositionOf(5, 0, 10), 500);
    EXPECT_EQ(trackPositionOf(6.283185307179586, 0, 10), 628);
    EXPECT_EQ(trackPositionOf(3, 3, 3), 0);
    EXPECT_EQ(trackPositionOf(-1, -2, 2), 250);
}

}  // namespace
