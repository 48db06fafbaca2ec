// Printing, export and pictures over the real, started main window: the page placement and the
// screen region as tables, the BMP export read back against the back buffer, the clipboard copy
// and paste, and the printing panel printing a known construction into a PDF file.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include <cmath>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/imprPan.h"
#include "document/qt/printing.h"
#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

TEST(BitmapPagePlacement, MarginsOfATenthAndTheHeightInProportionOrScaledToFit) {
    struct Case {
        QSize bitmap;
        QSize page;
        QRect placed;  // left, top, right, bottom as points
    };
    // The margin is a tenth of the page's width on all sides. In the first row 4000 gives 400, the
    // picture is 3200 wide, its height is 3200 * 768 / 1024 = 2400, and the bottom lands at 400 +
    // 2400 = 2800. In the too tall row, 800 across would need a height of 8000, so the height is
    // held to 1400 - 200 = 1200. The width becomes 120 and starts at (1000 - 120) / 2 = 440. A
    // bitmap without width gives the null rectangle, as no proportion can be formed from it.
    const Case cases[] = {
        {{1024, 768}, {4000, 6000}, QRect(QPoint(400, 400), QPoint(3600, 2800))},
        {{1000, 1000}, {3000, 5000}, QRect(QPoint(300, 300), QPoint(2700, 2700))},
        {{333, 100}, {1001, 1500}, QRect(QPoint(100, 100), QPoint(900, 340))},  // 100 + 800 * 100 / 333, truncated
        // Too tall: between margins of 100 at the top and the bottom, centred across.
        {{100, 1000}, {1000, 1400}, QRect(QPoint(440, 100), QPoint(560, 1300))},
        {{0, 10}, {1000, 1400}, QRect()},
    };
    // Corners are compared as points, because QRect counts its right and bottom pixels as inside
    // and its width() is one more than their difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap.width());
        EXPECT_EQ(bitmapPagePlacement(c.bitmap, c.page), c.placed);
    }
}

// Helpers build small drawings in the current document and set the canvas's rubber band directly,
// so the picture commands can be tested without mouse input.
class PicturesTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base class leaves only the base SetUp, so without this check the
        // code below would run on a window that may not have started.
        if (HasFatalFailure()) return;
        // The clipboard outlives a single test. Clearing it keeps a picture copied by one test out
        // of the paste tests, and the empty clipboard test depends on it.
        QGuiApplication::clipboard()->clear();
    }
    static elem* point(double x, double y) {
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        // The pass runs before the element is handed out, so a segment built on the point next
        // starts from recomputed coordinates.
        recomputationPass();
        return e;
    }
    static elem* segment(elem* a, elem* b) {
        ConstructionRequest r;
        r.kind = KindSegmento;
        r.parent1 = a;
        r.parent2 = b;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // A horizontal segment 100 below the view's top, from 100 to 300 right of its left edge.
    elem* knownSegment() {
        const double l = currentDocument->viewLeft;
        const double t = currentDocument->viewTop;
        // World y grows upwards, so subtracting from the view's top goes down the screen. Both
        // ends are tied to the current view, which keeps the segment visible wherever the document
        // starts.
        elem* s = segment(point(l + 100, t - 100), point(l + 300, t - 100));
        // The picture tests read the back buffer, which shows the new segment only after a
        // repaint.
        form->recomputeAndRepaint(0);
        return s;
    }
    // A kept rubber band of 101 x 51 world units whose anchor is at screen pixel (x, y).
    void keepRectangle(int x, int y) {
        // Writes the state a finished rubber band would leave in the canvas machine. The size
        // checks count on one world unit covering one screen pixel at the starting scale.
        CanvasStateMachine* m = form->canvasMachine();
        const Point anchor = mapScreenToWorld(x, y);
        m->rectangleDefined = 1;
        m->rubberBandAnchor = anchor;
        // The corner lies to the right and below, hence the minus in y. With the border pixel left
        // out, 101 x 51 becomes a picture of 100 x 50.
        m->rubberBandCorner = {anchor.x + 101, anchor.y - 51};
    }
    static std::int32_t count() { return elementListLength(currentDocument->firstElement); }
    static std::int32_t undoSteps() { return currentDocument->history->count; }
};

TEST_F(PicturesTest, TheRegionIsTheKeptRectangleOnePixelInOrTheWholeScreenClippedToTheBuffer) {
    const QSize buffer = redrawPipeline->backBuffer.image().size();
    const QSize screen = form->screenSize();
    CanvasStateMachine* m = form->canvasMachine();
    // Without a kept rectangle the region falls back to the whole screen, so the flag is cleared
    // explicitly before the first check.
    m->rectangleDefined = 0;
    EXPECT_EQ(form->copyScreenRegion().size(), screen);
    keepRectangle(10, 20);
    // The anchor (10, 20) moves one pixel in to (11, 21), and 101 x 51 shrinks to 100 x 50.
    EXPECT_EQ(pictureRegion(true, m->rubberBandAnchor, m->rubberBandCorner, screen, buffer), QRect(11, 21, 100, 50));
    // Scrolled partly off the buffer: what is left on it.
    keepRectangle(buffer.width() - 40, -30);
    // Before clipping, the region starts at (width - 39, -29) and measures 100 x 50. The buffer
    // ends 39 columns further right, and of the 50 rows the first 29 lie above it, which leaves 39
    // x 21 from row 0.
    EXPECT_EQ(pictureRegion(true, m->rubberBandAnchor, m->rubberBandCorner, screen, buffer),
              QRect(buffer.width() - 39, 0, 39, 21));
    // Here the rectangle lies wholly to the right of the buffer. Nothing is left after clipping,
    // and the copy is a null image rather than an empty picture.
    keepRectangle(buffer.width() + 50, 10);
    EXPECT_TRUE(form->copyScreenRegion().isNull());
}

TEST_F(PicturesTest, ExportWritesABmpWithTheRegionsSizeAndPixels) {
    elem* s = knownSegment();
    // Selected on purpose: the export has to drop the selection before it takes the pixels, which
    // the check after the trigger confirms.
    s->selected = 1;
    // The region covers columns 61 to 160 and rows 61 to 110. The segment starts 100 right of and
    // 100 below the view's corner, so part of it falls inside.
    keepRectangle(60, 60);
    const QString path = pathIn(QStringLiteral("picture.bmp"));
    dialogs.savePaths.push_back(path);
    form->M_export_dib->trigger();
    EXPECT_EQ(s->selected, 0);  // the picture shows the drawing, not the selection
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].defaultExtension, QStringLiteral("bmp"));
    const QImage written(path, "BMP");
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), QSize(100, 50));
    // Read after the export, so the reference is the repainted buffer without selection marks.
    const QImage& buffer = redrawPipeline->backBuffer.image();
    int differing = 0;
    bool drawn = false;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            // The offset 61 is the rectangle's corner 60 plus the pixel left out at its border.
            if (written.pixel(x, y) != buffer.pixel(61 + x, 61 + y)) ++differing;
            // Two blank pictures would also match pixel for pixel. A pixel unlike the corner one
            // proves that something was drawn in the region.
            if (written.pixel(x, y) != written.pixel(0, 0)) drawn = true;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(drawn);  // the segment crosses the region
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PicturesTest, AFailedBmpWriteShowsMessage1007AndACancelledDialogWritesNothing) {
    // The folder does not exist, so the file cannot be created even though the dialog returned a
    // path.
    dialogs.savePaths.push_back(pathIn(QStringLiteral("missing/folder/picture.bmp")));
    form->M_export_dib->trigger();
    EXPECT_TRUE(dialogs.showed(1007, MessageIcon::Error));
    // Cleared so that the last check sees only what the second export reports.
    dialogs.messages.clear();
    // A null path is how the scripted save dialog reports that the user cancelled.
    dialogs.savePaths.push_back(QString());
    form->M_export_dib->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PicturesTest, CopyPutsTheScreenOnTheClipboardAndPasteMakesABitmapElement) {
    elem* s = knownSegment();
    form->M_copia_port->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), form->screenSize());

    // With the segment selected the picture hangs on it, in one undo step.
    s->selected = 1;
    // Both counts are taken after the segment and its two points exist, so the differences below
    // belong to the paste alone.
    const std::int32_t before = count();
    const std::int32_t steps = undoSteps();
    form->M_pegar_port->trigger();
    ASSERT_EQ(count(), before + 1);
    const elem* pasted = currentDocument->lastElement;
    EXPECT_EQ(pasted->kind, KindBitmap);
    EXPECT_EQ(pasted->parent1, s);
    EXPECT_EQ(undoSteps(), steps + 1);
    // The element keeps the picture as an encoded BMP and not as pixels, so it has to be decoded
    // before its size can be compared.
    const auto& bytes = static_cast<const BitmapElement*>(pasted)->image;
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"));
    EXPECT_EQ(decoded.size(), copied.size());

    // With nothing selected: at the view's top-left corner.
    setAllSelected(0);
    // The clipboard still holds the same picture, and this second paste adds to the first, hence
    // before + 2.
    form->M_pegar_port->trigger();
    ASSERT_EQ(count(), before + 2);
    EXPECT_EQ(currentDocument->lastElement->parent1, nullptr);
    EXPECT_EQ(currentDocument->lastElement->x, currentDocument->viewLeft);
    EXPECT_EQ(currentDocument->lastElement->y, currentDocument->viewTop);
}

TEST_F(PicturesTest, PastingAnEmptyClipboardCreatesNothingAndTakesNoUndoStep) {
    elem* s = knownSegment();
    // The segment is selected so that a parent is available: the paste stops because there is no
    // picture, not because it has nothing to hang on.
    s->selected = 1;
    const std::int32_t before = count();
    const std::int32_t steps = undoSteps();
    form->M_pegar_port->trigger();
    EXPECT_EQ(count(), before);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(form->type, ToolSel);
}

TEST_F(PicturesTest, PrinterSetUpShowsThePageSetUpDialogOfTheProgramsPrinter) {
    // The driver acts while the modal dialog is open. Rejecting it lets the menu command return.
    dialogs.drivers.push_back([](QDialog& window) { window.reject(); });
    form->M_op_impresion->trigger();
    EXPECT_EQ(dialogs.windowsShown, QStringList{QStringLiteral("printerSetup")});
}

// ---- The printing panel -----------------------------------------------------------------------

class PrintPanelTest : public PicturesTest {
protected:
    void SetUp() override {
        PicturesTest::SetUp();
        if (HasFatalFailure()) return;
        // Skipping inside SetUp also skips the test body, so nothing is sent to a real printer.
        if (hasDefaultPrinter()) GTEST_SKIP() << "this machine has a printer: the PDF path is not taken";
        // The printer object is shared by the whole program, so its layout is set again for each
        // test. The expected area follows from it: 840 * 297 / 210 = 1188.
        programPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    }
    static int pdfPages(const QByteArray& pdf) {
        // The character after the word is part of each pattern, because a plain search for "/Type
        // /Page" would also count the "/Type /Pages" node of the page tree.
        return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                                pdf.count("/Type /Page>"));
    }
};

TEST_F(PrintPanelTest, PrintsTheAreaIntoAPdfFileWithTheDrawingWhereTheAreaPutsIt) {
    knownSegment();
    const SavedView before = saveView();
    const QString pdf = pathIn(QStringLiteral("print.pdf"));
    dialogs.savePaths.push_back(pdf);
    bool ran = false;
    double areaLeft = 0.0;
    double areaTop = 0.0;
    QImage page;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& panel = static_cast<TV_imp&>(window);
        EXPECT_EQ(panel.printAreaWidth, 840);
        EXPECT_EQ(panel.printAreaHeight, 1188);
        EXPECT_EQ(panel.TrackBar2->value(), 390);
        // This has to happen while the panel is open, since the area's position is in preview
        // pixels and the mapping between screen and world is given back when the panel closes.
        mapScreenToWorld(panel.printAreaPos.x(), panel.printAreaPos.y(), areaLeft, areaTop);
        panel.Ed_ncop->setText(QStringLiteral("3"));
        QTest::mouseClick(panel.bot_print, Qt::LeftButton);
        // Copied out so that the page can be examined after the panel has closed.
        page = panel.printedPage;
        EXPECT_EQ(panel.printedPageRect.topLeft(), QPoint(0, 0));
        ran = true;
    });
    form->Imprimir1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(dialogs.messages.empty());
    // Three copies, three pages.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(pdfPages(bytes), 3);
    // The page: the area's top-left at the sheet's corner, 840 world units across the sheet.
    ASSERT_FALSE(page.isNull());
    // Pixels of the page per world unit, since the area is 840 units wide and fills the sheet's
    // width.
    const double s = page.width() / 840.0;
    // Turns a world point into a page pixel, with y flipped because page rows count downwards. A
    // square of 5 x 5 pixels is searched, so rounding or a thin line cannot cause a miss; anything
    // other than pure white counts.
    const auto dark = [&](double wx, double wy) {
        const int px = static_cast<int>(std::lround((wx - areaLeft) * s));
        const int py = static_cast<int>(std::lround((areaTop - wy) * s));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (page.pixel(px + dx, py + dy) != qRgb(255, 255, 255)) return true;
        return false;
    };
    // The segment's midpoint must be drawn, and a spot 50 units below it must stay white. The
    // second check rules out a page that is simply filled.
    EXPECT_TRUE(dark(before.left + 200, before.top - 100));
    EXPECT_FALSE(dark(before.left + 200, before.top - 150));
    // The panel gave everything back and the document is not modified by it.
    const SavedView after = saveView();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.scale, before.scale);
    EXPECT_EQ(after.planeSize, before.planeSize);
}

TEST_F(PrintPanelTest, TheScaleSizesTheAreaWhichTheUserDragsInsideThePreview) {
    // The path is asked for before the panel opens, so one is needed even though this test prints
    // nothing.
    dialogs.savePaths.push_back(pathIn(QStringLiteral("unused.pdf")));
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& panel = static_cast<TV_imp&>(window);
        struct Case {
            int position;
            std::int32_t width;
            std::int32_t height;
        };
        const QPoint corner = panel.printAreaPos;
        // A higher position means a larger scale and so a smaller area, while the A4 proportion
        // stays: 463 * 297 / 210 is 654.8, rounded to 655. The last case returns to the starting
        // scale, so the drag below begins with the 840 x 1188 area.
        for (const Case& c : {Case{1000, 463, 655}, Case{0, 1750, 2475}, Case{390, 840, 1188}}) {
            SCOPED_TRACE(c.position);
            panel.TrackBar2->setValue(c.position);
            EXPECT_EQ(panel.printAreaWidth, c.width);
            EXPECT_EQ(panel.printAreaHeight, c.height);
            EXPECT_EQ(panel.printAreaPos, corner);  // a new scale keeps the corner
        }
        // Dragged past the preview's edge, the area stops at it.
        const QPoint from = panel.printAreaPos + QPoint(3, 3);
        QTest::mousePress(panel.overview, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(panel.overview, from + QPoint(-1000, 1000));
        QTest::mouseRelease(panel.overview, Qt::LeftButton, Qt::NoModifier, from + QPoint(-1000, 1000));
        // The pointer went far to the left and down. Each axis is limited separately: x stops at
        // 0, y where the area's bottom meets the preview's.
        EXPECT_EQ(panel.printAreaPos, QPoint(0, OverviewSize - panel.previewAreaSize().height()));
        panel.reject();
    });
    form->Imprimir1->trigger();
    EXPECT_TRUE(dialogs.drivers.empty());
}

TEST_F(PrintPanelTest, NoPrinterAndNoFileGivesTheMessageAndOpensNothing) {
    dialogs.savePaths.push_back(QString());
    form->Imprimir1->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("There is no default printer currently selected"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.windowsShown.isEmpty());
}

TEST_F(PrintPanelTest, AJobThatCannotBeginGivesTheMessageAndCancelRestoresThePlane) {
    knownSegment();
    const double plane = programOptions.planeSize;
    // The folder is missing, so the path is accepted by the dialog but the print job fails when it
    // tries to begin.
    dialogs.savePaths.push_back(pathIn(QStringLiteral("missing/print.pdf")));
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& panel = static_cast<TV_imp&>(window);
        QTest::mouseClick(panel.bot_print, Qt::LeftButton);
    });
    form->Imprimir1->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("There is no default printer currently selected"));

    dialogs.savePaths.push_back(pathIn(QStringLiteral("unused.pdf")));
    currentDocument->modified = 0;
    dialogs.drivers.push_back([&](QDialog& window) {
        auto& panel = static_cast<TV_imp&>(window);
        // The plane size changes as soon as the bar moves, which the next check needs: otherwise
        // Cancel would have nothing to restore.
        panel.TrackBar1->setValue(900);
        EXPECT_NE(programOptions.planeSize, plane);
        QTest::mouseClick(panel.bot_cancel, Qt::LeftButton);
    });
    form->Imprimir1->trigger();
    EXPECT_EQ(programOptions.planeSize, plane);
    EXPECT_EQ(currentDocument->modified, 0);
    // Choosing a path must not create the file; only a print job does.
    EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("unused.pdf"))));
}

TEST_F(PrintPanelTest, PrintAsBitmapStretchesTheScreenOverThePageAfterTheQuestion) {
    knownSegment();
    const QString pdf = pathIn(QStringLiteral("bitmap.pdf"));
    dialogs.answers.push_back(YesNoCancel::No);
    form->M_print_btm->trigger();
    // The question comes first, so answering No ends the command before a file is requested.
    EXPECT_TRUE(dialogs.saveRequests.empty());  // declined: no printer asked for
    dialogs.answers.push_back(YesNoCancel::Yes);
    dialogs.savePaths.push_back(pdf);
    form->M_print_btm->trigger();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPages(file.readAll()), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
