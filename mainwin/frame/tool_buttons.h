// Where every speed button of the main window sits, in the large and the small layout, with its glyph
// and radio group: plain tables, one row per button, compared line by line with the layout rules.
// No Qt here; TForm1 creates the widgets from these rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The panel a button lives on. Panel1 and Panel2 are the tool columns at the left, the Panel_* ones
// the pop-out palettes, Bevel_topmain the document bar at the top, Panel3 the viewer bar.
enum class ButtonPanel : std::int32_t {
    Panel1 = 0,
    Panel2 = 1,
    Panel_hejes = 2,
    Panel_hvector = 3,
    Panel_comp = 4,
    Panel_color = 5,
    Panel_forma_punto = 6,
    Panel_forma_linea = 7,
    Panel_forma_angulo = 8,
    Bevel_topmain = 9,
    Panel3 = 10,
};
constexpr std::int32_t ButtonPanelCount = 11;
static_assert(static_cast<std::int32_t>(ButtonPanel::Panel3) + 1 == ButtonPanelCount);

// Radio groups of the speed buttons. Pressing a button of a group releases the others; every group
// may be all up. Plain buttons never stay down; toggles go up and down on their own.
enum ButtonGroup : std::int32_t {
    GroupPlain = 0,
    GroupToggle = -1,
    GroupConstruction = 11,   // `Sel` and the construction tools
    GroupEdit = 22,           // `B_vernover` and the edit and special tools
    GroupChecks = 41,         // one group per palette: its pressed button is the palette's choice
    GroupAxes = 42,
    GroupVectors = 43,
    GroupColours = 44,
    GroupPointShapes = 45,
    GroupLineShapes = 46,
    GroupAngleShapes = 47,
    GroupViewer = 51,         // `B_visor_movsel`, `B_visor_zoom`, `B_visor_anima`
};

struct ButtonPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
};

struct ToolButtonRow {
    const char* name;
    ButtonPanel panel;
    const char* glyph;        // glyph resource; the large layout appends "_23" on the tool panels
    std::int32_t group;
    ButtonPlace large;
    ButtonPlace small;
};

// Sizes that depend on the layout. Buttons are square except `Sel`.
struct LayoutSizes {
    std::int32_t panel1Width;
    std::int32_t panel2Width;
    std::int32_t paletteGlyph;       // side of `paletteGlyph`
    std::int32_t selWidth;
    std::int32_t selHeight;
    std::int32_t panel1Button;
    std::int32_t panel2Button;
    std::int32_t narrowPaletteButton;  // axes, vectors, checks
    std::int32_t widePaletteButton;    // colours, point, line and angle shapes
    std::int32_t viewerButton;
    std::int32_t viewerPanelWidth;
    std::int32_t viewerPanelHeight;
    std::int32_t glyphSize;          // 23 for the "_23" glyphs, 18 for the plain ones
    const char* glyphSuffix;
};
inline constexpr LayoutSizes LargeLayout{62, 33, 23, 42, 28, 28, 28, 28, 28, 28, 228, 32, 23, "_23"};
inline constexpr LayoutSizes SmallLayout{50, 27, 18, 31, 22, 22, 23, 22, 23, 22, 180, 26, 18, ""};

// Below this screen height the small layout is used whatever the option says.
constexpr std::int32_t LargeButtonsMinScreenHeight = 701;

// The document bar: fixed in both layouts.
constexpr std::int32_t TopBarHeight = 28;        // height of `Bevel_topmain`: the canvas starts below it
constexpr std::int32_t DocBarButton = 24;
constexpr std::int32_t DocComboLeft = 4;
constexpr std::int32_t DocComboTop = 3;
constexpr std::int32_t DocComboWidth = 150;
constexpr std::int32_t DocComboHeight = 22;
constexpr std::int32_t Bevel2Left = 158;
constexpr std::int32_t Bevel1Left = 342;
constexpr std::int32_t DocSeparatorWidth = 2;

// Thickness of the scroll-bar panels `Panel_bv` (width) and `Panel_bh` (height) and of their bars.
constexpr std::int32_t ScrollPanelThickness = 17;
constexpr std::int32_t StatusBarHeight = 18;

struct PalettePanelRow {
    const char* name;
    ButtonPanel panel;
    std::int32_t largeHeight, largeWidth;
    std::int32_t smallHeight, smallWidth;
};

// Width and height of a button of `row` in `sizes`.
struct ButtonSize {
    std::int32_t width;
    std::int32_t height;
};
ButtonSize buttonSizeFor(const ToolButtonRow& row, const LayoutSizes& sizes);

// The glyph resource of `row` in `sizes`: "BP58" or "BP58_23". The document bar keeps its small
// glyphs in both layouts, its buttons being the same size in both.
std::string glyphResourceFor(const ToolButtonRow& row, const LayoutSizes& sizes);

// Every speed button, and every palette panel, in creation order.
std::span<const ToolButtonRow> toolButtonRows();
std::span<const PalettePanelRow> palettePanelRows();

// The row of the button named `name`, or null.
const ToolButtonRow* findToolButtonRow(std::string_view name);
