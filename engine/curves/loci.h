// Loci (kind 21) and function graphs (kind 65): sweeping a locus's driver along its carrier with the
// dependent chain recomputed for every sample, sampling a function over its domain, the joins of a
// graph, single positions on both, and the re-sweep that draws or picks loci of compound figures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/model/elem.h"
#include "engine/model/point.h"

// What the curve engine reads from above it. The canvas publishes the drag; the drawing, which owns
// parametric colours, installs their rule at start-up (`installParametricColours`, render/view.h).
// Unset, a traced element's colour is taken as it is.
struct CurveEngineContext {
    std::int32_t dragging = 0;
    const elem* draggedElement = nullptr;  // the element under the pointer of the drag (hitList[0])
    void (*applyParametricColour)(elem* e, int fillAsColour) = nullptr;
};
extern CurveEngineContext curveEngineContext;

// Fills `curveEngineHooks` (geometry/curve_engine_hooks.h) with this engine's recomputation,
// placement and intersection functions. Called by `setUpEngine`; a test that resets the hooks
// calls it again.
void installCurveEngineHooks();

// Graph sample count, and the polar cap beyond which a graph value counts as off the plane.
constexpr std::int32_t GraphSampleCount = 250;
constexpr double PolarCap = 999999.0;

// 1 when the request (`parent1` traced, `parent2` driver) may become a locus. Uses the dependency
// marks and leaves them cleared.
std::int32_t canBuildLocus(ConstructionRequest* request);

// 1 when the traced element of a locus is a polygon, arc, locus, graph or conic: such loci are
// swept again whenever they are drawn or picked (`sweepCompositeLocus`), never stored as samples.
std::int32_t isCompositeLocus(const elem* locus);
// 1 when a locus is driven by a point on a grid: a point set over the view, not a curve.
std::int32_t isGridDrivenLocus(const elem* locus);
// 1 when the sample count lies within 0..MaxCurveSamples and every sample array holds that many.
std::int32_t hasSoundSamples(const CurveElement* curve);

// Fills the samples, `usedSamples` and the closed flag (`mode`); the driver and every element that
// depends on it are as before afterwards. A locus already in use by an operation in progress keeps
// its samples.
void sweepLocus(CurveElement* locus);

// The elements one sample step recomputes, in list order: the driver and its dependents before the
// locus (all the way to the end when the traced element has a colour driver), without loci, labels,
// iterations and intersection points on this locus or on a curve in use.
std::vector<elem*> collectSweepChain(CurveElement* locus);

// One sample: recomputes the chain for the driver's current position and stores the traced
// element at index + 1 (a break, colour MissingSample, when it is undefined and recordBreaks is set).
void recordLocusSample(const std::vector<elem*>& chain, CurveElement* locus, std::int32_t& index,
                       std::int32_t recordBreaks);

// The traced element's first point with the driver at parameter t: 1, or 0 when it does not exist
// there. The driver and everything between it and the traced element are restored.
std::int32_t evaluateTracedAt(CurveElement* locus, Point& out, double t);

// Function graphs. The domain runs from `y` to `x2` in axes units.
void setDefaultGraphDomain(CurveElement* graph);
void sampleFunctionGraph(CurveElement* graph);
// The point at domain fraction t, in world and axes units: 1, or 0 where the function fails.
std::int32_t evaluateGraphAt(CurveElement* graph, Point& world, Point& axes, double t);
// 1 when graph samples i and i + 1 may be joined by a chord.
std::int32_t isGraphContinuousAt(const CurveElement* graph, std::int32_t i);
// 0 when the step from the sample (p, a) to (q, b) of the function is a break; p, q its variable.
std::int32_t checkGraphMidpoint(funcion* function, double b, double a, double q, double p);

// The point at parameter t on a locus or graph (a point on element's `y2`); 0 where there is none,
// and always for a locus over a grid.
std::int32_t placeOnCurve(CurveElement* curve, Point& out, double t);

// The composite sweep: the driver takes every sample parameter again, the construction up to the
// locus is recomputed, and `visit` is called with the traced element at each position where it
// exists. A visit that returns 1 ends the sweep (a hit); the result is then 1, else 0. Afterwards
// `usedSamples` is the number of positions visited and the construction is as before.
using TracedCopyVisitor = std::function<std::int32_t(elem* traced)>;
std::int32_t sweepCompositeLocus(CurveElement* locus, const TracedCopyVisitor& visit);

// ---- Re-entrance -------------------------------------------------------------------------------

// A sweep is re-entrant recomputation: it moves the driver, recomputes part of the very list that
// is being recomputed and puts everything back. Guards restore the driver on every path, and a curve
// in use by an operation in progress is never swept, resampled or intersected again inside it.

// Nested curve operations (a locus of a point on a locus, an intersection with a curve inside a
// sweep) stop at this depth, so that no construction, however it is linked, recurses without end.
constexpr std::int32_t MaxCurveNesting = 16;

// Marks up to two curves as in use for its lifetime and counts one level of nesting. Not entered
// (and marking nothing) when a curve is in use already or the nesting limit is reached.
class CurveOperationScope {
public:
    explicit CurveOperationScope(const elem* a = nullptr, const elem* b = nullptr);
    ~CurveOperationScope();
    CurveOperationScope(const CurveOperationScope&) = delete;
    CurveOperationScope& operator=(const CurveOperationScope&) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
    const elem* curves_[2] = {};
};
std::int32_t isCurveInUse(const elem* curve);

// For an operation that holds the curve in its scope: the sweep of a locus or the sampling of a
// graph at its current sample count, without the in-use test that would refuse its own holder.
void resampleHeldCurve(CurveElement* curve);
void sweepHeldLocus(CurveElement* locus);
void sampleHeldGraph(CurveElement* graph);
