// The main menu of TForm1: one table row per item, in menu order, with its caption as the form gives
// it (the text tables may replace it), its shortcut, its tool-code tag and its click handler.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <span>

#include "mainwin/PRINCIP.h"

namespace {

using Menu = QMenu* TForm1::*;
using Item = QAction* TForm1::*;
using Click = void (TForm1::*)();
using SenderClick = void (TForm1::*)(QObject*);

// Builds the menu bar from constant tables. The tables name the form's fields through member
// pointers, so they need no form to exist; buildMenus applies them to the one it runs on. It first
// creates the top menus and stores them in their fields, then walks the contents tables and makes
// one action per row, with its name, check mark, tag and handler. The order matters, because each
// contents table is poured into a menu that an earlier step has stored. The stored actions are
// what initMenus and applyViewSettings work on later.
struct TopMenuRow {
    Menu menu;
    const char* name;
    // UTF-8 text; an ampersand marks the next letter as the access key, so "A&yuda" answers to Y.
    const char* caption;
};

// In menu-bar order.
constexpr TopMenuRow TopMenuTable[] = {
    {&TForm1::Archivo1,     "Archivo1",     "&Archivo"},
    {&TForm1::Edicin1,      "Edicin1",      "&Edición"},
    {&TForm1::Ver1,         "Ver1",         "&Ver"},
    {&TForm1::Construccin1, "Construccin1", "&Construcción"},
    {&TForm1::Numerico1,    "Numerico1",    "Medir - Calcular"},
    {&TForm1::M_comp,       "M_comp",       "Transformar - Comprobar"},
    {&TForm1::M_MacCon,     "M_MacCon",     "&Macros"},
    {&TForm1::M_opciones,   "M_opciones",   "Opciones"},
    {&TForm1::M_documento,  "M_documento",  "&Documento"},
    {&TForm1::Ayuda1,       "Ayuda1",       "A&yuda"},
};

// Decides how far a row gets in buildMenus. Submenu and Separator rows leave the loop early, so a
// tag, shortcut or handler written in such a row would have no effect.
enum class ItemKind {
    Command,
    Check,      // carries a check mark
    Header,     // disabled caption
    Separator,
    Submenu,    // the submenu of the same name (`M_abrir_recientes`)
};

// A click handler, with or without the control that was clicked.
struct Handler {
    // The constructors set at most one of the two pointers, and buildMenus tests each of them
    // separately, so a row connects one handler or none.
    Click click = nullptr;
    SenderClick senderClick = nullptr;
    constexpr Handler() = default;
    // Not explicit, and neither is the next one, so a table row can simply write
    // &TForm1::SomeClick; the signature of that method picks the constructor, and {} means no
    // handler.
    constexpr Handler(Click c) : click(c) {}
    constexpr Handler(SenderClick c) : senderClick(c) {}
};

// One line of a menu. The order of the fields is fixed by the macros below, which fill several of
// them at once: a field added or moved here has to be added or moved in those macros too.
struct MenuItemRow {
    Item item;            // null for unnamed separators and for submenus
    // Becomes the object name of the action or submenu. It is null for separators without a name,
    // which buildMenus checks before converting it.
    const char* name;
    const char* caption;
    ItemKind kind;
    QKeyCombination shortcut;
    int tag;              // tool code of the palette items, else 0
    Handler handler;
};

constexpr QKeyCombination NoKey{};
// Short names for the kinds, so that the tables keep one narrow column for them.
constexpr ItemKind Cmd = ItemKind::Command;
constexpr ItemKind Chk = ItemKind::Check;
constexpr ItemKind Hdr = ItemKind::Header;
constexpr ItemKind Sep = ItemKind::Separator;
constexpr ItemKind Sub = ItemKind::Submenu;

// Fills two fields from one word: ITEM(Nuevo1) gives &TForm1::Nuevo1 and "Nuevo1". The object name
// therefore cannot drift from the field, and a misspelt field does not compile.
#define ITEM(member) &TForm1::member, #member
// The field of a submenu holds a QMenu and not a QAction, so it cannot go into the item column.
// Just the name is given, and the compiler does not check it against the form.
#define SUBMENU(member) nullptr, #member
// Stands for a complete row of seven values, so it is written alone between the braces.
#define SEPARATOR nullptr, nullptr, "", Sep, NoKey, 0, {}
// As above, but the separator is kept in a field of the form and gets an object name, so other
// code can reach it.
#define NAMED_SEPARATOR(member) &TForm1::member, #member, "", Sep, NoKey, 0, {}

// "Exportar dibujo..." and "Copiar al portapapeles" share one handler, and both have tag 0, so the
// tag does not tell them apart. The shortcut of Salir1 is set again by initMenus from its own
// table; a change has to be made in both places, or the later call wins.
constexpr MenuItemRow Archivo1Items[] = {
    // item                       caption                                kind  shortcut               tag handler
    {ITEM(Nuevo1),                "&Nuevo",                              Cmd,  NoKey,                  0, &TForm1::B_NuevoClick},
    {ITEM(Abrir1),                "&Abrir...",                           Cmd,  NoKey,                  0, &TForm1::AbrirClick},
    {SUBMENU(M_abrir_recientes),  "Abrir recientes",                     Sub,  NoKey,                  0, {}},
    {ITEM(M_borrar_recientes),    "Borrar lista de archivos recientes",  Cmd,  NoKey,                  0, &TForm1::M_borrar_recientesClick},
    {ITEM(Guardar),               "&Guardar",                            Cmd,  NoKey,                  0, &TForm1::GuardarClick},
    {ITEM(GuardarComo),           "Guardar Como...",                     Cmd,  NoKey,                  0, &TForm1::GuardarComoClick},
    {ITEM(M_cerrardoc),           "Cerrar",                              Cmd,  NoKey,                  0, &TForm1::M_cerrardocClick},
    {ITEM(M_cerrartodo),          "Cerrar todo",                         Cmd,  NoKey,                  0, &TForm1::M_cerrartodoClick},
    {NAMED_SEPARATOR(N2)},
    {ITEM(M_export_dib),          "Exportar dibujo...",                  Cmd,  NoKey,                  0, &TForm1::M_copia_portClick},
    {ITEM(M_copia_port),          "Copiar al portapapeles",              Cmd,  NoKey,                  0, &TForm1::M_copia_portClick},
    {ITEM(M_pegar_port),          "Pegar imagen",                        Cmd,  NoKey,                  0, &TForm1::M_pegar_portClick},
    {NAMED_SEPARATOR(N11)},
    {ITEM(Imprimir1),             "Imprimir...",                         Cmd,  NoKey,                  0, &TForm1::Imprimir1Click},
    {ITEM(M_print_btm),           "Imprimir como bitmap",                Cmd,  NoKey,                  0, &TForm1::M_print_btmClick},
    {ITEM(M_op_impresion),        "Configurar Impresión...",             Cmd,  NoKey,                  0, &TForm1::M_op_impresionClick},
    {NAMED_SEPARATOR(N14)},
    {ITEM(Salir1),                "Salir",                               Cmd,  Qt::ALT | Qt::Key_F4,   0, &TForm1::Salir1Click},
};

// Holds just the disabled caption that heads the list. Its action is stored in recentFilesHeader,
// which initMenus uses, so the row has to stay even though it runs no command.
constexpr MenuItemRow M_abrir_recientesItems[] = {
    // item                    caption                kind  shortcut tag handler
    {ITEM(recentFilesHeader),  "Archivos recientes",  Hdr,  NoKey,   0, {}},
};

// The three rows for editing, deleting and hiding an element go to the same handler, BotEditClick,
// with tag 0 in each. The shortcuts for undo and delete are repeated in initMenus and must agree
// with the ones here.
constexpr MenuItemRow Edicin1Items[] = {
    // item                     caption                         kind  shortcut                          tag handler
    {ITEM(M_undo),              "Deshacer",                     Cmd,  Qt::CTRL | Qt::Key_Z,              0, &TForm1::M_undoClick},
    {ITEM(M_redo),              "Rehacer",                      Cmd,  NoKey,                             0, &TForm1::M_redoClick},
    {SEPARATOR},
    {ITEM(M_cortar),            "Cortar",                       Cmd,  NoKey,                             0, &TForm1::M_cortarClick},
    {ITEM(M_copiar),            "Copiar",                       Cmd,  NoKey,                             0, &TForm1::M_copiarClick},
    {ITEM(M_pegar),             "Pegar",                        Cmd,  NoKey,                             0, &TForm1::M_pegarClick},
    {ITEM(M_ElimSel),           "Borrar",                       Cmd,  QKeyCombination(Qt::Key_Delete),   0, &TForm1::M_ElimSelClick},
    {ITEM(M_selec_todo),        "Seleccionar todo",             Cmd,  NoKey,                             0, &TForm1::M_selec_todoClick},
    {ITEM(M_ElimTodo),          "Eliminar todo",                Cmd,  NoKey,                             0, &TForm1::M_ElimTodoClick},
    {SEPARATOR},
    {ITEM(M_editelem),          "Editar elemento",              Cmd,  NoKey,                             0, &TForm1::BotEditClick},
    {ITEM(M_elimelem),          "Eliminar elemento",            Cmd,  NoKey,                             0, &TForm1::BotEditClick},
    {ITEM(M_vernover),          "Ocultar/Ver",                  Cmd,  NoKey,                             0, &TForm1::BotEditClick},
    {SEPARATOR},
    {ITEM(M_traza_desactivar),  "Desactivar todas las trazas",  Cmd,  NoKey,                             0, &TForm1::M_traza_desactivarClick},
    {ITEM(M_dibtodo),           "Borrar trazas",                Cmd,  NoKey,                             0, &TForm1::M_dibtodoClick},
};

// Qt flips the mark of a Chk row itself before its handler runs. applyViewSettings later sets most
// of these marks from the option fields, so the options and not the menu decide what is shown;
// M_AA is not among the ones it sets.
constexpr MenuItemRow Ver1Items[] = {
    // item                  caption                                 kind  shortcut                          tag handler
    {ITEM(Sel1),             "Mover los elementos libres o editar",  Cmd,  QKeyCombination(Qt::Key_Escape),   0, &TForm1::SelClick},
    {ITEM(MuePan1),          "Mover la pantalla",                    Cmd,  Qt::SHIFT | Qt::Key_M,             0, &TForm1::MuePan1Click},
    {ITEM(M_zoom),           "Zoom",                                 Cmd,  NoKey,                             0, &TForm1::B_zoomClick},
    {SEPARATOR},
    {ITEM(M_lista),          "Lista construcción",                   Cmd,  NoKey,                             0, &TForm1::B_listaClick},
    {ITEM(M_PasoaPaso),      "paso a paso",                          Cmd,  NoKey,                             0, &TForm1::M_PasoaPasoClick},
    {NAMED_SEPARATOR(viewBarsSeparator)},
    {ITEM(BarradeBotones1),  "Botones principales",                  Chk,  NoKey,                             0, &TForm1::BarradeBotones1Click},
    {ITEM(BotEdit1),         "Botones de edición",                   Chk,  NoKey,                             0, &TForm1::BotEdit1Click},
    {ITEM(BarrEst),          "Barra de estado",                      Chk,  NoKey,                             0, &TForm1::BarrEst1Click},
    {SEPARATOR},
    {ITEM(PantallaCom),      "Pantalla Completa",                    Chk,  NoKey,                             0, &TForm1::PantallaComClick},
    {ITEM(M_modovisor),      "Modo visor",                           Chk,  NoKey,                             0, &TForm1::M_modovisorClick},
    {ITEM(TodosElem1),       "Ver lo oculto",                        Chk,  NoKey,                             0, &TForm1::TodosElem1Click},
    {ITEM(M_AA),             "AA",                                   Chk,  NoKey,                             0, &TForm1::M_AAClick},
};

// The two vector rows share M_hvectorClick and differ by their tag, the tool code. initMenus
// writes the same codes again from its palette table, so a new or changed code belongs in both
// tables. The other rows have a handler to themselves and need no tag.
constexpr MenuItemRow Construccin1Items[] = {
    // item                caption                                                                 kind  shortcut             tag handler
    {ITEM(M_Punto),        "Punto Libre o Punto en elemento",                                      Cmd,  NoKey,                0, &TForm1::B_PuntoClick},
    {ITEM(M_Punto_Inter),  "Punto(s) de Intersección de dos elementos",                            Cmd,  NoKey,                0, &TForm1::B_Punto_InterClick},
    {ITEM(M_2_div_seg),    "Punto medio dados 2 puntos",                                           Cmd,  NoKey,                0, &TForm1::B_2_div_segClick},
    {SEPARATOR},
    {ITEM(M_Recta),        "Recta dado 1 punto o dados 2 puntos",                                  Cmd,  NoKey,                0, &TForm1::B_RectaClick},
    {ITEM(M_Rayo),         "Semirecta dado 1 punto o dados 2 puntos",                              Cmd,  NoKey,                0, &TForm1::B_RayoClick},
    {ITEM(M_Segmento),     "Segmento dados dos puntos",                                            Cmd,  NoKey,                0, &TForm1::B_SegmentoClick},
    {ITEM(M_vector),       "Vector",                                                               Cmd,  NoKey,       ToolVector, &TForm1::M_hvectorClick},
    {ITEM(M_vectorsuma),   "Vector suma",                                                          Cmd,  NoKey,   ToolVectorSuma, &TForm1::M_hvectorClick},
    {ITEM(M_Poligono),     "Polígono dados 3 o más puntos",                                        Cmd,  NoKey,                0, &TForm1::B_PoligonoClick},
    {ITEM(M_Polireg),      "Polígono regular",                                                     Cmd,  NoKey,                0, &TForm1::B_PoliregClick},
    {SEPARATOR},
    {ITEM(M_Recta_Para),   "Recta Paralela",                                                       Cmd,  NoKey,                0, &TForm1::B_Recta_ParaClick},
    {ITEM(M_Recta_Perp),   "Recta Perpendicular",                                                  Cmd,  NoKey,                0, &TForm1::B_Recta_PerpClick},
    {ITEM(M_Mediatriz),    "Mediatriz dados 2 puntos",                                             Cmd,  NoKey,                0, &TForm1::B_MediatrizClick},
    {ITEM(M_2_Sectriz),    "Bisectriz dados 3 puntos",                                             Cmd,  NoKey,                0, &TForm1::B_2_SectrizClick},
    {SEPARATOR},
    {ITEM(M_Circunf),      "Circunferencia dado el centro o dados el centro y un punto",           Cmd,  NoKey,                0, &TForm1::B_CircunfClick},
    {ITEM(M_Circ2pr),      "Circunferencia dados 2 puntos que definen el radio y dado el centro",  Cmd,  NoKey,                0, &TForm1::B_Circ2prClick},
    {ITEM(M_arco3p),       "Arco dados 3 puntos",                                                  Cmd,  NoKey,                0, &TForm1::B_arco3pClick},
    {ITEM(M_Conica),       "Cónica por 5 puntos",                                                  Cmd,  NoKey,                0, &TForm1::B_Conica_5pClick},
    {ITEM(M_Angulo),       "Angulo dados 3 puntos",                                                Cmd,  NoKey,                0, &TForm1::B_AnguloClick},
    {SEPARATOR},
    {ITEM(M_Lugar_G),      "Lugar Geométrico",                                                     Cmd,  NoKey,                0, &TForm1::B_Lugar_GClick},
    {ITEM(M_redefpun),     "Ligar/Desligar punto en elemento",                                     Cmd,  NoKey,                0, &TForm1::B_redefpunClick},
    {ITEM(M_traza),        "Activar/Desactivar traza",                                             Cmd,  NoKey,                0, &TForm1::B_trazaClick},
    {ITEM(M_anim),         "Animación",                                                            Cmd,  NoKey,                0, &TForm1::B_animClick},
    {SEPARATOR},
    {ITEM(M_Texto),        "Texto",                                                                Cmd,  NoKey,                0, &TForm1::B_TextoClick},
    {ITEM(M_inbitmap),     "Insertar bitmap",                                                      Cmd,  NoKey,                0, &TForm1::B_inbitmapClick},
    {ITEM(M_vernoverbot),  "Botón Ocultar/Ver",                                                    Cmd,  NoKey,                0, &TForm1::B_vernoverbotClick},
    {ITEM(M_movbot),       "Botón movimiento",                                                     Cmd,  NoKey,                0, &TForm1::B_movbotClick},
    {SEPARATOR},
    {ITEM(M_iteracion),    "Iteración...",                                                         Cmd,  NoKey,                0, &TForm1::B_iteracionClick},
};

// The last five rows share M_hejesClick and are told apart by their tags, which initMenus repeats.
// The three Ctrl+Shift shortcuts are repeated there as well.
constexpr MenuItemRow Numerico1Items[] = {
    // item                 caption                            kind  shortcut                                        tag handler
    {ITEM(M_N_longdist),    "Longitud - distancia",            Cmd,  NoKey,                                           0, &TForm1::B_N_longdistClick},
    {ITEM(M_N_angulo),      "Mide ángulo",                     Cmd,  NoKey,                                           0, &TForm1::B_N_anguloClick},
    {ITEM(M_N_area),        "Area",                            Cmd,  NoKey,                                           0, &TForm1::B_N_areaClick},
    {ITEM(M_N_pend),        "Pendiente",                       Cmd,  NoKey,                                           0, &TForm1::B_N_pendClick},
    {ITEM(M_N_prop),        "Proporción",                      Cmd,  NoKey,                                           0, &TForm1::B_N_propClick},
    {SEPARATOR},
    {ITEM(M_N_calcular),    "Calcular",                        Cmd,  Qt::CTRL | Qt::SHIFT | Qt::Key_C,                0, &TForm1::CalcularClick},
    {ITEM(M_N_parametro),   "Parámetro",                       Cmd,  Qt::CTRL | Qt::SHIFT | Qt::Key_P,                0, &TForm1::B_N_parametroClick},
    {ITEM(M_N_funcion),     "Función",                         Cmd,  Qt::CTRL | Qt::SHIFT | Qt::Key_F,                0, &TForm1::B_N_funcionClick},
    {ITEM(M_N_rep_fun),     "Representar función",             Cmd,  NoKey,                                           0, &TForm1::B_N_rep_funClick},
    {ITEM(M_N_tabla),       "Tabla de valores",                Cmd,  NoKey,                                           0, &TForm1::B_N_tablaClick},
    {SEPARATOR},
    {ITEM(M_N_ejes),        "Ejes de coordenadas",             Cmd,  NoKey,                                    ToolEjes, &TForm1::M_hejesClick},
    {ITEM(M_N_ecoord),      "Ecuación,coordenadas",            Cmd,  NoKey,                                  ToolEcoord, &TForm1::M_hejesClick},
    {ITEM(M_puncoord),      "Punto con coordenadas",           Cmd,  NoKey,                                ToolPuncoord, &TForm1::M_hejesClick},
    {ITEM(M_rep_pun),       "Representar puntos",              Cmd,  NoKey,                                  ToolRepPun, &TForm1::M_hejesClick},
    {ITEM(M_N_cuadricula),  "Definir cuadrícula a unos ejes",  Cmd,  NoKey,                              ToolCuadricula, &TForm1::M_hejesClick},
};

// The transformations each have their own handler. The five checks at the end share M_compClick,
// and the tag says which check was chosen.
constexpr MenuItemRow M_compItems[] = {
    // item               caption                           kind  shortcut           tag handler
    {ITEM(M_Punto_Sim),   "Simetría central",               Cmd,  NoKey,              0, &TForm1::B_Punto_SimClick},
    {ITEM(M_simax),       "Simetría axial",                 Cmd,  NoKey,              0, &TForm1::B_sim_axClick},
    {ITEM(M_traslacion),  "Traslación",                     Cmd,  NoKey,              0, &TForm1::B_traslacClick},
    {ITEM(M_giro),        "Giro",                           Cmd,  NoKey,              0, &TForm1::B_giroClick},
    {ITEM(M_homotecia),   "Homotecia",                      Cmd,  NoKey,              0, &TForm1::B_homotecClick},
    {ITEM(M_inversion),   "Inversión",                      Cmd,  NoKey,              0, &TForm1::B_inversionClick},
    {ITEM(M_punto_desp),  "Punto desplazado según número",  Cmd,  NoKey,              0, &TForm1::B_punto_despClick},
    {SEPARATOR},
    {ITEM(M_comp_par),    "Comprobar paralelismo",          Cmd,  NoKey,    ToolCompPar, &TForm1::M_compClick},
    {ITEM(M_comp_per),    "Comprobar perpendicularidad",    Cmd,  NoKey,    ToolCompPer, &TForm1::M_compClick},
    {ITEM(M_comp_pert),   "Comprobar pertenencia",          Cmd,  NoKey,   ToolCompPert, &TForm1::M_compClick},
    {ITEM(M_comp_3pa),    "Comprobar alineación",           Cmd,  NoKey,    ToolComp3pa, &TForm1::M_compClick},
    {ITEM(M_comp_eq),     "Comprobar equidistancia",        Cmd,  NoKey,     ToolCompEq, &TForm1::M_compClick},
};

// A single command still gets a table of its own, because a menu on the bar is filled only through
// its row in MenuContentsTable.
constexpr MenuItemRow M_MacConItems[] = {
    // item           caption       kind  shortcut tag handler
    {ITEM(M_macros),  "Macros...",  Cmd,  NoKey,   0, &TForm1::B_MacConClick},
};

// M_op_orig leads to M_op_origClick, which reloads the defaults, applies the view settings, goes
// back to the selection tool and recomputes the drawing.
constexpr MenuItemRow M_opcionesItems[] = {
    // item            caption                         kind  shortcut tag handler
    {ITEM(M_op_Gen),   "Opciones generales...",        Cmd,  NoKey,   0, &TForm1::M_op_GenClick},
    {ITEM(M_op_asp),   "Aspecto de los elementos...",  Cmd,  NoKey,   0, &TForm1::M_op_aspClick},
    {ITEM(M_op_Let),   "Tipos de Letra...",            Cmd,  NoKey,   0, &TForm1::M_op_LetClick},
    {ITEM(M_idioma),   "Idioma...",                    Cmd,  NoKey,   0, &TForm1::M_idiomaClick},
    {NAMED_SEPARATOR(N24)},
    {ITEM(M_op_orig),  "Cargar opciones originales",   Cmd,  NoKey,   0, &TForm1::M_op_origClick},
    {ITEM(M_op_save),  "Guardar opciones",             Cmd,  NoKey,   0, &TForm1::M_op_saveClick},
};

// Both closing commands use the same handlers as their twins in the Archivo menu but are separate
// actions with their own fields, so each has its own enabled state. F11 is set here and is not in
// the shortcut table of initMenus. The table ends with a separator, which Qt menus hide by default
// until an item follows it.
constexpr MenuItemRow M_documentoItems[] = {
    // item                   caption                 kind  shortcut                                 tag handler
    {ITEM(M_doc_sig),         "&Siguiente",           Cmd,  Qt::CTRL | Qt::Key_Tab,                   0, &TForm1::M_doc_sigClick},
    {ITEM(M_doc_ant),         "&Anterior",            Cmd,  Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,   0, &TForm1::M_doc_antClick},
    {SEPARATOR},
    {ITEM(M_doc_cerrar),      "Cerrar",               Cmd,  Qt::CTRL | Qt::Key_F4,                    0, &TForm1::M_cerrardocClick},
    {ITEM(M_doc_cerrartodo),  "Cerrar todo",          Cmd,  NoKey,                                    0, &TForm1::M_cerrartodoClick},
    {SEPARATOR},
    {ITEM(M_listadoc),        "Lista documentos...",  Cmd,  QKeyCombination(Qt::Key_F11),             0, &TForm1::M_listadocClick},
    {SEPARATOR},
};

// These rows carry neither shortcut nor tag, so the handler alone decides what a click does.
constexpr MenuItemRow Ayuda1Items[] = {
    // item                 caption               kind  shortcut tag handler
    {ITEM(Contenidos_hlp),  "Contenidos",         Cmd,  NoKey,   0, &TForm1::Contenidos_hlpClick},
    {ITEM(Pagact_hlp),      "Página actual",      Cmd,  NoKey,   0, &TForm1::Pagact_hlpClick},
    {NAMED_SEPARATOR(N19)},
    {ITEM(M_novedades),     "Novedades",          Cmd,  NoKey,   0, &TForm1::M_novedadesClick},
    {SEPARATOR},
    {ITEM(AcercadeZEMA1),   "Acerca de ZEMA...",  Cmd,  NoKey,   0, &TForm1::AcercadeZEMA1Click},
};

#undef ITEM
#undef SUBMENU
#undef SEPARATOR
#undef NAMED_SEPARATOR

// Pairs a menu field with its rows. The field is a member pointer because the menus do not exist
// when this constant is built. The span lets tables of different lengths share one type; it owns
// nothing and refers to the constant arrays above.
struct MenuContents {
    Menu menu;
    std::span<const MenuItemRow> items;
};

// A submenu is filled after the menu that holds it.
constexpr MenuContents MenuContentsTable[] = {
    {&TForm1::Archivo1, Archivo1Items},         {&TForm1::M_abrir_recientes, M_abrir_recientesItems},
    {&TForm1::Edicin1, Edicin1Items},           {&TForm1::Ver1, Ver1Items},
    {&TForm1::Construccin1, Construccin1Items}, {&TForm1::Numerico1, Numerico1Items},
    {&TForm1::M_comp, M_compItems},             {&TForm1::M_MacCon, M_MacConItems},
    {&TForm1::M_opciones, M_opcionesItems},     {&TForm1::M_documento, M_documentoItems},
    {&TForm1::Ayuda1, Ayuda1Items},
};

}  // namespace

// To be called once per form, since a second call would append a second set of menus and overwrite
// the stored pointers. It has to run before initMenus, which sets tags and shortcuts through the
// action fields filled here without testing them for null.
void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const TopMenuRow& row : TopMenuTable) {
        // Captions contain accented letters and are read as UTF-8. The object names are plain
        // identifiers, for which Latin-1 is enough.
        QMenu* menu = bar->addMenu(QString::fromUtf8(row.caption));
        menu->setObjectName(QString::fromLatin1(row.name));
        // The menu and the action that represents it on the bar are two objects. Both get the
        // name, so a search by object name works for either type.
        menu->menuAction()->setObjectName(QString::fromLatin1(row.name));
        // From here on the field is valid; the connections below and the filling loop read it.
        this->*row.menu = menu;
    }
    // Placed after the loop above because these fields are set there. aboutToShow comes before the
    // menu appears, which gives each handler the chance to bring its items up to date first.
    connect(Ver1, &QMenu::aboutToShow, this, &TForm1::Ver1Click);
    connect(Edicin1, &QMenu::aboutToShow, this, &TForm1::Edicin1Click);
    // The edit menu alone is also told when it closes, so its two handlers run as a pair around
    // each opening.
    connect(Edicin1, &QMenu::aboutToHide, this, &TForm1::Edicin1Closed);
    connect(M_documento, &QMenu::aboutToShow, this, &TForm1::M_documentoClick);

    // Follows the order of the table: Archivo1 comes first and creates M_abrir_recientes, which
    // the second entry then fills. With the two swapped, the submenu pointer would not have been
    // set yet.
    for (const MenuContents& contents : MenuContentsTable) {
        // Read anew for each entry and not collected beforehand, because the pointer of the
        // submenu is stored during this very loop.
        QMenu* menu = this->*contents.menu;
        for (const MenuItemRow& row : contents.items) {
            // The pointer goes into a fixed field and not through the row, so a second submenu row
            // in the tables would overwrite the first one's pointer. Its items come later, from
            // its own entry.
            if (row.kind == ItemKind::Submenu) {
                // The only submenu of the form: the recent files.
                M_abrir_recientes = menu->addMenu(QString::fromUtf8(row.caption));
                M_abrir_recientes->setObjectName(QString::fromLatin1(row.name));
                M_abrir_recientes->menuAction()->setObjectName(QString::fromLatin1(row.name));
                // Skips the steps for actions: a submenu needs no handler, and its action is not
                // added to the window.
                continue;
            }
            // The menu owns the action either way; the fields of the form just point to it. The
            // caption of a separator is not used.
            QAction* action = row.kind == ItemKind::Separator ? menu->addSeparator()
                                                              : menu->addAction(QString::fromUtf8(row.caption));
            // Tested because an unnamed separator has neither name nor field; such a line can be
            // reached only through its menu.
            if (row.name) action->setObjectName(QString::fromLatin1(row.name));
            if (row.item) this->*row.item = action;
            // Comes after the name and the field are set, so that named separators get both, and
            // before everything that makes sense for commands alone.
            if (row.kind == ItemKind::Separator) continue;
            // Set from the kind for each row, so Chk rows alone can hold a mark; setChecked has no
            // effect on an action that is not checkable.
            action->setCheckable(row.kind == ItemKind::Check);
            // Everything but a header starts enabled. A disabled action cannot be triggered, by
            // mouse or by key.
            action->setEnabled(row.kind != ItemKind::Header);
            if (row.shortcut.toCombined() != 0) action->setShortcut(QKeySequence(row.shortcut));
            // Without a tag the data stays an invalid QVariant, which still reads as 0 through
            // toInt(), so a shared handler can read it in either case.
            if (row.tag != 0) action->setData(row.tag);
            // triggered fires on a click or a shortcut but not on setChecked, so applyViewSettings
            // can correct the marks without running these handlers. Its checked argument is
            // dropped, because the handlers take none.
            if (row.handler.click) connect(action, &QAction::triggered, this, row.handler.click);
            // The handler also receives the clicked action, so one method can serve several rows.
            // Pointer and action are captured by value, since the local names are gone when the
            // click comes. Passing this as context ends the connection when the form is destroyed.
            if (const SenderClick handler = row.handler.senderClick)
                connect(action, &QAction::triggered, this, [this, handler, action] { (this->*handler)(action); });
            // The window holds every command too, so its shortcut works while the menu bar is hidden.
            addAction(action);
        }
    }
}
