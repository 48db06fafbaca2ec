// Dragging on the real, started main window with real mouse events: each frame of the drag (drawn
// from the drag's cache) is a full redraw of its state, what reaches the window is the back
// buffer, and an undo, a new drag or a new size lets the cache go.
#include <QMouseEvent>
#include <QToolButton>
#include <QScreen>
#include <QWindow>

#include <string>

#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"
#include "render/drag_cache.h"
#include "render/redraw.h"
#include "started_window_fixture.h"
#include "tests/render/drag_frames.h"

namespace {

class DragFrames : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* canvas() const { return form->canvas; }
    static QPoint pixelOf(double x, double y) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(x, y, px, py);
        return {px, py};
    }
    void move(QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(canvas()->mapToGlobal(p)), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &event);
    }
    static elem* make(std::int32_t kind, elem* a = nullptr, elem* b = nullptr, double x = 0, double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = a;
        r.parent2 = b;
        r.x = x;
        r.y = y;
        return createElement(&r);
    }
    // Two lines, a filled circle, a segment and a midpoint on four free points; the first is returned.
    static elem* buildFigure() {
        elem* a = make(KindPuntoLibre, nullptr, nullptr, 0, 0);
        elem* b = make(KindPuntoLibre, nullptr, nullptr, 120, 40);
        elem* c = make(KindPuntoLibre, nullptr, nullptr, -60, 80);
        elem* d = make(KindPuntoLibre, nullptr, nullptr, 50, -90);
        make(KindRectaPor2Puntos, a, b);
        make(KindRectaPor2Puntos, c, d);
        make(KindCircunferenciaCentroPunto, a, c)->mode = 0xC0FFC0;
        make(KindSegmento, b, d);
        make(KindPuntoMedio, a, d);
        recomputationPass();
        return a;
    }
    static void redrawAll() {
        recomputeAndRedraw(redrawPipeline->backCanvas.get(), nullptr, 0);
    }
    // The canvas as the window shows it, against the back buffer.
    std::string shownDifference() {
        QCoreApplication::processEvents();
        const QImage shown = form->windowHandle()->screen()->grabWindow(form->winId()).toImage();
        const QPoint at = canvas()->mapTo(form.get(), QPoint(0, 0));
        const QImage& picture = redrawPipeline->backBuffer.image();
        // The panels and scroll bars lying over the canvas are left out.
        QRegion visible = QRegion(canvas()->rect()) & QRect(0, 0, picture.width(), picture.height());
        for (QObject* o : canvas()->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (sibling && sibling != canvas() && sibling->isVisible())
                visible -= QRect(canvas()->mapFrom(canvas()->parentWidget(), sibling->pos()), sibling->size());
        }
        if (visible.isEmpty()) return "nothing of the canvas is visible";
        for (const QRect& r : visible)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if ((shown.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF))
                        return std::to_string(x) + "," + std::to_string(y);
        return "";
    }
    void dragChecked(QPoint from, QPoint to, FullRedrawReference& reference, int steps, bool release = true) {
        move(from, Qt::NoButton);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * i / steps, Qt::LeftButton);
            ASSERT_TRUE(redrawPipeline->dragCache && redrawPipeline->dragCache->alive()) << i;
            const FrameComparison c = reference.compare(*redrawPipeline);
            ASSERT_EQ(c.unexplained, 0) << "step " << i << ": " << c.differing << " differing, first " << c.first;
            ASSERT_EQ(shownDifference(), "") << "step " << i;
        }
        if (release) QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

TEST_F(DragFrames, EachFrameIsAFullRedrawAndReachesTheWindow) {
    ASSERT_NE(currentDocument, nullptr);
    elem* a = buildFigure();
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    redrawAll();
    FullRedrawReference reference(*redrawPipeline);
    const QPoint from = pixelOf(a->x, a->y);
    dragChecked(from, from + QPoint(90, -60), reference, 8);
    EXPECT_EQ(redrawPipeline->dragging, 0);

    // The undo puts the point back: no frame of the old drag may show.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_FALSE(redrawPipeline->dragCache->alive());
    const FrameComparison undone = reference.compare(*redrawPipeline);
    EXPECT_EQ(undone.differing, 0) << undone.first;
    EXPECT_EQ(shownDifference(), "");

    // Another drag of another point: its own still part.
    a = currentDocument->firstElement;
    elem* b = a->nextElement;
    const QPoint second = pixelOf(b->x, b->y);
    dragChecked(second, second + QPoint(-70, 50), reference, 6, false);

    // A new size in the middle of the drag: new buffers, and the cache with them.
    form->resize(form->width() - 120, form->height() - 80);
    QCoreApplication::processEvents();
    for (int i = 1; i <= 3; ++i) {
        move(second + QPoint(-70 + 10 * i, 50), Qt::LeftButton);
        const FrameComparison c = reference.compare(*redrawPipeline);
        EXPECT_EQ(c.unexplained, 0) << "after the resize, step " << i << ": " << c.first;
        EXPECT_EQ(shownDifference(), "") << "after the resize, step " << i;
    }
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, second + QPoint(-40, 50));
}

}  // namespace
