// The drag's cache and its frames. A still element lies under a moving one of a higher layer and
// over one of a lower layer; the layer map says which still layer owns each pixel, so a frame
// draws the moving elements straight onto the back buffer and, after each layer, gives back the
// pixels a higher still layer owns. Text and pictures blend with what lies under them, so they
// always count as moving and are drawn in their place in every frame.
#include "render/drag_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// Rows gathered into one box of the region shown: a few boxes instead of one per row.
constexpr int ShownRowsPerBox = 16;

int layerAt(const QRgb* row, long long x) { return static_cast<int>((row[x] >> 16) & 0xFF); }

}  // namespace

DragCache::Key DragCache::keyNow(const RedrawPipeline& p) const {
    const Documento_zema* d = currentDocument;
    Key k;
    k.document = d;
    k.first = d->firstElement;
    k.last = d->lastElement;
    if (d->history) {
        k.undoCount = d->history->count;
        k.undoCurrent = d->history->current;
    }
    k.viewLeft = d->viewLeft;
    k.viewTop = d->viewTop;
    k.viewRight = d->viewRight;
    k.viewBottom = d->viewBottom;
    k.pixelsPerUnit = d->pixelsPerUnit;
    k.coordinateSystem = d->coordinateSystem;
    k.background = d->backgroundColour;
    k.hidden = d->hiddenColour;
    k.selection = d->selectionColour;
    k.showHidden = programOptions.showHidden;
    k.clientWidth = viewWindow.clientWidth;
    k.clientHeight = viewWindow.clientHeight;
    k.width = p.backBuffer.width();
    k.height = p.backBuffer.height();
    k.canvas = p.backCanvas.get();
    return k;
}

std::size_t DragCache::collectMoving() {
    moving_.clear();
    marked_.clear();
    std::size_t elements = 0;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        ++elements;
        if (movesWithDrag(e)) moving_.push_back(e);
        if (e->mark) marked_.push_back(e);
    }
    return elements;
}

bool DragCache::holds(const RedrawPipeline& p) const { return alive_ && currentDocument && keyNow(p) == key_; }

void DragCache::recomputeMarked() const { recomputeElementsInOrder(marked_); }

void DragCache::drop(RedrawPipeline& p) {
    if (!alive_) return;
    alive_ = false;
    wholeFrames_ = false;
    if (auto* raster = dynamic_cast<RasterCanvas*>(p.backCanvas.get())) raster->setTouched(nullptr);
    moving_.clear();
    marked_.clear();
}

void DragCache::build(RedrawPipeline& p, RasterCanvas& back) {
    drop(p);
    back.setTouched(nullptr);
    const std::size_t elements = collectMoving();
    written_.reset(p.backBuffer.height());
    shown_.reset(p.backBuffer.height());
    key_ = keyNow(p);
    alive_ = true;
    // When most of the figure moves, a still picture saves little and every frame would draw the
    // moving part on one thread: such a drag redraws everything in bands instead.
    wholeFrames_ = moving_.size() * 2 > elements;
    if (wholeFrames_) return;
    // The still part, recorded with its layers and painted in bands: the back buffer then holds
    // exactly what the cache holds.
    DrawingList& list = p.drawingList;
    list.clear();
    back.startRecording(list);
    back.setRecordingLayer(DrawLayerFills);
    clearCanvas(back);
    drawConstructionLayers(back, DragShare::Still, {}, {});
    back.stopRecording();
    RasterCanvas::paintListInBands(p.backBuffer, CanvasKind::Back, list, *p.bandPool, {});
    // The two pictures are kept from one drag to the next while the buffers keep their size.
    const int width = p.backBuffer.width(), height = p.backBuffer.height();
    if (still_.width() != width || still_.height() != height) still_ = Bitmap(width, height);
    if (layers_.width() != width || layers_.height() != height) layers_ = Bitmap(width, height);
    layers_.fill(ColourBlack);
    std::memcpy(still_.scanLine(0), p.backBuffer.constScanLine(0),
                static_cast<std::size_t>(p.backBuffer.image().sizeInBytes()));
    RasterCanvas::PaintFilter map;
    map.fromLayer = DrawLayerLines;
    map.layerAsColour = true;
    RasterCanvas::paintListInBands(layers_, CanvasKind::Back, list, *p.bandPool, map);
    list.clear();
    shown_.touch(0, p.backBuffer.height() - 1, 0, p.backBuffer.width() - 1);
}

template <typename F>
void DragCache::forEachWrittenRun(const Bitmap& target, F f) const {
    if (!written_.any) return;
    const long long width = target.width();
    for (std::size_t y = 0; y < written_.left.size(); ++y) {
        const long long from = std::max<long long>(written_.left[y], 0);
        const long long to = std::min<long long>(written_.right[y], width - 1);
        if (from <= to) f(static_cast<int>(y), from, to);
    }
}

void DragCache::restore(Bitmap& target) {
    forEachWrittenRun(target, [&](int row, long long from, long long to) {
        std::memcpy(target.scanLine(row) + from, still_.constScanLine(row) + from,
                    static_cast<std::size_t>(to - from + 1) * sizeof(QRgb));
        shown_.touch(row, row, from, to);
    });
    written_.reset(target.height());
}

void DragCache::protectAbove(Bitmap& target, int layer) {
    forEachWrittenRun(target, [&](int row, long long from, long long to) {
        const QRgb* owner = layers_.constScanLine(row);
        const QRgb* still = still_.constScanLine(row);
        QRgb* pixels = target.scanLine(row);
        for (long long x = from; x <= to; ++x)
            if (layerAt(owner, x) > layer) pixels[x] = still[x];
    });
}

void DragCache::drawFrame(RedrawPipeline& p, RasterCanvas& back) {
    if (!holds(p)) build(p, back);
    if (wholeFrames_) {
        redrawBackInBands(p, back, nullptr);
        shown_.touch(0, p.backBuffer.height() - 1, 0, p.backBuffer.width() - 1);
        return;
    }
    restore(p.backBuffer);
    back.setTouched(&written_);
    drawConstructionLayers(back, DragShare::Moving, moving_, [&](int layer) {
        if (layer < DrawLayerPoints) protectAbove(p.backBuffer, layer);
    });
    drawOverlaysAndTraces(back);
}

void DragCache::note(int left, int top, int right, int bottom) {
    if (alive_ && right > left && bottom > top) written_.touch(top, bottom - 1, left, right - 1);
}

std::vector<QRect> DragCache::takeShown() {
    // What the frames wrote and have not yet put back is on show too.
    std::vector<QRect> boxes;
    const std::size_t rows = shown_.left.size();
    for (std::size_t from = 0; from < rows; from += ShownRowsPerBox) {
        int left = 1 << 30, right = -1;
        const std::size_t to = std::min(rows, from + ShownRowsPerBox);
        for (std::size_t y = from; y < to; ++y) {
            left = std::min({left, shown_.left[y], y < written_.left.size() ? written_.left[y] : left});
            right = std::max({right, shown_.right[y], y < written_.right.size() ? written_.right[y] : right});
        }
        left = std::max(left, 0);
        if (left <= right)
            boxes.emplace_back(left, static_cast<int>(from), right - left + 1, static_cast<int>(to - from));
    }
    shown_.reset(static_cast<int>(rows));
    return boxes;
}
