// "Ver lo oculto" on the real started window: a hidden element appears in the back buffer at once,
// in the hidden colour, and goes again with the second click.
#include <QAction>
#include <QTest>
#include <QToolButton>

#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"
#include "render/redraw.h"
#include "started_window_fixture.h"

namespace {

class ShowHidden : public StartedWindowTest {};

TEST_F(ShowHidden, AHiddenPointAppearsAndGoesAtOnce) {
    ASSERT_NE(currentDocument, nullptr);
    ConstructionRequest r;
    r.kind = KindPuntoLibre;
    r.x = currentDocument->viewLeft + 200;
    r.y = currentDocument->viewTop - 150;
    elem* p = createElement(&r);
    p->visible = 0;
    form->recomputeAndRepaint(0);
    int px = 0;
    int py = 0;
    mapWorldToScreen(p->x, p->y, px, py);
    auto pixel = [&] { return redrawPipeline->backBuffer.image().pixel(px, py); };
    const QRgb background = pixel();

    QTest::mouseClick(form->B_todoelem, Qt::LeftButton);
    ASSERT_EQ(programOptions.showHidden, 1);
    EXPECT_NE(pixel(), background);

    form->TodosElem1->trigger();
    ASSERT_EQ(programOptions.showHidden, 0);
    EXPECT_EQ(pixel(), background);
}

}  // namespace
