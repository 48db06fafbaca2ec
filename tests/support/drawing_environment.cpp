// The suites that link the drawing start with its parametric colour rule handed to the curve
// engine, as the program's start-up does (the engine's own wiring is engine_environment.cpp).
#include <gtest/gtest.h>

#include "render/view.h"

namespace {

class DrawingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { installParametricColours(); }
};

[[maybe_unused]] ::testing::Environment* const drawingEnvironment =
    ::testing::AddGlobalTestEnvironment(new DrawingEnvironment);

}  // namespace
