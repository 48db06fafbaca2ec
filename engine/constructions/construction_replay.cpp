// The replay finders (construction_replay.h): walks of the current document's list.
#include "engine/constructions/construction_replay.h"

#include "engine/model/documento.h"
#include "engine/options/program_options.h"

// Steps through the elements that the replay shows, using one test for searching, counting and
// indexing, so positions 1 to countShown() agree with findShownAt. Hidden elements count only
// while the showHidden option is on.
int isShownInReplay(const elem* e) {
    return e->kind != KindNombre && e->defined && e->visible != VisibilityInternal &&
           (e->visible == VisibilityShown || programOptions.showHidden);
}

elem* findShownFrom(elem* e) {
    for (; e; e = e->nextElement)
        if (isShownInReplay(e)) return e;
    return nullptr;
}

// Walks forward from the head, keeping the latest match before `e`; a null `e` gives the last
// shown element.
elem* findPreviousShown(elem* e) {
    elem* found = nullptr;
    for (elem* q = currentListHead(); q && q != e; q = q->nextElement)
        if (isShownInReplay(q)) found = q;
    return found;
}

std::int32_t countShown() {
    std::int32_t n = 0;
    for (elem* e = currentListHead(); e; e = e->nextElement)
        if (isShownInReplay(e)) ++n;
    return n;
}

// The count drops only on shown elements. A `k` past the end gives the list's last element, shown
// or not.
elem* findShownAt(std::int32_t k) {
    if (k < 1) k = 1;
    for (elem* e = currentListHead(); e; e = e->nextElement)
        if (isShownInReplay(e) && --k == 0) return e;
    return currentDocument ? currentDocument->lastElement : nullptr;
}
