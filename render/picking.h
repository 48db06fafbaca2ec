// Picking: the elements under the cursor in preference order (the hit list), the class masks built
// from the tools' pick filters, the preview of the intersection point of two curves under the
// cursor, and the hover hint drawn straight into the back buffer over saved pixels.
#pragma once

#include <array>
#include <cstdint>

#include "engine/model/clone.h"
#include "engine/model/elem.h"
#include "engine/options/tool_pick_filters.h"
#include "platform/bitmap.h"

constexpr std::int32_t MaxHits = 100;
constexpr std::int32_t HitListSlots = MaxHits + 1;  // always room for the terminating null
using HitList = std::array<elem*, HitListSlots>;
using PickClassMask = std::array<std::int32_t, ElementClassCount>;

// The pick state. `hitList` is null-terminated; entry 0 is what a click takes. It may be a
// scratch element of `intersectionCandidates` (kind 57) whose parents are the two crossing elements.
extern HitList hitList;
extern std::int32_t hitCount;
extern PickClassMask pickClassMask;     // classes the hit test accepts now
extern PickClassMask allGeometricMask;  // the copies of an iteration
extern HitList iterationHitList;
extern elem* hoveredElement;            // the element the hint is about
extern std::int32_t severalCandidates;  // the several-elements hint is shown
// The one-element hint is shown. The flag lives in the redraw pipeline, which clears it with every
// redraw (the picture under the hint is new); without a pipeline a flag of our own stands in.
std::int32_t& hoverActiveFlag();

constexpr std::int32_t IntersectionCandidateCount = 4;
extern std::array<elem, IntersectionCandidateCount> intersectionCandidates;
bool isIntersectionCandidate(const elem* e);

// Where the hint was drawn, in back-buffer pixels (right and bottom exclusive), and the pixels it covers.
struct HintRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
extern HintRectangle hintRectangle;
extern Bitmap hintBackground;

// Start-up: the scratch candidates get kind 57 and the hint font's colour, `allGeometricMask` is
// filled, and the pick state registers for the re-resolution of held pointers after undo.
void initPickState();
// Empties the hit list and the hover state (a new document, a document switch).
void resetPickState();

// The pick at world point (x, y): candidates in list order, the preference rules, the intersection
// preview, without the inputs already picked; null-terminated in `list`. Unless silent, the hover
// hint follows. Silent picks ignore hidden elements even while hidden ones are shown.
std::int32_t pickElementsAt(const PickClassMask& mask, HitList& list, bool silent, double x, double y);
// The intersection point of the first two candidates nearest to X within tolerance, as a scratch
// element; null when they cannot be intersected or no crossing is near.
elem* proposeIntersection(const HitList& list, std::int32_t count, double x, double y);
void showHoverHint(std::int32_t count, HitList& list, double x, double y);
// Puts the pixels under a shown hint back (no redraw) and clears both hint flags.
void wipeHoverHint();
void chooseHoverCursor(const elem* e);

void maskFromPickFilter(PickClassMask& mask, const ToolPickFilter& filter);
void copyPickFilter(ToolPickFilter& out, const ToolPickFilter& filter);
void geometricClassMask(PickClassMask& mask);
void inputMaskForClass(std::int32_t elementClass, PickClassMask& mask);

// e (with its inline parts) is about to be destroyed: it leaves the hit lists, the hover state and
// the parents of the intersection candidates. The main window's engine hooks call this.
void forgetElement(elem* e);

// The pick state's part in carrying held pointers over to a replaced list (registered by
// `initPickState`): the hit list is re-resolved by serial, a previewed intersection keeps its
// scratch element with re-resolved parents, and the hovered element becomes the first entry.
ElementPointerHolder& pickPointerHolder();
