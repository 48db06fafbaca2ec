// Recomputation: one forward walk over a list brings every element up to date from its parents,
// because every element stands after the elements it reads. No dependency graph and no sort: list
// order is the only order (a sorted graph would have to be rebuilt after every edit for nothing).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/curve_engine_hooks.h"
#include "engine/model/elem.h"
#include "engine/model/parent_roles.h"
#include "engine/model/point.h"

// Recomputes one element in place by its kind; its parents must be current. A kind outside 0..72
// and the inline parts (sides, axis lines, coordinate parts) are left unchanged. An arithmetic
// fault (division by zero, overflow, invalid operation) while it is recomputed makes exactly this
// element undefined. Re-entrant: the exception flags of an outer computation are kept.
void recomputeElement(elem* e);

// The two forms of the pass over the current document (the redraw operations call them and clear
// the hover state themselves): every element from the head up to, not including, `stop` (null =
// the whole list); and only the elements whose `mark` is set (the dependents of what is dragged).
void recomputationPass(elem* stop = nullptr);
void recomputeMarkedPass();

// The same walks over any list (an iteration's private copy, a scratch list).
void recomputeListUpTo(elem* head, elem* stop);
void recomputeMarkedInList(elem* head);
// The marked pass when the marked elements are already known, in list order (a drag keeps them
// from its first frame): the same result without walking the rest of the list.
void recomputeElementsInOrder(const std::vector<elem*>& elements);

// ---- Shared by every group of kinds ------------------------------------------------------------

inline Point firstPointOf(const elem* e) { return {e->x, e->y}; }
inline Point secondPointOf(const elem* e) { return {e->x2, e->y2}; }
inline void setFirstPoint(elem* e, Point p) {
    e->x = p.x;
    e->y = p.y;
}
inline void setSecondPoint(elem* e, Point p) {
    e->x2 = p.x;
    e->y2 = p.y;
}

// A value read in the current document's angle unit, in radians.
double angleUnitToRadians(double value);
// World units per unit of length of the current document (its `pixelsPerUnit`, at least 1).
double documentPixelsPerUnit();

// The world slope dy/dx of the line through (x1, y1) and (x2, y2): 1 and `out`; 0 with `out`
// unchanged when x2 equals x1 exactly, or when the quotient would overflow.
int computeSlope(double& out, double x1, double y1, double x2, double y2);
