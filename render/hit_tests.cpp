// Hit tests of every element class and the boxes of the text-bearing elements. A test never fails:
// undefined or degenerate geometry simply misses, and no coordinate is ever turned into an int.
#include "render/hit_tests.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/texts/display_texts.h"
#include "engine/geometry/intersections.h"
#include "engine/curves/loci.h"
#include "engine/geometry/point_on_element.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"
#include "platform/canvas.h"
#include "platform/recording_canvas.h"
#include "render/redraw.h"

// Shared state of the picking code. refusedAsOperand reads it, so it must be up to date before
// numbers and functions are tested.
PickContext pickContext;
// Functions that the hit tests reach through pointers. hitLocus calls sweepCompositeLocusHit
// without testing it, so that one must be set before composite loci are picked;
// coordinatesElementBox reports no box while coordinatesText is unset.
HitTestServices hitTestServices;

namespace {

constexpr double SmallCircleRadius = 4.0;  // below it a circle is hit one pixel more generously
constexpr double LocusJump = 999.0;        // neighbouring locus samples this far apart are not joined
constexpr double TickSlack = 2.0;          // world units added to the tolerance around a tick
constexpr double BoxBottomGap = 4.0;       // text boxes reach 4 units below the font height
constexpr double ButtonMargin = 3.0;       // a button is picked this far around its face
constexpr std::int32_t MessageDefaultCaption = 1104;  // caption of a button that has none
constexpr std::int32_t TransposedTable = -100;  // a table's `mode` when columns are shown as rows

Point firstOf(const elem* e) { return {e->x, e->y}; }
Point secondOf(const elem* e) { return {e->x2, e->y2}; }

std::int32_t classOf(const elem* e) { return classOfKind(e->kind); }

// The stored count is trusted only as far as both arrays reach, so every index below the result is
// valid for points and colours alike. A negative count gives 0.
int usableSamples(const CurveElement* c) {
    std::size_t n = c->usedSamples > 0 ? static_cast<std::size_t>(c->usedSamples) : 0;
    n = std::min({n, c->samplePoints.size(), c->sampleColours.size()});
    return static_cast<int>(n);
}

// Figures need a second point per sample, so the count is limited once more by that array.
int usableSecondSamples(const CurveElement* c) {
    return std::min(usableSamples(c), static_cast<int>(c->sampleSecondPoints.size()));
}

// A missing sample is marked by its colour entry, and its point must not be used. k has to be
// below usableSamples.
bool isBreak(const CurveElement* c, int k) { return c->sampleColours[static_cast<std::size_t>(k)] == MissingSample; }

// T at the anchor, R = T + (text width, font height - gap): the font height is negative.
void measureBox(Canvas& canvas, const tFont* font, std::string_view text, Point anchor, double gap,
                Point& topLeft, Point& bottomRight) {
    canvas.setFont(elementCanvasFont(font));
    topLeft = anchor;
    // Text measures in pixels are added to world coordinates unscaled. An anchor at (10, 100), a
    // width of 50, a font height of -16 and a gap of 4 give a bottom right corner at (60, 80).
    bottomRight = {anchor.x + canvas.textWidth(text), anchor.y + canvas.fontHeight() - gap};
}

bool inBox(Point topLeft, Point bottomRight, Point x) {
    // isInBox takes the bottom right corner first, the reverse of this function's own order.
    return isInBox(bottomRight.x, bottomRight.y, topLeft.x, topLeft.y, x.x, x.y) != 0;
}

std::string labelTextOf(const elem* e) {
    // e itself must not be null here. The kind test protects the cast, as a label may be an
    // element of another kind.
    if (!e->label || e->label->kind != KindNombre) return {};
    return static_cast<const nombre*>(e->label)->labelText;
}

// Calculator operands must not depend on the element the calculator edits.
bool refusedAsOperand(const elem* e) { return pickContext.calculatorEditsExisting != 0 && e->mark != 0; }

// Cuts blanks and control characters at both ends. The bytes are compared as unsigned, because the
// bytes of non-ASCII UTF-8 characters could be negative as plain char and would be cut off as
// well.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Tests the polyline through the samples, and the first hit in sample order wins. On a hit i and j
// are the ends of the chord. `distance` is set by the tests of single samples, so after a chord
// hit it does not measure the distance to that chord.
int hitSampleChords(const CurveElement* curve, double& distance, int& i, int& j, Point x) {
    const int n = usableSamples(curve);
    const bool graph = curve->kind == KindRepresentacionFuncion;
    const Point* s = curve->samplePoints.data();
    for (int k = 0; k + 1 < n; ++k) {
        // A chord needs both of its ends, so a missing sample removes the chords on either side of
        // it.
        if (isBreak(curve, k) || isBreak(curve, k + 1)) continue;
        if (hitSegment(s[k + 1], s[k], x)) {
            // Lying on the chord is not enough: its ends must belong to one branch. A function
            // graph is asked for its continuity there, other loci count as joined when the samples
            // are less than 999 apart. Otherwise empty space across a jump could be picked.
            const bool joined =
                graph ? isGraphContinuousAt(curve, k) != 0 : computeDistance(s[k], s[k + 1]) < LocusJump;
            if (joined) {
                i = k;
                j = k + 1;
                return 1;
            }
        }
        // The sample itself is tested too, so a point beside a jump can still be picked although
        // its chord was refused.
        distance = computeDistance(s[k], x);
        if (isWithinPickTolerance(distance)) {
            i = k;
            j = k + 1;
            return 1;
        }
    }
    // A closed locus has one more chord, from the last sample back to the first, which the loop
    // does not cover. The same limits on breaks and jumps apply to it.
    if (isClosedLocus(curve) && n > 1 && !isBreak(curve, 0) && !isBreak(curve, n - 1) &&
        hitSegment(s[0], s[n - 1], x) && computeDistance(s[n - 1], s[0]) < LocusJump) {
        i = 0;
        j = n - 1;
        return 1;
    }
    return 0;
}

// Loci of straight figures and circles: each stored position (a sample point and its second point)
// is one copy of the figure.
template <typename Test>
int hitSampleFigures(const CurveElement* curve, int& i, int& j, Test&& test) {
    const int n = usableSecondSamples(curve);
    // The first figure that passes wins, and i and j both get its index, since a figure belongs to
    // one sample and not to a pair.
    for (int k = 0; k < n; ++k) {
        if (isBreak(curve, k)) continue;  // a missing sample holds no figure
        if (test(curve->samplePoints[static_cast<std::size_t>(k)], curve->sampleSecondPoints[static_cast<std::size_t>(k)])) {
            i = j = k;
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Without a redraw pipeline the answer is 0, the same value as tool 0, so tests that ask for tool
// 0 then behave as if it were active.
std::int32_t currentPickTool() { return redrawPipeline ? redrawPipeline->currentTool : 0; }

// Texts can be measured even before a back canvas exists, because a recording canvas created on
// first use takes its place. The canvas is shared and keeps the last font set, so callers set
// theirs before measuring.
Canvas& measuringCanvas() {
    if (redrawPipeline && redrawPipeline->backCanvas) return *redrawPipeline->backCanvas;
    static RecordingCanvas nominal(CanvasKind::Back);
    return nominal;
}

CanvasFont elementCanvasFont(const tFont* f) {
    CanvasFont font;
    if (!f) return font;
    // Shortened by characters and not by bytes, so that a long name does not end in half a
    // character.
    font.name = std::string(utf8Prefix(f->fontName, PlatformFontNameChars));
    font.size = f->fontSize;
    font.colour = static_cast<Colour>(f->fontColour) & 0xFFFFFF;
    font.bold = f->bold != 0;
    font.italic = f->italic != 0;
    font.underline = f->underline != 0;
    font.strikeOut = f->strikeOut != 0;
    return font;
}

// Tells whether the tool may pick loci of lines, rays, segments, vectors, circles, polygons, arcs
// and conics. Curves through points and function graphs are picked without this test.
bool isLocusTool(std::int32_t tool) { return tool == 0 || tool == 19 || tool == 47 || tool >= 51; }
// The same set without tool 19. hitLocus uses it for loci of loci and for points on a grid.
bool isNarrowLocusTool(std::int32_t tool) { return tool == 0 || tool == 47 || tool >= 51; }

// ---- Straight carriers -------------------------------------------------------------------------

int hitPolygonSide(const PolygonElement* polygon, int& side, Point x) {
    // The smaller count keeps the loop inside the stored sides. The first side hit is reported,
    // and on a miss `side` keeps its value.
    const int n = std::min(polygon->sideCount, static_cast<std::int32_t>(polygon->sides.size()));
    for (int k = 0; k < n; ++k) {
        const elem& s = polygon->sides[static_cast<std::size_t>(k)];
        if (hitSegment(secondOf(&s), firstOf(&s), x)) {
            side = k;
            return 1;
        }
    }
    return 0;
}

// ---- Curves --------------------------------------------------------------------------------------

int hitCircle(Point circlePoint, Point centre, Point x) {
    const double d = computeDistanceToCircle(circlePoint, centre, x);
    // The radius is compared in world units, the distance in pixels. With a tolerance of 3 and a
    // scale of 1, a point 3.5 away from a circle of radius 3 still counts, because the limit is 4.
    if (computeDistance(centre, circlePoint) < SmallCircleRadius)
        return d * viewScale < programOptions.pickTolerance + 1 ? 1 : 0;
    return isWithinPickTolerance(d) ? 1 : 0;
}

// Projects x onto the circle along the ray from the centre and asks whether that spot belongs to
// the arc. A result of 1 means that x faces the arc, not that it is near it: callers must compare
// `distance` with the pick tolerance.
int hitArc(const elem* arc, double& distance, Point x) {
    const Point centre = firstOf(arc);
    Point q1, q2;
    int which = 0;
    const int n = intersectRayCircle(q1, q2, which, secondOf(arc), centre, centre, x);
    if (n <= 0) return 0;
    // With a single intersection `which` tells which of the two points was filled in, and the
    // other must not be read.
    const Point on = n == 1 && which == 1 ? q2 : q1;
    if (!isOnArc(arc, on.x, on.y)) return 0;
    distance = computeDistanceToCircle(secondOf(arc), centre, x);
    return 1;
}

int hitConic(const ConicElement* conic, double& distance, int& i, int& j, Point x) {
    // findConicChordAt alone decides about the hit and supplies i and j. The distance computed
    // afterwards is a result for the caller and cannot turn a hit into a miss.
    if (!findConicChordAt(conic, x, i, j)) return 0;
    const bool lines = conic->conicType == 4 || conic->conicType == 5;
    distance = 0.0;
    // For types 4 and 5 the distance is taken to the line through both samples, for the others to
    // the first sample of the chord.
    if (lines) lineAxisDistance(distance, x, conic->conicSamples[i], conic->conicSamples[j]);
    else distance = computeDistance(conic->conicSamples[i], x);
    return 1;
}

// The class of the traced element decides how the samples are read: as a curve, as separate
// points, as copies of a figure, or by a sweep. A sweep does not set i and j, so callers cannot
// rely on them for composite loci.
int hitLocus(CurveElement* curve, double& distance, int& i, int& j, Point x) {
    const elem* traced = curve->parent1;
    if (!traced) return 0;
    const std::int32_t tool = currentPickTool();
    const bool locusTool = isLocusTool(tool);
    distance = 0.0;
    switch (static_cast<ElementClass>(classOf(traced))) {
    case ClassPunto:
    case ClassFuncion:
        // Positions on a grid are separate points. No chords are tested between them, and i and j
        // both name the sample that was hit.
        if (curve->parent2 && curve->parent2->kind == KindPuntoEnCuadricula) {
            if (!isNarrowLocusTool(tool)) return 0;
            const int n = usableSamples(curve);
            for (int k = 0; k < n; ++k) {
                if (isBreak(curve, k)) continue;
                distance = computeDistance(curve->samplePoints[static_cast<std::size_t>(k)], x);
                if (isWithinPickTolerance(distance)) {
                    i = j = k;
                    return 1;
                }
            }
            return 0;
        }
        return hitSampleChords(curve, distance, i, j, x);
    case ClassRecta:
        if (!locusTool) return 0;
        // The sample and its second point are two points of one traced line. The lambda writes
        // `distance`, which after a hit belongs to the line that was found.
        return hitSampleFigures(curve, i, j, [&](Point p, Point q) {
            return lineAxisDistance(distance, x, p, q) && isWithinPickTolerance(distance);
        });
    case ClassSemirecta:
        if (!locusTool) return 0;
        return hitSampleFigures(curve, i, j, [&](Point p, Point q) {
            return rayAxisDistance(distance, x, p, q) && isWithinPickTolerance(distance);
        });
    case ClassSegmento:
    case ClassVector:
        if (!locusTool) return 0;
        return hitSampleFigures(curve, i, j, [&](Point p, Point q) { return hitSegment(q, p, x) != 0; });
    case ClassCircunferencia:
        if (!locusTool) return 0;
        // The sample point is the centre and the second point lies on the circle, hence the
        // swapped order in the call.
        return hitSampleFigures(curve, i, j, [&](Point p, Point q) { return hitCircle(q, p, x) != 0; });
    case ClassPoligono:
    case ClassArco:
    case ClassConica:
        if (!locusTool) return 0;
        // Two points per sample cannot describe these figures, so the traced element itself is
        // tested at the positions of the sweep.
        return hitTestServices.sweepCompositeLocusHit(curve, distance, x) ? 1 : 0;
    case ClassLugarGeometrico:
        if (!isNarrowLocusTool(tool)) return 0;
        return hitTestServices.sweepCompositeLocusHit(curve, distance, x) ? 1 : 0;
    case ClassAngulo:
    case ClassTexto:
    case ClassNombre:
    case ClassNumero:
    case ClassEjes:
    case ClassTabla:
    case ClassEcuacion:
    case ClassCoordenadas:
    case ClassPropiedad:
    case ClassInterseccion:
    case ClassCuadricula:
    case ClassBoton:
    case ClassBitmap:
    case ClassIteracion:
        break;
    }
    return 0;
}

std::int32_t sweepCompositeLocusHit(CurveElement* locus, double& distance, Point x) {
    // The callback tests the traced element as it stands at that moment and returns 1 for a hit.
    // `distance` is passed through to the test of its class, except for polygons, where it stays
    // untouched.
    return sweepCompositeLocus(locus, [&](elem* traced) -> std::int32_t {
        // Needed by the signatures of the tests below. The values are dropped, because a sweep
        // reports no sample indices.
        int i = 0, j = 0;
        switch (static_cast<ElementClass>(classOf(traced))) {
        case ClassPoligono: {
            int side = 0;
            return hitPolygonSide(static_cast<PolygonElement*>(traced), side, x);
        }
        // hitArc leaves the tolerance to its caller, so it is checked here. hitLocus and hitConic
        // decide that themselves.
        case ClassArco: return hitArc(traced, distance, x) && isWithinPickTolerance(distance) ? 1 : 0;
        // A locus of a locus goes back into hitLocus, which may start a sweep of its own.
        case ClassLugarGeometrico: return hitLocus(static_cast<CurveElement*>(traced), distance, i, j, x);
        case ClassConica: return hitConic(static_cast<ConicElement*>(traced), distance, i, j, x);
        case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassCircunferencia:
        case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
        case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
        case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassVector:
        case ClassIteracion: return 0;
        }
        return 0;
    });
}

// ---- Axes ----------------------------------------------------------------------------------------

elem* hitAxes(AxesElement* axes, int& hit, Point x) {
    hit = 0;
    // Both axes start at the parent point. Without one the first point of the x axis serves for
    // the two of them, and hitAxisTick uses the same rule.
    const Point origin = axes->parent1 ? firstOf(axes->parent1) : firstOf(&axes->xAxis);
    double d = 0.0;
    elem* line = nullptr;
    // The x axis is tested first and therefore wins near the origin, where both are within reach.
    if (lineAxisDistance(d, x, origin, secondOf(&axes->xAxis)) && isWithinPickTolerance(d)) {
        axes->pickedAxis = 1;
        line = &axes->xAxis;
    } else if (lineAxisDistance(d, x, origin, secondOf(&axes->yAxis)) && isWithinPickTolerance(d)) {
        axes->pickedAxis = 0;
        line = &axes->yAxis;
    }
    // On a miss pickedAxis and tickPicked keep their earlier values, so callers must look at `hit`
    // or the returned element first.
    if (!line) return nullptr;
    // Must come after pickedAxis is set, because the tick test reads it to choose the axis. Its
    // result is left in the axes element and does not affect the hit.
    hitAxisTick(axes, x);
    hit = 1;
    return line;
}

// Only the axis that was hit is looked at: testing the other one too would report a tick of the x
// axis for a point far up the y axis whenever the tolerance exceeds half a tick step.
int hitAxisTick(AxesElement* axes, Point x) {
    // Cleared before any early return, so that an earlier tick is not reported again. Ticks are
    // looked for under tool 0 alone.
    axes->tickPicked = 0;
    if (currentPickTool() != 0) return 0;
    const Point origin = axes->parent1 ? firstOf(axes->parent1) : firstOf(&axes->xAxis);
    const bool onX = axes->pickedAxis == 1;
    const double unit = onX ? axes->xUnit : axes->yUnit;
    const double units = niceGridStep(unit);
    // The unit is the world length of 1 on the axis, and niceGridStep gives the tick distance in
    // axis units. Their product is the tick distance in world units.
    const double step = units * unit;
    // Rejects zero, negative and undefined steps before the division below.
    if (!std::isfinite(step) || !(step > 0.0)) return 0;
    const double offset = onX ? x.x - origin.x : x.y - origin.y;
    // Number of the nearest tick. With a unit of 20 and ticks every 2 units the step is 40. An
    // offset of 83 gives n = 2 and lies 3 from the tick, which is a hit at tolerance 3 because the
    // limit is 5.
    const double n = std::round(offset / step);  // halves away from zero
    if (!std::isfinite(n) || n == 0.0) return 0;  // the origin is never a tick
    if (!(std::fabs(offset - n * step) < programOptions.pickTolerance + TickSlack)) return 0;
    axes->tickPicked = 1;
    // Stored in axis units and not in world units: 2 steps of 2 units give the value 4.
    axes->pickedTickValue = n * units;
    return 1;
}

int hitIteration(IterationElement* iteration, Point x) {
    IterationWalk walk;
    // The traversal is told to look for a hit at x, and its result is the answer. No canvas is
    // passed in, so the measuring canvas is handed over.
    walk.mode = IterationWalkMode::HitAt;
    walk.at = x;
    return traverseIteration(&measuringCanvas(), iteration, walk) ? 1 : 0;
}

// ---- Texts of the boxes ------------------------------------------------------------------------

std::string functionElementText(const funcion* function) {
    // A name label replaces the expression, even when its text is empty. The drawing code calls
    // this function too, which keeps text and box in step.
    if (function->label && function->label->kind == KindNombre) return labelTextOf(function);
    return expressionDisplayText(function);
}

// A button without a caption shows a default one, and its box must frame what is shown.
std::string buttonElementText(const boton* button) {
    // Blanks around the caption are dropped and one is put back on each side, so "  OK " becomes "
    // OK ". A caption of blanks alone counts as missing.
    std::string_view caption = trimmed(button->caption);
    if (caption.empty()) caption = messageText(MessageDefaultCaption);
    std::string text = " ";
    text += caption;
    text += ' ';
    return text;
}

// ---- Boxes -----------------------------------------------------------------------------------------

void textElementBox(const TextElement* text, Point& topLeft, Point& bottomRight) {
    // Nothing is measured here: the corners are those that drawTextElement stored, so the box is
    // as recent as the last drawing at screen density.
    topLeft = firstOf(text);
    bottomRight = secondOf(text);
}

int nameLabelBox(Canvas& canvas, const nombre* label, Point& topLeft, Point& bottomRight) {
    // A label is anchored at its own labelX and labelY and not at the second point. Its box ends
    // exactly at the font height, without the gap of the other texts.
    measureBox(canvas, label->font.get(), label->labelText, {label->labelX, label->labelY}, 0.0, topLeft,
               bottomRight);
    return 1;
}

int numberElementBox(Canvas& canvas, const elem* number, Point& topLeft, Point& bottomRight) {
    const bool part = number->kind == KindCoordenadaX || number->kind == KindCoordenadaY;
    // The font must come from the same owner as in drawNumberElement, while the text and anchor
    // are those of the number itself.
    const elem* owner = part && number->parent2 ? number->parent2 : number;
    measureBox(canvas, owner->font.get(), numberDisplayText(number), secondOf(number), BoxBottomGap, topLeft,
               bottomRight);
    return 1;
}

int functionElementBox(Canvas& canvas, const funcion* function, Point& topLeft, Point& bottomRight) {
    measureBox(canvas, function->font.get(), functionElementText(function), secondOf(function), BoxBottomGap,
               topLeft, bottomRight);
    return 1;
}

void tableElementBox(const TableElement* table, Point& topLeft, Point& bottomRight) {
    double columns = table->columnCount;
    double rows = table->rowCount;
    // The stored counts are swapped like the grid is. With cells of 40 by 19, 3 columns and 2 rows
    // cover 120 by 38, or 80 by 57 when transposed.
    if (table->mode == TransposedTable) std::swap(columns, rows);
    topLeft = secondOf(table);
    // x and y are the cell size that drawTableElement wrote, so the box follows the last drawing.
    // World y grows upward, hence the subtraction.
    bottomRight = {topLeft.x + table->x * columns, topLeft.y - table->y * rows};
}

int equationElementBox(Canvas& canvas, const ecuacion* equation, Point& topLeft, Point& bottomRight) {
    measureBox(canvas, equation->font.get(), equation->equationText, secondOf(equation), BoxBottomGap, topLeft,
               bottomRight);
    return 1;
}

int coordinatesElementBox(Canvas& canvas, CoordinatesElement* coordinates, Point& topLeft, Point& bottomRight) {
    if (!hitTestServices.coordinatesText) return 0;
    // The call may also move the anchors of the two parts, so asking for the box can change the
    // element, which is not const for that reason.
    const std::string text = hitTestServices.coordinatesText(canvas, coordinates);
    measureBox(canvas, coordinates->font.get(), text, secondOf(coordinates), BoxBottomGap, topLeft, bottomRight);
    return 1;
}

int checkElementBox(Canvas& canvas, const comprop* check, Point& topLeft, Point& bottomRight) {
    measureBox(canvas, check->font.get(), check->mode == 1 ? check->trueText : check->falseText, secondOf(check),
               BoxBottomGap, topLeft, bottomRight);
    return 1;
}

int buttonElementBox(Canvas& canvas, const boton* button, Point& topLeft, Point& bottomRight) {
    measureBox(canvas, button->font.get(), buttonElementText(button), secondOf(button), BoxBottomGap, topLeft,
               bottomRight);
    return 1;
}

// ---- Box hits ----------------------------------------------------------------------------------------

int hitTextElement(const TextElement* text, Point x) {
    Point t, r;
    textElementBox(text, t, r);
    return inBox(t, r, x) ? 1 : 0;
}

int hitNameLabel(Canvas& canvas, const nombre* label, Point x) {
    // A label with mode 0 cannot be picked, and this is decided before anything is measured.
    if (label->mode == 0) return 0;
    Point t, r;
    return nameLabelBox(canvas, label, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitNumberElement(Canvas& canvas, const elem* number, Point x) {
    // Elements that depend on the one being edited are refused before their box is measured, which
    // prevents a circular calculation.
    if (refusedAsOperand(number)) return 0;
    Point t, r;
    return numberElementBox(canvas, number, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitFunctionElement(Canvas& canvas, const funcion* function, Point x) {
    if (refusedAsOperand(function)) return 0;
    Point t, r;
    return functionElementBox(canvas, function, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitTableElement(const TableElement* table, Point x) {
    Point t, r;
    tableElementBox(table, t, r);
    return inBox(t, r, x) ? 1 : 0;
}

int hitEquationElement(Canvas& canvas, const ecuacion* equation, Point x) {
    Point t, r;
    return equationElementBox(canvas, equation, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitCoordinatesElement(Canvas& canvas, CoordinatesElement* coordinates, Point x) {
    Point t, r;
    return coordinatesElementBox(canvas, coordinates, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitCheckElement(Canvas& canvas, const comprop* check, Point x) {
    Point t, r;
    return checkElementBox(canvas, check, t, r) && inBox(t, r, x) ? 1 : 0;
}

int hitButtonElement(Canvas& canvas, boton* button, Point x) {
    Point t, r;
    buttonElementBox(canvas, button, t, r);
    // Two answers come from one test: `mode` says whether x is on the face itself, the return
    // value whether it is in the wider zone. For a face from (10, 100) to (60, 80), the point (8,
    // 90) returns 1 and sets mode to 0.
    button->mode = inBox(t, r, x) ? 1 : 0;
    // World y grows upward, so the margin is added at the top and subtracted at the bottom: the
    // face above is widened to (7, 103) and (63, 77).
    const Point wideT{t.x - ButtonMargin, t.y + ButtonMargin};
    const Point wideR{r.x + ButtonMargin, r.y - ButtonMargin};
    return inBox(wideT, wideR, x) ? 1 : 0;
}

int hitBitmapElement(const BitmapElement* bitmap, Point x) {
    // Goes by the two stored corners alone. Neither the picture nor the element it is attached to
    // plays a part.
    return isInCornerBox(firstOf(bitmap), secondOf(bitmap), x);
}
