// Operations the canvas tools call that other units of the program provide: the compound
// constructions, the locus check, whole-figure scaling, value-text dragging and the polygon
// previews. Each owner installs its function at start-up; while one is unset the tool that needs it
// builds nothing (a point on an element has a stand-in, so that plain constructions always work).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"
#include "platform/canvas.h"

struct ConstructionServices {
    // Puts `point` (a new point when null) on `target` at world (x, y); the point, or null. The
    // caller recomputes, redraws and paints.
    elem* (*bindPointToElement)(elem* target, elem* point, double x, double y) = nullptr;
    // The image of the request's `parent1` under the transformation whose points are of `pointKind`
    // (3, 22, 23, 24, 25), its own parents in `parent2` and `parent3`. The caller resets afterwards.
    void (*createTransformedImage)(ConstructionRequest* request, std::int32_t pointKind) = nullptr;
    // Centre `parent1`, first vertex `parent2`, side count in `mode`, star step in `kind`.
    void (*createRegularPolygon)(ConstructionRequest* request) = nullptr;
    // Every crossing of a locus or graph with another element, one intersection point each.
    void (*createAllIntersections)(ConstructionRequest* request) = nullptr;
    // 1 when the request (traced `parent1`, driver `parent2`) may become a locus.
    std::int32_t (*canBuildLocus)(ConstructionRequest* request) = nullptr;
    // Scales the current document's figure by |k| about the centre.
    void (*scaleConstruction)(double k, Point centre) = nullptr;
    // The value text of e was dragged to (x, y): new placement and attachment state.
    void (*dragAttachedText)(elem* e, double x, double y) = nullptr;
};
extern ConstructionServices constructionServices;

struct PreviewServices {
    void (*drawPolygonPreview)(Canvas& canvas, const std::vector<elem*>& vertices, Colour colour, int style,
                               Point pointer) = nullptr;
    // Writes the side count into the request's `mode` and the star step into its `kind`.
    std::int32_t (*chooseStarPolygon)(ConstructionRequest* request, Point pointer, Point firstVertex,
                                      Point centre) = nullptr;
    void (*drawRegularPolygonPreview)(Canvas& canvas, std::int32_t n, std::int32_t k, int style, Colour colour,
                                      Point firstVertex, Point centre) = nullptr;
};
extern PreviewServices previewServices;

// A new point on `target` at (x, y): through the installed binding, or else a point on element
// (kind 1) at the projected parameter, or on a grid the grid point at the nearest node. Null when
// nothing could be made. Neither recomputes nor draws.
elem* bindNewPointToElement(elem* target, double x, double y);

// 1 when a locus or graph of the list is driven by a point on a grid: those depend on the view.
std::int32_t hasGridDrivenLocus(elem* head);
