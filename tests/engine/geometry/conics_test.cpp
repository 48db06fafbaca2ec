// The conic through five points: fitting with its three normalisations, classification, the
// canonical sample layouts, line pairs, elimination, Newton refinement and the circle tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/geometry/conics.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Shared helpers for fitted conics. Most tests build an element with conicThrough(), which also
// recomputes it, and then read its type, coefficients and samples; others call the numeric
// functions directly with hand-made arrays. Coefficients are stored in the order y², xy, x², y, x,
// constant.
class Conics : public CurveTest {
public:
    ConicElement* conicThrough(std::initializer_list<Point> pts) {
        // The five points reach make() through the shared creationContext, not as arguments. The
        // list is emptied first so that no earlier point is counted, and again afterwards so that
        // later elements do not pick these up.
        creationContext.pointList.clear();
        for (Point p : pts) creationContext.pointList.push_back(point(p.x, p.y));
        auto* k = static_cast<ConicElement*>(make(KindConica5Puntos));
        creationContext.pointList.clear();
        // The type and the samples are read after this recompute, so it has to come before the
        // element is returned.
        recompute();
        return k;
    }
    // Largest |value| of the conic's polynomial over its samples, relative to its constant scale.
    static double worstResidual(const ConicElement* k) {
        double worst = 0.0;
        // Starting at 1 keeps conics with small coefficients from having their error enlarged. For
        // large ones, such as a constant of 1990000, the residual is divided by that size, so one
        // tolerance fits both.
        double scale = 1.0;
        for (double c : k->coefficients) scale = std::max(scale, std::fabs(c));
        for (const Point& s : k->conicSamples)
            worst = std::max(worst, std::fabs(evaluateConic(s.x, s.y, k->coefficients)) / scale);
        return worst;
    }
};

// `phi` is the parameter of the ellipse, not the direction seen from the centre. The point is
// first placed on the upright ellipse, then turned by `tilt` and shifted to `centre`.
Point onEllipse(Point centre, double a, double b, double tilt, double phi) {
    const double x = a * std::cos(phi), y = b * std::sin(phi);
    return {centre.x + x * std::cos(tilt) - y * std::sin(tilt), centre.y + x * std::sin(tilt) + y * std::cos(tilt)};
}

TEST_F(Conics, FittingUsesTheFirstNormalisationThatSolvesAndClassifies) {
    // The fifth point must lie off the axes. The points (±1, 0) and (0, ±1) satisfy x² + y² + m·xy
    // = 1 for every m, because xy is 0 at all four; only the fifth point fixes m to 0.
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    struct Row {
        const char* what;
        Point p[5];
        double k[6];
        std::int32_t type;
    };
    // The rows are chosen so that each normalisation is needed once. y = x² has no y² term, so y²
    // = 1 cannot solve it and x² = 1 does; xy = 1 has neither square and needs the third. For the
    // circle at (1000, 1000) the constant is 1000² + 1000² - 100² = 1990000.
    const Row rows[] = {
        {"unit circle, y² = 1", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {c1, s1}}, {1, 0, 1, 0, 0, -1}, ConicEllipse},
        {"circle r 100 at (1000, 1000)",
         {{1100, 1000}, {1000, 1100}, {900, 1000}, {1000, 900}, {1000 + 100 * c1, 1000 + 100 * s1}},
         {1, 0, 1, -2000, -2000, 1990000},
         ConicEllipse},
        {"ellipse x²/4 + y² = 1", {{2, 0}, {0, 1}, {-2, 0}, {0, -1}, {2 * c1, s1}}, {1, 0, 0.25, 0, 0, -1}, ConicEllipse},
        {"y = x², x² = 1", {{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}}, {0, 0, 1, -1, 0, 0}, ConicParabola},
        {"xy = 1, xy = 1", {{1, 1}, {2, 0.5}, {4, 0.25}, {-1, -1}, {-2, -0.5}}, {0, 1, 0, 0, 0, -1}, ConicHyperbola},
        {"crossing lines y = ±x", {{1, 1}, {2, 2}, {3, 3}, {1, -1}, {2, -2}}, {1, 0, -1, 0, 0, 0}, ConicCrossingLines},
        {"parallel lines y = 0, 5", {{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}}, {1, 0, 0, -5, 0, 0}, ConicParallelLines},
    };
    for (const Row& row : rows) {
        double k[6];
        EXPECT_EQ(conicThroughFivePoints(row.p, k), row.type) << row.what;
        // The tolerance is absolute for coefficients up to 1 and relative above that, about 0.2
        // for the constant 1990000.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(k[i], row.k[i], 1e-7 * std::max(1.0, std::fabs(row.k[i]))) << row.what << " " << i;
    }
    // Five points on one line, or points that coincide, fix no conic.
    const Point line[5] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // Three of the five points are the same, which leaves only three distinct conditions for five
    // unknowns.
    const Point same[5] = {{1, 1}, {1, 1}, {1, 1}, {2, 3}, {4, 0}};
    double k[6];
    EXPECT_EQ(conicThroughFivePoints(line, k), 0);
    EXPECT_EQ(conicThroughFivePoints(same, k), 0);
}

TEST_F(Conics, AnAxisParallelEllipseIsSampledClockwiseFromTheTop) {
    ConicElement* k = conicThrough({{2, 0}, {0, 1}, {-2, 0}, {0, -1}, {2 * std::cos(1.0), std::sin(1.0)}});
    ASSERT_EQ(k->defined, 1);
    EXPECT_EQ(k->conicType, ConicEllipse);
    // Quarter turns are 30 samples apart, so a full turn takes 120. The marks run top, right,
    // bottom, left.
    const struct {
        int i;
        Point at;
    } marks[] = {{0, {0, 1}}, {30, {2, 0}}, {60, {0, -1}}, {90, {-2, 0}}};
    for (const auto& m : marks) {
        EXPECT_NEAR(k->conicSamples[m.i].x, m.at.x, 1e-9) << m.i;
        EXPECT_NEAR(k->conicSamples[m.i].y, m.at.y, 1e-9) << m.i;
    }
    EXPECT_GT(k->conicSamples[15].x, 0.0);  // between the top and the right end: clockwise
    EXPECT_GT(k->conicSamples[15].y, 0.0);
    EXPECT_LT(worstResidual(k), 1e-9);
    Point centre;
    // A circle needs equal x² and y² coefficients; here they are 0.25 and 1.
    EXPECT_EQ(conicCircleCentre(k->coefficients, centre), 0);  // not a circle
}

TEST_F(Conics, ConicsAtPlaneCoordinatesLieOnTheirSamples) {
    // The shift away from the origin makes the linear and constant terms large, which tests the
    // fit harder than curves centred at 0.
    const Point c{300, -200};
    // Each point satisfies the equation in its label. For the parabola x = 100 gives 200² / 200 +
    // 100 = 300; for the hyperbola x = 500 gives 4 - 1 = 3, hence y = -200 ± 50·√3.
    const struct {
        const char* what;
        Point p[5];
        std::int32_t type;
    } rows[] = {
        {"tilted ellipse",
         {onEllipse(c, 150, 60, 0.5, 0.1), onEllipse(c, 150, 60, 0.5, 1.3), onEllipse(c, 150, 60, 0.5, 2.9),
          onEllipse(c, 150, 60, 0.5, 4.0), onEllipse(c, 150, 60, 0.5, 5.5)},
         ConicEllipse},
        {"parabola y = (x - 300)² / 200 + 100",
         {{100, 300}, {200, 150}, {300, 100}, {350, 112.5}, {500, 300}},
         ConicParabola},
        {"hyperbola (x-300)²/100² - (y+200)²/50² = 1",
         {{400, -200}, {200, -200}, {500, -200 + 50 * std::sqrt(3.0)}, {100, -200 - 50 * std::sqrt(3.0)},
          {500, -200 - 50 * std::sqrt(3.0)}},
         ConicHyperbola},
    };
    for (const auto& row : rows) {
        ConicElement* k = conicThrough({row.p[0], row.p[1], row.p[2], row.p[3], row.p[4]});
        ASSERT_EQ(k->defined, 1) << row.what;
        EXPECT_EQ(k->conicType, row.type) << row.what;
        EXPECT_LT(worstResidual(k), 1e-7) << row.what;
    }
}

TEST_F(Conics, HyperbolaBranchesAndParabolaVertexHaveFixedSamples) {
    ConicElement* h = conicThrough({{1, 1}, {2, 0.5}, {4, 0.25}, {-1, -1}, {-2, -0.5}});
    ASSERT_EQ(h->conicType, ConicHyperbola);
    // s0..s59 one branch, s60..s119 the other; the vertices of xy = 1 at s30 and s90.
    EXPECT_NE(h->conicSamples[59].x > 0, h->conicSamples[60].x > 0);
    // The sign of x tells the branches of xy = 1 apart, so samples 0 to 59 must all agree with the
    // first one.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(h->conicSamples[i].x > 0, h->conicSamples[0].x > 0) << i;
    // Which vertex comes first, (1, 1) or (-1, -1), is left open: only the size is checked here,
    // then that x equals y, and then that sample 90 is the opposite vertex.
    EXPECT_NEAR(std::fabs(h->conicSamples[30].x), 1.0, 1e-9);
    EXPECT_NEAR(h->conicSamples[30].x, h->conicSamples[30].y, 1e-9);
    EXPECT_NEAR(h->conicSamples[90].x, -h->conicSamples[30].x, 1e-9);
    EXPECT_LT(worstResidual(h), 1e-6);  // far along the branches xy = 1 is a small difference of large terms

    ConicElement* p = conicThrough({{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}});
    ASSERT_EQ(p->conicType, ConicParabola);
    // The parabola starts at its vertex. One arm runs outwards from sample 1 to 59, the other
    // comes back from 60 to 119, so samples 1 and 119 are partners, and 59 and 60 lie far out on
    // opposite sides.
    EXPECT_NEAR(p->conicSamples[0].x, 0.0, 1e-12);
    EXPECT_NEAR(p->conicSamples[0].y, 0.0, 1e-12);
    EXPECT_LT(p->conicSamples[59].x * p->conicSamples[60].x, 0.0);  // the far ends of the two arms
    // The outermost sample lies 9000 above the vertex, which for y = x² means |x| of about 94.9.
    EXPECT_NEAR(p->conicSamples[60].y, 9000.0, 1e-9);
    EXPECT_NEAR(p->conicSamples[1].x, -p->conicSamples[119].x, 1e-9);  // the two arms mirror each other
    EXPECT_LT(worstResidual(p), 1e-9);
}

TEST_F(Conics, AVeryLongEllipseIsSampledByHeight) {
    // Only the type is set, because sampleConic receives the coefficients as a separate array. In
    // that array entry 0 belongs to x, unlike in a fitted conic: the expected ends at x = ±6000
    // come from 1 / a² in first place.
    ConicElement k;
    k.conicType = ConicEllipse;
    for (double b : {10.0, 3000.0}) {
        const double a = 6000.0;
        const double canonical[6] = {1 / (a * a), 0, 1 / (b * b), 0, 0, -1};
        Point s[ConicSampleCount];
        sampleConic(&k, canonical, ConicSampleCount, s);
        double top = 0.0;
        for (const Point& p : s) top = std::max(top, std::fabs(p.y));
        // The height is limited to 2000. With b = 10 the samples reach the true top at 10; with b
        // = 3000 they stop at 2000, though the ends of the long axis at samples 0 and 60 are still
        // exact.
        EXPECT_NEAR(top, std::min(b, 2000.0), 1e-9) << b;
        EXPECT_NEAR(s[0].x, a, 1e-9);
        EXPECT_NEAR(s[60].x, -a, 1e-9);
    }
}

TEST_F(Conics, ALinePairKeepsItsLineEndsInTheFirstFourSamples) {
    ConicElement* k = conicThrough({{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}});
    ASSERT_EQ(k->defined, 1);
    EXPECT_TRUE(k->conicType == ConicCrossingLines || k->conicType == ConicParallelLines);
    // Samples 0 and 1 are the ends of the first line, 2 and 3 those of the second. Each line is
    // cut at ±10000.
    const Point ends[4] = {{-10000, 0}, {10000, 0}, {-10000, 5}, {10000, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(k->conicSamples[i].x, ends[i].x, 1e-9) << i;
        EXPECT_NEAR(k->conicSamples[i].y, ends[i].y, 1e-9) << i;
    }
    // A line pair uses four samples; the rest hold a marker that can be recognised by exact
    // comparison.
    for (int i = 4; i < ConicSampleCount; ++i) {
        EXPECT_EQ(k->conicSamples[i].x, ConicFillerSample) << i;
        EXPECT_EQ(k->conicSamples[i].y, ConicFillerSample) << i;
    }

    // Four collinear points: the first collinear triple of the table is (0, 1, 2), so the second
    // line runs through points 3 and 4.
    ConicElement pair;
    // The conic keeps pointers to these local elements, so moving a point below takes effect in
    // the next call without setting the pair up again.
    elem q[5];
    const Point at[5] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 4}};
    for (int i = 0; i < 5; ++i) {
        q[i].x = at[i].x;
        q[i].y = at[i].y;
        pair.conicPoints[i] = &q[i];
    }
    Point out[4];
    ASSERT_EQ(degenerateConicLines(&pair, out), 1);
    // Points 3 and 4 share x = 3, so the second line is vertical and is cut in y, with the lower
    // end first.
    EXPECT_NEAR(out[2].x, 3.0, 1e-9);
    EXPECT_NEAR(out[2].y, -10000.0, 1e-9);
    EXPECT_NEAR(out[3].y, 10000.0, 1e-9);
    // Moving two points breaks the row: (0, 0), (1, 0), (2, -1), (3, 1) and (3, 4) contain no
    // collinear triple, and without one there is no first line to start from.
    q[3].y = 1;  // now no three on a line
    q[2].y = -1;
    EXPECT_EQ(hasThreeCollinear(&pair), 0);
    EXPECT_EQ(degenerateConicLines(&pair, out), 0);
}

TEST_F(Conics, GaussSolvePivotsOnTheLargestAndRefusesSingularSystems) {
    // 0 x + 2 y + z = 7, x + y + z = 6, 3 x + 0 y + z = 6: solution (1, 2, 3); the first column's
    // zero pivot must be exchanged for the largest entry.
    double rows[3][6] = {{0, 2, 1, 7}, {1, 1, 1, 6}, {3, 0, 1, 6}};
    // Each row holds n coefficients followed by the right-hand side in column n; wider columns are
    // not used. The array is large enough for the smaller systems below as well, whose results are
    // not read.
    double x[3];
    ASSERT_EQ(gaussSolve(3, rows, x), 1);
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 2, 1e-12);
    EXPECT_NEAR(x[2], 3, 1e-12);
    // The second row is twice the first, so elimination leaves 0 = 0. Such a system has infinitely
    // many solutions and is refused like one that has none.
    double singular[2][6] = {{1, 2, 3}, {2, 4, 6}};
    EXPECT_EQ(gaussSolve(2, singular, x), 0);
    double none[1][6] = {{0, 1}};
    EXPECT_EQ(gaussSolve(1, none, x), 0);
}

TEST_F(Conics, NewtonRefinementReachesACommonPointAndStopsWhereItShould) {
    // x² + y² = 25 and (x - 6)² + y² = 25 meet at (3, ±4).
    const double k1[6] = {1, 0, 1, 0, 0, -25};
    // (x - 6)² + y² - 25 expands to x² + y² - 12x + 11, so -12 stands in the x place, entry 4.
    const double k2[6] = {1, 0, 1, 0, -12, 11};
    Point p{3.3, 3.6};
    EXPECT_EQ(refineConicIntersection(k1, k2, p, 0), 1);
    EXPECT_NEAR(p.x, 3.0, 1e-7);  // within the last step, which is not taken
    EXPECT_NEAR(p.y, 4.0, 1e-7);
    // Both equations are exactly 0 at (3, 4), so the comparison can be exact.
    Point exact{3.0, 4.0};
    refineConicIntersection(k1, k2, exact, 0);
    EXPECT_EQ(exact.x, 3.0);  // already there: no step at all
    EXPECT_EQ(exact.y, 4.0);
    // From near the line of centres the first step would be 100 or more: the point stays.
    Point far{3.0, 0.01};
    // At this start both equations give about -16 while their slope in y is only 0.02, so the full
    // step would be about 800 in y. The steps are limited to keep such a start from jumping to a
    // distant place.
    refineConicIntersection(k1, k2, far, 0);
    EXPECT_EQ(far.x, 3.0);
    EXPECT_EQ(far.y, 0.01);
}

TEST_F(Conics, CircleConicsAndEquality) {
    elem* circle = make(KindCircunferenciaCentroPunto, point(10, 20), point(13, 24));
    recompute();
    double k[6];
    ASSERT_EQ(conicOfCircle(circle, k), ConicEllipse);
    // The radius is 5, from (10, 20) to (13, 24), so the constant is 10² + 20² - 5² = 475. The y
    // term -40 comes before the x term -20.
    const double expected[6] = {1, 0, 1, -40, -20, 475};
    EXPECT_EQ(conicsEqual(k, expected), 1);
    // A difference of 0.001 in 475 is already too large to count as equal.
    double shifted[6] = {1, 0, 1, -40, -20, 475.001};
    EXPECT_EQ(conicsEqual(k, shifted), 0);
    Point centre;
    ASSERT_EQ(conicCircleCentre(k, centre), 1);
    EXPECT_NEAR(centre.x, 10, 1e-9);
    EXPECT_NEAR(centre.y, 20, 1e-9);
    // The square of 1e200 exceeds the range of a double.
    EXPECT_EQ(evaluateConic(1e200, 0, k), 0.0);  // beyond what can be computed: 0, not infinity
}

TEST_F(Conics, AConicWithoutAllItsPointsOrWithoutAFitIsUndefined) {
    ConicElement* k = conicThrough({{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6, 0.8}});
    ASSERT_EQ(k->defined, 1);
    // Only the conic is recomputed afterwards, so the flag set here by hand is what it sees.
    k->conicPoints[2]->defined = 0;
    recomputeElement(k);
    EXPECT_EQ(k->defined, 0);
    // Point 2 is made valid again so that the null pointer alone accounts for the second undefined
    // result.
    k->conicPoints[2]->defined = 1;
    k->conicPoints[4] = nullptr;  // a damaged file
    recomputeElement(k);
    EXPECT_EQ(k->defined, 0);

    ConicElement* onALine = conicThrough({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(onALine->defined, 0);
}

TEST_F(Conics, ConicCrossingsAreRefinedAndACoincidentCircleGivesNone) {
    // The conic x² + y² = 100 and a circle of radius 10 about (10, 0): crossings (5, ±8.66).
    ConicElement* k = conicThrough({{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {6, 8}});
    elem* circle = make(KindCircunferenciaCentroPunto, point(10, 0), point(20, 0));
    // The last argument selects one of the two crossings. Which of them lies above is not fixed,
    // so the loop checks |y| and the line after it checks that the signs differ.
    elem* first = intersection(k, circle, 0);
    elem* second = intersection(k, circle, 1);
    recompute();
    for (elem* e : {first, second}) {
        ASSERT_EQ(e->defined, 1);
        EXPECT_NEAR(e->x, 5.0, 1e-9);
        EXPECT_NEAR(std::fabs(e->y), 5.0 * std::sqrt(3.0), 1e-9);
    }
    EXPECT_NEAR(first->y, -second->y, 1e-9);

    // This circle has the same centre and radius as the conic. They share every point, so there is
    // no single crossing to return and the intersection has to be undefined.
    elem* same = make(KindCircunferenciaCentroPunto, point(0, 0), point(10, 0));
    elem* none = intersection(k, same, 0);
    recompute();
    EXPECT_EQ(none->defined, 0);
}

}  // namespace
