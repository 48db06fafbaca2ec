// Replacing an edited calculation or function: the new element takes the old one's place in the
// construction, and everything built on the old one follows it to the end of the list, so the list
// keeps every element behind the elements it uses.
#include "dialogs/calc_replace.h"

#include "engine/model/clone.h"
#include "engine/constructions/create_element.h"
#include "engine/expr/expr_units.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/display_texts.h"

void markEditedAndDependents(elem* edited) {
    clearDependencyMarks();
    if (!edited) return;
    markDependents(edited);
    setMarkWithParts(edited, 1);
}

int isEditedOrDependent(const elem* candidate, elem* edited) {
    if (!candidate || !edited) return 0;
    if (candidate == edited) return 1;
    // Marks are taken again here: whatever ran since the window was shown may have cleared them.
    markEditedAndDependents(edited);
    return candidate->mark ? 1 : 0;
}

funcion* replaceFunctionElement(funcion* edited) {
    Documento_zema* doc = currentDocument;
    if (!doc || !edited || !constructionRequest) return nullptr;
    // Marks are taken before the new element exists; it refers only to operands that are neither
    // the edited element nor its dependents (the calculator refuses those), so it stays unmarked.
    markEditedAndDependents(edited);
    *constructionRequest = ConstructionRequest{};
    constructionRequest->kind = edited->kind;
    auto* made = static_cast<funcion*>(createElement(constructionRequest));
    if (!made) return nullptr;
    made->mode = creationContext.currentFunctionType;
    made->x2 = edited->x2;
    made->y2 = edited->y2;
    made->visible = edited->visible;
    made->colour = edited->colour;
    made->colourDriver = edited->colourDriver;
    made->colourMode = edited->colourMode;
    made->label = edited->label;
    made->decimals = edited->decimals;
    made->measureKind = edited->measureKind;
    if (edited->font) {
        if (!made->font) made->font = std::make_unique<tFont>();
        copyFontRecord(*made->font, *edited->font);
    }

    // Every marked element before the new one (the tail) moves behind it, in list order.
    elem* tail = made;
    elem* prev = nullptr;
    for (elem* q = doc->firstElement; q && q != made;) {
        elem* next = q->nextElement;
        if (q != edited && q->mark) {
            replaceReference(q, edited, made);
            if (prev) prev->nextElement = next;
            else doc->firstElement = next;
            q->nextElement = nullptr;
            tail->nextElement = q;
            tail = q;
        } else {
            prev = q;
        }
        q = next;
    }
    doc->lastElement = tail;

    // The old element's label now belongs to the new one; deleting the old element would otherwise
    // leave the label without its element.
    edited->label = nullptr;
    deleteElement(edited);
    if (made->label) made->label->parent1 = made;

    markEditedAndDependents(made);
    if (made->kind == KindCalculo && made->paramCount > 0) {
        made->measureKind = naturalMeasureKind(made);
        refreshMeasureKinds(made->nextElement);
    }
    if (made->kind == KindFuncion && made->label && made->label->kind == KindNombre) {
        static_cast<nombre*>(made->label)->labelText =
            "f(" + functionVariableName(made) + ")=" + expressionDisplayText(made);
    }
    return made;
}
