// Text boxes, multi-font free texts, value texts at their anchors, tables with their grid,
// buttons in their raised or sunken look, and bitmaps; reduced canvases get boxes and strokes.
#include "render/draw_texts.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/geometry/coordinates.h"
#include "engine/texts/display_texts.h"
#include "engine/model/documento.h"
#include "engine/model/utf8_text.h"
#include "engine/texts/value_placement.h"
#include "platform/bitmap.h"
#include "render/draw_primitives.h"
#include "render/hit_tests.h"
#include "render/previews.h"
#include "render/redraw.h"
#include "render/symbol_text.h"
#include "render/view.h"

namespace {

// A table whose `mode` holds this value shows its stored columns as rows. The stored layout does
// not change, so counts and positions are swapped while drawing.
constexpr std::int32_t TransposedTable = -100;
constexpr Colour Silver = rgbColour(192, 192, 192);
constexpr Colour Grey = rgbColour(128, 128, 128);
constexpr Colour Yellow = rgbColour(255, 255, 0);
constexpr Colour BlueColour = rgbColour(0, 0, 255);
constexpr int CellPadding = 7;        // pixels added to the widest cell text
constexpr double TableInset = 3.0;    // the table's grid starts this far left of its anchor
constexpr double HeadingGap = 5.0;    // transposed headings end this far left of the grid
// Floor for the cell height, so that the rows of a table keep a positive pitch whatever height the
// font reports.
constexpr int SmallestCellHeight = 1;

// Keeps the low 24 bits. A negative number would turn into a real colour (-1 gives white), so
// where a negative style means "no fill" the sign is tested before this is called.
Colour asColour(std::int32_t c) { return static_cast<Colour>(c) & 0xFFFFFF; }
Point firstPoint(const elem* e) { return {e->x, e->y}; }
Point secondPoint(const elem* e) { return {e->x2, e->y2}; }

// A box anchored this far off is never seen, and pixel sums from it could not overflow an int.
constexpr int FarPixel = 100000000;

// Maps p and tells whether the result can be drawn. `out` is written in both cases, so callers
// must look at the return value before using it.
bool pixelOf(Point p, PixelPoint& out) {
    mapWorldToScreen(p.x, p.y, out.x, out.y);
    return out.x != OffScreenPixel && out.y != OffScreenPixel && std::abs(out.x) < FarPixel &&
           std::abs(out.y) < FarPixel;
}

bool realTexts(const Canvas& canvas) { return isScreenOrPrinterCanvas(&canvas) != 0; }

// Both densities are the same here, so the size comes back as stored. Measuring and drawing both
// go through this function and therefore use equal fonts.
CanvasFont normalisedFont(const tFont* record) {
    CanvasFont font = elementCanvasFont(record);
    font.size = normaliseFontSize(font.size, ScreenPixelsPerInch);
    return font;
}

// The kind is checked before the cast, because `label` may hold an element of another kind. A
// missing element, a missing label and a label of another kind all give an empty text.
std::string labelTextOf(const elem* e) {
    if (!e || !e->label || e->label->kind != KindNombre) return {};
    return static_cast<const nombre*>(e->label)->labelText;
}

// Characters [from, from + count) of a UTF-8 text.
std::string_view utf8Slice(std::string_view s, std::size_t from, std::size_t count) {
    // The byte length of the first `from` characters is the offset of the slice, so no character
    // is cut in half. In "aéb" with from 1 and count 1, head takes 1 byte and the result is the 2
    // bytes of "é".
    const std::string_view head = utf8Prefix(s, from);
    const std::string_view rest = s.substr(head.size());
    return utf8Prefix(rest, count);
}

// ---- Free texts -----------------------------------------------------------------------------------

struct TextPiece {
    // The text as shown, with Symbol characters already converted, so it can be measured and drawn
    // without another conversion.
    std::string text;
    CanvasFont font;
};

// Height and ascent are the largest among the fonts used on the line, width is the sum of its
// pieces. All three are in pixels of the canvas that measured them.
struct TextLine {
    std::vector<TextPiece> pieces;
    int height = 0;
    int ascent = 0;
    int width = 0;
};

// The lines cut into runs, a run in the Symbol font showing its Greek letters. Run positions count
// every line break as 2 characters and an empty line as none. Without runs the base font covers
// everything; past the last run its font goes on.
std::vector<TextLine> layoutText(Canvas& canvas, const TextElement* text) {
    // A working copy, limited to the runs that exist: a runCount of 5 with 3 stored runs gives 3,
    // a negative one gives none. The colour change below must not reach the element's own runs.
    std::vector<FWordTxt> runs(text->runs.begin(),
                               text->runs.begin() + std::clamp<std::ptrdiff_t>(text->runCount, 0,
                                                                              static_cast<std::ptrdiff_t>(text->runs.size())));
    // With a colour driver the element's current colour replaces the colour of every run. The base
    // font keeps its own colour.
    if (text->colourDriver)
        for (FWordTxt& run : runs) run.runFont.fontColour = text->colour;
    const CanvasFont base = normalisedFont(text->baseFont.get());
    std::vector<std::int64_t> runEnds;
    std::int64_t end = 0;
    // Each entry is the position just past its run. Negative lengths count as 0, which keeps the
    // ends from decreasing: lengths 5, -1 and 3 give 5, 5 and 8.
    for (const FWordTxt& run : runs) runEnds.push_back(end += std::max(run.runLength, 0));
    // Returns the font in force at position c and, through runEnd, the first position where it may
    // change. The line loop uses runEnd to decide how much text fits into one piece.
    auto fontAt = [&](std::int64_t c, std::int64_t& runEnd) {
        // The position is counted in 64 bits but looked up in 32, so it is clamped instead of
        // wrapping round to a negative number.
        const std::int32_t k = runIndexAt(runs, static_cast<std::int32_t>(runs.size()),
                                          static_cast<std::int32_t>(std::clamp<std::int64_t>(c, 0, INT32_MAX)));
        if (k < 0) {
            runEnd = std::numeric_limits<std::int64_t>::max();
            return base;
        }
        const auto i = static_cast<std::size_t>(k);
        // The last run gets an unlimited end, so text beyond the stored lengths becomes one piece
        // in that run's font.
        runEnd = i + 1 == runs.size() ? std::numeric_limits<std::int64_t>::max() : runEnds[i];
        return normalisedFont(&runs[i].runFont);
    };

    // For a free text `mode` is the number of lines. The smaller of it and the stored count is
    // used, and a negative mode gives no lines at all.
    const std::size_t lineCount = std::min(text->lines.size(), static_cast<std::size_t>(std::max(text->mode, 0)));
    std::vector<TextLine> lines(lineCount);
    // Position of the current line's first character, in the same counting as the run ends.
    std::int64_t c = 0;
    for (std::size_t li = 0; li < lineCount; ++li) {
        const std::string& s = text->lines[li];
        const auto n = static_cast<std::int64_t>(utf8Length(s));
        TextLine& line = lines[li];
        // Raises the line's metrics to fit one more font. It also leaves that font set on the
        // canvas, and the textWidth call in the piece loop depends on this.
        auto measure = [&](const CanvasFont& font) {
            canvas.setFont(font);
            line.height = std::max(line.height, canvas.textHeight("Wg"));
            line.ascent = std::max(line.ascent, canvas.fontAscent());
        };
        // An empty line still needs a height, which it takes from the font at its position. It
        // skips the advance of c at the end of the loop: the lines "ab", "" and "cd" start at 0, 4
        // and 4.
        if (n == 0) {
            std::int64_t runEnd = 0;
            measure(fontAt(c, runEnd));
            continue;
        }
        // Each turn takes the part of the line that lies in one run. A line of 5 characters from
        // position 0, with a first run ending at 3 and a second going on, gives pieces of 3 and 2
        // characters.
        for (std::int64_t pos = c; pos < c + n;) {
            std::int64_t runEnd = 0;
            CanvasFont font = fontAt(pos, runEnd);
            std::int64_t take = std::min(runEnd, c + n) - pos;
            // If the run found does not reach past pos, the rest of the line is taken in its font.
            // Every turn must advance, or the loop would not end.
            if (take <= 0) take = c + n - pos;
            measure(font);
            const std::string_view stored =
                utf8Slice(s, static_cast<std::size_t>(pos - c), static_cast<std::size_t>(take));
            // The slice is cut from the stored text before the Symbol conversion, because run
            // positions count stored characters and not displayed ones.
            TextPiece piece{isSymbolFontName(font.name) ? symbolDisplayText(stored) : std::string(stored), font};
            line.width += canvas.textWidth(piece.text);
            line.pieces.push_back(std::move(piece));
            pos += take;
        }
        // The line's characters plus 2 for its break, which keeps c in step with the run
        // positions.
        c += n + 2;
    }
    return lines;
}

// ---- Tables -----------------------------------------------------------------------------------------

struct TableShape {
    int columns = 0;  // stored columns that have values
    int rows = 0;
};

// Gives the counts that are backed by stored data. Loops over cells take their limits from here,
// which keeps cellText inside tableValues: a columnCount of 4 with 3 column entries and values for
// 5 columns gives 3.
TableShape tableShape(const TableElement* table) {
    TableShape s;
    // Values are stored column after column, with TableRows places for each however many rows are
    // shown. The division drops an incomplete last column.
    const std::size_t stored = table->tableValues.size() / static_cast<std::size_t>(TableRows);
    s.columns = static_cast<int>(std::min({static_cast<std::size_t>(std::max(table->columnCount, 0)),
                                           table->columns.size(), stored}));
    s.rows = std::clamp(table->rowCount, 0, TableRows);
    return s;
}

// Column and row must lie within tableShape's counts, since the index is not checked here. They
// are stored positions, also for a transposed table.
std::string cellText(const TableElement* table, int column, int row) {
    const double v = table->tableValues[static_cast<std::size_t>(column) * TableRows + static_cast<std::size_t>(row)];
    // Positive infinity marks a cell without a value and is shown as a dash.
    if (v == std::numeric_limits<double>::infinity()) return " -";
    return formatFixedValue(table->decimals, v);
}

// ---- Bitmaps ----------------------------------------------------------------------------------------

// The selection frame of a bitmap: its corners moved outward, the first by 3 units and the second
// by 2, sides in line style 2. A plain frame even under smooth drawing, as every frame is.
void drawBitmapSelectionFrame(Canvas& canvas, Colour colour, Point a, Point b) {
    // Each coordinate moves away from the other corner, whichever way the box was drawn: (10, 10)
    // and (50, 40) become (7, 7) and (52, 42). With equal coordinates the first goes down by 3 and
    // the second up by 2, so the frame keeps some width.
    const double ax = a.x + (a.x <= b.x ? -3.0 : 3.0), ay = a.y + (a.y <= b.y ? -3.0 : 3.0);
    const double bx = b.x + (b.x < a.x ? -2.0 : 2.0), by = b.y + (b.y < a.y ? -2.0 : 2.0);
    drawFrame(canvas, colour, 2, {ax, ay}, {bx, by});
}

// Decoding a picture on every redraw would cost more than drawing it: decoded pictures are kept
// by their file bytes. A small cache, emptied when full, since documents hold few pictures.
const Bitmap* decodedPicture(const std::vector<std::uint8_t>& bytes) {
    // The result points into the cache. A later call may clear the cache or move its entries, so
    // the pointer must be used before the next call and not be stored. Null means that the bytes
    // could not be decoded.
    struct Entry {
        std::vector<std::uint8_t> bytes;
        Bitmap picture;
    };
    static std::vector<Entry> cache;
    constexpr std::size_t CacheSize = 16;
    // Entries are compared by content, so elements holding the same picture share one entry.
    for (const Entry& e : cache)
        if (e.bytes == bytes) return e.picture.isNull() ? nullptr : &e.picture;
    if (cache.size() >= CacheSize) cache.clear();
    // fromRawData wraps the bytes without copying them. That is enough, because the decoding is
    // over when this statement ends.
    const QImage image = QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        "BMP");
    // A damaged picture is remembered as well, so it is not decoded again on every redraw.
    cache.push_back({bytes, image.isNull() ? Bitmap() : Bitmap(image)});
    return cache.back().picture.isNull() ? nullptr : &cache.back().picture;
}

}  // namespace

// ---- The common drawer --------------------------------------------------------------------------------

int normaliseFontSize(int size, int screenPixelsPerInch) {
    // Without a usable density there is nothing to scale by, and the division below needs a
    // positive divisor.
    if (screenPixelsPerInch <= 0) return size;
    // Multiplied in 64 bits, since a large size would overflow an int.
    const std::int64_t scaled = static_cast<std::int64_t>(size) * ScreenPixelsPerInch;
    const std::int64_t q = scaled / screenPixelsPerInch, r = scaled % screenPixelsPerInch;
    // Nearest, with an exact half toward the smaller size.
    std::int64_t result = q;
    // The division cut toward zero, so one step away from zero is added when the remainder exceeds
    // half. At 72 pixels per inch size 11 gives 1056 / 72 = 14, remainder 48, hence 15. At 64,
    // size 3 gives 4 with remainder 32, exactly half, and stays 4.
    if (2 * std::abs(r) > screenPixelsPerInch) result += scaled < 0 ? -1 : 1;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

void drawTextBox(Canvas& canvas, const tFont* font, const elem* e, Colour colour, const std::string& text,
                 PixelPoint p) {
    canvas.setFont(normalisedFont(font));
    // A negative style means no background. Table texts are transparent as well, because
    // drawTableElement fills the background of the whole grid once and cell boxes would paint over
    // its lines.
    const bool transparent = e->style < 0 || e->kind == KindTabla;
    if (realTexts(canvas)) {
        canvas.setBackgroundMode(transparent ? BackgroundMode::Transparent : BackgroundMode::Opaque);
        if (!transparent) canvas.setBackgroundColour(asColour(e->style));
        // A hidden element that is drawn nevertheless takes the document's hidden colour in place
        // of the one passed in. Without a document the passed colour stays.
        const bool hidden = e->visible == VisibilityHidden && currentDocument;
        canvas.setFontColour(hidden ? asColour(currentDocument->hiddenColour) : colour);
        canvas.setTextAlign(TextAlign::Top);
        canvas.textOut(p.x, p.y, text);
    } else {
        canvas.setPen({colour, 1, PenStyle::Solid});
        canvas.setBrush(transparent ? Brush{colour, BrushStyle::Clear} : Brush{asColour(e->style), BrushStyle::Solid});
        // The font height is negative, so subtracting it moves down the canvas. Text measures are
        // unscaled and have to be multiplied by viewScale here.
        canvas.rectangle(p.x, p.y, boxCoord(p.x + canvas.textWidth(text) * viewScale),
                         boxCoord(p.y - canvas.fontHeight() * viewScale));
    }
    // The canvas is left with a Clear pen after either branch, so code that draws lines next has
    // to set its own pen.
    canvas.setPenStyle(PenStyle::Clear);
}

// ---- The elements -------------------------------------------------------------------------------------

void drawTextElement(Canvas& canvas, TextElement* text, std::int32_t background) {
    PixelPoint p;
    // Without a usable anchor nothing is drawn, and the stored corners also keep their earlier
    // values.
    if (!pixelOf(firstPoint(text), p)) return;
    // All lines are laid out before the first one is drawn, because the stored corners need the
    // widest line and the total height.
    const std::vector<TextLine> lines = layoutText(canvas, text);
    int widest = 0, totalHeight = 0;
    for (const TextLine& line : lines) {
        widest = std::max(widest, line.width);
        totalHeight += line.height;
    }
    if (canvas.pixelsPerInch() == ScreenPixelsPerInch) {
        // The stored corners frame the text as the screen shows it.
        text->x2 = text->x + widest;
        text->y2 = text->y - totalHeight;
    }
    if (realTexts(canvas)) {
        canvas.setBackgroundMode(background < 0 ? BackgroundMode::Transparent : BackgroundMode::Opaque);
        if (background >= 0) canvas.setBackgroundColour(asColour(background));
        canvas.setTextAlign(TextAlign::Baseline);
        int top = 0;
        for (const TextLine& line : lines) {
            int x = p.x;
            for (const TextPiece& piece : line.pieces) {
                canvas.setFont(piece.font);
                // All pieces of a line share one baseline. With ascents of 12 and 20 both are
                // drawn at top + 20, so the smaller font does not float at the upper edge.
                canvas.textOut(x, p.y + top + line.ascent, piece.text);
                x += canvas.textWidth(piece.text);
            }
            top += line.height;
        }
        // Baseline alignment is needed for the pieces above and is not left behind on the canvas.
        canvas.setTextAlign(TextAlign::Top);
        return;
    }
    const CanvasFont base = normalisedFont(text->baseFont.get());
    canvas.setFont(base);
    // Strokes are spaced by the base font alone, whatever fonts the runs use. A font height of -16
    // at viewScale 0.5 gives 8 pixels, and the added half puts the strokes 4, 12 and 20 pixels
    // below the anchor.
    const double spacing = -canvas.fontHeight() * viewScale;
    canvas.setPen({base.colour, 1, PenStyle::Solid});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = boxCoord(p.y + spacing * (static_cast<double>(i) + 0.5));
        canvas.moveTo(p.x, y);
        canvas.lineTo(boxCoord(p.x + lines[i].width * viewScale), y);
    }
}

void drawNameLabel(Canvas& canvas, nombre* label, Colour colour) {
    // Only where the plane holds it: a label far off would have no pixel.
    const WorldSegment& bottom = planeEdges[EdgeBottom];
    const WorldSegment& top = planeEdges[EdgeTop];
    // The edge may run in either direction, hence the min and max. One extra unit keeps labels
    // that sit right on the border.
    const double left = std::min(bottom.x1, bottom.x2) - 1.0, right = std::max(bottom.x1, bottom.x2) + 1.0;
    const double low = bottom.y1 - 1.0, high = top.y1 + 1.0;
    // Written as a negated "inside" test so that an undefined (NaN) position fails the comparisons
    // and is rejected too.
    if (!(label->labelX >= left && label->labelX <= right && label->labelY >= std::min(low, high) &&
          label->labelY <= std::max(low, high)))
        return;
    PixelPoint p;
    if (!pixelOf({label->labelX, label->labelY}, p)) return;
    drawTextBox(canvas, label->font.get(), label, colour, label->labelText, p);
}

void drawNumberElement(Canvas& canvas, elem* e, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(e), p)) return;
    const bool part = e->kind == KindCoordenadaX || e->kind == KindCoordenadaY;
    // One coordinate of a pair is written in the font of the pair it belongs to, while style and
    // visibility still come from e. numberElementBox picks the font by the same rule, so the hit
    // box fits the text.
    const elem* owner = part && e->parent2 ? e->parent2 : e;
    drawTextBox(canvas, owner->font.get(), e, colour, numberDisplayText(e), p);
}

void drawFunctionElement(Canvas& canvas, funcion* f, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(f), p)) return;
    // The hit box measures the same text.
    drawTextBox(canvas, f->font.get(), f, colour, functionElementText(f), p);
}

void drawEquationElement(Canvas& canvas, ecuacion* e, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(e), p)) return;
    drawTextBox(canvas, e->font.get(), e, colour, e->equationText, p);
}

std::string coordinatesText(Canvas& canvas, CoordinatesElement* coordinates) {
    const std::string xs = formatFixedValue(coordinates->decimals, coordinates->xPart.x);
    const std::string ys = formatFixedValue(coordinates->decimals, coordinates->yPart.x);
    // The font must be set before the widths below are measured, because they become the anchors
    // of the two parts.
    canvas.setFont(normalisedFont(coordinates->font.get()));
    const std::string prefix = labelTextOf(coordinates) + "(";
    // With the pair at x = 100, a prefix "A(" 14 pixels wide and "3;" 12 pixels wide, the x part
    // is anchored at 114 and the y part at 126. The second anchor builds on the first, so this
    // order matters.
    coordinates->xPart.x2 = coordinates->x2 + canvas.textWidth(prefix);
    coordinates->xPart.y2 = coordinates->y2;
    coordinates->yPart.x2 = coordinates->xPart.x2 + canvas.textWidth(xs + ";");
    coordinates->yPart.y2 = coordinates->y2;
    return prefix + xs + ";" + ys + ")";
}

void drawCoordinatesElement(Canvas& canvas, CoordinatesElement* e, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(e), p)) return;
    // Building the text also moves the anchors of both parts, so they follow the pair on each
    // drawing that gets this far.
    const std::string text = coordinatesText(canvas, e);
    drawTextBox(canvas, e->font.get(), e, colour, text, p);
}

void drawCheckElement(Canvas& canvas, comprop* e, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(e), p)) return;
    // The same choice by `mode` is made in checkElementBox. Both must agree, or the hit box would
    // frame the other text.
    drawTextBox(canvas, e->font.get(), e, colour, e->mode == 1 ? e->trueText : e->falseText, p);
}

// ---- Tables -------------------------------------------------------------------------------------------

std::string tableHeadingText(const elem* column) {
    if (!column) return {};
    const bool part = column->kind == KindCoordenadaX || column->kind == KindCoordenadaY;
    // A column that shows one coordinate is headed by the name of the pair it comes from.
    return elementName(part && column->parent2 ? column->parent2 : column);
}

int headingTextWidth(Canvas& canvas, const elem* column) {
    const std::string heading = tableHeadingText(column);
    return heading.empty() ? 0 : canvas.textWidth(heading);
}

int tableColumnWidth(Canvas& canvas, const TableElement* table) {
    const TableShape s = tableShape(table);
    int widest = 0;
    for (int i = 0; i < s.columns; ++i)
        for (int j = 0; j < s.rows; ++j) widest = std::max(widest, canvas.textWidth(cellText(table, i, j)));
    // All columns share one width, so the widest heading counts as much as the widest value.
    // Transposed headings stand to the left of the grid and need no room in the cells.
    if (table->mode != TransposedTable)
        for (int i = 0; i < s.columns; ++i)
            widest = std::max(widest, headingTextWidth(canvas, table->columns[static_cast<std::size_t>(i)]));
    return widest + CellPadding;
}

void drawTableGrid(Canvas& canvas, bool transposed, int cellWidth, Colour colour, int columns, int rows,
                   int cellHeight, Point origin) {
    // The counts come in as stored, and the swap happens here, so callers must not swap them
    // beforehand.
    if (transposed) std::swap(columns, rows);
    const double x0 = origin.x, y0 = origin.y;
    const double right = x0 + static_cast<double>(columns) * cellWidth;
    const double bottom = y0 - static_cast<double>(rows) * cellHeight;
    // A second line one unit outside the right edge, matched by the last call for the bottom edge,
    // makes those two sides look thicker. For 3 columns of 40 and 2 rows of 20 from (0, 100) it
    // runs at x = 121 from y = 99 to 59.
    drawSegmentGdi(canvas, colour, 1, {right + 1.0, y0 - 1.0}, {right + 1.0, bottom - 1.0});
    // One line more than there are rows, to close the grid at both ends; the columns below work
    // the same way.
    for (int k = 0; k <= rows; ++k) {
        const double y = y0 - static_cast<double>(k) * cellHeight;
        drawSegmentGdi(canvas, colour, 1, {right, y}, {x0, y});
    }
    for (int k = 0; k <= columns; ++k) {
        const double x = x0 + static_cast<double>(k) * cellWidth;
        drawSegmentGdi(canvas, colour, 1, {x, bottom}, {x, y0});
    }
    drawSegmentGdi(canvas, colour, 1, {x0 + 2.0, bottom - 1.0}, {right + 1.0, bottom - 1.0});
}

void drawTableElement(Canvas& canvas, TableElement* table, Colour colour) {
    const CanvasFont font = normalisedFont(table->font.get());
    canvas.setFont(font);
    // Cell sizes are taken from the measuring canvas, not from the one drawn on, so that the grid
    // and the hit box do not depend on the target. It needs the table's font first.
    Canvas& measuring = measuringCanvas();
    measuring.setFont(font);
    const int cw = tableColumnWidth(measuring, table);
    // The font height is negative: -16 gives a cell 19 high, 3 more than the font.
    const int ch = std::max(SmallestCellHeight, 3 - measuring.fontHeight());
    // In a table x and y hold the cell's width and height, not a position. tableElementBox builds
    // the hit box from them, and the anchor is x2, y2.
    table->x = cw;
    table->y = ch;
    const TableShape s = tableShape(table);
    const bool transposed = table->mode == TransposedTable;
    const int shownColumns = transposed ? s.rows : s.columns, shownRows = transposed ? s.columns : s.rows;
    const Point origin{table->x2 - TableInset, table->y2};
    // The background goes down before grid and texts, which would otherwise be covered. It is
    // painted only for a non-negative style and on canvases with real text.
    if (table->style >= 0 && realTexts(canvas)) {
        PixelPoint p;
        if (pixelOf(origin, p)) {
            canvas.setPen({asColour(table->style), 1, PenStyle::Clear});
            canvas.setBrush({asColour(table->style), BrushStyle::Solid});
            // A rectangle without a pen loses its right column and bottom row: the +1 gives them back.
            canvas.rectangle(p.x, p.y, boxCoord(p.x + static_cast<double>(shownColumns) * cw + 2.0),
                             boxCoord(p.y + static_cast<double>(shownRows) * ch + 2.0));
        }
    }
    drawTableGrid(canvas, transposed, cw, colour, s.columns, s.rows, ch, origin);
    const Colour textColour = font.colour;
    for (int i = 0; i < s.columns; ++i) {
        for (int j = 0; j < s.rows; ++j) {
            // i and j stay stored column and row, and only the position changes. With cells of 40
            // by 19 and the anchor at (0, 0), column 1, row 2 stands at (40, -38), or at (80, -19)
            // when transposed.
            const Point at = transposed ? Point{table->x2 + static_cast<double>(j) * cw, table->y2 - static_cast<double>(i) * ch}
                                        : Point{table->x2 + static_cast<double>(i) * cw, table->y2 - static_cast<double>(j) * ch};
            PixelPoint p;
            // Each cell is tested separately, so one without a usable pixel does not stop the
            // others. The texts use the font's colour; the `colour` argument goes to the grid.
            if (pixelOf(at, p)) drawTextBox(canvas, table->font.get(), table, textColour, cellText(table, i, j), p);
        }
    }
    for (int i = 0; i < s.columns; ++i) {
        const std::string heading = tableHeadingText(table->columns[static_cast<std::size_t>(i)]);
        if (heading.empty()) continue;
        Point at;
        if (transposed) {
            canvas.setFont(font);
            // Headings are aligned on their right end. With the anchor at x = 100 and a width of
            // 30 the text runs from 65 to 95, and the grid starts at 97.
            at = {table->x2 - HeadingGap - canvas.textWidth(heading), table->y2 - static_cast<double>(i) * ch};
        } else {
            // One cell height and 2 units above the anchor, which puts the heading over the first
            // row.
            at = {table->x2 + static_cast<double>(i) * cw, table->y2 + ch + 2.0};
        }
        PixelPoint p;
        if (pixelOf(at, p)) drawTextBox(canvas, table->font.get(), table, textColour, heading, p);
    }
}

// ---- Buttons and bitmaps -------------------------------------------------------------------------

void drawButtonElement(Canvas& canvas, boton* button, Colour colour) {
    PixelPoint p;
    if (!pixelOf(secondPoint(button), p)) return;
    const std::string caption = buttonElementText(button);
    canvas.setFont(normalisedFont(button->font.get()));
    const int w = canvas.textWidth(caption);
    // Negative like every font height used here, so p.y - h lies below p.y on the canvas.
    const int h = canvas.fontHeight();
    const bool raised = button->aux != 0;
    const Colour face = asColour(button->style);
    if (!realTexts(canvas)) {
        canvas.setPen({colour, 1, PenStyle::Solid});
        canvas.setBrush({face, BrushStyle::Solid});
        canvas.rectangle(p.x - 1, p.y - 1, boxCoord(w * viewScale + p.x + 1), boxCoord(p.y + 1 - h * viewScale));
        return;
    }
    auto line = [&](Colour c, int x1, int y1, int x2, int y2) {
        canvas.setPen({c, 1, PenStyle::Solid});
        canvas.moveTo(x1, y1);
        canvas.lineTo(x2, y2);
    };
    // The face ends 4 pixels below the font height: p.y = 50 and h = -16 give 70. buttonElementBox
    // adds the same 4 units.
    const int bottom = p.y - h + 4;
    canvas.setPen({Silver, 1, PenStyle::Solid});
    canvas.setBrush({raised ? face : Grey, BrushStyle::Solid});
    canvas.rectangle(p.x - 2, p.y - 2, p.x + w + 1, bottom);
    if (raised) {
        // A raised button is lit from the upper left: white lines along its left and top sides.
        line(ColourWhite, p.x - 1, p.y - 1, p.x - 1, bottom);
        line(ColourWhite, p.x - 1, p.y - 1, p.x + w + 2, p.y - 1);
    } else {
        canvas.setPen({ColourBlack, 1, PenStyle::Solid});
        // A sunken button shows its own face colour only while it is selected, and otherwise grey.
        // Its white lines run along the bottom and the right side, the reverse of the raised look.
        canvas.setBrush({button->selected ? face : Grey, BrushStyle::Solid});
        canvas.rectangle(p.x - 1, p.y - 1, p.x + w + 1, bottom);
        line(ColourWhite, p.x - 1, bottom - 1, p.x + w, bottom - 1);
        line(ColourWhite, p.x + w, p.y - 1, p.x + w, bottom);
    }
    // The dark lower and right edges belong to both looks. They come after the fills and white
    // lines, which would otherwise overwrite them.
    line(ColourBlack, p.x - 2, bottom, p.x + w + 2, bottom);
    line(ColourBlack, p.x + w + 1, p.y - 2, p.x + w + 1, bottom);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextAlign::Top);
    canvas.setFontColour(raised ? colour : Silver);
    // The raised caption sits one pixel up and to the left of the sunken one, so the text seems to
    // move when the button changes state.
    canvas.textOut(raised ? p.x - 1 : p.x, raised ? p.y - 1 : p.y, caption);
}

void drawBitmapElement(Canvas& canvas, BitmapElement* bitmap, int style) {
    PixelPoint a, b;
    if (!pixelOf(firstPoint(bitmap), a) || !pixelOf(secondPoint(bitmap), b)) return;
    if (!realTexts(canvas)) {
        canvas.setPen({BlueColour, 1, PenStyle::Solid});
        canvas.setBrush({BlueColour, BrushStyle::Clear});
        canvas.rectangle(a.x, a.y, b.x, b.y);
        canvas.setPen({Yellow, 1, PenStyle::Solid});
        // The yellow frame lies 2 pixels inside the blue one. The min and max make "inside" hold
        // for corners in any order.
        canvas.rectangle(std::min(a.x, b.x) + 2, std::min(a.y, b.y) + 2, std::max(a.x, b.x) - 2,
                         std::max(a.y, b.y) - 2);
        return;
    }
    // Style -2 draws the selection frame alone and -1 the picture alone. Any other style draws
    // nothing on a canvas with real text.
    if (style == -2) {
        const Colour selection = currentDocument ? asColour(currentDocument->selectionColour) : ColourBlack;
        drawBitmapSelectionFrame(canvas, selection, firstPoint(bitmap), secondPoint(bitmap));
        return;
    }
    if (style != -1 || bitmap->image.empty()) return;
    const Bitmap* picture = decodedPicture(bitmap->image);
    if (!picture) return;
    const elem* along = bitmap->parent1;
    // A bitmap attached to a segment or vector is stretched between its two corners. Otherwise it
    // is drawn from the first corner without stretching, and the second plays no part in its size.
    const std::int32_t alongClass = along ? classOfKind(along->kind) : -1;
    if (alongClass == ClassSegmento || alongClass == ClassVector)
        canvas.stretchDraw(a.x, a.y, b.x, b.y, *picture);
    else
        canvas.draw(a.x, a.y, *picture);
}

void placeAttachedValueText(elem* e) { updateAttachedTextPosition(e); }
