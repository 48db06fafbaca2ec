// The right-button pan with its limits at the plane's edges, and the zoom tool's scaling with its
// bounded step.
#include "tests/canvas/canvas_fixture.h"

namespace {

class PanZoomTest : public CanvasTest {};

TEST_F(PanZoomTest, TheDrawingFollowsThePanAndTheViewStopsAtThePlanesEdges) {
    programOptions.planeSize = 3000.0;
    use(ToolSel);
    rightPress(0, 0);
    ASSERT_EQ(machine->panning, 1);
    EXPECT_EQ(port.cursorId, CursorARR);
    EXPECT_TRUE(port.captured);

    machine->FormMouseMove(0, px(0) + 30, py(0) + 20);
    EXPECT_DOUBLE_EQ(doc->viewLeft, ViewLeft - 30);
    EXPECT_DOUBLE_EQ(doc->viewTop, ViewTop + 20);
    EXPECT_DOUBLE_EQ(doc->viewRight, doc->viewLeft + port.screenW);
    EXPECT_DOUBLE_EQ(doc->viewBottom, doc->viewTop - port.screenH);
    EXPECT_EQ(doc->modified, 1);

    machine->FormMouseMove(0, px(0) + 5000, py(0) + 5000);  // far toward the top left
    EXPECT_DOUBLE_EQ(doc->viewLeft, -1500.0);
    EXPECT_DOUBLE_EQ(doc->viewTop, 1500.0);

    machine->FormMouseMove(0, px(0) - 5000, py(0) - 5000);  // far toward the bottom right
    EXPECT_DOUBLE_EQ(doc->viewLeft, 1500.0 - port.width - 1);
    EXPECT_DOUBLE_EQ(doc->viewTop, port.height + 8.0 - 1500.0);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(PanZoomTest, APressOnAnElementStartsNoPan) {
    point(0, 0);
    recomputationPass();
    use(ToolSegmento);
    rightPress(0, 0);
    EXPECT_EQ(machine->panning, 0);
}

std::vector<double> zoomSteps;

TEST_F(PanZoomTest, EachZoomStepFollowsThePointerWithinBoundsAboutThePressPoint) {
    zoomSteps.clear();
    static Point centre;
    constructionServices.scaleConstruction = [](double k, Point c) {
        zoomSteps.push_back(k);
        centre = c;
    };
    use(ToolZoom);
    moveTo(20, 10);
    machine->FormMouseDown(CanvasLeftButton, ShiftStateLeft, px(20), py(10));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(machine->stepIndex, 1);
    moveTo(20, 110, ShiftStateLeft);     // up 100: 1.3
    moveTo(20, 60, ShiftStateLeft);      // down 50: 0.85
    moveTo(20, -940, ShiftStateLeft);    // down 1000: would be -2, a flip
    moveTo(20, -1273, ShiftStateLeft);   // down 333.3: would be 0, a collapse
    moveTo(20, 2000, ShiftStateLeft);    // up far: bounded too
    ASSERT_EQ(zoomSteps.size(), 5u);
    EXPECT_NEAR(zoomSteps[0], 1.3, 1e-12);
    EXPECT_NEAR(zoomSteps[1], 0.85, 1e-12);
    EXPECT_DOUBLE_EQ(zoomSteps[2], 0.5);
    EXPECT_DOUBLE_EQ(zoomSteps[3], 0.5);
    EXPECT_DOUBLE_EQ(zoomSteps[4], 2.0);
    EXPECT_NEAR(centre.x, 20.0, 1e-9);
    EXPECT_NEAR(centre.y, 10.0, 1e-9);
    EXPECT_EQ(undoSteps(), 1);  // the moves take no checkpoint of their own
    EXPECT_DOUBLE_EQ(doc->viewLeft, ViewLeft);  // the view does not change
}

}  // namespace
