// Construction previews and main-view overlays on the recording canvas (nominal metrics: a 10-point
// font is 17 pixels high and each character advances 7) and on the real back buffer.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/texts/display_texts.h"
#include "engine/constructions/iteration.h"
#include "engine/texts/text_tables.h"
#include "render/previews.h"
#include "tests/render/draw_fixture.h"

namespace {

using Side = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Orders the two ends lexicographically, so a side drawn from A to B equals the same side drawn
// from B to A. For example, (9,2)-(3,7) and (3,7)-(9,2) both become {(3,7),(9,2)}.
Side sideOf(PixelPoint a, PixelPoint b) {
    std::pair<int, int> p{a.x, a.y}, q{b.x, b.y};
    return p < q ? Side{p, q} : Side{q, p};
}
// Rounds through pixelOf before comparing, so expectations written in world units meet the
// recorded calls in whole pixels, with no tolerance needed.
Side worldSide(Point a, Point b) { return sideOf(pixelOf(a.x, a.y), pixelOf(b.x, b.y)); }

// Keeps drawing order and duplicates. Tests that care about the order compare this vector
// directly; those that don't copy it into a set. A LineTo call records both its start and its end,
// so the preceding MoveTo isn't needed.
std::vector<Side> lineSides(const RecordingCanvas& r) {
    std::vector<Side> sides;
    for (const CanvasCall* c : r.callsOf(CanvasOp::LineTo)) sides.push_back(sideOf(c->points[0], c->points[1]));
    return sides;
}

// Adds what the previews need on top of DrawTest: loaded texts, a way to build number elements,
// and a reset of the overlay globals so that one test's rubber band or iteration row can't show up
// in the next.
class PreviewTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        loadBuiltInTexts();  // "no existente" and the unit words come from the text tables
    }
    void TearDown() override {
        rubberBandOverlay = RubberBandOverlay{};
        // -1 selects no row: drawIterationRowLabels draws nothing for it.
        iterationRow = -1;
        DrawTest::TearDown();
    }

    // A number element whose value text is anchored at world (x2, y2).
    elem number(double value, double x2, double y2) {
        // Returned by value and not owned by the document. Tests put its address in calcOperands,
        // so the local copy has to outlive the drawing call.
        elem e;
        e.kind = KindDistanciaPuntoPunto;
        e.defined = 1;
        e.visible = VisibilityShown;
        // Two decimals fix the text length: 1.5 becomes "1.50", 4 characters of 7, so 28 wide
        // under the nominal metrics.
        e.decimals = 2;
        e.x = value;
        e.x2 = x2;
        e.y2 = y2;
        return e;
    }
};

// ---- Rubber band --------------------------------------------------------------------------------

TEST_F(PreviewTest, RubberBandIsADottedFrameInTheSelectionColour) {
    RecordingCanvas& r = recordBack();
    // The active flag alone is enough to show the band; rectangleDefined isn't set here.
    pipeline.rubberBandActive = 1;
    rubberBandOverlay.start = {5.0, 25.0};
    rubberBandOverlay.corner = {20.0, 10.0};
    drawRubberBand();
    const std::vector<const CanvasCall*> lines = r.callsOf(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    for (const CanvasCall* c : lines) {
        EXPECT_EQ(c->pen.style, PenStyle::Dot);
        EXPECT_EQ(c->pen.width, 1);
        EXPECT_EQ(c->pen.colour, Green);
    }
    const std::vector<Side> sides = lineSides(r);
    const std::set<Side> got(sides.begin(), sides.end());
    // Neither the starting corner nor the direction of travel matters. Together with the count of
    // 4 above, equality also proves that no side was drawn twice.
    const std::set<Side> want{worldSide({5, 25}, {20, 25}), worldSide({20, 25}, {20, 10}),
                              worldSide({20, 10}, {5, 10}), worldSide({5, 10}, {5, 25})};
    EXPECT_EQ(got, want);
}

TEST_F(PreviewTest, RubberBandPixelsAreBrokenAlongEachSide) {
    clearCanvas(backCanvas());
    pipeline.rubberBandActive = 1;
    rubberBandOverlay.start = {5.0, 25.0};
    rubberBandOverlay.corner = {25.0, 10.0};
    drawRubberBand();
    const PixelPoint top = pixelOf(5.0, 25.0), bottom = pixelOf(25.0, 10.0);
    // The end column is exclusive, hence the + 1 to take in the right-hand corner pixel. World y
    // grows upwards and pixel y downwards, so y = 25 is the top row.
    const std::string topRow = row(back(), top.y, top.x, bottom.x + 1);
    EXPECT_NE(topRow.find('g'), std::string::npos) << topRow;
    EXPECT_NE(topRow.find('.'), std::string::npos) << "a dotted side has gaps: " << topRow;
    // Green and background are the two colours allowed on this row. With the two finds above, this
    // proves a broken line rather than a solid or an absent one.
    EXPECT_EQ(topRow.find_first_not_of("g."), std::string::npos) << topRow;
    // Nothing inside the frame.
    int inside = 0;
    // Both loops start one pixel inside the frame and stop one pixel short of it, so the dotted
    // sides aren't counted.
    for (int y = top.y + 1; y < bottom.y; ++y)
        for (int x = top.x + 1; x < bottom.x; ++x) inside += back().pixel(x, y) != ColourWhite ? 1 : 0;
    EXPECT_EQ(inside, 0);
}

TEST_F(PreviewTest, ADefinedRectangleStaysAfterTheRelease) {
    RecordingCanvas& r = recordBack();
    // The first member is rectangleDefined. With it set, the frame is drawn although this test
    // never raises rubberBandActive, which is the state once the button is up.
    rubberBandOverlay = {1, {5.0, 25.0}, {20.0, 10.0}};
    drawRubberBand();
    EXPECT_EQ(r.count(CanvasOp::LineTo), 4u);
}

TEST_F(PreviewTest, NoRubberBandWithoutEitherFlag) {
    RecordingCanvas& r = recordBack();
    rubberBandOverlay = {0, {5.0, 25.0}, {20.0, 10.0}};
    drawRubberBand();
    EXPECT_TRUE(r.calls().empty());
}

TEST_F(PreviewTest, ABandThatHasNotOpenedDrawsNothing) {
    RecordingCanvas& r = recordBack();
    pipeline.rubberBandActive = 1;
    // Start and corner coincide, as just after the press before the pointer has moved. The active
    // flag doesn't override this check.
    rubberBandOverlay.start = rubberBandOverlay.corner = {12.0, 12.0};
    drawRubberBand();
    EXPECT_TRUE(r.calls().empty());
    // Zero width but a height of 8: one differing coordinate is enough. All four sides are still
    // issued, the horizontal ones with no length.
    rubberBandOverlay.corner = {12.0, 20.0};  // a thin band is still shown
    drawRubberBand();
    EXPECT_EQ(r.count(CanvasOp::LineTo), 4u);
}

TEST_F(PreviewTest, APanCancelsThePendingRubberBand) {
    RecordingCanvas& r = recordBack();
    pipeline.rubberBandActive = 1;
    pipeline.panning = 1;
    // Both reasons to draw are present, the active flag and a defined rectangle, so the pan has to
    // beat each of them.
    rubberBandOverlay = {1, {5.0, 25.0}, {20.0, 10.0}};
    drawRubberBand();
    EXPECT_TRUE(r.calls().empty());
    // drawRubberBand changes state here as well as drawing: it clears both flags. That is why the
    // second call, made after panning has ended, still draws nothing.
    EXPECT_EQ(pipeline.rubberBandActive, 0);
    EXPECT_EQ(rubberBandOverlay.rectangleDefined, 0);
    pipeline.panning = 0;
    drawRubberBand();
    EXPECT_TRUE(r.calls().empty());
}

TEST_F(PreviewTest, TheRedrawEndsWithTheRubberBand) {
    RecordingCanvas& r = recordBack();
    // Gives the redraw something of the construction to paint, so that the order of construction
    // and frame is really tested.
    point(10.0, 10.0);
    pipeline.rubberBandActive = 1;
    rubberBandOverlay = {0, {2.0, 28.0}, {30.0, 3.0}};
    redrawConstruction(&backCanvas(), nullptr);
    // Indices into the full call list, not the calls themselves, because the check below is about
    // what comes after them. The frame is recognised by its dotted pen.
    std::vector<std::size_t> dotted;
    for (std::size_t i = 0; i < r.calls().size(); ++i)
        if (r.calls()[i].op == CanvasOp::LineTo && r.calls()[i].pen.style == PenStyle::Dot) dotted.push_back(i);
    // Must stop the test on failure, since dotted[0] is read next.
    ASSERT_EQ(dotted.size(), 4u);
    // After the frame's first side only the frame's own lines and end pixels follow.
    for (std::size_t i = dotted[0]; i < r.calls().size(); ++i) {
        const CanvasOp op = r.calls()[i].op;
        EXPECT_TRUE(op == CanvasOp::LineTo || op == CanvasOp::MoveTo || op == CanvasOp::SetPixel) << canvasOpName(op);
        if (op == CanvasOp::LineTo) {
            EXPECT_EQ(r.calls()[i].pen.style, PenStyle::Dot);
        }
    }
}

// ---- Polygon previews ---------------------------------------------------------------------------

TEST_F(PreviewTest, PolygonPreviewJoinsTheVerticesAndClosesThroughThePointer) {
    RecordingCanvas& r = recordBack();
    elem* a = point(5.0, 5.0);
    elem* b = point(30.0, 5.0);
    elem* c = point(30.0, 25.0);
    elem* unused = point(1.0, 1.0);
    // The null ends the list: the vertex behind it must not be joined, so three vertices count and
    // the point at (1, 1) leaves no line.
    const std::vector<elem*> vertices{a, b, c, nullptr, unused};
    const Point pointer{10.0, 20.0};
    drawPolygonPreview(r, vertices, Red, 1, pointer);
    const std::vector<const CanvasCall*> lines = r.callsOf(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    // Compared as a vector, so the order is fixed: the two edges between placed vertices, then the
    // pointer to the first vertex, then the pointer to the last. The pen checks below index the
    // lines by this order.
    EXPECT_EQ(lineSides(r), (std::vector<Side>{worldSide({5, 5}, {30, 5}), worldSide({30, 5}, {30, 25}),
                                               worldSide({10, 20}, {5, 5}), worldSide({10, 20}, {30, 25})}));
    EXPECT_EQ(lines[0]->pen.style, PenStyle::Solid);
    EXPECT_EQ(lines[1]->pen.style, PenStyle::Solid);
    EXPECT_EQ(lines[2]->pen.style, PenStyle::Dot) << "the guide back to the first vertex is dotted";
    EXPECT_EQ(lines[3]->pen.style, PenStyle::Solid);
    for (const CanvasCall* l : lines) EXPECT_EQ(l->pen.colour, Red);
}

TEST_F(PreviewTest, PolygonPreviewWithoutVerticesDrawsNothing) {
    RecordingCanvas& r = recordBack();
    drawPolygonPreview(r, {}, Red, 1, {10.0, 10.0});
    // A leading null is the same as an empty list; no guide is drawn from the pointer to a vertex
    // that isn't there.
    drawPolygonPreview(r, {nullptr}, Red, 1, {10.0, 10.0});
    EXPECT_TRUE(r.calls().empty());
}

TEST(StarPolygonTable, HoldsEveryCoprimeStarUpToThirtySides) {
    const auto table = starPolygonTable();
    // The pairs have n from 5 to 30 and 2 <= k < n/2 with no common factor. Half of the numbers
    // coprime to n lie below n/2, and k = 1 is left out as convex. For n = 7 that gives 6/2 - 1 =
    // 2 entries; summed over all n it gives 110.
    ASSERT_EQ(table.size(), 110u);
    // Sorted by n, then k. There is no entry for 6, because its one candidate, k = 2, shares a
    // factor with it.
    const std::pair<int, int> head[] = {{5, 2}, {7, 2}, {7, 3}, {8, 3}, {9, 2}, {9, 4}, {10, 3}, {11, 2}};
    for (std::size_t i = 0; i < std::size(head); ++i)
        EXPECT_EQ(std::make_pair(table[i].n, table[i].k), head[i]) << i;
    // The last four entries sit at 106 to 109, so this pins the end of the table as well as its
    // size.
    const std::pair<int, int> tail[] = {{29, 14}, {30, 7}, {30, 11}, {30, 13}};
    for (std::size_t i = 0; i < std::size(tail); ++i)
        EXPECT_EQ(std::make_pair(table[106 + i].n, table[106 + i].k), tail[i]) << i;
}

// The pointer at `degrees` clockwise from the first vertex, so that the counter-clockwise angle from
// the pointer to the vertex is that many degrees.
Point pointerAt(double degrees, Point centre, double radius) {
    // The minus sign turns clockwise in world coordinates, where y grows upwards.
    const double a = -degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Up to 180 degrees the angle gives a convex polygon with 360 / angle sides, cut to a whole number
// and capped at 30: 100 gives 3.6, so 3, and 1 gives 360, so 30. Beyond 180 it gives a star whose
// step 360k/n matches 360 minus the angle: 216 leaves 144 = 2 * 72, so 5/2; 210 leaves 150 = 5 *
// 30, so 12/5. At 359 just 1 degree is left, and 29/2 has the smallest step in the table.
TEST_F(PreviewTest, ThePointersAngleChoosesTheSidesAndTheStep) {
    const Point centre{20.0, 15.0}, first{30.0, 15.0};
    struct Case {
        double degrees;
        int n;
        int k;
    } cases[] = {{72.0, 5, 1}, {100.0, 3, 1}, {1.0, 30, 1}, {60.0, 6, 1}, {216.0, 5, 2},
                 {180.0 + 30.0, 12, 5}, {359.0, 29, 2}};
    for (const Case& c : cases) {
        ConstructionRequest request;
        // Values that no case expects, so the checks fail if chooseStarPolygon returns the count
        // without also storing sides and step in the request.
        request.mode = -1;
        request.kind = 0;
        EXPECT_EQ(chooseStarPolygon(&request, pointerAt(c.degrees, centre, 10.0), first, centre), c.n) << c.degrees;
        EXPECT_EQ(request.mode, c.n) << c.degrees;
        EXPECT_EQ(request.kind, c.k) << c.degrees;
    }
}

TEST_F(PreviewTest, APointerWithoutAnAngleGivesTheMostSides) {
    const Point centre{20.0, 15.0}, first{30.0, 15.0};
    ConstructionRequest request;
    // With the pointer on the centre there is no direction to measure. The result is the same as
    // for a very small angle: 30 sides, step 1.
    EXPECT_EQ(chooseStarPolygon(&request, centre, first, centre), 30);
    EXPECT_EQ(request.kind, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN fails every ordered comparison, so a range check can let it through; the answer must
    // still be a drawable polygon.
    EXPECT_EQ(chooseStarPolygon(&request, {nan, nan}, first, centre), 30);
    EXPECT_EQ(request.kind, 1);
    // EXPECT_EQ takes its arguments by reference, so request.mode is compared after the call has
    // written it. For so distant a pointer the test demands agreement and a valid range, not a
    // particular polygon.
    EXPECT_EQ(chooseStarPolygon(&request, {1e300, -1e300}, first, centre), request.mode);
    EXPECT_GE(request.mode, 3);
    EXPECT_LE(request.mode, 30);
}

TEST_F(PreviewTest, RegularPolygonPreviewDrawsSidesVerticesAndItsName) {
    RecordingCanvas& r = recordBack();
    const Point centre{20.0, 15.0}, first{30.0, 15.0};
    drawRegularPolygonPreview(r, 5, 2, 1, Red, first, centre);
    const std::vector<const CanvasCall*> lines = r.callsOf(CanvasOp::LineTo);
    // Five lines in all also means that the vertex marks add no LineTo calls of their own.
    ASSERT_EQ(lines.size(), 5u);
    // {5/2}: each side skips a vertex, so the first one ends 144 degrees on.
    Point second;
    // The step angle is k * 2 pi / n = 2 * 72 = 144 degrees, which is 4 pi / 5.
    rotatePoint(second, 4.0 * std::numbers::pi / 5.0, first, centre);
    EXPECT_EQ(lineSides(r)[0], worldSide(first, second));
    // Vertices in the point class's look: style 1 squares in its colour.
    const std::vector<const CanvasCall*> squares = r.callsOf(CanvasOp::Rectangle);
    ASSERT_EQ(squares.size(), 5u);
    // The line colour passed in is Red, so this shows that the marks take their colour from the
    // options and not from the argument.
    for (const CanvasCall* s : squares) EXPECT_EQ(s->brush.colour, static_cast<Colour>(programOptions.classColour[ClassPunto]));
    const std::vector<const CanvasCall*> texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "5/2");
    EXPECT_EQ(texts[0]->points[0], pixelOf(centre.x, centre.y));
    EXPECT_EQ(texts[0]->font.name, "MS Sans Serif");
    EXPECT_EQ(texts[0]->font.size, 14);
    EXPECT_EQ(texts[0]->font.colour, Green);
    EXPECT_EQ(texts[0]->backgroundMode, BackgroundMode::Transparent);
}

TEST_F(PreviewTest, ConvexPolygonIsNamedByItsSidesAlone) {
    RecordingCanvas& r = recordBack();
    drawRegularPolygonPreview(r, 6, 1, 1, Red, {30.0, 15.0}, {20.0, 15.0});
    EXPECT_EQ(r.count(CanvasOp::LineTo), 6u);
    ASSERT_EQ(r.callsOf(CanvasOp::TextOut).size(), 1u);
    // With step 1 the name is the bare number of sides, not "6/1".
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->text, "6");
}

TEST_F(PreviewTest, ImpossiblePolygonsDrawNothing) {
    RecordingCanvas& r = recordBack();
    // The limits are 3 <= n <= 30 and 0 < k < n. The first five pairs break the range of n, the
    // last three that of k; with k equal to n a side would turn a full 360 degrees and end where
    // it began.
    for (auto [n, k] : {std::pair{0, 1}, {2, 1}, {31, 1}, {-5, 2}, {100000, 3}, {5, 0}, {5, 5}, {5, -1}})
        drawRegularPolygonPreview(r, n, k, 1, Red, {30.0, 15.0}, {20.0, 15.0});
    EXPECT_TRUE(r.calls().empty());
}

// ---- Calculator overlay ----------------------------------------------------------------------------

TEST_F(PreviewTest, OperandLettersSkipRWXAndY) {
    std::string letters;
    // 26 letters less the four skipped leave 22, at indices 0 to 21.
    for (std::size_t i = 0; i < 22; ++i) letters += operandLetter(i);
    EXPECT_EQ(letters, "abcdefghijklmnopqstuvz");
    EXPECT_EQ(operandLetter(16), 'q');
    EXPECT_EQ(operandLetter(17), 's');
    // Past the last letter the result is a null character, which callers have to treat as "no
    // letter" instead of printing it.
    EXPECT_EQ(operandLetter(22), '\0');
}

TEST_F(PreviewTest, AnOperandIsFramedAndLetteredBesideItsValue) {
    RecordingCanvas& r = recordBack();
    elem n = number(1.5, 2.0, 25.0);  // "1.50": 28 wide
    // The trailing null draws nothing: one frame and one letter are expected below.
    creationContext.calcOperands = {&n, nullptr};
    drawOperandLabels();
    // The text width and height are added straight to the anchor: 2 + 28 = 30 on the right, 25 -
    // 17 = 8 at the bottom. The left side lies 1 before the anchor, so the frame doesn't touch the
    // first digit.
    const double right = 2.0 + 28.0, bottom = 25.0 - 17.0;
    const std::vector<Side> sides = lineSides(r);
    const std::set<Side> got(sides.begin(), sides.end());
    const std::set<Side> want{worldSide({1, 25}, {right, 25}), worldSide({right, 25}, {right, bottom}),
                              worldSide({right, bottom}, {1, bottom}), worldSide({1, bottom}, {1, 25})};
    EXPECT_EQ(got, want);
    for (const CanvasCall* c : r.callsOf(CanvasOp::LineTo)) {
        EXPECT_EQ(c->pen.style, PenStyle::Solid);
        EXPECT_EQ(c->pen.colour, Green);
    }
    const std::vector<const CanvasCall*> texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "a");
    // The letter stands 4 to the right of the frame and 2 above its top edge, at (34, 27).
    EXPECT_EQ(texts[0]->points[0], pixelOf(right + 4.0, 27.0));
    EXPECT_EQ(texts[0]->font.name, "Arial");
    EXPECT_EQ(texts[0]->font.size, 11);
    EXPECT_EQ(texts[0]->font.colour, Green);
    EXPECT_EQ(texts[0]->backgroundMode, BackgroundMode::Transparent);
}

TEST_F(PreviewTest, AnUndefinedOperandIsAsWideAsTheMessage) {
    RecordingCanvas& r = recordBack();
    elem n = number(1.5, 2.0, 25.0);
    n.defined = 0;
    creationContext.calcOperands = {&n};
    drawOperandLabels();
    // After drawing, the canvas still holds the font of the letter, and widths depend on the
    // current font, so it has to be reset before measuring.
    r.setFont(CanvasFont{});  // the number's own font
    const int width = r.textWidth(messageText(NotExistingMessageId));
    // Guards the test itself: if both texts were equally wide, the position below couldn't tell
    // which of them had been measured.
    ASSERT_GT(width, r.textWidth("1.50"));
    const std::vector<const CanvasCall*> texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->points[0], pixelOf(2.0 + width + 4.0, 27.0));
}

// A view wide enough for long value texts, on the real back buffer.
class OperandFramePixelTest : public PreviewTest {
protected:
    static constexpr int Wide = 220;
    static constexpr int Tall = 40;
    void SetUp() override {
        PreviewTest::SetUp();
        // The view, the window and the buffers get the same size, so one world unit is one pixel
        // and a text width in pixels can be added to a world x.
        setView(0.0, 0.0, Wide, Tall);
        viewWindow = ViewWindowState{Wide, Tall, 0, 0};
        pipeline.createBuffers(Wide, Tall);
        doc->lengthUnit = 1;  // cm
    }
};

TEST_F(OperandFramePixelTest, TheFrameSpansTheFullFixedValueItsUnitAndItsLabel) {
    nombre label;
    label.kind = KindNombre;
    label.labelText = "d=";
    struct Row {
        double value;
        bool defined;
        std::int32_t measureKind;
        bool labelled;
        std::vector<std::string> pieces;  // the texts whose widths add up to the frame's width
    };
    // The rows cover the parts that make up the width. A length adds its unit even when the value
    // is undefined, a label adds its own text, and -0.001 rounds to "0.00" without a minus sign,
    // which would make the frame one character wider.
    const Row rows[] = {
        // Beyond 1e7 the value box shows an exponent; the frame keeps every digit and the decimals.
        {2e7, true, MeasureLength, true, {"20000000.00", " cm", "d="}},
        {123456789.5, true, MeasureNone, false, {"123456789.50"}},
        {-0.001, true, MeasureNone, false, {"0.00"}},
        {1.5, false, MeasureLength, false, {"no existente", " cm"}},
    };
    for (const Row& row : rows) {
        elem n = number(row.value, 20.0, 30.0);
        n.defined = row.defined ? 1 : 0;
        // The mode is kept in step with the defined flag, so the element doesn't contradict
        // itself.
        n.mode = row.defined ? ValueValid : ValueUndefined;
        n.measureKind = row.measureKind;
        n.label = row.labelled ? &label : nullptr;
        creationContext.calcOperands = {&n, nullptr};
        // The rows share one buffer; without this the sides of the previous frame would be found
        // again below.
        clearCanvas(backCanvas());
        drawOperandLabels();

        backCanvas().setFont(CanvasFont{});  // the number's own font
        double right = 20.0;
        // Starts at the anchor x and adds the pieces in turn, measured with the back buffer's own
        // font instead of a fixed 7 per character.
        for (const std::string& piece : row.pieces) right += backCanvas().textWidth(piece);
        // The left side is 1 before the anchor at 20, and the height comes from a text with both a
        // tall letter and a descender.
        const PixelPoint left = pixelOf(19.0, 30.0), corner = pixelOf(right, 30.0 - backCanvas().textHeight("Wg"));
        const int middle = (left.y + corner.y) / 2;
        // Across the middle of the frame only its two sides are drawn; its letter starts 4 further right.
        std::vector<int> sides;
        // Stops before the operand letter, which is green as well and would be taken for another
        // side.
        for (int x = 0; x < corner.x + 4; ++x)
            if (back().pixel(x, middle) == Green) sides.push_back(x);
        // Exactly two columns: this catches a frame of the wrong width and also stray green in
        // between.
        EXPECT_EQ(sides, (std::vector<int>{left.x, corner.x})) << row.pieces[0];
    }
}

TEST_F(PreviewTest, InternalOperandsKeepTheirLetterUnshown) {
    RecordingCanvas& r = recordBack();
    std::vector<elem> numbers;
    // The vector is filled completely before any address is taken, because growing it could move
    // the elements and leave the operand pointers dangling.
    for (int i = 0; i < 23; ++i) numbers.push_back(number(1.0, 2.0, 25.0));
    numbers[0].visible = VisibilityInternal;
    creationContext.calcOperands.clear();
    for (elem& e : numbers) creationContext.calcOperands.push_back(&e);
    drawOperandLabels();
    std::string letters;
    // Joined in drawing order, so a gap, a repeat or a shifted letter all show up in one
    // comparison. An internal operand uses up its letter: the second one stays "b" instead of
    // becoming "a".
    for (const CanvasCall* c : r.callsOf(CanvasOp::TextOut)) letters += c->text;
    // The first is internal and the 23rd has no letter.
    EXPECT_EQ(letters, "bcdefghijklmnopqstuvz");
}

TEST_F(PreviewTest, ACoordinatePartIsLetteredUnderItsNumber) {
    RecordingCanvas& r = recordBack();
    elem owner;
    owner.kind = KindCoordenadasPunto;
    owner.visible = VisibilityShown;
    elem part = number(1.0, 10.0, 25.0);
    part.kind = KindCoordenadaX;
    part.parent2 = &owner;
    creationContext.calcOperands = {&part};
    drawOperandLabels();
    ASSERT_EQ(r.callsOf(CanvasOp::TextOut).size(), 1u);
    // The letter goes one text height below the anchor, at (10, 8), with none of the sideways
    // offset that a plain number gets.
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->points[0], pixelOf(10.0, 25.0 - 17.0));
    r.clear();
    // The part itself stays shown; hiding its owner is enough to drop the letter, so visibility is
    // taken from parent2 for coordinate parts.
    owner.visible = VisibilityInternal;
    drawOperandLabels();
    EXPECT_TRUE(r.calls().empty());
}

TEST_F(PreviewTest, FunctionsKeepTheirNumberPastAnInternalOne) {
    RecordingCanvas& r = recordBack();
    nombre name;
    name.kind = KindNombre;
    name.labelText = "g";
    // The hidden function comes first and still counts, so the shown one is "f2" and its name
    // doesn't change with the visibility of the others.
    funcion hidden, shown;
    hidden.kind = shown.kind = KindCalculo;
    hidden.visible = VisibilityInternal;
    shown.visible = VisibilityShown;
    shown.label = &name;
    shown.x2 = 3.0;
    shown.y2 = 20.0;
    creationContext.calcFunctions = {&hidden, &shown, nullptr};
    drawOperandLabels();
    const std::vector<const CanvasCall*> texts = r.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "f2");
    // The frame is as wide as the function's name, "g" = 7, so the label is at 3 + 7 + 4 = 14.
    // Unlike an operand's letter it isn't raised by 2.
    EXPECT_EQ(texts[0]->points[0], pixelOf(3.0 + 7.0 + 4.0, 20.0));
    EXPECT_EQ(r.count(CanvasOp::LineTo), 4u);
}

// ---- Iteration rows -------------------------------------------------------------------------------

TEST_F(PreviewTest, IterationRowElementsAreNumberedAtTheirPoints) {
    RecordingCanvas& r = recordBack();
    elem* a = point(5.0, 5.0);
    elem* b = point(15.0, 20.0);
    elem* c = point(25.0, 10.0);
    // Rows may differ in length, and the null in the first one gets no number.
    creationContext.iterationRows = {{a, b, nullptr}, {c}};
    iterationRow = 0;
    drawIterationRowLabels();
    // Copies text and position out of the recording, so the results don't depend on pointers into
    // calls that r.clear() removes.
    std::vector<std::pair<std::string, PixelPoint>> got;
    for (const CanvasCall* t : r.callsOf(CanvasOp::TextOut)) got.emplace_back(t->text, t->points[0]);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, "1");
    EXPECT_EQ(got[0].second, pixelOf(5.0, 5.0));
    EXPECT_EQ(got[1].first, "2");
    EXPECT_EQ(got[1].second, pixelOf(15.0, 20.0));
    r.clear();
    iterationRow = 1;
    drawIterationRowLabels();
    ASSERT_EQ(r.callsOf(CanvasOp::TextOut).size(), 1u);
    // Numbering starts again at 1 in each row; the apostrophe tells the second row from the first.
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->text, "1'");
    EXPECT_EQ(r.callsOf(CanvasOp::TextOut)[0]->font.name, "MS Sans Serif");
    r.clear();
    // One below the range, one equal to the number of rows and one far beyond: each is ignored
    // without drawing.
    for (int bad : {-1, 2, 1000}) {
        iterationRow = bad;
        drawIterationRowLabels();
    }
    EXPECT_TRUE(r.calls().empty());
}

}  // namespace
