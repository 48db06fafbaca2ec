// Iterations, engine side: the table, the depth limit, the level walk over the private copy and the
// per-copy rules of the level actions.
#include "engine/constructions/iteration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/recompute/recompute.h"
#include "engine/constructions/element_meets_rectangle.h"

std::int32_t iterationCountPicking = 0;
std::int32_t iterationRow = -1;

namespace {

constexpr std::int32_t MaxIterationCopies = 50000;
// Element visits one walk may spend (each level recomputes and draws over the whole private copy),
// so a deep iteration over a large figure keeps the window answering (bench/iteration_bench.cpp).
constexpr std::int64_t MaxIterationWalkWork = 2'000'000;
constexpr std::int32_t OwnFillColourMarker = 111;  // `aux` of an iteration: copies in their fill colour

bool isFillableClass(std::int32_t c) { return c == ClassPoligono || c == ClassCircunferencia || c == ClassAngulo; }

}  // namespace

void clearIterationTable(bool keepCountElement) {
    creationContext.iterationRows.assign(IterationImageRows, ElementPtrList{});
    if (!keepCountElement) creationContext.iterationCountElement = nullptr;
    creationContext.iterationCount = 3;
    iterationCountPicking = 0;
    iterationRow = -1;
}

std::int32_t countIterationRows() {
    std::int32_t n = 0;
    for (const ElementPtrList& row : creationContext.iterationRows) {
        if (row.empty() || !row.front() || n >= IterationImageRows) break;
        ++n;
    }
    return n;
}

std::int32_t maxIterationDepth(std::int32_t m, std::int32_t b) {
    if (m < 1) m = 1;
    const std::int32_t perSource = MaxIterationCopies / m;
    if (b <= 1) return perSource;
    if (perSource < 1) return 0;  // ln 0 has no integer part
    return static_cast<std::int32_t>(std::log(static_cast<double>(perSource)) / std::log(static_cast<double>(b)));
}

std::int32_t clampIterationDepth(const IterationElement* iteration, std::int32_t typed) {
    const std::int32_t limit = std::max(1, maxIterationDepth(iteration->sourceCount, iteration->imageSetCount));
    return std::clamp(typed, 1, limit);
}

void recomputeCopyMarked(elem* head) { recomputeMarkedInList(head); }

int walkIterationLevels(IterationElement* it, std::int32_t levelsLeft, const Point* positions,
                        const std::int32_t* defined, const IterationLevelAction& action) {
    if (!it || !it->copyFirst || !positions || !defined) return 0;
    const std::int32_t n = it->sourceCount;
    const std::int32_t b = std::max(it->imageSetCount, 0);
    if (n < 1 || b >= IterationLevelSlots) return 0;
    const auto sources = static_cast<std::size_t>(n);
    if (it->levelTable.size() < sources * IterationLevelSlots) return 0;
    for (std::size_t i = 0; i < sources; ++i)
        for (std::int32_t j = 0; j <= b; ++j)
            if (!it->levelTable[i * IterationLevelSlots + static_cast<std::size_t>(j)]) return 0;

    // A depth stored in a file is not bounded by the editor: the limit keeps the work near 50000
    // source copies and the stack below depth x image sets frames.
    const std::int32_t depth = std::min(it->depth, maxIterationDepth(n, b));
    levelsLeft = std::min(levelsLeft, depth);

    // Pending branches, last on top; each frame's source positions are the pool's top n entries,
    // taken from its parent level before any sibling branch moves the copy.
    std::int64_t copyLength = 0;
    for (const elem* e = it->copyFirst; e; e = e->nextElement) ++copyLength;
    const std::int64_t levelBudget = std::max<std::int64_t>(1, MaxIterationWalkWork / std::max<std::int64_t>(copyLength, 1));
    std::int64_t levelsWalked = 0;

    std::vector<std::int32_t> pendingLevels{levelsLeft};
    std::vector<Point> pool(positions, positions + n);
    std::vector<std::int32_t> poolDefined(defined, defined + n);

    while (!pendingLevels.empty()) {
        const std::int32_t left = pendingLevels.back();
        pendingLevels.pop_back();
        const std::size_t top = pool.size() - sources;
        bool allDefined = true;
        for (std::size_t i = 0; i < sources && allDefined; ++i) allDefined = poolDefined[top + i] != 0;
        if (allDefined)
            for (std::size_t i = 0; i < sources; ++i) {
                elem* source = it->levelTable[i * IterationLevelSlots];
                source->x = pool[top + i].x;
                source->y = pool[top + i].y;
            }
        pool.resize(top);
        poolDefined.resize(top);
        if (!allDefined) continue;

        // Past the work bound the deeper levels are left out of this walk.
        if (++levelsWalked > levelBudget) break;
        recomputeCopyMarked(it->copyFirst);
        if (left < depth && (!it->deepestOnly || left == 0) && action(it, left)) return 1;
        if (left <= 0) continue;

        // Image set 0 goes on top, so the branches are walked in order.
        for (std::int32_t j = b - 1; j >= 0; --j) {
            for (std::size_t i = 0; i < sources; ++i) {
                const elem* image = it->levelTable[i * IterationLevelSlots + static_cast<std::size_t>(j) + 1];
                pool.push_back({image->x, image->y});
                poolDefined.push_back(image->defined);
            }
            pendingLevels.push_back(left - 1);
        }
    }
    return 0;
}

int isIterationCopyConsidered(const IterationElement* it, const elem* e) {
    if (!e->defined || !e->mark || e->visible == VisibilityHidden || e->visible == VisibilityInternal) return 0;
    const std::int32_t c = classOfKind(e->kind);
    if (c < 0) return 0;
    return c != ClassPunto || it->drawCopyPoints ? 1 : 0;
}

IterationCopyPaint iterationCopyPaint(const IterationElement* it, const elem* e, std::int32_t colour,
                                      std::int32_t style) {
    IterationCopyPaint paint;
    const bool fillable = isFillableClass(classOfKind(e->kind));
    if (it->useOwnColour || style == -1 || style == -2) {
        paint.colour = colour;
        if (it->useOwnColour && fillable) {
            paint.setFill = true;
            paint.fillColour = it->mode;
        }
        return paint;
    }
    const bool ownFill = it->aux == OwnFillColourMarker;
    if (e->colourDriver) {
        paint.parametric = true;
        paint.parametricFill = ownFill ? 1 : 0;
        paint.colour = e->colour;
        return paint;
    }
    paint.colour = ownFill && fillable && e->mode != -1 ? e->mode : e->colour;
    return paint;
}

int iterationRectTest(IterationElement* it, Point r1, Point r2) {
    for (elem* e = it->copyFirst; e; e = e->nextElement)
        if (isIterationCopyConsidered(it, e) && elementMeetsRectangle(e, r1, r2)) return 1;
    return 0;
}
