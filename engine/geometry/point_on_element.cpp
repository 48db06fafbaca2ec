// Placing a point on its carrier by its parameter and projecting a position onto every carrier.
// Lines, rays and segments are crossed along an axis (vertical for a mostly horizontal carrier),
// as the hit tests measure them, so that a point follows the pointer the way picking sees it.
#include "engine/geometry/point_on_element.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/curve_engine_hooks.h"
#include "engine/options/program_options.h"

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// The side search accepts a foot or vertex only below this distance; it is also the distance
// reported for a polygon without usable sides.
constexpr double PolygonSearchStart = 99999.0;
constexpr double OffChord = 99999.0;        // distance of a chord whose foot misses it
constexpr double MinimumChord = 0.2;        // shorter chords of curves and conics give their end
// A foot at or past the far end of a chord is pulled back to this fraction, so a conic parameter
// keeps the index of its chord: on the chord from sample 7 to 8 the largest result is 7.9999, not
// 8.
constexpr double FractionCap = 0.9999;
constexpr double HitSegmentSlack = 2.0;  // a segment's foot may lie this far past either end
constexpr int ConicLast = ConicSampleCount - 1;
// Starting value for nearest searches: a finite distance is smaller, so the first real candidate
// always replaces it.
constexpr double Unreached = std::numeric_limits<double>::infinity();

Point positionOf(const elem* e) { return Point{e->x, e->y}; }
Point secondOf(const elem* e) { return Point{e->x2, e->y2}; }

// The axis-parallel line through X that crosses a carrier from p to q.
void axisLineThrough(Point p, Point q, Point x, Point& c1, Point& c2) {
    // Two points one unit apart are enough, because the intersection calls treat this pair as an
    // unbounded line and only its direction counts.
    c1 = x;
    c2 = isMoreHorizontal(p, q) ? Point{x.x, x.y + 1.0} : Point{x.x + 1.0, x.y};
}

// Foot of the perpendicular from X on the unbounded line AB, not limited to the stretch between A
// and B. It fails when A and B are closer than 0.0001; callers that ignore the result therefore
// preload `foot` with the start of the chord.
bool footOnLine(Point& foot, Point x, Point a, Point b) {
    Point q1, q2;
    if (!makePerpendicularThrough(q1, q2, a, b, x)) return false;
    return intersectLines(foot, q1, q2, a, b) == 1;
}

// |AB| in the denominator, 0 for a degenerate pair instead of an infinity.
double fractionOf(double part, double whole) { return whole < MinimumDivisor ? 0.0 : part / whole; }

// The smaller of the declared side count and the sides really held, so an index below it is valid
// in `sides`. A negative count passes through, which is why callers loop with `<` or test for n <
// 1.
std::int32_t usableSides(const PolygonElement* polygon) {
    const auto held = static_cast<std::int32_t>(polygon->sides.size());
    return polygon->sideCount < held ? polygon->sideCount : held;
}

// The linked parent's position takes precedence over the coordinates stored in the side; those are
// used only where no parent is linked.
Point sideStart(const elem& side) { return side.parent1 ? positionOf(side.parent1) : Point{side.x, side.y}; }
Point sideEnd(const elem& side) { return side.parent2 ? positionOf(side.parent2) : Point{side.x2, side.y2}; }

// Integer part of a stored parameter; a value outside int32 (or not a number) gives 0.
std::int32_t wholePart(double t) {
    // The range test comes before the cast because converting a double that does not fit is
    // undefined behaviour. Its negated form also catches NaN, for which both comparisons are
    // false.
    if (!(t > -2147483648.0 && t < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(t);
}

// Takes the smallest of the declared count and the three array sizes, so that one index is valid
// in points, parameters and colours alike. A zero or negative count gives 0.
int usableSampleCount(const CurveElement* curve) {
    std::size_t n = curve->usedSamples > 0 ? static_cast<std::size_t>(curve->usedSamples) : 0;
    for (std::size_t held : {curve->samplePoints.size(), curve->sampleParameters.size(), curve->sampleColours.size()})
        if (held < n) n = held;
    return static_cast<int>(n);
}

// The carrier of a locus's ultimate driver: past drivers that lie on other loci.
const elem* ultimateDriverCarrier(const CurveElement* curve) {
    if (curve->kind != KindLugarGeometrico) return nullptr;
    const elem* driver = curve->parent2;
    // Each step goes from a driver sitting on a locus to the driver of that locus, and stops at
    // the first driver whose carrier is something else. The depth limit ends the walk if the links
    // form a ring.
    for (int depth = 0; driver && driver->parent1 && driver->parent1->kind == KindLugarGeometrico; ++depth) {
        if (depth > ElementKindCount * 1000) return nullptr;  // a cycle cannot come from a valid list
        driver = driver->parent1->parent2;
    }
    return driver ? driver->parent1 : nullptr;
}

// The parameter on the chord that closes a curve, by the scale of its ultimate driver's carrier.
double closingChordParameter(const CurveElement* curve, double pmax, double f) {
    // Here f runs from sample 0 (f = 0) back to the last sample (f = 1), so the result falls from
    // the carrier's full turn to pmax. On a circle with pmax = 6.0 and f = 0.5 it is about 6.14,
    // halfway between 6.0 and 2π.
    const elem* carrier = ultimateDriverCarrier(curve);
    const std::int32_t cls = carrier ? classOfKind(carrier->kind) : -1;
    if (cls == ClassCircunferencia) return TwoPi - (TwoPi - pmax) * f;
    if (cls == ClassConica) {
        // With 120 samples, pmax = 118 and f = 0.1, r is 119.8. Values above 119 are mirrored to
        // 239 - r, here 119.2, because placeOnConic measures that stretch from sample 0 toward
        // sample 119.
        const double r = ConicSampleCount - (ConicSampleCount - pmax) * f;
        return r > ConicLast ? 2 * ConicLast + 1 - r : r;  // the conic's own closing chord runs backward
    }
    if (cls == ClassPoligono) {
        // For four sides, pmax = 3.9 and f = 0.5 the result is 3.95, between the last sample and
        // the end of side 3.
        const double n = static_cast<const PolygonElement*>(carrier)->sideCount;
        return n - (n - pmax) * f;
    }
    return f;
}

// False when the curve has no sample to project onto.
bool projectOntoSamples(const CurveElement* curve, double& distance, Point x, double& result) {
    // First finds the nearest drawn sample k, then the neighbour u whose chord with k is nearer,
    // and last interpolates the parameter at the foot on that chord. `distance` and `result` are
    // left unwritten when false is returned.
    const int n = usableSampleCount(curve);
    const Point* s = curve->samplePoints.data();
    const double* p = curve->sampleParameters.data();
    const std::int32_t* colour = curve->sampleColours.data();
    int k = -1, last = -1;
    double best = Unreached;
    for (int i = 0; i < n; ++i) {
        // Gaps are skipped, and `last` becomes the last drawn sample, which may lie before n - 1.
        // The closing chord is tied to that index.
        if (colour[i] == MissingSample) continue;
        last = i;
        const double d = computeDistance(s[i], x);
        if (d < best) {
            best = d;
            k = i;
        }
    }
    if (k < 0) return false;

    // chooseNearerChord answers 1 for its second chord and 2 for its first, so the mapping to
    // neighbours looks crossed. On a tie u stays k, and the zero-length chord below then yields
    // the sample itself.
    int u = k;
    if (k == 0) {
        if (n > 1) {
            // Sample 0 has no predecessor, so the last drawn sample stands in as its neighbour and
            // the chord between them is the closing one.
            const int c = chooseNearerChord(s[0], s[1], s[0], s[last], x);
            u = c == 1 ? last : c == 2 ? 1 : 0;
        }
    } else if (k == last) {
        const int c = chooseNearerChord(s[last], s[0], s[last], s[last - 1], x);
        u = c == 1 ? last - 1 : c == 2 ? 0 : last;
    } else {
        const int c = chooseNearerChord(s[k], s[k - 1], s[k], s[k + 1], x);
        u = c == 1 ? k + 1 : c == 2 ? k - 1 : k;
    }
    // The chosen neighbour lies in a gap, so there is no chord to interpolate on and the nearest
    // sample is the answer.
    if (colour[u] == MissingSample) {
        distance = computeDistance(s[k], x);
        result = p[k];
        return true;
    }
    // lo and hi are ordered by index while pmin and pmax are ordered by value. The index order is
    // needed for the closing test below, the value order for the interpolation.
    const int lo = k < u ? k : u;
    const int hi = k < u ? u : k;
    const double pmin = p[lo] < p[hi] ? p[lo] : p[hi];
    const double pmax = p[lo] < p[hi] ? p[hi] : p[lo];
    const double chord = computeDistance(s[lo], s[hi]);
    if (chord <= MinimumChord) {
        distance = computeDistance(s[lo], x);
        result = pmin;
        return true;
    }
    // Preloaded with the chord's start, so a failed perpendicular gives f = 0 instead of reading
    // an unset point.
    Point foot = s[lo];
    footOnLine(foot, x, s[lo], s[hi]);
    double f = computeDistance(s[lo], foot) / chord;
    if (f >= 1.0) f = FractionCap;
    distance = computeDistance(foot, x);
    // Samples 0 and `last` joined means the chord that would close the curve. Only with mode 1 is
    // it interpolated; otherwise the result is the parameter of whichever end is nearer, so the
    // point cannot stop between the ends.
    if (lo == 0 && hi == last) {
        if (curve->mode == 1)
            result = closingChordParameter(curve, pmax, f);
        else
            result = computeDistance(s[hi], x) > computeDistance(s[lo], x) ? pmin : pmax;
    } else {
        result = pmin + (pmax - pmin) * f;
    }
    return true;
}

}  // namespace

// ---- Pick measures of straight carriers ---------------------------------------------------------

bool isWithinPickTolerance(double distance) { return programOptions.pickTolerance > distance * viewScale; }

// Hit test of X against a segment, measured along the axis rather than at right angles. Returns 0
// for coincident ends, and the negated comparison below also refuses NaN lengths.
int hitSegment(Point b, Point a, Point x) {
    const double ab = computeDistance(a, b);
    if (!(ab >= CoincidenceTolerance)) return 0;
    Point c1, c2, foot;
    axisLineThrough(a, b, x, c1, c2);
    if (!intersectLines(foot, a, b, c1, c2)) return 0;
    // Comparing both distances with the length plus the slack limits the foot on either side. For
    // ends at 0 and 10, a foot at 12 is 12 from the first end and passes, while one at 12.5 does
    // not. The slack is in document units and is not scaled by the view.
    if (computeDistance(foot, a) > ab + HitSegmentSlack || computeDistance(foot, b) > ab + HitSegmentSlack) return 0;
    return isWithinPickTolerance(computeDistance(foot, x)) ? 1 : 0;
}

// Distance from X to an unbounded line along the axis. For the line through (0, 0) and (10, 5) and
// X = (4, 5) the vertical crossing is (4, 2), giving 3 where the perpendicular distance would be
// about 2.68. When 0 is returned `distance` is untouched.
int lineAxisDistance(double& distance, Point x, Point p, Point q) {
    if (!(computeDistance(p, q) >= CoincidenceTolerance)) return 0;
    Point c1, c2, foot;
    axisLineThrough(p, q, x, c1, c2);
    if (!intersectLines(foot, p, q, c1, c2)) return 0;
    distance = computeDistance(foot, x);
    return 1;
}

// Same measure as lineAxisDistance, but it also returns 0 when the axis line crosses the carrier
// behind the origin. There is no fallback to the origin here, unlike in projectOntoRay.
int rayAxisDistance(double& distance, Point x, Point origin, Point through) {
    if (!(computeDistance(origin, through) >= CoincidenceTolerance)) return 0;
    Point c1, c2, foot;
    axisLineThrough(origin, through, x, c1, c2);
    if (!intersectLineRay(foot, c1, c2, origin, through)) return 0;
    distance = computeDistance(foot, x);
    return 1;
}

// Projects a position onto the carrier of `point` and returns the parameter that placeOnCarrier
// takes back to a position. Without a carrier, or with a class that cannot carry a point, it
// returns 0 and leaves `distance` unwritten, so callers should initialise it.
double projectOntoParent(elem* point, double& distance, double x, double y) {
    elem* carrier = point->parent1;
    if (!carrier) return 0.0;
    // The classes are listed without a default, so a compiler that checks enum switches can report
    // a newly added class that has no case.
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassRecta:
        return projectOntoLine(carrier, distance, x, y);
    case ClassSemirecta:
        return projectOntoRay(carrier, distance, x, y);
    case ClassSegmento:
    case ClassVector:
        return projectOntoSegment(carrier, distance, x, y);
    case ClassPoligono:
        // The side index of the parameter held so far; the caller stores the new one.
        point->mode = wholePart(point->y2);
        return projectOntoPolygon(static_cast<const PolygonElement*>(carrier), distance, x, y);
    case ClassCircunferencia:
        return projectOntoCircle(carrier, distance, x, y);
    case ClassArco:
        return projectOntoArc(carrier, distance, x, y);
    case ClassLugarGeometrico: {
        double result = 0.0;
        // Calls the sample search directly instead of projectOntoLocus, because the fallbacks
        // differ: here a curve without samples keeps the stored parameter, there it gives 0.
        if (projectOntoSamples(static_cast<const CurveElement*>(carrier), distance, Point{x, y}, result))
            return result;
        distance = InfiniteCoordinate;  // nothing sampled: the point stays where it was
        return point->y2;
    }
    case ClassConica:
        return projectOntoConic(static_cast<const ConicElement*>(carrier), distance, x, y);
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

// The unit of the parameter depends on the kind. For P1 = (0, 0), P2 = (10, 0) and position (25,
// 3) the crossing is (25, 0) and the distance 3; a line through two points gets 2.5, the other
// line kinds get 25. placeOnLine uses the same grouping, so a kind must be moved in both places.
double projectOntoLine(const elem* line, double& distance, double x, double y) {
    const Point p1 = positionOf(line), p2 = secondOf(line), pos{x, y};
    Point c1, c2, v;
    axisLineThrough(p1, p2, pos, c1, c2);
    if (!intersectLines(v, p1, p2, c1, c2)) {  // only a line without direction
        distance = computeDistance(pos, p1);
        return 0.0;
    }
    distance = computeDistance(v, pos);
    switch (static_cast<ElementKind>(line->kind)) {
    case KindRectaPorPunto:
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindMediatriz:
    case KindEjeX:
    case KindEjeY:
        // Negative when the crossing lies on the far side of P1 from P2, so the whole line is
        // covered by one signed parameter.
        return computeSignedDistance(v, p1, p2);
    case KindRectaPor2Puntos:
        return fractionOf(computeSignedDistance(v, p1, p2), computeDistance(p1, p2));
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindSemirectaPor1Punto: case KindSemirectaPor2Puntos: case KindSegmento:
    case KindPoligono: case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto:
    case KindCircunferenciaRadioCentro: case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico:
    case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico:
    case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindConica5Puntos: case KindPendiente: case KindInterseccion:
    case KindEcuacionConica: case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindVector: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        return 0.0;
    }
    return 0.0;
}

// Uses the same two parameter units as projectOntoLine, but a position whose axis crossing falls
// behind the origin is held at the origin with parameter 0. The distance is then the direct one to
// the origin.
double projectOntoRay(const elem* ray, double& distance, double x, double y) {
    const Point origin = positionOf(ray), through = secondOf(ray), pos{x, y};
    Point c1, c2, v;
    axisLineThrough(origin, through, pos, c1, c2);
    if (!intersectLineRay(v, c1, c2, origin, through)) {  // the crossing lies behind the origin
        distance = computeDistance(origin, pos);
        return 0.0;
    }
    distance = computeDistance(v, pos);
    const double along = computeSignedDistance(v, origin, through);
    switch (static_cast<ElementKind>(ray->kind)) {
    case KindSemirectaPor1Punto:
        return along;
    case KindSemirectaPor2Puntos:
        return fractionOf(along, computeDistance(origin, through));
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindSegmento: case KindPoligono:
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
    case KindPuntoVectorSuma:
        return 0.0;
    }
    return 0.0;
}

// B is passed before A, yet the parameter runs from 0 at A to 1 at B. For A = (0, 0), B = (10, 0)
// and X = (13, 2) the crossing (13, 0) is off the segment and nearer B, so the result is 1 with
// distance √13.
double locateOnSegmentPoints(double& distance, Point x, Point b, Point a) {
    const double ab = computeDistance(a, b);
    if (ab < CoincidenceTolerance) {
        distance = computeDistance(x, a);
        return 0.0;
    }
    // intersectSegmentLine writes the crossing of the carriers even when it reports a miss, and
    // the choice of end below depends on that. The preload with A makes the result 0 should
    // nothing be written.
    Point c1, c2, v = a;
    axisLineThrough(a, b, x, c1, c2);
    if (intersectSegmentLine(v, a, b, c1, c2)) {
        distance = computeDistance(v, x);
        return computeDistance(a, v) / ab;
    }
    // Beyond an end: that end.
    if (computeDistance(b, v) <= computeDistance(a, v)) {
        distance = computeDistance(x, b);
        return 1.0;
    }
    distance = computeDistance(x, a);
    return 0.0;
}

// The ends come from the linked parent points where there are any, and from the segment's own
// coordinates otherwise.
double projectOntoSegment(const elem* segment, double& distance, double x, double y) {
    const Point a = segment->parent1 ? positionOf(segment->parent1) : positionOf(segment);
    const Point b = segment->parent2 ? positionOf(segment->parent2) : secondOf(segment);
    return locateOnSegmentPoints(distance, Point{x, y}, b, a);
}

// Returns the side index plus the fraction along that side: 2.25 is a quarter of the way along
// side 2. Perpendicular feet are tried first, then the vertices, which cover positions whose feet
// miss the sides, such as those outside a corner.
double projectOntoPolygon(const PolygonElement* polygon, double& distance, double x, double y) {
    const Point pos{x, y};
    const std::int32_t n = usableSides(polygon);
    double best = PolygonSearchStart;
    std::int32_t k = 0;
    double fraction = 0.0;
    bool found = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const elem& side = polygon->sides[i];
        if (!side.defined) continue;
        const Point a{side.x, side.y}, b{side.x2, side.y2};
        Point q1, q2, foot;
        // This refuses sides shorter than 0.0001, which also keeps the division for the fraction
        // away from zero.
        if (!makePerpendicularThrough(q1, q2, a, b, pos)) continue;
        if (!intersectSegmentLine(foot, a, b, q1, q2)) continue;
        const double d = computeDistance(foot, pos);
        if (d < best) {
            best = d;
            k = i;
            fraction = computeDistance(a, foot) / computeDistance(a, b);
            found = true;
        }
    }
    for (std::int32_t j = 0; j < n; ++j) {
        const double d = computeDistance(pos, Point{polygon->sides[j].x, polygon->sides[j].y});
        // Letting the vertex win turns a foot at the end of side k into the start of the next
        // side, with fraction 0. At the end of the last side that makes the parameter 0 instead of
        // n. Among equally near vertices the later one stays.
        if (d <= best) {  // a vertex wins a tie with a side
            best = d;
            k = j;
            fraction = 0.0;
            found = true;
        }
    }
    if (!found) {
        // Farther than the search start from everything: the nearest vertex all the same.
        best = Unreached;
        for (std::int32_t j = 0; j < n; ++j) {
            const double d = computeDistance(pos, Point{polygon->sides[j].x, polygon->sides[j].y});
            if (d <= best) {
                best = d;
                k = j;
            }
        }
        // With no usable side the caller still gets a finite distance, together with parameter 0.
        if (n < 1) best = PolygonSearchStart;
    }
    distance = best;
    return k + fraction;
}

// The element's first point is the centre and its second lies on the circle. With centre (0, 0),
// second point (5, 0) and position (0, 8) the distance is |8 - 5| = 3. The parameter is the
// oriented angle at the centre from the positive x direction.
double projectOntoCircle(const elem* circle, double& distance, double x, double y) {
    const Point c = positionOf(circle), pos{x, y};
    distance = std::fabs(computeDistance(c, pos) - computeDistance(c, secondOf(circle)));
    double angle = 0.0;
    computeOrientedAngle(angle, Point{c.x + 1.0, c.y}, c, pos);
    return angle;
}

// Projects along the ray from the centre through the position. Where that ray meets the circle
// outside the arc, the nearer end is taken: 0 for parent1, 1 for parent3. All three parents are
// needed; without them the distance to the centre and 0 are returned.
double projectOntoArc(const elem* arc, double& distance, double x, double y) {
    const Point c = positionOf(arc), pos{x, y};
    if (!arc->parent1 || !arc->parent2 || !arc->parent3) {
        distance = computeDistance(c, pos);
        return 0.0;
    }
    const Point p1 = positionOf(arc->parent1), p2 = positionOf(arc->parent2), p3 = positionOf(arc->parent3);
    Point r1, r2;
    int which = 0;
    const int n = intersectRayCircle(r1, r2, which, p1, c, c, pos);
    if (n == 0) {
        // The position is the centre: no direction, so the start at the radius.
        distance = computeDistance(p1, c);
        return 0.0;
    }
    // The ray form filters solutions without moving them, so a single survivor can be in either
    // output and `which` says where.
    const Point r = (n == 1 && which == 1) ? r2 : r1;
    if (isOnArcSide(p3, p2, p1, r)) {
        distance = computeDistance(pos, r);
        return locateOnArc(arc, r.x, r.y);
    }
    // The ends are compared from the point on the circle, not from the pointer, and a tie goes to
    // parent1. The reported distance is still the pointer's.
    if (computeDistance(p3, r) >= computeDistance(p1, r)) {
        distance = computeDistance(pos, p1);
        return 0.0;
    }
    distance = computeDistance(pos, p3);
    return 1.0;
}

// Works without a point element, so there is no earlier parameter to fall back on: a curve with no
// drawn sample gives 0 and an infinite-coordinate distance.
double projectOntoLocus(const CurveElement* curve, double& distance, double x, double y) {
    double result = 0.0;
    if (projectOntoSamples(curve, distance, Point{x, y}, result)) return result;
    distance = InfiniteCoordinate;
    return 0.0;
}

// Selects a chord a-b with a <= b in three ways: the one under the pointer, the nearer of two
// lines for types 4 and 5, or the one beside the nearest sample. The result is a + f, so a quarter
// of the way from sample 7 to 8 gives 7.25.
double projectOntoConic(const ConicElement* conic, double& distance, double x, double y) {
    const Point pos{x, y};
    const Point* s = conic->conicSamples;
    int a = 0, b = 0;
    if (findConicChordAt(conic, pos, a, b)) {
        // the chord under the pointer
    } else if (conic->conicType == 4 || conic->conicType == 5) {
        // Types 4 and 5 keep two straight lines in samples 0-1 and 2-3, so the sample search below
        // does not apply to them. An equal distance selects the second line.
        double d1 = Unreached, d2 = Unreached;
        computeDistanceToLine(d1, pos, s[0], s[1]);
        computeDistanceToLine(d2, pos, s[2], s[3]);
        if (d1 >= d2) {
            a = 2;
            b = 3;
        } else {
            a = 0;
            b = 1;
        }
    } else {
        int t = 0;
        double best = Unreached;
        for (int i = 0; i < ConicSampleCount; ++i) {
            const double d = computeDistance(s[i], pos);
            if (d < best) {
                best = d;
                t = i;
            }
        }
        // Same neighbour choice as in projectOntoSamples, with samples 0 and 119 treated as
        // adjacent. On a tie u stays t, a equals b, and the zero chord returns the sample index
        // itself.
        int u = t;
        if (t == 0) {
            const int c = chooseNearerChord(s[0], s[1], s[0], s[ConicLast], pos);
            u = c == 1 ? ConicLast : c == 2 ? 1 : 0;
        } else if (t == ConicLast) {
            const int c = chooseNearerChord(s[ConicLast], s[0], s[ConicLast], s[ConicLast - 1], pos);
            u = c == 1 ? ConicLast - 1 : c == 2 ? 0 : ConicLast;
        } else {
            const int c = chooseNearerChord(s[t], s[t - 1], s[t], s[t + 1], pos);
            u = c == 1 ? t + 1 : c == 2 ? t - 1 : t;
        }
        a = t < u ? t : u;
        b = t < u ? u : t;
    }
    const double chord = computeDistance(s[a], s[b]);
    if (chord > MinimumChord) {
        Point foot = s[a];
        footOnLine(foot, pos, s[a], s[b]);
        double f = computeDistance(s[a], foot) / chord;
        if (f >= 1.0) f = FractionCap;
        distance = computeDistance(foot, pos);
        // The closing chord has a = 0, but it is numbered from 119 so that it cannot be confused
        // with the chord from 0 to 1. Since f is measured from sample 0, 119.25 means a quarter of
        // the way from sample 0 toward sample 119.
        return (a == 0 && b == ConicLast) ? ConicLast + f : a + f;
    }
    distance = computeDistance(s[a], pos);
    return a;
}

// Returns 1 when the second chord is nearer, 2 when the first is, and 0 on a tie. Both feet
// missing is also a tie: for chords (0, 0)-(10, 0) and (10, 0)-(10, 10) with X = (12, -1) neither
// foot lies on its chord, and callers then stay on the shared sample.
int chooseNearerChord(Point chord1a, Point chord1b, Point chord2a, Point chord2b, Point x) {
    auto chordDistance = [x](Point a, Point b) {
        Point q1, q2, foot;
        if (!makePerpendicularThrough(q1, q2, a, b, x)) return OffChord;
        if (!intersectSegmentLine(foot, a, b, q1, q2)) return OffChord;
        return computeDistance(foot, x);
    };
    const double d1 = chordDistance(chord1a, chord1b);
    const double d2 = chordDistance(chord2a, chord2b);
    if (d2 < d1) return 1;
    if (d1 < d2) return 2;
    return 0;
}

// Inverse of projectOntoLine and projectOntoRay, and it must keep their grouping of kinds. It
// returns 1 even for a kind that is no line or ray, in which case `out` is left as it was.
int placeOnLine(const elem* line, Point& out, double t) {
    const Point p1 = positionOf(line), p2 = secondOf(line);
    switch (static_cast<ElementKind>(line->kind)) {
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindMediatriz:
    case KindEjeX:
    case KindEjeY:
        stepTowards(out, t, p1, p2);  // distance t along the unit direction, never dividing by 0
        break;
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
        // The parameter is a multiple of the vector P1P2: 2.5 with P1 = (0, 0) and P2 = (10, 0)
        // gives (25, 0). It is not clamped, so a negative value lands behind P1.
        out = Point{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
        break;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindConica5Puntos: case KindPendiente: case KindInterseccion:
    case KindEcuacionConica: case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindVector: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        break;
    }
    return 1;
}

// The end parameters copy the stored ends, because x + 1 * (x2 - x) can differ from x2 by rounding
// and the point would then not coincide exactly with the end.
int placeOnSegment(const elem* segment, Point& out, double t) {
    if (t == 0.0)
        out = positionOf(segment);
    else if (t == 1.0)
        out = secondOf(segment);
    else
        out = Point{segment->x + t * (segment->x2 - segment->x), segment->y + t * (segment->y2 - segment->y)};
    return 1;
}

int placeOnPolygon(const PolygonElement* polygon, Point& out, double t) {
    const std::int32_t n = usableSides(polygon);
    if (n < 1) return 0;
    if (!std::isfinite(t)) t = 0.0;
    // Side k with the fraction measured from its start; t = n is the end of the last side (the
    // first vertex), and parameters beyond either end run on along the end sides.
    const std::int32_t k = !(t >= 0.0) ? 0 : t >= n ? n - 1 : static_cast<std::int32_t>(t);
    const double f = t - k;
    const elem& side = polygon->sides[k];
    const Point a = sideStart(side);
    // A side that is not defined has no direction to follow, so the point rests at its start
    // whatever the fraction.
    if (!side.defined) {
        out = a;
        return 1;
    }
    const Point b = sideEnd(side);
    out = Point{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    return 1;
}

// Reads the parameter as a chord index plus a fraction, finds the point on that chord, then moves
// it at right angles to the chord onto the conic itself. Without the second step the point would
// follow the sampled polyline rather than the curve.
int placeOnConic(const ConicElement* conic, Point& out, double t) {
    const Point* s = conic->conicSamples;
    if (!std::isfinite(t)) t = 0.0;
    const int k = !(t >= 0.0) ? 0 : t >= ConicLast ? ConicLast : static_cast<int>(t);
    // A whole parameter is the sample itself and needs no correction; every value from 120 up goes
    // on to the closing chord instead.
    if (t == k) {
        out = s[k];
        return 1;
    }
    // From 119 to 120 the chord runs from sample 0 toward sample 119.
    const Point a = k == ConicLast ? s[0] : s[k];
    const Point b = k == ConicLast ? s[ConicLast] : s[k + 1];
    Point p;
    stepTowards(p, (t - k) * computeDistance(a, b), a, b);
    // Written before the correction, so the exits below that find no perpendicular or no crossing
    // still leave a usable point.
    out = p;
    Point q1, q2;
    if (!makePerpendicularThrough(q1, q2, a, b, p)) return 1;
    Point o1, o2;
    const int n = intersectLineConic(conic->coefficients, o1, o2, q1, q2);
    // The perpendicular can cross the conic twice, for instance on both sides of an ellipse; the
    // crossing nearer the chord is the one on the arc that the chord spans.
    if (n == 2)
        out = computeDistance(o2, p) < computeDistance(o1, p) ? o2 : o1;
    else if (n == 1)
        out = o1;
    // No crossing (a chord between a hyperbola's far branch ends): the point on the chord.
    return 1;
}

// Counterpart of projectOntoParent: it turns a parameter back into a position according to the
// carrier's class. It returns 0 without touching `out` for classes that cannot carry a point.
int placeOnCarrier(elem* carrier, Point& out, double t) {
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassRecta:
    case ClassSemirecta:
        return placeOnLine(carrier, out, t);
    case ClassSegmento:
    case ClassVector:
        return placeOnSegment(carrier, out, t);
    case ClassPoligono:
        return placeOnPolygon(static_cast<const PolygonElement*>(carrier), out, t);
    case ClassCircunferencia:
        placeOnCircle(carrier, out, t);
        return 1;
    case ClassArco:
        placeOnArc(carrier, out, t);
        return 1;
    case ClassConica:
        return placeOnConic(static_cast<const ConicElement*>(carrier), out, t);
    case ClassLugarGeometrico:
        // Locus placement goes through a hook, which is tested first, so a locus reports 0 while
        // none is installed.
        return curveEngineHooks.placeOnCurve && curveEngineHooks.placeOnCurve(static_cast<CurveElement*>(carrier), out, t);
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
    return 0;
}

void getFirstPoint(const elem* e, Point& out) { out = positionOf(e); }

void getSecondPoint(const elem* e, Point& out) { out = secondOf(e); }

// Reports the first chord in index order that passes, not the nearest one, with i < j, which
// projectOntoConic relies on. When 0 is returned, i and j keep their values.
int findConicChordAt(const ConicElement* conic, Point x, int& i, int& j) {
    const Point* s = conic->conicSamples;
    if (conic->conicType == 4 || conic->conicType == 5) {
        double d = 0.0;
        // For types 4 and 5 the lines are tested as unbounded, so a position far beyond the two
        // stored samples still counts.
        if (lineAxisDistance(d, x, s[0], s[1]) && isWithinPickTolerance(d)) {
            i = 0;
            j = 1;
            return 1;
        }
        if (lineAxisDistance(d, x, s[2], s[3]) && isWithinPickTolerance(d)) {
            i = 2;
            j = 3;
            return 1;
        }
        return 0;
    }
    for (int k = 0; k < ConicLast; ++k) {
        // The sample is tested on its own as well, because hitSegment refuses a chord whose ends
        // coincide and measures along one axis only.
        if (hitSegment(s[k + 1], s[k], x) || isWithinPickTolerance(computeDistance(s[k], x))) {
            i = k;
            j = k + 1;
            return 1;
        }
    }
    if (conic->conicType != 2 && hitSegment(s[0], s[ConicLast], x)) {  // a hyperbola is drawn open
        i = 0;
        j = ConicLast;
        return 1;
    }
    return 0;
}
