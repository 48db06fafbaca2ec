// The conic through five points: fitting its six coefficients, classifying it, bringing it to a
// canonical frame and sampling it in the fixed 120-point layout every other user of conics reads;
// also the conic polynomial, its gradient and the Newton step toward a common point of two conics.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// `conicType` of a ConicElement; 0 only where no conic could be fitted.
enum ConicType : std::int32_t {
    ConicNone = 0,
    ConicEllipse = 1,
    ConicHyperbola = 2,
    ConicParabola = 3,
    ConicCrossingLines = 4,
    ConicParallelLines = 5,
};

// Where the samples of a line pair that are not line ends sit.
constexpr double ConicFillerSample = 1000000000.0;

// Coefficients are six doubles in the order y², xy, x², y, x, 1 (world coordinates), one of the
// three quadratic ones exactly 1. A canonical form is kept in the symmetric-matrix order
// A, B/2, C, D/2, E/2, F.

// The recomputation of kind 55: fit, classify, sample. Undefined when a point is missing or
// undefined, when no conic can be fitted, or when a line pair's lines cannot be found.
void updateConic(ConicElement* conic);

// The conic through five positions: the type by `classifyConic` without the collinearity test, or 0.
std::int32_t conicThroughFivePoints(const Point points[ConicPointCount], double coefficients[6]);
// 1..5; `conic` (may be null) adds the collinearity test of its five points to the degenerate cases.
std::int32_t classifyConic(const ConicElement* conic, const double coefficients[6]);
// Canonical coefficients, the centre (or vertex) in the rotated frame and the rotation; returns type.
std::int32_t canonicalForm(std::int32_t type, const double coefficients[6], double canonical[6], Point& centre,
                           double& angle);
std::int32_t classifyCanonical(const double canonical[6]);  // 1, 2 or 3
// The canonical sample points of the conic's `conicType` (1..3), `count` of them (120 in use).
void sampleConic(const ConicElement* conic, const double canonical[6], std::int32_t count, Point* out);
void canonicalToWorld(Point& out, Point canonical, double angle, Point centre);  // R(angle) (p + c)

// Line pairs: the ends of both lines at ±10000 from the first point of each, by the first collinear
// triple of the five points; 0 when no three are collinear.
std::int32_t degenerateConicLines(const ConicElement* conic, Point out[4]);
std::int32_t hasThreeCollinear(const ConicElement* conic);
std::int32_t areCollinearStrict(Point p1, Point p2, Point p3);

// The polynomial and its partial derivatives; 0 when the value could not be computed.
double evaluateConic(double x, double y, const double coefficients[6]);
double conicGradientX(double x, double y, const double coefficients[6]);
double conicGradientY(double x, double y, const double coefficients[6]);
// Newton steps toward a common zero of both conics; always 1. Stops on a step of at most 1e-8 or of
// 100 or more, on a singular system, on a value that cannot be computed, or after 999 steps.
std::int32_t refineConicIntersection(const double coefficients1[6], const double coefficients2[6], Point& p,
                                     std::int32_t depth);
std::int32_t conicsEqual(const double coefficients1[6], const double coefficients2[6]);  // all within 0.0001
// The conic of a circle (or an arc's circle) through its points at 0, 1, 2, 3 and 4 radians.
std::int32_t conicOfCircle(const elem* circle, double coefficients[6]);
std::int32_t conicCentre(const double coefficients[6], Point& out);        // 0 when singular
std::int32_t conicCircleCentre(const double coefficients[6], Point& out);  // 0 unless a circle

// Gaussian elimination with partial pivoting on n rows (n <= 5) of n + 1 entries: the coefficients
// and the right-hand side. 1 and the solution, or 0 for a pivot below 1e-10.
std::int32_t gaussSolve(std::int32_t n, double rows[][6], double solution[]);
