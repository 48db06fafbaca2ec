// Conic through five points: the three-attempt fit, the classification, the canonical frame and the
// fixed sample layout. The tolerances are absolute, on world-coordinate coefficients, because the
// stored samples of existing documents were laid out with exactly these rules.
#include "engine/geometry/conics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/model/parent_roles.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double PivotFloor = 1e-10;          // gaussSolve and the zeroing of fitted coefficients
constexpr double DiscriminantFloor = 1e-6;     // |B² - 4AC| below this: a parabola or parallel lines
constexpr double CrossingDeterminant = 1e-8;   // |det M| below this: crossing lines
constexpr double ParallelDeterminant = 0.0001; // |det M| below this: parallel lines
constexpr double RotationFloor = 1e-6;
constexpr double TranslationFloor = 1e-10;
constexpr double ParabolaF = 0.0001;           // |F''| below this in the canonical frame: a parabola
constexpr double LargeEllipse = 4999.0;        // semi-axes from here on are sampled by height
constexpr double LargeEllipseHeight = 2000.0;
constexpr double LineEnd = 10000.0;
constexpr double NewtonMinStep = 1e-8;
constexpr double NewtonMaxStep = 100.0;
constexpr std::int32_t NewtonMaxDepth = 999;
constexpr double EqualCoefficients = 0.0001;
constexpr double StrictCoincidence = 1e-8;
constexpr double StrictAngle = 1e-7;
// Inputs below this bound cannot overflow the conic polynomial (1e75³ is still finite), so its
// value is computed without touching the floating-point environment.
constexpr double SafeMagnitude = 1e75;

// A symmetric 3x3 matrix [[a, b, d], [b, c, e], [d, e, f]]: the order of the canonical form.
struct Sym3 {
    double a, b, c, d, e, f;
};

using Mat3 = double[3][3];

void toMatrix(const Sym3& s, Mat3 m) {
    m[0][0] = s.a, m[0][1] = s.b, m[0][2] = s.d;
    m[1][0] = s.b, m[1][1] = s.c, m[1][2] = s.e;
    m[2][0] = s.d, m[2][1] = s.e, m[2][2] = s.f;
}

Sym3 fromMatrix(const Mat3 m) { return {m[0][0], m[0][1], m[1][1], m[0][2], m[1][2], m[2][2]}; }

// P M Pᵀ.
Sym3 congruence(const Mat3 p, const Sym3& s) {
    Mat3 m, pm, r;
    toMatrix(s, m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            pm[i][j] = 0.0;
            for (int k = 0; k < 3; ++k) pm[i][j] += p[i][k] * m[k][j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = 0.0;
            for (int k = 0; k < 3; ++k) r[i][j] += pm[i][k] * p[j][k];
        }
    return fromMatrix(r);
}

void zeroBelow(Sym3& s, double floor) {
    for (double* v : {&s.a, &s.b, &s.c, &s.d, &s.e, &s.f})
        if (std::fabs(*v) < floor) *v = 0.0;
}

// Coefficients (y², xy, x², y, x, 1) as the symmetric form (A, B/2, C, D/2, E/2, F).
Sym3 symmetricForm(const double k[6]) { return {k[2], k[1] / 2.0, k[0], k[4] / 2.0, k[3] / 2.0, k[5]}; }

double determinant(const Sym3& s) {
    return s.a * (s.c * s.f - s.e * s.e) - s.b * (s.b * s.f - s.e * s.d) + s.d * (s.b * s.e - s.c * s.d);
}

double conicRotationAngle(const Sym3& s) {
    const double A = s.a, B = 2.0 * s.b, C = s.c;
    if (A != C) return std::atan(B / (A - C)) / 2.0;
    if (B == 0.0) return 0.0;
    return B > 0.0 ? Pi / 4.0 : -Pi / 4.0;
}

Sym3 rotateConic(const Sym3& s, double angle) {
    if (s.b == 0.0) return s;
    const double co = std::cos(angle), si = std::sin(angle);
    const Mat3 r = {{co, si, 0.0}, {-si, co, 0.0}, {0.0, 0.0, 1.0}};
    Sym3 out = congruence(r, s);
    zeroBelow(out, RotationFloor);
    return out;
}

// The centre (or the vertex of a parabola) in the rotated frame; (0, 0) when both squares vanish,
// which a fitted conic never gives (one quadratic coefficient is 1 and rotation keeps the form).
Point conicCentreAfterRotation(const Sym3& s) {
    Point c;
    if (s.a != 0.0 && s.c != 0.0) {
        c = {-s.d / s.a, -s.e / s.c};
    } else if (s.a != 0.0) {
        c.x = -s.d / s.a;
        c.y = s.e != 0.0 ? -(s.f - s.d * s.d / s.a) / (2.0 * s.e) : 1.0;
    } else if (s.c != 0.0) {
        c.y = -s.e / s.c;
        c.x = s.d != 0.0 ? -(s.f - s.e * s.e / s.c) / (2.0 * s.d) : 1.0;
    }
    return c;
}

Sym3 translateConic(const Sym3& s, Point c) {
    const Mat3 t = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {c.x, c.y, 1.0}};
    Sym3 out = congruence(t, s);
    zeroBelow(out, TranslationFloor);
    double scale = 0.0;
    if (std::fabs(out.a) > 1.0) scale = out.a;
    else if (std::fabs(out.c) > 1.0) scale = out.c;
    if (scale != 0.0)
        for (double* v : {&out.a, &out.b, &out.c, &out.d, &out.e, &out.f}) *v /= scale;
    return out;
}

bool computable(double v) { return std::isfinite(v) && std::fabs(v) <= SafeMagnitude; }

bool computable(double x, double y, const double k[6]) {
    if (!computable(x) || !computable(y)) return false;
    for (int i = 0; i < 6; ++i)
        if (!computable(k[i])) return false;
    return true;
}

double nonNegativeSqrt(double v) { return v > 0.0 ? std::sqrt(v) : 0.0; }

Point positionOf(const elem* e) { return {e->x, e->y}; }

// The ten triples of five points, each with the two points it leaves out, in the order searched.
struct CollinearRow {
    int i, j, k, l, m;
};
constexpr CollinearRow CollinearTable[10] = {
    // i  j  k | l  m
    {0, 1, 2, 3, 4},
    {0, 1, 3, 2, 4},
    {0, 1, 4, 2, 3},
    {1, 2, 3, 0, 4},
    {1, 2, 4, 3, 0},
    {2, 3, 0, 1, 4},
    {2, 3, 4, 1, 0},
    {3, 4, 0, 1, 2},
    {3, 1, 4, 0, 2},
    {2, 4, 0, 1, 3},
};

// The first collinear triple of the conic's points, or null.
const CollinearRow* firstCollinearTriple(const ConicElement* conic, Point p[ConicPointCount]) {
    for (int i = 0; i < ConicPointCount; ++i) {
        if (!conic->conicPoints[i]) return nullptr;
        p[i] = positionOf(conic->conicPoints[i]);
    }
    for (const CollinearRow& row : CollinearTable)
        if (areCollinearStrict(p[row.i], p[row.j], p[row.k])) return &row;
    return nullptr;
}

}  // namespace

// ---- Recomputation --------------------------------------------------------------------------------

void updateConic(ConicElement* conic) {
    conic->defined = 1;
    Point points[ConicPointCount];
    for (int i = 0; i < ConicPointCount; ++i) {
        if (!requireReference(conic, conic->conicPoints[i], RolePoint)) return;
        points[i] = positionOf(conic->conicPoints[i]);
    }
    double k[6];
    if (!conicThroughFivePoints(points, k)) {
        conic->defined = 0;
        return;
    }
    std::copy(k, k + 6, conic->coefficients);
    std::int32_t type = classifyConic(conic, k);
    double canonical[6];
    Point centre;
    double angle = 0.0;
    canonicalForm(type, k, canonical, centre, angle);
    if (type >= ConicEllipse && type <= ConicParabola) {
        type = classifyCanonical(canonical);
        conic->conicType = type;
        Point local[ConicSampleCount];
        sampleConic(conic, canonical, ConicSampleCount, local);
        for (int i = 0; i < ConicSampleCount; ++i) canonicalToWorld(conic->conicSamples[i], local[i], angle, centre);
        return;
    }
    conic->conicType = type;
    std::fill(std::begin(conic->conicSamples), std::end(conic->conicSamples),
              Point{ConicFillerSample, ConicFillerSample});
    if (!degenerateConicLines(conic, conic->conicSamples)) conic->defined = 0;
}

// ---- Fitting and classification -------------------------------------------------------------------

std::int32_t gaussSolve(std::int32_t n, double a[][6], double x[]) {
    if (n < 1 || n > 5) return 0;
    for (int i = 0; i < n - 1; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[pivot][i])) pivot = r;
        if (std::fabs(a[pivot][i]) < PivotFloor) return 0;
        if (pivot != i)
            for (int k = 0; k <= n; ++k) std::swap(a[pivot][k], a[i][k]);
        for (int j = i + 1; j < n; ++j)
            for (int k = n; k >= i; --k) a[j][k] -= a[i][k] * a[j][i] / a[i][i];
    }
    if (std::fabs(a[n - 1][n - 1]) < PivotFloor) return 0;
    for (int j = n - 1; j >= 0; --j) {
        double sum = a[j][n];
        for (int k = j + 1; k < n; ++k) sum -= a[j][k] * x[k];
        x[j] = sum / a[j][j];
    }
    return 1;
}

std::int32_t conicThroughFivePoints(const Point p[ConicPointCount], double k[6]) {
    // One normalisation after the other: y² = 1, then xy = 1, then x² = 1. Each gives a row per
    // point of the five remaining coefficients and the fixed term moved to the right.
    double rows[5][6];
    double s[5];
    bool solved = false;
    for (int attempt = 0; attempt < 3 && !solved; ++attempt) {
        for (int r = 0; r < ConicPointCount; ++r) {
            const double x = p[r].x, y = p[r].y;
            const double terms[3] = {y * y, x * y, x * x};  // y², xy, x²
            int col = 0;
            for (int t = 0; t < 3; ++t)
                if (t != attempt) rows[r][col++] = terms[t];
            rows[r][2] = y;
            rows[r][3] = x;
            rows[r][4] = 1.0;
            rows[r][5] = -terms[attempt];
        }
        if (!gaussSolve(5, rows, s)) continue;
        solved = true;
        int col = 0;
        for (int t = 0; t < 3; ++t) k[t] = t == attempt ? 1.0 : s[col++];
        k[3] = s[2];
        k[4] = s[3];
        k[5] = s[4];
    }
    if (!solved) return 0;
    for (int i = 0; i < 5; ++i)
        if (std::fabs(k[i]) < PivotFloor) k[i] = 0.0;
    return classifyConic(nullptr, k);
}

std::int32_t classifyConic(const ConicElement* conic, const double k[6]) {
    const Sym3 s = symmetricForm(k);
    const double delta = determinant(s);
    const double d = k[1] * k[1] - 4.0 * k[2] * k[0];
    const bool collinear = conic && hasThreeCollinear(conic);
    if (std::fabs(d) >= DiscriminantFloor) {
        if (d < 0.0) return ConicEllipse;
        return (std::fabs(delta) < CrossingDeterminant || collinear) ? ConicCrossingLines : ConicHyperbola;
    }
    return (std::fabs(delta) < ParallelDeterminant || collinear) ? ConicParallelLines : ConicParabola;
}

std::int32_t canonicalForm(std::int32_t type, const double k[6], double canonical[6], Point& centre,
                           double& angle) {
    const Sym3 m = symmetricForm(k);
    angle = conicRotationAngle(m);
    const Sym3 rotated = rotateConic(m, angle);
    centre = conicCentreAfterRotation(rotated);
    Sym3 t = translateConic(rotated, centre);
    if (type >= ConicEllipse && type <= ConicParabola) {
        const double asArray[6] = {t.a, t.b, t.c, t.d, t.e, t.f};
        const std::int32_t c = classifyCanonical(asArray);
        if (c == ConicParabola) {
            if (t.c != 0.0) {
                t.d /= t.c;
                t.c = 1.0;
            } else {
                t.e /= t.a;
                t.a = 1.0;
            }
        } else {
            t.a = -t.a / t.f;
            t.c = -t.c / t.f;
            t.f = -1.0;
        }
    }
    const double out[6] = {t.a, t.b, t.c, t.d, t.e, t.f};
    std::copy(out, out + 6, canonical);
    return type;
}

std::int32_t classifyCanonical(const double canonical[6]) {
    const double A = canonical[0], C = canonical[2], F = canonical[5];
    if (std::fabs(F) < ParabolaF) return ConicParabola;
    if ((A > 0.0 && C > 0.0) || (A < 0.0 && C < 0.0)) return ConicEllipse;
    return ConicHyperbola;
}

// ---- Sampling -------------------------------------------------------------------------------------

void sampleConic(const ConicElement* conic, const double canonical[6], std::int32_t count, Point* p) {
    if (count < 4) return;
    const int q = count / 2;   // half the samples
    const int n = count / 4;   // a quarter
    const double A = canonical[0], C = canonical[2];
    const std::int32_t type = conic->conicType;
    bool turned = false;
    if (type == ConicEllipse) turned = A > C;
    else if (type == ConicHyperbola) turned = A < 0.0;
    else if (type == ConicParabola) turned = A != 0.0;
    else return;
    // Semi-axes of the central conics; a parabola has a vanishing square and none.
    const bool central = type != ConicParabola;
    const double a = central ? std::sqrt(std::fabs(1.0 / (turned ? C : A))) : 0.0;
    const double b = central ? std::sqrt(std::fabs(1.0 / (turned ? A : C))) : 0.0;

    if (type == ConicEllipse && a < LargeEllipse) {
        // A quarter from the top (0, b) to (a, 0), then mirrored: clockwise from the top.
        for (int m = 0; m <= n; ++m) {
            const double phi = (n - m) * (Pi / 2.0) / n;
            p[m] = {a * std::cos(phi), b * std::sin(phi)};
        }
        for (int g = n; g <= q; ++g) p[g] = {p[q - g].x, -p[q - g].y};
        for (int i = q; i < count; ++i) p[i] = {-p[count - i].x, p[count - i].y};
    } else if (type == ConicEllipse) {
        // Very long: stepped by height, more densely near the ends of the long axis.
        const double top = std::min(b, LargeEllipseHeight);
        for (int m = 0; m <= n; ++m) {
            const double y = top * m * m / (static_cast<double>(n) * n);
            p[m] = {nonNegativeSqrt((1.0 - y * y / (b * b)) * a * a), y};
        }
        for (int g = n; g <= q; ++g) p[g] = {-p[q - g].x, p[q - g].y};
        for (int i = q; i < count; ++i) p[i] = {p[count - i].x, -p[count - i].y};
    } else if (type == ConicHyperbola) {
        // One branch from far above through the vertex (a, 0) to far below, then the other branch.
        for (int m = 0; m <= n; ++m) {
            const double x = static_cast<double>(m) * m * m / 3.0 + a;
            p[n - m] = {x, nonNegativeSqrt((x * x / (a * a) - 1.0) * b * b)};
        }
        for (int g = n; g <= q; ++g) p[g] = {p[q - g].x, -p[q - g].y};
        for (int i = q; i < count; ++i) p[i] = {-p[count - i].x, p[count - i].y};
    } else {
        // From the vertex out along one arm, then back in along the other.
        const double r = turned ? canonical[4] : canonical[3];
        for (int m = 0; m <= q; ++m) {
            double x = 2.5 * m * m;
            if (r > 0.0) x = -x;
            p[m] = {x, std::sqrt(std::fabs(2.0 * r * x))};
        }
        for (int l = q; l < count; ++l) p[l] = {p[count - l].x, -p[count - l].y};
    }
    if (turned)
        for (int i = 0; i < count; ++i) p[i] = {-p[i].y, p[i].x};
}

void canonicalToWorld(Point& out, Point u, double angle, Point c) {
    const double x = u.x + c.x, y = u.y + c.y;
    const double co = std::cos(angle), si = std::sin(angle);
    out = {co * x - si * y, si * x + co * y};
}

// ---- Line pairs -----------------------------------------------------------------------------------

std::int32_t areCollinearStrict(Point p1, Point p2, Point p3) {
    if (computeDistance(p1, p2) < StrictCoincidence || computeDistance(p2, p3) < StrictCoincidence ||
        computeDistance(p1, p3) < StrictCoincidence)
        return 1;
    double a = 0.0;
    computeAngleBetween(a, p1, p2, p3);
    return (std::fabs(a - Pi) < StrictAngle || std::fabs(a) < StrictAngle) ? 1 : 0;
}

std::int32_t hasThreeCollinear(const ConicElement* conic) {
    Point p[ConicPointCount];
    return firstCollinearTriple(conic, p) ? 1 : 0;
}

std::int32_t degenerateConicLines(const ConicElement* conic, Point out[4]) {
    Point p[ConicPointCount];
    const CollinearRow* row = firstCollinearTriple(conic, p);
    if (!row) return 0;
    stepTowards(out[0], -LineEnd, p[row->i], p[row->j]);
    stepTowards(out[1], LineEnd, p[row->i], p[row->j]);
    stepTowards(out[2], -LineEnd, p[row->l], p[row->m]);
    stepTowards(out[3], LineEnd, p[row->l], p[row->m]);
    return 1;
}

// ---- The polynomial -------------------------------------------------------------------------------

double evaluateConic(double x, double y, const double k[6]) {
    if (!computable(x, y, k)) return 0.0;
    return k[0] * y * y + k[1] * x * y + k[2] * x * x + k[3] * y + k[4] * x + k[5];
}

double conicGradientX(double x, double y, const double k[6]) {
    if (!computable(x, y, k)) return 0.0;
    return k[1] * y + 2.0 * k[2] * x + k[4];
}

double conicGradientY(double x, double y, const double k[6]) {
    if (!computable(x, y, k)) return 0.0;
    return 2.0 * k[0] * y + k[1] * x + k[3];
}

std::int32_t refineConicIntersection(const double k1[6], const double k2[6], Point& p, std::int32_t depth) {
    // The recursion of one step per level, as a loop: the same steps without 999 stack frames.
    for (; depth <= NewtonMaxDepth; ++depth) {
        if (!computable(p.x, p.y, k1) || !computable(p.x, p.y, k2)) return 1;
        const double a = conicGradientX(p.x, p.y, k1), b = conicGradientY(p.x, p.y, k1);
        const double c = conicGradientX(p.x, p.y, k2), d = conicGradientY(p.x, p.y, k2);
        const double e = evaluateConic(p.x, p.y, k1), f = evaluateConic(p.x, p.y, k2);
        double dx = 0.0, dy = 0.0;
        // c dx + d dy = -f and a dx + b dy = -e.
        if (!solveLinear2x2(dx, dy, -f, -e, d, c, b, a)) return 1;
        const Point next{p.x + dx, p.y + dy};
        if (!std::isfinite(next.x) || !std::isfinite(next.y)) return 1;
        const double step = computeDistance(next, p);
        if (!(step > NewtonMinStep && step < NewtonMaxStep)) return 1;
        p = next;
    }
    return 1;
}

std::int32_t conicsEqual(const double k1[6], const double k2[6]) {
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(k1[i] - k2[i]) <= EqualCoefficients)) return 0;
    return 1;
}

std::int32_t conicOfCircle(const elem* circle, double k[6]) {
    Point p[ConicPointCount];
    for (int i = 0; i < ConicPointCount; ++i) placeOnCircle(circle, p[i], static_cast<double>(i));
    return conicThroughFivePoints(p, k);
}

std::int32_t conicCentre(const double k[6], Point& out) {
    double rows[2][6] = {{2.0 * k[2], k[1], -k[4]}, {k[1], 2.0 * k[0], -k[3]}};
    double s[2];
    if (!gaussSolve(2, rows, s)) return 0;
    out = {s[0], s[1]};
    return 1;
}

std::int32_t conicCircleCentre(const double k[6], Point& out) {
    if (!(std::fabs(k[0] - 1.0) < EqualCoefficients && std::fabs(k[2] - 1.0) < EqualCoefficients &&
          std::fabs(k[1]) < EqualCoefficients))
        return 0;
    return conicCentre(k, out);
}
