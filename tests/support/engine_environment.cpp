// Every test suite starts with the engine wired as the program wires it at start-up: tables
// filled and the curve engine's hooks installed. gtest_main owns main(), so it comes from a global
// test environment; fixtures that stand in for a hook put the installed one back when they end.
#include <gtest/gtest.h>

#include "engine/engine_setup.h"

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { setUpEngine(); }
};

[[maybe_unused]] ::testing::Environment* const engineEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace
