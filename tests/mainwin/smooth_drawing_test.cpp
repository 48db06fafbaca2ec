// The "AA" menu item on the started window: with the smooth layer a circle is redrawn with
// antialiased edges on the back buffer and nothing else changes; with the layer forced off the
// item is disabled and the picture stays the plain one.
#include <QMenu>

#include <set>

#include "engine/constructions/create_element.h"
#include "engine/recompute/recompute.h"
#include "render/smooth_primitives.h"
#include "started_window_fixture.h"

namespace {

// Compares copies of the back buffer pixel by pixel, with smooth drawing on and off, for one
// circle. The fixture builds the figure and paints it plain, so the first copy a test takes is the
// reference picture. The derived fixture sets the global smoothLayerDisabled before the window
// starts, and the shared tear-down resets it for later tests.
class SmoothDrawing : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the code below would run on a window that did not start.
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        centre = make(KindPuntoLibre, nullptr, nullptr, 0, 0);
        // (60, 80) lies 100 from the centre, which is the radius.
        through = make(KindPuntoLibre, nullptr, nullptr, 60, 80);
        make(KindCircunferenciaCentroPunto, centre, through);
        currentDocument->smoothDrawing = 0;
        form->recomputeAndRepaint(0);
    }
    void TearDown() override {
        smoothLayerDisabled = false;
        StartedWindowTest::TearDown();
    }
    static elem* make(std::int32_t kind, elem* p1, elem* p2, double x = 0, double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        // Recomputed after each creation, so an element has its geometry before it serves as a
        // parent.
        recomputationPass();
        return e;
    }
    bool aaEnabled() const {
        // The signal stands in for opening the menu, so the item's state is read as a user would
        // find it.
        emit form->Ver1->aboutToShow();
        return form->M_AA->isEnabled();
    }
    static Colour background() { return static_cast<Colour>(currentDocument->backgroundColour) & 0xFFFFFF; }

    elem* centre = nullptr;
    elem* through = nullptr;
};

class SmoothDrawingForcedOff : public SmoothDrawing {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which starts the window.
        smoothLayerDisabled = true;
        SmoothDrawing::SetUp();
    }
};

TEST_F(SmoothDrawing, AADrawsTheCircleWithBlendedEdgesWithinAPixelOfThePlainOne) {
    ASSERT_TRUE(aaEnabled());
    // A copy, because the buffer is redrawn in place; smooth below is a reference to the live
    // buffer.
    const Bitmap plain = redrawPipeline->backBuffer;
    std::set<Colour> plainColours;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) plainColours.insert(plain.pixel(x, y));

    form->M_AA->trigger();
    ASSERT_EQ(currentDocument->smoothDrawing, 1);
    EXPECT_TRUE(form->M_AA->isChecked());
    const Bitmap& smooth = redrawPipeline->backBuffer;
    int changed = 0, blended = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (smooth.pixel(x, y) == plain.pixel(x, y)) continue;
            ++changed;
            // A colour found nowhere in the plain picture can only come from blending.
            if (!plainColours.count(smooth.pixel(x, y))) ++blended;
            bool nearDrawing = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) nearDrawing |= plain.pixel(x + dx, y + dy) != background();
            ASSERT_TRUE(nearDrawing) << "a changed pixel away from every plain line at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_GT(blended, 100);

    form->M_AA->trigger();  // and back: the plain picture again
    EXPECT_EQ(currentDocument->smoothDrawing, 0);
    EXPECT_EQ(redrawPipeline->backBuffer.image(), plain.image());
}

TEST_F(SmoothDrawingForcedOff, WithoutTheLayerAAIsDisabledAndThePictureStaysPlain) {
    EXPECT_EQ(form->openGlReady, 0);
    EXPECT_EQ(redrawPipeline->openGlReady, 0);
    EXPECT_FALSE(aaEnabled());
    const Bitmap plain = redrawPipeline->backBuffer;
    // Set on the document directly, since the disabled menu item cannot do it.
    currentDocument->smoothDrawing = 1;  // as a document saved with smooth drawing on
    form->recomputeAndRepaint(0);
    EXPECT_EQ(redrawPipeline->backBuffer.image(), plain.image());
}

}  // namespace
