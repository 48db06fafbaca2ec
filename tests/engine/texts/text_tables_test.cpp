// The text tables: the built-in Spanish texts, the kind type names, the language-file id map, slot
// limits in characters, and the control texts derived from the tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"

namespace {

// Loads the built-in Spanish texts and checks the tables, the ids that address their slots and the
// control texts derived from them. A text set by id lands in a table slot or on a control;
// buildKindTypeNames and deriveControlTexts then carry it on to the texts that depend on it, so
// both have to run after a language load. The tables are global and a test may overwrite them,
// which is why this fixture reloads them before each of its tests. The tests of the id map and of
// the character helpers do without the fixture, because they read no table.
class TextTables : public ::testing::Test {
protected:
    void SetUp() override { loadBuiltInTexts(); }
};

// Takes a string and not a char because an accented letter is more than one byte in UTF-8.
std::string repeated(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// A control without a text yields a null pointer, which is not the same as an empty text. The
// marker keeps the two apart in a failed comparison and avoids reading through null.
std::string caption(const char* control) {
    const std::string* t = findControlText(control, ControlProperty::Caption);
    return t ? *t : "<unset>";
}

// The same lookup for the hint; a control can have a caption, a hint or both, each stored under
// its own property.
std::string hint(const char* control) {
    const std::string* t = findControlText(control, ControlProperty::Hint);
    return t ? *t : "<unset>";
}

template <typename Table>
int filledSlots(const Table& t) {
    // Works for any table that has a slotCount and an index operator. The tests compare the count
    // with a fixed total, which reveals a text gained or lost in a slot that their own rows leave
    // out.
    int n = 0;
    for (std::int32_t i = 0; i < Table::slotCount; ++i) n += t[i].empty() ? 0 : 1;
    return n;
}

}  // namespace

TEST_F(TextTables, BuiltInToolPrompts) {
    struct Case { std::int32_t tool; const char* text; };
    // An empty string here means that the tool has no built-in prompt. Some of these slots can
    // still be filled by a language, as ToolVectorSuma is through id 635.
    const Case cases[] = {
        {ToolSel, "Mover los elementos libres o editar"},
        {ToolConica5p, "Cónica por 5 puntos"},
        {ToolCirc2pr, "Circunferencia dados 2 puntos que definen el radio y dado el centro"},
        {ToolPoligono, "Polígono dados 3 o más puntos"},
        {ToolVectorSuma, ""},
        {ToolPuntoInter, "Punto(s) de Intersección de dos elementos"},
        {ToolEcoord, "Ecuación,coordenadas"},
        {ToolMacroAplicar, "Macros"},
        {ToolAngulo, "Angulo dados 3 puntos"},
        {ToolVerNoVerBot, "Botón Ocultar/Ver"},
        {ToolFont, "Tipo de letra"},
        {ToolColor, ""},
        {ToolColorRelleno, ""},
        {ToolColorRellenoPar, "Color de relleno paramétrico"},
        {ToolFormaPunto1, ""},
        {ToolFormaAngulo3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolPromptTexts[c.tool], c.text) << "tool " << c.tool;
    // Update this total when a built-in prompt is added or removed.
    EXPECT_EQ(filledSlots(ToolPromptTexts), 65);
}

TEST_F(TextTables, BuiltInClassWordsAndUnitWord) {
    struct Case { std::int32_t slot; const char* text; };
    const Case cases[] = {
        {ClassPunto, "punto"}, {ClassAngulo, "ángulo"}, {ClassLugarGeometrico, "lugar geométrico"},
        {ClassNumero, "número"}, {ClassVector, "vector"}, {ClassIteracion, "iteración"},
        {ClassWordLado, "lado"}, {ClassWordCoordenadaY, "coordenada y o theta"},
        {ClassWordParalelos, "paralelos"}, {ClassWordNoAlineados, "no alineados"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassNameTexts[c.slot], c.text) << "slot " << c.slot;
    EXPECT_EQ(filledSlots(ClassNameTexts), 40);
    // The unit word is stored outside the class word table, although its id, 30, lies among the
    // ids of the class words.
    EXPECT_EQ(unitWordText.text(), "unidad");
}

TEST_F(TextTables, BuiltInMessagesAndTheirGaps) {
    struct Case { std::int32_t id; const char* text; };
    // Message ids start at 1000, so id 1092 is slot 92. An unused slot inside the range and an id
    // outside it both answer with an empty text, so a caller cannot tell them apart by the result.
    const Case cases[] = {
        {1000, "varios"},
        {1008, ""},
        {1011, "¿ Guardar las opciones actuales ?"},
        {1014, "No se encuentran ficheros de lenguaje"},
        {1034, "Distancia máxima de detección (píxels)"},
        {1049, "Unidad de longitud"},
        {1050, ""},
        {1070, "Solo valen enteros entre"},
        {1073, ""},
        {1092, "no existente"},
        {1097, "¿ Mantener la construcción en este paso ?"},
        {1102, ""},
        {1105, "Borrar lista de archivos recientes"},
        {1106, ""},
        {1190, "Esta ventana todavía no está disponible en esta versión"},  // the program's own notice
        {1199, ""},
        {999, ""},   // outside the table
        {1200, ""},
        {-5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(messageText(c.id), c.text) << "message " << c.id;
    EXPECT_EQ(filledSlots(MessageTexts), 76);
}

TEST_F(TextTables, BuiltInKindDescriptions) {
    struct Case { std::int32_t kind; const char* text; };
    const Case cases[] = {
        {KindPuntoLibre, "Punto Libre"},
        {KindLadoPoligono, "Lado de un poligono"},
        {KindCircunferenciaRadioCentro, "Circunferencia dados el radio y el centro"},
        {KindAnguloValor, "ángulo(valor)"},
        {KindCoordenadaY, "coordenada y o theta de un punto"},
        {KindComprobadorAlineacion, "comprobador de alineación"},
        {KindRepresentacionFuncion, "Representación de función"},
        {KindIteracion, "Iteración"},
        {KindPuntoVectorSuma, "Punto (vector suma)"},
    };
    for (const Case& c : cases) EXPECT_EQ(KindDescriptionTexts[c.kind], c.text) << "kind " << c.kind;
    // Unlike the other tables, this one has no gaps: every element kind must have a description.
    EXPECT_EQ(filledSlots(KindDescriptionTexts), ElementKindCount);
}

TEST_F(TextTables, StepPromptsHaveNoBuiltInText) {
    // These prompts come from a language file alone. Id 2000 is the first slot and 2100 lies just
    // past the last, 2099; both must read as empty.
    EXPECT_EQ(filledSlots(StepPromptTexts), 0);
    EXPECT_EQ(stepPromptText(2000), "");
    EXPECT_EQ(stepPromptText(2100), "");
}

// kind 65 takes its description, which the built-ins fill only after the derivation: it is empty
// until the next derivation, the one that follows a language load.
TEST_F(TextTables, KindTypeNamesOfAllKinds) {
    // Many kinds share one class word, so this table is much more repetitive than the
    // descriptions. A new kind needs an entry at its own position: a missing one at the end would
    // be a null pointer.
    const char* expected[ElementKindCount] = {
        "punto", "punto", "punto", "punto", "punto",                      // 0..4
        "recta", "recta", "semirecta", "semirecta",                       // 5..8
        "recta", "recta", "recta", "recta",                               // 9..12
        "segmento", "polígono", "lado",                                   // 13..15
        "circunferencia", "circunferencia", "circunferencia",             // 16..18
        "arco", "ángulo", "lugar geométrico",                             // 19..21
        "punto", "punto", "punto", "punto", "punto", "punto",             // 22..27
        "número", "número", "número", "número", "número",                 // 28..32
        "número", "número", "número", "número", "número",                 // 33..37
        "tabla", "ejes", "eje x", "eje y", "coordenadas",                 // 38..42
        "coordenada x o r", "coordenada y o theta",                       // 43, 44
        "ecuación", "ecuación", "texto", "nombre", "punto",               // 45..49
        "propiedad", "propiedad", "propiedad", "propiedad", "propiedad",  // 50..54
        "cónica", "número", "intersección", "ecuación",                   // 55..58
        "punto", "punto", "cuadrícula", "punto", "número", "función",     // 59..64
        "Representación de función",                                      // 65
        "botón", "bitmap", "número", "vector", "botón", "iteración",      // 66..71
        "punto",                                                          // 72
    };
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        const std::string afterBuiltIns = k == KindRepresentacionFuncion ? "" : expected[k];
        EXPECT_EQ(KindTypeNameTexts[k], afterBuiltIns) << "kind " << k;
    }
    // This second derivation finds the descriptions already loaded, so the name of kind 65 is now
    // filled and the other names come out unchanged.
    buildKindTypeNames();
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        EXPECT_EQ(KindTypeNameTexts[k], expected[k]) << "kind " << k;
}

TEST_F(TextTables, ANewNumberWordRenamesEveryNumberKind) {
    // Id 22 fills class word 11, the word that the number kinds take as their name. The kind names
    // hold their own text, so they show the new word only after the rebuild in the next step.
    ASSERT_TRUE(setTextById(22, "number"));  // class word 11
    buildKindTypeNames();
    const std::set<std::int32_t> numberKinds = {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 56, 63, 68};
    // The comparison works both ways: a listed kind that kept the old word fails, and so does an
    // unlisted kind that took the new one.
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        EXPECT_EQ(KindTypeNameTexts[k] == "number", numberKinds.count(k) == 1) << "kind " << k;
}

TEST(TextIdMap, IdsAddressTheirSlots) {
    using T = TextTarget;
    struct Case { std::int32_t id; TextTarget target; std::int32_t slot; };
    // The ids do not follow the slot order, so the rows sit mostly where the numbering jumps: 9
    // leads to class word 8 but 10 to 24, and 22 leads to 11 but 23 to 13. Class words also turn
    // up among the descriptions, such as id 159 for word 30. Messages and step prompts are
    // regular, with the slot being the id less 1000 or 2000. Ids of control texts have no slot and
    // report index 0.
    const Case cases[] = {
        {1, T::ClassName, 0},           {9, T::ClassName, 8},         {10, T::ClassName, 24},
        {20, T::ClassName, 9},          {22, T::ClassName, 11},       {23, T::ClassName, 13},
        {26, T::ClassName, 16},         {27, T::ClassName, 25},       {29, T::ClassName, 27},
        {30, T::UnitWord, 0},           {31, T::ClassName, 28},       {32, T::ClassName, 29},
        {33, T::ClassName, 18},         {34, T::ClassName, 12},       {35, T::ClassName, 17},
        {36, T::ClassName, 19},         {39, T::ClassName, 22},
        {100, T::KindDescription, 0},   {103, T::KindDescription, 3}, {104, T::KindDescription, 5},
        {106, T::KindDescription, 9},   {108, T::KindDescription, 7}, {110, T::KindDescription, 13},
        {116, T::KindDescription, 19},  {117, T::KindDescription, 4}, {118, T::KindDescription, 12},
        {119, T::KindDescription, 20},  {120, T::KindDescription, 11}, {121, T::KindDescription, 21},
        {127, T::KindDescription, 49},  {128, T::KindDescription, 27}, {138, T::KindDescription, 37},
        {139, T::KindDescription, 47},  {141, T::KindDescription, 40}, {143, T::KindDescription, 39},
        {144, T::KindDescription, 38},  {145, T::KindDescription, 45}, {147, T::KindDescription, 42},
        {150, T::KindDescription, 64},  {156, T::KindDescription, 65}, {158, T::KindDescription, 50},
        {159, T::ClassName, 30},        {160, T::ClassName, 31},      {161, T::KindDescription, 51},
        {162, T::ClassName, 32},        {164, T::KindDescription, 52}, {165, T::ClassName, 34},
        {167, T::KindDescription, 54},  {168, T::ClassName, 38},      {170, T::KindDescription, 53},
        {171, T::ClassName, 36},        {172, T::ClassName, 37},      {173, T::KindDescription, 57},
        {174, T::KindDescription, 61},  {176, T::KindDescription, 66}, {180, T::KindDescription, 70},
        {181, T::KindDescription, 72},  {182, T::KindDescription, 71},
        {500, T::ToolPrompt, 0},        {504, T::ToolPrompt, 5},      {505, T::ToolPrompt, 7},
        {509, T::ToolPrompt, 55},       {510, T::ToolPrompt, 6},      {511, T::ToolPrompt, 14},
        {513, T::ToolPrompt, 17},       {514, T::ToolPrompt, 16},     {515, T::ToolPrompt, 18},
        {522, T::ToolPrompt, 25},       {523, T::ToolPrompt, 32},     {524, T::ToolPrompt, 31},
        {527, T::ToolPrompt, 36},       {528, T::ToolPrompt, 39},     {530, T::ToolPrompt, 50},
        {532, T::ToolPrompt, 42},       {533, T::ToolPrompt, 51},     {536, T::ToolPrompt, 54},
        {538, T::ToolPrompt, 62},       {580, T::ToolPrompt, 4},      {583, T::ToolPrompt, 37},
        {584, T::ToolPrompt, 26},       {588, T::ToolPrompt, 30},     {589, T::ToolPrompt, 46},
        {592, T::ToolPrompt, 43},       {596, T::ToolPrompt, 49},     {598, T::ToolPrompt, 60},
        {603, T::ToolPrompt, 56},       {605, T::ToolPrompt, 58},     {623, T::ToolPrompt, 38},
        {624, T::ToolPrompt, 12},       {625, T::ToolPrompt, 57},     {630, T::ToolPrompt, 59},
        {635, T::ToolPrompt, 13},       {636, T::ToolPrompt, 63},     {637, T::ToolPrompt, 66},
        {638, T::ToolPrompt, 67},
        {1000, T::Message, 0},          {1199, T::Message, 199},      {2000, T::StepPrompt, 0},
        {2099, T::StepPrompt, 99},
        {539, T::Control, 0},           {602, T::Control, 0},         {627, T::Control, 0},
    };
    for (const Case& c : cases) {
        const TextSlotRef r = textSlotForId(c.id);
        EXPECT_EQ(r.target, c.target) << "id " << c.id;
        EXPECT_EQ(r.index, c.slot) << "id " << c.id;
    }
}

TEST(TextIdMap, UnmappedIdsAreIgnored) {
    // The list holds gaps within the ranges as well as their edges: 999 and 1200 enclose the
    // messages, 1999 and 2100 the step prompts. The two extreme values make sure that no
    // subtraction on the id overflows or wraps into a valid slot.
    for (std::int32_t id : {0, -1, 11, 19, 40, 99, 183, 499, 531, 547, 574, 597, 629, 639, 999,
                            1200, 1999, 2100, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(textSlotForId(id).target, TextTarget::None) << "id " << id;
        // The false result tells a caller that the text was not stored, and no table is touched.
        EXPECT_FALSE(setTextById(id, "x")) << "id " << id;
    }
}

// Each translatable slot has exactly one id; class word 23 and the tool prompts without a built-in
// text (64, 65, 68..78) have none. Kind description 71 and tool prompts 63, 66 and 67 have ids of
// their own after the others.
TEST(TextIdMap, EverySlotButTheUntranslatableOnesHasOneId) {
    std::map<std::pair<TextTarget, std::int32_t>, int> hits;
    // The highest id with a slot is 2099, so a scan to 3000 covers the whole map and some room
    // above it.
    for (std::int32_t id = 0; id < 3000; ++id) {
        const TextSlotRef r = textSlotForId(id);
        // Control ids are left out because they report index 0 and not a slot of their own.
        if (r.target != TextTarget::None && r.target != TextTarget::Control) ++hits[{r.target, r.index}];
    }
    // Looking up a missing key in the map inserts a zero, so a slot that no id reached reads as 0
    // hits.
    auto idsOf = [&](TextTarget target, std::int32_t slot) { return hits[{target, slot}]; };
    // The count must be exactly 1. With two ids for one slot, the text loaded later would silently
    // replace the earlier one.
    for (std::int32_t i = 0; i < ClassNameSlots; ++i)
        EXPECT_EQ(idsOf(TextTarget::ClassName, i), i == 23 ? 0 : 1) << "class word " << i;
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        EXPECT_EQ(idsOf(TextTarget::KindDescription, k), 1) << "kind " << k;
    // The conditions are joined before the choice is made: tool 63 expects one id because it is
    // below 64, 65 expects none, and 66 and 67 expect one as exceptions.
    for (std::int32_t t = 0; t < ToolCodeCount; ++t)
        EXPECT_EQ(idsOf(TextTarget::ToolPrompt, t), t >= 64 && t != 66 && t != 67 ? 0 : 1) << "tool " << t;
    EXPECT_EQ(idsOf(TextTarget::UnitWord, 0), 1);
}

TEST_F(TextTables, SettingByIdReplacesTheSlot) {
    // One id is taken for each kind of slot. The tables are read directly afterwards, so no
    // derivation is needed to see the new texts.
    EXPECT_TRUE(setTextById(1, "point"));
    EXPECT_TRUE(setTextById(30, "unit"));
    EXPECT_TRUE(setTextById(156, "Function graph"));
    // This prompt is empty in the built-in texts, so the row shows that a language can fill a slot
    // and not only replace its text.
    EXPECT_TRUE(setTextById(635, "Sum of vectors"));
    EXPECT_TRUE(setTextById(1102, "Font"));
    EXPECT_TRUE(setTextById(2005, "second point"));
    EXPECT_EQ(ClassNameTexts[ClassPunto], "point");
    EXPECT_EQ(unitWordText.text(), "unit");
    EXPECT_EQ(KindDescriptionTexts[KindRepresentacionFuncion], "Function graph");
    EXPECT_EQ(ToolPromptTexts[ToolVectorSuma], "Sum of vectors");
    EXPECT_EQ(messageText(1102), "Font");
    EXPECT_EQ(stepPromptText(2005), "second point");
}

TEST_F(TextTables, SlotLimitsCountCharactersNotBytes) {
    struct Case { std::int32_t id; std::string text; std::size_t keptChars; };
    // Class words, the unit word and tool prompts keep 79 characters, messages and step prompts
    // 127. Rows exactly at the limit stay whole, and 128 letters lose one. An empty text is
    // accepted as well and empties the slot.
    const Case cases[] = {
        {1, std::string(79, 'a'), 79},
        {1, std::string(200, 'a'), 79},
        {1, repeated("é", 100), 79},          // 158 of its 200 bytes, never half a letter
        {30, repeated("ñ", 80), 79},
        {500, repeated("á", 79), 79},
        {1000, repeated("¿", 127), 127},
        {1000, repeated("¿", 300), 127},
        {2000, repeated("ó", 128), 127},
        {100, "", 0},
    };
    for (const Case& c : cases) {
        // The loop goes on to index a table with the slot of this id, so a refused id has to end
        // the test here.
        ASSERT_TRUE(setTextById(c.id, c.text));
        const TextSlotRef r = textSlotForId(c.id);
        // Picks the table that the id leads to. The last branch is right for kind descriptions
        // only, so a row with a control id would need a branch of its own.
        const std::string& stored = r.target == TextTarget::ClassName    ? ClassNameTexts[r.index]
                                    : r.target == TextTarget::UnitWord   ? unitWordText.text()
                                    : r.target == TextTarget::ToolPrompt ? ToolPromptTexts[r.index]
                                    : r.target == TextTarget::Message    ? MessageTexts[r.index]
                                    : r.target == TextTarget::StepPrompt ? StepPromptTexts[r.index]
                                                                         : KindDescriptionTexts[r.index];
        EXPECT_EQ(utf8Length(stored), c.keptChars) << "id " << c.id;
        // The length alone could hide damaged letters, so the stored text must also equal the
        // beginning of the given one.
        EXPECT_EQ(stored, std::string(utf8Prefix(c.text, c.keptChars))) << "id " << c.id;
    }
}

TEST(Utf8Text, LengthAndPrefix) {
    // Lengths are in characters: "añö" is five bytes but counts 3, and "¿€?" mixes letters of two,
    // three and one byte. A prefix longer than the text returns the whole text.
    EXPECT_EQ(utf8Length(""), 0u);
    EXPECT_EQ(utf8Length("añö"), 3u);
    EXPECT_EQ(utf8Length("¿€?"), 3u);
    EXPECT_EQ(utf8Prefix("añö", 2), "añ");
    EXPECT_EQ(utf8Prefix("añö", 0), "");
    EXPECT_EQ(utf8Prefix("añö", 9), "añö");
    // a stray continuation byte counts with the letter before it
    EXPECT_EQ(utf8Length("a\x80" "b"), 2u);
    // Stray bytes at the very start have no letter before them; together they count as one
    // character.
    EXPECT_EQ(utf8Length("\x80\x80"), 1u);
}

TEST_F(TextTables, LoadingBuiltInsDropsEarlierLanguageTexts) {
    // The three ids write to different places: a step prompt, a tool prompt and a control caption.
    // None of them has a built-in text, so the reload has to clear them and cannot merely
    // overwrite them.
    setTextById(2005, "second point");
    setTextById(635, "Sum of vectors");
    setTextById(608, "Close");
    loadBuiltInTexts();
    EXPECT_EQ(stepPromptText(2005), "");
    EXPECT_EQ(ToolPromptTexts[ToolVectorSuma], "");
    // A control text is removed altogether, so the lookup gives null and not an empty string as
    // the two tables do.
    EXPECT_EQ(findControlText("M_cerrardoc", ControlProperty::Caption), nullptr);
}

TEST_F(TextTables, BuiltInCaptionsAndHints) {
    // The ampersand is part of the stored caption and must come through unchanged.
    EXPECT_EQ(caption("Edicin1"), "&Edición");
    EXPECT_EQ(caption("Pagact_hlp"), "Página actual");
    EXPECT_EQ(caption("recentFilesHeader"), "Archivos recientes");
    EXPECT_EQ(hint("B_todoelem"), "Ver lo oculto");
    EXPECT_EQ(hint("B_edit_forma_punto"), "Forma");
    EXPECT_EQ(hint("B_edit_forma_angulo"), "Forma");
}

TEST_F(TextTables, DerivedControlTextsWithTheBuiltIns) {
    struct Case { const char* control; ControlProperty property; const char* text; };
    using P = ControlProperty;
    // Most of these texts are copies of a tool prompt or a message, and one source can serve
    // several controls: the prompt of ToolSel is the hint of "Sel" and the caption of "Sel1".
    // "M_listadoc" adds three dots to its message, so only the dots are left while that message is
    // empty.
    const Case cases[] = {
        {"Sel", P::Hint, "Mover los elementos libres o editar"},
        {"Sel1", P::Caption, "Mover los elementos libres o editar"},
        {"B_Conica_5p", P::Hint, "Cónica por 5 puntos"},
        {"M_Conica", P::Caption, "Cónica por 5 puntos"},
        {"MuePan1", P::Caption, "Mover la pantalla"},
        {"B_lista", P::Hint, "Lista construcción"},
        {"B_op_gen", P::Hint, "Opciones generales..."},
        {"B_undo", P::Hint, "Deshacer"},
        {"M_vernover", P::Caption, "Ocultar/Ver"},
        {"M_PasoaPaso", P::Caption, "paso a paso"},
        {"M_iteracion", P::Caption, "Iteración..."},
        {"M_inbitmap", P::Caption, "Insertar bitmap"},   // the tool prompt replaces "Bitmap"
        {"B_vectorsuma", P::Hint, ""},
        {"M_copia_port", P::Caption, "Copiar al portapapeles"},
        {"B_copia_port", P::Hint, "Copiar al portapapeles"},
        {"B_comp_1", P::Hint, "Comprobar paralelismo"},
        {"B_hejes_1", P::Hint, "Ejes de coordenadas"},
        {"B_hvector_1", P::Hint, "Vector"},
        // texts from messages without a built-in text stay empty until a language supplies them
        {"B_font", P::Hint, ""},
        {"M_pegar_port", P::Caption, ""},
        {"M_macros", P::Caption, ""},
        {"M_listadoc", P::Caption, "..."},
        {"M_print_btm", P::Caption, ""},
        {"M_AA", P::Caption, ""},
    };
    for (const Case& c : cases) {
        const std::string* t = findControlText(c.control, c.property);
        // Controls with an empty source must still have an entry. The check has to stop the test
        // on null because the pointer is read in the next step.
        ASSERT_NE(t, nullptr) << c.control;
        EXPECT_EQ(*t, c.text) << c.control;
    }
    // The padded words carry one blank on each side of the word from the table.
    EXPECT_EQ(axesWordPadded.text(), " ejes ");
    EXPECT_EQ(unitWordPadded.text(), " unidad ");
    // no text for the source control: the control keeps its own
    EXPECT_EQ(findControlText("M_doc_cerrar", ControlProperty::Caption), nullptr);
}

TEST_F(TextTables, ALanguageLoadFlowsIntoTheDerivedTexts) {
    // The seven ids cover the sources that a derivation draws on: a tool prompt (598), control
    // texts (546, 608 and 602), a class word (23), the unit word (30) and a message (1124).
    ASSERT_TRUE(setTextById(598, "Hide/Show"));
    ASSERT_TRUE(setTextById(546, "Move the screen"));
    ASSERT_TRUE(setTextById(608, "Close"));
    ASSERT_TRUE(setTextById(23, "axes"));
    ASSERT_TRUE(setTextById(30, "unit"));
    ASSERT_TRUE(setTextById(1124, "Documents"));
    ASSERT_TRUE(setTextById(602, "Shape"));
    // Both steps follow the last text set, since a text set after them would not reach the derived
    // ones.
    buildKindTypeNames();
    deriveControlTexts();
    EXPECT_EQ(hint("B_vernover"), "Hide/Show");
    EXPECT_EQ(caption("M_vernover"), "Hide/Show");  // the same load, not the one before
    // Id 546 is itself the hint of "B_MuePan"; the derivation copies it to this caption.
    EXPECT_EQ(caption("MuePan1"), "Move the screen");
    // Id 608 sets the caption of "M_cerrardoc". With the built-in texts that source is missing and
    // this control has no entry; now the derivation creates one.
    EXPECT_EQ(caption("M_doc_cerrar"), "Close");
    EXPECT_EQ(caption("M_listadoc"), "Documents...");
    EXPECT_EQ(axesWordPadded.text(), " axes ");
    EXPECT_EQ(unitWordPadded.text(), " unit ");
    // A single id, 602, supplies the hint of three buttons.
    for (const char* c : {"B_edit_forma_angulo", "B_edit_forma_linea", "B_edit_forma_punto"})
        EXPECT_EQ(hint(c), "Shape") << c;
}

TEST(TextIdMap, ControlIdsNameTheirControls) {
    struct Case { std::int32_t id; const char* control; ControlProperty property; };
    using P = ControlProperty;
    // These ids belong to one control each and say whether the text is its caption or its hint.
    // Neighbouring ids can differ in this, as 615 and 616 do.
    const Case cases[] = {
        {539, "M_ElimTodo", P::Caption}, {541, "B_color", P::Hint}, {542, "M_PasoaPaso", P::Hint},
        {546, "B_MuePan", P::Hint}, {576, "AcercadeZEMA1", P::Caption},
        {600, "B_color_relleno", P::Hint}, {607, "recentFilesHeader", P::Caption},
        {615, "M_selec_todo", P::Caption}, {616, "B_doc_nuevo", P::Hint},
        {622, "B_doc_cerrar", P::Hint}, {627, "M_redo", P::Caption},
    };
    for (const Case& c : cases) {
        const ControlTargets t = controlsForId(c.id);
        // The first target is read right after this, so a count of 0 must end the test.
        ASSERT_EQ(t.count, 1) << "id " << c.id;
        // The control names are C strings, so their characters are compared and not their
        // addresses.
        EXPECT_STREQ(t.targets[0].control, c.control);
        EXPECT_EQ(t.targets[0].property, c.property) << "id " << c.id;
    }
    EXPECT_EQ(controlsForId(602).count, 3);
    // Id 1000 is a message with a table slot, so it leads to no control directly.
    EXPECT_EQ(controlsForId(1000).count, 0);
}
