// The attribute tools (show/hide, edit, delete, font, colour, fill colour, point, line and angle
// styles): chosen with a selection they apply to it at once; chosen without one they stay current
// and apply to each element clicked. Every change is one undo step.
#pragma once

#include <cstdint>

#include "engine/model/elem.h"

class CanvasStateMachine;
struct CanvasExtensions;

// The style a shape tool (68..78) gives, or 0 for any other tool.
std::int32_t shapeStyleOfTool(std::int32_t tool);
// Gives e the style of shape tool `tool` when e is of the classes that tool shapes (points, elements
// drawn with a line style, angles); true when it did.
bool styleCodeForTool(elem* e, std::int32_t tool);
// The font record the font tool changes: a text's base font, the font of a text box; else null.
tFont* attributeFontOf(elem* e);

// The attribute tool `tool` applied once to the selection (nothing for the edit and delete tools,
// nor without a selection, nor with the font tool when nothing selected carries a font); the move
// tool returns afterwards.
void applyAttributeToSelection(CanvasStateMachine& m, std::int32_t tool);
// The current attribute tool applied to the element under the pointer (`hitList[0]`).
void applyEditToolToElement(CanvasStateMachine& m);
// Makes attribute tool `tool` current (its button is already down): the pending construction goes,
// the prompt is shown, the selection takes the attribute, and every element is deselected.
void chooseAttributeTool(CanvasStateMachine& m, std::int32_t tool);

void installAttributeTools(CanvasExtensions& extensions);
