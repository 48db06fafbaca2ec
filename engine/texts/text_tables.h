// The main window's text tables: tool prompts, class and kind words, messages and step prompts,
// addressed by slot or by language-file id, plus the captions and hints the window's controls take.
// Plain data kept in the engine because drawing (render), the language files (document) and the
// windows all read them, and dependencies only point upward from here. The window pushes the
// control texts into its widgets; nothing here knows a widget.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/model/elem.h"
#include "engine/options/tool_codes.h"
#include "engine/model/utf8_text.h"

// Slot sizes in characters, terminator included as in the language-file format: a slot holds one
// character fewer than its size. Longer texts are cut at a character boundary.
constexpr std::int32_t ShortTextSlot = 80;    // class words, kind words, tool prompts, unit word
constexpr std::int32_t LongTextSlot = 128;    // messages, step prompts
constexpr std::int32_t PaddedWordSlot = 100;  // the two padded words

// A fixed number of text slots. Reading outside the table gives an empty text and writing there
// does nothing, so an id from a file can never reach past it.
template <std::int32_t Slots, std::int32_t SlotSize>
class TextTable {
public:
    static constexpr std::int32_t slotCount = Slots;
    static constexpr std::size_t maxChars = SlotSize - 1;

    const std::string& operator[](std::int32_t i) const {
        static const std::string empty;
        return i >= 0 && i < Slots ? slots_[i] : empty;
    }
    void set(std::int32_t i, std::string_view text) {
        if (i >= 0 && i < Slots) slots_[i] = std::string(utf8Prefix(text, maxChars));
    }
    void clear() {
        for (std::string& s : slots_) s.clear();
    }

private:
    std::array<std::string, Slots> slots_;
};

// A single text slot.
template <std::int32_t SlotSize>
class TextSlot {
public:
    static constexpr std::size_t maxChars = SlotSize - 1;
    const std::string& text() const { return text_; }
    void set(std::string_view text) { text_ = std::string(utf8Prefix(text, maxChars)); }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

constexpr std::int32_t ClassNameSlots = 40;
constexpr std::int32_t MessageFirstId = 1000;
constexpr std::int32_t MessageSlots = 200;
constexpr std::int32_t StepPromptFirstId = 2000;
constexpr std::int32_t StepPromptSlots = 100;

// Slots of `ClassNameTexts` after the 25 class words.
enum ClassWordSlot : std::int32_t {
    ClassWordLado = 25,               // polygon side
    ClassWordEjeX = 26,
    ClassWordEjeY = 27,
    ClassWordCoordenadaX = 28,        // coordinate x or r
    ClassWordCoordenadaY = 29,        // coordinate y or theta
    ClassWordParalelos = 30,          // check results, true then false, for kinds 50..54
    ClassWordNoParalelos = 31,
    ClassWordPerpendicular = 32,
    ClassWordNoPerpendicular = 33,
    ClassWordPertenece = 34,
    ClassWordNoPertenece = 35,
    ClassWordEquidistan = 36,
    ClassWordNoEquidistan = 37,
    ClassWordAlineados = 38,
    ClassWordNoAlineados = 39,
};

extern TextTable<ToolCodeCount, ShortTextSlot> ToolPromptTexts;         // by ToolCode
extern TextTable<ClassNameSlots, ShortTextSlot> ClassNameTexts;         // by ElementClass, then above
extern TextTable<ElementKindCount, ShortTextSlot> KindTypeNameTexts;    // by ElementKind, derived
extern TextTable<ElementKindCount, ShortTextSlot> KindDescriptionTexts; // by ElementKind
extern TextTable<MessageSlots, LongTextSlot> MessageTexts;              // by id - 1000
extern TextTable<StepPromptSlots, LongTextSlot> StepPromptTexts;        // by id - 2000
extern TextSlot<ShortTextSlot> unitWordText;
extern TextSlot<PaddedWordSlot> axesWordPadded;   // " " + kind 39's type name + " ", derived
extern TextSlot<PaddedWordSlot> unitWordPadded;   // " " + unit word + " ", derived

// The text of message `id` (1000..1199) or step prompt `id` (2000..2099) at the moment of use;
// empty for an empty slot or an id outside the table.
const std::string& messageText(std::int32_t id);
const std::string& stepPromptText(std::int32_t id);

// Puts the built-in Spanish texts in place: every table and control text is cleared first, so
// slots without a built-in text are empty until a language file fills them. Ends with the table
// side of applying the texts to the controls (`deriveControlTexts`).
void loadBuiltInTexts();

// The word shown for each kind: a copy of a class word, or for kind 65 its description. Run after
// `loadBuiltInTexts` fills the class words and after every language load.
void buildKindTypeNames();

// --- Control texts ----------------------------------------------------------------------------

enum class ControlProperty : std::int32_t { Caption = 0, Hint = 1 };

// Texts the window's controls take, by control name: menu captions and button hints. Only texts
// that were set are held, so a control whose text was never set keeps its own.
struct ControlTextStore {
    std::map<std::string, std::string, std::less<>> captions;
    std::map<std::string, std::string, std::less<>> hints;
};
extern ControlTextStore controlTexts;

void setControlText(std::string_view control, ControlProperty property, std::string_view text);
// The text set for the control, or null when none was.
const std::string* findControlText(std::string_view control, ControlProperty property);

// The table side of applying the texts to the controls: the hints and captions that mirror the
// tables or other controls are written into `controlTexts`, then the two padded words are built.
// Run after every load; the window then pushes `controlTexts` into its widgets.
void deriveControlTexts();

// --- Language-file ids ------------------------------------------------------------------------

enum class TextTarget : std::int32_t {
    None = 0,          // the id addresses nothing: the line is ignored
    ClassName,
    KindDescription,
    ToolPrompt,
    UnitWord,
    Message,
    StepPrompt,
    Control,           // a caption or hint set directly (see `controlsForId`)
};

struct TextSlotRef {
    TextTarget target = TextTarget::None;
    std::int32_t index = 0;   // slot in the target table
};

// Where a language-file id stores its text.
TextSlotRef textSlotForId(std::int32_t id);

// The controls a language-file id sets directly, at most three (id 602 sets three hints).
struct ControlTextTarget {
    const char* control;
    ControlProperty property;
};
struct ControlTargets {
    std::int32_t count = 0;
    ControlTextTarget targets[3] = {};
};
ControlTargets controlsForId(std::int32_t id);

// Stores one text of a language file by its id: a table slot (cut to its size) or a control text.
// Returns false for an id that addresses nothing, which the reader skips.
bool setTextById(std::int32_t id, std::string_view text);
