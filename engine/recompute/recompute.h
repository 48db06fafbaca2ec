// Recomputation: one forward walk over a list brings every element up to date from its parents,
// because every element stands after the elements it reads. No dependency graph and no sort: list
// order is the only order (a sorted graph would have to be rebuilt after every edit for nothing).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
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

// Which classes a parent may have in its role. Every recompute case opens with `requireParents`,
// so a parent that is missing, of an unknown kind, of a class its role does not allow (a damaged
// file) or undefined makes the element undefined before anything reads or downcasts it.
using ClassMask = std::uint32_t;
constexpr ClassMask classBit(ElementClass c) { return ClassMask{1} << static_cast<std::uint32_t>(c); }

constexpr ClassMask RoleNone = 0;  // no required parent in this slot
constexpr ClassMask RoleAny = (ClassMask{1} << ElementClassCount) - 1;
constexpr ClassMask RolePoint = classBit(ClassPunto);
constexpr ClassMask RoleStraight =  // lines, rays, segments, vectors, polygon sides, axis lines
    classBit(ClassRecta) | classBit(ClassSemirecta) | classBit(ClassSegmento) | classBit(ClassVector);
constexpr ClassMask RoleSegment = classBit(ClassSegmento) | classBit(ClassVector);
constexpr ClassMask RoleVector = classBit(ClassVector);
constexpr ClassMask RoleCircle = classBit(ClassCircunferencia);
constexpr ClassMask RoleArc = classBit(ClassArco);
constexpr ClassMask RolePolygon = classBit(ClassPoligono);
constexpr ClassMask RoleNumber = classBit(ClassNumero);
constexpr ClassMask RoleFunction = classBit(ClassFuncion);
constexpr ClassMask RoleAxes = classBit(ClassEjes);
constexpr ClassMask RoleGrid = classBit(ClassCuadricula);
constexpr ClassMask RoleConic = classBit(ClassConica);
constexpr ClassMask RoleCurve = classBit(ClassLugarGeometrico);
// Everything a point on an element may lie on, and everything a point may be displaced along.
constexpr ClassMask RoleCarrier = RoleAny;

// 1 when p exists, is of a valid kind whose class is in `role`, and is defined.
bool isUsableParent(const elem* p, ClassMask role);

// The validity check every recompute case opens with. Each non-zero role names a required parent;
// when one fails the element gets `defined` = 0 and the result is false (nothing else is written).
bool requireParents(elem* e, ClassMask role1, ClassMask role2 = RoleNone, ClassMask role3 = RoleNone);

// Same, for a reference that is not one of the three parents (conic points, references of a
// calculation); marks `owner` undefined on failure.
bool requireReference(elem* owner, const elem* ref, ClassMask role);

// A number input whose value cannot be computed (`mode` -100) counts as missing.
inline bool hasValidValue(const elem* number) { return number->mode != ValueUndefined; }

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

// ---- The curve engine ------------------------------------------------------------------------

// Loci and function graphs are placed on and intersected by the curve engine, which itself
// recomputes parts of the list while it works. It installs these functions at start-up; while one
// is unset, a point on a curve keeps its place and a curve meets nothing.
struct CurveEngineHooks {
    // 1 and the traced element's first point with the locus's driver at parameter t; 0 when the
    // traced element does not exist there. The driver and its dependents are restored.
    std::int32_t (*evaluateTracedAt)(CurveElement* locus, Point& out, double t) = nullptr;
    // 1 and the graph's point at domain fraction t (world and axes units); 0 when undefined there.
    std::int32_t (*evaluateGraphAt)(CurveElement* graph, Point& world, Point& axes, double t) = nullptr;
    // All intersection points of a curve (kind 21 or 65) with another element, in order along it.
    std::int32_t (*curveIntersections)(CurveElement* curve, elem* other, std::vector<Point>& out) = nullptr;
};
extern CurveEngineHooks curveEngineHooks;
