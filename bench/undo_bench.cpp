// One undo checkpoint (a deep copy of the whole list), a bare clone and an undo/redo pair with
// held pointers, over generated documents of 1,000 to 10,000 elements.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/undo_redo.h"
#include "engine/model/clone.h"
#include "engine/model/element_list.h"

namespace {

// Points, segments and midpoints, with a distance and a calculation on it and a triangle every
// few elements, so that the copy meets plain records, fonts, reference arrays and inline parts.
void buildDocument(Documento_zema& doc, std::int64_t n) {
    auto add = [&](elem* e, std::int32_t kind) {
        e->kind = kind;
        e->defined = 1;
        e->visible = VisibilityShown;
        if (!doc.firstElement) doc.firstElement = e;
        else doc.lastElement->nextElement = e;
        doc.lastElement = e;
        return e;
    };
    elem* a = add(allocateElem(), KindPuntoLibre);
    elem* b = add(allocateElem(), KindPuntoLibre);
    for (std::int64_t i = 2; i < n; ++i) {
        elem* e = nullptr;
        switch (i % 6) {
        case 0: e = add(allocateElem(), KindPuntoLibre); e->x = static_cast<double>(i); break;
        case 1: e = add(allocateElem(), KindSegmento); e->parent1 = a; e->parent2 = b; break;
        case 2: e = add(allocateElem(), KindPuntoMedio); e->parent1 = a; e->parent2 = b; break;
        case 3: {
            e = add(allocateElem(), KindDistanciaPuntoPunto);
            e->parent1 = a;
            e->parent2 = b;
            e->font = std::make_unique<tFont>(tFont{"Arial", 0, 10, 0, 0, 0, 0});
            break;
        }
        case 4: {
            auto* f = allocateFuncion(1, 2, 2);
            f->refCount = 1;
            f->valueCount = f->codeCount = 2;
            f->refs = {doc.lastElement};
            f->expressionText = "d*2";
            f->font = std::make_unique<tFont>();
            e = add(f, KindCalculo);
            break;
        }
        default: {
            auto* p = allocatePolygonElement(3);
            p->sideCount = 3;
            initPolygonSides(p);
            elem* v[3] = {a, b, doc.lastElement->kind == KindPuntoLibre ? doc.lastElement : a};
            for (int s = 0; s < 3; ++s) {
                p->sides[s].parent1 = v[s];
                p->sides[s].parent2 = v[(s + 1) % 3];
                p->sides[s].parent3 = p;
            }
            e = add(p, KindPoligono);
            break;
        }
        }
        if (e->kind == KindPuntoLibre || e->kind == KindPuntoMedio) {
            a = b;
            b = e;
        }
    }
}

struct HeldFew : ElementPointerHolder {
    std::vector<elem*> held;
    void remapElementPointers(const ElementPointerRemap& remap) override { remap.remap(held); }
};

void BM_UndoCheckpoint(benchmark::State& state) {
    initConstructionTables();
    Documento_zema doc;
    currentDocument = &doc;
    buildDocument(doc, state.range(0));
    for (auto _ : state) {
        recordUndoStep();
        state.PauseTiming();
        truncateHistory(doc, -1);  // keep memory flat; the live list is not stored
        state.ResumeTiming();
    }
    currentDocument = nullptr;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoCheckpoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CloneElementList(benchmark::State& state) {
    initConstructionTables();
    Documento_zema doc;
    buildDocument(doc, state.range(0));
    for (auto _ : state) {
        elem* copy = cloneElementList(doc.firstElement);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        deleteElementList(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CloneElementList)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undo and redo swap lists without copying; the cost is carrying the held pointers over.
void BM_UndoRedoPair(benchmark::State& state) {
    initConstructionTables();
    Documento_zema doc;
    currentDocument = &doc;
    buildDocument(doc, state.range(0));
    recordUndoStep();
    doc.lastElement->x += 1;
    HeldFew holder;
    for (elem* e = doc.firstElement; e && holder.held.size() < 100; e = e->nextElement) holder.held.push_back(e);
    addElementPointerHolder(&holder);
    for (auto _ : state) {
        undoOneStep();
        redoOneStep();
    }
    removeElementPointerHolder(&holder);
    currentDocument = nullptr;
}
BENCHMARK(BM_UndoRedoPair)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
