// What the options and list dialogs share: their OK / Cancel row, and the dialog centred over the
// main window and shown modally.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TForm1;

// "OK" and "Cancel" at the right end of a row, named as given; OK is the default button (Enter)
// when okIsDefault, else neither button takes Enter.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton*& ok, const char* okName, QPushButton*& cancel,
                         const char* cancelName, bool okIsDefault);

// The dialog sized to its contents, centred over the main window and shown modally; its result.
int showCentredModal(QDialog& dialog, TForm1& form);
