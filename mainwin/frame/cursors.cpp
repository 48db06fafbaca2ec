// The 24 cursors: a table of (base shape, badge) rows and their painter. Each stroke goes on wide in
// white, then thin in black, so a cursor reads on the black default background and on white; tool
// cursors are the arrow with a badge at the lower right, keeping the hot spot at the arrow's tip.
#include "mainwin/frame/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <initializer_list>
#include <memory>

namespace {

// Turns a cursor id into a picture and a hot spot: the id finds a table row, and the row names a
// base shape and a badge. The drawing functions issue their strokes through CursorPen and run
// twice per picture, once for the white halo and once for the ink, without knowing which pass is
// on. loadProgramCursors draws the whole set into a store, and programCursor only reads from it. A
// base shape and its hot spot are given in separate functions and have to be changed together.
enum class Base {
    Arrow,         // the pointer, hot spot at its tip
    Crosshair,     // hot spot at the crossing
    MoveArrows,    // four-way arrow
    OpenHand,      // panning
    PointingHand,  // hot spot at the finger tip
    Magnifier,     // hot spot at the lens centre
};

// None draws nothing, so plain bases take the same path as badged ones. A new value needs its own
// case in drawBadge, whose switch has no default.
enum class Badge {
    None, Question, Brush, Eye, LetterT, Pencil, MoveCross, Cross, Play, Button, Table, Picture,
    Trail, Chain, Check, Bucket, LettersAa, MacroInputs, MacroResults,
};

struct CursorRow {
    std::int32_t id;
    const char* name;
    Base base;
    Badge badge;
};

// Row order matters, since rowFor indexes by id - 1 instead of searching.
constexpr CursorRow CursorTable[ProgramCursorCount] = {
    // id               resource     base                  badge
    {CursorCon,         "CON",       Base::Crosshair,      Badge::None},
    {CursorArrCon,      "ARRCON",    Base::MoveArrows,     Badge::None},
    {CursorArr,         "ARR",       Base::OpenHand,       Badge::None},
    {CursorSelec,       "SELEC",     Base::Arrow,          Badge::None},
    {CursorInterr,      "INTERR",    Base::Arrow,          Badge::Question},
    {CursorColFor,      "COLFOR",    Base::Arrow,          Badge::Brush},
    {CursorVerNoVer,    "VERNOVER",  Base::Arrow,          Badge::Eye},
    {CursorTxt,         "TXT",       Base::Arrow,          Badge::LetterT},
    {CursorEdit,        "EDIT",      Base::Arrow,          Badge::Pencil},
    {CursorSelArr,      "SELARR",    Base::Arrow,          Badge::MoveCross},
    {CursorElim,        "ELIM",      Base::Arrow,          Badge::Cross},
    {CursorManoI,       "MANOI",     Base::PointingHand,   Badge::None},
    {CursorAnim,        "ANIM",      Base::Arrow,          Badge::Play},
    {CursorZoom,        "ZOOM",      Base::Magnifier,      Badge::None},
    {CursorBoton,       "BOTON",     Base::Arrow,          Badge::Button},
    {CursorTabla,       "TABLA",     Base::Arrow,          Badge::Table},
    {CursorBitmap,      "BITMAP",    Base::Arrow,          Badge::Picture},
    {CursorTraza,       "TRAZA",     Base::Arrow,          Badge::Trail},
    {CursorRedef,       "REDEF",     Base::Arrow,          Badge::Chain},
    {CursorComprob,     "COMPROB",   Base::Arrow,          Badge::Check},
    {CursorRelleno,     "RELLENO",   Base::Arrow,          Badge::Bucket},
    {CursorFuente,      "FUENTE",    Base::Arrow,          Badge::LettersAa},
    {CursorMacIni,      "MACINI",    Base::Arrow,          Badge::MacroInputs},
    {CursorMacFin,      "MACFIN",    Base::Arrow,          Badge::MacroResults},
};

// Evaluated at compile time: row 0 must hold id 1 and row 23 id 24. Two swapped rows stop the
// build, and so does a forgotten one, because the array then ends in a zeroed row with id 0.
constexpr bool rowsInIdOrder() {
    for (std::int32_t i = 0; i < ProgramCursorCount; ++i)
        if (CursorTable[i].id != i + 1) return false;
    return true;
}
static_assert(rowsInIdOrder(), "row i of the cursor table is cursor i + 1");

const CursorRow* rowFor(std::int32_t id) {
    // The check comes before the subtraction is used as an index, so 0, negative ids and 25 give
    // null, while 1 to 24 map to rows 0 to 23.
    if (id < 1 || id > ProgramCursorCount) return nullptr;
    return &CursorTable[id - 1];
}

// These points repeat coordinates used in drawBase: the arrow's first corner is (1, 1), the
// crosshair's arms meet at (15, 15) and the lens is centred on (12, 12). Moving a shape there
// without its point here would make clicks land beside the visible tip.
QPoint hotSpotOf(Base base) {
    switch (base) {
    case Base::Arrow: return {1, 1};
    case Base::Crosshair: return {15, 15};
    case Base::MoveArrows: return {15, 15};
    case Base::OpenHand: return {15, 15};
    // The index finger spans x 11.5 to 15.5 and starts at y 1, so this is the middle of its tip in
    // whole pixels.
    case Base::PointingHand: return {13, 1};
    case Base::Magnifier: return {12, 12};
    }
    return {0, 0};
}

enum class Pass { Halo, Ink };

// One drawing call per stroke; the pass decides whether it lays the white halo or the black ink.
class CursorPen {
public:
    // The painter is borrowed, so a translation set on it by the caller also moves what this pen
    // draws.
    CursorPen(QPainter& painter, Pass pass) : p_(painter), pass_(pass) {}

    // The width is that of the ink; the halo pass widens it by itself.
    void line(double x1, double y1, double x2, double y2, double width = 1.0) {
        setPen(width);
        p_.setBrush(Qt::NoBrush);
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void polyline(std::initializer_list<QPointF> points, double width = 1.0) {
        setPen(width);
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(QPolygonF(QList<QPointF>(points)));
    }
    void ring(double cx, double cy, double r) {
        setPen(1.0);
        // solid() leaves its brush on the painter, and without this reset a ring, ellipse or box
        // drawn after it would be filled.
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(QPointF(cx, cy), r, r);
    }
    void ellipse(double x, double y, double w, double h) {
        setPen(1.0);
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(QRectF(x, y, w, h));
    }
    void box(double x, double y, double w, double h) {
        setPen(1.0);
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(x, y, w, h));
    }
    // A filled shape with a black outline; its inside is black unless whiteInside.
    void solid(std::initializer_list<QPointF> points, bool whiteInside = false) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
        solid(path, whiteInside);
    }
    void solid(const QPainterPath& path, bool whiteInside = false) {
        setPen(1.0);
        // The halo pass fills with white in either case. In the ink pass whiteInside keeps the
        // white and leaves only the black outline, as for the arrow and the hands.
        p_.setBrush(pass_ == Pass::Halo || whiteInside ? Qt::white : Qt::black);
        p_.drawPath(path);
    }
    // Goes through solid() so that a dot gets its halo and fill like the other filled shapes.
    void disc(double cx, double cy, double r) {
        QPainterPath path;
        path.addEllipse(QPointF(cx, cy), r, r);
        solid(path);
    }

private:
    void setPen(double width) {
        const bool halo = pass_ == Pass::Halo;
        // Two more units of width put one unit of white on each side of the ink: a stroke of 1
        // gets a halo of 3, the magnifier's handle of 3 gets one of 5.
        QPen pen(halo ? Qt::white : Qt::black, halo ? width + 2.0 : width);
        // Square caps run past the end by half the width, so the wider halo also shows beyond the
        // ends of a line. Flat caps would leave the ends without white.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(pen);
    }

    QPainter& p_;
    Pass pass_;
};

// The heads sit on the axes x = c and y = c, with their tips at lo and hi. For (15, 2, 28) the top
// head is (15, 2), (12, 6), (18, 6) and the bottom one (15, 28), (12, 24), (18, 24).
void drawArrowHeads(CursorPen& pen, double c, double lo, double hi) {
    pen.solid({{c, lo}, {c - 3, lo + 4}, {c + 3, lo + 4}});
    pen.solid({{c, hi}, {c - 3, hi - 4}, {c + 3, hi - 4}});
    pen.solid({{lo, c}, {lo + 4, c - 3}, {lo + 4, c + 3}});
    pen.solid({{hi, c}, {hi - 4, c - 3}, {hi - 4, c + 3}});
}

void drawBase(CursorPen& pen, Base base) {
    switch (base) {
    case Base::Arrow:
        pen.solid({{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}}, true);
        return;
    case Base::Crosshair:
        // The arms stop at 12 and resume at 18, which leaves the spot around (15, 15) open so the
        // point aimed at stays visible.
        pen.line(15, 1, 15, 12);
        pen.line(15, 18, 15, 29);
        pen.line(1, 15, 12, 15);
        pen.line(18, 15, 29, 15);
        return;
    case Base::MoveArrows:
        pen.line(15, 3, 15, 27);
        pen.line(3, 15, 27, 15);
        drawArrowHeads(pen, 15, 2, 28);
        return;
    case Base::OpenHand: {
        QPainterPath hand;
        hand.addRoundedRect(QRectF(8, 13, 15, 13), 4, 4);
        // The middle finger starts at y 3 and its neighbours at 5. All are 12 high, so they end at
        // 15 or 17, inside the palm that begins at 13.
        for (const double x : {9.0, 13.0, 17.0})
            hand.addRoundedRect(QRectF(x, x == 13.0 ? 3 : 5, 3, 12), 1.5, 1.5);
        hand.addRoundedRect(QRectF(20, 7, 3, 10), 1.5, 1.5);
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-1.5, -6, 3, 10), 1.5, 1.5);
        // The thumb is built around its own origin, and the transform applies the rotation first
        // and the shift second. Its upper end (0, -6) turns to about (-4.2, -4.2) and lands near
        // (1.8, 13.8), up and to the left of the palm.
        hand.addPath(QTransform().translate(6, 18).rotate(-45).map(thumb));
        // simplified() merges the overlapping pieces into one outline. Without it the finger edges
        // would be drawn across the palm, and the default odd-even fill would leave the overlaps
        // empty.
        pen.solid(hand.simplified(), true);
        return;
    }
    case Base::PointingHand: {
        QPainterPath hand;
        hand.addRoundedRect(QRectF(11.5, 1, 4, 16), 2, 2);   // the index finger
        hand.addRoundedRect(QRectF(9, 12, 15, 14), 4, 4);    // palm with the folded fingers
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-1.5, -6, 3, 9), 1.5, 1.5);
        hand.addPath(QTransform().translate(8, 19).rotate(-50).map(thumb));
        pen.solid(hand.simplified(), true);
        pen.line(16, 16, 16, 19);  // the folded fingers
        pen.line(19.5, 16, 19.5, 19);
        return;
    }
    case Base::Magnifier:
        pen.ring(12, 12, 8);
        // The handle starts about 8.5 from the lens centre, just outside the ring of radius 8.
        pen.line(18, 18, 27, 27, 3.0);
        pen.line(8, 12, 16, 12);
        pen.line(12, 8, 12, 16);
        return;
    }
}

// Badges are drawn in a 14 x 14 box whose top-left corner is (17, 17).
void drawBadge(CursorPen& pen, Badge badge) {
    switch (badge) {
    case Badge::None:
        return;
    case Badge::Question:
        pen.polyline({{3, 3}, {5, 1}, {9, 1}, {11, 3}, {11, 5}, {7, 8}, {7, 10}});
        pen.disc(7, 13, 1);
        return;
    case Badge::Brush:
        pen.line(7, 7, 13, 1, 2.0);
        pen.solid({{5, 6}, {8, 9}, {3, 13}, {1, 12}});
        return;
    case Badge::Eye:
        pen.ellipse(0, 3, 13, 8);
        pen.disc(6.5, 7, 2);
        pen.line(1, 13, 12, 1);
        return;
    case Badge::LetterT:
        pen.line(2, 1, 11, 1);
        pen.line(6.5, 1, 6.5, 12);
        pen.line(4, 12, 9, 12);
        return;
    case Badge::Pencil:
        pen.solid({{10, 0}, {13, 3}, {4, 12}, {1, 9}}, true);
        // The black point shares the edge (1, 9) to (4, 12) with the white body and is drawn after
        // it, so the body's fill cannot cover it.
        pen.solid({{1, 9}, {4, 12}, {0, 13}});
        return;
    case Badge::MoveCross:
        pen.line(6.5, 1, 6.5, 12);
        pen.line(1, 6.5, 12, 6.5);
        pen.solid({{6.5, 0}, {4.5, 2.5}, {8.5, 2.5}});
        pen.solid({{6.5, 13}, {4.5, 10.5}, {8.5, 10.5}});
        pen.solid({{0, 6.5}, {2.5, 4.5}, {2.5, 8.5}});
        pen.solid({{13, 6.5}, {10.5, 4.5}, {10.5, 8.5}});
        return;
    case Badge::Cross:
        pen.line(1, 1, 12, 12, 2.0);
        pen.line(12, 1, 1, 12, 2.0);
        return;
    case Badge::Play:
        pen.solid({{2, 0}, {12, 6.5}, {2, 13}});
        return;
    case Badge::Button:
        pen.box(0, 3, 13, 8);
        pen.line(1, 12, 14, 12);  // its shadow
        pen.line(14, 4, 14, 12);
        pen.line(3, 7, 10, 7);    // its caption
        return;
    case Badge::Table:
        pen.box(0, 0, 13, 13);
        pen.line(6, 0, 6, 13);
        pen.line(0, 4, 13, 4);
        pen.line(0, 8.5, 13, 8.5);
        return;
    case Badge::Picture:
        pen.box(0, 1, 13, 11);
        pen.polyline({{1, 11}, {5, 6}, {8, 9}, {10, 7}, {12, 11}});
        pen.disc(9.5, 4, 1.5);
        return;
    case Badge::Trail:
        for (const QPointF& p : {QPointF(1, 12), QPointF(3, 8), QPointF(6, 5), QPointF(9, 4)}) pen.disc(p.x(), p.y(), 1);
        pen.disc(12, 4, 1.8);
        return;
    case Badge::Chain:
        pen.ellipse(0, 4, 8, 5);
        pen.ellipse(5, 4, 8, 5);
        return;
    case Badge::Check:
        pen.polyline({{1, 7}, {5, 11}, {12, 2}}, 2.0);
        return;
    case Badge::Bucket:
        pen.solid({{2, 5}, {7, 0}, {12, 5}, {7, 10}}, true);
        // Blackens the lower half of the white diamond, so it must follow it; in the other order
        // the white fill would hide it.
        pen.solid({{2, 5}, {12, 5}, {7, 10}});
        pen.line(12, 5, 12, 9);
        pen.disc(12, 11, 1.5);
        return;
    case Badge::LettersAa:
        pen.polyline({{0, 13}, {3.5, 1}, {7, 13}});
        pen.line(1.5, 8, 5.5, 8);
        pen.ring(10, 10.5, 2.5);
        pen.line(12.5, 7, 12.5, 13);
        return;
    case Badge::MacroInputs:
        pen.polyline({{0, 13}, {0, 1}, {4, 7}, {8, 1}, {8, 13}});
        pen.ring(11.5, 11, 1.8);
        return;
    case Badge::MacroResults:
        pen.polyline({{0, 13}, {0, 1}, {4, 7}, {8, 1}, {8, 13}});
        // The only difference from the badge above is the mark beside the letter: filled here, a
        // hollow ring there.
        pen.disc(11.5, 11, 2);
        return;
    }
}

using CursorTableStore = std::array<QCursor, ProgramCursorCount + 1>;

// An empty pointer means not loaded. Holding the array by pointer lets releaseProgramCursors free
// the cursors at a chosen moment rather than during static destruction. The array has one slot
// more than there are rows, so an id is its own index.
std::unique_ptr<CursorTableStore>& cursorStore() {
    static std::unique_ptr<CursorTableStore> store;
    return store;
}

}  // namespace

QPixmap drawProgramCursor(std::int32_t id) {
    const CursorRow* row = rowFor(id);
    if (!row) return {};
    QPixmap picture(ProgramCursorSize, ProgramCursorSize);
    // A new pixmap starts with undefined content, so it has to be cleared before the first stroke.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Hard edges keep the strokes pure black and white, with no half-transparent grey between
    // them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The whole halo first: a later stroke's halo must not cut into an earlier stroke's ink.
    for (const Pass pass : {Pass::Halo, Pass::Ink}) {
        CursorPen pen(painter, pass);
        drawBase(pen, row->base);
        // The shift for the badge must be undone before the next pass, or the base's ink would be
        // drawn 17 pixels away from its halo.
        painter.save();
        painter.translate(17, 17);
        drawBadge(pen, row->badge);
        painter.restore();
    }
    return picture;
}

QPoint programCursorHotSpot(std::int32_t id) {
    const CursorRow* row = rowFor(id);
    return row ? hotSpotOf(row->base) : QPoint();
}

const char* programCursorName(std::int32_t id) {
    const CursorRow* row = rowFor(id);
    return row ? row->name : "";
}

void loadProgramCursors() {
    // The new set is completed aside and swapped in at the end, so on a reload the old cursors
    // stay in the store until then.
    auto store = std::make_unique<CursorTableStore>();
    (*store)[CursorStandard] = QCursor(Qt::ArrowCursor);
    for (const CursorRow& row : CursorTable) {
        const QPoint hot = hotSpotOf(row.base);
        (*store)[static_cast<std::size_t>(row.id)] = QCursor(drawProgramCursor(row.id), hot.x(), hot.y());
    }
    cursorStore() = std::move(store);
}

void releaseProgramCursors() { cursorStore().reset(); }

QCursor programCursor(std::int32_t id) {
    const auto& store = cursorStore();
    if (!store || id < 1 || id > ProgramCursorCount) return QCursor(Qt::ArrowCursor);
    // Returned by value, and QCursor shares its data by reference count, so a cursor already
    // handed out stays usable after the store is released.
    return (*store)[static_cast<std::size_t>(id)];
}
