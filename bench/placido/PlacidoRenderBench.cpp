// Time to render one simulated camera picture, by surface and supersampling (samples per pixel
// side everywhere, and where a ring edge crosses the pixel).
#include <benchmark/benchmark.h>

#include "PlacidoRenderer.h"

namespace {

void RenderSphere(benchmark::State& state) {
  placido::Scene scene;
  scene.supersample = static_cast<int>(state.range(0));
  scene.edgeSupersample = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(placido::Render(scene));
}
BENCHMARK(RenderSphere)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({4, 8})
    ->Args({3, 8})
    ->Args({4, 16})
    ->Unit(benchmark::kMillisecond);

void RenderToric(benchmark::State& state) {
  placido::Scene scene;
  scene.cornea.kind = placido::SurfaceKind::Toric;
  for (auto _ : state) benchmark::DoNotOptimize(placido::Render(scene));
}
BENCHMARK(RenderToric)->Unit(benchmark::kMillisecond);

void RenderKeratoconusWithNoise(benchmark::State& state) {
  placido::Scene scene;
  scene.cornea.kind = placido::SurfaceKind::Keratoconus;
  scene.noiseSigma = 4;
  for (auto _ : state) benchmark::DoNotOptimize(placido::Render(scene));
}
BENCHMARK(RenderKeratoconusWithNoise)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
