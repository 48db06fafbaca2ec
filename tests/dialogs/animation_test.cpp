// The animation: the step rules of every carrier and animated kind as a table, and the window with
// its timing thread over the real, started main window: ticks move a point along its circle, stop
// while paused, go on across an undo, and the thread is joined when the window goes.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/animac.h"
#include "dialogs/animation_step.h"
#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "engine/recompute/recompute.h"

namespace {

constexpr double Pi = std::numbers::pi;

// ---- The step rules ---------------------------------------------------------------------------

struct StepCase {
    const char* name;
    std::function<void(elem& carrier)> carrier;  // fills the carrier record
    std::int32_t speed;
    std::int32_t reverse;
    double t0;
    double t1;               // the parameter after one step
    std::int32_t reverse1;   // and the direction
};

void twoPoints(elem& e, std::int32_t kind, double x, double y, double x2, double y2) {
    e.kind = kind;
    e.defined = 1;
    e.x = x;
    e.y = y;
    e.x2 = x2;
    e.y2 = y2;
}

TEST(AnimationStep, ThePointOnEachCarrierRunsBouncesAndWrapsAsItsClassSays) {
    // speed 15 gives a step of 2.25, speed 100 a step of 100; a segment of 100 turns 2.25 into 0.0225.
    const StepCase cases[] = {
        {"segment, backwards", [](elem& c) { twoPoints(c, KindSegmento, 0, 0, 100, 0); }, 15, 1, 0.5, 0.4775, 1},
        {"segment bounces at its start", [](elem& c) { twoPoints(c, KindSegmento, 0, 0, 100, 0); }, 15, 1, 0.01, 0.0001, 0},
        {"segment bounces at its end", [](elem& c) { twoPoints(c, KindSegmento, 0, 0, 100, 0); }, 15, 0, 0.99, 0.9999, 1},
        {"vector as a segment", [](elem& c) { twoPoints(c, KindVector, 0, 0, 0, 50); }, 10, 0, 0.5, 0.52, 0},
        {"line by two points measures by their distance", [](elem& c) { twoPoints(c, KindRectaPor2Puntos, 0, 0, 10, 0); }, 100, 0, 0.0, 10.0, 0},
        {"line by two points bounces at 999 / L", [](elem& c) { twoPoints(c, KindRectaPor2Puntos, 0, 0, 10, 0); }, 100, 0, 95.0, 99.9, 1},
        {"other lines run in world units", [](elem& c) { twoPoints(c, KindRectaParalela, 0, 0, 10, 0); }, 100, 1, 0.0, -100.0, 1},
        {"other lines bounce at -999", [](elem& c) { twoPoints(c, KindRectaParalela, 0, 0, 10, 0); }, 100, 1, -950.0, -999.0, 0},
        {"ray by two points stops at its origin", [](elem& c) { twoPoints(c, KindSemirectaPor2Puntos, 0, 0, 10, 0); }, 100, 1, 5.0, 0.0, 0},
        {"other rays stop at 0", [](elem& c) { twoPoints(c, KindSemirectaPor1Punto, 0, 0, 10, 0); }, 15, 1, 1.0, 0.0, 0},
        {"circle: the angle by the radius", [](elem& c) { twoPoints(c, KindCircunferenciaCentroPunto, 0, 0, 100, 0); }, 15, 1, 1.0, 0.9775, 1},
        {"circle below -2 pi jumps to 0.0001", [](elem& c) { twoPoints(c, KindCircunferenciaCentroPunto, 0, 0, 100, 0); }, 15, 1, -2 * Pi + 0.01, 0.0001, 1},
        {"circle of radius 0 stays", [](elem& c) { twoPoints(c, KindCircunferenciaCentroPunto, 5, 5, 5, 5); }, 15, 1, 1.0, 1.0, 1},
        {"conic: a tenth of the step in samples", [](elem& c) { c.kind = KindConica5Puntos; }, 100, 0, 10.0, 20.0, 0},
        {"conic wraps past 119 to 0", [](elem& c) { c.kind = KindConica5Puntos; }, 100, 0, 115.0, 0.0, 0},
        {"conic wraps below 0 to 119", [](elem& c) { c.kind = KindConica5Puntos; }, 100, 1, 5.0, 119.0, 1},
        {"a carrier of another class stays", [](elem& c) { c.kind = KindTexto; }, 100, 0, 0.5, 0.5, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConicElement carrier;  // large enough for every carrier kind of the table
        c.carrier(carrier);
        elem point;
        point.kind = KindPuntoEnElemento;
        point.parent1 = &carrier;
        point.y2 = c.t0;
        AnimationEntry entry{&point, 1, c.reverse, c.speed};
        stepAnimationEntry(entry);
        EXPECT_NEAR(point.y2, c.t1, 1e-9);
        EXPECT_EQ(entry.reverse, c.reverse1);
    }
}

TEST(AnimationStep, APolygonOfFourSidesWrapsToItsOtherEndInTheSameDirection) {
    PolygonElement square;
    square.kind = KindPoligono;
    square.sideCount = 4;
    square.sides.resize(5);
    const double corners[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        twoPoints(square.sides[static_cast<std::size_t>(i)], KindLadoPoligono, corners[i][0], corners[i][1],
                  corners[i + 1][0], corners[i + 1][1]);
    elem point;
    point.kind = KindPuntoEnElemento;
    point.parent1 = &square;
    struct Case {
        double t0;
        std::int32_t reverse;
        double t1;
    };
    for (const Case& c : {Case{3.99, 0, 0.0001}, Case{0.01, 1, 3.9999}, Case{1.5, 0, 1.5225}, Case{4.0, 1, 3.9775}}) {
        SCOPED_TRACE(c.t0);
        point.y2 = c.t0;
        AnimationEntry entry{&point, 1, c.reverse, 15};
        stepAnimationEntry(entry);
        EXPECT_NEAR(point.y2, c.t1, 1e-9);
        EXPECT_EQ(entry.reverse, c.reverse);  // wrapping keeps the direction
    }
}

TEST(AnimationStep, AFunctionGraphMeasuresItsDomainInAxisUnits) {
    AxesElement axes;
    axes.kind = KindEjesCoordenadas;
    axes.xUnit = 20.0;
    axes.yUnit = 50.0;
    funcion f;
    f.kind = KindFuncion;
    CurveElement graph;
    graph.kind = KindRepresentacionFuncion;
    graph.parent1 = &f;
    graph.parent2 = &axes;
    graph.y = -2.0;   // domain start
    graph.x2 = 3.0;   // domain end
    elem point;
    point.kind = KindPuntoEnElemento;
    point.parent1 = &graph;
    for (const std::int32_t type : {FunctionYofX, FunctionXofY}) {
        SCOPED_TRACE(type);
        f.mode = type;
        point.y2 = 0.5;
        AnimationEntry entry{&point, 1, 0, 30};  // a step of 9 over a domain of 5 axis units
        stepAnimationEntry(entry);
        EXPECT_NEAR(point.y2, 0.5 + 9.0 / (5.0 * (type == FunctionXofY ? 50.0 : 20.0)), 1e-12);
    }
    point.y2 = 0.99;
    AnimationEntry entry{&point, 1, 0, 100};
    stepAnimationEntry(entry);
    EXPECT_EQ(point.y2, 1.0);
    EXPECT_EQ(entry.reverse, 1);
}

TEST(AnimationStep, LinesTurnCirclesGrowAndParametersRunBetweenTheirBounds) {
    // A line through a point turns its direction point 0.01 rad per unit of step, at distance 100.
    elem line;
    twoPoints(line, KindRectaPorPunto, 10, 10, 10 + 30, 10);
    AnimationEntry turn{&line, 1, 0, 10};
    stepAnimationEntry(turn);
    EXPECT_NEAR(line.x2, 10 + 100 * std::cos(0.01), 1e-9);
    EXPECT_NEAR(line.y2, 10 + 100 * std::sin(0.01), 1e-9);
    EXPECT_EQ(line.x, 10.0);

    // A circle given its centre grows by the step and bounces at 0 and 999.
    elem circle;
    twoPoints(circle, KindCircunferenciaCentro, 0, 0, 0, 50);
    AnimationEntry grow{&circle, 1, 0, 100};
    stepAnimationEntry(grow);
    EXPECT_NEAR(circle.y2, 150.0, 1e-9);
    circle.y2 = 990.0;
    stepAnimationEntry(grow);
    EXPECT_NEAR(circle.y2, 999.0, 1e-9);
    EXPECT_EQ(grow.reverse, 1);
    circle.y2 = 1.0;
    stepAnimationEntry(grow);
    EXPECT_NEAR(circle.y2, 0.0, 1e-9);
    EXPECT_EQ(grow.reverse, 0);

    // Parameters: the step in thousandths of the range, in either order of the bounds.
    ParameterElement p;
    p.kind = KindParametro;
    p.minValue = 0.0;
    p.maxValue = 10.0;
    p.x = 5.0;
    AnimationEntry run{&p, 1, 0, 15};
    stepAnimationEntry(run);
    EXPECT_NEAR(p.x, 5.0 + 2.25 * 10.0 / 999.0, 1e-12);
    p.minValue = 10.0;
    p.maxValue = 0.0;
    p.x = 0.01;
    run.reverse = 1;
    stepAnimationEntry(run);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(run.reverse, 0);
    p.x = 9.99;
    stepAnimationEntry(run);
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(run.reverse, 1);

    // Speed 0 moves nothing.
    p.x = 3.0;
    AnimationEntry still{&p, 1, 0, 0};
    stepAnimationEntry(still);
    EXPECT_EQ(p.x, 3.0);
}

// ---- The window and its thread ----------------------------------------------------------------

class AnimationWindowTest : public StartedWindowTest {
protected:
    static elem* make(std::int32_t kind, elem* p1, elem* p2 = nullptr) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    static elem* point(double x, double y) {
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // A point on a circle of radius 100 about (0, 0), entered in the table and the window shown.
    elem* animatedPointOnCircle() {
        elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
        elem* p = make(KindPuntoEnElemento, circle);
        p->y2 = 1.0;
        recomputationPass();
        addToAnimationList(p, currentDocument->animations);
        form->B_anim->click();
        return p;
    }
    static elem* animated() { return currentDocument->animations.at(0).element; }
    static bool isLive(const elem* e) {
        for (elem* x = currentDocument->firstElement; x; x = x->nextElement)
            if (x == e) return true;
        return false;
    }
    // Waits until the thread has run `n` more ticks (each one processed here).
    static bool ticks(int n) {
        const int target = animationWindow->animationThread->ticksRun() + n;
        return QTest::qWaitFor([&] { return animationWindow->animationThread->ticksRun() >= target; }, 5000);
    }
};

TEST_F(AnimationWindowTest, TicksMoveThePointAlongItsCircleAndStopWhilePaused) {
    elem* p = animatedPointOnCircle();
    ASSERT_NE(animationWindow, nullptr);
    ASSERT_TRUE(animationWindow->isVisible());
    EXPECT_EQ(animationWindow->CB->count(), 1);
    EXPECT_EQ(animationWindow->TB->value(), 15);
    currentDocument->modified = 0;

    ASSERT_TRUE(ticks(5));
    // A new entry runs backwards at speed 15: 0.0225 rad a tick on a radius of 100.
    EXPECT_LT(p->y2, 1.0 - 4 * 0.0225 + 1e-9);
    EXPECT_NEAR(std::hypot(p->x, p->y), 100.0, 1e-6);
    EXPECT_NEAR(std::atan2(p->y, p->x), p->y2, 1e-6);
    EXPECT_EQ(currentDocument->modified, 1);

    QTest::mouseClick(animationWindow->B_pausa, Qt::LeftButton);
    EXPECT_EQ(animationWindow->paused, 1);
    EXPECT_TRUE(animationWindow->animationThread->isSuspended());
    const double heldAt = p->y2;
    const int ticksHeld = animationWindow->animationThread->ticksRun();
    QTest::qWait(6 * AnimationTickMs);
    EXPECT_EQ(p->y2, heldAt);
    EXPECT_EQ(animationWindow->animationThread->ticksRun(), ticksHeld);

    QTest::mouseClick(animationWindow->B_pausa, Qt::LeftButton);
    ASSERT_TRUE(ticks(2));
    EXPECT_LT(p->y2, heldAt);

    // Closing the window selects the move tool and suspends the thread; the shut-down joins it.
    animationWindow->close();
    EXPECT_FALSE(animationWindow->isVisible());
    EXPECT_EQ(form->type, ToolSel);
    EXPECT_TRUE(animationWindow->animationThread->isSuspended());
    QPointer<QThread> thread = animationWindow->animationThread;
    form->FormClose();
    EXPECT_EQ(animationWindow, nullptr);
    EXPECT_TRUE(thread.isNull());
}

TEST_F(AnimationWindowTest, TheShutDownJoinsARunningThread) {
    animatedPointOnCircle();
    ASSERT_TRUE(ticks(3));
    QPointer<QThread> thread = animationWindow->animationThread;
    EXPECT_TRUE(thread->isRunning());
    form->FormClose();  // while ticks are being handed over
    EXPECT_TRUE(thread.isNull());
}

TEST_F(AnimationWindowTest, AnUndoDuringTheAnimationGoesOnWithTheRestoredElements) {
    elem* p = animatedPointOnCircle();
    animationWindow->lastToggledElement = p;
    ASSERT_TRUE(ticks(3));
    ASSERT_LT(p->y2, 1.0);
    // A change after the window's checkpoint; undo goes back to the state before it was shown (and,
    // as every command, selects the move tool, which hides the window).
    point(300, 300);
    const std::int32_t before = elementListLength(currentDocument->firstElement);
    form->M_undo->trigger();
    EXPECT_FALSE(animationWindow->isVisible());
    EXPECT_EQ(elementListLength(currentDocument->firstElement), before - 1);
    ASSERT_EQ(currentDocument->animations.size(), 1u);
    elem* restored = animated();
    EXPECT_NE(restored, p);
    EXPECT_TRUE(isLive(restored));
    EXPECT_EQ(restored->y2, 1.0);
    EXPECT_EQ(animationWindow->lastToggledElement, restored);
    // Shown again, its checkpoint drops the redo state and frees the list the animation ran on.
    form->B_anim->click();
    ASSERT_TRUE(animationWindow->isVisible());
    EXPECT_EQ(animationWindow->CB->count(), 1);
    ASSERT_TRUE(ticks(3));
    EXPECT_LT(animated()->y2, 1.0);
    EXPECT_TRUE(isLive(animated()));
    EXPECT_NEAR(std::hypot(animated()->x, animated()->y), 100.0, 1e-6);
}

TEST_F(AnimationWindowTest, ASwitchOfDocumentStopsTheTicksAndTheOtherTableIsNeverTouched) {
    elem* p = animatedPointOnCircle();
    ASSERT_TRUE(ticks(2));
    Documento_zema* first = currentDocument;
    form->B_NuevoClick();  // selects the move tool: the window goes and the thread waits
    ASSERT_NE(currentDocument, first);
    EXPECT_FALSE(animationWindow->isVisible());
    EXPECT_TRUE(animationWindow->animationThread->isSuspended());
    const double t = p->y2;
    // The animation tool on the new document lists its own, empty, table.
    form->B_anim->click();
    EXPECT_EQ(animationWindow->CB->count(), 0);
    QTest::qWait(4 * AnimationTickMs);
    EXPECT_EQ(p->y2, t);
    // Closing the first document while the window shows the second is safe.
    form->selectTool(ToolSel, form->Sel);
    dialogs.answers.push_back(YesNoCancel::No);  // not saved
    ASSERT_EQ(form->closeDocument(first, 0, 0), 1);
    form->B_anim->click();
    EXPECT_EQ(animationWindow->CB->count(), 0);
}

TEST_F(AnimationWindowTest, TheSpeedFieldTakesWholeNumbersUpTo100) {
    animatedPointOnCircle();
    QTest::mouseClick(animationWindow->B_pausa, Qt::LeftButton);  // no ticks meanwhile
    AnimationEntry& entry = currentDocument->animations[0];
    struct Case {
        const char* typed;
        std::int32_t speed;
    };
    for (const Case& c : {Case{"150", 100}, Case{"42", 42}, Case{"", 42}, Case{"05", 42}, Case{"0", 0}}) {
        SCOPED_TRACE(c.typed);
        animationWindow->Ed_vel->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(entry.speed, c.speed);
    }
    EXPECT_EQ(animationWindow->TB->value(), 0);
    // Buttons act on the selected entry; on an empty list they do nothing.
    QTest::mouseClick(animationWindow->B_sentido, Qt::LeftButton);
    EXPECT_EQ(entry.reverse, 0);
    QTest::mouseClick(animationWindow->B_play, Qt::LeftButton);
    EXPECT_EQ(entry.playing, 0);
    QTest::mouseClick(animationWindow->B_stop, Qt::LeftButton);
    EXPECT_TRUE(currentDocument->animations.empty());
    EXPECT_EQ(animationWindow->CB->count(), 0);
    currentDocument->modified = 0;
    for (QToolButton* b : {animationWindow->B_play, animationWindow->B_sentido, animationWindow->B_stop})
        QTest::mouseClick(b, Qt::LeftButton);
    animationWindow->TB->setValue(30);
    EXPECT_EQ(currentDocument->modified, 0);
}

TEST_F(AnimationWindowTest, TheListNamesEachEntryAndSelectsTheOneTheToolToggledLast) {
    ConstructionRequest r;
    r.kind = KindParametro;
    elem* parameter = createElement(&r);
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* p = make(KindPuntoEnElemento, circle);
    p->y2 = 1.0;
    static_cast<nombre*>(make(KindNombre, p))->labelText = "P=";
    recomputationPass();
    addToAnimationList(parameter, currentDocument->animations);
    form->B_anim->click();
    ASSERT_TRUE(animationWindow->isVisible());
    EXPECT_EQ(animationWindow->windowTitle(), form->B_anim->toolTip());
    QTest::mouseClick(animationWindow->B_pausa, Qt::LeftButton);  // no ticks meanwhile
    ASSERT_EQ(animationWindow->CB->count(), 1);
    EXPECT_EQ(animationWindow->CB->itemText(0), QString::fromStdString(KindDescriptionTexts[KindParametro] + " "));

    // The animation tool's click on the point enters it, and the list shows it chosen.
    int px = 0, py = 0;
    mapWorldToScreen(p->x, p->y, px, py);
    clickCanvas(*form, QPoint(px, py));
    ASSERT_EQ(currentDocument->animations.size(), 2u);
    ASSERT_EQ(animationWindow->CB->count(), 2);
    EXPECT_EQ(animationWindow->CB->itemText(1), QString::fromStdString(KindTypeNameTexts[KindPuntoEnElemento] + " P"));
    EXPECT_EQ(animationWindow->CB->currentIndex(), 1);
    EXPECT_TRUE(animationWindow->B_play->isChecked());
    EXPECT_EQ(animationWindow->Ed_vel->text(), QStringLiteral("15"));

    // Any mouse button turns the chosen entry's direction round.
    AnimationEntry& entry = currentDocument->animations[1];
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const std::int32_t before = entry.reverse;
        QTest::mouseClick(animationWindow->B_sentido, b);
        EXPECT_NE(entry.reverse != 0, before != 0) << b;
    }
    // A second click takes it out again.
    clickCanvas(*form, QPoint(px, py));
    EXPECT_EQ(animationWindow->CB->count(), 1);
}

TEST_F(AnimationWindowTest, ATickMarksTheDocumentOnlyWithEntriesAndRedrawsOnlyWithoutThePlaneMover) {
    elem* p = animatedPointOnCircle();
    QTest::mouseClick(animationWindow->B_pausa, Qt::LeftButton);  // the test ticks by hand
    AnimationEntry& entry = currentDocument->animations[0];
    entry.speed = 0;
    currentDocument->modified = 0;
    animationWindow->animationTick();
    EXPECT_EQ(currentDocument->modified, 1);  // speed 0 moves nothing, yet the table is there
    EXPECT_EQ(p->y2, 1.0);

    // With the plane mover open the point steps but the drawing is not recomputed meanwhile.
    entry.speed = 100;
    const double x = p->x;
    form->planeMoverOpen = 1;
    animationWindow->animationTick();
    form->planeMoverOpen = 0;
    EXPECT_NE(p->y2, 1.0);
    EXPECT_EQ(p->x, x);
    animationWindow->animationTick();
    EXPECT_NEAR(std::atan2(p->y, p->x), p->y2, 1e-6);

    QTest::mouseClick(animationWindow->B_stop, Qt::LeftButton);
    ASSERT_TRUE(currentDocument->animations.empty());
    currentDocument->modified = 0;
    animationWindow->animationTick();
    EXPECT_EQ(currentDocument->modified, 0);
}

}  // namespace
