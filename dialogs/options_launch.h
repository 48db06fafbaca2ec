// What the options dialogs' entries share: the dialog centred over the main window and shown
// modally.
#pragma once

class QDialog;
class TForm1;

// The dialog sized to its contents, centred over the main window and shown modally; its result.
int showCentredModal(QDialog& dialog, TForm1& form);
