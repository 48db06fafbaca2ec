// The step-by-step replay over the real, started main window: stepping shows exactly the first k
// elements in the back buffer, the buttons and the caption follow the ends, and cutting the
// construction at a step leaves a document that saves, reopens and recomputes.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/pasopaso.h"
#include "document/file_format.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/construction_replay.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "render/redraw.h"

namespace {

// Works on a row of ten points whose spots in the back buffer tell which steps are drawn, so the
// replay is checked by its picture as well as by its controls.
class ReplayTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        // The option belongs to the whole program and one test turns it off, so it is set again
        // here for every test.
        programOptions.replayFromFirstStep = 1;
    }

    // Ten free points on a row, far enough apart to be told apart in the back buffer.
    std::vector<elem*> tenPoints() {
        std::vector<elem*> points;
        // List order is creation order, and the replay steps through the list, so points[i] is
        // step i + 1 while all ten are visible.
        for (int i = 0; i < 10; ++i) {
            ConstructionRequest r;
            r.kind = KindPuntoLibre;
            r.x = pointX(i);
            r.y = pointY();
            points.push_back(createElement(&r));
        }
        recomputationPass();
        return points;
    }

    // The spots depend on the current view, so the row stays on screen: it runs from 60 to 510
    // units right of the left edge, 100 below the top.
    static double pointX(int i) { return currentDocument->viewLeft + 60.0 + 50.0 * i; }
    static double pointY() { return currentDocument->viewTop - 100.0; }
    static QRgb pixelAt(double x, double y) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(x, y, px, py);
        // Reads the back buffer and not the window, so the result does not depend on when the
        // window is next painted.
        return redrawPipeline->backBuffer.image().pixel(px, py);
    }
    // Against an empty spot of the picture, below the row of points.
    static bool drawnAt(double x, double y) { return pixelAt(x, y) != pixelAt(x, y - 60.0); }

    // Which of the ten points the back buffer shows.
    std::vector<bool> shown() const {
        // Looks at fixed positions and never at the elements, so it also works after a cut has
        // removed some of them.
        std::vector<bool> out;
        for (int i = 0; i < 10; ++i) out.push_back(drawnAt(pointX(i), pointY()));
        return out;
    }
    // k must lie between 0 and 10, as the vector has ten entries and the index is not checked.
    static std::vector<bool> firstK(int k) {
        std::vector<bool> out(10, false);
        for (int i = 0; i < k; ++i) out[i] = true;
        return out;
    }

    static std::int32_t count() { return elementListLength(currentDocument->firstElement); }
};

TEST_F(ReplayTest, StepsForwardAndBackShowExactlyTheFirstKElements) {
    tenPoints();
    bool ran = false;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        EXPECT_EQ(replay.replayCount, 10);
        // The replay opens at step 1 because SetUp chose that option, so one point is visible and
        // both backward buttons are off.
        EXPECT_EQ(shown(), firstK(1));
        EXPECT_FALSE(replay.B_Primero->isEnabled());
        EXPECT_FALSE(replay.B_Unoatras->isEnabled());
        EXPECT_TRUE(replay.B_Unoadel->isEnabled());
        // Track bar values count from 1, so value k means that k elements are drawn. Bar and
        // picture are both checked at each click, since one could move without the other.
        for (int k = 2; k <= 6; ++k) {
            QTest::mouseClick(replay.B_Unoadel, Qt::LeftButton);
            EXPECT_EQ(replay.TB->value(), k);
            EXPECT_EQ(shown(), firstK(k)) << "forward to " << k;
        }
        QTest::mouseClick(replay.B_Unoatras, Qt::LeftButton);
        QTest::mouseClick(replay.B_Unoatras, Qt::LeftButton);
        // Two clicks back from step 6 lead to step 4, and the points of steps 5 and 6 must
        // disappear from the picture.
        EXPECT_EQ(replay.TB->value(), 4);
        EXPECT_EQ(shown(), firstK(4));
        replay.TB->setValue(8);  // the track bar jumps
        EXPECT_EQ(shown(), firstK(8));
        QTest::mouseClick(replay.B_Ultimo, Qt::LeftButton);
        EXPECT_EQ(replay.TB->value(), 10);
        EXPECT_FALSE(replay.B_Unoadel->isEnabled());
        EXPECT_EQ(shown(), firstK(10));
        QTest::mouseClick(replay.B_Primero, Qt::LeftButton);
        EXPECT_EQ(shown(), firstK(1));
        EXPECT_TRUE(replay.windowTitle().endsWith(QString::fromStdString(messageText(1028))));
        ran = true;
        replay.reject();
    });
    form->M_PasoaPasoClick();
    EXPECT_TRUE(ran);
    // Closing shows the whole document again, unchanged.
    EXPECT_EQ(shown(), firstK(10));
    EXPECT_EQ(count(), 10);
    // Closing without OK never cuts the construction, so no confirmation is asked.
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(ReplayTest, StartsAtTheLastStepWhenTheOptionSaysSo) {
    tenPoints();
    // Has to come after SetUp, which sets the option to 1, and before the window opens, which is
    // when the starting step is chosen.
    programOptions.replayFromFirstStep = 0;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        EXPECT_EQ(replay.TB->value(), 10);
        EXPECT_EQ(replay.replayStep, replay.replayLast);
        EXPECT_TRUE(replay.B_Unoatras->isEnabled());
        replay.reject();
    });
    form->M_PasoaPasoClick();
    EXPECT_TRUE(dialogs.drivers.empty());
}

TEST_F(ReplayTest, HiddenElementsAreStepsOnlyWhileHiddenElementsAreShown) {
    std::vector<elem*> points = tenPoints();
    points[3]->visible = 0;
    EXPECT_EQ(countShown(), 9);
    programOptions.showHidden = 1;
    EXPECT_EQ(countShown(), 10);
    // The option outlives the test, so it is put back by hand. The checks above do not end the
    // test when they fail, so this line is still reached.
    programOptions.showHidden = 0;
}

TEST_F(ReplayTest, AnEmptyDocumentSaysSoAndOpensNothing) {
    form->M_PasoaPasoClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("ZEMA"));
    EXPECT_EQ(dialogs.messages[0].text, ScriptedDialogs::text(1010));
    EXPECT_TRUE(dialogs.windowsShown.isEmpty());
}

TEST_F(ReplayTest, OkAtAnEarlierStepAsksAndNoKeepsEverything) {
    tenPoints();
    // The answer is queued before the command, because the question appears while the replay
    // window is still running inside it.
    dialogs.answers.push_back(YesNoCancel::No);
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        // Step 5 of 10 is not the last one, so OK would remove five elements and has to ask first.
        replay.TB->setValue(5);
        QTest::mouseClick(replay.Aceptar, Qt::LeftButton);
    });
    form->M_PasoaPasoClick();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, ScriptedDialogs::text(1097));
    EXPECT_EQ(count(), 10);
}

TEST_F(ReplayTest, CuttingAtStepFiveLeavesADocumentThatSavesReopensAndRecomputes) {
    std::vector<elem*> points = tenPoints();
    // A colour driver and a label may stand after the element they serve: the cut must not leave
    // the kept element pointing at them.
    ConstructionRequest r;
    r.kind = KindParametro;
    r.x = 100;
    r.y = 100;
    elem* driver = createElement(&r);
    // points[1] is step 2 and survives the cut at step 5, while its driver is the eleventh element
    // and does not. That leaves a kept element referring to a removed one, which the cut has to
    // clear.
    points[1]->colourDriver = driver;
    points[1]->colourMode = 1;
    recomputationPass();

    dialogs.answers.push_back(YesNoCancel::Yes);
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        replay.TB->setValue(5);
        QTest::mouseClick(replay.Aceptar, Qt::LeftButton);
    });
    form->M_PasoaPasoClick();
    ASSERT_EQ(count(), 5);
    EXPECT_EQ(currentDocument->lastElement->nextElement, nullptr);
    // Reached through the document's list rather than through points, so the check is made on the
    // element the document really holds after the cut.
    elem* second = currentDocument->firstElement->nextElement;
    EXPECT_EQ(second->colourDriver, nullptr);
    EXPECT_EQ(shown(), firstK(5));

    // One undo step brings all eleven back.
    form->M_undoClick();
    EXPECT_EQ(count(), 11);
    // The cut is repeated through redo, so the file below is written from a redone document.
    form->M_redoClick();
    ASSERT_EQ(count(), 5);

    const QString path = pathIn(QStringLiteral("cut.zem"));
    // The two calls report success differently: writing returns 0, opening returns 1.
    ASSERT_EQ(writeDocumentFile(path.toStdString()), 0);
    ASSERT_EQ(form->openDocumentFile(path), 1);
    EXPECT_EQ(count(), 5);
    recomputationPass();
    // An element whose references were lost by the cut or by the file would fail to recompute and
    // stay undefined.
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) EXPECT_EQ(e->defined, 1);
}

TEST_F(ReplayTest, TheLabelNamesEachStepByItsNameOrByItsTextsFirstLine) {
    ConstructionRequest r;
    r.kind = KindPuntoLibre;
    r.x = pointX(0);
    r.y = pointY();
    elem* a = createElement(&r);
    r.kind = KindNombre;
    r.parent1 = a;
    // The label's text is "A =", but the replay is expected to show only "A", without the equals
    // sign.
    static_cast<nombre*>(createElement(&r))->labelText = "A =";
    // The request is reset so that the next point does not inherit parent1 from the label.
    r = ConstructionRequest{};
    r.kind = KindPuntoLibre;
    r.x = pointX(1);
    r.y = pointY();
    createElement(&r);
    r.kind = KindTexto;
    auto* text = static_cast<TextElement*>(createElement(&r));
    text->lines = {"hola", "mundo"};
    text->mode = 2;
    recomputationPass();
    const QString point = QString::fromStdString(KindDescriptionTexts[KindPuntoLibre]);
    // The second point has no label, so its description is followed by a space and an empty name.
    // For the text element only "hola" is expected, as the second line is left out.
    const QStringList expected = {point + QStringLiteral(" A"), point + QStringLiteral(" "),
                                  QString::fromStdString(KindDescriptionTexts[KindTexto]).trimmed() +
                                      QStringLiteral(": hola")};
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        ASSERT_EQ(replay.replayCount, 3);  // the label is no step
        for (int step = 0; step < 3; ++step) {
            // Checked before the click, so the first pass sees the starting step. The third click
            // finds the button disabled, and the window stays on the last step for the caption
            // check.
            EXPECT_EQ(replay.Label1->text(), expected[step]) << "step " << step + 1;
            QTest::mouseClick(replay.B_Unoadel, Qt::LeftButton);
        }
        EXPECT_TRUE(replay.windowTitle().endsWith(QString::fromStdString(messageText(1029))));
        replay.reject();
    });
    form->M_PasoaPasoClick();
    EXPECT_TRUE(dialogs.drivers.empty());
}

TEST_F(ReplayTest, OneShownElementIsBothEndsWithEveryStepButtonOffAndOkAsksNothing) {
    std::vector<elem*> points = tenPoints();
    // Starts at 1, so only the first point remains a step.
    for (std::size_t i = 1; i < points.size(); ++i) points[i]->visible = VisibilityHidden;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        EXPECT_EQ(replay.replayCount, 1);
        EXPECT_EQ(replay.replayFirst, replay.replayLast);
        for (QToolButton* b : {replay.B_Primero, replay.B_Unoatras, replay.B_Unoadel, replay.B_Ultimo})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // When first and last step coincide, the caption of the first step (1028) wins over that
        // of the last (1029).
        EXPECT_EQ(replay.windowTitle(), QStringLiteral("  ") + QString::fromStdString(messageText(1028)));
        // The only step is also the last one, so OK has nothing to cut. The nine hidden points
        // stay in the document, as the final count shows.
        QTest::mouseClick(replay.Aceptar, Qt::LeftButton);
    });
    form->M_PasoaPasoClick();
    EXPECT_TRUE(dialogs.drivers.empty());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(count(), 10);
}

TEST_F(ReplayTest, AutomaticSteppingRunsToTheLastStepAtTheChosenIntervalAndWaitsThere) {
    tenPoints();
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        // The starting interval matches entry 4 of the interval table, and choosing entry 0
        // changes the timer at once, before it runs.
        EXPECT_EQ(replay.Timer1->interval(), 500);
        EXPECT_FALSE(replay.Timer1->isActive());
        replay.CB_vanim->setCurrentIndex(0);
        EXPECT_EQ(replay.Timer1->interval(), 100);
        QTest::mouseClick(replay.B_anima, Qt::LeftButton);
        EXPECT_TRUE(replay.Timer1->isActive());
        // Nine steps at 100 ms take about a second. The limit of ten seconds only leaves room for
        // a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return replay.replayStep == replay.replayLast; }, 10000));
        EXPECT_EQ(replay.TB->value(), 10);
        EXPECT_EQ(shown(), firstK(10));
        // Long enough for two more ticks at 100 ms, so it shows that the timer keeps running
        // without moving past the end.
        QTest::qWait(250);  // ticks at the last step change nothing
        EXPECT_TRUE(replay.Timer1->isActive());
        EXPECT_EQ(replay.TB->value(), 10);
        QTest::mouseClick(replay.B_anima, Qt::LeftButton);
        EXPECT_FALSE(replay.Timer1->isActive());
        // Goes back to the first step so that the timer is started with steps still ahead, and the
        // window is then closed in the middle of a run.
        QTest::mouseClick(replay.B_Primero, Qt::LeftButton);
        QTest::mouseClick(replay.B_anima, Qt::LeftButton);
        QTest::keyClick(&replay, Qt::Key_Escape);
        EXPECT_FALSE(replay.Timer1->isActive());  // closing stops it
    });
    form->M_PasoaPasoClick();
    EXPECT_TRUE(dialogs.drivers.empty());
    EXPECT_EQ(count(), 10);
}

TEST_F(ReplayTest, ACutKeepsTheHiddenAndInternalElementsBeforeTheStepAndALabelAfterItGoes) {
    std::vector<elem*> points = tenPoints();
    points[1]->visible = VisibilityHidden;
    points[2]->visible = VisibilityInternal;
    ConstructionRequest r;
    r.kind = KindNombre;
    r.parent1 = points[3];
    elem* label = createElement(&r);  // after the step it names
    // Creating the label also links it from the point it names. Without that link the last check
    // of this test would prove nothing.
    ASSERT_EQ(points[3]->label, label);
    recomputationPass();
    dialogs.answers.push_back(YesNoCancel::Yes);
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& replay = static_cast<TPaP&>(window);
        // Ten points less the hidden and the internal one give eight steps, and the label is not a
        // step. Step 2 is therefore points[3], not points[1].
        EXPECT_EQ(replay.replayCount, 8);
        replay.TB->setValue(2);  // points 0 and 3
        EXPECT_EQ(replay.replayStep, points[3]);
        QTest::mouseClick(replay.Aceptar, Qt::LeftButton);
    });
    form->M_PasoaPasoClick();
    // The cut goes by list position and not by step number: everything up to points[3] stays,
    // including the two elements that were never steps. The six later points and the label go.
    ASSERT_EQ(count(), 4);
    std::vector<std::int32_t> visibility;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) visibility.push_back(e->visible);
    EXPECT_EQ(visibility, (std::vector<std::int32_t>{VisibilityShown, VisibilityHidden, VisibilityInternal,
                                                     VisibilityShown}));
    // The last kept element is the one that was named, so its link to the removed label must have
    // been cleared.
    EXPECT_EQ(currentDocument->lastElement->label, nullptr);
}

TEST(ReplaySpeeds, TheIntervalTableRunsFromATenthToTenSeconds) {
    // The samples sit where the spacing changes: 100 ms per entry up to index 9, whole seconds
    // from 10 to 13, then a jump to ten seconds at 14.
    const std::vector<std::pair<int, int>> cases = {{0, 100}, {4, 500}, {9, 1000}, {10, 2000},
                                                    {13, 5000}, {14, 10000}};
    for (const auto& [index, ms] : cases) EXPECT_EQ(replayIntervalMs(index), ms) << index;
}

}  // namespace
