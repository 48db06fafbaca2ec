// The stored fixture files: each is what the generators of these tests produce, byte for byte, so
// a change of the written layout shows here; each reads. ZEMA_WRITE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "file_test_support.h"

using namespace file_test;

namespace {

struct Fixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // What readConstructionFile must report for the stored file. It also tells the test whether
    // the returned head is a list that has to be owned.
    std::int32_t status;
};

// Builds every file afresh on each call, and the test calls it once to write and again to compare,
// so the generators must give the same bytes each time.
std::vector<Fixture> fixtures() {
    std::vector<Fixture> all;
    Documento_zema doc;
    buildEveryKindDocument(doc);
    all.push_back({"every_kind_v500.zem", encodeDocumentFile(doc, nullptr), ReadConstruction});
    const WindowPlacement placement{40, 30, 600, 800, 0};
    all.push_back({"viewer_v500.zem", encodeDocumentFile(doc, &placement), ReadConstruction});
    FileWriter macroFile;
    writeMacroBlock(macroFile, doc.macros[1]);
    all.push_back({"circle_v500.mac", macroFile.bytes(), ReadMacro});
    // The old construction kind goes with versions up to 300, so 100, 200 and 300 carry it and 400
    // carries the current one.
    for (std::int32_t v : {100, 200, 300, 400})
        all.push_back({"shapes_v" + std::to_string(v) + ".zem",
                       handBuiltConstruction(v, v <= 300 ? FileKindOldConstruction : FileKindConstruction),
                       ReadConstruction});
    return all;
}

}  // namespace

TEST(FileFixtures, StoredFilesAreWhatTheGeneratorsWriteAndTheyRead) {
    const std::filesystem::path folder = ZEMA_FIXTURES;
    const char* write = std::getenv("ZEMA_WRITE_FIXTURES");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(folder);
        // Writing does not end the test: the loop below reads the new files back and compares them
        // in the same run.
        for (const Fixture& f : fixtures()) ASSERT_TRUE(writeFileAtomically((folder / f.name).string(), f.bytes));
    }
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const std::string path = (folder / f.name).string();
        std::vector<std::uint8_t> stored;
        ASSERT_TRUE(readWholeFile(path, stored)) << "missing fixture; run with ZEMA_WRITE_FIXTURES=1";
        EXPECT_EQ(stored, f.bytes);
        CurrentDocument current;
        std::int32_t status = 0;
        OwnedElementList list;
        elem* head = readConstructionFile(path, status, 0);
        EXPECT_EQ(status, f.status);
        // Only a construction's head is handed to the owning list; for the macro file just the
        // status is checked.
        if (status == ReadConstruction) list.reset(head);
    }
}
