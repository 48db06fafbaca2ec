// Small helpers the click-step units of the canvas share: the element under the pointer, classes,
// the request and the filter cells.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/options/tool_pick_filters.h"
#include "render/picking.h"

namespace steps {

// H: the element the click takes (a checkpoint carries it over to a replaced list).
inline elem* hovered() { return hitList[0]; }
inline std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }
inline bool isPoint(const elem* e) { return classOf(e) == ClassPunto; }
inline ConstructionRequest& request() { return *constructionRequest; }
inline void setParent(std::int32_t index, elem* e) {
    ConstructionRequest& r = request();
    (index == 1 ? r.parent1 : index == 2 ? r.parent2 : r.parent3) = e;
}
// Axes are sometimes handed out as one of their axis lines.
inline elem* axesOf(elem* e) {
    if (!e) return nullptr;
    if (e->kind == KindEjesCoordenadas) return e;
    if ((e->kind == KindEjeX || e->kind == KindEjeY) && e->parent2 && e->parent2->kind == KindEjesCoordenadas)
        return e->parent2;
    return nullptr;
}

}  // namespace steps
