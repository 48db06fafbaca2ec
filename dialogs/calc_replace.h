// The engine side of the calculator's edit: which elements may not become operands of the element
// being edited, and the replacement of that element by a new one made from the calculator's
// expression, with its attributes, dependents and label carried over.
#pragma once

#include "engine/model/elem.h"

// Marks the edited element and everything depending on it (the dependency marks are cleared first).
void markEditedAndDependents(elem* edited);

// 1 when `candidate` is `edited` or depends on it: as an operand it would make the construction
// circular, or leave the new element pointing at the deleted one.
int isEditedOrDependent(const elem* candidate, elem* edited);

// Makes a new element of the edited one's kind from the creation context (expression, codes,
// operands, function type), copies its attributes, re-points its dependents to the new element and
// moves them, in list order, behind it; deletes the edited element. The new element and its
// dependents stay marked. Neither recomputes nor draws. Null when the element could not be made
// (then nothing changed).
funcion* replaceFunctionElement(funcion* edited);
