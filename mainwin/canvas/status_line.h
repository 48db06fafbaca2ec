// The status line's texts: the unit labels of panels 0 and 1, and the prompt of panel 2 built from
// the current tool and how far its construction has come.
#pragma once

#include <cstdint>
#include <string>

struct CanvasExtensions;
class CanvasStateMachine;
struct Documento_zema;

// "REC" or "POL" for the document's coordinate system; an unknown value keeps `previous`.
std::string coordSystemLabel(const Documento_zema& document, const std::string& previous);
// "RAD", "DEG" or "GRA" for the document's angle unit; an unknown value keeps `previous`.
std::string angleUnitLabel(const Documento_zema& document, const std::string& previous);

// The step text id (2000..2042) for `tool` at step `k` with filter cell 0 `c0`, in a polar
// document or not; 0 when the tool or step has none.
std::int32_t stepPromptId(std::int32_t tool, std::int32_t k, std::int32_t c0, bool polar);
// Tools whose step text stands alone instead of following the tool's prompt.
bool stepTextIsWholePrompt(std::int32_t tool);

// Panel 2 for the machine's tool and step; unchanged when there is no step text to show.
void showStepPromptOf(CanvasStateMachine& machine);
// Panel 2 while the macro is applied: its name and the class of input `index`.
void showMacroInputPrompt(CanvasStateMachine& machine, std::int32_t index);

// Puts the prompt and button-element hooks of this folder into a machine's extensions.
void installPromptAndButtonHooks(CanvasExtensions& extensions);
