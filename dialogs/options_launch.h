// What the three options dialogs' launchers share: before the dialog the move tool and a fresh
// drawing; after it a redraw, with or without recomputing.
#pragma once

class QDialog;
class TForm1;

// The move tool, the drawing recomputed and redrawn without the hover pick, repainted.
void prepareForOptionsDialog(TForm1& form);
// The drawing redrawn into the back buffer (nothing recomputed) and repainted.
void redrawAndPaint(TForm1& form);
// The dialog centred over the main window and shown modally; its result.
int showCentredModal(QDialog& dialog, TForm1& form);
