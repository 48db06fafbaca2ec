// The window launchers. Each window replaces its own body here when it is built; until then the
// user reads why nothing opens and the caller gets a cancelled window.
#include "mainwin/dialog_launchers.h"

#include <QDialog>

#include "dialogs/MACROS.h"
#include "dialogs/MuevePan.h"
#include "dialogs/animac.h"
#include "dialogs/calc.h"
#include "dialogs/ed_param.h"
#include "dialogs/imprPan.h"
#include "dialogs/iterac.h"
#include "dialogs/pasopaso.h"
#include "dialogs/puncoord.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/dialog_port.h"

// Gives the main window one function for each secondary window, so that callers deal with result
// codes and not with the window classes. The modal launchers find the main form from the owner,
// run the window on it and turn the outcome into ModalResultOk or ModalResultCancel. The
// calculator and the animation window are different: they stay open beside the drawing, are
// reached through calcWindow and animationWindow, and are left alone when those are null.
// Launchers without a window show a message and answer as if the user had cancelled.
void showWindowNotAvailable(QWidget* owner) {
    showProgramMessage(owner, WindowNotAvailableMessage, MessageIcon::Information);
}

namespace {

std::int32_t notAvailable(QWidget* owner) {
    showWindowNotAvailable(owner);
    return ModalResultCancel;
}

// The windows sit over the one main window; the owner passed is that window or one of its children.
TForm1* mainWindowOf(QWidget* owner) {
    // The search starts at the owner itself and climbs through its parents. A null owner, or one
    // outside the main window, falls back to Form1, which can be null too, hence the test in the
    // callers.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm1*>(w)) return form;
    return Form1;
}

}  // namespace

std::int32_t openElementEditor(QWidget* owner, elem*) { return notAvailable(owner); }

// The callback for the lines is not called, so the caller receives no text.
std::int32_t openTextEditor(QWidget* owner, QPoint,
                            const std::function<void(const std::vector<std::string>& lines)>&) {
    return notAvailable(owner);
}

// Ok means that the editor was run, not that a value was changed; Cancel means there was no main
// window to run it on.
std::int32_t openParameterEditor(QWidget* owner, elem* parameter) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    runParameterEditor(*main, parameter);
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
    // A null element asks for a new one; otherwise the calculator opens on the element given.
    if (edited) calcWindow->openToEdit(edited);
    else calcWindow->openForNewElement();
}

void addCalculatorOperand(QWidget*, elem* element) {
    // Operands count only while the calculator is on screen; a hidden one ignores them.
    if (calcWindow && calcWindow->isVisible()) calcWindow->addOperandFromCanvas(element);
}

std::int32_t openMacroManager(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    // Only a picked macro gives Ok; closing the manager in any other way counts as Cancel.
    return runMacroManager(*main) == MacroManagerPick ? ModalResultOk : ModalResultCancel;
}
void showAnimationWindow(QWidget*) {
    if (!animationWindow) return;
    animationWindow->show();
    // show() does nothing for a window already visible, so raise() is what brings it to the front.
    animationWindow->raise();
}

void animationEntryToggled(QWidget*, elem* element) {
    if (!animationWindow) return;
    // Set before the refresh, so that the list is rebuilt with the new element already recorded.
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
    // The null test comes first, so without a main window nothing is run and the answer is Cancel.
    return main && runIterationCountWindow(*main) ? ModalResultOk : ModalResultCancel;
}
std::int32_t openParametricColourWindow(QWidget* owner, std::int32_t&) { return notAvailable(owner); }

// False tells the caller that no colour was chosen; the one passed by reference keeps its value.
bool chooseRgbColour(QWidget* owner, std::int32_t&) {
    showWindowNotAvailable(owner);
    return false;
}

bool chooseFontWithColour(QWidget* owner, tFont&) {
    showWindowNotAvailable(owner);
    return false;
}

std::int32_t openGeneralOptions(QWidget* owner) { return notAvailable(owner); }
std::int32_t openAppearanceOptions(QWidget* owner) { return notAvailable(owner); }
std::int32_t openFontOptions(QWidget* owner) { return notAvailable(owner); }
// As with the parameter editor, Ok says that the replay ran, not how it ended.
std::int32_t openStepByStepReplay(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    runStepByStepReplay(*main);
    return ModalResultOk;
}
std::int32_t openConstructionList(QWidget* owner) { return notAvailable(owner); }
std::int32_t openDocumentList(QWidget* owner) { return notAvailable(owner); }
std::int32_t openPrintPanel(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main || !runPrintPanel(*main)) return ModalResultCancel;
    return ModalResultOk;
}

std::int32_t openPlaneMover(QWidget* owner) {
    TForm1* main = mainWindowOf(owner);
    if (!main) return ModalResultCancel;
    // The animation waits (its window hidden, its thread suspended) while the view is moved.
    const bool animating = animationWindow && animationWindow->isVisible();
    if (animating) animationWindow->hide();
    const int result = runPlaneMover(*main);
    // Runs whether the move was accepted or cancelled, but only for a window that was visible at
    // the start, so one the user had closed stays closed.
    if (animating) animationWindow->show();
    return result == QDialog::Accepted ? ModalResultOk : ModalResultCancel;
}
std::int32_t openLanguageWindow(QWidget* owner) { return notAvailable(owner); }
std::int32_t openAboutBox(QWidget* owner) { return notAvailable(owner); }
