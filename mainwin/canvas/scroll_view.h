// The two scroll bars move the view over the plane: bar position 0 shows the plane's left (top)
// edge, 10000 its right (bottom) edge at the window's client edge.
#pragma once

#include <cstdint>

class CanvasStateMachine;

enum class ScrollAxis : std::int32_t { Horizontal = 0, Vertical = 1 };

constexpr std::int32_t ScrollBarMaximum = 10000;

// The user moved a bar to `position` (0..10000): the view follows, traces are wiped (they were
// drawn for the old view), and the drawing is redrawn.
void scrollView(CanvasStateMachine& m, ScrollAxis axis, std::int32_t position);
