// One offscreen QApplication for the benchmarks that drive widgets.
#pragma once

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace tvx::bench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

}  // namespace tvx::bench
