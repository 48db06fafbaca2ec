// Checks of lists read from files, run after the bytes are read and before anything is installed.
#include "document/file_validation.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/model/element_list.h"
#include "engine/model/element_references.h"
#include "engine/expr/expr_codes.h"
#include "engine/expr/expr_compiler.h"

namespace {

constexpr std::int32_t MaxDecimals = 8;
constexpr std::int32_t MaxBitmapAnchor = 9;  // 0 none, 1..9 the nine anchor points of a picture

bool isNumberLike(const elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    return c == ClassNumero || c == ClassCoordenadas;
}

bool checkExpression(funcion& f) {
    if (f.codeCount < 1 || f.valueCount < f.refCount + 1) return false;  // slot 0 and one per reference
    if (f.kind == KindFuncion && (f.mode < FunctionCalculation || f.mode > FunctionWofR)) return false;
    return checkStoredExpression(std::span<const std::int32_t>(f.postfixCodes), f.valueCount, f.refCount) == 1;
}

bool checkText(const TextElement& t) {
    // The trailer carries the line count again in `mode`; every reader of the lines trusts it.
    if (t.mode < 0 || static_cast<std::size_t>(t.mode) != t.lines.size()) return false;
    return std::all_of(t.runs.begin(), t.runs.end(), [](const FWordTxt& r) { return r.runLength >= 0; });
}

bool checkIteration(IterationElement& it) {
    if (it.sourceCount < 1 || it.sourceCount > it.memberCount) return false;
    if (it.depthFromNumber && it.memberCount <= it.sourceCount) return false;  // the number is a member too
    for (std::int32_t s = 0; s < it.sourceCount; ++s)
        for (std::int32_t r = 0; r < it.imageSetCount; ++r) {
            const std::int32_t m = it.imageIndex[static_cast<std::size_t>(s) * IterationImageRows + r];
            if (m < 0 || m >= it.memberCount) return false;
        }
    // An unbounded depth would make drawing the copies endless.
    it.depth = std::clamp(it.depth, 0, iterationDepthLimit(it.sourceCount, it.imageSetCount));
    return true;
}

}  // namespace

std::int32_t iterationDepthLimit(std::int32_t sources, std::int32_t imageSets) {
    if (sources < 1) return 0;
    const std::int32_t perSource = 50000 / sources;
    if (imageSets <= 1) return perSource;
    if (perSource < 1) return 0;
    // The small margin keeps an exact power (8 copies of 2 sets: depth 3) from rounding down.
    return static_cast<std::int32_t>(std::log(static_cast<double>(perSource)) / std::log(double(imageSets)) + 1e-9);
}

bool checkRecord(elem* e) {
    e->decimals = std::clamp(e->decimals, 0, MaxDecimals);
    if (e->measureKind < MeasureNone || e->measureKind > MeasureAngle) e->measureKind = MeasureNone;
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Funcion: return checkExpression(*static_cast<funcion*>(e));
    case RecordType::Axes: {
        auto* a = static_cast<AxesElement*>(e);
        // Units divide every conversion to axes coordinates and space the grid lines.
        return std::isfinite(a->xUnit) && std::isfinite(a->yUnit) && a->xUnit > 0.0 && a->yUnit > 0.0;
    }
    case RecordType::Text: return checkText(*static_cast<TextElement*>(e));
    case RecordType::Boton:
        return e->kind != KindBotonMovimiento || static_cast<boton*>(e)->targetCount % 2 == 0;
    case RecordType::Bitmap: return e->mode >= 0 && e->mode <= MaxBitmapAnchor;
    case RecordType::Iteration: return checkIteration(*static_cast<IterationElement*>(e));
    case RecordType::Elem:
        // Case 42 takes the solution at index `aux` of a list.
        return e->kind != KindPuntoInterseccion || e->mode != 42 || e->aux >= 0;
    case RecordType::Polygon:
    case RecordType::Curve:
    case RecordType::Table:
    case RecordType::Coordinates:
    case RecordType::Ecuacion:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Conic:
    case RecordType::Parameter:
        return true;
    }
    return false;
}

bool checkSerialOrder(const elem* head, std::int32_t firstAllowed, std::int32_t lastAllowed) {
    if (!head) return true;
    if (head->serial < firstAllowed) return false;
    std::int64_t expected = head->serial;
    bool ok = true;
    auto next = [&](const elem* x) {
        if (x->serial != expected) ok = false;
        ++expected;
    };
    for (const elem* e = head; e && ok; e = e->nextElement) {
        next(e);
        forEachPart(const_cast<elem*>(e), [&](elem* part) { next(part); });
    }
    return ok && expected - 1 <= lastAllowed;
}

bool linkListFromFile(elem* head, const OutsideLinks& outside) {
    return relinkElementListAfter(head, outside) && checkLinkedList(head);
}

bool checkMacroHeader(const macro& m) {
    if (m.inputCount != static_cast<std::int32_t>(m.inputClasses.size())) return false;
    return std::all_of(m.inputClasses.begin(), m.inputClasses.end(),
                       [](std::int16_t c) { return c >= 0 && c < ElementClassCount; });
}

bool checkLinkedList(elem* head) {
    for (elem* e = head; e; e = e->nextElement) {
        if (e->kind == KindCalculo || e->kind == KindFuncion) {
            auto* f = static_cast<funcion*>(e);
            // The evaluator reads function references as function records: they come last.
            const std::int32_t params = countParameterRefs(f);
            for (std::int32_t j = params; j < f->refCount; ++j)
                if (!f->refs[j] || f->refs[j]->kind != KindFuncion) return false;
            for (std::int32_t j = 0; j < params; ++j)
                if (!f->refs[j] || !isNumberLike(f->refs[j])) return false;
            const std::int32_t functions = f->refCount - params;
            for (std::int32_t code : f->postfixCodes) {
                if (code == CodeEnd) break;
                if (isReferenceCode(code) && code - CodeReferenceBase > functions) return false;
            }
            f->paramCount = params;
        } else if (e->kind == KindIteracion) {
            auto* it = static_cast<IterationElement*>(e);
            const elem* depthNumber = it->members.empty() ? nullptr : it->members.back();
            if (it->depthFromNumber && (!depthNumber || !isNumberLike(depthNumber))) return false;
        }
    }
    return true;
}
