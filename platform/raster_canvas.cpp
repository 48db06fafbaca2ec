// The plain canvas: turns the selected GDI objects into paints for the rasterisers and applies
// GDI's box conventions (right and bottom exclusive; one pixel less without a pen).
#include "platform/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QGuiApplication>
#include <QPainter>

#include "platform/canvas_font.h"

RasterCanvas::RasterCanvas(Bitmap& target, CanvasKind kind) : Canvas(kind), target_(target) {}

PixelTarget RasterCanvas::pixels() {
    PixelTarget t;
    if (target_.isNull())
        return t;
    t.bits = target_.scanLine(0);  // detaches a shared image before anything is written
    t.stride = static_cast<int>(target_.image().bytesPerLine() / 4);
    t.width = target_.width();
    t.height = target_.height();
    return t;
}

LinePaint RasterCanvas::linePaint() const {
    LinePaint paint;
    paint.colour = toRgb32(pen().colour);
    if (pen().width == 1)
        paint.pattern = linePatternFor(pen().style);
    paint.opaqueGaps = backgroundMode() == BackgroundMode::Opaque;
    paint.gapColour = toRgb32(backgroundColour());
    return paint;
}

EllipsePaint RasterCanvas::ellipsePaint() const {
    EllipsePaint paint;
    paint.penWidth = pen().style == PenStyle::Clear ? 0 : pen().width;
    paint.outline = linePaint();
    paint.fill = brush().style == BrushStyle::Solid;
    paint.fillColour = toRgb32(brush().colour);
    return paint;
}

void RasterCanvas::strokePath(PixelTarget& target, std::span<const PixelPoint> points, bool closed) {
    if (pen().style == PenStyle::Clear || points.empty())
        return;
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    if (pen().width > 1) {
        const QRgb colour = toRgb32(pen().colour);
        for (std::size_t i = 0; i < segments; ++i)
            drawWideLine(target, points[i], points[(i + 1) % points.size()], pen().width, colour);
        return;
    }
    const LinePaint paint = linePaint();
    long long phase = 0;
    for (std::size_t i = 0; i < segments; ++i)
        drawThinLine(target, points[i], points[(i + 1) % points.size()], false, paint, phase);
}

void RasterCanvas::doMoveTo(PixelPoint) { linePhase_ = 0; }

void RasterCanvas::doLineTo(PixelPoint from, PixelPoint to) {
    if (pen().style == PenStyle::Clear)
        return;
    PixelTarget t = pixels();
    if (pen().width > 1)
        drawWideLine(t, from, to, pen().width, toRgb32(pen().colour));
    else
        drawThinLine(t, from, to, false, linePaint(), linePhase_);
}

void RasterCanvas::doPolyline(std::span<const PixelPoint> points) {
    PixelTarget t = pixels();
    strokePath(t, points, false);
}

void RasterCanvas::doSetPixel(int x, int y, Colour colour) {
    PixelTarget t = pixels();
    t.put(x, y, toRgb32(colour));
}

void RasterCanvas::doRectangle(int left, int top, int right, int bottom) {
    PixelTarget t = pixels();
    const bool hasPen = pen().style != PenStyle::Clear;
    if (!hasPen) {
        --right;
        --bottom;
    }
    if (right <= left || bottom <= top)
        return;
    if (brush().style == BrushStyle::Solid) {
        const QRgb fill = toRgb32(brush().colour);
        const long long inset = hasPen ? 1 : 0;
        const long long first = std::max(static_cast<long long>(top) + inset, 0LL);
        const long long last = std::min(static_cast<long long>(bottom) - 1 - inset, static_cast<long long>(t.height) - 1);
        for (long long y = first; y <= last; ++y)
            t.span(y, left + inset, right - 1 - inset, fill);
    }
    if (hasPen) {
        const PixelPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        if (right - left == 1 || bottom - top == 1) {
            // A box one pixel thin is a single line; the closed path would leave out its far end.
            if (pen().width > 1) {
                drawWideLine(t, corners[0], corners[2], pen().width, toRgb32(pen().colour));
            } else {
                long long phase = 0;
                drawThinLine(t, corners[0], corners[2], true, linePaint(), phase);
            }
            return;
        }
        strokePath(t, corners, true);
    }
}

void RasterCanvas::doEllipse(int left, int top, int right, int bottom) {
    PixelTarget t = pixels();
    const EllipsePaint paint = ellipsePaint();
    if (paint.penWidth == 0)
        drawEllipseShape(t, left, top, right - 1, bottom - 1, paint);
    else
        drawEllipseShape(t, left, top, right, bottom, paint);
}

void RasterCanvas::doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end, bool pie) {
    PixelTarget t = pixels();
    EllipsePaint paint = ellipsePaint();
    if (!pie) {
        if (paint.penWidth == 0)
            return;
        paint.fill = false;
        drawEllipseSector(t, left, top, right, bottom, start, end, false, paint);
        return;
    }
    if (paint.penWidth == 0)
        drawEllipseSector(t, left, top, right - 1, bottom - 1, start, end, true, paint);
    else
        drawEllipseSector(t, left, top, right, bottom, start, end, true, paint);
}

void RasterCanvas::doPolygon(std::span<const PixelPoint> points) {
    PixelTarget t = pixels();
    if (brush().style == BrushStyle::Solid)
        fillPolygonEvenOdd(t, points, toRgb32(brush().colour));
    strokePath(t, points, true);
}

void RasterCanvas::doPatBlt(int x, int y, int width, int height) {
    if (brush().style != BrushStyle::Solid)
        return;
    PixelTarget t = pixels();
    const QRgb fill = toRgb32(brush().colour);
    const long long bottom = std::min(static_cast<long long>(y) + height, static_cast<long long>(t.height));
    for (long long row = std::max(0, y); row < bottom; ++row)
        t.span(row, x, static_cast<long long>(x) + width - 1, fill);
}

void RasterCanvas::fontChanged() {
    qmetrics_.reset();
    qfont_.reset();
}

const QFontMetrics* RasterCanvas::metrics() {
    if (!qmetrics_) {
        if (QGuiApplication::instance() == nullptr)
            return nullptr;
        qfont_ = makeQFont(font(), pixelsPerInch());
        qmetrics_.emplace(*qfont_);
    }
    return &*qmetrics_;
}

void RasterCanvas::doTextOut(int x, int y, std::string_view utf8) {
    const QFontMetrics* fm = metrics();
    if (fm == nullptr || target_.isNull())
        return;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const int ascent = fm->ascent();
    const int top = textAlign() == TextAlign::Baseline ? y - ascent : y;
    if (backgroundMode() == BackgroundMode::Opaque) {
        PixelTarget t = pixels();
        const int w = fm->horizontalAdvance(text);
        const int h = fm->ascent() + fm->descent();
        for (long long row = top; row < static_cast<long long>(top) + h; ++row)
            t.span(row, x, static_cast<long long>(x) + w - 1, toRgb32(backgroundColour()));
    }
    QPainter painter(&target_.imageForPainting());
    painter.setFont(*qfont_);
    painter.setPen(toQColor(font().colour));
    painter.drawText(QPoint(x, top + ascent), text);
}

TextSize RasterCanvas::doTextExtent(std::string_view utf8) {
    const QFontMetrics* fm = metrics();
    if (fm == nullptr)
        return NominalMetrics::extent(font(), pixelsPerInch(), utf8);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return {fm->horizontalAdvance(text), fm->ascent() + fm->descent()};
}

int RasterCanvas::doFontAscent() {
    const QFontMetrics* fm = metrics();
    return fm != nullptr ? fm->ascent() : NominalMetrics::ascent(font(), pixelsPerInch());
}

int RasterCanvas::doFontDescent() {
    const QFontMetrics* fm = metrics();
    return fm != nullptr ? fm->descent() : NominalMetrics::descent(font(), pixelsPerInch());
}

void RasterCanvas::doDraw(int x, int y, const Bitmap& bitmap) {
    blitBitmap(target_, x, y, bitmap.width(), bitmap.height(), bitmap, 0, 0, RasterOp::Copy);
}

void RasterCanvas::doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) {
    if (bitmap.isNull() || target_.isNull())
        return;
    // Nearest pixel, as StretchBlt's COLORONCOLOR mode; a reversed box mirrors the picture.
    const long long dw = static_cast<long long>(right) - left, dh = static_cast<long long>(bottom) - top;
    const long long aw = std::llabs(dw), ah = std::llabs(dh);
    const long long x0 = std::min<long long>(left, right), y0 = std::min<long long>(top, bottom);
    const long long fromX = std::max(0LL, x0), toX = std::min<long long>(x0 + aw, target_.width());
    const long long fromY = std::max(0LL, y0), toY = std::min<long long>(y0 + ah, target_.height());
    if (fromX >= toX || fromY >= toY)
        return;
    const Bitmap source = bitmap;  // shares the pixels; keeps them if the target is the source
    std::vector<int> columns(static_cast<std::size_t>(toX - fromX));
    for (long long x = fromX; x < toX; ++x) {
        long long sx = (x - x0) * source.width() / aw;
        if (dw < 0)
            sx = source.width() - 1 - sx;
        columns[static_cast<std::size_t>(x - fromX)] = static_cast<int>(sx);
    }
    for (long long y = fromY; y < toY; ++y) {
        long long sy = (y - y0) * source.height() / ah;
        if (dh < 0)
            sy = source.height() - 1 - sy;
        const QRgb* from = source.constScanLine(static_cast<int>(sy));
        QRgb* to = target_.scanLine(static_cast<int>(y));
        for (long long x = fromX; x < toX; ++x)
            to[x] = from[columns[static_cast<std::size_t>(x - fromX)]];
    }
}

void RasterCanvas::doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                            RasterOp op) {
    blitBitmap(target_, x, y, width, height, source, sourceX, sourceY, op);
}
