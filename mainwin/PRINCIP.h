// The main window `TForm1`: the tool panels and palettes, the menus, the status line, the scroll bars
// and the canvas that shows the back buffer, with the View-menu switches that lay them out. The chief
// header of the main-window subsystem: every part of the main window includes it.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "document/element_clipboard.h"
#include "engine/options/tool_codes.h"
#include "mainwin/commands/dialog_port.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QScrollBar;
class QStatusBar;
class QToolButton;
class QWidget;
class CanvasArea;
class CanvasBinding;
class CanvasStateMachine;
class ClientArea;
struct LayoutSizes;
enum class ButtonPanel : std::int32_t;
struct ViewScrollBars;
struct Documento_zema;
struct elem;
struct macro;
class QTimer;
struct StartupEnvironment;
struct StartupResources;
enum class StartupStatus : std::int32_t;

// The window bounds and state kept while full screen is on.
struct FullScreenRestoreBounds {
    int height = 0;
    int width = 0;
    int top = 0;
    int left = 0;
    Qt::WindowStates windowState = Qt::WindowNoState;
};

// What the last paint copied: destination on the client area, source in the back buffer.
struct PaintRect {
    int destLeft = 0;
    int destTop = 0;
    int destRight = 0;
    int destBottom = 0;
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

// Mouse buttons as the canvas handlers receive them.
enum MouseButtonCode : std::int32_t { MouseLeft = 0, MouseRight = 1, MouseMiddle = 2 };

// Shift-state bits of the canvas handlers.
enum ShiftStateBits : std::int32_t { ShiftBit = 1, AltBit = 2, CtrlBit = 4, LeftButtonBit = 8 };

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Layout ---------------------------------------------------------------------------------
    // Sizes, places and glyphs of every button for the large or the small layout, then the palette
    // defaults and `layoutPanels`.
    void layoutToolButtons();
    // Panels, scroll bars, document bar and canvas from the client size and the visible bars.
    void layoutPanels();
    void placeViewerPanel();
    void applyViewerMode();
    // Where the canvas starts inside the client area: right of the visible tool panels, below the
    // document bar.
    QPoint canvasOrigin() const;

    // The screen the layout and the back buffer assume: the window's screen unless one was set
    // (display changes and tests set it).
    QSize screenSize() const;
    void setScreenSize(QSize size);

    // The back buffer (screen size plus one pixel) at the screen size.
    void createBackBuffers();

    // --- Paint and resize -----------------------------------------------------------------------
    // Copies the part `region` of the back buffer onto the canvas: called by the canvas's paint
    // event with the region it was asked for.
    void FormPaint(QPainter& painter, const QRegion& region);
    // Asks for that paint; every change redraws the back buffer first and then calls this. Only
    // what the redraws changed is asked for (a drag's frame changes a few rows of the view).
    void FormPaint();
    void FormResize();
    // The window's own colour (0x00BBGGRR): what shows around the back buffer where it does not reach.
    void setWindowColour(std::int32_t colour);
    std::int32_t windowColour() const { return windowColour_; }

    // --- Canvas input, in canvas pixels; shift bits: 1 Shift, 2 Alt, 4 Ctrl, 8 left button -------
    void FormMouseDown(MouseButtonCode button, int shift, int x, int y);
    void FormMouseMove(int shift, int x, int y);
    void FormMouseUp(MouseButtonCode button, int shift, int x, int y);
    void FormDblClick();
    // Keys as Windows virtual-key codes (27 Escape, 17 Ctrl, 37..40 arrows...); typed characters as
    // their code point.
    void FormKeyDown(int key, int shift);
    void FormKeyUp(int key, int shift);
    void FormKeyPress(int key);
    // "Borrar": the selection with its dependents, one undo step (move tool, no drag running).
    void M_ElimSelClick();

    // --- Tool selection -------------------------------------------------------------------------
    // Makes `code` the current tool with `button` shown pressed.
    void selectTool(ToolCode code, QToolButton* button);
    // The canvas state machine once FormCreate has bound it, else null.
    CanvasStateMachine* canvasMachine() const;

    // --- View-menu switches and the window's own commands ---------------------------------------
    void BarradeBotones1Click();
    void BotEdit1Click();
    void BarrEst1Click();
    void PantallaComClick();
    void M_modovisorClick();
    void TodosElem1Click();
    void M_AAClick();
    void B_listaClick();
    void Ver1Click();
    void Salir1Click();

    // --- Tool buttons and their menu items ------------------------------------------------------
    void SelClick();
    void B_PuntoClick();
    void B_RectaClick();
    void B_RayoClick();
    void B_Conica_5pClick();
    void B_CircunfClick();
    void B_Circ2prClick();
    void B_Recta_ParaClick();
    void B_Recta_PerpClick();
    void B_SegmentoClick();
    void B_PoligonoClick();
    void B_PoliregClick();
    void B_arco3pClick();
    void B_2_div_segClick();
    void B_2_SectrizClick();
    void B_MediatrizClick();
    void B_Punto_InterClick();
    void B_Lugar_GClick();
    void B_Punto_SimClick();
    void B_sim_axClick();
    void B_traslacClick();
    void B_giroClick();
    void B_homotecClick();
    void B_inversionClick();
    void B_punto_despClick();
    void B_N_longdistClick();
    void B_N_anguloClick();
    void B_N_areaClick();
    void B_N_pendClick();
    void B_N_propClick();
    void CalcularClick();
    void B_N_parametroClick();
    void B_N_funcionClick();
    void B_N_rep_funClick();
    void B_redefpunClick();
    void B_trazaClick();
    void B_animClick();
    void B_zoomClick();
    void B_N_tablaClick();
    void B_MacConClick();
    void B_TextoClick();
    void B_AnguloClick();
    void B_vernoverbotClick();
    void B_movbotClick();
    void B_inbitmapClick();
    void B_iteracionClick();
    void B_rep_punClick();
    // Palette parents: a plain click gives the sub-tool the palette gave last.
    void B_comp_1Click();
    void B_hejes_1Click();
    void B_hvector_1Click();
    // The attribute tools: `B_vernover`, `B_editelem`, `B_elimelem`, `B_font`, the colour and shape
    // buttons and the menu items `M_vernover`, `M_editelem`, `M_elimelem`.
    void BotEditClick(QObject* sender);
    // The palettes' choices, also the palette menu items (the tool code is the item's data).
    void chooseCheckTool(int code);
    void chooseAxesTool(int code);
    void chooseVectorTool(int code);
    void M_compClick(QObject* sender);
    void M_hejesClick(QObject* sender);
    void M_hvectorClick(QObject* sender);
    void resetPaletteDefaults();
    // The palette a parent button opens shown next to it, or hidden (the shape buttons' operation
    // hides all three shape palettes).
    void showPalette(QToolButton* parent, bool show);
    // Press and hold of a palette's parent button: the press starts the palette's timer, the moves
    // press the sub-button under the pointer (global position), the release takes the choice.
    void paletteMouseDown(QToolButton* parent);
    void paletteMouseMove(QToolButton* parent, QPoint globalPosition);
    void paletteMouseUp(QToolButton* parent);
    // The palette of a parent button, or null.
    QWidget* paletteOf(const QToolButton* parent) const;

    // Hints and captions from the text tables.
    void applyTextsToControls();

    // --- Open documents: creation, switching and closing (document_list.cpp) --------------------
    // An empty document named "Documento" and the next number; null at the limit of MaxDocuments
    // (the caller shows message 1099).
    Documento_zema* newDocument(int setCaption);
    // View centred on the client area, default options, cleared state.
    void initDocument(Documento_zema* doc);
    // With onlyIfModified set and doc unmodified, doc only becomes current: nothing is shown.
    void switchToDocument(Documento_zema* doc, int onlyIfModified);
    // 1 closed, 0 when the user kept it (Cancel, or Yes and the save did not happen).
    int closeDocument(Documento_zema* doc, int onlyIfModified, int closingProgram);
    int closeCurrentDocument(int onlyIfModified);
    void showDocumentUI(int shown);
    void addDocumentMenuItem(const QString& name);
    // The document's name: the caption of its Documento menu item.
    QString documentTitle(const Documento_zema* doc) const;
    void updateCaption();
    void refillDocumentCombo();
    void B_NuevoClick();
    void M_cerrardocClick();
    void M_cerrartodoClick();
    void M_doc_antClick();
    void M_doc_sigClick();
    void documentMenuItemClick(QAction* item);
    void CB_docChange(int index);
    void CB_docDropDown();
    void CB_docKeyPress(int key);
    void M_listadocClick();
    void M_documentoClick();
    // true: the window may close (every document was closed, or none was shown).
    bool FormCloseQuery();

    // --- Open and save (file_commands.cpp) -------------------------------------------------------
    // 0 nothing opened, else the read status: 1 a construction, 2 a macro file.
    int openDocumentFile(const QString& path);
    void AbrirClick();
    void GuardarClick();
    void GuardarComoClick();
    // 1 chosen (buffer holds the path), 0 cancelled. With followFolder 1 the dialogs' folder
    // becomes the chosen file's.
    int askOpenFileName(QString& buffer, const QString& initialFolder, const QString& defaultExtension,
                        std::span<const FileFilter> filter, int followFolder);
    int askSaveFileName(QString& buffer, const QString& initialFolder, const QString& defaultExtension,
                        std::span<const FileFilter> filter, int followFolder);
    // The folder the file dialogs open in.
    QString getCurrentFolder() const;
    // The document named on the command line: trimmed, one pair of enclosing quotes removed and
    // made absolute against the folder the program was started in.
    void setCommandLine(const QString& commandLine);
    // The command-line document, or a new empty one when there is none or it cannot be opened.
    void openStartupDocument();

    // --- Default options, view settings, menus (default_options.cpp) -----------------------------
    // forWindow 1: the new-document defaults; 0: the current document's options (and the trace
    // layer is cleared). Both reset every window-wide option.
    void loadOriginalOptions(int forWindow);
    void applyViewSettings();
    void initMenus();
    void M_op_origClick();
    // Recomputes the current document, redraws it into the back buffer and repaints.
    void recomputeAndRepaint(int refreshHover);

    // --- Start-up and shut-down (startup.cpp) ---------------------------------------------------
    // The start-up that follows the building of the form: buffers, timers, hosts, random seed,
    // paths, cursors, tables, options and language, view settings, the first document and the
    // window placement. Quit when the program must end (no language file); the window is left
    // disabled for the splash to enable.
    StartupStatus FormCreate(const StartupEnvironment& environment);
    // Frees what start-up made, in order; runs once, and only after FormCreate (the destructor
    // calls it too).
    void FormClose();
    // Full screen or the saved bounds, then the document combo box.
    void applyWindowPlacement();
    // The screen's size changed: new buffers, layout and plane, and the window no larger than the
    // screen.
    void onDisplayChange();
    // A menu opens: the hover hint goes, the drawing is redrawn and pan and drag are cancelled.
    void onInitMenuPopup();
    // The seven timers' handlers. Blinking, the palettes and the movement buttons fill them in.
    void blinkTick();
    void colourPaletteTimerTimer();
    void checkPaletteTimerTimer();
    void shapePaletteTimerTimer();
    void axesPaletteTimerTimer();
    void vectorPaletteTimerTimer();
    void releaseMovementButton();

    // --- The Edit menu (edit_menu.cpp) -----------------------------------------------------------
    // The menu opens: its items are enabled by what the document holds and what is selected.
    void Edicin1Click();
    // The menu closed: its commands are enabled again, so their shortcuts keep working (each checks
    // for itself whether it has anything to do).
    void Edicin1Closed();
    void M_undoClick();
    void M_redoClick();
    void M_ElimTodoClick();
    void M_selec_todoClick();
    void M_cortarClick();
    void M_copiarClick();
    void M_pegarClick();
    void M_traza_desactivarClick();
    void M_dibtodoClick();
    // The values of the selected elements of the list as text on the platform clipboard.
    void copySelectedValuesToClipboard(elem* head);
    // Copies of elements for paste, kept across documents; replaced by the next copy.
    ElementClipboard elementClipboard;

    // --- Recent files, last folders and the Macros menu (recent_files_menu.cpp) ------------------
    // The ten items of the recent-files submenu, made once with the form, none in the submenu yet.
    void createRecentFileItems();
    // path at the top of the recent files; the same file moves up, the oldest of ten drops out.
    void addRecentFile(const QString& path);
    void recentFileClick(QAction* item);
    void saveRecentFiles();
    void loadRecentFiles();
    void M_borrar_recientesClick();
    void loadLastFolders();
    void saveLastFolders();
    // The Macros menu: the current document's macros, then a submenu per other document with macros.
    void buildMacrosMenu();
    // The macro at position index of the current document's macros followed by the others'.
    macro* findMacroByMenuIndex(int index);
    void macroMenuItemClick(QAction* item);

    // --- Dialog launchers and the scroll bars (launcher_commands.cpp) ----------------------------
    void MuePan1Click();
    void M_PasoaPasoClick();
    void M_op_LetClick();
    void M_op_GenClick();
    void M_op_aspClick();
    void AcercadeZEMA1Click();
    void M_idiomaClick();
    void Imprimir1Click();
    // --- Pictures and printing (picture_commands.cpp) ---------------------------------------------
    // The screen region of the back buffer printed over the page as a bitmap.
    void M_print_btmClick();
    // The screen region to the clipboard, or with `M_export_dib` as sender into a BMP file.
    void M_copia_portClick(QObject* sender);
    // The clipboard's picture as a bitmap element on the selected point, segment or vector, else
    // at the view's top-left corner.
    void M_pegar_portClick();
    // The printer set-up dialog.
    void M_op_impresionClick();
    // Asks for a file name and writes the picture there as BMP (message 1007 when that fails).
    void exportBitmapFile(const QImage& bitmap);
    // The part of the back buffer the picture commands take, with the selection shown plainly.
    QImage copyScreenRegion();
    // The user moved a bar to `position` (0..10000).
    void SB_hScroll(int position);
    void SB_vScroll(int position);
    // A command whose part of the program is still to come: the notice that it is not there yet.
    // "Guardar opciones": the program's options written to the options file, after asking.
    void M_op_saveClick();
    // The bitmap tool's file dialog: 1 with the file's bytes, 0 cancelled, -1 not a readable bitmap.
    std::int32_t loadBitmapFile(std::vector<std::uint8_t>& bytes);
    std::int32_t planeMoverOpen = 0;    // the animation tick skips its redraw meanwhile

    // --- Help and the web link (help_commands.cpp) ----------------------------------------------
    // topic -1: the contents. A missing help page shows message 1013.
    void showHelpTopic(QWidget* owner, std::int32_t topic);
    void Pagact_hlpClick();
    void Contenidos_hlpClick();
    void M_novedadesClick();

    // --- State ----------------------------------------------------------------------------------
    ToolCode type = ToolSel;            // the current tool
    std::int32_t chosenColour = 0x0000FF;
    std::int32_t useChosenColour = 0;
    std::int32_t lastCheckTool = ToolCompPar;
    std::int32_t lastAxesTool = ToolEjes;
    std::int32_t lastVectorTool = ToolVector;
    std::int32_t lastPointShapeTool = ToolFormaPunto1;
    std::int32_t lastLineShapeTool = ToolFormaLinea1;
    std::int32_t lastAngleShapeTool = ToolFormaAngulo1;
    std::int32_t openGlReady = 0;       // the smooth-drawing layer exists on the back buffer
    FullScreenRestoreBounds fullScreenRestoreBounds;
    PaintRect paintRect;
    QImage backBuffer;                  // Format_RGB32, screen size plus one pixel
    QPixmap paletteGlyph;
    QString commandLinePath;            // absolute; empty when the command line names no document
    QString currentFolder;              // where the file dialogs open; empty = the process's folder
    // Every path opened or saved goes to `addRecentFile`, or to this hook when set (tests watch it).
    std::function<void(const QString&)> recentFileHook;
    QAction* recentFileItems[10] = {};  // captions "&k path", the path in data(); free ones empty
    const macro* currentMacro = nullptr;  // the macro chosen for tool 51
    QActionGroup* documentMenuGroup = nullptr;  // the document items of M_documento, radio group 33
    // The timers, created stopped by FormCreate: 180 ms repeating, five 200 ms and one 150 ms single
    // shots.
    QTimer* blinkTimer = nullptr;
    QTimer* colourPaletteTimer = nullptr;
    QTimer* checkPaletteTimer = nullptr;
    QTimer* shapePaletteTimer = nullptr;
    QTimer* axesPaletteTimer = nullptr;
    QTimer* vectorPaletteTimer = nullptr;
    QTimer* movementReleaseTimer = nullptr;
    elem* activeMovementButton = nullptr;  // the movement button shown pressed until its release
    QToolButton* heldPaletteParent = nullptr;  // the palette parent button held down, or null

    // --- Controls, named as in the form ---------------------------------------------------------
    ClientArea* clientArea = nullptr;   // the client area: everything below the menu bar
    CanvasArea* canvas = nullptr;       // the drawing, at `canvasOrigin`
    QWidget* Panel1 = nullptr;          // tool panel
    QWidget* Panel2 = nullptr;          // edit panel
    QWidget* Panel3 = nullptr;          // viewer bar
    QFrame* Bevel_topmain = nullptr;    // document bar
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QComboBox* CB_doc = nullptr;
    QWidget* Panel_bv = nullptr;
    QWidget* Panel_bh = nullptr;
    QScrollBar* SB_v = nullptr;
    QScrollBar* SB_h = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanels[3] = {};       // 0 coordinate system, 1 angle unit, 2 prompt
    QWidget* Panel_hejes = nullptr;
    QWidget* Panel_hvector = nullptr;
    QWidget* Panel_comp = nullptr;
    QWidget* Panel_color = nullptr;
    QWidget* Panel_forma_punto = nullptr;
    QWidget* Panel_forma_linea = nullptr;
    QWidget* Panel_forma_angulo = nullptr;

    // Panel1
    QToolButton* Sel = nullptr;
    QToolButton* B_MuePan = nullptr;
    QToolButton* B_zoom = nullptr;
    QToolButton* B_undo = nullptr;
    QToolButton* B_redo = nullptr;
    QToolButton* B_MacCon = nullptr;
    QToolButton* B_iteracion = nullptr;
    QToolButton* B_N_calcular = nullptr;
    QToolButton* B_N_parametro = nullptr;
    QToolButton* B_N_funcion = nullptr;
    QToolButton* B_N_rep_fun = nullptr;
    QToolButton* B_Lugar_G = nullptr;
    QToolButton* B_hejes_1 = nullptr;
    QToolButton* B_N_longdist = nullptr;
    QToolButton* B_N_area = nullptr;
    QToolButton* B_N_angulo = nullptr;
    QToolButton* B_N_pend = nullptr;
    QToolButton* B_N_prop = nullptr;
    QToolButton* B_punto_desp = nullptr;
    QToolButton* B_Punto_Sim = nullptr;
    QToolButton* B_sim_ax = nullptr;
    QToolButton* B_traslac = nullptr;
    QToolButton* B_giro = nullptr;
    QToolButton* B_homotec = nullptr;
    QToolButton* B_inversion = nullptr;
    QToolButton* B_Punto = nullptr;
    QToolButton* B_Punto_Inter = nullptr;
    QToolButton* B_Segmento = nullptr;
    QToolButton* B_Poligono = nullptr;
    QToolButton* B_Polireg = nullptr;
    QToolButton* B_Recta = nullptr;
    QToolButton* B_Rayo = nullptr;
    QToolButton* B_Conica_5p = nullptr;
    QToolButton* B_Circunf = nullptr;
    QToolButton* B_Circ2pr = nullptr;
    QToolButton* B_arco3p = nullptr;
    QToolButton* B_hvector_1 = nullptr;
    QToolButton* B_Recta_Para = nullptr;
    QToolButton* B_Recta_Perp = nullptr;
    QToolButton* B_2_Sectriz = nullptr;
    QToolButton* B_2_div_seg = nullptr;
    QToolButton* B_Mediatriz = nullptr;
    QToolButton* B_comp_1 = nullptr;
    // Panel2
    QToolButton* B_todoelem = nullptr;
    QToolButton* B_op_gen = nullptr;
    QToolButton* B_anim = nullptr;
    QToolButton* B_traza = nullptr;
    QToolButton* B_redefpun = nullptr;
    QToolButton* B_elimelem = nullptr;
    QToolButton* B_vernover = nullptr;
    QToolButton* B_color = nullptr;
    QToolButton* B_color_relleno = nullptr;
    QToolButton* B_edit_forma_punto = nullptr;
    QToolButton* B_edit_forma_linea = nullptr;
    QToolButton* B_edit_forma_angulo = nullptr;
    QToolButton* B_font = nullptr;
    QToolButton* B_Angulo = nullptr;
    QToolButton* B_inbitmap = nullptr;
    QToolButton* B_Texto = nullptr;
    QToolButton* B_N_tabla = nullptr;
    QToolButton* B_vernoverbot = nullptr;
    QToolButton* B_movbot = nullptr;
    QToolButton* B_editelem = nullptr;
    // Palettes
    QToolButton* B_N_ejes = nullptr;
    QToolButton* B_N_ecoord = nullptr;
    QToolButton* B_puncoord = nullptr;
    QToolButton* B_rep_pun = nullptr;
    QToolButton* B_N_cuadricula = nullptr;
    QToolButton* B_vector = nullptr;
    QToolButton* B_vectorsuma = nullptr;
    QToolButton* B_comp_par = nullptr;
    QToolButton* B_comp_per = nullptr;
    QToolButton* B_comp_pert = nullptr;
    QToolButton* B_comp_3pa = nullptr;
    QToolButton* B_comp_eq = nullptr;
    QToolButton* B_rojo = nullptr;
    QToolButton* B_verde = nullptr;
    QToolButton* B_azul = nullptr;
    QToolButton* B_violeta = nullptr;
    QToolButton* B_naranja = nullptr;
    QToolButton* B_amar = nullptr;
    QToolButton* B_gris = nullptr;
    QToolButton* B_blanco = nullptr;
    QToolButton* B_rgb = nullptr;
    QToolButton* B_rojo2 = nullptr;
    QToolButton* B_verde2 = nullptr;
    QToolButton* B_azul2 = nullptr;
    QToolButton* B_azmarino = nullptr;
    QToolButton* B_rosado = nullptr;
    QToolButton* B_amar2 = nullptr;
    QToolButton* B_gris2 = nullptr;
    QToolButton* B_negro = nullptr;
    QToolButton* B_colorpar = nullptr;
    QToolButton* B_edit_pnor = nullptr;
    QToolButton* B_edit_pcruz = nullptr;
    QToolButton* B_edit_pgran = nullptr;
    QToolButton* B_edit_pgran2 = nullptr;
    QToolButton* B_edit_linor = nullptr;
    QToolButton* B_edit_lipun = nullptr;
    QToolButton* B_edit_lipray = nullptr;
    QToolButton* B_edit_ligran = nullptr;
    QToolButton* B_edit_ang1 = nullptr;
    QToolButton* B_edit_ang2 = nullptr;
    QToolButton* B_edit_ang3 = nullptr;
    // Document bar
    QToolButton* B_doc_nuevo = nullptr;
    QToolButton* B_doc_abrir = nullptr;
    QToolButton* B_doc_guardar = nullptr;
    QToolButton* B_doc_print = nullptr;
    QToolButton* B_doc_ant = nullptr;
    QToolButton* B_doc_sig = nullptr;
    QToolButton* B_doc_cerrar = nullptr;
    QToolButton* B_lista = nullptr;
    QToolButton* B_copia_port = nullptr;
    QToolButton* B_pancom = nullptr;
    // Viewer bar
    QToolButton* B_visor_movsel = nullptr;
    QToolButton* B_visor_zoom = nullptr;
    QToolButton* B_visor_anima = nullptr;
    QToolButton* B_visor_todoelem = nullptr;
    QToolButton* B_visor_listac = nullptr;
    QToolButton* B_visor_muepan = nullptr;
    QToolButton* B_visor_pasopaso = nullptr;
    QToolButton* B_visor_salirvisor = nullptr;

    // Menus
    QMenu* Archivo1 = nullptr;
    QMenu* M_abrir_recientes = nullptr;
    QMenu* Edicin1 = nullptr;
    QMenu* Ver1 = nullptr;
    QMenu* Construccin1 = nullptr;
    QMenu* Numerico1 = nullptr;
    QMenu* M_comp = nullptr;
    QMenu* M_MacCon = nullptr;
    QMenu* M_opciones = nullptr;
    QMenu* M_documento = nullptr;
    QMenu* Ayuda1 = nullptr;
    // Archivo1
    QAction* Nuevo1 = nullptr;
    QAction* Abrir1 = nullptr;
    QAction* recentFilesHeader = nullptr;
    QAction* M_borrar_recientes = nullptr;
    QAction* Guardar = nullptr;
    QAction* GuardarComo = nullptr;
    QAction* M_cerrardoc = nullptr;
    QAction* M_cerrartodo = nullptr;
    QAction* N2 = nullptr;
    QAction* M_export_dib = nullptr;
    QAction* M_copia_port = nullptr;
    QAction* M_pegar_port = nullptr;
    QAction* N11 = nullptr;
    QAction* Imprimir1 = nullptr;
    QAction* M_print_btm = nullptr;
    QAction* M_op_impresion = nullptr;
    QAction* N14 = nullptr;
    QAction* Salir1 = nullptr;
    // Edicin1
    QAction* M_undo = nullptr;
    QAction* M_redo = nullptr;
    QAction* M_cortar = nullptr;
    QAction* M_copiar = nullptr;
    QAction* M_pegar = nullptr;
    QAction* M_ElimSel = nullptr;
    QAction* M_selec_todo = nullptr;
    QAction* M_ElimTodo = nullptr;
    QAction* M_editelem = nullptr;
    QAction* M_elimelem = nullptr;
    QAction* M_vernover = nullptr;
    QAction* M_traza_desactivar = nullptr;
    QAction* M_dibtodo = nullptr;
    // Ver1
    QAction* Sel1 = nullptr;
    QAction* MuePan1 = nullptr;
    QAction* M_zoom = nullptr;
    QAction* M_lista = nullptr;
    QAction* M_PasoaPaso = nullptr;
    QAction* viewBarsSeparator = nullptr;  // hidden with the three bar items in viewer mode
    QAction* BarradeBotones1 = nullptr;
    QAction* BotEdit1 = nullptr;
    QAction* BarrEst = nullptr;
    QAction* PantallaCom = nullptr;
    QAction* M_modovisor = nullptr;
    QAction* TodosElem1 = nullptr;
    QAction* M_AA = nullptr;
    // Construccin1
    QAction* M_Punto = nullptr;
    QAction* M_Punto_Inter = nullptr;
    QAction* M_2_div_seg = nullptr;
    QAction* M_Recta = nullptr;
    QAction* M_Rayo = nullptr;
    QAction* M_Segmento = nullptr;
    QAction* M_vector = nullptr;
    QAction* M_vectorsuma = nullptr;
    QAction* M_Poligono = nullptr;
    QAction* M_Polireg = nullptr;
    QAction* M_Recta_Para = nullptr;
    QAction* M_Recta_Perp = nullptr;
    QAction* M_Mediatriz = nullptr;
    QAction* M_2_Sectriz = nullptr;
    QAction* M_Circunf = nullptr;
    QAction* M_Circ2pr = nullptr;
    QAction* M_arco3p = nullptr;
    QAction* M_Conica = nullptr;
    QAction* M_Angulo = nullptr;
    QAction* M_Lugar_G = nullptr;
    QAction* M_redefpun = nullptr;
    QAction* M_traza = nullptr;
    QAction* M_anim = nullptr;
    QAction* M_Texto = nullptr;
    QAction* M_inbitmap = nullptr;
    QAction* M_vernoverbot = nullptr;
    QAction* M_movbot = nullptr;
    QAction* M_iteracion = nullptr;
    // Numerico1
    QAction* M_N_longdist = nullptr;
    QAction* M_N_angulo = nullptr;
    QAction* M_N_area = nullptr;
    QAction* M_N_pend = nullptr;
    QAction* M_N_prop = nullptr;
    QAction* M_N_calcular = nullptr;
    QAction* M_N_parametro = nullptr;
    QAction* M_N_funcion = nullptr;
    QAction* M_N_rep_fun = nullptr;
    QAction* M_N_tabla = nullptr;
    QAction* M_N_ejes = nullptr;
    QAction* M_N_ecoord = nullptr;
    QAction* M_puncoord = nullptr;
    QAction* M_rep_pun = nullptr;
    QAction* M_N_cuadricula = nullptr;
    // M_comp
    QAction* M_Punto_Sim = nullptr;
    QAction* M_simax = nullptr;
    QAction* M_traslacion = nullptr;
    QAction* M_giro = nullptr;
    QAction* M_homotecia = nullptr;
    QAction* M_inversion = nullptr;
    QAction* M_punto_desp = nullptr;
    QAction* M_comp_par = nullptr;
    QAction* M_comp_per = nullptr;
    QAction* M_comp_pert = nullptr;
    QAction* M_comp_3pa = nullptr;
    QAction* M_comp_eq = nullptr;
    // M_MacCon
    QAction* M_macros = nullptr;
    // M_opciones
    QAction* M_op_Gen = nullptr;
    QAction* M_op_asp = nullptr;
    QAction* M_op_Let = nullptr;
    QAction* M_idioma = nullptr;
    QAction* N24 = nullptr;
    QAction* M_op_orig = nullptr;
    QAction* M_op_save = nullptr;
    // M_documento: eight fixed items; the documents follow from index 8
    QAction* M_doc_sig = nullptr;
    QAction* M_doc_ant = nullptr;
    QAction* M_doc_cerrar = nullptr;
    QAction* M_doc_cerrartodo = nullptr;
    QAction* M_listadoc = nullptr;
    // Ayuda1
    QAction* Contenidos_hlp = nullptr;
    QAction* Pagact_hlp = nullptr;
    QAction* N19 = nullptr;
    QAction* M_novedades = nullptr;
    QAction* AcercadeZEMA1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void buildToolButtons();
    void buildMenus();
    void connectToolButtons();
    const LayoutSizes& currentLayout() const;
    QWidget* panelWidget(ButtonPanel panel) const;
    // Shows the down state of `button`, releasing the others of its radio group.
    void pressSpeedButton(QToolButton* button);
    // Panel1 and Panel2 hidden, then shown again by their flags.
    void showToolPanels();
    void leaveFullScreen();
    // The palette sub-button that gives `code`, or null.
    QToolButton* checkButtonFor(int code) const;
    QToolButton* axesButtonFor(int code) const;
    QToolButton* vectorButtonFor(int code) const;
    void takePaletteChoice(QToolButton* parent, QToolButton* choice);
    // The press-and-hold watchers on the eight palette parents.
    void installPaletteHolds();
    // The colour palette's choice for the held colour or fill button, then its tool.
    void takeColourChoice(QToolButton* held);
    // A shape palette's choice, then its tool.
    void takeShapeChoice(QToolButton* parent);
    // `chosenColour` handed to the canvas, which colours with it.
    void shareChosenColour();

    // The canvas state machine on this window's widgets, made by FormCreate.
    void bindCanvas();
    // Null before FormCreate and after FormClose.
    CanvasBinding* canvasBinding() const;
    // The construction tools' buttons all come up (before an edit or special tool is chosen).
    void releaseConstructionButtons();
    // Tools 42, 43, 44: the tool, then the calculator on a new expression.
    void selectCalculatorTool(ToolCode code, QToolButton* button);
    void connectScrollBars();
    // `type` := the canvas state machine's tool.
    void followCanvasTool();

    QSize assumedScreenSize_;
    std::unique_ptr<StartupResources> startup_;  // what FormCreate made; null before and after the run
    std::unique_ptr<ViewScrollBars> scrollBars_;
    bool formBuilt_ = false;
    std::int32_t windowColour_ = 0;
};

// The one main window; null until it is created.
extern TForm1* Form1;

// Left, top, height, width and window state stored in the last viewer document classified.
extern std::int32_t viewerWindowPlacement[5];

// The name of an existing file without folder and extension, as stored on disk; empty when no
// file is at path.
QString fileTitleOf(const QString& path);

// The path a command line names: trimmed, one pair of enclosing double quotes removed, and when
// relative, taken from startFolder. Empty for an empty command line.
QString commandLineDocumentPath(const QString& commandLine, const QString& startFolder);

// Shift-state bits from Qt's modifiers and buttons.
int shiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The Windows virtual-key code of a Qt key, 0 for keys the program never looks at.
int virtualKeyFromQt(int qtKey);
