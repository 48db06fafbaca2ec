// Iterations, engine side: the depth limit and its clamp, the iteration table, the level walk over
// the private copy (order, deepest-only, undefined branches, bounded depth) and the copy rules.
#include <gtest/gtest.h>

#include <vector>

#include "engine/constructions/iteration.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

class IterationWalk : public ConstructionTest {
public:
    elem* source = nullptr;

    // One source point moved by each of the given displacements, one image set per displacement.
    IterationElement* translated(const std::vector<Point>& steps, std::int32_t depth) {
        source = point(0, 0);
        std::vector<ElementPtrList> rows{{source}};
        for (Point s : steps) {
            elem* from = point(500, 500);
            elem* to = point(500 + s.x, 500 + s.y);
            rows.push_back({make(KindPuntoTraslacion, source, from, to)});
        }
        creationContext.iterationRows = rows;
        creationContext.iterationCount = depth;
        auto* it = static_cast<IterationElement*>(make(KindIteracion));
        creationContext.iterationRows.clear();
        recomputationPass();
        return it;
    }

    // Walks from the live source, recording the source copy's position at every acted level.
    struct Visit {
        std::int32_t levelsLeft;
        Point source;
        Point image;
    };
    std::vector<Visit> walk(IterationElement* it, std::int32_t sourceDefined = 1) {
        std::vector<Visit> visits;
        const Point at{source->x, source->y};
        walkIterationLevels(it, it->depth, &at, &sourceDefined, [&](IterationElement* i, std::int32_t left) {
            const elem* s = i->levelTable[0];
            const elem* image = i->levelTable[1];
            visits.push_back({left, {s->x, s->y}, {image->x, image->y}});
            return 0;
        });
        return visits;
    }
};

TEST(IterationDepth, TheLimitKeepsTheCopiesNearFiftyThousand) {
    EXPECT_EQ(maxIterationDepth(3, 1), 16666);
    EXPECT_EQ(maxIterationDepth(3, 3), 8);
    EXPECT_EQ(maxIterationDepth(1, 2), 15);
    EXPECT_EQ(maxIterationDepth(1, 0), 50000);
    EXPECT_EQ(maxIterationDepth(0, 1), 50000);    // no sources counts as one
    EXPECT_EQ(maxIterationDepth(60000, 2), 0);   // ln 0 is never taken
}

TEST_F(IterationWalk, ATypedDepthIsClampedToOneAndTheLimit) {
    IterationElement* it = translated({{10, 0}, {0, 10}}, 3);
    ASSERT_EQ(it->imageSetCount, 2);
    EXPECT_EQ(clampIterationDepth(it, 0), 1);
    EXPECT_EQ(clampIterationDepth(it, -5), 1);
    EXPECT_EQ(clampIterationDepth(it, 7), 7);
    EXPECT_EQ(clampIterationDepth(it, 1000), 15);
}

TEST_F(IterationWalk, ClearingTheTableResetsItAndCountsNoRows) {
    elem* a = point(0, 0);
    creationContext.iterationRows = {{a}, {a}, {}, {a}};
    EXPECT_EQ(countIterationRows(), 2);
    creationContext.iterationCountElement = a;
    creationContext.iterationCount = 9;
    iterationRow = 4;
    iterationCountPicking = 1;
    clearIterationTable(true);
    EXPECT_EQ(creationContext.iterationCountElement, a);
    clearIterationTable();
    EXPECT_EQ(countIterationRows(), 0);
    EXPECT_EQ(creationContext.iterationRows.size(), static_cast<std::size_t>(IterationImageRows));
    EXPECT_EQ(creationContext.iterationCountElement, nullptr);
    EXPECT_EQ(creationContext.iterationCount, 3);
    EXPECT_EQ(iterationRow, -1);
    EXPECT_EQ(iterationCountPicking, 0);
}

TEST_F(IterationWalk, ATranslatedPointToDepthFiveShowsFiveFurtherImages) {
    IterationElement* it = translated({{10, 0}}, 5);
    ASSERT_EQ(it->defined, 1);
    ASSERT_NE(it->copyFirst, nullptr);
    const std::vector<Visit> visits = walk(it);
    // The document shows the source and its first image; the levels show the images after them.
    ASSERT_EQ(visits.size(), 5u);
    for (std::size_t k = 0; k < visits.size(); ++k) {
        EXPECT_EQ(visits[k].levelsLeft, 4 - static_cast<std::int32_t>(k));
        EXPECT_DOUBLE_EQ(visits[k].source.x, 10.0 * static_cast<double>(k + 1));
        EXPECT_DOUBLE_EQ(visits[k].image.x, 10.0 * static_cast<double>(k + 2));
        EXPECT_DOUBLE_EQ(visits[k].image.y, 0.0);
    }
    // The considered copy of every level is the image, not the source and not the helpers.
    std::int32_t considered = 0;
    for (elem* e = it->copyFirst; e; e = e->nextElement) considered += isIterationCopyConsidered(it, e);
    EXPECT_EQ(considered, 1);
    EXPECT_EQ(isIterationCopyConsidered(it, it->levelTable[1]), 1);
    it->drawCopyPoints = 0;
    EXPECT_EQ(isIterationCopyConsidered(it, it->levelTable[1]), 0);
}

TEST_F(IterationWalk, DeepestOnlyActsOnTheLastLevelAndDepthOneOnExactlyOne) {
    IterationElement* it = translated({{10, 0}}, 4);
    it->deepestOnly = 1;
    std::vector<Visit> visits = walk(it);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].levelsLeft, 0);
    EXPECT_DOUBLE_EQ(visits[0].image.x, 50.0);

    it->deepestOnly = 0;
    it->depth = 1;
    visits = walk(it);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_DOUBLE_EQ(visits[0].image.x, 20.0);
}

TEST_F(IterationWalk, EachImageSetBranchStartsFromItsParentLevelInOrder) {
    // The second branch must start from the top level's image, not from where the first branch's
    // deepest level left the copy.
    IterationElement* it = translated({{10, 0}, {0, 10}}, 2);
    ASSERT_EQ(it->imageSetCount, 2);
    const std::vector<Visit> visits = walk(it);
    const std::vector<Point> expected{{10, 0}, {20, 0}, {10, 10}, {0, 10}, {10, 10}, {0, 20}};
    ASSERT_EQ(visits.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_DOUBLE_EQ(visits[k].source.x, expected[k].x) << k;
        EXPECT_DOUBLE_EQ(visits[k].source.y, expected[k].y) << k;
    }
}

TEST_F(IterationWalk, AnUndefinedPositionEndsItsBranchOnly) {
    IterationElement* it = translated({{10, 0}, {0, 10}}, 2);
    EXPECT_TRUE(walk(it, 0).empty());
    // The second image set's image vanishes at every level: only the first set's branch goes on,
    // and the branches under the vanished image are never walked.
    elem* secondImage = it->levelTable[2];
    std::vector<Point> sources;
    const Point at{0, 0};
    const std::int32_t defined = 1;
    walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement* i, std::int32_t) {
        sources.push_back({i->levelTable[0]->x, i->levelTable[0]->y});
        return 0;
    });
    ASSERT_EQ(sources.size(), 6u);
    secondImage->mark = 0;     // no longer recomputed: stays as set below
    secondImage->defined = 0;
    sources.clear();
    walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement* i, std::int32_t) {
        sources.push_back({i->levelTable[0]->x, i->levelTable[0]->y});
        return 0;
    });
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_DOUBLE_EQ(sources[0].x, 10.0);
    EXPECT_DOUBLE_EQ(sources[1].x, 20.0);
}

TEST_F(IterationWalk, AStoredDepthBeyondTheLimitIsWalkedOnlyToTheLimit) {
    IterationElement* it = translated({{1, 0}, {0, 1}}, 3);
    it->depth = 1000000;  // as a damaged file could give: 2^1000000 branches unbounded
    std::int64_t levels = 0;
    std::int32_t deepest = 1 << 30;
    const Point at{0, 0};
    const std::int32_t defined = 1;
    walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement*, std::int32_t left) {
        ++levels;
        deepest = std::min(deepest, left);
        return 0;
    });
    const std::int32_t limit = maxIterationDepth(1, 2);
    EXPECT_EQ(levels, (std::int64_t{1} << (limit + 1)) - 2);  // every level below the top, to the limit
    EXPECT_EQ(deepest, 0);
}

TEST_F(IterationWalk, ASingleImageSetWalksFiftyThousandLevelsWithoutRecursing) {
    IterationElement* it = translated({{1, 0}}, 3);
    it->depth = 2000000000;
    std::int64_t levels = 0;
    const Point at{0, 0};
    const std::int32_t defined = 1;
    walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement*, std::int32_t) {
        ++levels;
        return 0;
    });
    EXPECT_EQ(levels, maxIterationDepth(1, 1));
    EXPECT_DOUBLE_EQ(it->levelTable[1]->x, 50001.0);  // the document shows 0 and 1
}

TEST_F(IterationWalk, AHitStopsTheWholeWalk) {
    IterationElement* it = translated({{10, 0}, {0, 10}}, 4);
    std::int32_t calls = 0;
    const Point at{0, 0};
    const std::int32_t defined = 1;
    const int hit = walkIterationLevels(it, it->depth, &at, &defined, [&](IterationElement*, std::int32_t) {
        return ++calls == 3 ? 1 : 0;
    });
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(IterationWalk, CopiesTakeTheGivenColourOrTheirOwnByTheRules) {
    IterationElement* it = translated({{10, 0}}, 2);
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(5, 0));
    circle->colour = 0x112233;
    circle->mode = 0x445566;  // its fill
    it->mode = 0x778899;

    it->useOwnColour = 1;
    IterationCopyPaint p = iterationCopyPaint(it, circle, 0xAA, 1);
    EXPECT_EQ(p.colour, 0xAA);
    EXPECT_TRUE(p.setFill);
    EXPECT_EQ(p.fillColour, 0x778899);
    EXPECT_FALSE(iterationCopyPaint(it, source, 0xAA, 1).setFill);  // a point has no fill

    it->useOwnColour = 0;
    p = iterationCopyPaint(it, circle, 0xAA, -1);  // highlight: the given colour, own fill kept
    EXPECT_EQ(p.colour, 0xAA);
    EXPECT_FALSE(p.setFill);
    p = iterationCopyPaint(it, circle, 0xAA, 1);
    EXPECT_EQ(p.colour, 0x112233);
    it->aux = 111;
    EXPECT_EQ(iterationCopyPaint(it, circle, 0xAA, 1).colour, 0x445566);
    circle->mode = -1;
    EXPECT_EQ(iterationCopyPaint(it, circle, 0xAA, 1).colour, 0x112233);
    circle->colourDriver = source;
    p = iterationCopyPaint(it, circle, 0xAA, 1);
    EXPECT_TRUE(p.parametric);
    EXPECT_EQ(p.parametricFill, 1);
}

}  // namespace

TEST_F(IterationWalk, ADeepIterationOverALargeFigureWalksOnlyTheLevelsItsWorkBoundAllows) {
    IterationElement* it = translated({{1, 0}}, 3);
    for (int i = 0; i < 995; ++i) point(i, -i);
    recomputationPass();
    it->depth = 50000;
    std::int64_t length = 0;
    for (const elem* e = currentDocument->firstElement; e; e = e->nextElement) ++length;
    // The private copy is the whole figure, so a level costs its length.
    const std::vector<Visit> visits = walk(it);
    const auto budget = static_cast<std::size_t>(2'000'000 / length);
    EXPECT_LE(visits.size(), budget);
    EXPECT_GE(visits.size() + 1, budget);
    // The levels kept are the nearest ones, in order.
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.front().levelsLeft, 49999);
    EXPECT_DOUBLE_EQ(visits.front().source.x, 1.0);
}
