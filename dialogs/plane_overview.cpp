// The plane overview: the whole plane drawn by the redraw pipeline into its own bitmap (an "other"
// canvas, so it clips against the plane and not the view), and the framed rectangle over it.
#include "dialogs/plane_overview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "platform/raster_canvas.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// Renders the whole plane into one bitmap and composes a second one from it with a frame on top,
// so that moving the frame needs no new drawing of the document. The expected order is saveView,
// showWholePlane, drawPlane, then drawFrame for each new position. View, scale and plane size are
// shared program state, so restoreView has to put them back afterwards. Mouse events are passed to
// callbacks set by the owning window.
constexpr Colour Aqua = 0xFFFF00;  // 0x00BBGGRR
constexpr int PlaneSizeSpan = 9000;
constexpr int SliderMaximum = 1000;

int sliderBase(int screenWidth) { return std::max(screenWidth + 1, 1000); }

}  // namespace

SavedView saveView() {
    SavedView s;
    if (const Documento_zema* d = currentDocument) {
        s.left = d->viewLeft;
        s.top = d->viewTop;
        s.right = d->viewRight;
        s.bottom = d->viewBottom;
    }
    s.scale = viewScale;
    s.planeSize = programOptions.planeSize;
    return s;
}

void restoreView(const SavedView& saved) {
    // The plane size must be back before its bounds are set, and the scale before the view
    // rectangle is applied.
    programOptions.planeSize = saved.planeSize;
    setPlaneBounds();
    viewScale = saved.scale;
    if (Documento_zema* d = currentDocument) {
        d->viewLeft = saved.left;
        d->viewTop = saved.top;
        d->viewRight = saved.right;
        d->viewBottom = saved.bottom;
        applyViewRectangle(d, 1);
    }
}

void showWholePlane() {
    // The plane is centred on the origin with y pointing up, so the top is positive. A size of
    // 6800 gives -3400..3400 and a scale of 340 / 6800 = 0.05.
    const double half = programOptions.planeSize / 2.0;
    if (Documento_zema* d = currentDocument) {
        d->viewLeft = -half;
        d->viewTop = half;
        d->viewRight = half;
        d->viewBottom = -half;
        applyViewRectangle(d, 0);
    }
    // A plane size of zero would divide by zero, so the scale falls back to 1.
    viewScale = programOptions.planeSize > 0.0 ? OverviewSize / programOptions.planeSize : 1.0;
}

// On a screen 1920 wide the base is 1921, so size 6421 gives 4500 * 1000 / 9000 = 500, and
// planeSizeForSliderPosition turns 500 back into 6421. One position spans 9 units: 6425 also gives
// 500 and comes back as 6421.
int planeSizeSliderPosition(double planeSize, int screenWidth) {
    const double p = (planeSize - sliderBase(screenWidth)) * SliderMaximum / PlaneSizeSpan;
    return std::clamp(static_cast<int>(std::trunc(p)), 0, SliderMaximum);
}

double planeSizeForSliderPosition(int position, int screenWidth) {
    return sliderBase(screenWidth) + position / static_cast<double>(SliderMaximum) * PlaneSizeSpan;
}

QPoint keepInsideOverview(QPoint pos, QSizeF size) {
    const auto hold = [](int v, double extent) {
        if (v < 0) return 0;
        // At 300 with an extent of 60.5 the far edge would be 360.5, so the result is 279.5,
        // truncated to 279.
        if (v + extent > OverviewSize) return static_cast<int>(std::trunc(OverviewSize - extent));
        return v;
    };
    return QPoint(hold(pos.x(), size.width()), hold(pos.y(), size.height()));
}

bool isInsideFrame(QPoint at, QPoint pos, QSize size) {
    return at.x() > pos.x() && at.x() < pos.x() + size.width() && at.y() > pos.y() && at.y() < pos.y() + size.height();
}

PlaneOverview::PlaneOverview(QWidget* parent)
    : QWidget(parent), plane_(OverviewSize, OverviewSize), shown_(OverviewSize, OverviewSize) {
    setObjectName(QStringLiteral("overview"));
    setFixedSize(OverviewSize, OverviewSize);
    // Move events arrive without a button held too, so the owner has to remember whether a drag is
    // in progress.
    setMouseTracking(true);
    const Colour background = currentDocument ? static_cast<Colour>(currentDocument->backgroundColour) : ColourWhite;
    plane_.fill(background);
    shown_.fill(background);
}

void PlaneOverview::drawPlane(bool recompute) {
    RasterCanvas canvas(plane_, CanvasKind::Other);
    if (recompute) recomputeAndRedraw(&canvas, nullptr, 0);
    else redrawConstruction(&canvas, nullptr);
}

void PlaneOverview::drawFrame(QPoint pos, QSize size) {
    // Starting from a fresh copy of the plane removes the previous frame.
    shown_ = plane_;
    RasterCanvas canvas(shown_, CanvasKind::Other);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColour(Aqua);
    canvas.rectangle(pos.x(), pos.y(), pos.x() + size.width() + 1, pos.y() + size.height() + 1);
    canvas.setPenColour(ColourBlack);
    canvas.rectangle(pos.x() - 1, pos.y() - 1, pos.x() + size.width() + 2, pos.y() + size.height() + 2);
    update();
}

void PlaneOverview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shown_.image());
}

void PlaneOverview::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseDown) mouseDown(event->position().toPoint());
}

void PlaneOverview::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMove) mouseMove(event->position().toPoint());
}

// Any button's release is reported, while only left presses are, so mouseUp can come without a
// mouseDown before it.
void PlaneOverview::mouseReleaseEvent(QMouseEvent*) {
    if (mouseUp) mouseUp();
}
