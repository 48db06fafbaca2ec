// Images of whole objects, regular and star polygons, all crossings with a locus, binding points to
// elements, and redefinition with its reorder: list order stays valid and nothing is left dangling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/engine/curves/curves_test_support.h"
#include "engine/constructions/compound_constructions.h"
#include "engine/model/engine_hooks.h"

namespace {

// Drives the constructions that create or rearrange several elements at once and checks the
// document's element list afterwards. A test builds elements, passes them on in a
// ConstructionRequest or directly to a binding or redefinition call, and then looks at what was
// appended or at the whole order. After a parent is moved, recompute() brings the dependents up to
// date before coordinates are compared. ordered() and referenced() check the two rules that
// reordering and deletion must keep: parents stand before their dependents, and nothing still
// points at a removed element.
constexpr double Pi = std::numbers::pi;

// Adds list inspection to CurveTest, which supplies the document and the element builders. The
// helpers walk the linked list anew on each call, so a vector returned earlier does not follow
// later insertions or moves.
class Compound : public CurveTest {
public:
    std::vector<elem*> elements() const {
        std::vector<elem*> out;
        for (elem* e = doc->firstElement; e; e = e->nextElement) out.push_back(e);
        return out;
    }
    // The elements created after `last` (null: the whole list).
    std::vector<elem*> after(const elem* last) const {
        // A non-null last must still be in the list, because the result starts right behind its
        // position.
        std::vector<elem*> all = elements(), out;
        auto it = last ? std::find(all.begin(), all.end(), last) : all.begin() - 1;
        out.assign(it + 1, all.end());
        return out;
    }
    // Every element stands after everything it refers to (colour drivers may stand anywhere).
    ::testing::AssertionResult ordered() const {
        // The check compares serials, so they are renewed first: after a reorder the old numbers
        // would describe the old positions. An equal serial is a fault too, since it means that an
        // element refers to itself.
        renumberElements(doc->firstElement);
        for (elem* e = doc->firstElement; e; e = e->nextElement) {
            std::string fault;
            auto check = [&](elem* r) {
                if (r->serial >= e->serial)
                    fault = "element " + std::to_string(e->serial) + " refers to " + std::to_string(r->serial);
            };
            forEachReference(e, true, check);
            forEachReference(e, false, check);
            // Parts may point back at the element that owns them, so that reference is exempt;
            // anything else a part refers to has to stand before the owner.
            forEachPart(e, [&](elem* part) { forEachReference(part, false, [&](elem* r) {
                if (r != e) check(r);
            }); });
            if (!fault.empty()) return ::testing::AssertionFailure() << fault;
        }
        return ::testing::AssertionSuccess();
    }
    // No reference of any element of the list (parents, arrays, labels, drivers) is p.
    bool referenced(const elem* p) const {
        // p serves only as an address to compare and is never read through, so the question can be
        // asked after p has been deleted. Labels and colour drivers are compared directly, besides
        // whatever forEachReference reports.
        bool found = false;
        for (elem* e = doc->firstElement; e; e = e->nextElement) {
            forEachReference(e, true, [&](elem* r) { found |= r == p; });
            forEachReference(e, false, [&](elem* r) { found |= r == p; });
            forEachPart(e, [&](elem* part) { found |= part->parent1 == p || part->parent2 == p; });
            found |= e->label == p || e->colourDriver == p;
        }
        return found;
    }
    ConstructionRequest request(elem* p1, elem* p2 = nullptr, elem* p3 = nullptr) {
        ConstructionRequest r;
        r.parent1 = p1;
        r.parent2 = p2;
        r.parent3 = p3;
        return r;
    }
};

// ---- Images under transformations -------------------------------------------------------------

TEST_F(Compound, TheRotatedTriangleIsATriangleOfRotatedVerticesThatFollowsTheOriginal) {
    elem* a = point(100, 0);
    elem* b = point(200, 0);
    elem* c = point(100, 50);
    PolygonElement* triangle = polygon({a, b, c});
    elem* o = point(0, 0);
    elem* angle = number(Pi / 2);
    ConstructionRequest r = request(triangle, o, angle);
    createTransformedImage(&r, KindPuntoGiro);
    EXPECT_EQ(r.parent1, nullptr);
    EXPECT_EQ(r.parent2, nullptr);
    EXPECT_EQ(r.parent3, nullptr);

    const std::vector<elem*> made = after(angle);
    ASSERT_EQ(made.size(), 4u);
    const elem* vertices[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->kind, KindPuntoGiro) << i;
        EXPECT_EQ(made[i]->parent1, vertices[i]) << i;
        EXPECT_EQ(made[i]->parent2, o) << i;
        EXPECT_EQ(made[i]->parent3, angle) << i;
        EXPECT_EQ(made[i]->visible, VisibilityShown) << i;
    }
    ASSERT_EQ(made[3]->kind, KindPoligono);
    auto* image = static_cast<PolygonElement*>(made[3]);
    ASSERT_EQ(image->sideCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image->sides[i].parent1, made[i]) << i;
    EXPECT_TRUE(ordered());

    recompute();
    // A quarter turn about the origin maps (x, y) to (-y, x): (200, 0) goes to (0, 200) and (100,
    // 50) to (-50, 100). After the drag below, (150, 30) goes to (-30, 150).
    EXPECT_NEAR(made[0]->x, 0, 1e-9);
    EXPECT_NEAR(made[0]->y, 100, 1e-9);
    EXPECT_NEAR(made[1]->x, 0, 1e-9);
    EXPECT_NEAR(made[1]->y, 200, 1e-9);
    EXPECT_NEAR(made[2]->x, -50, 1e-9);
    EXPECT_NEAR(made[2]->y, 100, 1e-9);
    // The image follows a dragged vertex.
    c->x = 150;
    c->y = 30;
    recompute();
    EXPECT_NEAR(made[2]->x, -30, 1e-9);
    EXPECT_NEAR(made[2]->y, 150, 1e-9);
    EXPECT_NEAR(image->sides[2].x, -30, 1e-9);
}

// What each object becomes under a translation: the kinds created, in order, and which are shown.
struct ImageRow {
    const char* name;
    std::function<elem*(Compound&)> object;
    std::vector<std::pair<std::int32_t, std::int32_t>> created;  // (kind, visible)
};

TEST_F(Compound, EveryObjectClassHasItsImageRecipe) {
    // On marks hidden helper points placed on the original, used where an object has too few
    // points of its own. A parallel has one, so a second is taken on the line, both are
    // translated, and the image is a line by two points.
    const std::int32_t S = VisibilityShown, H = VisibilityHidden, T = KindPuntoTraslacion, On = KindPuntoEnElemento;
    const std::vector<ImageRow> rows = {
        {"point", [](Compound& f) { return f.point(1, 2); }, {{T, S}}},
        {"line by two points", [](Compound& f) { return f.make(KindRectaPor2Puntos, f.point(0, 0), f.point(1, 0)); },
         {{T, S}, {T, H}, {KindRectaPor2Puntos, S}}},
        {"ray by two points",
         [](Compound& f) { return f.make(KindSemirectaPor2Puntos, f.point(0, 0), f.point(1, 0)); },
         {{T, S}, {T, H}, {KindSemirectaPor2Puntos, S}}},
        {"perpendicular bisector", [](Compound& f) { return f.make(KindMediatriz, f.point(0, 0), f.point(10, 0)); },
         {{On, H}, {On, H}, {T, H}, {T, H}, {KindRectaPor2Puntos, S}}},
        {"parallel",
         [](Compound& f) {
             elem* l = f.make(KindRectaPor2Puntos, f.point(0, 0), f.point(1, 0));
             return f.make(KindRectaParalela, l, f.point(0, 5));
         },
         {{On, H}, {T, S}, {T, H}, {KindRectaPor2Puntos, S}}},
        {"ray by a point", [](Compound& f) { return f.throughPoint(KindSemirectaPor1Punto, f.point(0, 0), 1, 1); },
         {{On, H}, {T, S}, {T, H}, {KindSemirectaPor2Puntos, S}}},
        {"segment", [](Compound& f) { return f.make(KindSegmento, f.point(0, 0), f.point(1, 0)); },
         {{T, S}, {T, S}, {KindSegmento, S}}},
        {"vector", [](Compound& f) { return f.make(KindVector, f.point(0, 0), f.point(1, 0)); },
         {{T, S}, {T, S}, {KindVector, S}}},
        {"circle given the centre",
         [](Compound& f) { return f.throughPoint(KindCircunferenciaCentro, f.point(0, 0), 0, 5); },
         {{On, H}, {T, S}, {T, H}, {KindCircunferenciaCentroPunto, S}}},
        {"circle given radius and centre",
         [](Compound& f) {
             elem* c = f.point(0, 0);
             elem* r1 = f.point(1, 1);
             return f.make(KindCircunferenciaRadioCentro, c, r1, f.point(4, 5));
         },
         {{On, H}, {T, S}, {T, H}, {KindCircunferenciaCentroPunto, S}}},
        {"circle by centre and point",
         [](Compound& f) { return f.make(KindCircunferenciaCentroPunto, f.point(0, 0), f.point(5, 0)); },
         {{T, S}, {T, H}, {KindCircunferenciaCentroPunto, S}}},
        {"arc", [](Compound& f) { return f.make(KindArco3Puntos, f.point(0, 0), f.point(5, 5), f.point(10, 0)); },
         {{T, S}, {T, S}, {T, S}, {KindArco3Puntos, S}}},
        {"conic",
         [](Compound& f) {
             // The conic takes its five points from the shared creation context, not from
             // arguments. The list is cleared afterwards so that later constructions do not find
             // them there.
             creationContext.pointList = {f.point(0, 0), f.point(1, 3), f.point(2, 5), f.point(4, 4), f.point(6, 1)};
             elem* c = f.make(KindConica5Puntos);
             creationContext.pointList.clear();
             return c;
         },
         {{T, S}, {T, S}, {T, S}, {T, S}, {T, S}, {KindConica5Puntos, S}}},
        {"angle", [](Compound& f) { return f.make(KindAngulo, f.point(1, 0), f.point(0, 0), f.point(0, 1)); }, {}},
    };
    for (const ImageRow& row : rows) {
        SetUp();
        elem* object = row.object(*this);
        elem* p = point(0, 0);
        elem* q = point(30, 40);
        ConstructionRequest r = request(object, p, q);
        createTransformedImage(&r, KindPuntoTraslacion);
        const std::vector<elem*> made = after(q);
        ASSERT_EQ(made.size(), row.created.size()) << row.name;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->kind, row.created[i].first) << row.name << " #" << i;
            EXPECT_EQ(made[i]->visible, row.created[i].second) << row.name << " #" << i;
            if (made[i]->kind == T) {
                EXPECT_EQ(made[i]->parent2, p) << row.name;
                EXPECT_EQ(made[i]->parent3, q) << row.name;
            }
        }
        EXPECT_TRUE(ordered()) << row.name;
        recompute();
        // The angle row expects no image at all, and back() on an empty vector would be undefined.
        if (!made.empty()) {
            EXPECT_EQ(made.back()->defined, 1) << row.name;
        }
        TearDown();
    }
    // The loop has already torn down the last row, while the framework still runs TearDown after
    // the body; this SetUp gives it something to tear down.
    SetUp();
}

TEST_F(Compound, TheImageOfAPerpendicularBisectorIsBuiltOnItsPointsAtPlusAndMinusTen) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* bisector = make(KindMediatriz, a, b);
    elem* p = point(0, 0);
    elem* q = point(0, 30);
    ConstructionRequest r = request(bisector, p, q);
    createTransformedImage(&r, KindPuntoTraslacion);
    const std::vector<elem*> made = after(q);
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(made[0]->parent1, bisector);
    EXPECT_EQ(made[0]->y2, 10.0);
    EXPECT_EQ(made[1]->parent1, bisector);
    EXPECT_EQ(made[1]->y2, -10.0);
    EXPECT_EQ(made[2]->parent1, made[0]);
    EXPECT_EQ(made[3]->parent1, made[1]);
    EXPECT_EQ(made[4]->parent1, made[2]);
    EXPECT_EQ(made[4]->parent2, made[3]);
    recompute();
    // Still the vertical x = 50, translated along itself.
    EXPECT_NEAR(made[4]->x, 50, 1e-9);
    EXPECT_NEAR(made[4]->x2, 50, 1e-9);
    // x = 50 alone would also hold if both defining points had fallen together; the distance in y
    // shows that they still determine a line.
    EXPECT_GT(std::fabs(made[4]->y - made[4]->y2), 1.0);
}

// ---- Regular and star polygons ----------------------------------------------------------------

TEST_F(Compound, RegularAndStarPolygonsRotateTheFirstVertexByStepsOfTwoPiKOverN) {
    struct Row {
        // n is the number of vertices and k the step: 5/2 turns 144 degrees from one vertex to the
        // next, 5/1 turns 72. They travel in the request's mode and kind fields.
        std::int32_t n, k;
    };
    for (const Row row : {Row{5, 1}, Row{5, 2}, Row{6, 1}, Row{7, 3}}) {
        SetUp();
        elem* c = point(10, 20);
        elem* v = point(110, 20);
        ConstructionRequest r = request(c, v);
        r.mode = row.n;
        r.kind = row.k;
        createRegularPolygon(&r);
        EXPECT_EQ(r.parent1, nullptr);
        const std::vector<elem*> made = after(v);
        // v itself is the first vertex, so n - 1 rotated points and one polygon are created: four
        // points and the polygon for n = 5. That is also why vertex i is made[i - 1] below.
        ASSERT_EQ(made.size(), static_cast<std::size_t>(row.n)) << row.n << "/" << row.k;
        ASSERT_EQ(made.back()->kind, KindPoligono);
        auto* poly = static_cast<PolygonElement*>(made.back());
        EXPECT_EQ(poly->mode, -1);
        ASSERT_EQ(poly->sideCount, row.n);
        EXPECT_EQ(poly->sides[0].parent1, v);
        recompute();
        for (std::int32_t i = 1; i < row.n; ++i) {
            elem* vi = made[i - 1];
            EXPECT_EQ(vi->kind, KindVerticePoligonoRegular);
            EXPECT_EQ(vi->parent1, c);
            EXPECT_EQ(vi->parent2, v);
            // The stored angle is not reduced to one turn: for 5/2 and i = 4 it is 576 degrees,
            // held in radians as about 10.05.
            EXPECT_NEAR(vi->y2, i * 2 * Pi * row.k / row.n, 1e-12);
            EXPECT_EQ(poly->sides[i].parent1, vi) << "sides join the vertices in creation order";
            const double angle = i * 2 * Pi * row.k / row.n;
            EXPECT_NEAR(vi->x, 10 + 100 * std::cos(angle), 1e-9) << row.n << "/" << row.k << " #" << i;
            EXPECT_NEAR(vi->y, 20 + 100 * std::sin(angle), 1e-9) << row.n << "/" << row.k << " #" << i;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Compound, TheStarFiveTwoVisitsTheVerticesAtMultiplesOf144Degrees) {
    elem* c = point(0, 0);
    elem* v = point(100, 0);
    ConstructionRequest r = request(c, v);
    r.mode = 5;
    r.kind = 2;
    createRegularPolygon(&r);
    recompute();
    auto* poly = static_cast<PolygonElement*>(doc->lastElement);
    ASSERT_EQ(poly->kind, KindPoligono);
    // The sides start at 0, 144, 288, 432 and 576 degrees, which are the pentagon's corners at 0,
    // 144, 288, 72 and 216. The first side is therefore 200 sin 72 = 190.2 long, against 117.6 for
    // a side of the pentagon.
    for (int i = 0; i < 5; ++i) {
        const double deg = 144.0 * i * Pi / 180.0;
        EXPECT_NEAR(poly->sides[i].x, 100 * std::cos(deg), 1e-9) << i;
        EXPECT_NEAR(poly->sides[i].y, 100 * std::sin(deg), 1e-9) << i;
    }
    // v0 -> v144 is a diagonal of the pentagon, not a side.
    EXPECT_NEAR(computeDistance(poly->sides[0].x, poly->sides[0].y, poly->sides[0].x2, poly->sides[0].y2),
                200 * std::sin(72 * Pi / 180), 1e-9);
}

TEST_F(Compound, APolygonOfFewerThanThreeVerticesIsNotBuilt) {
    elem* c = point(0, 0);
    elem* v = point(100, 0);
    for (std::int32_t n : {-1, 0, 1, 2}) {
        ConstructionRequest r = request(c, v);
        r.mode = n;
        r.kind = 1;
        createRegularPolygon(&r);
        // A refused request appends nothing, so c and v can serve for the next count as well.
        EXPECT_EQ(doc->lastElement, v) << n;
    }
}

// ---- All crossings with a locus ---------------------------------------------------------------

TEST_F(Compound, EveryCrossingOfALocusBecomesAnIntersectionPointAndNoCrossingGivesNone) {
    // The midpoint of a driver on a circle of radius 100 and (200, 0): a ring of radius 50 about (100, 0).
    elem* circle = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* driver = pointOn(circle, 0.3);
    CurveElement* ring = locus(make(KindPuntoMedio, driver, point(200, 0)), driver);
    elem* far = make(KindRectaPor2Puntos, point(-1000, 500), point(1000, 500));
    elem* through = make(KindRectaPor2Puntos, point(-1000, 25), point(1000, 25));
    recompute();

    elem* last = doc->lastElement;
    ConstructionRequest r = request(far, ring);
    createAllIntersections(&r);
    EXPECT_EQ(doc->lastElement, last);

    r = request(through, ring);  // the other element first: the curve is still the first parent
    createAllIntersections(&r);
    const std::vector<elem*> made = after(last);
    ASSERT_EQ(made.size(), 2u);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(made[i]->kind, KindPuntoInterseccion);
        EXPECT_EQ(made[i]->parent1, ring);
        EXPECT_EQ(made[i]->parent2, through);
        EXPECT_EQ(made[i]->mode, CaseCurve);
        // aux numbers the crossings from 0, which tells the two points apart although they share
        // both parents and the mode.
        EXPECT_EQ(made[i]->aux, i);
    }
    EXPECT_EQ(r.parent1, nullptr);
    recompute();
    // y = 25 is half the ring's radius, so the line meets it at 30 and 150 degrees: x = 100 + 43.3
    // and 100 - 43.3, a gap of 86.6. The gap is compared without its sign, so either order of the
    // two points passes.
    const double dx = 50 * std::cos(Pi / 6);
    EXPECT_NEAR(made[0]->y, 25, 1e-6);
    EXPECT_NEAR(std::fabs(made[0]->x - made[1]->x), 2 * dx, 0.01);
}

// ---- Binding ----------------------------------------------------------------------------------

TEST_F(Compound, BindingParametersByCarrier) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* ray = make(KindSemirectaPor2Puntos, a, b);
    // Runs along the x axis like the line by two points, but is measured differently: at x = 30
    // this one gives the distance 30, where a fraction of the way from a to b would be 0.3.
    elem* byPoint = throughPoint(KindRectaPorPunto, a, 100, 0);
    elem* segment = make(KindSegmento, a, b);
    // Rises 100 over a width of 10, and its parameter follows the height: at (7, 50) it is 50 /
    // 100 = 0.5, whereas the foot of a perpendicular would give about 0.502.
    elem* steep = make(KindSegmento, point(0, 0), point(10, 100));
    elem* circle = make(KindCircunferenciaCentroPunto, a, b);
    PolygonElement* square = polygon({a, b, point(100, 100), point(0, 100)});
    recompute();
    struct Row {
        const char* name;
        const elem* target;
        // On a polygon t is the side index plus the fraction along that side: (-1, 40) lies by
        // side 3, which runs from (0, 100) down to (0, 0), so t = 3 + 0.6. On the circle it is the
        // angle counted upwards from 0, so a point below the centre gives 3 pi / 2 and not -pi /
        // 2.
        double x, y, t;
        std::int32_t side;
    };
    const Row rows[] = {
        {"line at its first point", line, 0, 3, 0.0, 0},
        {"line behind its first point", line, -50, 3, -0.5, 0},
        {"line beyond its second point", line, 250, -2, 2.5, 0},
        {"line through one point measures distance", byPoint, 30, 4, 30.0, 0},
        {"line through one point behind", byPoint, -30, 4, -30.0, 0},
        {"ray forward", ray, 40, 1, 0.4, 0},
        {"ray never behind its origin", ray, -40, 1, 0.0, 0},
        {"segment at its end", segment, 100, 0, 1.0, 0},
        {"segment inside", segment, 25, 2, 0.25, 0},
        {"segment kept on itself", segment, 103, 0, 1.0, 0},
        {"steep segment crosses horizontally", steep, 7, 50, 0.5, 0},
        {"circle quarter turn", circle, 0, 60, Pi / 2, 0},
        {"circle three quarters", circle, 0, -60, 3 * Pi / 2, 0},
        {"square second side", square, 102, 25, 1.25, 1},
        {"square last side", square, -1, 40, 3.6, 3},
    };
    for (const Row& row : rows) {
        // -7 is no valid side, so the check below shows that the call writes side for each
        // carrier, with 0 for those that have no sides.
        std::int32_t side = -7;
        EXPECT_NEAR(bindingParameter(row.target, side, row.x, row.y), row.t, 1e-9) << row.name;
        EXPECT_EQ(side, row.side) << row.name;
    }
}

TEST_F(Compound, ANewBoundPointLiesOnItsCarrierWithTheComputedParameter) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    PolygonElement* square = polygon({a, b, point(100, 100), point(0, 100)});
    recompute();
    // A null point asks for a new one. (102, 25) lies just off side 1, so the point lands on that
    // side with mode 1 and parameter 1 + 25 / 100 = 1.25.
    elem* p = bindPointToElement(square, nullptr, 0, 102, 25);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, doc->lastElement);
    EXPECT_EQ(p->kind, KindPuntoEnElemento);
    EXPECT_EQ(p->parent1, square);
    EXPECT_EQ(p->mode, 1);
    EXPECT_NEAR(p->y2, 1.25, 1e-12);
    EXPECT_AT(p, 100, 25);  // recomputed by the binding itself
    // Nothing is bound to what cannot carry a point.
    EXPECT_EQ(bindPointToElement(a, nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(doc->lastElement, p);
}

TEST_F(Compound, RebindingAFreePointToALaterLineMovesItAndItsDependentsBehindTheLine) {
    elem* p = point(30, 40);
    elem* r = point(60, 40);
    elem* circle = make(KindCircunferenciaCentroPunto, p, r);
    elem* mid = make(KindPuntoMedio, p, r);
    elem* unrelated = point(5, 5);
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* line = make(KindRectaPor2Puntos, a, b);
    recompute();

    // The line stands behind p in the list, so p could not refer to it from its old place. p,
    // circle and mid therefore move to the end, while r stays, although both dependents use it.
    ASSERT_EQ(bindPointToElement(line, p, 0, 30, 40), p);
    EXPECT_TRUE(ordered());
    // The unmarked elements keep their relative order; p and its dependents follow in theirs.
    const std::vector<elem*> expected = {r, unrelated, a, b, line, p, circle, mid};
    EXPECT_EQ(elements(), expected);
    EXPECT_EQ(doc->lastElement, mid);
    EXPECT_EQ(p->kind, KindPuntoEnElemento);
    EXPECT_EQ(p->parent1, line);
    EXPECT_EQ(p->parent2, nullptr);
    EXPECT_NEAR(p->y2, 0.3, 1e-12);
    EXPECT_AT(p, 30, 0);
    EXPECT_AT(mid, 45, 20);
    // Its dependents follow it along the line.
    b->x = 200;
    recompute();
    EXPECT_AT(p, 60, 0);
    EXPECT_AT(mid, 60, 20);
    EXPECT_NEAR(circle->x, 60, 1e-9);
}

TEST_F(Compound, ReorderMovesNothingWhenTheNewElementAlreadyStandsFirstButStillMarks) {
    elem* a = point(0, 0);
    elem* p = point(1, 1);
    elem* seg = make(KindSegmento, p, a);
    elem* other = point(3, 3);
    const std::vector<elem*> before = elements();
    // The first argument is the element that moves with its dependents, the second the one they
    // must stand behind. a is already in front, so success means no movement here, but mark must
    // still single out p and seg.
    ASSERT_EQ(moveDependentsBehind(p, a), 1);
    EXPECT_EQ(elements(), before);
    EXPECT_NE(p->mark, 0);
    EXPECT_NE(seg->mark, 0);
    EXPECT_EQ(other->mark, 0);
    EXPECT_EQ(a->mark, 0);
}

TEST_F(Compound, ACarrierThatDependsOnThePointOrANonPointIsRefused) {
    elem* p = point(0, 0);
    elem* q = point(100, 0);
    elem* line = make(KindRectaPor2Puntos, p, q);
    const std::vector<elem*> before = elements();
    // The line is built on p, so binding p to it would make each depend on the other, and no list
    // order could satisfy that. A refusal must leave kind and order as they were.
    EXPECT_EQ(bindPointToElement(line, p, 0, 50, 0), nullptr);
    EXPECT_EQ(p->kind, KindPuntoLibre);
    EXPECT_EQ(elements(), before);
    EXPECT_EQ(redefineElement(line, p), 0);
    EXPECT_EQ(elements(), before);
    EXPECT_EQ(moveDependentsBehind(p, line), 0);
    EXPECT_EQ(elements(), before);
    // Only points are bound: a segment record never turns into a point.
    elem* seg = make(KindSegmento, point(0, 5), point(9, 5));
    EXPECT_EQ(bindPointToElement(line, seg, 0, 5, 0), nullptr);
    EXPECT_EQ(seg->kind, KindSegmento);
}

TEST_F(Compound, RebindingResetsTheParametersOfDependentPointsOnLoci) {
    elem* c1 = make(KindCircunferenciaCentroPunto, point(0, 0), point(100, 0));
    elem* driver = pointOn(c1, 0.3);
    CurveElement* trace = locus(make(KindPuntoMedio, driver, point(200, 0)), driver);
    elem* onTrace = pointOn(trace, 0.7);
    elem* seg = make(KindSegmento, point(0, -50), point(100, -50));
    recompute();
    // Set by hand right before the rebinding, so that the 0.0 afterwards comes from that call. The
    // locus takes another shape when its driver changes carrier, and an old position on it no
    // longer means the same place.
    onTrace->y2 = 0.7;
    ASSERT_EQ(bindPointToElement(seg, driver, 0, 50, -50), driver);
    EXPECT_EQ(onTrace->y2, 0.0);
    EXPECT_NEAR(driver->y2, 0.5, 1e-12);
    EXPECT_TRUE(ordered());
}

// ---- Redefinition -----------------------------------------------------------------------------

TEST_F(Compound, RedefiningAPointByALaterPointMovesItsDependentsAndRemovesIt) {
    elem* a = point(0, 0);
    elem* c = point(50, 50);
    elem* seg = make(KindSegmento, a, c);
    elem* mid = make(KindPuntoMedio, seg->parent1, c);
    elem* nameA = make(KindNombre, a);
    a->label = nameA;
    a->colour = 0x123456;
    a->style = 3;
    a->visible = VisibilityHidden;
    // The traced list holds element pointers outside the element chain, so redefinition has to
    // replace a here as well.
    doc->tracedElements = {a};
    elem* b = point(100, 0);
    recompute();

    // The new element comes first, the old one second. b was created last, so seg, mid and nameA
    // have to end up behind it. b also takes over a's label, colour, style, visibility and place
    // in the traced list.
    ASSERT_EQ(redefineElement(b, a), 1);
    EXPECT_TRUE(ordered());
    EXPECT_FALSE(referenced(a));
    const std::vector<elem*> left = elements();
    EXPECT_EQ(std::count(left.begin(), left.end(), a), 0);
    EXPECT_EQ(seg->parent1, b);
    EXPECT_EQ(mid->parent1, b);
    EXPECT_EQ(b->label, nameA);
    EXPECT_EQ(nameA->parent1, b);
    EXPECT_EQ(b->colour, 0x123456);
    EXPECT_EQ(b->style, 3);
    EXPECT_EQ(b->visible, VisibilityHidden);
    EXPECT_EQ(doc->tracedElements, std::vector<elem*>{b});
    recompute();
    EXPECT_AT(mid, 75, 25);
}

TEST_F(Compound, WhenBothHaveLabelsTheOldLabelGoes) {
    elem* a = point(0, 0);
    elem* nameA = make(KindNombre, a);
    a->label = nameA;
    elem* b = point(10, 0);
    elem* nameB = make(KindNombre, b);
    b->label = nameB;
    // Its ends are the two points being merged. After the call both parents are b, and the segment
    // stays in the list all the same.
    elem* seg = make(KindSegmento, a, b);
    ASSERT_EQ(redefineElement(b, a), 1);
    const std::vector<elem*> expected = {b, nameB, seg};
    EXPECT_EQ(elements(), expected);
    EXPECT_EQ(b->label, nameB);
    EXPECT_EQ(seg->parent1, b);
    EXPECT_TRUE(ordered());
}

// Holds pointers as the canvas does and drops them when the engine reports a deletion.
struct HeldPointers : EngineHooks {
    std::vector<elem*> held;
    std::vector<elem*> destroyed;
    void elementDestroyed(elem* e) override {
        destroyed.push_back(e);
        held.erase(std::remove(held.begin(), held.end(), e), held.end());
    }
};

// Installs the recording hooks around a test. They are set after the base SetUp and cleared before
// the base TearDown, so tearing down the document reports nothing to them and the global pointer
// does not outlive the fixture.
class CompoundHeld : public Compound {
public:
    HeldPointers hooks;
    void SetUp() override {
        Compound::SetUp();
        engineHooks = &hooks;
    }
    void TearDown() override {
        engineHooks = nullptr;
        Compound::TearDown();
    }
};

TEST_F(CompoundHeld, BindingThenDeletingLeavesNoDanglingReference) {
    elem* a = point(0, 0);
    elem* b = point(100, 0);
    elem* line = make(KindRectaPor2Puntos, a, b);
    elem* q = point(20, 20);
    elem* seg = make(KindSegmento, q, b);
    recompute();
    elem* fresh = bindPointToElement(line, nullptr, 0, 70, 3);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(bindPointToElement(line, q, 0, 20, 20), q);
    hooks.held = {fresh, q, seg, line};
    // fresh and q lie on the line and seg hangs on q, so all four held pointers go. a and b remain
    // because the line depends on them, not the other way round.
    deleteWithDependents(line);
    EXPECT_EQ(hooks.held, std::vector<elem*>{});
    const std::vector<elem*> expected = {a, b};
    EXPECT_EQ(elements(), expected);
    recompute();  // reads nothing freed (the sanitizer build checks)
}

TEST_F(CompoundHeld, RedefinitionRepointsTheListBeforeDeletingAndHoldersDropTheOldPoint) {
    elem* a = point(0, 0);
    elem* c = point(40, 0);
    elem* seg = make(KindSegmento, a, c);
    elem* driven = point(5, 5);
    driven->colourDriver = a;  // a colour driver is a reference too
    elem* b = point(100, 0);
    hooks.held = {seg, a, b};
    ASSERT_EQ(redefineElement(b, a), 1);
    // Exactly one deletion is reported: seg already refers to b by then, so it is not taken along
    // as a dependent of a.
    EXPECT_EQ(hooks.destroyed, std::vector<elem*>{a});
    EXPECT_EQ(hooks.held, (std::vector<elem*>{seg, b}));
    EXPECT_FALSE(referenced(a));
    EXPECT_EQ(driven->colourDriver, b);
    EXPECT_TRUE(ordered());
    recompute();
    // seg starts at its first parent, now b, so x goes from 0 to 100.
    EXPECT_NEAR(seg->x, 100, 1e-9);
}

}  // namespace
