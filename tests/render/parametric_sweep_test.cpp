// The drawing hands its parametric colour rule to the curve engine when the suite starts, as the
// program's start-up does: a locus swept by recomputation colours each traced copy by that rule,
// so its samples show the colours the drawing gives the traced element itself.
#include <gtest/gtest.h>

#include "engine/recompute/recompute.h"
#include "tests/render/draw_fixture.h"

namespace {

TEST_F(DrawTest, ASweptLocusTakesItsSampleColoursFromTheDrawingsParametricRule) {
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(10, 0));
    elem* driver = make(KindPuntoEnElemento, circle);
    elem* traced = make(KindPuntoMedio, driver, point(20, 0));
    creationContext.calcResult = 0.25;
    traced->colourDriver = make(KindParametro);
    traced->colourMode = 1;
    auto* locus = static_cast<CurveElement*>(make(KindLugarGeometrico, traced, driver));
    recomputationPass();

    const std::int32_t expected = parametricColour(1, 0.25);
    ASSERT_NE(traced->colourDriver, nullptr);
    ASSERT_EQ(locus->defined, 1);
    ASSERT_GT(locus->usedSamples, 0);
    for (std::int32_t i = 0; i < locus->usedSamples; ++i)
        EXPECT_EQ(locus->sampleColours[static_cast<std::size_t>(i)], expected) << i;
}

}  // namespace
