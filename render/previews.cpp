// Construction previews drawn after a redraw while the pointer moves, and the overlays that close
// every redraw of the main view: calculator operands and functions, iteration row numbers, rubber band.
#include "render/previews.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>

#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/constructions/iteration.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "render/draw_primitives.h"
#include "render/draw_texts.h"
#include "render/hit_tests.h"
#include "render/redraw.h"

RubberBandOverlay rubberBandOverlay;

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double SmallestPointerAngle = 0.0001;
constexpr double SideCountTolerance = 1e-9;
constexpr std::int32_t FewestSides = 3;
constexpr std::int32_t MostSides = 30;
constexpr int DottedStyle = 3;
constexpr int SolidStyle = 1;
constexpr int LetterGap = 4;    // world units between an operand's box and its letter
constexpr int LetterRise = 2;
constexpr char OperandLetters[] = "abcdefghijklmnopqstuvz";
constexpr std::size_t OperandLetterCount = sizeof OperandLetters - 1;

Colour asColour(std::int32_t c) { return static_cast<Colour>(c) & 0xFFFFFF; }
Point firstPointOf(const elem* e) { return {e->x, e->y}; }

constexpr auto buildStarTable() {
    std::array<StarPolygonStep, 110> table{};
    std::size_t i = 0;
    for (std::int32_t n = 5; n <= MostSides; ++n)
        for (std::int32_t k = 2; 2 * k < n; ++k)
            if (std::gcd(n, k) == 1) table[i++] = {n, k};
    return table;
}
constexpr auto StarTable = buildStarTable();
static_assert(StarTable.back().n == 30 && StarTable.back().k == 13, "the table holds every star up to 30 sides");

// The text fonts of the overlays.
CanvasFont labelFont(Colour colour) {
    CanvasFont font;
    font.name = "MS Sans Serif";
    font.size = 14;
    font.colour = colour;
    return font;
}
CanvasFont operandLetterFont(Colour colour) {
    CanvasFont font;
    font.name = "Arial";
    font.size = 11;
    font.colour = colour;
    return font;
}
CanvasFont elementFont(const tFont* record) {
    CanvasFont font = elementCanvasFont(record);
    font.size = normaliseFontSize(font.size, ScreenPixelsPerInch);
    return font;
}

// Transparent text with its top-left at the pixel of world P; nothing where P has no pixel.
void textAt(Canvas& canvas, const CanvasFont& font, Point p, const std::string& text) {
    int px = 0, py = 0;
    mapWorldToScreen(p.x, p.y, px, py);
    if (px == OffScreenPixel || py == OffScreenPixel) return;
    canvas.setFont(font);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextAlign::Top);
    canvas.textOut(px, py, text);
}

bool isInternal(const elem* e) { return e->visible == VisibilityInternal; }
bool isCoordinatePart(const elem* e) { return e->kind == KindCoordenadaX || e->kind == KindCoordenadaY; }

// The value an operand's frame is measured on: fixed notation with its decimals and up to 30
// significant digits, so that a large value keeps every integer digit (its box may show it in
// exponent form). As in the value box, a value that rounds to zero has no minus sign.
std::string operandValueText(std::int32_t decimals, double value) {
    constexpr double WidestFixedValue = 1e30;
    constexpr int MostDecimals = 15;
    char buffer[128];
    if (!(std::fabs(value) < WidestFixedValue)) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return std::string(buffer, r.ptr);
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 std::clamp(decimals, 0, MostDecimals));
    std::string text(buffer, r.ptr);
    if (!text.empty() && text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

// Where the operand's frame ends: its anchor plus the widths of its value text ("no existente"
// without a value), of a blank and its unit when it measures something, and of its label's text.
double operandFrameRight(Canvas& canvas, const elem* e, const elem* owner) {
    const bool undefined = !e->defined || e->mode == ValueUndefined;
    double right = e->x2 + canvas.textWidth(undefined ? messageText(NotExistingMessageId)
                                                      : operandValueText(owner->decimals, e->x));
    if (owner->measureKind >= MeasureLength && owner->measureKind <= MeasureAngle) {
        const std::string unit = unitSuffix(owner);
        if (!unit.empty()) right += canvas.textWidth(" " + unit);
    }
    const nombre* label = e->label && e->label->kind == KindNombre ? static_cast<const nombre*>(e->label) : nullptr;
    if (label) right += canvas.textWidth(label->labelText);
    return right;
}

void drawOperandLabel(Canvas& canvas, const elem* e, std::size_t i, Colour selection) {
    const bool part = isCoordinatePart(e);
    const elem* owner = part && e->parent2 ? e->parent2 : e;
    if (isInternal(e) || (part && isInternal(owner))) return;
    canvas.setFont(elementFont(owner->font.get()));
    const double height = canvas.textHeight("Wg");
    const double right = operandFrameRight(canvas, e, owner);
    drawFrame(canvas, selection, SolidStyle, {e->x2 - 1.0, e->y2}, {right, e->y2 - height});
    const Point at = part ? Point{e->x2, e->y2 - height} : Point{right + LetterGap, e->y2 + LetterRise};
    textAt(canvas, operandLetterFont(selection), at, std::string(1, operandLetter(i)));
}

void drawFunctionLabel(Canvas& canvas, const funcion* f, std::size_t number, Colour selection) {
    canvas.setFont(elementFont(f->font.get()));
    const double height = canvas.textHeight("Wg");
    const double right = f->x2 + canvas.textWidth(functionElementText(f));
    drawFrame(canvas, selection, SolidStyle, {f->x2 - 1.0, f->y2}, {right, f->y2 - height});
    textAt(canvas, operandLetterFont(selection), {right + LetterGap, f->y2}, "f" + std::to_string(number));
}

Canvas* overlayCanvas() {
    if (!redrawPipeline || !redrawPipeline->backCanvas || !currentDocument) return nullptr;
    return redrawPipeline->backCanvas.get();
}

}  // namespace

// ---- Frames and previews ------------------------------------------------------------------------

void drawFrame(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    drawSegmentGdi(canvas, colour, style, {q.x, q.y}, {q.x, p.y});
    drawSegmentGdi(canvas, colour, style, {p.x, q.y}, {q.x, q.y});
    drawSegmentGdi(canvas, colour, style, {p.x, p.y}, {p.x, q.y});
    drawSegmentGdi(canvas, colour, style, {q.x, p.y}, {p.x, p.y});
}

void drawPolygonPreview(Canvas& canvas, const std::vector<elem*>& vertices, Colour colour, int style, Point pointer) {
    std::size_t count = 0;
    while (count < vertices.size() && vertices[count]) ++count;
    if (count == 0) return;
    for (std::size_t i = 1; i < count; ++i)
        drawSegment(canvas, colour, style, firstPointOf(vertices[i - 1]), firstPointOf(vertices[i]));
    drawSegment(canvas, colour, DottedStyle, pointer, firstPointOf(vertices[0]));
    drawSegment(canvas, colour, style, pointer, firstPointOf(vertices[count - 1]));
}

std::span<const StarPolygonStep> starPolygonTable() { return StarTable; }

std::int32_t chooseStarPolygon(ConstructionRequest* request, Point pointer, Point firstVertex, Point centre) {
    double t = 0.0;
    computeOrientedAngle(t, pointer, centre, firstVertex);
    // A pointer on the centre or without a position gives no angle: the smallest one stands in.
    if (!std::isfinite(t) || t < SmallestPointerAngle) t = SmallestPointerAngle;
    std::int32_t n = FewestSides, k = 1;
    if (t < std::numbers::pi) {
        // The pointer on a vertex of the polygon must give that polygon, whichever way the angle
        // rounded; clamped as a double, since a tiny angle would overflow the int.
        const double sides =
            std::clamp(std::trunc(TwoPi / t + SideCountTolerance), double{FewestSides}, double{MostSides});
        n = static_cast<std::int32_t>(sides);
    } else {
        const double rest = TwoPi - t;
        double best = 9.0;
        for (const StarPolygonStep& s : StarTable) {
            const double d = std::fabs(TwoPi * s.k / s.n - rest);
            if (d < best) {
                best = d;
                n = s.n;
                k = s.k;
            }
        }
    }
    if (request) {
        request->mode = n;
        request->kind = k;
    }
    return n;
}

std::string regularPolygonLabel(std::int32_t n, std::int32_t k) {
    return k == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(k);
}

void drawRegularPolygonPreview(Canvas& canvas, std::int32_t n, std::int32_t k, int style, Colour colour,
                               Point firstVertex, Point centre) {
    if (n < FewestSides || n > MostSides || k < 1 || k >= n) return;
    const double step = TwoPi * k / n;
    std::array<Point, MostSides + 1> v{};
    v[0] = firstVertex;
    for (std::int32_t i = 1; i <= n; ++i) rotatePoint(v[i], i * step, firstVertex, centre);
    for (std::int32_t i = 1; i <= n; ++i) drawSegment(canvas, colour, style, v[i - 1], v[i]);
    const Colour pointColour = asColour(programOptions.classColour[ClassPunto]);
    for (std::int32_t i = 1; i <= n; ++i)
        drawPoint(canvas, pointColour, programOptions.classStyle[ClassPunto], v[i].x, v[i].y);
    const Colour selection = currentDocument ? asColour(currentDocument->selectionColour) : ColourBlack;
    textAt(canvas, labelFont(selection), centre, regularPolygonLabel(n, k));
}

char operandLetter(std::size_t i) { return i < OperandLetterCount ? OperandLetters[i] : '\0'; }

// ---- Overlays of the main view --------------------------------------------------------------------

void drawOperandLabels() {
    Canvas* canvas = overlayCanvas();
    if (!canvas) return;
    const Colour selection = asColour(currentDocument->selectionColour);
    const ElementPtrList& operands = creationContext.calcOperands;
    for (std::size_t i = 0; i < operands.size() && i < OperandLetterCount && operands[i]; ++i)
        drawOperandLabel(*canvas, operands[i], i, selection);
    const ElementPtrList& functions = creationContext.calcFunctions;
    for (std::size_t i = 0; i < functions.size() && functions[i]; ++i) {
        const elem* f = functions[i];
        // A skipped function keeps its number: the expression refers to the functions by it. Only
        // function records can be measured.
        if (isInternal(f) || (f->kind != KindCalculo && f->kind != KindFuncion)) continue;
        drawFunctionLabel(*canvas, static_cast<const funcion*>(f), i + 1, selection);
    }
}

void drawIterationRowLabels() {
    Canvas* canvas = overlayCanvas();
    const std::vector<ElementPtrList>& rows = creationContext.iterationRows;
    if (!canvas || iterationRow < 0 || static_cast<std::size_t>(iterationRow) >= rows.size()) return;
    const CanvasFont font = labelFont(asColour(currentDocument->selectionColour));
    const ElementPtrList& row = rows[static_cast<std::size_t>(iterationRow)];
    const std::string mark = iterationRow != 0 ? "'" : "";
    for (std::size_t i = 0; i < row.size() && row[i]; ++i)
        textAt(*canvas, font, firstPointOf(row[i]), std::to_string(i + 1) + mark);
}

void drawRubberBand() {
    RedrawPipeline* p = redrawPipeline;
    Canvas* canvas = overlayCanvas();
    if (!canvas) return;
    // A pan moves the view under the rectangle: the selection it outlined is given up.
    if (p->panning) {
        p->rubberBandActive = 0;
        rubberBandOverlay.rectangleDefined = 0;
        return;
    }
    if (!p->rubberBandActive && !rubberBandOverlay.rectangleDefined) return;
    // A press that has not moved yet opens no rectangle; drawn, it would leave a dot at the press.
    if (!pointsDistinct(rubberBandOverlay.start, rubberBandOverlay.corner)) return;
    drawFrame(*canvas, asColour(currentDocument->selectionColour), DottedStyle, rubberBandOverlay.start,
              rubberBandOverlay.corner);
}
