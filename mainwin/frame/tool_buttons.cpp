// The layout tables of the main window's speed buttons and palettes, and the helpers that read them.
#include "mainwin/frame/tool_buttons.h"

namespace {

using P = ButtonPanel;

// Panel1: `Sel` on top, three pairs, then two columns one row apart (28 / 22 pixels); the left
// column restarts at 468 / 367 and `B_comp_1` closes the right one at 636 / 499.
// Panel2: one column at x 3 / 2. Palettes: one row from x 2, top 2, one button step apart (28; small
// 22 for axes, vectors and checks, 23 for colours and shapes); the colours' second row at 30 / 25.
// Document bar and viewer bar: not given by the layout rules; placed here, the same in both sizes
// for the document bar.
constexpr ToolButtonRow ToolButtonTable[] = {
    // name                  panel                 glyph        group              large       small
    {"Sel",                  P::Panel1,            "BP70",      GroupConstruction, {11,   3}, {10,   3}},
    {"B_MuePan",             P::Panel1,            "BP43",      GroupPlain,        { 2,  36}, { 2,  30}},
    {"B_zoom",               P::Panel1,            "BP80",      GroupConstruction, {32,  36}, {26,  30}},
    {"B_undo",               P::Panel1,            "BP108",     GroupPlain,        { 2,  74}, { 2,  58}},
    {"B_redo",               P::Panel1,            "BP109",     GroupPlain,        {32,  74}, {26,  58}},
    {"B_MacCon",             P::Panel1,            "BP41",      GroupConstruction, { 2, 112}, { 2,  88}},
    {"B_iteracion",          P::Panel1,            "BP53",      GroupConstruction, {32, 112}, {26,  88}},
    // Panel1, left column
    {"B_N_calcular",         P::Panel1,            "BP10",      GroupConstruction, { 2, 150}, { 2, 118}},
    {"B_N_parametro",        P::Panel1,            "BP49",      GroupConstruction, { 2, 178}, { 2, 140}},
    {"B_N_funcion",          P::Panel1,            "BP45",      GroupConstruction, { 2, 206}, { 2, 162}},
    {"B_N_rep_fun",          P::Panel1,            "BP66",      GroupConstruction, { 2, 234}, { 2, 184}},
    {"B_Lugar_G",            P::Panel1,            "BP40",      GroupConstruction, { 2, 262}, { 2, 206}},
    {"B_hejes_1",            P::Panel1,            "BP29",      GroupConstruction, { 2, 290}, { 2, 228}},
    {"B_N_longdist",         P::Panel1,            "BP39",      GroupConstruction, { 2, 318}, { 2, 250}},
    {"B_N_area",             P::Panel1,            "BP8",       GroupConstruction, { 2, 346}, { 2, 272}},
    {"B_N_angulo",           P::Panel1,            "BP48",      GroupConstruction, { 2, 374}, { 2, 294}},
    {"B_N_pend",             P::Panel1,            "BP50",      GroupConstruction, { 2, 402}, { 2, 316}},
    {"B_N_prop",             P::Panel1,            "BP106",     GroupConstruction, { 2, 430}, { 2, 338}},
    {"B_punto_desp",         P::Panel1,            "BP59",      GroupConstruction, { 2, 468}, { 2, 367}},
    {"B_Punto_Sim",          P::Panel1,            "BP57",      GroupConstruction, { 2, 496}, { 2, 389}},
    {"B_sim_ax",             P::Panel1,            "BP71",      GroupConstruction, { 2, 524}, { 2, 411}},
    {"B_traslac",            P::Panel1,            "BP75",      GroupConstruction, { 2, 552}, { 2, 433}},
    {"B_giro",               P::Panel1,            "BP68",      GroupConstruction, { 2, 580}, { 2, 455}},
    {"B_homotec",            P::Panel1,            "BP34",      GroupConstruction, { 2, 608}, { 2, 477}},
    {"B_inversion",          P::Panel1,            "BP37",      GroupConstruction, { 2, 636}, { 2, 499}},
    // Panel1, right column
    {"B_Punto",              P::Panel1,            "BP58",      GroupConstruction, {32, 150}, {26, 118}},
    {"B_Punto_Inter",        P::Panel1,            "BP36",      GroupConstruction, {32, 178}, {26, 140}},
    {"B_Segmento",           P::Panel1,            "BP69",      GroupConstruction, {32, 206}, {26, 162}},
    {"B_Poligono",           P::Panel1,            "BP55",      GroupConstruction, {32, 234}, {26, 184}},
    {"B_Polireg",            P::Panel1,            "BP56",      GroupConstruction, {32, 262}, {26, 206}},
    {"B_Recta",              P::Panel1,            "BP61",      GroupConstruction, {32, 290}, {26, 228}},
    {"B_Rayo",               P::Panel1,            "BP62",      GroupConstruction, {32, 318}, {26, 250}},
    {"B_Conica_5p",          P::Panel1,            "BP21",      GroupConstruction, {32, 346}, {26, 272}},
    {"B_Circunf",            P::Panel1,            "BP12",      GroupConstruction, {32, 374}, {26, 294}},
    {"B_Circ2pr",            P::Panel1,            "BP13",      GroupConstruction, {32, 402}, {26, 316}},
    {"B_arco3p",             P::Panel1,            "BP7",       GroupConstruction, {32, 430}, {26, 338}},
    {"B_hvector_1",          P::Panel1,            "BP105",     GroupConstruction, {32, 458}, {26, 360}},
    {"B_Recta_Para",         P::Panel1,            "BP52",      GroupConstruction, {32, 486}, {26, 382}},
    {"B_Recta_Perp",         P::Panel1,            "BP54",      GroupConstruction, {32, 514}, {26, 404}},
    {"B_2_Sectriz",          P::Panel1,            "BP9",       GroupConstruction, {32, 542}, {26, 426}},
    {"B_2_div_seg",          P::Panel1,            "BP60",      GroupConstruction, {32, 570}, {26, 448}},
    {"B_Mediatriz",          P::Panel1,            "BP42",      GroupConstruction, {32, 598}, {26, 470}},
    {"B_comp_1",             P::Panel1,            "BP17",      GroupConstruction, {32, 636}, {26, 499}},
    // Panel2
    {"B_todoelem",           P::Panel2,            "BP74",      GroupToggle,       { 3,   3}, { 2,   3}},
    {"B_op_gen",             P::Panel2,            "BP64",      GroupPlain,        { 3,  41}, { 2,  33}},
    {"B_anim",               P::Panel2,            "BP6",       GroupEdit,         { 3,  79}, { 2,  63}},
    {"B_traza",              P::Panel2,            "BP76",      GroupEdit,         { 3, 107}, { 2,  86}},
    {"B_redefpun",           P::Panel2,            "BP63",      GroupEdit,         { 3, 135}, { 2, 109}},
    {"B_elimelem",           P::Panel2,            "BP30",      GroupEdit,         { 3, 173}, { 2, 139}},
    {"B_vernover",           P::Panel2,            "BP78",      GroupEdit,         { 3, 201}, { 2, 162}},
    {"B_color",              P::Panel2,            "BP100",     GroupEdit,         { 3, 239}, { 2, 193}},  // B_rojo's
    {"B_color_relleno",      P::Panel2,            "BP65",      GroupEdit,         { 3, 267}, { 2, 216}},
    {"B_edit_forma_punto",   P::Panel2,            "BP98",      GroupEdit,         { 3, 305}, { 2, 239}},  // B_edit_pnor's
    {"B_edit_forma_linea",   P::Panel2,            "BP90",      GroupEdit,         { 3, 333}, { 2, 262}},  // B_edit_linor's
    {"B_edit_forma_angulo",  P::Panel2,            "BP3",       GroupEdit,         { 3, 361}, { 2, 285}},  // B_edit_ang1's
    {"B_font",               P::Panel2,            "BP31",      GroupEdit,         { 3, 399}, { 2, 315}},
    {"B_Angulo",             P::Panel2,            "BP2",       GroupEdit,         { 3, 437}, { 2, 345}},
    {"B_inbitmap",           P::Panel2,            "BP77",      GroupEdit,         { 3, 465}, { 2, 368}},
    {"B_Texto",              P::Panel2,            "BP73",      GroupEdit,         { 3, 504}, { 2, 391}},
    {"B_N_tabla",            P::Panel2,            "BP72",      GroupEdit,         { 3, 542}, { 2, 422}},
    {"B_vernoverbot",        P::Panel2,            "BP79",      GroupEdit,         { 3, 570}, { 2, 445}},
    {"B_movbot",             P::Panel2,            "BP107",     GroupEdit,         { 3, 598}, { 2, 468}},
    {"B_editelem",           P::Panel2,            "BP28",      GroupEdit,         { 3, 636}, { 2, 498}},
    // Palettes
    {"B_N_ejes",             P::Panel_hejes,       "BP29",      GroupAxes,         {  2,  2}, {  2,  2}},
    {"B_N_ecoord",           P::Panel_hejes,       "BP27",      GroupAxes,         { 30,  2}, { 24,  2}},
    {"B_puncoord",           P::Panel_hejes,       "BP47",      GroupAxes,         { 58,  2}, { 46,  2}},
    {"B_rep_pun",            P::Panel_hejes,       "BP67",      GroupAxes,         { 86,  2}, { 68,  2}},
    {"B_N_cuadricula",       P::Panel_hejes,       "BP44",      GroupAxes,         {114,  2}, { 90,  2}},
    {"B_vector",             P::Panel_hvector,     "BP105",     GroupVectors,      {  2,  2}, {  2,  2}},
    {"B_vectorsuma",         P::Panel_hvector,     "BP110",     GroupVectors,      { 30,  2}, { 24,  2}},
    {"B_comp_par",           P::Panel_comp,        "BP17",      GroupChecks,       {  2,  2}, {  2,  2}},
    {"B_comp_per",           P::Panel_comp,        "BP18",      GroupChecks,       { 30,  2}, { 24,  2}},
    {"B_comp_pert",          P::Panel_comp,        "BP19",      GroupChecks,       { 58,  2}, { 46,  2}},
    {"B_comp_3pa",           P::Panel_comp,        "BP20",      GroupChecks,       { 86,  2}, { 68,  2}},
    {"B_comp_eq",            P::Panel_comp,        "BP16",      GroupChecks,       {114,  2}, { 90,  2}},
    {"B_rojo",               P::Panel_color,       "BP100",     GroupColours,      {  2,  2}, {  2,  2}},
    {"B_verde",              P::Panel_color,       "BP102",     GroupColours,      { 30,  2}, { 25,  2}},
    {"B_azul",               P::Panel_color,       "BP85",      GroupColours,      { 58,  2}, { 48,  2}},
    {"B_violeta",            P::Panel_color,       "BP104",     GroupColours,      { 86,  2}, { 71,  2}},
    {"B_naranja",            P::Panel_color,       "BP93",      GroupColours,      {114,  2}, { 94,  2}},
    {"B_amar",               P::Panel_color,       "BP81",      GroupColours,      {142,  2}, {117,  2}},
    {"B_gris",               P::Panel_color,       "BP88",      GroupColours,      {170,  2}, {140,  2}},
    {"B_blanco",             P::Panel_color,       "BP86",      GroupColours,      {198,  2}, {163,  2}},
    {"B_rgb",                P::Panel_color,       "BP15",      GroupColours,      {226,  2}, {186,  2}},
    {"B_rojo2",              P::Panel_color,       "BP99",      GroupColours,      {  2, 30}, {  2, 25}},
    {"B_verde2",             P::Panel_color,       "BP103",     GroupColours,      { 30, 30}, { 25, 25}},
    {"B_azul2",              P::Panel_color,       "BP84",      GroupColours,      { 58, 30}, { 48, 25}},
    {"B_azmarino",           P::Panel_color,       "BP83",      GroupColours,      { 86, 30}, { 71, 25}},
    {"B_rosado",             P::Panel_color,       "BP101",     GroupColours,      {114, 30}, { 94, 25}},
    {"B_amar2",              P::Panel_color,       "BP82",      GroupColours,      {142, 30}, {117, 25}},
    {"B_gris2",              P::Panel_color,       "BP87",      GroupColours,      {170, 30}, {140, 25}},
    {"B_negro",              P::Panel_color,       "BP94",      GroupColours,      {198, 30}, {163, 25}},
    {"B_colorpar",           P::Panel_color,       "BP14",      GroupColours,      {226, 30}, {186, 25}},
    {"B_edit_pnor",          P::Panel_forma_punto, "BP98",      GroupPointShapes,  {  2,  2}, {  2,  2}},
    {"B_edit_pcruz",         P::Panel_forma_punto, "BP95",      GroupPointShapes,  { 30,  2}, { 25,  2}},
    {"B_edit_pgran",         P::Panel_forma_punto, "BP97",      GroupPointShapes,  { 58,  2}, { 48,  2}},
    {"B_edit_pgran2",        P::Panel_forma_punto, "BP96",      GroupPointShapes,  { 86,  2}, { 71,  2}},
    {"B_edit_linor",         P::Panel_forma_linea, "BP90",      GroupLineShapes,   {  2,  2}, {  2,  2}},
    {"B_edit_lipun",         P::Panel_forma_linea, "BP91",      GroupLineShapes,   { 30,  2}, { 25,  2}},
    {"B_edit_lipray",        P::Panel_forma_linea, "BP92",      GroupLineShapes,   { 58,  2}, { 48,  2}},
    {"B_edit_ligran",        P::Panel_forma_linea, "BP89",      GroupLineShapes,   { 86,  2}, { 71,  2}},
    {"B_edit_ang1",          P::Panel_forma_angulo,"BP3",       GroupAngleShapes,  {  2,  2}, {  2,  2}},
    {"B_edit_ang2",          P::Panel_forma_angulo,"BP4",       GroupAngleShapes,  { 30,  2}, { 25,  2}},
    {"B_edit_ang3",          P::Panel_forma_angulo,"BP5",       GroupAngleShapes,  { 58,  2}, { 48,  2}},
    // Document bar (the combo box `CB_doc` and the separators `Bevel2`, `Bevel1` sit between)
    {"B_doc_nuevo",          P::Bevel_topmain,     "DOCNUEVO",  GroupPlain,        {164,  2}, {164,  2}},
    {"B_doc_abrir",          P::Bevel_topmain,     "DOCABRIR",  GroupPlain,        {189,  2}, {189,  2}},
    {"B_doc_guardar",        P::Bevel_topmain,     "DOCGUARDAR",GroupPlain,        {214,  2}, {214,  2}},
    {"B_doc_print",          P::Bevel_topmain,     "DOCPRINT",  GroupPlain,        {239,  2}, {239,  2}},
    {"B_doc_ant",            P::Bevel_topmain,     "DOCANT",    GroupPlain,        {264,  2}, {264,  2}},
    {"B_doc_sig",            P::Bevel_topmain,     "DOCSIG",    GroupPlain,        {289,  2}, {289,  2}},
    {"B_doc_cerrar",         P::Bevel_topmain,     "DOCCERRAR", GroupPlain,        {314,  2}, {314,  2}},
    {"B_lista",              P::Bevel_topmain,     "LISTA",     GroupPlain,        {348,  2}, {348,  2}},
    {"B_copia_port",         P::Bevel_topmain,     "COPIAPORT", GroupPlain,        {373,  2}, {373,  2}},
    {"B_pancom",             P::Bevel_topmain,     "PANCOM",    GroupToggle,       {398,  2}, {398,  2}},
    // Viewer bar: one row of Panel1-sized buttons
    {"B_visor_movsel",       P::Panel3,            "BP70",      GroupViewer,       {  2,  2}, {  2,  2}},
    {"B_visor_zoom",         P::Panel3,            "BP80",      GroupViewer,       { 30,  2}, { 24,  2}},
    {"B_visor_anima",        P::Panel3,            "BP6",       GroupViewer,       { 58,  2}, { 46,  2}},
    {"B_visor_todoelem",     P::Panel3,            "BP74",      GroupToggle,       { 86,  2}, { 68,  2}},
    {"B_visor_listac",       P::Panel3,            "LISTA",     GroupPlain,        {114,  2}, { 90,  2}},
    {"B_visor_muepan",       P::Panel3,            "BP43",      GroupPlain,        {142,  2}, {112,  2}},
    {"B_visor_pasopaso",     P::Panel3,            "PASOPASO",  GroupPlain,        {170,  2}, {134,  2}},
    {"B_visor_salirvisor",   P::Panel3,            "SALIRVISOR",GroupPlain,        {198,  2}, {156,  2}},
};

// Height comes before width here, while ButtonSize is width first. The sizes follow from the
// button positions above: the last button's start, plus one step, plus a margin of 2. Panel_hejes
// ends with x 114 / 90, so its width is 114 + 28 + 2 = 144 or 90 + 22 + 2 = 114, and its single
// row gives a height of 2 + 28 + 2 = 32 or 2 + 22 + 2 = 26. Panel_color's second row makes 30 + 28
// + 2 = 60; its large width is one pixel over the sum. A button added to a row's end needs its
// panel widened by one step.
constexpr PalettePanelRow PalettePanelTable[] = {
    // name                  panel                   large h, w   small h, w
    {"Panel_hejes",          P::Panel_hejes,         32, 144,     26, 114},
    {"Panel_hvector",        P::Panel_hvector,       32,  60,     26,  48},
    {"Panel_comp",           P::Panel_comp,          32, 144,     26, 114},
    {"Panel_color",          P::Panel_color,         60, 257,     50, 211},
    {"Panel_forma_punto",    P::Panel_forma_punto,   32, 116,     27,  96},
    {"Panel_forma_linea",    P::Panel_forma_linea,   32, 116,     27,  96},
    {"Panel_forma_angulo",   P::Panel_forma_angulo,  32,  88,     27,  73},
};

}  // namespace

// Hands out a view, not a copy. The array is a constant with static storage, so the span and
// pointers to its rows stay valid while the program runs. Rows come in table order with each
// panel's rows together. The first {x, y} pair of a row is for large buttons and the second for
// small ones, so a reader must take the pair that matches the LayoutSizes it gives to
// buttonSizeFor, or the buttons would overlap or stand apart.
std::span<const ToolButtonRow> toolButtonRows() { return ToolButtonTable; }
// The same lifetime holds here. A palette is tied to its buttons by the ButtonPanel value that
// both tables carry, so a new palette needs a row here and that same value in its button rows.
// Panel1, Panel2, Panel3 and Bevel_topmain have no row, and a search for their size in this table
// finds nothing.
std::span<const PalettePanelRow> palettePanelRows() { return PalettePanelTable; }

// Compares whole names, character by character and with case: "B_color" matches neither
// "B_colorpar" nor "B_color_relleno", and "B_Punto" is not found as "B_punto". The search runs
// from the top, so if a name were entered twice the earlier row would win. The result points into
// the table itself: the caller must not delete it and may keep it.
const ToolButtonRow* findToolButtonRow(std::string_view name) {
    for (const ToolButtonRow& row : ToolButtonTable)
        if (name == row.name) return &row;
    // Null is the answer for a name without a row, the empty name included. Widgets that are not
    // speed buttons, such as "CB_doc", and the palettes' own names, such as "Panel_color", end
    // here too, so a caller must test the result before reading it.
    return nullptr;
}

// The size depends on the row's panel alone, with `Sel` as the one exception. The row says nothing
// about large or small; that choice is already made in `sizes`, so one row serves both layouts.
// Sizes and positions are kept apart: a side longer than the step between two starts in the table
// would make neighbours overlap, so a change to one calls for a look at the other.
ButtonSize buttonSizeFor(const ToolButtonRow& row, const LayoutSizes& sizes) {
    switch (row.panel) {
    case ButtonPanel::Panel1:
        // `Sel` is the only button told apart by name and the only one with separate width and
        // height. The test has to come before the general return for Panel1, which would make it
        // square like the rest. Going through string_view compares the characters, not an address.
        // If the table's row is renamed, this text must change with it, or the button silently
        // gets the ordinary size.
        if (std::string_view(row.name) == "Sel") return {sizes.selWidth, sizes.selHeight};
        return {sizes.panel1Button, sizes.panel1Button};
    case ButtonPanel::Panel2:
        // Panel2 has a size of its own because its small step differs from Panel1's: its starts at
        // 63, 86 and 109 are 23 apart, those of Panel1 at 118, 140 and 162 only 22. In the large
        // layout both use 28.
        return {sizes.panel2Button, sizes.panel2Button};
    case ButtonPanel::Panel_hejes:
    case ButtonPanel::Panel_hvector:
    case ButtonPanel::Panel_comp:
        // The axes, vectors and checks start at x 2, 24 and 46 in the small layout, a step of 22,
        // so a button of the wider kind, made for a step of 23, would not fit between them. A new
        // palette must join the group whose step its table rows use.
        return {sizes.narrowPaletteButton, sizes.narrowPaletteButton};
    case ButtonPanel::Panel_color:
    case ButtonPanel::Panel_forma_punto:
    case ButtonPanel::Panel_forma_linea:
    case ButtonPanel::Panel_forma_angulo:
        // Colours and shapes start at x 2, 25 and 48 when small, a step of 23. That one pixel is
        // also why the small shape panels are 27 high in the panel table and the narrow ones 26.
        return {sizes.widePaletteButton, sizes.widePaletteButton};
    case ButtonPanel::Bevel_topmain:
        // The document bar ignores `sizes`: its rows carry the same position twice, for example
        // {164, 2} for B_doc_nuevo, so its buttons must keep one size in both layouts. Its
        // ordinary step is 25, as from 164 to 189.
        return {DocBarButton, DocBarButton};
    case ButtonPanel::Panel3:
        // The viewer bar changes with the layout, with starts 28 apart when large (2, 30, 58) and
        // 22 when small (2, 24, 46).
        return {sizes.viewerButton, sizes.viewerButton};
    }
    // Reached only by a value that no case names. The switch has no default on purpose of this: a
    // compiler that checks enum switches can then point at a panel added without a case, and until
    // one is written its buttons get the size 0 by 0 and cannot be seen.
    return {0, 0};
}

// Builds the name under which a button's picture is looked up. `Sel` gives "BP70" followed by the
// suffix held in `sizes`, so the same row leads to a different picture when the layout brings
// another suffix. Position, size and picture must therefore all come from the same layout, or a
// picture would not suit its button.
std::string glyphResourceFor(const ToolButtonRow& row, const LayoutSizes& sizes) {
    // The name is copied into a string of its own, so the suffix is added without touching the
    // constant table, and the caller owns the result.
    std::string name = row.glyph;
    // Document bar buttons have one size, so their glyph names are used as they stand: B_doc_nuevo
    // gives plain "DOCNUEVO". The panel decides, not the glyph: B_lista and B_visor_listac both
    // name "LISTA", but only the second, on Panel3, gets the suffix. A glyph used on both bars
    // therefore needs its picture under both names whenever the suffix is not empty.
    if (row.panel != ButtonPanel::Bevel_topmain) name += sizes.glyphSuffix;
    return name;
}
