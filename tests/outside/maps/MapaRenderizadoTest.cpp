// The map computation on exams of the simulated camera, 16 and 32 rings, processed with the
// simulated calibration: the Sim-K cylinder of torics, the largest power of spheres and the
// keratoconus screening indices against the surfaces they were rendered from.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "CorneaSurface.h"
#include "DetectorImage.h"
#include "IndicesCeratocone.h"
#include "MapaCurvatura.h"
#include "MapaDiferencial.h"
#include "ModeloAxial.h"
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
  // Optionally with grey noise of the seed and the eye decentred by (dx, dy) pixels.
  static std::unique_ptr<Exame> Processa(const placido::Cornea& cornea, int aneis, double ruido = 0,
                                         unsigned semente = 1, double dx = 0, double dy = 0) {
    placido::Scene cena;
    cena.cornea = cornea;
    cena.rings = aneis;
    cena.noiseSigma = ruido, cena.seed = semente;
    cena.decentreXPx = dx, cena.decentreYPx = dy;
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
      // Kmax is the grid's largest power to two decimals, K steep a fit over the 3 mm zone: on
      // a sphere they agree to the hundredth, either side.
      EXPECT_GE(indices[8], k.kCurvo - 0.01) << aneis << " " << c.raio;
    }
}

}  // namespace
}  // namespace mapas

namespace mapas {
namespace {

using zv::test::Cone;
using zv::test::Esfera;
using zv::test::ModeloAxial;
using zv::test::Toro;

// The ring table of the model: every ring edge's exact image radius on each meridian.
double IrregularidadeDoModelo(const placido::Cornea& cornea, int aneis) {
  auto e = std::make_unique<Exame>();
  for (int m = 1; m <= 360; ++m) {
    int j = 1;
    for (; j <= aneis; ++j) {
      const double r = placido::EdgeImageRadiusPx(cornea, aneis, j, AnguloClinico(m));
      if (r < 0) break;
      e->pixels[m - 1][j] = r;
      e->dioptrias[m - 1][j] = 43;  // any power: every ring of the model is measured
    }
    e->aneis[m - 1] = j - 1;
  }
  return IrregularidadeDosAneis(e->pixels, e->aneis, e->dioptrias, aneis);
}

TEST_F(MapaRenderizado, ScreeningIndicesAndVerdictOfRenderedEyes) {
  // Normal, toric and keratoconic eyes and the verdict each must get (small cones either
  // "Suspeito" or "Ceratocone").  Sim-K within 0.35 D of the model surface's, 2.5 D on the
  // advanced cones, whose steep flank the chain measures up to 1.96 D too steep at 3 mm (the
  // 60 um inferior cone's flat K: the spheres the rings' powers stand for read it 1.1 D steep
  // even from exact ring edges, and the conversion's smoothing along the radius carries the
  // 62 D apex further into the zone); I-S within 0.35 D plus 10 % of the model's, central K
  // within 0.35 D, 1.5 D on the advanced cones; the ring irregularity against that of the model's
  // exact ring radii.  The same eyes with 16 and 32 rings.
  struct Caso {
    const char* nome;
    placido::Cornea cornea;
    std::vector<Veredito> aceitos;
    double toleranciaSimK = 0.35;
  };
  const std::vector<Veredito> normal = {Veredito::Normal},
                              cone = {Veredito::Suspeito, Veredito::Ceratocone},
                              avancado = {Veredito::Ceratocone},
                              qualquer = {Veredito::Normal, Veredito::Suspeito,
                                          Veredito::Ceratocone};
  const Caso casos[] = {
      {"sphere 7.8", Esfera(7.8), normal},
      {"sphere 7.4", Esfera(7.4), normal},
      {"sphere 8.2", Esfera(8.2), normal},
      {"prolate 7.7 Q -0.3", Esfera(7.7, -0.3), normal},
      {"toric 1.6 D with the rule", Toro(7.6, 7.9, 90), normal},
      {"toric 3 D with the rule", Toro(7.4, 7.8, 90), normal},
      {"toric 1.6 D against the rule", Toro(7.6, 7.9, 180), normal},
      {"toric 2 D oblique", Toro(7.5, 7.8, 45), normal},
      {"small inferior cone", Cone(7.7, 0, -1.5, 1.5, 0.012), cone},
      // The model's I-S (0.54 D) and central K (43.7 D) lie within the normal cut-offs, and its
      // KISA% hangs on SRAX, the skew of steep semi-meridians a 10 um bump barely defines:
      // measured 9 degrees (KISA% 7 to 12, "Normal") on pictures whose edge pixels integrate
      // their area, 68 to 74 degrees ("Suspeito", "Ceratocone") when rendered from 4 x 4
      // samples.  Its verdict is not held; its K, I-S and central K are.
      {"small paracentral cone", Cone(7.7, 0.8, -1.0, 1.2, 0.01), qualquer},
      {"small central cone", Cone(7.5, 0, 0, 1.5, 0.01), cone},
      {"advanced central cone", Cone(7.5, 0, 0, 1.5, 0.04), avancado, 2.5},
      {"advanced superior paracentral cone", Cone(7.5, 0.6, 0.5, 1.2, 0.035), avancado, 2.5},
      {"advanced inferior cone", Cone(7.5, 0, -1.0, 1.5, 0.06), avancado, 2.5},
  };
  for (int kAneis : {32, 16}) {
    std::printf("%d rings\n%-34s %6s %6s %6s %6s %5s %6s %5s %5s  %s\n", kAneis, "eye", "K1",
                "K1 mod", "I-S", "I-S mod", "SRAX", "KISA%", "SAI", "SRI", "verdict");
    for (const Caso& c : casos) {
      const auto exame = Processa(c.cornea, kAneis);
      const GradePotencia grade = Axial(*exame, kAneis);
      const Ceratometria k = CalculaCeratometria(grade);
      const IndicesCeratocone ind = CalculaIndicesCeratocone(grade, k);
      const double irregularidade =
          IrregularidadeDosAneis(exame->pixels, exame->aneis, exame->dioptrias, kAneis);
      const double irregularidadeModelo = IrregularidadeDoModelo(c.cornea, kAneis);
      const ModeloAxial modelo(c.cornea);
      const double isModelo = modelo.IS();
      const auto [k1, k2] = modelo.SimK();
      const double kCentral = modelo.KCentral();
      std::printf(
          "%-34s %6.2f %6.2f %6.2f %6.2f %5.0f %6.1f %5.2f %5.2f  %s (K %.2f, model %.2f)\n",
          c.nome, k.kCurvo, k1, ind.is, isModelo, ind.srax, ind.kisa, ind.sai, ind.sri,
          TextoVeredito(ind.veredito), ind.kCentral, kCentral);
      std::printf("%-34s ring irregularity %.3f %% (model %.3f %%)\n", "", irregularidade,
                  irregularidadeModelo);
      const std::string caso = c.nome + std::string(", ") + std::to_string(kAneis) + " rings";
      ASSERT_TRUE(k.valida) << caso;
      EXPECT_NE(std::find(c.aceitos.begin(), c.aceitos.end(), ind.veredito), c.aceitos.end())
          << caso << ": " << TextoVeredito(ind.veredito);
      // The sixteen rings sample an advanced cone's steep flank half as densely: there the
      // chain reads Sim-K up to 3.1 D steep (the 62 D apex pulls the 3 mm zone between rings 1
      // and 2), the rings up to twice as irregular as the model's, and where the flank's rings
      // end short of 3 mm I-S is not a number rather than a guess.
      const bool avancado = c.toleranciaSimK > 1, grosseiro = avancado && kAneis == 16;
      // The simulated calibration's sub-pixel edges add about 0.015 % in quadrature to the
      // rings' own (whole-pixel edges added 0.19 %); on the steep flank of the advanced cones
      // the 32-ring chain reads the rings up to 6 % more irregular than the model's.
      EXPECT_NEAR(irregularidade, std::hypot(irregularidadeModelo, 0.015),
                  0.02 + (grosseiro ? 1.2 : 0.15) * irregularidadeModelo)
          << caso;
      // On the small cones Sim-K's zone lies between the 16-ring target's rings 1 and 2,
      // which a straight line joins: up to 0.65 D off.
      const bool cone16 = kAneis == 16 && c.aceitos != normal;
      const double toleranciaSimK = grosseiro ? 3.5 : cone16 ? 0.7 : c.toleranciaSimK;
      EXPECT_NEAR(k.kCurvo, k1, toleranciaSimK) << caso;
      EXPECT_NEAR(k.kPlano, k2, toleranciaSimK) << caso;
      EXPECT_NEAR(ind.kCentral, kCentral, grosseiro ? 2.0 : avancado ? 1.5 : 0.35) << caso;
      if (!(grosseiro && std::isnan(ind.is))) {
        EXPECT_NEAR(ind.is, isModelo, 0.35 + (grosseiro ? 0.25 : 0.1) * std::abs(isModelo)) << caso;
      }
    }
  }
}

// Repeatability: each eye captured ten times with grey noise of another seed and decentred by
// up to 1.5 pixels.  The verdict must not change between captures (the against-the-rule toric's
// steepest semimeridians fall either side of the horizontal by chance); the spread of every
// index is printed (the repeatability the progression of an eye is judged against).
TEST_F(MapaRenderizado, ScreeningIsRepeatableUnderNoiseAndDecentration) {
  struct Caso {
    const char* nome;
    placido::Cornea cornea;
  } casos[] = {{"sphere 7.8", Esfera(7.8)},
               {"toric 1.6 D against the rule", Toro(7.6, 7.9, 180)},
               {"inferior cone", Cone(7.5, 0, -1.0, 1.5, 0.03)}};
  constexpr int kAneis = 32, kCapturas = 10;
  std::printf("%-28s  SD of: %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "eye", "K1", "K2", "Kc", "I-S",
              "SRAX", "KISA%", "SAI", "SRI", "rings%");
  for (const Caso& c : casos) {
    std::vector<std::array<double, 9>> medidas;
    std::vector<Veredito> vereditos;
    for (int i = 0; i < kCapturas; ++i) {
      const double dx = 1.5 * std::cos(i * 0.7), dy = 1.5 * std::sin(i * 1.3);
      const auto exame = Processa(c.cornea, kAneis, 2.0, 11 + i, dx, dy);
      const GradePotencia g = Axial(*exame, kAneis);
      const Ceratometria k = CalculaCeratometria(g);
      const IndicesCeratocone ind = CalculaIndicesCeratocone(g, k);
      medidas.push_back(
          {k.kCurvo, k.kPlano, ind.kCentral, ind.is, ind.srax, ind.kisa, ind.sai, ind.sri,
           IrregularidadeDosAneis(exame->pixels, exame->aneis, exame->dioptrias, kAneis)});
      vereditos.push_back(ind.veredito);
    }
    std::printf("%-28s         ", c.nome);
    for (size_t j = 0; j < 9; ++j) {
      double media = 0, soma2 = 0;
      for (const auto& m : medidas) media += m[j] / kCapturas;
      for (const auto& m : medidas) soma2 += (m[j] - media) * (m[j] - media);
      std::printf(" %6.3f", std::sqrt(soma2 / (kCapturas - 1)));
    }
    std::printf("   %s\n", TextoVeredito(vereditos[0]));
    for (int i = 1; i < kCapturas; ++i)
      EXPECT_EQ(vereditos[i], vereditos[0]) << c.nome << " capture " << i;
  }
}

// Tangential power of conicoids from prolate to oblate, 16 and 32 rings, against the model's
// meridional curvature from the reflex out to 4.5 mm: the mean over all meridians at each
// radius and the worst single meridian, with the mean error of the axial map it comes from.
// Held within 0.25 D out to 3.5 mm on every meridian (measured 0.24 D at most) and there the
// mean within 0.1 D (measured 0.07 D at most; up to 0.13 D before the rings were placed at
// their edges in the picture and the ring points on the cone's own edges), and beyond, out to
// 4.5 mm wherever the rings reach on every meridian, the mean within 0.25 D (measured 0.10 D at
// most).  Before: 1.2 to 1.8 D on the oblate ones until the last edge was located with the
// narrow filter; 16 rings, Q +0.6 at 4.0 mm, +0.43 D until the calibration's mirror law read its
// steep outer rings right; 32 rings there +0.50 D until the edge before the last, pushed in by
// 0.08 pixel, was located with the narrow filter too.
TEST_F(MapaRenderizado, TangentialPowerOfConicoids) {
  std::printf("rings     Q   r mm  model D  mean err  worst err  axial err\n");
  for (int aneis : {16, 32})
    for (double q : {-0.6, -0.3, 0.0, 0.3, 0.6}) {
      const placido::Cornea cornea = Esfera(7.8, q);
      const auto exame = Processa(cornea, aneis);
      const GradePotencia grade =
          CalculaGrade(TipoMapa::Tangencial, exame->pixels, exame->aneis, exame->dioptrias, aneis,
                       placido::MillimetresPerPixel());
      const GradePotencia axial = Axial(*exame, aneis);
      const ModeloAxial modelo(cornea);
      for (double r = 0.5; r <= 4.5 + 1e-9; r += 0.5) {
        const double verdade = modelo.Tangencial(0, r);
        double soma = 0, pior = 0;
        int n = 0;
        for (int m = 1; m <= kMeridianos; ++m) {
          const double v = grade.Em(m, r / grade.mmPorPixel);
          if (!std::isfinite(v)) continue;
          soma += v - verdade, ++n;
          if (std::abs(v - verdade) > std::abs(pior)) pior = v - verdade;
        }
        double somaAxial = 0;
        for (int m = 1; m <= kMeridianos; ++m)
          if (const double v = axial.Em(m, r / grade.mmPorPixel); std::isfinite(v))
            somaAxial += v - modelo(0, r);
        std::printf("%5d  %+.1f  %4.1f  %7.2f  %+8.3f  %+9.3f  %+8.3f  (%d meridians)\n", aneis, q,
                    r, verdade, n ? soma / n : NAN, pior, n ? somaAxial / n : NAN, n);
        if (r <= 3.5) {
          EXPECT_EQ(n, kMeridianos) << aneis << " " << q << " " << r;
          EXPECT_LT(std::abs(pior), 0.25) << aneis << " " << q << " " << r;
          EXPECT_LT(std::abs(soma / n), 0.1) << aneis << " " << q << " " << r;
        } else if (n == kMeridianos) {
          EXPECT_LT(std::abs(soma / n), 0.25) << aneis << " " << q << " " << r;
        }
      }
    }
}

// The difference map's central change (the mean inside 0.5 mm) between spheres of the
// calibrated range, axial and tangential, against the change of their powers.
TEST_F(MapaRenderizado, CentralChangeBetweenSpheres) {
  std::printf("rings  before/after mm  true D  axial D  tangential D\n");
  for (int aneis : {16, 32})
    for (const auto& [antes, depois] : {std::pair{7.8, 8.2}, {7.4, 7.8}, {8.0, 8.6}, {7.6, 7.7}}) {
      const auto a = Processa(Esfera(antes), aneis), d = Processa(Esfera(depois), aneis);
      const double verdade = 337.5 / depois - 337.5 / antes;
      double central[2];
      for (TipoMapa tipo : {TipoMapa::Axial, TipoMapa::Tangencial}) {
        auto grade = [&](const Exame& e) {
          return CalculaGrade(tipo, e.pixels, e.aneis, e.dioptrias, aneis,
                              placido::MillimetresPerPixel());
        };
        central[tipo == TipoMapa::Tangencial] =
            multimapas::VariacaoCentral(multimapas::Diferenca(grade(*a), grade(*d)));
      }
      std::printf("%5d  %.1f/%.1f  %+6.2f  %+.3f  %+.3f\n", aneis, antes, depois, verdade,
                  central[0] - verdade, central[1] - verdade);
      EXPECT_NEAR(central[0], verdade, 0.1) << aneis << " " << antes << "/" << depois;
      EXPECT_NEAR(central[1], verdade, 0.1) << aneis << " " << antes << "/" << depois;
    }
}

}  // namespace
}  // namespace mapas
