// Recomputation of measurements and values (kinds 28..37, 56, 64, 68). For now only the validity
// check every kind opens with: a missing or undefined input makes the value undefined, so what is
// built on it follows; the values themselves are computed by the measurement module when it lands.
#include "engine/recompute.h"
#include "engine/recompute_kinds.h"

namespace {

// Calculations and functions read their references instead of parents.
void requireReferences(elem* e) {
    e->defined = 1;
    for (const elem* r : static_cast<funcion*>(e)->refs)
        if (!requireReference(e, r, RoleAny)) return;
}

void requireFixedParents(elem* e, ClassMask r1, ClassMask r2 = RoleNone, ClassMask r3 = RoleNone) {
    if (requireParents(e, r1, r2, r3)) e->defined = 1;
}

}  // namespace

void recomputeValueElement(elem* e) {
    switch (e->kind) {
    case KindDistanciaPuntoPunto: requireFixedParents(e, RolePoint, RolePoint); return;
    case KindDistanciaPuntoRecta: requireFixedParents(e, RolePoint, RoleStraight); return;
    case KindLongitudSegmento: requireFixedParents(e, RoleSegment); return;
    case KindLongitudCircunferencia:
    case KindAreaCircunferencia: requireFixedParents(e, RoleCircle); return;
    case KindLongitudArco: requireFixedParents(e, RoleArc); return;
    case KindPerimetroPoligono:
    case KindAreaPoligono: requireFixedParents(e, RolePolygon); return;
    case KindAnguloValor: requireFixedParents(e, RolePoint, RolePoint, RolePoint); return;
    case KindPendiente: requireFixedParents(e, RoleStraight); return;
    case KindProporcion:
        if (e->parent1 && classOfKind(e->parent1->kind) == ClassPunto)
            requireFixedParents(e, RolePoint, RolePoint, RolePoint);
        else
            requireFixedParents(e, RoleStraight, RoleStraight);
        return;
    case KindCalculo:
    case KindFuncion: requireReferences(e); return;
    default: return;
    }
}
