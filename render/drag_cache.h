// The drag's cache: what stays still during a drag is drawn once, into a picture of its own with
// a map of the layer that painted each pixel last, and every frame puts back the pixels the last
// one changed and draws only the moving elements over it, layer by layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QRect>

#include "engine/model/elem.h"
#include "platform/bitmap.h"
#include "platform/raster_canvas.h"
#include "platform/raster_shapes.h"

struct RedrawPipeline;

// Pixel for pixel the picture of a full redraw of the same state, except where a moving and a
// still element of the same layer overlap: there the moving one lies on top.
class DragCache {
public:
    // The cache is made on a drag's first frame and serves until the drag ends or anything else
    // draws the construction; the elements that move are the ones marked at that frame.
    // True while it still fits the document, the view and the buffers.
    bool holds(const RedrawPipeline& pipeline) const;
    // The marked pass over the elements marked when the cache was made.
    void recomputeMarked() const;
    // Draws the current frame on the back canvas, making the cache first unless it holds.
    void drawFrame(RedrawPipeline& pipeline, RasterCanvas& back);
    void drop(RedrawPipeline& pipeline);
    bool alive() const { return alive_; }
    // A write into the back buffer past its canvas while the cache lives.
    void note(int left, int top, int right, int bottom);
    // What changed since the last call, as boxes over groups of rows.
    std::vector<QRect> takeShown();

private:
    // Everything a still element's picture depends on besides itself.
    struct Key {
        const void* document = nullptr;
        const void* first = nullptr;
        const void* last = nullptr;
        std::int32_t undoCount = 0, undoCurrent = 0;
        double viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
        std::int32_t pixelsPerUnit = 0, coordinateSystem = 0;
        std::int32_t background = 0, hidden = 0, selection = 0, showHidden = 0;
        int clientWidth = 0, clientHeight = 0, width = 0, height = 0;
        const void* canvas = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key keyNow(const RedrawPipeline& pipeline) const;
    // The elements that move and those marked, in list order; returns the number of elements.
    std::size_t collectMoving();
    void build(RedrawPipeline& pipeline, RasterCanvas& back);
    // Calls f(row, from, to) for each row's written columns, cut to the target.
    template <typename F>
    void forEachWrittenRun(const Bitmap& target, F f) const;
    // Puts back the still picture where the frame before wrote.
    void restore(Bitmap& target);
    // Where a still element of a layer above `layer` painted last, the moving ones drawn since
    // the last restore give way to it.
    void protectAbove(Bitmap& target, int layer);

    bool alive_ = false;
    bool wholeFrames_ = false;  // most of the figure moves: every frame is a whole redraw
    Key key_;
    Bitmap still_;
    Bitmap layers_;  // the layer number in the red byte of each pixel: 0 background or fill
    std::vector<elem*> moving_;
    std::vector<elem*> marked_;
    RowExtents written_;  // back buffer pixels written since the last restore
    RowExtents shown_;    // changed since takeShown
};
