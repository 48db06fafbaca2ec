// The drawing primitives: points, segments, vectors, polygons, lines and rays cut to the window,
// circles, arcs and angle marks, in world coordinates onto any canvas. They decide what is visible
// and keep every pixel coordinate handed to the canvas bounded; on the smooth path they hand over
// to their twins.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "platform/canvas.h"

// A box edge computed in double as a pixel int: truncated, held within +-1e9 (anything beyond is
// far off every canvas), and a NaN at the low end.
int boxCoord(double v);

// Line styles: 1 solid, 2 width 3, 3 dotted, 4 dash-dot, -1 width 3 and -2 width 5 (selection
// highlights). Point styles: 1 square, 2 disc, 3 hollow disc, 4 cross, -1 and -2 the 7-pixel disc.
// Any other style draws nothing.

// Selects the pen of a line style; false for a style that draws nothing (the pen is left alone).
bool selectLinePen(Canvas& canvas, Colour colour, int style);

void drawPoint(Canvas& canvas, Colour colour, int style, double x, double y);
// Sized for the printer's resolution and without the view test.
void drawPrinterPoint(Canvas& canvas, Colour colour, int style, double x, double y);

// Both end pixels are drawn; the segment is cut to the plane square first.
void drawSegment(Canvas& canvas, Colour colour, int style, Point p, Point q);
void drawSegmentGdi(Canvas& canvas, Colour colour, int style, Point p, Point q);  // never smooth
void drawVector(Canvas& canvas, Colour colour, int style, Point end, Point start);
// A filled head with its tip at `tip`, pointing along tail -> tip.
void drawArrowHead(Canvas& canvas, Colour colour, Point tip, Point tail);
// Fill (when `fill` >= 0) and sides. With a fill the sides follow only where a filled shape drawn
// alone needs them (iteration copies, the trace layer, the blinking inputs): in a redraw the
// fill pass draws the fill and the line pass the sides.
void drawPolygon(Canvas& canvas, const PolygonElement& polygon, Colour colour, std::int32_t fill, int style);

// The infinite line through P and Q, and the ray from O through T, cut to the canvas's edges.
void drawLine(Canvas& canvas, Colour colour, int style, Point p, Point q);
void drawRay(Canvas& canvas, Colour colour, int style, Point through, Point origin);

void drawCircle(Canvas& canvas, Colour colour, int style, std::int32_t fill, Point onCircle, Point centre);
// The visible part of a circle too large for the canvas's ellipse; uses the pen already selected.
void drawLargeCircle(Canvas& canvas, Colour colour, Point onCircle, Point centre);
// The arc from A through M to B.
void drawArc(Canvas& canvas, Colour colour, int style, Point a, Point m, Point b);
void drawLargeArc(Canvas& canvas, Colour colour, Point centre, Point a, Point m, Point b);
// The arc between P1 and P2 on the side of Pm as chords of at least 5 world units (the last one
// excepted); uses the pen already selected.
void drawArcChords(Canvas& canvas, Colour colour, Point p1, Point pm, Point p2, Point centre);
// The world vertices of those chords, P1 (or P2, whichever starts the counter-clockwise sweep)
// first and the other end last; empty for a radius that is not finite.
std::vector<Point> arcChordPath(Point p1, Point pm, Point p2, Point centre);
void drawAngleMark(Canvas& canvas, Colour colour, int style, std::int32_t fill, double radius, Point p1,
                   Point vertex, Point p3);

// The view test of points: world (x, y) lies in the current document's view.
bool passesViewBox(double x, double y);
// A filled shape drawn on its own keeps its outline (iteration copies, the trace layer, the
// blinking inputs); in a redraw the fill pass draws the fill and the line pass the outline.
bool filledShapeKeepsOutline(const Canvas& canvas);

// 1 when an end passes the view test or PQ crosses one of the canvas's edges.
int segmentTouchesView(const Canvas& canvas, Point p, Point q);
// Moves each end lying outside the plane square to where PQ crosses the plane's edge.
void clipSegmentToPlane(Point& p, Point& q);
int pointsDistinct(Point a, Point b);  // |AB| >= 0.0001
// The smooth twins, installed by the smooth path. A primitive hands its arguments to its twin
// when the canvas uses the smooth path and the twin is installed; otherwise it draws plainly.
struct SmoothTwins {
    void (*point)(Canvas&, Colour, int style, double x, double y) = nullptr;
    void (*segment)(Canvas&, Colour, int style, Point p, Point q) = nullptr;
    void (*circle)(Canvas&, Colour, int style, std::int32_t fill, Point onCircle, Point centre) = nullptr;
    void (*arc)(Canvas&, Colour, int style, Point a, Point m, Point b) = nullptr;
    void (*arcChords)(Canvas&, Colour, Point p1, Point pm, Point p2, Point centre) = nullptr;
    void (*angleMark)(Canvas&, Colour, int style, std::int32_t fill, double radius, Point p1, Point vertex,
                      Point p3) = nullptr;
    void (*polygon)(Canvas&, const PolygonElement&, Colour, std::int32_t fill, int style) = nullptr;
    // A true conic, a function graph and a locus of a point drawn as a polyline (render/draw_curves).
    void (*conic)(Canvas&, ConicElement*, Colour, int style) = nullptr;
    void (*functionGraph)(Canvas&, CurveElement*, Colour, int style) = nullptr;
    void (*pointLocus)(Canvas&, CurveElement*, Colour, int style) = nullptr;
    // Waits for the canvas's pending smooth work (the redraw's start and the trace switch).
    void (*finish)(Canvas&) = nullptr;
};
extern SmoothTwins smoothTwins;
