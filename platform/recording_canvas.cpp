// The recording canvas: one CanvasCall per drawing call, with the state it was drawn in.
#include "platform/recording_canvas.h"

#include <algorithm>

// Turns the canvas's drawing hooks into entries appended to calls_, without touching any pixels.
// The hooks hand their operation and points to record(), which adds the current pen, brush,
// background, font and text alignment; hooks with further arguments fill them in through the
// reference it returns. The text measuring hooks leave the list alone and answer from
// NominalMetrics. The entries stay in drawing order and can be read back whole or filtered by
// operation.
const char* canvasOpName(CanvasOp op) {
    switch (op) {
    case CanvasOp::MoveTo: return "MoveTo";
    case CanvasOp::LineTo: return "LineTo";
    case CanvasOp::Polyline: return "Polyline";
    case CanvasOp::SetPixel: return "SetPixel";
    case CanvasOp::Rectangle: return "Rectangle";
    case CanvasOp::Ellipse: return "Ellipse";
    case CanvasOp::Arc: return "Arc";
    case CanvasOp::Pie: return "Pie";
    case CanvasOp::Polygon: return "Polygon";
    case CanvasOp::PatBlt: return "PatBlt";
    case CanvasOp::TextOut: return "TextOut";
    case CanvasOp::Draw: return "Draw";
    case CanvasOp::StretchDraw: return "StretchDraw";
    case CanvasOp::BitBlt: return "BitBlt";
    }
    // Reached only by a value outside the cases above, so the caller still gets a printable
    // string.
    return "?";
}

// A negative size becomes 0: (-5, 40) is kept as 0 by 40.
RecordingCanvas::RecordingCanvas(CanvasKind kind, int width, int height)
    : Canvas(kind), width_(std::max(0, width)), height_(std::max(0, height)) {}

// The pointers lead into calls_, so they hold only until clear() or the next recorded call, which
// may reallocate the vector.
std::vector<const CanvasCall*> RecordingCanvas::callsOf(CanvasOp op) const {
    std::vector<const CanvasCall*> found;
    for (const CanvasCall& call : calls_)
        if (call.op == op)
            found.push_back(&call);
    return found;
}

std::size_t RecordingCanvas::count(CanvasOp op) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [op](const CanvasCall& call) { return call.op == op; }));
}

// Use the returned reference before recording again, because growth can move the entries. Fields
// that an operation does not set keep their CanvasCall defaults, such as a null bitmap.
CanvasCall& RecordingCanvas::record(CanvasOp op, std::vector<PixelPoint> points) {
    CanvasCall& call = calls_.emplace_back();
    call.op = op;
    call.points = std::move(points);
    call.pen = pen();
    call.brush = brush();
    call.backgroundMode = backgroundMode();
    call.backgroundColour = backgroundColour();
    call.font = font();
    call.textAlign = textAlign();
    return call;
}

void RecordingCanvas::doMoveTo(PixelPoint to) { record(CanvasOp::MoveTo, {to}); }

void RecordingCanvas::doLineTo(PixelPoint from, PixelPoint to) { record(CanvasOp::LineTo, {from, to}); }

void RecordingCanvas::doPolyline(std::span<const PixelPoint> points) {
    record(CanvasOp::Polyline, {points.begin(), points.end()});
}

void RecordingCanvas::doSetPixel(int x, int y, Colour colour) { record(CanvasOp::SetPixel, {{x, y}}).colour = colour; }

void RecordingCanvas::doRectangle(int left, int top, int right, int bottom) {
    record(CanvasOp::Rectangle, {{left, top}, {right, bottom}});
}

void RecordingCanvas::doEllipse(int left, int top, int right, int bottom) {
    record(CanvasOp::Ellipse, {{left, top}, {right, bottom}});
}

// The radial points land at points[2] and points[3], after the two box corners.
void RecordingCanvas::doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end, bool pie) {
    record(pie ? CanvasOp::Pie : CanvasOp::Arc, {{left, top}, {right, bottom}, start, end});
}

void RecordingCanvas::doPolygon(std::span<const PixelPoint> points) {
    record(CanvasOp::Polygon, {points.begin(), points.end()});
}

void RecordingCanvas::doPatBlt(int x, int y, int width, int height) {
    // The size stays apart from the points: 30 by 40 at (10, 20) gives one point, width 30 and
    // height 40.
    CanvasCall& call = record(CanvasOp::PatBlt, {{x, y}});
    call.width = width;
    call.height = height;
}

void RecordingCanvas::doTextOut(int x, int y, std::string_view utf8) {
    // The text is copied because a string_view does not own its characters.
    record(CanvasOp::TextOut, {{x, y}}).text = std::string(utf8);
}

TextSize RecordingCanvas::doTextExtent(std::string_view utf8) {
    return NominalMetrics::extent(font(), pixelsPerInch(), utf8);
}

int RecordingCanvas::doFontAscent() { return NominalMetrics::ascent(font(), pixelsPerInch()); }

int RecordingCanvas::doFontDescent() { return NominalMetrics::descent(font(), pixelsPerInch()); }

// Only the address is kept, so the bitmap must outlive any use of the entry's pointer, and later
// changes to its pixels are not preserved as a snapshot.
void RecordingCanvas::doDraw(int x, int y, const Bitmap& bitmap) { record(CanvasOp::Draw, {{x, y}}).bitmap = &bitmap; }

void RecordingCanvas::doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) {
    record(CanvasOp::StretchDraw, {{left, top}, {right, bottom}}).bitmap = &bitmap;
}

void RecordingCanvas::doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                               RasterOp op) {
    // points[0] is the destination and points[1] the source origin; one width and height serve
    // both.
    CanvasCall& call = record(CanvasOp::BitBlt, {{x, y}, {sourceX, sourceY}});
    call.width = width;
    call.height = height;
    call.bitmap = &source;
    call.rasterOp = op;
}
