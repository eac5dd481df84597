// The map computation on exams of the simulated camera, 16 and 32 rings, processed with the
// simulated calibration: the Sim-K cylinder of torics and the largest power of spheres against
// the surfaces they were rendered from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DetectorImage.h"
#include "MapaCurvatura.h"
#include "PlacidoRenderer.h"
#include "ProcessingSession.h"
#include "SimulatedCalibration.h"
#include "TestPaths.h"
#include "UnattendedDialogs.h"

namespace mapas {
namespace {

struct Exame {
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
};

class MapaRenderizado : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new zv::test::TempDir;
    for (int aneis : {16, 32}) {
      const auto pasta = *dir_ / std::to_string(aneis);
      std::filesystem::create_directories(pasta);
      zv::WriteSimulatedCalibration(pasta + "/Coef.txt", aneis);
    }
  }
  static void TearDownTestSuite() { delete dir_; }

  // The exam of `cornea` as the processing module stores it.
  static std::unique_ptr<Exame> Processa(const placido::Cornea& cornea, int aneis) {
    placido::Scene cena;
    cena.cornea = cornea;
    cena.rings = aneis;
    zv::UnattendedDialogs dialogos;
    auto s = std::make_unique<vessik::ProcessingSession>(aneis, placido::MillimetresPerPixel(),
                                                         *dir_ / std::to_string(aneis), dialogos);
    s->ProcessaAneis(zv::DetectorImage(placido::Render(cena)), 320, 240,
                     zv::SimulatedScanStart(aneis));
    EXPECT_EQ(s->FinalizaImagem(), vessik::ResultadoFinalizacao::Armazenada);
    auto e = std::make_unique<Exame>();
    for (int k = 0; k < 360; ++k) {
      for (int c = 0; c < 33; ++c) {
        e->pixels[k][c] = s->MatrizesPixels[0][k][c];
        e->dioptrias[k][c] = s->MatrizesDioptrias[0][k][c];
      }
      e->aneis[k] = s->contagens[k];
    }
    return e;
  }

  static GradePotencia Axial(const Exame& e, int aneis) {
    return CalculaGrade(TipoMapa::Axial, e.pixels, e.aneis, e.dioptrias, aneis,
                        placido::MillimetresPerPixel());
  }

  static zv::test::TempDir* dir_;
};

zv::test::TempDir* MapaRenderizado::dir_ = nullptr;

TEST_F(MapaRenderizado, SimKCylinderOfTorics) {
  std::printf("rings  steep/flat mm  axis  true D  Sim-K D  ratio\n");
  for (int aneis : {16, 32})
    for (double plano : {8.0, 8.2})
      for (double eixo : {30.0, 90.0, 160.0}) {
        placido::Cornea toro;
        toro.kind = placido::SurfaceKind::Toric;
        toro.steepRadiusMm = 7.4, toro.flatRadiusMm = plano, toro.steepAxisDeg = eixo;
        const double cilindro = 337.5 / 7.4 - 337.5 / plano;
        const Ceratometria k = CalculaCeratometria(Axial(*Processa(toro, aneis), aneis));
        ASSERT_TRUE(k.valida);
        std::printf("%5d  7.4/%.1f  %5.0f  %6.2f  %7.2f  %4.0f %%\n", aneis, plano, eixo, cilindro,
                    k.astigmatismo, 100 * k.astigmatismo / cilindro);
        EXPECT_NEAR(k.astigmatismo, cilindro, 0.05 * cilindro) << aneis << " " << eixo;
        EXPECT_NEAR(std::remainder(k.eixoCurvo - eixo, 180.0), 0, 3) << aneis << " " << eixo;
      }
}

TEST_F(MapaRenderizado, LargestPowerOfSpheresIsTheirPower) {
  // Slot 8 counts only the measured map, from ring 1 out; what is left is ring 1's whole-pixel
  // scatter.  Measured +0.07 to +0.22 D inside the calibrated range (7.73 to 8.91 mm) and
  // +0.26 / +0.32 D on the 7.2 mm sphere, where the calibration is extrapolated and the
  // detector's whole-pixel edges give ring 1 a two-fold ripple of 0.24 D that no smoothing can
  // tell from a cylinder.
  struct Caso {
    double raio, limite;
  } casos[] = {{7.2, 0.4}, {7.6, 0.25}, {8.0, 0.25}, {8.5, 0.25}, {9.0, 0.25}};
  std::printf("rings  R mm  true D  Kmax D  error\n");
  for (int aneis : {16, 32})
    for (const Caso& c : casos) {
      placido::Cornea esfera;
      esfera.apicalRadiusMm = c.raio;
      const GradePotencia grade = Axial(*Processa(esfera, aneis), aneis);
      const Ceratometria k = CalculaCeratometria(grade);
      TIndicesMapa indices;
      PreencheIndices(k, grade, indices);
      const double verdade = 337.5 / c.raio;
      std::printf("%5d  %.1f  %6.2f  %6.2f  %+.2f\n", aneis, c.raio, verdade, indices[8],
                  indices[8] - verdade);
      EXPECT_NEAR(indices[8], verdade, c.limite) << aneis << " " << c.raio;
      EXPECT_GE(indices[8], k.kCurvo) << aneis << " " << c.raio;
    }
}

}  // namespace
}  // namespace mapas
