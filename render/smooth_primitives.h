// Smooth drawing on the main view: the antialiased twins of the drawing primitives, drawn through
// one SmoothCanvas per view buffer (back buffer and trace layer), and their installation. The
// twins keep the plain primitives' decisions (culling, clipping, chord counts) and change only
// how the pixels are produced; fills stay on the plain canvas.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "platform/canvas.h"
#include "platform/smooth_canvas.h"
#include "render/redraw.h"

// Set by tests (and by anything that must do without the smooth layer) before the layer is made:
// installSmoothLayer then leaves the twins out and reports that no smooth drawing is possible.
extern bool smoothLayerDisabled;

// Makes the two smooth canvases on the pipeline's buffers and installs the twins; 1 when smooth
// drawing is available (the value of `openGlReady`), 0 when the layer is disabled. The pipeline
// must outlive the layer or removeSmoothLayer must run first.
std::int32_t installSmoothLayer(RedrawPipeline& pipeline);
// Takes the twins out again; drawing is plain from then on.
void removeSmoothLayer();
// The main window's drawing area, the top-left width x height pixels of both view buffers: smooth
// drawing stays inside it. Kept for a layer installed later; 0 or less means the whole buffer.
void setSmoothProjection(int width, int height);

// The smooth canvas that stands for a view canvas: the back buffer's or the trace layer's; null
// for any other canvas or while no layer is installed.
SmoothCanvas* smoothCanvasFor(const Canvas& canvas);

// The current colour and the line state of a line style: widths 1 (style 1), 3 (2 and -1) and
// 5 (-2); style 3 stippled 0x0F0F at factor 1, style 4 0x0FC3 at factor 2. False, with the state
// left alone, for a style that draws nothing.
bool setSmoothColourAndStyle(SmoothCanvas& smooth, Colour colour, int style);

// The twins, as installed in `smoothTwins`.
void smoothPoint(Canvas& canvas, Colour colour, int style, double x, double y);
void smoothSegment(Canvas& canvas, Colour colour, int style, Point p, Point q);
void smoothCircle(Canvas& canvas, Colour colour, int style, std::int32_t fill, Point onCircle, Point centre);
void smoothArc(Canvas& canvas, Colour colour, int style, Point a, Point m, Point b);
// Uses the line state already set, as the plain version uses the pen already selected.
void smoothArcChords(Canvas& canvas, Colour colour, Point p1, Point pm, Point p2, Point centre);
void smoothAngleMark(Canvas& canvas, Colour colour, int style, std::int32_t fill, double radius, Point p1,
                     Point vertex, Point p3);
// A true conic, a function graph and a point locus: their pieces as line pairs, with joint dots.
void smoothConic(Canvas& canvas, ConicElement* conic, Colour colour, int style);
void smoothFunctionGraph(Canvas& canvas, CurveElement* graph, Colour colour, int style);
void smoothPointLocus(Canvas& canvas, CurveElement* locus, Colour colour, int style);
