// The tool table, one row per ToolCode in code order.
#include "mainwin/canvas/tool_table.h"

namespace {

// Holds the button name and cursor of each tool and answers lookups by using the tool code as
// array index, with no search. This works only while row i holds code i, which is proved at
// compile time. The row lookup falls back to the selection tool for an invalid code, and the
// cursor lookup builds on it, putting the plain arrow first when no document is shown. Button
// names are not unique: the parametric colour tools share theirs with the plain colour tools, so a
// name can't be turned back into one code.
constexpr ToolRow kToolRows[ToolCodeCount] = {
    // code                  button                cursor
    {ToolSel,                "Sel",                CursorSELEC},
    {ToolPunto,              "B_Punto",            CursorCON},
    {ToolRecta,              "B_Recta",            CursorCON},
    {ToolRayo,               "B_Rayo",             CursorCON},
    {ToolConica5p,           "B_Conica_5p",        CursorCON},
    {ToolCircunf,            "B_Circunf",          CursorCON},
    {ToolCirc2pr,            "B_Circ2pr",          CursorCON},
    {ToolRectaPara,          "B_Recta_Para",       CursorCON},
    {ToolRectaPerp,          "B_Recta_Perp",       CursorCON},
    {ToolSegmento,           "B_Segmento",         CursorCON},
    {ToolPoligono,           "B_Poligono",         CursorCON},
    {ToolPolireg,            "B_Polireg",          CursorCON},
    {ToolVector,             "B_vector",           CursorCON},
    {ToolVectorSuma,         "B_vectorsuma",       CursorCON},
    {ToolArco3p,             "B_arco3p",           CursorCON},
    {ToolPuntoMedio,         "B_2_div_seg",        CursorCON},
    {ToolBisectriz,          "B_2_Sectriz",        CursorCON},
    {ToolMediatriz,          "B_Mediatriz",        CursorCON},
    {ToolPuntoInter,         "B_Punto_Inter",      CursorCON},
    {ToolLugarG,             "B_Lugar_G",          CursorCON},
    {ToolPuntoSim,           "B_Punto_Sim",        CursorCON},
    {ToolSimAx,              "B_sim_ax",           CursorCON},
    {ToolTraslac,            "B_traslac",          CursorCON},
    {ToolGiro,               "B_giro",             CursorCON},
    {ToolHomotec,            "B_homotec",          CursorCON},
    {ToolInversion,          "B_inversion",        CursorCON},
    {ToolCompPar,            "B_comp_par",         CursorCOMPROB},
    {ToolCompPer,            "B_comp_per",         CursorCOMPROB},
    {ToolCompPert,           "B_comp_pert",        CursorCOMPROB},
    {ToolCompEq,             "B_comp_eq",          CursorCOMPROB},
    {ToolComp3pa,            "B_comp_3pa",         CursorCOMPROB},
    {ToolPuntoDesp,          "B_punto_desp",       CursorCON},
    {ToolPuncoord,           "B_puncoord",         CursorCON},
    {ToolRepPun,             "B_rep_pun",          CursorCON},
    {ToolLongDist,           "B_N_longdist",       CursorCON},
    {ToolMideAngulo,         "B_N_angulo",         CursorCON},
    {ToolArea,               "B_N_area",           CursorCON},
    {ToolPendiente,          "B_N_pend",           CursorCON},
    {ToolProporcion,         "B_N_prop",           CursorCON},
    {ToolEjes,               "B_N_ejes",           CursorCON},
    {ToolEcoord,             "B_N_ecoord",         CursorCON},
    {ToolCuadricula,         "B_N_cuadricula",     CursorCON},
    {ToolCalcular,           "B_N_calcular",       CursorSELEC},
    {ToolParametro,          "B_N_parametro",      CursorSELEC},
    {ToolFuncion,            "B_N_funcion",        CursorSELEC},
    {ToolRepFun,             "B_N_rep_fun",        CursorCON},
    {ToolRedefPun,           "B_redefpun",         CursorREDEF},
    {ToolTraza,              "B_traza",            CursorTRAZA},
    {ToolAnim,               "B_anim",             CursorANIM},
    {ToolZoom,               "B_zoom",             CursorZOOM},
    {ToolTabla,              "B_N_tabla",          CursorTABLA},
    {ToolMacroAplicar,       "B_MacCon",           CursorCON},
    {ToolMacroIniciales,     "B_eini",             CursorMACINI},
    {ToolMacroFinales,       "B_efin",             CursorMACFIN},
    {ToolTexto,              "B_Texto",            CursorTXT},
    {ToolAngulo,             "B_Angulo",           CursorCON},
    {ToolVerNoVerBot,        "B_vernoverbot",      CursorBOTON},
    {ToolMovBot,             "B_movbot",           CursorBOTON},
    {ToolInBitmap,           "B_inbitmap",         CursorBITMAP},
    {ToolIteracion,          "B_iteracion",        CursorSELEC},
    {ToolVerNoVer,           "B_vernover",         CursorVERNOVER},
    {ToolEditElem,           "B_editelem",         CursorEDIT},
    {ToolElimElem,           "B_elimelem",         CursorELIM},
    {ToolFont,               "B_font",             CursorFUENTE},
    {ToolColor,              "B_color",            CursorCOLFOR},
    {ToolColorRelleno,       "B_color_relleno",    CursorRELLENO},
    {ToolColorPar,           "B_color",            CursorCOLFOR},
    {ToolColorRellenoPar,    "B_color_relleno",    CursorRELLENO},
    {ToolFormaPunto1,        "B_edit_pnor",        CursorCOLFOR},
    {ToolFormaPunto4,        "B_edit_pcruz",       CursorCOLFOR},
    {ToolFormaPunto2,        "B_edit_pgran",       CursorCOLFOR},
    {ToolFormaPunto3,        "B_edit_pgran2",      CursorCOLFOR},
    {ToolFormaLinea1,        "B_edit_linor",       CursorCOLFOR},
    {ToolFormaLinea3,        "B_edit_lipun",       CursorCOLFOR},
    {ToolFormaLinea4,        "B_edit_lipray",      CursorCOLFOR},
    {ToolFormaLinea2,        "B_edit_ligran",      CursorCOLFOR},
    {ToolFormaAngulo1,       "B_edit_ang1",        CursorCOLFOR},
    {ToolFormaAngulo2,       "B_edit_ang2",        CursorCOLFOR},
    {ToolFormaAngulo3,       "B_edit_ang3",        CursorCOLFOR},
};

// Compares each row's code with its position. If ToolPunto and ToolRecta were swapped, position 1
// would hold code 2 and the result would be false. A row dropped from the middle shows up the same
// way, since the rows after it move up by one.
constexpr bool rowsInCodeOrder() {
    for (std::int32_t i = 0; i < ToolCodeCount; ++i)
        if (kToolRows[i].code != i) return false;
    // Reached only when every position matched, which is what lets toolRow index the table
    // directly.
    return true;
}
// Stops the build on a misplaced row, so a wrong button or cursor never has to be noticed at run
// time. Both the table and the check are constexpr for this reason. When adding a tool, put its
// row at the position of its code.
static_assert(rowsInCodeOrder());

}  // namespace

// Returns a reference into the constant table, valid as long as the program runs, so callers need
// no null test. Code 49 gives the row with "B_zoom" and CursorZOOM; a code that isValidToolCode
// rejects gives the row of ToolSel and is not reported.
const ToolRow& toolRow(std::int32_t code) { return kToolRows[isValidToolCode(code) ? code : ToolSel]; }

// The document test outranks the tool: code 49 gives CursorZOOM with a document shown and
// CursorStandardArrow without one. The table isn't read in the second case, so the code doesn't
// matter then.
std::int32_t toolCursor(std::int32_t code, bool documentShown) {
    return documentShown ? toolRow(code).cursor : CursorStandardArrow;
}
