// The installed services and the stand-in binding of a new point to an element.
#include "mainwin/canvas/canvas_services.h"

#include <cmath>

#include "engine/constructions/compound_constructions.h"
#include "engine/constructions/construction_edits.h"
#include "engine/constructions/create_element.h"
#include "engine/curves/loci.h"
#include "engine/geometry/point_on_element.h"
#include "engine/texts/value_placement.h"
#include "render/hit_tests.h"
#include "render/previews.h"

// The engine's own operations; tests may swap a slot for a fake.
ConstructionServices constructionServices{
    bindPointWithoutRedraw, createTransformedImage, createRegularPolygon, createAllIntersections,
    canBuildLocus,          scaleConstruction,      dragAttachedText,
};
PreviewServices previewServices{drawPolygonPreview, chooseStarPolygon, drawRegularPolygonPreview};

elem* bindNewPointToElement(elem* target, double x, double y) {
    if (!target) return nullptr;
    if (constructionServices.bindPointToElement) return constructionServices.bindPointToElement(target, nullptr, x, y);

    ConstructionRequest request;
    request.parent1 = target;
    request.mode = 0;
    if (classOfKind(target->kind) == ClassCuadricula) {
        Point node;
        if (!hitTestServices.snapToGridNode || !hitTestServices.snapToGridNode(target, node, x, y)) return nullptr;
        request.kind = KindPuntoEnCuadricula;
        request.x2 = node.x;
        request.y2 = node.y;
        return createElement(&request);
    }
    // The projection reads the carrier from a point record.
    elem probe;
    probe.kind = KindPuntoEnElemento;
    probe.parent1 = target;
    double distance = 0.0;
    const double t = projectOntoParent(&probe, distance, x, y);
    request.kind = KindPuntoEnElemento;
    request.y2 = t;
    // On a polygon the parameter is the side index plus the fraction along that side.
    if (classOfKind(target->kind) == ClassPoligono && std::isfinite(t) && t >= 0.0 && t < MaxRecordCount)
        request.mode = static_cast<std::int32_t>(t);
    return createElement(&request);
}

std::int32_t hasGridDrivenLocus(elem* head) {
    for (elem* e = head; e; e = e->nextElement)
        if (classOfKind(e->kind) == ClassLugarGeometrico && e->parent2 && e->parent2->kind == KindPuntoEnCuadricula)
            return 1;
    return 0;
}
