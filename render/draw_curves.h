// Drawing of the elements built from samples or from the axes: loci, function graphs, conics,
// coordinate axes with their ticks and unit labels, and grids of nodes.
#pragma once

#include <string>

#include "engine/model/elem.h"
#include "platform/canvas.h"

// The redraw's entry points (declared in render/redraw.h): drawLocus, drawFunctionGraph,
// drawConic, drawAxes, drawGrid.

// A 3-pixel tick at the pixel of world (x, y): vertical from py - 1 to py + 1, horizontal from
// px - 1 to px + 1.
void drawVerticalTick(Canvas& canvas, Colour colour, double x, double y);
void drawHorizontalTick(Canvas& canvas, Colour colour, double x, double y);
// An axis unit label with its top-left at the pixel of world (x, y).
void drawTickLabel(Canvas& canvas, double x, double y, double value);
// The text of a unit label: up to 15 significant digits below 1e7, else the large-number format.
std::string tickLabelText(double value);
