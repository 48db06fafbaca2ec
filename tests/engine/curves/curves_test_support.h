// The curve tests' world: the construction fixture with the curve engine installed and a clear
// curve context, builders for loci, functions and graphs, and a snapshot of every element's state
// to show that a sweep leaves the construction exactly as it found it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/expr/expr_compiler.h"
#include "engine/curves/loci.h"
#include "tests/engine/recompute/recompute_test_support.h"

class CurveTest : public ConstructionTest {
public:
    void SetUp() override {
        ConstructionTest::SetUp();
        installCurveEngineHooks();
        curveEngineContext = CurveEngineContext{};
        doc->viewLeft = -400.0;
        doc->viewTop = 300.0;
        doc->viewRight = 400.0;
        doc->viewBottom = -300.0;
    }
    void TearDown() override {
        curveEngineContext = CurveEngineContext{};
        ConstructionTest::TearDown();
    }

    CurveElement* locus(elem* traced, elem* driver) {
        return static_cast<CurveElement*>(make(KindLugarGeometrico, traced, driver));
    }
    // A function element of the calculator's kind for `text` over the parameters given.
    funcion* function(const std::string& text, std::int32_t type, std::vector<elem*> params = {}) {
        CompiledExpression compiled;
        const std::string letters = std::string("ABCDEFG").substr(0, params.size());
        EXPECT_EQ(compileExpressionText(text, letters, 0, type, compiled), 1) << text;
        creationContext.calcOperands = params;
        creationContext.calcFunctions.clear();
        creationContext.calcExpressionText = text;
        creationContext.calcPostfixCodes = compiled.postfixCodes;
        creationContext.currentFunctionType = type;
        auto* f = static_cast<funcion*>(make(KindFuncion));
        creationContext.calcOperands.clear();
        return f;
    }
    AxesElement* axesAt(double x, double y) { return static_cast<AxesElement*>(make(KindEjesCoordenadas, point(x, y))); }
    CurveElement* graph(funcion* f, AxesElement* axes, double start, double end) {
        auto* g = static_cast<CurveElement*>(make(KindRepresentacionFuncion, f, axes));
        g->y = start;
        g->x2 = end;
        return g;
    }

    // Everything recomputation may write, of every element and part, in list order.
    using State = std::tuple<std::int32_t, double, double, double, double, std::int32_t, std::int32_t, std::int32_t>;
    std::vector<State> snapshot() const {
        std::vector<State> s;
        auto take = [&s](const elem* e) {
            s.emplace_back(e->kind, e->x, e->y, e->x2, e->y2, e->defined, e->serial, e->mark);
        };
        for (elem* e = doc->firstElement; e; e = e->nextElement) {
            take(e);
            forEachPart(e, take);
        }
        return s;
    }
};
