// Every test program runs with one QApplication on Qt's offscreen platform (unless a display
// platform is chosen in the environment), so model, view and drawing tests share one set-up.
// The user's cache directory (the module probe cache) is one of the test program's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "TestPaths.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const zv::test::TempDir cache;
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
