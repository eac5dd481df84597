// Map computation on hand-made ring tables: axial and tangential power of a conicoid against
// the closed forms, keratometry of toric corneas, tables that hold nothing usable, the colour
// scales, and the keratoconus screening indices and verdict.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "IndicesCeratocone.h"
#include "MapaCurvatura.h"
#include "RingCalibration.h"

namespace mapas {
namespace {

constexpr double kFator = 0.024;

struct Exame {
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
};

// Ring j's edge at j x 7 pixels on every meridian (its table radius 7/8 pixel further out, as
// the detector writes it), power(clinical angle, radius mm) rounded to 0.01 D as the processing
// writes it; column 0 holds ring 1's power.
std::unique_ptr<Exame> Tabelas(const std::function<double(double, double)>& potencia) {
  auto e = std::make_unique<Exame>();
  for (int k = 0; k < 360; ++k) {
    const double angulo = AnguloClinico(k + 1);
    e->aneis[k] = 32;
    for (int j = 1; j <= 32; ++j) {
      e->pixels[k][j] = 7.0 * j + zv::kRingTableOffsetPx;
      e->dioptrias[k][j] = std::round(potencia(angulo, 7.0 * j * kFator) * 100) / 100;
    }
    e->dioptrias[k][0] = e->dioptrias[k][1];
  }
  return e;
}

TEST(Grade, AxialAndTangentialPowerOfAConicoidFollowTheClosedForms) {
  const double R = 7.8, Q = -0.4;
  const auto e = Tabelas([=](double, double r) { return 337.5 / std::sqrt(R * R - Q * r * r); });
  const GradePotencia axial =
      CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
  // The tangential map reads the table through the instrument's cone (the rendered eyes test
  // it); the derivative it takes, on the sines of the normal these axial powers mean, gives
  // the closed form.
  auto senos = PerfisDasTabelas(e->pixels, e->aneis, e->dioptrias, 32, kFator);
  for (PerfilMeridiano& p : senos)
    for (size_t i = 0; i < p.raios.size(); ++i) p.valores[i] *= p.raios[i] / 337.5;
  const GradePotencia tangencial = TangencialDosSenos(axial, senos);
  for (double r = 0.3; r <= 4.5; r += 0.3) {
    const double rax = std::sqrt(R * R - Q * r * r);
    const double px = r / kFator;
    for (int m : {1, 90, 200, 360}) {
      EXPECT_NEAR(axial.Em(m, px), 337.5 / rax, 0.02) << r;
      EXPECT_NEAR(tangencial.Em(m, px), 337.5 * R * R / (rax * rax * rax), 0.05) << r;
    }
  }
  // Beyond the outermost ring (32 x 7 pixels) there is no map.
  EXPECT_TRUE(std::isnan(axial.Em(1, 7.0 * 32 + 1)));
}

// Exams of one or two rings per meridian still have a tangential map: a line or a cubic
// through the few knots of each diameter, which for a sphere is its power.
TEST(Grade, TangentialMapOfFewRings) {
  const auto esfera = [](double, double) { return 337.5 / 7.8; };
  for (int aneis : {1, 2}) {
    auto e = Tabelas(esfera);
    for (auto& n : e->aneis) n = aneis;
    const GradePotencia t =
        CalculaGrade(TipoMapa::Tangencial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
    for (int m : {1, 90, 200})
      for (int px = 0; px <= 7 * aneis; px += 3) EXPECT_NEAR(t.Valor(m, px), 43.27, 0.05) << aneis;
  }
}

TEST(Ceratometria, PrincipalMeridiansOfTorics) {
  struct Caso {
    double raioCurvo, raioPlano, eixo;
  } casos[] = {{7.6, 8.0, 30}, {7.5, 7.9, 90}, {7.7, 8.2, 180}, {7.2, 7.4, 155}};
  for (const Caso& c : casos) {
    const double ks = 337.5 / c.raioCurvo, kp = 337.5 / c.raioPlano;
    const auto e = Tabelas([&](double angulo, double) {
      const double d = (angulo - c.eixo) * M_PI / 180;
      return kp + (ks - kp) * std::cos(d) * std::cos(d);
    });
    const GradePotencia grade =
        CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
    const Ceratometria k = CalculaCeratometria(grade);
    ASSERT_TRUE(k.valida);
    EXPECT_NEAR(k.kCurvo, ks, 0.01) << c.eixo;
    EXPECT_NEAR(k.kPlano, kp, 0.01) << c.eixo;
    EXPECT_EQ(k.eixoCurvo, c.eixo);
    EXPECT_EQ(k.eixoPlano, std::fmod(c.eixo + 90, 180) == 0 ? 180 : std::fmod(c.eixo + 90, 180));

    TIndicesMapa indices;
    std::fill(std::begin(indices), std::end(indices), 9.0);
    PreencheIndices(k, grade, indices);
    EXPECT_EQ(indices[0], k.kCurvo);
    EXPECT_EQ(indices[1], k.kPlano);
    EXPECT_NEAR(indices[4], ks - kp, 0.02);
    EXPECT_EQ(indices[6], c.eixo);
    EXPECT_NEAR(indices[8], ks, 0.01);
    for (int slot : {2, 3, 5}) EXPECT_EQ(indices[slot], 0) << slot;
  }
}

TEST(Grade, TablesWithoutUsableRingsGiveNoMapAndZeroIndices) {
  const auto esfera = [](double, double) { return 43.27; };
  struct Caso {
    const char* nome;
    std::function<void(Exame&)> estraga;
  } casos[] = {
      {"zeros", [](Exame& e) { e = Exame{}; }},
      {"not a number",
       [](Exame& e) {
         for (auto& linha : e.dioptrias)
           for (double& v : linha) v = std::nan("");
       }},
      {"ring counts below 0",
       [](Exame& e) {
         for (auto& n : e.aneis) n = -5;
       }},
      {"radii not increasing",
       [](Exame& e) {
         for (auto& linha : e.pixels) linha[1] = 0;
       }},
  };
  for (const Caso& c : casos) {
    auto e = Tabelas(esfera);
    c.estraga(*e);
    const GradePotencia grade =
        CalculaGrade(TipoMapa::Tangencial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
    EXPECT_TRUE(grade.Vazia()) << c.nome;
    TIndicesMapa indices;
    std::fill(std::begin(indices), std::end(indices), 9.0);
    PreencheIndices(CalculaCeratometria(grade), grade, indices);
    for (double v : indices) EXPECT_EQ(v, 0) << c.nome;
  }
  // The map stops before a ring that does not lie outside the previous one.
  auto e = Tabelas(esfera);
  for (auto& linha : e->pixels) linha[3] = linha[2];
  const GradePotencia curta =
      CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
  EXPECT_NEAR(curta.Em(10, 14.0), 43.27, 1e-9);
  EXPECT_TRUE(std::isnan(curta.Em(10, 14.5)));

  // A ring count above 32 is read as 32, not past the table.
  e = Tabelas(esfera);
  for (auto& n : e->aneis) n = 1000;
  EXPECT_NEAR(
      CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, kFator).Em(10, 7.0 * 32),
      43.27, 1e-9);
}

TEST(Escala, LevelsOfTheAbsoluteAndTheNormalisedScale) {
  // Absolute, 1.5 D: 26 levels from 44 - 13 x 1.5 = 24.5 D.
  const Escala absoluta = EscalaAbsoluta(1.5);
  EXPECT_EQ(absoluta.Niveis(), 26);
  EXPECT_EQ(absoluta.Nivel(44.0), 13);
  EXPECT_EQ(absoluta.Nivel(43.99), 12);
  EXPECT_EQ(absoluta.Nivel(10.0), 0);
  EXPECT_EQ(absoluta.Nivel(90.0), 25);
  // Normalised, 0.5 D, map from 40.1 to 45.2 D: levels from 40.0, the last holding 45.0..45.5.
  const Escala normalizada = EscalaNormalizada(40.1, 45.2, 0.5);
  EXPECT_DOUBLE_EQ(normalizada.inicio, 40.0);
  EXPECT_EQ(normalizada.Niveis(), 11);
  EXPECT_EQ(normalizada.Nivel(45.2), 10);
  // A step the window does not offer falls back to 1 D.
  EXPECT_DOUBLE_EQ(EscalaAbsoluta(0.3).passo, 1.0);
}

// The detector samples table meridian m along the ray m + 1 degrees clockwise on the screen
// from the right: meridian 359 looks to the right, 360 one degree below it, 269 straight up.
TEST(AnguloClinico, RunsCounterClockwiseFromTheRightOfTheImageOneDegreePastTheMeridian) {
  struct Caso {
    int meridiano;
    double clinico;  // counter-clockwise, up is 90
    double tela;     // clockwise on the screen, down is 90
  } casos[] = {{359, 0, 0},   {360, 359, 1},  {1, 358, 2},     {269, 90, 270},
               {89, 270, 90}, {329, 30, 330}, {179, 180, 180}, {239, 120, 240}};
  for (const auto& c : casos) {
    EXPECT_EQ(AnguloClinico(c.meridiano), c.clinico) << c.meridiano;
    EXPECT_EQ(MeridianoDoAngulo(c.clinico), c.meridiano) << c.clinico;
    EXPECT_EQ(MeridianoDoAngulo(c.clinico + 360), c.meridiano) << c.clinico;
    EXPECT_EQ(GradePotencia::MeridianoDaDirecao(c.tela), c.meridiano) << c.tela;
    EXPECT_EQ(GradePotencia::MeridianoDaDirecao(c.tela - 360), c.meridiano) << c.tela;
  }
  // A direction between two rays goes to the nearer one.
  EXPECT_EQ(GradePotencia::MeridianoDaDirecao(330.4), 329);
  EXPECT_EQ(MeridianoDoAngulo(29.6), 329);
}

// Screening indices on surfaces whose indices have closed forms.
TEST(IndicesCeratocone, ClosedFormsOfAsymmetricAndSkewedSurfaces) {
  const double pi = std::numbers::pi;
  auto indices = [](const std::function<double(double, double)>& potencia) {
    const auto e = Tabelas(potencia);
    const GradePotencia g =
        CalculaGrade(TipoMapa::Axial, e->pixels, e->aneis, e->dioptrias, 32, kFator);
    return CalculaIndicesCeratocone(g, CalculaCeratometria(g));
  };
  // 44 D steepening downwards by 0.5 D per mm: I-S = 2 x 0.5 x 3 x mean(sin 30..150), SAI the
  // 1/r-weighted mean of r |sin t| over r = 0.5..4 mm, no ring-to-ring fluctuation.
  const IndicesCeratocone inclinado =
      indices([=](double t, double r) { return 44.0 - 0.5 * r * std::sin(t * pi / 180); });
  const double senoMedio = (2 * 0.5 + 2 * std::sqrt(3.0) / 2 + 1) / 5;
  double somaPesos = 0;
  for (int i = 1; i <= 8; ++i) somaPesos += 2.0 / i;
  EXPECT_NEAR(inclinado.is, 3.0 * senoMedio, 0.01);
  EXPECT_NEAR(inclinado.sai, 8 * (2 / pi) / somaPesos, 0.01);
  EXPECT_NEAR(inclinado.sri, 0, 0.01);
  EXPECT_NEAR(inclinado.kCentral, 44.0, 0.01);
  // Steep lobes at 100 degrees above and 250 below: the axes are 150 degrees apart, SRAX 30.
  const IndicesCeratocone torto = indices([=](double t, double r) {
    auto lobo = [&](double centro) {
      return std::pow(std::max(0.0, std::cos((t - centro) * pi / 180)), 8);
    };
    return 44.0 + r * (lobo(100) + lobo(250));
  });
  EXPECT_NEAR(torto.srax, 30, 1);
  // A sphere: no asymmetry, no irregularity, central K its power.
  const IndicesCeratocone esfera = indices([](double, double) { return 43.27; });
  EXPECT_NEAR(esfera.kCentral, 43.27, 0.01);
  EXPECT_NEAR(esfera.is, 0, 0.01);
  EXPECT_NEAR(esfera.sai, 0, 0.01);
  EXPECT_EQ(esfera.veredito, Veredito::Normal);
}

// The verdict is the most severe class of KISA%, |I-S| and central K, and never "Normal" while
// one of them could not be measured.
TEST(IndicesCeratocone, VerdictIsTheMostSevereCriterion) {
  const double nan = std::nan("");
  struct Caso {
    double kisa, is, kCentral;
    Veredito esperado;
  } casos[] = {
      {10, 0.2, 44, Veredito::Normal},        {59.9, 1.39, 47.1, Veredito::Normal},
      {60, 0.2, 44, Veredito::Suspeito},      {100, 0.2, 44, Veredito::Suspeito},
      {100.1, 0.2, 44, Veredito::Ceratocone}, {10, 1.4, 44, Veredito::Suspeito},
      {10, 1.95, 44, Veredito::Ceratocone},   {10, -1.95, 44, Veredito::Ceratocone},
      {10, 0.2, 47.2, Veredito::Suspeito},    {10, 0.2, 48.8, Veredito::Ceratocone},
      {70, 1.5, 49, Veredito::Ceratocone},    {nan, 0.2, 44, Veredito::SemDados},
      {nan, 2.5, 44, Veredito::Ceratocone},   {10, nan, 47.5, Veredito::Suspeito},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(VereditoDe(c.kisa, c.is, c.kCentral), c.esperado)
        << c.kisa << " " << c.is << " " << c.kCentral;
}

// Rings that are exact off-centre ellipses are regular; a three-lobed wobble of amplitude A on a
// ring of mean radius R leaves A / sqrt 2 / R of it.
TEST(IndicesCeratocone, RingIrregularityIsWhatNoEllipseExplains) {
  const double pi = std::numbers::pi;
  // `ondulacao` on every ring; `semPotencia` the same wobble ten times over on rings 20 to 32
  // of a quarter of the meridians, which carry no power there (interpolated, not measured).
  auto indice = [&](double ondulacao, double semPotencia = 0) {
    auto e = std::make_unique<Exame>();
    for (int k = 0; k < 360; ++k) {
      const double t = AnguloClinico(k + 1) * pi / 180;
      e->aneis[k] = 32;
      for (int j = 1; j <= 32; ++j) {
        // Semi-axes 7j and 6.3j, the major one at 20 degrees, centre (0.4j, -0.2j) pixels: the
        // radius along the ray t solves ((r c - x0) cos f + (r s - y0) sin f)^2 / a^2 +
        // (-(r c - x0) sin f + (r s - y0) cos f)^2 / b^2 = 1.
        const double a = 7.0 * j, b = 6.3 * j, x0 = 0.4 * j, y0 = -0.2 * j, f = 20 * pi / 180;
        const double cu = std::cos(t) * std::cos(f) + std::sin(t) * std::sin(f);
        const double cv = -std::cos(t) * std::sin(f) + std::sin(t) * std::cos(f);
        const double u0 = x0 * std::cos(f) + y0 * std::sin(f);
        const double v0 = -x0 * std::sin(f) + y0 * std::cos(f);
        const double qa = cu * cu / (a * a) + cv * cv / (b * b);
        const double qb = -2 * (cu * u0 / (a * a) + cv * v0 / (b * b));
        const double qc = u0 * u0 / (a * a) + v0 * v0 / (b * b) - 1;
        const double r = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
        const bool interpolado = semPotencia > 0 && k < 90 && j >= 20;
        e->pixels[k][j] = r + (interpolado ? semPotencia : ondulacao) * j * std::cos(3 * t);
        e->dioptrias[k][j] = interpolado ? 0 : 43;
      }
    }
    return IrregularidadeDosAneis(e->pixels, e->aneis, e->dioptrias, 32);
  };
  EXPECT_LT(indice(0), 0.05);
  EXPECT_LT(indice(0, 1.0), 0.05);
  // R is about 6.65 j, the wobble 0.1 j: 100 x 0.1 / sqrt 2 / 6.65.
  EXPECT_NEAR(indice(0.1), 100 * 0.1 / std::sqrt(2.0) / 6.65, 0.05);
  // No ring measured on half of the meridians: no index.
  TMatrizAngAnel vazia{};
  TMatrizAng nenhum{};
  EXPECT_TRUE(std::isnan(IrregularidadeDosAneis(vazia, nenhum, vazia, 32)));
}

}  // namespace
}  // namespace mapas
