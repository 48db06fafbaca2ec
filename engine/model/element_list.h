// Operations on element lists: walking, appending, deleting with dependents, the mark walks
// (dependents, ancestors, moving ancestors, derivable sets), serial numbering, selection helpers,
// the replay finders and the helpers of pointer lists and of the animation table.
//
// A document's list is singly linked in construction order and every element follows the elements
// it refers to. Unless a head is passed, an operation works on `currentDocument`.
//
// Pointer lists are std::vector<elem*>: the used part is the whole vector and there is no
// terminator to keep, so no caller can run past a fixed capacity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/element_references.h"

using ElementPtrList = std::vector<elem*>;

// Walking and linking.
elem* findPredecessor(elem* e);
elem* findLastElement(elem* head);
std::int32_t elementListLength(elem* head);
std::int32_t elementListLengthWithParts(elem* head);  // polygons add their sides, axes and coordinates 2
elem* appendElement(elem* e, elem* head);
elem* findLocusTracing(elem* e);  // first locus of the current list whose traced element is e

// Deletion.
void deleteElement(elem* e);
void deleteWithDependents(elem* e);
void deleteSelected();  // the current document's selection, each with its dependents
void deleteElementList(elem* head);
void clearElementList(elem*& head, elem*& tail);

// Marks and walks. Marking an element marks its inline parts with it.
void setMarkWithParts(elem* e, std::int32_t value);
void setAncestorMarkWithParts(elem* e, std::int32_t value);
void clearDependencyMarks();
void clearAncestorMarks();
void clearDependencyMarks(elem* head);
void clearAncestorMarks(elem* head);
void setAllSelected(std::int32_t flag);
void markDependents(elem* e);
void markDependentsInList(elem* e, elem* head);
void markDependentsByAncestorMark(elem* e);
void markDependentsByAncestorMark(elem* e, elem* head);
void markAncestors(elem* e);
void markAncestorsUpTo(elem* e, const ElementPtrList& stopList);
void markMovingAncestors(elem* e);
void markDerivableFrom(ElementPtrList& set);
elem* findFirstMarked();
elem* findLastMarked();
elem* findLastUnmarked();
int isInList(const elem* p, const ElementPtrList& list);
void renumberElements(elem* head);

// Calls f on every element of e's reference set. `tableColumns` selects the columns of a table
// (the dependents and ancestors walks) instead of its parents (every other walk).
template <typename F>
void forEachReference(elem* e, bool tableColumns, F&& f);

// Selection.
std::int32_t collectSelected(elem* head, ElementPtrList& out);
std::int32_t countSelected(elem* head);
int areAllSelectedOnElements(elem* head);
int findFirstSelected(elem* head, elem*& out);
int hasSelectedText(elem* head);
void selectOnly(const ElementPtrList& list);
int validateMovePairs(const ElementPtrList& pairs);

// Pointer lists.
std::int32_t listLength(const ElementPtrList& list);
std::int32_t listSizeWithTerminator(const ElementPtrList& list);
std::int32_t indexInList(const elem* p, const ElementPtrList& list);
std::int32_t indexOfPointer(const elem* p, const ElementPtrList& array);
void removeFromList(const elem* p, ElementPtrList& list);
void appendToList(elem* p, ElementPtrList& list);
void copyWords(const std::int32_t* src, std::int32_t* dst, std::int32_t n);
void copyCodes(const std::int32_t* src, std::int32_t* dst, std::int32_t n);
void copyDoubles(const double* src, double* dst, std::int32_t n);
std::int32_t countParameterRefs(const funcion* f);
int hasNonBlankLine(const std::vector<std::string>& lines);

// The animation table.
std::int32_t indexInAnimationList(const elem* e, const std::vector<AnimationEntry>& table);
void removeFromAnimationList(const elem* e, std::vector<AnimationEntry>& table);
void addToAnimationList(elem* e, std::vector<AnimationEntry>& table);
std::int32_t animationListLength(const std::vector<AnimationEntry>& table);
void copyAnimationRecords(const AnimationEntry* src, AnimationEntry* dst, std::int32_t n);

// ---------------------------------------------------------------------------------------------

template <typename F>
void forEachReference(elem* e, bool tableColumns, F&& f) {
    // Records with reference arrays are defined by them, a polygon by the first vertex of each
    // side, a table by its parents in every walk but the dependents and ancestors ones.
    bool viaArrays = e->kind == KindPoligono;
    forEachRecordReference(*e, ReferenceVisitor{
        [&](auto& pointers, auto&, auto*) {
            if (e->kind == KindTabla && !tableColumns) return;
            viaArrays = true;
            for (elem* r : pointers)
                if (r) f(r);
        },
        [&](elem& part, PartLinks) {
            if (e->kind == KindPoligono && part.parent1) f(part.parent1);
        }});
    if (viaArrays) return;
    if (e->parent1) f(e->parent1);
    if (e->parent2) f(e->parent2);
    if (e->parent3) f(e->parent3);
}
