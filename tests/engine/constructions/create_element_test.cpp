// The factory: common defaults, the set-up of each kind, labels, texts from the editor, tables,
// axes lookup and the sample counts of curves.
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/model/element_list.h"
#include "engine/expr/expr_compiler.h"
#include "engine/texts/text_tables.h"
#include "tests/engine/recompute/recompute_test_support.h"

namespace {

// Records what creation asks of the windows.
class RecordingHost : public CreationHost {
public:
    // Kept in call order, with the state asked for, so a test can tell both that a button was
    // pressed and that another was not.
    std::vector<std::pair<elem*, std::int32_t>> pressed;
    std::int32_t redraws = 0;
    std::int32_t domains = 0;
    // Two different non-zero values, so that swapped or ignored coordinates show up in the axes
    // test.
    Point centre{12, -7};
    // Null until a test lends its own editor; the host does not own it.
    TextEditorSource* editor = nullptr;
    void pressButtonElement(boton* b, std::int32_t state) override { pressed.emplace_back(b, state); }
    // Writes both ends of an interval, as a graph needs one, and counts the requests.
    void setDefaultGraphDomain(CurveElement* g) override {
        ++domains;
        g->y = -3, g->x2 = 3;
    }
    // Nothing is recomputed here; the count alone shows whether a change of samples asked for a
    // redraw.
    void recomputeAndRedraw() override { ++redraws; }
    Point viewCentre() const override { return centre; }
    TextEditorSource* textEditor() override { return editor; }
};

// A rich edit as lines plus one format per position (line breaks included).
class FakeEditor : public TextEditorSource {
public:
    tFont font{"Times", 0x123456, 14};
    std::vector<std::string> lines;
    // Must stay as long as all lines together plus one entry for each line break the editor
    // counts, because positions index straight into it.
    std::vector<tFont> formats;
    tFont editorFont() const override { return font; }
    std::int32_t lineCount() const override { return static_cast<std::int32_t>(lines.size()); }
    std::string line(std::int32_t i) const override { return lines[i]; }
    // Adds a single format at the start of the line whatever the text, which keeps positions
    // aligned when an empty line turns into one blank, the change the text test makes.
    void setLine(std::int32_t i, const std::string& text) override {
        formats.insert(formats.begin() + offsetOf(i), font);
        lines[i] = text;
    }
    std::int32_t characterCount() const override { return static_cast<std::int32_t>(formats.size()); }
    tFont formatAt(std::int32_t position) const override { return formats[position]; }

private:
    std::int32_t offsetOf(std::int32_t line) const {
        std::int32_t pos = 0;
        for (std::int32_t i = 0; i < line; ++i) pos += static_cast<std::int32_t>(lines[i].size()) + 1;
        return pos;
    }
};

// Fixture that plugs the recording host into the global creation context and gives classes
// different looks, so that a wrong source of colour or style is noticed.
class Creation : public ConstructionTest {
public:
    RecordingHost host;
    void SetUp() override {
        ConstructionTest::SetUp();
        creationContext.host = &host;
        programOptions.classColour[ClassPunto] = 0x0000FF;
        programOptions.classStyle[ClassPunto] = 2;
        programOptions.classColour[ClassCircunferencia] = 0x00AA00;
        programOptions.classStyle[ClassCircunferencia] = 3;
        programOptions.classColour[ClassSegmento] = 0x111111;
        programOptions.classStyle[ClassSegmento] = 1;
        programOptions.classColour[ClassNumero] = 0x222222;
        programOptions.defaultDecimals = 3;
        // Captions and the words of checks are compared with the loaded tables, which must be
        // filled before any element is created.
        loadBuiltInTexts();
    }
    // The context outlives the fixture while the host is a member of it, so the pointer is dropped
    // before the host is destroyed.
    void TearDown() override {
        creationContext.host = nullptr;
        ConstructionTest::TearDown();
    }
};

TEST_F(Creation, EveryElementGetsTheCommonDefaultsAndGoesToTheTail) {
    elem* a = point(1, 2);
    EXPECT_EQ(doc->firstElement, a);
    EXPECT_EQ(doc->lastElement, a);
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(a->defined, 1);
    EXPECT_EQ(a->visible, VisibilityShown);
    EXPECT_EQ(a->colour, 0x0000FF);
    EXPECT_EQ(a->style, 2);
    EXPECT_EQ(a->decimals, 3);
    EXPECT_EQ(a->font, nullptr);

    // From here on a chosen colour replaces the class colour, but not the style: the segment below
    // gets 0xABCDEF with its class style 1.
    creationContext.useChosenColour = 1;
    creationContext.chosenColour = 0xABCDEF;
    elem* b = point(3, 4);
    ConstructionRequest& request = *constructionRequest;
    request.kind = KindSegmento;
    request.parent1 = a;
    request.parent2 = b;
    request.x2 = 9;
    request.mode = 5;
    request.aux = 7;
    elem* s = createElement(constructionRequest);
    EXPECT_EQ(s->mode, 5);
    EXPECT_EQ(s->aux, 0);  // only a curve intersection takes the request's index
    EXPECT_EQ(s->x2, 9);
    EXPECT_EQ(s->colour, 0xABCDEF);
    EXPECT_EQ(s->style, 1);
    EXPECT_EQ(a->nextElement, b);
    EXPECT_EQ(b->nextElement, s);
    EXPECT_EQ(doc->lastElement, s);
    EXPECT_EQ(s->nextElement, nullptr);
    // The request is left cleared.
    EXPECT_EQ(request.parent1, nullptr);
    EXPECT_EQ(request.parent2, nullptr);
    EXPECT_EQ(request.x2, 0);
    EXPECT_EQ(request.mode, -1);

    // Text-box elements: transparent background and their own font.
    elem* d = make(KindDistanciaPuntoPunto, a, b);
    ASSERT_NE(d->font, nullptr);
    EXPECT_EQ(d->font->fontName, programOptions.numbersFont.fontName);
    EXPECT_EQ(d->style, -1);
    EXPECT_EQ(d->measureKind, MeasureLength);
    // A new label reads the last mouse position, so it is fixed here rather than left to chance.
    creationContext.lastMouseX = creationContext.lastMouseY = 0;
    elem* label = make(KindNombre, a);
    EXPECT_EQ(label->font->fontColour, programOptions.namesFont.fontColour);
    // The chosen colour is still switched on; a label ignores it and follows the font for names.
    EXPECT_EQ(label->colour, programOptions.namesFont.fontColour);
    // The link goes both ways: the named element also points to its label.
    EXPECT_EQ(a->label, label);

    // Nothing is created without a document; the request is still cleared.
    currentDocument = nullptr;
    // The request is filled by hand because the point is that it is emptied even when creation
    // fails.
    request.kind = KindPuntoLibre;
    request.parent1 = a;
    EXPECT_EQ(createElement(constructionRequest), nullptr);
    EXPECT_EQ(request.parent1, nullptr);
}

// Runs through the kinds in one document. Later parts reuse a, b, c and the axes, and each sets
// the context fields it needs just before creating, so the order of the blocks matters.
TEST_F(Creation, EachKindGetsItsOwnSetUp) {
    programOptions.angleMarkFactor = 0.2;
    // Left on for the whole test, so each colour check also tells whether that kind obeys the
    // chosen colour.
    creationContext.useChosenColour = 1;
    creationContext.chosenColour = 0x010203;
    const std::int32_t numbers = programOptions.numbersFont.fontColour;
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* c = point(0, 10);

    elem* angle = make(KindAngulo, a, b, c);
    EXPECT_EQ(angle->y, 0.2);

    // Measurements take the colour of the numbers font, not the chosen one, and their box starts
    // attached. The ratio below is the contrast: its box starts free.
    for (elem* m : {make(KindDistanciaPuntoPunto, a, b), make(KindPendiente, make(KindSegmento, a, b))}) {
        EXPECT_EQ(m->colour, numbers);
        EXPECT_EQ(m->mode, ValueValid);
        EXPECT_EQ(m->aux, BoxAttached);
    }
    elem* ratio = make(KindProporcion, a, b, c);
    EXPECT_EQ(ratio->aux, BoxFree);
    EXPECT_EQ(ratio->mode, ValueValid);

    // A conic needs five points, more than the parent fields hold, so they travel through the
    // context's list and are kept in conicPoints.
    creationContext.pointList = {a, b, c, point(4, 4), point(6, 1)};
    auto* conic = static_cast<ConicElement*>(make(KindConica5Puntos));
    EXPECT_EQ(conic->colour, 0x00AA00);  // the circle class's look, not the chosen colour
    EXPECT_EQ(conic->style, 3);
    EXPECT_EQ(conic->conicPoints[4], creationContext.pointList[4]);

    auto* axes = static_cast<AxesElement*>(make(KindEjesCoordenadas, a));
    EXPECT_EQ(axes->xUnit, 40.0);
    EXPECT_EQ(axes->yUnit, 40.0);
    EXPECT_EQ(axes->xAxis.kind, KindEjeX);
    EXPECT_EQ(axes->yAxis.kind, KindEjeY);
    // The two axis lines are parts stored inside the axes element. They refer to the origin point
    // as parent1 and back to their owner as parent2.
    EXPECT_EQ(axes->xAxis.parent1, a);
    EXPECT_EQ(axes->yAxis.parent2, axes);
    EXPECT_EQ(axes->xAxis.colour, 0x010203);

    elem* grid = make(KindCuadricula, axes);
    EXPECT_EQ(grid->colour, 0xC08000);
    EXPECT_EQ(grid->style, 1);

    // Set before the coordinates are made, so they are created in a polar document.
    doc->coordinateSystem = CoordinatesPolar;
    auto* coords = static_cast<CoordinatesElement*>(make(KindCoordenadasPunto, b, axes));
    EXPECT_EQ(coords->mode, ValueUndefined);
    EXPECT_EQ(coords->aux, BoxAttached);
    EXPECT_EQ(coords->x, 5.0);
    EXPECT_NEAR(coords->y, 7 * std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(coords->xPart.kind, KindCoordenadaX);
    // The parts follow the pattern of the axes: parent1 is the measured point and parent2 the
    // owning element. They begin valid while the whole begins undefined.
    EXPECT_EQ(coords->yPart.parent1, b);
    EXPECT_EQ(coords->yPart.parent2, coords);
    EXPECT_EQ(coords->xPart.mode, ValueValid);
    EXPECT_EQ(coords->xPart.colour, numbers);

    // Hidden before the button is made, because creation notes the state of each target at that
    // moment: a is shown and gives 0, c is hidden and gives 1.
    c->visible = VisibilityHidden;
    creationContext.pointList = {a, c};
    auto* button = static_cast<boton*>(make(KindBotonOcultarVer));
    EXPECT_EQ(button->caption, messageText(1104));
    EXPECT_EQ(button->colour, 0);
    EXPECT_EQ(button->style, 0xC0C0C0);
    EXPECT_EQ(button->aux, 1);
    EXPECT_EQ(button->targetCount, 2);
    EXPECT_EQ(button->targetFlags, (std::vector<std::int32_t>{0, 1}));
    // Creating a show/hide button presses it once through the host, with state 1.
    ASSERT_EQ(host.pressed.size(), 1u);
    EXPECT_EQ(host.pressed[0].first, button);
    EXPECT_EQ(host.pressed[0].second, 1);
    auto* mover = static_cast<boton*>(make(KindBotonMovimiento));
    EXPECT_EQ(mover->caption, messageText(1131));
    EXPECT_EQ(host.pressed.size(), 1u);  // a movement button is not pressed

    creationContext.pastedImage = {'B', 'M', 1, 2};
    auto* picture = static_cast<BitmapElement*>(make(KindBitmap, a));
    EXPECT_EQ(picture->image, creationContext.pastedImage);
    EXPECT_EQ(picture->mode, 1);
    EXPECT_EQ(picture->style, -1);
    // With no parent to stand on, the mode is 0 instead of 1.
    EXPECT_EQ(make(KindBitmap)->mode, 0);

    creationContext.pointList = {a, b, c};
    auto* poly = static_cast<PolygonElement*>(make(KindPoligono));
    ASSERT_EQ(poly->sideCount, 3);
    // Side i runs from vertex i to the next one, and the last side closes the figure from c back
    // to a. parent3 leads from a side to its polygon.
    EXPECT_EQ(poly->sides[2].parent1, c);
    EXPECT_EQ(poly->sides[2].parent2, a);
    EXPECT_EQ(poly->sides[1].parent3, poly);
    EXPECT_EQ(poly->sides[0].kind, KindLadoPoligono);
    EXPECT_EQ(poly->sides[0].colour, 0x010203);

    // Checks take their texts from the class words.
    auto* check = static_cast<comprop*>(make(KindComprobadorPertenencia, a, poly));
    EXPECT_EQ(check->trueText, ClassNameTexts[ClassWordPertenece]);
    EXPECT_EQ(check->falseText, ClassNameTexts[ClassWordNoPertenece]);
    EXPECT_FALSE(check->trueText.empty());
    EXPECT_EQ(check->colour, numbers);

    // Graphs: 250 samples and the default domain.
    auto* graph = static_cast<CurveElement*>(make(KindRepresentacionFuncion, nullptr, axes));
    EXPECT_EQ(graph->sampleCount, 250);
    EXPECT_EQ(graph->samplePoints.size(), 250u);
    // This is the only graph of the test, so one request means the default domain is set once per
    // graph.
    EXPECT_EQ(host.domains, 1);
}

// Each sample of a locus means working out the traced element again, so the starting count drops
// with its class: 80 for a point (the option's value), 50 for a circle, 30 for another locus.
TEST_F(Creation, ALocusStartsWithFewerSamplesTheHeavierItsTracedElement) {
    programOptions.defaultLocusPoints = 80;
    elem* seg = make(KindSegmento, point(0, 0), point(50, 0));
    elem* driver = pointOn(seg, 0.1);
    elem* traced = make(KindPuntoMedio, driver, point(3, 3));
    auto* ofPoint = static_cast<CurveElement*>(make(KindLugarGeometrico, traced, driver));
    auto* ofCircle = static_cast<CurveElement*>(make(KindLugarGeometrico, make(KindCircunferenciaCentroPunto, traced, driver), driver));
    auto* ofLocus = static_cast<CurveElement*>(make(KindLugarGeometrico, ofPoint, driver));
    EXPECT_EQ(ofPoint->sampleCount, 80);
    EXPECT_EQ(ofPoint->usedSamples, 80);
    // Colours are stored per sample and must be sized with the count.
    EXPECT_EQ(ofPoint->sampleColours.size(), 80u);
    EXPECT_EQ(ofCircle->sampleCount, 50);
    EXPECT_EQ(ofLocus->sampleCount, 30);

    // A point locus over a grid takes the point class's look.
    elem* node = make(KindPuntoEnCuadricula, make(KindCuadricula, make(KindEjesCoordenadas, point(0, 0))));
    elem* overGrid = make(KindLugarGeometrico, make(KindPuntoMedio, node, point(1, 1)), node);
    EXPECT_EQ(overGrid->colour, programOptions.classColour[ClassPunto]);
    EXPECT_EQ(overGrid->style, programOptions.classStyle[ClassPunto]);

    // Sample counts stay within their bounds; an unchanged count is not resampled.
    setSampleCount(ofLocus, 3);
    // The lower bound depends on what is traced: 5 for a locus of a locus, and 10 for the locus of
    // a point checked further down. The upper bound checked is 50000.
    EXPECT_EQ(ofLocus->sampleCount, 5);
    EXPECT_EQ(ofLocus->samplePoints.size(), 5u);
    EXPECT_EQ(host.redraws, 1);
    setSampleCount(ofLocus, 70000);
    EXPECT_EQ(ofLocus->sampleCount, 50000);
    EXPECT_EQ(host.redraws, 2);
    // The count is already 50000 after clamping, so nothing is resampled and the redraw count
    // stays at 2.
    setSampleCount(ofLocus, 50000);
    EXPECT_EQ(host.redraws, 2);
    setSampleCount(ofPoint, 3);
    EXPECT_EQ(ofPoint->sampleCount, 10);

    // The driver a locus ultimately sweeps, through a driver that lies on a locus.
    elem* onLocus = pointOn(ofPoint, 0.3);
    elem* second = make(KindLugarGeometrico, make(KindPuntoMedio, onLocus, point(9, 9)), onLocus);
    EXPECT_EQ(findUltimateDriver(second), driver);
    EXPECT_EQ(findUltimateDriver(ofPoint), driver);
}

TEST_F(Creation, AParameterIsRangedTenEitherSideTruncated) {
    // Ten is subtracted or added first and the result is then cut toward zero: 3.7 - 10 = -6.3
    // gives -6, whereas cutting 3.7 to 3 first would give -7. The value itself keeps its fraction.
    const struct {
        double value, low, high;
    } rows[] = {{3.7, -6, 13}, {-3.5, -13, 6}, {0, -10, 10}, {25.25, 15, 35}};
    for (const auto& row : rows) {
        auto* p = static_cast<ParameterElement*>(number(row.value));
        EXPECT_EQ(p->x, row.value);
        EXPECT_EQ(p->minValue, row.low) << row.value;
        EXPECT_EQ(p->maxValue, row.high) << row.value;
        EXPECT_EQ(p->mode, ValueValid);
    }
}

TEST_F(Creation, ACalculationCopiesTheCalculatorsExpression) {
    elem* a = number(2);
    elem* f = make(KindFuncion);
    // Operands and functions come in separate lists and are joined in that order in refs, a before
    // f; only the operands count as parameters.
    creationContext.calcOperands = {a};
    creationContext.calcFunctions = {f};
    creationContext.calcExpressionText = "2*a + pi";
    CompiledExpression compiled;
    // The expression is compiled here too, giving the expected codes. The calculator's copy then
    // gets one extra code so that the end mark, not the vector size, decides how much is taken.
    ASSERT_EQ(compileExpressionText(creationContext.calcExpressionText, "A", 1, FunctionCalculation, compiled), 1);
    creationContext.calcPostfixCodes = compiled.postfixCodes;
    creationContext.calcPostfixCodes.push_back(55);  // whatever follows the 0 is not copied
    creationContext.currentFunctionType = FunctionCalculation;
    auto* calc = static_cast<funcion*>(make(KindCalculo));
    EXPECT_EQ(calc->paramCount, 1);
    EXPECT_EQ(calc->refCount, 2);
    EXPECT_EQ(calc->refs, (std::vector<elem*>{a, f}));
    EXPECT_EQ(calc->refSerials.size(), 2u);
    EXPECT_EQ(calc->postfixCodes, compiled.postfixCodes);
    EXPECT_EQ(calc->codeCount, static_cast<std::int32_t>(compiled.postfixCodes.size()));
    EXPECT_EQ(calc->expressionText, "2*a + pi");
    ASSERT_EQ(calc->valueCount, 2 + 2 + 1);  // two constants, two references, the result
    EXPECT_EQ(calc->valueTable[3], 2.0);
    // Constants are kept as numbers in the value table; pi sits in the last of its five slots.
    EXPECT_NEAR(calc->valueTable[4], std::numbers::pi, 1e-15);
    EXPECT_EQ(calc->mode, FunctionCalculation);
    EXPECT_EQ(calc->colour, programOptions.numbersFont.fontColour);
}

TEST_F(Creation, ATableStoresItsFirstRowAndSeesChanges) {
    elem* a = number(1.5);
    elem* b = number(-2);
    creationContext.pointList = {a, b};
    auto* t = static_cast<TableElement*>(make(KindTabla));
    EXPECT_EQ(t->mode, ValueUndefined);
    EXPECT_EQ(t->rowCount, 1);
    EXPECT_EQ(t->columns, (std::vector<elem*>{a, b}));
    EXPECT_EQ(t->tableValues[0], 1.5);
    // Values are stored column by column, TableRows apart, so this is row 0 of the second column.
    // Row 1 of the same column is at TableRows + 1.
    EXPECT_EQ(t->tableValues[TableRows], -2.0);
    EXPECT_EQ(hasTableRowChanged(t), 0);
    // A change is noticed by comparing the live values with the stored row, so storing the row
    // again makes the table up to date.
    a->x = 4;
    EXPECT_EQ(hasTableRowChanged(t), 1);
    storeTableRow(t, 0);
    EXPECT_EQ(hasTableRowChanged(t), 0);
    b->mode = ValueUndefined;  // a value that cannot be computed is stored as +infinity
    storeTableRow(t, 1);
    EXPECT_EQ(t->tableValues[TableRows + 1], std::numeric_limits<double>::infinity());
    // Valid rows end at TableRows - 1, so this is the first index outside. Writing it would land
    // in the next column or past the end.
    storeTableRow(t, TableRows);  // outside the table: nothing
}

TEST_F(Creation, ALabelIsShownOrHiddenAndPlacedByTheClassOfWhatItNames) {
    doc->viewLeft = 0, doc->viewTop = 0;  // pixel (px, py) is world (px, -py)
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    // The mouse position must be set before make, since creation turns it into the label's place
    // on the named element.
    const auto labelAt = [&](elem* named, std::int32_t px, std::int32_t py) {
        creationContext.lastMouseX = px;
        creationContext.lastMouseY = py;
        recompute();  // the named element stands where it is drawn
        return static_cast<nombre*>(make(KindNombre, named));
    };
    // For a point the mouse is ignored: the label gets a fixed offset of 4 by 4.
    nombre* ofPoint = labelAt(a, 50, 50);
    EXPECT_EQ(ofPoint->mode, 1);
    EXPECT_EQ(ofPoint->labelOffsetX, 4.0);
    EXPECT_EQ(ofPoint->labelOffsetY, 4.0);
    // A segment's label also ignores the mouse and starts at the middle, fraction 0.5.
    nombre* ofSegment = labelAt(make(KindSegmento, a, b), 3, 3);
    EXPECT_EQ(ofSegment->y2, 0.5);
    EXPECT_EQ(ofSegment->labelOffsetX, 0.0);
    // Pixel (-30, 40) is world (-30, -40), at distance 50 from a. It lies on the side away from b,
    // so the position along the line is negative.
    nombre* behindLine = labelAt(make(KindRectaPor2Puntos, a, b), -30, 40);
    EXPECT_NEAR(behindLine->y2, -50.0, 1e-9);
    // Pixel (0, -20) is world (0, 20), and the label keeps the direction from the centre, a
    // quarter turn.
    nombre* ofCircle = labelAt(make(KindCircunferenciaCentroPunto, a, b), 0, -20);  // straight above
    EXPECT_NEAR(ofCircle->y2, std::numbers::pi / 2, 1e-12);
    elem* axes = make(KindEjesCoordenadas, a);
    // Mode 0 hides the label. Axes, grids, graphs and numbers start this way, while a locus
    // depends on what it traces: shown for a point, hidden for a segment.
    EXPECT_EQ(labelAt(axes, 0, 0)->mode, 0);
    EXPECT_EQ(labelAt(make(KindCuadricula, axes), 0, 0)->mode, 0);
    EXPECT_EQ(labelAt(make(KindRepresentacionFuncion, nullptr, axes), 0, 0)->mode, 0);
    EXPECT_EQ(labelAt(number(1), 0, 0)->mode, 0);
    elem* seg = make(KindSegmento, a, b);
    elem* driver = pointOn(seg, 0.5);
    EXPECT_EQ(labelAt(make(KindLugarGeometrico, make(KindPuntoMedio, driver, b), driver), 0, 0)->mode, 1);
    EXPECT_EQ(labelAt(make(KindLugarGeometrico, make(KindSegmento, driver, b), driver), 0, 0)->mode, 0);
}

TEST_F(Creation, ATextTakesItsLinesAndRunsFromTheEditor) {
    FakeEditor editor;
    host.editor = &editor;
    // The editor has no lines yet, which is allowed: there are no runs, but the colour and base
    // font still come from the editor.
    auto* empty = static_cast<TextElement*>(make(KindTexto));
    EXPECT_EQ(empty->mode, 0);
    EXPECT_EQ(empty->runCount, 0);
    EXPECT_EQ(empty->colour, 0x123456);
    ASSERT_NE(empty->baseFont, nullptr);
    EXPECT_EQ(empty->baseFont->fontName, "Times");

    // "ab cd" with the blank in the first word's format, then an empty line.
    tFont bold = editor.font;
    bold.bold = 1;
    editor.lines = {"ab cd", ""};
    // Six entries: five characters and the break after them. Breaks count in the runs, so the bold
    // run covers c, d and the break.
    editor.formats = {editor.font, editor.font, editor.font, bold, bold, bold};  // the break is bold too
    auto* text = static_cast<TextElement*>(make(KindTexto));
    EXPECT_EQ(text->mode, 2);
    EXPECT_EQ(text->lines, (std::vector<std::string>{"ab cd", " "}));
    EXPECT_EQ(editor.lines[1], " ");  // written back into the editor first
    // The lengths 3 + 3 + 1 cover the seven positions the editor has once the blank is written
    // back. The blank carries the plain editor font, so it cannot join the bold run before it.
    ASSERT_EQ(text->runCount, 3);
    EXPECT_EQ(text->runs[0].runLength, 3);
    EXPECT_EQ(text->runs[1].runLength, 3);
    EXPECT_EQ(text->runs[1].runFont.bold, 1);
    EXPECT_EQ(text->runs[2].runLength, 1);  // the blank that stands for the empty line
}

TEST_F(Creation, AxesAreFoundOrCreatedOnAHiddenOriginAtTheViewCentre) {
    elem* out = nullptr;
    // With the second argument 0 the search only looks: it reports 0 and leaves the document
    // empty.
    EXPECT_EQ(findOrCreateAxes(out, 0), 0);
    EXPECT_EQ(doc->firstElement, nullptr);
    EXPECT_EQ(findOrCreateAxes(out, 1), 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind, KindEjesCoordenadas);
    elem* origin = out->parent1;
    EXPECT_EQ(origin->kind, KindPuntoLibre);
    EXPECT_EQ(origin->visible, VisibilityHidden);
    EXPECT_EQ(origin->x, 12);
    EXPECT_EQ(origin->y, -7);
    // The axis line's second point is ten units right of the origin, 12 + 10, which is only there
    // if the new axes were recomputed before the call returned.
    EXPECT_EQ(static_cast<AxesElement*>(out)->xAxis.x2, 22);  // recomputed at once
    // Just the origin and the axes enter the list; the two axis lines live inside the axes
    // element.
    EXPECT_EQ(elementListLength(doc->firstElement), 2);

    elem* first = out;
    elem* second = make(KindEjesCoordenadas, point(1, 1));
    recompute();
    // The result counts the usable axes, here two, and the first in list order is handed out. A
    // caller can thus tell when there is a choice.
    EXPECT_EQ(findOrCreateAxes(out, 1), 2);
    EXPECT_EQ(out, first);
    // Shown axes win over hidden ones, so the second is now returned and nothing new is created.
    first->visible = VisibilityHidden;
    EXPECT_EQ(findOrCreateAxes(out, 1), 1);
    EXPECT_EQ(out, second);
    // With no shown axes left, hidden ones are accepted rather than ignored; internal ones are
    // passed over, so the count is 1.
    second->visible = VisibilityInternal;
    EXPECT_EQ(findOrCreateAxes(out, 0), 1);
    EXPECT_EQ(out, first);
}

TEST_F(Creation, AnIntersectionByTheToolGetsItsCaseOtherwiseKeepsTheOneGiven) {
    elem* line = make(KindRectaPor2Puntos, point(0, 0), point(1, 0));
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(0, 5));
    // The tool is given line then circle, but the case is defined for circle then line, so
    // creation swaps the parents. The 1 added to the case is the one passed in.
    elem* byTool = intersection(line, circle, 1);
    EXPECT_EQ(byTool->mode, CaseCircleLine + 1);
    EXPECT_EQ(byTool->parent1, circle);
    // No swap and no case lookup here: a given mode already assumes this order of parents, and
    // changing either would select another intersection.
    ConstructionRequest request;
    request.kind = KindPuntoInterseccion;
    request.parent1 = line;
    request.parent2 = circle;
    request.mode = 7;
    elem* copied = createElement(&request);  // a macro or a paste gives the case itself
    EXPECT_EQ(copied->mode, 7);
    EXPECT_EQ(copied->parent1, line);
}

TEST_F(Creation, AnIterationListsSourcesImagesAndTheirDependents) {
    elem* a = point(0, 0);
    elem* b = point(10, 0);
    elem* seg = make(KindSegmento, a, b);
    // Depends on both sources just as seg does, but is hidden, so it must not appear among the
    // members.
    elem* hidden = make(KindPuntoMedio, a, b);
    hidden->visible = VisibilityHidden;
    // seg->parent2 is b, so this image depends on the sources as well. It must still be listed
    // once, as an image and not again as a dependent.
    elem* ia = make(KindPuntoMedio, a, seg->parent2);
    elem* ib = point(20, 5);
    elem* count = number(4);
    // The first row holds the sources and each further row one set of images. The empty last row
    // is not counted, which leaves one set.
    creationContext.iterationRows = {{a, b}, {ia, ib}, {}};
    creationContext.iterationCount = 6;
    creationContext.iterationCountElement = count;
    auto* it = static_cast<IterationElement*>(make(KindIteracion));
    EXPECT_EQ(it->sourceCount, 2);
    EXPECT_EQ(it->imageSetCount, 1);
    // The depth comes from the context's count of 6, not from the number element's value 4; the
    // element only sets the flag and joins the members.
    EXPECT_EQ(it->depth, 6);
    EXPECT_EQ(it->depthFromNumber, 1);
    EXPECT_EQ(it->drawCopyPoints, 1);
    EXPECT_EQ(it->useOwnColour, 1);
    // Sources, images, the shown dependents of the sources in list order, the depth element last.
    EXPECT_EQ(it->members, (std::vector<elem*>{a, b, ia, ib, seg, count}));
    EXPECT_EQ(it->memberCount, 6);
    // Entries are indices into members, laid out by source and then by image set: source 0 (a)
    // maps to member 2 (ia), source 1 (b) to member 3 (ib).
    EXPECT_EQ(it->imageIndex[0 * IterationImageRows + 0], 2);
    EXPECT_EQ(it->imageIndex[1 * IterationImageRows + 0], 3);
    // Dependents are found by marking elements, and a mark left set could mislead the next search
    // that uses the same field.
    EXPECT_EQ(a->mark, 0);  // the work marks are left clear
}

}  // namespace
