// Boxes of the text-bearing elements, measured with nominal metrics: a 10-point font is 13 pixels
// high (font height -13) and each character advances 7 pixels.
#include <functional>
#include <string>
#include <vector>

#include "engine/texts/display_texts.h"
#include "tests/render/hit_test_support.h"

namespace {

// The nominal canvas is put in after the base set-up, so that measuring gives the same widths on
// every machine.
class HitBoxTest : public PickWorld {
protected:
    void SetUp() override {
        PickWorld::SetUp();
        nominalBackCanvas();
    }
};

// Stands in for the real text through the service hook. Its 11 characters make the coordinates box
// 77 wide, from 20 to 97.
std::string coordinatePair(Canvas&, CoordinatesElement*) { return "(1.00;2.00)"; }

// The function builds its element in the fixture, writes the two corners and returns 1 when there
// is a box. World y grows upwards, so the top left corner has the larger y.
struct BoxCase {
    const char* name;
    std::function<int(HitBoxTest&, Point&, Point&)> box;
    Point topLeft;
    Point bottomRight;
};

// Widths are 7 per character. Heights are 13 plus 4, except for a name label, which takes the bare
// 13: the number's box goes from 200 down to 183, the name's from 60 to 47.
TEST_F(HitBoxTest, EachClassMeasuresItsOwnText) {
    hitTestServices.coordinatesText = coordinatePair;
    const std::vector<BoxCase> cases = {
        {"number with its label and value; no blank without a unit",
         [](HitBoxTest& t, Point& a, Point& b) {
             elem* n = t.number(2.5, 100, 200);
             t.nameLabel(n, "d=", 0, 0);
             // Six characters, label included, give 42: from 100 to 142.
             return numberElementBox(measuringCanvas(), n, a, b);  // "d=2.50"
         },
         {100, 200}, {142, 183}},
        {"name label without the extra 4",
         [](HitBoxTest& t, Point& a, Point& b) { return nameLabelBox(measuringCanvas(), t.nameLabel(nullptr, "AB", 50, 60), a, b); },
         {50, 60}, {64, 47}},
        {"button caption between blanks",
         [](HitBoxTest& t, Point& a, Point& b) { return buttonElementBox(measuringCanvas(), t.button("  OK ", 100, 200), a, b); },
         {100, 200}, {128, 183}},
        {"table", [](HitBoxTest& t, Point& a, Point& b) {
             tableElementBox(t.table(10, 250, 3, 2, 50, 20), a, b);
             // The table and text methods return nothing, so the case supplies the 1 that the loop
             // asks for.
             return 1;
         },
         {10, 250}, {160, 210}},
        {"transposed table", [](HitBoxTest& t, Point& a, Point& b) {
             TableElement* tab = t.table(10, 250, 3, 2, 50, 20);
             // Transposed, the three columns count downwards and the two rows across: 10 + 2 * 50
             // = 110 and 250 - 3 * 20 = 190.
             tab->mode = -100;
             tableElementBox(tab, a, b);
             return 1;
         },
         {10, 250}, {110, 190}},
        {"text keeps its stored corners", [](HitBoxTest& t, Point& a, Point& b) {
             textElementBox(t.text(5, 90, 80, 40), a, b);
             return 1;
         },
         {5, 90}, {80, 40}},
        {"coordinates", [](HitBoxTest& t, Point& a, Point& b) {
             CoordinatesElement* c = allocateCoordinatesElement();
             c->kind = KindCoordenadasPunto;
             c->x2 = 20;
             c->y2 = 100;
             c->font = PickWorld::font();
             initCoordinateParts(c);
             t.add(c);
             return coordinatesElementBox(measuringCanvas(), c, a, b);
         },
         {20, 100}, {97, 83}},
        {"check shows its true text", [](HitBoxTest& t, Point& a, Point& b) {
             comprop* c = allocateComprop();
             c->kind = KindComprobadorParalelismo;
             c->trueText = "si";
             c->falseText = "no es";
             // Mode 1 selects "si", 14 wide; the longer false text does not widen the box.
             c->mode = 1;
             c->x2 = 0;
             c->y2 = 50;
             c->font = PickWorld::font();
             t.add(c);
             return checkElementBox(measuringCanvas(), c, a, b);
         },
         {0, 50}, {14, 33}},
        {"function by its label", [](HitBoxTest& t, Point& a, Point& b) {
             funcion* f = allocateFuncion(0, 1, 1);
             f->kind = KindFuncion;
             f->expressionText = "x*x";
             f->x2 = 30;
             f->y2 = 70;
             f->font = PickWorld::font();
             t.add(f);
             // The name takes the place of the expression, so five characters are measured, 35 in
             // all, and not the three of "x*x".
             t.nameLabel(f, "f(x)=", 0, 0);
             return functionElementBox(measuringCanvas(), f, a, b);
         },
         {30, 70}, {65, 53}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Point a, b;
        ASSERT_EQ(c.box(*this, a, b), 1);
        EXPECT_DOUBLE_EQ(a.x, c.topLeft.x);
        EXPECT_DOUBLE_EQ(a.y, c.topLeft.y);
        EXPECT_DOUBLE_EQ(b.x, c.bottomRight.x);
        EXPECT_DOUBLE_EQ(b.y, c.bottomRight.y);
    }
}

// The margin's own edge is outside: x = 160.99 is a hit and 161 is not, and the same holds on the
// other three sides.
TEST_F(HitBoxTest, ABoxIsHitStrictlyInsideItsOneUnitMargin) {
    TableElement* t = table(10, 250, 3, 2, 50, 20);  // (10, 250) .. (160, 210)
    struct Row {
        Point at;
        int hit;
    };
    const Row rows[] = {{{100, 230}, 1}, {{160.99, 230}, 1}, {{161, 230}, 0}, {{9.01, 230}, 1}, {{9, 230}, 0},
                        {{100, 250.99}, 1}, {{100, 251}, 0}, {{100, 209.01}, 1}, {{100, 209}, 0}};
    for (const Row& r : rows) {
        // Packs both coordinates into one number for the message, so (100, 230) appears as 230100.
        SCOPED_TRACE(r.at.x + r.at.y * 1000);
        EXPECT_EQ(hitTableElement(t, r.at), r.hit);
    }
    // The corners are put in order first, which gives 20 to 100 by 50 to 90. Here too, 101 lies on
    // the margin's edge and misses.
    BitmapElement* bm = bitmap(100, 50, 20, 90);  // corners in either order
    EXPECT_EQ(hitBitmapElement(bm, {60, 70}), 1);
    EXPECT_EQ(hitBitmapElement(bm, {101, 70}), 0);
}

// A button has a wider margin than a table: 2.5 units right of the face still hits, 4.5 does not.
// Within the margin the button is hit, but its mode becomes 0 and not 1.
TEST_F(HitBoxTest, AButtonIsHitAroundItsFaceButOnlyItsFaceSetsItsMode) {
    boton* b = button("OK", 100, 200);  // face (100, 200) .. (128, 183)
    struct Row {
        Point at;
        int hit;
        std::int32_t mode;
    };
    const Row rows[] = {{{110, 190}, 1, 1}, {{130.5, 190}, 1, 0}, {{110, 203.5}, 1, 0}, {{132.5, 190}, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at.x);
        // The value 7 is neither result, so the check proves that the hit test writes the mode on
        // every call, a miss included.
        b->mode = 7;
        EXPECT_EQ(hitButtonElement(measuringCanvas(), b, r.at), r.hit);
        EXPECT_EQ(b->mode, r.mode);
    }
}

// A caption of nothing but blanks counts as none. The default, with its two blanks, is five
// characters and so 35 wide.
TEST_F(HitBoxTest, AButtonWithoutCaptionIsMeasuredWithTheDefaultCaption) {
    setTextById(1104, "Ver");
    boton* b = button("   ", 0, 100);
    EXPECT_EQ(buttonElementText(b), " Ver ");
    Point t, r;
    buttonElementBox(measuringCanvas(), b, t, r);
    EXPECT_DOUBLE_EQ(r.x, 35);
}

// For a name, mode 0 means hidden. A number is passed over only when it is marked and an existing
// calculation is being edited; either condition alone leaves it hittable.
TEST_F(HitBoxTest, AHiddenNameAndAnOperandOfTheEditedCalculationAreNotHit) {
    nombre* l = nameLabel(nullptr, "AB", 50, 60);
    EXPECT_EQ(hitNameLabel(measuringCanvas(), l, {55, 55}), 1);
    l->mode = 0;
    EXPECT_EQ(hitNameLabel(measuringCanvas(), l, {55, 55}), 0);

    elem* n = number(2.5, 100, 200);
    n->mark = 1;
    EXPECT_EQ(hitNumberElement(measuringCanvas(), n, {110, 190}), 1);
    pickContext.calculatorEditsExisting = 1;
    EXPECT_EQ(hitNumberElement(measuringCanvas(), n, {110, 190}), 0);
    n->mark = 0;
    EXPECT_EQ(hitNumberElement(measuringCanvas(), n, {110, 190}), 1);
}

TEST_F(HitBoxTest, NumberTexts) {
    elem* n = number(2.5, 0, 0);
    EXPECT_EQ(numberDisplayText(n), "2.50");
    // The label stays in front of an undefined value, and the message replaces the number alone.
    n->mode = ValueUndefined;
    nameLabel(n, "d=", 0, 0);
    EXPECT_EQ(numberDisplayText(n), "d=" + messageText(1092));

    // A coordinate part takes the decimals of its coordinates element.
    CoordinatesElement* c = allocateCoordinatesElement();
    c->kind = KindCoordenadasPunto;
    c->decimals = 3;
    c->font = font();
    initCoordinateParts(c);
    // The part reaches its coordinates element through parent2, so this link is what brings in the
    // three decimals.
    c->xPart.parent2 = c;
    c->xPart.x = 1.5;
    c->xPart.mode = ValueValid;
    add(c);
    EXPECT_EQ(numberDisplayText(&c->xPart), "1.500");
}

// Up to 1e7 in size a value is written with its fixed decimals. At 2e7 the exponent form takes
// over and the decimals no longer count.
TEST_F(HitBoxTest, NumberFormat) {
    struct Row {
        double value;
        std::int32_t decimals;
        const char* text;
    };
    const Row rows[] = {
        {2.5, 2, "2.50"},        {-3.14159, 3, "-3.142"}, {1234.5678, 0, "1235"},
        {-0.001, 2, "0.00"},     {0, 0, "0"},             {1e7, 1, "10000000.0"},
        {2e7, 2, "2e+07"},       {-2.5e7, 4, "-2.5e+07"}, {0.1 + 0.2, 8, "0.30000000"},
    };
    for (const Row& r : rows) EXPECT_EQ(formatFixedValue(r.decimals, r.value), r.text) << r.value;
    // For NaN and infinity the wording is left open; the texts just must not be empty.
    EXPECT_FALSE(formatFixedValue(2, std::nan("")).empty());
    EXPECT_FALSE(formatFixedValue(2, INFINITY).empty());
}

}  // namespace
