// Every test program runs with one QApplication on Qt's offscreen platform (unless a display
// platform is chosen in the environment), so model, view and drawing tests share one set-up.
// The user's cache directory (the module probe cache) is one of the test program's own.  The
// offscreen screen is 1024 x 768, the smallest screen the clinics use.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "JanelaNaTela.h"
#include "TestPaths.h"
#include "TraducaoQt.h"

int main(int argc, char** argv) {
  const zv::test::TempDir cache;
  if (!std::getenv("QT_QPA_PLATFORM")) {
    const std::string tela = cache / "tela-offscreen.json";
    std::ofstream(tela) << R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1024, )"
                        << R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + tela).c_str(), 1);
  }
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  QApplication app(argc, argv);
  // Tests that save screenshots (ZV_SCREENSHOTS) show the windows as the product does.
  if (std::getenv("ZV_SCREENSHOTS")) {
    zv::InstalaTraducaoQt();
    zv::AplicaPaletaLegivel();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
