// The text tables, the kind type names, the control texts derived from the tables and the map from
// language-file ids to slots. The built-in Spanish texts are in builtin_texts.cpp.
#include "engine/texts/text_tables.h"

namespace {

using enum ControlProperty;

// --- Kind type names -----------------------------------------------------------------------------

constexpr std::int32_t FromDescription = -1;

// Ties one element kind to the class word shown as its type name. Several kinds may share a word:
// KindPuntoLibre and KindPuntoMedio both point at ClassPunto, so translating that one slot renames
// both once buildKindTypeNames has run again.
struct KindTypeWordRow {
    ElementKind kind;
    // FromDescription is -1, which no real slot can be, so it can sit in the same field as the
    // slot numbers. It has to be tested before the value is used as an index.
    // KindRepresentacionFuncion is the row that uses it.
    std::int32_t word;  // slot of ClassNameTexts, or FromDescription
};

// kind                               word
constexpr KindTypeWordRow kKindTypeWords[ElementKindCount] = {
    {KindPuntoLibre,                   ClassPunto},
    {KindPuntoEnElemento,              ClassPunto},
    {KindPuntoInterseccion,            ClassPunto},
    {KindPuntoSimetriaCentral,         ClassPunto},
    {KindPuntoMedio,                   ClassPunto},
    {KindRectaPorPunto,                ClassRecta},
    {KindRectaPor2Puntos,              ClassRecta},
    {KindSemirectaPor1Punto,           ClassSemirecta},
    {KindSemirectaPor2Puntos,          ClassSemirecta},
    {KindRectaParalela,                ClassRecta},
    {KindRectaPerpendicular,           ClassRecta},
    {KindBisectriz,                    ClassRecta},
    {KindMediatriz,                    ClassRecta},
    {KindSegmento,                     ClassSegmento},
    {KindPoligono,                     ClassPoligono},
    {KindLadoPoligono,                 ClassWordLado},
    {KindCircunferenciaCentro,         ClassCircunferencia},
    {KindCircunferenciaCentroPunto,    ClassCircunferencia},
    {KindCircunferenciaRadioCentro,    ClassCircunferencia},
    {KindArco3Puntos,                  ClassArco},
    {KindAngulo,                       ClassAngulo},
    {KindLugarGeometrico,              ClassLugarGeometrico},
    {KindPuntoSimetriaAxial,           ClassPunto},
    {KindPuntoTraslacion,              ClassPunto},
    {KindPuntoGiro,                    ClassPunto},
    {KindPuntoHomotetico,              ClassPunto},
    {KindPuntoInverso,                 ClassPunto},
    {KindPuntoDesplazado,              ClassPunto},
    {KindDistanciaPuntoPunto,          ClassNumero},
    {KindDistanciaPuntoRecta,          ClassNumero},
    {KindLongitudSegmento,             ClassNumero},
    {KindLongitudCircunferencia,       ClassNumero},
    {KindLongitudArco,                 ClassNumero},
    {KindPerimetroPoligono,            ClassNumero},
    {KindAreaCircunferencia,           ClassNumero},
    {KindAreaPoligono,                 ClassNumero},
    {KindAnguloValor,                  ClassNumero},
    {KindCalculo,                      ClassNumero},
    {KindTabla,                        ClassTabla},
    {KindEjesCoordenadas,              ClassEjes},
    {KindEjeX,                         ClassWordEjeX},
    {KindEjeY,                         ClassWordEjeY},
    {KindCoordenadasPunto,             ClassCoordenadas},
    {KindCoordenadaX,                  ClassWordCoordenadaX},
    {KindCoordenadaY,                  ClassWordCoordenadaY},
    {KindEcuacionRecta,                ClassEcuacion},
    {KindEcuacionCircunferencia,       ClassEcuacion},
    {KindTexto,                        ClassTexto},
    {KindNombre,                       ClassNombre},
    {KindPuntoCoordenadas,             ClassPunto},
    {KindComprobadorParalelismo,       ClassPropiedad},
    {KindComprobadorPerpendicularidad, ClassPropiedad},
    {KindComprobadorPertenencia,       ClassPropiedad},
    {KindComprobadorEquidistancia,     ClassPropiedad},
    {KindComprobadorAlineacion,        ClassPropiedad},
    {KindConica5Puntos,                ClassConica},
    {KindPendiente,                    ClassNumero},
    {KindInterseccion,                 ClassInterseccion},
    {KindEcuacionConica,               ClassEcuacion},
    {KindVerticePoligonoRegular,       ClassPunto},
    {KindPuntoRepresentado,            ClassPunto},
    {KindCuadricula,                   ClassCuadricula},
    {KindPuntoEnCuadricula,            ClassPunto},
    {KindParametro,                    ClassNumero},
    {KindFuncion,                      ClassFuncion},
    {KindRepresentacionFuncion,        FromDescription},
    {KindBotonOcultarVer,              ClassBoton},
    {KindBitmap,                       ClassBitmap},
    {KindProporcion,                   ClassNumero},
    {KindVector,                       ClassVector},
    {KindBotonMovimiento,              ClassBoton},
    {KindIteracion,                    ClassIteracion},
    {KindPuntoVectorSuma,              ClassPunto},
};

// Proves while compiling that row k describes kind k, so no kind is left out, repeated or swapped.
// buildKindTypeNames goes by the `kind` field and not by the position, so what the order gives it
// is the certainty that each slot of the type names gets written once.
constexpr bool kindTypeWordsInOrder() {
    // The array has a fixed length of ElementKindCount, so a table with too few rows still
    // compiles as an array: its tail is filled with zeros. Those rows carry kind 0, which differs
    // from k at any later position, and the comparison fails there. Too many rows are already an
    // error in the initialiser.
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        if (kKindTypeWords[k].kind != k) return false;
    return true;
}
// When ElementKindCount grows, the build stops here until the table has a row for the new kind at
// the matching position.
static_assert(kindTypeWordsInOrder(), "one row per kind, in kind order");

// --- Control texts derived from the tables -----------------------------------------------------

enum class From : std::int32_t { Prompt, Message, Hint, Caption };

// One rule for filling a caption or hint from a text that already exists. `from` decides which of
// `id` and `source` is read; the other one is only filler (0 or nullptr). For example the
// M_iteracion row reads the hint of B_iteracion, adds "..." and stores the result as the caption
// of M_iteracion.
struct DerivedText {
    // The key under which the text is stored in controlTexts. It must match, letter for letter,
    // the name that other rows put in `source` and that callers give to findControlText, since the
    // lookup is by exact string.
    const char* control;
    // The property that is written. It is independent of the property that is read: the B_lista
    // row writes a hint although it reads a caption.
    ControlProperty property;
    // From::Hint and From::Caption name the property read from `source`, while From::Prompt and
    // From::Message take the text from a table and do not touch `source`.
    From from;
    // A tool code is used directly as the index into ToolPromptTexts, while a message id such as
    // 1102 goes through messageText, which takes off the first id. A language-file id such as 500
    // is therefore not valid in a Prompt row.
    std::int32_t id;          // ToolCode or message id
    // Must not be null in a Hint or Caption row: it is converted to a string_view, which has to
    // measure the string. If the source is itself a derived control, its row must stand earlier in
    // the table.
    const char* source;       // control read by From::Hint and From::Caption
    // Appended without a test, so a row that adds nothing must hold "" and never nullptr.
    const char* suffix;
};

// In order: a row may read what an earlier row wrote. A row that reads a control whose text was
// never set is skipped, so that control's own text is left alone.
// control                 property from           id                   source            suffix
constexpr DerivedText kDerivedTexts[] = {
    // Tool button hints from the tool prompts.
    {"Sel",                Hint,    From::Prompt,  ToolSel,             nullptr,          ""},
    {"B_Punto",            Hint,    From::Prompt,  ToolPunto,           nullptr,          ""},
    {"B_Segmento",         Hint,    From::Prompt,  ToolSegmento,        nullptr,          ""},
    {"B_Poligono",         Hint,    From::Prompt,  ToolPoligono,        nullptr,          ""},
    {"B_Polireg",          Hint,    From::Prompt,  ToolPolireg,         nullptr,          ""},
    {"B_Recta",            Hint,    From::Prompt,  ToolRecta,           nullptr,          ""},
    {"B_Rayo",             Hint,    From::Prompt,  ToolRayo,            nullptr,          ""},
    {"B_arco3p",           Hint,    From::Prompt,  ToolArco3p,          nullptr,          ""},
    {"B_Conica_5p",        Hint,    From::Prompt,  ToolConica5p,        nullptr,          ""},
    {"B_Circunf",          Hint,    From::Prompt,  ToolCircunf,         nullptr,          ""},
    {"B_Angulo",           Hint,    From::Prompt,  ToolAngulo,          nullptr,          ""},
    {"B_Circ2pr",          Hint,    From::Prompt,  ToolCirc2pr,         nullptr,          ""},
    {"B_Recta_Para",       Hint,    From::Prompt,  ToolRectaPara,       nullptr,          ""},
    {"B_Recta_Perp",       Hint,    From::Prompt,  ToolRectaPerp,       nullptr,          ""},
    {"B_2_Sectriz",        Hint,    From::Prompt,  ToolBisectriz,       nullptr,          ""},
    {"B_2_div_seg",        Hint,    From::Prompt,  ToolPuntoMedio,      nullptr,          ""},
    {"B_Mediatriz",        Hint,    From::Prompt,  ToolMediatriz,       nullptr,          ""},
    {"B_Punto_Inter",      Hint,    From::Prompt,  ToolPuntoInter,      nullptr,          ""},
    {"B_Lugar_G",          Hint,    From::Prompt,  ToolLugarG,          nullptr,          ""},
    {"B_Punto_Sim",        Hint,    From::Prompt,  ToolPuntoSim,        nullptr,          ""},
    {"B_sim_ax",           Hint,    From::Prompt,  ToolSimAx,           nullptr,          ""},
    {"B_traslac",          Hint,    From::Prompt,  ToolTraslac,         nullptr,          ""},
    {"B_giro",             Hint,    From::Prompt,  ToolGiro,            nullptr,          ""},
    {"B_homotec",          Hint,    From::Prompt,  ToolHomotec,         nullptr,          ""},
    {"B_inversion",        Hint,    From::Prompt,  ToolInversion,       nullptr,          ""},
    {"B_Texto",            Hint,    From::Prompt,  ToolTexto,           nullptr,          ""},
    {"B_vernoverbot",      Hint,    From::Prompt,  ToolVerNoVerBot,     nullptr,          ""},
    {"B_MacCon",           Hint,    From::Prompt,  ToolMacroAplicar,    nullptr,          ""},
    {"B_N_longdist",       Hint,    From::Prompt,  ToolLongDist,        nullptr,          ""},
    {"B_N_angulo",         Hint,    From::Prompt,  ToolMideAngulo,      nullptr,          ""},
    {"B_N_area",           Hint,    From::Prompt,  ToolArea,            nullptr,          ""},
    {"B_N_pend",           Hint,    From::Prompt,  ToolPendiente,       nullptr,          ""},
    {"B_N_tabla",          Hint,    From::Prompt,  ToolTabla,           nullptr,          ""},
    {"B_N_calcular",       Hint,    From::Prompt,  ToolCalcular,        nullptr,          ""},
    {"B_puncoord",         Hint,    From::Prompt,  ToolPuncoord,        nullptr,          ""},
    {"B_rep_pun",          Hint,    From::Prompt,  ToolRepPun,          nullptr,          ""},
    {"B_punto_desp",       Hint,    From::Prompt,  ToolPuntoDesp,       nullptr,          ""},
    {"B_N_ejes",           Hint,    From::Prompt,  ToolEjes,            nullptr,          ""},
    {"B_N_ecoord",         Hint,    From::Prompt,  ToolEcoord,          nullptr,          ""},
    {"MuePan1",            Caption, From::Hint,    0,                   "B_MuePan",       ""},
    {"B_redefpun",         Hint,    From::Prompt,  ToolRedefPun,        nullptr,          ""},
    {"B_N_cuadricula",     Hint,    From::Prompt,  ToolCuadricula,      nullptr,          ""},
    {"B_traza",            Hint,    From::Prompt,  ToolTraza,           nullptr,          ""},
    {"B_N_parametro",      Hint,    From::Prompt,  ToolParametro,       nullptr,          ""},
    {"B_N_funcion",        Hint,    From::Prompt,  ToolFuncion,         nullptr,          ""},
    {"B_N_rep_fun",        Hint,    From::Prompt,  ToolRepFun,          nullptr,          ""},
    {"B_anim",             Hint,    From::Prompt,  ToolAnim,            nullptr,          ""},
    {"B_zoom",             Hint,    From::Prompt,  ToolZoom,            nullptr,          ""},
    {"B_font",             Hint,    From::Message, 1102,                nullptr,          ""},
    {"B_lista",            Hint,    From::Caption, 0,                   "M_lista",        ""},
    {"B_inbitmap",         Hint,    From::Prompt,  ToolInBitmap,        nullptr,          ""},
    {"B_op_gen",           Hint,    From::Caption, 0,                   "M_op_Gen",       ""},
    {"B_N_prop",           Hint,    From::Prompt,  ToolProporcion,      nullptr,          ""},
    {"B_vector",           Hint,    From::Prompt,  ToolVector,          nullptr,          ""},
    {"B_vectorsuma",       Hint,    From::Prompt,  ToolVectorSuma,      nullptr,          ""},
    {"B_movbot",           Hint,    From::Prompt,  ToolMovBot,          nullptr,          ""},
    {"B_undo",             Hint,    From::Caption, 0,                   "M_undo",         ""},
    {"B_redo",             Hint,    From::Caption, 0,                   "M_redo",         ""},
    // B_vernover's hint is set before the menu items mirror it; set after them, M_vernover would
    // show the previous language's text until the next load.
    {"B_vernover",         Hint,    From::Prompt,  ToolVerNoVer,        nullptr,          ""},
    // Menu items that mirror a button take its hint.
    {"Sel1",               Caption, From::Hint,    0,                   "Sel",            ""},
    {"M_Punto",            Caption, From::Hint,    0,                   "B_Punto",        ""},
    {"M_Segmento",         Caption, From::Hint,    0,                   "B_Segmento",     ""},
    {"M_Poligono",         Caption, From::Hint,    0,                   "B_Poligono",     ""},
    {"M_Polireg",          Caption, From::Hint,    0,                   "B_Polireg",      ""},
    {"M_Recta",            Caption, From::Hint,    0,                   "B_Recta",        ""},
    {"M_Rayo",             Caption, From::Hint,    0,                   "B_Rayo",         ""},
    {"M_arco3p",           Caption, From::Hint,    0,                   "B_arco3p",       ""},
    {"M_Conica",           Caption, From::Hint,    0,                   "B_Conica_5p",    ""},
    {"M_Circunf",          Caption, From::Hint,    0,                   "B_Circunf",      ""},
    {"M_Angulo",           Caption, From::Hint,    0,                   "B_Angulo",       ""},
    {"M_Circ2pr",          Caption, From::Hint,    0,                   "B_Circ2pr",      ""},
    {"M_Recta_Para",       Caption, From::Hint,    0,                   "B_Recta_Para",   ""},
    {"M_Recta_Perp",       Caption, From::Hint,    0,                   "B_Recta_Perp",   ""},
    {"M_2_Sectriz",        Caption, From::Hint,    0,                   "B_2_Sectriz",    ""},
    {"M_2_div_seg",        Caption, From::Hint,    0,                   "B_2_div_seg",    ""},
    {"M_Mediatriz",        Caption, From::Hint,    0,                   "B_Mediatriz",    ""},
    {"M_Punto_Inter",      Caption, From::Hint,    0,                   "B_Punto_Inter",  ""},
    {"M_Lugar_G",          Caption, From::Hint,    0,                   "B_Lugar_G",      ""},
    {"M_Punto_Sim",        Caption, From::Hint,    0,                   "B_Punto_Sim",    ""},
    {"M_simax",            Caption, From::Hint,    0,                   "B_sim_ax",       ""},
    {"M_traslacion",       Caption, From::Hint,    0,                   "B_traslac",      ""},
    {"M_giro",             Caption, From::Hint,    0,                   "B_giro",         ""},
    {"M_homotecia",        Caption, From::Hint,    0,                   "B_homotec",      ""},
    {"M_inversion",        Caption, From::Hint,    0,                   "B_inversion",    ""},
    {"M_Texto",            Caption, From::Hint,    0,                   "B_Texto",        ""},
    {"M_N_longdist",       Caption, From::Hint,    0,                   "B_N_longdist",   ""},
    {"M_N_angulo",         Caption, From::Hint,    0,                   "B_N_angulo",     ""},
    {"M_N_pend",           Caption, From::Hint,    0,                   "B_N_pend",       ""},
    {"M_N_area",           Caption, From::Hint,    0,                   "B_N_area",       ""},
    {"M_N_tabla",          Caption, From::Hint,    0,                   "B_N_tabla",      ""},
    {"M_N_calcular",       Caption, From::Hint,    0,                   "B_N_calcular",   ""},
    {"M_puncoord",         Caption, From::Hint,    0,                   "B_puncoord",     ""},
    {"M_rep_pun",          Caption, From::Hint,    0,                   "B_rep_pun",      ""},
    {"M_punto_desp",       Caption, From::Hint,    0,                   "B_punto_desp",   ""},
    {"M_N_ejes",           Caption, From::Hint,    0,                   "B_N_ejes",       ""},
    {"M_N_ecoord",         Caption, From::Hint,    0,                   "B_N_ecoord",     ""},
    {"M_vernover",         Caption, From::Hint,    0,                   "B_vernover",     ""},
    {"M_anim",             Caption, From::Hint,    0,                   "B_anim",         ""},
    {"M_zoom",             Caption, From::Hint,    0,                   "B_zoom",         ""},
    {"PantallaCom",        Caption, From::Hint,    0,                   "B_pancom",       ""},
    {"TodosElem1",         Caption, From::Hint,    0,                   "B_todoelem",     ""},
    {"M_vernoverbot",      Caption, From::Prompt,  ToolVerNoVerBot,     nullptr,          ""},
    // Edit tools.
    {"B_editelem",         Hint,    From::Prompt,  ToolEditElem,        nullptr,          ""},
    {"M_editelem",         Caption, From::Prompt,  ToolEditElem,        nullptr,          ""},
    {"B_elimelem",         Hint,    From::Prompt,  ToolElimElem,        nullptr,          ""},
    {"M_elimelem",         Caption, From::Prompt,  ToolElimElem,        nullptr,          ""},
    {"M_PasoaPaso",        Caption, From::Hint,    0,                   "M_PasoaPaso",    ""},
    {"B_iteracion",        Hint,    From::Prompt,  ToolIteracion,       nullptr,          ""},
    {"M_iteracion",        Caption, From::Hint,    0,                   "B_iteracion",    "..."},
    {"M_AA",               Caption, From::Message, 1151,                nullptr,          ""},
    // Captions from tool prompts.
    {"M_redefpun",         Caption, From::Prompt,  ToolRedefPun,        nullptr,          ""},
    {"M_N_cuadricula",     Caption, From::Prompt,  ToolCuadricula,      nullptr,          ""},
    {"M_N_parametro",      Caption, From::Prompt,  ToolParametro,       nullptr,          ""},
    {"M_N_funcion",        Caption, From::Prompt,  ToolFuncion,         nullptr,          ""},
    {"M_N_rep_fun",        Caption, From::Prompt,  ToolRepFun,          nullptr,          ""},
    {"M_traza",            Caption, From::Prompt,  ToolTraza,           nullptr,          ""},
    {"M_inbitmap",         Caption, From::Prompt,  ToolInBitmap,        nullptr,          ""},
    {"M_N_prop",           Caption, From::Prompt,  ToolProporcion,      nullptr,          ""},
    {"M_vector",           Caption, From::Prompt,  ToolVector,          nullptr,          ""},
    {"M_vectorsuma",       Caption, From::Prompt,  ToolVectorSuma,      nullptr,          ""},
    {"M_movbot",           Caption, From::Prompt,  ToolMovBot,          nullptr,          ""},
    {"M_comp_par",         Caption, From::Prompt,  ToolCompPar,         nullptr,          ""},
    {"M_comp_per",         Caption, From::Prompt,  ToolCompPer,         nullptr,          ""},
    {"M_comp_pert",        Caption, From::Prompt,  ToolCompPert,        nullptr,          ""},
    {"M_comp_3pa",         Caption, From::Prompt,  ToolComp3pa,         nullptr,          ""},
    {"M_comp_eq",          Caption, From::Prompt,  ToolCompEq,          nullptr,          ""},
    {"B_comp_par",         Hint,    From::Prompt,  ToolCompPar,         nullptr,          ""},
    {"B_comp_per",         Hint,    From::Prompt,  ToolCompPer,         nullptr,          ""},
    {"B_comp_pert",        Hint,    From::Prompt,  ToolCompPert,        nullptr,          ""},
    {"B_comp_3pa",         Hint,    From::Prompt,  ToolComp3pa,         nullptr,          ""},
    {"B_comp_eq",          Hint,    From::Prompt,  ToolCompEq,          nullptr,          ""},
    // Captions from messages.
    {"M_dibtodo",          Caption, From::Message, 1093,                nullptr,          ""},
    {"M_traza_desactivar", Caption, From::Message, 1094,                nullptr,          ""},
    {"M_copia_port",       Caption, From::Message, 1096,                nullptr,          ""},
    {"B_copia_port",       Hint,    From::Caption, 0,                   "M_copia_port",   ""},
    {"M_pegar_port",       Caption, From::Message, 1114,                nullptr,          ""},
    {"M_borrar_recientes", Caption, From::Message, 1105,                nullptr,          ""},
    {"M_macros",           Caption, From::Message, 1121,                nullptr,          ""},
    {"M_listadoc",         Caption, From::Message, 1124,                nullptr,          "..."},
    {"M_opciones",         Caption, From::Message, 1050,                nullptr,          ""},
    {"M_print_btm",        Caption, From::Message, 1149,                nullptr,          ""},
    {"M_doc_cerrar",       Caption, From::Caption, 0,                   "M_cerrardoc",    ""},
    {"M_doc_cerrartodo",   Caption, From::Caption, 0,                   "M_cerrartodo",   ""},
    // Palette parent buttons.
    {"B_comp_1",           Hint,    From::Hint,    0,                   "B_comp_par",     ""},
    {"B_hejes_1",          Hint,    From::Hint,    0,                   "B_N_ejes",       ""},
    {"B_hvector_1",        Hint,    From::Hint,    0,                   "B_vector",       ""},
};

// --- Language-file ids -----------------------------------------------------------------------

struct IdRange {
    // Both ends of a range are included, so a single id is written with firstId equal to lastId,
    // as in the row for 10. Ids between two ranges, such as 531, belong to no table.
    std::int32_t firstId;
    std::int32_t lastId;
    // Selects the table that setTextById writes to. For UnitWord there is a single text, so the
    // slot computed for its only id, 30, is not used.
    TextTarget target;
    // The slot of firstId; each following id takes the next slot. A range can therefore only span
    // ids whose slots are consecutive in the enumeration. Range 110 to 116 starts at KindSegmento,
    // kind 13, so id 116 gives 13 + 6 = 19, KindArco3Puntos. Inserting a kind in the middle of
    // such a run would shift the texts of those behind it.
    std::int32_t firstSlot;
};

using enum TextTarget;

// first last  target           slot
constexpr IdRange kIdRanges[] = {
    {1,    9,    ClassName,       0},
    {10,   10,   ClassName,       ClassIteracion},
    {20,   22,   ClassName,       ClassTexto},
    {23,   26,   ClassName,       ClassEjes},
    {27,   29,   ClassName,       ClassWordLado},
    {30,   30,   UnitWord,        0},
    {31,   32,   ClassName,       ClassWordCoordenadaX},
    {33,   33,   ClassName,       ClassConica},
    {34,   34,   ClassName,       ClassFuncion},
    {35,   35,   ClassName,       ClassPropiedad},
    {36,   39,   ClassName,       ClassInterseccion},
    {100,  103,  KindDescription, KindPuntoLibre},
    {104,  105,  KindDescription, KindRectaPorPunto},
    {106,  107,  KindDescription, KindRectaParalela},
    {108,  109,  KindDescription, KindSemirectaPor1Punto},
    {110,  116,  KindDescription, KindSegmento},
    {117,  117,  KindDescription, KindPuntoMedio},
    {118,  118,  KindDescription, KindMediatriz},
    {119,  119,  KindDescription, KindAngulo},
    {120,  120,  KindDescription, KindBisectriz},
    {121,  126,  KindDescription, KindLugarGeometrico},
    {127,  127,  KindDescription, KindPuntoCoordenadas},
    {128,  138,  KindDescription, KindPuntoDesplazado},
    {139,  140,  KindDescription, KindTexto},
    {141,  142,  KindDescription, KindEjeX},
    {143,  143,  KindDescription, KindEjesCoordenadas},
    {144,  144,  KindDescription, KindTabla},
    {145,  146,  KindDescription, KindEcuacionRecta},
    {147,  149,  KindDescription, KindCoordenadasPunto},
    {150,  150,  KindDescription, KindFuncion},
    {151,  151,  KindDescription, KindVerticePoligonoRegular},
    {152,  152,  KindDescription, KindConica5Puntos},
    {153,  153,  KindDescription, KindPuntoRepresentado},
    {154,  154,  KindDescription, KindPendiente},
    {155,  155,  KindDescription, KindParametro},
    {156,  156,  KindDescription, KindRepresentacionFuncion},
    {157,  157,  KindDescription, KindEcuacionConica},
    {158,  158,  KindDescription, KindComprobadorParalelismo},
    {159,  160,  ClassName,       ClassWordParalelos},
    {161,  161,  KindDescription, KindComprobadorPerpendicularidad},
    {162,  163,  ClassName,       ClassWordPerpendicular},
    {164,  164,  KindDescription, KindComprobadorPertenencia},
    {165,  166,  ClassName,       ClassWordPertenece},
    {167,  167,  KindDescription, KindComprobadorAlineacion},
    {168,  169,  ClassName,       ClassWordAlineados},
    {170,  170,  KindDescription, KindComprobadorEquidistancia},
    {171,  172,  ClassName,       ClassWordEquidistan},
    {173,  173,  KindDescription, KindInterseccion},
    {174,  175,  KindDescription, KindCuadricula},
    {176,  180,  KindDescription, KindBotonOcultarVer},
    {181,  181,  KindDescription, KindPuntoVectorSuma},
    {182,  182,  KindDescription, KindIteracion},       // ids of our own, after the others
    {500,  503,  ToolPrompt,      ToolSel},
    {504,  504,  ToolPrompt,      ToolCircunf},
    {505,  508,  ToolPrompt,      ToolRectaPara},
    {509,  509,  ToolPrompt,      ToolAngulo},
    {510,  510,  ToolPrompt,      ToolCirc2pr},
    {511,  512,  ToolPrompt,      ToolArco3p},
    {513,  513,  ToolPrompt,      ToolMediatriz},
    {514,  514,  ToolPrompt,      ToolBisectriz},
    {515,  522,  ToolPrompt,      ToolPuntoInter},
    {523,  523,  ToolPrompt,      ToolPuncoord},
    {524,  524,  ToolPrompt,      ToolPuntoDesp},
    {525,  527,  ToolPrompt,      ToolLongDist},
    {528,  529,  ToolPrompt,      ToolEjes},
    {530,  530,  ToolPrompt,      ToolTabla},
    {532,  532,  ToolPrompt,      ToolCalcular},
    {533,  536,  ToolPrompt,      ToolMacroAplicar},
    {537,  538,  ToolPrompt,      ToolEditElem},
    {580,  580,  ToolPrompt,      ToolConica5p},
    {581,  581,  ToolPrompt,      ToolPolireg},
    {582,  582,  ToolPrompt,      ToolRepPun},
    {583,  583,  ToolPrompt,      ToolPendiente},
    {584,  588,  ToolPrompt,      ToolCompPar},
    {589,  589,  ToolPrompt,      ToolRedefPun},
    {590,  590,  ToolPrompt,      ToolCuadricula},
    {591,  591,  ToolPrompt,      ToolTraza},
    {592,  594,  ToolPrompt,      ToolParametro},
    {595,  596,  ToolPrompt,      ToolAnim},
    {598,  598,  ToolPrompt,      ToolVerNoVer},
    {603,  603,  ToolPrompt,      ToolVerNoVerBot},
    {605,  605,  ToolPrompt,      ToolInBitmap},
    {623,  623,  ToolPrompt,      ToolProporcion},
    {624,  624,  ToolPrompt,      ToolVector},
    {625,  625,  ToolPrompt,      ToolMovBot},
    {630,  630,  ToolPrompt,      ToolIteracion},
    {635,  635,  ToolPrompt,      ToolVectorSuma},
    {636,  636,  ToolPrompt,      ToolFont},            // ids of our own, after the others
    {637,  638,  ToolPrompt,      ToolColorPar},
    {1000, 1199, Message,         0},
    {2000, 2099, StepPrompt,      0},
};

// Links a language-file id to one property of one control. An id may have several rows, which then
// all receive the same text: 602 sets the hints of three controls. Some of these texts are also
// sources for deriveControlTexts, such as the caption of M_undo (540), which becomes the hint of
// B_undo.
struct ControlIdRow {
    // Must lie outside every range of kIdRanges, because textSlotForId looks there first. At most
    // three rows may share an id, the number that controlsForId can return.
    std::int32_t id;
    const char* control;
    // Decides which of the two maps receives the text. Id 542 sets the hint of M_PasoaPaso and not
    // its caption; a row of kDerivedTexts later copies that hint into the caption of the same
    // control.
    ControlProperty property;
};

// Ids that set a control's caption or hint directly.
// id   control                 property
constexpr ControlIdRow kControlIds[] = {
    {539, "M_ElimTodo",           Caption},
    {540, "M_undo",               Caption},
    {541, "B_color",              Hint},
    {542, "M_PasoaPaso",          Hint},
    {543, "B_pancom",             Hint},
    {544, "Numerico1",            Caption},
    {545, "B_todoelem",           Hint},
    {546, "B_MuePan",             Hint},
    {550, "Archivo1",             Caption},
    {551, "Ver1",                 Caption},
    {552, "Edicin1",              Caption},
    {553, "Construccin1",         Caption},
    {554, "M_MacCon",             Caption},
    {555, "Ayuda1",               Caption},
    {556, "Nuevo1",               Caption},
    {557, "Abrir1",               Caption},
    {558, "Guardar",              Caption},
    {559, "GuardarComo",          Caption},
    {560, "Imprimir1",            Caption},
    {561, "M_op_Gen",             Caption},
    {562, "M_op_asp",             Caption},
    {563, "M_op_Let",             Caption},
    {564, "M_idioma",             Caption},
    {565, "M_op_orig",            Caption},
    {566, "M_op_save",            Caption},
    {567, "Salir1",               Caption},
    {568, "BarradeBotones1",      Caption},
    {569, "BotEdit1",             Caption},
    {570, "BarrEst",              Caption},
    {571, "Contenidos_hlp",       Caption},
    {572, "Pagact_hlp",           Caption},
    {573, "M_novedades",          Caption},
    {576, "AcercadeZEMA1",        Caption},
    {577, "M_documento",          Caption},
    {578, "M_doc_sig",            Caption},
    {579, "M_doc_ant",            Caption},
    {599, "M_comp",               Caption},
    {600, "B_color_relleno",      Hint},
    {601, "M_export_dib",         Caption},
    {602, "B_edit_forma_angulo",  Hint},
    {602, "B_edit_forma_linea",   Hint},
    {602, "B_edit_forma_punto",   Hint},
    {604, "M_lista",              Caption},
    {606, "M_abrir_recientes",    Caption},
    {607, "recentFilesHeader",    Caption},
    {608, "M_cerrardoc",          Caption},
    {609, "M_cerrartodo",         Caption},
    {610, "M_op_impresion",       Caption},
    {611, "M_cortar",             Caption},
    {612, "M_copiar",             Caption},
    {613, "M_pegar",              Caption},
    {614, "M_ElimSel",            Caption},
    {615, "M_selec_todo",         Caption},
    {616, "B_doc_nuevo",          Hint},
    {617, "B_doc_abrir",          Hint},
    {618, "B_doc_guardar",        Hint},
    {619, "B_doc_print",          Hint},
    {620, "B_doc_ant",            Hint},
    {621, "B_doc_sig",            Hint},
    {622, "B_doc_cerrar",         Hint},
    {626, "M_modovisor",          Caption},
    {627, "M_redo",               Caption},
};

// Checks while compiling that the ranges ascend without touching each other and that no control id
// falls inside one of them. Gaps are allowed, and so are repeated ids in kControlIds, since 602
// needs three rows.
constexpr bool idRangesSortedAndDisjoint() {
    // Starting at 0 makes the first range begin at 1 or higher, so 0 and negative ids can never
    // address a table.
    std::int32_t previousLast = 0;
    for (const IdRange& r : kIdRanges) {
        // Equality counts as an overlap because the ends are included: after the range that ends
        // at 22 the next may start at 23, but not at 22. The second test rejects a range written
        // back to front, which would match no id at all.
        if (r.firstId <= previousLast || r.lastId < r.firstId) return false;
        // Each range needs comparing only with the one before it: since the ends keep rising,
        // being above the last end means being above all the earlier ones.
        previousLast = r.lastId;
    }
    // The control ids are compared with every range, since many of them lie in gaps between tool
    // prompts: 600 to 602 fit between the ranges for 598 and 603. One that fell inside a range
    // would be taken for a table slot and its control would never receive the text.
    for (const ControlIdRow& c : kControlIds)
        for (const IdRange& r : kIdRanges)
            if (c.id >= r.firstId && c.id <= r.lastId) return false;
    return true;
}
// textSlotForId returns the first match it finds, so an overlap would not show up as an error at
// run time; a text would just land in the wrong slot. That is why a new row that collides stops
// the build instead.
static_assert(idRangesSortedAndDisjoint(), "each id addresses one target");

// The single place that chooses between the two maps, for reading and for writing. It returns the
// stored map itself and not a copy, so what setControlText inserts is seen by the next
// findControlText. Any property other than Hint is treated as a caption.
std::map<std::string, std::string, std::less<>>& mapOf(ControlProperty property) {
    return property == Hint ? controlTexts.hints : controlTexts.captions;
}

}  // namespace

// Indexed by ToolCode. One prompt can reach several controls: deriveControlTexts copies the text
// at ToolEditElem to the hint of B_editelem and to the caption of M_editelem.
TextTable<ToolCodeCount, ShortTextSlot> ToolPromptTexts;
// Holds the class words and also the words of the property checks, such as those from
// ClassWordParalelos on, in one numbering. Writing a slot does not change KindTypeNameTexts, which
// keeps copies.
TextTable<ClassNameSlots, ShortTextSlot> ClassNameTexts;
// A derived table: no language-file id leads here, and buildKindTypeNames fills it from the class
// words and the descriptions. It keeps its old words after a language change until that function
// runs again.
TextTable<ElementKindCount, ShortTextSlot> KindTypeNameTexts;
// Indexed by kind. The entry of KindRepresentacionFuncion, set by id 156, serves twice: as the
// description and, through buildKindTypeNames, as the type name.
TextTable<ElementKindCount, ShortTextSlot> KindDescriptionTexts;
// Slot 0 belongs to the first message id, so code that holds an id should read through messageText
// and not index the table with it.
TextTable<MessageSlots, LongTextSlot> MessageTexts;
TextTable<StepPromptSlots, LongTextSlot> StepPromptTexts;
// Set by id 30. The form with blanks around it is a separate copy, renewed only in
// deriveControlTexts.
TextSlot<ShortTextSlot> unitWordText;
// The end of a chain of copies: id 23 sets ClassEjes in ClassNameTexts, buildKindTypeNames copies
// it to the type name of KindEjesCoordenadas, and deriveControlTexts puts the blanks around that.
// Leaving out a step or swapping the two functions keeps the earlier word here.
TextSlot<PaddedWordSlot> axesWordPadded;
TextSlot<PaddedWordSlot> unitWordPadded;
// Captions and hints are kept in separate maps, so one control name can have both at once, or only
// one of them, without the two affecting each other.
ControlTextStore controlTexts;

// Turns a message id into a slot by taking off MessageFirstId. The id has to be one of the
// MessageSlots ids that start there, since this function makes no range check of its own; a tool
// code or a step prompt id would give a wrong index.
const std::string& messageText(std::int32_t id) { return MessageTexts[id - MessageFirstId]; }

// The counterpart of messageText for the step prompts, with the same precondition: the id must lie
// within the StepPromptSlots ids from StepPromptFirstId on.
const std::string& stepPromptText(std::int32_t id) {
    return StepPromptTexts[id - StepPromptFirstId];
}

// Copies the word of each kind into KindTypeNameTexts. Call it after the class names and kind
// descriptions of a language are in place and before deriveControlTexts, which reads the type name
// of the axes. Running it again simply overwrites the names.
void buildKindTypeNames() {
    for (const KindTypeWordRow& row : kKindTypeWords) {
        // The comparison comes first so that -1 is never used as an index into ClassNameTexts.
        // With FromDescription the kind itself is the index, into the descriptions.
        const std::string& word = row.word == FromDescription ? KindDescriptionTexts[row.kind]
                                                              : ClassNameTexts[row.word];
        KindTypeNameTexts.set(row.kind, word);
    }
}

// Inserts or replaces the text of one control property. An empty text is stored like any other, so
// from then on the control counts as having a text: findControlText returns a pointer to an empty
// string and not null, and rows that read this control are no longer skipped.
void setControlText(std::string_view control, ControlProperty property, std::string_view text) {
    auto& texts = mapOf(property);
    // The maps use std::less<>, which can compare a string_view with the stored keys directly, so
    // the search needs no temporary string.
    auto it = texts.find(control);
    // The key is copied into a string of its own because the view passed in may refer to
    // characters that do not outlive the call.
    if (it == texts.end()) texts.emplace(std::string(control), std::string(text));
    else it->second = std::string(text);
}

// Returns null when the property was never set, which is different from a text that is set but
// empty; deriveControlTexts depends on that difference. Map entries do not move when others are
// added, so the pointer stays usable, but the string behind it changes when setControlText
// replaces that text.
const std::string* findControlText(std::string_view control, ControlProperty property) {
    const auto& texts = mapOf(property);
    auto it = texts.find(control);
    return it == texts.end() ? nullptr : &it->second;
}

// Applies kDerivedTexts from top to bottom, then renews the two padded words. Call it after the
// texts of a language are loaded and after buildKindTypeNames. It can be run once per language:
// texts are replaced and not extended, and no row with a suffix reads its own result, so the "..."
// of M_iteracion does not pile up.
void deriveControlTexts() {
    // The loop must keep the table's order because results pass from row to row. The prompt at
    // ToolCompPar becomes the hint of B_comp_par, and the later B_comp_1 row reads that hint; in
    // the reverse order B_comp_1 would get the text of the previous run, or be skipped on the
    // first.
    for (const DerivedText& row : kDerivedTexts) {
        std::string text;
        switch (row.from) {
        // Prompt and Message rows are never skipped: even an empty prompt replaces the text the
        // control had.
        case From::Prompt: text = ToolPromptTexts[row.id]; break;
        case From::Message: text = messageText(row.id); break;
        case From::Hint:
        case From::Caption: {
            // The map to search follows from `from`, not from `property`. For B_undo this reads
            // the caption of M_undo although a hint is being written.
            const std::string* source =
                findControlText(row.source, row.from == From::Hint ? Hint : Caption);
            // Inside the switch, `continue` acts on the enclosing loop and so passes over the
            // suffix and the store below. A `break` here would go on with an empty text and wipe
            // the control's own.
            if (!source) continue;
            // A copy is taken because the suffix is appended next; adding it to the stored string
            // would also change the control that the text was read from.
            text = *source;
            break;
        }
        }
        text += row.suffix;
        // Stored at once and not gathered for the end, so that the rows below can already find
        // this text as their source.
        setControlText(row.control, row.property, text);
    }
    // The value texts of axes and the unit word are shown with a blank either side.
    axesWordPadded.set(" " + KindTypeNameTexts[KindEjesCoordenadas] + " ");
    // Built from unitWordText alone, so unlike the word for the axes it does not depend on
    // buildKindTypeNames. A new text for id 30 reaches this copy only when this function runs.
    unitWordPadded.set(" " + unitWordText.text() + " ");
}

// Finds where the text of a language-file id belongs, without changing anything. For 107 the range
// 106 to 107 starts at KindRectaParalela, so the slot is one further, KindRectaPerpendicular.
TextSlotRef textSlotForId(std::int32_t id) {
    // At most one range can match, as the check above guarantees, so the search may stop at the
    // first hit.
    for (const IdRange& r : kIdRanges)
        if (id >= r.firstId && id <= r.lastId) return {r.target, r.firstSlot + (id - r.firstId)};
    // The index is 0 because it has no meaning for controls: one id can stand for several of them.
    // The first matching row is enough to know the target, and controlsForId then supplies the
    // names.
    for (const ControlIdRow& c : kControlIds)
        if (c.id == id) return {Control, 0};
    // Reached by ids that neither table knows, such as 531 or 597, which lie in gaps.
    return {};
}

// Lists the control properties that an id sets, in table order, with `count` telling how many
// entries of `targets` are filled. An id that belongs to a text table, or to nothing, gives a
// count of 0.
ControlTargets controlsForId(std::int32_t id) {
    ControlTargets result;
    // Goes through the whole table and does not stop at the first match, or 602 would set the hint
    // of B_edit_forma_angulo only. The test on `count` keeps the writes within three entries; a
    // fourth row with the same id would be dropped without notice.
    for (const ControlIdRow& c : kControlIds)
        if (c.id == id && result.count < 3) result.targets[result.count++] = {c.control, c.property};
    return result;
}

// Stores one text of a language under its id and returns whether the id is known; for an unknown
// id nothing changes. Only the direct target is written. Type names, derived captions and hints,
// and the padded words keep their old contents until buildKindTypeNames and then
// deriveControlTexts are called, so a loader can set its ids in whatever order they come.
bool setTextById(std::int32_t id, std::string_view text) {
    const TextSlotRef slot = textSlotForId(id);
    switch (slot.target) {
    case None: return false;
    // The index is already a slot and needs no further offset: id 23 arrives here as ClassEjes.
    case ClassName: ClassNameTexts.set(slot.index, text); return true;
    case KindDescription: KindDescriptionTexts.set(slot.index, text); return true;
    case ToolPrompt: ToolPromptTexts.set(slot.index, text); return true;
    // This is a single slot and not a table, so the index is left unused.
    case UnitWord: unitWordText.set(text); return true;
    // The index counts from 0, not from the message id: the range 1000 to 1199 starts at slot 0,
    // so id 1102 arrives as 102. Passing it through messageText's subtraction again would be
    // wrong.
    case Message: MessageTexts.set(slot.index, text); return true;
    case StepPrompt: StepPromptTexts.set(slot.index, text); return true;
    // The slot only says that the id belongs to controls, so the names are looked up by id in a
    // second search.
    case Control: {
        const ControlTargets targets = controlsForId(id);
        // All targets get the same text, each in its own map: id 602 writes it to the hints of
        // three controls.
        for (std::int32_t i = 0; i < targets.count; ++i)
            setControlText(targets.targets[i].control, targets.targets[i].property, text);
        return true;
    }
    }
    // Every case above returns, so this is reached only if the target holds a value outside the
    // listed ones, which then counts as an unknown id.
    return false;
}
