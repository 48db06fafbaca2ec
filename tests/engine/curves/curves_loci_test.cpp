// Loci: when one may be built, the parameters the driver takes on each kind of carrier, breaks,
// single traced positions, the grid walk, the composite re-sweep, and the promise that a sweep
// leaves the construction exactly as it found it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/constructions/create_element.h"
#include "engine/model/element_list.h"
#include "engine/geometry/point_on_element.h"

namespace {

constexpr double Pi = std::numbers::pi;

class Loci : public CurveTest {
public:
    // The midpoint of a driver on a circle of radius 100 about the origin and the point (200, 0):
    // its locus is the circle of radius 50 about (100, 0).
    struct MidpointLocus {
        elem* circle;
        elem* driver;
        elem* midpoint;
        CurveElement* locus;
    };
    MidpointLocus midpointOnCircle() {
        elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
        elem* driver = pointOn(circle, 0.3);
        elem* mid = make(KindPuntoMedio, driver, point(200, 0));
        CurveElement* l = locus(mid, driver);
        recompute();
        return {circle, driver, mid, l};
    }
};

TEST_F(Loci, AMidpointsLocusOnACircleIsACircle) {
    MidpointLocus m = midpointOnCircle();
    CurveElement* l = m.locus;
    ASSERT_EQ(l->defined, 1);
    ASSERT_EQ(l->sampleCount, 80);
    EXPECT_EQ(l->usedSamples, 80);
    EXPECT_EQ(l->mode, 1);  // closed
    for (int i = 0; i < 80; ++i) {
        const double t = i * 2 * Pi / 80;
        EXPECT_NEAR(l->sampleParameters[i], t, 1e-12) << i;
        EXPECT_NEAR(l->samplePoints[i].x, 100 + 50 * std::cos(t), 1e-9) << i;
        EXPECT_NEAR(l->samplePoints[i].y, 50 * std::sin(t), 1e-9) << i;
        EXPECT_NE(l->sampleColours[i], MissingSample);
    }
    // The driver and the traced point show their own positions again.
    EXPECT_EQ(m.driver->y2, 0.3);
    EXPECT_AT(m.driver, 100 * std::cos(0.3), 100 * std::sin(0.3));
    EXPECT_AT(m.midpoint, (200 + 100 * std::cos(0.3)) / 2, 100 * std::sin(0.3) / 2);
}

TEST_F(Loci, TheDriverSweepsItsCarriersOwnRange) {
    const std::int32_t n = 40;
    programOptions.defaultLocusPoints = n;
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* far = point(7, 9);
    PolygonElement* triangle = polygon({a, b, point(50, 80)});
    creationContext.pointList = {point(10, 0), point(0, 10), point(-10, 0), point(0, -10), point(6, 8)};
    elem* conic = make(KindConica5Puntos);
    creationContext.pointList.clear();
    struct Row {
        const char* what;
        elem* carrier;
        double first, last;
        std::int32_t closed;
    };
    const Row rows[] = {
        {"segment", make(KindSegmento, a, b), 0.0, 1.0, 0},
        {"line through a point", throughPoint(KindRectaPorPunto, a, 1, 1), -1500.0, 1500.0 - 3000.0 / n, 0},
        {"line through two points (|P1P2| = 100)", make(KindRectaPor2Puntos, a, b), -15.0, 15.0 - 30.0 / n, 0},
        {"ray through a point", throughPoint(KindSemirectaPor1Punto, a, 0, 1), 0.0, 1500.0 - 1500.0 / n, 0},
        {"ray through two points", make(KindSemirectaPor2Puntos, a, b), 0.0, 15.0 - 15.0 / n, 0},
        {"circle", make(KindCircunferenciaCentroPunto, a, b), 0.0, 2 * Pi - 2 * Pi / n, 1},
        {"polygon", triangle, 0.0, 3.0 - 3.0 / n, 1},
        {"conic", conic, 0.0, 120.0 - 120.0 / n, 1},
    };
    for (const Row& row : rows) {
        elem* driver = pointOn(row.carrier, 0.5);
        CurveElement* l = locus(make(KindPuntoMedio, driver, far), driver);
        recompute();
        ASSERT_EQ(l->defined, 1) << row.what;
        ASSERT_EQ(l->usedSamples, n) << row.what;
        EXPECT_EQ(l->sampleParameters[0], row.first) << row.what;
        EXPECT_NEAR(l->sampleParameters[n - 1], row.last, 1e-9) << row.what;
        EXPECT_EQ(l->mode, row.closed) << row.what;
        EXPECT_EQ(driver->y2, 0.5) << row.what;
    }
}

TEST_F(Loci, TheSweepFollowsTheCarrierOfTheUltimateDriver) {
    MidpointLocus inner = midpointOnCircle();
    elem* onLocus = pointOn(inner.locus, 1.0);
    CurveElement* outer = locus(make(KindPuntoMedio, onLocus, point(0, -300)), onLocus);
    recompute();
    ASSERT_EQ(outer->defined, 1);
    ASSERT_EQ(outer->usedSamples, 80);
    EXPECT_NEAR(outer->sampleParameters[1], 2 * Pi / 80, 1e-12);  // the circle's angles
    EXPECT_EQ(outer->mode, 1);  // on a closed locus
    // Each sample is the midpoint of the inner locus's point at that angle and (0, -300).
    const double t = outer->sampleParameters[7];
    EXPECT_NEAR(outer->samplePoints[7].x, (100 + 50 * std::cos(t)) / 2, 1e-9);
    EXPECT_NEAR(outer->samplePoints[7].y, (50 * std::sin(t) - 300) / 2, 1e-9);
    EXPECT_EQ(onLocus->y2, 1.0);
    EXPECT_AT(onLocus, 100 + 50 * std::cos(1.0), 50 * std::sin(1.0));
}

TEST_F(Loci, APointLocusKeepsBreaksWhereALineLocusHasFewerSamples) {
    programOptions.defaultLocusPoints = 11;
    // The driver runs along y = 0 from x = 0 to 100; the perpendicular through it meets the segment
    // y = 10, 20 <= x <= 60 only for the middle of the run.
    elem* base = make(KindSegmento, point(0, 0), point(100, 0));
    elem* driver = pointOn(base, 0.5);
    elem* upright = make(KindRectaPerpendicular, base, driver);
    elem* bar = make(KindSegmento, point(20, 10), point(60, 10));
    elem* crossing = intersection(upright, bar, 0);
    elem* ray = make(KindSemirectaPor2Puntos, crossing, point(0, 50));
    CurveElement* ofPoint = locus(crossing, driver);
    CurveElement* ofRay = locus(ray, driver);
    setSampleCount(ofRay, 11);  // loci of lines start with fewer samples
    recompute();
    ASSERT_EQ(ofPoint->usedSamples, 11);
    for (int i = 0; i < 11; ++i) {
        const bool there = i >= 2 && i <= 6;  // x = 0, 10, ..., 100
        EXPECT_EQ(ofPoint->sampleColours[i] == MissingSample, !there) << i;
        if (there) EXPECT_NEAR(ofPoint->samplePoints[i].x, 10.0 * i, 1e-9) << i;
        else EXPECT_EQ(ofPoint->sampleParameters[i], 0.0) << i;
    }
    EXPECT_EQ(ofRay->usedSamples, 5);
    EXPECT_NEAR(ofRay->sampleParameters[0], 0.2, 1e-12);
    EXPECT_AT(crossing, 50, 10);
}

TEST_F(Loci, SweepingAndEvaluatingLeaveTheConstructionAsItWas) {
    MidpointLocus m = midpointOnCircle();
    elem* later = make(KindPuntoMedio, m.midpoint, point(-50, -50));  // after the locus, depends on the driver
    elem* onLocus = pointOn(m.locus, 2.0);
    recompute();
    renumberElements(doc->firstElement);
    const auto before = snapshot();
    sweepLocus(m.locus);
    EXPECT_EQ(snapshot(), before);
    Point p;
    ASSERT_EQ(evaluateTracedAt(m.locus, p, Pi / 2), 1);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_EQ(snapshot(), before);
    recomputeElement(m.locus);
    EXPECT_EQ(snapshot(), before);
    EXPECT_AT(onLocus, 100 + 50 * std::cos(2.0), 50 * std::sin(2.0));
    EXPECT_EQ(later->defined, 1);
}

// A carrier's placement covers loci too: the traced point at the parameter, the construction kept.
TEST_F(Loci, PlacingOnALocusCarrierEvaluatesTheTracedPoint) {
    MidpointLocus m = midpointOnCircle();
    renumberElements(doc->firstElement);
    const auto before = snapshot();
    Point p;
    ASSERT_EQ(placeOnCarrier(m.locus, p, Pi / 2), 1);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Loci, ATracedColourDriverExtendsTheSweepToTheEndAndIsRestored) {
    MidpointLocus m = midpointOnCircle();
    elem* colour = make(KindDistanciaPuntoPunto, m.driver, point(0, 0));
    m.midpoint->colourDriver = colour;  // after the locus: the sweep walks to the end
    elem* tail = make(KindPuntoMedio, m.midpoint, point(0, 0));
    static int coloured;
    coloured = 0;
    curveEngineContext.applyParametricColour = [](elem* e, int) {
        ++coloured;
        e->colour = 0x123456;
    };
    recompute();
    EXPECT_EQ(coloured, 80);
    EXPECT_EQ(m.locus->sampleColours[5], 0x123456);
    EXPECT_AT(tail, (200 + 100 * std::cos(0.3)) / 4, 100 * std::sin(0.3) / 4);
}

TEST_F(Loci, OnlyATracedElementThatFollowsTheDriverMakesALocus) {
    elem* seg = make(KindSegmento, point(0, 0), point(10, 0));
    elem* driver = pointOn(seg, 0.5);
    elem* free = point(3, 3);
    elem* follows = make(KindPuntoMedio, driver, free);
    elem* node = make(KindPuntoEnCuadricula, make(KindCuadricula, make(KindEjesCoordenadas, point(0, 0))));
    elem* nodeSegment = make(KindSegmento, node, free);
    PolygonElement* nodeTriangle = polygon({node, free, point(9, 1)});
    struct Row {
        elem *traced, *driver;
        std::int32_t can;
    } rows[] = {
        {follows, driver, 1},     {free, driver, 0},         {follows, free, 0},
        {nodeSegment, node, 1},   {nodeTriangle, node, 0},   {nullptr, driver, 0},
    };
    for (const Row& row : rows) {
        ConstructionRequest request;
        request.parent1 = row.traced;
        request.parent2 = row.driver;
        EXPECT_EQ(canBuildLocus(&request), row.can);
        for (elem* e = doc->firstElement; e; e = e->nextElement) ASSERT_EQ(e->mark, 0);
    }
}

TEST_F(Loci, AGridLocusVisitsEveryNodeOfTheView) {
    doc->viewLeft = 0, doc->viewRight = 200, doc->viewTop = 120, doc->viewBottom = 0;
    elem* node = make(KindPuntoEnCuadricula, make(KindCuadricula, make(KindEjesCoordenadas, point(0, 0))));
    node->x2 = 1, node->y2 = 1;
    CurveElement* l = locus(make(KindPuntoMedio, node, point(0, 0)), node);
    recompute();
    // One unit between nodes at 40 pixels per unit. Columns x = 0, 40, ..., 200 (x < 200 + 40),
    // rows y = 120, 80, 40 (y > 0).
    ASSERT_EQ(l->sampleCount, 18);
    ASSERT_EQ(l->usedSamples, 18);
    ASSERT_EQ(l->samplePoints.size(), 18u);
    EXPECT_NEAR(l->samplePoints[0].x, 0, 1e-9);
    EXPECT_NEAR(l->samplePoints[0].y, 60, 1e-9);    // the node (0, 3), halved toward the origin
    EXPECT_NEAR(l->samplePoints[17].x, 100, 1e-9);  // the node (5, 1)
    EXPECT_NEAR(l->samplePoints[17].y, 20, 1e-9);
    EXPECT_EQ(node->x2, 1);
    EXPECT_EQ(node->y2, 1);
    EXPECT_AT(node, 40, 40);

    // The nodes are those of the view: a narrower view has fewer.
    doc->viewRight = 80;
    recompute();
    EXPECT_EQ(l->sampleCount, 9);
    EXPECT_EQ(l->usedSamples, 9);
    EXPECT_EQ(l->samplePoints.size(), 9u);
}

TEST_F(Loci, ACompositeLocusIsSweptOnlyWhenDrawnOrPicked) {
    programOptions.defaultLocusPoints = 12;
    elem* seg = make(KindSegmento, point(0, 0), point(110, 0));
    elem* driver = pointOn(seg, 0.5);
    PolygonElement* triangle = polygon({driver, point(0, 50), point(-20, 10)});
    CurveElement* l = locus(triangle, driver);
    setSampleCount(l, 12);
    recompute();
    ASSERT_EQ(l->defined, 1);
    l->usedSamples = 7;  // recomputation leaves a composite locus's samples alone
    recompute();
    EXPECT_EQ(l->usedSamples, 7);

    std::vector<double> firstVertexX;
    const auto before = snapshot();
    EXPECT_EQ(sweepCompositeLocus(l, [&](elem* traced) {
                  firstVertexX.push_back(static_cast<PolygonElement*>(traced)->sides[0].x);
                  return 0;
              }),
              0);
    ASSERT_EQ(firstVertexX.size(), 12u);
    EXPECT_EQ(l->usedSamples, 12);
    EXPECT_NEAR(firstVertexX[11], 110, 1e-9);
    EXPECT_EQ(snapshot(), before);
    // A hit ends the sweep at once.
    int visits = 0;
    EXPECT_EQ(sweepCompositeLocus(l, [&](elem*) { return ++visits == 3 ? 1 : 0; }), 1);
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Loci, DamagedLociAreUndefinedWithoutHarm) {
    MidpointLocus m = midpointOnCircle();
    // Fewer samples held than counted, as a damaged file could give.
    m.locus->samplePoints.resize(10);
    recompute();
    EXPECT_EQ(m.locus->defined, 0);
    m.locus->samplePoints.resize(80);
    recompute();
    EXPECT_EQ(m.locus->defined, 1);

    elem* a = point(1, 1);
    CurveElement* freeDriver = locus(make(KindPuntoMedio, a, point(5, 5)), a);
    CurveElement* noTraced = locus(m.midpoint, m.driver);
    noTraced->parent1 = nullptr;
    recompute();
    EXPECT_EQ(freeDriver->defined, 0);
    EXPECT_EQ(noTraced->defined, 0);
    Point p;
    EXPECT_EQ(evaluateTracedAt(freeDriver, p, 0.5), 0);
    EXPECT_EQ(evaluateTracedAt(noTraced, p, 0.5), 0);
}

TEST_F(Loci, ALocusFollowsItsDriversCarrierOutAndBack) {
    Vanishing v = vanishingPoint(0, 0);
    elem* circle = make(KindCircunferenciaCentroPunto, v.point, point(30, 0));
    elem* driver = pointOn(circle, 0.0);
    CurveElement* l = locus(make(KindPuntoMedio, driver, point(0, 0)), driver);
    recompute();
    EXPECT_EQ(l->defined, 1);
    setVanished(v, true);
    recompute();
    EXPECT_EQ(l->defined, 0);
    setVanished(v, false);
    recompute();
    EXPECT_EQ(l->defined, 1);
    EXPECT_NEAR(l->samplePoints[0].x, 15, 1e-9);
}

TEST_F(Loci, ADraggedDriverDoesNotResweepItsPointLocusUnlessTheSelectionMoves) {
    MidpointLocus m = midpointOnCircle();
    m.locus->usedSamples = 3;
    curveEngineContext.dragging = 1;
    curveEngineContext.draggedElement = m.driver;
    recompute();
    EXPECT_EQ(m.locus->usedSamples, 3);
    m.driver->selected = 1;
    recompute();
    EXPECT_EQ(m.locus->usedSamples, 80);

    // The traced point dragged alone: skipped for the first locus that traces it.
    m.driver->selected = 0;
    m.locus->usedSamples = 3;
    curveEngineContext.draggedElement = m.midpoint;
    recompute();
    EXPECT_EQ(m.locus->usedSamples, 3);
    curveEngineContext.dragging = 0;
    recompute();
    EXPECT_EQ(m.locus->usedSamples, 80);
}

TEST_F(Loci, NestedLociOfOneAnotherStayBounded) {
    // A locus whose traced point has a colour driver standing after a crossing of another locus:
    // each sweep walks to the end and meets curve operations of the other. The in-use rule and the
    // nesting limit keep that finite.
    programOptions.defaultLocusPoints = 10;
    MidpointLocus m = midpointOnCircle();
    elem* line = make(KindRectaPor2Puntos, point(-500, 20), point(500, 20));
    elem* crossing = intersection(m.locus, line, 0);
    elem* seg = make(KindSegmento, point(0, -100), point(0, 100));
    elem* second = pointOn(seg, 0.5);
    CurveElement* other = locus(make(KindPuntoMedio, second, crossing), second);
    elem* back = intersection(other, line, 0);
    elem* colour = make(KindDistanciaPuntoPunto, back, point(0, 0));
    m.midpoint->colourDriver = colour;
    static_cast<elem*>(other->parent1)->colourDriver = colour;
    recompute();
    EXPECT_EQ(m.locus->defined, 1);
    EXPECT_EQ(m.locus->usedSamples, 10);
    EXPECT_EQ(m.driver->y2, 0.3);
    EXPECT_EQ(crossing->defined, 1);
}

TEST_F(Loci, ACurveInUseIsNeitherSweptNorEnteredAgain) {
    MidpointLocus m = midpointOnCircle();
    {
        const CurveOperationScope holder(m.locus);
        ASSERT_TRUE(holder.entered());
        m.locus->usedSamples = 3;
        sweepLocus(m.locus);
        EXPECT_EQ(m.locus->usedSamples, 3);
        const CurveOperationScope again(m.locus);
        EXPECT_FALSE(again.entered());
    }
    sweepLocus(m.locus);
    EXPECT_EQ(m.locus->usedSamples, 80);

    // However deep the nesting, it stops at the limit, and every level is released again.
    std::function<int(int)> nest = [&](int depth) {
        const CurveOperationScope level;
        return level.entered() ? nest(depth + 1) : depth;
    };
    EXPECT_EQ(nest(0), MaxCurveNesting);
    const CurveOperationScope afterwards(m.locus);
    EXPECT_TRUE(afterwards.entered());
}

}  // namespace
