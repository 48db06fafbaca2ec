// The iteration windows over the real, started main window: the row texts and enable rules, the
// 100-row limit, removing rows, the number of iterations with its bound, and a triangle iterated
// on its midpoints drawn into the back buffer.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/iterac.h"
#include "dialogs/MACROS.h"
#include "engine/constructions/iteration.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

class IterationWindowsTest : public StartedWindowTest {
protected:
    // The iteration table is global and outlives a test, so it is cleared here as well as in
    // TearDown.
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before the document is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        clearIterationTable();
    }
    void TearDown() override {
        // The rows hold pointers to elements of the document, so they are emptied before the base
        // fixture takes the window down.
        clearIterationTable();
        StartedWindowTest::TearDown();
    }

    // Creates one element the way the program does, from a request. Free points take x and y and
    // have no parents, while segments and midpoints are given by their two parents.
    static elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, double x = 0, double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        // The pass computes the new element's coordinates, which the tests read directly, as with
        // mab->x.
        recomputationPass();
        return e;
    }

    // A triangle with its three sides and the midpoints of the sides; the table maps it onto the
    // three corner triangles.
    void triangleOnItsMidpoints() {
        // The corners are placed relative to the visible part of the plane so that the triangle,
        // 560 wide and 480 high, can be looked up in the back buffer. World y grows upwards, so
        // the base lies at top - 480.
        const double left = currentDocument->viewLeft + 100;
        const double top = currentDocument->viewTop - 60;
        a = make(KindPuntoLibre, nullptr, nullptr, left, top - 480);
        b = make(KindPuntoLibre, nullptr, nullptr, left + 560, top - 480);
        c = make(KindPuntoLibre, nullptr, nullptr, left + 280, top);
        make(KindSegmento, a, b);
        make(KindSegmento, b, c);
        make(KindSegmento, c, a);
        mab = make(KindPuntoMedio, a, b);
        mbc = make(KindPuntoMedio, b, c);
        mca = make(KindPuntoMedio, c, a);
        // Row 0 holds the sources and the later rows their images, matched by position. Row 2, for
        // example, sends a to mab, b to itself and c to mbc, which is the corner triangle at b.
        auto& rows = creationContext.iterationRows;
        rows[0] = {a, b, c};
        rows[1] = {a, mab, mca};
        rows[2] = {mab, b, mbc};
        rows[3] = {mca, mbc, c};
    }

    void show(const std::function<void(TV_iterac&)>& drive) {
        // The driver is queued before the button's handler runs, because the handler returns once
        // the window has closed. A driver therefore has to end by closing it, with reject or with
        // a button that does so.
        dialogs.drivers.push_back([drive](QDialog& w) { drive(static_cast<TV_iterac&>(w)); });
        form->B_iteracionClick();
        EXPECT_TRUE(dialogs.drivers.empty()) << "the iteration window was not shown";
    }
    // Types a number into the count window and accepts it. The result is false when the number is
    // refused, and the stored count then stays as it was.
    bool askCount(const QString& typed) {
        dialogs.drivers.push_back([typed](QDialog& w) {
            auto& window = static_cast<TV_iterac_ni&>(w);
            EXPECT_EQ(window.windowTitle(), macroInputTitle());  // the title of the macro name boxes
            window.Edit1->setText(typed);
            QTest::mouseClick(window.BOk, Qt::LeftButton);
        });
        return runIterationCountWindow(*form);
    }

    // Reads what was last drawn, so a test has to repaint after changing elements and before
    // calling this.
    static QRgb pixelAt(Point p) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(p.x, p.y, px, py);
        return redrawPipeline->backBuffer.image().pixel(px, py);
    }

    // These stay null until triangleOnItsMidpoints fills them.
    elem* a = nullptr;
    elem* b = nullptr;
    elem* c = nullptr;
    elem* mab = nullptr;
    elem* mbc = nullptr;
    elem* mca = nullptr;
};

TEST_F(IterationWindowsTest, TheRowsReadAsSourcesAndPrimedImagesAndEnableIterate) {
    triangleOnItsMidpoints();
    // The numbers are positions within a row, not names of elements: row 1 holds a, mab and mca
    // and still reads 1',2',3'. That is why the three image lines differ only in their prefix.
    EXPECT_EQ(iterationRowTexts(), (QStringList{QStringLiteral("Origen: 1,2,3"), QStringLiteral("I1: 1',2',3'"),
                                                QStringLiteral("I2: 1',2',3'"), QStringLiteral("I3: 1',2',3'")}));
    show([](TV_iterac& w) {
        EXPECT_EQ(w.ListBox1->count(), 4);
        EXPECT_TRUE(w.B_iterar->isEnabled());
        EXPECT_TRUE(w.B_ndest->isEnabled());
        w.reject();
    });
}

TEST_F(IterationWindowsTest, IterateStaysOffForUnequalRowsAndForImagesThatDependOnNoSource) {
    triangleOnItsMidpoints();
    auto& rows = creationContext.iterationRows;
    rows[2].push_back(mca);  // three and four elements
    EXPECT_EQ(iterationTableIsComplete(), 0);
    // The row gets its three elements back, so the second half can fail only for its own reason.
    rows[2].pop_back();
    elem* p = make(KindPuntoLibre, nullptr, nullptr, 1, 1);
    elem* q = make(KindPuntoLibre, nullptr, nullptr, 2, 2);
    elem* s = make(KindPuntoLibre, nullptr, nullptr, 3, 3);
    // The one image row left has as many elements as the sources, so the lengths agree and the
    // missing dependence alone keeps the table incomplete.
    rows[1] = {p, q, s};
    rows[2].clear();
    rows[3].clear();
    EXPECT_EQ(iterationTableIsComplete(), 0) << "free points depend on no source";
}

TEST_F(IterationWindowsTest, ANewImageRowNeedsAFreeRowOfTheHundred) {
    elem* p = make(KindPuntoLibre, nullptr, nullptr, 1, 1);
    make(KindPuntoLibre, nullptr, nullptr, 2, 2);
    // Filling the rows by reference leaves no free one, whatever the size of the table.
    for (auto& row : creationContext.iterationRows) row = {p};
    ASSERT_EQ(countIterationRows(), IterationImageRows);
    show([](TV_iterac& w) {
        EXPECT_FALSE(w.B_ndest->isEnabled());
        // The handler is called directly because a mouse click on a disabled button would not
        // reach it.
        w.B_ndestClick();  // even forced, no row past the table is chosen
        EXPECT_LT(iterationRow, IterationImageRows);
        w.reject();
    });
}

TEST_F(IterationWindowsTest, RemovingARowMovesTheLaterOnesUpAndRemovingTheSourcesKeepsTheCountElement) {
    triangleOnItsMidpoints();
    elem* count = make(KindParametro, nullptr, nullptr, 0, 0);
    creationContext.iterationCountElement = count;
    iterationRow = 2;
    show([&](TV_iterac& w) {
        w.ListBox1->setCurrentRow(2);
        QTest::mouseClick(w.B_elim, Qt::LeftButton);
        EXPECT_EQ(countIterationRows(), 3);
        // The former row 3 has moved into the gap.
        EXPECT_EQ(creationContext.iterationRows[2], (ElementPtrList{mca, mbc, c}));
        // The chosen row steps back from 2 to 1, the line before the one removed.
        EXPECT_EQ(iterationRow, 1);
        w.ListBox1->setCurrentRow(0);
        // Images have no meaning without their sources, so removing row 0 empties the whole table:
        // the count goes from 3 to 0.
        QTest::mouseClick(w.B_elim, Qt::LeftButton);
        EXPECT_EQ(countIterationRows(), 0);
        EXPECT_EQ(creationContext.iterationCountElement, count);
        w.reject();
    });
}

TEST_F(IterationWindowsTest, TheNumberOfIterationsTakesAtLeastOneAndRefusesBeyondTheBound) {
    struct Case {
        const char* typed;
        std::int32_t stored;
    };
    // Numbers below one are raised to one, and a text that is no number ends as one too. The table
    // is still empty here, and 250 is accepted.
    const std::vector<Case> cases = {{"0", 1}, {"-3", 1}, {"abc", 1}, {"250", 250}};
    creationContext.iterationCount = 1;
    for (const Case& k : cases) {
        EXPECT_TRUE(askCount(QString::fromLatin1(k.typed)));
        EXPECT_EQ(creationContext.iterationCount, k.stored) << k.typed;
    }
    // Three sources and three image sets allow floor(ln(50000 / 3) / ln 3) = 8 levels.
    triangleOnItsMidpoints();
    // Each level multiplies the three elements by three: 3 * 3^8 = 19683 stays within 50000, while
    // 3 * 3^9 = 59049 does not. In the formula, ln(16666.7) / ln 3 is about 8.85, which is cut to
    // 8.
    ASSERT_EQ(iterationDepthBound(), 8);
    creationContext.iterationCount = 3;
    EXPECT_FALSE(askCount(QStringLiteral("9")));
    EXPECT_EQ(creationContext.iterationCount, 3);
    ASSERT_FALSE(dialogs.messages.empty());
    // The message ends with the largest number allowed, so the user can see what to type instead.
    EXPECT_TRUE(dialogs.messages.back().text.endsWith(QStringLiteral(" 8")));
    EXPECT_TRUE(askCount(QStringLiteral("8")));
    EXPECT_EQ(creationContext.iterationCount, 8);
}

TEST_F(IterationWindowsTest, ATriangleIteratedOnItsMidpointsIsDrawnAtDepthThree) {
    triangleOnItsMidpoints();
    // The middle of the midline between the midpoints of AB and CA: no element of the triangle
    // passes there, the first image of side BC does.
    const Point midline{(mab->x + mca->x) / 2, (mab->y + mca->y) / 2};
    form->recomputeAndRepaint(0);
    // Taken before the iteration exists, for comparison. With A at (0, 0), B at (560, 0) and C at
    // (280, 480) the point is (210, 120), and row 1 sends side BC to the line from (280, 0) to
    // (140, 240), which runs through it.
    const QRgb empty = pixelAt(midline);
    show([](TV_iterac& w) {
        ASSERT_TRUE(w.B_iterar->isEnabled());
        QTest::mouseClick(w.B_iterar, Qt::LeftButton);
    });
    // A new element goes to the end of the document's list, so the iteration is the last one.
    elem* iteration = currentDocument->lastElement;
    ASSERT_NE(iteration, nullptr);
    // This has to stop the test on a mismatch, because the cast on the next line relies on the
    // kind.
    ASSERT_EQ(iteration->kind, KindIteracion);
    EXPECT_EQ(static_cast<IterationElement*>(iteration)->depth, 3);
    EXPECT_EQ(form->canvasMachine()->type, ToolSel);
    form->recomputeAndRepaint(0);
    EXPECT_NE(pixelAt(midline), empty);
}

TEST_F(IterationWindowsTest, IterateRefusesANumberTheTableNoLongerAllows) {
    triangleOnItsMidpoints();
    creationContext.iterationCount = 40;  // typed while the table had fewer rows
    // The table allows 8 levels, so 40 must be refused, and an unchanged length of the element
    // list shows that no iteration was created.
    const std::int32_t before = elementListLength(currentDocument->firstElement);
    show([](TV_iterac& w) {
        QTest::mouseClick(w.B_iterar, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        w.reject();
    });
    EXPECT_EQ(elementListLength(currentDocument->firstElement), before);
    ASSERT_FALSE(dialogs.messages.empty());
}

TEST_F(IterationWindowsTest, TheCountButtonPicksOnlyNumbersAndCoordinates) {
    triangleOnItsMidpoints();
    // The button closes the window itself so that the user can pick on the canvas, hence no reject
    // here.
    show([](TV_iterac& w) { QTest::mouseClick(w.B_num, Qt::LeftButton); });
    CanvasStateMachine* m = form->canvasMachine();
    EXPECT_EQ(iterationCountPicking, 1);
    // The loop covers the whole filter, so a class let through by mistake fails as surely as a
    // missing one.
    for (std::int32_t k = 0; k < ElementClassCount; ++k)
        EXPECT_EQ(m->stepFilter[k] != 0, k == ClassNumero || k == ClassCoordenadas) << k;
}

TEST_F(IterationWindowsTest, AChosenLineShowsItsRowHighlightedAndSelectHandsThatRowToTheCanvas) {
    triangleOnItsMidpoints();
    form->recomputeAndRepaint(0);
    // The drawing round the midpoint of BC.
    auto around = [this] {
        int px = 0, py = 0;
        mapWorldToScreen(mbc->x, mbc->y, px, py);
        // A square of 17 pixels with the midpoint at its centre, 8 on either side. It is a copy,
        // so later repaints do not change it.
        return redrawPipeline->backBuffer.image().copy(px - 8, py - 8, 17, 17);
    };
    const QImage plain = around();
    show([&](TV_iterac& w) {
        for (int i = 0; i < w.ListBox1->count(); ++i)
            EXPECT_EQ(w.ListBox1->visualItemRect(w.ListBox1->item(i)).height(), 24) << "line " << i;
        QListWidget* list = w.ListBox1;
        // Item rectangles are in the coordinates of the viewport, and that is the widget which
        // receives the list's mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(iterationRow, 2);
        // The drawing shows the row chosen; the elements themselves are left unselected.
        EXPECT_NE(around(), plain);
        // The highlight belongs to the drawing alone. The elements become selected later, when
        // B_selec hands the row over.
        EXPECT_EQ(mbc->selected, 0);
        QTest::mouseClick(w.B_selec, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    CanvasStateMachine* m = form->canvasMachine();
    // The picked elements keep the order of the row, which matters because images are matched to
    // sources by position.
    EXPECT_EQ(m->pickedInputs, (ElementPtrList{mab, b, mbc}));
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
        EXPECT_EQ(e->selected, e == mab || e == b || e == mbc ? 1 : 0);
}

TEST_F(IterationWindowsTest, AnEmptyTableOffersTheSourcesLineOnlyAndANewImageRowStartsEmpty) {
    make(KindPuntoLibre, nullptr, nullptr, 1, 1);
    make(KindPuntoLibre, nullptr, nullptr, 2, 2);
    show([this](TV_iterac& w) {
        ASSERT_EQ(w.ListBox1->count(), 1);
        EXPECT_EQ(w.ListBox1->item(0)->text(), QStringLiteral("Origen"));
        EXPECT_TRUE(w.B_selec->isEnabled());
        EXPECT_EQ(w.ListBox1->currentRow(), 0);
        // Until there are sources there is nothing to map, remove or iterate, so these three
        // buttons are off, while the number of iterations can already be chosen.
        EXPECT_FALSE(w.B_ndest->isEnabled());
        EXPECT_FALSE(w.B_elim->isEnabled());
        EXPECT_FALSE(w.B_iterar->isEnabled());
        EXPECT_TRUE(w.B_num->isEnabled());
        EXPECT_FALSE(w.B_selec->text().isEmpty());
        EXPECT_EQ(w.windowTitle(), form->B_iteracion->toolTip());
        w.reject();
    });
    triangleOnItsMidpoints();
    show([](TV_iterac& w) {
        QTest::mouseClick(w.B_ndest, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    // Rows 0 to 3 are taken by the sources and three images, so the new row is 4.
    EXPECT_EQ(iterationRow, 4);  // the next free row, for the images picked next
    // A row that starts empty must not inherit a selection, or old elements would mix with the
    // images about to be picked.
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) EXPECT_EQ(e->selected, 0);
}

}  // namespace
