// Constructions that make several elements at once or change one in place: images of whole objects
// under point transformations, regular and star polygons, all crossings of a curve, binding a point
// to an element and redefining one element by another, with the reorder that keeps list order valid.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"

// The one call binding makes upward besides recomputation: paint the window. Unset in tests.
struct CompoundConstructionHooks {
    void (*paint)() = nullptr;
};
extern CompoundConstructionHooks compoundConstructionHooks;

// The image of the request's `parent1` under the transformation whose points are of `pointKind`
// (3, 22, 23, 24, 25) with its own parents in the request's `parent2` and `parent3`. Creates nothing
// for an object of a class without an image. Leaves the request cleared; the caller finishes the
// construction (`afterConstruction`).
void createTransformedImage(ConstructionRequest* request, std::int32_t pointKind);

// The polygon {n/k}: centre `parent1`, first vertex `parent2`, n in `mode`, k in `kind`. The n - 1
// other vertices are rotations of the first about the centre by i 2 pi k / n; the polygon joins
// them in that order, unfilled. Nothing for n < 3. Leaves the request cleared.
void createRegularPolygon(ConstructionRequest* request);

// One intersection point (case 42, solution i) for every crossing of the locus or graph among the
// request's `parent1` and `parent2` with the other one. Nothing when neither is a curve or they do
// not meet. Leaves the request cleared.
void createAllIntersections(ConstructionRequest* request);

// The parameter a point on `target` at world (x, y) gets when bound there, and the polygon side
// index in `side` (0 for other carriers). 0 for a class that cannot carry a point or a grid.
double bindingParameter(const elem* target, std::int32_t& side, double x, double y);

// Puts `point` on `target` at world (x, y), or creates a new point there when `point` is null:
// a point on element (kind 1), or on a grid the point at the nearest node (kind 62). Returns the
// point; null, changing nothing, when the target carries no points, a grid has no usable axes, or
// the target is the point or depends on it (that would be a cycle). Neither recomputes nor draws:
// the form the canvas installs.
elem* bindPointWithoutRedraw(elem* target, elem* point, double x, double y);

// The same, then the document recomputed and redrawn (through the creation host, or a plain pass
// without one) and, with `paint` 1, the window painted.
elem* bindPointToElement(elem* target, elem* point, std::int32_t paint, double x, double y);

// Replaces oldElement everywhere by newElement, an existing element, and deletes oldElement. Every
// reference in the list is re-pointed before anything is deleted; pointers held outside the list
// are dropped through the deletion hook. Returns 1; 0, changing nothing, when the two are the same,
// one is missing or newElement depends on oldElement.
std::int32_t redefineElement(elem* newElement, elem* oldElement);

// Marks oldElement and its dependents (the marks stay set on return) and, when newElement stands
// after oldElement, moves oldElement and every marked element behind the tail in their relative
// order, so that newElement comes before all of them. Returns 1; 0 with nothing moved when
// newElement is oldElement or depends on it.
std::int32_t moveDependentsBehind(elem* oldElement, elem* newElement);
