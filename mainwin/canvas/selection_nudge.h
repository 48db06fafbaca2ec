// The arrow-key nudge of the selection, reached through a unit of its own: the engine's edits header
// and the window port both define the shift-state constant `ShiftStateCtrl`, so no file includes both.
#pragma once

#include <cstdint>

// Moves the current document's selection one step for arrow key `key` (37..40); Ctrl (bit 4 of
// `shift`) takes the longer step. The caller takes the checkpoint and recomputes.
void nudgeSelectionByKey(std::int32_t key, std::int32_t shift);
