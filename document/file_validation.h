// The checks a list read from a file passes before it is installed, beside `relinkElementList`
// (the roles of a document's links): the inside of each record, the serial form of a macro's
// copies, the order of an expression's references.
#pragma once

#include <cstdint>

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
// first element's (at least firstAllowed; 1 in a document, the input count's end in a macro),
// inline parts right after their owner. Traced and animated elements are found by these serials.
bool checkSerialOrder(const elem* head, std::int32_t firstAllowed);

// A macro's copies: references are -1, an input (below the first copy's serial), a copy that
// stands earlier (a colour driver: any copy), or, for an inline part, its own owner.
bool checkMacroLinks(const elem* head);

// A macro block's header: input classes within the class table.
bool checkMacroHeader(const macro& m);

// A relinked document list: an expression's references are its number elements followed by its
// function elements, and its codes call only those; an iteration's depth number is a number.
// Sets each expression's `paramCount`.
bool checkLinkedList(elem* head);
