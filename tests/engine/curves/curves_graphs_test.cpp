// Function graphs: default domains, sampling in world and axes units, failed and capped values,
// the joins between samples and points placed on a graph.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/point_on_element.h"

namespace {

constexpr double Pi = std::numbers::pi;

class Graphs : public CurveTest {};

TEST_F(Graphs, AGraphOfOneOverXBreaksAcrossZeroOnly) {
    AxesElement* axes = axesAt(0, 0);
    // The last two arguments are the ends of the domain in axes units, not pixels. The test later
    // reads them back as g->y for the start and g->x2 for the end.
    CurveElement* g = graph(function("1/X", FunctionYofX), axes, -5, 5);
    recompute();
    ASSERT_EQ(g->defined, 1);
    // This stops the test if the sweep fell short, because the lines below index the sample arrays
    // up to GraphSampleCount - 1.
    ASSERT_EQ(g->usedSamples, GraphSampleCount);
    // Sample parameters are fractions of the domain from 0 to 1, not values of x.
    EXPECT_EQ(g->sampleParameters[0], 0.0);
    EXPECT_EQ(g->sampleParameters[GraphSampleCount - 1], 1.0);
    EXPECT_NEAR(g->samplePoints[0].x, -200, 1e-9);  // x = -5 at 40 pixels per unit
    // samplePoints are in world units and sampleSecondPoints in axes units: 1 / -5 = -0.2, and
    // -0.2 * 40 = -8.
    EXPECT_NEAR(g->samplePoints[0].y, -8, 1e-9);
    EXPECT_NEAR(g->sampleSecondPoints[0].y, -0.2, 1e-12);
    int breaks = 0;
    for (int i = 0; i + 1 < GraphSampleCount; ++i) {
        // Both comparisons are strict, so a sample exactly at x = 0 would leave no pair counted as
        // across. On this symmetric domain the single break therefore needs an even
        // GraphSampleCount.
        const bool across = g->sampleSecondPoints[i].x < 0 && g->sampleSecondPoints[i + 1].x > 0;
        EXPECT_EQ(isGraphContinuousAt(g, i), across ? 0 : 1) << i;
        breaks += across;
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(isGraphContinuousAt(g, GraphSampleCount - 1), 0);  // no sample after the last
    EXPECT_EQ(isGraphContinuousAt(g, -1), 0);
}

TEST_F(Graphs, XAsAFunctionOfYBreaksWithTheRolesExchanged) {
    CurveElement* g = graph(function("1/Y", FunctionXofY), axesAt(0, 0), -4, 4);
    recompute();
    ASSERT_EQ(g->defined, 1);
    // Y is now the variable: y = -4 gives -160 in world units, and x = 1 / -4 = -0.25 gives -10.
    EXPECT_NEAR(g->samplePoints[0].y, -160, 1e-9);
    EXPECT_NEAR(g->samplePoints[0].x, -10, 1e-9);
    int breaks = 0;
    for (int i = 0; i + 1 < GraphSampleCount; ++i) breaks += isGraphContinuousAt(g, i) == 0;
    EXPECT_EQ(breaks, 1);
}

TEST_F(Graphs, TheMidpointTestBreaksOnlySteepStepsThatLeaveTheirValues) {
    // The terms in 0*X keep these functions constant, so the value at the midpoint is known
    // whatever the two parameters are.
    funcion* twenty = function("20+0*X", FunctionYofX);
    funcion* five = function("5+0*X", FunctionYofX);
    funcion* minusTwenty = function("0-20+0*X", FunctionYofX);
    funcion* poleAtHalf = function("1/(X-0.5)", FunctionYofX);
    const struct {
        funcion* f;
        // The step runs from value a at parameter p to value b at parameter q. With p = 0 and q =
        // 1 the function is tried at 0.5, where twenty gives 20, outside 0..10, and five gives 5,
        // inside.
        double p, a, q, b;
        std::int32_t joined;
    } rows[] = {
        {twenty, 0, 0, 1, 10, 0},       // slope 10, midpoint value outside
        {five, 0, 0, 1, 10, 1},         // inside
        {twenty, 0, 0, 1, 3, 1},        // slope 3: never tested
        {minusTwenty, 0, 0, 1, -10, 0}, // falling, midpoint below
        {five, 0, 0, 1, -10, 0},        // falling, midpoint above
        {twenty, 2, 0, 2, 10, 0},       // no step at all
        {poleAtHalf, 0, 0, 1, 10, 0},   // the function fails at the midpoint
        {twenty, 0, 7, 1, 7, 1},        // flat
    };
    // The call takes the step's end before its start, and each value before its parameter, which
    // is the reverse of the order in the rows.
    for (const auto& r : rows)
        EXPECT_EQ(checkGraphMidpoint(r.f, r.b, r.a, r.q, r.p), r.joined) << r.p << " " << r.a << " " << r.q << " " << r.b;
}

TEST_F(Graphs, DefaultDomainsFollowTheViewOrTheAngleUnit) {
    // With the origin at x = 100, the left edge is (-400 - 100) / 40 = -12.5 and the right edge
    // (400 - 100) / 40 = 7.5. The R domain ends at 12.5, the distance to the farther of the two.
    AxesElement* axes = axesAt(100, 0);  // the view runs from x = -400 to 400, y = -300 to 300
    const struct {
        std::int32_t type;
        const char* text;
        std::int32_t angleUnit;
        double start, end;
    } rows[] = {
        {FunctionYofX, "X", UnitRadians, -12.5, 7.5},
        {FunctionXofY, "Y", UnitRadians, -7.5, 7.5},
        {FunctionRofW, "W", UnitRadians, 0, 2 * Pi},
        {FunctionRofW, "W", UnitDegrees, 0, 360},
        {FunctionRofW, "W", UnitGrads, 0, 400},
        {FunctionWofR, "R", UnitRadians, 0, 12.5},
    };
    for (const auto& r : rows) {
        doc->angleUnit = r.angleUnit;
        // The domain 77..77 matches no row, so both ends must be overwritten for the checks to
        // pass.
        CurveElement* g = graph(function(r.text, r.type), axes, 77, 77);
        setDefaultGraphDomain(g);
        EXPECT_NEAR(g->y, r.start, 1e-12) << r.text << r.angleUnit;
        EXPECT_NEAR(g->x2, r.end, 1e-12) << r.text << r.angleUnit;
    }
}

TEST_F(Graphs, PolarGraphsAreCappedAndFailedSamplesAreMissing) {
    doc->angleUnit = UnitDegrees;
    AxesElement* axes = axesAt(0, 0);
    CurveElement* circle = graph(function("2+0*W", FunctionRofW), axes, 0, 360);
    CurveElement* huge = graph(function("2000000+0*W", FunctionRofW), axes, 0, 360);
    CurveElement* spiral = graph(function("R*10", FunctionWofR), axes, 0, 9);
    recompute();
    Point world, inAxes;
    ASSERT_EQ(evaluateGraphAt(circle, world, inAxes, 0.25), 1);  // w = 90 degrees
    EXPECT_NEAR(inAxes.x, 0, 1e-12);
    EXPECT_NEAR(inAxes.y, 2, 1e-12);
    EXPECT_NEAR(world.y, 80, 1e-9);
    // The radius 2000000 is over the cap: the call reports failure, yet still fills both points
    // with PolarCap.
    EXPECT_EQ(evaluateGraphAt(huge, world, inAxes, 0.5), 0);
    EXPECT_EQ(world.x, PolarCap);
    EXPECT_EQ(inAxes.y, PolarCap);
    // For this type the domain runs over r and the function gives the angle, so the fraction 1.0
    // means r = 9 and w = 9 * 10.
    ASSERT_EQ(evaluateGraphAt(spiral, world, inAxes, 1.0), 1);  // r = 9 at the angle 90 degrees
    EXPECT_NEAR(inAxes.x, 0, 1e-12);
    EXPECT_NEAR(inAxes.y, 9, 1e-12);
    EXPECT_EQ(isGraphContinuousAt(circle, 10), 1);

    // 1/x on -1..1 with 11 samples takes x = 0 exactly: that sample fails.
    CurveElement* g = graph(function("1/X", FunctionYofX), axes, -1, 1);
    // No recompute() follows, so the samples checked below come from this call. The step is 2 / 10
    // = 0.2, which puts sample 5 at -1 + 5 * 0.2 = 0.
    setSampleCount(g, 11);
    ASSERT_EQ(g->usedSamples, 11);
    EXPECT_EQ(g->samplePoints[5].x, 0.0);
    EXPECT_EQ(g->samplePoints[5].y, InfiniteCoordinate);
    EXPECT_EQ(g->sampleSecondPoints[5].y, InfiniteCoordinate);
    // A failed sample keeps its slot in the arrays and is marked through its colour.
    EXPECT_EQ(g->sampleColours[5], MissingSample);
    EXPECT_NE(g->sampleColours[4], MissingSample);
    // Index i stands for the join from sample i to i + 1, so one missing sample breaks both joins
    // 4 and 5.
    EXPECT_EQ(isGraphContinuousAt(g, 4), 0);
    EXPECT_EQ(isGraphContinuousAt(g, 5), 0);
}

TEST_F(Graphs, APointOnAGraphStandsAtItsDomainFraction) {
    CurveElement* g = graph(function("X*X", FunctionYofX), axesAt(10, 20), -2, 2);
    // The fraction 0.75 of -2..2 is x = 1 and y = 1, which lands at (10 + 40, 20 + 40) in world
    // units.
    elem* on = pointOn(g, 0.75);  // x = 1
    recompute();
    EXPECT_AT(on, 50, 60);
    double distance = 0.0;
    // The way back, from a world position to the domain fraction, is only held to 0.01.
    EXPECT_NEAR(projectOntoLocus(g, distance, 50, 60), 0.75, 0.01);
    // The point keeps its fraction in y2. At 0.5 the graph is at x = 0, y = 0, the origin of the
    // axes.
    on->y2 = 0.5;
    recompute();
    EXPECT_AT(on, 10, 20);
    Point p;
    ASSERT_EQ(placeOnCurve(g, p, 1.0), 1);
    EXPECT_NEAR(p.x, 90, 1e-9);
    EXPECT_NEAR(p.y, 180, 1e-9);
}

TEST_F(Graphs, AGraphWithoutItsInputsOrItsDomainIsUndefined) {
    funcion* f = function("X", FunctionYofX);
    AxesElement* axes = axesAt(0, 0);
    CurveElement* g = graph(f, axes, -1, 1);
    recompute();
    ASSERT_EQ(g->defined, 1);
    f->defined = 0;
    // Only g is recomputed from here on, so it meets the flags and fields just as they were set by
    // hand.
    recomputeElement(g);
    EXPECT_EQ(g->defined, 0);
    f->defined = 1;
    g->parent2 = nullptr;
    recomputeElement(g);
    EXPECT_EQ(g->defined, 0);
    // Each input is put back before the next one is spoiled, so that every check has a single
    // cause.
    g->parent2 = axes;
    g->x2 = g->y;  // an empty domain
    recomputeElement(g);
    EXPECT_EQ(g->defined, 0);
    g->x2 = 3;
    // Only the colours are shortened; the sample points keep their size, so one short array is
    // enough to make the graph undefined.
    g->sampleColours.resize(4);  // fewer samples held than counted
    recomputeElement(g);
    EXPECT_EQ(g->defined, 0);
}

}  // namespace
