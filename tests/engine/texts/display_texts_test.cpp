// Display texts: names from labels, expressions with their parameters' names, function prefixes,
// unit suffixes, number and equation texts in any process locale, and the font record moves.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/texts/text_tables.h"

namespace {

// Compares the texts built from elements, documents and font records with tables of expected
// strings. The elements are plain records filled by hand, so a row sets just the fields its text
// depends on. Functions that need units read them through currentDocument, which the fixture
// points at a fresh document in centimetres and radians before a test and clears afterwards. Tests
// change the units of that document in place, and the next text asked for follows them. Labels
// belong to the fixture because elements refer to them by raw pointer. The font tests at the end
// use neither document nor labels and pass records back and forth between their two forms.
class DisplayTexts : public ::testing::Test {
protected:
    // The document is made after the tables and texts are loaded, and currentDocument gets a raw
    // pointer to it. Ownership stays with doc, so a test may set currentDocument to null without
    // leaking anything.
    void SetUp() override {
        initConstructionTables();
        loadBuiltInTexts();
        doc = std::make_unique<Documento_zema>();
        doc->lengthUnit = UnitCm;
        doc->angleUnit = UnitRadians;
        currentDocument = doc.get();
    }
    void TearDown() override {
        // The global is cleared before the document is destroyed, so it never points at freed
        // memory.
        currentDocument = nullptr;
        doc.reset();
    }
    // A label with the given text attached to e; owned by the fixture.
    void name(elem& e, const std::string& text) {
        // The label and the element refer to each other by raw pointer. The element must therefore
        // stay at the same address from this call on.
        auto label = std::make_unique<nombre>();
        label->kind = KindNombre;
        label->labelText = text;
        label->parent1 = &e;
        // The pointer has to be taken before the move two steps below, which leaves the local
        // label null. The record itself stays where it is on the heap, even when the vector grows.
        e.label = label.get();
        labels.push_back(std::move(label));
    }
    std::unique_ptr<Documento_zema> doc;
    // Test bodies keep their elements in local variables, which go away before this vector does,
    // so e.label stays valid for the element's whole life.
    std::vector<std::unique_ptr<nombre>> labels;
};

// ---- Names and plain texts ---------------------------------------------------------------------------

TEST_F(DisplayTexts, StripTrailingEqualsDropsOneEqualsSignAndTheBlanksAroundIt) {
    // Just one final equals sign goes: "a==" becomes "a=". A sign with text after it stays, as in
    // "a = b". Blanks are trimmed at both ends even without a sign, and "=" alone leaves an empty
    // string.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a =", "a"}, {"r =", "r"}, {"r", "r"}, {"=", ""}, {" x = ", "x"}, {"a==", "a="}, {"", ""},
        {"  lado  ", "lado"}, {"ángulo =", "ángulo"}, {"a = b", "a = b"},
    };
    // The quotes in the message make leading and trailing blanks visible when a row fails.
    for (const auto& [text, expected] : rows) EXPECT_EQ(stripTrailingEquals(text), expected) << '"' << text << '"';
}

TEST_F(DisplayTexts, InsertTextAtCountsCharactersAndClampsTheCaret) {
    struct Row {
        std::string text;
        std::int32_t p;
        std::string expected;
    };
    // The position counts letters, not bytes. In "ñandú" position 4 lies after ñ, a, n and d,
    // which is byte 5 because ñ takes two bytes; counting bytes would give "ñanXdú". Positions
    // past the end act as the end and negative ones as the start, so an empty text with position 3
    // gives just "X".
    const std::vector<Row> rows = {
        {"abc", 1, "aXbc"}, {"abc", 0, "Xabc"}, {"abc", 3, "abcX"}, {"abc", 10, "abcX"}, {"abc", -2, "Xabc"},
        {"ñandú", 1, "ñXandú"}, {"ñandú", 4, "ñandXú"}, {"", 3, "X"},
    };
    for (const Row& r : rows) EXPECT_EQ(insertTextAt(r.text, "X", r.p), r.expected) << r.text << " at " << r.p;
}

TEST_F(DisplayTexts, TheNameOfAnElementIsItsLabelWithoutTheEqualsSign) {
    // The second element never gets a label, and its name must come back as an empty string.
    elem named, unnamed;
    name(named, "d = ");
    EXPECT_EQ(elementName(&named), "d");
    EXPECT_EQ(elementName(&unnamed), "");
}

// ---- Expressions and functions ----------------------------------------------------------------------

TEST_F(DisplayTexts, ExpressionsShowTheNamesOfNamedParametersThatStandAlone) {
    elem a, b, c;  // parameters A (named lado), B (unnamed), C (named r by "r =")
    name(a, "lado");
    name(c, "r =");
    funcion f;
    f.kind = KindCalculo;
    // The letters a, b and c stand for refs[0], refs[1] and refs[2]. paramCount says how many of
    // the references may be used this way.
    f.paramCount = 3;
    f.refs = {&a, &b, &c};
    // A letter is replaced when it forms a whole token, in either case, and its reference has a
    // name. In "A * B" the A finds refs[0] and becomes lado, while B finds the unnamed refs[1] and
    // stays a capital. The label "r =" gives r, without its sign. The asterisk is shown as a
    // raised dot; the other operators stay as typed.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a*b+2", "lado\u00B7b+2"},
        {"SIN(a)", "SIN(lado)"},
        {"a", "lado"},
        {"A * B", "lado\u00B7B"},          // blanks go, an unnamed letter keeps the case typed
        {"ABS(a)", "ABS(lado)"},           // the A of ABS is inside a longer token
        {"a^2-a", "lado^2-lado"},
        {"(a)/(c)", "(lado)/(r)"},
        {"PI*c", "PI\u00B7r"},
        {"CEIL(c)*2", "CEIL(r)\u00B72"},   // the C of CEIL stays
        {"x*a", "x\u00B7lado"},            // free variables are never renamed
        {"2", "2"},
    };
    // One function record serves all rows, so the shown text has to follow expressionText as it is
    // at the time of the call.
    for (const auto& [typed, shown] : rows) {
        f.expressionText = typed;
        EXPECT_EQ(expressionDisplayText(&f), shown) << typed;
    }
}

TEST_F(DisplayTexts, OnlyTheParametersOfTheExpressionAreRenamed) {
    elem a, fn;
    name(a, "lado");
    name(fn, "g");
    funcion f;
    f.paramCount = 1;  // the second reference is an offered function, not a parameter
    f.refs = {&a, &fn};
    // With a count of 1 only the letter a leads to a reference. The b would lead to refs[1], named
    // g, but lies outside the count and stays as typed.
    f.expressionText = "b+a";
    EXPECT_EQ(expressionDisplayText(&f), "b+lado");
    f.paramCount = 5;  // a count larger than the references must not reach past them
    EXPECT_EQ(expressionDisplayText(&f), "g+lado");
}

TEST_F(DisplayTexts, FunctionsShowThePrefixAndVariableOfTheirType) {
    struct Row {
        std::int32_t type;
        std::string shown;
        std::string variable;
    };
    // The prefix names the variable that is computed, and variable names the one it depends on: "y
    // = " goes with x, "r = " with w. The expression is not adapted to the type, so the second row
    // with x reads "x = x^2". Modes that are no function type with a prefix, such as the value
    // states and 7, show the bare expression and an empty variable name.
    const std::vector<Row> rows = {
        {FunctionCalculation, "x^2", ""}, {FunctionYofX, "y = x^2", "x"}, {FunctionXofY, "x = x^2", "y"},
        {FunctionRofW, "r = x^2", "w"},   {FunctionWofR, "w = x^2", "r"}, {ValueValid, "x^2", ""},
        {ValueUndefined, "x^2", ""},      {7, "x^2", ""},
    };
    // No reference is set, so the x of the expression is a free variable and is shown as typed.
    funcion f;
    f.expressionText = "x^2";
    for (const Row& r : rows) {
        f.mode = r.type;
        EXPECT_EQ(functionDisplayText(&f), r.shown) << r.type;
        EXPECT_EQ(functionVariableName(&f), r.variable) << r.type;
    }
}

// ---- Units and numbers --------------------------------------------------------------------------------

TEST_F(DisplayTexts, UnitSuffixFollowsTheMeasureKindAndTheDocumentsUnits) {
    struct Row {
        std::int32_t kind, measureKind, lengthUnit, angleUnit;
        std::string suffix;
    };
    // Lengths take the document's length unit, areas the same unit with a raised 2, and angles the
    // angle unit alone. The coordinate kinds are settled before the measure kind counts:
    // KindCoordenadaX stays without a suffix even with MeasureLength and centimetres. An unknown
    // measure kind or a unit number outside the table, above or below, gives an empty suffix.
    const std::vector<Row> rows = {
        {KindDistanciaPuntoPunto, MeasureLength, UnitMm, 0, "mm"},
        {KindDistanciaPuntoPunto, MeasureLength, UnitCm, 0, "cm"},
        {KindDistanciaPuntoPunto, MeasureLength, UnitM, 0, "m"},
        {KindDistanciaPuntoPunto, MeasureLength, UnitKm, 0, "km"},
        {KindAreaPoligono, MeasureArea, UnitMm, 0, "mm\u00B2"},
        {KindAreaPoligono, MeasureArea, UnitM, 0, "m\u00B2"},
        {KindAreaPoligono, MeasureArea, UnitKm, 0, "km\u00B2"},
        {KindAnguloValor, MeasureAngle, UnitCm, UnitRadians, "rd"},
        {KindAnguloValor, MeasureAngle, UnitCm, UnitDegrees, "\u00B0"},
        {KindAnguloValor, MeasureAngle, UnitCm, UnitGrads, "gr"},
        {KindCalculo, MeasureNone, UnitCm, UnitDegrees, ""},
        {KindCalculo, 9, UnitCm, UnitDegrees, ""},
        {KindDistanciaPuntoPunto, MeasureLength, 4, 0, ""},   // a unit outside the table
        {KindAreaPoligono, MeasureArea, -1, 0, ""},
        {KindAnguloValor, MeasureAngle, UnitCm, 3, ""},
        {KindCoordenadaX, MeasureLength, UnitCm, 0, ""},       // coordinate parts never have one
        {KindCoordenadaY, MeasureAngle, UnitCm, UnitDegrees, ""},
    };
    for (const Row& r : rows) {
        // unitSuffix takes just the element, so the units reach it through the document that
        // currentDocument points to.
        doc->lengthUnit = r.lengthUnit;
        doc->angleUnit = r.angleUnit;
        elem e;
        e.kind = r.kind;
        e.measureKind = r.measureKind;
        EXPECT_EQ(unitSuffix(&e), r.suffix) << "kind " << r.kind << ", measure " << r.measureKind;
    }
    // Without a current document there is no unit to look up. A length that would otherwise show
    // "cm" must then give an empty suffix and not reach through the null pointer.
    currentDocument = nullptr;
    elem e;
    e.kind = KindDistanciaPuntoPunto;
    e.measureKind = MeasureLength;
    EXPECT_EQ(unitSuffix(&e), "");
}

// One value with the text expected from formatFixedValue and the one expected from
// formatSignedValue. The rows stand outside the tests because the locale test runs the fixed
// column again under a comma locale.
struct FormatRow {
    std::int32_t decimals;
    double value;
    std::string fixed;
    std::string isSigned;
};

// The limit for plain notation includes 1e7 itself: it still shows two decimals, while 2e7 turns
// into "2e+07". With 10 decimals, 1234567.891234567 is first rounded to 15 significant digits,
// 1234567.89123457, and then filled with two zeros. Decimals of -3 act as 0, so 2.75 rounds to
// "3", and 40 is cut to 15. The signed form looks at the value, not the sign bit: -0.001 gives
// "-0.00", but -0.0 gives "0.00".
const std::vector<FormatRow> formatRows = {
    {2, 1.5, "1.50", "1.50"},
    {2, 3.14159, "3.14", "3.14"},
    {0, 7.0, "7", "7"},
    {8, 1.0 / 3.0, "0.33333333", "0.33333333"},
    {3, -12.3456, "-12.346", "-12.346"},
    {2, 0.1 + 0.2, "0.30", "0.30"},
    {2, -0.001, "0.00", "-0.00"},       // rounds to zero: only the signed form keeps the sign
    {2, 0.0, "0.00", "0.00"},
    {2, -0.0, "0.00", "0.00"},
    {2, 1e7, "10000000.00", "10000000.00"},
    {2, -1e7, "-10000000.00", "-10000000.00"},
    {2, 2e7, "2e+07", "2e+07"},         // beyond 1e7: no decimals
    {5, -2.5e9, "-2.5e+09", "-2.5e+09"},
    {10, 1234567.891234567, "1234567.8912345700", "1234567.8912345700"},  // 15 significant digits
    {-3, 2.75, "3", "3"},               // decimals clamped
    {40, 0.5, "0.500000000000000", "0.500000000000000"},
};

TEST_F(DisplayTexts, NumbersHaveFifteenSignificantDigitsAndTheirDecimals) {
    for (const FormatRow& r : formatRows) {
        EXPECT_EQ(formatFixedValue(r.decimals, r.value), r.fixed) << r.value << " with " << r.decimals;
        EXPECT_EQ(formatSignedValue(r.decimals, r.value), r.isSigned) << r.value << " with " << r.decimals;
    }
    // The spelling of NaN differs between C libraries, so the test asks only for some text.
    EXPECT_FALSE(formatFixedValue(2, std::nan("")).empty());
    EXPECT_EQ(formatFixedValue(2, INFINITY), "inf");
}

// A number element as recomputation leaves it.
elem number(std::int32_t kind, double x, std::int32_t measureKind, std::int32_t decimals) {
    elem e;
    e.kind = kind;
    e.x = x;
    e.measureKind = measureKind;
    e.decimals = decimals;
    // The mode decides whether x is shown at all; with ValueUndefined the text is "no existente"
    // whatever x holds.
    e.mode = ValueValid;
    // The element is returned without a label on purpose: a label stores the element's address, so
    // name() has to be called on the caller's variable.
    return e;
}

TEST_F(DisplayTexts, NumberTextsShowLabelValueAndUnitOrNoExistente) {
    elem withLabel = number(KindDistanciaPuntoPunto, 2.5, MeasureLength, 2);
    name(withLabel, "d = ");
    elem undefinedWithLabel = number(KindDistanciaPuntoPunto, 2.5, MeasureLength, 2);
    undefinedWithLabel.mode = ValueUndefined;
    name(undefinedWithLabel, "d = ");
    elem area = number(KindAreaPoligono, 12.3456, MeasureArea, 1);
    elem angle = number(KindAnguloValor, 90, MeasureAngle, 0);
    elem plain = number(KindCalculo, -0.004, MeasureNone, 2);
    elem big = number(KindCalculo, 2e7, MeasureNone, 4);
    CoordinatesElement owner;
    owner.kind = KindCoordenadasPunto;
    owner.decimals = 3;
    elem part = number(KindCoordenadaX, 1.23456, MeasureLength, 0);
    // The part has 0 decimals of its own and would show "1". Through parent2 it takes the 3
    // decimals of the owner, which gives "1.235".
    part.parent2 = &owner;

    // The units are set after the elements are filled, which works because they are read when the
    // text is made.
    doc->angleUnit = UnitDegrees;
    doc->lengthUnit = UnitM;
    struct Row {
        const elem* e;
        std::string value, shown;
    };
    // The shown text is the label's name with " = ", then the value, then a blank and the unit. An
    // undefined value keeps the label but loses the unit. The -0.004 comes out as "0.00" with no
    // minus, as in the fixed form.
    const std::vector<Row> rows = {
        {&withLabel, "2.50", "d = 2.50 m"},
        {&undefinedWithLabel, "no existente", "d = no existente"},
        {&area, "12.3", "12.3 m\u00B2"},
        {&angle, "90", "90 \u00B0"},
        {&plain, "0.00", "0.00"},     // no measure kind: no blank and no unit
        {&big, "2e+07", "2e+07"},
        {&part, "1.235", "1.235"},    // the decimals of the owning coordinates, no unit
    };
    for (const Row& r : rows) {
        EXPECT_EQ(valueText(r.e), r.value);
        EXPECT_EQ(numberDisplayText(r.e), r.shown);
    }
}

TEST_F(DisplayTexts, NumbersUseThePointWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string that the first one returned, so the name is
    // copied before any locale is tried.
    const std::string restore = previous ? previous : "C";
    const char* switched = nullptr;
    // Systems spell and install locales differently. The first name that is accepted is used, and
    // a failed call leaves the locale as it was, so the skip below has nothing to restore.
    for (const char* name : {"es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.utf8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name)) {
            switched = name;
            break;
        }
    if (!switched) GTEST_SKIP() << "no comma-decimal locale installed";
    // The C locale governs printf and its relatives, and the global C++ locale is what new streams
    // take. Both are switched, so a comma would show up whichever way a number is written.
    const std::locale previousGlobal = std::locale::global(std::locale(switched));
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");  // the locale really is a comma one

    elem d = number(KindDistanciaPuntoPunto, 2.5, MeasureLength, 2);
    ecuacion eq;
    eq.kind = KindEcuacionRecta;
    // Mode 1 is the sloped form, with the slope in x and the intercept in y.
    eq.mode = 1;
    eq.x = 2;
    eq.y = 1.5;
    eq.decimals = 2;
    // The texts are collected while the comma locale is active and compared after it has been put
    // back, so a failing comparison does not leave the comma locale to later tests.
    const std::string numberText = numberDisplayText(&d);
    const std::string equationText = lineEquationText(&eq);
    std::vector<std::string> formatted;
    for (const FormatRow& r : formatRows) formatted.push_back(formatFixedValue(r.decimals, r.value));

    // Setting a named global C++ locale also sets the C locale, so the saved C locale name is
    // restored last.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(numberText, "2.50 cm");
    EXPECT_EQ(equationText, "y = 2.00x +1.50");
    for (std::size_t i = 0; i < formatRows.size(); ++i) EXPECT_EQ(formatted[i], formatRows[i].fixed);
}

// ---- Equations ---------------------------------------------------------------------------------------------

TEST_F(DisplayTexts, LineEquationsLeaveOutZeroTerms) {
    struct Row {
        std::int32_t mode;
        double m, b;
        std::string text;
    };
    // A term is left out when its number is exactly zero, not when it rounds to zero, hence
    // "-0.00x" for a slope of -0.001. A slope of 1 is still written, as "1.00x". The blank after x
    // stays when the intercept is missing. Mode 0 takes the position of the vertical line from b.
    const std::vector<Row> rows = {
        {1, 2, 1.5, "y = 2.00x +1.50"},
        {1, 0, 0, "y = 0.00"},            // horizontal through the origin
        {1, 0, 3, "y = 3.00"},
        {1, 0, -3, "y = -3.00"},
        {1, 1, -2, "y = 1.00x -2.00"},
        {1, -1, 0, "y = -1.00x "},
        {1, -0.001, 0, "y = -0.00x "},    // a tiny negative slope keeps its sign
        {0, 99, -4, "x = -4.00"},         // vertical: the slope is not shown
        {0, 0, 0, "x = 0.00"},
    };
    ecuacion eq;
    eq.kind = KindEcuacionRecta;
    eq.decimals = 2;
    for (const Row& r : rows) {
        eq.mode = r.mode;
        eq.x = r.m;
        eq.y = r.b;
        EXPECT_EQ(lineEquationText(&eq), r.text) << r.m << ", " << r.b;
    }
}

TEST_F(DisplayTexts, CircleEquationsUseTheCentreInAxesUnits) {
    // The origin keeps its initial coordinates, and the expected texts rest on these being 0 and
    // 0.
    elem origin;
    origin.kind = KindPuntoLibre;
    AxesElement axes;
    axes.kind = KindEjesCoordenadas;
    axes.parent1 = &origin;
    elem circle;
    circle.kind = KindCircunferenciaCentroPunto;
    ecuacion eq;
    eq.kind = KindEcuacionCircunferencia;
    eq.parent1 = &circle;
    eq.parent2 = &axes;
    eq.decimals = 2;
    // cx and cy are document coordinates, still to be divided by the axis units. p and q go into
    // the equation as they are and are shown undivided.
    struct Row {
        double xUnit, yUnit, cx, cy, p, q;
        std::int32_t mode;
        std::string text;
    };
    // In the first row the centre is 40/40 = 1 and -80/40 = -2, so the text subtracts 1 and adds
    // 2. In the last, the y part is 40/20 = 2. A centre of 0 drops the brackets. Mode 1 writes one
    // radius, from p; mode 0 writes p under x and q under y.
    const std::vector<Row> rows = {
        {40, 40, 40, -80, 3, 3, 1, "(x-1.00)\u00B2+(y+2.00)\u00B2=3.00\u00B2"},
        {40, 40, 0, 0, 3, 3, 1, "x\u00B2+y\u00B2=3.00\u00B2"},
        {40, 40, -40, 0, 0.5, 0.5, 1, "(x+1.00)\u00B2+y\u00B2=0.50\u00B2"},
        {40, 20, 0, 0, 2, 4, 0, "x\u00B2/2.00\u00B2+y\u00B2/4.00\u00B2=1"},
        {40, 20, -40, 40, 2, 4, 0, "(x+1.00)\u00B2/2.00\u00B2+(y-2.00)\u00B2/4.00\u00B2=1"},
    };
    for (const Row& r : rows) {
        axes.xUnit = r.xUnit;
        axes.yUnit = r.yUnit;
        circle.x = r.cx;
        circle.y = r.cy;
        eq.x = r.p;
        eq.y = r.q;
        eq.mode = r.mode;
        EXPECT_EQ(circleEquationText(&eq), r.text);
    }
    eq.parent2 = &circle;  // not axes: no text rather than a misread record
    EXPECT_EQ(circleEquationText(&eq), "");
}

TEST_F(DisplayTexts, ConicEquationsWriteTheTermsThatAreNotZero) {
    struct Row {
        // The coefficients come in the order y², xy, x², y, x, constant.
        double c[6];
        std::string text;
    };
    // A coefficient of 1 or -1 shows just its sign before a variable, but the constant is always
    // written out, as in "-1.00". Each variable term is followed by a blank, so with a zero
    // constant two blanks stand before the equals sign.
    const std::vector<Row> rows = {
        {{1, 0, 1, 0, 0, -1}, "y\u00B2 +x\u00B2 -1.00 = 0"},   // the unit circle
        {{0, 0, 1, 0, 0, -4}, "x\u00B2 -4.00 = 0"},           // the first written term takes no "+"
        {{2, 0, 0, 0, -1, 0.5}, "2.00y\u00B2 -x +0.50 = 0"},
        {{-1, 3, 0, 1, 0, 0}, "-y\u00B2 +3.00xy +y  = 0"},
        {{1, 0, -2.5, 0, 0, 0}, "y\u00B2 -2.50x\u00B2  = 0"},
    };
    for (const Row& r : rows) EXPECT_EQ(conicEquationText(r.c, 2), r.text);
}

// ---- Fonts ------------------------------------------------------------------------------------------------

TEST_F(DisplayTexts, FontRecordsTravelThroughFontAttributesUnchanged) {
    // After name, colour and size come the flags bold, italic, underline and strike-out, so this
    // font is bold and underlined.
    const tFont record{"Liberation Serif", 0x0000FF, 14, 1, 0, 1, 0};
    FontAttributes font;
    applyFontRecord(font, record);
    EXPECT_EQ(font.name, "Liberation Serif");
    EXPECT_EQ(font.colour, 0x0000FF);  // pure red: 0x00BBGGRR
    EXPECT_EQ(font.size, 14);
    EXPECT_EQ(font.style, FontBold | FontUnderline);
    // The way back goes through a copied font, so a field lost in either conversion or in the copy
    // makes the final comparison fail.
    FontAttributes copy;
    copyFont(copy, font);
    tFont back;
    captureFontRecord(back, copy);
    EXPECT_EQ(fontRecordsEqual(back, record), 1);

    // The flags are tried one at a time because two swapped flags would go unnoticed in the row
    // that sets all four.
    const std::vector<std::pair<std::int32_t, tFont>> bits = {
        {FontBold, {"", 0, 0, 1, 0, 0, 0}},
        {FontItalic, {"", 0, 0, 0, 1, 0, 0}},
        {FontUnderline, {"", 0, 0, 0, 0, 1, 0}},
        {FontStrikeOut, {"", 0, 0, 0, 0, 0, 1}},
        {FontBold | FontItalic | FontUnderline | FontStrikeOut, {"", 0, 0, 1, 1, 1, 1}},
    };
    for (const auto& [style, expected] : bits) {
        tFont captured;
        captureFontRecord(captured, FontAttributes{"", 0, 0, style});
        EXPECT_EQ(fontRecordsEqual(captured, expected), 1) << style;
    }
}

TEST_F(DisplayTexts, APlatformFontGetsAtMostThirtyOneCharactersOfTheName) {
    tFont record;
    // Forty letters are well over the limit; only the font's name is cut, to 31.
    record.fontName = std::string(40, 'n');
    FontAttributes font;
    applyFontRecord(font, record);
    EXPECT_EQ(font.name, std::string(31, 'n'));
    record.fontName.clear();
    for (int i = 0; i < 40; ++i) record.fontName += "é";
    applyFontRecord(font, record);
    std::string expected;
    for (int i = 0; i < 31; ++i) expected += "é";
    EXPECT_EQ(font.name, expected);  // characters, not bytes
}

TEST_F(DisplayTexts, FontRecordsAreEqualOnlyWhenEveryFieldIs) {
    const tFont base{"Arial", 0xC0C0C0, 12, 0, 1, 0, 1};
    tFont copy;
    copyFontRecord(copy, base);
    EXPECT_EQ(fontRecordsEqual(copy, base), 1);
    // Each change must differ from base, so italic and strikeOut, which base sets, are cleared and
    // the other two flags are set. A field added to tFont needs an entry here too.
    const std::vector<void (*)(tFont&)> changes = {
        [](tFont& f) { f.fontName = "arial"; },  // names compare exactly
        [](tFont& f) { f.fontColour = 0xC0C0C1; },
        [](tFont& f) { f.fontSize = 11; },
        [](tFont& f) { f.bold = 1; },
        [](tFont& f) { f.italic = 0; },
        [](tFont& f) { f.underline = 1; },
        [](tFont& f) { f.strikeOut = 0; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Starting again from base keeps the difference to a single field.
        tFont changed = base;
        changes[i](changed);
        EXPECT_EQ(fontRecordsEqual(changed, base), 0) << "change " << i;
    }
}

TEST_F(DisplayTexts, RunIndexAtFindsTheRunHoldingAnOffset) {
    std::vector<FWordTxt> runs(2);
    runs[0].runLength = 3;
    runs[1].runLength = 4;
    // The first run covers offsets 0 to 2 and the second 3 to 6. Offset 7 is the end of the text
    // and belongs to the last run, like anything beyond it; a negative offset goes to the first.
    const std::vector<std::pair<std::int32_t, std::int32_t>> rows = {
        {0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 1}, {100, 1}, {-1, 0},
    };
    for (const auto& [offset, run] : rows) EXPECT_EQ(runIndexAt(runs, 2, offset), run) << offset;
    EXPECT_EQ(runIndexAt(runs, 1, 5), 0);    // only the runs counted are looked at
    EXPECT_EQ(runIndexAt(runs, 9, 5), 1);    // a count beyond the runs held is cut to them
    EXPECT_EQ(runIndexAt({}, 0, 0), -1);     // no run at all
    EXPECT_EQ(runIndexAt(runs, 0, 0), -1);
}

}  // namespace
