// Qt events of the client area and the canvas turned into TForm1's plain calls.
#include "mainwin/frame/canvas_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "mainwin/PRINCIP.h"
#include "platform/bitmap.h"

namespace {

MouseButtonCode buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton: return MouseRight;
    case Qt::MiddleButton: return MouseMiddle;
    default: return MouseLeft;
    }
}

int shiftOf(const QMouseEvent* event) { return shiftStateFrom(event->modifiers(), event->buttons()); }

}  // namespace

ClientArea::ClientArea(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {}

// Painted rather than set in the palette, which the panels on it would inherit.
void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(static_cast<Colour>(form_.windowColour())));
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    form_.FormResize();
}

CanvasArea::CanvasArea(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setMouseTracking(true);  // hover works with no button down
    setFocusPolicy(Qt::StrongFocus);
    // The paint covers every pixel the back buffer reaches; what lies beyond shows the window's
    // colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.FormPaint(painter, event->region());
}

void CanvasArea::mousePressEvent(QMouseEvent* event) {
    // The press that makes a double click is handed on from mouseDoubleClickEvent, after the
    // double click itself: the handlers expect that order.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return;
    const QPoint p = event->position().toPoint();
    form_.FormMouseDown(buttonCode(event->button()), shiftOf(event), p.x(), p.y());
}

void CanvasArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.FormMouseMove(shiftOf(event), p.x(), p.y());
}

void CanvasArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.FormMouseUp(buttonCode(event->button()), shiftOf(event), p.x(), p.y());
}

void CanvasArea::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.FormDblClick();
    form_.FormMouseDown(buttonCode(event->button()), shiftOf(event), p.x(), p.y());
}
