// Macros: recording the elements that lead from some initial elements to some final ones as copies
// whose references are serials, and appending fresh copies of them wired to new inputs.
// The inputs are passed in explicitly (the canvas owns the picked-inputs list), never read from a global.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/clone.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"

// The version of macros defined here; 100 marks macros whose inputs are not extended.
constexpr std::int32_t MacroVersionCurrent = 500;
constexpr std::int32_t MacroVersionPlainInputs = 100;

// Appends, for each element the list held on entry, its defining points by class: segment and
// vector both ends, circle its centre, arc its three points, axes the origin and the two axis
// lines, conic its five points. Entries may repeat; missing parents are skipped.
void addDefiningPoints(ElementPtrList& list);

// The macro manager's choice: `inputs` (the picked initial elements) is extended with their
// defining points and `finals` loses every element the inputs do not determine. Leaves the
// derivable marks of the current document set.
void chooseMacroElements(ElementPtrList& inputs, ElementPtrList& finals);

// Used slots of the current document's macro table (the leading ones with copies); 0 without one.
std::int32_t macroCount();

// 1 when a macro of this name can be completed: fewer than MaxMacros macros, name not blank.
std::int32_t canCompleteMacro(const std::string& name);

// Records a macro in the current document's table. `initials` is the input list (picked initial
// elements, then their defining points), `finals` the final elements, `inputCount` the number of
// picked initial elements. Renumbers the current list for its own use. Null when there is no
// document, the table is full, or the macro would hold no element (an empty slot ends the table).
macro* defineMacro(const std::string& name, const ElementPtrList& initials, const ElementPtrList& finals,
                   std::int32_t inputCount);

// A new record of e's kind carrying e's contents and serials, with no pointers: parents, colour
// driver and label null, not selected, no private iteration copy, an empty equation text.
elem* copyElementForMacro(const elem* e);

// Appends fresh copies of the macro's elements to the current document, their references resolved
// against `inputs` (one entry per input class, extended with `addDefiningPoints` unless the macro
// is of version 100) and the new copies. Text boxes are anchored at `anchor` (world). Returns the
// first new copy, null when the macro is empty or there is no document, and null without adding
// anything when a copy's link would break a role of its kind (a document holding it could be saved
// but not read again). Neither recomputes nor draws.
elem* applyMacro(const macro& m, const ElementPtrList& inputs, Point anchor);

// -1 gives null; an index of `inputs` its entry; otherwise the copy or inline part with serial s
// among the copies from firstCopy on, or the part of an input that s encodes (see macros.cpp);
// null when none.
elem* resolveMacroSerial(elem* firstCopy, std::int32_t s, const ElementPtrList& inputs);

// A macro's copies as an application would link them, for `relinkElementListAfter`: fresh copies
// of its elements (unlinked) and the lookup of what they name outside themselves (inputs, defining
// points, parts of inputs). With `inputs` null, blank records of the input classes stand in, with
// the defining points `addDefiningPoints` gives them, and one side stands for every side of a
// polygon input, so a macro read from a file is checked by the document reader's own rules before
// any inputs exist.
class MacroLinkCheck {
public:
    MacroLinkCheck(const macro& m, const ElementPtrList* inputs);
    ~MacroLinkCheck();
    MacroLinkCheck(const MacroLinkCheck&) = delete;
    MacroLinkCheck& operator=(const MacroLinkCheck&) = delete;

    elem* copies() const { return copies_; }
    const OutsideLinks& outside() const { return outside_; }  // valid while this check lives

private:
    elem* copies_ = nullptr;
    ElementPtrList inputs_;
    std::vector<elem*> standIns_;
    OutsideLinks outside_;
};
