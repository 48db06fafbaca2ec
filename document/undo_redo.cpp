// The undo history of a document. While an undone state is shown the live element list is the
// snapshot's own list (no copy); the next checkpoint first replaces it by a fresh copy so that
// editing never reaches the stored state. Held element pointers are carried over after every
// switch of the live list, before any list is freed, so none is left pointing into a freed list.
#include "document/undo_redo.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/model/clone.h"

UndoHost* undoHost = nullptr;

namespace {

c_undoredo& historyOf(Documento_zema& d) {
    if (!d.history) d.history = std::make_unique<c_undoredo>();
    return *d.history;
}

std::unique_ptr<c_undoredo::mod_cnt> captureLive(Documento_zema& d) {
    auto s = std::make_unique<c_undoredo::mod_cnt>();
    captureSnapshot(d.firstElement, *s, d.tracedElements, d.animations);
    return s;
}

// The live lists become the given ones; pointers held elsewhere follow, then everything is
// recomputed. `previousHead` must still be alive.
void switchLiveList(Documento_zema& d, elem* first, elem* last, const std::vector<elem*>& traced,
                    const std::vector<AnimationEntry>& animations) {
    elem* previousHead = d.firstElement;
    d.firstElement = first;
    d.lastElement = last;
    d.tracedElements = traced;
    d.animations = animations;
    if (previousHead != first) resolvePointersAfterCheckpoint(previousHead);
    if (undoHost) undoHost->recomputeAndRedraw();
}

}  // namespace

void restoreSnapshot(c_undoredo::mod_cnt& s) {
    if (!currentDocument) return;
    switchLiveList(*currentDocument, s.firstElement, s.lastElement, s.tracedElements, s.animations);
}

void truncateHistory(Documento_zema& d, std::int32_t k) {
    c_undoredo& h = historyOf(d);
    const std::int32_t keep = std::clamp(k + 1, 0, h.count);
    for (std::int32_t i = keep; i < h.count; ++i) {
        if (h.snapshots[i]->firstElement == d.firstElement && d.firstElement) {
            // The live list is this snapshot's: it goes with it, and so do the tables into it.
            d.firstElement = d.lastElement = nullptr;
            d.tracedElements.clear();
            d.animations.clear();
        }
    }
    h.snapshots.resize(static_cast<std::size_t>(keep));  // releases the records and their lists
    h.count = keep;
    h.current = std::min(h.current, h.count);
}

void resolvePointersAfterCheckpoint(elem* previousHead) {
    if (!currentDocument) return;
    remapHeldElementPointers(previousHead, currentDocument->firstElement);
}

void recordUndoStep() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    c_undoredo& h = historyOf(*d);
    d->changedSinceOpen = 1;
    d->modified = 1;
    if (h.current == h.count) {
        // At the end: store a copy of the state before the change; the live list stays in use.
        h.snapshots.push_back(captureLive(*d));
        ++h.count;
        ++h.current;
    } else {
        // An undone state is shown and the live list is snapshot `current` itself: drop the redo
        // tail, then continue on a fresh copy so the stored state is never edited.
        if (h.current < h.count - 1) truncateHistory(*d, h.current);
        std::unique_ptr<c_undoredo::mod_cnt> fresh = captureLive(*d);
        switchLiveList(*d, fresh->firstElement, fresh->lastElement, fresh->tracedElements, fresh->animations);
        fresh->firstElement = fresh->lastElement = nullptr;  // the document owns the copy now
        ++h.current;
    }
    d->undoTailSaved = 0;
    updateUndoButtons();
}

int undoOneStep() {
    Documento_zema* d = currentDocument;
    if (!d) return 0;
    c_undoredo& h = historyOf(*d);
    if (h.current <= 0) return 0;
    if (h.current == h.count && d->undoTailSaved == 0) {
        // Keep the latest state so that redo can return to it. The live list itself becomes that
        // snapshot: a copy would leave the live list with no owner once the older state is shown.
        auto tail = std::make_unique<c_undoredo::mod_cnt>();
        tail->firstElement = d->firstElement;
        tail->lastElement = d->lastElement;
        tail->tracedElements = d->tracedElements;
        tail->animations = d->animations;
        h.snapshots.push_back(std::move(tail));
        ++h.count;
        d->undoTailSaved = 1;
    }
    restoreSnapshot(*h.snapshots[h.current - 1]);
    --h.current;
    if (undoHost) undoHost->repaint();
    updateUndoButtons();
    return 1;
}

int redoOneStep() {
    Documento_zema* d = currentDocument;
    if (!d) return 0;
    c_undoredo& h = historyOf(*d);
    if (h.current >= h.count - 1) return 0;
    ++h.current;
    restoreSnapshot(*h.snapshots[h.current]);
    if (undoHost) undoHost->repaint();
    updateUndoButtons();
    return 1;
}

bool canUndo(const Documento_zema& d) { return d.history && d.history->current > 0; }
bool canRedo(const Documento_zema& d) { return d.history && d.history->current < d.history->count - 1; }

void updateUndoButtons() {
    if (!undoHost) return;
    if (!currentDocument) {
        undoHost->setUndoButtons(false, false);
        return;
    }
    undoHost->setUndoButtons(canUndo(*currentDocument), canRedo(*currentDocument));
}
