// Recomputation of iterations: the depth read from a number, the private copy of the document with
// its level table, marks and visibility, and its renewal on every recomputation.
#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/model/element_list.h"

namespace {

class Iterations : public CurveTest {
public:
    elem* a = nullptr;
    elem* b = nullptr;
    elem* seg = nullptr;
    elem* imageA = nullptr;
    elem* imageB = nullptr;
    elem* unrelated = nullptr;
    elem* count = nullptr;
    elem* label = nullptr;

    // Sources a, b; their images the midpoint of ab and a free point; the segment ab depends on
    // the sources, a label names it; the depth comes from a number.
    IterationElement* build(double depth) {
        a = point(0, 0);
        b = point(10, 0);
        seg = make(KindSegmento, a, b);
        label = make(KindNombre, seg);
        imageA = make(KindPuntoMedio, a, b);
        imageB = point(20, 5);
        unrelated = make(KindCircunferenciaCentroPunto, point(50, 50), point(60, 50));
        count = number(depth);
        creationContext.iterationRows = {{a, b}, {imageA, imageB}, {}};
        creationContext.iterationCount = 6;
        creationContext.iterationCountElement = count;
        auto* it = static_cast<IterationElement*>(make(KindIteracion));
        creationContext.iterationRows.clear();
        creationContext.iterationCountElement = nullptr;
        recompute();
        return it;
    }
    static elem* nth(elem* head, std::int32_t k) {
        while (head && k-- > 0) head = head->nextElement;
        return head;
    }
    static std::int32_t indexOf(elem* head, const elem* e) {
        std::int32_t k = 0;
        for (; head && head != e; head = head->nextElement) ++k;
        return head ? k : -1;
    }
};

TEST_F(Iterations, TheDepthNumberIsTruncatedTowardZeroAndBounded) {
    // Two sources and one image set allow 50000 / 2 levels; beyond that the level count explodes.
    const struct {
        double value;
        std::int32_t depth;
    } rows[] = {
        {-2.7, 0}, {3.9, 3}, {0.0, 0}, {1e12, 25000}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& r : rows) {
        IterationElement* it = build(r.value);
        ASSERT_EQ(it->defined, 1) << r.value;
        EXPECT_EQ(it->depth, r.depth) << r.value;
    }
}

TEST_F(Iterations, ThePrivateCopyMirrorsTheDocumentWithItsOwnMarksAndVisibility) {
    IterationElement* it = build(2);
    ASSERT_EQ(it->defined, 1);
    EXPECT_EQ(it->depth, 2);
    ASSERT_NE(it->copyFirst, nullptr);
    elem* copy = it->copyFirst;
    EXPECT_EQ(elementListLength(copy), elementListLength(doc->firstElement));
    EXPECT_EQ(findLastElement(copy), it->copyLast);

    // The level table: each source's copy, then the copy of its image.
    ASSERT_EQ(it->levelTable.size(), 2u * IterationLevelSlots);
    const auto copyOf = [&](const elem* live) { return nth(copy, indexOf(doc->firstElement, live)); };
    EXPECT_EQ(it->levelTable[0], copyOf(a));
    EXPECT_EQ(it->levelTable[1], copyOf(imageA));
    EXPECT_EQ(it->levelTable[IterationLevelSlots], copyOf(b));
    EXPECT_EQ(it->levelTable[IterationLevelSlots + 1], copyOf(imageB));

    // Recomputed at every level: the dependents of the sources (the segment, the midpoint) and
    // what they need, without the sources, labels and iterations.
    EXPECT_EQ(copyOf(seg)->mark, 1);
    EXPECT_EQ(copyOf(imageA)->mark, 1);
    EXPECT_EQ(copyOf(a)->mark, 0);
    EXPECT_EQ(copyOf(b)->mark, 0);
    EXPECT_EQ(copyOf(label)->mark, 0);
    EXPECT_EQ(copyOf(it)->mark, 0);
    EXPECT_EQ(copyOf(unrelated)->mark, 0);

    // Shown: the images' geometric copies; the number member has a font record and stays hidden.
    for (elem* e = copy; e; e = e->nextElement) {
        const bool shownMember = e == copyOf(imageA) || e == copyOf(imageB) || e == copyOf(seg);
        EXPECT_EQ(e->visible, shownMember ? VisibilityShown : VisibilityHidden) << indexOf(copy, e);
    }
    EXPECT_EQ(copyOf(count)->visible, VisibilityHidden);
    // The live list is untouched by the copy's marks.
    for (elem* e = doc->firstElement; e; e = e->nextElement) EXPECT_EQ(e->mark, 0);
}

TEST_F(Iterations, EveryRecomputationRenewsTheCopyAndAnUndefinedMemberStopsIt) {
    IterationElement* it = build(3);
    const elem* first = it->copyFirst;
    ASSERT_NE(first, nullptr);
    recompute();
    ASSERT_NE(it->copyFirst, nullptr);
    EXPECT_EQ(elementListLength(it->copyFirst), elementListLength(doc->firstElement));
    // The midpoint image vanishes with the segment's end; the iteration is undefined and keeps
    // the copy it had.
    imageA->parent2 = nullptr;
    recomputeElement(imageA);
    recomputeElement(it);
    EXPECT_EQ(it->defined, 0);
    EXPECT_NE(it->copyFirst, nullptr);

    // A damaged image index or a member missing from the copy gives no copy at all.
    imageA->parent2 = b;
    recompute();
    ASSERT_EQ(it->defined, 1);
    it->imageIndex[0] = 99;
    recomputeElement(it);
    EXPECT_EQ(it->defined, 0);
    EXPECT_EQ(it->copyFirst, nullptr);
    EXPECT_TRUE(it->levelTable.empty());
}

}  // namespace
