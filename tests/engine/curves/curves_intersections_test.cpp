// Curve intersections on the resampled polylines of loci and graphs, the length estimate, the
// resampling primitive, and intersection points of case 42 solved by the real curve engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/curves/curve_intersections.h"

namespace {

class CurveCrossings : public CurveTest {
public:
    // The midpoint of a driver on a circle of radius 100 about the origin and (200, 0): a circle of
    // radius 50 about (100, 0), sampled from the angle 0 counter-clockwise.
    CurveElement* ringLocus() {
        elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
        elem* driver = pointOn(circle, 0.3);
        CurveElement* l = locus(make(KindPuntoMedio, driver, point(200, 0)), driver);
        recompute();
        return l;
    }
    // The midpoint of a driver on the segment (0, 0)-(length, 0) and (0, 50): the horizontal
    // segment y = 25 from x = 0 to length / 2.
    CurveElement* barLocus(double length) {
        elem* seg = make(KindSegmento, point(0, 0), point(length, 0));
        elem* driver = pointOn(seg, 0.5);
        CurveElement* l = locus(make(KindPuntoMedio, driver, point(0, 50)), driver);
        recompute();
        return l;
    }
    elem* horizontal(double y) { return placed(make(KindRectaPor2Puntos, point(-1000, y), point(1000, y))); }
    elem* vertical(double x) { return placed(make(KindRectaPor2Puntos, point(x, -1000), point(x, 1000))); }
    static elem* placed(elem* e) {
        recomputeElement(e);
        return e;
    }
    // Intersection points of the curve and the other element, as the tool makes them: the
    // crossings 0 .. count - 1 in curve order.
    static std::vector<elem*> crossingPoints(CurveElement* curve, elem* other, std::int32_t count) {
        std::vector<elem*> points;
        creationContext.currentTool = ToolPuntoInter;
        for (std::int32_t i = 0; i < count; ++i) {
            ConstructionRequest request;
            request.kind = KindPuntoInterseccion;
            request.parent1 = curve;
            request.parent2 = other;
            request.mode = 42;
            request.aux = i;
            points.push_back(createElement(&request));
        }
        creationContext.currentTool = ToolSel;
        return points;
    }
};

TEST_F(CurveCrossings, ALineMeetsALocusInCurveOrderOnAFinerSampling) {
    CurveElement* l = ringLocus();
    const std::vector<Point> before = l->samplePoints;
    std::vector<Point> out;
    ASSERT_EQ(curveIntersections(l, horizontal(25), out), 2);
    ASSERT_EQ(out.size(), 2u);
    // The angle pi/6 comes first, then 5 pi/6; 80 chords alone would miss by several hundredths.
    const double dx = 50 * std::cos(std::numbers::pi / 6);
    EXPECT_NEAR(out[0].x, 100 + dx, 0.005);
    EXPECT_NEAR(out[1].x, 100 - dx, 0.005);
    EXPECT_NEAR(out[0].y, 25, 1e-9);
    // Back at its own 80 samples, freshly swept.
    EXPECT_EQ(l->sampleCount, 80);
    EXPECT_EQ(l->usedSamples, 80);
    EXPECT_EQ(l->samplePoints.size(), 80u);
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(l->samplePoints[i].x, before[i].x) << i;
        EXPECT_EQ(l->samplePoints[i].y, before[i].y) << i;
    }
    EXPECT_EQ(curveIntersections(l, horizontal(60), out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(CurveCrossings, ACrossingAtASampleIsReportedOnce) {
    CurveElement* l = barLocus(100);
    // Exactly through sample 200 of the 500 the curve is examined with: two chords meet it there.
    const double x = (200.0 / 499 * 100) * 0.5;
    std::vector<Point> out;
    ASSERT_EQ(curveIntersections(l, vertical(x), out), 1);
    EXPECT_NEAR(out[0].x, x, 1e-9);
    EXPECT_NEAR(out[0].y, 25, 1e-9);
}

TEST_F(CurveCrossings, AChordTakesOnlyTheFirstOfTwoCircleCrossings) {
    CurveElement* l = barLocus(10000);  // chords of about 10 units along y = 25
    const double centre = 5000.0 / 499 * 100.5;  // midway between samples 100 and 101
    elem* circle = make(KindCircunferenciaCentroPunto, point(centre, 25), point(centre + 2, 25));
    recompute();
    std::vector<Point> out;
    ASSERT_EQ(curveIntersections(l, circle, out), 1);
    EXPECT_NEAR(std::fabs(out[0].x - centre), 2.0, 1e-9);
    EXPECT_NEAR(out[0].x, centre + 2.0, 1e-9);  // the first lies farther along the chord, x growing
}

TEST_F(CurveCrossings, GraphsAreNotCrossedAcrossTheirBreaks) {
    AxesElement* axes = axesAt(0, 0);
    CurveElement* hyperbola = graph(function("1/X", FunctionYofX), axes, -5, 5);
    CurveElement* parabola = graph(function("X*X-1", FunctionYofX), axes, -3, 3);
    recompute();
    std::vector<Point> out;
    EXPECT_EQ(curveIntersections(hyperbola, vertical(0), out), 0);
    EXPECT_EQ(curveIntersections(hyperbola, horizontal(0), out), 0);
    ASSERT_EQ(curveIntersections(parabola, horizontal(0), out), 2);
    EXPECT_NEAR(out[0].x, -40, 0.01);
    EXPECT_NEAR(out[1].x, 40, 0.01);
    EXPECT_EQ(parabola->sampleCount, GraphSampleCount);
    EXPECT_EQ(parabola->usedSamples, GraphSampleCount);
}

// Each class the chords are met with, on the locus y = 25 from x = 0 to 500 (chords of one unit):
// the points the class's own rule lets through, in curve order.
TEST_F(CurveCrossings, EveryCrossableClassMeetsTheChordsByItsOwnRule) {
    CurveElement* l = barLocus(1000);
    const double arcDx = std::sqrt(50.0 * 50.0 - 25.0 * 25.0);
    creationContext.pointList.clear();
    for (double a : {1.0, 2.0, 3.0, 4.0, 5.0}) creationContext.pointList.push_back(point(420 + 20 * std::cos(a), 25 + 20 * std::sin(a)));
    elem* conic = make(KindConica5Puntos);
    creationContext.pointList.clear();
    const struct {
        const char* what;
        elem* other;
        std::vector<double> xs;  // the crossings' x, all at y = 25
    } rows[] = {
        {"ray pointing at the locus", make(KindSemirectaPor2Puntos, point(100, 0), point(100, 10)), {100}},
        {"ray pointing away", make(KindSemirectaPor2Puntos, point(110, 0), point(110, -10)), {}},
        {"vector across", make(KindVector, point(200, 0), point(200, 100)), {200}},
        {"vector short of it", make(KindVector, point(210, 30), point(210, 100)), {}},
        {"upper arc about (300, 0)", make(KindArco3Puntos, point(350, 0), point(300, 50), point(250, 0)),
         {300 - arcDx, 300 + arcDx}},
        {"lower arc about (300, 0)", make(KindArco3Puntos, point(350, 0), point(300, -50), point(250, 0)), {}},
        {"circle as a conic about (420, 25)", conic, {400, 440}},
    };
    recompute();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(row.other->defined, 1);
        std::vector<Point> out;
        const std::int32_t n = curveIntersections(l, row.other, out);
        ASSERT_EQ(n, static_cast<std::int32_t>(row.xs.size()));
        for (std::size_t i = 0; i < row.xs.size(); ++i) {
            EXPECT_NEAR(out[i].x, row.xs[i], 1e-6);
            EXPECT_NEAR(out[i].y, 25, 1e-6);
        }
    }
}

TEST_F(CurveCrossings, TwoLociMeetWhereTheirPolylinesCross) {
    CurveElement* across = barLocus(100);  // y = 25, x 0..50
    elem* seg = make(KindSegmento, point(0, 0), point(0, 100));
    elem* driver = pointOn(seg, 0.2);
    CurveElement* down = locus(make(KindPuntoMedio, driver, point(50, 0)), driver);  // x = 25, y 0..50
    recompute();
    std::vector<Point> out;
    ASSERT_EQ(curveIntersections(across, down, out), 1);
    EXPECT_NEAR(out[0].x, 25, 1e-6);
    EXPECT_NEAR(out[0].y, 25, 1e-6);
    EXPECT_EQ(down->sampleCount, 80);
    EXPECT_EQ(curveIntersections(across, across, out), 0);  // a curve with itself
}

TEST_F(CurveCrossings, NothingToCrossGivesNoPoints) {
    CurveElement* l = ringLocus();
    std::vector<Point> out{{1, 1}};
    EXPECT_EQ(curveIntersections(l, number(3), out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(curveIntersections(l, make(KindTexto), out), 0);

    // A point locus whose traced point never exists: every sample missing.
    elem* seg = make(KindSegmento, point(0, 0), point(10, 0));
    elem* driver = pointOn(seg, 0.5);
    elem* upright = make(KindRectaPerpendicular, seg, driver);
    elem* crossing = intersection(upright, make(KindSegmento, point(50, -5), point(50, 5)), 0);
    CurveElement* never = locus(crossing, driver);
    recompute();
    ASSERT_EQ(never->usedSamples, 80);
    EXPECT_EQ(never->sampleColours[40], MissingSample);
    EXPECT_EQ(curveIntersections(never, horizontal(0), out), 0);
    EXPECT_EQ(estimateCurveLength(never), 79.0);
}

TEST_F(CurveCrossings, TheLengthEstimateCountsShortLongAndMissingChordsAsOne) {
    std::unique_ptr<CurveElement> c(allocateCurveElement(4));
    c->kind = KindLugarGeometrico;
    c->usedSamples = 4;
    c->samplePoints = {{0, 0}, {0.5, 0}, {5.5, 0}, {55.5, 0}};
    EXPECT_EQ(estimateCurveLength(c.get()), 7.0);  // 1 + 5 + 1
    c->sampleColours[2] = MissingSample;
    EXPECT_EQ(estimateCurveLength(c.get()), 3.0);
    c->usedSamples = 99;  // more than held: only what is held counts
    EXPECT_EQ(estimateCurveLength(c.get()), 3.0);
}

TEST_F(CurveCrossings, ReallocationResamplesTheCurveAloneUnlessItIsInUse) {
    CurveElement* l = ringLocus();
    ASSERT_EQ(reallocateCurveSamples(l, 120), 1);
    EXPECT_EQ(l->sampleCount, 120);
    EXPECT_EQ(l->usedSamples, 120);
    EXPECT_EQ(l->sampleColours.size(), 120u);
    EXPECT_NEAR(l->sampleParameters[1], 2 * std::numbers::pi / 120, 1e-12);
    {
        const CurveOperationScope holder(l);
        EXPECT_EQ(reallocateCurveSamples(l, 30), 0);
        std::vector<Point> out;
        EXPECT_EQ(curveIntersections(l, horizontal(25), out), 0);
    }
    EXPECT_EQ(l->sampleCount, 120);
}

// The ring's samples start at (150, 0) and its closing chord runs up to there from just below.
// A line dragged down through y = 0 carries its right crossing from the first chord onto the
// closing one: both intersection points stay on the ring all the way.
TEST_F(CurveCrossings, AClosedLocusIsCrossedOnItsClosingChordToo) {
    CurveElement* l = ringLocus();
    ASSERT_EQ(l->mode, 1);
    elem* line = horizontal(0.2);
    const std::vector<elem*> points = crossingPoints(l, line, 2);
    for (double y : {0.2, 0.05, 0.0, -0.05, -0.2, -0.5}) {
        SCOPED_TRACE(y);
        line->parent1->y = line->parent2->y = y;
        recompute();
        ASSERT_EQ(points[0]->defined, 1);
        ASSERT_EQ(points[1]->defined, 1);
        const double right = std::max(points[0]->x, points[1]->x);
        const double left = std::min(points[0]->x, points[1]->x);
        const double dx = std::sqrt(50.0 * 50.0 - y * y);
        EXPECT_NEAR(right, 100 + dx, 0.005);
        EXPECT_NEAR(left, 100 - dx, 0.005);
        EXPECT_NEAR(points[0]->y, y, 1e-9);
    }
}

// The same chord of the other curve, when the closed locus is the one met.
TEST_F(CurveCrossings, AnotherCurveMeetsTheClosingChordOfAClosedLocus) {
    CurveElement* ring = ringLocus();
    elem* seg = make(KindSegmento, point(0, -0.2), point(400, -0.2));
    elem* driver = pointOn(seg, 0.5);
    CurveElement* bar = locus(make(KindPuntoMedio, driver, point(0, 0)), driver);  // y = -0.1, x 0..200
    recompute();
    ASSERT_EQ(bar->mode, 0);
    const double dx = std::sqrt(50.0 * 50.0 - 0.01);
    for (auto [c, e] : {std::pair{ring, bar}, std::pair{bar, ring}}) {
        std::vector<Point> out;
        ASSERT_EQ(curveIntersections(c, e, out), 2) << (c == ring ? "ring first" : "bar first");
        const double right = std::max(out[0].x, out[1].x);
        const double left = std::min(out[0].x, out[1].x);
        EXPECT_NEAR(right, 100 + dx, 0.005);
        EXPECT_NEAR(left, 100 - dx, 0.005);
    }
}

TEST_F(CurveCrossings, IntersectionPointsFollowTheirIndexAmongTheCrossings) {
    CurveElement* l = ringLocus();
    elem* line = horizontal(25);
    const std::vector<elem*> points = crossingPoints(l, line, 3);
    ASSERT_EQ(points[0]->mode, 42);
    recompute();
    const double dx = 50 * std::cos(std::numbers::pi / 6);
    EXPECT_EQ(points[0]->defined, 1);
    EXPECT_NEAR(points[0]->x, 100 + dx, 0.005);
    EXPECT_NEAR(points[1]->x, 100 - dx, 0.005);
    EXPECT_EQ(points[2]->defined, 0);
    EXPECT_EQ(l->sampleCount, 80);

    // The line moved above the curve and back.
    line->parent1->y = line->parent2->y = 60;
    recompute();
    EXPECT_EQ(points[0]->defined, 0);
    EXPECT_EQ(points[1]->defined, 0);
    line->parent1->y = line->parent2->y = -25;
    recompute();
    EXPECT_EQ(points[0]->defined, 1);
    EXPECT_NEAR(points[0]->y, -25, 1e-9);
    EXPECT_NEAR(points[0]->x, 100 - dx, 0.005);  // 7 pi/6 comes before 11 pi/6
}

}  // namespace
