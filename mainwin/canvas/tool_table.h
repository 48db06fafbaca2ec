// Per tool: the speed button that shows it pressed and the canvas cursor it sets. The prompts live
// in `ToolPromptTexts` and the pick filters in `ToolPickFilterTable`, both filled at start-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/options/tool_codes.h"
#include "mainwin/canvas/main_window_port.h"

struct ToolRow {
    ToolCode code;
    const char* button;     // the control whose click selects the tool
    CanvasCursor cursor;    // set by `setToolCursor` while a document is shown
};

// The row of a tool; row 0 (the move tool) for a code outside 0..78.
const ToolRow& toolRow(std::int32_t code);
// The cursor for a tool: the standard arrow when no document is shown.
std::int32_t toolCursor(std::int32_t code, bool documentShown);
