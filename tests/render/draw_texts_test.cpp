// Text-bearing elements: number texts and their opaque or transparent boxes, labels at their
// placement, multi-font free texts cut into runs, tables with their cell metrics and headings,
// buttons, bitmaps, coordinate pairs placing their parts, and the reduced canvases' boxes.
#include <QBuffer>
#include <QImage>

#include <limits>

#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "render/draw_texts.h"
#include "render/hit_tests.h"
#include "tests/render/draw_fixture.h"

namespace {

// Nominal metrics: a 12-point font is 16 pixels high and advances 8 pixels a character.
constexpr int Advance12 = 8;
// Twice the point size doubles the nominal advance, which puts the "e" after the large "d" at 2 +
// 16 = 18.
constexpr int Advance24 = 16;

// Elements point to their names without owning them, so the fixture keeps the names alive for the
// whole test while the elements themselves may be locals.
class DrawTextTest : public DrawTest {
public:
    // Holding pointers rather than objects keeps each name's address fixed when the vector grows,
    // and the elements rely on that address.
    std::vector<std::unique_ptr<nombre>> labels;

    static std::unique_ptr<tFont> font(Colour colour, int size = 12) {
        auto f = std::make_unique<tFont>();
        f->fontName = "Arial";
        f->fontColour = static_cast<std::int32_t>(colour);
        f->fontSize = size;
        return f;
    }
    // The element takes the raw pointer before the name moves into the vector. Moving a unique_ptr
    // leaves the object where it is, so the pointer stays good, and the returned one lets a test
    // set further fields.
    nombre* labelFor(elem* e, const std::string& text) {
        auto label = std::make_unique<nombre>();
        label->kind = KindNombre;
        label->labelText = text;
        label->font = font(Red);
        e->label = label.get();
        labels.push_back(std::move(label));
        return labels.back().get();
    }
    // A shown length measurement with its box anchored at world (5, 25), pixel (5, 5).
    static void fillNumber(elem& n, double value, std::int32_t style) {
        // For a number, x holds the measured value and not a position; the anchor of the text is
        // (x2, y2). The style is the box's background colour, or -1 for a transparent box.
        n.kind = KindDistanciaPuntoPunto;
        n.x = value;
        n.x2 = 5.0;
        n.y2 = 25.0;
        n.mode = ValueValid;
        n.decimals = 2;
        n.defined = 1;
        n.visible = VisibilityShown;
        n.style = style;
        n.font = font(Red);
    }
};

// The text is the label, the value and, for a number with a measure kind, a blank and the unit: "d
// = " + "3.14" + " cm". An undefined value puts the message in place of both value and unit, and
// 2e7 switches to exponent form in spite of the two decimals.
TEST_F(DrawTextTest, ANumberShowsItsLabelValueAndUnit) {
    // Setting the message here fixes the expected string, whatever texts are loaded otherwise.
    setTextById(NotExistingMessageId, "no existente");
    doc->lengthUnit = UnitCm;
    struct Case {
        const char* name;
        double value;
        std::int32_t measure;
        std::int32_t mode;
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"length", 3.14159, MeasureLength, ValueValid, "d = ", "d = 3.14 cm"},
        {"no measure kind", 3.14159, MeasureNone, ValueValid, "", "3.14"},
        {"undefined", 3.0, MeasureLength, ValueUndefined, "d = ", "d = no existente"},
        {"large", 2e7, MeasureNone, ValueValid, "", "2e+07"},
    };
    RecordingCanvas& r = recordBack();
    for (const Case& c : cases) {
        r.clear();
        // A new element for each case keeps the label of an earlier case from showing up in one
        // that has none.
        elem n;
        fillNumber(n, c.value, -1);
        n.measureKind = c.measure;
        n.mode = c.mode;
        // An empty string means no name object at all, which is a different case from a name with
        // empty text.
        if (*c.label) labelFor(&n, c.label);
        drawNumberElement(r, &n, Red);
        const auto texts = r.callsOf(CanvasOp::TextOut);
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0]->text, c.expected) << c.name;
        EXPECT_EQ(texts[0]->points[0], (PixelPoint{5, 5})) << c.name;
    }
}

TEST_F(DrawTextTest, ANumberBoxIsOpaqueInItsBackgroundOrTransparent) {
    elem n;
    fillNumber(n, 1.0, static_cast<std::int32_t>(Blue));
    back().fill(ColourWhite);
    drawNumberElement(backCanvas(), &n, Red);
    // The text's cell is filled from the anchor pixel on.
    EXPECT_EQ(back().pixel(5, 5), Blue);
    EXPECT_EQ(back().pixel(4, 5), ColourWhite);
    // This is a floor and not an exact count, so the test does not depend on the precise size of
    // the cell.
    EXPECT_GT(countNot(back(), ColourWhite), 40);

    n.style = -1;
    back().fill(ColourWhite);
    drawNumberElement(backCanvas(), &n, Red);
    int blue = 0, red = 0;
    // Both ends are included, because the bitmap has a pixel column at W and a row at H.
    for (int y = 0; y <= H; ++y)
        for (int x = 0; x <= W; ++x) {
            blue += back().pixel(x, y) == Blue ? 1 : 0;
            // White also has full red, so the low blue is what singles out the glyphs. The
            // thresholds leave room for smoothed edges.
            red += redOf(back().pixel(x, y)) > 200 && blueOf(back().pixel(x, y)) < 100 ? 1 : 0;
        }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(red, 0);  // the glyphs in the colour given

    RecordingCanvas& r = recordBack();
    // The drawing method does not skip a hidden number. It draws it in the hidden colour in place
    // of the Red passed in, so leaving hidden elements out is up to the caller.
    n.visible = VisibilityHidden;
    drawNumberElement(r, &n, Red);
    ASSERT_EQ(r.count(CanvasOp::TextOut), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.colour, Blue);  // the document's hidden colour
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->backgroundMode, BackgroundMode::Transparent);
}

// This goes through the whole redraw, because selection is read from the element and not passed to
// the drawing method. The two colours swap roles: the selection colour (green) fills the box and
// the document background (white) becomes the text colour, even though style -1 asks for no box.
TEST_F(DrawTextTest, ASelectedNumberIsItsBoxInTheSelectionColourWithTheTextInTheBackground) {
    elem* p = point(0.0, 0.0);
    elem* q = point(3.0, 0.0);
    elem* n = make(KindDistanciaPuntoPunto, p, q);
    ASSERT_NE(n, nullptr);
    // These fields are set after make, so that whatever it computed for the new element cannot
    // shift the value or the anchor.
    n->x = 3.0;
    n->x2 = 5.0;
    n->y2 = 25.0;
    n->aux = BoxFree;
    n->mode = ValueValid;
    n->defined = 1;
    n->visible = VisibilityShown;
    n->style = -1;
    n->colour = static_cast<std::int32_t>(Red);
    n->selected = 1;
    RecordingCanvas& r = recordBack();
    redrawConstruction(&r, nullptr);
    const auto texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->backgroundMode, BackgroundMode::Opaque);
    EXPECT_EQ(texts[0]->backgroundColour, Green);
    EXPECT_EQ(texts[0]->font.colour, ColourWhite);
    // The style must be unchanged after the redraw, or a number once selected would keep an opaque
    // box.
    EXPECT_EQ(n->style, -1);  // the box's own background comes back
}

// Text is not drawn at a reduced scale. A plain rectangle of the text's scaled size stands for it,
// filled with the box colour and outlined in the colour given.
TEST_F(DrawTextTest, OnAReducedCanvasATextIsABoxScaledByTheView) {
    elem n;
    fillNumber(n, 1.0, static_cast<std::int32_t>(Blue));  // "1.00": 32 pixels wide, 16 high
    RecordingCanvas other(CanvasKind::Other, 100, 100);
    // The scale is a global, so it has to be set before both the mapping and the drawing for the
    // two to agree on the anchor pixel.
    viewScale = 0.5;
    n.x2 = 10.0;
    n.y2 = 50.0;
    PixelPoint p;
    mapWorldToScreen(10.0, 50.0, p.x, p.y);
    drawNumberElement(other, &n, Red);
    // A failing ASSERT leaves the test at once, so the scale is put back before the first check
    // and cannot leak into later tests.
    viewScale = 1.0;
    EXPECT_EQ(other.count(CanvasOp::TextOut), 0u);
    const auto boxes = other.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->points[0], p);
    // At scale 0.5 the 32 by 16 pixels of "1.00" become 16 by 8.
    EXPECT_EQ(boxes[0]->points[1], (PixelPoint{p.x + 4 * Advance12 / 2, p.y + 8}));
    EXPECT_EQ(boxes[0]->brush, (Brush{Blue, BrushStyle::Solid}));
    EXPECT_EQ(boxes[0]->pen.colour, Red);
    // The canvas is left with a clear pen, so code drawing after this has to set its own.
    EXPECT_EQ(other.pen().style, PenStyle::Clear);
}

TEST_F(DrawTextTest, ALabelIsDrawnAtItsPlacementInTheColourGiven) {
    elem owner;
    nombre* label = labelFor(&owner, "A");
    label->visible = VisibilityShown;
    label->style = -1;
    label->font = font(Green);
    // The name has its own placement in labelX and labelY; the owner's position plays no part.
    label->labelX = 12.0;
    label->labelY = 20.0;
    RecordingCanvas& r = recordBack();
    drawNameLabel(r, label, Green);
    ASSERT_EQ(r.count(CanvasOp::TextOut), 1u);
    const CanvasCall* t = r.callsOf(CanvasOp::TextOut)[0];
    EXPECT_EQ(t->text, "A");
    EXPECT_EQ(t->points[0], pixelOf(12.0, 20.0));
    EXPECT_EQ(t->font.colour, Green);
    EXPECT_EQ(t->backgroundMode, BackgroundMode::Transparent);
    // Off the plane: nothing, and no pixel is computed for it.
    r.clear();
    // Ten times the plane's size is beyond any limit taken from the plane.
    label->labelX = programOptions.planeSize * 10.0;
    drawNameLabel(r, label, Green);
    // NaN compares false with everything, so a test for "too far out" would let it pass. The
    // placement has to be proved inside, since turning NaN into a pixel number is undefined.
    label->labelX = std::numeric_limits<double>::quiet_NaN();
    drawNameLabel(r, label, Green);
    EXPECT_TRUE(r.calls().empty());
}

// A text in three runs over two lines. The number in a run is its length in characters, not an end
// position, and a line break takes two of them.
class DrawFreeTextTest : public DrawTextTest {
public:
    TextElement text;
    void SetUp() override {
        DrawTextTest::SetUp();
        text.kind = KindTexto;
        text.x = 2.0;
        text.y = 28.0;  // pixel (2, 2)
        // For a text, mode is the number of lines.
        text.mode = 2;
        text.lines = {"abc", "de"};
        text.baseFont = font(Red);
        // "ab" small red; "c", the line break and "d" large blue; "e" small red.
        text.runs = {{2, *font(Red)}, {4, *font(Blue, 24)}, {5, *font(Red)}};
        // The count is kept apart from the vector and has to be set along with it.
        text.runCount = 3;
    }
};

// A piece ends where the run or the line ends, so the blue run gives two pieces. Every line has
// the height of the largest font, and small and large pieces in a line share one baseline.
TEST_F(DrawFreeTextTest, RunsAreCutAtLineBreaksAndTheSecondPointFramesTheText) {
    RecordingCanvas& r = recordBack();
    drawTextElement(r, &text, -1);
    const auto texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    struct Piece {
        const char* text;
        int x;
        int size;
        Colour colour;
    };
    // Both lines are 40 pixels high (the large font's "Wg": 32 + 8); baselines at its ascent 32.
    const Piece expected[] = {{"ab", 2, 12, Red}, {"c", 2 + 2 * Advance12, 24, Blue}, {"d", 2, 24, Blue},
                              {"e", 2 + Advance24, 12, Red}};
    // The first line starts at pixel 2, so its baseline is 2 + 32 = 34; the second lies one line
    // height lower, at 74.
    const int baselines[] = {2 + 32, 2 + 32, 2 + 40 + 32, 2 + 40 + 32};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i]->text, expected[i].text) << i;
        EXPECT_EQ(texts[i]->points[0], (PixelPoint{expected[i].x, baselines[i]})) << i;
        EXPECT_EQ(texts[i]->font.size, expected[i].size) << i;
        EXPECT_EQ(texts[i]->font.colour, expected[i].colour) << i;
        EXPECT_EQ(texts[i]->textAlign, TextAlign::Baseline) << i;
        EXPECT_EQ(texts[i]->backgroundMode, BackgroundMode::Transparent) << i;
    }
    // Baseline alignment serves the mixed font sizes only. It must be put back, since the other
    // elements anchor their text by its top.
    EXPECT_EQ(r.textAlign(), TextAlign::Top);
    // Widest line "ab" + "c" = 16 + 16; two lines of 40.
    EXPECT_DOUBLE_EQ(text.x2, 2.0 + 32.0);
    EXPECT_DOUBLE_EQ(text.y2, 28.0 - 80.0);
}

TEST_F(DrawFreeTextTest, ARunInTheSymbolFontShowsGreekLettersAndTheRestStaysLatin) {
    text.lines = {"a+b", "P\u00F1Q"};
    // The last run's 5 is the two places of the line break plus the three characters of the second
    // line. The "+" has a run of its own that stays in the ordinary font.
    text.runs = {{1, *font(Red)}, {1, *font(Red)}, {1, *font(Red)}, {5, *font(Red)}};
    text.runs[0].runFont.fontName = "Symbol";
    text.runs[2].runFont.fontName = "Symbol";
    text.runs[3].runFont.fontName = "Symbol";
    text.runCount = 4;
    RecordingCanvas& r = recordBack();
    drawTextElement(r, &text, -1);
    const auto texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    // Letters are translated for output alone: a, b, P and Q become alpha, beta, Pi and Theta.
    EXPECT_EQ(texts[0]->text, "\u03B1");
    EXPECT_EQ(texts[1]->text, "+");
    EXPECT_EQ(texts[2]->text, "\u03B2");
    EXPECT_EQ(texts[3]->text, "\u03A0\u00F1\u0398");  // what is no letter stays
    EXPECT_EQ(text.lines[0], "a+b");  // what is stored stays Latin
}

TEST_F(DrawFreeTextTest, AParametricColourOverridesTheRunsAndMissingRunsFallBackToTheBaseFont) {
    elem driver;
    // The presence of a driver is what makes the element's own colour win over those of the runs;
    // what the driver holds is not set here.
    text.colourDriver = &driver;
    text.colour = static_cast<std::int32_t>(Green);
    RecordingCanvas& r = recordBack();
    // The last argument is the background of the text: -1 leaves it transparent, a colour makes it
    // opaque.
    drawTextElement(r, &text, static_cast<std::int32_t>(ColourWhite));
    ASSERT_EQ(r.count(CanvasOp::TextOut), 4u);
    for (const CanvasCall* t : r.callsOf(CanvasOp::TextOut)) {
        EXPECT_EQ(t->font.colour, Green);
        EXPECT_EQ(t->backgroundMode, BackgroundMode::Opaque);
    }
    EXPECT_EQ(text.runs[0].runFont.fontColour, static_cast<std::int32_t>(Red));  // the stored runs stay

    // No runs (a file may hold such a text), more lines claimed than stored, a negative run.
    text.colourDriver = nullptr;
    text.runCount = 0;
    text.mode = 5;
    r.clear();
    drawTextElement(r, &text, -1);
    // Without runs nothing cuts the lines, so each stored line is one piece in the base font, and
    // the three lines claimed but not stored add nothing.
    ASSERT_EQ(r.count(CanvasOp::TextOut), 2u);
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->text, "abc");
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.colour, Red);
    // A negative length must not move the position backwards. The text still comes out as its two
    // whole lines.
    text.runs = {{-7, *font(Blue)}};
    text.runCount = 1;
    r.clear();
    drawTextElement(r, &text, -1);
    EXPECT_EQ(r.count(CanvasOp::TextOut), 2u);
}

// A table of two columns and two rows whose values are stored column after column, with TableRows
// places for each. The value of row r in column c is at c * TableRows + r, however few rows are
// shown.
class DrawTableTest : public DrawTextTest {
public:
    static constexpr double Y = 250.0;
    TableElement table;
    elem a, b;
    void SetUp() override {
        DrawTextTest::SetUp();
        // The default view is 40 by 30 units, too small for cells about 71 units wide.
        setView(0.0, 0.0, 400.0, 300.0);  // room for the whole grid
        table.kind = KindTabla;
        table.visible = VisibilityShown;
        table.x2 = 10.0;
        table.y2 = Y;
        table.style = -1;
        table.decimals = 2;
        table.font = font(Red);
        table.columnCount = 2;
        table.rowCount = 2;
        a.kind = KindCalculo;
        b.kind = KindCalculo;
        // The heading is the label without its closing equals sign and blanks: "a=" gives "a" and
        // "longname =" gives "longname".
        labelFor(&a, "a=");
        labelFor(&b, "longname =");
        table.columns = {&a, &b};
        table.columnSerials = {0, 0};
        table.tableValues.assign(2 * TableRows, 0.0);
        table.tableValues[0] = 1.5;
        table.tableValues[1] = 2.25;
        // An infinite value is shown as " -", which also keeps it from widening the cells.
        table.tableValues[TableRows] = std::numeric_limits<double>::infinity();
        table.tableValues[TableRows + 1] = 10.0;
    }
    // Keeps the order of drawing, so comparing the result checks the sequence as well as the texts
    // and places.
    std::vector<std::pair<std::string, PixelPoint>> texts(const RecordingCanvas& r) {
        std::vector<std::pair<std::string, PixelPoint>> out;
        for (const CanvasCall* c : r.callsOf(CanvasOp::TextOut)) out.emplace_back(c->text, c->points[0]);
        return out;
    }
};

// Values come first, column by column, then the headings, which stand one cell height and 2 units
// above the first row. The font's red is used and not the Blue passed in.
TEST_F(DrawTableTest, CellsHeadingsAndCellSizeFollowTheLayout) {
    RecordingCanvas& r = recordBack();
    drawTableElement(r, &table, Blue);
    // "longname" (8 characters) is wider than any value ("10.00", 5).
    const int cw = 8 * Advance12 + 7, ch = 3 + 16;
    // Drawing stores the cell size in x and y. The table's box for picking is built from these two
    // fields.
    EXPECT_DOUBLE_EQ(table.x, cw);
    EXPECT_DOUBLE_EQ(table.y, ch);
    const auto at = [](double x, double y) { return pixelOf(x, y); };
    const std::vector<std::pair<std::string, PixelPoint>> expected = {
        {"1.50", at(10, Y)},           {"2.25", at(10, Y - ch)},       {" -", at(10 + cw, Y)},
        {"10.00", at(10 + cw, Y - ch)}, {"a", at(10, Y + ch + 2)},      {"longname", at(10 + cw, Y + ch + 2)},
    };
    EXPECT_EQ(texts(r), expected);
    for (const CanvasCall* c : r.callsOf(CanvasOp::TextOut)) {
        EXPECT_EQ(c->font.colour, Red);  // the font's own colour
        EXPECT_EQ(c->backgroundMode, BackgroundMode::Transparent);
    }
    // Grid: 3 horizontal, 3 vertical lines and two shadow lines; no background box.
    EXPECT_EQ(r.count(CanvasOp::LineTo), 8u);
    EXPECT_EQ(r.count(CanvasOp::Rectangle), 0u);
}

// Mode -100 swaps the directions, so each column's values run along one row. Headings no longer
// sit over cells, and the width follows "10.00" alone: 5 * 8 + 7 = 47.
TEST_F(DrawTableTest, ATransposedTableHasItsHeadingsLeftOfTheRowsAndOutOfTheCellWidth) {
    table.mode = -100;
    table.style = static_cast<std::int32_t>(Green);
    RecordingCanvas& r = recordBack();
    drawTableElement(r, &table, Blue);
    const int cw = 5 * Advance12 + 7, ch = 3 + 16;
    EXPECT_DOUBLE_EQ(table.x, cw);
    const auto at = [](double x, double y) { return pixelOf(x, y); };
    const std::vector<std::pair<std::string, PixelPoint>> expected = {
        {"1.50", at(10, Y)},          {"2.25", at(10 + cw, Y)},
        {" -", at(10, Y - ch)},       {"10.00", at(10 + cw, Y - ch)},
        {"a", at(10 - 5 - Advance12, Y)}, {"longname", at(10 - 5 - 8 * Advance12, Y - ch)},
    };
    EXPECT_EQ(texts(r), expected);
    // The background box without a pen: 2 columns x 2 rows of cells plus the closing line.
    const auto boxes = r.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->pen.style, PenStyle::Clear);
    EXPECT_EQ(boxes[0]->brush.colour, Green);
    // The box begins 3 units left of the anchor, where the texts start, and measures 2 * 47 + 2 =
    // 96 by 2 * 19 + 2 = 40 pixels.
    EXPECT_EQ(boxes[0]->points[0], at(7, Y));
    EXPECT_EQ(boxes[0]->points[1], (PixelPoint{at(7, Y).x + 2 * cw + 2, at(7, Y).y + 2 * ch + 2}));
}

// Both counts are limited to what is held, two columns of TableRows values; otherwise the loops
// would read past the vectors. The extra 2 in the expected count are the headings.
TEST_F(DrawTableTest, ARowCountBeyondTheStoreIsHeldToIt) {
    table.rowCount = 5000;
    table.columnCount = 7;  // more than the columns held
    RecordingCanvas& r = recordBack();
    drawTableElement(r, &table, Blue);
    EXPECT_EQ(r.count(CanvasOp::TextOut), static_cast<std::size_t>(2 * TableRows + 2));
}

// With aux 1 the button is raised and its caption moves up and left by one pixel. With aux 0 it is
// sunken, the caption sits on the anchor, and grey replaces the button's own green.
TEST_F(DrawTextTest, AButtonShowsItsCaptionRaisedOrSunken) {
    // The button has no caption of its own, so this message is used, with a blank added on each
    // side. That makes five characters, 40 pixels.
    setTextById(1104, "Ver");
    boton button;
    button.kind = KindBotonOcultarVer;
    button.x2 = 10.0;
    button.y2 = 20.0;
    button.style = static_cast<std::int32_t>(Green);
    button.font = font(Red);
    button.aux = 1;
    RecordingCanvas& r = recordBack();
    drawButtonElement(r, &button, Blue);
    const PixelPoint p = pixelOf(10.0, 20.0);
    ASSERT_EQ(r.count(CanvasOp::TextOut), 1u);
    const CanvasCall* caption = r.callsOf(CanvasOp::TextOut)[0];
    EXPECT_EQ(caption->text, " Ver ");
    EXPECT_EQ(caption->points[0], (PixelPoint{p.x - 1, p.y - 1}));
    EXPECT_EQ(caption->font.colour, Blue);
    const int w = 5 * Advance12;
    const auto boxes = r.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->points[0], (PixelPoint{p.x - 2, p.y - 2}));
    EXPECT_EQ(boxes[0]->points[1], (PixelPoint{p.x + w + 1, p.y + 16 + 4}));
    EXPECT_EQ(boxes[0]->brush.colour, Green);
    EXPECT_EQ(boxes[0]->pen.colour, rgbColour(192, 192, 192));

    r.clear();
    button.aux = 0;
    drawButtonElement(r, &button, Blue);
    const auto sunken = r.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(sunken.size(), 2u);
    EXPECT_EQ(sunken[0]->brush.colour, rgbColour(128, 128, 128));
    EXPECT_EQ(sunken[1]->pen.colour, ColourBlack);
    EXPECT_EQ(sunken[1]->brush.colour, rgbColour(128, 128, 128));  // not selected
    // The caption is fetched again because the earlier pointer belongs to the calls that were
    // cleared.
    caption = r.callsOf(CanvasOp::TextOut)[0];
    EXPECT_EQ(caption->points[0], p);
    EXPECT_EQ(caption->font.colour, rgbColour(192, 192, 192));
}

// Without a parent segment the second corner is ignored and only the top left one places the
// picture. With a segment the picture fills the rectangle between its two ends.
TEST_F(DrawTextTest, ABitmapStretchesAlongASegmentAndIsOtherwiseDrawnAtItsSize) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The element holds the bytes of a complete picture file, so the image is encoded here and not
    // copied as pixels.
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    BitmapElement bitmap;
    bitmap.kind = KindBitmap;
    bitmap.image.assign(bytes.begin(), bytes.end());
    bitmap.x = 5.0;
    bitmap.y = 25.0;
    bitmap.x2 = 30.0;
    bitmap.y2 = 10.0;
    RecordingCanvas& r = recordBack();
    drawBitmapElement(r, &bitmap, -1);
    ASSERT_EQ(r.count(CanvasOp::Draw), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::Draw)[0]->points[0], pixelOf(5.0, 25.0));
    EXPECT_EQ(r.count(CanvasOp::StretchDraw), 0u);

    elem* s1 = point(5.0, 25.0);
    elem* s2 = point(30.0, 10.0);
    bitmap.parent1 = make(KindSegmento, s1, s2);
    r.clear();
    drawBitmapElement(r, &bitmap, -1);
    ASSERT_EQ(r.count(CanvasOp::StretchDraw), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::StretchDraw)[0]->points[0], pixelOf(5.0, 25.0));
    EXPECT_EQ(r.callsOf(CanvasOp::StretchDraw)[0]->points[1], pixelOf(30.0, 10.0));

    // Any other style draws nothing; the selection frame is four width-3 sides; a damaged
    // picture and the reduced canvas draw no picture.
    r.clear();
    // The last argument picks the manner of drawing: -1 the picture, -2 the selection frame.
    drawBitmapElement(r, &bitmap, 1);
    EXPECT_TRUE(r.calls().empty());
    drawBitmapElement(r, &bitmap, -2);
    const auto sides = r.callsOf(CanvasOp::LineTo);
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(sides[0]->pen, (Pen{Green, 3, PenStyle::Solid}));
    r.clear();
    // Ten bytes end inside the 14-byte file header of a BMP, so no picture can be read from them.
    // Drawing has to go on without one.
    bitmap.image.resize(10);
    drawBitmapElement(r, &bitmap, -1);
    EXPECT_EQ(r.count(CanvasOp::StretchDraw) + r.count(CanvasOp::Draw), 0u);
    RecordingCanvas other(CanvasKind::Other, 100, 100);
    drawBitmapElement(other, &bitmap, -1);
    // The reduced canvas gets two rectangles in place of the picture, even while its bytes cannot
    // be read.
    EXPECT_EQ(other.count(CanvasOp::Rectangle), 2u);
}

// The pair is one text, yet each part receives the place where its own number begins. One world
// unit is one pixel here, so text widths add directly to world coordinates.
TEST_F(DrawTextTest, ACoordinatePairPlacesItsPartsUnderTheirNumbers) {
    CoordinatesElement c;
    c.kind = KindCoordenadasPunto;
    c.x2 = 3.0;
    c.y2 = 25.0;
    c.decimals = 2;
    c.style = -1;
    c.font = font(Red);
    c.xPart.x = 1.0;
    c.yPart.x = -2.5;
    labelFor(&c, "P");
    RecordingCanvas& r = recordBack();
    drawCoordinatesElement(r, &c, Red);
    ASSERT_EQ(r.count(CanvasOp::TextOut), 1u);
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->text, "P(1.00;-2.50)");
    // "P(" is two characters, so the first number starts at 3 + 16 = 19. "1.00;" adds five more,
    // which puts the second at 59.
    EXPECT_DOUBLE_EQ(c.xPart.x2, 3.0 + 2 * Advance12);
    EXPECT_DOUBLE_EQ(c.yPart.x2, 3.0 + 2 * Advance12 + 5 * Advance12);
    EXPECT_DOUBLE_EQ(c.yPart.y2, 25.0);
}

// The recording is never cleared, so the five draws line up in one list. A function shows its
// expression until it has a name, then the name alone, and a check picks its true or false text by
// its mode.
TEST_F(DrawTextTest, FunctionsChecksAndEquationsShowTheirOwnTexts) {
    RecordingCanvas& r = recordBack();
    funcion f;
    f.kind = KindCalculo;
    f.x2 = 5.0;
    f.y2 = 25.0;
    f.font = font(Red);
    f.expressionText = "2 * x";
    drawFunctionElement(r, &f, Red);
    labelFor(&f, "g");
    drawFunctionElement(r, &f, Red);
    comprop check;
    check.kind = KindComprobadorParalelismo;
    check.x2 = 5.0;
    check.y2 = 25.0;
    check.trueText = "yes";
    check.falseText = "no";
    check.mode = 1;
    drawCheckElement(r, &check, Red);
    check.mode = 0;
    drawCheckElement(r, &check, Red);
    ecuacion equation;
    equation.kind = KindEcuacionRecta;
    equation.x2 = 5.0;
    equation.y2 = 25.0;
    equation.equationText = "y = 2.00x";
    drawEquationElement(r, &equation, Red);
    std::vector<std::string> texts;
    for (const CanvasCall* c : r.callsOf(CanvasOp::TextOut)) {
        texts.push_back(c->text);
        EXPECT_EQ(c->points[0], (PixelPoint{5, 5}));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{expressionDisplayText(&f), "g", "yes", "no", "y = 2.00x"}));
    EXPECT_NE(texts[0], "2 * x");  // the display form, not the typed text
}

// The size is multiplied by 96 / ppi and rounded to the nearest whole number, an exact half going
// down: 10 at 128 is 7.5 and gives 7, 11 at 120 is 8.8 and gives 9. A size of 1 at 192 falls to 0.
TEST(NormaliseFontSize, RescalesTo96PixelsPerInchWithHalvesDown) {
    struct Case {
        int size, ppi, expected;
    };
    const Case cases[] = {{10, 96, 10}, {10, 120, 8}, {9, 120, 7}, {10, 128, 7}, {11, 120, 9}, {3, 192, 1}, {1, 192, 0}};
    for (const Case& c : cases) EXPECT_EQ(normaliseFontSize(c.size, c.ppi), c.expected) << c.size << " at " << c.ppi;
}

}  // namespace
