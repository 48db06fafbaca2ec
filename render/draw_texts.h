// Drawing of the text-bearing elements (free texts, labels, numbers, functions, equations,
// coordinates, checks, tables, buttons) and of bitmaps, with the table metrics they need.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/elem.h"
#include "platform/canvas.h"

// The redraw's entry points are declared in render/redraw.h: drawTextElement, drawNameLabel,
// drawNumberElement, drawFunctionElement, drawTableElement, drawEquationElement,
// drawCoordinatesElement, drawCheckElement, drawButtonElement, drawBitmapElement and
// placeAttachedValueText.

// One line of text in a box with its top-left at pixel P, in `font` (a missing record is the
// default font). Real text on the screen, trace and printer canvases, a rectangle elsewhere.
void drawTextBox(Canvas& canvas, const tFont* font, const elem* e, Colour colour, const std::string& text,
                 PixelPoint p);

// A font size in points made for `screenPixelsPerInch` rescaled to 96 pixels per inch: rounded to
// the nearest integer, an exact half down.
int normaliseFontSize(int size, int screenPixelsPerInch);

// The coordinate pair "(x;y)", after the label's text when there is one, measured on `canvas` in
// the element's font; it also moves the anchors of the two parts under their numbers, so that
// each can be picked alone.
std::string coordinatesText(Canvas& canvas, CoordinatesElement* coordinates);

// Table metrics on a canvas that holds the table's font: the cell width (widest value or, unless
// transposed, heading, plus 7 pixels) and one heading's width (0 for a column without a name).
int tableColumnWidth(Canvas& canvas, const TableElement* table);
int headingTextWidth(Canvas& canvas, const elem* column);
std::string tableHeadingText(const elem* column);
// The cell lines of a table with its top-left at world (x0, y0); cw and ch in pixels.
void drawTableGrid(Canvas& canvas, bool transposed, int cellWidth, Colour colour, int columns, int rows,
                   int cellHeight, Point origin);
