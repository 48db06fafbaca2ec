// The view rectangle and plane edges, the scroll position, plane growth, the culling circle, and
// fill and parametric colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/options/program_options.h"
#include "render/view.h"

namespace {

// Both ranges are fixed at 10000, so a recorded position reads as hundredths of a percent of the
// room to scroll: 2500 is a quarter.
struct RecordingScrollBars : ViewScrollBars {
    int horizontalMaximum() const override { return 10000; }
    int verticalMaximum() const override { return 10000; }
    void setScrollPositions(int h, int v) override {
        horizontal = h;
        vertical = v;
        ++calls;
    }
    // No test expects -1, so a position that was never written cannot pass for a real one; calls
    // shows whether the bars were touched at all.
    int horizontal = -1, vertical = -1, calls = 0;
};

// The drawing code works on globals, so the fixture points them at its own document, window and
// bars for each test and puts them back afterwards.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = std::make_unique<Documento_zema>();
        currentDocument = document.get();
        savedPlaneSize = programOptions.planeSize;
        programOptions.planeSize = 3000.0;
        // The plane's edges come from planeSize, so this has to follow the assignment: 3000 gives
        // edges at -1500 and 1500.
        setPlaneBounds();
        viewWindow = ViewWindowState{1000, 800, 0, 0};
        viewScrollBars = &bars;
    }
    // The globals are cleared before what they point to goes away: bars dies with the fixture, and
    // currentDocument is nulled before the document is freed. The plane's edges are worked out
    // again once the saved size is back, or the next suite would inherit this one's.
    void TearDown() override {
        viewScrollBars = nullptr;
        viewWindow = ViewWindowState{};
        programOptions.planeSize = savedPlaneSize;
        setPlaneBounds();
        currentDocument = nullptr;
        document.reset();
    }
    // World y grows upwards, so top is normally the larger number. This only fills in the
    // document's fields; viewEdges and the bars wait for applyViewRectangle.
    void setView(double left, double top, double right, double bottom) {
        document->viewLeft = left;
        document->viewTop = top;
        document->viewRight = right;
        document->viewBottom = bottom;
    }
    std::unique_ptr<Documento_zema> document;
    RecordingScrollBars bars;
    double savedPlaneSize = 0;
};

void expectSegment(const WorldSegment& s, double x1, double y1, double x2, double y2) {
    EXPECT_EQ(s.x1, x1);
    EXPECT_EQ(s.y1, y1);
    EXPECT_EQ(s.x2, x2);
    EXPECT_EQ(s.y2, y2);
}

// Each segment runs from its lower coordinate to its higher one: bottom and top go left to right,
// left and right go upwards.
TEST_F(ViewTest, EdgesRunBottomTopLeftRight) {
    expectSegment(planeEdges[EdgeBottom], -1500, -1500, 1500, -1500);
    expectSegment(planeEdges[EdgeTop], -1500, 1500, 1500, 1500);
    expectSegment(planeEdges[EdgeLeft], -1500, -1500, -1500, 1500);
    expectSegment(planeEdges[EdgeRight], 1500, -1500, 1500, 1500);
    // This view is 1280 by 1024 while the window is 1000 by 800, so the expected edges can only
    // come from the document's fields.
    setView(-500, 400, 780, -624);
    applyViewRectangle(document.get(), 0);
    expectSegment(viewEdges[EdgeBottom], -500, -624, 780, -624);
    expectSegment(viewEdges[EdgeTop], -500, 400, 780, 400);
    expectSegment(viewEdges[EdgeLeft], -500, -624, -500, 400);
    expectSegment(viewEdges[EdgeRight], 780, -624, 780, 400);
    EXPECT_EQ(bars.calls, 0);  // without the flag the bars stay
}

// A position is the maximum times the distance from the plane's top-left corner over the room
// left. Left -1000 is 500 into 2000, giving 2500; top 950 is 550 below 1500, out of 2200, giving
// 2500 too.
TEST_F(ViewTest, ScrollPositionsFollowTheView) {
    struct Case { double left, top; int h, v; };
    const Case cases[] = {
        {-1500, 1500, 0, 0},              // the plane's top-left corner
        {-1000, 950, 2500, 2500},         // a quarter of the room: 2000 across, 2200 down
        {500, -700, 10000, 10000},        // the far edges
        {-1700, 1800, 0, 0},              // beyond the plane: held at 0
        {900, -900, 10000, 10000},        // and at the maximum
        {-1499.99, 1500, 0, 0},           // truncated, not rounded
    };
    for (const Case& c : cases) {
        // The view keeps the window's size, so the room stays 3000 - 1000 across and 3000 - 800
        // down.
        setView(c.left, c.top, c.left + 1000, c.top - 800);
        applyViewRectangle(document.get(), 1);
        EXPECT_EQ(bars.horizontal, c.h) << c.left;
        EXPECT_EQ(bars.vertical, c.v) << c.top;
    }
}

TEST_F(ViewTest, APlaneNoWiderThanTheWindowHasNothingToScroll) {
    // At 3000 the room is zero and would be a divisor; at 3840 it is negative. Both must give 0.
    const int clientWidths[] = {3000, 3840};
    for (int w : clientWidths) {
        viewWindow.clientWidth = w;
        viewWindow.clientHeight = w;
        setView(-1500, 1500, -1500 + w, 1500 - w);
        applyViewRectangle(document.get(), 1);
        EXPECT_EQ(bars.horizontal, 0) << w;
        EXPECT_EQ(bars.vertical, 0) << w;
    }
    // Converting a NaN to int is undefined in C++, so it has to be settled before the cast.
    EXPECT_EQ(scrollPositionFor(10000, std::numeric_limits<double>::quiet_NaN(), 3000, 1000), 0);
    EXPECT_EQ(scrollPositionFor(10000, 500, 3000, 1000), 2500);
}

// The plane stays centred on the origin, so an overshoot on one side widens both: left -1600 is
// 100 beyond -1500, and 3000 becomes 3200.
TEST_F(ViewTest, PlaneGrowsByTwiceEachOvershootInTurn) {
    setView(-1600, 1000, -600, 200);
    growPlaneToView();
    EXPECT_EQ(programOptions.planeSize, 3200);
    expectSegment(planeEdges[EdgeLeft], -1600, -1600, -1600, 1600);
    // The left edge 200 beyond: 3400; then the right edge 100 beyond the grown plane: 3600.
    programOptions.planeSize = 3000;
    // Assigning planeSize alone leaves the edges where the last growth put them.
    setPlaneBounds();
    setView(-1700, 0, 1800, -100);
    growPlaneToView();
    // Measured against the original plane, the two overshoots would be 200 and 300 and give 4000;
    // the right edge is compared with 1700, not 1500.
    EXPECT_EQ(programOptions.planeSize, 3600);
    // A view inside the plane changes nothing.
    setView(-100, 100, 100, -100);
    growPlaneToView();
    EXPECT_EQ(programOptions.planeSize, 3600);
    // Neither does a view edge that is not a number.
    setView(std::numeric_limits<double>::quiet_NaN(), 100, 100, -100);
    // Comparisons with NaN are false, so such an edge never counts as beyond the plane.
    growPlaneToView();
    EXPECT_EQ(programOptions.planeSize, 3600);
}

TEST_F(ViewTest, CullingCircle) {
    setView(-500, 400, 780, -400);
    // The last two numbers come off the client area: 1001 - 60 is 941, halved to 470, and 800 - 31
    // is 769, halved to 384.
    viewWindow = ViewWindowState{1001, 800, 60, 31};
    Point centre;
    double radius = 0;
    viewCircle(true, centre, radius);
    EXPECT_EQ(centre.x, -500 + 470);  // integer halves of the drawing area
    EXPECT_EQ(centre.y, 400 - 384);
    // The radius reaches the view's bottom-left corner: from the centre (-30, 16) it is 470 across
    // to -500 and 416 down to -400.
    EXPECT_DOUBLE_EQ(radius, std::hypot(470.0, 416.0));
    viewCircle(false, centre, radius);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    // Without the view, the circle is centred on the origin and passes through the plane's
    // corners.
    EXPECT_DOUBLE_EQ(radius, 1500 * std::sqrt(2.0));
}

TEST(Colours, FillableClassesAndFillToggle) {
    elem circle, segment, number, iteration;
    circle.kind = KindCircunferenciaCentro;
    segment.kind = KindSegmento;
    number.kind = KindDistanciaPuntoPunto;
    iteration.kind = KindIteracion;
    EXPECT_EQ(isFillable(&circle), 1);
    EXPECT_EQ(isFillable(&segment), 0);
    EXPECT_EQ(isFillable(&iteration), 0);
    // -1 stands for no fill. The last argument of setFillColour makes a repeated colour clear the
    // fill; with 0 a repeat leaves it in place.
    circle.mode = -1;
    setFillColour(&circle, 0x123456, 1);
    EXPECT_EQ(circle.mode, 0x123456);
    setFillColour(&circle, 0x123456, 1);  // the same colour again removes the fill
    EXPECT_EQ(circle.mode, -1);
    setFillColour(&circle, 0x123456, 0);
    setFillColour(&circle, 0x123456, 0);
    EXPECT_EQ(circle.mode, 0x123456);
    // An iteration takes a colour in mode even though isFillable answers 0 for it.
    setFillColour(&iteration, 0xFF, 0);
    EXPECT_EQ(iteration.mode, 0xFF);
    number.style = 0x00FF00;
    setFillColour(&number, 0x00FF00, 1);  // a text box: its background
    EXPECT_EQ(number.style, -1);
    // Arbitrary values in both fields show that a segment is left alone, whichever of the two a
    // kind uses for its fill.
    segment.mode = 7;
    segment.style = 1;
    setFillColour(&segment, 0xFF, 1);
    EXPECT_EQ(segment.mode, 7);
    EXPECT_EQ(segment.style, 1);
}

// The fraction is 0 at even integers and 1 at odd ones, whatever the sign. A value just above an
// integer snaps to it, so 2.00005 gives 0, but 2.99995 just below one is kept.
TEST(Colours, FractionFromTheDriversValue) {
    struct Case { double value; double t; };
    const Case cases[] = {
        {2.0, 0}, {3.0, 1}, {2.25, 0.25}, {-2.25, 0.25}, {0.0, 0}, {-7.0, 1},
        {2.00005, 0}, {3.00005, 1}, {2.99995, 0.99995},
        {1e12 + 1, 1}, {1e300, 0}, {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    elem driver;
    driver.kind = KindParametro;
    driver.defined = 1;
    driver.mode = ValueValid;
    for (const Case& c : cases) {
        driver.x = c.value;
        // The tolerance is far below 0.00005, so the snapped cases fail if the snap is lost.
        EXPECT_NEAR(parametricColourFraction(&driver), c.t, 1e-9) << c.value;
    }
    driver.x = 2.5;
    // A valid 2.5 would give 0.5; the state held in mode overrides the number.
    driver.mode = ValueUndefined;
    EXPECT_EQ(parametricColourFraction(&driver), 0.0);
}

// Red sits in the low byte, so 0xFF is pure red. Each channel must be within 0 to 255 or it spills
// into its neighbour.
std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Mode 1 runs through the hues and stops at magenta, short of a full turn, so its ends differ.
// Mode 2 fades white to black and mode 3 white to red. The negative modes give the colours of
// their positive twins.
TEST(Colours, ParametricModes) {
    struct Case { std::int32_t mode; double t; std::int32_t colour; };
    const Case cases[] = {
        {1, 0.0, rgb(255, 0, 0)},     {1, 0.5, rgb(0, 255, 132)},   {1, 1.0, rgb(255, 0, 244)},
        {2, 0.0, rgb(255, 255, 255)}, {2, 0.5, rgb(127, 127, 127)}, {2, 1.0, rgb(0, 0, 0)},
        {3, 1.0, rgb(255, 0, 0)},     {3, 0.0, rgb(255, 255, 255)}, {100, 1.0, rgb(255, 0, 244)},
        {-1, 0.5, rgb(0, 255, 132)},  {-2, 1.0, rgb(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parametricColour(c.mode, c.t), c.colour) << "mode " << c.mode << " t " << c.t;
}

// Hue is in degrees, and 360 wraps to red. Channels are truncated: 0.5 * 255 is 127.5 and gives
// 127. With no saturation the hue has no effect.
TEST(Colours, HsvToRgb) {
    struct Case { double h, s, v; int r, g, b; };
    const Case cases[] = {
        {0, 1, 1, 255, 0, 0},     {120, 1, 1, 0, 255, 0},   {240, 1, 1, 0, 0, 255},
        {60, 1, 0.5, 127, 127, 0}, {300, 0.5, 1, 255, 127, 255}, {200, 0, 0.25, 63, 63, 63},
        {360, 1, 1, 255, 0, 0},
    };
    for (const Case& c : cases) {
        int r = -1, g = -1, b = -1;
        hsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ(r, c.r) << c.h;
        EXPECT_EQ(g, c.g) << c.h;
        EXPECT_EQ(b, c.b) << c.h;
    }
}

TEST(Colours, DrivenColourOrFill) {
    elem driver;
    driver.kind = KindParametro;
    driver.defined = 1;
    driver.mode = ValueValid;
    driver.x = 2.5;
    // The driver's 2.5 is halfway between an even and an odd integer, so its fraction is 0.5.
    const std::int32_t half = parametricColour(1, 0.5);

    elem circle;
    circle.kind = KindCircunferenciaCentro;
    circle.colour = 0x111111;
    circle.mode = 0x222222;
    applyParametricColour(&circle, 1);  // no driver: nothing
    EXPECT_EQ(circle.colour, 0x111111);

    circle.colourDriver = &driver;
    circle.colourMode = 1;
    applyParametricColour(&circle, 0);
    EXPECT_EQ(circle.colour, half);
    EXPECT_EQ(circle.mode, 0x222222);
    applyParametricColour(&circle, 1);  // the fill follows the colour
    EXPECT_EQ(circle.mode, half);
    circle.mode = -1;
    applyParametricColour(&circle, 1);  // but an unfilled circle stays unfilled
    EXPECT_EQ(circle.mode, -1);

    // Both fields go back to colours other than half, so each later match proves a fresh write.
    circle.colour = 0x111111;
    circle.mode = 0x222222;
    circle.colourMode = -1;  // the driver colours the fill
    applyParametricColour(&circle, 0);
    EXPECT_EQ(circle.mode, half);
    EXPECT_EQ(circle.colour, 0x111111);
    applyParametricColour(&circle, 1);
    EXPECT_EQ(circle.mode, half);  // no toggle: the fill stays
    // With a negative mode the flag works the other way round: the colour follows the fill.
    EXPECT_EQ(circle.colour, half);
}

}  // namespace
