// The plane square and the visible window as edge segments, the scroll position of the view, the
// growth of the plane to hold the view, the culling circle, and fill and parametric colours.
// Standard library only: the main window reaches in through ViewWindowState and ViewScrollBars.
#pragma once

#include <cstdint>

#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"

struct WorldSegment {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

enum EdgeIndex : int { EdgeBottom = 0, EdgeTop = 1, EdgeLeft = 2, EdgeRight = 3 };

// Screen, trace and printer canvases clip against viewEdges, all other canvases against planeEdges.
extern WorldSegment planeEdges[4];
extern WorldSegment viewEdges[4];

// The main window's drawing area, kept current by the main window (client size and `canvasOrigin`).
struct ViewWindowState {
    int clientWidth = 0;
    int clientHeight = 0;
    int canvasOriginX = 0;
    int canvasOriginY = 0;
};
extern ViewWindowState viewWindow;

// The main window's two scroll bars (0..10000 each); null while no window exists.
struct ViewScrollBars {
    virtual ~ViewScrollBars() = default;
    virtual int horizontalMaximum() const = 0;
    virtual int verticalMaximum() const = 0;
    virtual void setScrollPositions(int horizontal, int vertical) = 0;
};
extern ViewScrollBars* viewScrollBars;

// planeEdges from programOptions.planeSize.
void setPlaneBounds();
// viewEdges from the document's view; with setScrollBars also both scroll bars.
void applyViewRectangle(const Documento_zema* document, int setScrollBars);
// The bar position for a view edge: trunc(maximum * offset / (planeExtent - clientExtent)),
// held in 0..maximum; 0 when the plane is no larger than the window.
int scrollPositionFor(int maximum, double offset, double planeExtent, double clientExtent);
// Enlarges programOptions.planeSize until the plane holds the current document's view.
void growPlaneToView();
// The culling circle: around the visible drawing area on the screen, trace and printer canvases,
// around the whole plane on every other canvas.
void viewCircle(bool screenOrPrinterCanvas, Point& centre, double& radius);

int isFillable(const elem* e);  // polygons, circles, angles
// Fill (`mode`) of polygons, circles, angles and iterations, background (`style`) of text boxes;
// with toggle, choosing the colour already set removes it (-1).
void setFillColour(elem* e, std::int32_t colour, int toggle);
// t in [0, 1] from a colour driver's value.
double parametricColourFraction(const elem* driver);
void applyParametricColour(elem* e, int fillAsColour);
// Hands `applyParametricColour` to the curve engine, which colours the traced copies of a sweep
// by it but cannot reach the drawing. Called at start-up and by the set-up of every test suite
// that draws.
void installParametricColours();
std::int32_t parametricColour(std::int32_t mode, double t);  // 0x00BBGGRR
void hsvToRgb(double hue, double saturation, double value, int& r, int& g, int& b);
