// The keratoconus screening as the host reads it from Visualizar's record and words it for the
// browser and the report.
#include <gtest/gtest.h>

#include <cmath>

#include "RastreamentoCeratocone.h"

namespace zv {
namespace {

// The screening of a record of a toric's keratometry with these three slots.
std::optional<Rastreamento> Le(double veredito, double is, double kisa) {
  TIndicesMapa v = {44.1, 43.2, 0, 0, 0.9, 0, 80, 170, 45.3};
  v[ZV_INDICE_VEREDITO] = veredito;
  v[ZV_INDICE_IS] = is;
  v[ZV_INDICE_KISA] = kisa;
  return LeRastreamento(v);
}

TEST(Rastreamento, OnlyTheThreeVerdictsAreAScreening) {
  const double nan = std::nan("");
  for (double codigo : {0.0, -1.0, 4.0, 1.5, nan}) EXPECT_FALSE(Le(codigo, 0.3, 12)) << codigo;
  const auto r = Le(ZV_VEREDITO_SUSPEITO, 1.62, 74.4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->veredito, VereditoRastreamento::Suspeito);
  EXPECT_EQ(r->is, 1.62);
  EXPECT_EQ(r->kisa, 74.4);
}

TEST(Rastreamento, BrowserLineAndReportPhrasePerVerdict) {
  struct Caso {
    double veredito, is, kisa;
    const char *linha, *frase;
  };
  const double nan = std::nan("");
  const Caso casos[] = {
      {ZV_VEREDITO_NORMAL, 0.31, 12.2,
       "Rastreamento de ceratocone: Normal\n(I-S 0.31 D · KISA% 12)",
       "com índices de rastreamento de ceratocone normais (I-S 0.31 D; KISA% 12)"},
      {ZV_VEREDITO_SUSPEITO, -1.62, 74.5,
       "Rastreamento de ceratocone: Suspeito\n(I-S -1.62 D · KISA% 75)",
       "com índices de rastreamento de ceratocone suspeitos (I-S -1.62 D; KISA% 75)"},
      {ZV_VEREDITO_CERATOCONE, 3.4, 1520,
       "Rastreamento de ceratocone: Ceratocone\n(I-S 3.40 D · KISA% 1520)",
       "com índices de rastreamento compatíveis com ceratocone (I-S 3.40 D; KISA% 1520)"},
      // A verdict drawn from the other criteria quotes only what was measured.
      {ZV_VEREDITO_CERATOCONE, 2.5, nan, "Rastreamento de ceratocone: Ceratocone\n(I-S 2.50 D)",
       "com índices de rastreamento compatíveis com ceratocone (I-S 2.50 D)"},
      {ZV_VEREDITO_SUSPEITO, nan, nan, "Rastreamento de ceratocone: Suspeito",
       "com índices de rastreamento de ceratocone suspeitos"},
  };
  for (const Caso& c : casos) {
    const auto r = Le(c.veredito, c.is, c.kisa);
    ASSERT_TRUE(r) << c.linha;
    EXPECT_EQ(LinhaRastreamento(r), c.linha);
    EXPECT_EQ(FraseRastreamento(*r), c.frase);
  }
  EXPECT_EQ(LinhaRastreamento(std::nullopt), "Rastreamento de ceratocone: sem resultado");
}

}  // namespace
}  // namespace zv
