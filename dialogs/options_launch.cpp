// Launcher steps shared by the options dialogs.
#include "dialogs/options_launch.h"

#include <QDialog>

#include "dialogs/window_helpers.h"
#include "mainwin/PRINCIP.h"
#include "render/redraw.h"

void prepareForOptionsDialog(TForm1& form) {
    form.selectTool(ToolSel, form.Sel);
    form.recomputeAndRepaint(0);
}

void redrawAndPaint(TForm1& form) {
    redrawConstruction(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr);
    form.FormPaint();
}

int showCentredModal(QDialog& dialog, TForm1& form) {
    dialog.adjustSize();
    centerOverControl(dialog, form);
    return dialogPort().runModal(dialog);
}
