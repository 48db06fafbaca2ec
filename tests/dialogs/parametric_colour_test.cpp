// The parametric colour window reached through the colour tools on the real, started main window:
// each choice becomes the element's colour mode (negated for the fill tool), Cancel changes nothing,
// and the number that drives the colour changes what the back buffer shows.
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/fcolpar.h"
#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"
#include "mainwin/commands/dialog_launchers.h"
#include "render/redraw.h"
#include "platform/bitmap.h"
#include "render/view.h"

namespace {

// Follows a parametric colour from the tool's button to the pixel drawn. SetUp builds a small
// scene whose distance element supplies the driving number. colourWith then clicks a colour tool,
// the element to colour and the distance's text, and operates the window that opens. The choice
// ends up in the element's colourDriver and colourMode, which a redraw turns into a colour in the
// back buffer. The window's own bars are checked separately, without a document or main window.
class ParametricColourTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_NE(currentDocument, nullptr);
        // Fixes the scale, so that the 60 world units between a and b measure 60 / 40 = 1.5 cm.
        currentDocument->pixelsPerUnit = 40;
        currentDocument->lengthUnit = UnitCm;
        // Everything inside the visible window, so the back buffer holds it.
        ox = currentDocument->viewLeft + 300;
        oy = currentDocument->viewTop - 300;
        a = point(ox, oy);
        b = point(ox + 60, oy);  // 1.5 cm from a
        c = point(ox - 100, oy + 50);
        circle = make(KindCircunferenciaCentroPunto, a, b);
        distance = make(KindDistanciaPuntoPunto, a, b);
        distance->aux = BoxFree;  // its value text stays where it is put
        distance->x2 = ox + 200;
        distance->y2 = oy - 200;
        // The text position was written straight into the element, so a recomputation is needed
        // before the scene is drawn and clicked.
        recomputationPass();
        form->recomputeAndRepaint(0);
        // All tests of this fixture use the colour tools with this button checked; it makes them
        // ask for a driving number and open the window.
        form->B_colorpar->setChecked(true);
    }

    static elem* make(std::int32_t kind, elem* p1, elem* p2) {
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
    static QPoint pixelOf(double x, double y) {
        int px = 0, py = 0;
        mapWorldToScreen(x, y, px, py);
        return {px, py};
    }
    // sendEvent returns once the canvas has handled the move, so the canvas knows the pointer's
    // position before the press arrives.
    void click(double x, double y) {
        const QPoint p = pixelOf(x, y);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(form->canvas->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->canvas, &move);
        QTest::mousePress(form->canvas, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(form->canvas, Qt::LeftButton, Qt::NoModifier, p);
    }
    // The tool's button, the element at (x, y), the number's value text, then the window driven.
    void colourWith(QToolButton* tool, double x, double y, const std::function<void(TVcolpar&)>& steps) {
        QTest::mouseClick(tool, Qt::LeftButton);
        // Queued before the canvas clicks because the window opens during the second one, when the
        // number has been chosen.
        dialogs.drivers.push_back([steps](QDialog& w) { steps(static_cast<TVcolpar&>(w)); });
        click(x, y);
        // The value text was placed at (ox + 200, oy - 200), so this click lands five units right
        // of and below that anchor.
        click(ox + 205, oy - 205);
        EXPECT_TRUE(dialogs.drivers.empty()) << "the parametric colour window was not shown";
    }
    // The alpha byte is masked off here and in asRgb, so that the two results can be compared
    // directly.
    static QRgb backPixel(const elem* e) {
        const QPoint p = pixelOf(e->x, e->y);
        return redrawPipeline->backBuffer.image().pixel(p) & 0xFFFFFFu;
    }
    // The program's colours keep red in the lowest byte and blue in the third, the reverse of
    // QRgb: 0x0000FF becomes 0xFF0000, pure red.
    static QRgb asRgb(std::int32_t bgr) {
        return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF) & 0xFFFFFFu;
    }

    // World position of point a; the rest of the scene and the clicks are given relative to it.
    double ox = 0, oy = 0;
    elem* a = nullptr;
    elem* b = nullptr;
    elem* c = nullptr;
    elem* circle = nullptr;
    elem* distance = nullptr;
};

TEST_F(ParametricColourTest, EachChoiceOfTheWindowBecomesTheColourModeAndTheFillToolNegatesIt) {
    struct Row {
        const char* name;
        bool fill;
        std::function<void(TVcolpar&)> steps;
        std::int32_t mode;
    };
    const Row rows[] = {
        {"rainbow", false,
         [](TVcolpar& w) {
             // RB1 is already checked when the window opens, so another choice is made first to
             // have the click on RB1 really change something.
             QTest::mouseClick(w.RB2, Qt::LeftButton);
             QTest::mouseClick(w.RB1, Qt::LeftButton);
             QTest::mouseClick(w.Bok, Qt::LeftButton);
         },
         1},
        {"grey", false,
         [](TVcolpar& w) {
             QTest::mouseClick(w.RB2, Qt::LeftButton);
             QTest::mouseClick(w.Bok, Qt::LeftButton);
         },
         2},
        {"hue 57: moving the bar chooses RB3", false,
         [](TVcolpar& w) {
             EXPECT_TRUE(w.RB1->isChecked());
             w.SB1->setValue(56);
             EXPECT_TRUE(w.RB3->isChecked());
             // One single step takes the bar from 56 to 57, the value the row expects as its mode.
             w.SB1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // its right arrow
             EXPECT_EQ(w.SB1->value(), 57);
             QTest::mouseClick(w.Bok, Qt::LeftButton);
         },
         57},
        {"fill with hue 57", true,
         [](TVcolpar& w) {
             w.SB1->setValue(57);
             QTest::mouseClick(w.Bok, Qt::LeftButton);
         },
         -57},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        elem* target = row.fill ? circle : c;
        // The first three rows all colour c, so what the previous row left is cleared; otherwise a
        // row that did nothing could pass on old values.
        target->colourDriver = nullptr;
        target->colourMode = 0;
        currentDocument->modified = 0;
        // The circle has centre a and radius 60, so (ox, oy + 60) is its topmost point. Point c
        // lies about 112 units from a, well outside it.
        if (row.fill) colourWith(form->B_color_relleno, ox, oy + 60, row.steps);
        else colourWith(form->B_color, c->x, c->y, row.steps);
        EXPECT_EQ(target->colourDriver, distance);
        EXPECT_EQ(target->colourMode, row.mode);
        EXPECT_EQ(currentDocument->modified, 1);
    }
}

TEST_F(ParametricColourTest, CancelLeavesTheElementAsItWas) {
    colourWith(form->B_color, c->x, c->y, [](TVcolpar& w) {
        // A choice other than the initial one is made first, so that Cancel has something to
        // discard.
        QTest::mouseClick(w.RB2, Qt::LeftButton);
        QTest::mouseClick(w.Bcancel, Qt::LeftButton);
    });
    EXPECT_EQ(c->colourDriver, nullptr);
    EXPECT_EQ(c->colourMode, 0);
}

TEST_F(ParametricColourTest, TheNumberDrivingTheColourChangesWhatTheBackBufferShows) {
    const std::int32_t before = c->colour;
    colourWith(form->B_color, c->x, c->y, [](TVcolpar& w) {
        QTest::mouseClick(w.RB2, Qt::LeftButton);
        QTest::mouseClick(w.Bok, Qt::LeftButton);
    });
    form->selectTool(ToolSel, form->Sel);
    form->recomputeAndRepaint(0);
    const QRgb half = backPixel(c);
    // The fractional part of the number picks the place in the colour range: 1.5 gives 0.5, and
    // after b is moved 1.75 gives 0.75.
    EXPECT_EQ(half, asRgb(parametricColour(2, 0.5)));  // the distance is 1.5
    EXPECT_NE(half, asRgb(before));

    // Only the point is moved: 70 / 40 = 1.75. The recomputation must carry this through the
    // distance to the colour of c without the tool being used again.
    b->x = ox + 70;  // 1.75
    form->recomputeAndRepaint(0);
    EXPECT_EQ(backPixel(c), asRgb(parametricColour(2, 0.75)));
    EXPECT_NE(backPixel(c), half);
}

TEST(ParametricColourWindow, EachBarShowsItsModesColoursFromZeroToOneAndTheThirdFollowsTheScrollBar) {
    TVcolpar w(nullptr);
    w.SB1->setValue(57);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A stroke every three pixels, in the colour of its place along the bar.
    auto colourAt = [](const ParametricColourBar* bar, std::int32_t mode, int x) {
        // The fraction is taken over the bar's full width, not over the part covered by whole
        // strokes.
        return toQColor(static_cast<Colour>(parametricColour(mode, static_cast<double>(x) / bar->width())) & 0xFFFFFFu);
    };
    struct Bar {
        ParametricColourBar* bar;
        std::int32_t mode;
    };
    for (const Bar& b : {Bar{w.Image1, 1}, Bar{w.Image2, 2}, Bar{w.Image3, 57}}) {
        SCOPED_TRACE(b.mode);
        const QImage shown = b.bar->grab().toImage();
        // The largest multiple of three that fits in the width. For a width of 200 it is 198, and
        // the places tested are 0, 48, 99 and 195, each the start of a stroke.
        const int w3 = b.bar->width() / 3 * 3;
        for (const int x : {0, w3 / 4 / 3 * 3, w3 / 2 / 3 * 3, w3 - 3})
            EXPECT_EQ(shown.pixelColor(x, b.bar->height() / 2), colourAt(b.bar, b.mode, x)) << "x " << x;
    }
    const QImage before = w.Image3->grab().toImage();
    w.SB1->setValue(80);
    EXPECT_TRUE(w.RB3->isChecked());
    const QImage after = w.Image3->grab().toImage();
    EXPECT_NE(after, before);
    // Rounded down to a multiple of three, so that the pixel read is where a stroke starts.
    const int middle = w.Image3->width() / 2 / 3 * 3;
    EXPECT_EQ(after.pixelColor(middle, w.Image3->height() / 2), colourAt(w.Image3, 80, middle));
}

}  // namespace
