// The window launchers. Each window replaces its own body here when it is built; until then the
// user reads why nothing opens and the caller gets a cancelled window.
#include "mainwin/dialog_launchers.h"

#include <QDialog>

#include "dialogs/MuevePan.h"
#include "dialogs/animac.h"
#include "dialogs/imprPan.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/dialog_port.h"

void showWindowNotAvailable(QWidget* owner) {
    showProgramMessage(owner, WindowNotAvailableMessage, MessageIcon::Information);
}

namespace {

std::int32_t notAvailable(QWidget* owner) {
    showWindowNotAvailable(owner);
    return ModalResultCancel;
}

}  // namespace

std::int32_t openElementEditor(QWidget* owner, elem*) { return notAvailable(owner); }

std::int32_t openTextEditor(QWidget* owner, QPoint,
                            const std::function<void(const std::vector<std::string>& lines)>&) {
    return notAvailable(owner);
}

std::int32_t openParameterEditor(QWidget* owner, elem*) { return notAvailable(owner); }
std::int32_t openPointByCoordinatesWindow(QWidget* owner, elem*) { return notAvailable(owner); }

void showCalculator(QWidget* owner, elem*) { showWindowNotAvailable(owner); }
// The notice came when the calculator tool was chosen; every operand click need not repeat it.
void insertIntoCalculator(QWidget*, const std::string&) {}

std::int32_t openMacroManager(QWidget* owner) { return notAvailable(owner); }
void showAnimationWindow(QWidget*) {
    if (!animationWindow) return;
    animationWindow->show();
    animationWindow->raise();
}

void animationEntryToggled(QWidget*, elem* element) {
    if (!animationWindow) return;
    animationWindow->lastToggledElement = element;
    animationWindow->refreshAnimationList();
}
std::int32_t openIterationWindow(QWidget* owner) { return notAvailable(owner); }
std::int32_t openIterationCountWindow(QWidget* owner) { return notAvailable(owner); }
std::int32_t openParametricColourWindow(QWidget* owner, std::int32_t&) { return notAvailable(owner); }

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
std::int32_t openStepByStepReplay(QWidget* owner) { return notAvailable(owner); }
std::int32_t openConstructionList(QWidget* owner) { return notAvailable(owner); }
std::int32_t openDocumentList(QWidget* owner) { return notAvailable(owner); }
std::int32_t openPrintPanel(QWidget* owner) {
    auto* main = qobject_cast<TForm1*>(owner);
    if (!main || !runPrintPanel(*main)) return ModalResultCancel;
    return ModalResultOk;
}
std::int32_t openPlaneMover(QWidget* owner) {
    auto* main = qobject_cast<TForm1*>(owner);
    if (!main) return ModalResultCancel;
    // The animation waits (its window hidden, its thread suspended) while the view is moved.
    const bool animating = animationWindow && animationWindow->isVisible();
    if (animating) animationWindow->hide();
    const int result = runPlaneMover(*main);
    if (animating) animationWindow->show();
    return result == QDialog::Accepted ? ModalResultOk : ModalResultCancel;
}
std::int32_t openLanguageWindow(QWidget* owner) { return notAvailable(owner); }
std::int32_t openAboutBox(QWidget* owner) { return notAvailable(owner); }
