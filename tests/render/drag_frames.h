// The check of a drag frame: the back buffer against a full redraw of the same state made in a
// reference pipeline, where the two may differ only on pixels that a moving and a still element
// of the same layer both paint (there the moving one lies on top in the frame).
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/model/documento.h"
#include "platform/raster_canvas.h"
#include "render/redraw.h"

struct FrameComparison {
    int differing = 0;    // pixels where the frame and the full redraw differ
    int unexplained = 0;  // of those, pixels no moving and still element of one layer share
    std::string first;    // the first unexplained pixel
};

// A pipeline of its own that redraws whatever the main one shows; keep one for a whole test, so
// that its trace layer gathers the same traces.
class FullRedrawReference {
public:
    explicit FullRedrawReference(const RedrawPipeline& main) { reference_.createBuffers(main.screenWidth, main.screenHeight); }

    FrameComparison compare(RedrawPipeline& main) {
        if (reference_.screenWidth != main.screenWidth || reference_.screenHeight != main.screenHeight)
            reference_.createBuffers(main.screenWidth, main.screenHeight);
        const Bitmap frame = main.backBuffer;  // shares the pixels until the main view draws again
        RedrawPipeline* const saved = redrawPipeline;
        redrawPipeline = &reference_;
        copyState(main, reference_);
        redrawConstruction(reference_.backCanvas.get(), nullptr);
        std::vector<elem*> moving;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
            if (movesWithDrag(e)) moving.push_back(e);
        const Bitmap stillCover[3] = {cover(DragShare::Still, moving, 0), cover(DragShare::Still, moving, 1),
                                      cover(DragShare::Still, moving, 2)};
        const Bitmap movingCover[3] = {cover(DragShare::Moving, moving, 0), cover(DragShare::Moving, moving, 1),
                                       cover(DragShare::Moving, moving, 2)};
        redrawPipeline = saved;
        FrameComparison result;
        const Bitmap& full = reference_.backBuffer;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                if (frame.constScanLine(y)[x] == full.constScanLine(y)[x]) continue;
                ++result.differing;
                bool shared = false;
                for (int layer = 0; layer < 3 && !shared; ++layer)
                    shared = stillCover[layer].constScanLine(y)[x] != Sentinel &&
                             movingCover[layer].constScanLine(y)[x] != Sentinel;
                if (shared) continue;
                if (result.unexplained++ == 0)
                    result.first = std::to_string(x) + "," + std::to_string(y) + ": frame " +
                                   std::to_string(frame.constScanLine(y)[x]) + ", full redraw " +
                                   std::to_string(full.constScanLine(y)[x]);
            }
        return result;
    }

private:
    static constexpr QRgb Sentinel = 0xFF010203;

    static void copyState(const RedrawPipeline& from, RedrawPipeline& to) {
        to.openGlReady = from.openGlReady;
        to.dragging = from.dragging;
        to.panning = from.panning;
        to.rubberBandActive = from.rubberBandActive;
        to.blinkTimerRunning = from.blinkTimerRunning;
        to.calcWindowVisible = from.calcWindowVisible;
        to.animationWindowVisible = from.animationWindowVisible;
        to.parameterDialogVisible = from.parameterDialogVisible;
        to.elementEditorOpen = from.elementEditorOpen;
        to.currentTool = from.currentTool;
        to.iterationRowFilled = from.iterationRowFilled;
        to.iterationCountPicking = from.iterationCountPicking;
        to.pointer = from.pointer;
    }

    // The pixels one share of the elements paints in one layer, over the sentinel colour.
    Bitmap cover(DragShare share, const std::vector<elem*>& moving, int layer) {
        auto& canvas = static_cast<RasterCanvas&>(*reference_.backCanvas);
        DrawingList list;
        canvas.startRecording(list);
        drawConstructionLayers(canvas, share, moving, {});
        canvas.stopRecording();
        Bitmap painted(reference_.backBuffer.width(), reference_.backBuffer.height(), fromRgb32(Sentinel));
        RasterCanvas::PaintFilter only;
        only.fromLayer = only.toLayer = layer;
        RasterCanvas(painted, CanvasKind::Back).paintList(list, only);
        return painted;
    }

    RedrawPipeline reference_;
};
