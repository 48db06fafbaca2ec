// Recomputation of conics, loci, function graphs and iterations (kinds 21, 55, 65, 71). For now only
// the validity check each kind opens with, so that what is built on them follows their inputs; the
// fitting, sweeping, sampling and private copies come with the curve and iteration modules.
#include "engine/recompute.h"
#include "engine/recompute_kinds.h"

void recomputeCurveElement(elem* e) {
    switch (e->kind) {
    case KindConica5Puntos:
        e->defined = 1;
        for (const elem* q : static_cast<ConicElement*>(e)->conicPoints)
            if (!requireReference(e, q, RolePoint)) return;
        return;
    case KindLugarGeometrico: {
        // The traced element is not required: it may exist for part of the sweep only.
        const elem* driver = e->parent2;
        const bool drivable = driver && (driver->kind == KindPuntoEnElemento || driver->kind == KindPuntoEnCuadricula);
        e->defined = drivable && isUsableParent(driver->parent1, RoleAny) ? 1 : 0;
        return;
    }
    case KindRepresentacionFuncion:
        if (requireParents(e, RoleFunction, RoleAxes)) e->defined = 1;
        return;
    case KindIteracion:
        e->defined = 1;
        for (const elem* m : static_cast<IterationElement*>(e)->members)
            if (!requireReference(e, m, RoleAny)) return;
        return;
    default:
        return;
    }
}
