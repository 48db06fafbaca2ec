// Undo and redo of the current document: the history keeps whole copies of the element list
// (snapshots) instead of inverse operations, since every kind would need its own inverse and a
// copy is one operation for all of them. A checkpoint is taken before every change. The copies'
// memory is bounded: past the bound the oldest steps are dropped.
#pragma once

#include <cstdint>

#include "engine/model/documento.h"

// What undo needs from the windows above it. The main window installs one; tests a recording one.
// With none installed undo works on the lists alone.
struct UndoHost {
    virtual ~UndoHost() = default;
    virtual void recomputeAndRedraw() {}  // recompute every element, redraw into the back buffer
    virtual void repaint() {}             // copy the back buffer to the screen
    virtual void setUndoButtons(bool undoEnabled, bool redoEnabled) { (void)undoEnabled, (void)redoEnabled; }
};
extern UndoHost* undoHost;  // may be null

// The checkpoint, taken on the current document before every change a user makes.
void recordUndoStep();

// One step back or forward on the current document; 1 done, 0 when there is no such step.
int undoOneStep();
int redoOneStep();

// Makes the snapshot's lists the current document's live lists (the element list is shared with
// the snapshot, the two tables are copied), carries the program's element pointers over and
// recomputes and redraws.
void restoreSnapshot(c_undoredo::mod_cnt& s);

// Discards every snapshot of d after index k (k = -1 discards all). A live list shared with a
// discarded snapshot is freed with it and d is left with no elements.
void truncateHistory(Documento_zema& d, std::int32_t k);

// Carries every element pointer the program holds (registered `ElementPointerHolder`s and the
// construction request) over from previousHead's list to the current document's list.
void resolvePointersAfterCheckpoint(elem* previousHead);

bool canUndo(const Documento_zema& d);  // current > 0
bool canRedo(const Documento_zema& d);  // current < count - 1
// Passes the two states of the current document to the host (both off without a document).
void updateUndoButtons();

// The most memory the undo history of one document may hold: an eighth of the machine's physical
// memory, within 64 MiB .. 4 GiB (64 MiB when it cannot be read), unless a test set its own.
// Past it the oldest steps are dropped; the latest step back always stays.
std::size_t undoHistoryByteLimit();
void setUndoHistoryByteLimit(std::size_t bytes);  // 0: the machine's bound again
// The approximate memory the history of d holds now.
std::size_t undoHistoryBytes(const Documento_zema& d);
