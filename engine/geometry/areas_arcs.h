// Areas and perimeters of circles and polygons, inversion in a circle, the orientation test of
// arcs, placing on an arc and locating on it, and conversion into the units of coordinate axes.
#pragma once

#include "engine/model/elem.h"
#include "engine/model/point.h"

// O + (P - O) k / |OP|²; 0 when P equals O exactly.
int invertPoint(Point& out, double k, Point p, Point o);
double computeCircleArea(Point p, Point q);  // pi |PQ|²
double computePolygonArea(const PolygonElement* polygon);       // never negative
double computePolygonPerimeter(const PolygonElement* polygon);
// 1 when computeOrientedAngle(P, V, R) < computeOrientedAngle(Q, V, R): turning clockwise from VR,
// VP comes before VQ.
int precedesAround(Point v, Point p, Point q, Point r);
// Arc element (kind 19): centre (`x`, `y`); `parent1` start, `parent3` end; `mode` 0 clockwise.
void placeOnArc(const elem* arc, Point& out, double t);
double locateOnArc(const elem* arc, double x, double y);  // fraction of the sweep; > 1 off the arc
// The length of the arc about O from A to B, counter-clockwise (the other way with `reverse`), in
// world units: the swept angle times |OB|.
double arcSweepLength(int reverse, Point a, Point o, Point b);
// An arc element's length in world units: swept counter-clockwise from its end (`parent3`) to its
// start (`parent1`), the other way for a non-zero `mode`. 0 when an end point is missing.
double arcElementLength(const elem* arc);
// World point into the units of an axes element (origin `parent1`, `xUnit`, `yUnit`).
void convertToAxes(const AxesElement* axes, Point& out, double x, double y);
