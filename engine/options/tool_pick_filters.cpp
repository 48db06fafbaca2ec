// The pick filter of every tool, as data, and the operations on filters.
#include "engine/options/tool_pick_filters.h"

namespace {

// Holds the starting pick filter of the tools as constant rows and copies them into a global table
// that can be changed at run time. The compiler checks the order of the rows, so a row out of
// place stops the build. fillToolPickFilterTable has to run before toolPickFilter gives useful
// answers. From then on a caller takes a copy of a row, narrows or widens it with
// setPickFilterCells and asks isClassPickable about each candidate class. The functions that write
// cells from a caller's values keep the intersection cell at 0, and out-of-range tools or classes
// are ignored or read as not pickable.
struct ToolPickRow {
    // Repeats the row's position so that pickRowsInOrder can check it; filling the table also uses
    // it as the index.
    ToolCode tool;
    // Give all 25 values in every row. A shorter list still compiles: the missing cells at the end
    // become 0, so a value dropped in the middle shifts the later classes one column to the left.
    ToolPickFilter cells;
};

// Columns in ElementClass order: pt point, ln line, ry ray, sg segment, pg polygon, ci circle,
// ar arc, an angle, lg locus, tx text, nm name, nu number, fn function, ej axes, tb table,
// ec equation, co coordinates, pr check, cn conic, in intersection, cu grid, bo button, bm bitmap,
// ve vector, it iteration. Cell 0 of a construction tool is the number of points it starts by
// expecting. Row 51 has no entry (macro inputs choose their own classes).
constexpr ToolPickRow kToolPickRows[] = {
//  tool                   pt ln ry sg pg ci ar an lg tx nm nu fn ej tb ec co pr cn in cu bo bm ve it
    {ToolSel,             {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolPunto,           {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolRecta,           {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolRayo,            {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolConica5p,        {5, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolCircunf,         {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolCirc2pr,         {3, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolRectaPara,       {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolRectaPerp,       {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolSegmento,        {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolPoligono,        {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolPolireg,         {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolVector,          {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolVectorSuma,      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolArco3p,          {3, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolPuntoMedio,      {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolBisectriz,       {3, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolMediatriz,       {2, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolPuntoInter,      {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolLugarG,          {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolPuntoSim,        {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolSimAx,           {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolTraslac,         {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolGiro,            {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolHomotec,         {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
    {ToolInversion,       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolCompPar,         {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolCompPer,         {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolCompPert,        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolCompEq,          {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolComp3pa,         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolPuntoDesp,       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolPuncoord,        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolRepPun,          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolLongDist,        {1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolMideAngulo,      {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolArea,            {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolPendiente,       {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolProporcion,      {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolEjes,            {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolEcoord,          {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {ToolCuadricula,      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolCalcular,        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolParametro,       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolFuncion,         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolRepFun,          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolRedefPun,        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolTraza,           {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1}},
    {ToolAnim,            {1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolZoom,            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolTabla,           {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolMacroIniciales,  {1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolMacroFinales,    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolTexto,           {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolAngulo,          {3, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    {ToolVerNoVerBot,     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolMovBot,          {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolInBitmap,        {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {ToolIteracion,       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolVerNoVer,        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolEditElem,        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolElimElem,        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {ToolFont,            {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0}},
    {ToolColor,           {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1}},
    {ToolColorRelleno,    {0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1}},
    {ToolColorPar,        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1}},
    {ToolColorRellenoPar, {0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1}},
    {ToolFormaPunto1,     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {ToolFormaPunto4,     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {ToolFormaPunto2,     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {ToolFormaPunto3,     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {ToolFormaLinea1,     {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}},
    {ToolFormaLinea3,     {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}},
    {ToolFormaLinea4,     {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}},
    {ToolFormaLinea2,     {0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}},
    {ToolFormaAngulo1,    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolFormaAngulo2,    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ToolFormaAngulo3,    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Walks the rows with the tool code expected next, so a missing, repeated or swapped row fails at
// the first position that disagrees. It is constexpr so that the check costs nothing at run time.
constexpr bool pickRowsInOrder() {
    std::int32_t next = 0;
    for (const ToolPickRow& row : kToolPickRows) {
        // The skip comes before the comparison: after the row of tool 50 the expected code goes
        // from 51 straight to 52, and a row for 51 would fail the check.
        if (next == ToolMacroAplicar) ++next;
        if (row.tool != next++) return false;
        // Filling the table would clear this cell anyway; the check keeps the written rows equal
        // to what is stored.
        if (row.cells[ClassInterseccion] != 0) return false;
    }
    // Catches rows missing at the end, which the loop cannot see: without the row of tool 78, next
    // stops at 78 instead of 79.
    return next == ToolCodeCount;
}
static_assert(pickRowsInOrder(), "one row per tool but 51, in tool order, intersection cell 0");

// The lower bound matters because a negative class would turn into a huge unsigned index. Class 19
// passes this test, so code that writes cells excludes it separately.
bool isValidClass(std::int32_t cls) { return cls >= 0 && cls < ElementClassCount; }

}  // namespace

// Static storage starts at zero, so before the table is filled no tool can pick any class.
ToolPickFilter ToolPickFilterTable[ToolCodeCount];

void fillToolPickFilterTable() {
    // Clearing first leaves row 51 empty even on a second call, since no constant row overwrites
    // it.
    for (ToolPickFilter& row : ToolPickFilterTable) row.fill(0);
    // A repeated call also discards whatever fillPickFilterRow had stored in these rows since the
    // last fill.
    for (const ToolPickRow& row : kToolPickRows) fillPickFilterRow(row.tool, row.cells);
}

void fillPickFilterRow(std::int32_t tool, const ToolPickFilter& cells) {
    if (!isValidToolCode(tool)) return;
    // Cell values are stored unchecked, so a point count such as the 5 of ToolConica5p is kept as
    // it is.
    ToolPickFilterTable[tool] = cells;
    // Must follow the copy, which would otherwise bring back the caller's value for this cell.
    ToolPickFilterTable[tool][ClassInterseccion] = 0;
}

// Returning by value protects the starting counts: a construction that counts its copy down from 5
// to 0 leaves 5 in the table for the next one.
ToolPickFilter toolPickFilter(std::int32_t tool) {
    if (!isValidToolCode(tool)) return ToolPickFilter{};
    return ToolPickFilterTable[tool];
}

ToolPickFilter pickFilterOf(std::initializer_list<std::int32_t> classes) {
    // The braces are needed: without them the cells not listed would hold indeterminate values.
    ToolPickFilter filter{};
    // Listing ClassNumero and ClassCoordenadas sets cells 11 and 16 to 1. Listing ClassPunto sets
    // cell 0 to 1, which pointsToPick reads as one expected point.
    setPickFilterCells(filter, classes, 1);
    return filter;
}

// For ClassPunto the value is also the number of expected points, so passing 2 asks for two
// points, while 0 stops the picking of points.
void setPickFilterCells(ToolPickFilter& filter, std::initializer_list<std::int32_t> classes,
                        std::int16_t value) {
    // A class that is skipped does not stop the rest of the list, and a repeated class just gets
    // the same value again.
    for (std::int32_t cls : classes)
        if (isValidClass(cls) && cls != ClassInterseccion) filter[cls] = value;
}

bool isClassPickable(const ToolPickFilter& filter, std::int32_t cls) {
    // The range test must come first, as it guards the index. Comparing with above 0 makes points
    // unpickable once their count has run down to 0, or below it.
    return isValidClass(cls) && filter[cls] > 0;
}
