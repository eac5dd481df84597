// The progression module's indices on exams of the simulated camera: their repeatability over
// repeated captures of one eye (what the limits in use must cover), and a cone that steepens
// over four exams, marked exactly where the model surface's change exceeds a limit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "ExameProcessado.h"
#include "LimitesRepetibilidade.h"
#include "ModeloAxial.h"
#include "Progressao.h"

namespace multimapas {
namespace {

constexpr double kMmPorPixel = 0.024;

// The cone of the series: inferior, 1.9 mm below the centre, wide; its height sets its Kmax.
placido::Cornea Cone(double alturaMm) {
  placido::Cornea c;
  c.kind = placido::SurfaceKind::Keratoconus;
  c.apicalRadiusMm = 7.6;
  c.coneCentreXmm = 0, c.coneCentreYmm = -1.9, c.coneRadiusMm = 2.3;
  c.coneSteepeningMm = alturaMm;
  return c;
}

// Kmax of the model cone within 4 mm of the centre, inside the rings' reach.
double KmaxDoModelo(double alturaMm) {
  return zv::test::ModeloAxial(Cone(alturaMm)).Maximo(4.0);
}

// The cone height whose model Kmax is `kmax` (bisection; Kmax grows with the height).
double AlturaDoKmax(double kmax) {
  double a = 0, b = 0.1;
  for (int i = 0; i < 30; ++i) {
    const double m = (a + b) / 2;
    (KmaxDoModelo(m) < kmax ? a : b) = m;
  }
  return (a + b) / 2;
}

// The series' cones: the first one, then Kmax 0.5, 1.0 and 2.0 D steeper each time (0.5, 1.5
// and 3.5 D steeper than the first).
std::vector<placido::Cornea> ConesDaSerie() {
  constexpr double kAlturaInicial = 0.02;
  const double k0 = KmaxDoModelo(kAlturaInicial);
  std::vector<placido::Cornea> cones;
  for (double passo : {0.0, 0.5, 1.5, 3.5})
    cones.push_back(Cone(passo == 0 ? kAlturaInicial : AlturaDoKmax(k0 + passo)));
  return cones;
}

class ProgressaoRenderizada : public zv::test::ComCalibracaoSimulada {
 protected:
  // A capture of `cornea` with grey noise of the seed, decentred by `descentroMm` in a direction
  // of the seed, as a clinic's repeated capture.
  static mapas::GradePotencia Captura(const placido::Cornea& cornea, unsigned semente,
                                      double descentroMm) {
    placido::Scene cena;
    cena.cornea = cornea;
    cena.noiseSigma = 2;
    cena.seed = semente;
    const double px = descentroMm / placido::MillimetresPerPixel();
    cena.decentreXPx = px * std::cos(semente * 2.1),
    cena.decentreYPx = px * std::sin(semente * 2.1);
    const auto e = zv::test::ProcessaImagem(placido::Render(cena), Coef());
    return mapas::CalculaGrade(mapas::TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32,
                               kMmPorPixel);
  }
};

// Each eye captured ten times, with grey noise of another seed and decentred by up to 0.25 mm.
// The repeatability coefficient of an index (2.77 x its standard deviation over the captures)
// must stay within the limit the module uses for that eye; the coefficients are printed beside
// the limits, per eye and pooled over the eyes (the figures of the help page).
TEST_F(ProgressaoRenderizada, RepeatabilityCoefficientsStayWithinTheLimitsInUse) {
  placido::Cornea esfera, toro;
  esfera.apicalRadiusMm = 7.8;
  toro.kind = placido::SurfaceKind::Toric;
  toro.steepRadiusMm = 7.6, toro.flatRadiusMm = 7.9, toro.steepAxisDeg = 90;
  const auto cones = ConesDaSerie();
  const struct {
    const char* nome;
    placido::Cornea cornea;
  } olhos[] = {{"sphere 7.8", esfera},
               {"toric 1.6 D with the rule", toro},
               {"series' first cone", cones.front()},
               {"series' last cone", cones.back()}};
  constexpr int kCapturas = 10;
  std::array<double, kNumIndices> somaVariancias{};
  std::printf("%-26s %s\n", "eye", "repeatability coefficient (limit in use)");
  for (const auto& olho : olhos) {
    std::vector<ValoresExame> capturas;
    for (int i = 0; i < kCapturas; ++i)
      capturas.push_back(ValoresDoExame(Captura(olho.cornea, 11 + i, 0.25 * (1 + i % 4) / 4)));
    std::printf("%-26s", olho.nome);
    for (Indice indice : kIndices) {
      double media = 0, soma2 = 0;
      for (const auto& v : capturas) media += v[indice] / kCapturas;
      for (const auto& v : capturas) soma2 += (v[indice] - media) * (v[indice] - media);
      const double variancia = soma2 / (kCapturas - 1), rc = 2.77 * std::sqrt(variancia);
      somaVariancias[static_cast<size_t>(indice)] += variancia;
      const double limite = LimiteRepetibilidade(indice, media);
      std::printf(" %s %.3f (%.2f)", NomeIndice(indice), rc, limite);
      EXPECT_LE(rc, limite) << olho.nome << ": " << NomeIndice(indice);
    }
    std::printf("\n");
  }
  std::printf("%-26s", "pooled over the eyes");
  for (Indice indice : kIndices)
    std::printf(" %s %.3f", NomeIndice(indice),
                2.77 * std::sqrt(somaVariancias[static_cast<size_t>(indice)] / std::size(olhos)));
  std::printf("\n");
}

// Four exams of a cone whose model Kmax steepens by 0.5, 1.0 and 2.0 D from one exam to the
// next, each captured with its own noise and decentration and handed over out of date order.
// Against the change of each index of the model surface from the first exam: the measured
// change within 0.1 D + 8 % of it (the chain reads the changes of this cone's I-S and cylinder
// up to 13 % larger), and a mark exactly where the model's change exceeds the limit.  The cone
// is chosen so that no model change lies within that tolerance of a limit.  KISA% is left out
// of the comparison: through SRAX its model value does not even grow steadily with the cone
// (352, 903, 698 on one series), and the chain's KISA% of a rendered cone is a fraction of the
// model's (325 against 1156 on one cone), so there is no true change to hold its mark against.
TEST_F(ProgressaoRenderizada, ASteepeningConeIsMarkedWhereTheModelChangesBeyondTheLimit) {
  const auto cones = ConesDaSerie();
  const char* datas[] = {"10/01/2025", "12/05/2025", "15/09/2025", "20/01/2026"};
  std::vector<ExameEntrada> exames;
  for (int k : {2, 0, 3, 1})
    exames.push_back(
        {{"Ana Lima", "0042", "RG 7", "Olho Esquerdo", datas[k], "10:00:00", "Dra. Rosa"},
         Captura(cones[k], 40 + k, 0.05 + 0.05 * k)});
  const SerieProgressao serie = MontaSerie(std::move(exames));
  ASSERT_TRUE(serie.Valida()) << serie.erro;
  ASSERT_EQ(serie.exames.size(), 4u);

  // The model's values compared, in the order of kIndices but KISA%.
  auto modelo = [](const placido::Cornea& c) {
    const zv::test::ModeloAxial m(c);
    const auto [k2, k1] = m.SimK();
    return std::array<double, 5>{m.Maximo(4.0), k2, k1, k2 - k1, std::abs(m.IS())};
  };
  const auto inicial = modelo(cones[0]);
  int marcas = 0;
  for (size_t k = 1; k < 4; ++k) {
    const auto valores = modelo(cones[k]);
    const ExameSerie& e = serie.exames[k];
    EXPECT_EQ(e.Data(), datas[k]);
    for (size_t i = 0; i < 5; ++i) {
      const Indice indice = kIndices[i];
      const double real = valores[i] - inicial[i], limite = serie.limite[i];
      const double tolerancia = 0.1 + 0.08 * std::abs(real);
      std::printf("exam %zu %-8s model change %+.2f measured %+.2f limit %.2f\n", k + 1,
                  NomeIndice(indice), real, e.variacao[i], limite);
      ASSERT_GT(std::abs(std::abs(real) - limite), tolerancia)
          << "the series must keep its changes clear of the limits: exam " << k + 1 << " "
          << NomeIndice(indice);
      EXPECT_NEAR(e.variacao[i], real, tolerancia) << "exam " << k + 1 << " " << NomeIndice(indice);
      const Marca esperada = real > limite    ? Marca::Progressao
                             : real < -limite ? Marca::Reducao
                                              : Marca::Nenhuma;
      EXPECT_EQ(e.marca[i], esperada) << "exam " << k + 1 << " " << NomeIndice(indice);
      marcas += esperada != Marca::Nenhuma;
    }
  }
  EXPECT_GE(marcas, 4);  // the series shows marks, not only their absence
}

}  // namespace
}  // namespace multimapas
