// The attribute tools on the selection and on the clicked element: visibility, deletion, font,
// colour, fill colour and the point, line and angle styles, each change after one undo checkpoint.
#include "mainwin/canvas/attribute_tools.h"

#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "engine/texts/value_placement.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/view.h"

namespace {

// Attribute changes reach the drawing by two paths. Choosing a tool makes it the machine's current
// type, resets the pending construction, applies the tool to whatever is selected and then
// deselects; a later click applies the current tool to `hitList[0]`. Both paths share the same
// helpers for fonts, colours and styles, read the colour from the machine's `chosenColour`, and
// take the undo checkpoint after their guards and before the first change. The selection path ends
// by returning to the move tool, while the click path leaves the attribute tool current.
constexpr std::int32_t ShowHidePromptMessage = 1003;   // "Hacer visible o invisible un elemento"
constexpr std::int32_t AppearancePromptMessage = 1004; // "Cambiar la apariencia de un elemento"
constexpr const char* MoveToolButton = "Sel";

TextElement* asText(elem* e) { return e && e->kind == KindTexto ? static_cast<TextElement*>(e) : nullptr; }

// Pointer and serial are cleared together, so neither still names the old driver once a colour has
// been picked by hand.
void clearColourDriver(elem* e) {
    e->colourDriver = nullptr;
    e->colourDriverSerial = 0;
}

void setRunColours(TextElement* t, std::int32_t colour) {
    for (FWordTxt& run : t->runs) run.runFont.fontColour = colour;
}

void setRunFonts(TextElement* t, const tFont& font) {
    for (FWordTxt& run : t->runs) run.runFont = font;
}

bool anySelected() {
    for (elem* e = currentDocument ? currentDocument->firstElement : nullptr; e; e = e->nextElement)
        if (e->selected) return true;
    return false;
}

// The first selected element the font tool can change, or null.
elem* firstSelectedWithFont() {
    for (elem* e = currentDocument ? currentDocument->firstElement : nullptr; e; e = e->nextElement)
        if (e->selected && attributeFontOf(e)) return e;
    return nullptr;
}

// The font tool on a whole selection: one font window for all of it.
void applyFontToSelection(CanvasStateMachine& m, const elem* first) {
    // A working copy: the dialog edits this one, and the elements stay as they are until it is
    // accepted. The cast only satisfies attributeFontOf's signature; nothing is written through
    // it.
    tFont font = *attributeFontOf(const_cast<elem*>(first));
    // The starting colour comes from the background, not from the model element: white on a
    // background of 0, black on any other.
    font.fontColour = currentDocument->backgroundColour == 0 ? 0xFFFFFF : 0x000000;
    if (!m.port().chooseFont(font)) return;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        if (!e->selected) continue;
        if (TextElement* t = asText(e)) {
            setRunFonts(t, font);
            if (t->baseFont) t->colour = t->baseFont->fontColour;
        } else if (hasFontRecord(e) && e->font) {
            *e->font = font;
            e->colour = font.fontColour;
        }
    }
}

// The font tool on one element; a colour that would vanish on the background is not taken.
void applyFontToElement(CanvasStateMachine& m, elem* h) {
    tFont* own = attributeFontOf(h);
    if (!own) return;
    tFont font = *own;
    // Except for tables, the dialog starts from the element's own colour, which may differ from
    // the one in its font record.
    if (h->kind != KindTabla) font.fontColour = h->colour;
    if (!m.port().chooseFont(font)) return;
    const std::int32_t previous = h->colour;
    if (TextElement* t = asText(h)) {
        *t->baseFont = font;
        setRunFonts(t, font);
        t->colour = font.fontColour;
    } else if (h->kind == KindTabla) {
        *h->font = font;
    } else {
        *h->font = font;
        h->colour = font.fontColour;
    }
    // Restores only a colour that this edit changed. With background 0xFFFFFF and previous colour
    // 0x000000, choosing white brings back 0x000000 but keeps the new face and size. An element
    // already in the background colour is left alone, and so is a table, whose `colour` the font
    // tool does not touch.
    if (currentDocument && h->colour == currentDocument->backgroundColour && h->colour != previous) {
        h->colour = previous;
        if (TextElement* t = asText(h)) setRunColours(t, previous);
        else h->font->fontColour = previous;
    }
}

}  // namespace

// Style numbers repeat between the families, so 1 may mean a point, line or angle style;
// styleCodeForTool needs the tool code as well to tell them apart.
std::int32_t shapeStyleOfTool(std::int32_t tool) {
    switch (tool) {
    case ToolFormaPunto1: return 1;
    case ToolFormaPunto4: return 4;
    case ToolFormaPunto2: return 2;
    case ToolFormaPunto3: return 3;
    case ToolFormaLinea1: return 1;
    case ToolFormaLinea3: return 3;
    case ToolFormaLinea4: return 4;
    case ToolFormaLinea2: return 2;
    case ToolFormaAngulo1: return 1;
    case ToolFormaAngulo2: return 2;
    case ToolFormaAngulo3: return 3;
    default: return 0;
    }
}

bool styleCodeForTool(elem* e, std::int32_t tool) {
    const std::int32_t style = shapeStyleOfTool(tool);
    if (!e || style == 0) return false;
    bool shaped = false;
    // The ranges rely on each family's tool codes being consecutive, with ToolFormaPunto3 and
    // ToolFormaLinea2 last although their numbers are not the highest. Reordering the codes breaks
    // this test. Whatever remains is an angle tool, since style 0 has already returned.
    if (tool >= ToolFormaPunto1 && tool <= ToolFormaPunto3) shaped = classOfKind(e->kind) == ClassPunto;
    else if (tool >= ToolFormaLinea1 && tool <= ToolFormaLinea2) shaped = hasLineStyle(e) != 0;
    else shaped = classOfKind(e->kind) == ClassAngulo;
    if (shaped) e->style = style;
    return shaped;
}

// The element keeps ownership of the record. A text without a base font gives null and does not
// fall back to `font`.
tFont* attributeFontOf(elem* e) {
    if (TextElement* t = asText(e)) return t->baseFont.get();
    if (e && hasFontRecord(e)) return e->font.get();
    return nullptr;
}

void applyAttributeToSelection(CanvasStateMachine& m, std::int32_t tool) {
    // Every reason to do nothing is tested before the checkpoint, so a choice with nothing to
    // change adds no undo step.
    if (!currentDocument || tool == ToolEditElem || tool == ToolElimElem || !anySelected()) return;
    const elem* fontModel = tool == ToolFont ? firstSelectedWithFont() : nullptr;
    if (tool == ToolFont && !fontModel) return;
    m.checkpoint();
    if (tool == ToolFont) {
        applyFontToSelection(m, fontModel);
    } else {
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
            if (!e->selected) continue;
            switch (tool) {
            case ToolVerNoVer:
                // Each element is toggled by itself: in a mixed selection the visible ones hide
                // and the hidden ones appear.
                e->visible = e->visible ? 0 : 1;
                e->selected = 0;
                break;
            case ToolColor:
                e->colour = m.chosenColour;
                if (TextElement* t = asText(e)) {
                    // A text holds its colour in three places, the element, the base font and
                    // every run, and all three must agree.
                    if (t->baseFont) t->baseFont->fontColour = m.chosenColour;
                    setRunColours(t, m.chosenColour);
                }
                clearColourDriver(e);
                break;
            case ToolColorRelleno: {
                const std::int32_t c = classOfKind(e->kind);
                if (c == ClassPoligono || c == ClassCircunferencia || c == ClassAngulo || c == ClassTexto ||
                    c == ClassIteracion || hasFontRecord(e)) {
                    setFillColour(e, m.chosenColour, 1);
                    clearColourDriver(e);
                }
                break;
            }
            // In a mixed selection, elements outside the tool's class keep their style.
            default: styleCodeForTool(e, tool); break;
            }
        }
    }
    // Reached only when the tool was applied; the early returns above leave the attribute tool
    // current for later clicks.
    m.selectTool(ToolSel, MoveToolButton);
}

void applyEditToolToElement(CanvasStateMachine& m) {
    elem* h = hitList[0];
    if (!h || !currentDocument) return;
    const std::int32_t tool = m.type;
    if (tool == ToolColorPar || tool == ToolColorRellenoPar || tool < ToolVerNoVer) return;
    // The element editor has taken the edit's one checkpoint itself: a second would make Undo
    // need two steps for one edit.
    if (tool != ToolEditElem) {
        m.checkpoint();
        // The hit is read again after the checkpoint, so nothing below relies on the pointer
        // fetched before it.
        h = hitList[0];
        if (!h) return;
    }
    switch (tool) {
    case ToolVerNoVer:
        h->visible = h->visible ? 0 : 1;
        // The label copies the new state instead of toggling its own, so the two cannot end up
        // opposite.
        if (h->label) h->label->visible = h->visible;
        break;
    // `h` must not be used after this call; the code after the switch does not touch it.
    case ToolElimElem: deleteWithDependents(h); break;
    case ToolFont: applyFontToElement(m, h); break;
    case ToolColor:
        h->colour = m.chosenColour;
        if (TextElement* t = asText(h)) setRunColours(t, m.chosenColour);
        m.useChosenColour = 1;
        clearColourDriver(h);
        break;
    case ToolColorRelleno:
        setFillColour(h, m.chosenColour, 1);
        clearColourDriver(h);
        break;
    default: styleCodeForTool(h, tool); break;
    }
    m.recomputeAndRedrawAll(true);
    m.port().repaint();
}

void chooseAttributeTool(CanvasStateMachine& m, std::int32_t tool) {
    m.port().hideCalculatorWindow();
    m.port().hideAnimationWindow();
    m.rectangleDefined = 0;
    m.rubberBandActive = 0;
    m.macroInitialList.clear();
    m.macroFinalList.clear();
    // Must run before `type` is overwritten below, because it tests the outgoing tool.
    if (m.type < ToolVerNoVer) m.port().releaseButtonGroupOf(MoveToolButton);
    if (tool == ToolColor || tool == ToolColorRelleno) m.useChosenColour = 0;
    m.type = static_cast<ToolCode>(tool);
    m.resetConstruction();
    m.setToolCursor();
    const bool ownPrompt = tool == ToolEditElem || tool == ToolElimElem || tool == ToolFont;
    // Show/hide has its own message, edit, delete and font take theirs from the table indexed by
    // tool code, and the colour and style tools share one.
    m.setStatusPrompt(tool == ToolVerNoVer ? messageText(ShowHidePromptMessage)
                      : ownPrompt          ? ToolPromptTexts[tool]
                                           : messageText(AppearancePromptMessage),
                      false);
    // The reset's step text was overwritten by the tool's own prompt just set: it goes after it now.
    m.showStepPrompt();
    // Must come before the deselection below, which would leave it nothing to work on.
    applyAttributeToSelection(m, tool);
    if (currentDocument) setAllSelected(0);
    m.redrawAll();
    m.port().repaint();
}

void installAttributeTools(CanvasExtensions& extensions) {
    extensions.applyEditToolToElement = [](CanvasStateMachine& m) { applyEditToolToElement(m); };
}
