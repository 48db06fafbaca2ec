// The state half of the canvas: current position, box normalisation and the argument checks that
// every backend shares, so a backend only ever sees ordered boxes and non-empty point lists.
#include "platform/canvas.h"

#include <algorithm>
#include <utility>

// Brings drawing calls into one form before a backend's hook sees them: edges are put in order,
// empty work is dropped and the pen position is tracked here. The selected font and the resolution
// are kept here too, and a change of either is reported through fontChanged so that cached metrics
// can be dropped. Font sizes go through one rounding rule, which the nominal metrics also build
// on.
int fontPixelSize(int points, int pixelsPerInch) {
    const int clamped = std::clamp(points, 1, 1000);
    const int ppi = std::clamp(pixelsPerInch, 1, 10000);
    // MulDiv rounds half away from zero; both factors are positive here.
    const long long scaled = static_cast<long long>(clamped) * ppi;
    // Adding 36, half of 72, rounds to nearest: 10 points at 96 ppi give (960 + 36) / 72 = 13.
    // Tiny sizes would round to 0, hence the lower limit.
    return static_cast<int>(std::max(1LL, (scaled + 36) / 72));
}

TextSize NominalMetrics::extent(const CanvasFont& font, int pixelsPerInch, std::string_view utf8) {
    const int p = fontPixelSize(font.size, pixelsPerInch);
    int characters = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)  // not a continuation byte
            ++characters;
    // For p = 13 a character advances 7 pixels, or 8 in bold, so three bold characters are 24
    // wide; the height is 13 + 4 = 17.
    const int advance = (p + 1) / 2 + (font.bold ? 1 : 0);
    return {characters * advance, ascent(font, pixelsPerInch) + descent(font, pixelsPerInch)};
}

int NominalMetrics::ascent(const CanvasFont& font, int pixelsPerInch) {
    return fontPixelSize(font.size, pixelsPerInch);
}

int NominalMetrics::descent(const CanvasFont& font, int pixelsPerInch) {
    return (fontPixelSize(font.size, pixelsPerInch) + 3) / 4;
}

Canvas::Canvas(CanvasKind kind) : kind_(kind) {}

Canvas::~Canvas() = default;

void Canvas::setPixelsPerInch(int ppi) {
    pixelsPerInch_ = std::clamp(ppi, 1, 10000);
    fontChanged();
}

void Canvas::setFont(const CanvasFont& font) {
    // An equal font returns early, so selecting the same one repeatedly does not discard a
    // backend's metrics.
    if (font == font_)
        return;
    font_ = font;
    fontChanged();
}

void Canvas::moveTo(int x, int y) {
    position_ = {x, y};
    doMoveTo(position_);
}

void Canvas::lineTo(int x, int y) {
    // The old position is saved first because the hook needs both ends of the line.
    const PixelPoint from = position_;
    position_ = {x, y};
    doLineTo(from, position_);
}

void Canvas::polyline(std::span<const PixelPoint> points) {
    if (points.size() < 2)
        return;
    doPolyline(points);
}

// The mask drops the top byte, so backends get a plain 24-bit colour.
void Canvas::setPixel(int x, int y, Colour colour) { doSetPixel(x, y, colour & 0xFFFFFF); }

void Canvas::rectangle(int left, int top, int right, int bottom) {
    // Swapping is enough because the edges are exclusive at the far side: 10 and 5 become columns
    // 5 to 9. A box with equal edges is still passed on.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    doRectangle(left, top, right, bottom);
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    doEllipse(left, top, right, bottom);
}

void Canvas::arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Only the box is put in order; the start and end points go through as given, since their
    // order sets which part of the ellipse is drawn.
    doArc(left, top, right, bottom, {xStart, yStart}, {xEnd, yEnd}, false);
}

void Canvas::pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    doArc(left, top, right, bottom, {xStart, yStart}, {xEnd, yEnd}, true);
}

void Canvas::polygon(std::span<const PixelPoint> points) {
    if (points.size() < 2)
        return;
    doPolygon(points);
}

void Canvas::patBlt(int x, int y, int width, int height) {
    // A negative width extends to the left: x = 10 with width -4 becomes x = 6 with width 4,
    // columns 6 to 9. fillRect relies on this for reversed edges.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    if (width == 0 || height == 0)
        return;
    doPatBlt(x, y, width, height);
}

void Canvas::textOut(int x, int y, std::string_view utf8) {
    if (utf8.empty())
        return;
    doTextOut(x, y, utf8);
}

TextSize Canvas::textExtent(std::string_view utf8) {
    TextSize size = doTextExtent(utf8);
    if (utf8.empty())
        size.width = 0;  // GDI reports the cell height even for an empty string
    return size;
}

int Canvas::fontAscent() { return doFontAscent(); }

int Canvas::fontDescent() { return doFontDescent(); }

void Canvas::draw(int x, int y, const Bitmap& bitmap) { doDraw(x, y, bitmap); }

void Canvas::stretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) {
    // Reversed edges are not swapped here, because their order tells the backend to mirror; only
    // an empty box is dropped.
    if (left == right || top == bottom)
        return;
    doStretchDraw(left, top, right, bottom, bitmap);
}

void Canvas::bitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                    RasterOp op) {
    // Unlike patBlt, a negative size is not turned round but draws nothing. Coordinates outside
    // either bitmap are passed on unclipped.
    if (width <= 0 || height <= 0)
        return;
    doBitBlt(x, y, width, height, source, sourceX, sourceY, op);
}
