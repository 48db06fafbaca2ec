// Saving and loading generated documents of 10,000 and 100,000 elements: in memory (layout,
// checks and relinking) and through a file (with the flush to the disk that every save makes).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/file_format.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"

namespace {

// Builds a synthetic document and times its way to bytes and back, with and without the disk.
// Elements are appended at the tail of the document's linked list, parents before the elements
// that use them, and generateDocument repeats one group of eight until the size is reached. The
// memory benchmarks pass the document or its bytes directly, while the file benchmarks work
// through a scratch path and the global currentDocument. They point that global at a local
// document and put the earlier value back before returning.
elem* append(Documento_zema& doc, elem* e, std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr,
             elem* p3 = nullptr) {
    e->kind = kind;
    e->parent1 = p1;
    e->parent2 = p2;
    e->parent3 = p3;
    e->defined = e->visible = 1;
    e->decimals = 2;
    if (hasFontRecord(e)) e->font = std::make_unique<tFont>(tFont{"Arial", 0xC0C0C0, 10, 0, 0, 0, 0});
    // lastElement is read only once the list has a head; the first element becomes both head and
    // tail.
    if (doc.firstElement) doc.lastElement->nextElement = e;
    else doc.firstElement = e;
    doc.lastElement = e;
    return e;
}

// A construction of about n elements in a repeating pattern: two free points, their segment and
// midpoint, a circle, a distance, a label and a calculation over the distance, each group built on
// the points of the one before.
void generateDocument(Documento_zema& doc, std::int32_t n) {
    initConstructionTables();
    doc.pixelsPerUnit = 40;
    elem* previous = nullptr;
    // Each pass appends eight elements, so n is rounded up to a multiple of eight: 10,000 gives
    // exactly 1,250 groups, while 10 would give 16 elements. Adding or removing an element in the
    // group means changing this step too.
    for (std::int32_t made = 0; made < n; made += 8) {
        elem* a = append(doc, allocateElem(), KindPuntoLibre);
        a->x = made;
        elem* b = append(doc, allocateElem(), KindPuntoLibre);
        b->y = made;
        elem* seg = append(doc, allocateElem(), KindSegmento, a, b);
        // From the second group on, the midpoint hangs on the previous group's midpoint, which
        // ties all groups into one long dependency chain; the first group has none and uses b.
        elem* mid = append(doc, allocateElem(), KindPuntoMedio, a, previous ? previous : b);
        append(doc, allocateElem(), KindCircunferenciaCentroPunto, mid, a);
        elem* dist = append(doc, allocateElem(), KindLongitudSegmento, seg);
        auto* label = append(doc, allocateNombre(), KindNombre, mid);
        static_cast<nombre*>(label)->labelText = "M" + std::to_string(made);
        // The label has the midpoint as its parent and the midpoint points back at the label, so
        // loading has to restore a link to an element that comes later in the list.
        mid->label = label;
        auto* calc = static_cast<funcion*>(append(doc, allocateFuncion(1, 3, 4), KindCalculo));
        // The three counts repeat the sizes of refs, valueTable and postfixCodes set below (1, 3
        // and 4) and the arguments given to allocateFuncion; change them together.
        calc->refCount = 1;
        calc->valueCount = 3;
        calc->codeCount = 4;
        calc->expressionText = "A*2";
        calc->postfixCodes = {-1, -2, 42, 0};
        calc->refs = {dist};
        calc->valueTable = {0.0, 0.0, 2.0};
        previous = mid;
    }
}

std::vector<std::uint8_t> documentBytes(std::int32_t n) {
    Documento_zema doc;
    generateDocument(doc, n);
    return encodeDocumentFile(doc, nullptr);
}

void BM_SaveDocumentToMemory(benchmark::State& state) {
    Documento_zema doc;
    generateDocument(doc, static_cast<std::int32_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = encodeDocumentFile(doc, nullptr);
        // The document does not change between iterations, so the last size stands for all of them
        // in the byte rate.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_LoadDocumentFromMemory(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = documentBytes(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop, so releasing the decoded elements is part of the measured
        // time.
        ConstructionFileContents contents;
        const std::int32_t status = decodeConstructionFile(bytes, 0, MaxMacros, contents);
        if (status != ReadConstruction) state.SkipWithError("the generated document was refused");
        benchmark::DoNotOptimize(contents.elements.head());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}

std::string scratchPath() {
    // Saving and loading share this one path, and each removes the file when it ends.
    return (std::filesystem::temp_directory_path() / "zema-file-bench.zem").string();
}

void BM_SaveDocumentFile(benchmark::State& state) {
    Documento_zema doc;
    generateDocument(doc, static_cast<std::int32_t>(state.range(0)));
    Documento_zema* previous = currentDocument;
    // writeDocumentFile takes only a path, so the document to save reaches it through this global.
    currentDocument = &doc;
    const std::string path = scratchPath();
    for (auto _ : state)
        if (writeDocumentFile(path) != 0) state.SkipWithError("the save failed");
    currentDocument = previous;
    std::filesystem::remove(path);
}

void BM_LoadDocumentFile(benchmark::State& state) {
    const std::string path = scratchPath();
    // Written once before the loop, so only reading is timed.
    writeFileAtomically(path, documentBytes(static_cast<std::int32_t>(state.range(0))));
    Documento_zema* previous = currentDocument;
    for (auto _ : state) {
        Documento_zema doc;
        // Each iteration has a new document, so the global must follow it; after the loop it still
        // points at the last, destroyed one until it is restored.
        currentDocument = &doc;
        std::int32_t status = 0;
        doc.firstElement = readConstructionFile(path, status, 0);
        if (status != ReadConstruction) state.SkipWithError("the generated document was refused");
    }
    currentDocument = previous;
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_SaveDocumentToMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocumentFromMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocumentFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocumentFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
