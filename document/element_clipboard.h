// The element clipboard of the Edit menu: copies of the selected elements with everything they
// depend on, in a list of their own that paste clones into any open document, and the text of the
// selected values that goes to the platform clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/documento.h"
#include "engine/model/elem.h"

// The clipboard's own list. It is self-contained (every link points into it), so it outlives the
// document it was copied from; the next copy replaces it.
struct ElementClipboard {
    elem* clipboardFirst = nullptr;  // null = empty
    elem* clipboardLast = nullptr;
    double clipboardOrigin[2] = {0.0, 0.0};  // viewLeft, viewTop of the document at copy time

    ElementClipboard() = default;
    ElementClipboard(const ElementClipboard&) = delete;
    ElementClipboard& operator=(const ElementClipboard&) = delete;
    ~ElementClipboard() { clear(); }

    bool empty() const { return clipboardFirst == nullptr; }
    void clear();
};

// World units a paste moves right and down per earlier paste of the same copy.
constexpr double PasteStep = 20.0;

// Replaces the clipboard by copies of doc's selected elements and all their ancestors, in list
// order; ancestors that were not selected (and hidden selected ones) are copied hidden, internal
// ones stay internal. Every open document's `pasteCount` becomes 0, doc's 1. The copy is relinked
// with the checks a list from outside gets; a list that fails them is dropped. Returns the number
// of elements the clipboard holds.
std::int32_t copySelectionToClipboard(ElementClipboard& clip, Documento_zema& doc);

// Appends a clone of the clipboard to doc's list, selects the pasted shown elements only, and
// moves the copy so that it keeps its place relative to the view's top-left corner of copy time,
// PasteStep units right and down per earlier paste into doc. Takes no checkpoint and does not
// recompute. Returns the first pasted element; null when the clipboard is empty.
elem* pasteClipboard(const ElementClipboard& clip, Documento_zema& doc);

// The values of the selected elements of a list as text: one piece per value (text lines, label
// text, number values, function expressions, table rows, equations, coordinates, check results,
// button captions), each followed by a carriage return. Empty when none is selected.
std::string selectedValuesText(elem* head);

// One table row of that text: each cell in the table's number format, " -" for an empty cell,
// each followed by two blanks.
std::string tableRowText(const TableElement* table, std::int32_t row);
