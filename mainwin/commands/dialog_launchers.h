// One function per secondary window of the program: what the main window, its menus and the canvas
// call to show that window. A long-lived window asked for before start-up made it answers with a
// notice (captioned "ZEMA", through the dialog port) and the result of a cancelled window.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
struct elem;
struct tFont;

// Modal results as the callers test them.
constexpr std::int32_t ModalResultOk = 1;
constexpr std::int32_t ModalResultCancel = 2;

// The message id of the notice, and the notice itself (information icon).
constexpr std::int32_t WindowNotAvailableMessage = 1190;
void showWindowNotAvailable(QWidget* owner);

// --- Element editing ---------------------------------------------------------------------------
// TEdit_elem on `element` (the undo checkpoint is already taken).
std::int32_t openElementEditor(QWidget* owner, elem* element);
// TVTexto for a new text, its top-left corner at `screenTopLeft`. While the window is still open
// after OK, `accepted` is called with its lines (creation reads the editor then).
std::int32_t openTextEditor(QWidget* owner, QPoint screenTopLeft,
                            const std::function<void(const std::vector<std::string>& lines)>& accepted);
// TV_ed_param on a parameter (modal; the checkpoint is taken).
std::int32_t openParameterEditor(QWidget* owner, elem* parameter);
// TV_puncoord for a plotted point (kind 60), or with null for new points (modal).
std::int32_t openPointByCoordinatesWindow(QWidget* owner, elem* plottedPoint);

// --- The calculator (modeless, lives for the whole run) ----------------------------------------
// TV_calc, on `edited` (a calculation or function to replace) or on a new expression with null.
void showCalculator(QWidget* owner, elem* edited);
// An element clicked with a calculator tool becomes an operand of its expression; nothing while the
// window is not there.
void addCalculatorOperand(QWidget* owner, elem* element);

// --- Macros, animation, iteration, colours ------------------------------------------------------
// TMacCon, modal; ModalResultCancel ends the macro tools.
std::int32_t openMacroManager(QWidget* owner);
// TV_animac, modeless.
void showAnimationWindow(QWidget* owner);
// The animation tool toggled `element` in the document's table: the window's list follows.
void animationEntryToggled(QWidget* owner, elem* element);
// TV_iterac, modal; ModalResultCancel ends the iteration tool.
std::int32_t openIterationWindow(QWidget* owner);
// TV_iterac_ni, the number of iterations, modal.
std::int32_t openIterationCountWindow(QWidget* owner);
// TVcolpar, modal: on OK `mode` holds the chosen parametric colour mode.
std::int32_t openParametricColourWindow(QWidget* owner, std::int32_t& mode);
// The RGB colour window (colours 0x00BBGGRR): true with `colour` set when one was chosen.
bool chooseRgbColour(QWidget* owner, std::int32_t& colour);
// The largest size the font window offers for the font of an element.
constexpr std::int32_t ElementFontSizeLimit = 72;
// The font window with its colour: true with `font` set when one was chosen.
bool chooseFontWithColour(QWidget* owner, tFont& font);

// --- Options, lists, replay, printing, plane mover, language, About -----------------------------
std::int32_t openGeneralOptions(QWidget* owner);      // TOp_general
std::int32_t openAppearanceOptions(QWidget* owner);   // TOp_aspecto
std::int32_t openFontOptions(QWidget* owner);         // TOp_fon
std::int32_t openStepByStepReplay(QWidget* owner);    // TPaP
std::int32_t openConstructionList(QWidget* owner);    // TV_lista
std::int32_t openDocumentList(QWidget* owner);        // TV_listadoc
std::int32_t openPrintPanel(QWidget* owner);          // TV_imp
std::int32_t openPlaneMover(QWidget* owner);          // TMuePan
std::int32_t openLanguageWindow(QWidget* owner);      // TV_selidioma
std::int32_t openAboutBox(QWidget* owner);            // TAcerca
