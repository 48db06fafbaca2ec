// What each tool may pick: one filter row per tool, cell c for ElementClass c. The table is plain
// data kept in the engine because picking (render) and the tools (main window) both read it and
// dependencies only point upward from here; the class mask the hit test uses is derived from a
// filter by the picking code.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/model/elem.h"
#include "engine/options/tool_codes.h"

// A cell above 0 makes its class pickable. Cell 0 (points) also holds the number of points the
// construction still expects: the line-like tools count down in it, the others only switch the
// picking of points on or off. Cell 19 (intersection) is always 0: previewed intersections come
// through the hover pick, never as a class.
using ToolPickFilter = std::array<std::int16_t, ElementClassCount>;

// One row per ToolCode, filled once by `setUpEngine` (engine/engine_setup.h). Row 51 stays empty:
// while a macro is applied, each input's class decides what may be picked.
extern ToolPickFilter ToolPickFilterTable[ToolCodeCount];

// Empties the table and fills every row (row 51 excepted).
void fillToolPickFilterTable();

// Stores one row, cells in class order; cell 19 is stored as 0. A tool outside 0..78 is ignored.
void fillPickFilterRow(std::int32_t tool, const ToolPickFilter& cells);

// A copy of the tool's row, to become the working filter of a construction; all cells 0 for a
// tool outside 0..78.
ToolPickFilter toolPickFilter(std::int32_t tool);

// A filter in which exactly the listed classes are pickable (fixed filters such as "numbers and
// coordinates only"). Cell 19 stays 0.
ToolPickFilter pickFilterOf(std::initializer_list<std::int32_t> classes);

// Narrows or widens a working filter: the listed classes' cells take `value`. Classes outside
// 0..24, and class 19, are left alone.
void setPickFilterCells(ToolPickFilter& filter, std::initializer_list<std::int32_t> classes,
                        std::int16_t value);

// Whether the filter lets class `cls` be picked; false for a class outside 0..24.
bool isClassPickable(const ToolPickFilter& filter, std::int32_t cls);

// Points the construction still expects (cell 0).
inline std::int16_t pointsToPick(const ToolPickFilter& filter) { return filter[ClassPunto]; }
