// The computation of each kind, one function per kind or group of kinds, called only from the
// dispatch of `recomputeElement` (recompute.cpp), which holds the per-element fault guard.
#pragma once

#include "engine/model/elem.h"

// Point kinds (recompute_points.cpp).
void recomputePointOnElement(elem* e);         // 1
void recomputeCentralSymmetry(elem* e);        // 3
void recomputeMidpoint(elem* e);               // 4
void recomputeAxialSymmetry(elem* e);          // 22
void recomputeTranslation(elem* e);            // 23
void recomputeRotation(elem* e);               // 24
void recomputeHomothety(elem* e);              // 25
void recomputeInversion(elem* e);              // 26
void recomputeDisplacedPoint(elem* e);         // 27
void recomputePointByCoordinates(elem* e);     // 49
void recomputeRegularPolygonVertex(elem* e);   // 59
void recomputePlottedPoint(elem* e);           // 60
void recomputeGridPoint(elem* e);              // 62
void recomputeVectorSumPoint(elem* e);         // 72

// Lines, rays, segments, vectors, polygons, circles, arcs and angles (recompute_lines.cpp).
void recomputeLineThroughPoint(elem* e);       // 5, 7
void recomputeLineThroughTwoPoints(elem* e);   // 6, 8
void recomputeParallel(elem* e);               // 9
void recomputePerpendicular(elem* e);          // 10
void recomputeAngleBisector(elem* e);          // 11
void recomputePerpendicularBisector(elem* e);  // 12
void recomputeSegment(elem* e);                // 13, 69
void recomputePolygon(elem* e);                // 14
void recomputeCircleByCentre(elem* e);         // 16
void recomputeCircleCentrePoint(elem* e);      // 17
void recomputeCircleRadiusCentre(elem* e);     // 18
void recomputeArc(elem* e);                    // 19
void recomputeAngle(elem* e);                  // 20

// Measurements and values: 28..37, 56, 64, 68 (recompute_values.cpp).
void recomputeValueElement(elem* e);
// Axes, grids, coordinates, equations, labels, checks, bitmaps: 39, 42, 45, 46, 48, 50..54, 58,
// 61, 67 (recompute_frames.cpp).
void recomputeFrameElement(elem* e);
// Loci, conics, function graphs and iterations: 21, 55, 65, 71 (recompute_curves.cpp).
void recomputeCurveElement(elem* e);
