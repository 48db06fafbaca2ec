// The 340 x 340 overview of the whole plane shared by the printing panel and the plane mover: the
// document drawn at 340 / planeSize with a framed rectangle on it (the print area or the visible
// part), the view state both windows save and restore, and the plane-size track bar's mapping.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

#include "platform/bitmap.h"

constexpr int OverviewSize = 340;

// The document's view, `viewScale` and `planeSize` as a window found them.
struct SavedView {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double scale = 1.0;
    double planeSize = 0.0;
};
SavedView saveView();
// The view rectangle (and scroll bars), `viewScale` and the plane size (with its bounds) back.
void restoreView(const SavedView& saved);
// The document's view becomes the whole plane, `viewScale` := 340 / planeSize.
void showWholePlane();

// The plane-size track bar (0..1000) over sizes v .. v + 9000, v = max(screen width + 1, 1000).
int planeSizeSliderPosition(double planeSize, int screenWidth);
double planeSizeForSliderPosition(int position, int screenWidth);

// A rectangle of `size` at `pos` held inside the overview: a negative coordinate becomes 0, one
// whose rectangle would pass the edge becomes 340 minus the size (truncated).
QPoint keepInsideOverview(QPoint pos, QSizeF size);

// `at` strictly inside the rectangle from pos to pos + size.
bool isInsideFrame(QPoint at, QPoint pos, QSize size);

class PlaneOverview final : public QWidget {
    Q_OBJECT

public:
    explicit PlaneOverview(QWidget* parent);

    // The document (recomputed first when asked) drawn onto the plane image at the current view
    // and scale, which the caller has set to the whole plane.
    void drawPlane(bool recompute);
    // The plane image with the rectangle: aqua from pos to pos + size + 1, black one pixel further
    // out; then painted.
    void drawFrame(QPoint pos, QSize size);

    const Bitmap& planeImage() const { return plane_; }
    const Bitmap& shownImage() const { return shown_; }

    // Mouse handlers of the owning window, in overview pixels.
    std::function<void(QPoint)> mouseDown;
    std::function<void(QPoint)> mouseMove;
    std::function<void()> mouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Bitmap plane_;
    Bitmap shown_;
};
