// Saving documents and macro files in version 500: the bytes are built in memory and written in one
// piece through a temporary file. A record whose arrays disagree with its counts is refused rather
// than written, because the reader would refuse the whole file later.
#include <algorithm>
#include <iterator>

#include "document/file_format.h"
#include "document/file_layout.h"
#include "engine/model/clone.h"
#include "engine/model/element_references.h"
#include "engine/options/program_options.h"

using namespace file_layout;

namespace {

// The counts that open the element's kind part, from the record.
RecordCounts countsOf(const elem& e) {
    RecordCounts c;
    switch (recordTypeOfKind(e.kind)) {
    case RecordType::Polygon: c.first = static_cast<const PolygonElement&>(e).sideCount; break;
    case RecordType::Curve: c.first = static_cast<const CurveElement&>(e).sampleCount; break;
    case RecordType::Funcion: {
        const auto& f = static_cast<const funcion&>(e);
        c.first = f.refCount;
        c.second = f.valueCount;
        c.third = f.codeCount;
        break;
    }
    case RecordType::Table: {
        const auto& t = static_cast<const TableElement&>(e);
        c.first = t.columnCount;
        c.second = t.rowCount;
        break;
    }
    case RecordType::Text:
        c.first = e.mode;
        c.second = static_cast<const TextElement&>(e).runCount;
        break;
    case RecordType::Boton: c.first = static_cast<const boton&>(e).targetCount; break;
    case RecordType::Iteration: {
        const auto& it = static_cast<const IterationElement&>(e);
        c.first = it.memberCount;
        c.second = it.sourceCount;
        break;
    }
    case RecordType::Elem:
    case RecordType::Axes:
    case RecordType::Coordinates:
    case RecordType::Ecuacion:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Conic:
    case RecordType::Parameter:
    case RecordType::Bitmap:
        break;
    }
    return c;
}

template <class V>
bool sized(const V& v, std::int64_t n) {
    return n >= 0 && static_cast<std::int64_t>(std::size(v)) == n;
}

// Whether the record can be written as it is: a kind that stands in lists, arrays as long as the
// counts the record states, and the fonts its kind needs.
bool isRepresentable(const elem& e) {
    if (!isValidKind(e.kind) || isInlinePart(&e) || e.kind == KindInterseccion) return false;
    if (hasFontRecord(&e) && !e.font) return false;
    // The file stores a reference array's count and then that many serials.
    bool serialsFit = true;
    forEachReferenceArray(e, [&](auto&, auto& serials, auto* count) {
        if (count && !sized(serials, *count)) serialsFit = false;
    });
    if (!serialsFit) return false;
    switch (recordTypeOfKind(e.kind)) {
    case RecordType::Polygon: {
        const auto& p = static_cast<const PolygonElement&>(e);
        return p.sideCount >= 2 && static_cast<std::int64_t>(p.sides.size()) >= p.sideCount;
    }
    case RecordType::Curve: return static_cast<const CurveElement&>(e).sampleCount >= 0;
    case RecordType::Funcion: {
        const auto& f = static_cast<const funcion&>(e);
        return sized(f.valueTable, f.valueCount) && sized(f.postfixCodes, f.codeCount) && f.codeCount >= 1;
    }
    case RecordType::Table: {
        const auto& t = static_cast<const TableElement&>(e);
        return t.rowCount >= 0 && t.rowCount <= TableRows &&
               t.tableValues.size() >= static_cast<std::size_t>(t.columnCount) * TableRows;
    }
    case RecordType::Text: {
        const auto& t = static_cast<const TextElement&>(e);
        return t.baseFont && sized(t.lines, t.mode) && sized(t.runs, t.runCount);
    }
    case RecordType::Boton: {
        const auto& b = static_cast<const boton&>(e);
        return sized(b.targetFlags, b.targetCount);
    }
    case RecordType::Iteration: {
        const auto& it = static_cast<const IterationElement&>(e);
        return it.sourceCount >= 1 && it.sourceCount <= it.memberCount &&
               it.imageSetCount >= 0 && it.imageSetCount <= IterationImageRows &&
               it.imageIndex.size() >= static_cast<std::size_t>(it.sourceCount) * IterationImageRows;
    }
    case RecordType::Elem:
    case RecordType::Axes:
    case RecordType::Coordinates:
    case RecordType::Ecuacion:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Conic:
    case RecordType::Parameter:
    case RecordType::Bitmap:
        return true;
    }
    return false;
}

bool isRepresentable(const macro& m) {
    return sized(m.inputClasses, m.inputCount) && m.inputCount <= MaxMacroInputs &&
           m.descriptionLines.size() <= static_cast<std::size_t>(INT16_MAX);
}

void writeDocumentHeader(FileWriter& w, Documento_zema& doc, const WindowPlacement* placement) {
    w.i32(FileFormatVersion);
    w.i32(placement ? FileKindViewerConstruction : FileKindConstruction);
    if (placement) {
        w.i32(placement->left);
        w.i32(placement->top);
        w.i32(placement->height);
        w.i32(placement->width);
        w.i32(placement->state);
    }
    DocumentFileHeader h;
    h.backgroundColour = doc.backgroundColour;
    h.hiddenColour = doc.hiddenColour;
    h.selectionColour = doc.selectionColour;
    h.lengthUnit = doc.lengthUnit;
    h.angleUnit = doc.angleUnit;
    h.pixelsPerUnit = doc.pixelsPerUnit;
    h.coordinateSystem = doc.coordinateSystem;
    h.smoothDrawing = doc.smoothDrawing;
    h.viewLeft = doc.viewLeft;
    h.viewTop = doc.viewTop;
    // The tables cannot hold more than their capacity; the windows never let them grow past it.
    for (elem* t : doc.tracedElements) {
        if (h.tracedSerials.size() == static_cast<std::size_t>(MaxTracedElements)) break;
        if (t) h.tracedSerials.push_back(t->serial);
    }
    for (const AnimationEntry& a : doc.animations) {
        if (h.animations.size() == static_cast<std::size_t>(MaxAnimations)) break;
        if (a.element) h.animations.push_back({a.element->serial, a.playing, a.reverse, a.speed});
    }
    transferDocumentOptions(w, h, FileFormatVersion);
    transferTraceAndAnimationTables(w, h, FileFormatVersion);
}

// Whether our own reader takes the bytes back as what they were written as. A file it would
// refuse is never written: the user would keep a document that saves but cannot be opened again,
// and the file it replaces would be lost.
bool readsBack(const std::vector<std::uint8_t>& bytes, std::int32_t status) {
    ConstructionFileContents contents;
    const std::int32_t mode = status == ReadMacro ? ReadMacroFilesOnly : 0;
    return decodeConstructionFile(bytes, mode, status == ReadMacro ? 1 : MaxMacros, contents) == status;
}

}  // namespace

std::int32_t writeElementRecord(FileWriter& file, const elem* e) {
    if (!e || !isRepresentable(*e)) return 0;
    file.i32(e->kind);
    RecordCounts c = countsOf(*e);
    transferCounts(file, e->kind, c, FileFormatVersion);
    transferKindBody(file, *e, FileFormatVersion);
    transferTrailer(file, *e, FileFormatVersion);
    return file.ok() ? 1 : 0;
}

std::int32_t writeMacroBlock(FileWriter& file, const macro& m) {
    if (!isRepresentable(m)) return 1;
    file.i32(FileFormatVersion);
    file.i32(FileKindMacro);
    transferMacroHeader(file, m);
    for (const elem* e = m.firstElement; e; e = e->nextElement)
        if (!writeElementRecord(file, e)) return 1;
    return file.ok() ? 0 : 1;
}

std::vector<std::uint8_t> encodeDocumentFile(Documento_zema& doc, const WindowPlacement* placement) {
    serializeLinks(doc.firstElement);
    FileWriter w;
    writeDocumentHeader(w, doc, placement);
    for (const elem* e = doc.firstElement; e; e = e->nextElement)
        if (!writeElementRecord(w, e)) return {};
    std::size_t written = 0;
    for (const macro& m : doc.macros) {
        if (!m.firstElement) continue;  // nothing to apply: the reader would drop the block
        if (written++ == static_cast<std::size_t>(MaxMacros)) break;
        w.i32(-1);
        if (writeMacroBlock(w, m) != 0) return {};
    }
    if (!w.ok()) return {};
    return std::move(w.bytes());
}

std::int32_t writeDocumentFile(const std::string& path) {
    if (!currentDocument) return 1;
    WindowPlacement placement;
    const bool viewer = programOptions.viewerMode != 0;
    if (viewer && documentFileContext.mainWindowPlacement) placement = documentFileContext.mainWindowPlacement();
    const std::vector<std::uint8_t> bytes = encodeDocumentFile(*currentDocument, viewer ? &placement : nullptr);
    if (bytes.empty() || !readsBack(bytes, ReadConstruction)) return 1;
    return writeFileAtomically(path, bytes) ? 0 : 1;
}

std::int32_t saveMacroFile(const std::string& path, const macro& m) {
    FileWriter w;
    if (writeMacroBlock(w, m) != 0 || !readsBack(w.bytes(), ReadMacro)) return 1;
    return writeFileAtomically(path, w.bytes()) ? 0 : 1;
}
