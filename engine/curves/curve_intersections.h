// Intersections of loci and function graphs with other elements, found on the polyline of the
// curve's samples after a temporary finer resampling, and the resampling primitive itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Curves are examined with at least this many samples.
constexpr std::int32_t IntersectionSamples = 500;

// All crossings of a curve (kind 21 or 65) with `other`, in order along the curve; `out` gets
// exactly those points and the result is their number. Both curves are resampled meanwhile and
// left with their own sample counts, freshly recomputed. No points for a curve in use by an
// operation in progress, a curve with itself, a locus of a compound figure or over a grid (their
// samples are no polyline), or an element of a class without a crossing rule.
std::int32_t curveIntersections(CurveElement* curve, elem* other, std::vector<Point>& out);

// How many unit steps the polyline spans, roughly: each chord adds its length when that lies in
// [1, 10), else 1.
double estimateCurveLength(const CurveElement* curve);

// New sample arrays for n samples (clamped to 1..MaxCurveSamples) and the curve recomputed alone.
// 0, changing nothing, when the curve is in use by an operation in progress.
std::int32_t reallocateCurveSamples(CurveElement* curve, std::int32_t n);
