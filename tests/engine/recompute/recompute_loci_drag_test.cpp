// Which loci a pass sweeps again while the user drags: a point locus is left alone while its own
// driver, or its traced point, moves alone; everything else is swept on every pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/curves/curves_test_support.h"

namespace {

class LociWhileDragging : public CurveTest {};

TEST_F(LociWhileDragging, OnlyAPointLocusThatTheDragCannotChangeIsLeftAlone) {
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* driver = pointOn(circle, 0.3);
    elem* far = point(200, 0);
    elem* mid = make(KindPuntoMedio, driver, far);
    elem* line = make(KindRectaPor2Puntos, driver, far);
    elem* onLine = pointOn(line, 0.25);
    CurveElement* firstOfMid = locus(mid, driver);
    CurveElement* secondOfMid = locus(mid, driver);
    CurveElement* ofLine = locus(line, driver);
    CurveElement* ofPointOnLine = locus(onLine, driver);
    CurveElement* const loci[] = {firstOfMid, secondOfMid, ofLine, ofPointOnLine};

    const struct {
        std::string drag;
        elem* dragged;
        bool selected;
        bool swept[4];  // firstOfMid, secondOfMid, ofLine, ofPointOnLine
    } rows[] = {
        {"nothing", nullptr, false, {true, true, true, true}},
        {"the driver alone", driver, false, {false, false, true, false}},
        {"the driver with the selection", driver, true, {true, true, true, true}},
        // Only the first locus that traces the point knows it cannot change.
        {"the traced midpoint alone", mid, false, {false, true, true, true}},
        {"the traced midpoint with the selection", mid, true, {true, true, true, true}},
        // A point on an element moves along its carrier, which may follow the driver.
        {"the traced point on the line alone", onLine, false, {true, true, true, true}},
        {"an unrelated point", far, false, {true, true, true, true}},
    };
    constexpr std::int32_t Untouched = 3;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.drag);
        curveEngineContext.dragging = row.dragged ? 1 : 0;
        curveEngineContext.draggedElement = row.dragged;
        for (elem* e : {driver, mid, onLine, far}) e->selected = e == row.dragged && row.selected ? 1 : 0;
        for (CurveElement* l : loci) l->usedSamples = Untouched;
        recompute();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(loci[i]->defined, 1) << i;
            EXPECT_EQ(loci[i]->usedSamples != Untouched, row.swept[i]) << i;
        }
    }
}

}  // namespace
