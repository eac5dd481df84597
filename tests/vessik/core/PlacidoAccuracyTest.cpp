// Accuracy of the whole chain on simulated camera pictures: calibrate on the four reference
// spheres with the per-ring least-squares line, then measure spheres inside the range and
// compare every ring's mean power with 337.5 / R.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "CenasPlacido.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"

namespace vessik {
namespace {

using zv::test::ScriptedDialogs;
using zv::test::TempDir;

using test::Calibra;
using test::Esfera;
using test::InicioVarredura;
using test::Renderiza;

// Largest |error| of the mean power of rings `primeiro`..N against 337.5 / R over spheres of
// `raios`, each rendered (dx, dy) pixels off the frame's middle, with the calibration of `dir`.
double PiorErroDosAneis(const TempDir& dir, int aneis, const std::vector<double>& raios,
                        ScriptedDialogs& dialogs, double dx = 0, double dy = 0, int primeiro = 1) {
  double pior = 0;
  std::printf("rings %d: error of each ring's mean power against 337.5 / R (D)\n", aneis);
  for (double raio : raios) {
    auto s = std::make_unique<ProcessingSession>(aneis, placido::MillimetresPerPixel(), dir.path(),
                                                 dialogs);
    s->ProcessaAneis(Renderiza(Esfera(raio), aneis, 0, dx, dy), 320 + dx, 240 + dy,
                     InicioVarredura(aneis));
    EXPECT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada) << raio;
    const double esperado = 337.5 / raio;
    std::printf("R %.2f (%.3f D):", raio, esperado);
    for (int j = 1; j <= aneis; ++j) {
      double media = 0;
      for (int k = 0; k < kAngulos; ++k) media += s->MatrizesDioptrias[0][k][j];
      media /= kAngulos;
      const double erro = media - esperado;
      if (j >= primeiro) pior = std::max(pior, std::fabs(erro));
      std::printf(" %+.3f", erro);
    }
    std::printf("\n");
  }
  std::printf("largest |error| %.3f D\n", pior);
  return pior;
}

class Exatidao : public ::testing::TestWithParam<int> {};

TEST_P(Exatidao, RingPowersOfSpheresWithinTheCalibratedRange) {
  const int aneis = GetParam();
  TempDir dir;
  ScriptedDialogs dialogs;
  Calibra(dir / "Coef.txt", aneis, dialogs);
  const double pior = PiorErroDosAneis(dir, aneis, {7.5, 7.8, 8.2, 8.6}, dialogs);
  EXPECT_TRUE(dialogs.shown.empty());
  // Measured: 0.181 D with 16 rings, 0.114 D with 32 (largest at ring 1 of the flattest and
  // steepest spheres; 0.094 and 0.125 D on pictures whose edge pixels were rendered from 3 x 3
  // samples).
  EXPECT_LE(pior, 0.2);
}

// With sub-pixel edges and a calibration made by them, every ring reads the sphere's power,
// ring 1 included, from 7.2 mm to the flattest reference sphere, centred and off the frame's
// middle.  Below the reference spheres (7.73 to 8.91 mm) the mirror law holds where the straight
// line of "Coef.txt" would not (that line reads every ring of a 7.2 mm sphere 0.06 to 0.08 D
// high), and ring 1 holds because it is placed at the centroid of its grey step: the detection
// filter pushes it in faster than in proportion as the sphere steepens.
TEST_P(Exatidao, SubPixelRingPowersOfSpheresFrom72To89Millimetres) {
  const int aneis = GetParam();
  TempDir dir;
  ScriptedDialogs dialogs;
  Calibra(dir / "Coef.txt", aneis, dialogs, zv::kNewestRingEdgeDetector);
  struct Caso {
    std::vector<double> raios;
    double dx, dy, limite;
    int primeiro = 1;
  } casos[] = {
      // Measured 0.003 D with 16 rings, 0.013 D with 32 (ring 1 by the narrow filter: 0.008 and
      // 0.017 D; by the detection filter, 32 rings: 0.049 D).
      {{7.8, 8.1, 8.4, 8.7, 8.9}, 0, 0, 0.03},
      // Measured 0.006 D with 16 rings, 0.012 D with 32 (narrow filter: 0.007 and 0.022 D).
      {{7.8, 8.1, 8.4, 8.7, 8.9}, 4.4, -2.7, 0.03},
      // Measured 0.006 D with 16 rings, 0.012 D with 32 (0.154 and 0.077 D with the straight
      // line; ring 1 by the detection filter: 0.110 and 0.077 D; the whole-pixel chain's test
      // stays above 7.5 mm).
      {{7.2, 7.5}, 4.4, -2.7, 0.03},
      // Rings 6 onwards, out of ring 1's reach: measured 0.006 D with 16 rings, 0.004 D with 32
      // (0.075 D with the straight line).
      {{7.2, 7.5}, 4.4, -2.7, 0.02, 6},
  };
  for (const Caso& c : casos)
    EXPECT_LE(PiorErroDosAneis(dir, aneis, c.raios, dialogs, c.dx, c.dy, c.primeiro), c.limite)
        << c.raios.front() << " mm, decentred " << c.dx << ", " << c.dy << ", from ring "
        << c.primeiro;
  EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Aneis, Exatidao, ::testing::Values(16, 32));

// A sphere reads the same on every meridian: no line where the angular smoothing closes its
// circle at 0 degrees, and no meridian far from the rest.
TEST(Exatidao, SphereReadsTheSameOnEveryMeridian) {
  const int aneis = 32;
  TempDir dir;
  ScriptedDialogs dialogs;
  Calibra(dir / "Coef.txt", aneis, dialogs);
  auto s = std::make_unique<ProcessingSession>(aneis, placido::MillimetresPerPixel(), dir.path(),
                                               dialogs);
  s->ProcessaAneis(Renderiza(Esfera(7.8), aneis), 320, 240, InicioVarredura(aneis));
  ASSERT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
  std::vector<double> meridiano(kAngulos, 0.0);  // mean power of rings 5..15
  for (int k = 0; k < kAngulos; ++k) {
    for (int j = 5; j <= 15; ++j) meridiano[k] += s->MatrizesDioptrias[0][k][j] / 11;
  }
  const auto [menor, maior] = std::minmax_element(meridiano.begin(), meridiano.end());
  // Measured 0.15 D; a seam at 0 degrees gave 0.53 D, row 1 reading 0.53 D above row 360.
  EXPECT_LE(*maior - *menor, 0.25);
  EXPECT_NEAR(meridiano[0], meridiano[kAngulos - 1], 0.05);
}

TEST(Correlacao, FastAndDirectSumsGiveIdenticalTablesOnANoisyPicture) {
  for (auto detector :
       {zv::RingEdgeDetector::WholePixel, zv::RingEdgeDetector::SubPixel,
        zv::RingEdgeDetector::SubPixelEvenEnds, zv::RingEdgeDetector::SubPixelBothEnds,
        zv::RingEdgeDetector::SubPixelFirstByCentroid})
    for (int aneis : {16, 32}) {
      const ImagemRGB img = Renderiza(Esfera(7.9), aneis, 4);
      ScriptedDialogs dialogs;
      auto rapida = std::make_unique<ProcessingSession>(aneis, 0.024, "", dialogs);
      auto direta = std::make_unique<ProcessingSession>(aneis, 0.024, "", dialogs);
      rapida->DefineDetector(detector);
      direta->DefineDetector(detector);
      rapida->ProcessaAneis(img, 320, 240, InicioVarredura(aneis), Correlacao::Rapida);
      direta->ProcessaAneis(img, 320, 240, InicioVarredura(aneis), Correlacao::Direta);
      const int caso = aneis + 100 * static_cast<int>(detector);
      EXPECT_EQ(std::memcmp(&rapida->bruta, &direta->bruta, sizeof(TabelaAneis)), 0) << caso;
      EXPECT_EQ(std::memcmp(&rapida->trabalho, &direta->trabalho, sizeof(TabelaAneis)), 0) << caso;
      EXPECT_GT(rapida->contagens[45], aneis / 2) << caso;
    }
}

// The two newest detectors differ only in ring 1, so a calibration made by the older one keeps
// every other ring's radii.
TEST(Detectores, FirstByCentroidMovesOnlyRing1FromBothEnds) {
  for (int aneis : {16, 32}) {
    const ImagemRGB img = Renderiza(Esfera(7.9), aneis, 2, 1.3, -0.6);
    ScriptedDialogs dialogs;
    auto ambos = std::make_unique<ProcessingSession>(aneis, 0.024, "", dialogs);
    auto centroide = std::make_unique<ProcessingSession>(aneis, 0.024, "", dialogs);
    ambos->DefineDetector(zv::RingEdgeDetector::SubPixelBothEnds);
    centroide->DefineDetector(zv::RingEdgeDetector::SubPixelFirstByCentroid);
    for (auto* s : {ambos.get(), centroide.get()})
      s->ProcessaAneis(img, 321.3, 239.4, InicioVarredura(aneis));
    int anel1Mudou = 0;
    for (int k = 0; k < kAngulos; ++k) {
      for (int j = 2; j <= aneis; ++j)
        ASSERT_EQ(ambos->bruta[k][j], centroide->bruta[k][j]) << aneis << " ring " << j;
      anel1Mudou += ambos->bruta[k][1] != centroide->bruta[k][1];
    }
    EXPECT_GT(anel1Mudou, 300) << aneis << " rings";
  }
}

}  // namespace
}  // namespace vessik
