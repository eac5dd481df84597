// The Zernike analysis of exams rendered by the simulated camera (32 rings, sub-pixel
// calibration) against the decomposition of the model surface's exact height about the same
// centre, the reflex of the fixation light: spheres have no higher orders, torics no trefoil
// or quadrafoil, conicoids their primary spherical aberration and decentred cones their coma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "AnaliseExame.h"
#include "CorneaSurface.h"
#include "ExameProcessado.h"
#include "ModeloAxial.h"

namespace {

using aberrometria::AnaliseZernike;
using zv::test::Cone;
using zv::test::Esfera;
using zv::test::Toro;
constexpr double kPupila = 3.0;  // radius, mm

// The terms of the model surface's exact height about the point that faces the camera (where
// the map is centred), on the grid the module analyses.
AnaliseZernike TermosDoModelo(const placido::Cornea& cornea) {
  const placido::CorneaSurface superficie(cornea);
  double x0 = 0, y0 = 0;
  placido::SurfacePoint q;
  for (int i = 0; i < 300; ++i) {
    superficie.At(x0, y0, q);
    x0 -= 3.0 * q.nx / q.nz, y0 -= 3.0 * q.ny / q.nz;
  }
  superficie.At(x0, y0, q);
  const double apice = q.z;
  mapas::GradePotencia sag;
  sag.mmPorPixel = placido::MillimetresPerPixel();
  for (int m = 1; m <= mapas::kMeridianos; ++m) {
    const double t = mapas::AnguloClinico(m) * std::numbers::pi / 180;
    for (int p = 0; p <= 200; ++p) {
      const double r = p * sag.mmPorPixel;
      if (!superficie.At(x0 + r * std::cos(t), y0 + r * std::sin(t), q)) break;
      sag.Define(m, p, apice - q.z);
    }
  }
  return aberrometria::AnalisaSagitta(sag, kPupila);
}

class ZernikeRenderizado : public zv::test::ComCalibracaoSimulada {
 protected:
  static AnaliseZernike Medida(const placido::Cornea& cornea) {
    const auto e = zv::test::Processa(cornea, Coef());
    return aberrometria::AnalisaExame(e->pixels, e->aneis, e->dioptrias, 32,
                                      placido::MillimetresPerPixel(), kPupila)
        .zernike;
  }
};

// The largest of the trefoil and quadrafoil terms (j 6, 9, 10, 14).
double Folios(const AnaliseZernike& a) {
  double maior = 0;
  for (int j : {6, 9, 10, 14}) maior = std::max(maior, std::abs(a.coeficientes[j]));
  return maior;
}

double Coma(const AnaliseZernike& a) {
  return std::hypot(a.coeficientes[7], a.coeficientes[8]);
}

TEST_F(ZernikeRenderizado, SpheresHaveNoHigherOrders) {
  std::printf("sphere R mm  HO RMS um  largest trefoil/quadrafoil um\n");
  for (double raio : {7.2, 7.6, 7.8, 8.2, 8.6, 8.9}) {
    const AnaliseZernike a = Medida(Esfera(raio));
    ASSERT_TRUE(a.valida) << raio;
    std::printf("%11.1f  %9.4f  %9.4f\n", raio, a.rmsAltaOrdem, Folios(a));
    EXPECT_LT(a.rmsAltaOrdem, 0.03) << raio;
  }
}

// The model's own trefoil is nil and its quadrafoil a few hundredths of a micrometre.  The
// measured trefoil stays below 0.003 um and the quadrafoil within 0.013 um of the model's
// (0.04 to 0.07 um off, before each ring's point of the cone was taken as the median of what
// its edges name: the powers' smoothing gave those points a four-fold pattern).
TEST_F(ZernikeRenderizado, ToricsHaveNoTrefoilNorQuadrafoil) {
  std::printf("toric           HO RMS um (model)  trefoil um  quadrafoil j10, j14 um (model)\n");
  for (const auto& [curvo, plano, eixo] :
       {std::tuple{7.6, 7.9, 90.0}, {7.4, 7.8, 30.0}, {7.5, 8.0, 160.0}, {7.4, 8.2, 45.0}}) {
    const placido::Cornea toro = Toro(curvo, plano, eixo);
    const AnaliseZernike a = Medida(toro), m = TermosDoModelo(toro);
    ASSERT_TRUE(a.valida);
    const double trifolio = std::max(std::abs(a.coeficientes[6]), std::abs(a.coeficientes[9]));
    std::printf("%.1f/%.1f @%3.0f  %7.4f (%6.4f)  %10.4f  %+7.4f %+7.4f (%+7.4f %+7.4f)\n", curvo,
                plano, eixo, a.rmsAltaOrdem, m.rmsAltaOrdem, trifolio, a.coeficientes[10],
                a.coeficientes[14], m.coeficientes[10], m.coeficientes[14]);
    EXPECT_LT(trifolio, 0.03) << curvo << "/" << plano << " @" << eixo;
    for (int j : {10, 14})
      EXPECT_NEAR(a.coeficientes[j], m.coeficientes[j], 0.015)
          << curvo << "/" << plano << " @" << eixo << " j" << j;
  }
}

TEST_F(ZernikeRenderizado, PrimarySphericalAberrationOfConicoids) {
  std::printf("conicoid R Q     Z(4,0) um  model um  error\n");
  for (double q : {-0.6, -0.3, -0.1, 0.1, 0.3, 0.6}) {
    const placido::Cornea c = Esfera(7.8, q);
    const AnaliseZernike a = Medida(c), m = TermosDoModelo(c);
    ASSERT_TRUE(a.valida);
    std::printf("7.8 %+.1f      %9.4f  %8.4f  %+.4f\n", q, a.coeficientes[12], m.coeficientes[12],
                a.coeficientes[12] - m.coeficientes[12]);
    EXPECT_NEAR(a.coeficientes[12], m.coeficientes[12], 0.03) << q;
  }
}

// Decentred cones within 10 % of the model's coma: measured +1 %, -4 %, +4 % and, on the advanced
// superior paracentral cone, +9.9 % (+9 % on pictures whose edge pixels took 4 x 4 samples, +12 %
// before the rings were placed at their edges in the picture and the ring points on the cone's own
// edges, +58 % while the rings' clean-up moved the measured rings of its flank 2 pixels out).  From
// its exact ring edges the reconstruction gives +8 % (maps_elevation_test): the cone's axis passes
// 0.26 mm from the reflex.
TEST_F(ZernikeRenderizado, ComaOfDecentredCones) {
  std::printf("cone                     coma um  model um  ratio\n");
  struct Caso {
    const char* nome;
    placido::Cornea cornea;
  } casos[] = {{"inferior 7.7 h 0.012", Cone(7.7, 0, -1.5, 1.5, 0.012)},
               {"paracentral 7.7 h 0.01", Cone(7.7, 0.8, -1.0, 1.2, 0.01)},
               {"inferior 7.5 h 0.03", Cone(7.5, 0, -1.0, 1.5, 0.03)},
               {"superior 7.5 h 0.035", Cone(7.5, 0.6, 0.5, 1.2, 0.035)}};
  for (const Caso& c : casos) {
    const AnaliseZernike a = Medida(c.cornea), m = TermosDoModelo(c.cornea);
    ASSERT_TRUE(a.valida);
    std::printf("%-24s %7.4f  %8.4f  %5.3f\n", c.nome, Coma(a), Coma(m), Coma(a) / Coma(m));
    EXPECT_NEAR(Coma(a), Coma(m), 0.1 * Coma(m)) << c.nome;
  }
}

}  // namespace
