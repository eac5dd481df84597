#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>

#include "Conversao.h"
#include "Errors.h"
#include "NumberFormat.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"
#include "TextFile.h"

namespace vessik {
namespace {

using zv::test::ScriptedDialogs;
using zv::test::TempDir;

struct CasoCoef {
  const char* nome;
  std::string conteudo;
  int numAneis;
  int pares;  // -1: refused
  double a1, b1;
};

TEST(LeCoeficientes, ReadsPairsWithPointOrComma) {
  const std::vector<CasoCoef> casos = {
      {"points", "7.5\r\n0.01\r\n8\r\n0.02\r\n", 16, 2, 7.5, 0.01},
      {"commas", "7,5\r\n0,01\r\n8\r\n0,02\r\n", 16, 2, 7.5, 0.01},
      {"trailing blank lines", "1\r\n2\r\n\r\n  \r\n", 16, 1, 1, 2},
      {"exactly N pairs", "1\r\n2\r\n3\r\n4\r\n", 2, 2, 1, 2},
      {"N + 1 pairs", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", 2, -1, 0, 0},
      {"empty file", "", 16, 0, 0, 0},
      {"exponent", "1E-6\r\n-2.5\r\n", 16, 1, 1e-6, -2.5},
  };
  for (const auto& c : casos) {
    TempDir dir;
    zv::WriteFileAtomic(dir / "Coef.txt", c.conteudo);
    ScriptedDialogs dialogs;
    const auto coef = LeCoeficientes(dir / "Coef.txt", c.numAneis, dialogs);
    if (c.pares < 0) {
      EXPECT_FALSE(coef) << c.nome;
      ASSERT_EQ(dialogs.shown.size(), 1u) << c.nome;
      EXPECT_EQ(dialogs.shown[0].text,
                "Não é possivel processar o exame pois o numero de anéis da     \rcalibração é "
                "maior que do exame.\r\rFavor realize uma nova calibração.");
      EXPECT_EQ(dialogs.shown[0].caption, "Informação");
      EXPECT_EQ(dialogs.shown[0].icon, zv::MsgIcon::Warning);
      continue;
    }
    ASSERT_TRUE(coef) << c.nome;
    EXPECT_TRUE(dialogs.shown.empty()) << c.nome;
    EXPECT_EQ(coef->pares, c.pares) << c.nome;
    EXPECT_DOUBLE_EQ(coef->a[1], c.a1) << c.nome;
    EXPECT_DOUBLE_EQ(coef->b[1], c.b1) << c.nome;
    EXPECT_EQ(coef->a[c.pares + 1], 0.0) << c.nome;
  }
}

TEST(LeCoeficientes, UnreadableFileOrNonNumberIsRaised) {
  TempDir dir;
  ScriptedDialogs dialogs;
  EXPECT_THROW(LeCoeficientes(dir / "Coef.txt", 16, dialogs), zv::IoError);
  for (const char* ruim :
       {"7.5\r\nabc\r\n", "7.5\r\n", "1,234.5\r\n1\r\n", "7.5\r\n\r\n1\r\n2\r\n"}) {
    zv::WriteFileAtomic(dir / "Coef.txt", ruim);
    EXPECT_THROW(LeCoeficientes(dir / "Coef.txt", 16, dialogs), zv::ConvertError) << ruim;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(LeCoeficientes, AbsurdCoefficientIsRaisedNamingTheLine) {
  TempDir dir;
  ScriptedDialogs dialogs;
  for (const char* ruim : {"7.5\r\n0.02\r\n1e300\r\n0.02\r\n", "7.5\r\n0.02\r\n7.5\r\n-1000\r\n"}) {
    zv::WriteFileAtomic(dir / "Coef.txt", ruim);
    try {
      LeCoeficientes(dir / "Coef.txt", 16, dialogs);
      ADD_FAILURE() << "accepted " << ruim;
    } catch (const zv::ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("linha "), std::string::npos) << e.what();
    }
  }
  zv::WriteFileAtomic(dir / "Coef.txt", "999.9\r\n-999.9\r\n");
  EXPECT_TRUE(LeCoeficientes(dir / "Coef.txt", 16, dialogs).has_value());
}

TEST(DuasCasas, EqualsTheTextWrittenAndReadBack) {
  auto texto = [](double v) { return zv::StrToFloat(zv::FormatFloat("00.00", v)); };
  for (double v : {2.675, 4.005, 1.005, 7.856, 0.125, 0.0, 123.456, 45.0, -1.2, -0.001, 1e14,
                   40.049999999999997, 0.004999999, 99.995,
                   // large values whose 15-digit form is a half
                   1243658524.4749992, 66710535561.494972})
    EXPECT_EQ(DuasCasas(v), texto(v)) << v;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> potencia(0, 400);
  for (int i = 0; i < 20000; ++i) {
    const double v = potencia(rng);
    ASSERT_EQ(DuasCasas(v), texto(v)) << v;
    const double meio = std::floor(v * 100) / 100 + 0.005;  // near a half
    ASSERT_EQ(DuasCasas(meio), texto(meio)) << meio;
  }
}

struct Tabelas {
  TabelaAneis raios{}, potencias{};
  ContagemAneis contagens{};
};

TEST(ConverteAneis, LinearCalibrationGivesThePower) {
  auto t = std::make_unique<Tabelas>();
  Coeficientes coef;
  for (int j = 1; j <= 16; ++j) coef.b[j] = 0.025;
  for (int k = 0; k < kAngulos; ++k) {
    for (int j = 1; j <= 16; ++j) t->raios[k][j] = 300;
    t->contagens[k] = 16;
  }
  ScriptedDialogs dialogs;
  EXPECT_TRUE(ConverteAneis(t->raios, t->contagens, coef, 16, t->potencias, dialogs));
  EXPECT_DOUBLE_EQ(t->potencias[17][16], 45.0);  // 337.5 / 7.5
  EXPECT_TRUE(dialogs.shown.empty());
}

// With the calibration's mirror laws the power is 337.5 (c + d / (ρ − 0.875)): ring 1 at
// 20.875 px with c = 0.02 and d = 2 gives 337.5 × 0.12 = 40.5 D.  Laws from another calibration
// than "Coef.txt"'s, or another number of them, are refused.
TEST(ConverteAneis, MirrorLawsOfTheCalibrationGiveThePower) {
  auto t = std::make_unique<Tabelas>();
  Coeficientes coef;
  coef.pares = 2;
  // Lines that give 8.3 mm at 73 px, and a law through the same point.
  for (int j = 1; j <= 2; ++j) coef.a[j] = 1, coef.b[j] = 0.1;
  const zv::MirrorLaw acorda{1 / 8.3 - 2.0 / (73 - 0.875), 2.0};
  for (int k = 0; k < kAngulos; ++k) t->raios[k][1] = t->raios[k][2] = 20.875, t->contagens[k] = 2;

  struct Caso {
    std::vector<zv::MirrorLaw> leis;
    bool aceitas;
  } casos[] = {
      {{acorda, acorda}, true},
      {{acorda}, false},                                // one ring short
      {{acorda, acorda, acorda}, false},                // one ring too many
      {{acorda, {acorda.c + 0.001, acorda.d}}, false},  // 0.34 D apart at 8.3 mm
      {{acorda, {acorda.c + 0.0002, acorda.d}}, true},  // 0.07 D apart: the same calibration
  };
  for (const Caso& c : casos) {
    Coeficientes usado = coef;
    if (!c.aceitas) {
      EXPECT_THROW(UsaLeisDoEspelho(c.leis, usado), zv::ConvertError) << c.leis.size();
      EXPECT_FALSE(usado.leiDoEspelho);
      continue;
    }
    UsaLeisDoEspelho(c.leis, usado);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(ConverteAneis(t->raios, t->contagens, usado, 2, t->potencias, dialogs));
    EXPECT_NEAR(t->potencias[17][1], 337.5 * (acorda.c + 2.0 / 20), 1e-9);
  }
  // Ring 2 not fitted ("0" and "0"): no law for it, and no power either.
  Coeficientes curto = coef;
  curto.a[2] = curto.b[2] = 0;
  UsaLeisDoEspelho({acorda}, curto);
  ScriptedDialogs dialogs;
  EXPECT_FALSE(ConverteAneis(t->raios, t->contagens, curto, 2, t->potencias, dialogs));
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Erro ao processar o anél 2\rVerifique a calibração."});

  // By hand: c = 0.02, d = 2 at 20.875 px.
  coef.espelho[1] = {0.02, 2}, coef.leiDoEspelho = true;
  EXPECT_NEAR(RaioDeCurvatura(coef, 1, 20.875), 1 / 0.12, 1e-12);
}

TEST(ConverteAneis, ACalibrationShorterThanTheExamStopsAtTheFirstMissingRing) {
  auto t = std::make_unique<Tabelas>();
  Coeficientes coef;
  coef.a[1] = coef.a[2] = 7.8;
  coef.pares = 2;
  for (int k = 0; k < kAngulos; ++k) {
    for (int j = 1; j <= 16; ++j) t->raios[k][j] = 10.0 * j, t->potencias[k][j] = 99;
    t->contagens[k] = 16;
  }
  ScriptedDialogs dialogs;
  EXPECT_FALSE(ConverteAneis(t->raios, t->contagens, coef, 16, t->potencias, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Erro ao processar o anél 3\rVerifique a calibração.");
  EXPECT_EQ(dialogs.shown[0].caption, "Informação");
  EXPECT_DOUBLE_EQ(t->potencias[0][2], 337.5 / 7.8);
  EXPECT_EQ(t->potencias[0][3], 0.0);
  EXPECT_EQ(t->potencias[1][1], 0.0);  // cleared, never converted
}

TEST(ConverteAneis, ARingWithoutRadiusGetsNoPowerUnlessBothAngularNeighboursHaveOne) {
  // Intercept 7.8 mm: a 0 radius would read 43.27 D.  Ring 2 is missing on one row (filled
  // between its neighbours), on 12 rows in a row (too wide: left empty), and ring 3 on row 360
  // (its neighbours are rows 359 and 1 across the seam).
  auto t = std::make_unique<Tabelas>();
  Coeficientes coef;
  for (int j = 1; j <= 3; ++j) coef.a[j] = 7.8, coef.b[j] = 0.001 * j;
  for (int k = 0; k < kAngulos; ++k) {
    for (int j = 1; j <= 3; ++j) t->raios[k][j] = 100.0 + k / 10.0;
    t->contagens[k] = 3;
  }
  t->raios[50][2] = 0;
  for (int k = 200; k < 212; ++k) t->raios[k][2] = 0;
  t->raios[359][3] = 0;
  ScriptedDialogs dialogs;
  ASSERT_TRUE(ConverteAneis(t->raios, t->contagens, coef, 3, t->potencias, dialogs));
  auto potencia = [&](int k, int j) { return 337.5 / (7.8 + 0.001 * j * t->raios[k][j]); };
  EXPECT_DOUBLE_EQ(t->potencias[50][2], (potencia(49, 2) + potencia(51, 2)) / 2);
  for (int k = 200; k < 212; ++k) EXPECT_EQ(t->potencias[k][2], 0.0) << k;
  EXPECT_DOUBLE_EQ(t->potencias[359][3], (potencia(358, 3) + potencia(0, 3)) / 2);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ConverteAneis, ATableWithoutRing1IsAFailureNotAnEmptyResult) {
  // Nothing detected: every radius 0.  With an intercept of 7.8 mm a 0 radius once read as
  // 43.27 D on every ring; now nothing converts, and that is reported.
  auto t = std::make_unique<Tabelas>();
  Coeficientes coef;
  for (int j = 1; j <= 16; ++j) coef.a[j] = 7.8, coef.b[j] = 0.01;
  for (int k = 0; k < kAngulos; ++k) t->contagens[k] = 16;
  ScriptedDialogs dialogs;
  EXPECT_FALSE(ConverteAneis(t->raios, t->contagens, coef, 16, t->potencias, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Erro ao processar o anél 1\rVerifique a calibração.");
  for (const auto& linha : t->potencias)
    for (int j = 0; j <= 16; ++j) ASSERT_EQ(linha[j], 0.0);
}

TEST(SuavizaPotencias, EachRowKeepsItsCylinderDownToTheCentre) {
  // A 2 D cylinder on every ring, plus a four-fold ripple of 0.3 D on ring 1 (what whole-pixel
  // edges give the innermost ring).  Column 0 is the apex's power along each row: the cylinder
  // without the ripple.  So the smoothing along a row keeps every ring's cylinder; a mean over
  // all rows there pulled ring 1 to a third of it.
  auto t = std::make_unique<Tabelas>();
  auto cilindro = [](int k) {
    return 45 + std::cos(2 * DirecaoDaLinha(k + 1) * std::numbers::pi / 180);
  };
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 6;
    for (int j = 1; j <= 6; ++j) t->raios[k][j] = 40.0 * j, t->potencias[k][j] = cilindro(k);
    t->potencias[k][1] += 0.3 * std::cos(4 * DirecaoDaLinha(k + 1) * std::numbers::pi / 180);
  }
  SuavizaPotencias(t->raios, t->contagens, 6, t->potencias);
  for (int k = 0; k < kAngulos; ++k) {
    ASSERT_NEAR(t->potencias[k][0], cilindro(k), 0.01) << k;
    for (int j = 2; j <= 6; ++j)
      ASSERT_NEAR(t->potencias[k][j], cilindro(k), 0.08) << k << " " << j;
    ASSERT_NEAR(t->potencias[k][1], cilindro(k), 0.16) << k;
  }
}

TEST(SuavizaPotencias, ARingWithoutPowerIsNeitherSmoothedNorSpread) {
  auto t = std::make_unique<Tabelas>();
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 5;
    for (int j = 1; j <= 5; ++j) t->raios[k][j] = 10.0 * j, t->potencias[k][j] = 42;
  }
  for (int k = 100; k < 120; ++k) t->potencias[k][3] = 0;  // ring 3 missing over 20 rows
  SuavizaPotencias(t->raios, t->contagens, 5, t->potencias);
  ArredondaDuasCasas(t->potencias, 5);
  for (int k : {99, 100, 110, 119, 120})
    for (int j = 1; j <= 5; ++j)
      EXPECT_EQ(t->potencias[k][j], j == 3 && k >= 100 && k < 120 ? 0 : 42) << k << " " << j;
}

TEST(SuavizaPotencias, OnePassAcrossAnglesOnOuterRingsWhereTheRadiiAreMeasured) {
  // Ring 3 at 150 pixels: two pixels of arc are less than a degree, so a single pass.
  auto t = std::make_unique<Tabelas>();
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 3;
    for (int j = 1; j <= 3; ++j) t->raios[k][j] = 50.0 * j, t->potencias[k][j] = 42;
  }
  // Ring 3 (the last, untouched along the rows) with a bump at directions 100, 202 and 1.
  t->potencias[99][3] = 46;
  t->raios[200][3] = 0, t->potencias[201][3] = 46;  // direction 201 has no radius
  t->potencias[0][3] = 46;
  SuavizaPotencias(t->raios, t->contagens, 3, t->potencias);
  ArredondaDuasCasas(t->potencias, 3);
  // Rows in increasing order, each seeing the row before already smoothed:
  // 99: 0.5 * 42 + 0.25 * (46 + 42) = 43; 100: 0.5 * 46 + 0.25 * (42 + 43) = 44.25;
  // 101: 0.5 * 42 + 0.25 * (42 + 44.25) = 42.5625.
  EXPECT_EQ(t->potencias[98][3], 43.0);
  EXPECT_EQ(t->potencias[99][3], 44.25);
  EXPECT_EQ(t->potencias[100][3], 42.56);
  EXPECT_EQ(t->potencias[101][3], 42.14);
  EXPECT_EQ(t->potencias[201][3], 46.0);  // a neighbour without a radius: left alone
  EXPECT_EQ(t->potencias[0][3], 46.0);    // directions 1 and 360 are not smoothed
  EXPECT_EQ(t->potencias[1][3], 43.0);
}

TEST(SuavizaPotencias, InnerRingsAreSmoothedOverTheSameArcAsOuterOnes) {
  // A one-row bump of 4 D on a ring at 15 pixels (a degree is a quarter of a pixel there) and
  // on one at 150 pixels: the inner one spreads over many degrees, the outer one over a few,
  // and neither loses or gains power on the whole.
  auto t = std::make_unique<Tabelas>();
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 3;
    t->raios[k][1] = 15, t->raios[k][2] = 80, t->raios[k][3] = 150;
    for (int j = 1; j <= 3; ++j) t->potencias[k][j] = 42;
  }
  t->potencias[179][1] = t->potencias[179][3] = 46;
  SuavizaPotencias(t->raios, t->contagens, 3, t->potencias);
  double somaInterna = 0, somaExterna = 0;
  for (int k = 0; k < kAngulos; ++k)
    somaInterna += t->potencias[k][1] - 42, somaExterna += t->potencias[k][3] - 42;
  EXPECT_LT(t->potencias[179][1], 42.5);
  EXPECT_GT(t->potencias[169][1], 42.03) << t->potencias[169][1];  // 10 degrees away
  EXPECT_GT(t->potencias[179][3], 43.5);
  EXPECT_EQ(t->potencias[169][3], 42.0);  // 10 degrees away
  EXPECT_NEAR(somaExterna, 4, 1e-9);
  // Ring 1 is also pulled along its row by column 0 and ring 2 (both 42): the sum only falls.
  EXPECT_GT(somaInterna, 1);
  EXPECT_LE(somaInterna, 4 + 1e-9);
}

// A profile of constant power K on every angle up to `ate` pixels.
TabelaPerfil PerfilConstante(double k, int ate = 300) {
  TabelaPerfil p(static_cast<size_t>(kAngulos) * kPassosPerfil);
  for (int a = 1; a <= kAngulos; ++a)
    for (int c = 0; c <= ate; ++c) Celula(p, a, c).k = k, Celula(p, a, c).raio = 337.5 / k;
  return p;
}

TEST(CalculaSAG, SphereOf7_8Millimetres) {
  const auto sag = CalculaSAG(PerfilConstante(337.5 / 7.8), 0.024);
  ASSERT_TRUE(sag);
  EXPECT_NEAR(*sag, 7.8 - std::sqrt(7.8 * 7.8 - 4.675 * 4.675), 1e-12);
  EXPECT_NEAR(*sag, 1.556, 5e-4);
}

TEST(CalculaSAG, ZoneEndsAtCell194ForFactor0_024) {
  auto p = PerfilConstante(337.5 / 8);
  for (int a = 1; a <= kAngulos; ++a) Celula(p, a, 195).k = 100;  // outside the zone
  EXPECT_NEAR(*CalculaSAG(p, 0.024), 8 - std::sqrt(64 - 4.675 * 4.675), 1e-12);
  for (int a = 1; a <= kAngulos; ++a) Celula(p, a, 194).k = 100;  // inside
  EXPECT_GT(*CalculaSAG(p, 0.024), 8 - std::sqrt(64 - 4.675 * 4.675));
}

TEST(CalculaSAG, UsesTheMeridianPerpendicularToTheSteepest) {
  auto p = PerfilConstante(40);
  for (int c = 0; c <= 300; ++c) Celula(p, 30, c).k = Celula(p, 210, c).k = 44;   // steepest
  for (int c = 0; c <= 300; ++c) Celula(p, 120, c).k = Celula(p, 300, c).k = 38;  // flattest
  const double r = 337.5 / 38;
  EXPECT_NEAR(*CalculaSAG(p, 0.024), r - std::sqrt(r * r - 4.675 * 4.675), 1e-12);
}

TEST(CalculaSAG, AngleWithoutPowerLeavesItsMeridianToTheOppositeAngle) {
  auto p = PerfilConstante(40);
  for (int c = 0; c <= 300; ++c) {
    Celula(p, 30, c).k = 44;  // steepest meridian 30
    Celula(p, 210, c).k = 0;  // opposite angle without any power
    Celula(p, 120, c).k = 0;  // perpendicular meridian: only angle 300 measured
    Celula(p, 300, c).k = 36;
  }
  const double r = 337.5 / 36;
  EXPECT_NEAR(*CalculaSAG(p, 0.024), r - std::sqrt(r * r - 4.675 * 4.675), 1e-12);
  for (int c = 0; c <= 300; ++c) Celula(p, 300, c).k = 0;
  EXPECT_FALSE(CalculaSAG(p, 0.024));  // the flattest meridian has nothing at all
  EXPECT_FALSE(CalculaSAG(TabelaPerfil(static_cast<size_t>(kAngulos) * kPassosPerfil), 0.024));
}

TEST(MontaPerfil, SplineThroughTheCentreAndTheRingsButTheLast) {
  auto t = std::make_unique<Tabelas>();
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 4;
    t->potencias[k][0] = 44;
    for (int j = 1; j <= 4; ++j) t->raios[k][j] = 20.0 * j, t->potencias[k][j] = 44 - j;
  }
  t->potencias[0][4] = 10;  // the last ring is not a knot
  TabelaPerfil p;
  MontaPerfil(t->raios, t->potencias, t->contagens, p);
  // Linear knots: the spline is the line 44 - v / 20; cells 0..79 are filled.
  EXPECT_EQ(Celula(p, 1, 0).k, 44.0);
  EXPECT_EQ(Celula(p, 1, 30).k, 42.5);
  EXPECT_EQ(Celula(p, 1, 79).k, 40.05);
  EXPECT_DOUBLE_EQ(Celula(p, 1, 30).raio, 337.5 / 42.5);
  EXPECT_EQ(Celula(p, 1, 80).k, 0.0);
  EXPECT_EQ(Celula(p, 360, 79).k, 40.05);
}

TEST(MontaPerfil, ZeroWidthIntervalEndsTheBuildSilently) {
  auto t = std::make_unique<Tabelas>();
  for (int k = 0; k < kAngulos; ++k) {
    t->contagens[k] = 3;
    for (int j = 1; j <= 3; ++j) t->raios[k][j] = 20.0 * j, t->potencias[k][j] = 40;
    t->potencias[k][0] = 40;
  }
  t->raios[10][2] = t->raios[10][1];  // angle 11 has two knots at the same radius
  TabelaPerfil p;
  MontaPerfil(t->raios, t->potencias, t->contagens, p);
  EXPECT_EQ(Celula(p, 10, 5).k, 40.0);
  EXPECT_EQ(Celula(p, 11, 5).k, 0.0);
  EXPECT_EQ(Celula(p, 12, 5).k, 0.0);
}

TEST(TabelaAceitavel, OnlyRadiiThatAreNumbersWithinAThousandPixelsEnterTheCore) {
  auto t = std::make_unique<Tabelas>();
  EXPECT_TRUE(TabelaAceitavel(t->raios));
  struct Caso {
    double valor;
    bool aceito;
  } casos[] = {
      {999.99, true},
      {-999.99, true},
      {1000, false},
      {-1e16, false},  // a profile walked from below -2^53 in steps of 1 would never end
      {std::nan(""), false},
      {-std::numeric_limits<double>::infinity(), false},
  };
  for (const auto& c : casos) {
    t->raios[200][0] = c.valor;
    EXPECT_EQ(TabelaAceitavel(t->raios), c.aceito) << c.valor;
  }
}

}  // namespace
}  // namespace vessik
