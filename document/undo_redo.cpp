// The undo history of a document. While an undone state is shown the live element list is the
// snapshot's own list (no copy); the next checkpoint first replaces it by a fresh copy so that
// editing never reaches the stored state. Held element pointers are carried over after every
// switch of the live list, before any list is freed, so none is left pointing into a freed list.
#include "document/undo_redo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/model/clone.h"
#include "engine/model/elem.h"

UndoHost* undoHost = nullptr;

namespace {

std::size_t byteLimitOverride = 0;

template <class V>
std::size_t vectorBytes(const V& v) {
    return v.capacity() * sizeof(typename V::value_type);
}

// One record with what it owns; texts and fonts counted by their size, which is near enough.
std::size_t recordBytes(const elem* e) {
    std::size_t n = e->font ? sizeof(tFont) : 0;
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Elem: return n + sizeof(elem);
    case RecordType::Polygon: return n + sizeof(PolygonElement) + vectorBytes(static_cast<const PolygonElement*>(e)->sides);
    case RecordType::Curve: {
        auto* c = static_cast<const CurveElement*>(e);
        return n + sizeof(CurveElement) + vectorBytes(c->samplePoints) + vectorBytes(c->sampleSecondPoints) +
               vectorBytes(c->sampleParameters) + vectorBytes(c->sampleColours);
    }
    case RecordType::Funcion: {
        auto* f = static_cast<const funcion*>(e);
        return n + sizeof(funcion) + f->expressionText.size() + vectorBytes(f->postfixCodes) +
               vectorBytes(f->valueTable) + vectorBytes(f->refs) + vectorBytes(f->refSerials);
    }
    case RecordType::Table: {
        auto* t = static_cast<const TableElement*>(e);
        return n + sizeof(TableElement) + vectorBytes(t->columns) + vectorBytes(t->columnSerials) +
               vectorBytes(t->tableValues);
    }
    case RecordType::Axes: return n + sizeof(AxesElement);
    case RecordType::Coordinates: return n + sizeof(CoordinatesElement);
    case RecordType::Ecuacion: return n + sizeof(ecuacion) + static_cast<const ecuacion*>(e)->equationText.size();
    case RecordType::Text: {
        auto* t = static_cast<const TextElement*>(e);
        n += sizeof(TextElement) + sizeof(tFont) + vectorBytes(t->lines) + vectorBytes(t->runs);
        for (const std::string& line : t->lines) n += line.size();
        return n;
    }
    case RecordType::Nombre: return n + sizeof(nombre) + static_cast<const nombre*>(e)->labelText.size();
    case RecordType::Comprop: return n + sizeof(comprop);
    case RecordType::Conic: return n + sizeof(ConicElement);
    case RecordType::Parameter: return n + sizeof(ParameterElement);
    case RecordType::Boton: {
        auto* b = static_cast<const boton*>(e);
        return n + sizeof(boton) + vectorBytes(b->targets) + vectorBytes(b->targetSerials) +
               vectorBytes(b->targetFlags);
    }
    case RecordType::Bitmap: return n + sizeof(BitmapElement) + vectorBytes(static_cast<const BitmapElement*>(e)->image);
    case RecordType::Iteration: {
        auto* it = static_cast<const IterationElement*>(e);
        return n + sizeof(IterationElement) + vectorBytes(it->members) + vectorBytes(it->memberSerials) +
               vectorBytes(it->imageIndex);
    }
    }
    return n + sizeof(elem);
}

std::size_t listBytes(const elem* head) {
    std::size_t n = 0;
    for (const elem* e = head; e; e = e->nextElement) n += recordBytes(e);
    return n;
}

// Drops the oldest steps while the history holds more than its bound. The step just before the
// current state stays, and so does a snapshot whose list is the live one.
void boundHistory(Documento_zema& d) {
    c_undoredo& h = *d.history;
    const std::size_t limit = undoHistoryByteLimit();
    std::size_t total = undoHistoryBytes(d);
    std::int32_t drop = 0;
    while (total > limit && h.current - drop > 1 && h.snapshots[static_cast<std::size_t>(drop)]->firstElement != d.firstElement) {
        total -= h.snapshots[static_cast<std::size_t>(drop)]->bytes;
        ++drop;
    }
    if (drop == 0) return;
    h.snapshots.erase(h.snapshots.begin(), h.snapshots.begin() + drop);  // frees their copies
    h.count -= drop;
    h.current -= drop;
}

c_undoredo& historyOf(Documento_zema& d) {
    if (!d.history) d.history = std::make_unique<c_undoredo>();
    return *d.history;
}

std::unique_ptr<c_undoredo::mod_cnt> captureLive(Documento_zema& d) {
    auto s = std::make_unique<c_undoredo::mod_cnt>();
    captureSnapshot(d.firstElement, *s, d.tracedElements, d.animations);
    s->bytes = listBytes(s->firstElement);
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
    boundHistory(*d);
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
        tail->bytes = listBytes(tail->firstElement);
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

std::size_t undoHistoryByteLimit() {
    if (byteLimitOverride) return byteLimitOverride;
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 64 * MiB;
    const std::uint64_t physical = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(physical / 8, 64 * MiB, 4096 * MiB));
}

void setUndoHistoryByteLimit(std::size_t bytes) { byteLimitOverride = bytes; }

std::size_t undoHistoryBytes(const Documento_zema& d) {
    std::size_t n = 0;
    if (d.history)
        for (const auto& s : d.history->snapshots) n += s->bytes;
    return n;
}
