// The main window's hosts of the engine and the undo history. A destroyed element leaves every
// pointer kept outside the lists; lists whose positions carry meaning (the calculator's letters,
// the iteration table's columns) are emptied rather than shifted, so no operand changes its letter.
#include "mainwin/engine_hooks_impl.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>

#include "dialogs/TEXTO.h"
#include "engine/geometry/coordinates.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/buttons_and_blink.h"
#include "mainwin/frame/canvas_area.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// The hosts are thin adapters: calls from the engine, the undo history and element creation become
// changes to shared globals or calls on the form. Constructing a MainWindowHosts publishes
// pointers to its members in those globals, this one included, and destroying it withdraws them.
// When an element goes, the built-in holders are cleared first and the registered listeners are
// told last. The hosts keep a reference to the form, so it has to outlive them.
MainWindowEngineHooks* installedHooks = nullptr;

// Compares addresses only; the element itself is not read.
bool contains(const ElementPtrList& list, const elem* e) { return std::find(list.begin(), list.end(), e) != list.end(); }

void dropFromCreationContext(elem* e) {
    CreationContext& c = creationContext;
    // This list is closed up rather than emptied, and an element that occurs in it twice loses
    // both entries.
    c.pointList.erase(std::remove(c.pointList.begin(), c.pointList.end(), e), c.pointList.end());
    // A hit in either list empties both. With operands at places 0, 1 and 2, erasing place 1 would
    // move the last one down and give it another letter.
    if (contains(c.calcOperands, e) || contains(c.calcFunctions, e)) {
        c.calcOperands.clear();
        c.calcFunctions.clear();
    }
    const bool inTable = std::any_of(c.iterationRows.begin(), c.iterationRows.end(),
                                     [e](const ElementPtrList& row) { return contains(row, e); });
    // One hit in one row discards the whole table, rows without the element included.
    if (inTable) c.iterationRows.clear();
    if (c.iterationCountElement == e) c.iterationCountElement = nullptr;
}

void dropFromRequest(elem* e) {
    ConstructionRequest* r = constructionRequest;
    if (!r) return;
    // Slots are nulled in place, so the other parents keep their positions; an element used as two
    // parents leaves both.
    for (elem** parent : {&r->parent1, &r->parent2, &r->parent3})
        if (*parent == e) *parent = nullptr;
}

// Null while there is no redraw pipeline; the two recomputeAndRedraw methods below pass that null
// on.
Canvas* backCanvas() { return redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr; }

}  // namespace

// ---- Engine hooks --------------------------------------------------------------------------------

void MainWindowEngineHooks::elementDestroyed(elem* e) {
    if (!e) return;
    forgetElement(e);
    dropFromCreationContext(e);
    dropFromRequest(e);
    if (form_.activeMovementButton == e) form_.activeMovementButton = nullptr;
    // A listener may unregister while it is told.
    const std::vector<Entry> listeners = listeners_;
    // Because the loop walks a copy, a listener removed during the round may still be called in
    // it, and one added is first told of the next element.
    for (const Entry& entry : listeners) entry.listener(e);
}

void MainWindowEngineHooks::calculatorListsCleared() {
    creationContext.calcOperands.clear();
    creationContext.calcFunctions.clear();
}

int MainWindowEngineHooks::addListener(Listener listener) {
    // Handles count up from 1 and are not reused after removal, so removing with an old handle
    // does nothing.
    const int handle = nextHandle_++;
    listeners_.push_back({handle, std::move(listener)});
    return handle;
}

void MainWindowEngineHooks::removeListener(int handle) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [handle](const Entry& entry) { return entry.handle == handle; }),
                     listeners_.end());
}

MainWindowEngineHooks* mainWindowEngineHooks() { return installedHooks; }

// ---- Undo host -----------------------------------------------------------------------------------

void MainWindowUndoHost::recomputeAndRedraw() { ::recomputeAndRedraw(backCanvas(), nullptr, 0); }

void MainWindowUndoHost::repaint() { form_.FormPaint(); }

void MainWindowUndoHost::setUndoButtons(bool undoEnabled, bool redoEnabled) {
    // Each control is tested by itself, so a form that has only some of them still works.
    if (form_.B_undo) form_.B_undo->setEnabled(undoEnabled);
    if (form_.M_undo) form_.M_undo->setEnabled(undoEnabled);
    if (form_.B_redo) form_.B_redo->setEnabled(redoEnabled);
    if (form_.M_redo) form_.M_redo->setEnabled(redoEnabled);
}

// ---- Creation host -------------------------------------------------------------------------------

void MainWindowCreationHost::pressButtonElement(boton* button, std::int32_t state) {
    applyButtonTargets(button, state);
}

// The leading :: is needed: inside the class, the member of the same name hides the free function.
void MainWindowCreationHost::recomputeAndRedraw() { ::recomputeAndRedraw(backCanvas(), nullptr, 0); }

TextEditorSource* MainWindowCreationHost::textEditor() { return textEditorWindow; }

Point MainWindowCreationHost::viewCentre() const {
    const QWidget* canvas = form_.canvas;
    if (!canvas || !currentDocument) return {};
    // Halving is in whole pixels: a canvas of 801 x 600 gives pixel (400, 300).
    return mapScreenToWorld(canvas->width() / 2, canvas->height() / 2);
}

// ---- Installation --------------------------------------------------------------------------------

MainWindowHosts::MainWindowHosts(TForm1& form) : engine(form), undo(form), creation(form) {
    // These globals point into this object, which is why it can be neither copied nor assigned.
    engineHooks = &engine;
    undoHost = &undo;
    creationContext.host = &creation;
    // The same object as engineHooks, kept under its concrete type so that callers can reach
    // addListener and removeListener.
    installedHooks = &engine;
}

MainWindowHosts::~MainWindowHosts() {
    // Back to none rather than to whatever was there before: that may be gone by now.
    if (engineHooks == &engine) engineHooks = nullptr;
    // Each global is cleared only if it still points here, so a host installed later by someone
    // else stays in place.
    if (undoHost == &undo) undoHost = nullptr;
    if (creationContext.host == &creation) creationContext.host = nullptr;
    if (installedHooks == &engine) installedHooks = nullptr;
}
