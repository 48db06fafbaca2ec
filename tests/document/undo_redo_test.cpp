// Undo and redo: the history arithmetic, exact lists after undo and redo over constructions, drags
// and deletes, the detaching of the live list, and the pointers the program holds outside the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "document/undo_redo.h"
#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "engine/model/engine_hooks.h"

namespace {

// Drives the undo history through small user gestures and compares whole documents as text around
// each step. A gesture calls recordUndoStep and then changes the live list of currentDocument;
// undoOneStep and redoOneStep switch between states, and dumpDocument writes links as positions,
// so a copy at other addresses compares equal. The fixture plugs its own document, host and holder
// into the program's global pointers. Order matters in a gesture: a checkpoint may replace the
// live list, so elements are looked up by position only after it.
struct RecordingHost : UndoHost {
    // Compared before and after a checkpoint to show that switching the document to a copy also
    // asked for a recompute.
    int recomputes = 0;
    int repaints = 0;
    bool undoEnabled = false;
    bool redoEnabled = false;
    void recomputeAndRedraw() override { ++recomputes; }
    void repaint() override { ++repaints; }
    void setUndoButtons(bool u, bool r) override { undoEnabled = u, redoEnabled = r; }
};

// Stands for the windows' pointers (hover, picked inputs, calculator operands): it follows the
// live list when asked and drops what is destroyed, as the real holders must.
struct FakeHolder : ElementPointerHolder, EngineHooks {
    elem* hovered = nullptr;
    std::vector<elem*> picked;
    std::vector<elem*> operands;
    // Called when the live list is replaced. A single pointer whose element has no counterpart in
    // the new list becomes null, while the vectors lose that entry and so never hold nulls.
    void remapElementPointers(const ElementPointerRemap& remap) override {
        remap.remap(hovered);
        remap.remapDroppingMissing(picked);
        remap.remapDroppingMissing(operands);
    }
    // The other way an element can go: it is destroyed, not replaced. Only addresses are compared,
    // so nothing here reads the dying element.
    void elementDestroyed(elem* e) override {
        if (hovered == e) hovered = nullptr;
        picked.erase(std::remove(picked.begin(), picked.end(), e), picked.end());
        operands.erase(std::remove(operands.begin(), operands.end(), e), operands.end());
    }
    std::vector<elem*> all() const {
        std::vector<elem*> out = picked;
        out.insert(out.end(), operands.begin(), operands.end());
        if (hovered) out.push_back(hovered);
        return out;
    }
};

// Each element is followed directly by its parts, such as the sides of a polygon, so parts take
// positions too. A position in the dump can therefore be larger than the index that at() takes for
// the same element.
std::vector<elem*> flatten(elem* head) {
    std::vector<elem*> out;
    for (elem* e = head; e; e = e->nextElement) {
        out.push_back(e);
        forEachPart(e, [&](elem* p) { out.push_back(p); });
    }
    return out;
}

// The state of a document as text: every element with its fields and links as positions, then the
// traced list and the animation table as positions.
std::string dumpDocument(const Documento_zema& d) {
    const std::vector<elem*> flat = flatten(d.firstElement);
    std::map<const elem*, std::size_t> pos;
    for (std::size_t i = 0; i < flat.size(); ++i) pos[flat[i]] = i;
    // Turns a pointer into something that survives copying: "-" for null, its position when it is
    // in this list, "OUTSIDE" otherwise. A copy with a link left pointing into the old list thus
    // differs from the expected text instead of passing by chance.
    auto at = [&](const elem* e) -> std::string {
        if (!e) return "-";
        auto it = pos.find(e);
        return it == pos.end() ? "OUTSIDE" : std::to_string(it->second);
    };
    std::ostringstream o;
    for (elem* e : flat) {
        o << e->kind << ' ' << e->x << ',' << e->y << ' ' << e->x2 << ',' << e->y2 << ' ' << e->visible << ' '
          << e->selected << ' ' << e->colour << " [" << at(e->parent1) << ' ' << at(e->parent2) << ' '
          << at(e->parent3) << ' ' << at(e->label) << ' ' << at(e->colourDriver) << ']';
        // Only elements of this kind are allocated as funcion, so the kind has to be tested before
        // the cast. Their refs are links beyond the parent slots and need the same position check.
        if (e->kind == KindCalculo)
            for (elem* r : static_cast<funcion*>(e)->refs) o << " ref " << at(r);
        o << '\n';
    }
    o << "traced";
    for (elem* t : d.tracedElements) o << ' ' << at(t);
    o << "\nanimated";
    for (const AnimationEntry& a : d.animations) o << ' ' << at(a.element) << '/' << a.playing << a.reverse << a.speed;
    // Every dump also checks the tail pointer, because append relies on lastElement and a stale
    // one would attach new elements to the wrong list.
    EXPECT_EQ(d.lastElement, findLastElement(d.firstElement));
    return o.str();
}

class UndoRedo : public ::testing::Test {
protected:
    Documento_zema doc;
    RecordingHost host;
    FakeHolder holder;

    // The holder is registered twice, for two different events: as engineHooks it hears of
    // destroyed elements, and as a pointer holder it is asked to follow a replaced list.
    void SetUp() override {
        initConstructionTables();
        currentDocument = &doc;
        undoHost = &host;
        engineHooks = &holder;
        addElementPointerHolder(&holder);
    }
    // Runs before the members are destroyed, and those go in reverse order: holder, host, then
    // doc. The globals must be cleared here, or elements freed along with doc could be reported to
    // a holder that no longer exists.
    void TearDown() override {
        removeElementPointerHolder(&holder);
        engineHooks = nullptr;
        undoHost = nullptr;
        currentDocument = nullptr;
    }

    static c_undoredo& history() { return *currentDocument->history; }

    // Static and routed through currentDocument, like the gestures below, so captureless lambdas
    // can call it and tests can switch to a document of their own. An empty list needs its head
    // set; otherwise the old tail is linked on.
    static elem* append(elem* e) {
        Documento_zema& d = *currentDocument;
        if (d.firstElement) d.lastElement->nextElement = e;
        else d.firstElement = e;
        d.lastElement = e;
        e->defined = 1;
        e->visible = VisibilityShown;
        return e;
    }
    // Elements are found by position after every checkpoint: the live list may be a new copy.
    static elem* at(std::size_t i) {
        // Counts list elements only, not their parts, and gives null when the index is past the
        // end.
        elem* e = currentDocument->firstElement;
        while (e && i--) e = e->nextElement;
        return e;
    }
    // Searches by address and never reads through p, so it can be asked about a pointer whose
    // element may already be gone. Parts count as live too.
    static bool isLive(const elem* p) {
        const std::vector<elem*> flat = flatten(currentDocument->firstElement);
        return std::find(flat.begin(), flat.end(), p) != flat.end();
    }

    // The user's gestures, each with its one checkpoint before the change.
    static void addPoint(double x, double y) {
        recordUndoStep();
        elem* p = append(allocateElem());
        p->kind = KindPuntoLibre;
        p->x = x;
        p->y = y;
    }
    static void addTwoParentElement(std::int32_t kind, std::size_t i, std::size_t j) {
        recordUndoStep();
        // Both parents are fetched after the checkpoint. On an undone state recordUndoStep moves
        // the document to a fresh copy, and pointers taken earlier would tie the new element to
        // the stored list.
        elem* a = at(i);
        elem* b = at(j);
        elem* e = append(allocateElem());
        e->kind = kind;
        e->parent1 = a;
        e->parent2 = b;
        if (kind == KindDistanciaPuntoPunto) e->font = std::make_unique<tFont>(tFont{"Arial", 0, 10, 0, 0, 0, 0});
    }
    static void addPolygon(std::vector<std::size_t> vertices) {
        recordUndoStep();
        const auto n = static_cast<std::int32_t>(vertices.size());
        auto* p = allocatePolygonElement(n);
        p->kind = KindPoligono;
        p->sideCount = n;
        initPolygonSides(p);
        // Side i joins vertex i to the next one, and the modulo closes the figure: {0, 1, 3} gives
        // the sides 0-1, 1-3 and 3-0. The third parent points back to the polygon, a link from
        // part to owner that a copy has to re-point as well.
        for (std::int32_t i = 0; i < n; ++i) {
            p->sides[i].parent1 = at(vertices[i]);
            p->sides[i].parent2 = at(vertices[(i + 1) % n]);
            p->sides[i].parent3 = p;
        }
        append(p);
    }
    static void addCalculation(std::size_t number) {
        recordUndoStep();
        // The sizes asked for here match the counts set below: one reference, two values and two
        // codes. The single entry in refs makes the calculation depend on another element without
        // using a parent slot.
        auto* f = allocateFuncion(1, 2, 2);
        f->kind = KindCalculo;
        f->refCount = 1;
        f->valueCount = f->codeCount = 2;
        f->refs = {at(number)};
        f->expressionText = "d*2";
        f->font = std::make_unique<tFont>();
        append(f);
    }
    static void drag(std::size_t i, double dx, double dy) {
        recordUndoStep();
        at(i)->x += dx;
        at(i)->y += dy;
    }
    static void remove(std::size_t i) {
        recordUndoStep();
        // Takes along whatever is built on the element, directly or through other elements, so one
        // checkpoint covers the loss of many.
        deleteWithDependents(at(i));
    }
    static void trace(std::size_t i) {
        recordUndoStep();
        currentDocument->tracedElements.push_back(at(i));
    }
    static void animate(std::size_t i, std::int32_t speed) {
        recordUndoStep();
        currentDocument->animations.push_back({at(i), 1, 0, speed});
    }
    void changes(int n) {
        for (int i = 0; i < n; ++i) addPoint(i, -i);
    }
};

TEST_F(UndoRedo, ConstructionsDragsAndDeletesUndoAndRedoToTheExactLists) {
    std::vector<std::string> states{dumpDocument(doc)};
    // states[k] is the document after k gestures and states[0] the empty one, so undoing step k
    // must show states[k - 1] again.
    auto step = [&](auto gesture) {
        gesture();
        states.push_back(dumpDocument(doc));
    };
    step([] { addPoint(0, 0); });                                      // 0
    step([] { addPoint(40, 10); });                                    // 1
    step([] { addTwoParentElement(KindSegmento, 0, 1); });             // 2
    step([] { addTwoParentElement(KindPuntoMedio, 0, 1); });           // 3
    step([] { addPolygon({0, 1, 3}); });                               // 4
    step([] { addTwoParentElement(KindDistanciaPuntoPunto, 0, 3); });  // 5
    step([] { addCalculation(5); });                                   // 6
    step([] { trace(3); });
    step([] { animate(0, 30); });
    step([] { drag(0, 5, -7); });
    step([] { remove(1); });  // takes the segment, midpoint, polygon, distance and calculation along
    step([] { addPoint(-3, 3); });
    const std::size_t n = states.size() - 1;

    // Twelve gestures give thirteen states. The loop undoes all twelve, and the next undo returns
    // 0 because the empty document has nothing before it.
    for (std::size_t k = n; k > 0; --k) {
        ASSERT_EQ(undoOneStep(), 1);
        EXPECT_EQ(dumpDocument(doc), states[k - 1]) << "after undoing step " << k;
    }
    EXPECT_EQ(undoOneStep(), 0);
    EXPECT_FALSE(host.undoEnabled);
    for (std::size_t k = 1; k <= n; ++k) {
        ASSERT_EQ(redoOneStep(), 1);
        EXPECT_EQ(dumpDocument(doc), states[k]) << "after redoing step " << k;
    }
    EXPECT_EQ(redoOneStep(), 0);
    EXPECT_FALSE(host.redoEnabled);
    EXPECT_TRUE(host.undoEnabled);
}

TEST_F(UndoRedo, HistoryArithmetic) {
    struct Case {
        const char* name;
        int changes, undos, redos, changesAfter;
        std::int32_t count, current;
        bool undoEnabled, redoEnabled;
    };
    const Case cases[] = {
        {"three changes", 3, 0, 0, 0, 3, 3, true, false},
        {"three changes, undo: the latest state is stored", 3, 1, 0, 0, 4, 2, true, true},
        {"undo then redo: back at the stored latest state", 3, 1, 1, 0, 4, 3, true, false},
        {"two undos, one change: the redo tail is discarded", 3, 2, 0, 1, 2, 2, true, false},
        {"undo to the first state", 3, 3, 0, 0, 4, 0, false, true},
        {"undo more than possible", 2, 5, 0, 0, 3, 0, false, true},
        {"redo more than possible", 2, 2, 5, 0, 3, 2, true, false},
    };
    for (const Case& c : cases) {
        auto fresh = std::make_unique<Documento_zema>();
        currentDocument = fresh.get();
        // A change adds one snapshot and leaves current equal to count. The first undo also stores
        // the live state, which no checkpoint has kept: three changes and one undo give count 3 +
        // 1 = 4 and current 2. A change after two undos cuts the snapshots beyond current 1, which
        // leaves count 2 and current 2.
        changes(c.changes);
        for (int i = 0; i < c.undos; ++i) undoOneStep();
        for (int i = 0; i < c.redos; ++i) redoOneStep();
        for (int i = 0; i < c.changesAfter; ++i) addPoint(100, 100);
        EXPECT_EQ(history().count, c.count) << c.name;
        EXPECT_EQ(history().current, c.current) << c.name;
        EXPECT_EQ(static_cast<std::int32_t>(history().snapshots.size()), history().count) << c.name;
        EXPECT_EQ(host.undoEnabled, c.undoEnabled) << c.name;
        EXPECT_EQ(host.redoEnabled, c.redoEnabled) << c.name;
        // Set back before fresh is freed at the end of the iteration, so the global does not keep
        // pointing at a dead document.
        currentDocument = &doc;
    }
}

TEST_F(UndoRedo, ThreeChangesUndoRedoShowsTheLatestPositions) {
    changes(3);
    drag(2, 10, 10);
    const std::string latest = dumpDocument(doc);
    // The dragged position exists only in the live list at this point, since the checkpoint was
    // taken before the drag. Redo can bring it back only because this undo stores it first.
    undoOneStep();
    EXPECT_NE(dumpDocument(doc), latest);
    redoOneStep();
    EXPECT_EQ(dumpDocument(doc), latest);
    EXPECT_FALSE(canRedo(doc));
}

TEST_F(UndoRedo, CheckpointOnAnUndoneStateDetachesTheLiveList) {
    changes(3);
    undoOneStep();
    undoOneStep();
    // Undo shows a snapshot's own list, so an edit made directly on it would change history. The
    // checkpoint inside drag is what separates the two.
    ASSERT_EQ(doc.firstElement, history().snapshots[1]->firstElement);  // shown without a copy
    const std::string stored = dumpDocument(doc);
    const int recomputesBefore = host.recomputes;
    drag(0, 50, 50);
    EXPECT_GT(host.recomputes, recomputesBefore);  // the document switched to a fresh copy
    EXPECT_EQ(history().current, 2);
    EXPECT_EQ(history().count, 2);
    // No snapshot may share its head with the live list after the checkpoint, or the drag would
    // also move the point in the stored state.
    for (const auto& s : history().snapshots) EXPECT_NE(s->firstElement, doc.firstElement);
    // The stored state is untouched by the drag: undo shows it again.
    undoOneStep();
    EXPECT_EQ(dumpDocument(doc), stored);
}

TEST_F(UndoRedo, HeldPointersNameLiveElementsAfterEveryStep) {
    addPoint(0, 0);
    addPoint(10, 0);
    addTwoParentElement(KindDistanciaPuntoPunto, 0, 1);
    addPoint(20, 20);
    holder.hovered = at(3);
    holder.picked = {at(0), at(1)};
    holder.operands = {at(2)};
    // The request holds a pointer in each parent slot; every one of them is re-pointed.
    constructionRequest->parent1 = at(1);
    constructionRequest->parent2 = at(0);
    constructionRequest->parent3 = at(2);

    auto expectAllLive = [&](const char* when) {
        for (elem* p : holder.all()) EXPECT_TRUE(isLive(p)) << when;
        for (elem* p : {constructionRequest->parent1, constructionRequest->parent2, constructionRequest->parent3})
            if (p) {
                EXPECT_TRUE(isLive(p)) << when;
            }
    };
    // Four gestures came before, so this shows the list 0, 1, 2: the hovered point at index 3 has
    // no counterpart, while the operand at index 2 still has one.
    undoOneStep();  // the fourth point does not exist in that state
    expectAllLive("undo");
    EXPECT_EQ(holder.hovered, nullptr);
    EXPECT_EQ(holder.picked.size(), 2u);
    EXPECT_EQ(constructionRequest->parent1, at(1));
    EXPECT_EQ(constructionRequest->parent2, at(0));
    EXPECT_EQ(constructionRequest->parent3, at(2));
    // Now the distance at index 2 is gone as well, which empties operands and clears the third
    // parent slot. The two points stay, each matched to its own position.
    undoOneStep();
    expectAllLive("second undo");
    EXPECT_TRUE(holder.operands.empty());
    EXPECT_EQ(constructionRequest->parent3, nullptr);  // the distance does not exist in that state
    EXPECT_EQ(holder.picked, (std::vector<elem*>{at(0), at(1)}));
    drag(0, 1, 1);  // a checkpoint on an undone state: discards snapshots, switches to a copy
    expectAllLive("checkpoint");
    EXPECT_EQ(holder.picked, (std::vector<elem*>{at(0), at(1)}));
    EXPECT_EQ(constructionRequest->parent1, at(1));
    EXPECT_EQ(constructionRequest->parent2, at(0));
    undoOneStep();
    expectAllLive("undo after checkpoint");
    redoOneStep();
    expectAllLive("redo");
    EXPECT_EQ(holder.picked, (std::vector<elem*>{at(0), at(1)}));
    // The request is global and outlives this test's document, so its remaining pointers are
    // cleared before the elements go.
    constructionRequest->parent1 = constructionRequest->parent2 = nullptr;
}

TEST_F(UndoRedo, UndoRestoresTracedAndAnimatedElementsOfTheLiveList) {
    addPoint(0, 0);
    addPoint(5, 5);
    trace(1);
    animate(0, 70);
    // Takes back only the animation. The trace was recorded one step earlier and must stay, but
    // its pointer has to name the element in the list now shown.
    undoOneStep();
    ASSERT_EQ(doc.tracedElements.size(), 1u);
    EXPECT_EQ(doc.tracedElements[0], at(1));
    EXPECT_TRUE(doc.animations.empty());
    redoOneStep();
    ASSERT_EQ(doc.animations.size(), 1u);
    EXPECT_EQ(doc.animations[0].element, at(0));
    EXPECT_EQ(doc.animations[0].speed, 70);
}

TEST_F(UndoRedo, ClosingADocumentFreesEveryListOnce) {
    // Run under the sanitizers: a leak or a double free of a shared live list fails here.
    struct Case {
        const char* name;
        int undos;
        bool truncateFirst;
    };
    const Case cases[] = {{"at the end", 0, false},
                          {"showing an undone state", 2, false},
                          {"showing an undone state, history discarded first", 2, true},
                          {"at the end, history discarded first", 0, true}};
    for (const Case& c : cases) {
        auto other = std::make_unique<Documento_zema>();
        currentDocument = other.get();
        changes(3);
        for (int i = 0; i < c.undos; ++i) undoOneStep();
        // On an undone state the live list belongs to a snapshot, so discarding all snapshots
        // frees it and must leave the head null. At the end of the history the document owns its
        // list separately, and clearElementList is what frees it.
        if (c.truncateFirst) {
            truncateHistory(*other, -1);
            EXPECT_EQ(other->history->count, 0) << c.name;
            if (c.undos) {
                EXPECT_EQ(other->firstElement, nullptr) << c.name;
            }
            clearElementList(other->firstElement, other->lastElement);
        }
        other.reset();
        currentDocument = &doc;
    }
}

TEST_F(UndoRedo, NothingHappensWithoutADocument) {
    currentDocument = nullptr;
    recordUndoStep();
    EXPECT_EQ(undoOneStep(), 0);
    EXPECT_EQ(redoOneStep(), 0);
    updateUndoButtons();
    EXPECT_FALSE(host.undoEnabled);
    currentDocument = &doc;
}

TEST_F(UndoRedo, CheckpointMarksTheDocumentChanged) {
    addPoint(1, 1);
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.changedSinceOpen, 1);
    // The flag tells whether the latest state has been stored behind the checkpoints. This undo
    // stores it; the next checkpoint drops that tail and resets the flag, so a later undo stores a
    // new one.
    undoOneStep();
    EXPECT_EQ(doc.undoTailSaved, 1);
    addPoint(2, 2);
    EXPECT_EQ(doc.undoTailSaved, 0);
}

}  // namespace

TEST_F(UndoRedo, TheHistoryStaysWithinItsMemoryBoundAndUndoReachesTheOldestKeptStep) {
    // A large figure: every checkpoint copies all of it.
    for (int i = 0; i < 3000; ++i) {
        elem* p = append(allocateElem());
        p->kind = KindPuntoLibre;
        p->x = i;
    }
    recordUndoStep();
    const std::size_t perStep = undoHistoryBytes(doc);
    ASSERT_GT(perStep, 3000 * sizeof(elem) - 1);
    // Room for ten and a half snapshots, so ten fit and an eleventh forces the oldest out.
    setUndoHistoryByteLimit(perStep * 10 + perStep / 2);
    elem* moved = doc.firstElement;
    // Checkpoint k keeps x = -k. After 200 of them the ten that fit are 191 to 200, which is why
    // undo ends at -191. The live value of -1000 is in no checkpoint and comes back through redo.
    for (int step = 1; step <= 200; ++step) {
        moved->x = -step;  // the state the next checkpoint keeps
        recordUndoStep();
        EXPECT_LE(undoHistoryBytes(doc), undoHistoryByteLimit()) << "step " << step;
    }
    moved = doc.firstElement;
    moved->x = -1000;
    EXPECT_EQ(history().count, 10);
    // Undo goes back step by step to the oldest kept state: the one before checkpoint 191.
    int undone = 0;
    while (undoOneStep()) ++undone;
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(doc.firstElement->x, -191);
    while (redoOneStep()) {
    }
    EXPECT_EQ(doc.firstElement->x, -1000);
    // Zero brings back the default bound of at least 64 MiB. The limit is shared by all documents,
    // so leaving the small one would affect later tests.
    setUndoHistoryByteLimit(0);
    EXPECT_GE(undoHistoryByteLimit(), std::size_t{64} << 20);
}
