// The entry points of the curve engine (engine/curves) for the layers below it. Loci and function
// graphs are recomputed, placed on and intersected by the curve engine, which itself recomputes
// parts of the list while it works, so it stands above recomputation and the geometry that call it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Filled by `installCurveEngineHooks` (curves/loci.h), which `setUpEngine` calls at start-up and
// every test suite's set-up calls. While one is unset, a locus or graph keeps its samples, a point
// on a curve keeps its place and a curve meets nothing.
struct CurveEngineHooks {
    // The recomputation of a locus (kind 21) and of a function graph (kind 65): the checks each
    // opens with, then the sweep or the sampling.
    void (*recomputeLocus)(CurveElement* locus) = nullptr;
    void (*recomputeGraph)(CurveElement* graph) = nullptr;
    // 1 and the traced element's first point with the locus's driver at parameter t; 0 when the
    // traced element does not exist there. The driver and its dependents are restored.
    std::int32_t (*evaluateTracedAt)(CurveElement* locus, Point& out, double t) = nullptr;
    // 1 and the graph's point at domain fraction t (world and axes units); 0 when undefined there.
    std::int32_t (*evaluateGraphAt)(CurveElement* graph, Point& world, Point& axes, double t) = nullptr;
    // The point at parameter t on a locus or graph; 0 where there is none.
    std::int32_t (*placeOnCurve)(CurveElement* curve, Point& out, double t) = nullptr;
    // All intersection points of a curve (kind 21 or 65) with another element, in order along it.
    std::int32_t (*curveIntersections)(CurveElement* curve, elem* other, std::vector<Point>& out) = nullptr;
};
inline CurveEngineHooks curveEngineHooks;
