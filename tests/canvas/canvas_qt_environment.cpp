// One QGuiApplication for the canvas tests: the hover hint measures and draws text on the back
// buffer. gtest_main owns main(), so the application comes from a global test environment.
#include <memory>

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class CanvasQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QGuiApplication::instance() == nullptr) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "test_canvas";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const canvasQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CanvasQtEnvironment);

}  // namespace
