// Hand-built carriers for the geometry kernel tests: elements with their positions set as
// recomputation leaves them, owned by a small arena, and a fixture with a current document.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/geometry/checked_math.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/options/program_options.h"

constexpr double Pi = std::numbers::pi;

inline void expectPointNear(Point p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol) << "x of (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(p.y, y, tol) << "y of (" << p.x << ", " << p.y << ")";
}

// A fresh current document (view at the origin) and the normal scale for every test.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = std::make_unique<Documento_zema>();
        currentDocument = document.get();
        viewScale = 1.0;
        programOptions.pickTolerance = 8;
        mathErrorFlag = 0;
    }
    void TearDown() override {
        currentDocument = nullptr;
        document.reset();
        viewScale = 1.0;
    }
    std::unique_ptr<Documento_zema> document;
};

struct ElementDeleter {
    void operator()(elem* e) const { destroyElement(e); }
};

// Owns the elements a test builds; every element is defined.
class Carriers {
public:
    template <typename T = elem>
    T* make(std::int32_t kind) {
        auto* e = new T;
        e->kind = kind;
        e->defined = 1;
        owned_.emplace_back(e);
        return e;
    }
    elem* point(double x, double y, std::int32_t kind = KindPuntoLibre) {
        elem* p = make(kind);
        p->x = x;
        p->y = y;
        return p;
    }
    // Lines, rays, segments and vectors: first point (x, y), second (x2, y2); segments and
    // vectors also get their two end points as parents.
    elem* straight(std::int32_t kind, Point a, Point b) {
        elem* e = make(kind);
        e->x = a.x;
        e->y = a.y;
        e->x2 = b.x;
        e->y2 = b.y;
        if (kind == KindSegmento || kind == KindVector) {
            e->parent1 = point(a.x, a.y);
            e->parent2 = point(b.x, b.y);
        }
        return e;
    }
    elem* circle(Point centre, Point on) {
        elem* c = make(KindCircunferenciaCentroPunto);
        c->parent1 = point(centre.x, centre.y);
        c->parent2 = point(on.x, on.y);
        c->x = centre.x;
        c->y = centre.y;
        c->x2 = on.x;
        c->y2 = on.y;
        return c;
    }
    elem* arc(Point start, Point middle, Point end, Point centre, std::int32_t mode) {
        elem* a = make(KindArco3Puntos);
        a->parent1 = point(start.x, start.y);
        a->parent2 = point(middle.x, middle.y);
        a->parent3 = point(end.x, end.y);
        a->x = centre.x;
        a->y = centre.y;
        a->x2 = start.x;
        a->y2 = start.y;
        a->mode = mode;
        return a;
    }
    PolygonElement* polygon(const std::vector<Point>& vertices) {
        auto* p = make<PolygonElement>(KindPoligono);
        const auto n = static_cast<std::int32_t>(vertices.size());
        p->sideCount = n;
        p->sides.resize(static_cast<std::size_t>(n) + 1);
        std::vector<elem*> v;
        for (Point q : vertices) v.push_back(point(q.x, q.y));
        for (std::int32_t i = 0; i < n; ++i) {
            elem& s = p->sides[i];
            s.kind = KindLadoPoligono;
            s.parent1 = v[i];
            s.parent2 = v[(i + 1) % n];
            s.parent3 = p;
            s.x = v[i]->x;
            s.y = v[i]->y;
            s.x2 = v[(i + 1) % n]->x;
            s.y2 = v[(i + 1) % n]->y;
            s.defined = 1;
        }
        return p;
    }
    // An ellipse with semi-axes a (x) and b (y) about the origin, sampled clockwise from the top
    // as the conic fitting lays it out, with its coefficients (y², xy, x², y, x, 1).
    ConicElement* ellipse(double a, double b, std::int32_t type = 1) {
        auto* c = make<ConicElement>(KindConica5Puntos);
        c->conicType = type;
        const double k[6] = {1.0, 0.0, (b * b) / (a * a), 0.0, 0.0, -b * b};
        for (int i = 0; i < 6; ++i) c->coefficients[i] = k[i];
        for (int i = 0; i < ConicSampleCount; ++i) {
            const double theta = 2.0 * Pi * i / ConicSampleCount;
            c->conicSamples[i] = Point{a * std::sin(theta), b * std::cos(theta)};
        }
        return c;
    }
    // A curve with n samples; parameters and points are filled by the test.
    CurveElement* curve(std::int32_t kind, int n) {
        auto* c = make<CurveElement>(kind);
        c->sampleCount = c->usedSamples = n;
        c->samplePoints.assign(n, Point{});
        c->sampleSecondPoints.assign(n, Point{});
        c->sampleParameters.assign(n, 0.0);
        c->sampleColours.assign(n, 0);
        return c;
    }
    elem* pointOn(elem* carrier, double t = 0.0) {
        elem* p = make(KindPuntoEnElemento);
        p->parent1 = carrier;
        p->y2 = t;
        return p;
    }

private:
    std::vector<std::unique_ptr<elem, ElementDeleter>> owned_;
};
