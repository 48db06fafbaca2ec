// The status line: unit labels, the step prompt table and the macro input prompt.
#include "mainwin/canvas/status_line.h"

#include "engine/model/documento.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/canvas_state_machine.h"

// Turns document settings and tool state into short texts for the status line. The two label
// functions map a setting to three letters and hand the caller's text back for a value they don't
// know. The prompt path picks a text id from tool, step and point filter, looks the id up, and
// passes the joined string to the machine, which stores and shows it. An id of 0 or an empty
// lookup ends that path with the panel untouched. The machine reaches the prompt functions through
// the hooks set at the end.
std::string coordSystemLabel(const Documento_zema& document, const std::string& previous) {
    switch (document.coordinateSystem) {
    case CoordinatesRectangular: return "REC";
    case CoordinatesPolar: return "POL";
    default: return previous;
    }
}

std::string angleUnitLabel(const Documento_zema& document, const std::string& previous) {
    switch (document.angleUnit) {
    case UnitRadians: return "RAD";
    case UnitDegrees: return "DEG";
    case UnitGrads: return "GRA";
    default: return previous;
    }
}

namespace {

// Ids for steps 0, 1, 2 and later: the last one given serves every later step; 0 is none.
std::int32_t byStep(std::int32_t k, std::int32_t first, std::int32_t second, std::int32_t third = -1) {
    // With third left at -1 the second id serves every later step: byStep(5, 2000, 2001) gives
    // 2001, while byStep(5, 2011, 2002, 2003) gives 2003.
    if (k <= 0) return first;
    if (k == 1 || third < 0) return second;
    return third;
}

}  // namespace

std::int32_t stepPromptId(std::int32_t tool, std::int32_t k, std::int32_t c0, bool polar) {
    switch (tool) {
    // The point cell of the filter decides here, not the step count: c0 2 gives 2004, any other
    // value 2005.
    case 2: case 3: return c0 == 2 ? 2004 : 2005;
    case 4: case 14: case 16: case 35: case 55: return 2004;
    case 5: return c0 == 2 ? 2006 : 2005;
    case 6: return k > 1 ? 2006 : 2004;
    case 7: case 8: return k == 0 ? 2007 : c0 != 0 ? 2004 : 2008;
    case 9: case 15: case 17: return c0 == 2 ? 2002 : 2003;
    case 10: return k < 3 ? 2004 : 2005;
    // Past step 2 the result is 0, so the caller leaves the last prompt standing.
    case 11: return k == 0 ? 2006 : k == 1 ? 2004 : k == 2 ? 2037 : 0;
    case 18: return byStep(k, 2000, 2001);
    case 19: return byStep(k, 2009, 2010);
    case 20: return byStep(k, 2011, 2012);
    case 21: return byStep(k, 2011, 2013);
    case 22: return byStep(k, 2011, 2002, 2003);
    case 23: return byStep(k, 2011, 2014, 2015);
    case 24: return byStep(k, 2011, 2016, 2017);
    case 25: return k == 0 ? 2018 : c0 != 0 ? 2020 : 2019;
    case 26: case 27: return 2008;
    case 28: return k == 0 ? 2004 : k == 1 ? 2040 : 0;
    case 29: return k == 0 ? 2006 : k == 1 ? 2002 : k == 2 ? 2003 : 0;
    case 30: return 2004;
    case 31: return byStep(k, 2021, 2022, 2023);
    // Polar matters for the first two steps only: 2031 then 2033 instead of 2030 then 2032, and
    // 2029 from step 2 on in both systems.
    case 32: return byStep(k, polar ? 2031 : 2030, polar ? 2033 : 2032, 2029);
    case 33: case 41: return 2029;
    case 34: return byStep(k, 2024, 2025);
    case 36: return 2026;
    case 37: return 2038;
    case 39: return 2027;
    case 40: return byStep(k, 2028, 2029);
    case 42: case 43: case 44: return 2035;
    case 45: return k == 0 ? 2036 : k == 1 ? 2029 : 0;
    case 48: return 2039;
    case 50: return 2034;
    case 60: case 61: case 62: return 2040;
    case 66: case 67: return k == 0 ? 2041 : k == 1 ? 2042 : 0;
    default: return 0;
    }
}

bool stepTextIsWholePrompt(std::int32_t tool) { return tool == ToolLongDist || tool == ToolEcoord; }

void showStepPromptOf(CanvasStateMachine& m) {
    // With no current document the prompt is chosen as for a document that isn't polar.
    const bool polar = currentDocument && currentDocument->coordinateSystem == CoordinatesPolar;
    const std::int32_t id = stepPromptId(m.type, m.stepIndex, m.stepFilter[ClassPunto], polar);
    if (id == 0) return;
    // Step texts come only from a language file: without one the tool's own prompt stays.
    const std::string& step = stepPromptText(id);
    if (step.empty()) return;
    const std::string text = stepTextIsWholePrompt(m.type) ? step : ToolPromptTexts[m.type] + " - " + step;
    // The panel itself is compared, not currentPrompt, because a temporary text changes the panel
    // alone and the prompt must then be written again.
    if (m.port().statusText() == text) {
        // Already shown: the panel is not rewritten (no flicker on every click of a long step).
        m.currentPrompt = text;
        return;
    }
    m.setStatusPrompt(text, false);
}

void showMacroInputPrompt(CanvasStateMachine& m, std::int32_t index) {
    const macro* mac = m.currentMacro;
    if (!mac || index < 0 || static_cast<std::size_t>(index) >= mac->inputClasses.size()) return;
    m.setStatusPrompt(mac->name + " ->" + ClassNameTexts[mac->inputClasses[static_cast<std::size_t>(index)]] + "?",
                      false);
}

void installPromptAndButtonHooks(CanvasExtensions& extensions) {
    // The hooks capture nothing and get the machine at each call, so they hold no pointer that
    // could outlive it.
    extensions.showStepPrompt = [](CanvasStateMachine& m) { showStepPromptOf(m); };
    extensions.macroInputPrompt = [](CanvasStateMachine& m, std::int32_t index) { showMacroInputPrompt(m, index); };
    extensions.pressButtonElement = [](CanvasStateMachine& m, boton* button, std::int32_t state) {
        m.pressButtonElement(button, state);
    };
}
