// Edits that rewrite the free data of many elements at once (grid snapping, scaling the figure,
// moving pasted elements, nudging the selection with the arrow keys) and the grid spacing rule they
// share with the drawing of axes and grids. The callers take the undo step before and recompute after.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Units between two ticks or grid nodes for `unitPixels` pixels per unit: 1, 2 or 5 times a power
// of ten, the one that puts ticks about 60 pixels apart (40 -> 1, 20 -> 2, 10 -> 5, 100 -> 0.5).
// A unit that is not finite and positive (a damaged file) gives 1.
double niceGridStep(double unitPixels);
// The first significant digit of |v|; 0 for 0.
double leadingDigit(double v);

// Nearest integer with exact halves toward zero: 2.5 -> 2, 2.51 -> 3, -2.5 -> -2.
double roundToNode(double s);

// The grid node nearest to the world point (x, y), in axes units relative to the axes' origin,
// rectangular or polar by the current document's coordinate system: 1 and `node`; 0 when the grid
// has no usable axes (missing, or a unit that is not finite and positive).
std::int32_t snapToGridNode(const elem* grid, Point& node, double x, double y);

// Scales the current document's figure by |k| about the centre (free points, the radius of circles
// given the centre, distance parameters on lines and rays, label parameters on them, axes units).
// A factor of 0 or one that is not finite changes nothing: it could never be undone by scaling back.
void scaleConstruction(double k, Point centre);

// Moves every element of the list from head by A - C: free points, texts and bitmaps by their
// position, labels by their placement, value boxes by their anchor.
void translateElements(elem* head, Point a, Point c);

// Arrow-key codes and the Ctrl bit of the shift state, as the window passes them.
enum NudgeKey : std::int32_t { KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40 };
constexpr std::int32_t ShiftStateCtrl = 4;

// Moves the selected elements of the current document one step (3 world units with Ctrl, else 1);
// points on elements slide along their carriers, everything else moves through its free points,
// each of which moves once however many selected elements stand on it. Uses the ancestor mark.
void nudgeSelection(std::int32_t key, std::int32_t shift);
