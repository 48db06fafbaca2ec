// Forwards the canvas's arrow keys to the engine's nudge of the selection.
#include "mainwin/canvas/selection_nudge.h"

#include "engine/constructions/construction_edits.h"

void nudgeSelectionByKey(std::int32_t key, std::int32_t shift) { nudgeSelection(key, shift); }
