// The plain canvas: GDI's drawing on the pixels of a Bitmap, antialiasing off. Lines, boxes,
// ellipses, arcs, pies and polygons go through our rasterisers (raster_shapes.h); texts through
// QPainter with the mapped fonts. The canvas can also keep its calls in a DrawingList and paint
// such a list, whole or into bands of rows on the threads of a BandPool.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetrics>

#include "platform/band_pool.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawing_list.h"
#include "platform/raster_shapes.h"

class RasterCanvas : public Canvas {
public:
    // The bitmap must outlive the canvas. Resizing it is fine between calls.
    explicit RasterCanvas(Bitmap& target, CanvasKind kind = CanvasKind::Other);
    ~RasterCanvas() override;

    Bitmap& bitmap() { return target_; }
    const Bitmap& bitmap() const { return target_; }
    int width() const override { return target_.width(); }
    int height() const override { return target_.height(); }

    // While recording, the drawing calls are appended to `list` (tagged with the layer set last)
    // instead of painted; measuring texts still works. The list must outlive the recording.
    void startRecording(DrawingList& list);
    void stopRecording();
    bool recording() const { return recording_ != nullptr; }
    void setRecordingLayer(std::int32_t layer) { recordingLayer_ = layer; }
    // While recording with a limit, the call that would make a list longer than `limit` calls
    // first asks `next` for the list to go on in; a call never spans two lists. 0 lifts the limit.
    void setRecordingSegments(std::size_t limit, std::function<DrawingList*()> next);

    // While set, every pixel written (and the box of every text and picture) is noted in
    // `extents`, which must be sized to the bitmap's rows and outlive the setting.
    void setTouched(RowExtents* extents) { touched_ = extents; }

    // How a list is painted: only the calls of layers `fromLayer`..`toLayer`, and with
    // `layerAsColour` every colour replaced by the call's layer number (a map of which layer
    // painted each pixel last).
    struct PaintFilter {
        std::int32_t fromLayer = INT_MIN;
        std::int32_t toLayer = INT_MAX;
        bool layerAsColour = false;
    };
    // Paints the calls in order onto this canvas's bitmap, with this canvas's state afterwards
    // being the last call's.
    void paintList(const DrawingList& list, const PaintFilter& filter);
    // The same in horizontal bands of rows, one canvas per band on the pool's threads.
    static void paintListInBands(Bitmap& target, CanvasKind kind, const DrawingList& list, BandPool& pool,
                                 const PaintFilter& filter);
    // Records what `draw` draws on `recorder` and paints it onto `target` in bands while the
    // recording goes on: the calls are closed in segments of `segmentCalls`, and every band paints
    // the closed segments in order, so the painting of one segment overlaps the recording of the
    // next. The same pixels as recording everything and painting the list in bands. `segments`
    // keeps the lists, and their room, from one picture to the next.
    static void recordAndPaintInBands(RasterCanvas& recorder, Bitmap& target, CanvasKind kind, BandPool& pool,
                                      std::vector<std::unique_ptr<DrawingList>>& segments,
                                      const std::function<void()>& draw, std::size_t segmentCalls = 2048);

protected:
    void doMoveTo(PixelPoint to) override;
    void doLineTo(PixelPoint from, PixelPoint to) override;
    void doPolyline(std::span<const PixelPoint> points) override;
    void doSetPixel(int x, int y, Colour colour) override;
    void doRectangle(int left, int top, int right, int bottom) override;
    void doEllipse(int left, int top, int right, int bottom) override;
    void doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end, bool pie) override;
    void doPolygon(std::span<const PixelPoint> points) override;
    void doPatBlt(int x, int y, int width, int height) override;
    void doTextOut(int x, int y, std::string_view utf8) override;
    TextSize doTextExtent(std::string_view utf8) override;
    int doFontAscent() override;
    int doFontDescent() override;
    void doDraw(int x, int y, const Bitmap& bitmap) override;
    void doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) override;
    void doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                  RasterOp op) override;
    void fontChanged() override;

private:
    // A canvas for rows top..bottom-1 of pixels fetched beforehand: it never touches the bitmap's
    // image, so several of them may paint one bitmap at the same time.
    RasterCanvas(Bitmap& target, CanvasKind kind, const PixelTarget& band);
    // A new call with the canvas's state and the four numbers of its kind (drawing_list.h).
    DrawingCall& record(CanvasOp op, int a = 0, int b = 0, int c = 0, int d = 0);
    void recordPoints(CanvasOp op, std::span<const PixelPoint> points);
    void paintCall(const DrawingList& list, const DrawingCall& call, const PaintFilter& filter);
    // On a band's canvas: the calls of `list` that may reach the band's rows, in order.
    void paintCallsOfBand(const DrawingList& list, const PaintFilter& filter);

    PixelTarget pixels();
    LinePaint linePaint() const;
    EllipsePaint ellipsePaint() const;
    // Segments with the current pen; width-1 pens leave out each segment's last pixel.
    void strokePath(PixelTarget& target, std::span<const PixelPoint> points, bool closed);
    // The QFont and its metrics, built on first use; null without a QGuiApplication.
    const QFontMetrics* metrics();
    // Held around the recorder's own use of fonts while bands paint texts on other threads.
    std::unique_lock<std::mutex> fontLockWhileBandsPaint();

    Bitmap& target_;
    std::optional<PixelTarget> band_;
    DrawingList* recording_ = nullptr;
    std::size_t segmentLimit_ = 0;
    std::function<DrawingList*()> nextSegment_;
    bool sharesFontsWithBands_ = false;
    RowExtents* touched_ = nullptr;
    std::int32_t recordingLayer_ = 0;
    long long linePhase_ = 0;  // pattern position carried from one lineTo to the next
    std::optional<QFont> qfont_;
    std::optional<QFontMetrics> qmetrics_;
};
