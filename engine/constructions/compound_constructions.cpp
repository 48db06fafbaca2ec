// Compound constructions, binding and redefinition. Every new element goes through `createElement`,
// so the list only grows at its tail; the one reorder (`moveDependentsBehind`) moves a block of
// dependents to the tail instead of sorting, which keeps the order of everything else untouched.
#include "engine/constructions/compound_constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/geometry/areas_arcs.h"
#include "engine/model/clone.h"
#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/recompute/intersection_points.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"

// Builds figures made of several elements, ties points to the elements that carry them, and puts
// one element in the place of another. Images and polygons come from a chain of small creations
// through one shared request, which each creation overwrites, so its inputs are read out first.
// Binding an existing point and redefining an element edit the list instead:
// `moveDependentsBehind` first restores the order of parents before dependents, and the marks it
// leaves tell the following loops which elements depend on the old one. When a creation fails the
// chain stops, and the elements already made stay in the list.
CompoundConstructionHooks compoundConstructionHooks;

namespace {

// Null gives -1 instead of being dereferenced, so a missing parent can go straight into a class
// comparison.
std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }
Point at(const elem* e) { return {e->x, e->y}; }

// One creation through the shared request; the request comes back cleared.
elem* build(ConstructionRequest* r, std::int32_t kind, elem* p1, elem* p2 = nullptr, elem* p3 = nullptr,
            double y2 = 0.0, std::int32_t visible = VisibilityShown) {
    // Every field used by a creation is set again, since the request is shared and a parameter or
    // mode left by the previous step would otherwise slip into this one. The caller's own parents
    // are overwritten here as well.
    r->kind = kind;
    r->parent1 = p1;
    r->parent2 = p2;
    r->parent3 = p3;
    r->x = r->y = r->x2 = 0.0;
    r->y2 = y2;
    r->mode = -1;
    r->aux = 0;
    elem* e = createElement(r);
    if (e) e->visible = visible;
    return e;
}

// Polygons and conics take their points from the creation context; what the canvas keeps there
// for its own construction is given back afterwards.
elem* buildFromPointList(ConstructionRequest* r, std::int32_t kind, const ElementPtrList& points) {
    // The list is put back whether or not the creation succeeded; there must be no return between
    // the two assignments.
    ElementPtrList saved = creationContext.pointList;
    creationContext.pointList = points;
    elem* e = build(r, kind, nullptr);
    creationContext.pointList = std::move(saved);
    return e;
}

// Holds what stays the same over all the points of one image: the kind of point to create and the
// second and third parents. They are copied out of the request because the first `build`
// overwrites them there. The request itself is borrowed.
struct Transformation {
    ConstructionRequest* request;
    std::int32_t pointKind;
    elem* own2;
    elem* own3;
    elem* image(elem* p, std::int32_t visible = VisibilityShown) const {
        return build(request, pointKind, p, own2, own3, 0.0, visible);
    }
    // The parameter travels in `y2`, the same field in which `bindPointWithoutRedraw` stores it.
    // What it measures depends on the object: a fraction, a length or an angle, as in
    // `bindingParameter`.
    elem* hiddenOn(elem* object, double t) const {
        return build(request, KindPuntoEnElemento, object, nullptr, nullptr, t, VisibilityHidden);
    }
};

void imageOfLine(const Transformation& tr, elem* object) {
    // Whatever defined the original, its image is defined by two image points, so just the
    // distinction between a line and a ray has to survive.
    const std::int32_t through = classOf(object) == ClassSemirecta ? KindSemirectaPor2Puntos : KindRectaPor2Puntos;
    switch (static_cast<ElementKind>(object->kind)) {
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos: {
        // The parents keep their order, so the image of a ray starts at the image of the ray's
        // first point. Each step runs only if the one before gave an element.
        elem* a = tr.image(object->parent1);
        elem* b = a ? tr.image(object->parent2, VisibilityHidden) : nullptr;
        if (b) build(tr.request, through, a, b);
        return;
    }
    case KindMediatriz: {
        // The parents of this kind are not used as points of the line. Two helpers on the line
        // itself, at parameters 10 and -10 and so on opposite sides of its base point, supply the
        // two images.
        elem* h1 = tr.hiddenOn(object, 10.0);
        elem* h2 = h1 ? tr.hiddenOn(object, -10.0) : nullptr;
        elem* a = h2 ? tr.image(h1, VisibilityHidden) : nullptr;
        elem* b = a ? tr.image(h2, VisibilityHidden) : nullptr;
        if (b) build(tr.request, KindRectaPor2Puntos, a, b);
        return;
    }
    // There is no default case: a kind added to the enumeration gets no image until it is placed
    // in one of these groups.
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindSemirectaPor1Punto: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindSegmento: case KindPoligono:
    case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto:
    case KindCircunferenciaRadioCentro: case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico:
    case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico:
    case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma: {
        // Parallels, perpendiculars and bisectors keep their point second.
        const bool pointSecond = object->kind == KindRectaParalela || object->kind == KindRectaPerpendicular ||
                                 object->kind == KindBisectriz;
        elem* own = pointSecond ? object->parent2 : object->parent1;
        if (!own) return;
        // For these kinds the parameter is a length, not a fraction, so 10.0 puts the helper well
        // away from the line's base point. Two coinciding points would not fix a direction.
        elem* h = tr.hiddenOn(object, 10.0);
        elem* a = h ? tr.image(own) : nullptr;
        elem* b = a ? tr.image(h, VisibilityHidden) : nullptr;
        if (b) build(tr.request, through, a, b);
        return;
    }
    }
}

void imageOfCircle(const Transformation& tr, elem* object) {
    if (object->kind == KindCircunferenciaCentroPunto) {
        elem* c = tr.image(object->parent1);
        elem* p = c ? tr.image(object->parent2, VisibilityHidden) : nullptr;
        if (p) build(tr.request, KindCircunferenciaCentroPunto, c, p);
        return;
    }
    // A radius given as a number does not transform (a homothety scales it): go through a point.
    elem* h = tr.hiddenOn(object, 1.0);
    // On a circle the parameter is an angle, so the helper made with 1.0 is simply some point of
    // the circumference. Its image and the image of the centre together give the new radius.
    elem* c = h ? tr.image(object->parent1) : nullptr;
    elem* p = c ? tr.image(h, VisibilityHidden) : nullptr;
    if (p) build(tr.request, KindCircunferenciaCentroPunto, c, p);
}

// The images of `points` in order, shown; empty when one could not be made.
ElementPtrList imagesOf(const Transformation& tr, const ElementPtrList& points) {
    ElementPtrList out;
    for (elem* p : points) {
        elem* q = p ? tr.image(p) : nullptr;
        // One missing point discards the whole result, so a polygon, arc or conic is never built
        // from an incomplete set. Callers need to test only for an empty list. Images made before
        // the failure remain in the document.
        if (!q) return {};
        out.push_back(q);
    }
    return out;
}

// The straight lines' part of binding: F where an axis-parallel line through P meets AB, vertical
// when AB is more horizontal than vertical so that the crossing is never grazing.
bool axisCrossing(Point& f, Point a, Point b, Point p) {
    // With A (0, 0), B (4, 1) and P (2, 5) the horizontal extent 4 exceeds the vertical 1, so the
    // helper line runs through (2, 5) and (2, 6) and meets AB at (2, 0.5). With equal extents the
    // horizontal line is taken.
    const Point q = std::fabs(b.x - a.x) > std::fabs(b.y - a.y) ? Point{p.x, p.y + 1.0} : Point{p.x + 1.0, p.y};
    return intersectLines(f, a, b, p, q) != 0;
}

// |AF| / |AB| (or |AF| when `absolute`), negative when F lies behind A as seen from B.
double signedAlong(Point a, Point b, Point f, bool absolute) {
    const double ab = computeDistance(a, b);
    double t = computeDistance(a, f);
    // A and B that nearly coincide give the fraction 0 instead of a division by almost nothing.
    if (!absolute) t = ab < MinimumDivisor ? 0.0 : t / ab;
    // The sign comes from the scalar product of AF and AB. For A (0, 0), B (4, 0) and F (-1, 0)
    // the product is -4, so the fraction is -0.25 and the absolute form is -1.
    const bool behind = (f.x - a.x) * (b.x - a.x) + (f.y - a.y) * (b.y - a.y) < 0.0;
    return behind ? -t : t;
}

double polygonParameter(const PolygonElement* polygon, std::int32_t& side, Point p) {
    // Dividing by the view scale keeps the tolerance the same size on the screen at every zoom: 5
    // at a scale of 50 is 0.1 in the plane. A scale that is not positive counts as 1.
    const double tolerance = programOptions.pickTolerance / (viewScale > 0.0 ? viewScale : 1.0);
    for (std::int32_t s = 0; s < polygon->sideCount; ++s) {
        const elem& e = polygon->sides[s];
        if (!e.defined) continue;
        const Point a{e.x, e.y}, b{e.x2, e.y2};
        const double ab2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        // The squared length is the divisor of the next step, so sides of almost no length are
        // passed over.
        if (ab2 < MinimumDivisor) continue;
        // The foot of the perpendicular from P as a fraction of the side. From (0, 0) to (4, 0)
        // with P at (1, 0.01) it is 4 / 16 = 0.25.
        const double u = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / ab2;
        if (u < 0.0 || u > 1.0) continue;
        const Point f{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
        if (computeDistance(p, f) < tolerance) {
            side = s;
            // The whole part is the side's index and the rest the place along it: a quarter of the
            // way along side 2 gives 2.25. The first side within the tolerance wins, even if a
            // later one is nearer.
            return s + u;
        }
    }
    // Near a convex corner no foot lies on a side although the pick test accepted the position:
    // take the projection dragging uses, so the point does not jump on its first drag.
    double distance = 0.0;
    const double t = projectOntoPolygon(polygon, distance, p.x, p.y);
    // Finiteness is tested before the conversion, because a NaN has no integer value. The upper
    // bound matters at the closing vertex: with four sides a parameter of 4.0 would name side 4,
    // and the last is 3.
    side = std::isfinite(t) && t >= 0.0 ? std::min(static_cast<std::int32_t>(t), std::max(polygon->sideCount - 1, 0)) : 0;
    return std::isfinite(t) ? t : 0.0;
}

// The gate for binding. The grid is accepted although `bindingParameter` has no case of its own
// for it, because a point on a grid is held by a node and not by a parameter.
bool canCarryPoint(std::int32_t cls) {
    switch (static_cast<ElementClass>(cls)) {
    case ClassRecta:
    case ClassSemirecta:
    case ClassSegmento:
    case ClassVector:
    case ClassPoligono:
    case ClassCircunferencia:
    case ClassArco:
    case ClassLugarGeometrico:
    case ClassConica:
    case ClassCuadricula:
        return true;
    case ClassPunto: case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
    case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
    case ClassInterseccion: case ClassBoton: case ClassBitmap: case ClassIteracion:
        return false;
    }
    return false;
}

}  // namespace

// ---- Images, polygons, crossings --------------------------------------------------------------

void createTransformedImage(ConstructionRequest* request, std::int32_t pointKind) {
    if (!request) return;
    elem* object = request->parent1;
    // Must come before the first creation: from then on the request no longer holds the
    // transformation's parents.
    const Transformation tr{request, pointKind, request->parent2, request->parent3};
    if (!object) {
        request->parent2 = request->parent3 = nullptr;
        return;
    }
    switch (static_cast<ElementClass>(classOf(object))) {
    case ClassPunto: tr.image(object); return;
    case ClassRecta:
    case ClassSemirecta: imageOfLine(tr, object); return;
    case ClassSegmento:
    case ClassVector: {
        // A vector stays a vector; both kinds are rebuilt from the images of their two end points,
        // shown.
        const std::int32_t kind = classOf(object) == ClassVector ? KindVector : KindSegmento;
        elem* a = object->parent1 ? tr.image(object->parent1) : nullptr;
        elem* b = a && object->parent2 ? tr.image(object->parent2) : nullptr;
        if (b) build(request, kind, a, b);
        return;
    }
    case ClassPoligono: {
        const auto* polygon = static_cast<const PolygonElement*>(object);
        ElementPtrList vertices;
        // Each side has its starting vertex as first parent, so walking the sides yields the
        // vertices in drawing order, and the image keeps that order.
        for (std::int32_t i = 0; i < polygon->sideCount; ++i) vertices.push_back(polygon->sides[i].parent1);
        const ElementPtrList images = imagesOf(tr, vertices);
        if (!images.empty()) buildFromPointList(request, KindPoligono, images);
        return;
    }
    case ClassCircunferencia: imageOfCircle(tr, object); return;
    case ClassArco: {
        const ElementPtrList images = imagesOf(tr, {object->parent1, object->parent2, object->parent3});
        if (!images.empty()) build(request, KindArco3Puntos, images[0], images[1], images[2]);
        return;
    }
    case ClassConica: {
        const auto* conic = static_cast<const ConicElement*>(object);
        const ElementPtrList images =
            imagesOf(tr, ElementPtrList(std::begin(conic->conicPoints), std::end(conic->conicPoints)));
        if (!images.empty()) buildFromPointList(request, KindConica5Puntos, images);
        return;
    }
    case ClassAngulo:
    case ClassLugarGeometrico:
    case ClassTexto:
    case ClassNombre:
    case ClassNumero:
    case ClassFuncion:
    case ClassEjes:
    case ClassTabla:
    case ClassEcuacion:
    case ClassCoordenadas:
    case ClassPropiedad:
    case ClassInterseccion:
    case ClassCuadricula:
    case ClassBoton:
    case ClassBitmap:
    case ClassIteracion:
        break;
    }
    // Reached by the classes that have no image. No creation has cleared the request for them, so
    // it is done here and the next construction starts without stale parents.
    request->parent1 = request->parent2 = request->parent3 = nullptr;
}

void createRegularPolygon(ConstructionRequest* request) {
    if (!request) return;
    elem* centre = request->parent1;
    elem* first = request->parent2;
    // On entry `mode` carries the number of vertices and `kind` the number of steps between
    // neighbours. Both have to be read before the request is reset and reused for the vertices.
    const std::int32_t n = request->mode;
    const std::int32_t k = request->kind;
    request->parent1 = request->parent2 = request->parent3 = nullptr;
    request->mode = -1;
    if (!centre || !first || n < 3 || n > MaxRecordCount) return;
    // With n = 5 and k = 1 the step is 72 degrees, the ordinary pentagon; k = 2 gives 144 degrees
    // and so the five-pointed star.
    const double step = 2.0 * std::numbers::pi * k / n;
    ElementPtrList vertices{first};
    for (std::int32_t i = 1; i < n; ++i) {
        // Each vertex is turned from the first one by its full angle, not from its predecessor, so
        // rounding does not add up around the polygon and no vertex depends on another created
        // here.
        elem* v = build(request, KindVerticePoligonoRegular, centre, first, nullptr, i * step);
        if (!v) return;
        vertices.push_back(v);
    }
    if (elem* polygon = buildFromPointList(request, KindPoligono, vertices)) polygon->mode = -1;  // no fill
}

void createAllIntersections(ConstructionRequest* request) {
    if (!request) return;
    elem* a = request->parent1;
    elem* b = request->parent2;
    request->parent1 = request->parent2 = request->parent3 = nullptr;
    request->mode = -1;
    if (!a || !b) return;
    // Puts the locus first, whichever way round the two were picked. If neither is one the next
    // test ends the call, which is what makes the cast to `CurveElement` below valid.
    if (classOf(a) != ClassLugarGeometrico) std::swap(a, b);
    if (classOf(a) != ClassLugarGeometrico) return;
    std::vector<Point> crossings;
    // The curve engine stands above the constructions (its sweeps snap to grids and follow drivers).
    if (!curveEngineHooks.curveIntersections) return;
    const std::int32_t m = curveEngineHooks.curveIntersections(static_cast<CurveElement*>(a), b, crossings);
    for (std::int32_t i = 0; i < m; ++i) {
        request->kind = KindPuntoInterseccion;
        request->parent1 = a;
        request->parent2 = b;
        request->parent3 = nullptr;
        request->mode = CaseCurve;
        // The position in the engine's result is stored as the point's identity: three crossings
        // give points with `aux` 0, 1 and 2. The coordinates found here are not passed on. The
        // request is filled anew in each round because a creation may clear it.
        request->aux = i;
        if (!createElement(request)) return;
    }
    request->aux = 0;
}

// ---- Binding ----------------------------------------------------------------------------------

double bindingParameter(const elem* target, std::int32_t& side, double x, double y) {
    // Reset for every class; only the polygon case writes another value.
    side = 0;
    if (!target) return 0.0;
    const Point p{x, y};
    const Point a = at(target), b{target->x2, target->y2};
    Point f;
    switch (static_cast<ElementClass>(classOf(target))) {
    case ClassRecta:
    case ClassSemirecta: {
        if (!axisCrossing(f, a, b, p)) return 0.0;
        // A line through two points measures in units of |AB|, the other lines in plain length.
        // With A (0, 0), B (4, 0) and P (2, 3) the crossing is (2, 0), giving 0.5 for the first
        // and 2 for the others.
        const bool byFraction = target->kind == KindRectaPor2Puntos || target->kind == KindSemirectaPor2Puntos;
        const double t = signedAlong(a, b, f, !byFraction);
        // Nothing of a ray lies behind its origin: a negative parameter would place the point off it.
        return classOf(target) == ClassSemirecta ? std::max(t, 0.0) : t;
    }
    case ClassSegmento:
    case ClassVector:
        if (!axisCrossing(f, a, b, p)) return 0.0;
        // Kept on the segment: a parameter beyond its ends would place the point off it.
        return std::clamp(signedAlong(a, b, f, false), 0.0, 1.0);
    case ClassPoligono: return polygonParameter(static_cast<const PolygonElement*>(target), side, p);
    case ClassCircunferencia: {
        double t = 0.0;
        // The angle is taken about the centre, starting from the direction of increasing x.
        computeOrientedAngle(t, Point{a.x + 1.0, a.y}, a, p);  // unchanged (0) at the centre itself
        return t;
    }
    case ClassArco: {
        const double r = target->parent1 ? computeDistance(a, at(target->parent1)) : 0.0;
        const double d = computeDistance(a, p);
        // The position is first moved along its radius onto the arc's circle: centre (0, 0),
        // radius 5 and P (6, 8) at distance 10 give (3, 4). At the centre, or with no radius,
        // there is no direction to scale and P is used as it is.
        const Point onCircle = d > 0.0 && r > 0.0 ? Point{a.x + (p.x - a.x) * r / d, a.y + (p.y - a.y) * r / d} : p;
        return locateOnArc(target, onCircle.x, onCircle.y);
    }
    case ClassLugarGeometrico: {
        double distance = 0.0;
        return projectOntoLocus(static_cast<const CurveElement*>(target), distance, x, y);
    }
    case ClassConica: {
        double distance = 0.0;
        return projectOntoConic(static_cast<const ConicElement*>(target), distance, x, y);
    }
    case ClassPunto:
    case ClassAngulo:
    case ClassTexto:
    case ClassNombre:
    case ClassNumero:
    case ClassFuncion:
    case ClassEjes:
    case ClassTabla:
    case ClassEcuacion:
    case ClassCoordenadas:
    case ClassPropiedad:
    case ClassInterseccion:
    case ClassCuadricula:
    case ClassBoton:
    case ClassBitmap:
    case ClassIteracion:
        break;
    }
    return 0.0;
}

elem* bindPointWithoutRedraw(elem* target, elem* point, double x, double y) {
    // All refusals, here and down to the reordering, come before the point is altered, so a null
    // result leaves its definition as it was.
    if (!target || target == point || !currentDocument || !canCarryPoint(classOf(target))) return nullptr;
    // Only a plain point record may change its kind in place: other records own data of their kind.
    if (point && (classOf(point) != ClassPunto || recordTypeOfKind(point->kind) != RecordType::Elem)) return nullptr;
    const bool onGrid = classOf(target) == ClassCuadricula;
    Point node;
    if (onGrid && !snapToGridNode(target, node, x, y)) return nullptr;
    std::int32_t side = 0;
    const double t = onGrid ? 0.0 : bindingParameter(target, side, x, y);

    if (!point) {
        ConstructionRequest request;
        request.kind = onGrid ? KindPuntoEnCuadricula : KindPuntoEnElemento;
        request.parent1 = target;
        // A grid point keeps its node in `x2` and `y2`; on other carriers `y2` is the parameter
        // and `mode` the polygon side.
        request.x2 = onGrid ? node.x : 0.0;
        request.y2 = onGrid ? node.y : t;
        request.mode = side;
        return createElement(&request);
    }

    // Fails when the target itself depends on the point, which would close a circle of references.
    // On success the target precedes the point and all that depends on it.
    if (!moveDependentsBehind(point, target)) return nullptr;
    // Read now, because the kind is overwritten before the answer would otherwise be needed.
    const bool wasOnElement = point->kind == KindPuntoEnElemento;
    point->parent1 = target;
    point->parent2 = point->parent3 = nullptr;
    point->aux = 0;
    if (onGrid) {
        point->kind = KindPuntoEnCuadricula;
        point->x2 = node.x;
        point->y2 = node.y;
        point->mode = 0;
        return point;
    }
    // The marks still stand from `moveDependentsBehind`, so the loop reaches exactly the elements
    // that depend on this point. Nothing that clears marks may be inserted in between.
    if (wasOnElement) {
        // A locus parameter found for the old carrier means nothing on the new one.
        for (elem* q = currentDocument->firstElement; q; q = q->nextElement)
            if (q != point && q->mark && q->kind == KindPuntoEnElemento && classOf(q->parent1) == ClassLugarGeometrico)
                q->y2 = 0.0;
    }
    point->kind = KindPuntoEnElemento;
    point->y2 = t;
    point->mode = side;
    return point;
}

elem* bindPointToElement(elem* target, elem* point, std::int32_t paint, double x, double y) {
    elem* result = bindPointWithoutRedraw(target, point, x, y);
    if (!result) return nullptr;
    // Binding changes the definition but not the coordinates; this recomputation moves the point
    // to its place. It therefore has to precede the painting below.
    if (creationContext.host)
        creationContext.host->recomputeAndRedraw();
    else
        recomputationPass();
    if (paint == 1 && compoundConstructionHooks.paint) compoundConstructionHooks.paint();
    return result;
}

// ---- Reorder and redefinition -----------------------------------------------------------------

std::int32_t moveDependentsBehind(elem* oldElement, elem* newElement) {
    Documento_zema* doc = currentDocument;
    if (!doc || !oldElement || !newElement || oldElement == newElement) return 0;
    clearDependencyMarks();
    setMarkWithParts(oldElement, 1);
    markDependents(oldElement);
    setMarkWithParts(oldElement, 1);  // the walk restores old's own mark only, not its parts'
    // newElement may be an inline part: its mark and serial are its owner's block's.
    if (newElement->mark) return 0;
    // Serials are compared as list positions, so they have to be current before the comparison.
    renumberElements(doc->firstElement);
    if (newElement->serial < oldElement->serial) return 1;

    // The list is split and joined again, with both groups keeping their inner order. From old, a,
    // new, b, where only a depends on old, comes new, b, old, a.
    std::vector<elem*> moved;
    elem* kept = nullptr;  // tail of the elements that stay
    for (elem* q = doc->firstElement; q;) {
        // The successor is saved before the link is cut; the cut makes sure that whichever element
        // ends up last also ends the list.
        elem* next = q->nextElement;
        q->nextElement = nullptr;
        if (q->mark) {
            moved.push_back(q);
        } else {
            if (kept)
                kept->nextElement = q;
            else
                doc->firstElement = q;
            kept = q;
        }
        q = next;
    }
    if (!kept) doc->firstElement = nullptr;
    for (elem* q : moved) {
        if (kept)
            kept->nextElement = q;
        else
            doc->firstElement = q;
        kept = q;
    }
    // `kept` has advanced through the moved block too and is now the tail of the whole list.
    doc->lastElement = kept;
    renumberElements(doc->firstElement);
    return 1;
}

std::int32_t redefineElement(elem* newElement, elem* oldElement) {
    Documento_zema* doc = currentDocument;
    if (!doc || !newElement || !oldElement || newElement == oldElement) return 0;
    // Refused before anything changes: with new depending on old the references would form a cycle.
    clearDependencyMarks();
    // The marks serve just this test and are cleared again before the answer is used, so a refusal
    // leaves none behind.
    markDependents(oldElement);
    const bool cycle = newElement->mark != 0;
    clearDependencyMarks();
    if (cycle) return 0;

    // Only one label can remain. If both have one, the new element's wins; if only the old has
    // one, it is handed over further down.
    if (oldElement->label && newElement->label) deleteElement(oldElement->label);  // clears old's label
    // Besides the order this supplies the marks for the next loop. The old element is marked too,
    // hence its exclusion there: its own parents must not be rewritten.
    moveDependentsBehind(oldElement, newElement);
    for (elem* q = doc->firstElement; q; q = q->nextElement)
        if (q != oldElement && q->mark) replaceReference(q, oldElement, newElement);
    if (oldElement->label && !newElement->label) {
        newElement->label = oldElement->label;
        oldElement->label = nullptr;  // so that deleting old leaves the label attached
    }
    newElement->visible = oldElement->visible;
    newElement->colour = oldElement->colour;
    newElement->style = oldElement->style;
    // Old coloured by new would leave new coloured by itself.
    const bool selfDriven = oldElement->colourDriver == newElement;
    newElement->colourDriver = selfDriven ? nullptr : oldElement->colourDriver;
    newElement->colourMode = selfDriven ? 0 : oldElement->colourMode;

    auto& traced = doc->tracedElements;
    // Keeps the new element from being traced twice: a list of new and old becomes new alone,
    // while old by itself is replaced where it stands.
    if (isInList(newElement, traced))
        removeFromList(oldElement, traced);
    else
        std::replace(traced.begin(), traced.end(), oldElement, newElement);

    // Deleted only after its dependents, label and trace entry have been transferred, since its
    // colour and style are also read above.
    deleteElement(oldElement);
    // A label taken over has to name its new owner as parent.
    if (newElement->label) newElement->label->parent1 = newElement;
    return 1;
}
