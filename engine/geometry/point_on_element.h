// The parameter of a point on an element (kind 1, kept in its `y2`): for each carrier class,
// placing (parameter to position) and projecting (position to the parameter of the nearest place,
// with the distance to it). Documents store these parameters, so both directions are exact.
//
//   line 5, 9..12, 40, 41: signed distance from (x, y) toward (x2, y2); line 6: that distance over
//   |P1P2|; ray 7: distance from the origin; ray 8: over |origin, second point|; segment, vector:
//   fraction 0..1; polygon: side index + fraction; circle: angle; arc: sweep fraction; locus,
//   graph: the curve's sample parameter; conic: sample index + chord fraction in [0, 120).
#pragma once

#include "engine/model/elem.h"
#include "engine/model/point.h"

// The pick measures that projection shares with the hit tests. A distance d in world units is
// within tolerance when pickTolerance > d * viewScale. Straight carriers are measured along the
// axis-parallel line through X (vertical for a mostly horizontal carrier); a segment's foot may lie
// 2 units past either end. Undefined or degenerate geometry misses.
bool isWithinPickTolerance(double distance);
int hitSegment(Point b, Point a, Point x);
int lineAxisDistance(double& distance, Point x, Point p, Point q);
int rayAxisDistance(double& distance, Point x, Point origin, Point through);

// Dispatches on the class of the point's `parent1`; 0 for other classes (no distance written).
// A polygon carrier also sets the point's `mode` to the side index of its current `y2`.
double projectOntoParent(elem* point, double& distance, double x, double y);
double projectOntoLine(const elem* line, double& distance, double x, double y);
double projectOntoRay(const elem* ray, double& distance, double x, double y);
double projectOntoSegment(const elem* segment, double& distance, double x, double y);
double locateOnSegmentPoints(double& distance, Point x, Point b, Point a);  // fraction from A to B
double projectOntoPolygon(const PolygonElement* polygon, double& distance, double x, double y);
double projectOntoCircle(const elem* circle, double& distance, double x, double y);
double projectOntoArc(const elem* arc, double& distance, double x, double y);
double projectOntoLocus(const CurveElement* curve, double& distance, double x, double y);
double projectOntoConic(const ConicElement* conic, double& distance, double x, double y);
// 2 when chord 1 is nearer to X, 1 when chord 2 is, 0 on a tie.
int chooseNearerChord(Point chord1a, Point chord1b, Point chord2a, Point chord2b, Point x);

int placeOnLine(const elem* line, Point& out, double t);  // lines and rays
int placeOnSegment(const elem* segment, Point& out, double t);
int placeOnPolygon(const PolygonElement* polygon, Point& out, double t);
int placeOnConic(const ConicElement* conic, Point& out, double t);
// The point at parameter t on any carrier, by its class: 1, or 0 for a class without placement.
// Loci and graphs are placed by the curve engine (`curveEngineHooks.placeOnCurve`), which
// recomputes the construction between the driver and the traced element and puts it back.
int placeOnCarrier(elem* carrier, Point& out, double t);

void getFirstPoint(const elem* e, Point& out);   // (x, y)
void getSecondPoint(const elem* e, Point& out);  // (x2, y2)

// The chord of a conic under X within the pick tolerance (the geometry of the conic hit test):
// 1 and the chord's sample indices (i, j); 0 when none is near.
int findConicChordAt(const ConicElement* conic, Point x, int& i, int& j);
