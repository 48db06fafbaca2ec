// The animation step of one table entry, by the animated element's kind and, for a point on an
// element, by its carrier's class.
#include "dialogs/animation_step.h"

#include <cmath>
#include <numbers>

#include "engine/constructions/create_element.h"
#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"

namespace {

// Each call reads the entry's speed and direction afresh, turns them into one signed step and
// passes it to the routine for the element's kind, which writes straight into the element's
// fields. Where a value meets a limit it is put back in range and the entry's reverse flag is
// flipped, so the following call moves the other way. Polygons, circles and conics wrap round
// instead and leave the flag alone. Elements that depend on the moved one are not recomputed here.
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double FarLimit = 999.0;       // lines, rays and radii run at most this far
constexpr double NearEnd = 0.0001;       // where a point bounces back off a segment's end
constexpr double ConicLastSample = 119.0;
constexpr double TurnPerStep = 0.01;     // radians a line turns per unit of step
constexpr double TurnRadius = 100.0;

void toggle(std::int32_t& reverse) { reverse = reverse ? 0 : 1; }

double distanceOfPoints(const elem* e) { return computeDistance(e->x, e->y, e->x2, e->y2); }

// t moved by step / L, bounced into [low, high] (to lowTo / highTo); nothing when L is 0.
void runBounced(AnimationEntry& entry, double& t, double step, double L, double low, double lowTo, double high,
                double highTo) {
    // Dividing by a zero length would make the parameter infinite or NaN, and no later step could
    // bring it back.
    if (L == 0.0 || !std::isfinite(L)) return;
    // Dividing by the length turns a world distance into a share of the carrier: step 1 on a
    // segment 50 long adds 0.02.
    t += step / L;
    if (t > high) {
        t = highTo;
        toggle(entry.reverse);
    } else if (t < low) {
        t = lowTo;
        toggle(entry.reverse);
    }
}

double polygonSideLength(const PolygonElement* polygon, double t, std::int32_t n) {
    // A parameter exactly at n (or beyond after a damaged file) measures the last side.
    std::int32_t k = t >= 0.0 && t < n ? static_cast<std::int32_t>(t) : (t >= n ? n - 1 : 0);
    // The caller passes n of at least 1 and at most the sides held, so k is a valid index. With n
    // = 4, t = 2.7 measures side 2 and t = 4 measures side 3.
    const elem& side = polygon->sides[static_cast<std::size_t>(k)];
    return distanceOfPoints(&side);
}

// The graph keeps the two ends of its range in y and x2, and the axis unit turns their difference
// into world length: -2 to 3 at unit 20 gives 100. The result 0 for unsuitable parents makes
// runBounced leave the point where it is.
double graphDomainLength(const elem* graph) {
    const elem* function = graph->parent1;
    const elem* axes = graph->parent2;
    if (!function || !axes || axes->kind != KindEjesCoordenadas) return 0.0;
    const auto* a = static_cast<const AxesElement*>(axes);
    const double unit = function->mode == FunctionXofY ? a->yUnit : a->xUnit;
    return std::fabs((graph->x2 - graph->y) * unit);
}

void stepPointOnElement(AnimationEntry& entry, elem* point, double step) {
    elem* carrier = point->parent1;
    // On a locus the parameter is the driver's, measured along the driver's own carrier.
    if (carrier && carrier->kind == KindLugarGeometrico) {
        elem* driver = findUltimateDriver(carrier);
        carrier = driver ? driver->parent1 : nullptr;
    }
    if (!carrier) return;
    // A reference, so each branch below changes the point's stored parameter in place.
    double& t = point->y2;
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassRecta:
        if (carrier->kind == KindRectaPor2Puntos) {
            const double L = distanceOfPoints(carrier);
            // Tested here as well as in runBounced, because the limits passed to it are themselves
            // divided by L.
            if (L == 0.0) return;
            // The parameter counts multiples of the distance between the two defining points. With
            // L = 100 the limits are -9.99 and 9.99, which is 999 world units either way.
            runBounced(entry, t, step, L, -FarLimit / L, -FarLimit / L, FarLimit / L, FarLimit / L);
        } else {
            // On the other lines the parameter is already a world distance, so a length of 1
            // leaves the step unscaled.
            runBounced(entry, t, step, 1.0, -FarLimit, -FarLimit, FarLimit, FarLimit);
        }
        return;
    case ClassSemirecta:
        if (carrier->kind == KindSemirectaPor2Puntos) {
            const double L = distanceOfPoints(carrier);
            if (L == 0.0) return;
            runBounced(entry, t, step, L, 0.0, 0.0, FarLimit / L, FarLimit / L);
        } else {
            runBounced(entry, t, step, 1.0, 0.0, 0.0, FarLimit, FarLimit);
        }
        return;
    case ClassSegmento:
    case ClassVector:
        runBounced(entry, t, step, distanceOfPoints(carrier), 0.0, NearEnd, 1.0, 1.0 - NearEnd);
        return;
    case ClassPoligono: {
        if (carrier->kind != KindPoligono) return;
        const auto* polygon = static_cast<const PolygonElement*>(carrier);
        const auto held = static_cast<std::int32_t>(polygon->sides.size());
        // The stored side count may exceed the sides held; the smaller one keeps the index within
        // the vector.
        const std::int32_t n = polygon->sideCount < held ? polygon->sideCount : held;
        if (n < 1) return;
        // The whole part of t is the side and the fraction the place on it. The side the point
        // stands on now scales the whole step, even when the step passes a corner.
        const double L = polygonSideLength(polygon, t, n);
        if (L == 0.0 || !std::isfinite(L)) return;
        t += step / L;
        // With 4 sides, 4.02 restarts at 0.0001 and -0.01 at 3.9999, so the point keeps going
        // round in the same direction.
        if (t > n) t = NearEnd;
        else if (t < 0.0) t = n - NearEnd;
        return;
    }
    case ClassCircunferencia: {
        // The distance from centre to second point is the radius, so step / L is an angle in
        // radians: step 1 at radius 50 turns 0.02.
        const double L = distanceOfPoints(carrier);
        if (L == 0.0 || !std::isfinite(L)) return;
        t += step / L;
        // A point running in reverse goes through negative angles, hence the test on the absolute
        // value.
        if (std::fabs(t) > TwoPi) t = NearEnd;
        return;
    }
    case ClassArco: {
        const double L = arcElementLength(carrier);
        runBounced(entry, t, step, L, 0.0, NearEnd, 1.0, 1.0 - NearEnd);
        return;
    }
    case ClassLugarGeometrico:
        if (carrier->kind != KindRepresentacionFuncion) return;
        runBounced(entry, t, step, graphDomainLength(carrier), 0.0, 0.0, 1.0, 1.0);
        return;
    case ClassConica:
        // The step is not divided by any length here, so equal steps need not cover equal
        // distances along the curve.
        t += 0.1 * step;
        if (t > ConicLastSample) t = 0.0;
        else if (t < 0.0) t = ConicLastSample;
        return;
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
        // The classes are named without a default, so a compiler can warn when a new class is
        // missing from the switch.
        return;
    }
}

void turnAboutFirstPoint(elem* e, double step) {
    const Point p{e->x, e->y};
    const Point q{e->x2, e->y2};
    // Coinciding points give no direction to turn.
    if (p.x == q.x && p.y == q.y) return;
    Point r;
    // Only the direction matters for a line or ray. Putting the second point at distance 100
    // before turning stops rounding errors from building up in its distance over many steps.
    stepTowards(r, TurnRadius, p, q);
    Point turned;
    rotatePoint(turned, TurnPerStep * step, r, p);
    e->x2 = turned.x;
    e->y2 = turned.y;
}

void growAboutCentre(AnimationEntry& entry, elem* e, double step) {
    const Point c{e->x, e->y};
    const Point q{e->x2, e->y2};
    if (c.x == q.x && c.y == q.y) return;  // no direction to grow in
    // The radius is measured from the two points, as no separate value is kept; the new one is
    // laid off in the same direction.
    double r = computeDistance(c, q) + step;
    if (r < 0.0) {
        r = 0.0;
        toggle(entry.reverse);
    } else if (r > FarLimit) {
        r = FarLimit;
        toggle(entry.reverse);
    }
    Point out;
    stepTowards(out, r, c, q);
    e->x2 = out.x;
    e->y2 = out.y;
}

void runParameter(AnimationEntry& entry, ParameterElement* p, double step) {
    // One unit of step covers 1/999 of the range, so bounds 0 and 99.9 give 0.1 whatever the
    // parameter's scale.
    const double increment = std::fabs(p->maxValue - p->minValue) / 999.0;
    p->x += step * increment;
    // The bounds may be stored in either order.
    const double low = p->maxValue > p->minValue ? p->minValue : p->maxValue;
    const double high = p->maxValue > p->minValue ? p->maxValue : p->minValue;
    if (p->x < low) {
        p->x = low;
        toggle(entry.reverse);
    } else if (p->x > high) {
        p->x = high;
        toggle(entry.reverse);
    }
}

}  // namespace

double animationStepSize(const AnimationEntry& entry) {
    double s = entry.speed * 0.1;
    if (entry.reverse) s = -s;
    // Multiplying by the absolute value squares the size and keeps the sign: speed 5 gives 0.25,
    // or -0.25 in reverse.
    return std::fabs(s) * s;
}

void stepAnimationEntry(AnimationEntry& entry) {
    elem* e = entry.element;
    if (!e) return;
    const double step = animationStepSize(entry);
    // Only these kinds are animatable (`isAnimatable`); an entry of any other kind stays still.
    if (e->kind == KindPuntoEnElemento) stepPointOnElement(entry, e, step);
    else if (e->kind == KindRectaPorPunto || e->kind == KindSemirectaPor1Punto) turnAboutFirstPoint(e, step);
    else if (e->kind == KindCircunferenciaCentro) growAboutCentre(entry, e, step);
    else if (e->kind == KindParametro) runParameter(entry, static_cast<ParameterElement*>(e), step);
}
