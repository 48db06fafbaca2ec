// Reading document and macro files of versions 100 to 500. Everything is read into fresh records
// owned by the reader; the open document changes only after the whole file has been read,
// fixed up for its version and checked, so a damaged file leaves it exactly as it was.
#include <algorithm>
#include <cmath>

#include "document/file_format.h"
#include "document/file_layout.h"
#include "document/file_validation.h"
#include "engine/constructions/macros.h"
#include "engine/model/clone.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/model/utf8_text.h"

using namespace file_layout;

namespace {

// The font that files before version 300 imply for every element that owns one.
const tFont kOldDefaultFont{"Arial", 0xC0C0C0, 10, 0, 0, 0, 0};

// Kinds that stand in a list; the others live inside their owners or only in the preview.
bool isListKind(std::int32_t kind) {
    return isValidKind(kind) && kind != KindInterseccion && !isInlinePartKind(kind);
}

// The record for a kind, sized from the counts that opened its kind part (already checked against
// the bytes left). What a record allocates beyond its own bytes in the file is charged to the
// reader, so that no file can ask for more memory than the reader allows.
elem* allocateForRecord(FileReader& file, std::int32_t kind, const RecordCounts& c) {
    switch (recordTypeOfKind(kind)) {
    case RecordType::Elem: return allocateElem();
    case RecordType::Polygon: {
        if (!file.chargeAllocation((std::int64_t{c.first} + 1) * std::int64_t{sizeof(elem)})) return nullptr;
        PolygonElement* p = allocatePolygonElement(c.first);
        if (p) p->sideCount = c.first;
        return p;
    }
    case RecordType::Curve: {
        // The samples are recomputed; only their number is stored.
        const std::int32_t n = std::min(c.first, MaxStoredSamples);
        constexpr std::int64_t perSample = 2 * sizeof(Point) + sizeof(double) + sizeof(std::int32_t);
        if (!file.chargeAllocation(n * perSample)) return nullptr;
        CurveElement* curve = allocateCurveElement(n);
        if (curve) curve->sampleCount = curve->usedSamples = n;
        return curve;
    }
    case RecordType::Funcion: {
        funcion* f = allocateFuncion(c.first, c.second, c.third);
        if (f) {
            f->refCount = c.first;
            f->valueCount = c.second;
            f->codeCount = c.third;
        }
        return f;
    }
    case RecordType::Table: {
        if (!file.chargeAllocation(std::int64_t{c.first} * TableRows * std::int64_t{sizeof(double)})) return nullptr;
        TableElement* t = allocateTableElement(c.first);
        if (t) {
            t->columnCount = c.first;
            t->rowCount = c.second;
        }
        return t;
    }
    case RecordType::Axes: return allocateAxesElement();
    case RecordType::Coordinates: return allocateCoordinatesElement();
    case RecordType::Ecuacion: return allocateEcuacion();
    case RecordType::Text: {
        if (!file.chargeAllocation(std::int64_t{c.first} * std::int64_t{sizeof(std::string)} +
                                   std::int64_t{c.second} * std::int64_t{sizeof(FWordTxt)}))
            return nullptr;
        TextElement* t = allocateTextElement(c.first, c.second);
        if (t) {
            t->mode = c.first;
            t->runCount = c.second;
        }
        return t;
    }
    case RecordType::Nombre: return allocateNombre();
    case RecordType::Comprop: return allocateComprop();
    case RecordType::Conic: return allocateConicRecord();
    case RecordType::Parameter: return allocateParameterRecord();
    case RecordType::Boton: {
        boton* b = allocateBoton(c.first);
        if (b) b->targetCount = c.first;
        return b;
    }
    case RecordType::Bitmap: return allocateBitmapElement();
    case RecordType::Iteration: {
        if (!file.chargeAllocation(std::int64_t{c.second} * IterationImageRows * std::int64_t{sizeof(std::int32_t)}))
            return nullptr;
        IterationElement* it = allocateIterationElement(c.first, c.second);
        if (it) {
            it->memberCount = c.first;
            it->sourceCount = c.second;
        }
        return it;
    }
    }
    return nullptr;
}

std::int32_t textLengthWithBreaks(const TextElement& t) {
    std::int64_t n = 0;
    for (const std::string& line : t.lines) n += static_cast<std::int64_t>(utf8Length(line)) + 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX));
}

// What older versions did not store, filled in as those versions meant it.
void applyVersionFixups(elem* e, std::int32_t version) {
    if (e->kind == KindCoordenadasPunto) {
        auto* c = static_cast<CoordinatesElement*>(e);
        for (elem* part : {&c->xPart, &c->yPart}) {
            part->mode = ValueValid;
            part->measureKind = MeasureNone;
        }
    }
    const std::int32_t cls = classOfKind(e->kind);
    if (version < 300) {
        e->colourDriverSerial = NoSerial;
        e->colourMode = 0;
        if (e->font) *e->font = kOldDefaultFont;
        e->aux = cls == ClassNumero ? -100 : 0;
        e->measureKind = MeasureNone;
        e->decimals = 2;
    }
    if (version == 100) {
        if (cls == ClassPoligono || cls == ClassCircunferencia) e->mode = -1;  // no fill
        if (e->kind == KindTexto) {
            auto* t = static_cast<TextElement*>(e);
            *t->baseFont = programOptions.textFont;
            t->baseFont->fontColour = e->colour;
        }
        if (isTextBoxElement(e)) e->style = -1;  // no background
    }
    if (e->kind == KindTexto && version < 400) {
        // One run over all lines, one character for each line break.
        auto* t = static_cast<TextElement*>(e);
        t->runs[0].runFont = *t->baseFont;
        t->runs[0].runLength = textLengthWithBreaks(*t);
    }
}

void setUpParts(elem* e) {
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Polygon: {
        auto* p = static_cast<PolygonElement*>(e);
        initPolygonSides(p);
        for (std::int32_t i = 0; i < p->sideCount; ++i) p->sides[i].visible = VisibilityShown;  // as created
        break;
    }
    case RecordType::Axes: initAxisLines(static_cast<AxesElement*>(e)); break;
    case RecordType::Coordinates: initCoordinateParts(static_cast<CoordinatesElement*>(e)); break;
    case RecordType::Elem:
    case RecordType::Curve:
    case RecordType::Funcion:
    case RecordType::Table:
    case RecordType::Ecuacion:
    case RecordType::Text:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Conic:
    case RecordType::Parameter:
    case RecordType::Boton:
    case RecordType::Bitmap:
    case RecordType::Iteration:
        break;
    }
}

// The header as the document will hold it: the defaults of what older versions lacked, values
// that index tables or divide checked, the view of versions 100 and 200 moved as they drew it.
bool completeHeader(DocumentFileHeader& h, std::int32_t version) {
    if (h.backgroundColour < 0) h.backgroundColour = 0;
    if (version < 500) {
        h.hiddenColour = 0x00BEBE;
        h.selectionColour = 0xFFAAAA;
        h.smoothDrawing = 0;
    }
    if (version < 300) h.lengthUnit = UnitCm;
    if (h.lengthUnit < UnitMm || h.lengthUnit > UnitKm || h.angleUnit < UnitRadians || h.angleUnit > UnitGrads ||
        h.pixelsPerUnit < 1 || h.pixelsPerUnit > 1000 || h.coordinateSystem < CoordinatesRectangular ||
        h.coordinateSystem > CoordinatesPolar)
        return false;
    if (!std::isfinite(h.viewLeft) || !std::isfinite(h.viewTop)) return false;
    if (version == 100 || version == 200) {
        h.viewLeft += 27.0;
        h.viewTop -= 50.0;
    }
    for (FileAnimationRecord& a : h.animations) {
        std::int64_t speed = a.speed;
        if (version == 200) speed *= 5;
        a.speed = static_cast<std::int32_t>(std::clamp<std::int64_t>(speed, 0, 100));
    }
    return true;
}

bool checkRecords(elem* head) {
    for (elem* e = head; e; e = e->nextElement)
        if (!checkRecord(e)) return false;
    return true;
}

// A macro's copies are numbered after its inputs and stay within what an application can number
// (the parts of its inputs are carried above the copies), then linked as the applied document's
// reader would link them.
bool checkMacro(const macro& m) {
    if (!m.firstElement || !checkMacroHeader(m) || !checkSerialOrder(m.firstElement, m.inputCount, MaxRecordCount) ||
        !checkRecords(m.firstElement))
        return false;
    const MacroLinkCheck trial(m, nullptr);
    return linkListFromFile(trial.copies(), trial.outside());
}

// The document part of a construction: its own records, then its links through relinking.
bool checkConstruction(ConstructionFileContents& out) {
    elem* head = out.elements.head();
    if ((head && head->serial != 1) || !checkSerialOrder(head, 1) || !checkRecords(head)) return false;
    for (const macro& m : out.macros)
        if (!checkMacro(m)) return false;
    if (!linkListFromFile(head)) return false;
    renumberElements(head);
    return true;
}

std::int32_t failed(ConstructionFileContents& out) {
    out.elements.reset(nullptr);
    out.macros.clear();
    return ReadFailed;
}

}  // namespace

elem* installConstructionFile(ConstructionFileContents& c, Documento_zema& doc) {
    const DocumentFileHeader& h = c.header;
    doc.backgroundColour = h.backgroundColour;
    doc.hiddenColour = h.hiddenColour;
    doc.selectionColour = h.selectionColour;
    doc.lengthUnit = h.lengthUnit;
    doc.angleUnit = h.angleUnit;
    doc.pixelsPerUnit = h.pixelsPerUnit;
    doc.coordinateSystem = h.coordinateSystem;
    doc.smoothDrawing = h.smoothDrawing;
    doc.viewLeft = h.viewLeft;
    doc.viewTop = h.viewTop;
    doc.viewRight = h.viewLeft + documentFileContext.viewWidth;
    doc.viewBottom = h.viewTop - documentFileContext.viewHeight;
    // A serial that names no element ends its table there.
    const SerialIndex index(c.elements.head());
    doc.tracedElements.clear();
    for (std::int32_t s : h.tracedSerials) {
        elem* e = index.find(s);
        if (!e) break;
        doc.tracedElements.push_back(e);
    }
    doc.animations.clear();
    for (const FileAnimationRecord& a : h.animations) {
        elem* e = index.find(a.serial);
        if (!e) break;
        if (!isAnimatable(e)) continue;  // the animation step moves only these kinds
        doc.animations.push_back(AnimationEntry{e, a.playing, a.reverse, a.speed});
    }
    for (macro& m : c.macros) doc.macros.push_back(std::move(m));
    c.macros.clear();
    return c.elements.release();
}

void readElementBody(FileReader& file, elem* e, std::int32_t version) {
    transferKindBody(file, *e, version);
    transferTrailer(file, *e, version);
    if (file.ok()) applyVersionFixups(e, version);
}

void readMacroHeader(FileReader& file, std::int32_t version, macro& m) {
    if (version == -1) {
        std::int32_t v = 0;
        std::int32_t kind = 0;
        file.i32(v);
        file.i32(kind);
        if (v <= 300 && kind == FileKindOldMacro) kind = FileKindMacro;
        if (v < OldestFileVersion || v > FileFormatVersion || kind != FileKindMacro) {
            file.fail();
            return;
        }
        m.version = v;
    } else {
        m.version = version;
    }
    transferMacroHeader(file, m);
}

elem* readElementRecords(FileReader& file, std::int32_t version, std::vector<macro>* macros,
                         std::size_t macroCapacity) {
    OwnedElementList document;
    const std::size_t macrosBefore = macros ? macros->size() : 0;
    std::size_t block = 0;  // 0: the list before the first -1; k: the k-th macro block read
    elem* tail = nullptr;
    auto append = [&](elem* e) {
        if (tail) {
            tail->nextElement = e;
        } else if (block == 0) {
            document.reset(e);
        } else {
            (*macros)[macrosBefore + block - 1].firstElement = e;
        }
        tail = e;
    };
    while (file.ok() && !file.atEnd()) {
        std::int32_t kind = 0;
        file.i32(kind);
        if (!file.ok()) break;
        if (kind == -1) {
            // A macro block; in a macro file, or past the free slots, there is no room for one.
            if (!macros || macros->size() >= macroCapacity) {
                file.fail();
                break;
            }
            macros->emplace_back();
            ++block;
            tail = nullptr;
            readMacroHeader(file, -1, macros->back());
            continue;
        }
        if (!isListKind(kind)) {
            file.fail();
            break;
        }
        RecordCounts counts;
        transferCounts(file, kind, counts, version);
        if (!file.ok()) break;
        elem* e = allocateForRecord(file, kind, counts);
        if (!e) {
            file.fail();
            break;
        }
        e->kind = kind;
        if (hasFontRecord(e)) e->font = std::make_unique<tFont>();
        append(e);  // owned from here on, so a failure below frees it with the rest
        readElementBody(file, e, version);
        if (!file.ok()) break;
        setUpParts(e);
    }
    if (!file.ok()) {
        if (macros) macros->erase(macros->begin() + static_cast<std::ptrdiff_t>(macrosBefore), macros->end());
        return nullptr;
    }
    // A block without elements has nothing to apply: its slot stays free, as it always did.
    if (macros)
        macros->erase(std::remove_if(macros->begin() + static_cast<std::ptrdiff_t>(macrosBefore), macros->end(),
                                     [](const macro& m) { return m.firstElement == nullptr; }),
                      macros->end());
    return document.release();
}

std::int32_t decodeConstructionFile(std::span<const std::uint8_t> bytes, std::int32_t mode,
                                    std::int32_t freeMacroSlots, ConstructionFileContents& out) {
    out = ConstructionFileContents{};
    FileReader file(bytes);
    std::int32_t version = 0;
    std::int32_t kind = 0;
    file.i32(version);
    file.i32(kind);
    if (!file.ok()) return ReadFailed;
    if (kind == FileKindViewerConstruction) {
        file.i32(out.placement.left);
        file.i32(out.placement.top);
        file.i32(out.placement.height);
        file.i32(out.placement.width);
        file.i32(out.placement.state);
        if (!file.ok()) return ReadFailed;
        out.viewer = true;
        kind = FileKindConstruction;
    }
    if (version <= 300) {
        if (kind == FileKindOldConstruction) kind = FileKindConstruction;
        if (kind == FileKindOldMacro) kind = FileKindMacro;
    }
    const bool construction = kind == FileKindConstruction || kind == FileKindOldConstruction;
    const bool macroFile = kind == FileKindMacro || kind == FileKindOldMacro;
    // As `classifyFile` says: a newer file of a kind we know is newer, not unreadable.
    if (version > FileFormatVersion) return construction || macroFile ? ReadNewerVersion : ReadFailed;
    if (version < OldestFileVersion) return ReadFailed;
    out.version = version;
    out.kind = kind;
    if (kind == FileKindConstruction && mode != ReadMacroFilesOnly) {
        transferDocumentOptions(file, out.header, version);
        transferTraceAndAnimationTables(file, out.header, version);
        if (!file.ok() || !completeHeader(out.header, version)) return failed(out);
        elem* head = readElementRecords(file, version, &out.macros,
                                        static_cast<std::size_t>(std::max(freeMacroSlots, 0)));
        if (!file.ok()) return failed(out);
        out.elements.reset(head);
        if (!checkConstruction(out)) return failed(out);
        return ReadConstruction;
    }
    if (kind == FileKindMacro && freeMacroSlots > 0) {
        out.macros.emplace_back();
        macro& m = out.macros.back();
        readMacroHeader(file, version, m);
        m.firstElement = file.ok() ? readElementRecords(file, version) : nullptr;
        if (!file.ok() || !checkMacro(m)) return failed(out);
        return ReadMacro;
    }
    return ReadFailed;
}

elem* readConstructionFile(const std::string& path, std::int32_t& status, std::int32_t mode) {
    status = ReadFailed;
    std::vector<std::uint8_t> bytes;
    if (!currentDocument || !readWholeFile(path, bytes)) return nullptr;
    const std::int32_t freeSlots = MaxMacros - static_cast<std::int32_t>(currentDocument->macros.size());
    ConstructionFileContents contents;
    status = decodeConstructionFile(bytes, mode, freeSlots, contents);
    if (status == ReadConstruction) {
        // A save of this document killed in an earlier run left its temporary file here.
        removeStaleTemporaryFiles(path);
        return installConstructionFile(contents, *currentDocument);
    }
    if (status == ReadMacro) {
        currentDocument->macros.push_back(std::move(contents.macros.front()));
        return currentDocument->macros.back().firstElement;
    }
    return nullptr;
}
