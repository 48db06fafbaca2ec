// One step of an animated element: a point runs along its carrier, a line or ray through a point
// turns about it, a circle about its centre grows and shrinks, a parameter runs between its
// bounds. Plain functions over the element model, so the rules are tested without any window.
#pragma once

#include "engine/model/documento.h"

// The signed step of an entry in world units: (speed / 10) squared, negative in reverse.
double animationStepSize(const AnimationEntry& entry);

// Advances the entry's element by one step; changes only the element's own fields (its parameter,
// second point or value) and the entry's `reverse` where the element bounces at a limit.
void stepAnimationEntry(AnimationEntry& entry);
