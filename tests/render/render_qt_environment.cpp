// One QGuiApplication for the whole render test run: fonts and QPainter text need it. gtest_main
// owns main(), so it is registered as a global environment from a static initialiser.
#include <memory>

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class RenderQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QGuiApplication::instance() == nullptr) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "test_render";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const renderQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new RenderQtEnvironment);

}  // namespace
