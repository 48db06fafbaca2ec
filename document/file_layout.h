// The byte layout of document and macro files, written once: each transfer function lists one
// part's fields in file order and runs with a FileWriter to save and a FileReader to load, so the
// two directions cannot drift apart.
#pragma once

#include <cstdint>
#include <type_traits>

#include "document/byte_stream.h"
#include "document/file_format.h"
#include "engine/model/elem.h"

// Records are passed as `const T` when writing and `T` when reading. Counts are checked here, as
// they are read, against their capacity and the bytes left; what a record means is checked by a
// pass of its own (file_validation.cpp) before anything is installed.
namespace file_layout {

// Bytes one item takes at least, for checking a count against what is left.
constexpr std::int64_t SubElementBytes = 4 * 4 + 4 * 8;   // serial, three parent serials, 4 doubles
constexpr std::int64_t FontRecordMinBytes = 4 + 6 * 4;    // empty name, six int32
constexpr std::int64_t StringMinBytes = 4;

// Sample counts above this are never made by the program for a curve it samples itself; a grid
// locus re-counts its nodes on every sweep, so a larger stored count is cut to this.
constexpr std::int32_t MaxStoredSamples = 50000;

template <class D, class E>
using LikeConst = std::conditional_t<std::is_const_v<E>, const D, D>;

// The record of kind-specific type behind an element, const when the element is.
template <class D, class E>
LikeConst<D, E>& as(E& e) {
    return static_cast<LikeConst<D, E>&>(e);
}

// The counts at the start of a kind part, which size the record before the rest is read:
//   14 sides; 21, 65 samples; 37, 64 references, values, codes; 38 columns, rows;
//   47 lines, runs; 66, 70 targets; 71 members, sources.
struct RecordCounts {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
};

template <class Ar, class F>
void transferFont(Ar& ar, F& f) {
    ar.str(f.fontName);
    ar.i32(f.fontColour);
    ar.i32(f.fontSize);
    ar.i32(f.bold);
    ar.i32(f.italic);
    ar.i32(f.underline);
    ar.i32(f.strikeOut);
}

template <class Ar, class E>
void transferSubElementPoints(Ar& ar, E& part) {
    ar.f64(part.x);
    ar.f64(part.y);
    ar.f64(part.x2);
    ar.f64(part.y2);
}

// A polygon side, an axis line or a coordinate part.
template <class Ar, class E>
void transferSubElement(Ar& ar, E& part) {
    ar.i32(part.serial);
    ar.i32(part.parent1Serial);
    ar.i32(part.parent2Serial);
    ar.i32(part.parent3Serial);
    transferSubElementPoints(ar, part);
}

template <class Ar, class H>
void transferDocumentOptions(Ar& ar, H& h, std::int32_t version) {
    ar.i32(h.backgroundColour);
    if (version >= 500) {
        ar.i32(h.hiddenColour);
        ar.i32(h.selectionColour);
    }
    if (version >= 300) ar.i32(h.lengthUnit);
    ar.i32(h.angleUnit);
    ar.i32(h.pixelsPerUnit);
    ar.i32(h.coordinateSystem);
    if (version >= 500) ar.i32(h.smoothDrawing);
    ar.f64(h.viewLeft);
    ar.f64(h.viewTop);
}

// The traced serials and the animation table; version 100 has neither.
template <class Ar, class H>
void transferTraceAndAnimationTables(Ar& ar, H& h, std::int32_t version) {
    if (version == 100) return;
    std::int32_t traced = static_cast<std::int32_t>(h.tracedSerials.size());
    ar.i32(traced);
    if (!ar.bounded(traced, 0, MaxTracedElements, 4)) return;
    if constexpr (Ar::reading) h.tracedSerials.resize(traced);
    for (auto& s : h.tracedSerials) ar.i32(s);
    std::int32_t animated = static_cast<std::int32_t>(h.animations.size());
    ar.i32(animated);
    if (!ar.bounded(animated, 0, MaxAnimations, 16)) return;
    if constexpr (Ar::reading) h.animations.resize(animated);
    for (auto& a : h.animations) {
        ar.i32(a.serial);
        ar.i32(a.playing);
        ar.i32(a.reverse);
        ar.i32(a.speed);
    }
}

// A macro block after its version and kind words.
template <class Ar, class M>
void transferMacroHeader(Ar& ar, M& m) {
    std::int32_t inputs = static_cast<std::int32_t>(m.inputClasses.size());
    ar.i32(inputs);
    if (!ar.bounded(inputs, 0, MaxMacroInputs, 2)) return;
    if constexpr (Ar::reading) {
        m.inputCount = inputs;
        m.inputClasses.resize(inputs);
    }
    for (auto& c : m.inputClasses) ar.i16(c);
    ar.str(m.name);
    // Four bytes: the line count in the low two, the high two reserved (0 written, ignored read).
    std::int16_t lines = static_cast<std::int16_t>(m.descriptionLines.size());
    std::int16_t reserved = 0;
    ar.i16(lines);
    ar.i16(reserved);
    if (!ar.bounded(lines, 0, INT16_MAX, StringMinBytes)) return;
    if constexpr (Ar::reading) {
        m.descriptionLineCount = lines;
        m.descriptionLines.resize(lines);
    }
    for (auto& line : m.descriptionLines) ar.str(line);
}

// The counts that open a kind part. Older text records have no run count: they get one run.
template <class Ar>
void transferCounts(Ar& ar, std::int32_t kind, RecordCounts& c, std::int32_t version) {
    switch (recordTypeOfKind(kind)) {
    case RecordType::Polygon:  // 14
        ar.i32(c.first);
        ar.bounded(c.first, 2, MaxRecordCount - 1, SubElementBytes);
        return;
    case RecordType::Curve:  // 21, 65: the samples themselves are recomputed
        ar.i32(c.first);
        ar.bounded(c.first, 0, INT32_MAX, 0);
        return;
    case RecordType::Funcion:  // 37, 64
        ar.i32(c.first);
        ar.i32(c.second);
        ar.i32(c.third);
        if (ar.bounded(c.first, 0, MaxRecordCount, 4) && ar.bounded(c.second, 0, MaxRecordCount, 8) &&
            ar.bounded(c.third, 1, MaxRecordCount, 4))
            ar.bounded(1, 1, 1, StringMinBytes + 4 * std::int64_t{c.first} + 8 * std::int64_t{c.second} +
                                    4 * std::int64_t{c.third});
        return;
    case RecordType::Table:  // 38
        ar.i32(c.first);
        ar.i32(c.second);
        if (ar.bounded(c.second, 0, TableRows, 0))
            ar.bounded(c.first, 0, MaxRecordCount / TableRows, 4 + 8 * std::int64_t{c.second});
        return;
    case RecordType::Text:  // 47
        ar.i32(c.first);
        if (version >= 400) {
            ar.i32(c.second);
        } else {
            c.second = 1;
        }
        if (ar.bounded(c.first, 0, MaxRecordCount, StringMinBytes) && version >= 400)
            ar.bounded(c.second, 0, MaxRecordCount, FontRecordMinBytes + 4);
        return;
    case RecordType::Boton:  // 66, 70
        ar.i32(c.first);
        ar.bounded(c.first, 0, MaxRecordCount, 8);
        return;
    case RecordType::Iteration:  // 71
        ar.i32(c.first);
        ar.i32(c.second);
        if (ar.bounded(c.first, 1, MaxRecordCount, 4)) ar.bounded(c.second, 1, c.first, 0);
        return;
    case RecordType::Elem:
    case RecordType::Axes:
    case RecordType::Coordinates:
    case RecordType::Ecuacion:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Conic:
    case RecordType::Parameter:
    case RecordType::Bitmap:
        return;
    }
}

// The rest of the kind part, after the counts; the record was sized from them. One layout per
// record type: the kinds of a type share it.
template <class Ar, class E>
void transferKindBody(Ar& ar, E& e, std::int32_t version) {
    switch (recordTypeOfKind(e.kind)) {
    case RecordType::Polygon: {
        auto& p = as<PolygonElement>(e);
        for (std::int32_t i = 0; i < p.sideCount; ++i) transferSubElement(ar, p.sides[i]);
        return;
    }
    case RecordType::Funcion: {
        auto& f = as<funcion>(e);
        ar.str(f.expressionText);
        for (auto& code : f.postfixCodes) ar.i32(code);
        for (auto& s : f.refSerials) ar.i32(s);
        for (auto& v : f.valueTable) ar.f64(v);
        return;
    }
    case RecordType::Table: {
        auto& t = as<TableElement>(e);
        for (std::int32_t c = 0; c < t.columnCount; ++c) {
            ar.i32(t.columnSerials[c]);
            for (std::int32_t r = 0; r < t.rowCount; ++r) ar.f64(t.tableValues[std::size_t(c) * TableRows + r]);
        }
        return;
    }
    case RecordType::Axes: {
        auto& a = as<AxesElement>(e);
        ar.f64(a.xUnit);
        ar.f64(a.yUnit);
        transferSubElement(ar, a.xAxis);
        transferSubElement(ar, a.yAxis);
        return;
    }
    case RecordType::Coordinates: {
        auto& c = as<CoordinatesElement>(e);
        transferSubElement(ar, c.xPart);
        transferSubElement(ar, c.yPart);
        return;
    }
    case RecordType::Ecuacion: {
        auto& q = as<ecuacion>(e);
        if (version >= 300) ar.f64(q.equationParameter);
        ar.str(q.equationText);
        return;
    }
    case RecordType::Text: {
        auto& t = as<TextElement>(e);
        for (auto& line : t.lines) ar.str(line);
        if (version > 100) transferFont(ar, *t.baseFont);
        if (version >= 400) {
            for (auto& run : t.runs) {
                transferFont(ar, run.runFont);
                ar.i32(run.runLength);
            }
        }
        return;
    }
    case RecordType::Nombre: {
        auto& n = as<nombre>(e);
        ar.str(n.labelText);
        ar.f64(n.labelOffsetX);
        ar.f64(n.labelOffsetY);
        ar.f64(n.labelX);
        ar.f64(n.labelY);
        return;
    }
    case RecordType::Comprop: {
        auto& c = as<comprop>(e);
        ar.str(c.trueText);
        ar.str(c.falseText);
        return;
    }
    case RecordType::Conic: {
        auto& k = as<ConicElement>(e);
        for (auto& s : k.conicPointSerials) ar.i32(s);
        return;
    }
    case RecordType::Parameter: {
        auto& p = as<ParameterElement>(e);
        ar.f64(p.minValue);
        ar.f64(p.maxValue);
        return;
    }
    case RecordType::Boton: {
        auto& b = as<boton>(e);
        ar.str(b.caption);
        for (auto& s : b.targetSerials) ar.i32(s);
        for (auto& f : b.targetFlags) ar.i32(f);
        return;
    }
    case RecordType::Bitmap:
        ar.blob(as<BitmapElement>(e).image);
        return;
    case RecordType::Iteration: {
        auto& it = as<IterationElement>(e);
        for (auto& s : it.memberSerials) ar.i32(s);
        ar.i32(it.depth);
        ar.i32(it.depthFromNumber);
        ar.i32(it.imageSetCount);
        ar.i32(it.deepestOnly);
        ar.i32(it.drawCopyPoints);
        ar.i32(it.useOwnColour);
        // One row of imageSetCount indices per source; rows hold at most IterationImageRows.
        if (!ar.bounded(it.imageSetCount, 0, IterationImageRows, 4 * std::int64_t{it.sourceCount})) return;
        for (std::int32_t s = 0; s < it.sourceCount; ++s)
            for (std::int32_t r = 0; r < it.imageSetCount; ++r)
                ar.i32(it.imageIndex[std::size_t(s) * IterationImageRows + r]);
        return;
    }
    case RecordType::Elem:
    case RecordType::Curve:  // its count was all
        return;
    }
}

// The fields every record ends with. Versions before 300 stop at the style.
template <class Ar, class E>
void transferTrailer(Ar& ar, E& e, std::int32_t version) {
    ar.i32(e.serial);
    ar.i32(e.parent1Serial);
    ar.i32(e.parent2Serial);
    ar.i32(e.parent3Serial);
    ar.f64(e.x);
    ar.f64(e.y);
    ar.f64(e.x2);
    ar.f64(e.y2);
    ar.i32(e.defined);
    ar.i32(e.visible);
    ar.i32(e.mode);
    ar.i32(e.colour);
    if (version >= 300) {
        ar.i32(e.colourDriverSerial);
        ar.i32(e.colourMode);
    }
    ar.i32(e.style);
    if (version >= 300) {
        ar.i32(e.aux);
        ar.i32(e.measureKind);
        ar.i32(e.decimals);
        // Exactly the classes that own a font record carry one; the reader attached it by class.
        if (hasFontRecord(&e)) transferFont(ar, *e.font);
    }
}

}  // namespace file_layout
