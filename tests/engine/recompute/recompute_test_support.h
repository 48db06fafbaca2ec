// Constructions for the creation and recomputation tests, built the way the tools build them: a
// request filled, `createElement`, then the pass. The fixture owns a fresh current document and
// resets the options and the creation context; the curve hooks are empty while a test runs, so a
// test can stand in for the curve engine, and installed again after it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/curves/loci.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/recompute/intersection_points.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/options/tool_codes.h"

class ConstructionTest : public ::testing::Test {
public:  // the helpers are used from the rows of table-driven tests
    std::unique_ptr<Documento_zema> doc;

    void SetUp() override {
        initConstructionTables();
        programOptions = ProgramOptions{};
        creationContext = CreationContext{};
        curveEngineHooks = CurveEngineHooks{};
        viewScale = 1.0;
        doc = std::make_unique<Documento_zema>();
        doc->pixelsPerUnit = 40;
        doc->lengthUnit = UnitCm;
        doc->angleUnit = UnitRadians;
        doc->coordinateSystem = CoordinatesRectangular;
        currentDocument = doc.get();
    }
    void TearDown() override {
        currentDocument = nullptr;
        creationContext = CreationContext{};
        installCurveEngineHooks();  // as the suite's set-up left them, for the tests that follow
        doc.reset();
    }

    // One element from a request of its own.
    elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, elem* p3 = nullptr) {
        ConstructionRequest request;
        request.kind = kind;
        request.parent1 = p1;
        request.parent2 = p2;
        request.parent3 = p3;
        request.mode = -1;
        return createElement(&request);
    }
    elem* point(double x, double y) {
        ConstructionRequest request;
        request.kind = KindPuntoLibre;
        request.x = x;
        request.y = y;
        return createElement(&request);
    }
    // A point on a carrier at parameter t.
    elem* pointOn(elem* carrier, double t) {
        elem* p = make(KindPuntoEnElemento, carrier);
        p->y2 = t;
        return p;
    }
    // An intersection point as the intersection tool makes it, solution s.
    elem* intersection(elem* a, elem* b, std::int32_t s) {
        creationContext.currentTool = ToolPuntoInter;
        ConstructionRequest request;
        request.kind = KindPuntoInterseccion;
        request.parent1 = a;
        request.parent2 = b;
        request.mode = s;
        elem* e = createElement(&request);
        creationContext.currentTool = ToolSel;
        return e;
    }
    // A line, ray or circle through one point with a stored direction or radius point.
    elem* throughPoint(std::int32_t kind, elem* p, double x2, double y2) {
        ConstructionRequest request;
        request.kind = kind;
        request.parent1 = p;
        request.x = p->x;
        request.y = p->y;
        request.x2 = x2;
        request.y2 = y2;
        return createElement(&request);
    }
    PolygonElement* polygon(std::initializer_list<elem*> vertices) {
        creationContext.pointList.assign(vertices);
        auto* p = static_cast<PolygonElement*>(make(KindPoligono));
        creationContext.pointList.clear();
        return p;
    }
    // A parameter (a number without parents) of value v.
    elem* number(double v) {
        creationContext.calcResult = v;
        return make(KindParametro);
    }
    // Two lines crossing at (x, y) while `offset` is not 0, parallel when it is: a point that can be
    // made to vanish and come back.
    struct Vanishing {
        elem* a1;
        elem* point;
    };
    Vanishing vanishingPoint(double x, double y) {
        elem* a1 = this->point(x - 10.0, y);
        elem* a2 = this->point(x + 10.0, y);
        elem* b1 = this->point(x, y - 10.0);
        elem* b2 = this->point(x, y + 10.0);
        elem* la = make(KindRectaPor2Puntos, a1, a2);
        elem* lb = make(KindRectaPor2Puntos, b1, b2);
        return {a1, intersection(la, lb, 0)};
    }
    // Makes the vanishing point's first line parallel to its second, or crossing it again.
    static void setVanished(Vanishing& v, bool vanished) {
        const elem* a2 = v.point->parent1->parent2;
        if (vanished) {
            v.a1->x = a2->x;
            v.a1->y = a2->y - 20.0;
        } else {
            v.a1->x = a2->x - 20.0;
            v.a1->y = a2->y;
        }
    }

    static void recompute() { recomputationPass(); }
    static double dist(const elem* a, const elem* b) { return computeDistance(a->x, a->y, b->x, b->y); }
    static double dist(const elem* a, double x, double y) { return computeDistance(a->x, a->y, x, y); }
};

#define EXPECT_AT(e, X, Y)                      \
    do {                                        \
        EXPECT_EQ((e)->defined, 1);             \
        EXPECT_NEAR((e)->x, (X), 1e-9);         \
        EXPECT_NEAR((e)->y, (Y), 1e-9);         \
    } while (0)
