// Curve intersections: the curve is walked chord by chord (a closed locus's closing chord too) and
// each chord is met with the other element by its class. The resampling is undone by guards, so
// every way out of the walk leaves both curves with their own sample counts.
#include "engine/curves/curve_intersections.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/intersections.h"
#include "engine/curves/loci.h"

namespace {

constexpr double MergedStep = 0.1;       // shorter steps are merged into the next chord
constexpr double LocusJump = 999.0;      // samples of a locus farther apart are not joined
constexpr double OtherCurveJump = 499.0; // the same for the other curve's walk
constexpr double NewCrossing = 0.0001;   // crossings closer than this are one
constexpr double LengthFactor = 0.5;

std::int32_t usableSamples(const CurveElement* curve) {
    std::size_t n = curve->usedSamples > 0 ? static_cast<std::size_t>(curve->usedSamples) : 0;
    n = std::min({n, curve->samplePoints.size(), curve->sampleColours.size()});
    return static_cast<std::int32_t>(n);
}

bool missing(const CurveElement* c, std::int32_t i) { return c->sampleColours[static_cast<std::size_t>(i)] == MissingSample; }
Point sampleAt(const CurveElement* c, std::int32_t i) { return c->samplePoints[static_cast<std::size_t>(i)]; }

bool isCurve(const elem* e) { return e && classOfKind(e->kind) == ClassLugarGeometrico; }

// A locus whose samples are no polyline gives no crossings: loci of compound figures keep no
// positions, and loci over a grid are point sets.
bool hasPolyline(const CurveElement* c) {
    if (c->kind != KindLugarGeometrico && c->kind != KindRepresentacionFuncion) return false;
    return !isCompositeLocus(c) && !isGridDrivenLocus(c) && hasSoundSamples(c);
}

void reallocateHeld(CurveElement* curve, std::int32_t n) {
    n = std::clamp(n, 1, MaxCurveSamples);
    const auto size = static_cast<std::size_t>(n);
    curve->samplePoints.assign(size, Point{});
    curve->sampleSecondPoints.assign(size, Point{});
    curve->sampleParameters.assign(size, 0.0);
    curve->sampleColours.assign(size, 0);
    curve->sampleCount = n;
    curve->usedSamples = std::clamp(curve->usedSamples, 0, n);
    resampleHeldCurve(curve);
}

// Remembers a curve's sample count and, when it was changed, puts it back (recomputing the curve).
class SampleCountRestore {
public:
    explicit SampleCountRestore(CurveElement* curve) : curve_(curve), count_(curve ? curve->sampleCount : 0) {}
    ~SampleCountRestore() {
        if (curve_ && changed_) reallocateHeld(curve_, count_);
    }
    SampleCountRestore(const SampleCountRestore&) = delete;
    SampleCountRestore& operator=(const SampleCountRestore&) = delete;
    void reallocate(std::int32_t n) {
        changed_ = true;
        reallocateHeld(curve_, n);
    }

private:
    CurveElement* curve_;
    std::int32_t count_;
    bool changed_ = false;
};

std::int32_t halfLength(const CurveElement* curve) {
    const double m = std::trunc(estimateCurveLength(curve) * LengthFactor);
    return m >= MaxCurveSamples ? MaxCurveSamples : static_cast<std::int32_t>(m);
}

// The one point a chord contributes against a circle or a conic: the first of two solutions, or
// the one `which` names. The solver runs first, so that its outputs are read after it wrote them.
template <typename Solve>
bool pickSolution(Solve solve, Point& out) {
    Point p1, p2;
    int which = 0;
    const int n = solve(p1, p2, which);
    if (n == 2) out = p1;
    else if (n == 1) out = which == 1 ? p2 : p1;
    return n > 0;
}

// How many chords a walk of the curve's n samples takes: a closed locus's last one runs from its
// last sample back to its first (sample n, taken modulo n).
std::int32_t chordEnds(const CurveElement* curve, std::int32_t n) {
    return n > 1 && isClosedLocus(curve) ? n + 1 : n;
}

// The first crossing of the chord a-b with the other curve's own polyline.
bool meetOtherCurve(const CurveElement* e, Point a, Point b, Point& out) {
    const std::int32_t n = usableSamples(e);
    if (n < 1) return false;
    const bool graph = e->kind == KindRepresentacionFuncion;
    Point prev = sampleAt(e, 0);
    for (std::int32_t k = 1; k < chordEnds(e, n); ++k) {
        const std::int32_t i = k % n;
        const Point t = sampleAt(e, i);
        if (computeDistance(prev, t) > OtherCurveJump || missing(e, i) || missing(e, k - 1) ||
            (graph && !isGraphContinuousAt(e, k - 1)) ||
            (!graph && computeDistance(sampleAt(e, k - 1), t) > LocusJump)) {
            prev = t;
            continue;
        }
        if (computeDistance(prev, t) <= MergedStep) continue;
        if (intersectSegments(out, a, b, prev, t)) return true;
        prev = t;
    }
    return false;
}

// The point the chord a-b contributes against `other`, by the other's class.
bool meetChord(const elem* other, Point a, Point b, Point& out) {
    const Point p{other->x, other->y}, q{other->x2, other->y2};
    const auto onCircle = [&](Point& s1, Point& s2, int& which) {
        return intersectSegmentCircle(s1, s2, which, q, p, a, b);
    };
    switch (static_cast<ElementClass>(classOfKind(other->kind))) {
    case ClassRecta: return intersectSegmentLine(out, a, b, p, q) != 0;
    case ClassSemirecta: return intersectSegmentRay(out, a, b, p, q) != 0;
    case ClassSegmento:
    case ClassVector: return intersectSegments(out, a, b, p, q) != 0;
    case ClassCircunferencia: return pickSolution(onCircle, out);
    case ClassArco: return pickSolution(onCircle, out) && isOnArc(other, out.x, out.y);
    case ClassConica: {
        const auto* conic = static_cast<const ConicElement*>(other);
        return pickSolution([&](Point& s1, Point& s2, int& which) {
            return intersectSegmentConic(conic->coefficients, s1, s2, which, a, b);
        }, out);
    }
    case ClassLugarGeometrico: return meetOtherCurve(static_cast<const CurveElement*>(other), a, b, out);
    case ClassPunto: case ClassPoligono: case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero:
    case ClassFuncion: case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas:
    case ClassPropiedad: case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap:
    case ClassIteracion: return false;
    }
    return false;
}

bool isNewCrossing(const std::vector<Point>& found, Point p) {
    return std::none_of(found.begin(), found.end(),
                        [p](Point q) { return computeDistance(p, q) < NewCrossing; });
}

}  // namespace

double estimateCurveLength(const CurveElement* curve) {
    const std::int32_t n = usableSamples(curve);
    double sum = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const double d = missing(curve, i) || missing(curve, i + 1) ? 0.0 : computeDistance(sampleAt(curve, i), sampleAt(curve, i + 1));
        sum += (d >= 1.0 && d < 10.0) ? d : 1.0;
    }
    return sum;
}

std::int32_t reallocateCurveSamples(CurveElement* curve, std::int32_t n) {
    const CurveOperationScope scope(curve);
    if (!scope.entered()) return 0;
    reallocateHeld(curve, n);
    return 1;
}

std::int32_t curveIntersections(CurveElement* c, elem* other, std::vector<Point>& out) {
    out.clear();
    if (!c || !other || other == c || !hasPolyline(c)) return 0;
    const bool otherIsCurve = isCurve(other);
    auto* e = otherIsCurve ? static_cast<CurveElement*>(other) : nullptr;
    if (e && !hasPolyline(e)) return 0;
    const CurveOperationScope scope(c, e);
    if (!scope.entered()) return 0;

    std::vector<Point> found;
    {
        // Declared so that C is put back first, then E, each recomputed at its own count.
        SampleCountRestore restoreOther(e);
        SampleCountRestore restoreCurve(c);
        if (c->sampleCount < IntersectionSamples) restoreCurve.reallocate(IntersectionSamples);
        if (const std::int32_t m = halfLength(c); m > c->sampleCount) restoreCurve.reallocate(m);
        if (e) {
            restoreOther.reallocate(IntersectionSamples);
            if (const std::int32_t m = halfLength(e); m > e->sampleCount) restoreOther.reallocate(m);
        }

        const std::int32_t n = usableSamples(c);
        const bool graph = c->kind == KindRepresentacionFuncion;
        found.reserve(static_cast<std::size_t>(n));
        Point prev = n > 0 ? sampleAt(c, 0) : Point{};
        for (std::int32_t k = 1; k < chordEnds(c, n); ++k) {
            const std::int32_t l = k % n;
            const Point s = sampleAt(c, l);
            if ((graph && !isGraphContinuousAt(c, k - 1)) || missing(c, l) || missing(c, k - 1) ||
                (!graph && computeDistance(sampleAt(c, k - 1), s) > LocusJump)) {
                prev = s;
                continue;
            }
            if (computeDistance(prev, s) <= MergedStep) continue;
            Point p;
            if (meetChord(other, prev, s, p) && isNewCrossing(found, p)) found.push_back(p);
            prev = s;
        }
    }
    out = std::move(found);
    return static_cast<std::int32_t>(out.size());
}
