// The engine's set-up wires its layers: recomputation, the geometry and the constructions reach
// the curve engine above them only through the hooks `setUpEngine` installs, so a program (or a
// suite) that skipped it would have loci that never sweep nor meet anything.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/constructions/compound_constructions.h"
#include "engine/engine_setup.h"
#include "engine/geometry/point_on_element.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

class EngineSetUp : public ConstructionTest {};  // the curve hooks are empty while a test starts

TEST_F(EngineSetUp, WiresTheCurveEngineIntoTheLayersBelowIt) {
    // The midpoint of a driver on a circle of radius 100 and (200, 0): a ring of radius 50 about
    // (100, 0), crossed by the x axis at (50, 0) and (150, 0).
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* driver = pointOn(circle, 0.3);
    auto* ring = static_cast<CurveElement*>(make(KindLugarGeometrico, make(KindPuntoMedio, driver, point(200, 0)), driver));
    elem* axis = make(KindRectaPor2Puntos, point(-1000, 0), point(1000, 0));
    const auto onTheRing = [](Point p) { return std::fabs(std::hypot(p.x - 100, p.y) - 50) < 1e-9; };
    recompute();
    // Nothing reaches the curve engine yet: the ring is not swept and no point is placed on it.
    ASSERT_GT(ring->sampleCount, 0);
    EXPECT_FALSE(onTheRing(ring->samplePoints[0]));
    Point onRing;
    EXPECT_EQ(placeOnCarrier(ring, onRing, 0.0), 0);

    setUpEngine();
    recompute();
    ASSERT_EQ(ring->defined, 1);
    EXPECT_EQ(ring->usedSamples, ring->sampleCount);
    for (std::int32_t i = 0; i < ring->usedSamples; ++i) EXPECT_TRUE(onTheRing(ring->samplePoints[i])) << i;
    ASSERT_EQ(placeOnCarrier(ring, onRing, 0.0), 1);
    EXPECT_TRUE(onTheRing(onRing));

    elem* last = doc->lastElement;
    ConstructionRequest r;
    r.parent1 = ring;
    r.parent2 = axis;
    createAllIntersections(&r);
    ASSERT_NE(doc->lastElement, last);
    recompute();
    EXPECT_NEAR(last->nextElement->y, 0, 1e-6);
    EXPECT_NEAR(std::fabs(last->nextElement->x - 100), 50, 0.01);
}

}  // namespace
