// Drawing of the elements built from samples or from the axes: loci, function graphs, conics,
// coordinate axes with their ticks and unit labels, and grids of nodes.
#pragma once

#include <string>
#include <vector>

#include "engine/model/elem.h"
#include "platform/canvas.h"

// The redraw's entry points (declared in render/redraw.h): drawLocus, drawFunctionGraph,
// drawConic, drawAxes, drawGrid.

// The pieces a curve is drawn in, shared by the plain and the smooth drawing: samples `from` and
// `to` joined by a line, or two world points.
struct CurvePiece {
    int from, to;
};
struct WorldPiece {
    Point from, to;
};
// A point locus: neighbouring samples (and the last with the first when closed) that are not
// breaks, lie less than 200 units apart and have pixels.
std::vector<CurvePiece> pointLocusPieces(const CurveElement* locus);
// A function graph: neighbours on the plane and on a continuous stretch of the function.
std::vector<CurvePiece> functionGraphPieces(const CurveElement* graph);
// A true conic (not a pair of lines, not a circle): its samples walked in steps of at least one
// unit, pieces only within the coordinate and length limits.
std::vector<WorldPiece> conicWalkPieces(const ConicElement* conic);
// Per-sample colours apply only to a parametric colour, and never to a selection highlight.
bool usesSampleColours(const CurveElement* locus, int style);

// A 3-pixel tick at the pixel of world (x, y): vertical from py - 1 to py + 1, horizontal from
// px - 1 to px + 1.
void drawVerticalTick(Canvas& canvas, Colour colour, double x, double y);
void drawHorizontalTick(Canvas& canvas, Colour colour, double x, double y);
// An axis unit label with its top-left at the pixel of world (x, y).
void drawTickLabel(Canvas& canvas, double x, double y, double value);
// The text of a unit label: up to 15 significant digits below 1e7, else the large-number format.
std::string tickLabelText(double value);
