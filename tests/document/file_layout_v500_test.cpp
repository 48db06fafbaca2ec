// The version-500 layout pinned by bytes laid out by hand, each field at its offset: three points, a
// segment, a triangle, the segment's length and a calculation on it. The reader must find every
// field where it stands, and the writer must give back exactly these bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/expr/expr_codes.h"
#include "file_test_support.h"

using namespace file_test;

namespace {

// Hand-laid bytes whose every field is placed at a stated offset.
struct Laid {
    Bytes b;
    Laid& at(std::size_t offset) {
        EXPECT_EQ(b.b.size(), offset) << "field laid at the wrong offset";
        return *this;
    }
    Laid& i32(std::int32_t v) {
        b.i32(v);
        return *this;
    }
    Laid& f64(double v) {
        b.f64(v);
        return *this;
    }
    Laid& str(const std::string& s) {
        b.str(s);
        return *this;
    }
};

// What a record's trailer holds; every record gets values of its own so that two fields read from
// each other's places cannot agree by chance.
struct Trailer {
    std::int32_t serial, p1, p2, p3;
    double x, y, x2, y2;
    std::int32_t mode, colour, style, aux, measureKind, decimals;
};

Trailer trailerOf(std::int32_t serial, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t mode) {
    const double s = serial;
    return {serial, p1, p2, p3, 10.0 * s + 0.5, -s - 0.25, s + 0.125, 2.0 * s + 0.0625,
            mode, 0x100000 + serial, 1 + serial % 3, 0, 0, 1 + serial % 7};
}

// The trailer from its offset t: 88 bytes, then the font record of classes that carry one.
void layTrailer(Laid& f, std::size_t t, const Trailer& r) {
    f.at(t).i32(r.serial).at(t + 4).i32(r.p1).at(t + 8).i32(r.p2).at(t + 12).i32(r.p3);
    f.at(t + 16).f64(r.x).at(t + 24).f64(r.y).at(t + 32).f64(r.x2).at(t + 40).f64(r.y2);
    f.at(t + 48).i32(1).at(t + 52).i32(1);  // defined, visible
    f.at(t + 56).i32(r.mode).at(t + 60).i32(r.colour);
    f.at(t + 64).i32(-1).at(t + 68).i32(0);  // colour driver serial, colour mode
    f.at(t + 72).i32(r.style).at(t + 76).i32(r.aux).at(t + 80).i32(r.measureKind).at(t + 84).i32(r.decimals);
}

// A font record from offset o: name, colour, size, bold, italic, underline, strike-out (33 bytes
// for "Arial").
void layFont(Laid& f, std::size_t o) {
    f.at(o).str("Arial").at(o + 9).i32(0x0000FF).at(o + 13).i32(10).at(o + 17).i32(1);
    f.at(o + 21).i32(0).at(o + 25).i32(1).at(o + 29).i32(0);
}

// A polygon side from offset o: serial, vertex, vertex, owner, then four doubles (48 bytes).
void laySide(Laid& f, std::size_t o, std::int32_t serial, std::int32_t a, std::int32_t b) {
    f.at(o).i32(serial).at(o + 4).i32(a).at(o + 8).i32(b).at(o + 12).i32(5);
    f.at(o + 16).f64(serial).at(o + 24).f64(-serial).at(o + 32).f64(serial + 0.5).at(o + 40).f64(0.75);
}

const Trailer kPoints[3] = {trailerOf(1, -1, -1, -1, 0), trailerOf(2, -1, -1, -1, 0), trailerOf(3, -1, -1, -1, 0)};
const Trailer kSegment = trailerOf(4, 1, 2, -1, 0);
const Trailer kPolygon = trailerOf(5, -1, -1, -1, 0x00FF00);
Trailer lengthTrailer() {
    Trailer t = trailerOf(9, 4, -1, -1, ValueValid);
    t.aux = BoxAttached;
    t.measureKind = MeasureLength;
    return t;
}
Trailer calculationTrailer() {
    Trailer t = trailerOf(10, -1, -1, -1, ValueValid);
    t.aux = BoxFree;
    return t;
}

std::vector<std::uint8_t> handLaidDocument() {
    Laid f;
    // Header: 64 bytes.
    f.at(0).i32(500).at(4).i32(FileKindConstruction);
    f.at(8).i32(0xFFFFFF).at(12).i32(0x00BEBE).at(16).i32(0xFFAAAA);  // background, hidden, selection
    f.at(20).i32(UnitMm).at(24).i32(UnitDegrees).at(28).i32(40).at(32).i32(CoordinatesRectangular);
    f.at(36).i32(1);  // smooth drawing
    f.at(40).f64(-12.5).at(48).f64(34.25);  // view left, top
    f.at(56).i32(1).at(60).i32(3);  // one traced serial: the third point
    f.at(64).i32(0);                // no animations
    // Three points: kind, trailer; 92 bytes each.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t r = 68 + 92 * i;
        f.at(r).i32(KindPuntoLibre);
        layTrailer(f, r + 4, kPoints[i]);
    }
    // The segment.
    f.at(344).i32(KindSegmento);
    layTrailer(f, 348, kSegment);
    // The triangle: side count, three sides, trailer.
    f.at(436).i32(KindPoligono).at(440).i32(3);
    laySide(f, 444, 6, 1, 2);
    laySide(f, 492, 7, 2, 3);
    laySide(f, 540, 8, 3, 1);
    layTrailer(f, 588, kPolygon);
    // The segment's length: trailer and font.
    f.at(676).i32(KindLongitudSegmento);
    layTrailer(f, 680, lengthTrailer());
    layFont(f, 768);
    // The calculation "A*2": reference, value and code counts, text, codes, reference serials,
    // value slots (result, the reference, the constant), trailer and font.
    f.at(801).i32(KindCalculo).at(805).i32(1).at(809).i32(3).at(813).i32(4);
    f.at(817).str("A*2");
    f.at(824).i32(-1).at(828).i32(-2).at(832).i32(CodeTimes).at(836).i32(CodeEnd);
    f.at(840).i32(9);
    f.at(844).f64(41.0).at(852).f64(20.5).at(860).f64(2.0);
    layTrailer(f, 868, calculationTrailer());
    layFont(f, 956);
    f.at(989);
    return f.b.b;
}

void expectTrailer(const elem* e, const Trailer& t) {
    ASSERT_NE(e, nullptr);
    SCOPED_TRACE("serial " + std::to_string(t.serial));
    EXPECT_EQ(e->serial, t.serial);
    EXPECT_EQ(e->x, t.x);
    EXPECT_EQ(e->y, t.y);
    EXPECT_EQ(e->x2, t.x2);
    EXPECT_EQ(e->y2, t.y2);
    EXPECT_EQ(e->defined, 1);
    EXPECT_EQ(e->visible, VisibilityShown);
    EXPECT_EQ(e->mode, t.mode);
    EXPECT_EQ(e->colour, t.colour);
    EXPECT_EQ(e->colourDriver, nullptr);
    EXPECT_EQ(e->colourMode, 0);
    EXPECT_EQ(e->style, t.style);
    EXPECT_EQ(e->aux, t.aux);
    EXPECT_EQ(e->measureKind, t.measureKind);
    EXPECT_EQ(e->decimals, t.decimals);
}

void expectFont(const elem* e) {
    ASSERT_NE(e->font, nullptr);
    EXPECT_EQ(e->font->fontName, "Arial");
    EXPECT_EQ(e->font->fontColour, 0x0000FF);
    EXPECT_EQ(e->font->fontSize, 10);
    EXPECT_EQ(e->font->bold, 1);
    EXPECT_EQ(e->font->italic, 0);
    EXPECT_EQ(e->font->underline, 1);
    EXPECT_EQ(e->font->strikeOut, 0);
}

}  // namespace

TEST(FileLayout500, HandLaidBytesReadFieldByFieldAndWriteBackUnchanged) {
    CurrentDocument current;
    const std::vector<std::uint8_t> bytes = handLaidDocument();
    ASSERT_FALSE(HasFailure()) << "the test's own layout is off";
    Documento_zema doc;
    ASSERT_EQ(decodeInto(bytes, doc), ReadConstruction);

    EXPECT_EQ(doc.backgroundColour, 0xFFFFFF);
    EXPECT_EQ(doc.hiddenColour, 0x00BEBE);
    EXPECT_EQ(doc.selectionColour, 0xFFAAAA);
    EXPECT_EQ(doc.lengthUnit, UnitMm);
    EXPECT_EQ(doc.angleUnit, UnitDegrees);
    EXPECT_EQ(doc.pixelsPerUnit, 40);
    EXPECT_EQ(doc.coordinateSystem, CoordinatesRectangular);
    EXPECT_EQ(doc.smoothDrawing, 1);
    EXPECT_EQ(doc.viewLeft, -12.5);
    EXPECT_EQ(doc.viewTop, 34.25);

    std::vector<elem*> list;
    for (elem* e = doc.firstElement; e; e = e->nextElement) list.push_back(e);
    ASSERT_EQ(list.size(), 7u);
    ASSERT_EQ(doc.tracedElements.size(), 1u);
    EXPECT_EQ(doc.tracedElements[0], list[2]);
    EXPECT_TRUE(doc.animations.empty());

    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]->kind, KindPuntoLibre);
        expectTrailer(list[i], kPoints[i]);
        EXPECT_EQ(list[i]->parent1, nullptr);
    }
    EXPECT_EQ(list[3]->kind, KindSegmento);
    expectTrailer(list[3], kSegment);
    EXPECT_EQ(list[3]->parent1, list[0]);
    EXPECT_EQ(list[3]->parent2, list[1]);

    ASSERT_EQ(list[4]->kind, KindPoligono);
    expectTrailer(list[4], kPolygon);
    auto* triangle = static_cast<PolygonElement*>(list[4]);
    ASSERT_EQ(triangle->sideCount, 3);
    const std::size_t ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (std::int32_t i = 0; i < 3; ++i) {
        const elem& side = triangle->sides[i];
        const double s = 6 + i;
        EXPECT_EQ(side.serial, 6 + i);
        EXPECT_EQ(side.parent1, list[ends[i][0]]);
        EXPECT_EQ(side.parent2, list[ends[i][1]]);
        EXPECT_EQ(side.parent3, triangle);
        EXPECT_EQ(side.x, s);
        EXPECT_EQ(side.y, -s);
        EXPECT_EQ(side.x2, s + 0.5);
        EXPECT_EQ(side.y2, 0.75);
    }

    EXPECT_EQ(list[5]->kind, KindLongitudSegmento);
    expectTrailer(list[5], lengthTrailer());
    EXPECT_EQ(list[5]->parent1, list[3]);
    expectFont(list[5]);

    ASSERT_EQ(list[6]->kind, KindCalculo);
    expectTrailer(list[6], calculationTrailer());
    expectFont(list[6]);
    auto* calc = static_cast<funcion*>(list[6]);
    EXPECT_EQ(calc->expressionText, "A*2");
    EXPECT_EQ(calc->postfixCodes, (std::vector<std::int32_t>{-1, -2, CodeTimes, CodeEnd}));
    EXPECT_EQ(calc->refs, (std::vector<elem*>{list[5]}));
    EXPECT_EQ(calc->valueTable, (std::vector<double>{41.0, 20.5, 2.0}));

    EXPECT_EQ(encode(doc), bytes);
}
