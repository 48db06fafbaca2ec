// Recomputation of axes, grids, coordinates, equations, labels, checks and bitmaps. Axes and grids
// are complete (new axes are recomputed at creation; plotted points stand on them); the others so
// far only make their validity check, so what stands on them follows, until their texts land.
#include "engine/documento.h"
#include "engine/recompute.h"
#include "engine/recompute_kinds.h"

namespace {

void recomputeAxes(elem* e) {
    auto* axes = static_cast<AxesElement*>(e);
    if (!requireParents(e, RolePoint)) {
        axes->xAxis.defined = axes->yAxis.defined = 0;
        return;
    }
    const Point o = firstPointOf(e->parent1);
    axes->defined = axes->xAxis.defined = axes->yAxis.defined = 1;
    setFirstPoint(&axes->xAxis, o);
    setSecondPoint(&axes->xAxis, {o.x + 10.0, o.y});
    setFirstPoint(&axes->yAxis, o);
    setSecondPoint(&axes->yAxis, {o.x, o.y + 10.0});
    if (currentDocument && currentDocument->coordinateSystem == CoordinatesPolar) axes->yUnit = axes->xUnit;
}

void recomputeCoordinates(elem* e) {
    auto* c = static_cast<CoordinatesElement*>(e);
    const std::int32_t d = requireParents(e, RolePoint, RoleAxes) ? 1 : 0;
    c->defined = c->xPart.defined = c->yPart.defined = d;
}

void requireFixedParents(elem* e, ClassMask r1, ClassMask r2 = RoleNone, ClassMask r3 = RoleNone) {
    if (requireParents(e, r1, r2, r3)) e->defined = 1;
}

void recomputeBitmapValidity(elem* e) {
    const elem* anchor = e->parent1;
    const std::int32_t c = anchor ? classOfKind(anchor->kind) : -1;
    if (c == ClassPunto || c == ClassSegmento || c == ClassVector) e->defined = anchor->defined ? 1 : 0;
    else e->defined = 1;  // free, or an anchor of no use: the picture stays where it is
}

}  // namespace

void recomputeFrameElement(elem* e) {
    switch (e->kind) {
    case KindEjesCoordenadas: recomputeAxes(e); return;
    case KindCuadricula: requireFixedParents(e, RoleAxes); return;
    case KindCoordenadasPunto: recomputeCoordinates(e); return;
    case KindEcuacionRecta: requireFixedParents(e, RoleStraight, RoleAxes); return;
    case KindEcuacionCircunferencia: requireFixedParents(e, RoleCircle, RoleAxes); return;
    case KindEcuacionConica: requireFixedParents(e, RoleConic, RoleAxes); return;
    case KindNombre: requireFixedParents(e, RoleAny); return;
    case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: requireFixedParents(e, RoleStraight, RoleStraight); return;
    case KindComprobadorPertenencia: requireFixedParents(e, RolePoint, RoleAny); return;
    case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: requireFixedParents(e, RolePoint, RolePoint, RolePoint); return;
    case KindBitmap: recomputeBitmapValidity(e); return;
    default: return;
    }
}
