// The options dialogs' modal showing.
#include "dialogs/options_launch.h"

#include <QDialog>

#include "dialogs/window_helpers.h"
#include "mainwin/PRINCIP.h"

int showCentredModal(QDialog& dialog, TForm1& form) {
    dialog.adjustSize();
    centerOverControl(dialog, form);
    return dialogPort().runModal(dialog);
}
