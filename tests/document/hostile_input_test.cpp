// Damaged and hostile input, each as a small stored fixture: macro files whose applied documents
// could not be read again, a macro serial at the end of the int range, a free point at NaN, an
// options file with a NUL in its language name, the temporary file of a killed save, and paths that
// are not regular files. ZEMA_WRITE_FIXTURES=1 writes the fixtures anew.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "document/file_validation.h"
#include "document/options_file.h"
#include "engine/constructions/macros.h"
#include "engine/recompute/recompute.h"
#include "file_test_support.h"
#include "settings_test_support.h"

using namespace file_test;
using settings_test::ScratchFolder;
using settings_test::writeBytes;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(ZEMA_FIXTURES) / "hostile";

// A macro of two point inputs and one midpoint copy (serial 2) whose links are given.
std::vector<std::uint8_t> midpointMacro(std::int32_t serial, std::int32_t p2, std::int32_t driver) {
    macro m;
    m.name = "m";
    m.version = MacroVersionCurrent;
    m.inputCount = 2;
    m.inputClasses = {ClassPunto, ClassPunto};
    elem* e = allocateElem();
    e->kind = KindPuntoMedio;
    e->serial = serial;
    e->parent1Serial = 0;
    e->parent2Serial = p2;
    e->colourDriverSerial = driver;
    e->defined = e->visible = 1;
    m.firstElement = e;
    FileWriter w;
    writeMacroBlock(w, m);
    return w.bytes();
}

// A free point at NaN, a circle by that centre with a stored radius, a line through it with a
// stored direction, and a segment to a sound point.
std::vector<std::uint8_t> nanCentreDocument() {
    Documento_zema doc;
    initConstructionTables();
    doc.pixelsPerUnit = 40;
    ListBuilder b{doc};
    elem* a = b.point(std::nan(""), 0);
    elem* c = b.point(10, 20);
    elem* circle = b.plain(KindCircunferenciaCentro, a);
    circle->x2 = 3;
    circle->y2 = 4;
    elem* line = b.plain(KindRectaPorPunto, a);
    line->x2 = 1;
    line->y2 = 2;
    b.plain(KindSegmento, a, c);
    return encodeDocumentFile(doc, nullptr);
}

std::vector<std::uint8_t> optionsWithNulInLanguage() {
    ProgramOptions o;
    o.languageName = "es";
    std::vector<std::uint8_t> b = encodeOptionsFile(o, true, nullptr);
    b.at(13) = 0;  // the name "e\0": its count at 8, its bytes from 12
    return b;
}

struct Fixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<Fixture> fixtures() {
    Documento_zema doc;
    buildEveryKindDocument(doc);
    const std::vector<std::uint8_t> saved = encodeDocumentFile(doc, nullptr);
    return {
        {"macro_driver_is_input.mac", midpointMacro(2, 1, 0)},
        {"macro_parent_missing.mac", midpointMacro(2, -1, -1)},
        {"macro_serial_int_max.mac", midpointMacro(2147483647, 1, -1)},
        {"nan_centre.zem", nanCentreDocument()},
        {"language_nul.ini", optionsWithNulInLanguage()},
        {"killed_save.zem", saved},
        // What a save killed halfway leaves; stored under another name, copied under the save's.
        {"killed_save.partial", std::vector<std::uint8_t>(saved.begin(), saved.begin() + saved.size() / 2)},
    };
}

std::vector<std::uint8_t> stored(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(readWholeFile((kFolder / name).string(), bytes)) << "missing fixture " << name;
    return bytes;
}

}  // namespace

TEST(HostileInput, StoredFixturesAreWhatTheGeneratorsWrite) {
    const char* write = std::getenv("ZEMA_WRITE_FIXTURES");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(kFolder);
        for (const Fixture& f : fixtures()) ASSERT_TRUE(writeFileAtomically((kFolder / f.name).string(), f.bytes));
    }
    for (const Fixture& f : fixtures()) EXPECT_EQ(stored(f.name), f.bytes) << f.name;
}

TEST(HostileInput, MacroFilesWhoseAppliedDocumentWouldNotReopenAreRefusedAndChangeNothing) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    const std::size_t macrosBefore = current.doc.macros.size();
    for (const char* name : {"macro_driver_is_input.mac", "macro_parent_missing.mac", "macro_serial_int_max.mac"}) {
        SCOPED_TRACE(name);
        std::int32_t status = -5;
        EXPECT_EQ(readConstructionFile((kFolder / name).string(), status, ReadMacroFilesOnly), nullptr);
        EXPECT_EQ(status, ReadFailed);
        EXPECT_EQ(current.doc.macros.size(), macrosBefore);
    }
    // The same macro with sound links reads, applies and saves into a document that reads again.
    ConstructionFileContents contents;
    ASSERT_EQ(decodeConstructionFile(midpointMacro(2, 1, -1), ReadMacroFilesOnly, 1, contents), ReadMacro);
    ListBuilder b{current.doc};
    const ElementPtrList inputs{b.point(1, 2), b.point(3, 4)};
    ASSERT_NE(applyMacro(contents.macros.front(), inputs, Point{0, 0}), nullptr);
    Documento_zema again;
    EXPECT_EQ(decodeInto(encodeDocumentFile(current.doc, nullptr), again), ReadConstruction);
}

TEST(HostileInput, AnApplicationThatWouldBreakALinkAddsNothing) {
    CurrentDocument current;
    ListBuilder b{current.doc};
    elem* p = b.point(0, 0);
    elem* q = b.point(1, 0);
    // A macro over a polygon whose copy stands on its fifth side, applied to a triangle.
    macro m;
    m.version = MacroVersionCurrent;
    m.inputCount = 1;
    m.inputClasses = {ClassPoligono};
    elem* mid = allocateElem();
    mid->kind = KindRectaParalela;
    mid->serial = 1;
    mid->parent1Serial = 2 + 0 * (MaxRecordCount + 2) + 4;  // the part base is the copy's serial + 1
    mid->parent2Serial = -1;
    m.firstElement = mid;
    auto* triangle = b.add(allocatePolygonElement(3), KindPoligono);
    triangle->sideCount = 3;
    initPolygonSides(triangle);
    elem* last = current.doc.lastElement;
    EXPECT_EQ(applyMacro(m, ElementPtrList{triangle}, Point{0, 0}), nullptr);
    EXPECT_EQ(current.doc.lastElement, last);
    EXPECT_EQ(last->nextElement, nullptr);
    (void)p, (void)q;
    freeMacro(m);
}

TEST(HostileInput, AFreePointAtNaNIsUndefinedWithItsDependentsOnTheFirstPass) {
    CurrentDocument current;
    ASSERT_EQ(decodeInto(stored("nan_centre.zem"), current.doc), ReadConstruction);
    recomputationPass();
    for (elem* e = current.doc.firstElement; e; e = e->nextElement)
        EXPECT_EQ(e->defined, e->serial == 2 ? 1 : 0) << "serial " << e->serial;
    const std::vector<std::uint8_t> once = encodeDocumentFile(current.doc, nullptr);
    recomputationPass();
    EXPECT_EQ(encodeDocumentFile(current.doc, nullptr), once);
}

TEST(HostileInput, ALanguageNameWithANulRefusesTheOptionsFile) {
    ProgramOptions o;
    o.languageName = "keep";
    EXPECT_FALSE(decodeOptionsFile(stored("language_nul.ini"), o));
    EXPECT_EQ(o.languageName, "keep");
}

TEST(HostileInput, OpeningOrSavingRemovesStaleTemporaryFilesOfItsOwnNamingOnly) {
    ScratchFolder folder;
    const std::string doc = folder.file("killed_save.zem");
    // A process id no process can have (above any pid_max), ours, and names of other shapes.
    const std::string stale = doc + ".~999999999-0.tmp";
    const std::string ours = doc + ".~" + std::to_string(::getpid()) + "-7.tmp";
    const std::vector<std::string> kept = {ours, doc + ".~999999999-0.tmp.bak", folder.file("other.zem.~999999999-0.tmp"),
                                           doc + ".~x-0.tmp", doc + ".~999999999.tmp"};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "open" : "save");
        writeBytes(doc, stored("killed_save.zem"));
        writeBytes(stale, stored("killed_save.partial"));
        for (const std::string& k : kept) writeBytes(k, "x");
        CurrentDocument current;
        std::int32_t status = 0;
        if (pass == 0) {
            OwnedElementList list;
            list.reset(readConstructionFile(doc, status, 0));
            EXPECT_EQ(status, ReadConstruction);
        } else {
            buildEveryKindDocument(current.doc);
            EXPECT_EQ(writeDocumentFile(doc), 0);
        }
        EXPECT_FALSE(std::filesystem::exists(stale));
        for (const std::string& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
    }
}

TEST(HostileInput, PathsThatAreNotRegularFilesAreRefusedAtOnce) {
    ScratchFolder folder;
    const std::string fifo = folder.file("pipe.zem");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null"), folder.path.string()}) {
        SCOPED_TRACE(path);
        std::int32_t placement[5] = {};
        EXPECT_EQ(classifyFile(path, placement), FileClassUnrecognised);
        CurrentDocument current;
        std::int32_t status = -5;
        EXPECT_EQ(readConstructionFile(path, status, 0), nullptr);
        EXPECT_EQ(status, ReadFailed);
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(readWholeFile(path, bytes));
    }
}
