// The plane mover. One size stands for the visible part everywhere (drawing, hit test and holding
// the rectangle inside): the main client area less the tool bars; the view it stores is as wide as
// the screen, as every document view is.
#include "dialogs/MuevePan.h"

#include <QFrame>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>

#include <cmath>

#include "dialogs/window_helpers.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/frame/cursors.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// Runs a modal window that shows the whole plane and lets the user drag the visible area or change
// the plane size, with the main drawing following the drag. Showing the window saves the view and
// switches the shared view mapping to the whole plane; the mouse and slider handlers rely on that
// mapping when they start. A drag borrows the main window's scale for one redraw and then switches
// back. Closing, by OK, Cancel or destruction, goes through one function that keeps the changes or
// restores the saved view.
constexpr int OverviewOffset = 2;
constexpr std::int32_t PlaneSizeHint = 1019;

bool gridDrivenLocus() { return currentDocument && hasGridDrivenLocus(currentDocument->firstElement); }

void setPanning(std::int32_t on) {
    if (redrawPipeline) redrawPipeline->panning = on;
}

}  // namespace

TMuePan::TMuePan(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("MuePan"));
    setWindowTitle(main.B_MuePan && !main.B_MuePan->toolTip().isEmpty() ? main.B_MuePan->toolTip()
                                                                         : QStringLiteral("Mover la pantalla"));
    // A sunken frame one pixel round the overview.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(OverviewOffset - 1, OverviewOffset - 1, OverviewSize + 2, OverviewSize + 2);
    Bevel1->setEnabled(false);
    overview = new PlaneOverview(this);
    overview->move(OverviewOffset, OverviewOffset);
    overview->mouseDown = [this](QPoint at) { FormMouseDown(at); };
    overview->mouseMove = [this](QPoint at) { FormMouseMove(at); };
    overview->mouseUp = [this] { FormMouseUp(); };
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 1000);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    TrackBar1->setToolTip(textForId(PlaneSizeHint, "Cambiar el tamaño del plano"));
    TrackBar1->setGeometry(2, OverviewSize + 8, OverviewSize, 24);
    BotOK = new QPushButton(QStringLiteral("OK"), this);
    BotOK->setObjectName(QStringLiteral("BotOK"));
    // OK ends at OverviewSize - 82 and Cancelar starts at OverviewSize - 76, a gap of 6 pixels;
    // Cancelar ends at OverviewSize + 2, flush with the overview's right edge.
    BotOK->setGeometry(OverviewSize - 160, OverviewSize + 38, 78, 26);
    BotCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BotCancel->setObjectName(QStringLiteral("BotCancel"));
    BotCancel->setGeometry(OverviewSize - 76, OverviewSize + 38, 78, 26);
    setFixedSize(OverviewSize + 2 * OverviewOffset, OverviewSize + 70);
    setCursor(programCursor(CursorSelec));
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(BotOK, &QPushButton::clicked, this, &TMuePan::BotOKClick);
    connect(BotCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A window destroyed while open (never closed) still gives the view back.
TMuePan::~TMuePan() { FormClose(); }

QSizeF TMuePan::visibleWorldSize() const {
    const QPoint origin = main_.canvasOrigin();
    const int w = main_.clientArea ? main_.clientArea->width() - origin.x() : 0;
    const int h = main_.clientArea ? main_.clientArea->height() - origin.y() : 0;
    return QSizeF(w > 0 ? w : 0, h > 0 ? h : 0);
}

// Uses viewScale as it stands, so call it only while the whole plane is the current view; a drag
// changes that scale for a moment.
QSize TMuePan::viewRectSize() const {
    const QSizeF s = visibleWorldSize() * viewScale;
    return QSize(static_cast<int>(s.width()), static_cast<int>(s.height()));
}

void TMuePan::drawViewRect() { overview->drawFrame(printAreaPos, viewRectSize()); }

void TMuePan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimising. Running
    // FormShow for them would save the whole-plane view over the view to be restored.
    if (!event->spontaneous()) FormShow();
}

void TMuePan::FormShow() {
    okPressed = 0;
    viewMoved = 0;
    sizeChanged = 0;
    closed_ = false;
    // Must come before showWholePlane, which replaces the view that is being saved.
    saved = saveView();
    printAreaOrigin = {saved.left, saved.top};
    showWholePlane();
    int x = 0;
    int y = 0;
    // The whole-plane mapping is now current, so this turns the saved world corner into overview
    // pixels.
    mapWorldToScreen(saved.left, saved.top, x, y);
    printAreaPos = QPoint(x, y);
    overview->drawPlane(true);
    drawViewRect();
    // Around the overview the window is in the drawing's background too.
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     toQColor(static_cast<Colour>(currentDocument ? currentDocument->backgroundColour : ColourWhite)));
    setPalette(colours);
    // Without the blocker, setting the slider would run TrackBar1Change, which marks the size as
    // changed and overwrites planeSize with the slider's rounded value.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(planeSizeSliderPosition(programOptions.planeSize, main_.screenSize().width()));
}

void TMuePan::FormMouseDown(QPoint at) {
    if (!isInsideFrame(at, printAreaPos, viewRectSize())) return;
    areaDragging = 1;
    setPanning(1);
    overview->setCursor(programCursor(CursorArr));
    // Both starting positions are kept, so each move is measured from the press and clamping adds
    // no drift. Pressed at (50, 40) with the rectangle at (30, 20), a mouse at (60, 45) puts it at
    // (40, 25).
    dragMouse_ = at;
    dragPos_ = printAreaPos;
}

void TMuePan::FormMouseMove(QPoint at) {
    if (!areaDragging) {
        const bool over = isInsideFrame(at, printAreaPos, viewRectSize());
        overview->setCursor(programCursor(over ? CursorSelArr : CursorSelec));
        return;
    }
    viewMoved = 1;
    printAreaPos = keepInsideOverview(dragPos_ + (at - dragMouse_), QSizeF(viewRectSize()));
    drawViewRect();
    // The main window shows the view live, at its own scale.
    Documento_zema* d = currentDocument;
    if (!d) return;
    double wx = 0.0;
    double wy = 0.0;
    mapScreenToWorld(printAreaPos.x(), printAreaPos.y(), wx, wy);
    // Whole world units, cut towards zero: -12.7 becomes -12.
    printAreaOrigin = {std::trunc(wx), std::trunc(wy)};
    const QSize screen = main_.screenSize();
    d->viewLeft = printAreaOrigin.x;
    d->viewTop = printAreaOrigin.y;
    // World y grows upwards, so the bottom is the top minus the height. A screen 1000 pixels wide
    // at scale 2 spans 500 world units.
    d->viewRight = d->viewLeft + screen.width() / saved.scale;
    d->viewBottom = d->viewTop - screen.height() / saved.scale;
    // The live redraw needs the main window's scale; the whole-plane scale is current until here.
    viewScale = saved.scale;
    applyViewRectangle(d, 1);
    if (redrawPipeline) {
        if (gridDrivenLocus()) recomputeAndRedraw(redrawPipeline->backCanvas.get(), nullptr, 0);
        else redrawConstruction(redrawPipeline->backCanvas.get(), nullptr);
    }
    main_.FormPaint();
    // Back to the overview mapping, which the next mouse move and FormClose need to read
    // printAreaPos.
    showWholePlane();
}

void TMuePan::FormMouseUp() {
    areaDragging = 0;
    overview->setCursor(programCursor(CursorSelec));
}

void TMuePan::TrackBar1Change() {
    sizeChanged = 1;
    programOptions.planeSize = planeSizeForSliderPosition(TrackBar1->value(), main_.screenSize().width());
    setPlaneBounds();
    showWholePlane();
    int x = 0;
    int y = 0;
    // The world corner stays put while the overview's scale changes, so its pixel position is
    // worked out again.
    mapWorldToScreen(printAreaOrigin.x, printAreaOrigin.y, x, y);
    const QPoint wanted(x, y);
    printAreaPos = keepInsideOverview(wanted, QSizeF(viewRectSize()));
    // If a smaller plane pushes the rectangle inwards, the view has moved too, and OK must store
    // the new corner.
    if (printAreaPos != wanted) viewMoved = 1;
    overview->drawPlane(gridDrivenLocus());
    drawViewRect();
}

void TMuePan::BotOKClick() {
    // Set before accept(), which reaches FormClose through done() and reads this flag there.
    okPressed = 1;
    accept();
}

void TMuePan::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TMuePan::FormClose() {
    // Both done() and the destructor call this; the flag lets the restore run once per showing,
    // and not for a window that was never shown.
    if (closed_) return;
    closed_ = true;
    if (!okPressed) {
        viewMoved = 0;
        sizeChanged = 0;
    }
    setPanning(0);
    Documento_zema* d = currentDocument;
    SavedView restored = saved;
    if (viewMoved && d) {
        d->modified = 1;
        double wx = 0.0;
        double wy = 0.0;
        // Read the corner before restoreView, while the pixels of printAreaPos still refer to the
        // whole plane.
        mapScreenToWorld(printAreaPos.x(), printAreaPos.y(), wx, wy);
        const QSize screen = main_.screenSize();
        restored.left = std::trunc(wx);
        restored.top = std::trunc(wy);
        restored.right = restored.left + screen.width() / saved.scale;
        restored.bottom = restored.top - screen.height() / saved.scale;
    }
    // The saved record still holds the plane size from opening, so an accepted size has to be put
    // in before the restore. After Cancel the flag is 0 and the old size goes back.
    if (sizeChanged) restored.planeSize = programOptions.planeSize;
    restoreView(restored);
    main_.recomputeAndRepaint(0);
}

int runPlaneMover(TForm1& main) {
    TMuePan window(main);
    centerOverControl(window, main);
    return dialogPort().runModal(window);
}
