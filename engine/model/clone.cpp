// Copies of element lists and their relinking. References travel as serials (1..n in list order,
// inline parts right after their owner) whenever a list is copied or read, and become pointers again
// through one table of the list. Lists from outside are checked link by link against a role table
// here, once, rather than trusting every later reader of a parent to check its class.
#include "engine/model/clone.h"

#include <algorithm>
#include <array>

#include "engine/model/element_list.h"
#include "engine/model/element_references.h"

namespace {

// ---- Roles of the links ----------------------------------------------------------------------

using ClassMask = std::uint32_t;
// One bit per class, so a set of classes is an or of these masks and membership is one and. The
// argument must not be negative: shifting by a negative amount is undefined, which is why link
// tests the class before it comes here.
constexpr ClassMask bitOf(ElementClass c) { return ClassMask{1} << static_cast<std::uint32_t>(c); }

// The low ElementClassCount bits set; three classes would give (1 << 3) - 1 = 0b111. The shift
// needs ElementClassCount to stay below 32, the width of the mask.
constexpr ClassMask kAny = (ClassMask{1} << ElementClassCount) - 1;
constexpr ClassMask kPoint = bitOf(ClassPunto);
constexpr ClassMask kLine = bitOf(ClassRecta);
constexpr ClassMask kRay = bitOf(ClassSemirecta);
// Segments and vectors are interchangeable as straight carriers with two ends. A role that needs a
// real vector uses kVector instead.
constexpr ClassMask kSegLike = bitOf(ClassSegmento) | bitOf(ClassVector);
constexpr ClassMask kStraight = kLine | kRay | kSegLike;
constexpr ClassMask kCircle = bitOf(ClassCircunferencia);
constexpr ClassMask kArc = bitOf(ClassArco);
constexpr ClassMask kPolygon = bitOf(ClassPoligono);
constexpr ClassMask kConic = bitOf(ClassConica);
constexpr ClassMask kCurve = bitOf(ClassLugarGeometrico);
constexpr ClassMask kAxes = bitOf(ClassEjes);
constexpr ClassMask kGrid = bitOf(ClassCuadricula);
constexpr ClassMask kFunction = bitOf(ClassFuncion);
constexpr ClassMask kVector = bitOf(ClassVector);
// Values are read as `x` and `mode` only; a click on a coordinate pair may give the pair itself.
constexpr ClassMask kNumberLike = bitOf(ClassNumero) | bitOf(ClassCoordenadas);

// What one link slot accepts. `classes` is tested against the class of the target that was found;
// `required` decides whether finding no target is a fault or simply a null link.
struct Role {
    ClassMask classes = kAny;
    bool required = false;
};
constexpr Role R(ClassMask c) { return Role{c, true}; }
constexpr Role O(ClassMask c) { return Role{c, false}; }
// Unused does not mean unchecked: a serial here that names nothing gives null without a fault, but
// one that names an element at the same or a later position is still reported by link.
constexpr Role U = Role{kAny, false};  // a slot the kind does not use: null, or any earlier element

// One row of the table below. Lookups index the table by kind and do not read the `kind` column;
// it exists so that the order of the rows can be proved at compile time.
struct KindRoles {
    ElementKind kind;
    Role p1, p2, p3;
    Role arrayEntry;  // kinds whose references are an array instead of parents
};

// kind                             parent1          parent2          parent3          array entries
constexpr KindRoles kRoleTable[ElementKindCount] = {
    {KindPuntoLibre,                   U,               U,               U,               U},
    {KindPuntoEnElemento,              R(kAny),         U,               U,               U},
    {KindPuntoInterseccion,            R(kAny),         R(kAny),         U,               U},
    {KindPuntoSimetriaCentral,         R(kPoint),       R(kPoint),       U,               U},
    {KindPuntoMedio,                   R(kPoint),       R(kPoint),       U,               U},
    {KindRectaPorPunto,                R(kPoint),       U,               U,               U},
    {KindRectaPor2Puntos,              R(kPoint),       R(kPoint),       U,               U},
    {KindSemirectaPor1Punto,           R(kPoint),       U,               U,               U},
    {KindSemirectaPor2Puntos,          R(kPoint),       R(kPoint),       U,               U},
    {KindRectaParalela,                R(kStraight),    R(kPoint),       U,               U},
    {KindRectaPerpendicular,           R(kStraight),    R(kPoint),       U,               U},
    {KindBisectriz,                    R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindMediatriz,                    R(kPoint),       R(kPoint),       U,               U},
    {KindSegmento,                     R(kPoint),       R(kPoint),       U,               U},
    {KindPoligono,                     U,               U,               U,               U},
    {KindLadoPoligono,                 R(kPoint),       R(kPoint),       U,               U},
    {KindCircunferenciaCentro,         R(kPoint),       U,               U,               U},
    {KindCircunferenciaCentroPunto,    R(kPoint),       R(kPoint),       U,               U},
    {KindCircunferenciaRadioCentro,    R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindArco3Puntos,                  R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindAngulo,                       R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindLugarGeometrico,              R(kAny),         R(kPoint),       U,               U},
    {KindPuntoSimetriaAxial,           R(kPoint),       R(kStraight),    U,               U},
    {KindPuntoTraslacion,              R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindPuntoGiro,                    R(kPoint),       R(kPoint),       R(kNumberLike),  U},
    {KindPuntoHomotetico,              R(kPoint),       R(kPoint),       R(kNumberLike),  U},
    {KindPuntoInverso,                 R(kCircle),      R(kPoint),       U,               U},
    {KindPuntoDesplazado,              R(kPoint),       R(kAny),         R(kNumberLike),  U},
    {KindDistanciaPuntoPunto,          R(kPoint),       R(kPoint),       U,               U},
    {KindDistanciaPuntoRecta,          R(kPoint),       R(kStraight),    U,               U},
    {KindLongitudSegmento,             R(kSegLike),     U,               U,               U},
    {KindLongitudCircunferencia,       R(kCircle),      U,               U,               U},
    {KindLongitudArco,                 R(kArc),         U,               U,               U},
    {KindPerimetroPoligono,            R(kPolygon),     U,               U,               U},
    {KindAreaCircunferencia,           R(kCircle),      U,               U,               U},
    {KindAreaPoligono,                 R(kPolygon),     U,               U,               U},
    {KindAnguloValor,                  R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindCalculo,                      U,               U,               U,               R(kNumberLike | kFunction)},
    {KindTabla,                        U,               U,               U,               R(kNumberLike)},
    {KindEjesCoordenadas,              R(kPoint),       U,               U,               U},
    {KindEjeX,                         R(kPoint),       U,               U,               U},
    {KindEjeY,                         R(kPoint),       U,               U,               U},
    {KindCoordenadasPunto,             R(kPoint),       R(kAxes),        U,               U},
    {KindCoordenadaX,                  R(kPoint),       U,               U,               U},
    {KindCoordenadaY,                  R(kPoint),       U,               U,               U},
    {KindEcuacionRecta,                R(kStraight),    R(kAxes),        U,               U},
    {KindEcuacionCircunferencia,       R(kCircle),      R(kAxes),        U,               U},
    {KindTexto,                        U,               U,               U,               U},
    {KindNombre,                       R(kAny),         U,               U,               U},
    {KindPuntoCoordenadas,             R(kNumberLike),  R(kNumberLike),  R(kAxes),        U},
    {KindComprobadorParalelismo,       R(kStraight),    R(kStraight),    U,               U},
    {KindComprobadorPerpendicularidad, R(kStraight),    R(kStraight),    U,               U},
    {KindComprobadorPertenencia,       R(kPoint),       R(kAny),         U,               U},
    {KindComprobadorEquidistancia,     R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindComprobadorAlineacion,        R(kPoint),       R(kPoint),       R(kPoint),       U},
    {KindConica5Puntos,                U,               U,               U,               R(kPoint)},
    {KindPendiente,                    R(kStraight),    U,               U,               U},
    {KindInterseccion,                 U,               U,               U,               U},
    {KindEcuacionConica,               R(kConic),       R(kAxes),        U,               U},
    {KindVerticePoligonoRegular,       R(kPoint),       R(kPoint),       U,               U},
    {KindPuntoRepresentado,            R(kAxes),        U,               U,               U},
    {KindCuadricula,                   R(kAxes),        U,               U,               U},
    {KindPuntoEnCuadricula,            R(kGrid),        U,               U,               U},
    {KindParametro,                    U,               U,               U,               U},
    {KindFuncion,                      U,               U,               U,               R(kNumberLike | kFunction)},
    {KindRepresentacionFuncion,        R(kFunction),    R(kAxes),        U,               U},
    {KindBotonOcultarVer,              U,               U,               U,               R(kAny)},
    {KindBitmap,                       O(kAny),         U,               U,               U},
    {KindProporcion,                   R(kPoint | kStraight), R(kPoint | kStraight), O(kPoint), U},
    {KindVector,                       R(kPoint),       R(kPoint),       U,               U},
    {KindBotonMovimiento,              U,               U,               U,               R(kPoint)},
    {KindIteracion,                    U,               U,               U,               R(kAny)},
    {KindPuntoVectorSuma,              R(kVector),      R(kVector),      R(kPoint),       U},
};

// A row out of place would silently check one kind with the roles of another. A missing last row
// is caught too, since its value-initialised `kind` is 0 and differs from its index.
constexpr bool roleTableInOrder() {
    for (std::int32_t k = 0; k < ElementKindCount; ++k)
        if (kRoleTable[k].kind != k) return false;
    return true;
}
static_assert(roleTableInOrder(), "one row per kind, in kind order");

// The classes an intersection point's two parents must have for its case (after the ordering the
// case fixed). Case 42 takes a curve on either side; -1 takes any pair.
struct CasePair {
    // The order matters: the first mask is for parent1, the second for parent2.
    ClassMask first, second;
};
// Maps a case number to its pair of classes. Cases 0..5 have one row each, 6..29 share a row by
// twos, and 30..41 by fours.
CasePair casePair(std::int32_t c) {
    if (c >= 0 && c <= 5) {
        constexpr CasePair straight[6] = {{kLine, kLine},       {kLine, kSegLike}, {kLine, kRay},
                                          {kSegLike, kSegLike}, {kSegLike, kRay},  {kRay, kRay}};
        return straight[c];
    }
    if (c >= 6 && c <= 29) {
        // Two cases (two solutions) per pair, in the order of the case table.
        constexpr CasePair twoSolutions[12] = {
            {kCircle, kLine}, {kCircle, kSegLike}, {kCircle, kRay}, {kCircle, kCircle},
            {kArc, kLine},    {kArc, kSegLike},    {kArc, kRay},    {kArc, kArc},
            {kCircle, kArc},  {kConic, kLine},     {kConic, kSegLike}, {kConic, kRay}};
        // Case 13 gives (13 - 6) / 2 = 3, two circles; case 24 gives 9, a conic with a line.
        return twoSolutions[(c - 6) / 2];
    }
    if (c >= 30 && c <= 41) {
        constexpr CasePair fourSolutions[3] = {{kConic, kConic}, {kConic, kCircle}, {kConic, kArc}};
        // Case 35 gives (35 - 30) / 4 = 1, a conic with a circle.
        return fourSolutions[(c - 30) / 4];
    }
    // The checker deals with 42 and out-of-range cases before calling, so from there this is
    // reached with -1.
    return {kAny, kAny};
}

// ---- The table of a list ---------------------------------------------------------------------

// `forEachPart` for records that come from outside: a polygon whose side count disagrees with its
// side array visits only the sides that exist, and a kind outside 0..72 has no parts.
template <typename F>
void forEachExistingPart(elem* e, F&& f) {
    // A polygon's side array has one entry more than it has sides, and that last entry is not
    // visited. With sideCount 5 but an array of 4, n is min(5, 3) = 3. The empty test comes first
    // because size() - 1 would wrap around on an empty vector.
    if (e->kind == KindPoligono) {
        auto* p = static_cast<PolygonElement*>(e);
        const std::size_t n = p->sides.empty() ? 0 : std::min(static_cast<std::size_t>(std::max(p->sideCount, 0)),
                                                               p->sides.size() - 1);
        for (std::size_t i = 0; i < n; ++i) f(&p->sides[i]);
        return;
    }
    if (isValidKind(e->kind)) forEachPart(e, f);
}

// What a lookup yields. The position, not the serial, is what the rule that parents come earlier
// is judged by, so an inline part counts as standing where its owner stands.
struct TableEntry {
    elem* element = nullptr;
    std::int32_t position = 0;  // 1-based list position; an inline part has its owner's
    elem* owner = nullptr;      // the list element itself, or the owner of an inline part
};

// Every element of a list followed by its inline parts, found by their stored `serial`. Serials
// of a list numbered by `renumberElements` are 1..n in order and index a dense table; any other
// numbering (a damaged file) falls back to a map in which the first holder of a serial wins.
class ListTable {
public:
    // Reads the serials as they are stored and numbers nothing itself, so the list must be
    // complete, and its serials final, before the table is built. The entries point into the list,
    // which has to outlive the table.
    explicit ListTable(elem* head) {
        std::int32_t position = 0;
        for (elem* e = head; e; e = e->nextElement) {
            ++position;
            entries_.push_back({e, position, e});
            forEachExistingPart(e, [&](elem* part) { entries_.push_back({part, position, e}); });
        }
        // Dense means entry i carries serial i + 1 throughout; the loop stops at the first entry
        // that does not. A single gap or repeat sends the whole list to the map.
        dense_ = true;
        for (std::size_t i = 0; i < entries_.size() && dense_; ++i)
            dense_ = entries_[i].element->serial == static_cast<std::int32_t>(i + 1);
        if (!dense_) {
            map_.reserve(entries_.size());
            // emplace leaves an existing key alone, and entries are added in list order, which is
            // what makes the first holder of a repeated serial win.
            for (std::size_t i = 0; i < entries_.size(); ++i) map_.emplace(entries_[i].element->serial, i);
        }
    }

    // The pointer returned aims into entries_, which does not change after construction, so it
    // stays valid as long as the table.
    const TableEntry* find(std::int32_t s) const {
        // Tested before either form of lookup, so that in a damaged list an element whose own
        // serial is NoSerial cannot become the target of every empty link.
        if (s == NoSerial) return nullptr;
        if (dense_) {
            // Serial 1 is entry 0. Values from outside can be anything, so both ends of the range
            // are tested before indexing.
            if (s < 1 || s > static_cast<std::int32_t>(entries_.size())) return nullptr;
            return &entries_[static_cast<std::size_t>(s) - 1];
        }
        auto it = map_.find(s);
        return it == map_.end() ? nullptr : &entries_[it->second];
    }

    const std::vector<TableEntry>& entries() const { return entries_; }

private:
    std::vector<TableEntry> entries_;
    std::unordered_map<std::int32_t, std::size_t> map_;
    bool dense_ = true;
};

// ---- Serial form -----------------------------------------------------------------------------

// A vector of serials is made as long as its pointers; a fixed array already is.
template <class T, class U>
void matchLength(std::vector<T>& serials, const std::vector<U>& pointers) {
    // Gives every pointer a place for its serial before serializeWith writes them by index.
    serials.resize(pointers.size());
}
// Overload for fixed arrays. The shared N makes the compiler prove that both have the same length,
// so there is nothing to do.
template <class T, std::size_t N, class U>
void matchLength(T (&)[N], const U (&)[N]) {}

// Writes the serial form beside the pointers and leaves the pointers untouched. How a target
// becomes a number is the caller's choice: serializeElementLinks trusts the stored serial, while
// serializeLinks also proves that the target belongs to the list.
template <typename SerialOf>
void serializeWith(elem* e, SerialOf&& serialOf) {
    e->parent1Serial = serialOf(e->parent1);
    e->parent2Serial = serialOf(e->parent2);
    e->parent3Serial = serialOf(e->parent3);
    e->colourDriverSerial = serialOf(e->colourDriver);
    // A slot that an inline part does not use is stored as NoSerial whatever its pointer holds, so
    // a later relink finds no target there.
    auto slot = [&](const elem* target, PartLink link) { return link == PartLink::Unused ? NoSerial : serialOf(target); };
    forEachRecordReference(*e, ReferenceVisitor{
        [&](auto& pointers, auto& serials, auto*) {
            matchLength(serials, pointers);
            for (std::size_t i = 0; i < std::size(pointers); ++i) serials[i] = serialOf(pointers[i]);
        },
        [&](elem& part, PartLinks links) {
            part.parent1Serial = slot(part.parent1, links.parent1);
            part.parent2Serial = slot(part.parent2, links.parent2);
            part.parent3Serial = slot(part.parent3, links.parent3);
        }});
}

// ---- Copies ----------------------------------------------------------------------------------

template <typename T>
void resizeTo(std::vector<T>& v, std::int32_t n) {
    // A negative count is treated as 0; cast directly to an unsigned size it would ask for an
    // enormous vector.
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    if (v.size() != size) v.resize(size);
}

// Each element owns its font, so the value is copied into the destination's own object, which is
// created if it has none, and the two never share one.
void copyFont(const std::unique_ptr<tFont>& src, std::unique_ptr<tFont>& dst) {
    if (!src) return;
    if (!dst) dst = std::make_unique<tFont>();
    *dst = *src;
}

// A reference array's count and length, or a polygon's side count and side array.
struct ArrayShape {
    // Keeps a fixed array distinct from a counted one of the same length, as a valid count is not
    // negative.
    std::int64_t count = -1;  // -1: an array of fixed length
    std::size_t length = 0;
    bool operator==(const ArrayShape&) const = default;
};
using ReferenceShape = std::array<ArrayShape, 2>;

// Sums up a record's arrays as (count, length) pairs for comparison. A polygon with 4 sides gives
// {4, 5} in the first slot, and the unused second slot stays {-1, 0}.
ReferenceShape referenceShape(const elem* e) {
    ReferenceShape shape{};
    std::size_t n = 0;
    auto add = [&](ArrayShape a) {
        // Arrays past the second are not recorded, so a record type that gains more needs a longer
        // ReferenceShape, or differences in them would go unnoticed.
        if (n < shape.size()) shape[n++] = a;
    };
    forEachReferenceArray(*e, [&](auto& pointers, auto&, auto* count) {
        add({count ? std::int64_t{*count} : -1, std::size(pointers)});
    });
    if (e->kind == KindPoligono) {
        auto* p = static_cast<const PolygonElement*>(e);
        add({p->sideCount, p->sides.size()});
    }
    return shape;
}

// The counts that size arrays other elements point into, or arrays of references that only a
// relink may fill: these must agree before contents may be copied in place.
bool sameReferenceShape(const elem* a, const elem* b) {
    // Kinds are compared first because referenceShape casts the record by its kind; an invalid
    // kind says nothing about the record type, so it is refused as well.
    if (a->kind != b->kind || !isValidKind(a->kind)) return false;
    return referenceShape(a) == referenceShape(b);
}

// The serials of a reference array travel with a copy; its pointers are only sized, for the
// relink to fill. Source and copy have one kind, so their arrays have one type.
template <class T>
void copyArray(std::vector<elem*>& pointers, std::vector<T>& serials, const std::vector<elem*>& srcPointers,
               const std::vector<T>& srcSerials) {
    serials = srcSerials;
    // Resizing to the same length leaves the pointers alone. In a fresh copy they are null until
    // the relink; in a copy made in place they go on naming the destination's own elements.
    resizeTo(pointers, static_cast<std::int32_t>(srcPointers.size()));
}
template <class T, std::size_t N>
void copyArray(elem* (&)[N], T (&serials)[N], elem* const (&)[N], const T (&srcSerials)[N]) {
    // Only the serials are copied; the pointer arrays are unnamed here because they are not
    // touched.
    std::copy_n(srcSerials, N, serials);
}
// Catch-all for pairs of arrays of different types. The nested generic lambdas below are compiled
// for each combination, although a source and copy of one kind do not reach this at run time.
template <class P, class S, class SP, class SS>
void copyArray(P&, S&, const SP&, const SS&) {}

// The visits are nested so that both sides reach one call of copyArray, where the compiler picks
// the overload from the array types.
void copyReferenceArrays(const elem* src, elem* dst) {
    forEachReferenceArray(*dst, [&](auto& pointers, auto& serials, auto*) {
        forEachReferenceArray(*src, [&](auto& srcPointers, auto& srcSerials, auto*) {
            copyArray(pointers, serials, srcPointers, srcSerials);
        });
    });
}

// ---- Relinking -------------------------------------------------------------------------------

// Resolves the links of one list. Trusted lists (clones of a live list) take every serial that
// names an element of the table, as they are; lists from outside are also checked against the
// roles, and a link that breaks its role is left null and recorded.
class Relinker {
public:
    // An empty callback is turned into a null pointer here, so that link has a single thing to
    // test. The table is built from the serials at this moment; renumbering the list before run
    // would make it wrong.
    Relinker(elem* head, bool check, RelinkReport* report, const OutsideLinks* outside = nullptr)
        : table_(head), check_(check), report_(report), outside_(outside && *outside ? outside : nullptr) {
        // Cleared at the start, so after a run without faults the report holds its default value
        // and not the result of an earlier run.
        if (report_) *report_ = RelinkReport{};
    }

    // Returns 1 when no fault was met, else 0. It does not stop at a fault: the rest of the list
    // is still resolved, so no link is left with an old pointer merely because an earlier element
    // was bad.
    int run(elem* head) {
        std::int32_t position = 0;
        for (elem* e = head; e; e = e->nextElement) resolveElement(e, ++position);
        // Back links of the labels, after everything is resolved so the order of the list cannot
        // leave a stale one. An element outside the list keeps its own label.
        for (elem* e = head; e; e = e->nextElement)
            if (e->kind == KindNombre && e->parent1) {
                // The lookup uses the table alone, without the outside callback, so a target that
                // came from outside fails the test. If two names point at one element, the later
                // one in the list becomes its label.
                const TableEntry* t = table_.find(e->parent1Serial);
                if (t && t->element == e->parent1) e->parent1->label = e;
            }
        return ok_;
    }

private:
    void fault(RelinkFault f, std::int32_t position) {
        // ok_ is still 1 only at the first fault, so the report keeps the earliest one, and later
        // faults, often consequences of it, do not overwrite it.
        if (ok_ && report_) *report_ = RelinkReport{f, position};
        ok_ = 0;
    }

    // One reference of the element at `position`. `anywhere` lifts the list-order rule (colour
    // drivers may stand after what they colour); `owner`, when given, is the only target allowed.
    elem* link(std::int32_t serial, Role role, std::int32_t position, bool anywhere = false,
               const elem* owner = nullptr) {
        // The tests run in a fixed order: find the target, let trusted lists through, then owner,
        // presence, position and class. Each relies on those before it; position and class, for
        // instance, can be read only once a target is known.
        const TableEntry* t = table_.find(serial);
        // Lives in this frame because `t` may be pointed at it below. Only the element pointer
        // leaves the function, not the entry.
        TableEntry outsideEntry;
        // The list's own elements come first; the callback is asked only for a serial that the
        // table does not hold.
        if (!t && outside_ && serial != NoSerial) {
            // Elements the list stands after count as earlier than all of it.
            if (elem* x = (*outside_)(serial)) {
                // Position 0 is lower than any position in the list, which start at 1, so an
                // outside element passes the order test for every element here.
                outsideEntry = TableEntry{x, 0, x};
                t = &outsideEntry;
            }
        }
        // Clones of a live list stop here: a serial that names nothing becomes null, and no fault
        // is raised.
        if (!check_) return t ? t->element : nullptr;
        // An owner stands at the same position as its part, so the order test below would refuse
        // it. Identity is the stricter test and replaces both order and class.
        if (owner) {
            if (!t || t->element != owner) {
                fault(RelinkFault::BadOwner, position);
                return nullptr;
            }
            return t->element;
        }
        if (!t) {
            if (role.required) fault(RelinkFault::MissingRequired, position);
            return nullptr;
        }
        // Equality is refused too, so an element cannot depend on itself or on one of its own
        // inline parts. The element at position 4 may use a side of the polygon at position 3, but
        // not one of its own. With parents strictly earlier, parent links cannot form a cycle.
        if (!anywhere && t->position >= position) {
            fault(RelinkFault::NotEarlier, position);
            return nullptr;
        }
        // The negative case must be tested first, as bitOf would shift by it.
        const std::int32_t cls = classOfKind(t->element->kind);
        if (cls < 0 || !(role.classes & bitOf(static_cast<ElementClass>(cls)))) {
            fault(RelinkFault::WrongClass, position);
            return nullptr;
        }
        return t->element;
    }

    void linkParents(elem* e, const KindRoles& roles, std::int32_t position) {
        e->parent1 = link(e->parent1Serial, roles.p1, position);
        e->parent2 = link(e->parent2Serial, roles.p2, position);
        e->parent3 = link(e->parent3Serial, roles.p3, position);
    }

    // An array whose count the record keeps: count, pointers and serials must agree.
    void linkArray(std::vector<elem*>& targets, const std::vector<std::int32_t>& serials, const std::int32_t* countOf,
                   Role role, std::int32_t position) {
        // Cleared before the shape is judged, so that an array refused below is left with nulls
        // and not with pointers from before.
        std::fill(targets.begin(), targets.end(), nullptr);
        const std::int32_t count = *countOf;
        // With a count of 3, three targets and two serials the array is refused whole, since
        // nothing tells which entry is missing. The sign is tested before the cast, where a
        // negative count would turn into a huge one.
        if (check_ && (count < 0 || targets.size() != static_cast<std::size_t>(count) ||
                       serials.size() != targets.size())) {
            fault(RelinkFault::BadShape, position);
            return;
        }
        // Matters for trusted lists, whose lengths were not compared above; targets beyond the
        // serials stay null.
        const std::size_t n = std::min(targets.size(), serials.size());
        for (std::size_t i = 0; i < n; ++i) targets[i] = link(serials[i], role, position);
    }

    // An array of fixed length (a conic's five points).
    template <std::size_t N>
    void linkArray(elem* (&targets)[N], const std::int32_t (&serials)[N], const std::int32_t*, Role role,
                   std::int32_t position) {
        // The count parameter is ignored: the type already fixes the length.
        for (std::size_t i = 0; i < N; ++i) targets[i] = link(serials[i], role, position);
    }

    // A side, axis line or coordinate part: its own vertices or point, then its owner.
    void linkPart(elem& part, PartLinks links, elem* owner, std::int32_t position) {
        const KindRoles& roles = kRoleTable[part.kind];
        // Turns one slot of the part into a pointer according to its use. The position passed is
        // the owner's, so a side may reach only what its polygon itself could reach.
        auto slot = [&](std::int32_t serial, PartLink link, Role role) -> elem* {
            switch (link) {
            case PartLink::Reference: return this->link(serial, role, position);
            // The role passed here plays no part in a checked list, because link settles an owner
            // by identity before it looks at the role.
            case PartLink::Owner: return this->link(serial, U, position, false, owner);
            // In a list from outside, a serial in an unused slot is dropped without a fault. In a
            // clone it is looked up like the others, and serializeWith has stored NoSerial there.
            case PartLink::Unused: return check_ ? nullptr : this->link(serial, U, position);
            }
            return nullptr;
        };
        part.parent1 = slot(part.parent1Serial, links.parent1, roles.p1);
        part.parent2 = slot(part.parent2Serial, links.parent2, roles.p2);
        part.parent3 = slot(part.parent3Serial, links.parent3, roles.p3);
        // serializeWith writes no colour driver for parts, so there is no current serial to
        // resolve. A label may still be set afterwards, by the last pass of run.
        part.colourDriver = nullptr;
        part.label = nullptr;
    }

    void checkIntersectionCase(elem* e, std::int32_t position) {
        // Both parents are required by the role table, so a null one has already been reported by
        // link.
        if (!check_ || !e->parent1 || !e->parent2) return;
        // With checking on, link let these parents through only after finding a class that is not
        // negative, so the shifts are defined.
        const ClassMask a = bitOf(static_cast<ElementClass>(classOfKind(e->parent1->kind)));
        const ClassMask b = bitOf(static_cast<ElementClass>(classOfKind(e->parent2->kind)));
        bool fits;
        // Anything outside -1..42 must be refused here, because casePair answers unknown numbers
        // with a pair that fits everything.
        if (e->mode < -1 || e->mode > 42) fits = false;
        else if (e->mode == 42) fits = (a & kCurve) || (b & kCurve);
        else {
            const CasePair pair = casePair(e->mode);
            // Tested in order: case 1 is a line and then a segment or vector, so the same two
            // elements the other way round are refused.
            fits = (a & pair.first) && (b & pair.second);
        }
        if (!fits) {
            // Both parents go, so that the stored case cannot be applied to a pair it was not
            // meant for.
            e->parent1 = e->parent2 = nullptr;
            fault(RelinkFault::BadIntersectionCase, position);
        }
    }

    // A ratio of three points, or of two straight elements.
    void checkProportion(elem* e, std::int32_t position) {
        if (!check_ || !e->parent1 || !e->parent2) return;
        // The role table judges slots one at a time and would accept a point with a line. The
        // combinations allowed here are three points, or two straight elements with an empty third
        // slot; two points alone are refused.
        const bool ofPoints = classOfKind(e->parent1->kind) == ClassPunto;
        const bool secondIsPoint = classOfKind(e->parent2->kind) == ClassPunto;
        if (ofPoints != secondIsPoint || (ofPoints && !e->parent3) || (!ofPoints && e->parent3)) {
            e->parent1 = e->parent2 = e->parent3 = nullptr;
            fault(RelinkFault::WrongClass, position);
        }
    }

    void checkIteration(IterationElement* it, std::int32_t position) {
        if (!check_) return;
        // The order of the conditions matters: sourceCount is known to be non-negative before it
        // is cast and multiplied. The array holds IterationImageRows entries per source however
        // many image sets are in use, so two sources need 2 * IterationImageRows.
        const bool countsFit = it->sourceCount >= 0 && it->sourceCount <= it->memberCount &&
                               it->imageSetCount >= 0 && it->imageSetCount <= IterationImageRows &&
                               it->imageIndex.size() ==
                                   static_cast<std::size_t>(it->sourceCount) * IterationImageRows;
        bool indicesFit = countsFit;
        // Looks only at the rows in use; entries past imageSetCount may hold anything. Starting
        // from countsFit keeps the loop from indexing an array whose size was already found wrong.
        for (std::int32_t s = 0; indicesFit && s < it->sourceCount; ++s)
            for (std::int32_t r = 0; indicesFit && r < it->imageSetCount; ++r) {
                // The entries of one source stand together: source 1, row 0 is at index
                // IterationImageRows. The value found must be an index into the members.
                const std::int32_t m = it->imageIndex[static_cast<std::size_t>(s) * IterationImageRows + r];
                indicesFit = m >= 0 && m < it->memberCount;
            }
        if (!indicesFit) fault(RelinkFault::BadShape, position);
    }

    // A polygon whose side array disagrees with its count has no sides to link.
    bool polygonSidesFit(elem* e, std::int32_t position) {
        if (e->kind != KindPoligono) return true;
        auto* p = static_cast<PolygonElement*>(e);
        // Applies to trusted lists too, unlike most checks here. Four sides need an array of five.
        if (p->sideCount < 0 || p->sides.size() != static_cast<std::size_t>(p->sideCount) + 1) {
            fault(RelinkFault::BadShape, position);
            // Clears the spare entry as well, so that no side keeps a pointer when linking is
            // skipped.
            for (elem& side : p->sides) side.parent1 = side.parent2 = side.parent3 = nullptr;
            return false;
        }
        // Reported, but the sides are still linked, since the array itself agrees with the count.
        if (check_ && p->sideCount < 2) fault(RelinkFault::BadShape, position);
        return true;
    }

    // What a kind asks of its links beyond their roles.
    void checkShape(elem* e, std::int32_t position) {
        // These tests read the resolved parents and arrays, so they must run after linking.
        if (e->kind == KindPuntoInterseccion) checkIntersectionCase(e, position);
        if (e->kind == KindProporcion) checkProportion(e, position);
        if (recordTypeOfKind(e->kind) == RecordType::Boton) {
            auto* b = static_cast<boton*>(e);
            // The targets of a movement button are taken in pairs, so three of them are refused.
            if (check_ && e->kind == KindBotonMovimiento && b->targetCount % 2 != 0)
                fault(RelinkFault::BadShape, position);
            // One flag belongs to each target, so the two lengths must match.
            if (check_ && b->targetFlags.size() != b->targets.size()) fault(RelinkFault::BadShape, position);
        }
        if (e->kind == KindIteracion) checkIteration(static_cast<IterationElement*>(e), position);
    }

    // Works from the outside in: the kind, whether it may stand in a list at all, its parents, its
    // arrays and parts, and then the combinations. The label is cleared first and set again only
    // by the last pass of run.
    void resolveElement(elem* e, std::int32_t position) {
        e->label = nullptr;
        // Must come before the role lookup, since the kind is the index into that table.
        if (!isValidKind(e->kind)) {
            e->parent1 = e->parent2 = e->parent3 = e->colourDriver = nullptr;
            fault(RelinkFault::BadKind, position);
            return;
        }
        // Sides, axis lines and coordinate parts live inside their owner. As a list element such a
        // record would have no owner to be linked to, so it is refused with its links cleared.
        if (check_ && (isInlinePart(e) || e->kind == KindInterseccion)) {
            e->parent1 = e->parent2 = e->parent3 = e->colourDriver = nullptr;
            fault(RelinkFault::InlineInList, position);
            return;
        }
        const KindRoles& roles = kRoleTable[e->kind];
        // Records whose references are arrays leave their parent slots empty.
        if (hasReferenceArrays(*e)) e->parent1 = e->parent2 = e->parent3 = nullptr;
        else linkParents(e, roles, position);
        // Found out before the visit below, which walks the sides as well; linkPart is skipped for
        // a polygon whose array does not fit.
        const bool partsFit = polygonSidesFit(e, position);
        forEachRecordReference(*e, ReferenceVisitor{
            [&](auto& pointers, auto& serials, auto* count) {
                linkArray(pointers, serials, count, roles.arrayEntry, position);
            },
            [&](elem& part, PartLinks links) {
                if (partsFit) linkPart(part, links, e, position);
            }});
        checkShape(e, position);
        // Looked up last and with the order rule lifted. The role is optional, so a serial without
        // a target is no fault, but a target that is not number-like is.
        e->colourDriver = link(e->colourDriverSerial, O(kNumberLike), position, true);
    }

    ListTable table_;
    // False for clones of a live list. It turns off the role, order and owner tests, but not the
    // tests of the kind or of a polygon's side array.
    bool check_;
    RelinkReport* report_;
    const OutsideLinks* outside_;
    // Doubles as the result of run and as the sign that the report is still free.
    int ok_ = 1;
};

// Copies a list without relinking it: the caller relinks (trusted) once it is complete.
elem* copyList(elem* head, elem** tail) {
    // Renumbers the source list, so its stored serials may change. The copies take over these
    // serials 1..n, which is why their table can be dense.
    serializeLinks(head);
    elem* first = nullptr;
    elem* last = nullptr;
    for (elem* e = head; e; e = e->nextElement) {
        elem* c = allocateLike(e);
        if (!c) continue;  // a live record always has counts its allocator accepts
        copyElementContents(e, c);
        c->nextElement = nullptr;
        if (last) last->nextElement = c;
        else first = c;
        last = c;
    }
    // For an empty list both the head and the tail come back null.
    if (tail) *tail = last;
    return first;
}

// A static local is built on first use, so an object that registers itself during static
// initialisation finds the vector ready.
std::vector<ElementPointerHolder*>& holders() {
    static std::vector<ElementPointerHolder*> list;
    return list;
}

}  // namespace

// ---- Serial form -----------------------------------------------------------------------------

void serializeElementLinks(elem* e) {
    // Takes the serial of each target as it stands, without numbering anything or asking which
    // list the target is in. The list must therefore have been numbered beforehand.
    serializeWith(e, [](const elem* t) { return t ? t->serial : NoSerial; });
}

void serializeLinks(elem* head) {
    // Numbering comes first because everything below compares stored serials with places in the
    // table.
    renumberElements(head);
    // A target outside the list (it may carry a serial that belongs to another element here) is
    // stored as -1: only an element the list holds under that serial counts.
    std::vector<const elem*> bySerial(1, nullptr);
    for (elem* e = head; e; e = e->nextElement) {
        // The element and then its parts, the same order as the numbering, so that index and
        // serial agree; slot 0 is a placeholder as serials start at 1.
        bySerial.push_back(e);
        forEachPart(e, [&](elem* part) { bySerial.push_back(part); });
    }
    auto serialOf = [&](const elem* t) {
        if (!t) return NoSerial;
        const std::int32_t s = t->serial;
        // The serial alone is not enough: an element of another list may also carry 3, but
        // bySerial[3] is then a different address and the link is stored as NoSerial. The target
        // is read for its serial, so it must still be alive.
        return s > 0 && s < static_cast<std::int32_t>(bySerial.size()) && bySerial[s] == t ? s : NoSerial;
    };
    // A separate pass, because a colour driver may stand after what it colours and the table must
    // be complete before it is looked up.
    for (elem* e = head; e; e = e->nextElement) serializeWith(e, serialOf);
}

// ---- Copies ----------------------------------------------------------------------------------

void copyBaseFields(const elem* src, elem* dst) {
    // Copies values and the serial form of the links. The parent, label and driver pointers, the
    // font, the mark and the chain to the next element are left as the destination has them, so a
    // fresh copy needs a relink before its links can be used.
    dst->kind = src->kind;
    dst->serial = src->serial;
    dst->parent1Serial = src->parent1Serial;
    dst->parent2Serial = src->parent2Serial;
    dst->parent3Serial = src->parent3Serial;
    dst->colourDriverSerial = src->colourDriverSerial;
    dst->colourMode = src->colourMode;
    dst->x = src->x;
    dst->y = src->y;
    dst->x2 = src->x2;
    dst->y2 = src->y2;
    dst->defined = src->defined;
    dst->visible = src->visible;
    dst->mode = src->mode;
    dst->aux = src->aux;
    dst->measureKind = src->measureKind;
    dst->decimals = src->decimals;
    dst->colour = src->colour;
    dst->style = src->style;
    dst->selected = src->selected;
}

// The destination must be a record of the source's kind, because both are cast by the source's
// kind. Serials travel as stored, so they must be up to date if the copy is going to be relinked.
void copyElementContents(const elem* src, elem* dst) {
    copyBaseFields(src, dst);
    copyFont(src->font, dst->font);
    switch (recordTypeOfKind(src->kind)) {
    case RecordType::Elem: break;
    case RecordType::Polygon: {
        auto* s = static_cast<const PolygonElement*>(src);
        auto* d = static_cast<PolygonElement*>(dst);
        d->sideCount = s->sideCount;
        // Other elements may point at individual sides, and a change of length could move them in
        // memory. Copying in place is therefore allowed only between equal shapes, where this does
        // nothing.
        resizeTo(d->sides, s->sideCount + 1);
        for (std::int32_t i = 0; i < s->sideCount; ++i) copyBaseFields(&s->sides[i], &d->sides[i]);
        break;
    }
    case RecordType::Curve: {
        // The samples are left to recomputation; only their number travels.
        auto* s = static_cast<const CurveElement*>(src);
        auto* d = static_cast<CurveElement*>(dst);
        d->sampleCount = s->sampleCount;
        // Set to the full number of samples, not to the source's own used count, since the samples
        // themselves are not copied.
        d->usedSamples = s->sampleCount;
        resizeTo(d->samplePoints, s->sampleCount);
        resizeTo(d->sampleSecondPoints, s->sampleCount);
        resizeTo(d->sampleParameters, s->sampleCount);
        resizeTo(d->sampleColours, s->sampleCount);
        break;
    }
    case RecordType::Funcion: {
        auto* s = static_cast<const funcion*>(src);
        auto* d = static_cast<funcion*>(dst);
        d->expressionText = s->expressionText;
        d->valueCount = s->valueCount;
        d->paramCount = s->paramCount;
        d->refCount = s->refCount;
        d->codeCount = s->codeCount;
        d->postfixCodes = s->postfixCodes;
        d->valueTable = s->valueTable;
        break;
    }
    case RecordType::Table: {
        auto* s = static_cast<const TableElement*>(src);
        auto* d = static_cast<TableElement*>(dst);
        d->columnCount = s->columnCount;
        d->rowCount = s->rowCount;
        d->tableValues.resize(s->tableValues.size());
        // Clamped because it is used as a copy length within a column of TableRows values.
        const auto rows = static_cast<std::size_t>(std::clamp(s->rowCount, 0, TableRows));
        // The values are stored column by column, with row r of column c at c * TableRows + r. The
        // number of columns comes from the array's real size and not from columnCount, so the copy
        // stays inside the array.
        const std::size_t columns = s->tableValues.size() / TableRows;
        for (std::size_t c = 0; c < columns; ++c)
            std::copy_n(s->tableValues.begin() + static_cast<std::ptrdiff_t>(c * TableRows), rows,
                        d->tableValues.begin() + static_cast<std::ptrdiff_t>(c * TableRows));
        break;
    }
    case RecordType::Axes: {
        auto* s = static_cast<const AxesElement*>(src);
        auto* d = static_cast<AxesElement*>(dst);
        d->xUnit = s->xUnit;
        d->yUnit = s->yUnit;
        // The axis lines are inline parts: their values and serials are copied here, and their
        // pointers come from linkPart.
        copyBaseFields(&s->xAxis, &d->xAxis);
        copyBaseFields(&s->yAxis, &d->yAxis);
        break;
    }
    case RecordType::Coordinates: {
        auto* s = static_cast<const CoordinatesElement*>(src);
        auto* d = static_cast<CoordinatesElement*>(dst);
        copyBaseFields(&s->xPart, &d->xPart);
        copyBaseFields(&s->yPart, &d->yPart);
        break;
    }
    case RecordType::Ecuacion: {
        auto* s = static_cast<const ecuacion*>(src);
        auto* d = static_cast<ecuacion*>(dst);
        d->equationParameter = s->equationParameter;
        d->equationText = s->equationText;
        break;
    }
    case RecordType::Text: {
        auto* s = static_cast<const TextElement*>(src);
        auto* d = static_cast<TextElement*>(dst);
        d->runCount = s->runCount;
        // The base font is a second font, apart from the one copied for every element at the top.
        copyFont(s->baseFont, d->baseFont);
        d->lines = s->lines;
        d->runs = s->runs;
        break;
    }
    case RecordType::Nombre: {
        auto* s = static_cast<const nombre*>(src);
        auto* d = static_cast<nombre*>(dst);
        d->labelText = s->labelText;
        d->labelOffsetX = s->labelOffsetX;
        d->labelOffsetY = s->labelOffsetY;
        d->labelX = s->labelX;
        d->labelY = s->labelY;
        break;
    }
    case RecordType::Comprop: {
        auto* s = static_cast<const comprop*>(src);
        auto* d = static_cast<comprop*>(dst);
        d->trueText = s->trueText;
        d->falseText = s->falseText;
        break;
    }
    // The serials of its five points still travel, through copyReferenceArrays at the end.
    case RecordType::Conic:  // type, coefficients and samples are recomputed
        break;
    case RecordType::Parameter: {
        auto* s = static_cast<const ParameterElement*>(src);
        auto* d = static_cast<ParameterElement*>(dst);
        d->minValue = s->minValue;
        d->maxValue = s->maxValue;
        break;
    }
    case RecordType::Boton: {
        auto* s = static_cast<const boton*>(src);
        auto* d = static_cast<boton*>(dst);
        d->caption = s->caption;
        d->targetCount = s->targetCount;
        // The flags go with the targets, whose serials are copied at the end; checkShape demands
        // equal lengths.
        d->targetFlags = s->targetFlags;
        break;
    }
    case RecordType::Bitmap:
        static_cast<BitmapElement*>(dst)->image = static_cast<const BitmapElement*>(src)->image;
        break;
    case RecordType::Iteration: {
        // The private copy is rebuilt by recomputation, never copied.
        auto* s = static_cast<const IterationElement*>(src);
        auto* d = static_cast<IterationElement*>(dst);
        d->depth = s->depth;
        d->depthFromNumber = s->depthFromNumber;
        d->imageSetCount = s->imageSetCount;
        d->deepestOnly = s->deepestOnly;
        d->drawCopyPoints = s->drawCopyPoints;
        d->useOwnColour = s->useOwnColour;
        d->sourceCount = s->sourceCount;
        d->memberCount = s->memberCount;
        d->imageIndex = s->imageIndex;
        break;
    }
    }
    // Reached for every kind, as the cases leave the switch with break, so no case copies its
    // references itself.
    copyReferenceArrays(src, dst);
}

bool sameShape(const elem* a, const elem* b) { return sameReferenceShape(a, b); }

// Copies one list into another of the same build, or changes nothing and returns 0. The
// destination's pointers are not relinked, so they go on naming its own elements.
int copyElementListContents(elem* src, elem* dst) {
    elem* s = src;
    elem* d = dst;
    // The whole list is compared before the first write; a mismatch found halfway through copying
    // would leave a mixture of both.
    for (; s && d; s = s->nextElement, d = d->nextElement)
        if (!sameReferenceShape(s, d)) return 0;
    // One list ended before the other, so the lengths differ.
    if (s || d) return 0;
    for (s = src, d = dst; s; s = s->nextElement, d = d->nextElement) {
        // These two belong to the destination and survive the copy. That holds for the list
        // elements; the visibility of inline parts is taken from the source.
        const std::int32_t mark = d->mark;
        const std::int32_t visible = d->visible;
        copyElementContents(s, d);
        d->mark = mark;
        d->visible = visible;
    }
    return 1;
}

elem* cloneElementList(elem* head, elem** tail) {
    elem* first = copyList(head, tail);
    // The copy must be complete before this line, because the relinker builds its table when
    // constructed. Checking is off, so the links are taken as the live list had them.
    Relinker(first, false, nullptr).run(first);
    return first;
}

void captureSnapshot(elem* head, c_undoredo::mod_cnt& snapshot, const std::vector<elem*>& traced,
                     const std::vector<AnimationEntry>& animations) {
    snapshot.firstElement = cloneElementList(head, &snapshot.lastElement);
    snapshot.tracedElements.clear();
    snapshot.animations.clear();
    if (traced.empty() && animations.empty()) return;
    // Source and copy stand at the same serial; only pointers of the source list are looked up,
    // so an entry that names no element of the list is dropped without being read.
    std::unordered_map<const elem*, elem*> copyOf;
    copyOf.reserve(traced.size() + animations.size());
    // The addresses serve only as keys and are not followed. Each starts with a null copy, and
    // those still null after the walk named nothing in the list and are left out.
    for (elem* t : traced) copyOf.emplace(t, nullptr);
    for (const AnimationEntry& a : animations) copyOf.emplace(a.element, nullptr);
    elem* c = snapshot.firstElement;
    // The two lists are walked in step, which pairs each element with its copy without any lookup
    // by serial.
    for (elem* s = head; s && c; s = s->nextElement, c = c->nextElement) {
        if (auto it = copyOf.find(s); it != copyOf.end()) it->second = c;
        if (s->kind == c->kind) {
            std::vector<elem*> copyParts;
            // Parts have no chain to walk in step, so the copy's parts are gathered first and then
            // matched by their order.
            forEachPart(c, [&](elem* p) { copyParts.push_back(p); });
            std::size_t i = 0;
            forEachPart(s, [&](elem* p) {
                if (auto it = copyOf.find(p); it != copyOf.end() && i < copyParts.size()) it->second = copyParts[i];
                ++i;
            });
        }
    }
    // Walks the original vector, not the map, so the order is kept, and an element traced twice
    // appears twice.
    for (elem* t : traced)
        if (elem* copy = copyOf[t]) snapshot.tracedElements.push_back(copy);
    // Playing state, direction and speed are taken over as they are; only the element is exchanged
    // for its copy.
    for (const AnimationEntry& a : animations)
        if (elem* copy = copyOf[a.element]) snapshot.animations.push_back({copy, a.playing, a.reverse, a.speed});
}

// Takes the traced elements and animations from the current document, or empty lists when there is
// none.
void captureSnapshot(elem* head, c_undoredo::mod_cnt& snapshot) {
    static const std::vector<elem*> noTraced;
    static const std::vector<AnimationEntry> noAnimations;
    if (currentDocument)
        captureSnapshot(head, snapshot, currentDocument->tracedElements, currentDocument->animations);
    else
        captureSnapshot(head, snapshot, noTraced, noAnimations);
}

// ---- Relinking -------------------------------------------------------------------------------

int relinkElementList(elem* head, RelinkReport* report) { return Relinker(head, true, report).run(head); }

int relinkElementListAfter(elem* head, const OutsideLinks& outside, RelinkReport* report) {
    // Serials the list does not hold are offered to `outside`, and what it returns counts as
    // standing before the list. The other checks apply to it as usual.
    return Relinker(head, true, report, &outside).run(head);
}

// ---- Lookup and replacement ------------------------------------------------------------------

elem* findElementBySerial(elem* head, std::int32_t s) {
    // Serials are brought up to date first, so `s` means a place in the list as it is now. A
    // number remembered from before an insertion or removal may name another element.
    renumberElements(head);
    if (s == NoSerial) return nullptr;
    for (elem* e = head; e; e = e->nextElement) {
        if (e->serial == s) return e;
        elem* found = nullptr;
        forEachPart(e, [&](elem* part) {
            // forEachPart cannot be stopped early, so the first match is kept and later parts are
            // passed over.
            if (!found && part->serial == s) found = part;
        });
        if (found) return found;
    }
    return nullptr;
}

// Numbers the list once and keeps a table, which suits repeated lookups better than
// findElementBySerial, as that walks the list each time. The index is not updated when the list
// changes afterwards.
SerialIndex::SerialIndex(elem* head) {
    renumberElements(head);
    bySerial_.push_back(nullptr);
    for (elem* e = head; e; e = e->nextElement) {
        bySerial_.push_back(e);
        forEachPart(e, [&](elem* part) { bySerial_.push_back(part); });
    }
}

elem* SerialIndex::find(std::int32_t s) const {
    // Refuses 0, where the placeholder stands, and NoSerial, besides numbers past the end.
    if (s < 1 || s >= static_cast<std::int32_t>(bySerial_.size())) return nullptr;
    return bySerial_[static_cast<std::size_t>(s)];
}

// Pairs the lists by place: the n-th element of the old one, parts included, corresponds to the
// n-th of the new one. The count is kept here and not read from the stored serials, so old
// numbering does no harm.
ElementPointerRemap::ElementPointerRemap(elem* oldHead, elem* newHead) {
    std::int32_t s = 0;
    for (elem* e = oldHead; e; e = e->nextElement) {
        oldSerials_.emplace(e, ++s);
        forEachPart(e, [&](elem* part) { oldSerials_.emplace(part, ++s); });
    }
    // The old list is numbered too, so that code that still looks up by `serial` agrees with us.
    renumberElements(oldHead);
    SerialIndex index(newHead);
    newBySerial_.reserve(static_cast<std::size_t>(s) + 1);
    newBySerial_.push_back(nullptr);
    // If the new list is shorter, the remaining places are filled with null, so the call operator
    // can index with any old serial.
    for (std::int32_t i = 1; i <= s; ++i) newBySerial_.push_back(index.find(i));
}

// Gives null for an address that is not in the old list and for a place that now holds another
// kind: if element 5 was a point and is now a line, there is no counterpart. The lookup goes by
// address, so an unknown pointer is not followed.
elem* ElementPointerRemap::operator()(const elem* old) const {
    if (!old) return nullptr;
    auto it = oldSerials_.find(old);
    if (it == oldSerials_.end()) return nullptr;
    elem* counterpart = newBySerial_[static_cast<std::size_t>(it->second)];
    // Only an element of the old list is read here, and that list is alive while we exist.
    return counterpart && counterpart->kind == old->kind ? counterpart : nullptr;
}

// Keeps the length, with null where there is no counterpart, for lists in which the place of an
// entry has a meaning.
void ElementPointerRemap::remap(std::vector<elem*>& list) const {
    for (elem*& p : list) p = (*this)(p);
}

void ElementPointerRemap::remapDroppingMissing(std::vector<elem*>& list) const {
    remap(list);
    // remove keeps the order of the remaining entries. Entries that were null before the remap are
    // dropped as well.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void addElementPointerHolder(ElementPointerHolder* holder) {
    auto& list = holders();
    // A null holder or one already registered is ignored, so that no holder is called twice for
    // one replacement.
    if (holder && std::find(list.begin(), list.end(), holder) == list.end()) list.push_back(holder);
}

void removeElementPointerHolder(ElementPointerHolder* holder) {
    auto& list = holders();
    // Removing a holder that was not registered changes nothing.
    list.erase(std::remove(list.begin(), list.end(), holder), list.end());
}

// Moves the pointers kept outside the list from the old list to the new one. Both lists must still
// exist during the call, because the remap reads the elements of each.
void remapHeldElementPointers(elem* oldHead, elem* newHead) {
    const ElementPointerRemap remap(oldHead, newHead);
    if (constructionRequest) {
        remap.remap(constructionRequest->parent1);
        remap.remap(constructionRequest->parent2);
        remap.remap(constructionRequest->parent3);
    }
    // A holder may unregister another while being called: walk a copy.
    const std::vector<ElementPointerHolder*> current = holders();
    for (ElementPointerHolder* h : current) h->remapElementPointers(remap);
}

// Exchanges pointers only; the stored serials still name the old target until the links are
// serialized again. A null `newRef` detaches the element.
void replaceReference(elem* e, elem* oldRef, elem* newRef) {
    auto swap = [&](elem*& p) {
        if (p == oldRef) p = newRef;
    };
    // These slots are compared whatever the kind, so a target that stands in several of them is
    // replaced in each.
    swap(e->parent1);
    swap(e->parent2);
    swap(e->parent3);
    swap(e->label);
    swap(e->colourDriver);
    forEachRecordReference(*e, ReferenceVisitor{
        [&](auto& pointers, auto&, auto*) {
            for (elem*& r : pointers) swap(r);
        },
        [&](elem& part, PartLinks links) {
            // Owner slots are exchanged too, should the owner be the element replaced; unused
            // slots are left as they are.
            if (links.parent1 != PartLink::Unused) swap(part.parent1);
            if (links.parent2 != PartLink::Unused) swap(part.parent2);
            if (links.parent3 != PartLink::Unused) swap(part.parent3);
        }});
}
