// Damaged and crafted files: counts beyond capacity, links that break their roles, values that
// would index past a table give status 0 and leave the open document as it was; what the format
// may carry (non-finite values, serials naming nothing in an optional place) is accepted.
#include <gtest/gtest.h>

#include <functional>

#include "file_test_support.h"

using namespace file_test;

namespace {

// Version-500 construction bytes, laid out by hand.
struct V5 {
    // Open to the cases: a record with fields of its own is written straight into b, kind first,
    // and then closed with end().
    Bytes b;
    // The defaults make a header that reads, so a case passes only the value it wants out of
    // range. The order after the kind is three colours, length unit, angle unit, pixels per unit,
    // coordinate system, smooth drawing, then the view's left and top.
    explicit V5(std::int32_t traced = 0, std::int32_t animated = 0, std::int32_t pixelsPerUnit = 40,
                std::int32_t lengthUnit = UnitCm, double viewLeft = 0.0) {
        b.i32(500).i32(FileKindConstruction);
        b.i32(0).i32(0).i32(0).i32(lengthUnit).i32(0).i32(pixelsPerUnit).i32(0).i32(0).f64(viewLeft).f64(0);
        b.i32(traced);
        // The count above is written as given, and its entries follow up to 200. A count of 101
        // therefore has all its 101 serials behind it and cannot be refused for missing bytes,
        // while -1 writes none. Each entry names serial 1.
        for (std::int32_t i = 0; i < traced && i < 200; ++i) b.i32(1);
        b.i32(animated);
        for (std::int32_t i = 0; i < animated && i < 200; ++i) b.i32(1).i32(1).i32(0).i32(10);
    }
    // Writes a whole record for kinds that have nothing between kind and trailer. Parents left at
    // -1 name no element.
    V5& plain(std::int32_t kind, std::int32_t serial, std::int32_t p1 = -1, std::int32_t p2 = -1, std::int32_t p3 = -1,
              std::int32_t mode = 0) {
        b.i32(kind);
        trailer(b, 500, {kind, serial, p1, p2, p3, mode});
        return *this;
    }
    // Points take the serials 1 to n, so the next record of a case must be n + 1, since a document
    // is numbered from 1 without gaps. With n = 0 nothing is written.
    V5& points(std::int32_t n) {
        for (std::int32_t s = 1; s <= n; ++s) plain(KindPuntoLibre, s);
        return *this;
    }
    // Writes the trailer alone, for a record whose kind and own fields already stand in b.
    V5& end(std::int32_t kind, std::int32_t serial, std::int32_t p1 = -1, std::int32_t p2 = -1, std::int32_t p3 = -1,
            std::int32_t mode = 0) {
        trailer(b, 500, {kind, serial, p1, p2, p3, mode});
        return *this;
    }
    // A calculation over number serial 2 (after one point and one distance) with these codes.
    V5& calculation(std::int32_t refs, std::int32_t values, const std::vector<std::int32_t>& codes,
                    const std::vector<std::int32_t>& refSerials, std::int32_t serial) {
        // The reference and value counts are written as given, and only the code count is taken
        // from its vector. A case can so claim two references with two value slots, but refs must
        // equal the size of refSerials or the fields after it shift.
        b.i32(KindCalculo).i32(refs).i32(values).i32(static_cast<std::int32_t>(codes.size())).str("x");
        for (std::int32_t c : codes) b.i32(c);
        for (std::int32_t s : refSerials) b.i32(s);
        for (std::int32_t i = 0; i < values; ++i) b.f64(1.0);
        return end(KindCalculo, serial, -1, -1, -1, ValueValid);
    }
    V5& axes(std::int32_t serial, std::int32_t origin, double xUnit, double yUnit) {
        b.i32(KindEjesCoordenadas).f64(xUnit).f64(yUnit);
        // The two sub-elements take the serials right after their owner, so axes numbered 2 use up
        // 2, 3 and 4.
        subElement(b, serial + 1, origin, serial, -1);
        subElement(b, serial + 2, origin, serial, -1);
        return end(KindEjesCoordenadas, serial, origin);
    }
    // Returns a copy, which lets a case chain everything from a temporary V5 that is gone when the
    // statement ends.
    std::vector<std::uint8_t> bytes() const { return b.b; }
};

// Points 1 and 2 and their distance 3, for calculations over a number.
V5 withDistance() {
    V5 v;
    v.points(2).plain(KindDistanciaPuntoPunto, 3, 1, 2);
    return v;
}

using Codes = std::vector<std::int32_t>;

// A macro block (without the leading -1), version 500, whose elements follow.
Bytes macroBlock(std::int32_t inputs, std::int16_t inputClass = ClassPunto, std::int16_t lines = 0) {
    Bytes b;
    b.i32(500).i32(FileKindMacro).i32(inputs);
    // As with the traced serials, the classes really follow for a count just over the limit, so
    // the count alone is at fault.
    for (std::int32_t i = 0; i < inputs && i < 200; ++i) b.i16(inputClass);
    b.str("m").i16(lines).i16(0);
    // A negative line count writes no lines, which leaves the bad count in front of the elements.
    for (std::int16_t i = 0; i < lines; ++i) b.str("d");
    return b;
}

// Inside a macro the inputs hold the serials from 0 up and the copies come after them: with two
// inputs, 0 and 1, the first copy is 2. The default parents are those two inputs.
void macroMidpoint(Bytes& b, std::int32_t serial, std::int32_t p1 = 0, std::int32_t p2 = 1) {
    b.i32(KindPuntoMedio);
    trailer(b, 500, {KindPuntoMedio, serial, p1, p2});
}

// A file built with its flaw or, mended, the same file that reads: so each case shows that the
// flaw alone is what is refused.
struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>(bool flawed)> build;
    std::int32_t mended = ReadConstruction;  // status of the mended file; ReadFailed: no twin
    // Handed to the decoder unchanged; the one case that sets it asks for macro files only.
    std::int32_t mode = 0;
    // How many more macros the decoder may accept. The default leaves room for the full number, so
    // this limit stays out of the other cases.
    std::int32_t freeSlots = MaxMacros;
};

// A macro file of one midpoint copy (serial 2) over inputs 0 and 1.
std::vector<std::uint8_t> macroFile(std::int32_t inputs, std::int16_t cls, std::int16_t lines) {
    Bytes b = macroBlock(inputs, cls, lines);
    macroMidpoint(b, 2);
    return b.b;
}

// Where a limit is tested the twins stand on either side of it, such as 100 and 101 rows or 999
// and 1000 characters, so a limit moved in either direction fails the case. Both twins carry the
// bytes their counts claim unless the missing bytes are the flaw.
std::vector<Case> refusedFiles() {
    std::vector<Case> cases = {
        {"traced count 101", [](bool f) { return V5(f ? 101 : 100).points(1).bytes(); }},
        {"traced count -1", [](bool f) { return V5(f ? -1 : 0).points(1).bytes(); }},
        {"animation count 101", [](bool f) { return V5(0, f ? 101 : 100).points(1).bytes(); }},
        {"string count -1",
         [](bool f) {
             V5 v;
             // A string is its count followed by its characters, so the mended 0 is an empty
             // string and shows that an empty name is allowed.
             v.points(1).b.i32(KindNombre).i32(f ? -1 : 0).f64(0).f64(0).f64(0).f64(0);
             return v.end(KindNombre, 2, 1).bytes();
         }},
        {"string count 1000",
         [](bool f) {
             V5 v;
             v.points(1).b.i32(KindNombre).str(std::string(f ? 1000 : 999, 'a')).f64(0).f64(0).f64(0).f64(0);
             return v.end(KindNombre, 2, 1).bytes();
         }},
        {"table of 101 rows",
         [](bool f) {
             V5 v;
             const int rows = f ? 101 : 100;
             v.points(2).plain(KindDistanciaPuntoPunto, 3, 1, 2).b.i32(KindTabla).i32(1).i32(rows).i32(3);
             // One double per row, so the table of 101 rows is complete and only its size is
             // refused.
             for (int r = 0; r < rows; ++r) v.b.f64(r);
             return v.end(KindTabla, 4).bytes();
         }},
        {"iteration of 101 image sets",
         [](bool f) {
             V5 v;
             const int sets = f ? 101 : 100;
             // The fields after the kind are two members, one source, the member serials 1 and 2,
             // depth 3, a 0 and the number of image sets. Each set then gives one member index per
             // source.
             v.points(2).b.i32(KindIteracion).i32(2).i32(1).i32(1).i32(2).i32(3).i32(0).i32(sets).i32(0).i32(1).i32(1);
             for (int r = 0; r < sets; ++r) v.b.i32(1);
             return v.end(KindIteracion, 3).bytes();
         }},
        {"iteration image index beyond its members",
         [](bool f) {
             V5 v;
             v.points(2).b.i32(KindIteracion).i32(2).i32(1).i32(1).i32(2).i32(3).i32(0).i32(1).i32(0).i32(1).i32(1);
             // Indices count from 0, so two members allow 0 and 1, and 2 is the first one past the
             // end.
             v.b.i32(f ? 2 : 1);
             return v.end(KindIteracion, 3).bytes();
         }},
        {"iteration with more sources than members",
         [](bool f) {
             V5 v;
             // There is one member, serial 1, so one source fits and two do not. No image sets
             // follow, which keeps their indices out of the case.
             v.points(2).b.i32(KindIteracion).i32(1).i32(f ? 2 : 1).i32(1).i32(3).i32(0).i32(0).i32(0).i32(1).i32(1);
             return v.end(KindIteracion, 3).bytes();
         }},
        {"text whose trailer mode is not its line count",
         [](bool f) {
             V5 v;
             // The line count stands in two places, here as 2 and again as the trailer's mode, and
             // the two must agree.
             v.b.i32(KindTexto).i32(2).i32(1).str("a").str("b").font("Arial", 0, 10).font("Arial", 0, 10).i32(4);
             return v.end(KindTexto, 1, -1, -1, -1, f ? 3 : 2).bytes();
         }},
        {"picture longer than the file",
         [](bool f) {
             V5 v;
             // Two bytes of picture follow in both twins. A length of 1000 runs past them and past
             // the trailer to beyond the end of the file.
             v.b.i32(KindBitmap).i32(f ? 1000 : 2).i16(0x4D42);
             return v.end(KindBitmap, 1).bytes();
         }},
        {"bitmap anchor 10",
         [](bool f) {
             V5 v;
             // A length of 0 means no picture bytes, so the record goes straight on to its
             // trailer, whose mode holds the anchor; 9 is the highest one accepted.
             v.b.i32(KindBitmap).i32(0);
             return v.end(KindBitmap, 1, -1, -1, -1, f ? 10 : 9).bytes();
         }},
        {"function type 7",
         [](bool f) {
             V5 v;
             v.b.i32(KindFuncion).i32(0).i32(1).i32(2).str("x").i32(-1001).i32(0).f64(0);
             return v.end(KindFuncion, 1, -1, -1, -1, f ? 7 : FunctionYofX).bytes();
         }},
        {"101 macro blocks",
         [](bool f) {
             V5 v;
             v.points(1);
             for (int m = 0; m < (f ? 101 : 100); ++m) {
                 // A -1 where a kind would stand opens a macro block. Each block is sound by
                 // itself, so only their number can be refused.
                 v.b.i32(-1).append(macroBlock(2).b);
                 macroMidpoint(v.b, 2);
             }
             return v.bytes();
         }},
        {"more macro blocks than free slots",
         [](bool f) {
             V5 v;
             v.points(1);
             // This case passes one free slot: the first block takes it and the second is refused,
             // although two is far below the overall limit.
             for (int m = 0; m < (f ? 2 : 1); ++m) {
                 v.b.i32(-1).append(macroBlock(2).b);
                 macroMidpoint(v.b, 2);
             }
             return v.bytes();
         },
         ReadConstruction, 0, 1},
        {"a -1 inside a macro file",
         [](bool f) {
             Bytes b = macroBlock(2);
             macroMidpoint(b, 2);
             if (f) {
                 // The same -1 and block are accepted after the elements of a construction; a
                 // macro file holds one macro only.
                 b.i32(-1).append(macroBlock(2).b);
                 macroMidpoint(b, 2);
             }
             return b.b;
         },
         ReadMacro},
        {"macro file without elements",
         [](bool f) {
             Bytes b = macroBlock(2);
             if (!f) macroMidpoint(b, 2);
             return b.b;
         },
         ReadMacro},
        {"macro file while 100 macros are held", [](bool) { return macroFile(2, ClassPunto, 0); }, ReadFailed, 0, 0},
        {"construction in macro-only mode", [](bool) { return V5().points(1).bytes(); }, ReadFailed,
         ReadMacroFilesOnly},
        {"macro input class 25",
         [](bool f) {
             // The copy takes an element of any class, so the mended input class 24 is sound.
             Bytes b = macroBlock(1, f ? 25 : 24);
             b.i32(KindPuntoEnElemento);
             trailer(b, 500, {KindPuntoEnElemento, 1, 0});
             return b.b;
         },
         ReadMacro},
        {"macro with 101 inputs",
         [](bool f) {
             Bytes b = macroBlock(f ? 101 : 100);
             // Serial 102 lies past the inputs in both twins, which end at 99 or 100. That the
             // mended file reads also shows that copies need not be numbered without gaps, unlike
             // the elements of a document.
             macroMidpoint(b, 102);
             return b.b;
         },
         ReadMacro},
        {"macro description count negative", [](bool f) { return macroFile(2, ClassPunto, f ? -3 : 3); }, ReadMacro},
        {"macro copy naming a later copy",
         [](bool f) {
             Bytes b = macroBlock(2);
             // Copy 3 does exist but stands after copy 2, and a copy may name only inputs and
             // copies before it.
             macroMidpoint(b, 2, 0, f ? 3 : 1);
             macroMidpoint(b, 3);
             return b.b;
         },
         ReadMacro},
        {"macro copy naming no copy",
         [](bool f) {
             Bytes b = macroBlock(2);
             macroMidpoint(b, 2, 0, f ? 9 : 1);
             return b.b;
         },
         ReadMacro},
        {"parent standing later",
         [](bool f) {
             V5 v;
             // The serials run 1, 2, 3 in both twins, so the numbering is sound and only the
             // midpoint's place ahead of its parents is wrong.
             if (f)
                 v.plain(KindPuntoMedio, 1, 2, 3).plain(0, 2).plain(0, 3);
             else
                 v.plain(0, 1).plain(0, 2).plain(KindPuntoMedio, 3, 1, 2);
             return v.bytes();
         }},
        {"parent is the element itself",
         [](bool f) { return V5().points(1).plain(KindPuntoMedio, 2, 1, f ? 2 : 1).bytes(); }},
        {"parent of a class its role does not allow",
         [](bool f) {
             // The circle, serial 3, stands before the segment and is a valid element, but a
             // segment's end must be a point.
             return V5()
                 .points(2)
                 .plain(KindCircunferenciaCentroPunto, 3, 1, 2)
                 .plain(KindSegmento, 4, f ? 3 : 2, 1)
                 .bytes();
         }},
        {"required parent missing",
         [](bool f) { return V5().points(1).plain(KindSegmento, 2, 1, f ? -1 : 1).bytes(); }},
        {"required parent naming nothing",
         [](bool f) { return V5().points(1).plain(KindSegmento, 2, 1, f ? 77 : 1).bytes(); }},
        {"serials not increasing", [](bool f) { return V5().plain(0, 1).plain(0, f ? 1 : 2).bytes(); }},
        {"serials with a gap", [](bool f) { return V5().plain(0, 1).plain(0, f ? 3 : 2).bytes(); }},
        {"a document not numbered from 1", [](bool f) { return V5().plain(0, f ? 2 : 1).bytes(); }},
        {"a polygon side not numbered after its owner",
         [](bool f) {
             V5 v;
             v.points(2).b.i32(KindPoligono).i32(2);
             // Sides are numbered on from their owner in the order they stand: polygon 3 has sides
             // 4 and 5. The flawed file holds the same two numbers swapped.
             subElement(v.b, f ? 5 : 4, 1, 2, 3);
             subElement(v.b, f ? 4 : 5, 2, 1, 3);
             return v.end(KindPoligono, 3).bytes();
         }},
        {"intersection case of other classes",
         [](bool f) {
             // The last argument, 3, is the trailer's mode, which picks the intersection case and
             // with it the classes both parents must have. Segment 3 crossed with itself fits;
             // segment 3 with point 1 does not.
             return V5()
                 .points(2)
                 .plain(KindSegmento, 3, 1, 2)
                 .plain(KindPuntoInterseccion, 4, 3, f ? 1 : 3, -1, 3)
                 .bytes();
         }},
        {"polygon of one side",
         [](bool f) {
             V5 v;
             v.points(2).b.i32(KindPoligono).i32(f ? 1 : 2);
             subElement(v.b, 4, 1, 2, 3);
             // The second side is left out along with the count, so the one-sided polygon is
             // complete and only the minimum of two refuses it.
             if (!f) subElement(v.b, 5, 2, 1, 3);
             return v.end(KindPoligono, 3).bytes();
         }},
        {"polygon side count beyond the file",
         [](bool f) {
             V5 v;
             // The largest signed 32-bit count, with bytes for two sides. At 48 bytes a side the
             // size it claims does not fit in 32 bits.
             v.points(2).b.i32(KindPoligono).i32(f ? 0x7FFFFFFF : 2);
             subElement(v.b, 4, 1, 2, 3);
             subElement(v.b, 5, 2, 1, 3);
             return v.end(KindPoligono, 3).bytes();
         }},
        {"polygon side naming another owner",
         [](bool f) {
             V5 v;
             v.points(2).b.i32(KindPoligono).i32(2);
             subElement(v.b, 4, 1, 2, 3);
             // Serial 1 names a real element, a point, so the link resolves; it is refused because
             // the side stands inside polygon 3.
             subElement(v.b, 5, 2, 1, f ? 1 : 3);
             return v.end(KindPoligono, 3).bytes();
         }},
        {"expression without its terminating 0",
         [](bool f) {
             // Both twins have two codes; the flawed one reads the same value twice and never
             // reaches an ending 0.
             return withDistance().calculation(1, 2, {-1, f ? -1 : 0}, {3}, 4).bytes();
         }},
        {"expression reading past its value table",
         [](bool f) {
             // Code -n reads slot n of the value table, and slot 0 is the result. Two slots
             // therefore allow -1 only, and -2 reads one past the end.
             return withDistance().calculation(1, 2, {f ? -2 : -1, 0}, {3}, 4).bytes();
         }},
        {"value table without a slot per reference",
         [](bool f) {
             // The table needs the result's slot and one for each reference, so two references
             // need three. Naming distance 3 twice is allowed.
             return withDistance().calculation(2, f ? 2 : 3, {-1, 0}, {3, 3}, 4).bytes();
         }},
        {"expression popping an empty stack",
         [](bool f) {
             // After -1 the stack holds one value. Code 43 takes two and so finds the stack empty,
             // while 110 makes do with the one.
             const Codes codes = f ? Codes{-1, 43, 0} : Codes{-1, 110, 0};
             return withDistance().calculation(1, 2, codes, {3}, 4).bytes();
         }},
        {"expression calling a function it does not reference",
         [](bool f) {
             // The only reference is a distance, which is a number, so 1001 has no function to
             // call; 97 needs no reference.
             return withDistance().calculation(1, 2, {-1, f ? 1001 : 97, 0}, {3}, 4).bytes();
         }},
        {"expression referring to a number after a function",
         [](bool f) {
             V5 v;
             v.points(2).plain(KindDistanciaPuntoPunto, 3, 1, 2);
             v.b.i32(KindFuncion).i32(0).i32(1).i32(2).str("x").i32(-1001).i32(0).f64(0);
             v.end(KindFuncion, 4, -1, -1, -1, FunctionYofX);
             // In the reference list numbers come before functions: distance 3 then function 4
             // reads, the reverse does not. The three value slots are the result and one for each
             // reference.
             return v.calculation(2, 3, {-1, 0}, f ? Codes{4, 3} : Codes{3, 4}, 5).bytes();
         }},
        {"expression without codes",
         [](bool f) {
             V5 v;
             v.points(2).plain(KindDistanciaPuntoPunto, 3, 1, 2);
             // A code count of 0 leaves not even the ending 0, so the shortest expression accepted
             // here is one value and its end.
             return (f ? v.calculation(1, 2, {}, {3}, 4) : v.calculation(1, 2, {-1, 0}, {3}, 4)).bytes();
         }},
        {"axes with a zero unit", [](bool f) { return V5().points(1).axes(2, 1, f ? 0.0 : 1.0, 40.0).bytes(); }},
        {"axes with a NaN unit",
         [](bool f) { return V5().points(1).axes(2, 1, 40.0, f ? std::nan("") : 2.0).bytes(); }},
        {"pixels per unit 0", [](bool f) { return V5(0, 0, f ? 0 : 1).points(1).bytes(); }},
        {"pixels per unit 1001", [](bool f) { return V5(0, 0, f ? 1001 : 1000).points(1).bytes(); }},
        {"length unit 4", [](bool f) { return V5(0, 0, 40, f ? 4 : UnitKm).points(1).bytes(); }},
        {"view not finite", [](bool f) { return V5(0, 0, 40, UnitCm, f ? INFINITY : 1e300).points(1).bytes(); }},
        {"move button with an odd target count",
         [](bool f) {
             // Each target takes one serial and one further number, and both groups are as long as
             // the count says. The button with one target is thus complete, and the odd count
             // alone is refused.
             V5 v;
             v.points(1).b.i32(KindBotonMovimiento).i32(f ? 1 : 2).str("m").i32(1);
             if (!f) v.b.i32(1);
             v.b.i32(0);
             if (!f) v.b.i32(0);
             return v.end(KindBotonMovimiento, 2).bytes();
         }},
        {"curve sample count -1",
         [](bool f) {
             V5 v;
             // A segment from a point to itself is enough as a parent here, since the reader
             // checks order and classes and not the geometry. A negative sample count is refused,
             // whereas one that is too large is only cut, as the last test shows.
             v.points(1)
                 .plain(KindSegmento, 2, 1, 1)
                 .plain(KindPuntoEnElemento, 3, 2)
                 .b.i32(KindLugarGeometrico)
                 .i32(f ? -1 : 10);
             return v.end(KindLugarGeometrico, 4, 1, 3).bytes();
         }},
        {"version 99",
         [](bool f) {
             auto b = V5().points(1).bytes();
             b[0] = f ? 99 : 0xF4;
             return b;
         }},
        {"version 0",
         [](bool f) {
             auto b = V5().points(1).bytes();
             // Version 500 is stored low byte first as F4 01 00 00, so clearing the first two
             // bytes makes it 0.
             if (f) b[0] = b[1] = 0;
             return b;
         }},
        {"empty file", [](bool) { return std::vector<std::uint8_t>{}; }, ReadFailed},
        {"seven bytes", [](bool) { return std::vector<std::uint8_t>{0xF4, 1, 0, 0, 10, 0, 0}; }, ReadFailed},
        {"header cut short",
         [](bool f) {
             auto b = V5().bytes();
             // The header without traced elements or animations is 64 bytes, so the cut falls
             // inside the view's top at offset 48. The whole header reads without any element
             // behind it.
             if (f) b.resize(50);
             return b;
         }},
        {"record cut in its trailer",
         [](bool f) {
             auto b = V5().points(2).bytes();
             // One byte less is enough: the first point is intact, yet the whole file is refused.
             if (f) b.pop_back();
             return b;
         }},
        {"record cut after its kind",
         [](bool f) {
             V5 v;
             v.points(1);
             if (f) v.b.i32(KindPuntoLibre);
             return v.bytes();
         }},
    };
    // The same record reads when its kind is a line through point 1. The kind is captured by value
    // because the case runs after this loop has ended.
    for (std::int32_t kind : {73, -2, 15, 40, 41, 43, 44, 57, 1000})
        cases.push_back({"a kind that cannot stand in a list",
                         [kind](bool f) { return V5().points(1).plain(f ? kind : KindRectaPorPunto, 2, 1).bytes(); }});
    return cases;
}

}  // namespace

// Each case decodes its flawed file into fresh contents and requires them to be empty afterwards,
// even when earlier records were read before the flaw was met. The mended twin then has to read,
// which rules out a refusal for some other reason.
TEST(FileMalformed, EveryDamagedFileIsRefusedWithStatus0) {
    initConstructionTables();
    for (const Case& c : refusedFiles()) {
        SCOPED_TRACE(c.name);
        ConstructionFileContents contents;
        EXPECT_EQ(decodeConstructionFile(c.build(true), c.mode, c.freeSlots, contents), ReadFailed);
        EXPECT_EQ(contents.elements.head(), nullptr);
        EXPECT_TRUE(contents.macros.empty());
        if (c.mended != ReadFailed) {
            ConstructionFileContents twin;
            EXPECT_EQ(decodeConstructionFile(c.build(false), c.mode, c.freeSlots, twin), c.mended) << "mended";
        }
    }
}

// The document is compared through its encoded bytes, so any field that is written counts, and the
// number of macros is checked beside it. The same bytes serve as the source of both bad files.
TEST(FileMalformed, ARefusedFileLeavesTheOpenDocumentAsItWas) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    const std::vector<std::uint8_t> before = encode(current.doc);
    const std::size_t macrosBefore = current.doc.macros.size();
    TempFolder folder;
    // Refused late: the last record of the last macro is cut short; and a newer version.
    std::vector<std::uint8_t> cut = before;
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> newer = before;
    newer[0] = 0xF5;  // 501
    const std::pair<std::vector<std::uint8_t>, std::int32_t> files[] = {{cut, ReadFailed}, {newer, ReadNewerVersion}};
    for (const auto& [bytes, expected] : files) {
        const std::string path = folder.file("bad.zem");
        ASSERT_TRUE(writeFileAtomically(path, bytes));
        // Starts at a value no file here should give, so a reader that returns without setting the
        // status is noticed.
        std::int32_t status = 42;
        EXPECT_EQ(readConstructionFile(path, status, 0), nullptr);
        EXPECT_EQ(status, expected);
        EXPECT_EQ(current.doc.macros.size(), macrosBefore);
        EXPECT_EQ(encode(current.doc), before);
    }
    // A file that is not there gives the same status as a damaged one.
    std::int32_t status = 42;
    EXPECT_EQ(readConstructionFile(folder.file("missing.zem"), status, 0), nullptr);
    EXPECT_EQ(status, ReadFailed);
}

TEST(FileMalformed, WhatTheFormatMayCarryIsAccepted) {
    CurrentDocument current;
    struct Accepted {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(Documento_zema&)> check;
    };
    V5 anchor;
    anchor.points(1).b.i32(KindBitmap).i32(0);
    // No element has serial 99. A bitmap's anchor is optional, so the link becomes null, where a
    // segment's end in the same state is refused.
    anchor.end(KindBitmap, 2, 99);
    V5 nonFinite;
    // The trailer is laid field by field to put NaN and both infinities into x, y and x2.
    // Coordinates may hold them, unlike the view's origin in the header.
    nonFinite.b.i32(KindPuntoLibre).i32(1).i32(-1).i32(-1).i32(-1);
    nonFinite.b.f64(std::nan("")).f64(INFINITY).f64(-INFINITY).f64(0).i32(0).i32(1).i32(0).i32(0).i32(-1).i32(0);
    nonFinite.b.i32(1).i32(0).i32(0).i32(2);
    // Two traced entries are written, both naming serial 1, and points(0) adds no element, so
    // neither can be resolved.
    V5 tracedMissing(2);
    tracedMissing.points(0);
    V5 manySamples;
    manySamples.points(1)
        .plain(KindSegmento, 2, 1, 1)
        .plain(KindPuntoEnElemento, 3, 2)
        .b.i32(KindLugarGeometrico)
        .i32(1 << 20);
    // 1 << 20 is 1048576 samples, which the reader brings down to 50000 instead of refusing the
    // file.
    manySamples.end(KindLugarGeometrico, 4, 1, 3);
    V5 deepIteration;
    deepIteration.points(2)
        .b.i32(KindIteracion)
        .i32(2)
        .i32(1)
        .i32(1)
        .i32(2)
        .i32(1 << 30)
        .i32(0)
        .i32(2)
        .i32(0)
        .i32(1)
        .i32(1)
        .i32(1)
        .i32(1);
    // Two image sets double the copies at each level: 2 to the 15th is 32768, within 50000, while
    // 2 to the 16th is 65536. The requested depth of 1 << 30 is therefore cut to 15.
    deepIteration.end(KindIteracion, 3);
    const Accepted cases[] = {
        {"an optional anchor naming nothing", anchor.bytes(),
         [](Documento_zema& d) { EXPECT_EQ(d.lastElement->parent1, nullptr); }},
        {"non-finite coordinates", nonFinite.bytes(),
         [](Documento_zema& d) {
             EXPECT_TRUE(std::isnan(d.firstElement->x));
             EXPECT_EQ(d.firstElement->x2, -INFINITY);
         }},
        {"a traced serial naming nothing ends the table", tracedMissing.bytes(),
         [](Documento_zema& d) { EXPECT_TRUE(d.tracedElements.empty()); }},
        {"a sample count beyond what is sampled is cut", manySamples.bytes(),
         [](Documento_zema& d) { EXPECT_EQ(static_cast<CurveElement*>(d.lastElement)->sampleCount, 50000); }},
        {"an iteration depth beyond the limit is cut", deepIteration.bytes(),
         [](Documento_zema& d) {
             EXPECT_EQ(static_cast<IterationElement*>(d.lastElement)->depth, 15);  // ln 50000 / ln 2
         }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        Documento_zema doc;
        // Stops here if the file is refused, because the checks follow the document's first and
        // last element without testing them for null.
        ASSERT_EQ(decodeInto(c.bytes, doc), ReadConstruction);
        c.check(doc);
    }
}
