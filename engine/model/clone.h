// Copies of element lists: the serial form of references, the per-kind copy of an element's
// contents, deep clones, undo snapshots, relinking from serials, lookup by serial and replacement
// of one referenced element by another.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/model/documento.h"
#include "engine/model/elem.h"

// ---- Serial form -----------------------------------------------------------------------------

// Stores every reference of e (parents, colour driver, the kind's reference array, the parents of
// its inline parts) as the serial of its target, -1 for none. The targets must carry current
// serials (renumber first). Changes no pointer.
void serializeElementLinks(elem* e);

// `renumberElements`(head), then `serializeElementLinks` for every element of the list. Overwrites
// the serials and serial fields of the list; pointers stay as they are.
void serializeLinks(elem* head);

// ---- Copies ----------------------------------------------------------------------------------

// The base fields a copy carries: kind, serial, the parent serials, colourDriverSerial,
// colourMode, x, y, x2, y2, defined, visible, mode, aux, measureKind, decimals, colour, style,
// selected. Never the pointers, `mark`, `label`, `nextElement` or the font pointer.
void copyBaseFields(const elem* src, elem* dst);

// Copies src's contents into dst, a record of src's kind (from `allocateLike`): the base fields,
// the font's contents and the kind's own data. dst's pointers are left untouched. Owned arrays are
// given src's sizes when they differ, so the counts of dst always match its arrays.
void copyElementContents(const elem* src, elem* dst);

// True when two records have the same kind and the same array sizes, so contents can be copied
// from one to the other without resizing anything (nothing else holds pointers into arrays then).
bool sameShape(const elem* a, const elem* b);

// Refreshes a list from a list of the same shape, element by element, keeping each target's own
// `mark` and `visible`. Returns 1 when copied; 0 when the two lists differ in length, kinds or any
// array size, in which case nothing is copied and the caller must clone afresh.
int copyElementListContents(elem* src, elem* dst);

// A deep copy of the list: its own records, texts, arrays, fonts and pictures, with references
// re-established inside the copy (references to elements outside the list become null). The source
// is a live list, so its links are taken as they are, without the role checks of
// `relinkElementList`: an undo must give back exactly what was there. Serializes the source first
// (see `serializeLinks`). An empty list gives null. `tail`, when given, receives the last copy.
elem* cloneElementList(elem* head, elem** tail = nullptr);

// Fills an undo snapshot whose tables are empty: a clone of the list, the copies of the elements
// in `traced` in table order and an animation entry (same playing, reverse, speed) for each copy
// whose source has one in `animations`, in table order.
void captureSnapshot(elem* head, c_undoredo::mod_cnt& snapshot, const std::vector<elem*>& traced,
                     const std::vector<AnimationEntry>& animations);
// As above with the current document's traced list and animation table (none without a document).
void captureSnapshot(elem* head, c_undoredo::mod_cnt& snapshot);

// ---- Relinking -------------------------------------------------------------------------------

// Why a list read from outside was refused.
enum class RelinkFault : std::int32_t {
    None = 0,
    MissingRequired = 1,   // a role the kind needs resolved to nothing
    NotEarlier = 2,        // a reference to the element itself or to a later element
    WrongClass = 3,        // the target's class is not one the role allows
    BadOwner = 4,          // an inline part does not name its own owner
    InlineInList = 5,      // a kind that exists only inside its owner (15, 40, 41, 43, 44) or the
                           // preview-only kind 57 stands in the list
    BadKind = 6,           // a kind outside 0..72
    BadShape = 7,          // counts that disagree with the record's arrays, an odd number of
                           // movement-button entries, an iteration image index outside its members
    BadIntersectionCase = 8,  // an intersection point whose case does not fit its parents' classes
};

struct RelinkReport {
    RelinkFault fault = RelinkFault::None;
    std::int32_t position = 0;   // 1-based list position of the first faulty element (0 = none)
};

// Turns every stored serial of the list into a pointer into the same list, then sets the labels'
// back links. Serials -1 and serials that name nothing give null. The list comes from outside
// (a file, the clipboard), so every link is also checked against its kind's role: required roles
// must resolve, parents must stand earlier in the list (an inline part may name its owner; colour
// drivers may stand anywhere) and be of a class the role allows. A link that fails the check is
// set to null, so the list never holds a wrong-typed pointer and can always be deleted safely.
// Returns 1 when every link is sound, 0 when one is not (the caller must refuse the list); the
// first fault is described in `report` when given.
int relinkElementList(elem* head, RelinkReport* report = nullptr);

// The elements a list stands after without holding them (the inputs of a macro's copies): the
// element a serial names, or null when it names none of them.
using OutsideLinks = std::function<elem*(std::int32_t serial)>;

// `relinkElementList` for a list that stands after other elements: a serial the list does not hold
// is looked up in `outside`, and what it gives counts as standing before the whole list, with the
// same role checks. Labels of elements outside the list are left as they are.
int relinkElementListAfter(elem* head, const OutsideLinks& outside, RelinkReport* report = nullptr);

// ---- Lookup and replacement ------------------------------------------------------------------

// Renumbers the list, then returns the element or inline part whose serial is s; null for s = -1
// or when none has it.
elem* findElementBySerial(elem* head, std::int32_t s);

// Many lookups after one renumbering: built over a list (which it renumbers), it maps serials to
// elements and inline parts. Valid until the list changes.
class SerialIndex {
public:
    explicit SerialIndex(elem* head);
    elem* find(std::int32_t s) const;  // null for -1 or an unknown serial
    // The element of this list under the serial that `old` carries now; `old` must be alive (an
    // element of this or of another list). Null when old is null or the serial is unknown.
    elem* resolve(const elem* old) const { return old ? find(old->serial) : nullptr; }

private:
    std::vector<elem*> bySerial_;  // serials are 1..n after renumbering: a dense table
};

// ---- Pointers held outside the lists ---------------------------------------------------------

// Maps the elements of one list to their counterparts in another by serial: after an undo
// checkpoint, an undo or a redo the live list may be another list, and every pointer the program
// holds outside the lists is carried over through this. A counterpart must have the same kind;
// a pointer that is not an element (or inline part) of the old list, or whose counterpart is
// missing or of another kind, maps to null. Held pointers are never dereferenced, so a stale one
// cannot be read. Renumbers both lists; build it while both are alive.
class ElementPointerRemap {
public:
    ElementPointerRemap(elem* oldHead, elem* newHead);
    elem* operator()(const elem* old) const;
    void remap(elem*& p) const { p = (*this)(p); }
    void remap(std::vector<elem*>& list) const;              // entries without counterpart: null
    void remapDroppingMissing(std::vector<elem*>& list) const;  // those entries removed

private:
    std::unordered_map<const elem*, std::int32_t> oldSerials_;
    std::vector<elem*> newBySerial_;
};

// Something above the engine that keeps element pointers (hit list and hover, picked inputs, the
// point list, calculator operands, iteration rows). It registers itself and carries its pointers
// over when asked.
struct ElementPointerHolder {
    virtual ~ElementPointerHolder() = default;
    virtual void remapElementPointers(const ElementPointerRemap& remap) = 0;
};
void addElementPointerHolder(ElementPointerHolder* holder);
void removeElementPointerHolder(ElementPointerHolder* holder);
// Builds the remap from oldHead to newHead and hands it to every registered holder and to the
// parents of the `constructionRequest`.
void remapHeldElementPointers(elem* oldHead, elem* newHead);

// Every reference of e to oldRef becomes newRef: the parents, `label`, `colourDriver`, the kind's
// reference array and the parents of its inline parts.
void replaceReference(elem* e, elem* oldRef, elem* newRef);
