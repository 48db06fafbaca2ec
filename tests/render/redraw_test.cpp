// The layered redraw into the real back buffer: fills under lines, points on top, selection and
// hidden colours, the stop element, the trace layer and its merge, the two recompute-and-redraw
// operations, angle-mark rules, and the iteration copy's hold on the document's list.
#include <stdexcept>

#include "engine/model/clone.h"
#include "engine/recompute/recompute.h"
#include "platform/raster_canvas.h"
#include "render/picking.h"
#include "tests/render/draw_fixture.h"

namespace {

// Builds small constructions through the fixture, redraws them into a bitmap or a recording
// canvas, and checks pixels or recorded calls. Most tests create elements, run recomputationPass
// so that dependent ones have their values, and then draw. TraceTest adds a traced point that is
// moved by hand, and IterationWalkTest an iteration with its own cloned list. World y grows upward
// and bitmap rows grow downward in a view 30 high, so world y 15 is row 15 but world y 20 is row
// 10.
constexpr Colour Yellow = rgbColour(255, 255, 0);

class RedrawTest : public DrawTest {
public:
    elem* styled(elem* e, Colour colour, int style) {
        e->colour = static_cast<std::int32_t>(colour);
        e->style = style;
        return e;
    }
    elem* segment(Point a, Point b, Colour colour, int style) {
        elem* s = make(KindSegmento, point(a.x, a.y), point(b.x, b.y));
        s->parent1->style = 0;  // its end points draw nothing
        s->parent2->style = 0;
        return styled(s, colour, style);
    }
    // The vertices travel through creationContext.pointList and not as arguments of make, so the
    // list must be filled first. They run counter-clockwise from the lower left: square(10, 5, 20)
    // gives (10, 5), (30, 5), (30, 25), (10, 25).
    PolygonElement* square(double left, double bottom, double side) {
        creationContext.pointList = {point(left, bottom), point(left + side, bottom), point(left + side, bottom + side),
                                     point(left, bottom + side)};
        for (elem* v : creationContext.pointList) v->style = 0;
        elem* p = make(KindPoligono);
        // The list is shared creation state; left filled, it would still hold these vertices when
        // the next element is made.
        creationContext.pointList.clear();
        return static_cast<PolygonElement*>(p);
    }
    // The stop reaches the drawing alone; the recomputation before it covers the document without
    // regard to it.
    void redraw(elem* stop = nullptr) {
        recomputationPass();
        redrawConstruction(pipeline.backCanvas.get(), stop);
    }
};

TEST_F(RedrawTest, PointsLieOverLinesAndFillsOverNothing) {
    elem* p = styled(point(20.0, 15.0), Red, 2);
    PolygonElement* poly = square(10.0, 5.0, 20.0);
    styled(poly, Blue, 1);
    poly->mode = static_cast<std::int32_t>(Yellow);
    segment({5.0, 15.0}, {35.0, 15.0}, ColourBlack, 1);  // after the point, through it
    // Creation order was point, polygon, segment, so drawing in list order would fail the first
    // check. The square spans columns 10 to 30 and rows 5 to 25; pixel (24, 15) is on the segment
    // but four columns clear of the point's centre.
    redraw();
    EXPECT_EQ(back().pixel(20, 15), Red) << picture(back(), 0, 0, W, H);  // the point on top
    EXPECT_EQ(back().pixel(24, 15), ColourBlack);                          // the segment over the fill
    EXPECT_EQ(back().pixel(25, 20), Yellow);                               // the fill
    EXPECT_EQ(back().pixel(10, 10), Blue);                                 // a side over the fill
    EXPECT_EQ(back().pixel(2, 2), ColourWhite);                            // the background
    EXPECT_EQ(poly->mode, static_cast<std::int32_t>(Yellow));             // the fill comes back
    (void)p;
}

// The order of the two recorded ellipses is the order of the passes. A line pass that filled as
// well would paint over lines already drawn inside the circle, so its brush has to be clear.
TEST_F(RedrawTest, FillsAreDrawnOnceByTheFillPass) {
    elem* centre = styled(point(20.0, 15.0), Red, 0);
    elem* circle = styled(make(KindCircunferenciaCentroPunto, centre, point(25.0, 15.0)), Blue, 1);
    circle->parent2->style = 0;
    circle->mode = static_cast<std::int32_t>(Yellow);
    recomputationPass();
    RecordingCanvas& r = recordBack();
    redrawConstruction(&r, nullptr);
    const auto ellipses = r.callsOf(CanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0]->brush.style, BrushStyle::Solid);  // the fill pass: fill only
    EXPECT_EQ(ellipses[0]->pen.style, PenStyle::Clear);
    EXPECT_EQ(ellipses[1]->brush.style, BrushStyle::Clear);  // the line pass: outline only
    EXPECT_EQ(ellipses[1]->pen.colour, Blue);
    EXPECT_EQ(r.calls().front().op, CanvasOp::PatBlt);       // cleared first
    EXPECT_EQ(circle->mode, static_cast<std::int32_t>(Yellow));
}

// The segment lies on row 15. With style 1 the body is that row and the highlight covers rows 14
// to 16, so row 14 is green. With style 2 the body covers 14 to 16 and the highlight 13 to 17, so
// row 13 is green and row 14 blue.
TEST_F(RedrawTest, SelectedElementsGetTheirHighlightOnlyOnAStillMainView) {
    struct Case {
        const char* name;
        int style;
        bool dragging, rubberBand, exportCanvas;
        int highlightRow;  // a row of the selection colour above the segment; -1 for none
        int bodyRow;       // a row of its own colour
    };
    const Case cases[] = {
        {"style 1: a 3-pixel highlight", 1, false, false, false, 14, 15},
        {"style 2: a 5-pixel highlight under its 3-pixel body", 2, false, false, false, 13, 14},
        {"while dragging", 1, true, false, false, -1, 15},
        {"during a rubber band", 1, false, true, false, -1, 15},
        {"on an export bitmap", 1, false, false, true, -1, 15},
    };
    elem* s = segment({5.0, 15.0}, {35.0, 15.0}, Blue, 1);
    s->selected = 1;
    recomputationPass();
    Bitmap exported(W + 1, H + 1);
    RasterCanvas exportCanvas(exported, CanvasKind::Other);
    for (const Case& c : cases) {
        s->style = c.style;
        // Both flags are written for each case, as they stay set in the pipeline and would carry
        // over.
        pipeline.dragging = c.dragging ? 1 : 0;
        pipeline.rubberBandActive = c.rubberBand ? 1 : 0;
        Bitmap& target = c.exportCanvas ? exported : back();
        redrawConstruction(c.exportCanvas ? static_cast<Canvas*>(&exportCanvas) : pipeline.backCanvas.get(), nullptr);
        EXPECT_EQ(target.pixel(20, c.bodyRow), Blue) << c.name;
        // For -1 the whole bitmap is searched: countNot counts the pixels that differ from green,
        // so a result equal to the bitmap's full size means that none is green.
        if (c.highlightRow >= 0)
            EXPECT_EQ(target.pixel(20, c.highlightRow), Green) << c.name << "\n" << picture(target, 0, 8, W, 22);
        else
            EXPECT_EQ(countNot(target, Green), (W + 1) * (H + 1)) << c.name;
    }
}

// The picture shows columns 16 to 24 and rows 11 to 19, its upper limits being excluded. The point
// is the red 3 by 3 block around (20, 15), and the disc reaches three pixels from that centre,
// columns 17 to 23.
TEST_F(RedrawTest, ASelectedPointSitsOnTheSevenPixelDisc) {
    elem* p = styled(point(20.0, 15.0), Red, 1);
    p->selected = 1;
    redraw();
    EXPECT_EQ(picture(back(), 16, 11, 25, 20),
              ".........\n"
              "...ggg...\n"
              "..ggggg..\n"
              ".ggrrrgg.\n"
              ".ggrrrgg.\n"
              ".ggrrrgg.\n"
              "..ggggg..\n"
              "...ggg...\n"
              ".........\n");
}

TEST_F(RedrawTest, ASelectedTextBoxGetsItsBackgroundBack) {
    elem* a = point(5.0, 5.0);
    elem* b = point(30.0, 5.0);
    elem* distance = make(KindDistanciaPuntoPunto, a, b);
    distance->style = -1;  // transparent box
    distance->selected = 1;
    redraw();
    EXPECT_EQ(distance->style, -1);
}

TEST_F(RedrawTest, HiddenElementsShowInTheHiddenColourOnlyWhenHiddenElementsAreShown) {
    struct Case {
        const char* name;
        std::int32_t visible, defined, showHidden;
        Colour expected;
    };
    const Case cases[] = {
        {"shown", VisibilityShown, 1, 0, Red},
        {"hidden", VisibilityHidden, 1, 0, ColourWhite},
        {"hidden, shown hidden", VisibilityHidden, 1, 1, Blue},
        {"internal", VisibilityInternal, 1, 1, ColourWhite},
        {"undefined", VisibilityShown, 0, 1, ColourWhite},
    };
    elem* p = styled(point(20.0, 15.0), Red, 1);
    for (const Case& c : cases) {
        p->visible = c.visible;
        programOptions.showHidden = c.showHidden;
        p->defined = c.defined;
        // Drawn without a recomputation pass, so the defined flag set by hand is what the drawing
        // sees.
        redrawConstruction(pipeline.backCanvas.get(), nullptr);
        EXPECT_EQ(back().pixel(20, 15), c.expected) << c.name;
    }
}

// The stop is exclusive: stopping at first draws neither point, stopping at second draws first
// alone, and null draws the whole list.
TEST_F(RedrawTest, TheStopElementEndsTheDrawing) {
    elem* first = styled(point(10.0, 15.0), Red, 1);
    elem* second = styled(point(30.0, 15.0), Red, 1);
    recomputationPass();
    struct Case {
        elem* stop;
        Colour atFirst, atSecond;
    };
    const Case cases[] = {{first, ColourWhite, ColourWhite}, {second, Red, ColourWhite}, {nullptr, Red, Red}};
    for (const Case& c : cases) {
        redrawConstruction(pipeline.backCanvas.get(), c.stop);
        EXPECT_EQ(back().pixel(10, 15), c.atFirst);
        EXPECT_EQ(back().pixel(30, 15), c.atSecond);
    }
}

// The midpoint starts at (20, 15). Raising a to y 20 moves it to (20, 20), which is row 10. With a
// at y 0 it would go to (20, 10), but as the stop element it keeps y 20; a and b have style 0, so
// the buffer then stays white.
TEST_F(RedrawTest, RecomputeAndRedrawMovesDependentsAndHonoursTheStop) {
    elem* a = styled(point(10.0, 10.0), Red, 0);
    elem* b = styled(point(30.0, 20.0), Red, 0);
    elem* m = styled(make(KindPuntoMedio, a, b), Red, 1);
    recomputationPass();
    pipeline.hoverActive = 1;
    a->y = 20.0;
    recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
    EXPECT_EQ(pipeline.hoverActive, 0);
    EXPECT_EQ(back().pixel(20, 10), Red);
    EXPECT_EQ(back().pixel(20, 15), ColourWhite);
    a->y = 0.0;
    recomputeAndRedraw(pipeline.backCanvas.get(), m, 1);  // the midpoint is neither moved nor drawn
    EXPECT_EQ(m->y, 20.0);
    EXPECT_EQ(countNot(back(), ColourWhite), 0);
}

// The class mask selects what may be hit, the pointer says where, and hits land in hitList. The
// list is emptied just before the redraw, so finding the point there shows that recomputeAndRedraw
// did the picking itself, before updateHoverPick is called.
TEST_F(RedrawTest, TheHoverPickLooksWhereThePointerLastWas) {
    elem* p = styled(point(20.0, 15.0), Red, 1);
    recomputationPass();
    pickClassMask.fill(0);
    pickClassMask[ClassPunto] = 1;
    pipeline.pointer = pixelOf(20.0, 15.0);
    hitList.fill(nullptr);
    recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 1);
    EXPECT_EQ(hitList[0], p);
    EXPECT_EQ(updateHoverPick(), 1);
    pipeline.pointer = pixelOf(5.0, 25.0);
    EXPECT_EQ(updateHoverPick(), 0);
    resetPickState();
    pickClassMask.fill(0);
}

// The true midpoint becomes (20, 20) as soon as a moves, but this frame goes by the mark and does
// not follow dependencies. A caller has to mark the dependents first, or they are drawn at their
// old places.
TEST_F(RedrawTest, ADragFrameRecomputesOnlyTheMarkedElements) {
    elem* a = styled(point(10.0, 10.0), Red, 0);
    elem* b = styled(point(30.0, 20.0), Red, 0);
    elem* m = styled(make(KindPuntoMedio, a, b), Red, 1);
    recomputationPass();
    a->y = 20.0;
    recomputeMarkedAndRedraw(pipeline.backCanvas.get(), 0);
    EXPECT_EQ(m->y, 15.0);  // not marked: left where it was
    EXPECT_EQ(back().pixel(20, 15), Red);
    m->mark = 1;
    recomputeMarkedAndRedraw(pipeline.backCanvas.get(), 0);
    EXPECT_EQ(back().pixel(20, 10), Red);
}

// ---- The trace layer ---------------------------------------------------------------------------

class TraceTest : public RedrawTest {
public:
    elem* traced = nullptr;
    void SetUp() override {
        RedrawTest::SetUp();
        traced = styled(point(10.0, 15.0), Red, 1);
        doc->tracedElements = {traced};
        recomputationPass();
    }
    // One call is one frame. No recomputation follows the direct write, so a defined flag cleared
    // by a test stays cleared. A frame drawn in motion leaves its mark in the trace layer, where
    // later frames pick it up.
    void moveTo(double x, double y) {
        traced->x = x;
        traced->y = y;
        redrawConstruction(pipeline.backCanvas.get(), nullptr);
    }
};

TEST_F(TraceTest, TracesAccumulateOnlyWhileSomethingMoves) {
    pipeline.dragging = 1;
    moveTo(10.0, 15.0);
    moveTo(20.0, 15.0);
    EXPECT_EQ(back().pixel(10, 15), Red);  // the trace left at the first place
    EXPECT_EQ(back().pixel(20, 15), Red);
    // Ending the motion stops new traces but keeps the old ones, which are pixels in the layer and
    // need no further drawing.
    pipeline.dragging = 0;
    moveTo(30.0, 15.0);
    moveTo(30.0, 25.0);
    EXPECT_EQ(back().pixel(10, 15), Red);
    EXPECT_EQ(back().pixel(20, 15), Red);
    EXPECT_EQ(back().pixel(30, 15), ColourWhite);  // drawn there without motion: no trace
    EXPECT_EQ(doc->traceLayerUsed, 1);
    // The animation window, the calculator and the parameter dialog count as motion.
    pipeline.animationWindowVisible = 1;
    moveTo(30.0, 15.0);
    moveTo(5.0, 5.0);
    EXPECT_EQ(back().pixel(30, 15), Red);
}

TEST_F(TraceTest, APanClearsTheTraces) {
    pipeline.dragging = 1;
    moveTo(10.0, 15.0);
    moveTo(20.0, 15.0);
    // dragging is still 1, so panning takes precedence and the layer is wiped although the point
    // moves. Traces are stored as pixels and would no longer match a shifted view.
    pipeline.panning = 1;
    moveTo(30.0, 15.0);
    EXPECT_EQ(pipeline.traceLayer.pixel(10, 15), ColourWhite);
    EXPECT_EQ(doc->traceLayerUsed, 0);
    pipeline.panning = 0;
    moveTo(30.0, 20.0);
    EXPECT_EQ(back().pixel(10, 15), ColourWhite);
}

// Empty layer pixels must leave the drawing unchanged. With And they are white, as 0xFFFFFF & c =
// c; with Or they have to be black, as 0 | c = c. The background (1, 0, 0) still takes And, so
// being nearly black is not enough for Or.
TEST_F(TraceTest, TheMergeIsAndOnALightBackgroundAndOrOnABlackOne) {
    struct Case {
        Colour background;
        RasterOp op;
    };
    const Case cases[] = {{ColourWhite, RasterOp::And}, {rgbColour(1, 0, 0), RasterOp::And}, {ColourBlack, RasterOp::Or}};
    for (const Case& c : cases) {
        doc->backgroundColour = static_cast<std::int32_t>(c.background);
        RecordingCanvas& r = recordBack();
        redrawConstruction(&r, nullptr);
        ASSERT_EQ(r.count(CanvasOp::BitBlt), 1u);
        const CanvasCall& blit = *r.callsOf(CanvasOp::BitBlt)[0];
        EXPECT_EQ(blit.rasterOp, c.op);
        EXPECT_EQ(blit.bitmap, &pipeline.traceLayer);
        EXPECT_EQ(blit.width, W - 5);
        EXPECT_EQ(blit.height, H - 5);
    }
    // Nothing is merged into other canvases.
    RecordingCanvas exportCanvas(CanvasKind::Other);
    redrawConstruction(&exportCanvas, nullptr);
    EXPECT_EQ(exportCanvas.count(CanvasOp::BitBlt), 0u);
}

// A black background merges with Or, and white | c is white, so merging the new layer as it stands
// would blank the view. The layer must turn black first, which the probe at (2, 2), away from the
// points, confirms. Red still shows, as 0 | red = red.
TEST_F(TraceTest, OnABlackBackgroundTracesShowAndTheLayerNeverWhitensTheView) {
    pipeline.createBuffers(W, H);  // a fresh, white trace layer
    doc->backgroundColour = static_cast<std::int32_t>(ColourBlack);
    moveTo(10.0, 15.0);  // traces listed, nothing moving yet
    EXPECT_EQ(back().pixel(2, 2), ColourBlack);
    pipeline.dragging = 1;
    moveTo(10.0, 15.0);
    moveTo(20.0, 15.0);
    EXPECT_EQ(back().pixel(10, 15), Red);
    EXPECT_EQ(back().pixel(2, 2), ColourBlack);
    EXPECT_EQ(pipeline.traceLayer.pixel(2, 2), ColourBlack);
}

TEST_F(TraceTest, UndefinedTracedElementsLeaveNoTrace) {
    pipeline.dragging = 1;
    traced->defined = 0;
    moveTo(10.0, 15.0);
    EXPECT_EQ(countNot(pipeline.traceLayer, ColourWhite), 0);
}

// ---- Angles ------------------------------------------------------------------------------------

TEST_F(RedrawTest, AngleMarksNeedArmsAndAValue) {
    // value goes into the angle's x in radians and rangeMarker into y2, where MissingSample means
    // unoriented. The value is independent of the arms, which stay at a right angle: 4.0 exceeds
    // pi and so counts as reflex.
    struct Case {
        const char* name;
        double armLength, value, rangeMarker;
        bool marked;
        bool swapped;
    };
    const Case cases[] = {
        {"an ordinary angle", 10.0, 1.0, MissingSample, true, false},
        {"zero", 10.0, 0.0, MissingSample, false, false},
        {"below 0.01", 10.0, 0.009, MissingSample, false, false},
        {"an arm shorter than 3", 2.9, 1.0, MissingSample, false, false},
        {"reflex, unoriented", 10.0, 4.0, MissingSample, true, false},
        {"reflex, oriented: the other side", 10.0, 4.0, 0.0, true, true},
    };
    elem* vertex = point(20.0, 15.0);
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        elem* arm1 = point(20.0 + c.armLength, 15.0);
        elem* arm3 = point(20.0, 15.0 + 10.0);
        // Built on the stack and drawn directly, so no recomputation replaces the chosen value
        // with the one the arms would give.
        elem angle;
        angle.kind = KindAngulo;
        angle.parent1 = arm1;
        angle.parent2 = vertex;
        angle.parent3 = arm3;
        angle.x = c.value;
        angle.x2 = 5.0;
        angle.y2 = c.rangeMarker;
        angle.mode = -1;
        r.clear();
        drawElement(r, &angle, Red, 1);
        ASSERT_EQ(r.count(CanvasOp::Pie), c.marked ? 1u : 0u) << c.name;
        if (!c.marked) continue;
        const CanvasCall& pie = *r.callsOf(CanvasOp::Pie)[0];
        // points[2] tells which arm the pie starts from. For a length of 10 that is the first arm
        // at pixel (30, 15); in the swapped case it is the third parent, world (20, 25), which is
        // pixel (20, 5).
        EXPECT_EQ(pie.points[2], pixelOf(c.swapped ? 20.0 : 20.0 + c.armLength, c.swapped ? 25.0 : 15.0)) << c.name;
    }
}

// ---- Iterations --------------------------------------------------------------------------------

class IterationWalkTest : public RedrawTest {
public:
    IterationElement* iteration = nullptr;
    elem* source = nullptr;
    // The first point is the iteration's source and the second just lengthens the list. Cloning
    // comes last, after the iteration is appended, so that the live list and the copy match
    // element by element, which the walk requires.
    void SetUp() override {
        RedrawTest::SetUp();
        source = point(10.0, 10.0);
        point(20.0, 20.0);
        iteration = allocateIterationElement(1, 1);
        iteration->kind = KindIteracion;
        iteration->members[0] = source;
        iteration->memberCount = iteration->sourceCount = 1;
        iteration->depth = 2;
        iteration->defined = 1;
        iteration->visible = VisibilityShown;
        // The old tail is linked before lastElement moves; the other way round the iteration would
        // point to itself and never join the list.
        doc->lastElement->nextElement = iteration;
        doc->lastElement = iteration;
        elem* tail = nullptr;
        iteration->copyFirst = cloneElementList(doc->firstElement, &tail);
        iteration->copyLast = tail;
    }
};

TEST_F(IterationWalkTest, TheDocumentsListComesBackOnEveryPath) {
    elem* head = doc->firstElement;
    elem* tail = doc->lastElement;
    try {
        const IterationCopyScope scope(*doc, iteration->copyFirst, iteration->copyLast);
        EXPECT_EQ(doc->firstElement, iteration->copyFirst);
        EXPECT_EQ(doc->lastElement, iteration->copyLast);
        EXPECT_EQ(drawingIterationCopy, 1);
        // Thrown while the scope is alive: unwinding runs its destructor, so list and flag are
        // restored before the handler is entered.
        throw std::runtime_error("a fault while the copy is walked");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(doc->firstElement, head);
    EXPECT_EQ(doc->lastElement, tail);
    EXPECT_EQ(drawingIterationCopy, 0);

    IterationWalk walk;
    walk.colour = Red;
    walk.style = 1;
    // The copy still holds 10 at this point, so finding 15 in it afterwards shows that the walk
    // refreshed it.
    source->x = 15.0;
    EXPECT_EQ(traverseIteration(pipeline.backCanvas.get(), iteration, walk), 0);
    EXPECT_EQ(doc->firstElement, head);
    EXPECT_EQ(doc->lastElement, tail);
    EXPECT_EQ(drawingIterationCopy, 0);
    EXPECT_EQ(iteration->copyFirst->x, 15.0);  // the copy was refreshed from the live list
    redrawConstruction(pipeline.backCanvas.get(), nullptr);  // through the class dispatch
    EXPECT_EQ(doc->firstElement, head);
}

// The return value is 0 here as it is after a completed walk, so it cannot show the refusal. The
// evidence is the copy's x, which keeps its old 10 and does not take the live 15.
TEST_F(IterationWalkTest, ACopyOfAnotherShapeIsNotWalked) {
    elem* copyHead = iteration->copyFirst;
    const double before = copyHead->x;
    point(30.0, 30.0);  // the live list grows; the copy does not
    source->x = 15.0;
    EXPECT_EQ(traverseIteration(pipeline.backCanvas.get(), iteration, IterationWalk{}), 0);
    EXPECT_EQ(copyHead->x, before);
    iteration->copyFirst = nullptr;  // and without a private list there is nothing to walk
    EXPECT_EQ(traverseIteration(pipeline.backCanvas.get(), iteration, IterationWalk{}), 0);
    // Reattached, since otherwise the iteration would no longer hold the head of its cloned list.
    iteration->copyFirst = copyHead;
}

}  // namespace
