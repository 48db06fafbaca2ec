// The main window around its options: the default options (first start, "Cargar opciones
// originales"), the view settings that make bars, ticks, window state and viewer mode agree with
// the option fields, and the menu set-up with the palette tags and the keyboard shortcuts.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

#include "document/file_format.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas_binding.h"
#include "mainwin/commands/document_steps.h"
#include "mainwin/frame/tool_buttons.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// The keyboard shortcuts the window gives its commands.
struct ShortcutRow {
    QAction* TForm1::*item;
    QKeyCombination keys;
};
constexpr ShortcutRow ShortcutTable[] = {
    // item                  keys
    {&TForm1::M_undo,        Qt::CTRL | Qt::Key_Z},
    {&TForm1::Sel1,          QKeyCombination(Qt::Key_Escape)},
    {&TForm1::M_ElimSel,     QKeyCombination(Qt::Key_Delete)},
    {&TForm1::M_doc_sig,     Qt::CTRL | Qt::Key_Tab},
    {&TForm1::M_doc_ant,     Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},  // Qt reports Shift+Tab as Backtab
    {&TForm1::M_doc_cerrar,  Qt::CTRL | Qt::Key_F4},
    {&TForm1::Salir1,        Qt::ALT | Qt::Key_F4},
    {&TForm1::MuePan1,       Qt::SHIFT | Qt::Key_M},
    {&TForm1::M_N_calcular,  Qt::CTRL | Qt::SHIFT | Qt::Key_C},
    {&TForm1::M_N_funcion,   Qt::CTRL | Qt::SHIFT | Qt::Key_F},
    {&TForm1::M_N_parametro, Qt::CTRL | Qt::SHIFT | Qt::Key_P},
};

// The palette items of the menus carry the tool they choose.
struct PaletteTagRow {
    QAction* TForm1::*item;
    ToolCode code;
};
constexpr PaletteTagRow PaletteTagTable[] = {
    // item                   tool
    {&TForm1::M_comp_par,     ToolCompPar},
    {&TForm1::M_comp_per,     ToolCompPer},
    {&TForm1::M_comp_pert,    ToolCompPert},
    {&TForm1::M_comp_3pa,     ToolComp3pa},
    {&TForm1::M_comp_eq,      ToolCompEq},
    {&TForm1::M_N_ejes,       ToolEjes},
    {&TForm1::M_N_ecoord,     ToolEcoord},
    {&TForm1::M_puncoord,     ToolPuncoord},
    {&TForm1::M_rep_pun,      ToolRepPun},
    {&TForm1::M_N_cuadricula, ToolCuadricula},
    {&TForm1::M_vector,       ToolVector},
    {&TForm1::M_vectorsuma,   ToolVectorSuma},
};

// A viewer document's stored size is kept within the screen and above a usable minimum.
constexpr int MinimumViewerWidth = 200;
constexpr int MinimumViewerHeight = 150;
// Leaving a full screen that the options started in gives this window at the top left corner.
constexpr FullScreenRestoreBounds StartedFullScreenRestore{400, 600, 0, 0, Qt::WindowNoState};

Qt::WindowStates windowStateOf(std::int32_t saved) {
    switch (saved) {
    case 1: return Qt::WindowMinimized;
    case 2: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

// CB_doc never keeps the keyboard: a click that opens it and a key that reaches it go to the
// handlers that hand them back to the main window.
class DocumentComboFilter final : public QObject {
public:
    DocumentComboFilter(TForm1& form, QObject* parent) : QObject(parent), form_(form) {
        setObjectName(QStringLiteral("documentComboFilter"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            form_.CB_docDropDown();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!key->text().isEmpty()) {
                form_.CB_docKeyPress(static_cast<int>(key->text().at(0).unicode()));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1& form_;
};

}  // namespace

void TForm1::loadOriginalOptions(int forWindow) {
    if (forWindow) {
        setNewDocumentDefaults(programOptions);
    } else if (Documento_zema* d = currentDocument) {
        // The built-in values, not the new-document defaults the options file may have changed.
        const ProgramOptions original;
        d->backgroundColour = original.defaultBackgroundColour;
        d->selectionColour = original.defaultSelectionColour;
        d->hiddenColour = original.defaultHiddenColour;
        d->lengthUnit = original.defaultLengthUnit;
        d->angleUnit = original.defaultAngleUnit;
        d->pixelsPerUnit = original.defaultPixelsPerUnit;
        d->coordinateSystem = original.defaultCoordinateSystem;
        d->smoothDrawing = original.smoothDrawingDefault;
        clearTraceLayer();
    }
    setWindowWideDefaults(programOptions);
    setPlaneBounds();
}

void TForm1::applyViewSettings() {
    ProgramOptions& o = programOptions;
    // The tool button layout shows them again where they belong.
    for (QWidget* w : std::initializer_list<QWidget*>{CB_doc, Bevel2, B_doc_nuevo, B_doc_abrir, B_doc_guardar, B_doc_print,
                                                      B_doc_ant, B_doc_sig, B_doc_cerrar, Bevel1, B_lista, B_copia_port,
                                                      B_pancom})
        w->hide();

    // A viewer document named on the command line decides the window at start-up, before any
    // document is open; later calls (the default options) leave the window as the user has it.
    if (documentList.empty() && !commandLinePath.isEmpty() &&
        classifyFile(QFile::encodeName(commandLinePath).toStdString(), viewerWindowPlacement) ==
            FileClassViewerConstruction) {
        const QSize screen = screenSize();
        const int width = std::clamp(viewerWindowPlacement[3], MinimumViewerWidth, std::max(MinimumViewerWidth, screen.width()));
        const int height =
            std::clamp(viewerWindowPlacement[2], MinimumViewerHeight, std::max(MinimumViewerHeight, screen.height()));
        o.savedHeight = height;
        o.savedWidth = width;
        resize(width, height);
        move((screen.width() - width) / 2, (screen.height() - height) / 2);
        o.savedLeft = x();
        o.savedTop = y();
        const std::int32_t state = viewerWindowPlacement[4];
        o.savedWindowState = state >= 0 && state <= 2 ? state : 0;
        o.fullScreen = 0;
        o.viewerMode = 1;
    }

    if (o.fullScreen) {
        fullScreenRestoreBounds = StartedFullScreenRestore;
        menuBar()->hide();
        setWindowState(Qt::WindowFullScreen);
    } else {
        fullScreenRestoreBounds = {o.savedHeight, o.savedWidth, o.savedTop, o.savedLeft, windowStateOf(o.savedWindowState)};
        menuBar()->show();
        setWindowState(windowStateOf(o.savedWindowState));
    }

    // The back buffer is cleared in the document's own background colour by every redraw.
    setWindowColour(o.defaultBackgroundColour);
    if (CanvasBinding* b = canvasBinding()) b->cancelGestures();
    if (redrawPipeline) {
        redrawPipeline->panning = 0;
        redrawPipeline->dragging = 0;
    }

    showToolPanels();
    StatusBar1->setVisible(o.statusBarVisible != 0);
    layoutToolButtons();
    if (currentDocument) showDocumentStatus(*this, *currentDocument);

    B_pancom->setChecked(o.fullScreen != 0);
    B_todoelem->setChecked(o.showHidden != 0);
    B_visor_todoelem->setChecked(o.showHidden != 0);
    BarradeBotones1->setChecked(o.buttonBarVisible != 0);
    BotEdit1->setChecked(o.editBarVisible != 0);
    PantallaCom->setChecked(o.fullScreen != 0);
    TodosElem1->setChecked(o.showHidden != 0);
    BarrEst->setChecked(o.statusBarVisible != 0);
    M_modovisor->setChecked(o.viewerMode != 0);

    for (elem& candidate : intersectionCandidates) {
        candidate.kind = KindInterseccion;
        candidate.colour = o.hintFont.fontColour;
    }

    if (o.viewerMode) {
        // Entering saves the bar flags; done once, or leaving would bring back bars already cleared.
        if (Panel3->isHidden()) applyViewerMode();
        else placeViewerPanel();
    } else {
        Panel3->hide();
        layoutPanels();
    }
}

void TForm1::initMenus() {
    for (const PaletteTagRow& row : PaletteTagTable) (this->*row.item)->setData(static_cast<int>(row.code));
    for (const ShortcutRow& row : ShortcutTable) (this->*row.item)->setShortcut(QKeySequence(row.keys));

    // The recent files fill the submenu under its header (recent-files menu).
    recentFilesHeader->setEnabled(false);

    QFont statusFont(QStringLiteral("Arial"));
    statusFont.setPixelSize(13);
    statusFont.setBold(true);
    StatusBar1->setFont(statusFont);
    StatusBar1->resize(StatusBar1->width(), StatusBarHeight);

    for (QWidget* palette : {Panel_hejes, Panel_hvector, Panel_comp, Panel_color, Panel_forma_punto,
                             Panel_forma_linea, Panel_forma_angulo})
        palette->hide();
    resetPaletteDefaults();  // red chosen, the first choice of every palette
    useChosenColour = 0;

    // Found by its name: the filter has no meta-object of its own, so a search by type would take
    // any child of the combo box (its item model) for it and never install the filter.
    if (!CB_doc->findChild<QObject*>(QStringLiteral("documentComboFilter"), Qt::FindDirectChildrenOnly))
        CB_doc->installEventFilter(new DocumentComboFilter(*this, CB_doc));
}

void TForm1::M_op_origClick() {
    loadOriginalOptions(0);
    applyViewSettings();
    applyWindowPlacement();
    selectTool(ToolSel, Sel);
    recomputeAndRepaint(1);
}
