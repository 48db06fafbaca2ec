// The finders of the step-by-step replay of a construction: which elements it shows, in list
// order. They read the program's show-hidden switch, so they stand above the options, not in the
// element list.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"

// A shown element is not a label, is defined, not internal, and visible or the show-hidden mode
// is on.
int isShownInReplay(const elem* e);
elem* findShownFrom(elem* e);
elem* findPreviousShown(elem* e);
std::int32_t countShown();
elem* findShownAt(std::int32_t k);
