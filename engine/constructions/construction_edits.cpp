// Grid snapping, scaling, translation and nudging: writes to the free data of elements only, so
// that one recomputation afterwards brings everything that depends on them along.
#include "engine/constructions/construction_edits.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/checked_math.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/geometry/point_on_element.h"

namespace {

// Rewrites stored coordinates, parameters and units in place while walking an element list,
// choosing which fields to touch from the kind or class of each element. Scaling and nudging walk
// the current document, whereas translation walks from whatever head it is given. Elements that
// depend on others are mostly skipped, because the later recomputation moves them with their
// parents. Snapping writes no element: it turns a world point into a node in axes units, with the
// spacing that niceGridStep derives from the pixels per unit. Nudging also relies on the ancestor
// marks, which it clears before use.
constexpr double TickPixels = 60.0;             // ticks and nodes about this many pixels apart
constexpr double PolarStartStep = std::numbers::pi / 6.0;
constexpr double PolarArcLimit = 60.0;          // world units one angle step may span
constexpr double NudgeStep = 1.0;
constexpr double NudgeStepWithCtrl = 3.0;

// Rejects zero, negative, infinite and NaN values, so the divisions and logarithms that follow get
// a finite positive number.
bool isUsableUnit(double u) { return std::isfinite(u) && u > 0.0; }

// Tells scaleConstruction whether the `y2` of a point on this carrier is a length that must grow
// with the figure. Segments, circles and lines or rays through two points give false, so a point
// on them keeps its parameter. A new kind whose parameter is a length has to join the true group.
bool hasDistanceParameter(const elem* carrier) {
    if (!carrier) return false;
    switch (static_cast<ElementKind>(carrier->kind)) {
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindMediatriz:
    case KindEjeX:
    case KindEjeY:
        return true;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPor2Puntos: case KindSemirectaPor2Puntos: case KindSegmento:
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
        return false;
    }
    // Reached only by a kind value outside the listed ones, which then counts as having no
    // distance parameter.
    return false;
}

void scaleAbout(double& x, double& y, double k, double cx, double cy) {
    x = cx + k * (x - cx);
    y = cy + k * (y - cy);
}

}  // namespace

double leadingDigit(double v) {
    const double a = std::fabs(v);
    if (a == 0.0 || !std::isfinite(a)) return 0.0;
    // Truncation goes toward zero, so below 1 the exponent comes out one too high and the next
    // line lowers it: 0.25 has log10 of about -0.6, truncated to 0, lowered to -1, and 0.25 / 0.1
    // = 2.5 gives the digit 2.
    const double e = std::trunc(std::log10(a));
    return std::trunc(a / std::pow(10.0, a >= 1.0 ? e : e - 1.0));
}

double niceGridStep(double unitPixels) {
    if (!isUsableUnit(unitPixels)) return 1.0;
    const double v = TickPixels / unitPixels;
    // A tiny positive unit can make the quotient overflow to infinity, so the result is tested as
    // well as the input.
    if (!isUsableUnit(v)) return 1.0;
    const double d = leadingDigit(v);
    // Digits 2 to 4 round down to 2 and 5 or more to 5. With 4 pixels per unit v is 15, the digit
    // is 1 and the step 10, or 40 pixels; with 250 it is 0.24, giving 0.2, or 50 pixels.
    const double m = d == 1.0 ? 1.0 : (d >= 2.0 && d <= 4.0) ? 2.0 : 5.0;
    const double e = v >= 1.0 ? std::trunc(std::log10(v)) : std::trunc(std::log10(v)) - 1.0;
    return m * std::pow(10.0, e);
}

double roundToNode(double s) {
    const double k = std::trunc(s);
    // The sign is taken from s because k may be zero: -0.7 truncates to zero, lies more than 0.5
    // away and must become -1.
    if (std::fabs(s - k) > 0.5) return std::copysign(std::fabs(k) + 1.0, s);
    return k;
}

std::int32_t snapToGridNode(const elem* grid, Point& node, double x, double y) {
    // The kind is tested before the cast below, since only an axes element has the unit fields.
    if (!grid || !grid->parent1 || grid->parent1->kind != KindEjesCoordenadas) return 0;
    const auto* axes = static_cast<const AxesElement*>(grid->parent1);
    const double xu = axes->xUnit, yu = axes->yUnit;
    if (!isUsableUnit(xu) || !isUsableUnit(yu) || !std::isfinite(x) || !std::isfinite(y)) return 0;
    // The origin is the axes' parent point when there is one, otherwise the position stored in the
    // axes themselves.
    const Point o = axes->parent1 ? Point{axes->parent1->x, axes->parent1->y} : Point{axes->x, axes->y};
    const double gx = niceGridStep(xu), gy = niceGridStep(yu);

    if (!currentDocument || currentDocument->coordinateSystem != CoordinatesPolar) {
        // World offset to units, units to grid steps, round, then back to units. With 20 pixels
        // per unit the step is 2, so an offset of 50 is 2.5 units or 1.25 steps, and the node is
        // at 2.
        node = {roundToNode((x - o.x) / xu / gx) * gx, roundToNode((y - o.y) / yu / gy) * gy};
        return 1;
    }
    // Polar: rings one grid step apart, angles a whole fraction of a half turn, finer far out so
    // that neighbouring nodes of a ring stay within 60 world units of each other.
    const double u = (x - o.x) / (gx * xu);
    const double v = (y - o.y) / (gy * yu);
    const double rho = fastCheckedSqrt(u * u + v * v);
    // The arctangent covers only the right half plane, and the vertical axis is handled apart to
    // avoid dividing by zero. At the origin the angle is 0.
    const double phi = u != 0.0 ? fastCheckedAtan(v / u) : v > 0.0 ? std::numbers::pi / 2 : v < 0.0 ? -std::numbers::pi / 2 : 0.0;
    // Halving keeps the step a fraction of a half turn. At ring 5 with unit 40 and grid step 1,
    // pi/6 spans about 105 world units, so pi/12 is used, spanning about 52.
    double step = PolarStartStep;
    while (rho * xu * gx * step > PolarArcLimit) step /= 2.0;
    double r = roundToNode(rho);
    // A negative radius turns the right-half-plane angle into the opposite direction: u = -3, v =
    // 0 gives angle 0 and r = -3, a node on the negative x side.
    if (u < 0.0) r = -r;
    const double a = roundToNode(phi / step) * step;
    node = {fastCheckedCos(a) * r * gx, fastCheckedSin(a) * r * gy};
    return 1;
}

void scaleConstruction(double k, Point centre) {
    // The sign is dropped, so a negative factor does not also turn the figure half way round the
    // centre.
    k = std::fabs(k);
    if (!currentDocument || !std::isfinite(k) || k == 0.0) return;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        switch (static_cast<ElementKind>(e->kind)) {
        case KindPuntoLibre:
            scaleAbout(e->x, e->y, k, centre.x, centre.y);
            break;
        case KindCircunferenciaCentro:
            // About the circle's own centre: only the radius changes, wherever the centre goes.
            scaleAbout(e->x2, e->y2, k, e->x, e->y);
            break;
        case KindPuntoEnElemento:
            // Only lengths are scaled; a parameter of another sort keeps its value and the point
            // follows its carrier.
            if (hasDistanceParameter(e->parent1)) e->y2 *= k;
            break;
        case KindNombre: {
            // Labels go by class, so lines and rays of every kind count here, unlike the points
            // above. The -1 for a label without a parent matches neither class.
            const std::int32_t c = e->parent1 ? classOfKind(e->parent1->kind) : -1;
            if (c == ClassRecta || c == ClassSemirecta) e->y2 *= k;
            break;
        }
        case KindEjesCoordenadas: {
            // Scaling the units keeps coordinates in step with the figure and may change the grid
            // spacing: a unit of 40 doubled to 80 takes the step from 1 to 0.5.
            auto* axes = static_cast<AxesElement*>(e);
            axes->xUnit *= k;
            axes->yUnit *= k;
            break;
        }
        case KindPuntoInterseccion: case KindPuntoSimetriaCentral: case KindPuntoMedio: case KindRectaPorPunto:
        case KindRectaPor2Puntos: case KindSemirectaPor1Punto: case KindSemirectaPor2Puntos:
        case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz:
        case KindSegmento: case KindPoligono: case KindLadoPoligono: case KindCircunferenciaCentroPunto:
        case KindCircunferenciaRadioCentro: case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico:
        case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico:
        case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto:
        case KindDistanciaPuntoRecta: case KindLongitudSegmento: case KindLongitudCircunferencia:
        case KindLongitudArco: case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono:
        case KindAnguloValor: case KindCalculo: case KindTabla: case KindEjeX: case KindEjeY:
        case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
        case KindEcuacionCircunferencia: case KindTexto: case KindPuntoCoordenadas:
        case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
        case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
        case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
        case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
        case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
        case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
        case KindPuntoVectorSuma:
            break;  // follows its parents on recomputation
        }
    }
}

void translateElements(elem* head, Point a, Point c) {
    // The shift carries C onto A: A = (30, 10) and C = (10, 10) move everything 20 to the right.
    const double dx = a.x - c.x, dy = a.y - c.y;
    for (elem* e = head; e; e = e->nextElement) {
        switch (static_cast<ElementClass>(classOfKind(e->kind))) {
        case ClassPunto:
            // Other points are left alone, as they are computed from their parents; shifting them
            // here would not last.
            if (e->kind != KindPuntoLibre) break;
            [[fallthrough]];
        case ClassTexto:
        case ClassBitmap:
            e->x += dx;
            e->y += dy;
            break;
        case ClassNombre: {
            auto* label = static_cast<nombre*>(e);
            label->labelX += dx;
            label->labelY += dy;
            break;
        }
        case ClassNumero:
        case ClassFuncion:
        case ClassTabla:
        case ClassEcuacion:
        case ClassCoordenadas:
        case ClassPropiedad:
        case ClassBoton:
            // These boxes keep their placement in `x2` and `y2`, so `x` and `y` stay untouched.
            e->x2 += dx;
            e->y2 += dy;
            break;
        case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassPoligono: case ClassCircunferencia:
        case ClassArco: case ClassAngulo: case ClassLugarGeometrico: case ClassEjes: case ClassConica:
        case ClassInterseccion: case ClassCuadricula: case ClassVector: case ClassIteracion:
            break;
        }
    }
}

void nudgeSelection(std::int32_t key, std::int32_t shift) {
    if (!currentDocument) return;
    // The bit is masked, so Ctrl counts even when other shift bits are set.
    const double step = (shift & ShiftStateCtrl) ? NudgeStepWithCtrl : NudgeStep;
    double dx = 0.0, dy = 0.0;
    switch (key) {
    case KeyLeft: dx = -step; break;
    case KeyRight: dx = step; break;
    case KeyUp: dy = step; break;
    case KeyDown: dy = -step; break;
    default: return;
    }
    // Marks left from earlier use would make the second pass move unrelated free points. An
    // unknown key has already returned, leaving the marks as they were.
    clearAncestorMarks();
    elem* head = currentDocument->firstElement;
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->selected) continue;
        if (e->kind == KindPuntoLibre || e->kind == KindTexto || e->kind == KindBitmap) {
            e->x += dx;
            e->y += dy;
        } else if (hasFontRecord(e) && e->kind != KindNombre &&
                   !(e->kind == KindCoordenadasPunto && e->aux == BoxAttached)) {
            e->x2 += dx;
            e->y2 += dy;
        } else if (e->kind == KindPuntoEnElemento) {
            double distance = 0.0;
            // The point is projected back onto its carrier from the shifted position, and only the
            // parameter is stored. The distance is not needed.
            if (e->parent1) e->y2 = projectOntoParent(e, distance, e->x + dx, e->y + dy);
        } else {
            // Labels and attached coordinates included: they move with what they stand on.
            markMovingAncestors(e);
        }
    }
    // Once each, however many selected elements stand on them.
    for (elem* e = head; e; e = e->nextElement)
        if (e->kind == KindPuntoLibre && !e->selected && e->serial != 0) {
            // Selected free points already moved in the first pass and are skipped here, or they
            // would move two steps.
            e->x += dx;
            e->y += dy;
        }
}
