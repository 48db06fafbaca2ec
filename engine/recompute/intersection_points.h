// Intersection points (kind 2): the case fixed at creation from the classes of the two parents and
// the requested solution, the recomputation of every case, and the points two elements share by
// construction, which keep an intersection point off the crossing they already pass through.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// `mode` of an intersection point: the pair of parent classes (after ordering) and the solution.
enum IntersectionCase : std::int32_t {
    CaseNone = -1,                 // unsupported pair: never solved
    CaseLineLine = 0,
    CaseLineSegment = 1,
    CaseLineRay = 2,
    CaseSegmentSegment = 3,
    CaseSegmentRay = 4,
    CaseRayRay = 5,
    CaseCircleLine = 6,            // 6, 7
    CaseCircleSegment = 8,         // 8, 9
    CaseCircleRay = 10,            // 10, 11
    CaseCircleCircle = 12,         // 12, 13
    CaseArcLine = 14,              // 14, 15
    CaseArcSegment = 16,           // 16, 17
    CaseArcRay = 18,               // 18, 19
    CaseArcArc = 20,               // 20, 21
    CaseCircleArc = 22,            // 22, 23
    CaseConicLine = 24,            // 24, 25
    CaseConicSegment = 26,         // 26, 27
    CaseConicRay = 28,             // 28, 29
    CaseConicConic = 30,           // 30..33
    CaseConicCircle = 34,          // 34..37
    CaseConicArc = 38,             // 38..41
    CaseCurve = 42,                // a locus or graph on either side; solution index in `aux`
};
static_assert(CaseCurve == 42);

// `aux` of the intersection preview's scratch candidates: a candidate whose own solution is gone is
// not shown, where a real point takes the surviving crossing.
constexpr std::int32_t previewMarker = 111;

// The case of an intersection element from the classes of its parents and the solution index s
// (two-solution pairs: 0 the first, any other value the second; conic pairs 0..3). May swap
// `parent1` and `parent2` into the order the case expects. -1 for an unsupported pair or a missing
// parent.
std::int32_t intersectionCase(elem* e, std::int32_t s);

// Recomputation of kind 2, called from `recomputeElement`.
void recomputeIntersectionPoint(elem* e);

// Curve intersections (both parents of case 42) are computed once per walk for all points of the
// same pair; the walks call this first so that nothing solved in an earlier walk is trusted.
void beginIntersectionPass();

// 1 when P lies on E by the way P or E was built.
std::int32_t liesOnByConstruction(const elem* p, const elem* e);
// The defining points of E that lie on F by construction, as positions: 0, 1 or 2.
std::int32_t findDefiningPointsOn(const elem* e, const elem* f, Point& out1, Point& out2);
// The points E and F share by construction: 0, 1 or 2.
std::int32_t findSharedDefiningPoints(const elem* e, const elem* f, Point& out1, Point& out2);

// For the tool of the point displaced by a number: whether the point lies on the curve by
// construction, and whether it is the element's first parent.
std::int32_t isPointOnCurveByConstruction(const elem* point, const elem* curve);
std::int32_t isFirstParent(const elem* point, const elem* e);
