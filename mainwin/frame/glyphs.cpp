// The speed-button glyphs: a table of drawings in a 20 x 20 design square and the small interpreter
// that paints one at 18 or 23 pixels.
#include "mainwin/frame/glyphs.h"

#include <QPainter>
#include <QPolygonF>

#include <charconv>

namespace {

// Turns a glyph name into a pixmap by interpreting one line of drawing text. splitResource
// separates the size suffix from the name, findGlyph looks the rest up in the table, and toolGlyph
// scales a painter so that the design square fills a transparent pixmap. paintDrawing then takes
// tokens from a TokenReader and paints each command as soon as it is read, so later commands cover
// earlier ones. Colour, pen width, line style and text size carry over from one command to the
// next. drawDropDownMark is separate and paints on a pixmap that is already finished.
struct GlyphRow {
    const char* name;
    const char* drawing;
};

// Drawing commands, blank-separated, coordinates in the 20 x 20 square (y down):
//   #rrggbb colour   W w pen width   S solid   D dotted   A dash-dot   z s text size
//   P x y point      p x y small point   Q x y hollow point
//   L x1 y1 x2 y2 line   V x1 y1 x2 y2 arrow (head at the second end)   Y n x y... open polyline
//   G n x y... polygon outline   H n x y... filled polygon   R x y w h box outline   B x y w h filled box
//   O cx cy r circle   F cx cy r disc   E x y w h ellipse   C cx cy r start span arc (degrees, counter-
//   clockwise from three o'clock)   T x y text (baseline at y, '_' for a blank)
constexpr GlyphRow GlyphTable[] = {
    // construction tools
    {"BP58",  "#e00000 F 10 10 3.5"},
    {"BP36",  "#0000c8 L 2 17 18 3 L 2 3 18 17 #e00000 F 10 10 2.5"},
    {"BP60",  "#0000c8 L 2 15 18 5 #000000 P 2 15 P 18 5 #e00000 F 10 10 2.5"},
    {"BP69",  "#0000c8 L 3 16 17 4 #e00000 P 3 16 P 17 4"},
    {"BP61",  "#0000c8 L 0 16 20 4 #e00000 P 6 12.4 P 14 7.6"},
    {"BP62",  "#0000c8 L 4 15 20 5 #e00000 P 4 15 P 12 10"},
    {"BP55",  "#0000c8 G 5 3 15 6 4 15 3 18 11 11 17 #e00000 P 3 15 P 6 4 P 15 3 P 18 11 P 11 17"},
    {"BP56",  "#0000c8 G 6 17 10 13.5 3.9 6.5 3.9 3 10 6.5 16.1 13.5 16.1 #e00000 P 10 10 P 17 10"},
    {"BP21",  "#0000c8 E 2 5 16 10 #e00000 P 18 10 P 14 5.7 P 4.9 6.2 P 2.5 11.7 P 12.7 14.7"},
    {"BP12",  "#0000c8 O 10 10 7 #e00000 P 10 10 P 17 10"},
    {"BP13",  "#0000c8 O 9 12 6 #000000 L 11 3 19 3 P 11 3 P 19 3 #e00000 P 9 12"},
    {"BP7",   "#0000c8 C 10 14 8 20 140 #e00000 P 17.5 11.3 P 10 6 P 2.5 11.3"},
    {"BP105", "#0000c8 V 3 16 17 4 #e00000 P 3 16"},
    {"BP110", "#0000c8 V 3 16 10 6 V 10 6 17 13 #008000 V 3 16 17 13"},
    {"BP52",  "#808080 L 1 17 19 9 #0000c8 L 1 11 19 3 #e00000 P 10 7"},
    {"BP54",  "#808080 L 1 14 19 14 #0000c8 L 10 2 10 19 #e00000 P 10 6"},
    {"BP9",   "#808080 L 3 16 18 16 L 3 16 12 3 #0000c8 L 3 16 18 8.2 #e00000 P 3 16"},
    {"BP42",  "#808080 L 3 14 17 14 #0000c8 L 10 2 10 19 #e00000 P 3 14 P 17 14"},
    {"BP40",  "#0000c8 p 2 14 p 4 10 p 6 7 p 9 5 p 12 5 p 15 7 p 17 10 p 18 14 #e00000 P 10 16"},
    {"BP57",  "#808080 D L 3 15 17 5 S #000000 P 10 10 #e00000 P 3 15 P 17 5"},
    {"BP71",  "#808080 L 10 1 10 19 #0000c8 G 3 2 5 7 8 3 14 G 3 18 5 13 8 17 14"},
    {"BP75",  "#0000c8 G 3 2 14 6 8 8 16 G 3 10 9 14 3 16 11 #008000 V 5 18 13 13"},
    {"BP68",  "#808080 L 5 15 18 15 L 5 15 11.5 3.7 #008000 C 5 15 9 8 45 #000000 P 5 15 #e00000 P 18 15 P 11.5 3.7"},
    {"BP34",  "#808080 D L 2 17 18 2 S #0000c8 G 3 6 13 9 13 8 10 G 3 10 9 18 9 15 2 #000000 P 2 17"},
    {"BP37",  "#0000c8 O 9 11 6 #808080 L 9 11 18 11 #e00000 P 12 11 P 18 11"},
    {"BP59",  "#e00000 P 4 15 #0000c8 V 5 14 15 6 #e00000 P 16 5.5 #000000 z 8 T 1 8 a"},
    // measuring, calculating and axes
    {"BP10",  "#000000 R 4 1 12 18 #008000 B 6 3 8 4 #000000 B 6 9 2 2 B 9 9 2 2 B 12 9 2 2 B 6 12 2 2 "
              "B 9 12 2 2 B 12 12 2 2 B 6 15 2 2 B 9 15 2 2 B 12 15 2 2"},
    {"BP49",  "#000000 L 2 13 18 13 #0000c8 B 9 9 3 8 #000000 z 8 T 2 7 a"},
    {"BP45",  "#000000 z 9 T 1 14 f(x)"},
    {"BP66",  "#808080 L 1 14 19 14 L 5 2 5 19 #0000c8 Y 6 1 18 4 10 7 7 10 9 14 6 19 2"},
    {"BP29",  "#000000 V 1 14 19 14 V 6 19 6 1"},
    {"BP27",  "#000000 z 9 T 1 14 y=x"},
    {"BP47",  "#808080 L 1 15 19 15 L 4 19 4 1 D L 4 7 14 7 L 14 7 14 15 S #e00000 P 14 7"},
    {"BP67",  "#808080 L 1 15 19 15 L 4 19 4 1 #e00000 P 8 11 P 12 6 P 16 9"},
    {"BP44",  "#808080 L 1 15 19 15 L 4 19 4 1 #000000 p 8 3 p 12 3 p 16 3 p 8 7 p 12 7 p 16 7 p 8 11 "
              "p 12 11 p 16 11"},
    {"BP39",  "#0000c8 L 2 14 18 14 L 2 11 2 17 L 18 11 18 17 #000000 z 8 T 4 9 cm"},
    {"BP8",   "#9090ff H 4 3 16 7 4 17 6 15 17 #0000c8 G 4 3 16 7 4 17 6 15 17"},
    {"BP48",  "#808080 L 3 16 18 16 L 3 16 13 4 #0000c8 C 3 16 7 0 50 #000000 z 8 T 12 13 º"},
    {"BP50",  "#0000c8 L 2 17 18 3 #808080 L 6 13.5 14 13.5 L 14 13.5 14 6.5"},
    {"BP106", "#000000 z 8 T 6 9 a L 3 11 13 11 T 6 18 b"},
    {"BP72",  "#000000 R 2 3 16 14 L 2 7 18 7 L 2 11 18 11 L 10 3 10 17"},
    // checks
    {"BP17",  "#0000c8 L 1 15 13 9 L 1 9 13 3 #000000 z 10 T 13 19 ?"},
    {"BP18",  "#0000c8 L 1 12 13 12 L 6 2 6 18 #000000 z 10 T 13 19 ?"},
    {"BP19",  "#0000c8 L 1 15 14 5 #e00000 P 7.5 10 #000000 z 10 T 13 19 ?"},
    {"BP20",  "#e00000 P 2 15 P 7 11 P 12 7 #000000 z 10 T 13 19 ?"},
    {"BP16",  "#808080 L 7 4 2 14 L 7 4 12 14 #e00000 P 7 4 P 2 14 P 12 14 #000000 z 10 T 13 19 ?"},
    // view, history and macros
    {"BP70",  "#000000 H 7 5 2 5 16 8 13 11 18 13 17 10 12 14 12"},
    {"BP43",  "#000000 V 10 10 10 1 V 10 10 10 19 V 10 10 1 10 V 10 10 19 10"},
    {"BP80",  "#000000 O 8 8 5.5 W 2.5 L 12 12 18 18"},
    {"BP108", "#000080 W 1.6 C 11 11 6 -90 180 V 11 5 4 5"},
    {"BP109", "#000080 W 1.6 C 9 11 6 90 180 V 9 5 16 5"},
    {"BP41",  "#000000 R 2 3 16 14 #000080 z 11 T 4 15 M"},
    {"BP53",  "#0000c8 G 3 2 17 18 17 10 3 G 3 6 15 14 15 10 8 G 3 8.5 14 11.5 14 10 11.5"},
    // edit tools
    {"BP74",  "#000000 E 2 6 16 8 F 10 10 2.5"},
    {"BP64",  "#000000 R 3 3 4 4 R 3 9 4 4 R 3 15 4 4 L 9 5 17 5 L 9 11 17 11 L 9 17 17 17"},
    {"BP6",   "#008000 H 3 5 4 16 10 5 16"},
    {"BP76",  "#c0c0ff p 3 16 p 5 13 #8080ff p 7 11 p 9 9 #0000c8 p 11 8 p 13 7 #e00000 P 16 6"},
    {"BP63",  "#0000c8 L 1 15 19 15 #e00000 P 10 15 #000000 O 7 7 3 O 12 7 3"},
    {"BP30",  "#e00000 W 2.5 L 4 4 16 16 L 16 4 4 16"},
    {"BP78",  "#000000 E 2 6 16 8 F 10 10 2 #e00000 W 1.8 L 3 17 17 3"},
    {"BP65",  "#ffff00 F 10 10 7 #000000 O 10 10 7"},
    {"BP31",  "#000000 z 15 T 4 17 A"},
    {"BP2",   "#808080 L 3 16 18 16 L 3 16 12 3 #008000 C 3 16 8 0 55 #e00000 P 3 16"},
    {"BP77",  "#000000 R 2 3 16 14 #008000 H 3 3 16 8 9 14 16 #c0a000 F 14 7 2"},
    {"BP73",  "#000000 z 10 T 1 14 abc"},
    {"BP79",  "#c0c0c0 B 2 5 16 10 #000000 R 2 5 16 10 E 6 7 8 6 F 10 10 1.5"},
    {"BP107", "#c0c0c0 B 2 5 16 10 #000000 R 2 5 16 10 V 5 10 15 10"},
    {"BP28",  "#c08000 H 5 15 2 18 5 7 16 3 17 4 13 #000000 G 5 15 2 18 5 7 16 3 17 4 13"},
    // angle marks, point and line styles
    {"BP3",   "#808080 L 3 16 18 16 L 3 16 13 4 #0000c8 C 3 16 8 0 50"},
    {"BP4",   "#808080 L 3 16 18 16 L 3 16 13 4 #0000c8 C 3 16 8 0 50 C 3 16 11 0 50"},
    {"BP5",   "#808080 L 3 16 18 16 L 3 16 13 4 #0000c8 C 3 16 8 0 50 L 8.4 13.5 12.1 11.8"},
    {"BP98",  "#e00000 B 7 7 6 6"},
    {"BP95",  "#e00000 W 1.6 L 6 6 14 14 L 14 6 6 14"},
    {"BP97",  "#e00000 F 10 10 4.5"},
    {"BP96",  "#e00000 W 1.6 O 10 10 4.5"},
    {"BP90",  "#0000c8 L 2 10 18 10"},
    {"BP91",  "#0000c8 D L 2 10 18 10"},
    {"BP92",  "#0000c8 A L 2 10 18 10"},
    {"BP89",  "#0000c8 W 3 L 2 10 18 10"},
    // colour palette: the swatches show their colours
    {"BP100", "#ff0000 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP102", "#00ff00 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP85",  "#00ffff B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP104", "#8080ff B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP93",  "#ff8000 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP81",  "#ffff00 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP88",  "#c0c0c0 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP86",  "#ffffff B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP99",  "#800000 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP103", "#008000 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP84",  "#0000ff B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP83",  "#0080c0 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP101", "#ff00ff B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP82",  "#808000 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP87",  "#808080 B 3 3 14 14 #000000 R 3 3 14 14"},
    {"BP94",  "#000000 B 3 3 14 14 R 3 3 14 14"},
    {"BP15",  "#ff0000 F 7 7 4.5 #00ff00 F 13 7 4.5 #0000ff F 10 13 4.5"},
    {"BP14",  "#ff0000 B 2 4 4 12 #ffff00 B 6 4 4 12 #00ff00 B 10 4 4 12 #0000ff B 14 4 4 12"},
    // document bar and viewer bar
    {"DOCNUEVO",   "#ffffff H 5 4 2 13 2 16 5 16 18 4 18 #000000 G 5 4 2 13 2 16 5 16 18 4 18 "
                   "L 13 2 13 5 L 13 5 16 5"},
    {"DOCABRIR",   "#e0c040 H 6 2 6 7 6 9 8 18 8 18 16 2 16 #000000 G 6 2 6 7 6 9 8 18 8 18 16 2 16"},
    {"DOCGUARDAR", "#000080 B 3 3 14 14 #ffffff B 6 3 8 5 #c0c0c0 B 5 11 10 6"},
    {"DOCPRINT",   "#808080 B 2 8 16 7 #ffffff B 5 3 10 5 B 5 13 10 5 #000000 R 2 8 16 7 R 5 3 10 5"},
    {"DOCANT",     "#000080 H 3 13 4 6 10 13 16"},
    {"DOCSIG",     "#000080 H 3 7 4 14 10 7 16"},
    {"DOCCERRAR",  "#e00000 W 2 L 5 5 15 15 L 15 5 5 15"},
    {"LISTA",      "#000000 p 3 5 p 3 10 p 3 15 L 6 5 17 5 L 6 10 17 10 L 6 15 17 15"},
    {"COPIAPORT",  "#c08000 B 4 3 12 15 #ffffff B 6 6 8 10 #000000 B 7 2 6 3"},
    {"PANCOM",     "#000080 B 3 5 14 10 #000000 R 2 4 16 12"},
    {"PASOPASO",   "#000000 Y 7 2 17 6 17 6 12 10 12 10 7 14 7 14 3"},
    {"SALIRVISOR", "#000000 R 9 2 8 16 #e00000 V 12 10 2 10"},
};

// A double, so that the scale in toolGlyph is a real division: 18 / 20.0 is 0.9 and 23 / 20.0 is
// 1.15, where whole numbers would give 0 and 1.
constexpr double DesignSide = 20.0;

// Compares the whole name, case included, row by row, so the first of two equal names would win.
// The result points into the constant table and stays valid for the whole run; an unknown name
// gives null.
const GlyphRow* findGlyph(std::string_view name) {
    for (const GlyphRow& row : GlyphTable)
        if (name == row.name) return &row;
    return nullptr;
}

// Splits the name into the drawing's name and the pixel size it asks for.
void splitResource(std::string_view resource, std::string_view& base, int& size) {
    // "BP58_23" has 7 characters, so the last 3 are cut off and "BP58" is looked up for 23 pixels.
    // Both views share the caller's characters and must not outlive them.
    constexpr std::string_view large = "_23";
    // Strictly longer, so a name that is just the suffix is not cut down to nothing; it stays
    // whole and counts as an 18-pixel name.
    if (resource.size() > large.size() && resource.substr(resource.size() - large.size()) == large) {
        base = resource.substr(0, resource.size() - large.size());
        size = 23;
    } else {
        // Any other ending stays part of the name, so "BP58_18" is looked up as it stands and is
        // not in the table.
        base = resource;
        size = 18;
    }
}

// Reads the blank-separated tokens of one drawing.
class TokenReader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader; the string literals of the
    // table do.
    explicit TokenReader(std::string_view text) : text_(text) {}

    // Moves past blanks and hands out the run of characters up to the next one. Only the space
    // character separates tokens. At the end it returns false and leaves the caller's token as it
    // was.
    bool next(std::string_view& token) {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        // Trailing blanks end here too, so they do not produce an empty token; paintDrawing relies
        // on that when it looks at the first character.
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
        token = text_.substr(start, pos_ - start);
        return true;
    }

    // A number; a missing or malformed one reads as 0 so a typo shows in the picture, not as a crash.
    double number() {
        // The token is used up even when it is not a number. In "L 1 2 3 P 4 5" the line takes P
        // as its fourth number, 0, and the 4 and 5 left over are ignored by paintDrawing as
        // unknown commands.
        std::string_view token;
        if (!next(token)) return 0.0;
        double value = 0.0;
        // On failure from_chars leaves the value alone, so the 0.0 set above stands. It reads the
        // decimal point as a dot whatever the locale, which the table's 12.4 and the like need.
        std::from_chars(token.data(), token.data() + token.size(), value);
        return value;
    }

    // Reads a count and then that many pairs: "3 2 17 18 17 10 3" gives (2,17), (18,17) and
    // (10,3). A count of zero or less gives an empty polygon. The limit of 64 bounds the loop if
    // the count is mistyped; a longer outline would need it raised.
    QPolygonF points() {
        const int n = static_cast<int>(number());
        QPolygonF polygon;
        for (int i = 0; i < n && i < 64; ++i) {
            // x is read in its own statement because C++ does not fix the order in which two
            // arguments of one call are evaluated; two number() calls there could swap x and y.
            const double x = number();
            polygon << QPointF(x, number());
        }
        return polygon;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Draws the shaft, then a filled triangle whose tip is the second end. For "V 5 10 15 10" the tip
// is (15,10) and the two back corners fall near (11.5,11.9) and (11.5,8.1).
void drawArrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    // Runs backwards, from the tip to the start, so that both sides of the head begin at the tip
    // and only need turning by 28 degrees each way.
    const QLineF shaft(to, from);
    QLineF side1 = shaft;
    side1.setLength(4.0);
    // Copied after the length is set, so both sides are 4 design units long and the head is
    // symmetrical, however long the shaft is.
    QLineF side2 = side1;
    side1.setAngle(shaft.angle() + 28.0);
    side2.setAngle(shaft.angle() - 28.0);
    const QPolygonF head{to, side1.p2(), side2.p2()};
    // The restore brings back the empty brush that the outline commands in paintDrawing count on.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.restore();
}

// Expects a painter already scaled to the design square. Pen widths are in design units as well,
// so the starting 1.1 comes out as 0.99 pixel in the small size and about 1.27 in the large one.
void paintDrawing(QPainter& p, std::string_view drawing) {
    QColor colour(Qt::black);
    QPen pen(colour, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    double textSize = 9.0;
    p.setPen(pen);
    // No brush is the resting state between commands: G, R and E set none of their own and would
    // come out filled if a filling command left its brush behind.
    p.setBrush(Qt::NoBrush);

    TokenReader in(drawing);
    std::string_view token;
    while (in.next(token)) {
        // Tested before the length check below, because a colour is the one command longer than a
        // single character.
        if (token[0] == '#') {
            colour = QColor(QString::fromLatin1(token.data(), static_cast<int>(token.size())));
            pen.setColor(colour);
            // The painter keeps its own copy of the pen, so each change of colour, width or style
            // has to be handed over again before it shows.
            p.setPen(pen);
            continue;
        }
        if (token.size() != 1) continue;
        switch (token[0]) {
        // Holds until the next W, so its place in the text matters: BP80 draws its circle with the
        // starting width and the line after "W 2.5" with the thick one.
        case 'W': pen.setWidthF(in.number()); p.setPen(pen); break;
        case 'S': pen.setStyle(Qt::SolidLine); p.setPen(pen); break;
        case 'D': pen.setStyle(Qt::DotLine); p.setPen(pen); break;
        case 'A': pen.setStyle(Qt::DashDotLine); p.setPen(pen); break;
        case 'z': textSize = in.number(); break;
        case 'P':
        case 'p':
        case 'Q': {
            const double x = in.number();
            const double y = in.number();
            // The pen also draws the rim, which adds half its width: at 1.1 a normal point reaches
            // 1.8 + 0.55 = 2.35 units from its centre.
            const double r = token[0] == 'p' ? 1.0 : 1.8;
            p.setBrush(token[0] == 'Q' ? QBrush(Qt::NoBrush) : QBrush(colour));
            p.drawEllipse(QPointF(x, y), r, r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case 'L': {
            // Declarators in one declaration are evaluated from left to right, so the numbers are
            // taken in the order in which they are written.
            const double x1 = in.number(), y1 = in.number();
            const double x2 = in.number(), y2 = in.number();
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
            break;
        }
        case 'V': {
            const double x1 = in.number(), y1 = in.number();
            const double x2 = in.number(), y2 = in.number();
            drawArrow(p, QPointF(x1, y1), QPointF(x2, y2));
            break;
        }
        case 'Y': p.drawPolyline(in.points()); break;
        case 'G': p.drawPolygon(in.points()); break;
        // The outline is drawn with the current pen as well, so the shape extends half a pen width
        // beyond its corner points.
        case 'H': {
            p.save();
            p.setBrush(colour);
            p.drawPolygon(in.points());
            p.restore();
            break;
        }
        case 'R':
        case 'B':
        case 'E': {
            const double x = in.number(), y = in.number();
            const double w = in.number(), h = in.number();
            // R and E draw only an outline with the current pen, while B fills exactly the given
            // rectangle without one. The colour swatches therefore draw B first and then R, which
            // puts the black frame on top.
            if (token[0] == 'R') p.drawRect(QRectF(x, y, w, h));
            else if (token[0] == 'E') p.drawEllipse(QRectF(x, y, w, h));
            else p.fillRect(QRectF(x, y, w, h), colour);
            break;
        }
        case 'O':
        case 'F': {
            const double x = in.number(), y = in.number(), r = in.number();
            p.setBrush(token[0] == 'F' ? QBrush(colour) : QBrush(Qt::NoBrush));
            p.drawEllipse(QPointF(x, y), r, r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case 'C': {
            const double x = in.number(), y = in.number(), r = in.number();
            const double start = in.number(), span = in.number();
            // Qt wants the enclosing box and sixteenths of a degree. "C 10 14 8 20 140" becomes
            // the box at (2,6) with sides of 16, start 320 and span 2240. A negative start is
            // allowed: -90 begins at six o'clock.
            p.drawArc(QRectF(x - r, y - r, 2 * r, 2 * r), static_cast<int>(start * 16), static_cast<int>(span * 16));
            break;
        }
        case 'T': {
            const double x = in.number(), y = in.number();
            std::string_view text;
            // The text is taken straight from the reader, so a single letter such as the a in "T 1
            // 8 a" is not mistaken for a command. With no token left, nothing is drawn.
            if (!in.next(text)) break;
            // Decoded as UTF-8 because a character such as º takes more than one byte in the
            // table.
            QString shown = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
            shown.replace(QLatin1Char('_'), QLatin1Char(' '));
            QFont font(QStringLiteral("Arial"));
            font.setBold(true);
            // Font sizes in pixels are whole and must be above zero, hence the cut and the lower
            // bound. The painter's scale applies afterwards, so size 10 shows as 9 pixels in the
            // small glyph.
            font.setPixelSize(qMax(1, static_cast<int>(textSize)));
            p.setFont(font);
            p.drawText(QPointF(x, y), shown);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

// The size is worked out but not used: "BP58" and "BP58_23" get the same answer, since one drawing
// serves both.
bool hasToolGlyph(std::string_view resource) {
    std::string_view base;
    int size = 0;
    splitResource(resource, base, size);
    return findGlyph(base) != nullptr;
}

QPixmap toolGlyph(std::string_view resource) {
    std::string_view base;
    int size = 0;
    splitResource(resource, base, size);
    QPixmap glyph(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything else; for an unknown
    // name this is all that happens.
    glyph.fill(Qt::transparent);
    if (const GlyphRow* row = findGlyph(base)) {
        // The painter lives only inside this block, so it has finished with the pixmap before the
        // pixmap is returned.
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / DesignSide, size / DesignSide);
        paintDrawing(p, row->drawing);
    }
    return glyph;
}

void drawDropDownMark(QPixmap& glyph, const QColor& buttonFace) {
    const int w = glyph.width();
    const int h = glyph.height();
    // Also catches a null pixmap, whose sides are 0, before a painter is opened on it. Below 8
    // pixels the 7-pixel triangle would have no room.
    if (w < 8 || h < 8) return;
    QPainter p(&glyph);
    p.setPen(buttonFace);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    // In real pixels, so the mark has the same size on both glyphs. On an 18-pixel glyph the
    // corners are (18,18), (11,18) and (18,11). Pixels end at 17, so the outline along the right
    // and bottom edges falls outside and just the sloping side shows it.
    const QPoint corner[3] = {QPoint(w, h), QPoint(w - 7, h), QPoint(w, h - 7)};
    p.drawPolygon(corner, 3);
}
