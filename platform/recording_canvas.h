// A canvas that draws nothing and remembers every call: the headless backend of the drawing
// tests. Each call is kept with its arguments and the pen, brush, background and font it met;
// text metrics come from NominalMetrics, so layouts are the same on every machine.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas.h"

const char* canvasOpName(CanvasOp op);

// `points` by operation:
//   MoveTo {to}; LineTo {from, to}; Polyline, Polygon: the vertices; SetPixel {pixel};
//   Rectangle, Ellipse, StretchDraw {(left, top), (right, bottom)} as ordered by the canvas;
//   Arc, Pie {(left, top), (right, bottom), start radial point, end radial point};
//   PatBlt, TextOut, Draw {(x, y)}; BitBlt {(x, y), (sourceX, sourceY)}.
struct CanvasCall {
    CanvasOp op = CanvasOp::MoveTo;
    std::vector<PixelPoint> points;
    int width = 0;   // PatBlt, BitBlt
    int height = 0;  // PatBlt, BitBlt
    Colour colour = 0;               // SetPixel
    std::string text;                // TextOut
    const Bitmap* bitmap = nullptr;  // Draw, StretchDraw, BitBlt (the source)
    RasterOp rasterOp = RasterOp::Copy;
    // The canvas state at the call.
    Pen pen;
    Brush brush;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    Colour backgroundColour = ColourWhite;
    CanvasFont font;
    TextAlign textAlign = TextAlign::Top;
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(CanvasKind kind = CanvasKind::Other, int width = 1920, int height = 1080);

    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::vector<CanvasCall>& calls() const { return calls_; }
    std::vector<const CanvasCall*> callsOf(CanvasOp op) const;
    std::size_t count(CanvasOp op) const;
    void clear() { calls_.clear(); }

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

private:
    CanvasCall& record(CanvasOp op, std::vector<PixelPoint> points);

    int width_;
    int height_;
    std::vector<CanvasCall> calls_;
};
