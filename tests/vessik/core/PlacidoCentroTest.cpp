// Decentred and wrongly centred pictures through the chain: the rings' centre must be found
// wherever the cornea sits in the frame, and a table measured about a wrong centre must never be
// trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "CenasPlacido.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"

namespace vessik {
namespace {

using test::Calibra;
using test::Esfera;
using test::InicioVarredura;
using test::Renderiza;
using test::Torica;
using zv::test::ScriptedDialogs;
using zv::test::TempDir;

// A steep cone below the apex: about 18 D steeper at its centre, which pulls the fixation
// reflex a few pixels towards it and crowds the inner rings on that side.
placido::Cornea Cone() {
  placido::Cornea cone;
  cone.kind = placido::SurfaceKind::Keratoconus;
  cone.apicalRadiusMm = 7.6;
  cone.coneCentreXmm = 0.3, cone.coneCentreYmm = -0.8;
  cone.coneRadiusMm = 1.5, cone.coneSteepeningMm = 0.03;
  return cone;
}

// |power - truth| of the dioptre table of a sphere, every cell of rings 1..N, sorted.
std::vector<double> ErrosDaEsfera(const TabelaAneis& potencias, int aneis, double raioMm) {
  std::vector<double> erros;
  for (int k = 0; k < kAngulos; ++k)
    for (int j = 1; j <= aneis; ++j) erros.push_back(std::fabs(potencias[k][j] - 337.5 / raioMm));
  std::sort(erros.begin(), erros.end());
  return erros;
}

double Percentil(const std::vector<double>& ordenados, int p) {
  return ordenados[ordenados.size() * p / 100];
}

// The chain per ring count, with a calibration on the four reference spheres.
class Centragem : public ::testing::TestWithParam<int> {
 protected:
  Centragem() { Calibra(dir_ / "Coef.txt", GetParam(), dialogs_); }

  std::unique_ptr<ProcessingSession> Sessao() {
    return std::make_unique<ProcessingSession>(GetParam(), placido::MillimetresPerPixel(),
                                               dir_.path(), dialogs_);
  }
  std::unique_ptr<ProcessingSession> Processa(const ImagemRGB& img) {
    auto s = Sessao();
    s->ProcessaAneis(img, 320, 240, InicioVarredura(GetParam()));
    EXPECT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
    return s;
  }

  TempDir dir_;
  ScriptedDialogs dialogs_;
};

TEST_P(Centragem, CorneasDecentredUpToAMillimetreAreMeasuredAsWhenCentred) {
  // The camera is telecentric: decentring the eye only moves the picture, so the finished
  // table must be the centred one's, its centre moved by the same amount.
  const int aneis = GetParam();
  // The centroid passes place the centre to about 0.2 pixel depending on where the reflex falls
  // on the pixel grid; the cone's crowded inner rings turn that into more dioptres (0.36 pixel,
  // 0.50 D with 32 rings).
  struct Caso {
    const char* nome;
    placido::Cornea cornea;
    double toleranciaCentroPx, toleranciaD;
  } casos[] = {{"sphere 7.8", Esfera(7.8), 0.3, 0.3},
               {"toric 7.3/8.2 at 30", Torica(7.3, 8.2, 30), 0.3, 0.3},
               {"cone", Cone(), 0.4, 0.6}};
  std::printf("%d rings: centre error (px) and 95th percentile of |decentred - centred| (D)\n",
              aneis);
  for (const Caso& c : casos) {
    const auto centrada = Processa(Renderiza(c.cornea, aneis, 2));
    for (double mm : {0.5, 1.0})
      for (int graus : {0, 90, 180, 270}) {
        const double d = mm / placido::MillimetresPerPixel(), a = graus * std::numbers::pi / 180;
        const double dx = d * std::cos(a), dy = d * std::sin(a);
        const auto s = Processa(Renderiza(c.cornea, aneis, 2, dx, dy));
        std::vector<double> diferencas;
        for (int k = 0; k < kAngulos; ++k)
          for (int j = 1; j <= aneis; ++j)
            diferencas.push_back(std::fabs(s->MatrizesDioptrias[0][k][j] -
                                           centrada->MatrizesDioptrias[0][k][j]));
        std::sort(diferencas.begin(), diferencas.end());
        const double erroCentro =
            std::hypot(s->xc - dx - centrada->xc, s->yc - dy - centrada->yc);
        std::printf("  %-20s %.1f mm %3d deg: %.2f px  %.2f D\n", c.nome, mm, graus, erroCentro,
                    Percentil(diferencas, 95));
        EXPECT_LT(erroCentro, c.toleranciaCentroPx) << c.nome << " " << mm << " mm " << graus;
        EXPECT_LT(Percentil(diferencas, 95), c.toleranciaD) << c.nome << " " << mm << " mm " << graus;
        EXPECT_GE(s->Verificacoes[0].indice, kIndiceDeteccaoMinimo) << c.nome;
      }
  }
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_P(Centragem, ATableMeasuredAboutAWrongCentreIsNeverTrusted) {
  // The centroid passes alone, started from the middle of the frame as they used to be, lock
  // on a ring or a band edge when the eye is decentred; centres forced a little off the reflex
  // give the subtler failures.  Whenever the table is wrong by more than 1 D (in 10 % of its
  // cells or more) the confidence must stay below 70 %.
  const int aneis = GetParam();
  const double raio = 7.8;
  int errados = 0;
  auto avalia = [&](ProcessingSession& s, const char* como, double dx, double dy) {
    s.Detecta(Renderiza(Esfera(raio), aneis, 2, dx, dy), InicioVarredura(aneis));
    s.LimpaAposDeteccao();
    s.ContaAneis();
    s.AvaliaConfianca();
    const double confianca = s.ConfImagem[0];
    double erro = 999;  // a table that cannot be finished is as wrong as can be
    if (s.FinalizaImagem() == ResultadoFinalizacao::Armazenada)
      erro = Percentil(ErrosDaEsfera(s.MatrizesDioptrias[0], aneis, raio), 90);
    std::printf("  %s (%+.1f, %+.1f): 90th percentile error %.2f D, confidence %.1f %% (%s)\n",
                como, s.xc - 320 - dx, s.yc - 240 - dy, erro, confianca,
                s.Verificacoes[0].motivo.c_str());
    if (erro > 1) {
      ++errados;
      EXPECT_LT(confianca, 70) << como << " " << dx << " " << dy;
    }
  };
  for (double mm : {0.25, 0.5, 1.0})
    for (int graus : {0, 135, 270}) {
      const double d = mm / placido::MillimetresPerPixel(), a = graus * std::numbers::pi / 180;
      const double dx = d * std::cos(a), dy = d * std::sin(a);
      auto s = Sessao();
      s->RefinaCentro(Renderiza(Esfera(raio), aneis, 2, dx, dy), 320, 240);
      avalia(*s, "centroid from the middle", dx, dy);
    }
  for (double desvio : {0.5, 1.0, 2.0, 4.0, 8.0}) {
    auto s = Sessao();
    s->xc = 320 + desvio, s->yc = 240 - desvio / 2;
    avalia(*s, "forced centre", 0, 0);
  }
  EXPECT_GE(errados, 8);  // the fixture does produce wrong tables
}

INSTANTIATE_TEST_SUITE_P(Aneis, Centragem, ::testing::Values(16, 32));

TEST(LocalizaCentroDosAneis, APictureWithoutRingsKeepsTheStartPoint) {
  ImagemRGB uniforme(640, 480);
  std::vector<uint8_t> ruido(640 * 480);
  unsigned semente = 7;
  for (uint8_t& v : ruido) v = static_cast<uint8_t>((semente = semente * 1103515245 + 12345) >> 24);
  for (const ImagemRGB& img : {uniforme, ImagemRGB::DeCinza(640, 480, ruido)}) {
    const PontoCentro p = LocalizaCentroDosAneis(img, 301, 255);
    EXPECT_FALSE(p.encontrado);
    EXPECT_EQ(p.x, 301);
    EXPECT_EQ(p.y, 255);
  }
}

}  // namespace
}  // namespace vessik
