// The plane and view edges, scroll position, plane growth, culling circle and element colours.
// Kept to the standard library so that it is tested without a display.
#include "render/view.h"

#include <cmath>

#include "engine/geometry/coordinates.h"
#include "engine/curves/loci.h"
#include "engine/options/program_options.h"

// Keeps the square world plane, the visible rectangle inside it and the colours that elements take
// from a driver value. The plane is centred on the origin with side programOptions.planeSize, so a
// change of that size must be followed by setPlaneBounds before planeEdges is right again.
// growPlaneToView does both, while applyViewRectangle copies a document's rectangle into viewEdges
// and can move the scroll bars. Colours flow from the driver's x through a fraction, a mode and an
// HSV conversion into a packed integer.
WorldSegment planeEdges[4];
WorldSegment viewEdges[4];
ViewWindowState viewWindow;
ViewScrollBars* viewScrollBars = nullptr;

namespace {

constexpr double WholeNumberSlack = 0.0001;

// Horizontal edges run left to right and vertical ones bottom to top, for plane and view alike.
void setEdges(WorldSegment edges[4], double left, double top, double right, double bottom) {
    edges[EdgeBottom] = WorldSegment{left, bottom, right, bottom};
    edges[EdgeTop] = WorldSegment{left, top, right, top};
    edges[EdgeLeft] = WorldSegment{left, bottom, left, top};
    edges[EdgeRight] = WorldSegment{right, bottom, right, top};
}

double planeHalf() { return programOptions.planeSize / 2.0; }

// Red sits in the lowest byte: (255, 128, 0) packs to 0x0080FF.
std::int32_t packColour(int r, int g, int b) { return r | (g << 8) | (b << 16); }

int componentByte(double c) {
    const double v = 255.0 * c;
    // The negated test also sends NaN to 0, so the cast below sees only values between 0 and 255.
    // Fractions are cut, not rounded: 0.5 gives 127.
    if (!(v > 0.0)) return 0;
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

}  // namespace

void setPlaneBounds() {
    const double a = planeHalf();
    setEdges(planeEdges, -a, a, a, -a);
}

int scrollPositionFor(int maximum, double offset, double planeExtent, double clientExtent) {
    const double room = planeExtent - clientExtent;
    // A plane no larger than the window leaves nothing to scroll.
    if (!(room > 0.0)) return 0;
    // With maximum 100, offset 50, plane 300 and client 100, the room is 200 and the position 25.
    const double position = std::trunc(maximum * offset / room);
    if (!(position > 0.0)) return 0;
    return position >= maximum ? maximum : static_cast<int>(position);
}

void applyViewRectangle(const Documento_zema* document, int setScrollBars) {
    if (!document) return;
    setEdges(viewEdges, document->viewLeft, document->viewTop, document->viewRight, document->viewBottom);
    if (!setScrollBars || !viewScrollBars) return;
    const double a = planeHalf();
    const double size = programOptions.planeSize;
    const int h = scrollPositionFor(viewScrollBars->horizontalMaximum(), document->viewLeft + a, size,
                                    viewWindow.clientWidth);
    // The vertical offset is measured down from the plane's top edge, since world y grows upwards.
    const int v = scrollPositionFor(viewScrollBars->verticalMaximum(), a - document->viewTop, size,
                                    viewWindow.clientHeight);
    viewScrollBars->setScrollPositions(h, v);
}

void growPlaneToView() {
    const Documento_zema* d = currentDocument;
    if (!d) return;
    // Each check sees the plane as the previous one left it. A view edge that is not finite
    // cannot be reached by growing and is left alone.
    auto grow = [](double overshoot) {
        if (std::isfinite(overshoot) && overshoot > 0.0) {
            // The plane stays centred, so the side grows by twice the overshoot: side 100 with a
            // left view edge at -60 overshoots by 10 and becomes 120.
            programOptions.planeSize += 2.0 * overshoot;
            setPlaneBounds();
        }
    };
    grow(-planeHalf() - d->viewLeft);
    grow(d->viewRight - planeHalf());
    grow(-planeHalf() - d->viewBottom);
    grow(d->viewTop - planeHalf());
}

void viewCircle(bool screenOrPrinterCanvas, Point& centre, double& radius) {
    if (screenOrPrinterCanvas && currentDocument) {
        const Documento_zema* d = currentDocument;
        centre.x = d->viewLeft + (viewWindow.clientWidth - viewWindow.canvasOriginX) / 2;
        centre.y = d->viewTop - (viewWindow.clientHeight - viewWindow.canvasOriginY) / 2;
        radius = computeDistance(centre.x, centre.y, d->viewLeft, d->viewBottom);
        return;
    }
    // Elsewhere the circle passes through the plane's corners and so encloses the whole square.
    const double a = planeHalf();
    centre = Point{0.0, 0.0};
    radius = computeDistance(0.0, 0.0, -a, -a);
}

int isFillable(const elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    return (c == ClassPoligono || c == ClassCircunferencia || c == ClassAngulo) ? 1 : 0;
}

void setFillColour(elem* e, std::int32_t colour, int toggle) {
    const std::int32_t c = classOfKind(e->kind);
    std::int32_t* field = nullptr;
    // Iterations can be given a fill here although isFillable rejects them.
    if (c == ClassPoligono || c == ClassCircunferencia || c == ClassAngulo || c == ClassIteracion)
        field = &e->mode;
    else if (isTextBoxElement(e))
        field = &e->style;
    if (!field) return;
    *field = (toggle && *field == colour) ? -1 : colour;
}

double parametricColourFraction(const elem* driver) {
    if (!driver || !driver->defined || driver->mode == ValueUndefined) return 0.0;
    const double v = std::fabs(driver->x);
    if (!std::isfinite(v)) return 0.0;
    // The sign is already dropped, so 2.25 and -2.25 both give 0.25. Values just below 3 approach
    // 1, and 3 itself gives 1 through the parity test, while 4 gives 0.
    const double fraction = v - std::floor(v);
    if (fraction >= WholeNumberSlack) return fraction;
    // A whole number: odd ones give the end of the scale. fmod keeps the parity test valid
    // beyond the range of any integer type.
    return std::fmod(std::floor(v), 2.0) == 1.0 ? 1.0 : 0.0;
}

void applyParametricColour(elem* e, int fillAsColour) {
    if (!e->colourDriver) return;
    const std::int32_t c = parametricColour(e->colourMode, parametricColourFraction(e->colourDriver));
    if (e->colourMode < 0) {
        // Toggle is 0 because reapplying an unchanged colour would otherwise switch the fill off.
        setFillColour(e, c, 0);
        if (fillAsColour) e->colour = c;
        return;
    }
    e->colour = c;
    // A mode of -1 means no fill, so only an existing fill is recoloured.
    if (fillAsColour && isFillable(e) && e->mode != -1) e->mode = c;
}

void installParametricColours() { curveEngineContext.applyParametricColour = &applyParametricColour; }

std::int32_t parametricColour(std::int32_t mode, double t) {
    const std::int32_t m = mode < 0 ? -mode : mode;
    double hue = 0.0, saturation = 1.0, value = 1.0;
    if (m == 2) {
        saturation = 0.0;
        // Mode 2 is a grey scale, white at t = 0 and black at t = 1.
        value = 1.0 - t;
    } else if (m >= 3) {
        // Modes from 3 up fix the hue and let t run from white to the full colour; mode 100 gives
        // hue 302.4.
        hue = (m - 3) / 97.0 * 0.84 * 360.0;
        if (hue < 0.0) hue += 360.0;
        saturation = t;
    } else {
        // Mode 1, and 0 taken as 1: a rainbow from red to violet that never returns to red.
        hue = t * 360.0;
        if (hue < 0.0) hue += 360.0;
        // The scale ends at 302.4 degrees; t = 0.5 gives 151.2.
        hue *= 0.84;
    }
    int r = 0, g = 0, b = 0;
    hsvToRgb(hue, saturation, value, r, g, b);
    return packColour(r, g, b);
}

void hsvToRgb(double hue, double saturation, double value, int& r, int& g, int& b) {
    if (saturation <= 0.0) {
        r = g = b = componentByte(value);
        return;
    }
    double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (h < 0.0) h += 360.0;
    const double chroma = saturation * value;
    const double sector = h / 60.0;
    // Hue 151.2 at full saturation and value has sector 2.52 and x = 0.52, giving the bytes (0,
    // 255, 132).
    const double x = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    const double m = value - chroma;
    double rr = 0.0, gg = 0.0, bb = 0.0;
    switch (static_cast<int>(sector)) {
    case 0: rr = chroma; gg = x; break;
    case 1: rr = x; gg = chroma; break;
    case 2: gg = chroma; bb = x; break;
    case 3: gg = x; bb = chroma; break;
    case 4: rr = x; bb = chroma; break;
    default: rr = chroma; bb = x; break;
    }
    r = componentByte(rr + m);
    g = componentByte(gg + m);
    b = componentByte(bb + m);
}
