// Drag frames drawn from the drag's cache against full redraws of the same state: a seeded
// construction with fills, lines, circles, a locus, value texts, traces, selected and hidden elements dragged
// through many steps; and the cache let go when the document, its history, the view or the
// buffers change, or anything else redraws.
#include <functional>
#include <random>
#include <vector>

#include <QRegion>

#include "engine/model/element_list.h"
#include "engine/options/tool_codes.h"
#include "engine/recompute/recompute.h"
#include "render/drag_cache.h"
#include "tests/render/drag_frames.h"
#include "tests/render/draw_fixture.h"

namespace {

// Each test builds a construction, marks what a drag moves with beginDrag, shifts coordinates and
// calls frame, which recomputes the marked elements and redraws them through the pipeline. A
// FullRedrawReference then redraws the same state in its own pipeline and counts the pixels that
// differ. The document, the drag marks, the creation context and the pipeline are shared global
// state, so the order of steps matters: positions change before frame, and the comparison follows
// the frame it checks. The reference gathers traces only when it is asked to compare, so a frame
// without a comparison would leave its trace layer behind.
constexpr int Width = 320;
constexpr int Height = 240;

class DragCacheTest : public DrawTest {
public:
    void SetUp() override {
        DrawTest::SetUp();
        setView(0.0, 0.0, Width, Height);
        viewWindow = ViewWindowState{Width, Height, 0, 0};
        pipeline.createBuffers(Width, Height);
        programOptions.showHidden = 1;
    }

    // The position along the carrier goes into y2 after creation, so the point's coordinates are
    // settled only by a later recomputation; build ends with one.
    elem* pointOn(elem* carrier, double t) {
        elem* p = make(KindPuntoEnElemento, carrier);
        p->y2 = t;
        return p;
    }

    // Seeded: free points, lines and segments between them, circles (a third filled), a filled
    // polygon, intersections, midpoints, a locus of a midpoint driven round a circle; some
    // elements hidden, some selected, two traced. Returns the free points.
    std::vector<elem*> build(unsigned seed) {
        // A seed that fails can be run again to get the same construction with the same standard
        // library. The distributions' results are not fixed by the C++ standard, so another
        // library may build a different one.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(10.0, Width - 10.0), y(10.0, Height - 10.0), near(-30.0, 30.0);
        std::vector<elem*> points;
        for (int i = 0; i < 24; ++i) {
            // Points with an odd index lie within 30 units of the one before on both axes. Circles
            // built on such a pair therefore have a radius of at most about 42 when built and
            // mostly stay in the view.
            const bool paired = i % 2 == 1;
            points.push_back(point(paired ? points.back()->x + near(random) : x(random),
                                   paired ? points.back()->y + near(random) : y(random)));
        }
        std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
        std::vector<elem*> lines, circles;
        const std::int32_t colours[] = {0x000000, 0x0000C0, 0x008000, 0xC00000, 0x808080};
        for (int i = 0; i < 10; ++i) {
            // Both ends are picked independently and may turn out to be the same point. Indices 0,
            // 3, 6 and 9 give segments, the other six give lines.
            elem* l = make(i % 3 == 0 ? KindSegmento : KindRectaPor2Puntos, points[pick(random)], points[pick(random)]);
            l->colour = colours[i % 5];
            l->style = i % 4;
            lines.push_back(l);
        }
        for (int i = 0; i < 6; ++i) {
            // Rounds the pick down to an even index, so 7 becomes 6 and the circle uses points 6
            // and 7. The largest pick, 23, gives 22 and 23, still in range.
            const std::size_t pair = 2 * (pick(random) / 2);
            elem* c = make(KindCircunferenciaCentroPunto, points[pair], points[pair + 1]);
            c->colour = colours[(i + 2) % 5];
            if (i % 3 == 0) c->mode = 0x80E0FF;
            circles.push_back(c);
        }
        // The polygon takes its corners from the creation context instead of parents. The list is
        // emptied afterwards so that later elements don't find it.
        creationContext.pointList = {points[0], points[3], points[5], points[8]};
        elem* polygon = make(KindPoligono);
        creationContext.pointList.clear();
        polygon->mode = 0xFFC0C0;
        creationContext.currentTool = ToolPuntoInter;
        for (int i = 0; i < 5; ++i) {
            ConstructionRequest r;
            r.kind = KindPuntoInterseccion;
            r.parent1 = lines[static_cast<std::size_t>(i)];
            r.parent2 = circles[static_cast<std::size_t>(i)];
            r.mode = 0;
            createElement(&r);
        }
        creationContext.currentTool = ToolSel;
        std::vector<elem*> middles;
        for (int i = 0; i < 5; ++i) middles.push_back(make(KindPuntoMedio, points[pick(random)], points[pick(random)]));
        // The locus, the traced midpoint and the driver's circle give the drag dependents of
        // dependents. Point 1 is the first one the tests drag, so the locus has to be computed
        // anew as it moves.
        elem* driver = pointOn(circles[1], 0.5);
        elem* traced = make(KindPuntoMedio, driver, points[1]);
        make(KindLugarGeometrico, traced, driver)->colour = 0x00A000;
        // Value texts: one that follows a dragged point, one that stays (texts are redrawn in every frame).
        for (const auto& [from, to] : {std::pair{1, 4}, std::pair{9, 14}}) {
            elem* n = make(KindDistanciaPuntoPunto, points[static_cast<std::size_t>(from)], points[static_cast<std::size_t>(to)]);
            n->x2 = points[static_cast<std::size_t>(to)]->x;
            n->y2 = points[static_cast<std::size_t>(to)]->y;
        }
        lines[2]->visible = VisibilityHidden;
        // Circle 3 is one of the two filled ones, so the fill of a hidden element is compared too.
        circles[3]->visible = VisibilityHidden;
        points[7]->visible = VisibilityHidden;
        lines[4]->selected = 1;
        points[2]->selected = 1;
        doc->tracedElements = {middles[0], traced};
        recomputationPass();
        return points;
    }

    // Marks what a drag of `e` moves, as the move tool does.
    void beginDrag(elem* e) {
        // Dropping the cache and clearing the marks come first: what an earlier drag left behind
        // would otherwise count as moving in this one.
        pipeline.dropDragCache();
        clearDependencyMarks();
        setMarkWithParts(e, 1);
        markDependents(e);
        pipeline.dragging = 1;
    }
    void frame() { recomputeMarkedAndRedraw(pipeline.backCanvas.get(), 0); }

    void expectLikeFullRedraw(FullRedrawReference& reference, const char* where) {
        const FrameComparison c = reference.compare(pipeline);
        EXPECT_EQ(c.unexplained, 0) << where << ": " << c.differing << " differing, first " << c.first;
    }
};

TEST_F(DragCacheTest, EveryFrameOfADragIsTheFullRedrawOfItsState) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // The assignment destroys the previous document, so currentDocument is pointed at the new
        // one before build creates elements.
        doc = std::make_unique<Documento_zema>();
        doc->pixelsPerUnit = 40;
        doc->backgroundColour = static_cast<std::int32_t>(ColourWhite);
        doc->selectionColour = static_cast<std::int32_t>(Green);
        doc->hiddenColour = static_cast<std::int32_t>(Blue);
        currentDocument = doc.get();
        setView(0.0, 0.0, Width, Height);
        const std::vector<elem*> points = build(seed);
        FullRedrawReference reference(pipeline);
        recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
        // Called for its effect only: the reference draws the starting state and so gathers the
        // same first traces.
        reference.compare(pipeline);
        int differing = 0;
        // Point 1 moves the locus, a trace and a value text; points 0 and 5 are corners of the
        // filled polygon.
        for (std::size_t which : {1u, 0u, 5u}) {
            elem* moved = points[which];
            beginDrag(moved);
            for (int step = 0; step < 25; ++step) {
                // The x moves run from -8 to 10 with period 7 and the y moves from -7 to 9 with
                // period 5. The pair would repeat only after 35 steps, so the 25 steps are all
                // different.
                moved->x += (step % 7) * 3.0 - 8.0;
                moved->y += (step % 5) * 4.0 - 7.0;
                frame();
                // Without a live cache the frame could be a plain full redraw, and the comparison
                // would prove nothing about the cache.
                ASSERT_TRUE(pipeline.dragCache && pipeline.dragCache->alive());
                const FrameComparison c = reference.compare(pipeline);
                differing += c.differing;
                ASSERT_EQ(c.unexplained, 0) << "point " << which << " step " << step << ": " << c.differing
                                            << " differing, first " << c.first;
            }
            pipeline.dragging = 0;
            recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
            // A full redraw ends the cache's life but leaves the object in place, so it can still
            // be asked.
            EXPECT_FALSE(pipeline.dragCache->alive());
        }
        // Everything selected and dragged: each frame is a whole redraw, all of it shown.
        pipeline.dropDragCache();
        clearDependencyMarks();
        for (elem* e = doc->firstElement; e; e = e->nextElement) setMarkWithParts(e, 1);
        pipeline.dragging = 1;
        for (int step = 0; step < 6; ++step) {
            for (elem* p : points) p->x += step % 2 == 0 ? 5.0 : -3.0;
            frame();
            ASSERT_TRUE(pipeline.dragCache && pipeline.dragCache->alive());
            const FrameComparison c = reference.compare(pipeline);
            // With everything marked there is no still element to share a pixel with, so no
            // difference at all is allowed, explained or not.
            ASSERT_EQ(c.differing, 0) << "all, step " << step << ", first " << c.first;
            QRegion shown;
            for (const QRect& r : pipeline.takeChangedRects()) shown += r;
            EXPECT_TRUE(shown.contains(pipeline.backBuffer.image().rect())) << "all, step " << step;
        }
        pipeline.dragging = 0;
        recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
        // Capacity is checked and not size, since a vector that has been cleared keeps its memory.
        EXPECT_GT(pipeline.drawingList.calls.capacity(), 0u);
        (void)differing;
    }
}

TEST_F(DragCacheTest, TheCacheGoesWhenAnythingButTheDragChangesWhatIsShown) {
    const std::vector<elem*> points = build(7);
    FullRedrawReference reference(pipeline);
    recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
    elem* moved = points[1];
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    Documento_zema other;
    // The cases run in this order on one pipeline and their changes add up: the buffers case still
    // has the view moved to (-15, -10). The document case comes last because it replaces
    // currentDocument and the dragged element.
    const Case cases[] = {
        {"an edit redraws", [&] {
             points[10]->colour = 0x0000FF;  // a still element
             recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
         }},
        {"a step of the history", [&] {
             points[12]->x += 20.0;  // an undo puts an older list back
             recomputationPass();
             // Nothing is redrawn here, nor in the cases below; the next frame has to notice the
             // change by itself.
             ++doc->history->count;
             ++doc->history->current;
         }},
        {"the view", [&] {
             setView(-15.0, -10.0, Width, Height);
             recomputationPass();
         }},
        {"the buffers", [&] {
             pipeline.createBuffers(Width - 40, Height - 30);
             viewWindow = ViewWindowState{Width - 40, Height - 30, 0, 0};
         }},
        {"the document", [&] {
             other.pixelsPerUnit = doc->pixelsPerUnit;
             other.backgroundColour = 0xE0E0E0;
             currentDocument = &other;
             setView(0.0, 0.0, Width, Height);
             elem* a = point(30.0, 40.0);
             make(KindRectaPor2Puntos, a, point(90.0, 120.0));
             recomputationPass();
             moved = a;
             // The marks are set by hand because beginDrag would drop the cache, and this case
             // checks that it goes without that.
             clearDependencyMarks();
             setMarkWithParts(a, 1);
             markDependents(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (currentDocument != &other) beginDrag(moved);
        for (int step = 0; step < 3; ++step) {
            moved->x += 5.0;
            frame();
            expectLikeFullRedraw(reference, "before");  // every frame, so that both gather the traces
        }
        c.change();
        for (int step = 0; step < 3; ++step) {
            moved->y += 4.0;
            frame();
            expectLikeFullRedraw(reference, "after");
        }
    }
    // The other document is local to this test, so the global must stop pointing at it before it
    // is destroyed.
    currentDocument = doc.get();
}

TEST_F(DragCacheTest, OnlyTheChangedRowsAreShownAfterTheFirstFrame) {
    const std::vector<elem*> points = build(11);
    recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
    // The buffers are one pixel larger than the view both ways, so a full redraw shows 321 by 241
    // pixels.
    EXPECT_EQ(pipeline.takeChangedRects(), std::vector<QRect>{QRect(0, 0, Width + 1, Height + 1)});
    elem* lone = point(100.0, 100.0);  // nothing hangs on it
    doc->tracedElements.clear();  // no trace layer to merge over the whole view
    recomputationPass();
    recomputeAndRedraw(pipeline.backCanvas.get(), nullptr, 0);
    doc->traceLayerUsed = 0;
    beginDrag(lone);
    frame();
    pipeline.takeChangedRects();  // the first frame shows everything
    lone->x += 6.0;
    frame();
    const std::vector<QRect> shown = pipeline.takeChangedRects();
    ASSERT_FALSE(shown.empty());
    QRegion all;
    int area = 0;
    for (const QRect& r : shown) {
        all += r;
        // Overlapping rectangles count twice, so the sum is never below the area really shown. The
        // limit below is 320 * 240 / 8 = 9600 pixels.
        area += r.width() * r.height();
    }
    const PixelPoint p = pixelOf(lone->x, lone->y);
    EXPECT_TRUE(all.contains(QPoint(p.x, p.y)));
    // One world unit is one pixel in this view: the point went from x = 100 to 106, and both
    // places must be shown or the old one would stay on screen.
    EXPECT_TRUE(all.contains(QPoint(p.x - 6, p.y)));  // where it was
    EXPECT_LT(area, Width * Height / 8);  // the point and the two value texts, redrawn in every frame
    (void)points;
}

}  // namespace
