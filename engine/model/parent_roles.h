// The roles of an element's parents: which classes each may have, and the check that a parent (or
// any other reference) exists, is of a class its role allows and is defined. Every computation
// that reads a parent opens with it, at every layer of the engine.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"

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
