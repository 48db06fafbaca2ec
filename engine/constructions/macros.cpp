// Macros: definition by numbering (inputs 0..k-1, the macro's own copies after them), copies that
// carry only serials, and application by resolving those serials against new inputs.
#include "engine/constructions/macros.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/model/clone.h"
#include "engine/model/element_references.h"
#include "engine/options/program_options.h"

namespace {

// The inputs are numbered without their inline parts, so a reference to a side of an input
// polygon (or a part of input coordinates) has no serial of its own. Such a part is carried as
// base + input * PartStride + part, base being the first serial after the copies; a part that the
// applied input does not have resolves to null. Any other reference outside the macro is -1: a
// stale serial would otherwise resolve to an unrelated element.
constexpr std::int64_t PartStride = std::int64_t{MaxRecordCount} + 2;

std::int32_t encodedPartSerial(std::int32_t base, std::size_t input, std::size_t part) {
    const std::int64_t s = std::int64_t{base} + static_cast<std::int64_t>(input) * PartStride +
                           static_cast<std::int64_t>(part);
    return s <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(s) : NoSerial;
}

elem* nthPart(elem* owner, std::int64_t k) {
    elem* found = nullptr;
    std::int64_t i = 0;
    forEachPart(owner, [&](elem* part) {
        if (i++ == k) found = part;
    });
    return found;
}

// The k-th inline part of an input, or null.
using PartOfInput = std::function<elem*(elem* input, std::int64_t k)>;

// Serial lookup over the copies of one application (from the first copy to the list's end).
class MacroResolver {
public:
    MacroResolver(elem* firstCopy, const ElementPtrList& inputs, PartOfInput partOf = nthPart)
        : inputs_(inputs), partOf_(std::move(partOf)) {
        std::int64_t highest = NoSerial;
        auto add = [&](elem* e) {
            bySerial_.emplace(e->serial, e);  // the first holder of a serial wins
            highest = std::max<std::int64_t>(highest, e->serial);
        };
        for (elem* e = firstCopy; e; e = e->nextElement) {
            add(e);
            forEachPart(e, add);
        }
        // Wide, so that no serial a file can hold makes the base overflow.
        partBase_ = highest == NoSerial ? std::numeric_limits<std::int64_t>::max() : highest + 1;
    }

    elem* operator()(std::int32_t s) const {
        if (s < 0) return nullptr;
        if (static_cast<std::size_t>(s) < inputs_.size()) return inputs_[static_cast<std::size_t>(s)];
        if (auto it = bySerial_.find(s); it != bySerial_.end()) return it->second;
        if (s < partBase_) return nullptr;
        const std::int64_t offset = std::int64_t{s} - partBase_;
        const auto input = static_cast<std::size_t>(offset / PartStride);
        if (input >= inputs_.size() || !inputs_[input]) return nullptr;
        return partOf_(inputs_[input], offset % PartStride);
    }

private:
    const ElementPtrList& inputs_;
    PartOfInput partOf_;
    std::unordered_map<std::int32_t, elem*> bySerial_;
    std::int64_t partBase_ = 0;
};

// A blank record of the kind, as its allocator makes it; it only stands in for an input.
elem* allocateBlank(std::int32_t kind) {
    elem* e = nullptr;
    switch (recordTypeOfKind(kind)) {
    case RecordType::Elem: e = allocateElem(); break;
    case RecordType::Polygon: {
        PolygonElement* p = allocatePolygonElement(2);
        if (p) {
            p->sideCount = 2;
            initPolygonSides(p);
        }
        e = p;
        break;
    }
    case RecordType::Curve: e = allocateCurveElement(0); break;
    case RecordType::Funcion: e = allocateFuncion(0, 1, 1); break;
    case RecordType::Table: e = allocateTableElement(0); break;
    case RecordType::Axes: {
        AxesElement* a = allocateAxesElement();
        if (a) initAxisLines(a);
        e = a;
        break;
    }
    case RecordType::Coordinates: {
        CoordinatesElement* c = allocateCoordinatesElement();
        if (c) initCoordinateParts(c);
        e = c;
        break;
    }
    case RecordType::Ecuacion: e = allocateEcuacion(); break;
    case RecordType::Text: e = allocateTextElement(0, 0); break;
    case RecordType::Nombre: e = allocateNombre(); break;
    case RecordType::Comprop: e = allocateComprop(); break;
    case RecordType::Conic: e = allocateConicRecord(); break;
    case RecordType::Parameter: e = allocateParameterRecord(); break;
    case RecordType::Boton: e = allocateBoton(0); break;
    case RecordType::Bitmap: e = allocateBitmapElement(); break;
    case RecordType::Iteration: e = allocateIterationElement(0, 0); break;
    }
    if (e) e->kind = kind;
    return e;
}

// The kind that stands in for an input of class c: one whose defining points `addDefiningPoints`
// takes, else the first kind of the class that stands in a list; -1 for no class.
std::int32_t standInKind(std::int32_t c) {
    switch (c) {
    case ClassEjes: return KindEjesCoordenadas;
    case ClassConica: return KindConica5Puntos;
    default: break;
    }
    for (std::int32_t k = 0; k < ElementKindCount; ++k) {
        elem probe;
        probe.kind = k;
        if (classOfKind(k) == c && !isInlinePart(&probe) && k != KindInterseccion) return k;
    }
    return -1;
}

void resolveParents(elem* e, const MacroResolver& resolve) {
    e->parent1 = resolve(e->parent1Serial);
    e->parent2 = resolve(e->parent2Serial);
    e->parent3 = resolve(e->parent3Serial);
}

void resolveCopy(elem* e, const MacroResolver& resolve) {
    // Records with reference arrays are linked through them alone, the others through their parents.
    bool viaArrays = false;
    forEachRecordReference(*e, ReferenceVisitor{
        [&](auto& pointers, auto& serials, auto*) {
            viaArrays = true;
            for (std::size_t i = 0; i < std::size(pointers); ++i)
                pointers[i] = i < std::size(serials) ? resolve(serials[i]) : nullptr;
        },
        [&](elem& part, PartLinks) {
            resolveParents(&part, resolve);
            part.colourDriver = resolve(part.colourDriverSerial);
            part.label = nullptr;
        }});
    if (!viaArrays) resolveParents(e, resolve);
    e->colourDriver = resolve(e->colourDriverSerial);
    e->label = nullptr;
}

// The element of the list that e is, or owns: a part's ancestor mark stands for its owner.
bool hasAncestorMark(elem* e) {
    bool marked = e->serial != 0;
    forEachPart(e, [&](elem* part) { marked = marked || part->serial != 0; });
    return marked;
}

void setSerialWithParts(elem* e, std::int32_t s) {
    e->serial = s;
    forEachPart(e, [&](elem* part) { part->serial = s; });
}

}  // namespace

void addDefiningPoints(ElementPtrList& list) {
    const std::size_t n = list.size();
    auto add = [&list](elem* p) {
        if (p) list.push_back(p);
    };
    for (std::size_t i = 0; i < n; ++i) {
        elem* e = list[i];
        if (!e) continue;
        switch (static_cast<ElementClass>(classOfKind(e->kind))) {
        case ClassSegmento:
        case ClassVector:
            add(e->parent1);
            add(e->parent2);
            break;
        case ClassCircunferencia: add(e->parent1); break;
        case ClassArco:
            add(e->parent1);
            add(e->parent2);
            add(e->parent3);
            break;
        case ClassEjes:
            if (e->kind == KindEjesCoordenadas) {
                auto* a = static_cast<AxesElement*>(e);
                add(a->parent1);
                add(&a->xAxis);
                add(&a->yAxis);
            }
            break;
        case ClassConica:
            if (e->kind == KindConica5Puntos)
                for (elem* p : static_cast<ConicElement*>(e)->conicPoints) add(p);
            break;
        case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassPoligono: case ClassAngulo:
        case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
        case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
        case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion: break;
        }
    }
}

void chooseMacroElements(ElementPtrList& inputs, ElementPtrList& finals) {
    addDefiningPoints(inputs);
    ElementPtrList set = inputs;
    markDerivableFrom(set);
    finals.erase(std::remove_if(finals.begin(), finals.end(), [](const elem* f) { return !f || !f->mark; }),
                 finals.end());
}

std::int32_t macroCount() {
    const Documento_zema* d = currentDocument;
    if (!d) return 0;
    std::int32_t n = 0;
    while (n < static_cast<std::int32_t>(d->macros.size()) && n < MaxMacros && d->macros[static_cast<std::size_t>(n)].firstElement)
        ++n;
    return n;
}

std::int32_t canCompleteMacro(const std::string& name) {
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return currentDocument && macroCount() < MaxMacros && !blank ? 1 : 0;
}

macro* defineMacro(const std::string& name, const ElementPtrList& initials, const ElementPtrList& finals,
                   std::int32_t inputCount) {
    Documento_zema* d = currentDocument;
    if (!d) return nullptr;
    const std::int32_t slot = macroCount();
    if (slot >= MaxMacros) return nullptr;
    inputCount = std::clamp(inputCount, 0, static_cast<std::int32_t>(initials.size()));

    // What the inputs determine, taken afresh: marks left by the manager may be stale by now.
    ElementPtrList derivable = initials;
    markDerivableFrom(derivable);
    clearAncestorMarks(d->firstElement);
    for (elem* f : finals)
        if (f) markAncestorsUpTo(f, initials);

    // The contents: the final elements and what lies between them and the inputs.
    const std::unordered_set<const elem*> finalSet(finals.begin(), finals.end());
    std::vector<elem*> contained;
    for (elem* e = d->firstElement; e; e = e->nextElement) {
        if (!e->mark) continue;
        if (finalSet.count(e) || hasAncestorMark(e))
            contained.push_back(e);
        else
            setMarkWithParts(e, 0);
    }
    if (contained.empty()) {
        // A slot without copies is the table's end: such a macro could never be kept.
        clearDependencyMarks(d->firstElement);
        clearAncestorMarks(d->firstElement);
        return nullptr;
    }

    // Numbering. Everything outside the macro and its inputs is -1 first, so no reference can
    // carry a stale serial; then the input parts, the inputs (which win over their own parts: axis
    // lines are inputs too) and the copies with their parts.
    for (elem* e = d->firstElement; e; e = e->nextElement) setSerialWithParts(e, NoSerial);
    std::int32_t next = static_cast<std::int32_t>(initials.size());
    for (elem* e : contained) {
        e->serial = next++;
        forEachPart(e, [&](elem* part) { part->serial = next++; });
    }
    for (std::size_t i = 0; i < initials.size(); ++i) {
        if (!initials[i]) continue;
        std::size_t j = 0;
        forEachPart(initials[i], [&](elem* part) { part->serial = encodedPartSerial(next, i, j++); });
    }
    for (std::size_t i = 0; i < initials.size(); ++i)
        if (initials[i]) initials[i]->serial = static_cast<std::int32_t>(i);
    for (elem* e : contained) serializeElementLinks(e);

    macro m;
    m.inputCount = inputCount;
    for (std::int32_t i = 0; i < inputCount; ++i)
        m.inputClasses.push_back(static_cast<std::int16_t>(initials[static_cast<std::size_t>(i)]
                                                               ? classOfKind(initials[static_cast<std::size_t>(i)]->kind)
                                                               : -1));
    elem* tail = nullptr;
    for (elem* e : contained) {
        elem* c = copyElementForMacro(e);
        if (!c) continue;
        if (!finalSet.count(e)) c->visible = VisibilityInternal;
        if (tail)
            tail->nextElement = c;
        else
            m.firstElement = c;
        tail = c;
    }
    m.name = name;
    m.descriptionLineCount = 0;
    m.version = MacroVersionCurrent;
    clearDependencyMarks(d->firstElement);
    if (!m.firstElement) return nullptr;

    const auto a = static_cast<std::size_t>(slot);
    if (a < d->macros.size()) {
        d->macros[a] = std::move(m);
        d->macros.erase(d->macros.begin() + static_cast<std::ptrdiff_t>(a) + 1, d->macros.end());
    } else {
        d->macros.push_back(std::move(m));
    }
    return &d->macros[a];
}

elem* copyElementForMacro(const elem* e) {
    if (!e || !isValidKind(e->kind)) return nullptr;
    elem* c = allocateLike(e);
    if (!c) return nullptr;
    copyElementContents(e, c);
    c->selected = 0;
    forEachPart(c, [](elem* part) { part->selected = 0; });
    if (recordTypeOfKind(e->kind) == RecordType::Ecuacion) static_cast<ecuacion*>(c)->equationText.clear();
    return c;
}

elem* applyMacro(const macro& m, const ElementPtrList& inputs, Point anchor) {
    Documento_zema* d = currentDocument;
    if (!d || !m.firstElement) return nullptr;
    {
        // What the reader would refuse once the document is saved is never added to it: a link
        // that these inputs cannot give (a side the applied polygon lacks) or of the wrong class.
        const MacroLinkCheck check(m, &inputs);
        if (!relinkElementListAfter(check.copies(), check.outside())) return nullptr;
    }
    elem* first = nullptr;
    elem* tail = findLastElement(d->firstElement);
    for (const elem* src = m.firstElement; src; src = src->nextElement) {
        elem* c = copyElementForMacro(src);
        if (!c) continue;
        if (c->visible != VisibilityHidden && isTextBoxElement(c)) {
            c->x2 = anchor.x;
            c->y2 = anchor.y;
        }
        if (!programOptions.hideMacroIntermediates) c->visible = VisibilityShown;
        if (tail)
            tail->nextElement = c;
        else
            d->firstElement = c;
        tail = c;
        if (!first) first = c;
    }
    d->lastElement = tail;
    if (!first) return nullptr;

    const MacroResolver resolve(first, inputs);
    for (elem* e = first; e; e = e->nextElement) resolveCopy(e, resolve);
    // A new label naming a new copy gives it its back link, as every label does; an input keeps its own.
    std::unordered_set<const elem*> copies;
    for (elem* e = first; e; e = e->nextElement) copies.insert(e);
    for (elem* e = first; e; e = e->nextElement)
        if (e->kind == KindNombre && e->parent1 && copies.count(ownerOfPart(e->parent1))) e->parent1->label = e;
    return first;
}

elem* resolveMacroSerial(elem* firstCopy, std::int32_t s, const ElementPtrList& inputs) {
    return MacroResolver(firstCopy, inputs)(s);
}

// ---- Checking the links of a macro ------------------------------------------------------------

MacroLinkCheck::MacroLinkCheck(const macro& m, const ElementPtrList* inputs) {
    elem* tail = nullptr;
    for (const elem* src = m.firstElement; src; src = src->nextElement) {
        elem* c = copyElementForMacro(src);
        if (!c) continue;
        if (tail) tail->nextElement = c;
        else copies_ = c;
        tail = c;
    }
    PartOfInput partOf = nthPart;
    if (inputs) {
        inputs_ = *inputs;
    } else {
        // Blank records of the input classes, with the defining points an application adds.
        auto own = [this](elem* e) {
            if (e) standIns_.push_back(e);
            return e;
        };
        for (std::int16_t c : m.inputClasses) {
            elem* e = own(allocateBlank(standInKind(c)));
            if (e) {
                e->parent1 = own(allocateBlank(KindPuntoLibre));
                e->parent2 = own(allocateBlank(KindPuntoLibre));
                e->parent3 = own(allocateBlank(KindPuntoLibre));
                if (e->kind == KindConica5Puntos)
                    for (elem*& p : static_cast<ConicElement*>(e)->conicPoints) p = own(allocateBlank(KindPuntoLibre));
            }
            inputs_.push_back(e);
        }
        if (m.version != MacroVersionPlainInputs) addDefiningPoints(inputs_);
        // Any side of a polygon input may be named: the blank's first side stands for all of them.
        partOf = [](elem* input, std::int64_t k) -> elem* {
            if (input->kind == KindPoligono) return &static_cast<PolygonElement*>(input)->sides[0];
            return nthPart(input, k);
        };
    }
    auto resolve = std::make_shared<const MacroResolver>(copies_, inputs_, std::move(partOf));
    outside_ = [resolve](std::int32_t s) { return (*resolve)(s); };
}

MacroLinkCheck::~MacroLinkCheck() {
    deleteElementList(copies_);
    for (elem* e : standIns_) destroyElement(e);
}
