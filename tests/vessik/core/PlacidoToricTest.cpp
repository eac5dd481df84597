// Astigmatic and irregular corneas through the chain: rendered torics at oblique axes, whose
// meridians the detector must find at the right rows and whose cylinder the dioptre table must
// keep, and a cone whose peak power the clean-up must not flatten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "CenasPlacido.h"
#include "CorneaSurface.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"

namespace vessik {
namespace {

using test::Calibra;
using test::InicioVarredura;
using test::LinhaDoMeridiano;
using test::Renderiza;
using test::Torica;
using zv::test::ScriptedDialogs;
using zv::test::TempDir;

// The two-fold (cos 2θ) component of the given rings of a table, θ being the row number in
// degrees: its amplitude and the row, in 0..180, where it is largest.
struct Astigmatismo {
  double amplitude = 0;
  double linhaMaxima = 0;
};

Astigmatismo ComponenteDupla(const TabelaAneis& t, int primeiro, int ultimo) {
  double somaAmplitude = 0, c = 0, s = 0;
  for (int j = primeiro; j <= ultimo; ++j) {
    double media = 0, cj = 0, sj = 0;
    for (int m = 1; m <= kAngulos; ++m) media += t[m - 1][j] / kAngulos;
    for (int m = 1; m <= kAngulos; ++m) {
      const double teta = 2 * m * std::numbers::pi / 180, v = t[m - 1][j] - media;
      cj += v * std::cos(teta) * 2 / kAngulos, sj += v * std::sin(teta) * 2 / kAngulos;
    }
    somaAmplitude += std::hypot(cj, sj);
    c += cj, s += sj;
  }
  double linha = std::atan2(s, c) * 180 / std::numbers::pi / 2;
  if (linha < 0) linha += 180;
  return {somaAmplitude / (ultimo - primeiro + 1), linha};
}

// Difference of two rows folded into -90..90.
double DiferencaAngular(double a, double b) {
  return std::remainder(a - b, 180.0);
}

TEST(Detecta, RaysOfAnObliqueToricLandOnTheirRows) {
  // The steep meridian reflects the rings smallest: the ring radii are lowest on its rows.
  for (double eixo : {30.0, 125.0}) {
    const ImagemRGB img = Renderiza(Torica(7.6, 8.0, eixo), 32);
    ScriptedDialogs dialogs;
    auto s = std::make_unique<ProcessingSession>(32, placido::MillimetresPerPixel(), "", dialogs);
    s->RefinaCentro(img, 320, 240);
    s->Detecta(img, InicioVarredura(32));
    const Astigmatismo a = ComponenteDupla(s->bruta, 5, 20);
    const double linhaCurva = a.linhaMaxima + 90;
    EXPECT_GT(a.amplitude, 1.0) << eixo;
    EXPECT_NEAR(DiferencaAngular(linhaCurva, LinhaDoMeridiano(eixo)), 0, 0.3)
        << "steep axis " << eixo << ": found at row " << std::fmod(linhaCurva, 180);
  }
}

// The whole chain as the batch tool runs it, with a calibration made on the four reference
// spheres once for the suite.
class Cadeia : public ::testing::Test {
 protected:
  static constexpr int kAneis = 32;
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ScriptedDialogs dialogs;
    Calibra(*dir_ / "Coef.txt", kAneis, dialogs);
  }
  static void TearDownTestSuite() { delete dir_; }

  std::unique_ptr<ProcessingSession> Processa(const placido::Cornea& cornea) {
    auto s = std::make_unique<ProcessingSession>(kAneis, placido::MillimetresPerPixel(),
                                                 dir_->path(), dialogs_);
    s->ProcessaAneis(Renderiza(cornea, kAneis), 320, 240, InicioVarredura(kAneis));
    EXPECT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
    EXPECT_TRUE(dialogs_.shown.empty());
    return s;
  }

  static TempDir* dir_;
  ScriptedDialogs dialogs_;
};

TempDir* Cadeia::dir_ = nullptr;

struct CasoTorico {
  double curvoMm, planoMm;
};

TEST_F(Cadeia, DioptreTableKeepsTheCylinderAndAxisOfTorics) {
  // Cylinder and steep meridian from the two-fold component of rings 5 to 20 of the dioptre
  // table: half the cylinder is its amplitude, the steep meridian its maximum.
  std::printf("steep/flat mm  axis  true D  ring 10 D  rings 5-20 D  ratio  axis error\n");
  for (const CasoTorico c : {CasoTorico{7.8, 8.0}, {7.6, 8.0}, {7.5, 8.1}, {7.4, 8.2}})
    for (double eixo : {30.0, 125.0}) {
      const auto s = Processa(Torica(c.curvoMm, c.planoMm, eixo));
      const double cilindro = 337.5 / c.curvoMm - 337.5 / c.planoMm;
      const Astigmatismo aneis = ComponenteDupla(s->MatrizesDioptrias[0], 5, 20);
      const Astigmatismo anel10 = ComponenteDupla(s->MatrizesDioptrias[0], 10, 10);
      const double medido = 2 * aneis.amplitude;
      const double erroEixo = DiferencaAngular(aneis.linhaMaxima, LinhaDoMeridiano(eixo));
      std::printf("%.1f/%.1f  %5.0f  %6.2f  %9.2f  %12.2f  %4.0f %%  %+.2f\n", c.curvoMm, c.planoMm,
                  eixo, cilindro, 2 * anel10.amplitude, medido, 100 * medido / cilindro, erroEixo);
      EXPECT_NEAR(medido, cilindro, 0.05 * cilindro)
          << c.curvoMm << "/" << c.planoMm << " " << eixo;
      EXPECT_NEAR(erroEixo, 0, 2) << c.curvoMm << "/" << c.planoMm << " " << eixo;
    }
}

// Largest power over rings 2..N-1 of a dioptre table.
double Pico(const TabelaAneis& potencias, int aneis) {
  double pico = 0;
  for (const auto& linha : potencias)
    for (int j = 2; j < aneis; ++j) pico = std::max(pico, linha[j]);
  return pico;
}

TEST_F(Cadeia, ConePeakSurvivesTheCleanUp) {
  // Cones 1.5 and 1.2 mm wide, 1 mm below and right of the apex.
  for (double largura : {1.5, 1.2}) {
    placido::Cornea cone;
    cone.kind = placido::SurfaceKind::Keratoconus;
    cone.apicalRadiusMm = 7.8;
    cone.coneCentreXmm = 0.6, cone.coneCentreYmm = -0.8;
    cone.coneRadiusMm = largura, cone.coneSteepeningMm = 0.02;
    const auto s = Processa(cone);
    // The raw detection through the same conversion, without the clean-up.
    const auto coef = LeCoeficientes(*dir_ / "Coef.txt", kAneis, dialogs_);
    ASSERT_TRUE(coef);
    auto bruta = std::make_unique<TabelaAneis>();
    ContagemAneis contagens;
    int linhasCompletas = 0;
    for (int k = 0; k < kAngulos; ++k) {
      contagens[k] =
          std::count_if(s->bruta[k].begin() + 1, s->bruta[k].end(), [](double v) { return v > 0; });
      linhasCompletas += contagens[k] == kAneis;
    }
    ASSERT_GT(linhasCompletas, 300) << largura;
    ASSERT_TRUE(ConverteAneis(s->bruta, contagens, *coef, kAneis, *bruta, dialogs_));
    SuavizaPotencias(s->bruta, contagens, kAneis, *bruta);
    const double picoBruto = Pico(*bruta, kAneis), pico = Pico(s->MatrizesDioptrias[0], kAneis);
    std::printf("cone %.1f mm wide: peak of the raw table %.2f D, of the finished one %.2f D\n",
                largura, picoBruto, pico);
    EXPECT_GT(picoBruto, 337.5 / 7.8 + 3) << largura;  // the cone is there to be kept
    EXPECT_NEAR(pico, picoBruto, 0.5) << largura;
  }
}

TEST_F(Cadeia, InnerRingsKeepTheCylinderOfA4DToric) {
  // Steep 7.5 mm at 30 degrees and a flat meridian 4 D flatter (8.25 mm).
  const double curvo = 7.5, plano = 337.5 / (337.5 / curvo - 4.0);
  const auto s = Processa(Torica(curvo, plano, 30));
  std::printf("4 D toric, cylinder kept per ring:");
  for (int j = 1; j <= 5; ++j)
    std::printf(" %.0f %%", 100 * ComponenteDupla(s->MatrizesDioptrias[0], j, j).amplitude / 2);
  std::printf("\n");
  EXPECT_GE(2 * ComponenteDupla(s->MatrizesDioptrias[0], 2, 2).amplitude, 0.9 * 4.0);
  EXPECT_GE(2 * ComponenteDupla(s->MatrizesDioptrias[0], 1, 4).amplitude, 0.85 * 4.0);
}

// A point of a cone cornea, in millimetres in the picture's frame (x right, y up).
struct Ponto {
  double x = 0, y = 0;
};

// Where the cornea faces the camera: the reflex of the fixation light, the centre the rings are
// measured from.  Found by stepping down the slope of the surface.
Ponto Reflexo(const placido::Cornea& cornea) {
  const placido::CorneaSurface superficie(cornea);
  Ponto p;
  for (int i = 0; i < 300; ++i) {
    placido::SurfacePoint q;
    superficie.At(p.x, p.y, q);
    p.x -= 3.0 * q.nx / q.nz, p.y -= 3.0 * q.ny / q.nz;
  }
  return p;
}

// The axial power of the model surface at (dx, dy) mm from the reflex: 337.5 over the distance,
// along the normal in the meridian's plane, from the surface to the axis through the reflex.
double PotenciaAxial(const placido::Cornea& cornea, Ponto reflexo, double dx, double dy) {
  const placido::CorneaSurface superficie(cornea);
  placido::SurfacePoint q;
  if (!superficie.At(reflexo.x + dx, reflexo.y + dy, q)) return 0;
  const double rho = std::hypot(dx, dy);
  const double inclinacao = (q.nx * dx + q.ny * dy) / (rho * q.nz);
  return 337.5 * inclinacao / (rho * std::sqrt(1 + inclinacao * inclinacao));
}

// The largest axial power over the measured zone, 0.25 to 3 mm from the reflex.
double PicoAxial(const placido::Cornea& cornea) {
  const Ponto reflexo = Reflexo(cornea);
  double pico = 0;
  for (int a = 0; a < 360; ++a) {
    const double t = a * std::numbers::pi / 180;
    for (double r = 0.25; r <= 3.0; r += 0.01)
      pico = std::max(pico, PotenciaAxial(cornea, reflexo, r * std::cos(t), r * std::sin(t)));
  }
  return pico;
}

TEST_F(Cadeia, AdvancedConesGiveFullTablesAndKeepTheirPeak) {
  // Steepest axial power 67-72 D on a 45 D cornea, processed as the review window does.  The
  // rings are measured from the reflex, which a paracentral or inferior cone pulls off the
  // apex: the centre search must find it there, and the detection check must pass.
  struct Caso {
    const char* nome;
    double x, y, largura, altura;
  } casos[] = {{"central", 0, 0, 1.5, 0.04},
               {"paracentral", 0.6, 0.5, 1.2, 0.035},
               {"inferior", 0, -1.0, 1.5, 0.06}};
  const double mm = placido::MillimetresPerPixel();
  for (const Caso& c : casos) {
    placido::Cornea cone;
    cone.kind = placido::SurfaceKind::Keratoconus;
    cone.apicalRadiusMm = 7.5;
    cone.coneCentreXmm = c.x, cone.coneCentreYmm = c.y;
    cone.coneRadiusMm = c.largura, cone.coneSteepeningMm = c.altura;
    const Ponto reflexo = Reflexo(cone);
    auto s = std::make_unique<ProcessingSession>(kAneis, mm, dir_->path(), dialogs_);
    s->ProcessaAneis(Renderiza(cone, kAneis), 320, 240, InicioVarredura(kAneis));
    // The picture of the fixation light on the steep flank of a cone is a blob a few pixels
    // long whose middle lies up to 0.8 pixel from the model's point of vertical normal.
    EXPECT_NEAR(s->xc, 320 + reflexo.x / mm, 1.0) << c.nome;
    EXPECT_NEAR(s->yc, 240 - reflexo.y / mm, 1.0) << c.nome;
    EXPECT_GE(s->Verificacoes[0].indice, kIndiceDeteccaoMinimo)
        << c.nome << ": " << s->Verificacoes[0].motivo;
    ASSERT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada) << c.nome;
    const TabelaAneis& d = s->MatrizesDioptrias[0];
    double menor = 1e9, maior = 0;
    for (const auto& linha : d)
      for (int j = 0; j <= kAneis; ++j)
        menor = std::min(menor, linha[j]), maior = std::max(maior, linha[j]);
    const double analitico = PicoAxial(cone);
    std::printf("%s cone: true peak %.2f D, table %.2f .. %.2f D (%.0f %%)\n", c.nome, analitico,
                menor, maior, 100 * maior / analitico);
    EXPECT_GE(menor, 30) << c.nome;  // every cell measured or filled: no hole, no wild value
    EXPECT_LE(maior, 90) << c.nome;
    EXPECT_NEAR(maior, analitico, 0.1 * analitico) << c.nome;
    EXPECT_GE(maior, 0.9 * analitico) << c.nome;
    EXPECT_TRUE(dialogs_.shown.empty()) << c.nome;
  }
}

}  // namespace
}  // namespace vessik
