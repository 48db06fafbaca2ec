// The texts the user sees for stored data: expressions with their parameters' names, function
// prefixes, unit suffixes, names from labels, number and equation texts, and the moves of font
// settings between `tFont` records and the neutral font attributes the platform layer maps to its
// own fonts. Numbers are formatted with std::to_chars: the process locale never decides the decimal sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/elem.h"

// ---- Plain texts ---------------------------------------------------------------------------------

// The text with `inserted` placed after its first p characters (UTF-8 characters, not bytes); p is
// clamped to 0..length, so a caret from a stale edit can never cut a character or run past the end.
std::string insertTextAt(std::string_view text, std::string_view inserted, std::int32_t p);

// The text trimmed; a last "=" dropped and the rest trimmed again ("a =" -> "a"). The name of an
// element is shown this way, since a label's text may end in "=".
std::string stripTrailingEquals(std::string_view text);

// The name of an element: its label's text without the trailing "=", or empty.
std::string elementName(const elem* e);

// ---- Expressions and functions -------------------------------------------------------------------

// The stored expression without blanks, each parameter letter that stands alone replaced by its
// parameter's name (when it has a label) and every "*" shown as a middle dot.
std::string expressionDisplayText(const funcion* f);
// "y = ", "x = ", "r = " or "w = " by the FunctionType in `mode` (none for a calculation or any other
// value), then the expression display.
std::string functionDisplayText(const funcion* f);
// The free variable of the function: "x", "y", "w", "r"; empty for any other type.
std::string functionVariableName(const funcion* f);

// ---- Numbers ---------------------------------------------------------------------------------------

constexpr std::int32_t NotExistingMessageId = 1092;  // "no existente"

// The unit suffix of a number element in the current document's units ("cm", "m²", "°"...): empty
// for coordinate parts (43, 44), for measure kind none, for a unit setting outside the table and
// without a current document.
std::string unitSuffix(const elem* number);

// The number format of every value text: fixed notation with 15 significant digits and `decimals`
// decimals (0..15); beyond 1e7 in magnitude the shortest exponent form. A value that rounds to zero
// shows no minus sign.
std::string formatFixedValue(std::int32_t decimals, double value);
// The same, but a negative value always keeps its minus sign ("-0.00").
std::string formatSignedValue(std::int32_t decimals, double value);

// "no existente" for a value that cannot be computed (`mode` -100), else the formatted value with
// the element's decimals, or for a coordinate part the decimals of the coordinates that own it.
std::string valueText(const elem* number);
// What a number element shows: its label's text, then `valueText`, then a blank and the unit suffix
// when it has one (measure kinds 1..3 in a known unit).
std::string numberDisplayText(const elem* number);

// ---- Equations ----------------------------------------------------------------------------------------

// y = m·x + b (or x = c for `mode` 0) from the values recomputation stored in `x`, `y`.
std::string lineEquationText(const ecuacion* equation);
// (x-a)²+(y-b)²=r² for equal axis units (`mode` non-zero), else the form with two semi-axes; the
// centre comes from the circle (`parent1`) in the units of the axes (`parent2`). Empty without them.
std::string circleEquationText(const ecuacion* equation);
// c0 y² + c1 xy + c2 x² + c3 y + c4 x + c5 = 0, each term only when it is not zero.
std::string conicEquationText(const double coefficients[6], std::int32_t decimals);

// ---- Fonts ----------------------------------------------------------------------------------------------

// Style bits of the platform fonts and the rich-text editor's character attributes.
enum FontStyleBit : std::int32_t { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };
constexpr std::size_t PlatformFontNameChars = 31;

// A font as the platform layer holds it (a canvas font, a rich-text character format): name,
// colour 0x00BBGGRR, size in points and style bits. The platform layer converts it to its own types.
struct FontAttributes {
    std::string name;
    std::int32_t colour = 0;
    std::int32_t size = 0;
    std::int32_t style = 0;
};

void copyFont(FontAttributes& destination, const FontAttributes& source);
void copyFontRecord(tFont& destination, const tFont& source);
// The name cut to at most 31 characters, colour, size, the style bits from the record's flags.
void applyFontRecord(FontAttributes& font, const tFont& record);
// Name, colour, size and the four flags (each 0 or 1) from the style bits.
void captureFontRecord(tFont& record, const FontAttributes& font);
std::int32_t fontRecordsEqual(const tFont& a, const tFont& b);

// The run of a text element that holds character offset c: the first whose cumulative length exceeds
// c, the last run beyond all of them, and -1 when there is no run (an empty list from a file).
std::int32_t runIndexAt(const std::vector<FWordTxt>& runs, std::int32_t runCount, std::int32_t c);
