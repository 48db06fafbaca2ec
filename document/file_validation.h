// The checks a list read from a file passes before it is installed, beside `relinkElementList`
// (the roles of a document's links): the inside of each record, the serial form of a macro's
// copies, the order of an expression's references.
#pragma once

#include <cstdint>

#include "engine/model/clone.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"

// Largest depth of an iteration with this many sources and image sets, so that the copies drawn
// stay near 50000.
std::int32_t iterationDepthLimit(std::int32_t sources, std::int32_t imageSets);

// The record on its own: counts that agree with what they count, values within the tables they
// index, an expression the evaluator can run. Fields that only choose how something is shown
// (decimals, measure kind, an iteration's depth) are brought within their ranges instead of
// refusing the file. 1 when sound.
bool checkRecord(elem* e);

// Serials numbered as `renumberElements` numbers a list: consecutive in list order from the
// first element's (at least firstAllowed; 1 in a document, the input count in a macro), inline
// parts right after their owner, the last at most lastAllowed. Traced and animated elements are
// found by these serials.
bool checkSerialOrder(const elem* head, std::int32_t firstAllowed, std::int32_t lastAllowed = INT32_MAX);

// The links of a list read from a file, by the rules every reader shares: `relinkElementListAfter`
// (the roles of each kind's links; `outside` gives what the list stands after, such as a macro's
// inputs) and `checkLinkedList`. A macro is checked through a `MacroLinkCheck`, so that a macro
// file is refused exactly when the document it makes would be.
bool linkListFromFile(elem* head, const OutsideLinks& outside = {});

// A macro block's header: input classes within the class table.
bool checkMacroHeader(const macro& m);

// A relinked document list: an expression's references are its number elements followed by its
// function elements, and its codes call only those; an iteration's depth number is a number.
// Sets each expression's `paramCount`.
bool checkLinkedList(elem* head);
