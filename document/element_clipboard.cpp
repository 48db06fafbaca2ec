// Copy and paste of elements through the element clipboard, and the value text of the selection.
// The clipboard keeps finished copies rather than pointers into the source, so closing or editing
// the source document can never leave it dangling.
#include "document/element_clipboard.h"

#include <algorithm>
#include <cmath>

#include "engine/model/clone.h"
#include "engine/constructions/construction_edits.h"
#include "engine/texts/display_texts.h"
#include "engine/model/element_list.h"

namespace {

constexpr char PieceEnd = '\r';  // what follows every piece of the value text

void setSelectedWithParts(elem* e, std::int32_t flag) {
    e->selected = flag;
    forEachPart(e, [flag](elem* part) { part->selected = flag; });
}

void appendPiece(std::string& text, const std::string& piece) {
    text += piece;
    text += PieceEnd;
}

void appendValuePieces(std::string& text, elem* e) {
    const std::int32_t cls = classOfKind(e->kind);
    if (cls < 0) return;
    switch (static_cast<ElementClass>(cls)) {
    case ClassTexto:
        for (const std::string& line : static_cast<const TextElement*>(e)->lines) appendPiece(text, line);
        return;
    case ClassNombre:
        appendPiece(text, static_cast<const nombre*>(e)->labelText);
        return;
    case ClassNumero:
        appendPiece(text, valueText(e));
        return;
    case ClassFuncion:
        // A named function is copied through its label; only an unnamed one shows its expression.
        if (!e->label) appendPiece(text, expressionDisplayText(static_cast<const funcion*>(e)));
        return;
    case ClassTabla: {
        const auto* table = static_cast<const TableElement*>(e);
        const std::int32_t rows = std::clamp(table->rowCount, 0, TableRows);
        for (std::int32_t r = 0; r < rows; ++r) appendPiece(text, tableRowText(table, r));
        return;
    }
    case ClassEcuacion:
        appendPiece(text, static_cast<const ecuacion*>(e)->equationText);
        return;
    case ClassCoordenadas: {
        const auto* c = static_cast<const CoordinatesElement*>(e);
        appendPiece(text, valueText(&c->xPart) + "  " + valueText(&c->yPart));
        return;
    }
    case ClassPropiedad: {
        const auto* check = static_cast<const comprop*>(e);
        appendPiece(text, check->mode == 1 ? check->trueText : check->falseText);
        return;
    }
    case ClassBoton:
        appendPiece(text, static_cast<const boton*>(e)->caption);
        return;
    case ClassPunto:
    case ClassRecta:
    case ClassSemirecta:
    case ClassSegmento:
    case ClassPoligono:
    case ClassCircunferencia:
    case ClassArco:
    case ClassAngulo:
    case ClassLugarGeometrico:
    case ClassEjes:
    case ClassConica:
    case ClassInterseccion:
    case ClassCuadricula:
    case ClassBitmap:
    case ClassVector:
    case ClassIteracion:
        return;
    }
}

}  // namespace

void ElementClipboard::clear() {
    // Not `clearElementList`: nothing outside holds a pointer into this list, and that one would
    // also empty the calculator's pending operands of the document being edited.
    deleteElementList(clipboardFirst);
    clipboardFirst = clipboardLast = nullptr;
}

std::int32_t copySelectionToClipboard(ElementClipboard& clip, Documento_zema& doc) {
    clip.clear();
    for (const auto& d : documentList) d->pasteCount = 0;
    doc.pasteCount = 1;

    elem* head = doc.firstElement;
    // The ancestor mark lives in `serial`, which serializing overwrites: it moves to `mark` first.
    clearAncestorMarks(head);
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->selected) continue;
        setAncestorMarkWithParts(e, 1);
        markAncestors(e);
    }
    clearDependencyMarks(head);
    for (elem* e = head; e; e = e->nextElement)
        if (e->serial) e->mark = 1;
    serializeLinks(head);

    std::int32_t count = 0;
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->mark) continue;
        elem* copy = allocateLike(e);
        if (!copy) {
            clip.clear();
            return 0;
        }
        copyElementContents(e, copy);
        if (copy->visible != VisibilityInternal)
            copy->visible = e->selected && e->visible ? VisibilityShown : VisibilityHidden;
        copy->selected = 0;
        copy->mark = 0;
        if (!clip.clipboardFirst) clip.clipboardFirst = copy;
        else clip.clipboardLast->nextElement = copy;
        clip.clipboardLast = copy;
        ++count;
    }
    clearDependencyMarks(head);
    // The copy is checked like any list from outside: it is pasted into other documents later.
    if (clip.clipboardFirst && !relinkElementList(clip.clipboardFirst)) {
        clip.clear();
        return 0;
    }
    clip.clipboardOrigin[0] = doc.viewLeft;
    clip.clipboardOrigin[1] = doc.viewTop;
    return count;
}

elem* pasteClipboard(const ElementClipboard& clip, Documento_zema& doc) {
    if (clip.empty()) return nullptr;
    elem* tail = nullptr;
    elem* pasted = cloneElementList(clip.clipboardFirst, &tail);
    if (!pasted) return nullptr;
    if (!doc.firstElement) doc.firstElement = pasted;
    else findLastElement(doc.firstElement)->nextElement = pasted;
    doc.lastElement = tail;

    for (elem* e = doc.firstElement; e; e = e->nextElement) setSelectedWithParts(e, 0);
    // Internal elements are never picked, so they are not selected either.
    for (elem* e = pasted; e; e = e->nextElement)
        if (e->visible == VisibilityShown) setSelectedWithParts(e, 1);

    const std::int32_t k = doc.pasteCount;
    doc.pasteCount = k + 1;
    const Point target{doc.viewLeft + PasteStep * k, doc.viewTop - PasteStep * k};
    const Point origin{clip.clipboardOrigin[0], clip.clipboardOrigin[1]};
    translateElements(pasted, target, origin);
    return pasted;
}

std::string tableRowText(const TableElement* table, std::int32_t row) {
    std::string text;
    if (row < 0 || row >= TableRows) return text;
    for (std::int32_t c = 0; c < table->columnCount; ++c) {
        const std::size_t at = static_cast<std::size_t>(c) * TableRows + static_cast<std::size_t>(row);
        const bool present = at < table->tableValues.size();
        const double v = present ? table->tableValues[at] : INFINITY;
        text += std::isinf(v) && v > 0 ? std::string(" -") : formatFixedValue(table->decimals, v);
        text += "  ";
    }
    return text;
}

std::string selectedValuesText(elem* head) {
    std::string text;
    for (elem* e = head; e; e = e->nextElement)
        if (e->selected) appendValuePieces(text, e);
    return text;
}
