// The smooth path: the twins' immediate-mode calls drawn with QPainter antialiasing into the plain
// canvas's own Bitmap, so both mix on one picture. Off-screen OpenGL was rejected: it renders into
// a buffer of its own and would overwrite the fills and texts drawn between two smooth primitives.
#pragma once

#include <cstdint>
#include <vector>

#include <QPointF>

#include "platform/bitmap.h"
#include "platform/canvas.h"

enum class SmoothPrimitive : std::int32_t {
    Points = 0,     // a disc of the point size at each vertex
    Lines = 1,      // vertices taken in pairs, each pair a separate segment
    LineStrip = 2,  // one open polyline
    LineLoop = 3,   // one closed polyline
};

// One finished begin/end with the state it was drawn in, for tests that check what was drawn
// rather than how the painter rasterised it.
struct SmoothBatch {
    SmoothPrimitive primitive = SmoothPrimitive::Points;
    Colour colour = ColourBlack;
    double lineWidth = 1.0;
    double pointSize = 1.0;
    bool stipple = false;
    int stippleFactor = 1;
    std::uint16_t stipplePattern = 0xFFFF;
    std::vector<QPointF> vertices;  // as given to vertex(), before the half-pixel shift
};

// One instance per target bitmap stands for one rendering context: "making the trace context
// current" is drawing through the trace layer's instance. Nothing is pending after end(), so
// flush and finish only mark the places where the twins synchronise.
class SmoothCanvas {
public:
    // The bitmap must outlive the canvas.
    explicit SmoothCanvas(Bitmap& target);

    Bitmap& bitmap() { return target_; }

    // The drawing area: the top-left width x height pixels of the bitmap; a width or height of 0
    // or less means the whole bitmap.
    void setViewport(int width, int height);

    void setColour(Colour c) { colour_ = c; }  // glColor3ub: red is the low byte
    Colour colour() const { return colour_; }
    void setLineWidth(double width);
    double lineWidth() const { return lineWidth_; }
    void setPointSize(double size);
    double pointSize() const { return pointSize_; }
    // glLineStipple: bit i of the pattern, from the lowest, says whether the i-th run of `factor`
    // pixels along the line is drawn.
    void setLineStipple(int factor, std::uint16_t pattern);
    void setLineStippleEnabled(bool on) { stipple_ = on; }
    int lineStippleFactor() const { return stippleFactor_; }
    std::uint16_t lineStipplePattern() const { return stipplePattern_; }
    bool lineStippleEnabled() const { return stipple_; }
    // Smoothing with source-over blending; off draws the same primitives aliased.
    void setBlending(bool on) { blending_ = on; }
    bool blending() const { return blending_; }

    // Vertices are pixel coordinates as doubles: (x, y) is the centre of pixel (x, y), the same
    // point the plain canvas draws there, so smooth lines meet plain points and fills.
    void begin(SmoothPrimitive primitive);
    void vertex(double x, double y);
    void end();

    // Every later end() also appends its batch to `log` (null stops it); drawing goes on as usual.
    void setRecorder(std::vector<SmoothBatch>* log) { recorder_ = log; }

    void flush() {}
    void finish() {}

    // The stipple as a QPen dash pattern for a pen of `width`: lengths in pen widths, first an
    // on run; `offset` receives the dash offset that puts bit 0 at the start of the line.
    static std::vector<double> stippleDashes(int factor, std::uint16_t pattern, double width, double& offset);

private:
    Bitmap& target_;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    Colour colour_ = ColourBlack;
    double lineWidth_ = 1.0;
    double pointSize_ = 1.0;
    int stippleFactor_ = 1;
    std::uint16_t stipplePattern_ = 0xFFFF;
    bool stipple_ = false;
    bool blending_ = true;
    bool inPrimitive_ = false;
    SmoothPrimitive primitive_ = SmoothPrimitive::Points;
    std::vector<QPointF> vertices_;
    std::vector<SmoothBatch>* recorder_ = nullptr;
};
