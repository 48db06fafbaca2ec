// The references each record type holds beyond parent1..3 and the colour driver: its arrays of
// element pointers with the serials that stand for them in copies and files, and its inline parts
// with what each of their parent slots refers to. One function per record type names them; copies,
// relinking, reference replacement, file checks and the writer walk them all through here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/model/elem.h"

// What a parent slot of an inline part refers to.
enum class PartLink {
    Reference,  // an element of the list (a vertex, the point of an axis line or coordinate)
    Owner,      // the record the part belongs to
    Unused,     // nothing; it may still hold a stale serial
};

struct PartLinks {
    PartLink parent1, parent2, parent3;
};

constexpr PartLinks PolygonSideLinks{PartLink::Reference, PartLink::Reference, PartLink::Owner};
constexpr PartLinks AxisPartLinks{PartLink::Reference, PartLink::Owner, PartLink::Unused};

// A visitor of a record's references: `array(pointers, serials, count)` for each array of
// references (the containers themselves; `count` is the count the record keeps and files store for
// the array, null where its length is fixed), `part(element, links)` for each inline part.
template <class OnArray, class OnPart>
struct ReferenceVisitor {
    OnArray array;
    OnPart part;
};
template <class OnArray, class OnPart>
ReferenceVisitor(OnArray, OnPart) -> ReferenceVisitor<OnArray, OnPart>;

namespace element_references {

template <class D, class E>
using LikeConst = std::conditional_t<std::is_const_v<E>, const D, D>;

template <class D, class E>
LikeConst<D, E>& as(E& e) {
    return static_cast<LikeConst<D, E>&>(e);
}

// One function per record type that holds references.
template <class P, class V>
void polygonReferences(P& p, V& v) {
    // The count may disagree with the array in a record from outside; only sides that exist count.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.sideCount, 0)), p.sides.size());
    for (std::size_t i = 0; i < n; ++i) v.part(p.sides[i], PolygonSideLinks);
}
template <class F, class V>
void funcionReferences(F& f, V& v) {
    v.array(f.refs, f.refSerials, &f.refCount);
}
template <class T, class V>
void tableReferences(T& t, V& v) {
    v.array(t.columns, t.columnSerials, &t.columnCount);
}
template <class A, class V>
void axesReferences(A& a, V& v) {
    v.part(a.xAxis, AxisPartLinks);
    v.part(a.yAxis, AxisPartLinks);
}
template <class C, class V>
void coordinatesReferences(C& c, V& v) {
    v.part(c.xPart, AxisPartLinks);
    v.part(c.yPart, AxisPartLinks);
}
template <class K, class V>
void conicReferences(K& k, V& v) {
    v.array(k.conicPoints, k.conicPointSerials, static_cast<LikeConst<std::int32_t, K>*>(nullptr));
}
template <class B, class V>
void botonReferences(B& b, V& v) {
    v.array(b.targets, b.targetSerials, &b.targetCount);
}
template <class I, class V>
void iterationReferences(I& it, V& v) {
    v.array(it.members, it.memberSerials, &it.memberCount);
}

}  // namespace element_references

// Walks the reference arrays and inline parts of e (an `elem` or a `const elem`) by its record type.
template <class E, class V>
void forEachRecordReference(E& e, V&& v) {
    using namespace element_references;
    switch (recordTypeOfKind(e.kind)) {
    case RecordType::Polygon: polygonReferences(as<PolygonElement>(e), v); return;
    case RecordType::Funcion: funcionReferences(as<funcion>(e), v); return;
    case RecordType::Table: tableReferences(as<TableElement>(e), v); return;
    case RecordType::Axes: axesReferences(as<AxesElement>(e), v); return;
    case RecordType::Coordinates: coordinatesReferences(as<CoordinatesElement>(e), v); return;
    case RecordType::Conic: conicReferences(as<ConicElement>(e), v); return;
    case RecordType::Boton: botonReferences(as<boton>(e), v); return;
    case RecordType::Iteration: iterationReferences(as<IterationElement>(e), v); return;
    case RecordType::Elem:
    case RecordType::Curve:
    case RecordType::Ecuacion:
    case RecordType::Text:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Parameter:
    case RecordType::Bitmap:
        return;
    }
}

// Only the arrays, or only the inline parts.
template <class E, class F>
void forEachReferenceArray(E& e, F&& onArray) {
    forEachRecordReference(e, ReferenceVisitor{onArray, [](auto&, PartLinks) {}});
}
template <class E, class F>
void forEachPartLinks(E& e, F&& onPart) {
    forEachRecordReference(e, ReferenceVisitor{[](auto&, auto&, auto*) {}, onPart});
}

// Whether the record's references are arrays (its parent slots then stay empty).
inline bool hasReferenceArrays(const elem& e) {
    bool any = false;
    forEachReferenceArray(e, [&](auto&, auto&, auto*) { any = true; });
    return any;
}
