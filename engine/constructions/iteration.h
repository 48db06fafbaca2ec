// Iterations, engine side: the iteration table the user fills, the depth limit, the walk over all
// levels of an iteration's private copy, and which copies each level shows and in what colour.
// The walk keeps its own stack instead of recursing: a single image set allows 50000 levels.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// The iteration window's state beside the table in `creationContext`: the depth number is being
// picked, and the row being filled (-1 none).
extern std::int32_t iterationCountPicking;
extern std::int32_t iterationRow;

// Empties all IterationImageRows rows; depth 3, no depth number (unless kept), not picking, no row.
void clearIterationTable(bool keepCountElement = false);
// Number of leading rows whose first entry is set.
std::int32_t countIterationRows();

// The deepest level allowed for m sources and b image sets, so that about 50000 source copies are
// drawn at most: 50000 / m for b <= 1, else floor(ln(50000 / m) / ln b). m < 1 counts as 1.
std::int32_t maxIterationDepth(std::int32_t m, std::int32_t b);
// A depth typed in the element editor, brought into 1 .. the iteration's limit.
std::int32_t clampIterationDepth(const IterationElement* iteration, std::int32_t typed);

// Recomputes every marked element of a list in list order.
void recomputeCopyMarked(elem* head);

// Called once for every level the walk acts on, with the private copy holding that level;
// returning non-zero stops the whole walk (a hit).
using IterationLevelAction = std::function<int(IterationElement* iteration, std::int32_t levelsLeft)>;

// Walks the levels of the iteration's private copy from the sources' positions (`sourceCount` of
// each): the level is set and recomputed, acted on unless it is the top one (the document itself
// shows it) or `deepestOnly` skips it, then each image set's branch follows, in order, from the
// image positions of this level. A branch stops at a source position that is undefined. The depth
// is bounded by `maxIterationDepth`, and the work by about two million element visits (levels
// times the private copy's length; the levels first in walk order are kept), so no stored depth
// makes one redraw, hit test or rectangle test run away. Returns 1 when an
// action stopped the walk, 0 otherwise (and without a sound private copy and level table).
int walkIterationLevels(IterationElement* iteration, std::int32_t levelsLeft, const Point* positions,
                        const std::int32_t* defined, const IterationLevelAction& action);

// 1 when an element of the private copy takes part in a level's drawing, hit test and rectangle
// test: defined, marked, shown and not internal; points only when the iteration draws their copies.
int isIterationCopyConsidered(const IterationElement* iteration, const elem* e);

// How one considered copy is painted at a level drawn in `colour` and `style`.
struct IterationCopyPaint {
    std::int32_t colour = 0;        // the colour to draw in, unless `parametric`
    bool parametric = false;        // the copy takes its parametric colour from its driver
    int parametricFill = 0;         // ... then with the fill flag (`aux` 111)
    bool setFill = false;           // the copy's fill colour (`mode`) becomes `fillColour`
    std::int32_t fillColour = -1;
};
IterationCopyPaint iterationCopyPaint(const IterationElement* iteration, const elem* e, std::int32_t colour,
                                      std::int32_t style);

// 1 as soon as one considered copy meets the rectangle with corners r1 and r2.
int iterationRectTest(IterationElement* iteration, Point r1, Point r2);
