// The plain canvas: GDI's drawing on the pixels of a Bitmap, antialiasing off. Lines, boxes,
// ellipses, arcs, pies and polygons go through our rasterisers (raster_shapes.h); texts through
// QPainter with the mapped fonts.
#pragma once

#include <optional>

#include <QFont>
#include <QFontMetrics>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/raster_shapes.h"

class RasterCanvas : public Canvas {
public:
    // The bitmap must outlive the canvas. Resizing it is fine between calls.
    explicit RasterCanvas(Bitmap& target, CanvasKind kind = CanvasKind::Other);

    Bitmap& bitmap() { return target_; }
    const Bitmap& bitmap() const { return target_; }
    int width() const override { return target_.width(); }
    int height() const override { return target_.height(); }

protected:
    void doMoveTo(PixelPoint to) override;
    void doLineTo(PixelPoint from, PixelPoint to) override;
    void doPolyline(std::span<const PixelPoint> points) override;
    void doSetPixel(int x, int y, Colour colour) override;
    void doRectangle(int left, int top, int right, int bottom) override;
    void doEllipse(int left, int top, int right, int bottom) override;
    void doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end, bool pie) override;
    void doPolygon(std::span<const PixelPoint> points) override;
    void doPatBlt(int x, int y, int width, int height) override;
    void doTextOut(int x, int y, std::string_view utf8) override;
    TextSize doTextExtent(std::string_view utf8) override;
    int doFontAscent() override;
    int doFontDescent() override;
    void doDraw(int x, int y, const Bitmap& bitmap) override;
    void doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) override;
    void doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                  RasterOp op) override;
    void fontChanged() override;

private:
    PixelTarget pixels();
    LinePaint linePaint() const;
    EllipsePaint ellipsePaint() const;
    // Segments with the current pen; width-1 pens leave out each segment's last pixel.
    void strokePath(PixelTarget& target, std::span<const PixelPoint> points, bool closed);
    // The QFont and its metrics, built on first use; null without a QGuiApplication.
    const QFontMetrics* metrics();

    Bitmap& target_;
    long long linePhase_ = 0;  // pattern position carried from one lineTo to the next
    std::optional<QFont> qfont_;
    std::optional<QFontMetrics> qmetrics_;
};
