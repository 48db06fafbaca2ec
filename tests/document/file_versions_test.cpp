// Files of versions 100 to 400, laid out by hand from the format's tables, read with the fix-ups
// of what each version lacked, and saved again as version 500.
#include <gtest/gtest.h>

#include "engine/options/program_options.h"
#include "file_test_support.h"

using namespace file_test;

namespace {

// Looks an element up by its serial, not by its place in the list, and gives null when no element
// has it. Many checks below dereference the result at once, so a serial used there must exist in
// the hand-built construction.
elem* nth(elem* head, std::int32_t serial) {
    for (elem* e = head; e; e = e->nextElement)
        if (e->serial == serial) return e;
    return nullptr;
}

// The parameter is the file version, so both parameterised tests run once for each version listed
// in the instantiation.
class OldVersions : public ::testing::TestWithParam<std::int32_t> {};

}  // namespace

TEST_P(OldVersions, ReadWithTheFixUpsOfWhatTheVersionLacked) {
    const std::int32_t v = GetParam();
    CurrentDocument current;
    // Set before decoding because a version 100 text takes its base font from these global
    // options. The unusual name shows that the font came from here and not from the file or a
    // built-in default.
    programOptions.textFont = tFont{"Tahoma", 0x010101, 13, 0, 1, 0, 0};
    Documento_zema doc;
    // Up to version 300 the file carries the old kind word. Version 400 must carry the current
    // one, as the old word is refused there.
    ASSERT_EQ(decodeInto(handBuiltConstruction(v, v <= 300 ? FileKindOldConstruction : FileKindConstruction), doc),
              ReadConstruction);
    elem* head = doc.firstElement;

    // Header.
    EXPECT_EQ(doc.backgroundColour, 0);
    EXPECT_EQ(doc.hiddenColour, 0x00BEBE);
    EXPECT_EQ(doc.selectionColour, 0xFFAAAA);
    EXPECT_EQ(doc.lengthUnit, v >= 300 ? UnitKm : UnitCm);
    EXPECT_EQ(doc.angleUnit, UnitGrads);
    EXPECT_EQ(doc.pixelsPerUnit, 25);
    EXPECT_EQ(doc.coordinateSystem, CoordinatesPolar);
    EXPECT_EQ(doc.smoothDrawing, 0);
    // Versions 100 and 200 end up with a view whose left is 27 more and whose top is 50 less than
    // in versions 300 and 400.
    const bool shifted = v == 100 || v == 200;
    EXPECT_EQ(doc.viewLeft, shifted ? -73.0 : -100.0);
    EXPECT_EQ(doc.viewTop, shifted ? 150.0 : 200.0);
    if (v == 100) {
        EXPECT_TRUE(doc.tracedElements.empty());
        EXPECT_TRUE(doc.animations.empty());
    } else {
        ASSERT_EQ(doc.tracedElements.size(), 2u);
        EXPECT_EQ(doc.tracedElements[0], nth(head, 13));
        ASSERT_EQ(doc.animations.size(), 2u);
        EXPECT_EQ(doc.animations[0].element, nth(head, 13));
        // The version 200 expectations are five times the later ones: 10 gives 50, and 30 would
        // give 150, which is held at 100.
        EXPECT_EQ(doc.animations[0].speed, v == 200 ? 50 : 10);
        EXPECT_EQ(doc.animations[1].speed, v == 200 ? 100 : 30);  // 150 is beyond the range
        EXPECT_EQ(doc.animations[1].reverse, 1);
    }

    // The trailer's later fields.
    for (elem* e = head; e; e = e->nextElement) {
        SCOPED_TRACE("serial " + std::to_string(e->serial));
        const bool number = classOfKind(e->kind) == ClassNumero;
        // Without a stored value the default depends on the class of the kind: -100 for numbers, 0
        // for the rest.
        EXPECT_EQ(e->aux, v >= 300 ? 7 : (number ? -100 : 0));
        EXPECT_EQ(e->measureKind, v >= 300 ? 1 : 0);
        EXPECT_EQ(e->decimals, v >= 300 ? 4 : 2);
        EXPECT_EQ(e->colourMode, v >= 300 ? 2 : 0);
        EXPECT_EQ(e->colour, colourOf(e->serial));
        if (e->font) {
            EXPECT_EQ(e->font->fontName, v >= 300 ? "Verdana" : "Arial");
            EXPECT_EQ(e->font->fontColour, v >= 300 ? 0x112233 : 0xC0C0C0);
            EXPECT_EQ(e->font->fontSize, v >= 300 ? 9 : 10);
        }
        EXPECT_EQ(e->style, v == 100 && isTextBoxElement(e) ? -1 : 3);
        EXPECT_EQ(e->x, e->serial * 10.0);
    }
    // Links are stored as serials and must come out as pointers into this same list.
    EXPECT_EQ(nth(head, 10)->colourDriver, v >= 300 ? nth(head, 16) : nullptr);
    EXPECT_EQ(nth(head, 6)->mode, v == 100 ? -1 : 0x00FF00);
    EXPECT_EQ(nth(head, 10)->mode, v == 100 ? -1 : 0x0000FF);
    EXPECT_EQ(static_cast<ecuacion*>(nth(head, 26))->equationParameter, v >= 300 ? 0.75 : 0.0);

    // Kind parts.
    auto* poly = static_cast<PolygonElement*>(nth(head, 6));
    // A side is held inside its polygon yet has its own serial, and its third parent must be the
    // address of the polygon that holds it. Its colour is the polygon's, so it matches serial 6
    // and not 8.
    EXPECT_EQ(poly->sides[1].serial, 8);
    EXPECT_EQ(poly->sides[1].parent1, nth(head, 2));
    EXPECT_EQ(poly->sides[1].parent3, poly);
    EXPECT_EQ(poly->sides[1].colour, poly->colour);
    auto* axes = static_cast<AxesElement*>(nth(head, 20));
    EXPECT_EQ(axes->yUnit, 30.0);
    EXPECT_EQ(axes->yAxis.kind, KindEjeY);
    EXPECT_EQ(axes->yAxis.parent2, axes);
    auto* coords = static_cast<CoordinatesElement*>(nth(head, 23));
    EXPECT_EQ(coords->yPart.kind, KindCoordenadaY);
    EXPECT_EQ(coords->yPart.mode, ValueValid);
    EXPECT_EQ(coords->yPart.measureKind, 0);
    auto* calc = static_cast<funcion*>(nth(head, 18));
    EXPECT_EQ(calc->refs[1], nth(head, 17));
    EXPECT_EQ(calc->paramCount, 1);
    EXPECT_EQ(static_cast<TableElement*>(nth(head, 19))->tableValues[1], 2.5);
    EXPECT_EQ(static_cast<CurveElement*>(nth(head, 14))->sampleCount, 60);
    EXPECT_EQ(static_cast<ConicElement*>(nth(head, 30))->conicPoints[4], nth(head, 5));
    EXPECT_EQ(static_cast<boton*>(nth(head, 31))->targets[0], nth(head, 12));
    EXPECT_EQ(static_cast<BitmapElement*>(nth(head, 32))->image, tinyBitmap());
    EXPECT_EQ(static_cast<IterationElement*>(nth(head, 33))->members[1], nth(head, 11));
    EXPECT_EQ(nth(head, 1)->label, nth(head, 28));
    EXPECT_EQ(static_cast<comprop*>(nth(head, 29))->trueText, "S\u00ED");

    // Text: its base font and runs.
    auto* text = static_cast<TextElement*>(nth(head, 27));
    EXPECT_EQ(text->lines[1], "\u00C1ngulo");
    if (v == 100) {
        EXPECT_EQ(text->baseFont->fontName, "Tahoma");
        EXPECT_EQ(text->baseFont->fontColour, colourOf(27));  // the element's colour
    } else {
        EXPECT_EQ(text->baseFont->fontName, "Courier New");
    }
    // Runs are read from version 400 on. Earlier files get a single run that covers the whole text
    // in the base font.
    if (v >= 400) {
        ASSERT_EQ(text->runCount, 2);
        EXPECT_EQ(text->runs[0].runFont.bold, 1);
        EXPECT_EQ(text->runs[1].runLength, 20);
    } else {
        ASSERT_EQ(text->runCount, 1);
        // Lengths count characters, not UTF-8 bytes: the second line has 6 letters and a break,
        // making 7, although its accented capital takes two bytes.
        EXPECT_EQ(text->runs[0].runLength, 5 + 7);  // each line and its break
        EXPECT_EQ(text->runs[0].runFont.fontName, text->baseFont->fontName);
    }
    // The options outlive this test, so the default font is put back for the tests that run after
    // it in the same process.
    programOptions.textFont = ProgramOptions{}.textFont;
}

TEST_P(OldVersions, SavedAgainAsVersion500AndStable) {
    const std::int32_t v = GetParam();
    CurrentDocument current;
    Documento_zema doc;
    // The current kind word is used for every version here, so files up to 300 are read with
    // either word.
    ASSERT_EQ(decodeInto(handBuiltConstruction(v, FileKindConstruction), doc), ReadConstruction);
    const std::vector<std::uint8_t> migrated = encode(doc);
    // Two empty results would compare equal at the end, so a failed save has to stop the test
    // here.
    ASSERT_FALSE(migrated.empty());
    Documento_zema again;
    ASSERT_EQ(decodeInto(migrated, again), ReadConstruction);
    expectSameLinks(doc.firstElement, again.firstElement);
    // The migrated bytes must be a fixed point: reading and saving them once more changes nothing,
    // so the fix-ups aren't applied twice.
    EXPECT_EQ(encode(again), migrated);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldVersions, ::testing::Values(100, 200, 300, 400),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

TEST(FileKinds, OldKindNumbersCountOnlyUpToVersion300) {
    // (version, kind word) -> what classifyFile says and what reading gives.
    struct Case {
        std::int32_t version, kind, classified, status;
    };
    // Classifying is looser than reading: version 400 with the old kind, or version 99, is
    // classified as a construction but fails to read. An unknown kind outranks a newer version, so
    // 501 with kind 99 is unrecognised.
    const Case cases[] = {
        {300, FileKindOldConstruction, FileClassConstruction, ReadConstruction},
        {400, FileKindOldConstruction, FileClassConstruction, ReadFailed},
        {400, FileKindConstruction, FileClassConstruction, ReadConstruction},
        {501, FileKindConstruction, FileClassNewerVersion, ReadNewerVersion},
        {501, FileKindOldConstruction, FileClassNewerVersion, ReadNewerVersion},
        {501, FileKindViewerConstruction, FileClassNewerVersion, ReadNewerVersion},
        {501, 99, FileClassUnrecognised, ReadFailed},
        {500, 99, FileClassUnrecognised, ReadFailed},
        {99, FileKindConstruction, FileClassConstruction, ReadFailed},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.kind));
        // Only versions 100 to 400 get a body of their own. The other rows borrow a version 300
        // body, and their outcome is expected to follow from the header.
        const bool readable = c.version >= 100 && c.version <= 400;
        std::vector<std::uint8_t> bytes = handBuiltConstruction(readable ? c.version : 300, FileKindConstruction);
        Bytes head;
        head.i32(c.version).i32(c.kind);
        // Overwrites the first eight bytes, the version and kind words, and leaves the length and
        // the rest of the body as they were.
        std::copy(head.b.begin(), head.b.end(), bytes.begin());
        const std::string path = folder.file("k.zem");
        ASSERT_TRUE(writeFileAtomically(path, bytes));
        std::int32_t placement[5] = {};
        EXPECT_EQ(classifyFile(path, placement), c.classified);
        CurrentDocument current;
        std::int32_t status = 42;
        elem* list = readConstructionFile(path, status, 0);
        EXPECT_EQ(status, c.status);
        // The caller owns the returned list. The checks above don't stop the test, so this is
        // reached after a failed read too.
        deleteElementList(list);
    }
    std::int32_t placement[5] = {};
    EXPECT_EQ(classifyFile(folder.file("missing.zem"), placement), FileClassUnrecognised);
    const std::string shortFile = folder.file("short.zem");
    // Seven bytes, one short of the two header words: F4 01 00 00 is version 500 in little-endian
    // order, but the kind word is cut off after three bytes.
    ASSERT_TRUE(writeFileAtomically(shortFile, std::vector<std::uint8_t>{0xF4, 1, 0, 0, 10, 0, 0}));
    EXPECT_EQ(classifyFile(shortFile, placement), FileClassUnrecognised);
}

TEST(FileKinds, AVersion300MacroFileWithTheOldKindReadsIntoTheNextSlot) {
    Bytes b;
    // The pair 1 and -1 forms the line count: read as one 32-bit number it would be -65535, while
    // its low half gives the expected 1. The byte ED is a single-byte accented i, which must come
    // out as UTF-8.
    b.i32(300).i32(FileKindOldMacro).i32(2).i16(0).i16(0).str("Medio").i16(1).i16(-1).str("una l\xEDnea");
    b.i32(KindPuntoMedio);
    trailer(b, 300, {KindPuntoMedio, 2, 0, 1});
    CurrentDocument current;
    EXPECT_EQ(decodeInto(b.b, current.doc, ReadMacroFilesOnly), ReadMacro);
    // Must hold before the first slot is indexed. The document started without macros, so the next
    // free slot is 0.
    ASSERT_EQ(current.doc.macros.size(), 1u);
    const macro& m = current.doc.macros[0];
    EXPECT_EQ(m.version, 300);
    EXPECT_EQ(m.inputCount, 2);
    EXPECT_EQ(m.descriptionLineCount, 1);  // the high two bytes of the count are ignored
    EXPECT_EQ(m.descriptionLines[0], "una l\u00EDnea");
    ASSERT_NE(m.firstElement, nullptr);
    EXPECT_EQ(m.firstElement->parent2Serial, 1);
    EXPECT_EQ(m.firstElement->decimals, 4);  // stored from version 300 on
}
