// The tool-button layout in both sizes, checked against the layout rules (start, step, size) worked
// out here independently of the form's tables, and the screen-height threshold of the large buttons.
#include <QFrame>
#include <QImage>
#include <QToolButton>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "mainwin/frame/glyphs.h"
#include "mainwin/frame/tool_buttons.h"

namespace {

// A button as the rules place it: its object name, its panel's object name and its rectangle
// inside that panel. expectedLayout() builds the list with column() and row(), and the
// ButtonLayout test then finds each button in the real form by name and compares.
struct ExpectedButton {
    std::string name;
    std::string panel;
    QRect rect;
};

// Stacks square buttons downwards at a fixed x. With top 150 and step 28 the first three sit at y
// 150, 178 and 206.
void column(std::vector<ExpectedButton>& out, const char* panel, std::vector<const char*> names, int x, int top,
            int step, int size) {
    for (const char* n : names) {
        out.push_back({n, panel, QRect(x, top, size, size)});
        top += step;
    }
}

// Places square buttons from left to right, starting 2 pixels in. With step 22 they stand at x 2,
// 24, 46, 68 and 90.
void row(std::vector<ExpectedButton>& out, const char* panel, std::vector<const char*> names, int top, int step,
         int size) {
    int x = 2;
    for (const char* n : names) {
        out.push_back({n, panel, QRect(x, top, size, size)});
        x += step;
    }
}

std::vector<ExpectedButton> expectedLayout(bool large) {
    std::vector<ExpectedButton> out;
    // Side of Panel1's square buttons and also their step, so neighbours in a column touch without
    // a gap.
    const int b1 = large ? 28 : 22;
    // The right column starts after the 2-pixel margin, one button and 2 more pixels: 2 + 28 + 2 =
    // 32, or 2 + 22 + 2 = 26.
    const int right = large ? 32 : 26;
    out.push_back({"Sel", "Panel1", large ? QRect(11, 3, 42, 28) : QRect(10, 3, 31, 22)});
    // Written out because the small tops are not evenly spaced: 30 to 58 is 28, but 58 to 88 is
    // 30. The large ones are 38 apart.
    const int pairTops[3] = {large ? 36 : 30, large ? 74 : 58, large ? 112 : 88};
    const char* pairs[3][2] = {{"B_MuePan", "B_zoom"}, {"B_undo", "B_redo"}, {"B_MacCon", "B_iteracion"}};
    for (int i = 0; i < 3; ++i) {
        out.push_back({pairs[i][0], "Panel1", QRect(2, pairTops[i], b1, b1)});
        out.push_back({pairs[i][1], "Panel1", QRect(right, pairTops[i], b1, b1)});
    }
    column(out, "Panel1",
           {"B_N_calcular", "B_N_parametro", "B_N_funcion", "B_N_rep_fun", "B_Lugar_G", "B_hejes_1", "B_N_longdist",
            "B_N_area", "B_N_angulo", "B_N_pend", "B_N_prop"},
           2, large ? 150 : 118, b1, b1);
    // The eleven buttons above end at 150 + 11 * 28 = 458, or 118 + 11 * 22 = 360, which leaves a
    // gap of 10 or 7 pixels before this group.
    column(out, "Panel1",
           {"B_punto_desp", "B_Punto_Sim", "B_sim_ax", "B_traslac", "B_giro", "B_homotec", "B_inversion"}, 2,
           large ? 468 : 367, b1, b1);
    column(out, "Panel1",
           {"B_Punto", "B_Punto_Inter", "B_Segmento", "B_Poligono", "B_Polireg", "B_Recta", "B_Rayo", "B_Conica_5p",
            "B_Circunf", "B_Circ2pr", "B_arco3p", "B_hvector_1", "B_Recta_Para", "B_Recta_Perp", "B_2_Sectriz",
            "B_2_div_seg", "B_Mediatriz"},
           right, large ? 150 : 118, b1, b1);
    // Level with B_inversion, the last of the left column: 468 + 6 * 28 = 636, or 367 + 6 * 22 =
    // 499.
    out.push_back({"B_comp_1", "Panel1", QRect(right, large ? 636 : 499, b1, b1)});

    struct Panel2Row {
        const char* name;
        int largeTop, smallTop;
    };
    // The tops are listed because no single step yields both sizes. Large buttons are 28 apart
    // within a group and mostly 38 between groups, but B_inbitmap to B_Texto is 39, where the
    // small layout has a plain step of 23 and no gap.
    const Panel2Row panel2[] = {
        {"B_todoelem", 3, 3},           {"B_op_gen", 41, 33},          {"B_anim", 79, 63},
        {"B_traza", 107, 86},           {"B_redefpun", 135, 109},      {"B_elimelem", 173, 139},
        {"B_vernover", 201, 162},       {"B_color", 239, 193},         {"B_color_relleno", 267, 216},
        {"B_edit_forma_punto", 305, 239}, {"B_edit_forma_linea", 333, 262}, {"B_edit_forma_angulo", 361, 285},
        {"B_font", 399, 315},           {"B_Angulo", 437, 345},        {"B_inbitmap", 465, 368},
        {"B_Texto", 504, 391},          {"B_N_tabla", 542, 422},       {"B_vernoverbot", 570, 445},
        {"B_movbot", 598, 468},         {"B_editelem", 636, 498},
    };
    for (const Panel2Row& r : panel2) {
        // Small buttons are 23 wide here, one pixel more than on Panel1.
        const int b2 = large ? 28 : 23;
        out.push_back({r.name, "Panel2", QRect(large ? 3 : 2, large ? r.largeTop : r.smallTop, b2, b2)});
    }

    // Palettes opened from Panel1 use its button size and those opened from Panel2 use the other;
    // the two differ only in the small layout.
    const int narrow = large ? 28 : 22;
    const int wide = large ? 28 : 23;
    row(out, "Panel_hejes", {"B_N_ejes", "B_N_ecoord", "B_puncoord", "B_rep_pun", "B_N_cuadricula"}, 2, narrow, narrow);
    row(out, "Panel_hvector", {"B_vector", "B_vectorsuma"}, 2, narrow, narrow);
    row(out, "Panel_comp", {"B_comp_par", "B_comp_per", "B_comp_pert", "B_comp_3pa", "B_comp_eq"}, 2, narrow, narrow);
    row(out, "Panel_color",
        {"B_rojo", "B_verde", "B_azul", "B_violeta", "B_naranja", "B_amar", "B_gris", "B_blanco", "B_rgb"}, 2, wide,
        wide);
    // The second row of colours starts right under the first: 2 + 28 = 30, or 2 + 23 = 25.
    row(out, "Panel_color",
        {"B_rojo2", "B_verde2", "B_azul2", "B_azmarino", "B_rosado", "B_amar2", "B_gris2", "B_negro", "B_colorpar"},
        large ? 30 : 25, wide, wide);
    row(out, "Panel_forma_punto", {"B_edit_pnor", "B_edit_pcruz", "B_edit_pgran", "B_edit_pgran2"}, 2, wide, wide);
    row(out, "Panel_forma_linea", {"B_edit_linor", "B_edit_lipun", "B_edit_lipray", "B_edit_ligran"}, 2, wide, wide);
    row(out, "Panel_forma_angulo", {"B_edit_ang1", "B_edit_ang2", "B_edit_ang3"}, 2, wide, wide);
    return out;
}

struct PanelSize {
    const char* name;
    QSize large;
    QSize small;
};
// A palette measures its buttons plus 4 pixels each way, as in 5 * 28 + 4 = 144 and 28 + 4 = 32.
// The exception is the large width of Panel_color, 9 * 28 + 5 = 257.
const PanelSize PanelSizes[] = {
    {"Panel_hejes", {144, 32}, {114, 26}},       {"Panel_hvector", {60, 32}, {48, 26}},
    {"Panel_comp", {144, 32}, {114, 26}},        {"Panel_color", {257, 60}, {211, 50}},
    {"Panel_forma_punto", {116, 32}, {96, 27}},  {"Panel_forma_linea", {116, 32}, {96, 27}},
    {"Panel_forma_angulo", {88, 32}, {73, 27}},
};

// largeOption is what the user asked for; expectLarge is what must result once the screen height
// has had its say.
struct LayoutCase {
    int screenHeight;
    int largeOption;
    bool expectLarge;
};

class ButtonLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ButtonLayout, EveryButtonSitsWhereTheLayoutRulesPutIt) {
    const LayoutCase c = GetParam();
    // Has to come before makeForm(), which lays out the buttons; SetUp has just reset the options.
    programOptions.largeButtons = c.largeOption;
    TForm1& f = makeForm(QSize(1280, c.screenHeight));
    // The outcome is written back to the option: on a screen 700 high the 1 set above must have
    // become 0.
    EXPECT_EQ(programOptions.largeButtons != 0, c.expectLarge);

    EXPECT_EQ(f.Panel1->width(), c.expectLarge ? 62 : 50);
    EXPECT_EQ(f.Panel2->width(), c.expectLarge ? 33 : 27);
    EXPECT_EQ(f.paletteGlyph.size(), c.expectLarge ? QSize(23, 23) : QSize(18, 18));
    const std::vector<ExpectedButton> expected = expectedLayout(c.expectLarge);
    // Guards the expected list itself: a name dropped from it would otherwise just go unchecked.
    EXPECT_EQ(expected.size(), 43u + 20u + 41u);  // Panel1, Panel2, palettes
    for (const ExpectedButton& e : expected) {
        SCOPED_TRACE(e.name);
        // The search covers the whole window, so the parent is compared separately; the geometry
        // is relative to that parent.
        auto* button = f.findChild<QToolButton*>(QString::fromStdString(e.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget()->objectName().toStdString(), e.panel);
        EXPECT_EQ(button->geometry(), e.rect);
        EXPECT_EQ(button->iconSize(), c.expectLarge ? QSize(23, 23) : QSize(18, 18));
    }
    for (const PanelSize& p : PanelSizes) {
        SCOPED_TRACE(p.name);
        auto* panel = f.findChild<QFrame*>(QString::fromLatin1(p.name));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->size(), c.expectLarge ? p.large : p.small);
        // isHidden() asks about the panel's own state, so the answer does not depend on whether
        // its parents are visible.
        EXPECT_TRUE(panel->isHidden());
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, ButtonLayout,
                         ::testing::Values(LayoutCase{700, 1, false},   // small forced below 701
                                           LayoutCase{701, 1, true},    // from 701 the option decides
                                           LayoutCase{701, 0, false},
                                           LayoutCase{1024, 1, true}));

TEST_F(FormTest, EveryTableButtonIsTheFormsFieldOfThatName) {
    TForm1& f = makeForm();
    // A few fields other parts of the window reach by name.
    const std::pair<QToolButton*, const char*> fields[] = {
        {f.Sel, "Sel"}, {f.B_vernover, "B_vernover"}, {f.B_colorpar, "B_colorpar"}, {f.B_pancom, "B_pancom"},
        {f.B_visor_salirvisor, "B_visor_salirvisor"}, {f.B_edit_ang3, "B_edit_ang3"}, {f.B_comp_1, "B_comp_1"},
    };
    for (const auto& [field, name] : fields) {
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->objectName(), QString::fromLatin1(name));
    }
    // Exactly one match catches a missing button as well as a duplicated name, which would make a
    // lookup by name ambiguous.
    for (const ToolButtonRow& row : toolButtonRows())
        EXPECT_EQ(f.findChildren<QToolButton*>(QString::fromLatin1(row.name)).size(), 1) << row.name;
}

// A glyph name that the painter does not know would leave a blank button.
TEST(Glyphs, EveryButtonHasAPaintedGlyphInBothSizes) {
    for (const ToolButtonRow& row : toolButtonRows()) {
        for (const LayoutSizes* sizes : {&LargeLayout, &SmallLayout}) {
            const std::string resource = glyphResourceFor(row, *sizes);
            SCOPED_TRACE(resource);
            ASSERT_TRUE(hasToolGlyph(resource));
            const QImage image = toolGlyph(resource).toImage();
            // Buttons of Bevel_topmain keep an 18-pixel glyph in both layouts; the others follow
            // the layout's glyph size.
            const int side = row.panel == ButtonPanel::Bevel_topmain ? 18 : sizes->glyphSize;
            EXPECT_EQ(image.size(), QSize(side, side));
            // Counts the pixels that are not fully transparent, since an image of the right size
            // could still be empty. At least five are required.
            int painted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(painted, 4);
        }
    }
}

TEST_F(FormTest, PaletteParentsCarryTheNavyMark) {
    TForm1& f = makeForm();
    for (QToolButton* parent : {f.B_color, f.B_color_relleno, f.B_edit_forma_punto, f.B_edit_forma_linea,
                                f.B_edit_forma_angulo, f.B_comp_1, f.B_hejes_1, f.B_hvector_1}) {
        SCOPED_TRACE(parent->objectName().toStdString());
        const QImage glyph = parent->icon().pixmap(parent->iconSize()).toImage();
        const QSize s = glyph.size();
        // Samples a point just inside the bottom right corner, (16, 16) in an 18-pixel glyph and
        // (21, 21) in a 23-pixel one, so the check holds in either layout.
        EXPECT_EQ(QColor(glyph.pixel(s.width() - 2, s.height() - 2)), QColor(0, 0, 0x80));
    }
    // The counterpart: a button without a palette must not have navy there, or a mark painted on
    // every glyph would pass.
    const QImage plain = f.B_Punto->icon().pixmap(f.B_Punto->iconSize()).toImage();
    EXPECT_NE(QColor(plain.pixel(plain.width() - 2, plain.height() - 2)), QColor(0, 0, 0x80));
}

}  // namespace
