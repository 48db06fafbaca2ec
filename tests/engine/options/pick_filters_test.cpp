// The tool pick filters: every row as the tool table states it (written here as class lists, not as
// a matrix, so a transposed cell shows), and the operations on working filters.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/engine_setup.h"
#include "engine/model/elem.h"
#include "engine/options/tool_pick_filters.h"

namespace {

// Shared by many expected rows, directly or through geometricBut, so a change here alters what all
// of those tools are expected to pick.
const std::set<std::int32_t> kGeometric = {1, 2, 3, 4, 5, 6, 8, 13, 18, 20, 23};

// Class 0, the point, is left out because each row states it in pointCell. Class 19 is the
// intersection class, which no tool may pick, so even an empty exclusion list leaves it out.
std::set<std::int32_t> allClassesBut(std::set<std::int32_t> excluded) {
    std::set<std::int32_t> s;
    for (std::int32_t c = 1; c < ElementClassCount; ++c)
        if (c != 19 && !excluded.count(c)) s.insert(c);
    return s;
}

std::set<std::int32_t> geometricBut(std::set<std::int32_t> excluded) {
    std::set<std::int32_t> s;
    for (std::int32_t c : kGeometric)
        if (!excluded.count(c)) s.insert(c);
    return s;
}

struct FilterRow {
    std::vector<std::int32_t> tools;
    // A number of points and not a flag: 2 means the tool takes two points, 0 that it takes none.
    std::int16_t pointCell;
    std::set<std::int32_t> classes;  // pickable classes besides points
};

// Each tool code belongs in exactly one row. An empty class set with a nonzero point cell means
// points only, and with 0 it means nothing at all.
std::vector<FilterRow> expectedRows() {
    return {
        {{0, 56, 60, 61, 62},             1, allClassesBut({})},
        {{1},                             0, kGeometric},
        {{2, 3, 5, 9, 11, 12, 15, 17},    2, kGeometric},
        {{4},                             5, kGeometric},
        {{6, 14, 16, 55},                 3, kGeometric},
        {{7, 8, 10, 39},                  1, kGeometric},
        {{13},                            0, {23}},
        {{18},                            0, geometricBut({20})},
        {{19},                            1, geometricBut({13, 20})},
        {{20, 21, 22, 23, 24},            1, geometricBut({8, 20})},
        {{25},                            1, {5}},
        {{26, 27},                        0, {1, 2, 3, 4, 13, 23}},
        {{28, 29, 30, 31, 46, 57, 59},    1, {}},
        {{32},                            0, {11, 16}},
        {{33, 41},                        0, {13}},
        {{34},                            1, {3, 4, 5, 6, 23}},
        {{35},                            1, {7}},
        {{36},                            0, {4, 5}},
        {{37},                            0, {1, 2, 3, 4, 23}},
        {{38},                            1, {3, 4, 23}},
        {{40},                            1, {1, 5, 18}},
        {{42, 43, 44},                    0, {11, 12, 16}},
        {{45},                            0, {12}},
        {{47},                            1, {1, 2, 3, 4, 5, 6, 7, 8, 13, 18, 22, 23, 24}},
        {{48},                            1, {1, 2, 5, 11}},
        {{49, 54},                        0, {}},
        {{50},                            0, {11, 14, 16}},
        {{51},                            0, {}},  // never filled
        {{52},                            1, {1, 2, 3, 5, 6, 11, 12, 13, 18, 20, 23}},
        {{53},                            1, allClassesBut({9, 10, 14})},
        {{58},                            1, {3, 23}},
        {{63},                            0, {9, 10, 11, 12, 14, 15, 16, 17, 21}},
        {{64, 66},                        1, allClassesBut({22})},
        {{65, 67},                        0, {4, 5, 7, 9, 10, 11, 12, 14, 15, 16, 17, 21, 24}},
        {{68, 69, 70, 71},                1, {20}},
        {{72, 73, 74, 75},                0, {1, 2, 3, 4, 5, 6, 8, 13, 18, 23, 24}},
        {{76, 77, 78},                    0, {7}},
    };
}

class PickFilters : public ::testing::Test {
protected:
    // Runs before each test and fills the table afresh, so tests that overwrite a row do not
    // affect the ones after them.
    void SetUp() override { setUpEngine(); }
};

}  // namespace

TEST_F(PickFilters, EveryToolHasItsRowAndPointCount) {
    std::set<std::int32_t> seen;
    for (const FilterRow& row : expectedRows()) {
        for (std::int32_t tool : row.tools) {
            // insert reports false for a code already seen. Together with the size check at the
            // end this shows that the rows cover every tool once, with no gap hidden by a
            // duplicate.
            EXPECT_TRUE(seen.insert(tool).second) << "tool " << tool << " listed twice";
            const ToolPickFilter& cells = ToolPickFilterTable[tool];
            EXPECT_EQ(cells[0], row.pointCell) << "tool " << tool << " cell 0";
            for (std::int32_t c = 1; c < ElementClassCount; ++c)
                EXPECT_EQ(cells[c], row.classes.count(c) ? 1 : 0) << "tool " << tool << " class " << c;
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ToolCodeCount));
}

TEST_F(PickFilters, StatedPickRulesHold) {
    struct Case {
        std::int32_t tool;
        std::set<std::int32_t> pickable;  // exactly these classes, point included when listed
    };
    const Case cases[] = {
        {ToolPunto, kGeometric},                                  // never an existing point
        {ToolPuntoInter, geometricBut({20})},                     // neither points nor grids
        {ToolFormaPunto1, {0, 20}}, {ToolFormaPunto4, {0, 20}},   // points and grids only
        {ToolFormaPunto2, {0, 20}}, {ToolFormaPunto3, {0, 20}},
        {ToolFormaAngulo1, {7}}, {ToolFormaAngulo2, {7}}, {ToolFormaAngulo3, {7}},  // angles only
        {ToolMacroAplicar, {}},                                   // inputs choose their classes
    };
    // Class 0 is part of this loop, so the point count is read here as a yes or no like the other
    // cells.
    for (const Case& c : cases)
        for (std::int32_t cls = 0; cls < ElementClassCount; ++cls)
            EXPECT_EQ(isClassPickable(toolPickFilter(c.tool), cls), c.pickable.count(cls) == 1)
                << "tool " << c.tool << " class " << cls;
}

TEST_F(PickFilters, IntersectionClassIsNeverPickable) {
    for (std::int32_t tool = 0; tool < ToolCodeCount; ++tool)
        EXPECT_EQ(ToolPickFilterTable[tool][ClassInterseccion], 0) << "tool " << tool;

    // Three ways of building a filter try to switch the class on: a full row written to the table,
    // cells set in a working filter, and a filter made from a class list. Each has to drop it,
    // while ClassPunto in the same call is still set.
    ToolPickFilter all;
    all.fill(1);
    fillPickFilterRow(ToolZoom, all);
    EXPECT_EQ(ToolPickFilterTable[ToolZoom][ClassInterseccion], 0);
    ToolPickFilter working{};
    setPickFilterCells(working, {ClassInterseccion, ClassPunto}, 1);
    EXPECT_EQ(working[ClassInterseccion], 0);
    EXPECT_EQ(working[ClassPunto], 1);
    EXPECT_FALSE(isClassPickable(pickFilterOf({ClassInterseccion}), ClassInterseccion));
}

TEST_F(PickFilters, AWorkingCopyNarrowsWithoutChangingTheTable) {
    // the locus tool keeps points only after its first pick
    ToolPickFilter step = toolPickFilter(ToolLugarG);
    // These are the classes in the tool's row, the same as geometricBut({13, 20}). The point cell
    // is not named and keeps its value, so points are all that remains.
    setPickFilterCells(step, {1, 2, 3, 4, 5, 6, 8, 18, 23}, 0);
    for (std::int32_t cls = 0; cls < ElementClassCount; ++cls)
        EXPECT_EQ(isClassPickable(step, cls), cls == ClassPunto) << "class " << cls;
    EXPECT_EQ(ToolPickFilterTable[ToolLugarG], toolPickFilter(ToolLugarG));
    // The line class was just cleared in step, so finding it pickable here shows that step is a
    // copy and not a reference into the table.
    EXPECT_TRUE(isClassPickable(ToolPickFilterTable[ToolLugarG], ClassRecta));
}

TEST_F(PickFilters, PointCellCountsDownAndStopsPointPicking) {
    ToolPickFilter step = toolPickFilter(ToolRecta);
    EXPECT_EQ(pointsToPick(step), 2);
    // The value is written into the cell as it is, so for points it serves as the number still to
    // pick. The caller lowers it from 2 to 1 to 0, and picking stops at 0.
    setPickFilterCells(step, {ClassPunto}, 1);
    EXPECT_TRUE(isClassPickable(step, ClassPunto));
    setPickFilterCells(step, {ClassPunto}, 0);
    EXPECT_FALSE(isClassPickable(step, ClassPunto));
}

TEST_F(PickFilters, FixedFilterOffersOnlyItsClasses) {
    const ToolPickFilter numbers = pickFilterOf({ClassNumero, ClassCoordenadas});
    // Class 0 is checked too: a filter made from a list offers points only when the list names
    // them.
    for (std::int32_t cls = 0; cls < ElementClassCount; ++cls)
        EXPECT_EQ(isClassPickable(numbers, cls), cls == ClassNumero || cls == ClassCoordenadas);
}

TEST_F(PickFilters, OutOfRangeToolsAndClassesPickNothing) {
    // The valid codes are 0 to 78, so 79 is the first one past the end. An unknown tool gets a
    // filter of zeros, which picks nothing.
    for (std::int32_t tool : {-1, 79, 1000, INT32_MIN}) {
        EXPECT_EQ(toolPickFilter(tool), ToolPickFilter{}) << "tool " << tool;
        fillPickFilterRow(tool, ToolPickFilterTable[ToolSel]);  // ignored, must not write
    }
    for (std::int32_t cls : {-1, 25, 1000})
        EXPECT_FALSE(isClassPickable(ToolPickFilterTable[ToolSel], cls)) << "class " << cls;
    ToolPickFilter f{};
    // 25 is the first class past the end. Bad indices are skipped one by one, and the filter must
    // still be all zeros.
    setPickFilterCells(f, {-1, 25, 99}, 1);
    EXPECT_EQ(f, ToolPickFilter{});
}

TEST_F(PickFilters, InitialisingAgainRestoresAChangedRow) {
    ToolPickFilter none{};
    fillPickFilterRow(ToolSegmento, none);
    // SetUp has already called this once. A second call has to write the rows again instead of
    // returning early because the engine is set up, or the emptied row would stay.
    setUpEngine();
    EXPECT_EQ(pointsToPick(ToolPickFilterTable[ToolSegmento]), 2);
    EXPECT_TRUE(isClassPickable(ToolPickFilterTable[ToolSegmento], ClassCircunferencia));
}
