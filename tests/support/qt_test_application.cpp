// One QApplication for a whole Qt test run, alive while the tests run and gone before the program's
// exit handlers (Qt's own globals are torn down there, and an application outliving them crashes).
// gtest_main owns main(), so it comes from a global test environment; tests run offscreen unless the
// caller chose a platform.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (QApplication::instance() == nullptr) app_ = std::make_unique<QApplication>(argumentCount_, arguments_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argumentCount_ = 1;
    char programName_[16] = "zema_tests";
    char* arguments_[2] = {programName_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qtTestApplication =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace
