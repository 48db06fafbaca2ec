// World and screen coordinates of the current view and the basic metrics of the geometry kernel:
// distances, angles, box tests and the small point-from-point constructions. Stateless except for
// the view they read (`viewScale` and the current document's `viewLeft`, `viewTop`).
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Screen pixels per world unit: 1.0 except while the plane mover or the printing panel draw.
extern double viewScale;

// Tolerances shared by the kernel.
constexpr double CoincidenceTolerance = 0.0001;  // two points closer than this coincide
constexpr double AngleSnap = 1e-8;               // an oriented angle below this is 0
constexpr double MinimumDivisor = 1e-12;         // smallest segment length used as a divisor
constexpr double NoPixelCoordinate = 1e10;       // beyond this a world coordinate has no pixel

// World <-> screen under the current view. A coordinate that is not finite, lies beyond 1e10, or
// whose scaled value does not fit an int32 pixel gives (OffScreenPixel, OffScreenPixel).
void mapWorldToScreen(double x, double y, int& px, int& py);
// The same without rounding (smooth drawing); (999999.0, 999999.0) where no pixel exists.
void mapWorldToScreenExact(double x, double y, double& px, double& py);
void mapScreenToWorld(int px, int py, double& x, double& y);
Point mapScreenToWorld(int px, int py);
// Halves go toward +infinity: 2.5 -> 3, -2.5 -> -2. A value that is not finite or does not fit an
// int32 gives OffScreenPixel.
int roundHalfUp(double v);

// Distances and predicates.
double computeDistance(double x1, double y1, double x2, double y2);
inline double computeDistance(Point a, Point b) { return computeDistance(a.x, a.y, b.x, b.y); }
double computeDistanceToCircle(Point p, Point centre, Point q);  // | |CQ| - |CP| |
int areCollinear(Point p1, Point p2, Point p3);
int isAtLeastAsFar(Point p, Point a, Point b);                   // |AP| >= |AB|
int isMoreHorizontal(Point p, Point q);                           // |dx| > |dy|
double dotProduct(Point u, Point v);
int isInBox(double right, double bottom, double left, double top, double x, double y);
int isInCornerBox(Point a, Point b, Point p);
int isInPixelBox(int right, int bottom, int left, int top, int x, int y);

// Angles. Both return 0 and leave `angle` untouched when A or B equals V exactly.
int computeOrientedAngle(double& angle, Point a, Point v, Point b);  // ccw from VA to VB, [0, 2pi)
int computeAngleBetween(double& angle, Point a, Point v, Point b);   // unsigned, [0, pi]
// Angle element (kind 20): 1 when the direction of (x, y) from the vertex lies in its sector;
// `distance` gets the radial distance from the mark's arc.
int isInAngleSector(const elem* angleElement, double& distance, double x, double y);

// Points from points; the result goes into `out`.
void stepTowards(Point& out, double t, Point a, Point b);      // distance t from A toward B
void computeMidpoint(Point& out, Point p, Point q);            // Q + (P - Q) / 2
void reflectThroughPoint(Point& out, Point centre, Point q);   // C + (C - Q)
void scaleAboutPoint(Point& out, double t, Point p, Point centre);  // C + t (P - C)
void rotatePoint(Point& out, double angle, Point p, Point centre);  // counter-clockwise, radians
// Circle element: centre (`x`, `y`), a point of it (`x2`, `y2`); the point at `angle` radians.
void placeOnCircle(const elem* circle, Point& out, double angle);
