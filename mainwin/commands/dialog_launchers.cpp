// The window launchers: each shows its window over the main window and turns the window's result
// into the result its callers test.
#include "mainwin/commands/dialog_launchers.h"

#include <QDialog>

#include "dialogs/Acerca.h"
#include "dialogs/EDITELEM.h"
#include "dialogs/MACROS.h"
#include "dialogs/OP_ASP.h"
#include "dialogs/OP_GEN.h"
#include "dialogs/OP_LETRA.h"
#include "dialogs/MuevePan.h"
#include "dialogs/TEXTO.h"
#include "dialogs/animac.h"
#include "dialogs/calc.h"
#include "dialogs/fcolpar.h"
#include "dialogs/ed_param.h"
#include "dialogs/imprPan.h"
#include "dialogs/iterac.h"
#include "dialogs/pasopaso.h"
#include "dialogs/puncoord.h"
#include "dialogs/vidioma.h"
#include "dialogs/vlista.h"
#include "dialogs/vlistadoc.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/commands/dialog_port.h"

// Opens the program's secondary windows for the main window, its menus and the canvas, and gives
// callers a result they can test. Windows that need the `TForm1` get it from `mainWindowOf`; if
// there is none, the launcher returns `ModalResultCancel` without opening anything. Otherwise the
// window's own result is passed on or reduced to OK or Cancel. The calculator and animation
// windows are reached through global pointers, and calls for them do nothing while those are null.
// Colour and font choices go through `dialogPort()`, so an installed port can answer them.
void showWindowNotAvailable(QWidget* owner) {
    showProgramMessage(owner, WindowNotAvailableMessage, MessageIcon::Information);
}

namespace {

// The windows sit over the one main window; the owner passed is that window or one of its children.
TForm1* mainWindowOf(QWidget* owner) {
    // Climbs from the owner through its parents to the first `TForm1`. A null owner, or one
    // outside any main window, falls back to `Form1`, which may be null too, so callers test the
    // result.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm1*>(w)) return form;
    return Form1;
}

// A window that shows itself over the main window and gives its own result.
std::int32_t withMainWindow(QWidget* owner, int (*run)(TForm1&)) {
    TForm1* main = mainWindowOf(owner);
    // The value of `run` is returned unchanged, so the functions given here must themselves answer
    // with modal results.
    return main ? run(*main) : ModalResultCancel;
}

}  // namespace

// A text is edited in place in the text editor; every other element in the element editor.
std::int32_t openElementEditor(QWidget* owner, elem* element) {
    // The kind is tested first because `static_cast` checks nothing at run time: an element of
    // kind `KindTexto` must really be a `TextElement`. A null element goes on to the element
    // editor.
    if (element && element->kind == KindTexto) return editTextElement(owner, static_cast<TextElement*>(element));
    return runElementEditor(owner, element);
}

std::int32_t openTextEditor(QWidget* owner, QPoint screenTopLeft,
                            const std::function<void(const std::vector<std::string>& lines)>& accepted) {
    return runTextEditor(owner, screenTopLeft, accepted);
}

std::int32_t openParameterEditor(QWidget* owner, elem* parameter) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    runParameterEditor(*main, parameter);
    // OK here means that the editor was shown and has closed; it does not tell whether the
    // parameter changed.
    return ModalResultOk;
}

std::int32_t openPointByCoordinatesWindow(QWidget* owner, elem* plottedPoint) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    runPointByCoordinates(*main, plottedPoint);
    return ModalResultOk;
}

void showCalculator(QWidget*, elem* edited) {
    if (!calcWindow) return;
    if (edited) calcWindow->openToEdit(edited);
    else calcWindow->openForNewElement();
}

void addCalculatorOperand(QWidget*, elem* element) {
    // The calculator must be on screen: an element clicked while it is hidden is not added.
    if (calcWindow && calcWindow->isVisible()) calcWindow->addOperandFromCanvas(element);
}

std::int32_t openMacroManager(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    // Only a pick counts as OK. Any other way of leaving the manager becomes Cancel.
    return runMacroManager(*main) == MacroManagerPick ? ModalResultOk : ModalResultCancel;
}
void showAnimationWindow(QWidget*) {
    if (!animationWindow) return;
    animationWindow->show();
    // Showing a window that is already visible does not bring it forward, so it is raised as well.
    animationWindow->raise();
}

void animationEntryToggled(QWidget*, elem* element) {
    if (!animationWindow) return;
    // Stored before the refresh, so that the element is already in place while the list is
    // rebuilt.
    animationWindow->lastToggledElement = element;
    animationWindow->refreshAnimationList();
}
std::int32_t openIterationWindow(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    return runIterationWindow(*main) == IterationWindowPick ? ModalResultOk : ModalResultCancel;
}

std::int32_t openIterationCountWindow(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    // Reads as `(main && run) ? OK : Cancel`: without a main window the count window is never
    // opened.
    return main && runIterationCountWindow(*main) ? ModalResultOk : ModalResultCancel;
}
std::int32_t openParametricColourWindow(QWidget* owner, std::int32_t& mode) {
    return runParametricColourWindow(owner, mode);
}

bool chooseRgbColour(QWidget* owner, std::int32_t& colour) {
    // The current colour is the dialog's starting value. On cancel it stays untouched, so callers
    // can pass their live value.
    const std::optional<std::int32_t> chosen = dialogPort().chooseColour(owner, colour);
    if (!chosen) return false;
    colour = *chosen;
    return true;
}

bool chooseFontWithColour(QWidget* owner, tFont& font) {
    // The font dialog starts from `font` and offers sizes up to 72. `font` is written only after a
    // choice.
    const std::optional<tFont> chosen = dialogPort().chooseFont(owner, font, ElementFontSizeLimit);
    if (!chosen) return false;
    font = *chosen;
    return true;
}

std::int32_t openGeneralOptions(QWidget* owner) { return withMainWindow(owner, runGeneralOptionsDialog); }
std::int32_t openAppearanceOptions(QWidget* owner) { return withMainWindow(owner, runAppearanceOptionsDialog); }
std::int32_t openFontOptions(QWidget* owner) { return withMainWindow(owner, runFontOptionsDialog); }
std::int32_t openStepByStepReplay(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    runStepByStepReplay(*main);
    return ModalResultOk;
}
std::int32_t openConstructionList(QWidget* owner) { return withMainWindow(owner, runConstructionList); }
std::int32_t openDocumentList(QWidget* owner) { return withMainWindow(owner, runDocumentListWindow); }
std::int32_t openLanguageWindow(QWidget* owner) { return withMainWindow(owner, runLanguageWindow); }
std::int32_t openAboutBox(QWidget* owner) { return withMainWindow(owner, runAboutBox); }
std::int32_t openPrintPanel(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    // Both a missing main window and a false result of the print panel come out as Cancel.
    if (!main || !runPrintPanel(*main)) return ModalResultCancel;
    return ModalResultOk;
}

std::int32_t openPlaneMover(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    // The animation waits (its window hidden, its thread suspended) while the view is moved.
    const bool animating = animationWindow && animationWindow->isVisible();
    // Hidden only if it was visible, and the flag is kept, so that a window the user had closed
    // does not appear afterwards.
    if (animating) animationWindow->hide();
    const int result = runPlaneMover(*main);
    // Done before the result is looked at, so the animation window returns after a cancelled move
    // too.
    if (animating) animationWindow->show();
    // Qt's codes differ from the modal results: Accepted is 1 and stays 1, but Rejected is 0 and
    // has to become 2.
    return result == QDialog::Accepted ? ModalResultOk : ModalResultCancel;
}
