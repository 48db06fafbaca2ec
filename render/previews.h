// What the next click would build (the polygon under way, the regular or star polygon the pointer
// chooses) and the last layers of the main view: operand letters, iteration row numbers, rubber band.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "platform/canvas.h"

// The four sides of the axis-parallel rectangle with opposite corners P and Q (world), never smooth.
void drawFrame(Canvas& canvas, Colour colour, int style, Point p, Point q);

// The polygon being built: its picked vertices (up to the first null) joined in order, the pointer
// joined to the first vertex dotted and to the last in the polygon's own style.
void drawPolygonPreview(Canvas& canvas, const std::vector<elem*>& vertices, Colour colour, int style, Point pointer);

// One star polygon {n/k}.
struct StarPolygonStep {
    std::int32_t n = 0;
    std::int32_t k = 0;
};
// All {n/k} with 5 <= n <= 30, 2 <= k, 2k < n and n, k coprime, by n and then k.
std::span<const StarPolygonStep> starPolygonTable();

// The polygon the pointer chooses about centre C from first vertex V0: below a half turn
// counter-clockwise from P to V0 a convex one whose side spans about that angle (3..30 sides), beyond
// it the star whose step is nearest to the rest of the turn. The side count goes into the request's
// `mode` and the step into its `kind`; the side count is returned.
std::int32_t chooseStarPolygon(ConstructionRequest* request, Point pointer, Point firstVertex, Point centre);

// The polygon {n/k} from V0 about C, its vertices in the point class's default look, and "n" or
// "n/k" at the centre. Nothing for n outside 3..30 or k outside 1..n-1.
void drawRegularPolygonPreview(Canvas& canvas, std::int32_t n, std::int32_t k, int style, Colour colour,
                               Point firstVertex, Point centre);
std::string regularPolygonLabel(std::int32_t n, std::int32_t k);

// The letter of the calculator's i-th operand (from 0): "abcdefghijklmnopqstuvz", 0 beyond them.
char operandLetter(std::size_t i);

// The selection rectangle beside the pipeline's `rubberBandActive`: kept as a defined rectangle after
// the release, and its two world corners. The canvas keeps it current.
struct RubberBandOverlay {
    std::int32_t rectangleDefined = 0;
    Point start;
    Point corner;
};
extern RubberBandOverlay rubberBandOverlay;

// drawOperandLabels, drawIterationRowLabels and drawRubberBand are declared in render/redraw.h.
