// Every suite over the engine starts wired as the program wires it at start-up: the engine's
// tables filled and the curve engine's hooks installed, and in the suites that link the drawing
// (ZEMA_TEST_DRAWING) its parametric colour rule handed to the curve engine. gtest_main owns
// main(), so it comes from a global test environment; fixtures that stand in for a hook put the
// installed one back when they end.
#include <gtest/gtest.h>

#include "engine/engine_setup.h"
#ifdef ZEMA_TEST_DRAWING
#include "render/view.h"
#endif

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setUpEngine();
#ifdef ZEMA_TEST_DRAWING
        installParametricColours();
#endif
    }
};

[[maybe_unused]] ::testing::Environment* const engineEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace
