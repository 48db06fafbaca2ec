// Documents and macro files written and read back: the second write gives the same bytes, every
// link comes back, and the layout of a few records is pinned byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "file_test_support.h"

using namespace file_test;

namespace {

// Builds the word from its highest byte down, so the file's low-byte-first order comes out right
// on any host: F4 01 00 00 gives 500. b.at throws past the end, so a short file fails the test
// instead of reading stray memory.
std::int32_t wordAt(const std::vector<std::uint8_t>& b, std::size_t offset) {
    std::uint32_t u = 0;
    for (int k = 3; k >= 0; --k) u = u << 8 | b.at(offset + k);
    return static_cast<std::int32_t>(u);
}

// Gathers eight bytes as wordAt does four, then copies the bits into a double, with no numeric
// conversion.
double doubleAt(const std::vector<std::uint8_t>& b, std::size_t offset) {
    std::uint64_t u = 0;
    for (int k = 7; k >= 0; --k) u = u << 8 | b.at(offset + k);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

}  // namespace

TEST(FileRoundTrip, TheTestDocumentHoldsEveryKindThatStandsInAList) {
    Documento_zema doc;
    buildEveryKindDocument(doc);
    const std::set<std::int32_t> kinds = kindsOf(doc.firstElement);
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        // The loop runs over every number below ElementKindCount, so a new kind fails here until
        // buildEveryKindDocument adds it or this exception list names it. The listed numbers must
        // be absent from the list, not merely optional.
        const bool listKind = !(k == 15 || k == 40 || k == 41 || k == 43 || k == 44 || k == 57);
        EXPECT_EQ(kinds.count(k), listKind ? 1u : 0u) << "kind " << k;
    }
}

// Encodes, decodes, compares the links and encodes again. Comparing bytes catches any stored field
// the reader drops or changes, even one that has no check of its own below.
TEST(FileRoundTrip, EveryKindReadsBackAndWritesTheSameBytes) {
    CurrentDocument current;
    Documento_zema original;
    buildEveryKindDocument(original);
    const std::vector<std::uint8_t> first = encode(original);
    ASSERT_FALSE(first.empty());

    Documento_zema copy;
    ASSERT_EQ(decodeInto(first, copy), ReadConstruction);
    expectSameLinks(original.firstElement, copy.firstElement);
    EXPECT_EQ(encode(copy), first);

    // Document options, tables and macros.
    EXPECT_EQ(copy.backgroundColour, 0x102030);
    EXPECT_EQ(copy.lengthUnit, UnitMm);
    EXPECT_EQ(copy.angleUnit, UnitDegrees);
    EXPECT_EQ(copy.smoothDrawing, 1);
    EXPECT_EQ(copy.viewLeft, -512.25);
    // The header stores just the left and top edges. The right and bottom ones are worked out on
    // reading from the view size in documentFileContext, with y growing upwards, so the bottom is
    // the top less the height.
    EXPECT_EQ(copy.viewRight, -512.25 + documentFileContext.viewWidth);
    EXPECT_EQ(copy.viewBottom, 384.5 - documentFileContext.viewHeight);
    ASSERT_EQ(copy.tracedElements.size(), 2u);
    EXPECT_EQ(copy.tracedElements[0]->kind, KindPuntoEnElemento);
    EXPECT_EQ(copy.tracedElements[1]->kind, KindPuntoMedio);
    ASSERT_EQ(copy.animations.size(), 2u);
    EXPECT_EQ(copy.animations[1].element->kind, KindParametro);
    EXPECT_EQ(copy.animations[1].reverse, 1);
    EXPECT_EQ(copy.animations[1].speed, 80);
    ASSERT_EQ(copy.macros.size(), 2u);
    EXPECT_EQ(copy.macros[0].name, "Punto medio");
    EXPECT_EQ(copy.macros[0].descriptionLines[1], "\u00BFy el medio?");
    EXPECT_EQ(copy.macros[1].inputClasses, std::vector<std::int16_t>{ClassSegmento});
    ASSERT_NE(copy.macros[1].firstElement, nullptr);
    // Visibility is kept as a number, not reduced to 0 or 1: the builder's 100 must come back as
    // 100.
    EXPECT_EQ(copy.macros[1].firstElement->visible, 100);
    EXPECT_EQ(static_cast<nombre*>(copy.macros[1].firstElement->nextElement)->labelText, "c");
}

TEST(FileRoundTrip, RecordContentsComeBackAsWritten) {
    CurrentDocument current;
    Documento_zema original;
    buildEveryKindDocument(original);
    Documento_zema copy;
    ASSERT_EQ(decodeInto(encode(original), copy), ReadConstruction);
    elem* a = original.firstElement;
    elem* b = copy.firstElement;
    for (; a && b; a = a->nextElement, b = b->nextElement) {
        SCOPED_TRACE("kind " + std::to_string(a->kind));
        // Non-finite values are kept as they were, bit for bit.
        EXPECT_EQ(std::memcmp(&a->x, &b->x, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&a->y, &b->y, sizeof(double)), 0);
        EXPECT_EQ(a->colour, b->colour);
        EXPECT_EQ(a->mode, b->mode);
        if (a->font) {
            EXPECT_EQ(a->font->fontName, b->font->fontName);
        }
        // The casts of b below rely on both lists having the same kind at the same place, which
        // expectSameLinks asserts in the test above.
        switch (a->kind) {
        case KindTexto: {
            auto* t = static_cast<TextElement*>(b);
            EXPECT_EQ(t->lines, static_cast<TextElement*>(a)->lines);
            // Asserted, not just expected, because the next checks index runs 1 and 2.
            ASSERT_EQ(t->runCount, 3);
            EXPECT_EQ(t->runs[1].runFont.fontName, "Courier");
            EXPECT_EQ(t->runs[2].runLength, 14);
            EXPECT_EQ(t->baseFont->fontName, "Times New Roman");
            break;
        }
        case KindTabla: {
            auto* t = static_cast<TableElement*>(b);
            EXPECT_EQ(t->rowCount, 3);
            // Columns lie TableRows apart in one array, so this is column 1, row 1, where the
            // builder put infinity.
            EXPECT_TRUE(std::isinf(t->tableValues[TableRows + 1]));
            break;
        }
        case KindCalculo: {
            auto* f = static_cast<funcion*>(b);
            // The builder never assigns paramCount, and the record in handBuiltConstruction has
            // counts for references, values and codes only, so this 1 is worked out and not read
            // from the bytes.
            EXPECT_EQ(f->paramCount, 1);
            EXPECT_TRUE(std::isnan(f->valueTable[2]));
            EXPECT_EQ(f->expressionText, "A + F1(2)");
            break;
        }
        case KindLugarGeometrico:
            EXPECT_EQ(static_cast<CurveElement*>(b)->usedSamples, 80);
            break;
        case KindBitmap:
            EXPECT_EQ(static_cast<BitmapElement*>(b)->image, tinyBitmap());
            break;
        case KindPoligono: {
            auto* p = static_cast<PolygonElement*>(b);
            EXPECT_EQ(p->sides[2].kind, KindLadoPoligono);
            // The side must point at the polygon of the copy, not at the original one. Its kind
            // and colour are not in the stored sub-element either, so the reader has to fill them
            // in.
            EXPECT_EQ(p->sides[2].parent3, b);
            EXPECT_EQ(p->sides[2].colour, b->colour);
            break;
        }
        default:
            break;
        }
    }
    // The trailer has no label field. The link from a point to its label has to be rebuilt from
    // the label's own record, whose first parent is the point.
    EXPECT_EQ(copy.firstElement->label->kind, KindNombre);
}

TEST(FileRoundTrip, AnEmptyDocumentIs64BytesAndViewerMode84) {
    Documento_zema doc;
    doc.pixelsPerUnit = 40;
    doc.backgroundColour = 7;
    doc.viewLeft = -3.5;
    const std::vector<std::uint8_t> plain = encode(doc);
    // The header is ten words (40 bytes), two doubles for the view (16) and two zero table counts
    // (8): 40 + 16 + 8 = 64. The size is asserted first so that the offsets below exist.
    ASSERT_EQ(plain.size(), 64u);
    EXPECT_EQ(wordAt(plain, 0), 500);
    EXPECT_EQ(wordAt(plain, 4), 10);
    EXPECT_EQ(wordAt(plain, 8), 7);
    EXPECT_EQ(wordAt(plain, 28), 40);
    EXPECT_EQ(doubleAt(plain, 40), -3.5);
    EXPECT_EQ(wordAt(plain, 56), 0);
    EXPECT_EQ(wordAt(plain, 60), 0);

    const WindowPlacement placement{11, 22, 333, 444, 2};
    const std::vector<std::uint8_t> viewer = encodeDocumentFile(doc, &placement);
    ASSERT_EQ(viewer.size(), 84u);
    EXPECT_EQ(wordAt(viewer, 4), 11);
    EXPECT_EQ(wordAt(viewer, 16), 333);
    EXPECT_EQ(wordAt(viewer, 24), 2);
    // The five placement words push the rest back by 20 bytes: what starts at byte 8 in the plain
    // file starts at byte 28 here, and those 56 bytes are the same.
    EXPECT_TRUE(std::equal(plain.begin() + 8, plain.end(), viewer.begin() + 28));

    TempFolder folder;
    const std::string path = folder.file("viewer.zem");
    ASSERT_TRUE(writeFileAtomically(path, viewer));
    std::int32_t got[5] = {};
    EXPECT_EQ(classifyFile(path, got), FileClassViewerConstruction);
    EXPECT_EQ(std::vector<std::int32_t>(got, got + 5), (std::vector<std::int32_t>{11, 22, 333, 444, 2}));
    // readConstructionFile takes no document, so its header values land in the current one. The
    // fixture must therefore exist before the call.
    CurrentDocument current;
    std::int32_t status = 0;
    elem* head = readConstructionFile(path, status, 0);
    EXPECT_EQ(status, ReadConstruction);
    // A null head is a correct result for an empty construction. The status tells success from
    // failure, not the pointer.
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(current.doc.viewLeft, -3.5);
}

TEST(FileRoundTrip, ARecordIsItsKindItsPartAndItsTrailer) {
    // A point and a parameter after the 64-byte header: kind, trailer (88 bytes without a font),
    // and for the parameter its two doubles in between.
    Documento_zema doc;
    doc.pixelsPerUnit = 40;
    ListBuilder b{doc};
    elem* p = b.point(1.5, -2.0);
    p->aux = 9;
    auto* param = b.add(allocateParameterRecord(), KindParametro);
    param->minValue = -1;
    param->maxValue = 3;
    const std::vector<std::uint8_t> bytes = encode(doc);
    // The total is 64 + 92 + 141 = 297 bytes. A font takes 28 bytes besides its name: a four-byte
    // length and six words.
    ASSERT_EQ(bytes.size(), 64u + (4 + 88) + (4 + 16 + 88 + 28 + 5));  // the parameter's font: "Arial"
    EXPECT_EQ(wordAt(bytes, 64), KindPuntoLibre);
    EXPECT_EQ(wordAt(bytes, 68), 1);   // serial
    EXPECT_EQ(wordAt(bytes, 72), -1);  // parent1Serial
    // Four serials fill bytes 68 to 83, so the four doubles start at 84 and end at 115, and the
    // remaining words run from 116 to 155.
    EXPECT_EQ(doubleAt(bytes, 84), 1.5);
    EXPECT_EQ(wordAt(bytes, 120), 1);   // visible
    EXPECT_EQ(wordAt(bytes, 128), p->colour);
    EXPECT_EQ(wordAt(bytes, 132), -1);  // colourDriverSerial
    EXPECT_EQ(wordAt(bytes, 140), 1);   // style
    EXPECT_EQ(wordAt(bytes, 144), 9);   // aux
    EXPECT_EQ(wordAt(bytes, 152), 2);   // decimals
    EXPECT_EQ(wordAt(bytes, 156), KindParametro);
    EXPECT_EQ(doubleAt(bytes, 160), -1.0);
    EXPECT_EQ(doubleAt(bytes, 168), 3.0);
    // The builder sets no serials. Encoding numbers the list from 1 in list order, so the second
    // record gets 2.
    EXPECT_EQ(wordAt(bytes, 176), 2);       // the parameter's serial
    EXPECT_EQ(wordAt(bytes, 176 + 88), 5);  // its font name's byte count
}

TEST(FileRoundTrip, AMacroFileIsOneBlockAndReadsBackIntoTheNextSlot) {
    Documento_zema source;
    buildEveryKindDocument(source);
    TempFolder folder;
    const std::string path = folder.file("medio.mac");
    ASSERT_EQ(saveMacroFile(path, source.macros[1]), 0);
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(readWholeFile(path, first));
    EXPECT_EQ(wordAt(first, 0), 500);
    EXPECT_EQ(wordAt(first, 4), 20);
    EXPECT_EQ(wordAt(first, 8), 1);  // inputCount
    std::int32_t placement[5] = {};
    EXPECT_EQ(classifyFile(path, placement), FileClassMacro);

    CurrentDocument current;
    current.doc.macros.push_back(macro{});  // an existing macro keeps its slot
    std::int32_t status = 0;
    elem* head = readConstructionFile(path, status, ReadMacroFilesOnly);
    EXPECT_EQ(status, ReadMacro);
    ASSERT_EQ(current.doc.macros.size(), 2u);
    // For a macro file the returned head is the macro's own first element, already held by its
    // slot, and not a list to install in the document.
    EXPECT_EQ(head, current.doc.macros[1].firstElement);
    EXPECT_EQ(current.doc.macros[1].version, 500);
    FileWriter again;
    ASSERT_EQ(writeMacroBlock(again, current.doc.macros[1]), 0);
    // The file has nothing around the block: writing slot 1 again gives the whole file, version
    // and kind words included.
    EXPECT_EQ(again.bytes(), first);
}

TEST(FileRoundTrip, TwoMacrosEndTheDocumentAsMinusOneBlockMinusOneBlock) {
    Documento_zema doc;
    buildEveryKindDocument(doc);
    const std::vector<std::uint8_t> all = encode(doc);
    FileWriter blocks;
    // The -1 stands where the next record's kind would be. Kinds start at 0, so it cannot be taken
    // for one.
    blocks.i32(-1);
    ASSERT_EQ(writeMacroBlock(blocks, doc.macros[0]), 0);
    blocks.i32(-1);
    ASSERT_EQ(writeMacroBlock(blocks, doc.macros[1]), 0);
    ASSERT_GT(all.size(), blocks.bytes().size());
    EXPECT_TRUE(std::equal(blocks.bytes().begin(), blocks.bytes().end(), all.end() - blocks.bytes().size()));
    // The description count is four bytes, the line count in the low two.
    const std::size_t countAt = all.size() - blocks.bytes().size() + 4 + 8 + 4 + 2 * 2 + 4 + 11;
    // The offset skips the -1 (4), version and kind (8), input count (4), two 16-bit classes (4),
    // the name's length (4) and the 11 bytes of "Punto medio": 35 bytes from the start of the
    // tail.
    EXPECT_EQ(wordAt(all, countAt), 2);
}

TEST(FileRoundTrip, LongTextsAreCutAtTheLimitAndForeignCharactersBecomeQuestionMarks) {
    CurrentDocument current;
    Documento_zema doc;
    doc.pixelsPerUnit = 40;
    ListBuilder b{doc};
    // The point is an argument of add, so it is appended before the label. That makes it the first
    // element and the label the second, as the checks below expect.
    auto* label = b.add(allocateNombre(), KindNombre, b.point(0, 0));
    label->labelText = std::string(1200, 'x') + "\u0394";
    auto* check = b.add(allocateComprop(), KindComprobadorEquidistancia, doc.firstElement, doc.firstElement,
                        doc.firstElement);
    check->trueText = "\u0394 = \u00E9";
    Documento_zema copy;
    ASSERT_EQ(decodeInto(encode(doc), copy), ReadConstruction);
    // The text has 1201 characters and 999 are kept, so the cut also removes the foreign last one.
    // The check below uses a short text to test the replacement.
    EXPECT_EQ(static_cast<nombre*>(copy.firstElement->nextElement)->labelText, std::string(999, 'x'));
    EXPECT_EQ(static_cast<comprop*>(copy.lastElement)->trueText, "? = \u00E9");
}
