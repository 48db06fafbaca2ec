// "Guardar opciones" of the Options menu on the main window: the question, the window's placement
// and the options file.
#pragma once

class TForm1;

// After Yes to message 1011, the options are written with the window's state and normal bounds and
// the current document's colours and units, which new documents then take.
void saveOptionsFromMenu(TForm1& form);
