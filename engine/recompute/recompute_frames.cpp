// Recomputation of axes, grids, the coordinates of points, equations, property checks, name labels
// and bitmaps. Texts, tables and buttons are not recomputed: they hold what the user gave them.
// Equation texts are built here, in the engine, so that a document's texts never wait for a redraw.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/conics.h"
#include "engine/geometry/coordinates.h"
#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/recompute/recompute.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

// World-unit distance from the origin to the second point that `recomputeAxes` gives each axis
// line. It ignores `xUnit` and `yUnit`, so that second point gives a direction and is not the
// place of the unit mark.
constexpr double AxisLineLength = 10.0;
// In world units. It bounds distances and differences of distances, in `liesOn` and in the
// equidistance check.
constexpr double MembershipTolerance = 0.0001;
// Compared with the value `evaluateConic` returns, which is not a distance, so the two tolerances
// cannot be merged or exchanged.
constexpr double ConicMembershipTolerance = 0.001;

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 run on past the ends. From (0,
// 0) to (10, 4), t = 0.25 gives (2.5, 1).
Point lerp(Point a, Point b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The origin is read from the parent point first because `recomputeAxes` writes only the two axis
// lines and never the x and y of the axes element itself.
Point axesOrigin(const AxesElement* axes) {
    return axes->parent1 ? firstPointOf(axes->parent1) : firstPointOf(axes);
}

// The inverse of `angleUnitToRadians`, for values about to be shown. Without a document the angle
// stays in radians.
double radiansInDocumentUnit(double radians) {
    switch (currentDocument ? currentDocument->angleUnit : UnitRadians) {
    case UnitDegrees: return radians * degreesPerRadian;
    case UnitGrads: return radians * gradsPerRadian;
    default: return radians;
    }
}

// ---- Axes, grids and coordinates -------------------------------------------------------------------

void recomputeAxes(elem* e) {
    auto* axes = static_cast<AxesElement*>(e);
    // The two axis lines are elements with their own `defined` flag, and `recomputeElement` leaves
    // their kinds alone, so they must be switched off here or they would still serve as parents at
    // their old place.
    if (!requireParents(e, RolePoint)) {
        axes->xAxis.defined = axes->yAxis.defined = 0;
        return;
    }
    const Point o = firstPointOf(e->parent1);
    axes->defined = axes->xAxis.defined = axes->yAxis.defined = 1;
    // With the origin at (3, 2) the x axis runs from (3, 2) to (13, 2) and the y axis from (3, 2)
    // to (3, 12). The axes are thus exactly horizontal and vertical, which the line equation
    // relies on.
    setFirstPoint(&axes->xAxis, o);
    setSecondPoint(&axes->xAxis, {o.x + AxisLineLength, o.y});
    setFirstPoint(&axes->yAxis, o);
    setSecondPoint(&axes->yAxis, {o.x, o.y + AxisLineLength});
    // A polar radius is one length in whatever direction it points, so both axes must share a
    // unit. The stored `yUnit` itself is overwritten, before later elements in the list convert
    // with it.
    if (currentDocument && currentDocument->coordinateSystem == CoordinatesPolar) axes->yUnit = axes->xUnit;
}

// A grid has nothing of its own to compute: it is defined when its axes can be used.
void recomputeGrid(elem* e) {
    if (requireParents(e, RoleAxes)) e->defined = 1;
}

void recomputeCoordinates(elem* e) {
    auto* c = static_cast<CoordinatesElement*>(e);
    if (!requireParents(e, RolePoint, RoleAxes)) {
        // As with the axis lines, the two number parts are not recomputed on their own, so their
        // flags follow the owner's here.
        c->xPart.defined = c->yPart.defined = 0;
        return;
    }
    c->defined = c->xPart.defined = c->yPart.defined = 1;
    Point uv;
    // From here on uv is in axes units, measured from the axes' origin, no longer in world units.
    convertToAxes(static_cast<const AxesElement*>(e->parent2), uv, e->parent1->x, e->parent1->y);
    const bool polarDocument = currentDocument && currentDocument->coordinateSystem == CoordinatesPolar;
    // `ValueUndefined` asks for polar values in any document and `ValueValid` keeps Cartesian ones
    // even in a polar document. Every other mode follows the document.
    if (e->mode == ValueUndefined || (polarDocument && e->mode != ValueValid)) {
        const double r = computeDistance(uv, {0.0, 0.0});
        double theta = 0.0;  // stays 0 at the origin
        computeAngleBetween(theta, {1.0, 0.0}, {0.0, 0.0}, uv);
        // The angle between two directions carries no sign, so the half plane supplies it and the
        // result runs from -π to π. The point (0, -2) gives r = 2 and θ = -π/2, shown as -90 in
        // degrees.
        if (uv.y < 0.0) theta = -theta;
        uv = {r, radiansInDocumentUnit(theta)};
    }
    // Each part is a number element whose value sits in its x, so the second coordinate, or the
    // polar angle, goes to `yPart.x` and not to `yPart.y`.
    c->xPart.x = uv.x;
    c->yPart.x = uv.y;
}

// ---- Equations ------------------------------------------------------------------------------------------

void recomputeLineEquation(elem* e) {
    auto* eq = static_cast<ecuacion*>(e);
    if (!requireParents(e, RoleStraight, RoleAxes)) return;
    const elem* line = e->parent1;
    const auto* axes = static_cast<const AxesElement*>(e->parent2);
    const Point a = firstPointOf(line), b = secondPointOf(line), origin = axesOrigin(axes);
    Point f;
    // The y axis is tried first: a line that crosses it is not vertical and has a finite slope.
    // Only a line parallel to it reaches the second test, so the order decides which form the
    // equation takes.
    if (intersectLines(f, a, b, firstPointOf(&axes->yAxis), secondPointOf(&axes->yAxis))) {
        eq->mode = 1;  // y = m·x + b
        // Each difference is divided by the unit of its own axis before the quotient is taken.
        // With the origin at (0, 0), `xUnit` 2 and `yUnit` 1, the line through (0, 2) and (4, 4)
        // has slope (2/1)/(4/2) = 1, not the world slope 0.5, and its intercept is 2/1 = 2.
        eq->x = ((b.y - a.y) / axes->yUnit) / ((b.x - a.x) / axes->xUnit);
        // The distance is signed so that crossings on opposite sides of the origin give different
        // intercepts.
        eq->y = computeSignedDistance(f, origin, secondPointOf(&axes->yAxis)) / axes->yUnit;
    } else if (intersectLines(f, a, b, firstPointOf(&axes->xAxis), secondPointOf(&axes->xAxis))) {
        eq->mode = 0;  // x = c: parallel to the y axis
        // The constant c is kept in y although it is a value of x. The x field is not written in
        // this form, so it must not be read as a slope when `mode` is 0.
        eq->y = computeSignedDistance(f, origin, secondPointOf(&axes->xAxis)) / axes->xUnit;
    } else {
        e->defined = 0;  // a line without direction meets neither axis
        return;
    }
    e->defined = 1;
    // The text is built last because it is made from the `mode`, x and y just stored. The paths
    // that give up earlier leave the old text in place.
    eq->equationText = lineEquationText(eq);
}

void recomputeCircleEquation(elem* e) {
    auto* eq = static_cast<ecuacion*>(e);
    if (!requireParents(e, RoleCircle, RoleAxes)) return;
    const auto* axes = static_cast<const AxesElement*>(e->parent2);
    // A circle keeps its centre in the first point and a point of the circumference in the second,
    // so the radius is derived and not stored.
    const double r = computeDistance(firstPointOf(e->parent1), secondPointOf(e->parent1));
    e->defined = 1;
    eq->x = r / axes->xUnit;
    eq->y = r / axes->yUnit;
    // Exact comparison is enough, since equal units give identical quotients. With r = 6 and units
    // 2 and 3 the values are 3 and 2, so `mode` is 0: in axes units the curve has two different
    // semi-axes and needs the other form of equation.
    eq->mode = eq->x == eq->y ? 1 : 0;
    eq->equationText = circleEquationText(eq);
}

// The conic again through its five points in axes units, so that the equation is in those units;
// the coefficients are only printed.
void recomputeConicEquation(elem* e) {
    auto* eq = static_cast<ecuacion*>(e);
    if (!requireParents(e, RoleConic, RoleAxes)) return;
    const auto* conic = static_cast<const ConicElement*>(e->parent1);
    const auto* axes = static_cast<const AxesElement*>(e->parent2);
    // Converted copies: the conic and its points keep their world coordinates, in which `liesOn`
    // evaluates the conic's own coefficients.
    Point points[ConicPointCount];
    for (std::int32_t i = 0; i < ConicPointCount; ++i) {
        const elem* p = conic->conicPoints[i];
        if (!p) {
            e->defined = 0;
            return;
        }
        convertToAxes(axes, points[i], p->x, p->y);
    }
    double coefficients[6] = {};
    // The fit can fail for five points that fix no conic. The element is then undefined and its
    // text is left untouched.
    if (!conicThroughFivePoints(points, coefficients)) {
        e->defined = 0;
        return;
    }
    e->defined = 1;
    eq->equationText = conicEquationText(coefficients, e->decimals);
}

// ---- Checks ---------------------------------------------------------------------------------------------

bool areParallel(const elem* l1, const elem* l2) {
    Point crossing;
    // Only points are passed, so segments and rays are compared by direction as if they were whole
    // lines. Two segments that merely fail to touch are not parallel by this test.
    return intersectLines(crossing, firstPointOf(l1), secondPointOf(l1), firstPointOf(l2), secondPointOf(l2)) == 0;
}

// Builds the perpendicular to l1 through its first point and asks whether l2 is parallel to it.
// For l1 along (1, 0) the perpendicular runs along (0, 1), and l2 through (3, 0) and (3, 5) never
// crosses it, so the answer is true.
bool arePerpendicular(const elem* l1, const elem* l2) {
    Point q1, q2, crossing;
    const Point a = firstPointOf(l1);
    if (!makePerpendicularThrough(q1, q2, a, secondPointOf(l1), a)) return false;  // no direction
    return intersectLines(crossing, q1, q2, firstPointOf(l2), secondPointOf(l2)) == 0;
}

// -1 when the class of E has no membership rule: the result is left as it was.
std::int32_t liesOn(Point p, const elem* on) {
    // What a and b mean depends on the class: two points of a line, the origin and a further point
    // of a ray, the ends of a segment, or the centre and a point of a circle or arc.
    const Point a = firstPointOf(on), b = secondPointOf(on);
    double d = 0.0;
    switch (static_cast<ElementClass>(classOfKind(on->kind))) {
    case ClassRecta:
        // The returned flag is tested before d, because d holds no distance when the line has no
        // direction.
        return computeDistanceToLine(d, p, a, b) && d < MembershipTolerance ? 1 : 0;
    case ClassSemirecta:
        // Being near the carrying line is not enough for a ray: points behind its origin a must be
        // excluded too.
        return computeDistanceToLine(d, p, a, b) && d < MembershipTolerance && !liesBehind(b, a, p) ? 1 : 0;
    case ClassSegmento:
    case ClassVector:
        // The two partial distances add up to the length only between the ends, so one test covers
        // both the line and its limits. For ends (0, 0) and (10, 0) the point (12, 0) gives 12 + 2
        // - 10 = 4 and is off. The tolerance here bounds that excess length, not the distance to
        // the segment.
        return std::fabs(computeDistance(a, p) + computeDistance(p, b) - computeDistance(a, b)) < MembershipTolerance ? 1 : 0;
    case ClassCircunferencia:
        return computeDistanceToCircle(p, a, b) < MembershipTolerance ? 1 : 0;
    case ClassArco:
        // The distance test accepts the whole circle that carries the arc; `isOnArc` then limits
        // it to the arc's own extent.
        return computeDistanceToCircle(p, a, b) < MembershipTolerance && isOnArc(on, p.x, p.y) ? 1 : 0;
    case ClassConica:
        return std::fabs(evaluateConic(p.x, p.y, static_cast<const ConicElement*>(on)->coefficients)) <
                       ConicMembershipTolerance
                   ? 1
                   : 0;
    // The classes are listed without a `default`, so a compiler that warns about unhandled
    // enumerators points here when a class is added.
    case ClassPunto: case ClassPoligono: case ClassAngulo: case ClassLugarGeometrico: case ClassTexto:
    case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla: case ClassEcuacion:
    case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion: case ClassCuadricula: case ClassBoton:
    case ClassBitmap: case ClassIteracion:
        return -1;
    }
    return -1;
}

// The answer goes to `mode`, 1 for yes and 0 for no, while `defined` only says whether there is an
// answer. A check that fails is therefore still defined.
void recomputeCheck(elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindComprobadorParalelismo:
        if (!requireParents(e, RoleStraight, RoleStraight)) return;
        e->mode = areParallel(e->parent1, e->parent2) ? 1 : 0;
        break;
    case KindComprobadorPerpendicularidad:
        if (!requireParents(e, RoleStraight, RoleStraight)) return;
        e->mode = arePerpendicular(e->parent1, e->parent2) ? 1 : 0;
        break;
    case KindComprobadorPertenencia: {
        if (!requireParents(e, RolePoint, RoleAny)) return;
        const std::int32_t on = liesOn(firstPointOf(e->parent1), e->parent2);
        // A parent whose class has no rule keeps the previous `mode`, and the check still ends up
        // defined.
        if (on >= 0) e->mode = on;
        break;
    }
    case KindComprobadorEquidistancia: {
        if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
        const Point a = firstPointOf(e->parent1), b = firstPointOf(e->parent2), c = firstPointOf(e->parent3);
        // The first parent is the point the other two are measured from. With a = (0, 0), b = (3,
        // 4) and c = (5, 0) both distances are 5 and the result is 1.
        e->mode = std::fabs(computeDistance(a, b) - computeDistance(a, c)) <= MembershipTolerance ? 1 : 0;
        break;
    }
    case KindComprobadorAlineacion: {
        if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
        const Point a = firstPointOf(e->parent1), b = firstPointOf(e->parent2), c = firstPointOf(e->parent3);
        // When two of the points coincide there are at most two distinct positions, which always
        // lie on one line. This is settled before `areCollinear`, so that it need not take a
        // direction from coincident points.
        const bool coincident = computeDistance(a, b) < CoincidenceTolerance ||
                                computeDistance(b, c) < CoincidenceTolerance ||
                                computeDistance(a, c) < CoincidenceTolerance;
        e->mode = coincident || areCollinear(a, b, c) ? 1 : 0;
        break;
    }
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindConica5Puntos: case KindPendiente: case KindInterseccion: case KindEcuacionConica:
    case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindVector: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        // Returning here, and not breaking, keeps the assignment after the switch from marking an
        // element of another kind as defined.
        return;
    }
    e->defined = 1;
}

// ---- Name labels ------------------------------------------------------------------------------------------

// The point of the named element the label hangs on; false when there is none (the placement stays).
bool labelAnchor(nombre* label, Point& g) {
    // Not null here: `recomputeLabel` has checked this parent before calling.
    elem* named = label->parent1;
    // The label's place along the element. Its scale depends on the class, so a value is not
    // meaningful if carried over to an element of another class.
    const double t = label->y2;
    switch (static_cast<ElementClass>(classOfKind(named->kind))) {
    case ClassPunto:
        g = firstPointOf(named);
        return true;
    case ClassRecta:
    case ClassSemirecta:
        // Lines and rays have no length to take a fraction of, so here t is a step from the first
        // point towards the second; for segments and vectors below it is a fraction, 0.5 being the
        // midpoint.
        stepTowards(g, t, firstPointOf(named), secondPointOf(named));
        return true;
    case ClassSegmento:
    case ClassVector: {
        // The ends come from the parent points where there are any; otherwise the segment's own
        // stored ends are used.
        const Point a = named->parent1 ? firstPointOf(named->parent1) : firstPointOf(named);
        const Point b = named->parent2 ? firstPointOf(named->parent2) : secondPointOf(named);
        g = lerp(a, b, t);
        return true;
    }
    case ClassPoligono:
        return placeOnPolygon(static_cast<const PolygonElement*>(named), g, t) != 0;
    case ClassCircunferencia:
        placeOnCircle(named, g, t);
        return true;
    case ClassArco:
        placeOnArc(named, g, t);
        return true;
    case ClassAngulo: {
        // `requireParents` looked at the label's parent, the angle, and not at the three points
        // that the angle itself needs. The second of them is the vertex.
        if (!named->parent1 || !named->parent2 || !named->parent3) return false;
        const Point a = firstPointOf(named->parent1), v = firstPointOf(named->parent2), b = firstPointOf(named->parent3);
        Point from, along;
        if (!makeAngleBisector(from, along, a, v, b)) return false;
        double turn = 0.0;
        computeOrientedAngle(turn, a, v, b);
        // The bisector points into the sector smaller than half a turn. For a turn of 270 degrees
        // it lies in the remaining 90, so the step is negated to put the label on the opposite
        // side, inside the angle named.
        const bool reflex = turn > std::numbers::pi && named->y2 == MissingSample;
        stepTowards(g, reflex ? -named->x2 : named->x2, v, along);
        // Only this branch also stores the anchor in the label's own x and y; the others return it
        // in g alone.
        setFirstPoint(label, g);
        return true;
    }
    case ClassLugarGeometrico: {
        if (label->mode == 0) return false;  // a hidden label of a curve is not placed
        auto* curve = static_cast<CurveElement*>(named);
        if (named->kind == KindRepresentacionFuncion) {
            Point axesPoint;
            // A hook that is not installed gives false, so the label keeps its last placement. The
            // point in axes units is required by the call but not used.
            return curveEngineHooks.evaluateGraphAt && curveEngineHooks.evaluateGraphAt(curve, g, axesPoint, t);
        }
        return curveEngineHooks.evaluateTracedAt && curveEngineHooks.evaluateTracedAt(curve, g, t);
    }
    case ClassConica:
        return placeOnConic(static_cast<const ConicElement*>(named), g, t) != 0;
    case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
    case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion:
        return false;
    }
    return false;
}

void recomputeLabel(elem* e) {
    auto* label = static_cast<nombre*>(e);
    if (!requireParents(e, RoleAny)) return;
    // Set before the anchor is sought: a label that finds none stays defined and keeps its
    // previous position.
    e->defined = 1;
    Point g;
    if (!labelAnchor(label, g)) return;
    label->labelX = g.x + label->labelOffsetX;
    // World y grows upwards while the label's offset grows downwards, hence the minus. An anchor
    // at (100, 50) with offsets 8 and -12 puts the label at (108, 62).
    label->labelY = g.y - label->labelOffsetY;
}

// ---- Bitmaps -------------------------------------------------------------------------------------------

std::uint32_t readLittleEndian(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t bytes) {
    // The caller must ensure that `at + bytes` is within the vector and that `bytes` is at most 4,
    // the width of the result. The bytes 0x2C 0x01 give 0x012C, that is 300.
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// Width and height in pixels from the picture's BMP header; 0 by 0 for no picture or a header
// that cannot be read.
void pictureSize(const BitmapElement* bitmap, double& w, double& h) {
    const std::vector<std::uint8_t>& b = bitmap->image;
    w = h = 0.0;
    // The 26 bytes cover every read below: the last one takes four bytes from offset 22.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return;
    // The size of the header that follows the 14-byte file header tells which layout the picture
    // has, and so how wide the size fields are.
    const std::uint32_t header = readLittleEndian(b, 14, 4);
    if (header == 12) {  // the old core header: 16-bit sizes
        w = readLittleEndian(b, 18, 2);
        h = readLittleEndian(b, 20, 2);
        return;
    }
    const auto width = static_cast<std::int32_t>(readLittleEndian(b, 18, 4));
    const auto height = static_cast<std::int32_t>(readLittleEndian(b, 22, 4));
    // The conversion to double comes before the absolute value, because the most negative 32-bit
    // integer has no positive counterpart in its own type.
    w = std::fabs(static_cast<double>(width));
    h = std::fabs(static_cast<double>(height));  // negative for a top-down picture
}

// The anchor is optional, so the usual parent check is not used: the -1 for a missing one matches
// neither class below and falls to the last branch.
void recomputeBitmap(elem* e) {
    double w = 0.0, h = 0.0;
    pictureSize(static_cast<const BitmapElement*>(e), w, h);
    const elem* anchor = e->parent1;
    const std::int32_t c = anchor ? classOfKind(anchor->kind) : -1;
    if (c == ClassSegmento || c == ClassVector) {
        // Stretched between the segment's ends.
        e->defined = anchor->defined ? 1 : 0;
        if (!e->defined) return;
        setFirstPoint(e, anchor->parent1 ? firstPointOf(anchor->parent1) : firstPointOf(anchor));
        // Both corners follow the segment, so the function returns before the pixel size could
        // overwrite the second one.
        setSecondPoint(e, anchor->parent2 ? firstPointOf(anchor->parent2) : secondPointOf(anchor));
        return;
    }
    if (c == ClassPunto) {
        e->defined = anchor->defined ? 1 : 0;
        if (!e->defined) return;
        const Point p = firstPointOf(anchor);
        // Which point of the picture sits on P: modes 1..9 row by row from the top left.
        if (e->mode >= 1 && e->mode <= 9) {
            // Mode 5 gives column 1 and row 1, the centre. For a 200 by 100 picture and P = (50,
            // 40), the top left corner is (-50, 90) and the lines at the end put the opposite one
            // at (150, -10). Mode 9 puts the bottom right corner on P.
            const std::int32_t column = (e->mode - 1) % 3;
            const std::int32_t row = (e->mode - 1) / 3;
            e->x = p.x - column * w / 2.0;
            e->y = p.y + row * h / 2.0;
        }
    } else {
        e->defined = 1;  // free, or an anchor of no use: the picture stays where it is
    }
    // One picture pixel counts as one world unit, and y decreases towards the bottom edge. With no
    // readable picture both sizes are 0 and the two corners coincide.
    e->x2 = e->x + w;
    e->y2 = e->y - h;
}

}  // namespace

// The functions called here need no test for a division by zero: `recomputeElement` and the walks
// read the exception flags after the return and clear `defined`, even where it has just been set
// to 1. A new kind needs a case both here and in the `dispatch` that leads here.
void recomputeFrameElement(elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindEjesCoordenadas: recomputeAxes(e); return;
    case KindCuadricula: recomputeGrid(e); return;
    case KindCoordenadasPunto: recomputeCoordinates(e); return;
    case KindEcuacionRecta: recomputeLineEquation(e); return;
    case KindEcuacionCircunferencia: recomputeCircleEquation(e); return;
    case KindEcuacionConica: recomputeConicEquation(e); return;
    case KindNombre: recomputeLabel(e); return;
    case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: recomputeCheck(e); return;
    case KindBitmap: recomputeBitmap(e); return;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjeX: case KindEjeY: case KindCoordenadaX: case KindCoordenadaY:
    case KindTexto: case KindPuntoCoordenadas: case KindConica5Puntos: case KindPendiente:
    case KindInterseccion: case KindVerticePoligonoRegular: case KindPuntoRepresentado:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindProporcion: case KindVector: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma: return;
    }
}
