// Intersections of lines, rays, segments, circles and conics, the lines built from points, the
// equation solvers under them and the predicates built on them. The number of solutions and their
// order are part of the contract: a stored document names an intersection point by its index.
//
// A line or segment is passed as its two defining points, a ray as its origin and a second point,
// a circle as a point of the circle followed by its centre, a conic as its six coefficients
// (y², xy, x², y, x, 1). With two solutions on a straight carrier the first lies farther along the
// direction from its first point A toward its second point B.
#pragma once

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Lines through P as two points (P first); 0 when |AB| < 0.0001.
int makePerpendicularThrough(Point& out1, Point& out2, Point a, Point b, Point p);
int makeParallelThrough(Point& out1, Point& out2, Point a, Point b, Point p);
// Bisector of the angle AVB, starting at V.
int makeAngleBisector(Point& out1, Point& out2, Point a, Point v, Point b);

// k2 x² + k1 x + k0 = 0: number of real roots (0, 1 or 2).
int solveQuadratic(double& x1, double& x2, double k0, double k1, double k2);
// d x + c y = a, f x + e y = b: 1 and (x, y); 0 when |f c - e d| < 0.00001.
int solveLinear2x2(double& x, double& y, double a, double b, double c, double d, double e, double f);
// Line a + c x + b y = 0 with circle x² + y² + f x + e y + d = 0.
int solveLineWithCircle(Point& p1, Point& p2, double a, double b, double c, double d, double e, double f);
// Line a + b x + c y = 0 with conic d + e x + f y + g x² + h xy + l y² = 0.
int solveLineWithConic(Point& p1, Point& p2, double a, double b, double c, double d, double e, double f,
                       double g, double h, double l);

// Straight with straight: 0 or 1 point. The segment forms write the crossing of the two carriers
// whenever those meet, also when a distance test then fails.
int intersectLines(Point& out, Point a1, Point b1, Point a2, Point b2);
int intersectSegments(Point& out, Point a1, Point b1, Point a2, Point b2);
int intersectSegmentLine(Point& out, Point segA, Point segB, Point lineA, Point lineB);
int intersectLineRay(Point& out, Point lineA, Point lineB, Point origin, Point through);
int intersectSegmentRay(Point& out, Point segA, Point segB, Point origin, Point through);
int intersectRays(Point& out, Point origin1, Point through1, Point origin2, Point through2);

// With circles and conics: 0, 1 or 2 points in solution order. intersectLineCircle resets both
// outputs to (0, 0) first; the segment and ray forms filter without reordering and set `which`
// to the index (0 or 1) of the surviving output when they return 1.
int intersectLineCircle(Point& out1, Point& out2, Point circlePoint, Point centre, Point a, Point b);
int intersectLineConic(const double coefficients[6], Point& out1, Point& out2, Point a, Point b);
int intersectSegmentCircle(Point& out1, Point& out2, int& which, Point circlePoint, Point centre,
                           Point a, Point b);
int intersectSegmentConic(const double coefficients[6], Point& out1, Point& out2, int& which, Point a,
                          Point b);
int intersectRayCircle(Point& out1, Point& out2, int& which, Point circlePoint, Point centre,
                       Point origin, Point through);
int intersectRayConic(const double coefficients[6], Point& out1, Point& out2, int& which, Point origin,
                      Point through);
// Two circles; with two points the first lies right of the directed line from C2 to C1.
int intersectCircles(Point& out1, Point& out2, Point circlePoint1, Point centre1, Point circlePoint2,
                     Point centre2);
// A conic through five points with a circle, an arc (as its full circle) or another conic, walked
// over the conic's samples: up to four points in walk order.
int intersectConicWithCurve(const ConicElement* conic, const elem* other, Point out[4]);

// Predicates and derived constructions.
int liesBehind(Point p1, Point p2, Point p3);             // P3 behind P2 as seen from P1
double computeSignedDistance(Point a, Point b, Point c);  // |AB|, negative when A is behind B from C
int isOnArcSide(Point e1, Point m, Point e3, Point x);    // X of the circle on the arc E1-M-E3
int isOnArc(const elem* arc, double x, double y);
int computeCircumcentre(Point& out, Point a, Point b, Point c);
int computeDistanceToLine(double& distance, Point p, Point a, Point b);
int isNewPoint(int count, const Point* points, double x, double y);
int rectanglesMeet(double a, double b, double c, double d, double e, double f, double g, double h);
