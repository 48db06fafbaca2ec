// Where the value text of a measurement, an equation or a point's coordinates sits: on its element
// at a stored placement parameter while attached, wherever the user left it once torn off. A drag
// turns the pointer back into that parameter and decides, with hysteresis, whether the text stays on.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// World distances of the attachment rule.
constexpr double CoordinatesAttachDistance = 80.0;  // kind 42: attached below this
constexpr double ReattachDistance = 15.0;           // a detached text comes back below this
constexpr double DetachDistance = 60.0;             // an attached text comes off above this
constexpr double CoordinatesTextMaxDistance = 30.0; // kind 42: drawn at most this far from its point

// Sets the anchor (x2, y2) of the value text from the element and its placement parameter. Kinds
// without a placement, and elements whose parents are missing or undefined, are left alone.
void updateAttachedTextPosition(elem* e);

// The value text was dragged to (x, y): the new placement parameter and the attachment state (`aux`
// BoxAttached / BoxFree). Kinds without a placement simply come off (BoxFree).
void dragAttachedText(elem* e, double x, double y);

// The fixed anchor of an angle value (kind 36): on the bisector at a fifth of the shorter arm, on the
// reflex side for an oriented angle beyond a half turn; the vertex when an arm has no length.
void angleValueTextAnchor(const elem* angleValue, Point& out);

// The point on the circle of centre C through P2 in the direction of the midpoint of P1 and P2.
// When P1 and P2 are opposite ends of a diameter that direction is P2 - C turned a quarter turn
// counter-clockwise, so the result is always a point of the circle.
void arcMidpoint(Point& out, Point p1, Point p2, Point c);

// 1 for the classes drawn with a line style: line, ray, segment, polygon, circle, arc, locus, axes,
// conic, vector, iteration. (`hasFontRecord` is in elem.h.)
int hasLineStyle(const elem* e);
