// Whether an element lies in or crosses a selection rectangle, by its class, in world coordinates:
// curves by crossings with the rectangle's sides and characteristic points inside it, text-like
// elements by the overlap of their boxes. The boxes are measured with fonts, which only the drawing
// layer can do, so they come through `RectangleTestHost`; so do the copies of an iteration.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// Installed by the drawing layer at start-up; tests install a fake of fixed metrics.
class RectangleTestHost {
public:
    virtual ~RectangleTestHost() = default;
    // The box of a name, number, function, table, equation, coordinates, check or button (classes
    // 10, 11, 12, 14, 15, 16, 17, 21) as picking measures it on the back canvas with the element's own
    // font: 1 and its top-left and bottom-right world corners, or 0 when it has none.
    virtual int elementBox(const elem* e, Point& topLeft, Point& bottomRight) = 0;
    // 1 when an element of one of the iteration's image copies meets the rectangle.
    virtual int iterationMeetsRectangle(IterationElement* iteration, Point r1, Point r2) {
        (void)iteration, (void)r1, (void)r2;
        return 0;
    }
};
// May be null: then text-like elements and iterations never meet a rectangle.
extern RectangleTestHost* rectangleTestHost;

// 1 when the element lies in or crosses the rectangle with opposite corners R1 and R2 (any order).
// "Inside" is inside the rectangle widened by one world unit. Neither the element's `defined` nor
// its visibility is looked at: the caller chooses which elements to test.
int elementMeetsRectangle(elem* e, Point r1, Point r2);

// Jumps between consecutive samples of this length or more are not part of a curve.
constexpr double CurveJumpLength = 200.0;
