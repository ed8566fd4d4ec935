// One QApplication for the whole test binary, made when the tests run (not
// when ctest only lists them, so listing needs no display).
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // ctest sets these; a binary started by hand gets the same.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SOLVER_NO_MESSAGE_BOX", "1");
    app_ = new QApplication(argc_, argv_);
    QApplication::setQuitOnLastWindowClosed(false);  // tests close windows and go on
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[16] = "window_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

[[maybe_unused]] testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
