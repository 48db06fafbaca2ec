// Display texts of expressions, numbers, units, equations and names, and the font record moves.
// Everything here is a pure function of stored data and the current document's units.
#include "engine/texts/display_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/geometry/areas_arcs.h"
#include "engine/model/documento.h"
#include "engine/expr/expr_codes.h"
#include "engine/expr/expr_compiler.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"

namespace {

// Both brackets count as operators, so a letter next to one is still bounded: the A in SIN(A)
// stands alone.
constexpr std::string_view OperatorCharacters = "+-*/^()";
constexpr std::string_view MiddleDot = "\u00B7";
constexpr std::string_view Squared = "\u00B2";
constexpr double LargeValue = 1e7;        // beyond it values show in exponent form
constexpr std::int32_t MaxDecimals = 15;
constexpr double ZeroTerm = 1e-8;         // equation terms below this are left out

bool isOperator(char c) { return c != '\0' && OperatorCharacters.find(c) != std::string_view::npos; }

// Returns a view into the caller's text, so that text must outlive the result. The casts matter
// because the bytes of multi-byte UTF-8 characters are negative where char is signed and would be
// trimmed as blanks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The kind test is what makes the cast to nombre valid. Null stands alike for no element, no label
// and a label of another kind.
const nombre* labelOf(const elem* e) {
    if (!e || !e->label || e->label->kind != KindNombre) return nullptr;
    return static_cast<const nombre*>(e->label);
}

// A letter is a parameter only where the compiler saw it as a token of its own: bounded by
// operators or by the ends of the text. The S of SIN or the P of PI never is.
bool standsAlone(std::string_view t, std::size_t i) {
    const std::size_t n = t.size();
    if (i == 0) return n == 1 || isOperator(t[1]);
    if (i + 1 < n) return isOperator(t[i - 1]) && isOperator(t[i + 1]);
    return isOperator(t[i - 1]);
}

// Changes ASCII capitals only, so the bytes of multi-byte characters pass through as they are.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void appendSquared(std::string& s) { s += Squared; }

// "-" before a positive centre coordinate and "+" before a negative one: (x-a) with a > 0.
std::string centreTerm(std::int32_t decimals, double v) {
    // The sign is written here and the number from its absolute value, so it cannot appear twice:
    // with one decimal, 3 gives "-3.0" and -2.5 gives "+2.5". Callers leave out a zero centre
    // beforehand.
    return (v > 0.0 ? "-" : "+") + formatSignedValue(decimals, std::fabs(v));
}

bool isZero(double v) { return std::fabs(v) < ZeroTerm; }

}  // namespace

// ---- Plain texts ---------------------------------------------------------------------------------

std::string insertTextAt(std::string_view text, std::string_view inserted, std::int32_t p) {
    // A negative position inserts at the start; converting it directly to an unsigned size would
    // give a huge one.
    const std::size_t chars = p > 0 ? static_cast<std::size_t>(p) : 0;
    // The position counts characters but substr needs bytes, so the byte length of the prefix is
    // used. This keeps a multi-byte character from being split.
    const std::size_t at = utf8Prefix(text, chars).size();
    std::string result(text.substr(0, at));
    result += inserted;
    result += text.substr(at);
    return result;
}

std::string stripTrailingEquals(std::string_view text) {
    std::string_view t = trimmed(text);
    // Removes one "=" at most, then the blanks before it: "a = " becomes "a", but "a==" becomes
    // "a=".
    if (!t.empty() && t.back() == '=') t = trimmed(t.substr(0, t.size() - 1));
    return std::string(t);
}

std::string elementName(const elem* e) {
    const nombre* label = labelOf(e);
    return label ? stripTrailingEquals(label->labelText) : std::string();
}

// ---- Expressions and functions -------------------------------------------------------------------

std::string expressionDisplayText(const funcion* f) {
    std::string t = f->expressionText;
    // Works on a copy, so the stored expression keeps its blanks. They must go before standsAlone
    // looks at the neighbours of a letter.
    removeBlanksInPlace(t);
    // For each character, the parameter it stands for, or -1.
    std::vector<std::int32_t> parameterAt(t.size(), -1);
    // The count is raised to 0 before the cast, as a negative one would turn into a huge size. The
    // minimum then keeps k inside both the references and the letters.
    const std::size_t params =
        std::min({static_cast<std::size_t>(std::max(f->paramCount, 0)), f->refs.size(), ParameterLetters.size()});
    for (std::size_t k = 0; k < params; ++k) {
        if (!labelOf(f->refs[k])) continue;  // an unnamed parameter keeps its letter as typed
        const char upper = ParameterLetters[k];
        const char lower = lowerAscii(upper);
        // Positions are only marked here and replaced in a later pass, so letters inside an
        // inserted name are never taken for parameters. With A named "B" and B named "C", "A+B"
        // shows as "B+C", not "C+C".
        for (std::size_t i = 0; i < t.size(); ++i)
            if ((t[i] == upper || t[i] == lower) && standsAlone(t, i)) parameterAt[i] = static_cast<std::int32_t>(k);
    }
    std::string shown;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (parameterAt[i] < 0) shown += t[i];
        else shown += elementName(f->refs[static_cast<std::size_t>(parameterAt[i])]);
    }
    std::string result;
    // Runs after the names are inserted, so a "*" within a name becomes a dot too. Going byte by
    // byte cannot damage UTF-8, whose multi-byte characters contain no ASCII bytes.
    for (char c : shown) {
        if (c == '*') result += MiddleDot;
        else result += c;
    }
    return result;
}

std::string functionDisplayText(const funcion* f) {
    std::string prefix;
    switch (f->mode) {
    case FunctionYofX: prefix = "y = "; break;
    case FunctionXofY: prefix = "x = "; break;
    case FunctionRofW: prefix = "r = "; break;
    case FunctionWofR: prefix = "w = "; break;
    default: break;  // a calculation, whose mode holds its value state
    }
    return prefix + expressionDisplayText(f);
}

// Gives the independent variable, the one missing from the left side that functionDisplayText
// writes: "y = " goes with "x". A calculation has none and gets an empty text.
std::string functionVariableName(const funcion* f) {
    switch (f->mode) {
    case FunctionYofX: return "x";
    case FunctionXofY: return "y";
    case FunctionRofW: return "w";
    case FunctionWofR: return "r";
    default: return {};
    }
}

// ---- Numbers ---------------------------------------------------------------------------------------

std::string unitSuffix(const elem* number) {
    if (number->kind == KindCoordenadaX || number->kind == KindCoordenadaY || !currentDocument) return {};
    // The stored unit setting is the index into these tables, so their order must follow the
    // setting's values. Lengths and areas share one setting.
    static constexpr const char* lengths[] = {"mm", "cm", "m", "km"};
    static constexpr const char* areas[] = {"mm\u00B2", "cm\u00B2", "m\u00B2", "km\u00B2"};
    static constexpr const char* angles[] = {"rd", "\u00B0", "gr"};
    const std::int32_t length = currentDocument->lengthUnit;
    const std::int32_t angle = currentDocument->angleUnit;
    switch (static_cast<MeasureKind>(number->measureKind)) {
    case MeasureLength: return length >= 0 && length < 4 ? lengths[length] : "";
    case MeasureArea: return length >= 0 && length < 4 ? areas[length] : "";
    case MeasureAngle: return angle >= 0 && angle < 3 ? angles[angle] : "";
    case MeasureNone: return {};
    }
    // Reached when the stored measure kind matches none of the enumerators, which the cast does
    // not check.
    return {};
}

std::string formatFixedValue(std::int32_t decimals, double value) {
    char buffer[64];
    // Written as a negated comparison because every comparison with NaN is false. The limit
    // itself, 1e7, still gets the fixed form.
    if (!(std::fabs(value) <= LargeValue)) {  // also infinities and NaN: no fixed form for them
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // value, so the decimals setting has no effect here.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return std::string(buffer, r.ptr);
    }
    // First the 15 significant digits the value is shown with, then the decimals.
    double shown = value;
    // One digit before the point and 14 after it make the 15. With 0 decimals, 1.4999999999999998
    // first becomes 1.5 and then shows as "2"; formatted directly it would show as "1".
    const auto s = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::from_chars(buffer, s.ptr, shown);
    // The cap also bounds the length: a sign, 8 digits, the point and 15 decimals take 25
    // characters, well within the buffer.
    const int places = std::clamp(decimals, 0, MaxDecimals);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, places);
    std::string text(buffer, r.ptr);
    // A negative value that rounds to nothing loses its sign: -0.001 with two decimals shows
    // "0.00", not "-0.00".
    if (!text.empty() && text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string formatSignedValue(std::int32_t decimals, double value) {
    std::string text = formatFixedValue(decimals, value);
    // Puts back the sign that formatFixedValue drops from a rounded zero. The equations rely on
    // it, since they write "+" only before positive terms: without it, -0.001 would follow the
    // previous term with no sign between them.
    if (value < 0.0 && (text.empty() || text.front() != '-')) text.insert(text.begin(), '-');
    return text;
}

std::string valueText(const elem* number) {
    if (number->mode == ValueUndefined) return messageText(NotExistingMessageId);
    const bool part = number->kind == KindCoordenadaX || number->kind == KindCoordenadaY;
    // A coordinate takes its decimals from its second parent and falls back on its own when there
    // is none.
    const elem* owner = part && number->parent2 ? number->parent2 : number;
    return formatFixedValue(owner->decimals, number->x);
}

std::string numberDisplayText(const elem* number) {
    const nombre* label = labelOf(number);
    // The label is used whole, with its "=", unlike in elementName: the label "d = " with 3.5 cm
    // and two decimals gives "d = 3.50 cm".
    std::string text = label ? label->labelText : std::string();
    text += valueText(number);
    // The message for a value that does not exist takes no unit.
    if (number->mode == ValueUndefined) return text;
    // A unit setting outside the table has no suffix, and then no blank either.
    const std::string unit = unitSuffix(number);
    if (!unit.empty()) text += ' ' + unit;
    return text;
}

// ---- Equations ----------------------------------------------------------------------------------------

std::string lineEquationText(const ecuacion* equation) {
    const std::int32_t d = equation->decimals;
    const double m = equation->x;
    const double b = equation->y;
    // Mode 0 is the vertical line, for which the y field holds the constant x.
    if (equation->mode == 0) return "x = " + formatSignedValue(d, b);
    std::string text = "y = ";
    if (!isZero(m)) text += formatSignedValue(d, m) + "x ";
    // The constant is also written when the slope term is missing, so the line y = 0 does not end
    // in an empty right side. The "+" is only needed after a slope term: 2 and 3 with one decimal
    // give "y = 2.0x +3.0".
    if (!isZero(b) || isZero(m)) {
        if (b > 0.0 && !isZero(m)) text += '+';
        text += formatSignedValue(d, b);
    }
    return text;
}

std::string circleEquationText(const ecuacion* equation) {
    const elem* circle = equation->parent1;
    const elem* axes = equation->parent2;
    // The kind test must come before the cast to AxesElement below.
    if (!circle || !axes || axes->kind != KindEjesCoordenadas) return {};
    Point centre;
    convertToAxes(static_cast<const AxesElement*>(axes), centre, circle->x, circle->y);
    const std::int32_t d = equation->decimals;
    const bool aZero = isZero(centre.x);
    const bool bZero = isZero(centre.y);
    std::string text;
    // With a nonzero mode one radius, in x, serves both directions. The square is written, not
    // computed: centre (3, 0) and radius 2 with one decimal give "(x-3.0)²+y²=2.0²".
    if (equation->mode != 0) {
        text = aZero ? "x" : "(x" + centreTerm(d, centre.x) + ")";
        appendSquared(text);
        text += '+';
        text += bZero ? "y" : "(y" + centreTerm(d, centre.y) + ")";
        appendSquared(text);
        text += '=';
        text += formatSignedValue(d, equation->x);
        appendSquared(text);
        return text;
    }
    // Here x and y hold separate divisors for the two directions. The conditional binds more
    // loosely than "+", so the bracket opens only for a nonzero centre and the next line closes it
    // under the same condition. Centre (1, -2) with 3 and 4 and no decimals gives
    // "(x-1)²/3²+(y+2)²/4²=1".
    text = aZero ? "x" : "(x" + centreTerm(d, centre.x);
    if (!aZero) text += ')';
    appendSquared(text);
    text += '/';
    text += formatSignedValue(d, equation->x);
    appendSquared(text);
    text += '+';
    text += bZero ? "y" : "(y" + centreTerm(d, centre.y);
    if (!bZero) text += ')';
    appendSquared(text);
    text += '/';
    text += formatSignedValue(d, equation->y);
    appendSquared(text);
    text += "=1";
    return text;
}

// The coefficients come in the order of the table, with the constant last. With no decimals, {1,
// 0, -1, 0, 2, -3} gives "y² -x² +2x -3 = 0".
std::string conicEquationText(const double coefficients[6], std::int32_t decimals) {
    static constexpr const char* terms[5] = {"y\u00B2 ", "xy ", "x\u00B2 ", "y ", "x "};
    std::string text;
    bool first = true;  // the first term written takes no "+"
    for (int k = 0; k < 5; ++k) {
        const double c = coefficients[k];
        if (isZero(c)) continue;
        if (!first && c > 0.0) text += '+';
        // A coefficient of -1 leaves just its sign and one of 1 leaves nothing, both within the
        // zero tolerance.
        if (isZero(c + 1.0)) text += '-';
        else if (!isZero(c - 1.0)) text += formatSignedValue(decimals, c);
        text += terms[k];
        first = false;
    }
    if (!isZero(coefficients[5])) {
        if (coefficients[5] > 0.0) text += '+';
        text += formatSignedValue(decimals, coefficients[5]);
    }
    text += " = 0";
    return text;
}

// ---- Fonts ----------------------------------------------------------------------------------------------

void copyFont(FontAttributes& destination, const FontAttributes& source) {
    destination.name = source.name;
    destination.colour = source.colour;
    destination.size = source.size;
    // Only these four style bits are carried over; other bits in the source are dropped.
    destination.style = source.style & (FontBold | FontItalic | FontUnderline | FontStrikeOut);
}

void copyFontRecord(tFont& destination, const tFont& source) { destination = source; }

void applyFontRecord(FontAttributes& font, const tFont& record) {
    // The name is cut to the platform's limit here but not in captureFontRecord, so a longer name
    // does not survive applying and capturing again.
    font.name = std::string(utf8Prefix(record.fontName, PlatformFontNameChars));
    font.colour = record.fontColour;
    font.size = record.fontSize;
    // The style is rebuilt from the flags, not merged, so styles the font had before are lost.
    font.style = (record.bold ? FontBold : 0) | (record.italic ? FontItalic : 0) |
                 (record.underline ? FontUnderline : 0) | (record.strikeOut ? FontStrikeOut : 0);
}

void captureFontRecord(tFont& record, const FontAttributes& font) {
    record.fontName = font.name;
    record.fontColour = font.colour;
    record.fontSize = font.size;
    record.bold = (font.style & FontBold) ? 1 : 0;
    record.italic = (font.style & FontItalic) ? 1 : 0;
    record.underline = (font.style & FontUnderline) ? 1 : 0;
    record.strikeOut = (font.style & FontStrikeOut) ? 1 : 0;
}

std::int32_t fontRecordsEqual(const tFont& a, const tFont& b) {
    return a.fontName == b.fontName && a.fontColour == b.fontColour && a.fontSize == b.fontSize && a.bold == b.bold &&
                   a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut
               ? 1
               : 0;
}

// Finds the run that holds character c, counted from 0. Runs of 3, 2 and 4 characters cover 0..2,
// 3..4 and 5..8, so c = 3 gives 1. A position past the end gives the last run, and no runs give
// -1.
std::int32_t runIndexAt(const std::vector<FWordTxt>& runs, std::int32_t runCount, std::int32_t c) {
    // The count is limited to what the array really holds, and a negative one counts as 0.
    const std::int32_t n = std::min(std::max(runCount, 0), static_cast<std::int32_t>(runs.size()));
    if (n == 0) return -1;
    // The sum is 64 bits wide so that large run lengths cannot overflow it.
    std::int64_t end = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        end += runs[static_cast<std::size_t>(k)].runLength;
        // The comparison is strict because end is the first position after the run; for c of 0 or
        // more, this also passes over empty runs.
        if (end > c) return k;
    }
    return n - 1;
}
