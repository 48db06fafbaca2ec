// The drawing tests' world: a document whose view is a small window with world (0, 0) at its
// bottom-left pixel, a redraw pipeline with a real back buffer and trace layer, and the recording
// canvas for call sequences. World (x, y) is pixel (x, H - y) at view scale 1.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/options/program_options.h"
#include "platform/recording_canvas.h"
#include "render/draw_primitives.h"
#include "render/redraw.h"
#include "render/view.h"
#include "tests/platform/pixel_picture.h"

class DrawTest : public ::testing::Test {
public:
    static constexpr int W = 40;
    static constexpr int H = 30;

    std::unique_ptr<Documento_zema> doc;
    RedrawPipeline pipeline;

    void SetUp() override {
        initConstructionTables();
        programOptions = ProgramOptions{};
        creationContext = CreationContext{};
        viewScale = 1.0;
        drawingIterationCopy = 0;
        smoothTwins = SmoothTwins{};
        doc = std::make_unique<Documento_zema>();
        doc->pixelsPerUnit = 40;
        doc->backgroundColour = static_cast<std::int32_t>(ColourWhite);
        doc->selectionColour = static_cast<std::int32_t>(Green);
        doc->hiddenColour = static_cast<std::int32_t>(Blue);
        setView(0.0, 0.0, W, H);
        currentDocument = doc.get();
        setPlaneBounds();
        applyViewRectangle(doc.get(), 0);
        viewWindow = ViewWindowState{W, H, 0, 0};
        pipeline.createBuffers(W, H);
        redrawPipeline = &pipeline;
    }
    void TearDown() override {
        redrawPipeline = nullptr;
        currentDocument = nullptr;
        creationContext = CreationContext{};
        smoothTwins = SmoothTwins{};
        viewScale = 1.0;
        doc.reset();
    }

    void setView(double left, double bottom, double width, double height) {
        doc->viewLeft = left;
        doc->viewBottom = bottom;
        doc->viewRight = left + width;
        doc->viewTop = bottom + height;
        applyViewRectangle(doc.get(), 0);
    }

    Bitmap& back() { return pipeline.backBuffer; }
    Canvas& backCanvas() { return *pipeline.backCanvas; }
    // The back canvas replaced by a recording one, for call sequences on the main view.
    RecordingCanvas& recordBack() {
        auto recording = std::make_unique<RecordingCanvas>(CanvasKind::Back, W + 1, H + 1);
        RecordingCanvas& r = *recording;
        pipeline.backCanvas = std::move(recording);
        return r;
    }
    RecordingCanvas& recordTrace() {
        auto recording = std::make_unique<RecordingCanvas>(CanvasKind::Trace, W + 1, H + 1);
        RecordingCanvas& r = *recording;
        pipeline.traceCanvas = std::move(recording);
        return r;
    }

    // Elements as the tools make them.
    elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        ConstructionRequest request;
        request.kind = kind;
        request.parent1 = p1;
        request.parent2 = p2;
        request.parent3 = p3;
        request.mode = -1;
        return createElement(&request);
    }
    elem* point(double x, double y) {
        ConstructionRequest request;
        request.kind = KindPuntoLibre;
        request.x = x;
        request.y = y;
        return createElement(&request);
    }
};

// Pixel of world (x, y) in the fixture's view.
inline PixelPoint pixelOf(double x, double y) {
    PixelPoint p;
    mapWorldToScreen(x, y, p.x, p.y);
    return p;
}

// A curve of `kind` tracing `traced` with the given samples; MissingSample colours mark breaks.
inline CurveElement curveWithSamples(std::int32_t kind, elem* traced, const std::vector<Point>& samples,
                                     const std::vector<std::int32_t>& colours) {
    CurveElement c;
    c.kind = kind;
    c.parent1 = traced;
    c.sampleCount = static_cast<std::int32_t>(samples.size());
    c.usedSamples = c.sampleCount;
    c.samplePoints = samples;
    c.sampleSecondPoints = samples;
    c.sampleParameters.assign(samples.size(), 0.0);
    c.sampleColours = colours;
    return c;
}

inline int countCalls(const RecordingCanvas& c, std::initializer_list<CanvasOp> ops) {
    int n = 0;
    for (CanvasOp op : ops) n += static_cast<int>(c.count(op));
    return n;
}
