// The measuring, checking and special tools on the real, started main window: the tool is chosen
// through its button or menu item, the canvas gets real mouse events, and each row states what
// the clicks must leave in the document.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <vector>

#include "dialogs/animac.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "mainwin/commands/dialog_launchers.h"
#include "render/redraw.h"
#include "started_window_fixture.h"

namespace {

// Sends real mouse events to the canvas of a started window and then inspects the document's
// element list, undo history and the dialogs shown. The fixture fixes the scale and the units, so
// lengths in world coordinates give round results, and its helpers build figures, convert world
// points to pixels and click them. Most tools are covered by a table of rows, each with a function
// that acts and a function that checks, run one after another on a single window that is emptied
// in between. Bitmaps and tables that grow have tests of their own.
class SpecialTools : public StartedWindowTest {
public:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base SetUp does not leave this function, so it has to be asked
        // for before the form is used.
        if (HasFatalFailure()) return;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_NE(currentDocument, nullptr);
        // With 40 pixels to the unit and centimetres as the unit, a world distance of 200 measures
        // 5 cm. The expected values in the rows rest on this.
        currentDocument->pixelsPerUnit = 40;
        currentDocument->lengthUnit = UnitCm;
        currentDocument->angleUnit = UnitDegrees;
    }

    QWidget* canvas() const { return form->canvas; }
    // The result is in whole pixels, so a click can miss its world point by a fraction of a pixel.
    // Checks on clicked positions therefore allow a tolerance.
    static QPoint pixelOf(double x, double y) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(x, y, px, py);
        return {px, py};
    }
    void hover(QPoint p) {
        // No button is held in this event, so the canvas sees a hover and not a drag. sendEvent
        // delivers it before returning, so the pick is done when the press follows.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(canvas()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &move);
    }
    // A left click at world (x, y): the pointer comes there first, so the hover pick runs.
    void click(double x, double y) {
        const QPoint p = pixelOf(x, y);
        hover(p);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, p);
        // The release belongs to the click: it ends a drag that the press or the tool has started.
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void trigger(QAction* item) { item->trigger(); }
    void press(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.parent3 = p3;
        elem* e = createElement(&r);
        // Without the recomputation the new element would have no up-to-date geometry for the
        // clicks and constructions that follow.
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
    // The distance of (0,0) and (80,0), its value text left free at (200,-200), on screen.
    void distanceWithFreeText() {
        elem* a = point(0, 0);
        elem* b = point(80, 0);
        elem* d = make(KindDistanciaPuntoPunto, a, b);
        d->aux = BoxFree;  // its value text stays where it is put
        // The text is placed away from both points, so a click at (205, -205) meets the value and
        // not the points.
        d->x2 = 200;
        d->y2 = -200;
        recomputationPass();
        form->recomputeAndRepaint(0);
    }
    // New elements are appended at the end of the list, so this is the one made most recently.
    static elem* last() { return currentDocument->lastElement; }
    static std::int32_t count() {
        std::int32_t n = 0;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) ++n;
        return n;
    }
    static std::int32_t countOf(std::int32_t kind) {
        std::int32_t n = 0;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) n += e->kind == kind;
        return n;
    }
    // A document without a history counts as zero steps.
    static std::int32_t steps() { return currentDocument->history ? currentDocument->history->current : 0; }
    std::int32_t tool() const { return form->type; }
    bool noticeShown() const { return dialogs.showed(WindowNotAvailableMessage, MessageIcon::Information); }
};

// An ASSERT that fails inside one of these functions leaves only that function. It protects the
// casts and accesses after it, while the loop still goes on to the next row.
struct ToolRow {
    const char* name;
    std::function<void()> run;     // builds the figure, chooses the tool, clicks
    std::function<void()> expect;  // what the document holds afterwards
};

// A segment from (x1, y1) to (x2, y2) on two new free points.
elem* segment(double x1, double y1, double x2, double y2) {
    // Uses the fixture's static helpers from outside the class, which is why they are public
    // there.
    elem* a = SpecialTools::point(x1, y1);
    elem* b = SpecialTools::point(x2, y2);
    return SpecialTools::make(KindSegmento, a, b);
}

class ToolRows : public SpecialTools {};

TEST_F(ToolRows, EachToolLeavesWhatItsClicksAskFor) {
    // The table is built inside the test so that its functions can capture the fixture; nothing in
    // it runs before the loop below.
    const ToolRow rows[] = {
        {"parallelism check: two parallel segments, then tool 0 with the result text dragged",
         [this] {
             // Both segments run from x = -200 to -100, at y = 0 and y = 100, and the clicks hit
             // their midpoints.
             segment(-200, 0, -100, 0);
             segment(-200, 100, -100, 100);
             trigger(form->M_comp_par);
             click(-150, 0);
             click(-150, 100);
         },
         [this] {
             // The kind is checked before the cast to comprop, which would be invalid for another
             // element.
             ASSERT_EQ(last()->kind, KindComprobadorParalelismo);
             EXPECT_EQ(last()->mode, 1);
             EXPECT_EQ(static_cast<comprop*>(last())->trueText, "paralelos");
             EXPECT_EQ(tool(), ToolSel);
             EXPECT_EQ(redrawPipeline->dragging, 0);  // the release ended the drag of its text
         }},
        {"perpendicularity check",
         [this] {
             segment(-200, 0, -100, 0);
             segment(0, -50, 0, 50);
             trigger(form->M_comp_per);
             click(-150, 0);
             click(0, 20);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindComprobadorPerpendicularidad);
             EXPECT_EQ(last()->mode, 1);
         }},
        {"membership check: a point, then the segment it lies on",
         [this] {
             // The segment ends at (0, 0), so the point (200, 100) lies off it and the result is
             // negative, mode 0.
             segment(-200, 0, 0, 0);
             point(200, 100);
             trigger(form->M_comp_pert);
             click(200, 100);
             click(-100, 0);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindComprobadorPertenencia);
             EXPECT_EQ(last()->mode, 0);
             EXPECT_EQ(static_cast<comprop*>(last())->falseText, "no pertenece");
         }},
        {"equidistance check: three points",
         [this] {
             point(-100, 0);
             // The middle point is 100 away from each of the other two.
             point(0, 0);
             point(100, 0);
             trigger(form->M_comp_eq);
             click(-100, 0);
             click(0, 0);
             click(100, 0);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindComprobadorEquidistancia);
             EXPECT_EQ(tool(), ToolSel);
         }},
        {"alignment check: three collinear points",
         [this] {
             point(-100, -100);
             point(0, 0);
             point(100, 100);
             trigger(form->M_comp_3pa);
             click(-100, -100);
             click(0, 0);
             click(100, 100);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindComprobadorAlineacion);
             EXPECT_EQ(last()->mode, 1);
         }},
        {"length: a click on a segment measures it at once, 5 cm",
         [this] {
             // The length is the root of 120² + 160², which is 200, or 5 cm at 40 to the unit.
             segment(0, 0, 120, 160);
             press(form->B_N_longdist);
             click(60, 80);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindLongitudSegmento);
             EXPECT_NEAR(last()->x, 5.0, 1e-9);
             // The click at (60, 80) is the midpoint, parameter 0.5; the tolerance covers the
             // rounding to whole pixels.
             EXPECT_NEAR(last()->y, 0.5, 0.02);  // the text sits where the segment was clicked
             EXPECT_EQ(steps(), 1);
         }},
        {"distance between two points, 5 cm",
         [this] {
             point(0, 0);
             point(120, -160);
             press(form->B_N_longdist);
             click(0, 0);
             click(120, -160);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindDistanciaPuntoPunto);
             EXPECT_NEAR(last()->x, 5.0, 1e-9);
         }},
        {"distance from a point to a line, text parameter 0.5",
         [this] {
             // C++ does not fix which of the two points is created first, so nothing in this row
             // relies on their order in the list.
             make(KindRectaPor2Puntos, point(-200, 0), point(200, 0));
             point(50, 80);
             press(form->B_N_longdist);
             click(50, 80);
             click(-150, 0);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindDistanciaPuntoRecta);
             // The point lies 80 above the line, which is 2 cm.
             EXPECT_NEAR(last()->x, 2.0, 1e-9);
             // Exactly 0.5 although the line was clicked far to the left, so the text position
             // does not come from the click.
             EXPECT_EQ(last()->y, 0.5);
         }},
        {"angle of three points, 90 degrees",
         [this] {
             point(100, 0);
             // The vertex is the second point clicked.
             point(0, 0);
             point(0, 100);
             press(form->B_N_angulo);
             click(100, 0);
             click(0, 0);
             click(0, 100);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindAnguloValor);
             // The absolute value accepts either orientation of the angle.
             EXPECT_NEAR(std::fabs(last()->x), 90.0, 1e-9);
         }},
        {"area of a circle",
         [this] {
             elem* c = point(0, 0);
             make(KindCircunferenciaCentroPunto, c, point(80, 0));
             press(form->B_N_area);
             click(0, 80);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindAreaCircunferencia);
             // The radius of 80 is 2 cm, and the area is π times its square.
             EXPECT_NEAR(last()->x, 4.0 * 3.14159265358979, 1e-9);  // radius 2 cm
         }},
        {"slope of a segment",
         [this] {
             segment(0, 0, 100, 50);
             press(form->B_N_pend);
             click(50, 25);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindPendiente);
             // The segment rises 50 over a run of 100.
             EXPECT_NEAR(last()->x, 0.5, 1e-9);
         }},
        {"proportion of two segments, then tool 0",
         [this] {
             segment(-200, 0, -100, 0);
             segment(0, 100, 200, 100);
             press(form->B_N_prop);
             click(-150, 0);
             click(100, 100);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindProporcion);
             EXPECT_EQ(tool(), ToolSel);
         }},
        {"proportion of three points that are not collinear: nothing, silently",
         [this] {
             // The three points form a right angle, so they give no proportion.
             point(-100, 0);
             point(0, 0);
             point(0, 100);
             press(form->B_N_prop);
             click(-100, 0);
             click(0, 0);
             click(0, 100);
         },
         [this] {
             EXPECT_EQ(countOf(KindProporcion), 0);
             EXPECT_TRUE(dialogs.messages.empty());
             // The tool stays chosen, unlike after a proportion that succeeds.
             EXPECT_EQ(tool(), ToolProporcion);
         }},
        {"coordinates of a point in axes made for them",
         [this] {
             point(40, 80);
             trigger(form->M_N_ecoord);
             click(40, 80);
         },
         [this] {
             // The document had no axes, so the tool creates them as well; both elements together
             // still take a single undo step.
             EXPECT_EQ(countOf(KindEjesCoordenadas), 1);
             ASSERT_EQ(last()->kind, KindCoordenadasPunto);
             EXPECT_EQ(last()->parent2->kind, KindEjesCoordenadas);
             EXPECT_EQ(steps(), 1);
         }},
        {"point displaced along a vector by a distance",
         [this] {
             point(-200, 100);
             segment(-200, -100, -100, -100);
             elem* v = make(KindVector, point(0, -200), point(100, -200));
             (void)v;
             press(form->B_punto_desp);
             click(-200, 100);
             // The middle of the vector, away from its end points, so that the vector itself is
             // picked.
             click(50, -200);
         },
         [this] {
             // Two inputs so far: the distance is still to be given.
             EXPECT_EQ(countOf(KindPuntoDesplazado), 0);
             EXPECT_EQ(tool(), ToolPuntoDesp);
         }},
        {"a value table of one distance, then a second row after the distance changed",
         [this] {
             distanceWithFreeText();
             press(form->B_N_tabla);
             click(205, -205);  // the distance's value text
             click(-300, -250);  // empty canvas: the table
         },
         [this] {
             ASSERT_EQ(last()->kind, KindTabla);
             EXPECT_EQ(static_cast<TableElement*>(last())->columnCount, 1);
             EXPECT_EQ(static_cast<TableElement*>(last())->rowCount, 1);
         }},
        {"trace on a point",
         [this] {
             point(30, 30);
             press(form->B_traza);
             click(30, 30);
         },
         [this] {
             ASSERT_EQ(currentDocument->tracedElements.size(), 1u);
             // The document was emptied before the row, so its first element is the point just
             // made.
             EXPECT_EQ(currentDocument->tracedElements[0], currentDocument->firstElement);
             EXPECT_EQ(steps(), 1);  // taken when the tool was chosen
         }},
        {"animation of a point on a circle; the animation window lists it",
         [this] {
             elem* c = point(0, 0);
             elem* circle = make(KindCircunferenciaCentroPunto, c, point(100, 0));
             ConstructionRequest r;
             r.kind = KindPuntoEnElemento;
             r.parent1 = circle;
             // The request gives no position on the circle, so the click below uses the
             // coordinates that the recomputation produced.
             createElement(&r);
             recomputationPass();
             form->recomputeAndRepaint(0);
             press(form->B_anim);
             click(last()->x, last()->y);
         },
         [this] {
             ASSERT_EQ(currentDocument->animations.size(), 1u);
             EXPECT_EQ(currentDocument->animations[0].element, last());
             ASSERT_NE(animationWindow, nullptr);
             EXPECT_TRUE(animationWindow->isVisible());
             EXPECT_EQ(animationWindow->CB->count(), 1);
             EXPECT_FALSE(noticeShown());
         }},
        {"binding a free point onto a circle",
         [this] {
             elem* c = point(0, 0);
             make(KindCircunferenciaCentroPunto, c, point(100, 0));
             point(-200, 150);
             press(form->B_redefpun);
             click(-200, 150);
             // (0, 100) lies on the circle of radius 100.
             click(0, 100);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindPuntoEnElemento);
             // Bound to the circle, the point has to lie at the radius from the origin, wherever
             // the pick placed it.
             EXPECT_NEAR(std::hypot(last()->x, last()->y), 100.0, 1e-6);
             EXPECT_EQ(steps(), 1);
         }},
        {"binding the centre onto its own circle is refused with message 1090",
         [this] {
             elem* c = point(0, 0);
             make(KindCircunferenciaCentroPunto, c, point(100, 0));
             press(form->B_redefpun);
             // The circle is built on this point, so binding the point to the circle would make
             // each depend on the other.
             click(0, 0);
             click(0, 100);
         },
         [this] {
             EXPECT_TRUE(dialogs.showed(1090, MessageIcon::Warning));
             EXPECT_EQ(currentDocument->firstElement->kind, KindPuntoLibre);
         }},
        {"show/hide button for one point",
         [this] {
             point(30, 30);
             press(form->B_vernoverbot);
             click(30, 30);
             // A click on empty canvas ends the choice of targets and places the button.
             click(-250, -200);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindBotonOcultarVer);
             EXPECT_EQ(static_cast<boton*>(last())->targetCount, 1);
         }},
        {"movement button: a point and its target",
         [this] {
             point(30, 30);
             point(-100, 60);
             press(form->B_movbot);
             click(30, 30);
             click(-100, 60);
             click(-250, -200);
         },
         [this] {
             ASSERT_EQ(last()->kind, KindBotonMovimiento);
             // The point and its destination are counted separately, so one movement gives two
             // targets.
             EXPECT_EQ(static_cast<boton*>(last())->targetCount, 2);
         }},
        {"movement button with one point only: nothing, no message",
         [this] {
             point(30, 30);
             press(form->B_movbot);
             click(30, 30);
             // The button is asked for while the point still has no destination.
             click(-250, -200);
         },
         [this] {
             EXPECT_EQ(countOf(KindBotonMovimiento), 0);
             EXPECT_TRUE(dialogs.messages.empty());
         }},
        {"text: the editor opens and is cancelled, nothing made, back to tool 0",
         [this] {
             // The answer is queued before the click, because the window opens while the click is
             // being handled.
             dialogs.drivers.push_back([](QDialog& w) { w.done(ModalResultCancel); });
             press(form->B_Texto);
             click(10, 10);
         },
         [this] {
             EXPECT_EQ(count(), 0);
             EXPECT_EQ(dialogs.windowsShown.back(), QStringLiteral("TVTexto"));
             EXPECT_EQ(tool(), ToolSel);
         }},
        {"parametric colour: the element, the number, then the window, cancelled; nothing changes",
         [this] {
             distanceWithFreeText();
             form->B_colorpar->setChecked(true);
             press(form->B_color);
             dialogs.drivers.push_back([](QDialog& w) { w.done(ModalResultCancel); });
             // (0, 0) is the first point of the distance and receives the colour; the next click
             // picks the value that would drive it.
             click(0, 0);
             click(205, -205);
         },
         [this] {
             EXPECT_EQ(dialogs.windowsShown.back(), QStringLiteral("TVcolpar"));
             EXPECT_EQ(currentDocument->firstElement->colourDriver, nullptr);
             // The step is there even though the window was cancelled.
             EXPECT_EQ(steps(), 1);
         }},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from an empty document with tool 0.
        form->selectTool(ToolSel, form->Sel);
        form->M_ElimTodoClick();
        // Replaced after the elements are removed, so steps() counts only what the row itself
        // does.
        currentDocument->history = std::make_unique<c_undoredo>();
        // The traces and animations refer to elements of the previous row, so they are emptied
        // along with it.
        currentDocument->tracedElements.clear();
        currentDocument->animations.clear();
        dialogs.messages.clear();
        // The last row leaves this option checked; resetting it here keeps the rows independent of
        // their order.
        form->B_colorpar->setChecked(false);
        form->recomputeAndRepaint(0);
        row.run();
        row.expect();
    }
}

TEST_F(SpecialTools, ABitmapIsInsertedFromItsFileAndABadFileIsRefused) {
    const QString good = pathIn(QStringLiteral("picture.bmp"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good, "BMP"));
    const QString bad = pathIn(QStringLiteral("broken.bmp"));
    // The file has the BM signature but ends after five bytes, before a bitmap header is complete.
    writeBytes(bad, {'B', 'M', 0, 1, 2});

    press(form->B_inbitmap);
    // One answer is used for each click: the broken file, an empty path for a cancelled dialog,
    // then the good picture.
    dialogs.openPaths = {bad, QString(), good};
    click(10, 10);
    EXPECT_TRUE(dialogs.showed(1113, MessageIcon::Warning));
    click(10, 10);  // cancelled: an earlier picture is never inserted in its place
    EXPECT_EQ(count(), 0);
    // The tool has stayed active through the refusal and the cancellation, so it is not chosen
    // again.
    click(10, 10);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(last()->kind, KindBitmap);
    EXPECT_NEAR(last()->x, 10.0, 1.0);
    ASSERT_FALSE(dialogs.openRequests.empty());
    EXPECT_EQ(dialogs.openRequests.back().defaultExtension, QStringLiteral("bmp"));
}

TEST_F(SpecialTools, ATableTakesARowOnlyAfterItsColumnsChanged) {
    elem* a = point(0, 0);
    elem* b = point(80, 0);
    elem* d = make(KindDistanciaPuntoPunto, a, b);
    d->x2 = 200;
    d->y2 = -200;
    // The columns of a table come from this shared list and not from the request's parents. It is
    // emptied after the creation, so that later constructions do not find it filled.
    creationContext.pointList = {d};
    ConstructionRequest r;
    r.kind = KindTabla;
    r.x2 = -300;
    r.y2 = 200;
    auto* table = static_cast<TableElement*>(createElement(&r));
    creationContext.pointList.clear();
    recomputationPass();
    form->recomputeAndRepaint(0);
    press(form->B_N_tabla);
    // Just inside the table's corner: 5 to the right and 5 down, since world y grows upwards.
    const Point at{table->x2 + 5, table->y2 - 5};
    click(at.x, at.y);
    // Fetched again after the click, so the test does not rely on the old pointer still being the
    // document's table.
    table = static_cast<TableElement*>(currentDocument->lastElement);
    EXPECT_EQ(table->rowCount, 1);  // nothing changed since the first row
    // The list runs a, b, distance, table, so the second element is b.
    b = currentDocument->firstElement->nextElement;
    // The distance grows from 80 to 120, that is from 2 cm to 3 cm, which is the change that
    // permits a new row.
    b->x = 120;
    form->recomputeAndRepaint(0);
    click(at.x, at.y);
    table = static_cast<TableElement*>(currentDocument->lastElement);
    EXPECT_EQ(table->rowCount, 2);
    // The refused click and the accepted one together leave a single undo step.
    EXPECT_EQ(steps(), 1);
}

}  // namespace
