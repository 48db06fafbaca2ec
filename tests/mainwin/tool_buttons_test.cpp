// Tool buttons and their menu items select their tools, radio groups release each other, palette
// menu items choose through their palette, and the menu shortcuts are those of the form.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

#include "form_fixture.h"

namespace {

// The button is given by object name, because the test looks it up with findChild at run time; the
// tool is the value f.type must hold after the click.
struct ButtonTool {
    const char* button;
    ToolCode tool;
};

// Each button's click and the tool it gives, from the tool table.
constexpr ButtonTool ButtonTools[] = {
    {"Sel", ToolSel},                 {"B_Punto", ToolPunto},             {"B_Recta", ToolRecta},
    {"B_Rayo", ToolRayo},             {"B_Conica_5p", ToolConica5p},      {"B_Circunf", ToolCircunf},
    {"B_Circ2pr", ToolCirc2pr},       {"B_Recta_Para", ToolRectaPara},    {"B_Recta_Perp", ToolRectaPerp},
    {"B_Segmento", ToolSegmento},     {"B_Poligono", ToolPoligono},       {"B_Polireg", ToolPolireg},
    {"B_arco3p", ToolArco3p},         {"B_2_div_seg", ToolPuntoMedio},    {"B_2_Sectriz", ToolBisectriz},
    {"B_Mediatriz", ToolMediatriz},   {"B_Punto_Inter", ToolPuntoInter},  {"B_Lugar_G", ToolLugarG},
    {"B_Punto_Sim", ToolPuntoSim},    {"B_sim_ax", ToolSimAx},            {"B_traslac", ToolTraslac},
    {"B_giro", ToolGiro},             {"B_homotec", ToolHomotec},         {"B_inversion", ToolInversion},
    {"B_punto_desp", ToolPuntoDesp},  {"B_N_longdist", ToolLongDist},     {"B_N_angulo", ToolMideAngulo},
    {"B_N_area", ToolArea},           {"B_N_pend", ToolPendiente},        {"B_N_prop", ToolProporcion},
    {"B_N_calcular", ToolCalcular},   {"B_N_parametro", ToolParametro},   {"B_N_funcion", ToolFuncion},
    {"B_N_rep_fun", ToolRepFun},      {"B_redefpun", ToolRedefPun},       {"B_traza", ToolTraza},
    {"B_anim", ToolAnim},             {"B_zoom", ToolZoom},               {"B_N_tabla", ToolTabla},
    {"B_MacCon", ToolMacroAplicar},   {"B_Texto", ToolTexto},             {"B_Angulo", ToolAngulo},
    {"B_vernoverbot", ToolVerNoVerBot}, {"B_movbot", ToolMovBot},         {"B_inbitmap", ToolInBitmap},
    {"B_iteracion", ToolIteracion},   {"B_comp_1", ToolCompPar},          {"B_hejes_1", ToolEjes},
    {"B_hvector_1", ToolVector},      {"B_vernover", ToolVerNoVer},       {"B_editelem", ToolEditElem},
    {"B_elimelem", ToolElimElem},     {"B_font", ToolFont},               {"B_color", ToolColor},
    {"B_color_relleno", ToolColorRelleno}, {"B_edit_forma_punto", ToolFormaPunto1},
    {"B_edit_forma_linea", ToolFormaLinea1}, {"B_edit_forma_angulo", ToolFormaAngulo1},
};

// One form serves the whole table, so the tool and the pressed buttons left by one entry are the
// starting state of the next.
TEST_F(FormTest, EachToolButtonSelectsItsToolAndStaysDown) {
    TForm1& f = makeForm();
    for (const ButtonTool& bt : ButtonTools) {
        SCOPED_TRACE(bt.button);
        auto* button = f.findChild<QToolButton*>(QString::fromLatin1(bt.button));
        // findChild returns null when no QToolButton has that name; the ASSERT ends the test there
        // instead of dereferencing it. The trace above names the failing entry.
        ASSERT_NE(button, nullptr);
        // Start from a tool other than the expected one, so that a click that does nothing fails.
        // ToolZoom is the usual start; the B_zoom entry, which expects ToolZoom itself, starts
        // from ToolPunto.
        f.type = ToolZoom == bt.tool ? ToolPunto : ToolZoom;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(f.type, bt.tool);
        EXPECT_TRUE(button->isChecked());
        // Pressing one button of a group releases every other one of it.
        const int group = button->property("groupIndex").toInt();
        // The search covers the whole form, not just the button's own panel, so a group may span
        // several parents. A button without the property reads as group 0, since an invalid
        // QVariant converts to 0.
        for (QToolButton* other : f.findChildren<QToolButton*>())
            if (other != button && other->property("groupIndex").toInt() == group) {
                EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
            }
    }
}

// The button can differ from the one that owns the tool: M_comp_eq gives ToolCompEq but is shown
// on B_comp_1, the parent of its palette.
struct ItemTool {
    const char* item;
    ToolCode tool;
    const char* button;  // shown pressed afterwards
};

constexpr ItemTool ItemTools[] = {
    {"Sel1", ToolSel, "Sel"},                       {"M_Punto", ToolPunto, "B_Punto"},
    {"M_Conica", ToolConica5p, "B_Conica_5p"},      {"M_simax", ToolSimAx, "B_sim_ax"},
    {"M_traslacion", ToolTraslac, "B_traslac"},     {"M_homotecia", ToolHomotec, "B_homotec"},
    {"M_N_calcular", ToolCalcular, "B_N_calcular"}, {"M_zoom", ToolZoom, "B_zoom"},
    {"M_macros", ToolMacroAplicar, "B_MacCon"},     {"M_iteracion", ToolIteracion, "B_iteracion"},
    {"M_vernover", ToolVerNoVer, "B_vernover"},     {"M_editelem", ToolEditElem, "B_editelem"},
    {"M_elimelem", ToolElimElem, "B_elimelem"},     {"M_comp_eq", ToolCompEq, "B_comp_1"},
    {"M_comp_3pa", ToolComp3pa, "B_comp_3pa"},      {"M_N_cuadricula", ToolCuadricula, "B_hejes_1"},
    {"M_rep_pun", ToolRepPun, "B_rep_pun"},         {"M_vectorsuma", ToolVectorSuma, "B_hvector_1"},
    {"M_Angulo", ToolAngulo, "B_Angulo"},           {"M_movbot", ToolMovBot, "B_movbot"},
    {"M_N_tabla", ToolTabla, "B_N_tabla"},
};

// Goes through QAction::trigger, so no menu has to be opened. A disabled action ignores trigger,
// and the entry would then fail because f.type keeps its starting value.
TEST_F(FormTest, MenuItemsSelectTheToolOfTheirButton) {
    TForm1& f = makeForm();
    for (const ItemTool& it : ItemTools) {
        SCOPED_TRACE(it.item);
        auto* item = f.findChild<QAction*>(QString::fromLatin1(it.item));
        ASSERT_NE(item, nullptr);
        // As with the buttons, the starting tool must differ from the expected one: ToolSel for
        // most entries, ToolPunto for Sel1.
        f.type = it.tool == ToolSel ? ToolPunto : ToolSel;
        item->trigger();
        EXPECT_EQ(f.type, it.tool);
        EXPECT_TRUE(f.findChild<QToolButton*>(QString::fromLatin1(it.button))->isChecked());
    }
}

TEST_F(FormTest, ParametricColourTurnsTheColourButtonsIntoTheParametricTools) {
    TForm1& f = makeForm();
    // Set in code rather than by a click. With it on, the two buttons give ToolColorPar and
    // ToolColorRellenoPar, where ButtonTools expects ToolColor and ToolColorRelleno of the same
    // clicks.
    f.B_colorpar->setChecked(true);
    QTest::mouseClick(f.B_color, Qt::LeftButton);
    EXPECT_EQ(f.type, ToolColorPar);
    QTest::mouseClick(f.B_color_relleno, Qt::LeftButton);
    EXPECT_EQ(f.type, ToolColorRellenoPar);
}

TEST_F(FormTest, APaletteChoiceBecomesTheParentsPlainClickUntilTheNextLayout) {
    TForm1& f = makeForm();
    // Choosing in the menu has to do three things at once: select the tool, remember it in
    // lastCheckTool, and press both the parent and the palette button while releasing B_comp_par,
    // the first choice.
    f.M_comp_eq->trigger();
    EXPECT_EQ(f.type, ToolCompEq);
    EXPECT_EQ(f.lastCheckTool, ToolCompEq);
    EXPECT_TRUE(f.B_comp_1->isChecked());
    EXPECT_TRUE(f.B_comp_eq->isChecked());
    EXPECT_FALSE(f.B_comp_par->isChecked());
    // The parent also takes over the hint of the chosen palette button, so its tooltip tells what
    // a plain click will select.
    EXPECT_EQ(f.B_comp_1->toolTip(), f.B_comp_eq->toolTip());

    // Selecting another tool first makes the next click on the parent prove that the choice was
    // remembered; otherwise f.type would still be ToolCompEq from the menu.
    QTest::mouseClick(f.Sel, Qt::LeftButton);
    QTest::mouseClick(f.B_comp_1, Qt::LeftButton);
    EXPECT_EQ(f.type, ToolCompEq);

    // A new layout (a display change) resets every palette to its first choice.
    f.layoutToolButtons();
    EXPECT_EQ(f.lastCheckTool, ToolCompPar);
    EXPECT_TRUE(f.B_comp_par->isChecked());
    // No colour is picked in this test, so these two lines check the first colour choice itself:
    // the value 0x0000FF with B_rojo pressed.
    EXPECT_EQ(f.chosenColour, 0x0000FF);
    EXPECT_TRUE(f.B_rojo->isChecked());
    // The same click that gave ToolCompEq before the layout now gives ToolCompPar, so the reset
    // reaches the parent's click and not only the palette's look.
    QTest::mouseClick(f.B_comp_1, Qt::LeftButton);
    EXPECT_EQ(f.type, ToolCompPar);
}

// Nothing is chosen beforehand, so these are the hints a fresh form shows. They are compared as
// literal Spanish texts, and a changed wording has to be changed here too.
TEST_F(FormTest, ParentsShowTheHintOfTheirFirstChoice) {
    TForm1& f = makeForm();
    EXPECT_EQ(f.B_comp_1->toolTip(), QStringLiteral("Comprobar paralelismo"));
    EXPECT_EQ(f.B_hejes_1->toolTip(), QStringLiteral("Ejes de coordenadas"));
    EXPECT_EQ(f.B_hvector_1->toolTip(), QStringLiteral("Vector"));
    EXPECT_EQ(f.B_Punto->toolTip(), QStringLiteral("Punto Libre o Punto en elemento"));
}

// QKeySequence cannot be a compile-time constant, so the table of these is a local const array and
// not constexpr like the two tables above.
struct Shortcut {
    const char* item;
    QKeySequence keys;
};

TEST_F(FormTest, ShortcutsAreTheFormsOwn) {
    TForm1& f = makeForm();
    // The entry for M_doc_ant uses Key_Backtab because Qt reports Shift+Tab as that key and not as
    // Key_Tab.
    const Shortcut shortcuts[] = {
        {"M_undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Sel1", QKeySequence(Qt::Key_Escape)},
        {"M_ElimSel", QKeySequence(Qt::Key_Delete)},
        {"M_doc_sig", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {"M_doc_ant", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
        {"M_doc_cerrar", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {"Salir1", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"MuePan1", QKeySequence(Qt::SHIFT | Qt::Key_M)},
        {"M_N_calcular", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"M_N_funcion", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {"M_N_parametro", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"M_listadoc", QKeySequence(Qt::Key_F11)},
    };
    for (const Shortcut& s : shortcuts) {
        SCOPED_TRACE(s.item);
        auto* item = f.findChild<QAction*>(QString::fromLatin1(s.item));
        ASSERT_NE(item, nullptr);
        // shortcut() gives the primary key sequence only; further alternatives on an action would
        // not be noticed here.
        EXPECT_EQ(item->shortcut(), s.keys);
        EXPECT_TRUE(f.actions().contains(item));  // alive while the menu bar is hidden
    }
}

TEST_F(FormTest, ShortcutsReachTheirCommandsFromTheKeyboard) {
    TForm1& f = makeForm();
    f.activateWindow();
    // Qt delivers window shortcuts only to the active window, so without this wait the key clicks
    // below could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.type, ToolParametro);
    // The tool is ToolParametro at this point, so Escape has to make a visible change back to
    // ToolSel.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.type, ToolSel);
}

// The codes are written as plain numbers, so renumbering the tools breaks this test even when the
// enumerators stay consistent with each other.
TEST_F(FormTest, PaletteMenuItemsCarryTheirToolCodes) {
    TForm1& f = makeForm();
    const std::pair<QAction*, int> tags[] = {
        {f.M_comp_par, 26}, {f.M_comp_per, 27}, {f.M_comp_pert, 28}, {f.M_comp_3pa, 30}, {f.M_comp_eq, 29},
        {f.M_N_ejes, 39},   {f.M_N_ecoord, 40}, {f.M_puncoord, 32},  {f.M_rep_pun, 33},  {f.M_N_cuadricula, 41},
        {f.M_vector, 12},   {f.M_vectorsuma, 13},
    };
    // An item without data would read as 0, which is none of the expected tags, so a forgotten tag
    // fails too. The item's name is added to the message because the loop has no trace.
    for (const auto& [item, tag] : tags) EXPECT_EQ(item->data().toInt(), tag) << item->objectName().toStdString();
}

TEST_F(FormTest, RecentFilesStartWithTheirDisabledHeader) {
    TForm1& f = makeForm();
    ASSERT_NE(f.M_abrir_recientes, nullptr);
    // The header must be the single entry of a fresh form. The ASSERT also keeps front() below
    // from running on an empty list.
    ASSERT_EQ(f.M_abrir_recientes->actions().size(), 1);
    EXPECT_EQ(f.M_abrir_recientes->actions().front(), f.recentFilesHeader);
    EXPECT_FALSE(f.recentFilesHeader->isEnabled());
    EXPECT_EQ(f.recentFilesHeader->text(), QStringLiteral("Archivos recientes"));
}

}  // namespace
