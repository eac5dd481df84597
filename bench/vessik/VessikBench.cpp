// Time of the automatic ring processing of one simulated camera picture (7.8 mm sphere):
// centre refinement, detection, clean-up after a detection and finishing, with the
// correlations summed over the kernels' support four outputs at a time, beside the plain
// direct 300 x 300 sums, with each ring edge detector a calibration can name (whole-pixel,
// sub-pixel, sub-pixel with each ray's last ring edge located again, and with ring 1 too).  Before
// timing, both sum forms must give identical tables bit for bit with every detector.
//
//   build/bin/vessik_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "PlacidoRenderer.h"
#include "ProcessingSession.h"
#include "RingCalibration.h"
#include "TextFile.h"
#include "UnattendedDialogs.h"

namespace {

using vessik::Correlacao;
using vessik::ProcessingSession;

struct Fixture {
  std::unique_ptr<vessik::ImagemRGB> image[2];  // 16 and 32 rings
  // A calibration of 16 and of 32 rings made by each detector, in the enumeration's order.
  static constexpr int kDetectors = 5;
  std::string calibDir[2][kDetectors];
  zv::UnattendedDialogs dialogs;
};

Fixture& Shared() {
  static Fixture f = [] {
    Fixture f;
    for (int i = 0; i < 2; ++i) {
      placido::Scene scene;
      scene.rings = i == 0 ? 16 : 32;
      scene.noiseSigma = 3;
      const QImage img = placido::Render(scene).convertToFormat(QImage::Format_RGB32);
      f.image[i] = std::make_unique<vessik::ImagemRGB>(img.width(), img.height());
      for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        std::copy(line, line + img.width(), f.image[i]->Linha(y));
      }
    }
    for (int i = 0; i < 2; ++i)
      for (int d = 0; d < Fixture::kDetectors; ++d) {
        const int rings = i == 0 ? 16 : 32;
        const auto detector = static_cast<zv::RingEdgeDetector>(d);
        f.calibDir[i][d] =
            (std::filesystem::temp_directory_path() /
             ("vessik_bench_calib" + std::to_string(rings) + "_" + std::to_string(d)))
                .string();
        zv::ForceDirectories(f.calibDir[i][d]);
        std::vector<std::string> lines;
        for (int j = 0; j < rings; ++j) lines.insert(lines.end(), {"5.2", "0.03"});
        zv::WriteTextLines(zv::JoinPath(f.calibDir[i][d], "Coef.txt"), lines);
        zv::WriteRingEdgeDetector(f.calibDir[i][d], detector);
      }
    return f;
  }();
  return f;
}

int Rings(int64_t index) {
  return index == 0 ? 16 : 32;
}
int ScanStart(int rings) {
  return rings == 16 ? 14 : 8;
}

// A session whose calibration was made by detector number `detector` (0 whole-pixel, 1 sub-pixel,
// 2 sub-pixel with even ends, 3 with both ends).
std::unique_ptr<ProcessingSession> NewSession(int rings, int64_t detector = 0) {
  return std::make_unique<ProcessingSession>(rings, placido::MillimetresPerPixel(),
                                             Shared().calibDir[rings == 16 ? 0 : 1][detector],
                                             Shared().dialogs);
}

// The whole automatic processing of one image.
bool RunChain(ProcessingSession& s, const vessik::ImagemRGB& img, Correlacao mode) {
  s.ProcessaAneis(img, 320, 240, ScanStart(s.NumAneis()), mode);
  return s.FinalizaImagem() == vessik::ResultadoFinalizacao::Armazenada;
}

void Chain(benchmark::State& state, Correlacao mode) {
  const int rings = Rings(state.range(0));
  auto s = NewSession(rings, state.range(1));
  for (auto _ : state) RunChain(*s, *Shared().image[state.range(0)], mode);
}
void ChainFast(benchmark::State& state) {
  Chain(state, Correlacao::Rapida);
}
void ChainDirect(benchmark::State& state) {
  Chain(state, Correlacao::Direta);
}

void Detection(benchmark::State& state, Correlacao mode) {
  auto s = NewSession(Rings(state.range(0)), state.range(1));
  s->RefinaCentro(*Shared().image[state.range(0)], 320, 240);
  for (auto _ : state) s->Detecta(*Shared().image[state.range(0)], ScanStart(s->NumAneis()), mode);
}
void DetectionFast(benchmark::State& state) {
  Detection(state, Correlacao::Rapida);
}
void DetectionDirect(benchmark::State& state) {
  Detection(state, Correlacao::Direta);
}

void CentreRefinement(benchmark::State& state) {
  auto s = NewSession(32);
  for (auto _ : state) s->RefinaCentro(*Shared().image[1], 320, 240);
}

// The search for the rings' centre that precedes the centroid passes (its cost does not depend
// on where the cornea is in the picture).
void CentreSearch(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(vessik::LocalizaCentroDosAneis(*Shared().image[1], 320, 240));
}

void CleanUp(benchmark::State& state) {
  auto s = NewSession(Rings(state.range(0)));
  s->ProcessaAneis(*Shared().image[state.range(0)], 320, 240, ScanStart(s->NumAneis()));
  for (auto _ : state) s->LimpaAposDeteccao();
}

void Finishing(benchmark::State& state) {
  auto s = NewSession(Rings(state.range(0)));
  s->ProcessaAneis(*Shared().image[state.range(0)], 320, 240, ScanStart(s->NumAneis()));
  const auto working = s->trabalho;
  const auto counts = s->contagens;
  for (auto _ : state) {
    s->trabalho = working;
    s->contagens = counts;
    s->FinalizaImagem();
  }
}

// Arguments: 16 (0) or 32 (1) rings; the detector (0 whole-pixel, 1 sub-pixel, 2 even ends,
// 3 both ends).
BENCHMARK(ChainFast)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(ChainDirect)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(DetectionFast)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(DetectionDirect)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(CentreRefinement)->Unit(benchmark::kMicrosecond);
BENCHMARK(CentreSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(CleanUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Finishing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both correlation forms through the whole chain, with every detector: raw table, working
// table and the stored matrices must be identical bit for bit.
bool TablesIdentical() {
  const char* const names[Fixture::kDetectors] = {"whole-pixel", "sub-pixel", "even-ends",
                                                  "both-ends"};
  for (int i = 0; i < 2 * Fixture::kDetectors; ++i) {
    const int d = i / 2;
    const int r = i % 2;
    const char* edges = names[d];
    auto fast = NewSession(Rings(r), d), direct = NewSession(Rings(r), d);
    if (!RunChain(*fast, *Shared().image[r], Correlacao::Rapida) ||
        !RunChain(*direct, *Shared().image[r], Correlacao::Direta)) {
      std::printf("%d rings, %s edges: the image was not finished\n", Rings(r), edges);
      return false;
    }
    const bool same = std::memcmp(&fast->bruta, &direct->bruta, sizeof fast->bruta) == 0 &&
                      std::memcmp(&fast->trabalho, &direct->trabalho, sizeof fast->trabalho) == 0 &&
                      std::memcmp(&fast->MatrizesPixels, &direct->MatrizesPixels,
                                  sizeof fast->MatrizesPixels) == 0 &&
                      std::memcmp(&fast->MatrizesDioptrias, &direct->MatrizesDioptrias,
                                  sizeof fast->MatrizesDioptrias) == 0;
    std::printf("%d rings, %s edges: tables of the fast and the direct correlation %s\n", Rings(r),
                edges, same ? "identical bit for bit" : "DIFFER");
    if (!same) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TablesIdentical()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
