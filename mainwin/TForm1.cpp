// TForm1: building the form, laying out its buttons and panels, painting the back buffer, and the
// View-menu switches (bars, full screen, viewer mode, hidden elements, smooth drawing).
// Panels are placed by hand rather than by Qt layouts: the positions are the program's own numbers
// and other parts compute with them (palettes open next to their buttons, the canvas origin).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>

#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "render/smooth_primitives.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/canvas_binding.h"
#include "mainwin/frame/glyphs.h"
#include "mainwin/frame/tool_buttons.h"
#include "mainwin/startup.h"
#include "platform/bitmap.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/view.h"

#include <span>

// Builds the main window in a fixed order (widgets, menus, back buffers, texts, layout) and then
// serves it: clicks choose tools, mouse and keys go to the canvas state machine, and View commands
// flip programOptions and lay the panels out again. Buttons come from tables of rows and are found
// again by object name, so those names tie the tables, the fields and the texts together.
// layoutPanels turns panel visibility into positions and publishes them in viewWindow for the
// drawing code. Until start-up has bound a canvas, choosing a tool just records it in type and
// presses its button.
TForm1* Form1 = nullptr;

namespace {

using ButtonMember = QToolButton* TForm1::*;
using Click = void (TForm1::*)();
using SenderClick = void (TForm1::*)(QObject*);

// The form's field of each button and its OnClick. Palette sub-buttons have none: their parent's
// press-and-hold chooses them.
struct ButtonBinding {
    // Object name that connectToolButtons looks up with findChild. It must equal the name of the
    // button's row in toolButtonRows(), because the lookup is by this string.
    const char* name;
    ButtonMember member;
    // At most one of click and senderClick is set in a row. With both null the button gets its
    // field assigned but no clicked connection.
    Click click;
    // For handlers that serve several buttons and need to be told which one was pressed, such as
    // BotEditClick.
    SenderClick senderClick;
};

// Fills the first two fields of a row from one word, so the string used for the lookup and the
// field that receives the button can't drift apart.
#define BUTTON(member) #member, &TForm1::member

// Read once by connectToolButtons. Two rows may share a handler: B_visor_zoom and B_zoom both run
// B_zoomClick, which names B_zoom as the tool's button whichever was clicked. A new button needs a
// row here as well as one in toolButtonRows(), or its field is not assigned from this table.
constexpr ButtonBinding ButtonBindings[] = {
    // button                       click                          sender click
    {BUTTON(Sel),                   &TForm1::SelClick,             nullptr},
    {BUTTON(B_MuePan),              &TForm1::MuePan1Click,         nullptr},
    {BUTTON(B_zoom),                &TForm1::B_zoomClick,          nullptr},
    {BUTTON(B_undo),                &TForm1::M_undoClick,          nullptr},
    {BUTTON(B_redo),                &TForm1::M_redoClick,          nullptr},
    {BUTTON(B_MacCon),              &TForm1::B_MacConClick,        nullptr},
    {BUTTON(B_iteracion),           &TForm1::B_iteracionClick,     nullptr},
    {BUTTON(B_N_calcular),          &TForm1::CalcularClick,        nullptr},
    {BUTTON(B_N_parametro),         &TForm1::B_N_parametroClick,   nullptr},
    {BUTTON(B_N_funcion),           &TForm1::B_N_funcionClick,     nullptr},
    {BUTTON(B_N_rep_fun),           &TForm1::B_N_rep_funClick,     nullptr},
    {BUTTON(B_Lugar_G),             &TForm1::B_Lugar_GClick,       nullptr},
    {BUTTON(B_hejes_1),             &TForm1::B_hejes_1Click,       nullptr},
    {BUTTON(B_N_longdist),          &TForm1::B_N_longdistClick,    nullptr},
    {BUTTON(B_N_area),              &TForm1::B_N_areaClick,        nullptr},
    {BUTTON(B_N_angulo),            &TForm1::B_N_anguloClick,      nullptr},
    {BUTTON(B_N_pend),              &TForm1::B_N_pendClick,        nullptr},
    {BUTTON(B_N_prop),              &TForm1::B_N_propClick,        nullptr},
    {BUTTON(B_punto_desp),          &TForm1::B_punto_despClick,    nullptr},
    {BUTTON(B_Punto_Sim),           &TForm1::B_Punto_SimClick,     nullptr},
    {BUTTON(B_sim_ax),              &TForm1::B_sim_axClick,        nullptr},
    {BUTTON(B_traslac),             &TForm1::B_traslacClick,       nullptr},
    {BUTTON(B_giro),                &TForm1::B_giroClick,          nullptr},
    {BUTTON(B_homotec),             &TForm1::B_homotecClick,       nullptr},
    {BUTTON(B_inversion),           &TForm1::B_inversionClick,     nullptr},
    {BUTTON(B_Punto),               &TForm1::B_PuntoClick,         nullptr},
    {BUTTON(B_Punto_Inter),         &TForm1::B_Punto_InterClick,   nullptr},
    {BUTTON(B_Segmento),            &TForm1::B_SegmentoClick,      nullptr},
    {BUTTON(B_Poligono),            &TForm1::B_PoligonoClick,      nullptr},
    {BUTTON(B_Polireg),             &TForm1::B_PoliregClick,       nullptr},
    {BUTTON(B_Recta),               &TForm1::B_RectaClick,         nullptr},
    {BUTTON(B_Rayo),                &TForm1::B_RayoClick,          nullptr},
    {BUTTON(B_Conica_5p),           &TForm1::B_Conica_5pClick,     nullptr},
    {BUTTON(B_Circunf),             &TForm1::B_CircunfClick,       nullptr},
    {BUTTON(B_Circ2pr),             &TForm1::B_Circ2prClick,       nullptr},
    {BUTTON(B_arco3p),              &TForm1::B_arco3pClick,        nullptr},
    {BUTTON(B_hvector_1),           &TForm1::B_hvector_1Click,     nullptr},
    {BUTTON(B_Recta_Para),          &TForm1::B_Recta_ParaClick,    nullptr},
    {BUTTON(B_Recta_Perp),          &TForm1::B_Recta_PerpClick,    nullptr},
    {BUTTON(B_2_Sectriz),           &TForm1::B_2_SectrizClick,     nullptr},
    {BUTTON(B_2_div_seg),           &TForm1::B_2_div_segClick,     nullptr},
    {BUTTON(B_Mediatriz),           &TForm1::B_MediatrizClick,     nullptr},
    {BUTTON(B_comp_1),              &TForm1::B_comp_1Click,        nullptr},
    {BUTTON(B_todoelem),            &TForm1::TodosElem1Click,      nullptr},
    {BUTTON(B_op_gen),              &TForm1::M_op_GenClick,        nullptr},
    {BUTTON(B_anim),                &TForm1::B_animClick,          nullptr},
    {BUTTON(B_traza),               &TForm1::B_trazaClick,         nullptr},
    {BUTTON(B_redefpun),            &TForm1::B_redefpunClick,      nullptr},
    {BUTTON(B_elimelem),            nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_vernover),            nullptr,                       &TForm1::BotEditClick},
    // The colour and shape buttons reach BotEditClick through their press-and-hold palettes; the
    // mouse goes there, a click() from the keyboard comes here.
    {BUTTON(B_color),               nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_color_relleno),       nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_edit_forma_punto),    nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_edit_forma_linea),    nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_edit_forma_angulo),   nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_font),                nullptr,                       &TForm1::BotEditClick},
    {BUTTON(B_Angulo),              &TForm1::B_AnguloClick,        nullptr},
    {BUTTON(B_inbitmap),            &TForm1::B_inbitmapClick,      nullptr},
    {BUTTON(B_Texto),               &TForm1::B_TextoClick,         nullptr},
    {BUTTON(B_N_tabla),             &TForm1::B_N_tablaClick,       nullptr},
    {BUTTON(B_vernoverbot),         &TForm1::B_vernoverbotClick,   nullptr},
    {BUTTON(B_movbot),              &TForm1::B_movbotClick,        nullptr},
    {BUTTON(B_editelem),            nullptr,                       &TForm1::BotEditClick},
    // Palette sub-buttons are pressed by their parent's press-and-hold, not clicked.
    {BUTTON(B_N_ejes),              nullptr,                       nullptr},
    {BUTTON(B_N_ecoord),            nullptr,                       nullptr},
    {BUTTON(B_puncoord),            nullptr,                       nullptr},
    {BUTTON(B_rep_pun),             nullptr,                       nullptr},
    {BUTTON(B_N_cuadricula),        nullptr,                       nullptr},
    {BUTTON(B_vector),              nullptr,                       nullptr},
    {BUTTON(B_vectorsuma),          nullptr,                       nullptr},
    {BUTTON(B_comp_par),            nullptr,                       nullptr},
    {BUTTON(B_comp_per),            nullptr,                       nullptr},
    {BUTTON(B_comp_pert),           nullptr,                       nullptr},
    {BUTTON(B_comp_3pa),            nullptr,                       nullptr},
    {BUTTON(B_comp_eq),             nullptr,                       nullptr},
    {BUTTON(B_rojo),                nullptr,                       nullptr},
    {BUTTON(B_verde),               nullptr,                       nullptr},
    {BUTTON(B_azul),                nullptr,                       nullptr},
    {BUTTON(B_violeta),             nullptr,                       nullptr},
    {BUTTON(B_naranja),             nullptr,                       nullptr},
    {BUTTON(B_amar),                nullptr,                       nullptr},
    {BUTTON(B_gris),                nullptr,                       nullptr},
    {BUTTON(B_blanco),              nullptr,                       nullptr},
    {BUTTON(B_rgb),                 nullptr,                       nullptr},
    {BUTTON(B_rojo2),               nullptr,                       nullptr},
    {BUTTON(B_verde2),              nullptr,                       nullptr},
    {BUTTON(B_azul2),               nullptr,                       nullptr},
    {BUTTON(B_azmarino),            nullptr,                       nullptr},
    {BUTTON(B_rosado),              nullptr,                       nullptr},
    {BUTTON(B_amar2),               nullptr,                       nullptr},
    {BUTTON(B_gris2),               nullptr,                       nullptr},
    {BUTTON(B_negro),               nullptr,                       nullptr},
    {BUTTON(B_colorpar),            nullptr,                       nullptr},
    {BUTTON(B_edit_pnor),           nullptr,                       nullptr},
    {BUTTON(B_edit_pcruz),          nullptr,                       nullptr},
    {BUTTON(B_edit_pgran),          nullptr,                       nullptr},
    {BUTTON(B_edit_pgran2),         nullptr,                       nullptr},
    {BUTTON(B_edit_linor),          nullptr,                       nullptr},
    {BUTTON(B_edit_lipun),          nullptr,                       nullptr},
    {BUTTON(B_edit_lipray),         nullptr,                       nullptr},
    {BUTTON(B_edit_ligran),         nullptr,                       nullptr},
    {BUTTON(B_edit_ang1),           nullptr,                       nullptr},
    {BUTTON(B_edit_ang2),           nullptr,                       nullptr},
    {BUTTON(B_edit_ang3),           nullptr,                       nullptr},
    {BUTTON(B_doc_nuevo),           &TForm1::B_NuevoClick,         nullptr},
    {BUTTON(B_doc_abrir),           &TForm1::AbrirClick,           nullptr},
    {BUTTON(B_doc_guardar),         &TForm1::GuardarClick,         nullptr},
    {BUTTON(B_doc_print),           &TForm1::Imprimir1Click,       nullptr},
    {BUTTON(B_doc_ant),             &TForm1::M_doc_antClick,       nullptr},
    {BUTTON(B_doc_sig),             &TForm1::M_doc_sigClick,       nullptr},
    {BUTTON(B_doc_cerrar),          &TForm1::M_cerrardocClick,     nullptr},
    {BUTTON(B_lista),               &TForm1::B_listaClick,         nullptr},
    {BUTTON(B_copia_port),          nullptr,                       &TForm1::M_copia_portClick},
    {BUTTON(B_pancom),              &TForm1::PantallaComClick,     nullptr},
    {BUTTON(B_visor_movsel),        &TForm1::SelClick,             nullptr},
    {BUTTON(B_visor_zoom),          &TForm1::B_zoomClick,          nullptr},
    {BUTTON(B_visor_anima),         &TForm1::B_animClick,          nullptr},
    {BUTTON(B_visor_todoelem),      &TForm1::TodosElem1Click,      nullptr},
    {BUTTON(B_visor_listac),        &TForm1::B_listaClick,         nullptr},
    {BUTTON(B_visor_muepan),        &TForm1::MuePan1Click,         nullptr},
    {BUTTON(B_visor_pasopaso),      &TForm1::M_PasoaPasoClick,     nullptr},
    {BUTTON(B_visor_salirvisor),    &TForm1::M_modovisorClick,     nullptr},
};

#undef BUTTON

// Which sub-button of a palette gives which tool.
struct PaletteChoice {
    // Held as int because the remembered choices and the data of the menu items it is compared
    // with are ints too. The choose functions cast it back to ToolCode after a match.
    int code;
    ButtonMember button;
};
// These three tables also decide which codes the choose functions accept: a code without an entry
// finds no button and the call ends with nothing changed.
constexpr PaletteChoice CheckChoices[] = {
    {ToolCompPar, &TForm1::B_comp_par}, {ToolCompPer, &TForm1::B_comp_per}, {ToolComp3pa, &TForm1::B_comp_3pa},
    {ToolCompPert, &TForm1::B_comp_pert}, {ToolCompEq, &TForm1::B_comp_eq},
};
// ToolRepPun is found here like its neighbours, but chooseAxesTool then starts it through
// B_rep_punClick instead of selectTool.
constexpr PaletteChoice AxesChoices[] = {
    {ToolEjes, &TForm1::B_N_ejes}, {ToolEcoord, &TForm1::B_N_ecoord}, {ToolPuncoord, &TForm1::B_puncoord},
    {ToolRepPun, &TForm1::B_rep_pun}, {ToolCuadricula, &TForm1::B_N_cuadricula},
};
constexpr PaletteChoice VectorChoices[] = {
    {ToolVector, &TForm1::B_vector}, {ToolVectorSuma, &TForm1::B_vectorsuma},
};

// The buttons that open a palette carry its mark on their glyph.
constexpr ButtonMember PaletteParents[] = {
    &TForm1::B_color,          &TForm1::B_color_relleno, &TForm1::B_edit_forma_punto, &TForm1::B_edit_forma_linea,
    &TForm1::B_edit_forma_angulo, &TForm1::B_comp_1,     &TForm1::B_hejes_1,          &TForm1::B_hvector_1,
};

// Dynamic property that carries a button's group number from its table row to pressSpeedButton,
// which keeps each group exclusive by hand rather than through a QButtonGroup.
const char* const GroupProperty = "groupIndex";

// Asks for the widget's own hidden flag, not isVisible(), which stays false until the whole window
// is on screen. The constructor lays out before that, and with isVisible() the side columns would
// count as absent.
bool shown(const QWidget* w) { return !w->isHidden(); }

// The view code moves the two bars through this; programmatic moves must not look like the user's.
class FormScrollBars final : public ViewScrollBars {
public:
    // Borrows the two bars; they belong to their Qt parents. The form clears the global pointer to
    // this object in its destructor before the object goes.
    FormScrollBars(QScrollBar* horizontal, QScrollBar* vertical) : horizontal_(horizontal), vertical_(vertical) {}
    int horizontalMaximum() const override { return horizontal_->maximum(); }
    int verticalMaximum() const override { return vertical_->maximum(); }
    void setScrollPositions(int horizontal, int vertical) override {
        // Both blockers are in place before either value changes and last to the end of the
        // function, so no valueChanged slot runs when just one of the two bars has moved.
        const QSignalBlocker blockH(horizontal_);
        const QSignalBlocker blockV(vertical_);
        horizontal_->setValue(horizontal);
        vertical_->setValue(vertical);
    }

private:
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
};

// The parent owns the panel. Position and size are left to the layout functions, so a new panel
// has no useful geometry until they have run.
QFrame* makePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);  // over the black client area
    return panel;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Construction

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    // Set before anything is built, so code called during construction can already reach the form
    // through the global. Members that later steps create are not there yet at that point.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZEMA"));
    // The steps below depend on each other. The scroll-bar adapter needs SB_h and SB_v from
    // buildForm, and applyTextsToControls finds menus, actions and buttons by object name, so they
    // must exist and the texts must be loaded before it runs.
    buildForm();
    initMenus();
    createRecentFileItems();
    scrollBars_ = std::make_unique<FormScrollBars>(SB_h, SB_v);
    viewScrollBars = scrollBars_.get();
    createBackBuffers();
    loadBuiltInTexts();
    // Must come before layoutToolButtons: that call ends by copying the hints of the default
    // palette choices to their parent buttons, and without the texts it would copy empty ones.
    applyTextsToControls();
    resize(programOptions.savedWidth, programOptions.savedHeight);
    // Visibility is settled here and on the next line before layoutToolButtons, because
    // layoutPanels works out the column positions and the usable height from what is hidden.
    showToolPanels();
    StatusBar1->setVisible(programOptions.statusBarVisible != 0);
    BarradeBotones1->setChecked(programOptions.buttonBarVisible != 0);
    BotEdit1->setChecked(programOptions.editBarVisible != 0);
    BarrEst->setChecked(programOptions.statusBarVisible != 0);
    layoutToolButtons();
    // Opens FormResize, which returns at once while this is false. Resizes during construction
    // would otherwise lay out a form whose sizes and options are still being applied.
    formBuilt_ = true;
}

TForm1::~TForm1() {
    // Runs first, while the widgets and both globals are still valid. Each global is then cleared
    // if it still points at this form, so a form that has taken over in the meantime keeps its
    // own.
    FormClose();
    if (viewScrollBars == scrollBars_.get()) viewScrollBars = nullptr;
    if (Form1 == this) Form1 = nullptr;
}

// Creates the widgets parent before child. Sizes, glyphs and most positions are not set here;
// layoutToolButtons and layoutPanels give them once the options are known.
void TForm1::buildForm() {
    clientArea = new ClientArea(*this, this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(clientArea);

    // Created first so that everything else lies above it.
    canvas = new CanvasArea(*this, clientArea);
    canvas->setObjectName(QStringLiteral("canvas"));

    Panel2 = makePanel(clientArea, "Panel2");
    Panel1 = makePanel(clientArea, "Panel1");

    Bevel_topmain = makePanel(clientArea, "Bevel_topmain");
    // Replaces the raised frame that makePanel gives, so the document bar looks sunken while the
    // side columns stand out.
    Bevel_topmain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CB_doc = new QComboBox(Bevel_topmain);
    CB_doc->setObjectName(QStringLiteral("CB_doc"));
    CB_doc->setMaxVisibleItems(20);
    CB_doc->setFocusPolicy(Qt::NoFocus);  // it never keeps the keyboard
    QFont comboFont(QStringLiteral("Arial"));
    comboFont.setBold(true);
    CB_doc->setFont(comboFont);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // fills the list or moves its selection does not call CB_docChange by accident.
    connect(CB_doc, &QComboBox::activated, this, &TForm1::CB_docChange);
    for (QFrame** bevel : {&Bevel2, &Bevel1}) {
        *bevel = new QFrame(Bevel_topmain);
        (*bevel)->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    }
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    // Each scroll bar sits in a small holder of its own. layoutPanels places the holders in the
    // client area and then the bars inside them, which leaves the corner between the two free.
    Panel_bv = new QWidget(clientArea);
    Panel_bv->setObjectName(QStringLiteral("Panel_bv"));
    Panel_bh = new QWidget(clientArea);
    Panel_bh->setObjectName(QStringLiteral("Panel_bh"));
    SB_v = new QScrollBar(Qt::Vertical, Panel_bv);
    SB_v->setObjectName(QStringLiteral("SB_v"));
    SB_h = new QScrollBar(Qt::Horizontal, Panel_bh);
    SB_h->setObjectName(QStringLiteral("SB_h"));
    for (QScrollBar* bar : {SB_v, SB_h}) {
        // Both bars share one fixed scale, whatever the size of the drawing: 10000 units make 1000
        // single steps or 100 page steps from end to end.
        bar->setRange(0, 10000);
        bar->setSingleStep(10);
        bar->setPageStep(100);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    connectScrollBars();

    // Placed by hand like the panels, so the client area's height includes it as the layout
    // arithmetic expects.
    StatusBar1 = new QStatusBar(clientArea);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAutoFillBackground(true);
    QFont statusFont(QStringLiteral("Arial"));
    statusFont.setPixelSize(13);
    statusFont.setBold(true);
    StatusBar1->setFont(statusFont);
    // A width of 0 marks the part that stretches. The first two stay 40 pixels wide and the third,
    // added with stretch 1, takes what is left of the bar.
    const int panelWidths[3] = {40, 40, 0};
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(StatusBar1);
        statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (panelWidths[i] > 0) {
            statusPanels[i]->setFixedWidth(panelWidths[i]);
            StatusBar1->addWidget(statusPanels[i]);
        } else {
            StatusBar1->addWidget(statusPanels[i], 1);
        }
    }

    Panel3 = makePanel(clientArea, "Panel3");
    Panel3->hide();

    // Links a palette's enum value to the field that holds its panel, so the loop below can fill
    // seven fields without a switch of its own.
    struct PalettePanelMember {
        ButtonPanel panel;
        QWidget* TForm1::*member;
    };
    const PalettePanelMember palettes[] = {
        {ButtonPanel::Panel_hejes, &TForm1::Panel_hejes},
        {ButtonPanel::Panel_hvector, &TForm1::Panel_hvector},
        {ButtonPanel::Panel_comp, &TForm1::Panel_comp},
        {ButtonPanel::Panel_color, &TForm1::Panel_color},
        {ButtonPanel::Panel_forma_punto, &TForm1::Panel_forma_punto},
        {ButtonPanel::Panel_forma_linea, &TForm1::Panel_forma_linea},
        {ButtonPanel::Panel_forma_angulo, &TForm1::Panel_forma_angulo},
    };
    // The rows supply the object name and the local table supplies the field; they are matched by
    // enum value, so the order of the two tables does not matter.
    for (const PalettePanelRow& row : palettePanelRows()) {
        for (const PalettePanelMember& p : palettes)
            if (p.panel == row.panel) this->*p.member = makePanel(clientArea, row.name);
    }
    // Goes through the fields, not the rows, and so relies on palettePanelRows() having a row for
    // each entry of the local table. A palette added here without such a row would have no panel
    // to hide.
    for (const PalettePanelMember& p : palettes) (this->*p.member)->hide();

    // The order matters: the buttons need their panels as parents, and connectToolButtons needs
    // the buttons to exist so that it can find them.
    buildToolButtons();
    connectToolButtons();
    buildMenus();
}

// Gives the current field value, so it is useful once buildForm has made the panels. There is no
// default case, which lets a compiler warn here when a new enumerator is added; a value outside
// the enum gives null.
QWidget* TForm1::panelWidget(ButtonPanel panel) const {
    switch (panel) {
    case ButtonPanel::Panel1: return Panel1;
    case ButtonPanel::Panel2: return Panel2;
    case ButtonPanel::Panel_hejes: return Panel_hejes;
    case ButtonPanel::Panel_hvector: return Panel_hvector;
    case ButtonPanel::Panel_comp: return Panel_comp;
    case ButtonPanel::Panel_color: return Panel_color;
    case ButtonPanel::Panel_forma_punto: return Panel_forma_punto;
    case ButtonPanel::Panel_forma_linea: return Panel_forma_linea;
    case ButtonPanel::Panel_forma_angulo: return Panel_forma_angulo;
    case ButtonPanel::Bevel_topmain: return Bevel_topmain;
    case ButtonPanel::Panel3: return Panel3;
    }
    return nullptr;
}

// Makes the buttons with their name, parent and group and nothing more. Geometry and glyph depend
// on the button size option and are set by layoutToolButtons, which can run again without making
// new buttons.
void TForm1::buildToolButtons() {
    for (const ToolButtonRow& row : toolButtonRows()) {
        auto* button = new QToolButton(panelWidget(row.panel));
        button->setObjectName(QString::fromLatin1(row.name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the canvas
        // A button outside GroupPlain can stay down. Qt flips a checkable button by itself on a
        // click, so the tool handlers settle the final state afterwards.
        button->setCheckable(row.group != GroupPlain);
        button->setProperty(GroupProperty, row.group);
    }
}

void TForm1::connectToolButtons() {
    for (const ButtonBinding& binding : ButtonBindings) {
        QToolButton* button = findChild<QToolButton*>(QString::fromLatin1(binding.name));
        // Assigned even when the lookup fails, so the field then holds null rather than keeping
        // whatever it had. Such a row gets no connection.
        this->*binding.member = button;
        if (!button) continue;
        if (binding.click) connect(button, &QToolButton::clicked, this, binding.click);
        if (binding.senderClick) {
            const SenderClick handler = binding.senderClick;
            // The clicked signal carries only the checked flag, so the lambda adds the button as
            // the sender. Naming the form as context ends the connection when the form is
            // destroyed.
            connect(button, &QToolButton::clicked, this, [this, handler, button] { (this->*handler)(button); });
        }
    }
    // Comes after the loop, when the button fields have been assigned and hold something to
    // install on.
    installPaletteHolds();
}

// The constructor calls this, and it can be called again when the screen size changes. The form's
// own image serves FormPaint until a redraw pipeline exists; from then on the pipeline's buffer is
// the one shown.
void TForm1::createBackBuffers() {
    const QSize screen = screenSize();
    // One pixel larger than the screen each way, so the coordinate equal to the width or height
    // still falls inside: a 1920 by 1080 screen gives 1921 by 1081.
    backBuffer = QImage(screen.width() + 1, screen.height() + 1, QImage::Format_RGB32);
    backBuffer.fill(Qt::black);
    // Once start-up has made the redraw pipeline, its back buffer and trace layer are the ones drawn
    // and shown.
    if (redrawPipeline) {
        redrawPipeline->createBuffers(screen.width(), screen.height());
        if (currentDocument) {
            clearCanvas(*redrawPipeline->backCanvas);
            clearCanvas(*redrawPipeline->traceCanvas);
        }
    }
    // Smooth drawing exists once start-up has installed its layer on the pipeline's buffers; the
    // layer draws into the buffers themselves, so new buffers keep it.
    openGlReady = redrawPipeline ? redrawPipeline->openGlReady : 0;
}

// A size given through setScreenSize wins, then the window's own screen, then the primary one.
// Without a screen the answer is 1024 by 768, so callers can count on a usable size.
QSize TForm1::screenSize() const {
    if (assumedScreenSize_.isValid()) return assumedScreenSize_;
    const QScreen* s = screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

// Stores the size and does nothing more: buffers and layout keep the old one until
// createBackBuffers and layoutToolButtons run again. An invalid QSize, such as QSize(), goes back
// to asking the real screen.
void TForm1::setScreenSize(QSize size) { assumedScreenSize_ = size; }

// Looked up anew on each call, so a change of the largeButtons option has no effect on sizes
// already applied until layoutToolButtons runs.
const LayoutSizes& TForm1::currentLayout() const {
    return programOptions.largeButtons ? LargeLayout : SmallLayout;
}

void TForm1::applyTextsToControls() {
    for (const auto& [name, text] : controlTexts.captions) {
        const QString objectName = QString::fromStdString(name);
        const QString caption = QString::fromStdString(text);
        // A menu is tried first and an action second; a name that matches neither is passed over,
        // so the text tables may hold entries for controls this window doesn't have.
        if (QMenu* menu = findChild<QMenu*>(objectName)) menu->setTitle(caption);
        else if (QAction* action = findChild<QAction*>(objectName)) action->setText(caption);
    }
    for (const auto& [name, text] : controlTexts.hints) {
        if (QToolButton* button = findChild<QToolButton*>(QString::fromStdString(name)))
            button->setToolTip(QString::fromStdString(text));
    }
}

// ------------------------------------------------------------------------------------------------
// Layout

void TForm1::layoutToolButtons() {
    // Comes before currentLayout() is asked, which reads the same option. The option itself is
    // changed, so large buttons stay off afterwards even if a taller screen is used later.
    if (screenSize().height() < LargeButtonsMinScreenHeight) programOptions.largeButtons = 0;
    const LayoutSizes& sizes = currentLayout();
    const bool large = programOptions.largeButtons != 0;

    // Width alone is set here, for layoutPanels to build on; it gives both columns their height
    // and position.
    Panel1->resize(sizes.panel1Width, Panel1->height());
    Panel2->resize(sizes.panel2Width, Panel2->height());
    paletteGlyph = QPixmap(sizes.paletteGlyph, sizes.paletteGlyph);
    paletteGlyph.fill(Qt::black);

    // Each button gets a fresh glyph from its resource in the chosen size. A repeated layout
    // therefore never draws a palette mark on top of an earlier one or scales an old picture.
    for (const ToolButtonRow& row : toolButtonRows()) {
        auto* button = findChild<QToolButton*>(QString::fromLatin1(row.name));
        const ButtonPlace place = large ? row.large : row.small;
        const ButtonSize size = buttonSizeFor(row, sizes);
        button->setGeometry(place.left, place.top, size.width, size.height);
        const QPixmap glyph = toolGlyph(glyphResourceFor(row, sizes));
        button->setIconSize(glyph.size());
        button->setIcon(glyph);
        if (row.panel == ButtonPanel::Bevel_topmain) button->show();
    }
    // Must follow the loop above, whose setIcon would wipe the marks. The pixmap taken from the
    // icon is a copy, so it has to be set again after the mark is drawn on it.
    for (ButtonMember parent : PaletteParents) {
        QToolButton* button = this->*parent;
        QPixmap glyph = button->icon().pixmap(button->iconSize());
        drawDropDownMark(glyph, palette().color(QPalette::Button));
        button->setIcon(glyph);
    }

    // Palettes get just their size here. Apart from the three shape palettes, whose left edge is
    // fixed below, their position is left as it is.
    for (const PalettePanelRow& row : palettePanelRows()) {
        QWidget* panel = panelWidget(row.panel);
        panel->resize(large ? row.largeWidth : row.smallWidth, large ? row.largeHeight : row.smallHeight);
    }
    // The shape palettes open at their parent's height without moving sideways: next to Panel2.
    for (QWidget* shapes : {Panel_forma_punto, Panel_forma_linea, Panel_forma_angulo})
        shapes->move(sizes.panel2Width, shapes->y());
    Panel3->resize(sizes.viewerPanelWidth, sizes.viewerPanelHeight);

    CB_doc->setGeometry(DocComboLeft, DocComboTop, DocComboWidth, DocComboHeight);
    Bevel2->setGeometry(Bevel2Left, 2, DocSeparatorWidth, DocBarButton);
    Bevel1->setGeometry(Bevel1Left, 2, DocSeparatorWidth, DocBarButton);
    for (QWidget* w : {static_cast<QWidget*>(CB_doc), static_cast<QWidget*>(Bevel2), static_cast<QWidget*>(Bevel1)})
        w->show();

    // The parents have just been given their own glyphs again, so the remembered choices and hints
    // return to the defaults to match. Changing the button size therefore forgets the user's last
    // palette choices.
    resetPaletteDefaults();
    // Last, because it reads the column widths set at the top of this function.
    layoutPanels();
}

// Adds up the widths of the columns that are shown, without reading their positions, so it is
// right even before layoutPanels has moved anything. With columns of 70 and 50 pixels, x is 120
// with both shown and 70 or 50 with one.
QPoint TForm1::canvasOrigin() const {
    int x = 0;
    if (shown(Panel1)) x += Panel1->width();
    if (shown(Panel2)) x += Panel2->width();
    return QPoint(x, TopBarHeight);
}

void TForm1::layoutPanels() {
    const int clientWidth = clientArea->width();
    const int clientHeight = clientArea->height();
    const bool statusShown = shown(StatusBar1);
    // Bottom edge of the working area. Columns, canvas and scroll bars end here, so hiding the
    // status bar gives its height to them.
    const int h = clientHeight - (statusShown ? StatusBarHeight : 0);

    StatusBar1->setGeometry(0, clientHeight - StatusBarHeight, clientWidth, StatusBarHeight);
    // Panel2 is the outer column, Panel1 the one next to the drawing.
    Panel2->setGeometry(0, 0, Panel2->width(), h);
    // Slides to the left edge when Panel2 is hidden. This matches canvasOrigin, which then counts
    // no width for Panel2.
    Panel1->setGeometry(shown(Panel2) ? Panel2->width() : 0, 0, Panel1->width(), h);

    const QPoint origin = canvasOrigin();
    Bevel_topmain->setGeometry(origin.x(), 0, clientWidth - origin.x(), TopBarHeight);
    // Runs on beneath both scroll-bar holders, which cover its right and bottom edges. The canvas
    // is therefore somewhat larger than the part the user sees.
    canvas->setGeometry(origin.x(), origin.y(), clientWidth - origin.x(), h - origin.y());

    Panel_bv->setGeometry(clientWidth - ScrollPanelThickness, TopBarHeight, ScrollPanelThickness, h - TopBarHeight);
    // Gives the bar its width early: the branch below for a hidden Panel2 reads SB_v->width(), and
    // on the first layout that would still be an arbitrary size. The final geometry follows
    // further down.
    SB_v->resize(ScrollPanelThickness, SB_v->height());

    int left = 0;
    int width = 0;
    if (shown(Panel2)) {
        left = Panel2->width();
        width = clientWidth - Panel_bv->width() - Panel2->width() + 1;
    } else {
        width = clientWidth - SB_v->width() + 1;
    }
    if (shown(Panel1)) {
        left += Panel1->width();
        width -= Panel1->width();
    }
    // The holder overlaps Panel_bv by one pixel. For example, with client width 1000, thickness 17
    // and columns of 50 and 70, left is 120 and width is 1000 - 17 - 50 + 1 - 70 = 864, so it ends
    // at 984 while Panel_bv starts at 983.
    Panel_bh->setGeometry(left, h - ScrollPanelThickness, width, ScrollPanelThickness);
    // One pixel narrower than its holder, which takes back that overlap: the bar itself stops
    // exactly where Panel_bv begins.
    SB_h->setGeometry(0, 0, Panel_bh->width() - 1, Panel_bh->height());
    // Shortened by the thickness plus one, so the vertical bar ends one pixel above the horizontal
    // holder and leaves the corner empty.
    SB_v->setGeometry(0, 0, Panel_bv->width(), Panel_bv->height() - Panel_bv->width() - 1);

    // Each raise() puts its widget on top of those before, so the order is the stacking order. The
    // canvas is not raised and stays below; Panel3 lies over the scroll bars.
    for (QWidget* w : {Panel_bv, Panel_bh, Panel1, Panel2, static_cast<QWidget*>(Bevel_topmain),
                       static_cast<QWidget*>(StatusBar1), Panel3})
        w->raise();
    // Raised after the rest, so an open palette is not covered by a column, the document bar or
    // the viewer panel.
    for (QWidget* w : {Panel_hejes, Panel_hvector, Panel_comp, Panel_color, Panel_forma_punto, Panel_forma_linea,
                       Panel_forma_angulo})
        w->raise();

    // Hands the new measures to the view code and the smooth projection before the repaint below,
    // so that drawing and window agree about the size and the canvas origin.
    viewWindow.clientWidth = clientWidth;
    viewWindow.clientHeight = clientHeight;
    viewWindow.canvasOriginX = origin.x();
    viewWindow.canvasOriginY = origin.y();
    setSmoothProjection(clientWidth, clientHeight);
    FormPaint();
}

void TForm1::placeViewerPanel() {
    // Tucks the panel into the bottom right corner, clear of both bars: a client of 1000 by 700
    // with a 200 by 40 panel and bars 17 thick gives (783, 643). The status bar is not counted,
    // since viewer mode hides it.
    Panel3->move(clientArea->width() - Panel3->width() - SB_v->width(),
                 clientArea->height() - Panel3->height() - SB_h->height());
}

// Applies the two bar options and nothing more. Callers must follow with a layout, because the
// canvas and its origin move when a column comes or goes.
void TForm1::showToolPanels() {
    Panel1->hide();
    Panel2->hide();
    if (programOptions.buttonBarVisible) Panel1->show();
    if (programOptions.editBarVisible) Panel2->show();
}

// ------------------------------------------------------------------------------------------------
// Paint and resize

void TForm1::FormPaint(QPainter& painter, const QRegion& region) {
    const QPoint origin = canvasOrigin();
    const int clientWidth = clientArea->width();
    const int clientHeight = clientArea->height();
    // Pairs the client rectangle shifted by the canvas origin with the same rectangle at zero,
    // which is the offset between window coordinates and buffer coordinates. It is refreshed on
    // each paint, so it follows columns that come and go.
    paintRect = {origin.x(), origin.y(), origin.x() + clientWidth, origin.y() + clientHeight,
                 0, 0, clientWidth, clientHeight};
    // The buffer is screen-sized; a client that is larger (two monitors, a resolution change not yet
    // followed by new buffers) shows the window's colour beyond it.
    const QImage& picture = redrawPipeline ? redrawPipeline->backBuffer.image() : backBuffer;
    // Picture and canvas share their top left corner, so the same rectangle serves as source and
    // target. Cutting it to the picture keeps drawImage from reading past the buffer.
    const QRect source = QRect(0, 0, clientWidth, clientHeight) & picture.rect();
    // Copies just the parts asked for. A small change, such as a moving hint, then costs a small
    // copy and not a screenful.
    for (const QRect& asked : region) {
        const QRect part = asked & source;
        if (!part.isEmpty()) painter.drawImage(part.topLeft(), picture, part);
    }
    const QRect area = canvas->rect();
    const QColor around = toQColor(static_cast<Colour>(windowColour_));
    if (area.width() > source.width())
        painter.fillRect(source.width(), 0, area.width() - source.width(), area.height(), around);
    // This strip stops at the picture's width because the one on the right has already filled the
    // corner. A 2000 by 1100 canvas over a 1921 by 1081 picture gives 79 by 1100 on the right and
    // 1921 by 19 below.
    if (area.height() > source.height())
        painter.fillRect(0, source.height(), source.width(), area.height() - source.height(), around);
}

void TForm1::setWindowColour(std::int32_t colour) {
    // An unchanged colour asks for no repaint, so this can be called freely, for instance each
    // time a document becomes current.
    if (windowColour_ == colour) return;
    windowColour_ = colour;
    if (clientArea) clientArea->update();
    if (canvas) canvas->update();
}

// Asks Qt for a repaint and draws nothing itself; the pixels are copied later by the overload with
// a painter. Without a pipeline there is no record of what changed, so the whole canvas is asked
// for.
void TForm1::FormPaint() {
    if (!canvas) return;
    if (!redrawPipeline) {
        canvas->update();
        return;
    }
    const std::vector<QRect> changed = redrawPipeline->takeChangedRects();
    const QRect whole(0, 0, redrawPipeline->backBuffer.width(), redrawPipeline->backBuffer.height());
    // A change of the whole buffer becomes a full update. A region limited to the buffer would
    // leave the window colour beyond it unpainted on a larger canvas.
    if (changed.size() == 1 && changed.front() == whole) {
        canvas->update();  // with whatever lies beyond the buffer
        return;
    }
    QRegion region;
    for (const QRect& r : changed) region += r;
    // With nothing changed no repaint is requested, so extra calls to this function cost little.
    if (!region.isEmpty()) canvas->update(region);
}

// Lays out first and places the viewer panel afterwards, at the corner of the new client area.
void TForm1::FormResize() {
    if (!formBuilt_) return;
    layoutPanels();
    if (programOptions.viewerMode) placeViewerPanel();
    // The size grip would sit on a full-screen or maximised window's edge.
    StatusBar1->setSizeGripEnabled(!programOptions.fullScreen && !isMaximized());
    if (currentDocument) {
        // World units are pixels at the normal scale; the back buffer holds the whole screen.
        const QSize screen = screenSize();
        // Left and top stay fixed and the far edges follow the screen, not the window. World y
        // grows upwards, so the height is subtracted: left -500 and top 400 on a 1920 by 1080
        // screen give right 1420 and bottom -680.
        currentDocument->viewRight = currentDocument->viewLeft + screen.width();
        currentDocument->viewBottom = currentDocument->viewTop - screen.height();
    }
    FormPaint();
}

// ------------------------------------------------------------------------------------------------
// Canvas input: the state machine takes these over.

// Once start-up has bound the canvas state machine, it takes the canvas input. A click may end its
// tool (a check, a text, a window that closed): the window's own record follows.
void TForm1::followCanvasTool() {
    // Copies one way, from the canvas to type, and leaves type alone while no canvas is bound. The
    // input handlers call it after the canvas has handled the event, since a tool that ends there
    // would leave type naming the old one.
    if (startup_ && startup_->canvas) type = static_cast<ToolCode>(startup_->canvas->currentTool());
}

// Input that arrives before the canvas is bound is dropped, here and in the handlers below;
// nothing is kept for later.
void TForm1::FormMouseDown(MouseButtonCode button, int shift, int x, int y) {
    if (startup_ && startup_->canvas) startup_->canvas->FormMouseDown(button, shift, x, y);
    followCanvasTool();
}
// Doesn't call followCanvasTool, so type is not refreshed on each pointer move but at the next
// press, release, double click or typed character.
void TForm1::FormMouseMove(int shift, int x, int y) {
    if (startup_ && startup_->canvas) startup_->canvas->FormMouseMove(shift, x, y);
}
void TForm1::FormMouseUp(MouseButtonCode button, int shift, int x, int y) {
    if (startup_ && startup_->canvas) startup_->canvas->FormMouseUp(button, shift, x, y);
    followCanvasTool();
}
void TForm1::FormDblClick() {
    if (startup_ && startup_->canvas) startup_->canvas->FormDblClick();
    followCanvasTool();
}
void TForm1::FormKeyDown(int key, int shift) {
    if (startup_ && startup_->canvas) startup_->canvas->FormKeyDown(key, shift);
}
void TForm1::FormKeyUp(int key, int shift) {
    if (startup_ && startup_->canvas) startup_->canvas->FormKeyUp(key, shift);
}
void TForm1::FormKeyPress(int key) {
    if (startup_ && startup_->canvas) startup_->canvas->FormKeyPress(key);
    followCanvasTool();
}
void TForm1::M_ElimSelClick() {
    if (startup_ && startup_->canvas) startup_->canvas->deleteSelection();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int shift = shiftStateFrom(event->modifiers(), QGuiApplication::mouseButtons());
    // One Qt event becomes two calls: the key code goes first, then the character if there is one.
    // Keys the translation doesn't know still arrive, with code 0 and their modifiers.
    FormKeyDown(virtualKeyFromQt(event->key()), shift);
    // Arrows and lone modifiers have no text and stop at FormKeyDown. Just the first UTF-16 unit
    // of the text is passed on.
    if (!event->text().isEmpty()) FormKeyPress(static_cast<int>(event->text().at(0).unicode()));
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // X11 auto-repeat sends a release before every repeated press; only the real release counts.
    if (event->isAutoRepeat()) return;
    FormKeyUp(virtualKeyFromQt(event->key()), shiftStateFrom(event->modifiers(), QGuiApplication::mouseButtons()));
}

// Joins modifiers and the left button into one bit set; Shift with the left button down gives
// ShiftBit | LeftButtonBit. The other mouse buttons leave no trace in it.
int shiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ShiftBit;
    if (modifiers & Qt::AltModifier) shift |= AltBit;
    if (modifiers & Qt::ControlModifier) shift |= CtrlBit;
    if (buttons & Qt::LeftButton) shift |= LeftButtonBit;
    return shift;
}

// Gives the Windows virtual-key numbers, so code written for them works on any platform. Qt uses
// the same values for letters and digits, so A passes through as 65. Keypad digits carry the same
// Qt codes and can't be told apart here.
int virtualKeyFromQt(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    // The function keys are consecutive in both numberings, so an offset is enough: F1 gives 112
    // and F12 gives 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 187;
    case Qt::Key_Minus: return 189;
    // Means no known key. Callers pass it on, so handlers must not give 0 a meaning of its own.
    default: return 0;
    }
}

// ------------------------------------------------------------------------------------------------
// Bars, full screen, viewer mode

void TForm1::BarradeBotones1Click() {
    // The option decides and the menu item follows: setChecked below overrides whatever the item
    // did to its own tick. Going through showToolPanels keeps the panel and the option from
    // disagreeing.
    programOptions.buttonBarVisible = programOptions.buttonBarVisible ? 0 : 1;
    showToolPanels();
    BarradeBotones1->setChecked(programOptions.buttonBarVisible != 0);
    layoutPanels();
}

void TForm1::BotEdit1Click() {
    programOptions.editBarVisible = programOptions.editBarVisible ? 0 : 1;
    showToolPanels();
    BotEdit1->setChecked(programOptions.editBarVisible != 0);
    // Panel2 is the outer column, so this moves Panel1 and the canvas sideways as well.
    layoutPanels();
}

void TForm1::BarrEst1Click() {
    programOptions.statusBarVisible = programOptions.statusBarVisible ? 0 : 1;
    StatusBar1->setVisible(programOptions.statusBarVisible != 0);
    BarrEst->setChecked(programOptions.statusBarVisible != 0);
    layoutPanels();
}

void TForm1::PantallaComClick() {
    // Goes back to the selection tool before the window changes, so no half-finished construction
    // is carried across the change of size.
    selectTool(ToolSel, Sel);
    programOptions.fullScreen = programOptions.fullScreen ? 0 : 1;
    const bool on = programOptions.fullScreen != 0;
    B_pancom->setChecked(on);
    PantallaCom->setChecked(on);
    if (on) {
        const QRect bounds = geometry();
        // Taken while the window still has its normal shape; after the state change geometry()
        // would give the full screen. The order of the values is height, width, top, left, state.
        fullScreenRestoreBounds = {bounds.height(), bounds.width(), bounds.top(), bounds.left(), windowState()};
        // The menu bar goes above the screen's edge; its commands keep their shortcuts.
        menuBar()->hide();
        // Clears minimised and maximised together with setting full screen. The saved state above
        // still remembers whether the window was maximised.
        setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowFullScreen);
    } else {
        leaveFullScreen();
    }
    // Called directly so that the size grip, the layout and the document's view are brought up to
    // date even if no resize event follows.
    FormResize();
}

void TForm1::leaveFullScreen() {
    menuBar()->show();
    const FullScreenRestoreBounds& b = fullScreenRestoreBounds;
    // Full screen is masked out of the saved state, so leaving cannot lead straight back into it.
    // A maximised window gets its size from the window manager, and the saved bounds are then left
    // unused.
    setWindowState(b.windowState & ~Qt::WindowFullScreen);
    if (b.windowState & Qt::WindowMaximized) return;
    const QSize screen = screenSize();
    // The saved corner must lie on the screen or the window could come back out of reach. An 800
    // by 600 window saved at left 1500 fails this on a 1280 by 1024 screen and is centred at (240,
    // 212).
    if (b.left >= 0 && b.left < screen.width() && b.top >= 0 && b.top < screen.height()) {
        setGeometry(b.left, b.top, b.width, b.height);
    } else {
        // The screen shrank under the saved corner.
        setGeometry((screen.width() - b.width) / 2, (screen.height() - b.height) / 2, b.width, b.height);
    }
}

void TForm1::M_modovisorClick() {
    programOptions.viewerMode = programOptions.viewerMode ? 0 : 1;
    applyViewerMode();
}

// Applies the mode that the option already holds and doesn't flip it, which M_modovisorClick does
// beforehand.
void TForm1::applyViewerMode() {
    ProgramOptions& o = programOptions;
    M_modovisor->setChecked(o.viewerMode != 0);
    if (o.viewerMode) {
        // The bar options are saved before the line below zeroes them. Calling this again while
        // viewer mode is on would save those zeros, and leaving would then bring no bar back.
        o.viewerSavedButtonBar = o.buttonBarVisible;
        o.viewerSavedEditBar = o.editBarVisible;
        o.viewerSavedStatusBar = o.statusBarVisible;
        o.buttonBarVisible = o.editBarVisible = o.statusBarVisible = 0;
        Panel1->hide();
        Panel2->hide();
        StatusBar1->hide();
        BarradeBotones1->setChecked(false);
        BotEdit1->setChecked(false);
        BarrEst->setChecked(false);
        Panel3->show();
        placeViewerPanel();
    } else {
        // The options are restored first, because showToolPanels and the ticks below read them.
        o.buttonBarVisible = o.viewerSavedButtonBar;
        o.editBarVisible = o.viewerSavedEditBar;
        o.statusBarVisible = o.viewerSavedStatusBar;
        showToolPanels();
        StatusBar1->setVisible(o.statusBarVisible != 0);
        BarradeBotones1->setChecked(o.buttonBarVisible != 0);
        BotEdit1->setChecked(o.editBarVisible != 0);
        BarrEst->setChecked(o.statusBarVisible != 0);
        Panel3->hide();
    }
    layoutPanels();
}

void TForm1::Ver1Click() {
    // The bar items disappear in viewer mode: a bar switched on there would be overwritten by the
    // saved values on leaving.
    const bool bars = programOptions.viewerMode == 0;
    for (QAction* item : {viewBarsSeparator, BarradeBotones1, BotEdit1, BarrEst}) item->setVisible(bars);
    // Smooth drawing can be chosen once openGlReady is set. The tick also needs a current
    // document, since the setting belongs to the document and not to the program.
    M_AA->setEnabled(openGlReady != 0);
    M_AA->setChecked(openGlReady && currentDocument && currentDocument->smoothDrawing);
}

void TForm1::TodosElem1Click() {
    programOptions.showHidden = programOptions.showHidden ? 0 : 1;
    const bool on = programOptions.showHidden != 0;
    // Two buttons and a menu item show the same option. Setting the three together keeps them
    // equal whichever was used, and undoes a toggle Qt made on the one clicked.
    B_todoelem->setChecked(on);
    B_visor_todoelem->setChecked(on);
    TodosElem1->setChecked(on);
    // Hidden elements appear or go at once: the picture is drawn again, the hover hint goes with it.
    hoverActiveFlag() = 0;
    recomputeAndRepaint(0);
}

void TForm1::M_AAClick() {
    if (currentDocument) {
        currentDocument->smoothDrawing = currentDocument->smoothDrawing ? 0 : 1;
        // The choice is stored with the document, so switching it counts as a change to the
        // document.
        currentDocument->modified = 1;
        // The new look shows at once: the picture is drawn again, the hover hint goes with it.
        hoverActiveFlag() = 0;
        recomputeAndRepaint(0);
    }
    // The item's own toggle is undone when nothing changed.
    M_AA->setChecked(openGlReady && currentDocument && currentDocument->smoothDrawing);
}

// Goes through Qt's close event, as the window's own close button does, so a handler that refuses
// the event keeps the window open.
void TForm1::Salir1Click() { close(); }

// ------------------------------------------------------------------------------------------------
// Tool selection

void TForm1::pressSpeedButton(QToolButton* button) {
    // Changes how buttons look and selects no tool. A null button ends the call early, so nothing
    // is released in that case either.
    if (!button) return;
    const int group = button->property(GroupProperty).toInt();
    if (group > 0) {
        // Searches the whole form and not just the button's panel, so a group may span several
        // panels. Releasing uses setChecked, which sends no clicked signal and so starts no
        // handler.
        for (QToolButton* other : findChildren<QToolButton*>())
            if (other != button && other->property(GroupProperty).toInt() == group) other->setChecked(false);
    }
    if (button->isCheckable()) button->setChecked(true);
}

// The pointer is borrowed and may be null until start-up has bound the canvas, so callers must
// test it and shouldn't keep it.
CanvasStateMachine* TForm1::canvasMachine() const {
    return startup_ && startup_->canvas ? &startup_->canvas->machine() : nullptr;
}

void TForm1::selectTool(ToolCode code, QToolButton* button) {
    // Recorded first, so the choice stands even while there is no canvas.
    type = code;
    if (startup_ && startup_->canvas) {
        // The button travels as its object name, so the canvas side needs no Qt widget. With a
        // canvas bound the press is left to that side and pressSpeedButton below is not reached; a
        // null button becomes an empty name.
        startup_->canvas->selectTool(code, button ? button->objectName().toStdString() : std::string());
        return;
    }
    pressSpeedButton(button);
}

// Serves the toolbar and the viewer panel alike and names Sel in both cases, so the state is kept
// on the main button.
void TForm1::SelClick() { selectTool(ToolSel, Sel); }
void TForm1::B_PuntoClick() { selectTool(ToolPunto, B_Punto); }
void TForm1::B_RectaClick() { selectTool(ToolRecta, B_Recta); }
void TForm1::B_RayoClick() { selectTool(ToolRayo, B_Rayo); }
void TForm1::B_Conica_5pClick() { selectTool(ToolConica5p, B_Conica_5p); }
void TForm1::B_CircunfClick() { selectTool(ToolCircunf, B_Circunf); }
void TForm1::B_Circ2prClick() { selectTool(ToolCirc2pr, B_Circ2pr); }
void TForm1::B_Recta_ParaClick() { selectTool(ToolRectaPara, B_Recta_Para); }
void TForm1::B_Recta_PerpClick() { selectTool(ToolRectaPerp, B_Recta_Perp); }
void TForm1::B_SegmentoClick() { selectTool(ToolSegmento, B_Segmento); }
void TForm1::B_PoligonoClick() { selectTool(ToolPoligono, B_Poligono); }
void TForm1::B_PoliregClick() { selectTool(ToolPolireg, B_Polireg); }
void TForm1::B_arco3pClick() { selectTool(ToolArco3p, B_arco3p); }
void TForm1::B_2_div_segClick() { selectTool(ToolPuntoMedio, B_2_div_seg); }
void TForm1::B_2_SectrizClick() { selectTool(ToolBisectriz, B_2_Sectriz); }
void TForm1::B_MediatrizClick() { selectTool(ToolMediatriz, B_Mediatriz); }
void TForm1::B_Punto_InterClick() { selectTool(ToolPuntoInter, B_Punto_Inter); }
void TForm1::B_Lugar_GClick() { selectTool(ToolLugarG, B_Lugar_G); }
void TForm1::B_Punto_SimClick() { selectTool(ToolPuntoSim, B_Punto_Sim); }
void TForm1::B_sim_axClick() { selectTool(ToolSimAx, B_sim_ax); }
void TForm1::B_traslacClick() { selectTool(ToolTraslac, B_traslac); }
void TForm1::B_giroClick() { selectTool(ToolGiro, B_giro); }
void TForm1::B_homotecClick() { selectTool(ToolHomotec, B_homotec); }
void TForm1::B_inversionClick() { selectTool(ToolInversion, B_inversion); }
void TForm1::B_punto_despClick() { selectTool(ToolPuntoDesp, B_punto_desp); }
void TForm1::B_N_longdistClick() { selectTool(ToolLongDist, B_N_longdist); }
void TForm1::B_N_anguloClick() { selectTool(ToolMideAngulo, B_N_angulo); }
void TForm1::B_N_areaClick() { selectTool(ToolArea, B_N_area); }
void TForm1::B_N_pendClick() { selectTool(ToolPendiente, B_N_pend); }
void TForm1::B_N_propClick() { selectTool(ToolProporcion, B_N_prop); }
// The three calculator tools have an entry of their own in the canvas binding and go through
// selectCalculatorTool. B_N_rep_fun, although it sits beside them, is an ordinary tool.
void TForm1::CalcularClick() { selectCalculatorTool(ToolCalcular, B_N_calcular); }
void TForm1::B_N_parametroClick() { selectCalculatorTool(ToolParametro, B_N_parametro); }
void TForm1::B_N_funcionClick() { selectCalculatorTool(ToolFuncion, B_N_funcion); }
void TForm1::B_N_rep_funClick() { selectTool(ToolRepFun, B_N_rep_fun); }
void TForm1::B_redefpunClick() {
    // Released before the new tool is chosen, so the press that comes with the choice is the last
    // one and stands.
    releaseConstructionButtons();
    selectTool(ToolRedefPun, B_redefpun);
}
void TForm1::B_trazaClick() {
    releaseConstructionButtons();
    type = ToolTraza;
    // The tracing tool starts through its own entry in the binding, so type is set by hand above
    // instead of by selectTool. Without a canvas just the button goes down.
    if (CanvasBinding* b = canvasBinding()) b->selectTraceTool("B_traza");
    else pressSpeedButton(B_traza);
}
void TForm1::B_animClick() {
    releaseConstructionButtons();
    type = ToolAnim;
    // The name passed is fixed, so the animation button of the viewer panel presses B_anim too.
    if (CanvasBinding* b = canvasBinding()) b->selectAnimationTool("B_anim");
    else pressSpeedButton(B_anim);
}
void TForm1::B_zoomClick() { selectTool(ToolZoom, B_zoom); }
void TForm1::B_N_tablaClick() {
    releaseConstructionButtons();
    selectTool(ToolTabla, B_N_tabla);
}
void TForm1::B_MacConClick() {
    CanvasBinding* b = canvasBinding();
    if (!b) {
        selectTool(ToolMacroAplicar, B_MacCon);  // no canvas yet: only the button
        return;
    }
    b->openMacroTool();
    // Read back instead of assumed: opening the macro tool may leave another tool current, and
    // type must name the one that really is.
    type = static_cast<ToolCode>(b->currentTool());
}
void TForm1::B_TextoClick() {
    releaseConstructionButtons();
    selectTool(ToolTexto, B_Texto);
}
void TForm1::B_AnguloClick() {
    releaseConstructionButtons();
    selectTool(ToolAngulo, B_Angulo);
}
void TForm1::B_vernoverbotClick() {
    releaseConstructionButtons();
    selectTool(ToolVerNoVerBot, B_vernoverbot);
}
void TForm1::B_movbotClick() {
    releaseConstructionButtons();
    selectTool(ToolMovBot, B_movbot);
}
void TForm1::B_inbitmapClick() {
    releaseConstructionButtons();
    selectTool(ToolInBitmap, B_inbitmap);
}
void TForm1::B_iteracionClick() {
    CanvasBinding* b = canvasBinding();
    if (!b) {
        selectTool(ToolIteracion, B_iteracion);  // no canvas yet: only the button
        return;
    }
    b->openIterationTool();
    // The current tool is asked for after the call for the same reason as with the macro tool.
    type = static_cast<ToolCode>(b->currentTool());
}
void TForm1::B_rep_punClick() {
    CanvasBinding* b = canvasBinding();
    if (!b) {
        selectTool(ToolRepPun, B_hejes_1);
        return;
    }
    // Names the palette's parent and not B_rep_pun, because the parent is the button that stays in
    // view when the palette is closed.
    b->selectPlotPointsTool("B_hejes_1");
    type = static_cast<ToolCode>(b->currentTool());
}

void TForm1::selectCalculatorTool(ToolCode code, QToolButton* button) {
    type = code;
    // Needs a real button, whose name is read here; the three callers pass form fields that
    // connectToolButtons has filled.
    if (CanvasBinding* b = canvasBinding()) b->selectCalculatorTool(code, button->objectName().toStdString());
    else pressSpeedButton(button);
}

// A plain click on a palette's parent repeats the last choice made in that palette, or the default
// after a layout. It takes the same path as a fresh choice, so glyph and hint are set again as
// well.
void TForm1::B_comp_1Click() { chooseCheckTool(lastCheckTool); }
void TForm1::B_hejes_1Click() { chooseAxesTool(lastAxesTool); }
void TForm1::B_hvector_1Click() { chooseVectorTool(lastVectorTool); }

// Sorts out the sender, which can be a button or its menu item, into a tool and the button to
// press. A sender it doesn't know leaves tool, buttons and canvas as they were.
void TForm1::BotEditClick(QObject* sender) {
    ToolCode tool = ToolSel;
    QToolButton* button = nullptr;
    if (sender == B_color || sender == B_color_relleno) {
        button = static_cast<QToolButton*>(sender);
        // While the palette's B_colorpar is down, both colour buttons mean the parametric tools.
        // These go through selectTool, so the direct path at the end of this function is left out.
        if (B_colorpar->isChecked()) {
            // The parametric colours are construction-like tools with steps of their own.
            selectTool(sender == B_color ? ToolColorPar : ToolColorRellenoPar, button);
            return;
        }
        tool = sender == B_color ? ToolColor : ToolColorRelleno;
    } else if (sender == B_edit_forma_punto) {
        // The three shape buttons stand for the shape last chosen in their palette, so the tool is
        // looked up at the time of the click.
        tool = static_cast<ToolCode>(lastPointShapeTool);
        button = B_edit_forma_punto;
    } else if (sender == B_edit_forma_linea) {
        tool = static_cast<ToolCode>(lastLineShapeTool);
        button = B_edit_forma_linea;
    } else if (sender == B_edit_forma_angulo) {
        tool = static_cast<ToolCode>(lastAngleShapeTool);
        button = B_edit_forma_angulo;
    } else if (sender == B_vernover || sender == M_vernover) {
        tool = ToolVerNoVer;
        button = B_vernover;
    } else if (sender == B_editelem || sender == M_editelem) {
        tool = ToolEditElem;
        button = B_editelem;
    } else if (sender == B_elimelem || sender == M_elimelem) {
        tool = ToolElimElem;
        button = B_elimelem;
    } else if (sender == B_font) {
        tool = ToolFont;
        button = B_font;
    } else {
        return;
    }
    // The attribute tools are made current here directly, not through selectTool.
    type = tool;
    pressSpeedButton(button);
    // Comes before setAttributeTool, which may act on a selection at once and would otherwise use
    // the colour chosen earlier.
    shareChosenColour();
    if (CanvasBinding* b = canvasBinding()) {
        b->setAttributeTool(tool);
        // Applied to a selection, the tool has handed over to the move tool.
        followCanvasTool();
    }
}

// ------------------------------------------------------------------------------------------------
// Palette choices

namespace {

// A plain search is enough for tables of a few entries. Null means the code belongs to another
// palette, and the choose functions take it as a sign to do nothing.
QToolButton* choiceButton(const TForm1& form, std::span<const PaletteChoice> choices, int code) {
    for (const PaletteChoice& c : choices)
        if (c.code == code) return form.*c.button;
    return nullptr;
}

}  // namespace

QToolButton* TForm1::checkButtonFor(int code) const { return choiceButton(*this, CheckChoices, code); }
QToolButton* TForm1::axesButtonFor(int code) const { return choiceButton(*this, AxesChoices, code); }
QToolButton* TForm1::vectorButtonFor(int code) const { return choiceButton(*this, VectorChoices, code); }

void TForm1::takePaletteChoice(QToolButton* parent, QToolButton* choice) {
    // Works on a copy, so the sub-button keeps its clean picture. Sub-buttons are not among
    // PaletteParents, hence the glyph has no mark yet and gets exactly one. Callers have already
    // ruled out a null choice.
    QPixmap glyph = choice->icon().pixmap(choice->iconSize());
    drawDropDownMark(glyph, palette().color(QPalette::Button));
    parent->setIcon(glyph);
    parent->setToolTip(choice->toolTip());
    // Presses the sub-button within its own group, so the open palette shows the current choice.
    // The parent is pressed separately when the tool is selected.
    pressSpeedButton(choice);
}

void TForm1::chooseCheckTool(int code) {
    QToolButton* choice = checkButtonFor(code);
    // Tested before anything is touched, so a foreign code leaves glyph, hint, remembered tool and
    // current tool together as they were.
    if (!choice) return;
    takePaletteChoice(B_comp_1, choice);
    lastCheckTool = code;
    // The parent stands for the tool, since the chosen sub-button is out of sight once the palette
    // closes.
    selectTool(static_cast<ToolCode>(code), B_comp_1);
}

void TForm1::chooseAxesTool(int code) {
    QToolButton* choice = axesButtonFor(code);
    if (!choice) return;
    takePaletteChoice(B_hejes_1, choice);
    lastAxesTool = code;
    // Plotting points has its own entry in the canvas binding, and B_rep_punClick picks it. The
    // choice is remembered above either way, so a later click on the parent comes back here.
    if (code == ToolRepPun) B_rep_punClick();
    else selectTool(static_cast<ToolCode>(code), B_hejes_1);
}

void TForm1::chooseVectorTool(int code) {
    QToolButton* choice = vectorButtonFor(code);
    if (!choice) return;
    takePaletteChoice(B_hvector_1, choice);
    lastVectorTool = code;
    selectTool(static_cast<ToolCode>(code), B_hvector_1);
}

void TForm1::M_compClick(QObject* sender) {
    // The menu item's data holds the tool code, so the menu and the palette end in the same
    // function and can't show different choices. A sender that isn't an action is ignored.
    if (auto* item = qobject_cast<QAction*>(sender)) chooseCheckTool(item->data().toInt());
}

void TForm1::M_hejesClick(QObject* sender) {
    if (auto* item = qobject_cast<QAction*>(sender)) chooseAxesTool(item->data().toInt());
}

void TForm1::M_hvectorClick(QObject* sender) {
    if (auto* item = qobject_cast<QAction*>(sender)) chooseVectorTool(item->data().toInt());
}

// Touches choices, hints and pressed sub-buttons but not the parents' glyphs, so it belongs after
// layoutToolButtons has set those. It starts no tool.
void TForm1::resetPaletteDefaults() {
    // Must agree with the colour button pressed below, B_rojo, or the palette would show one
    // colour while the tools use another.
    chosenColour = 0x0000FF;
    lastCheckTool = ToolCompPar;
    lastAxesTool = ToolEjes;
    lastVectorTool = ToolVector;
    lastPointShapeTool = ToolFormaPunto1;
    lastLineShapeTool = ToolFormaLinea1;
    lastAngleShapeTool = ToolFormaAngulo1;
    // One button per group, and pressSpeedButton releases the others, so earlier choices need no
    // clearing. The list has to match the defaults assigned above.
    for (QToolButton* b : {B_rojo, B_comp_par, B_N_ejes, B_vector, B_edit_pnor, B_edit_linor, B_edit_ang1})
        pressSpeedButton(b);
    B_comp_1->setToolTip(B_comp_par->toolTip());
    B_hejes_1->setToolTip(B_N_ejes->toolTip());
    B_hvector_1->setToolTip(B_vector->toolTip());
    // Passes on the colour set at the top, so the drawing side doesn't keep the one chosen before
    // the reset.
    shareChosenColour();
}
