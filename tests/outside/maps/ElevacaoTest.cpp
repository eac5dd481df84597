// The surface reconstructed from the reflection geometry of the ring edges, on tables built
// from the model's exact edges, each converted into the power of the sphere that reflects it
// there (what a perfect calibration on spheres gives), each radius written 7/8 pixel out as the
// detector writes it: the method alone, without the detector or the smoothing of the
// conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "CorneaSurface.h"
#include "Elevacao.h"
#include "PlacidoRenderer.h"
#include "PlacidoTarget.h"
#include "RingCalibration.h"
#include "Zernike.h"

namespace mapas {
namespace {

struct Exame {
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
};

// The power of the sphere whose reflection at image radius h (mm) meets the cone at edge z.
double PotenciaDaEsfera(double h, double z) {
  double lo = h + 1e-6, hi = 40;
  for (int i = 0; i < 80; ++i) {
    const double R = (lo + hi) / 2, s = h / R, c = std::sqrt(1 - s * s);
    const placido::SurfacePoint p{-(R - R * c), s, 0, c};
    const auto hit = placido::PlacidoTarget::Trace(h, 0, p);
    // A flatter sphere sends the ray farther back along the cone, a steeper one out of its
    // front into the room.
    using placido::PlacidoTarget;
    const bool flatter = hit.place == PlacidoTarget::Place::Room ||
                         (hit.place == PlacidoTarget::Place::Wall && hit.z < z);
    (flatter ? lo : hi) = R;
  }
  return kConstanteCeratometrica / ((lo + hi) / 2);
}

std::unique_ptr<Exame> TabelasExatas(const placido::Cornea& cornea, int aneis) {
  auto e = std::make_unique<Exame>();
  const double mm = placido::MillimetresPerPixel();
  for (int m = 1; m <= kMeridianos; ++m) {
    int j = 1;
    for (; j <= aneis; ++j) {
      const double r = placido::EdgeImageRadiusPx(cornea, aneis, j, AnguloClinico(m));
      if (r < 0) break;
      e->pixels[m - 1][j] = r + zv::kRingTableOffsetPx;
      e->dioptrias[m - 1][j] = PotenciaDaEsfera(r * mm, placido::TargetEdgeZMm(aneis, j));
    }
    e->aneis[m - 1] = j - 1;
  }
  for (int m = 1; m <= kMeridianos; ++m) e->dioptrias[m - 1][0] = e->dioptrias[m - 1][1];
  return e;
}

// Torics and conicoids, whose exact ring edges the cone reflects off the surface's own height
// and, off the principal meridians of a toric, with the normal leaning out of the meridian's
// plane: the reconstruction gives back the surface's sag within 0.05 um out to 4 mm (32 rings),
// where the sag integrated from the axial powers is off by up to 1.4 um.
TEST(Elevacao, SurfaceFromExactRingEdgesIsTheModelsOwn) {
  const double mm = placido::MillimetresPerPixel();
  auto toro = [](double curvo, double plano, double eixo) {
    placido::Cornea c;
    c.kind = placido::SurfaceKind::Toric;
    c.steepRadiusMm = curvo, c.flatRadiusMm = plano, c.steepAxisDeg = eixo;
    return c;
  };
  auto conicoide = [](double q) {
    placido::Cornea c;
    c.kind = placido::SurfaceKind::Conicoid;
    c.asphericityQ = q;
    return c;
  };
  // Tolerance: the 16-ring cone's knots are twice as far apart, and between them the sag
  // keeps the shape of the axial powers' (0.04 um off at 2 mm, 0.12 um at 4 mm on its
  // conicoids).
  const struct {
    const char* nome;
    placido::Cornea cornea;
    int aneis;
    double toleranciaUm;
  } casos[] = {{"toric 7.4/8.2 at 45", toro(7.4, 8.2, 45), 32, 0.05},
               {"toric 7.6/7.9 at 90", toro(7.6, 7.9, 90), 16, 0.05},
               {"conicoid Q +0.5", conicoide(0.5), 32, 0.05},
               {"conicoid Q -0.6", conicoide(-0.6), 32, 0.05},
               {"conicoid Q +0.5", conicoide(0.5), 16, 0.15},
               {"conicoid Q -0.6", conicoide(-0.6), 16, 0.15}};
  std::printf("%-22s largest sag error to 4 mm, um: reconstructed  from axial powers\n", "");
  for (const auto& c : casos) {
    const auto e = TabelasExatas(c.cornea, c.aneis);
    const auto perfis = PerfisDasTabelas(e->pixels, e->aneis, e->dioptrias, c.aneis, mm);
    const GradePotencia axial =
        CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, c.aneis, mm);
    const GradePotencia nova = ReconstroiSuperficie(axial, perfis, c.aneis).sagitta;
    const GradePotencia antiga = CalculaSagitta(axial);
    const placido::CorneaSurface superficie(c.cornea);
    double piorNova = 0, piorAntiga = 0;
    for (int m = 1; m <= kMeridianos; m += 5) {
      const double t = AnguloClinico(m) * std::numbers::pi / 180;
      for (double r = 0.5; r <= 4.0; r += 0.5) {
        placido::SurfacePoint q;
        ASSERT_TRUE(superficie.At(r * std::cos(t), r * std::sin(t), q));
        const double a = nova.Em(m, r / mm) + q.z, b = antiga.Em(m, r / mm) + q.z;
        ASSERT_TRUE(std::isfinite(a)) << c.nome << " " << m << " " << r;
        piorNova = std::max(piorNova, std::abs(a)), piorAntiga = std::max(piorAntiga, std::abs(b));
      }
    }
    std::printf("%-22s %2d rings %13.3f  %10.3f\n", c.nome, c.aneis, 1000 * piorNova,
                1000 * piorAntiga);
    EXPECT_LT(piorNova, c.toleranciaUm / 1000) << c.nome << " " << c.aneis;
  }
}

}  // namespace
}  // namespace mapas

namespace mapas {
namespace {

// The tangential power of conicoids from their exact ring edges, out to the last ring, within
// 0.02 D of the model's meridional curvature (measured: 0.007 D at most).  On rendered eyes the
// error beyond 3.5 mm is therefore the rings' own (maps_rendered_test).
TEST(Elevacao, TangentialPowerFromExactRingEdges) {
  const double mm = placido::MillimetresPerPixel();
  std::printf("rings     Q   error (D) at 3.0 3.5 4.0 4.5 mm (meridian 1)\n");
  for (int aneis : {16, 32})
    for (double q : {-0.6, 0.3, 0.6}) {
      placido::Cornea c;
      c.kind = placido::SurfaceKind::Conicoid;
      c.asphericityQ = q;
      const auto e = TabelasExatas(c, aneis);
      const GradePotencia t =
          CalculaGrade(TipoMapa::Tangencial, e->pixels, e->aneis, e->dioptrias, aneis, mm);
      std::printf("%5d  %+.1f  ", aneis, q);
      for (double r : {3.0, 3.5, 4.0, 4.5}) {
        const double R = c.apicalRadiusMm, rt = std::pow(R * R - q * r * r, 1.5) / (R * R);
        const double erro = t.Em(1, r / mm) - 337.5 / rt;
        std::printf(" %+6.3f", erro);
        if (std::isfinite(t.Em(1, r / mm))) {
          EXPECT_NEAR(erro, 0, 0.02) << aneis << " " << q << " " << r;
        }
      }
      std::printf("\n");
    }
}

}  // namespace
}  // namespace mapas

namespace mapas {
namespace {

// Exact ring edges measured from the point of the cornea that faces the camera.
std::unique_ptr<Exame> TabelasExatasDoReflexo(const placido::Cornea& cornea, int aneis, double& x0,
                                              double& y0) {
  const placido::CorneaSurface superficie(cornea);
  placido::SurfacePoint q;
  x0 = 0, y0 = 0;
  for (int i = 0; i < 300; ++i) {
    superficie.At(x0, y0, q);
    x0 -= 3.0 * q.nx / q.nz, y0 -= 3.0 * q.ny / q.nz;
  }
  const auto& alvo = placido::PlacidoTarget::For(aneis);
  const double mm = placido::MillimetresPerPixel();
  auto e = std::make_unique<Exame>();
  for (int m = 1; m <= kMeridianos; ++m) {
    const double t = AnguloClinico(m) * std::numbers::pi / 180;
    int j = 1;
    for (; j <= aneis; ++j) {
      double dentro = 0.01, fora = 5.5;
      for (int i = 0; i < 60; ++i) {
        const double r = (dentro + fora) / 2, x = x0 + r * std::cos(t), y = y0 + r * std::sin(t);
        const bool passou = !superficie.At(x, y, q) ||
                            alvo.EdgesCrossed(placido::PlacidoTarget::Trace(x, y, q)) >= j;
        (passou ? fora : dentro) = r;
      }
      if (fora > 5.4) break;
      e->pixels[m - 1][j] = fora / mm + zv::kRingTableOffsetPx;
      e->dioptrias[m - 1][j] = PotenciaDaEsfera(fora, placido::TargetEdgeZMm(aneis, j));
    }
    e->aneis[m - 1] = j - 1;
    e->dioptrias[m - 1][0] = e->dioptrias[m - 1][1];
  }
  return e;
}

// Advanced decentred cones (30 and 35 um high) from their exact ring edges: the coma of the
// reconstructed height within 10 % of the model's (measured +4 % and +8 %; the axial powers'
// integration gives +6 % and +17 %).  What the reconstruction still misses is mostly a tilt:
// the cone's axis passes 0.18 and 0.26 mm from the reflex the rings are measured from, which
// the tables do not record.
TEST(Elevacao, ComaOfConesFromExactRingEdges) {
  const double mm = placido::MillimetresPerPixel();
  auto cone = [](double x, double y, double largura, double altura) {
    placido::Cornea c;
    c.kind = placido::SurfaceKind::Keratoconus;
    c.apicalRadiusMm = 7.5;
    c.coneCentreXmm = x, c.coneCentreYmm = y, c.coneRadiusMm = largura, c.coneSteepeningMm = altura;
    return c;
  };
  for (const auto& c : {cone(0, -1.0, 1.5, 0.03), cone(0.6, 0.5, 1.2, 0.035)}) {
    double x0, y0;
    const auto e = TabelasExatasDoReflexo(c, 32, x0, y0);
    const auto perfis = PerfisDasTabelas(e->pixels, e->aneis, e->dioptrias, 32, mm);
    const GradePotencia axial =
        CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, mm);
    const GradePotencia nova = ReconstroiSuperficie(axial, perfis, 32).sagitta;
    const GradePotencia antiga = CalculaSagitta(axial);
    const placido::CorneaSurface superficie(c);
    placido::SurfacePoint q;
    superficie.At(x0, y0, q);
    const double apice = q.z;
    GradePotencia exata;
    exata.mmPorPixel = mm;
    for (int m = 1; m <= kMeridianos; ++m) {
      const double t = AnguloClinico(m) * std::numbers::pi / 180;
      for (int p = 0; p <= 200; ++p)
        if (superficie.At(x0 + p * mm * std::cos(t), y0 + p * mm * std::sin(t), q))
          exata.Define(m, p, apice - q.z);
    }
    auto coma = [](const GradePotencia& g) {
      const auto a = aberrometria::AnalisaSagitta(g, 3.0);
      return std::hypot(a.coeficientes[7], a.coeficientes[8]);
    };
    std::printf("coma um: model %.3f  reconstructed %.3f  from axial powers %.3f\n", coma(exata),
                coma(nova), coma(antiga));
    EXPECT_NEAR(coma(nova), coma(exata), 0.1 * coma(exata));
  }
}

}  // namespace
}  // namespace mapas
