// Start-up of the workstation to its main window on a demo installation (tools/make-demo.sh):
// the main window created and shown, settings read into the records, pictures decoded, the
// database attached, the map modules scanned and the two modules probed, under the real
// start-up window; with the module probe cache of an earlier start, and without it.  Run it
// with QT_QPA_PLATFORM=offscreen or under Xvfb.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ProbeCache.h"
#include "UfrmPrincipalView.h"

namespace {

// A demo installation laid out once for the whole run.
const std::string& Demo() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
    const std::string dir = std::string(mkdtemp(pattern.data())) + "/demo";
    const std::string command = std::string(ZV_SOURCE_DIR) + "/tools/make-demo.sh '" + ZV_BIN_DIR +
                                "' '" + dir + "' >/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return dir;
  }();
  return root;
}

// Answers a module's message box at once, counting them.
struct DismissMessages {
  int count = 0;
  QTimer timer;
  DismissMessages() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++count;
        box->accept();
      }
    });
    timer.start(0);
  }
};

// One start of the workstation to its main window, and its close.
bool StartOnce(const std::string& root) {
  zv::QtDialogs dialogs;
  zv::data::TDMPrincipal dm(dialogs);
  zv::TZVRecords records;
  zv::TfrmPrincipalView principal(dm, records, {root + "/zarvik", root});
  principal.show();
  principal.Model().ApplicationEvents1Activate();
  const bool started = principal.Model().Iniciado();
  QApplication::processEvents();
  principal.close();
  return started;
}

// The usual start: the module probes answered from the cache of an earlier start.
void BM_PartidaAteJanelaPrincipal(benchmark::State& state) {
  const std::string root = Demo();
  // A module the demo does not hold yet makes its probe show a message: answered at once.
  DismissMessages messages;
  StartOnce(root);
  messages.count = 0;
  for (auto _ : state) {
    if (!StartOnce(root)) state.SkipWithError("start-up did not complete");
  }
  state.counters["mensagens"] =
      benchmark::Counter(messages.count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PartidaAteJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first start after modules were installed or changed: every module probed in a probe
// process.
void BM_PartidaSemCacheDeSondas(benchmark::State& state) {
  const std::string root = Demo();
  DismissMessages messages;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(zv::ProbeCache::DefaultFile());
    state.ResumeTiming();
    if (!StartOnce(root)) state.SkipWithError("start-up did not complete");
  }
  state.counters["mensagens"] =
      benchmark::Counter(messages.count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PartidaSemCacheDeSondas)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FIREBIRD_LOCK", (std::filesystem::temp_directory_path() / "zvbench-fblock").c_str(), 0);
  std::filesystem::create_directories(std::getenv("FIREBIRD_LOCK"));
  // The module probe cache of the run's own, so the operator's is never touched.
  setenv("XDG_CACHE_HOME", (std::filesystem::temp_directory_path() / "zvbench-cache").c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
