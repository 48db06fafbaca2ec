// Button elements on the canvas (show/hide and movement) and a small lookup the macros use.
#pragma once

#include <cstdint>

struct boton;

// What a press with `state` does to a button's targets, without timers or redraw: a show/hide
// button gives each target its recorded visibility (state 1) or the opposite (state 0); a movement
// button with state 0 puts every (moved, target) pair at its end. The caller recomputes.
void applyButtonTargets(boton* button, std::int32_t state);

// The first index i < n with values[i] == v, or -1; -1 (an unset serial) is never found.
std::int32_t indexOfValue(std::int32_t v, const std::int32_t* values, std::int32_t n);
