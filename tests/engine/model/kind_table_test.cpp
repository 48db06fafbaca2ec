// The kind-to-class table and the record each kind is allocated as.
#include <gtest/gtest.h>

#include "engine/model/elem.h"

TEST(KindClassTable, EveryKindHasItsClass) {
    // The table is filled at run time, so this call has to come before the first lookup.
    initConstructionTables();
    // class of kinds 0..72, in kind order
    const std::int32_t expected[ElementKindCount] = {
        0, 0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 1, 1, 3, 4, 3, 5, 5, 5, 6, 7, 8, 0, 0, 0,
        0, 0, 0, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 14, 13, 1, 1, 16, 11, 11, 15, 15, 9,
        10, 0, 17, 17, 17, 17, 17, 18, 11, 19, 15, 0, 0, 20, 0, 11, 12, 8, 21, 22, 11, 23, 21, 24, 0};
    // Both routes are checked, the raw table and classOfKind. Kinds 5 and 6, for instance, must
    // both give class 1.
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        EXPECT_EQ(KindClassTable[k], expected[k]) << "kind " << k;
        EXPECT_EQ(classOfKind(k), expected[k]) << "kind " << k;
    }
}

TEST(KindClassTable, KindsOutsideTheTableHaveNoClass) {
    // 73 is the first kind past the end. The answer for these is -1 and not 0, because 0 is what
    // valid kinds such as kind 0 have in the table.
    for (std::int32_t k : {-1, 73, 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(isValidKind(k));
        EXPECT_EQ(classOfKind(k), -1);
    }
}
