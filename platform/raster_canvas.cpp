// The plain canvas: turns the selected GDI objects into paints for the rasterisers and applies
// GDI's box conventions (right and bottom exclusive; one pixel less without a pen).
#include "platform/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QPainter>

#include "platform/canvas_font.h"

// A canvas made this way paints the whole of `target`, which it refers to rather than copies, so
// the bitmap has to outlive the canvas.
RasterCanvas::RasterCanvas(Bitmap& target, CanvasKind kind) : Canvas(kind), target_(target) {}

// With `band` set, pixels() hands out these rows instead of fetching the bitmap's own. `top` and
// `height` are absolute: `height` is the row after the last one, not a count, so a band of rows 32
// to 63 has top 32 and height 64.
RasterCanvas::RasterCanvas(Bitmap& target, CanvasKind kind, const PixelTarget& band)
    : Canvas(kind), target_(target), band_(band) {}

namespace {

// The font libraries under QPainter's texts keep shared state of their own: bands take turns with
// every font and text call, so that only their pixels are painted at the same time.
std::mutex& bandFontMutex() {
    static std::mutex mutex;
    return mutex;
}

// Sets the flag for the length of a scope and clears it on the way out, also when an exception
// passes through. It writes false rather than the earlier value, so two of these on one flag must
// not be nested.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

// A band canvas ends on its worker thread while other bands may still be drawing texts, so its
// font objects are released under the same mutex. The members' own destruction would come too late
// for that, after the lock is gone.
RasterCanvas::~RasterCanvas() {
    if (band_) {
        const std::lock_guard<std::mutex> lock(bandFontMutex());
        qmetrics_.reset();
        qfont_.reset();
    }
}

// Fetched anew by each drawing call, because a copy of the bitmap taken between two calls makes it
// shared again and the old pointer would then write into the copy as well. A null bitmap gives a
// default target.
PixelTarget RasterCanvas::pixels() {
    if (band_)
        return *band_;
    PixelTarget t;
    if (target_.isNull())
        return t;
    t.bits = target_.scanLine(0);  // detaches a shared image before anything is written
    // The stride counts 32-bit pixels, not bytes: a line of 400 bytes gives 100.
    t.stride = static_cast<int>(target_.image().bytesPerLine() / 4);
    t.width = target_.width();
    t.height = target_.height();
    t.touched = touched_;
    return t;
}

// Only a pen of width 1 gets a dash pattern; for wider ones the pattern stays at its default. The
// gap colour is filled in regardless, but it is meant to show only when `opaqueGaps` is set.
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
    // Width 0 stands for "no pen", whatever width the clear pen carries; doEllipse and doArc test
    // it to choose the smaller box.
    paint.penWidth = pen().style == PenStyle::Clear ? 0 : pen().width;
    paint.outline = linePaint();
    paint.fill = brush().style == BrushStyle::Solid;
    paint.fillColour = toRgb32(brush().colour);
    return paint;
}

// Joins the points in order, and back to the first when `closed`: four points give segments 0-1,
// 1-2, 2-3 and 3-0, the modulo making the last one. The test for no points has to come before the
// count, since size() - 1 would wrap round to a huge number. One point alone gives no segment when
// open.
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
    // One phase runs through the whole path, so a dash goes on round the corners. It is separate
    // from `linePhase_`, which a polyline or polygon therefore leaves untouched.
    long long phase = 0;
    for (std::size_t i = 0; i < segments; ++i)
        drawThinLine(target, points[i], points[(i + 1) % points.size()], false, paint, phase);
}

void RasterCanvas::doMoveTo(PixelPoint to) {
    if (recording_) {
        record(CanvasOp::MoveTo, to.x, to.y);
        return;
    }
    // Each new starting point begins the pattern afresh; doLineTo then advances `linePhase_`, so
    // lines joined end to end share one run of dashes.
    linePhase_ = 0;
}

void RasterCanvas::doLineTo(PixelPoint from, PixelPoint to) {
    if (recording_) {
        // Both ends are stored in `start` and `end`, so paintCall can draw the line without
        // knowing a current position.
        DrawingCall& call = record(CanvasOp::LineTo);
        call.start = from;
        call.end = to;
        return;
    }
    if (pen().style == PenStyle::Clear)
        return;
    PixelTarget t = pixels();
    if (pen().width > 1)
        drawWideLine(t, from, to, pen().width, toRgb32(pen().colour));
    else
        drawThinLine(t, from, to, false, linePaint(), linePhase_);
}

void RasterCanvas::doPolyline(std::span<const PixelPoint> points) {
    if (recording_) {
        recordPoints(CanvasOp::Polyline, points);
        return;
    }
    PixelTarget t = pixels();
    strokePath(t, points, false);
}

void RasterCanvas::doSetPixel(int x, int y, Colour colour) {
    if (recording_) {
        DrawingCall& call = record(CanvasOp::SetPixel, x, y);
        call.colour = colour;
        return;
    }
    PixelTarget t = pixels();
    t.put(x, y, toRgb32(colour));
}

void RasterCanvas::doRectangle(int left, int top, int right, int bottom) {
    if (recording_) {
        record(CanvasOp::Rectangle, left, top, right, bottom);
        return;
    }
    PixelTarget t = pixels();
    const bool hasPen = pen().style != PenStyle::Clear;
    // With a pen, the box 10 to 20 has its outline on 10 and 19 and its fill from 11 to 18.
    // Without one, the right edge becomes 19 and the fill covers 10 to 18. The test below comes
    // after this step, so a penless box one pixel wide disappears.
    if (!hasPen) {
        --right;
        --bottom;
    }
    if (right <= left || bottom <= top)
        return;
    if (brush().style == BrushStyle::Solid) {
        const QRgb fill = toRgb32(brush().colour);
        const long long inset = hasPen ? 1 : 0;
        // Rows are cut to the target before the loop, so a huge box costs no more than the rows it
        // shows. The sums are made in 64 bits because coordinates near the ends of int would
        // overflow.
        const long long first = std::max(static_cast<long long>(top) + inset, static_cast<long long>(t.top));
        const long long last = std::min(static_cast<long long>(bottom) - 1 - inset, static_cast<long long>(t.height) - 1);
        for (long long y = first; y <= last; ++y)
            t.span(y, left + inset, right - 1 - inset, fill);
    }
    if (hasPen) {
        const PixelPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        // For the box (5, 5, 6, 10) the corners used are (5, 5) and (5, 9), one vertical line. The
        // `true` passed to the thin line asks for its end pixel too, which strokePath leaves out
        // because the next segment begins there.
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
    if (recording_) {
        record(CanvasOp::Ellipse, left, top, right, bottom);
        return;
    }
    PixelTarget t = pixels();
    const EllipsePaint paint = ellipsePaint();
    // The same convention as the rectangle's: without a pen the box loses one pixel at the right
    // and the bottom.
    if (paint.penWidth == 0)
        drawEllipseShape(t, left, top, right - 1, bottom - 1, paint);
    else
        drawEllipseShape(t, left, top, right, bottom, paint);
}

void RasterCanvas::doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end, bool pie) {
    if (recording_) {
        DrawingCall& call = record(pie ? CanvasOp::Pie : CanvasOp::Arc, left, top, right, bottom);
        call.start = start;
        call.end = end;
        return;
    }
    PixelTarget t = pixels();
    EllipsePaint paint = ellipsePaint();
    // An arc is outline only: without a pen there is nothing to paint, and the brush must be
    // switched off, since ellipsePaint() has taken it from the canvas. A pie keeps its fill and so
    // is still painted when the pen is clear.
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
    if (recording_) {
        recordPoints(CanvasOp::Polygon, points);
        return;
    }
    PixelTarget t = pixels();
    // The fill goes first so that the outline lies over its edge; strokePath returns by itself
    // when the pen is clear.
    if (brush().style == BrushStyle::Solid)
        fillPolygonEvenOdd(t, points, toRgb32(brush().colour));
    strokePath(t, points, true);
}

void RasterCanvas::doPatBlt(int x, int y, int width, int height) {
    // Tested before recording, so a call without a solid brush never takes up a place in the list.
    if (brush().style != BrushStyle::Solid)
        return;
    if (recording_) {
        record(CanvasOp::PatBlt, x, y, width, height);
        return;
    }
    PixelTarget t = pixels();
    const QRgb fill = toRgb32(brush().colour);
    // For y 30 and height 10, a band of rows 32 to 63 paints 32 to 39. A height of zero or less
    // leaves the loop below without a row.
    const long long bottom = std::min(static_cast<long long>(y) + height, static_cast<long long>(t.height));
    for (long long row = std::max(t.top, y); row < bottom; ++row)
        t.span(row, x, static_cast<long long>(x) + width - 1, fill);
}

// Gives back either a lock that is held or an empty one, and the caller keeps it in a local for as
// long as it uses fonts. The mutex is not recursive: code that already holds it, as paintCall does
// for texts, must not get here with the flag set.
std::unique_lock<std::mutex> RasterCanvas::fontLockWhileBandsPaint() {
    return sharesFontsWithBands_ ? std::unique_lock<std::mutex>(bandFontMutex()) : std::unique_lock<std::mutex>();
}

// Both go together, because metrics() looks only at `qmetrics_` to decide whether to rebuild; the
// next text call makes them again from the current font.
void RasterCanvas::fontChanged() {
    const auto fonts = fontLockWhileBandsPaint();
    qmetrics_.reset();
    qfont_.reset();
}

// Builds the font and its metrics at first use and keeps them until fontChanged(). It takes no
// lock itself, so the caller must hold one where bands are at work. Null means there is no
// QGuiApplication: measuring then falls back on NominalMetrics and texts are not painted.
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
    if (recording_) {
        DrawingCall& call = record(CanvasOp::TextOut, x, y);
        // Read after record(), which may have moved `recording_` to another list, and before the
        // push, so that it is the index of the text about to be added. The characters are copied
        // because the view need not last until painting.
        call.item = static_cast<std::uint32_t>(recording_->texts.size());
        recording_->texts.push_back({std::string(utf8), font(), pixelsPerInch()});
        return;
    }
    const QFontMetrics* fm = metrics();
    if (fm == nullptr || target_.isNull())
        return;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const int ascent = fm->ascent();
    // `top` is the upper edge of the text cell for both alignments. At baseline 100 with an ascent
    // of 12 it is 88, and drawText, which wants a baseline, gets 88 + 12 = 100 again.
    const int top = textAlign() == TextAlign::Baseline ? y - ascent : y;
    if (backgroundMode() == BackgroundMode::Opaque) {
        PixelTarget t = pixels();
        const int w = fm->horizontalAdvance(text);
        const int h = fm->ascent() + fm->descent();
        for (long long row = top; row < static_cast<long long>(top) + h; ++row)
            t.span(row, x, static_cast<long long>(x) + w - 1, toRgb32(backgroundColour()));
    }
    if (band_) {
        // The band's rows as an image of their own: painters on other bands never share it.
        const PixelTarget& b = *band_;
        // The image wraps the band's memory without copying, so the painter writes straight into
        // the target and is clipped to these rows. Its row 0 is the band's `top`, hence the
        // translation: with top 64, a baseline at 70 falls on row 6.
        QImage rows(reinterpret_cast<uchar*>(b.bits + static_cast<std::ptrdiff_t>(b.top) * b.stride), b.width,
                    b.height - b.top, static_cast<qsizetype>(b.stride) * 4, QImage::Format_RGB32);
        QPainter painter(&rows);
        painter.translate(0, -b.top);
        painter.setFont(*qfont_);
        painter.setPen(toQColor(font().colour));
        painter.drawText(QPoint(x, top + ascent), text);
        return;
    }
    QPainter painter(&target_.imageForPainting());
    painter.setFont(*qfont_);
    painter.setPen(toQColor(font().colour));
    painter.drawText(QPoint(x, top + ascent), text);
    if (touched_) {
        // Glyphs may lean or reach past their advance: a margin of a cell's height all round.
        const long long h = fm->ascent() + fm->descent();
        // Rows come first, then columns. With a cell 16 high at top 100, rows 84 to 132 are
        // reported.
        touched_->touch(top - h, top + 2 * h, x - h, static_cast<long long>(x) + fm->horizontalAdvance(text) + h);
    }
}

// The height is the same ascent plus descent that doTextOut fills as background, so a measured box
// matches the painted one.
TextSize RasterCanvas::doTextExtent(std::string_view utf8) {
    const auto fonts = fontLockWhileBandsPaint();
    const QFontMetrics* fm = metrics();
    if (fm == nullptr)
        return NominalMetrics::extent(font(), pixelsPerInch(), utf8);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return {fm->horizontalAdvance(text), fm->ascent() + fm->descent()};
}

int RasterCanvas::doFontAscent() {
    const auto fonts = fontLockWhileBandsPaint();
    const QFontMetrics* fm = metrics();
    return fm != nullptr ? fm->ascent() : NominalMetrics::ascent(font(), pixelsPerInch());
}

int RasterCanvas::doFontDescent() {
    const auto fonts = fontLockWhileBandsPaint();
    const QFontMetrics* fm = metrics();
    return fm != nullptr ? fm->descent() : NominalMetrics::descent(font(), pixelsPerInch());
}

void RasterCanvas::doDraw(int x, int y, const Bitmap& bitmap) {
    if (recording_) {
        DrawingCall& call = record(CanvasOp::Draw, x, y);
        // As with texts, the index is taken from the list that record() left in place, before the
        // bitmap is added to it.
        call.item = static_cast<std::uint32_t>(recording_->bitmaps.size());
        recording_->bitmaps.push_back(bitmap);
        return;
    }
    if (band_) {
        const PixelTarget& b = *band_;
        blitIntoRows(b.bits, b.stride, b.width, b.top, b.height, x, y, bitmap.width(), bitmap.height(), bitmap, 0, 0,
                     RasterOp::Copy);
        return;
    }
    blitBitmap(target_, x, y, bitmap.width(), bitmap.height(), bitmap, 0, 0, RasterOp::Copy);
    if (touched_)
        touched_->touch(y, static_cast<long long>(y) + bitmap.height() - 1, x, static_cast<long long>(x) + bitmap.width() - 1);
}

void RasterCanvas::doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) {
    if (recording_) {
        DrawingCall& call = record(CanvasOp::StretchDraw, left, top, right, bottom);
        call.item = static_cast<std::uint32_t>(recording_->bitmaps.size());
        recording_->bitmaps.push_back(bitmap);
        return;
    }
    if (bitmap.isNull() || target_.isNull())
        return;
    // Nearest pixel, as StretchBlt's COLORONCOLOR mode; a reversed box mirrors the picture.
    const long long dw = static_cast<long long>(right) - left, dh = static_cast<long long>(bottom) - top;
    const long long aw = std::llabs(dw), ah = std::llabs(dh);
    const long long x0 = std::min<long long>(left, right), y0 = std::min<long long>(top, bottom);
    const long long fromX = std::max(0LL, x0), toX = std::min<long long>(x0 + aw, target_.width());
    const Bitmap source = bitmap;  // shares the pixels; keeps them if the target is the source
    PixelTarget t = pixels();
    const long long fromY = std::max<long long>(t.top, y0), toY = std::min<long long>(y0 + ah, t.height);
    // Also catches a box of no width or height, so `aw` and `ah` are never zero in the divisions
    // below.
    if (fromX >= toX || fromY >= toY)
        return;
    // The source column of each visible pixel is worked out once and used again for each row.
    std::vector<int> columns(static_cast<std::size_t>(toX - fromX));
    for (long long x = fromX; x < toX; ++x) {
        // Two source columns stretched over four pixels give 0, 0, 1, 1; mirrored, they give 1, 1,
        // 0, 0. The position counts from the unclipped edge `x0`, so a clipped picture or a band
        // shows the same pixels as the whole would.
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
        // `bits` is row 0 of the bitmap in a band too, so `y` needs no offset.
        QRgb* to = t.bits + y * t.stride;
        for (long long x = fromX; x < toX; ++x)
            to[x] = from[columns[static_cast<std::size_t>(x - fromX)]];
    }
    if (t.touched)
        t.touched->touch(fromY, toY - 1, fromX, toX - 1);
}

void RasterCanvas::doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                            RasterOp op) {
    if (recording_) {
        DrawingCall& call = record(CanvasOp::BitBlt, x, y, width, height);
        call.start = {sourceX, sourceY};
        call.rasterOp = op;
        call.item = static_cast<std::uint32_t>(recording_->bitmaps.size());
        recording_->bitmaps.push_back(source);
        return;
    }
    if (band_) {
        const PixelTarget& b = *band_;
        blitIntoRows(b.bits, b.stride, b.width, b.top, b.height, x, y, width, height, source, sourceX, sourceY, op);
        return;
    }
    blitBitmap(target_, x, y, width, height, source, sourceX, sourceY, op);
    if (touched_)
        touched_->touch(y, static_cast<long long>(y) + height - 1, x, static_cast<long long>(x) + width - 1);
}

// ---- Recording and painting lists -------------------------------------------------------------

void RasterCanvas::startRecording(DrawingList& list) { recording_ = &list; }

void RasterCanvas::stopRecording() { recording_ = nullptr; }

// An empty `next` forces the limit to 0, which record() reads as "no limit", so it never calls an
// empty function.
void RasterCanvas::setRecordingSegments(std::size_t limit, std::function<DrawingList*()> next) {
    segmentLimit_ = next ? limit : 0;
    nextSegment_ = std::move(next);
}

// Starts the next list only when the current one is full, before adding: with a limit of 1000, the
// 1001st call opens a new list. By then the points, texts and bitmaps of the earlier calls are
// stored, so a list handed on is complete. Callers must take their indices from `recording_` after
// this returns, and use the reference before recording another call.
DrawingCall& RasterCanvas::record(CanvasOp op, int a, int b, int c, int d) {
    if (segmentLimit_ != 0 && recording_->calls.size() >= segmentLimit_)
        recording_ = nextSegment_();
    DrawingCall& call = recording_->calls.emplace_back();
    call.op = op;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    call.layer = recordingLayer_;
    call.pen = pen();
    call.brush = brush();
    call.backgroundMode = backgroundMode();
    call.backgroundColour = backgroundColour();
    call.textAlign = textAlign();
    return call;
}

void RasterCanvas::recordPoints(CanvasOp op, std::span<const PixelPoint> points) {
    DrawingCall& call = record(op);
    // With ten points already in the list, three more are stored as first 10 and count 3.
    call.first = static_cast<std::uint32_t>(recording_->points.size());
    call.count = static_cast<std::uint32_t>(points.size());
    recording_->points.insert(recording_->points.end(), points.begin(), points.end());
}

// Puts the call's stored state on the canvas and runs the same do-method that recorded it.
// `recording_` must be null here, or the call would be recorded again instead of painted. The
// state stays set afterwards.
void RasterCanvas::paintCall(const DrawingList& list, const DrawingCall& call, const PaintFilter& filter) {
    if (call.layer < filter.fromLayer || call.layer > filter.toLayer)
        return;
    Pen pen = call.pen;
    Brush brush = call.brush;
    Colour background = call.backgroundColour;
    Colour pixel = call.colour;
    // The low 24 bits of the layer number replace the call's colours, so a call on layer 5 paints
    // with colour value 5. Bitmaps keep their own pixels.
    if (filter.layerAsColour) {
        const Colour marker = static_cast<Colour>(call.layer) & 0xFFFFFF;
        pen.colour = brush.colour = background = pixel = marker;
    }
    setPen(pen);
    setBrush(brush);
    setBackgroundMode(call.backgroundMode);
    setBackgroundColour(background);
    setTextAlign(call.textAlign);
    const std::span<const PixelPoint> points(list.points.data() + call.first, call.count);
    switch (call.op) {
    case CanvasOp::MoveTo: doMoveTo({call.a, call.b}); return;
    case CanvasOp::LineTo: doLineTo(call.start, call.end); return;
    case CanvasOp::Polyline: doPolyline(points); return;
    case CanvasOp::SetPixel: doSetPixel(call.a, call.b, pixel); return;
    case CanvasOp::Rectangle: doRectangle(call.a, call.b, call.c, call.d); return;
    case CanvasOp::Ellipse: doEllipse(call.a, call.b, call.c, call.d); return;
    case CanvasOp::Arc: doArc(call.a, call.b, call.c, call.d, call.start, call.end, false); return;
    case CanvasOp::Pie: doArc(call.a, call.b, call.c, call.d, call.start, call.end, true); return;
    case CanvasOp::Polygon: doPolygon(points); return;
    case CanvasOp::PatBlt: doPatBlt(call.a, call.b, call.c, call.d); return;
    case CanvasOp::TextOut: {
        // Taken before the font is set and held until the text is drawn, since changing, measuring
        // and drawing fonts all touch the shared state. A canvas without a band does not lock.
        std::unique_lock<std::mutex> fonts(bandFontMutex(), std::defer_lock);
        if (band_)
            fonts.lock();
        const DrawingText& text = list.texts[call.item];
        CanvasFont font = text.font;
        if (filter.layerAsColour)
            font.colour = pixel;
        if (pixelsPerInch() != text.pixelsPerInch)
            setPixelsPerInch(text.pixelsPerInch);
        // Setting only a font that differs lets a run of texts in one font go on using the cached
        // QFont and metrics.
        if (!(this->font() == font))
            setFont(font);
        doTextOut(call.a, call.b, text.utf8);
        return;
    }
    case CanvasOp::Draw: doDraw(call.a, call.b, list.bitmaps[call.item]); return;
    case CanvasOp::StretchDraw: doStretchDraw(call.a, call.b, call.c, call.d, list.bitmaps[call.item]); return;
    case CanvasOp::BitBlt:
        doBitBlt(call.a, call.b, call.c, call.d, list.bitmaps[call.item], call.start.x, call.start.y, call.rasterOp);
        return;
    }
}

// Recording is suspended meanwhile, so a list can also be painted on a canvas that is recording.
void RasterCanvas::paintList(const DrawingList& list, const PaintFilter& filter) {
    DrawingList* const saved = recording_;
    recording_ = nullptr;
    for (const DrawingCall& call : list.calls)
        paintCall(list, call, filter);
    recording_ = saved;
}

namespace {

// Bands of this many rows at the least: fewer rows per band would repeat each call's set-up more
// often than the rows save.
constexpr int MinimumBandRows = 32;
// Twice as many bands as threads, so that a band crowded with shapes does not hold up the rest.
constexpr int BandsPerThread = 2;
// Far beyond what an int coordinate plus a pen's width can reach, and small enough that adding a
// margin cannot overflow 64 bits.
constexpr long long AllRows = 1LL << 40;

// A blit whose source is the target itself reads rows another band may be writing.
bool readsItsTarget(const DrawingList& list, const Bitmap& target) {
    // Copies that still share the target's image have the same pixel address; one that has
    // detached has its own pixels and does no harm. constBits() is used because bits() would
    // itself detach.
    for (const Bitmap& b : list.bitmaps)
        if (!b.isNull() && b.image().constBits() == target.image().constBits())
            return true;
    return false;
}

// Both ends are inclusive, and the default is the range of calls that no band may skip.
struct RowRange {
    long long first = -AllRows;
    long long last = AllRows;
};

// The ends may come in either order: 50 and 20 with margin 2 give 18 to 52.
RowRange spanOf(long long a, long long b, long long margin) {
    return {std::min(a, b) - margin, std::max(a, b) + margin};
}

// Rows a call may paint, with room for the pen. Texts, moves and broken lines count for every
// row: a move starts the pattern of the lines after it, and each broken line carries it on to
// the next, in every band.
RowRange rowsOf(const DrawingList& list, const DrawingCall& call) {
    // The estimate may be too wide, which costs only time, but never too narrow: a band that skips
    // a call it needed would miss pixels.
    const long long pen = call.pen.width + 1;
    switch (call.op) {
    case CanvasOp::MoveTo:
    case CanvasOp::TextOut: return {};
    case CanvasOp::LineTo:
        if (call.pen.width == 1 && linePatternFor(call.pen.style).on != nullptr) return {};
        return spanOf(call.start.y, call.end.y, pen);
    case CanvasOp::SetPixel: return {call.b, call.b};
    case CanvasOp::Rectangle:
    case CanvasOp::Ellipse:
    case CanvasOp::Arc:
    case CanvasOp::Pie:
    case CanvasOp::StretchDraw: return spanOf(call.b, call.d, pen);
    case CanvasOp::PatBlt:
    case CanvasOp::BitBlt: return spanOf(call.b, static_cast<long long>(call.b) + call.d, 1);
    case CanvasOp::Draw: return spanOf(call.b, static_cast<long long>(call.b) + list.bitmaps[call.item].height(), 1);
    case CanvasOp::Polyline:
    case CanvasOp::Polygon: {
        // An empty range: its last row, -1, lies above the first row of any band, so the call is
        // skipped everywhere.
        if (call.count == 0) return {0, -1};
        long long low = AllRows, high = -AllRows;
        for (std::uint32_t i = 0; i < call.count; ++i) {
            low = std::min<long long>(low, list.points[call.first + i].y);
            high = std::max<long long>(high, list.points[call.first + i].y);
        }
        return {low - pen, high + pen};
    }
    }
    return {};
}

// Every row of the target's pixels, for bands to share; fetching them once, before any thread
// writes, detaches a shared image.
PixelTarget sharedRows(Bitmap& target) {
    // Needs a bitmap that is not null; both callers test that first.
    PixelTarget all;
    all.bits = target.scanLine(0);
    all.stride = static_cast<int>(target.image().bytesPerLine() / 4);
    all.width = target.width();
    all.top = 0;
    all.height = target.height();
    return all;
}

}  // namespace

void RasterCanvas::paintCallsOfBand(const DrawingList& list, const PaintFilter& filter) {
    // A call that spans the picture costs each band one comparison here.
    const long long first = band_->top, last = band_->height - 1;
    // Each band goes through the list in its recorded order, so overlapping shapes cover one
    // another the same way in each band.
    for (const DrawingCall& call : list.calls) {
        const RowRange r = rowsOf(list, call);
        if (r.first <= last && r.last >= first)
            paintCall(list, call, filter);
    }
}

void RasterCanvas::paintListInBands(Bitmap& target, CanvasKind kind, const DrawingList& list, BandPool& pool,
                                    const PaintFilter& filter) {
    if (target.isNull() || list.calls.empty())
        return;
    const int rows = target.height();
    // With 4 threads, 1000 rows make min(8, 31) = 8 bands and 100 rows make min(8, 3) = 3.
    const int bands = std::min(pool.threads() * BandsPerThread, std::max(1, rows / MinimumBandRows));
    if (bands <= 1 || readsItsTarget(list, target)) {
        RasterCanvas whole(target, kind);
        whole.paintList(list, filter);
        return;
    }
    // 100 rows in 3 bands begin at 0, 33 and 66, and the last ends at 100. One band's end is the
    // next one's top, so no row is missed or painted twice.
    auto bandTop = [&](long long band) { return rows * band / bands; };
    const PixelTarget all = sharedRows(target);
    pool.run(bands, [&](int band) {
        PixelTarget rowsOfBand = all;
        rowsOfBand.top = static_cast<int>(bandTop(band));
        rowsOfBand.height = static_cast<int>(bandTop(band + 1));
        RasterCanvas canvas(target, kind, rowsOfBand);
        canvas.paintCallsOfBand(list, filter);
    });
}

// Records `draw` in lists of at most `segmentCalls` calls, while workers paint each list as soon
// as it is full. Where that cannot pay off, it records everything first and paints afterwards.
// Should a list copy from the target, the bands stop before it and the rest is painted here at the
// end.
void RasterCanvas::recordAndPaintInBands(RasterCanvas& recorder, Bitmap& target, CanvasKind kind, BandPool& pool,
                                         std::vector<std::unique_ptr<DrawingList>>& segments,
                                         const std::function<void()>& draw, std::size_t segmentCalls) {
    // Lists left from an earlier run are cleared and used again, keeping their memory. They are
    // held by unique_ptr so that growing `segments` does not move a list that a band is reading.
    std::size_t used = 0;
    auto freshList = [&]() -> DrawingList* {
        if (used == segments.size())
            segments.push_back(std::make_unique<DrawingList>());
        DrawingList* list = segments[used++].get();
        list->clear();
        return list;
    };
    const int rows = target.height();
    // The caller's thread records; each worker paints one band.
    const int bands = std::min(pool.threads() - 1, std::max(1, rows / MinimumBandRows));
    // `draw` runs for a null target as well, so whatever else it does still happens; only the
    // painting is left out.
    if (target.isNull() || bands < 2 || segmentCalls == 0) {
        DrawingList* list = freshList();
        recorder.startRecording(*list);
        try {
            draw();
        } catch (...) {
            recorder.stopRecording();
            throw;
        }
        recorder.stopRecording();
        paintListInBands(target, kind, *list, pool, {});
        return;
    }
    constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    // What the bands see of the recording, under `mutex`: the closed lists, whether the recording
    // is over, and the first list that reads its own target (from there on the bands stop, and the
    // rest is painted whole afterwards).
    std::mutex mutex;
    std::condition_variable closedOne;
    std::vector<DrawingList*> closed;
    bool over = false;
    std::size_t readsTargetFrom = None;

    DrawingList* current = freshList();
    // Hands a full list to the bands; it must not change from here on, because they read it
    // without the lock. The index and the list are published under one lock, so no band can pick
    // up a list before knowing that it reads the target.
    auto close = [&](DrawingList* list) {
        const bool readsTarget = readsItsTarget(*list, target);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (readsTarget && readsTargetFrom == None)
                readsTargetFrom = closed.size();
            closed.push_back(list);
        }
        closedOne.notify_all();
    };
    // The callback refers to locals of this function, so it is taken off the recorder, which
    // outlives them. `over` is set only after the last list is closed, otherwise a band could
    // leave before seeing it.
    auto finish = [&] {
        recorder.stopRecording();
        recorder.setRecordingSegments(0, {});
        if (!current->calls.empty())
            close(current);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            over = true;
        }
        closedOne.notify_all();
    };
    auto record = [&] {
        // The recorder measures texts while bands may be painting them.
        const ScopedFlag sharing(recorder.sharesFontsWithBands_);
        // Called from record() on the recording thread once the list is full: the bands get the
        // old one and recording goes on in the new one. `current` is used by this thread alone and
        // needs no lock.
        recorder.setRecordingSegments(segmentCalls, [&] {
            close(current);
            current = freshList();
            return current;
        });
        recorder.startRecording(*current);
        try {
            draw();
        } catch (...) {
            finish();
            throw;
        }
        finish();
    };

    // Done before recording starts, so a copy of the target taken while drawing shares these very
    // pixels and readsItsTarget() can recognise it.
    const PixelTarget all = sharedRows(target);
    auto bandTop = [&](long long band) { return static_cast<int>(rows * band / bands); };
    // One band: every closed list in order, as soon as it is closed, until the recording is over
    // or a list reads the target.
    auto paintBand = [&](int band) {
        PixelTarget rowsOfBand = all;
        rowsOfBand.top = bandTop(band);
        rowsOfBand.height = bandTop(band + 1);
        RasterCanvas canvas(target, kind, rowsOfBand);
        // Each band keeps its own place in `closed`, so a fast one does not wait for a slow one.
        for (std::size_t i = 0;; ++i) {
            const DrawingList* list = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                closedOne.wait(lock, [&] { return i < closed.size() || over; });
                // A band leaves when the recording is over and no list remains, or at the first
                // list that reads the target: if that is list 3, each band paints 0 to 2 and
                // stops.
                if (i >= closed.size() || i >= readsTargetFrom)
                    return;
                // The pointer is taken under the lock, since adding to `closed` may move its
                // elements; the painting itself needs no lock.
                list = closed[i];
            }
            canvas.paintCallsOfBand(*list, {});
        }
    };
    pool.runAlongside(bands, paintBand, record);
    if (readsTargetFrom == None)
        return;
    // A list that copies from the target must see every row painted before it: paint it and the
    // rest on one canvas of all rows, which first walks the earlier lines without pixels, so that
    // a broken line's pattern carries on where it stood.
    PixelTarget noRows = all;
    // With no rows nothing is painted, yet the moves and lines still reset and advance
    // `linePhase_`.
    noRows.top = 0;
    noRows.height = 0;
    RasterCanvas whole(target, kind, noRows);
    for (std::size_t i = 0; i < readsTargetFrom; ++i)
        for (const DrawingCall& call : closed[i]->calls)
            if (call.op == CanvasOp::MoveTo || call.op == CanvasOp::LineTo)
                whole.paintCall(*closed[i], call, {});
    // Still through the pixels fetched at the start: fetching them again would detach the image
    // from the copies the lists hold, and the copy would no longer see what is painted.
    whole.band_ = all;
    // No row test here: this canvas covers the whole picture, so each remaining call is painted in
    // order, including later lists that do not read the target.
    for (std::size_t i = readsTargetFrom; i < closed.size(); ++i)
        for (const DrawingCall& call : closed[i]->calls)
            whole.paintCall(*closed[i], call, {});
}
