// The scroll bars' move of the view. The bar range maps onto the plane less the client size, the
// same client size the view-to-bar direction uses, so a position read back from a view is the
// position that gives that view.
#include "mainwin/canvas/scroll_view.h"

#include <algorithm>

#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"
#include "render/view.h"

void scrollView(CanvasStateMachine& m, ScrollAxis axis, std::int32_t position) {
    Documento_zema* d = currentDocument;
    if (!d) return;
    const double h = programOptions.planeSize / 2.0;
    const double t = std::clamp(position, 0, ScrollBarMaximum) / static_cast<double>(ScrollBarMaximum);
    d->modified = 1;
    switch (axis) {
    case ScrollAxis::Horizontal:
        d->viewLeft = -h + (2.0 * h - viewWindow.clientWidth) * t;
        d->viewRight = d->viewLeft + m.port().screenWidth() * viewScale;
        break;
    case ScrollAxis::Vertical:
        d->viewTop = h + (viewWindow.clientHeight - 2.0 * h) * t;
        d->viewBottom = d->viewTop - m.port().screenHeight() * viewScale;
        break;
    }
    applyViewRectangle(d, 0);
    m.rectangleDefined = 0;
    m.rubberBandActive = 0;
    if ((!d->tracedElements.empty() || d->traceLayerUsed) && redrawPipeline && redrawPipeline->traceCanvas) {
        clearCanvas(*redrawPipeline->traceCanvas);
    }
    // A locus driven by a grid point samples only what the view shows.
    if (hasGridDrivenLocus(d->firstElement)) m.recomputeAndRedrawAll(false);
    else m.redrawAll();
    m.port().repaint();
}
