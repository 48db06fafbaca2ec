// Seeded damage to valid files of every shape and version. Each damaged file (read under the
// sanitizers in CI) is refused with status 0, or read into a document that is recomputed, saved
// and read back to the same bytes. No crash, no hang, no leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/constructions/macros.h"
#include "engine/recompute/recompute.h"
#include "file_test_support.h"

using namespace file_test;

namespace {

struct Corpus {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<Corpus> corpus() {
    std::vector<Corpus> files;
    Documento_zema doc;
    buildEveryKindDocument(doc);
    files.push_back({"every kind", encodeDocumentFile(doc, nullptr)});
    const WindowPlacement placement{1, 2, 3, 4, 0};
    files.push_back({"viewer", encodeDocumentFile(doc, &placement)});
    FileWriter macroFile;
    writeMacroBlock(macroFile, doc.macros[1]);
    files.push_back({"macro file", macroFile.bytes()});
    for (std::int32_t v : {100, 200, 300, 400, 500})
        files.push_back({"version " + std::to_string(v),
                         handBuiltConstruction(v, v <= 300 ? FileKindOldConstruction : FileKindConstruction)});
    return files;
}

// Values that sit at the edges of counts, serials and kinds.
constexpr std::int32_t kTelling[] = {0,   1,   -1,  2,    3,    99,   100,  101,   999,        1000,
                                     -2,  72,  73,  57,   15,   0xFFFF, 50000, 50001, 0x7FFFFFFF, INT32_MIN};

std::vector<std::uint8_t> mutate(const std::vector<std::uint8_t>& original, std::mt19937& rng) {
    std::vector<std::uint8_t> b = original;
    auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    switch (at(5)) {
    case 0:  // truncation
        b.resize(at(b.size()));
        break;
    case 1:  // a few bit flips
        for (std::size_t k = 1 + at(4); k > 0; --k) b[at(b.size())] ^= static_cast<std::uint8_t>(1u << at(8));
        break;
    case 2: {  // a word replaced by a telling value, at a word boundary of the record area or anywhere
        const std::int32_t v = kTelling[at(std::size(kTelling))];
        const std::size_t pos = at(b.size() - 3);
        for (int k = 0; k < 4; ++k) b[pos + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
        break;
    }
    case 3: {  // bytes removed
        const std::size_t pos = at(b.size());
        const std::size_t n = std::min<std::size_t>(1 + at(16), b.size() - pos);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + n));
        break;
    }
    default: {  // bytes repeated
        const std::size_t pos = at(b.size());
        const std::size_t n = std::min<std::size_t>(1 + at(16), b.size() - pos);
        const std::vector<std::uint8_t> chunk(b.begin() + static_cast<std::ptrdiff_t>(pos),
                                              b.begin() + static_cast<std::ptrdiff_t>(pos + n));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pos), chunk.begin(), chunk.end());
        break;
    }
    }
    return b;
}

// An accepted macro applied to inputs of its classes (points, and points for the inputs of other
// classes, whose links the application then refuses) gives a document that saves and reads again.
void expectAppliedMacroReopens(const macro& m) {
    Documento_zema doc;
    doc.pixelsPerUnit = 40;
    ListBuilder b{doc};
    ElementPtrList inputs;
    for (std::size_t i = 0; i < m.inputClasses.size(); ++i) inputs.push_back(b.point(10.0 * i, 5.0 * i));
    Documento_zema* reading = currentDocument;
    currentDocument = &doc;
    const elem* first = applyMacro(m, inputs, Point{1, 2});
    currentDocument = reading;
    if (!first && std::any_of(m.inputClasses.begin(), m.inputClasses.end(), [](std::int16_t c) { return c != ClassPunto; }))
        return;
    const std::vector<std::uint8_t> saved = encodeDocumentFile(doc, nullptr);
    ASSERT_FALSE(saved.empty());
    Documento_zema again;
    EXPECT_EQ(decodeInto(saved, again), ReadConstruction) << "an applied macro that does not reopen";
}

// What was accepted saves, and the saved bytes read back and save to themselves; its macros,
// applied, give documents that save and read back.
void expectStable(ConstructionFileContents& contents, std::int32_t status) {
    if (status == ReadConstruction) {
        Documento_zema doc;
        doc.firstElement = installConstructionFile(contents, doc);
        doc.lastElement = findLastElement(doc.firstElement);
        // A document that was read can be recomputed: no parent is missing or of the wrong record.
        Documento_zema* reading = currentDocument;
        currentDocument = &doc;
        recomputeListUpTo(doc.firstElement, nullptr);
        currentDocument = reading;
        const std::vector<std::uint8_t> saved = encodeDocumentFile(doc, nullptr);
        ASSERT_FALSE(saved.empty());
        Documento_zema again;
        ASSERT_EQ(decodeInto(saved, again), ReadConstruction);
        EXPECT_EQ(encodeDocumentFile(again, nullptr), saved);
        for (const macro& m : doc.macros) expectAppliedMacroReopens(m);
    } else if (status == ReadMacro) {
        FileWriter w;
        ASSERT_EQ(writeMacroBlock(w, contents.macros.front()), 0);
        ConstructionFileContents again;
        ASSERT_EQ(decodeConstructionFile(w.bytes(), ReadMacroFilesOnly, 1, again), ReadMacro);
        FileWriter w2;
        ASSERT_EQ(writeMacroBlock(w2, again.macros.front()), 0);
        EXPECT_EQ(w2.bytes(), w.bytes());
        expectAppliedMacroReopens(contents.macros.front());
    }
}

}  // namespace

TEST(FileMutation, DamagedFilesAreRefusedOrReadIntoSoundDocuments) {
    CurrentDocument current;
    constexpr int kPerFile = 700;
    int accepted = 0;
    int refused = 0;
    for (const Corpus& file : corpus()) {
        ASSERT_FALSE(file.bytes.empty()) << file.name;
        std::mt19937 rng(20240601u + static_cast<unsigned>(file.bytes.size()));
        for (int i = 0; i < kPerFile; ++i) {
            const std::vector<std::uint8_t> damaged = mutate(file.bytes, rng);
            SCOPED_TRACE(file.name + ", mutation " + std::to_string(i));
            ConstructionFileContents contents;
            const std::int32_t status = decodeConstructionFile(damaged, 0, MaxMacros, contents);
            ASSERT_TRUE(status == ReadFailed || status == ReadConstruction || status == ReadMacro ||
                        status == ReadNewerVersion);
            if (status == ReadFailed || status == ReadNewerVersion) {
                ++refused;
                EXPECT_EQ(contents.elements.head(), nullptr);
                EXPECT_TRUE(contents.macros.empty());
                continue;
            }
            ++accepted;
            expectStable(contents, status);
            if (HasFatalFailure()) return;
        }
    }
    // Both outcomes occur: the damage is neither always fatal nor always harmless.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 1000);
}
