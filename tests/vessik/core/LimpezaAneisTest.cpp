#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LimpezaAneis.h"

namespace vessik {
namespace {

// A working table, its raw table and counts, with 1-based access as the passes use them.
struct Tabelas {
  TabelaAneis w{}, d{};
  ContagemAneis contagens{};
  int n;
  explicit Tabelas(int numAneis = 16) : n(numAneis) {}
  double& W(int k, int r) { return w[k - 1][r]; }
  double& D(int k, int r) { return d[k - 1][r]; }
  FiltrosAneis Filtros() { return FiltrosAneis(w, d, contagens, n); }
  // Every row: ring r at base + passo * r, in both tables, counts N.
  void Regular(double base, double passo) {
    for (int k = 1; k <= kAngulos; ++k) {
      for (int r = 1; r <= n; ++r) W(k, r) = D(k, r) = base + passo * r;
      contagens[k - 1] = n;
    }
  }
};

std::unique_ptr<Tabelas> Novas(int n = 16) {
  return std::make_unique<Tabelas>(n);
}

// One pass on a small hand-built table, and the value one cell must hold afterwards.  Unless a
// case says otherwise the raw table is empty, so only the working table matters.
struct CasoPasse {
  const char* nome;
  std::function<void(Tabelas&)> prepara;
  std::function<void(FiltrosAneis&)> passe;
  int k, r;
  double esperado;
  double tolerancia = 0;
  int numAneis = 3;
};

// Ring r at v on every row of the working table, and of the raw table too when asked.
void Anel(Tabelas& t, int r, double v, bool tambemBruto = false) {
  for (int k = 1; k <= kAngulos; ++k) {
    t.W(k, r) = v;
    if (tambemBruto) t.D(k, r) = v;
  }
}

// Ten in-place passes of 0.5 v + 0.25 (above + below) over a one-row spike of 104 on a ring of
// 100, worked out by hand on the rows the window reaches.
constexpr double kPicoNoMeio = 100.62703625991344;   // spike well inside the window
constexpr double kPicoNaBorda = 100.21595341146167;  // spike on the last row smoothed

// Rows 1..49 at 100 and 51..360 at 104 in both tables, row 50 missing from the working table
// and x in the raw one: the neighbours found around row 50 are b = 100, f = 104, a = 4.
std::function<void(Tabelas&)> DegrauComBruto(double x) {
  return [x](Tabelas& t) {
    for (int k = 1; k <= kAngulos; ++k) t.W(k, 1) = t.D(k, 1) = k < 50 ? 100 : 104;
    t.W(50, 1) = 0;
    t.D(50, 1) = x;
  };
}

void PrintTo(const CasoPasse& c, std::ostream* os) {
  *os << c.nome;
}

class Passe : public ::testing::TestWithParam<CasoPasse> {};

TEST_P(Passe, ChangesOrKeepsTheWatchedCell) {
  const CasoPasse& c = GetParam();
  auto t = Novas(c.numAneis);
  c.prepara(*t);
  auto filtros = t->Filtros();
  c.passe(filtros);
  EXPECT_NEAR(t->W(c.k, c.r), c.esperado, c.tolerancia) << c.nome;
}

// clang-format off
const CasoPasse kCasosPasse[] = {
    // SuavizaAnel (r, s, L) smooths rows s+1 .. s+L-2 ten times; rows 360 and 1 only when the
    // window reaches row 360.
    {"SuavizaAnel_InsideTheWindow", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 50, 1, kPicoNoMeio, 1e-9},
    {"SuavizaAnel_LastRowSmoothedIsSPlusLMinus2", [](Tabelas& t) { Anel(t, 1, 100); t.W(59, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 59, 1, kPicoNaBorda, 1e-9},
    {"SuavizaAnel_RowSPlusLMinus1Untouched", [](Tabelas& t) { Anel(t, 1, 100); t.W(60, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 60, 1, 104},
    {"SuavizaAnel_WrapsToRow1FromRow360", [](Tabelas& t) { Anel(t, 1, 100); t.W(1, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 341, 20); }, 1, 1, kPicoNaBorda, 1e-9},
    {"SuavizaAnel_NoWrapBeforeRow360", [](Tabelas& t) { Anel(t, 1, 100); t.W(1, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 321, 20); }, 1, 1, 104},
    // Only values that are no longer the raw measurement move; rounding to two decimals keeps a
    // measurement one.  Between fixed neighbours of 100 a spike of 4 halves ten times.
    {"SuavizaAnel_RawMeasurementStays",
     [](Tabelas& t) { Anel(t, 1, 100, true); t.W(50, 1) = t.D(50, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 50, 1, 104},
    {"SuavizaAnel_RoundedMeasurementStays",
     [](Tabelas& t) { Anel(t, 1, 100, true); t.W(50, 1) = 104; t.D(50, 1) = 104.004; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 50, 1, 104},
    {"SuavizaAnel_MovedValueJoinsItsMeasuredNeighbours",
     [](Tabelas& t) { Anel(t, 1, 100, true); t.W(50, 1) = 104; t.D(50, 1) = 104.01; },
     [](FiltrosAneis& f) { f.SuavizaAnel(1, 41, 20); }, 50, 1, 100 + 4.0 / 1024, 1e-12},
    // SuavizaJanelas (L, T): only windows whose spread is below T.
    {"SuavizaJanelas_SpreadBelowT", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaJanelas(20, 5); }, 50, 1, kPicoNoMeio, 1e-9},
    {"SuavizaJanelas_SpreadEqualToT", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 104; },
     [](FiltrosAneis& f) { f.SuavizaJanelas(20, 4); }, 50, 1, 104},
    // RemoveForaDaMedia (L, T): window 41..61 holds twenty 100s and the outlier.
    {"RemoveForaDaMedia_AboveMeanPlusT", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 109; },
     [](FiltrosAneis& f) { f.RemoveForaDaMedia(20, 8); }, 50, 1, 0},  // mean 100.43
    {"RemoveForaDaMedia_WithinT", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 109; },
     [](FiltrosAneis& f) { f.RemoveForaDaMedia(20, 9); }, 50, 1, 109},
    {"RemoveForaDaMedia_BelowMeanMinusT", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 91; },
     [](FiltrosAneis& f) { f.RemoveForaDaMedia(20, 8); }, 50, 1, 0},  // mean 99.57
    // RemoveIsolados.
    {"RemoveIsolados_BothNeighboursMissing", [](Tabelas& t) { Anel(t, 1, 100); t.W(49, 1) = t.W(51, 1) = 0; },
     [](FiltrosAneis& f) { f.RemoveIsolados(); }, 50, 1, 0},
    {"RemoveIsolados_NextRowJumpsMoreThanHalf", [](Tabelas& t) { Anel(t, 1, 100); t.W(200, 1) = 160; },
     [](FiltrosAneis& f) { f.RemoveIsolados(); }, 199, 1, 0},
    {"RemoveIsolados_NextRowJumpsLessThanHalf", [](Tabelas& t) { Anel(t, 1, 100); t.W(200, 1) = 140; },
     [](FiltrosAneis& f) { f.RemoveIsolados(); }, 199, 1, 100},
    // PreencheComModa: the mode of window 41..46 fills its gap when it is above 5.
    {"PreencheComModa_FillsWithTheMode", [](Tabelas& t) { Anel(t, 1, 100); t.W(43, 1) = 0; },
     [](FiltrosAneis& f) { f.PreencheComModa(5); }, 43, 1, 100},
    {"PreencheComModa_ModeOf5IsNoRing", [](Tabelas& t) { Anel(t, 1, 5); t.W(43, 1) = 0; },
     [](FiltrosAneis& f) { f.PreencheComModa(5); }, 43, 1, 0},
    {"PreencheComModa_ModeOf6Fills", [](Tabelas& t) { Anel(t, 1, 6); t.W(43, 1) = 0; },
     [](FiltrosAneis& f) { f.PreencheComModa(5); }, 43, 1, 6},
    // PreencheComMedia: the mean fills when it lies within 2 of the mode.
    {"PreencheComMedia_FillsWithTheMean", [](Tabelas& t) { Anel(t, 1, 100.5); t.W(43, 1) = 0; },
     [](FiltrosAneis& f) { f.PreencheComMedia(5); }, 43, 1, 100.5},
    {"PreencheComMedia_MeanTooFarFromTheMode",  // rows 41..46: 100 0 112 0 100 100, mean 103
     [](Tabelas& t) { Anel(t, 1, 100); t.W(42, 1) = t.W(44, 1) = 0; t.W(43, 1) = 112; },
     [](FiltrosAneis& f) { f.PreencheComMedia(5); }, 42, 1, 0},
    // RestauraBruto (5): the raw value comes back where the raw window is steady and complete.
    {"RestauraBruto_SteadyRawWindow", [](Tabelas& t) { Anel(t, 1, 100, true); t.W(43, 1) = 0; t.D(45, 1) = 104.9; },
     [](FiltrosAneis& f) { f.RestauraBruto(5); }, 43, 1, 100},
    {"RestauraBruto_RawSpreadOf5", [](Tabelas& t) { Anel(t, 1, 100, true); t.W(43, 1) = 0; t.D(45, 1) = 105; },
     [](FiltrosAneis& f) { f.RestauraBruto(5); }, 43, 1, 0},
    {"RestauraBruto_RawWindowWithAGap", [](Tabelas& t) { Anel(t, 1, 100, true); t.W(43, 1) = 0; t.D(44, 1) = 0; },
     [](FiltrosAneis& f) { f.RestauraBruto(5); }, 43, 1, 0},
    {"RestauraBruto_RingWith299Zeros",
     [](Tabelas& t) { Anel(t, 1, 100, true); for (int k = 43; k <= kAngulos; ++k) t.W(k, 1) = k == 43 || k > 62 ? 0 : 100; },
     [](FiltrosAneis& f) { f.RestauraBruto(5); }, 43, 1, 100},
    {"RestauraBruto_RingWith300Zeros",
     [](Tabelas& t) { Anel(t, 1, 100, true); for (int k = 43; k <= kAngulos; ++k) t.W(k, 1) = k == 43 || k > 61 ? 0 : 100; },
     [](FiltrosAneis& f) { f.RestauraBruto(5); }, 43, 1, 0},
    // RestauraEntreVizinhos: x is taken when |x - b| <= a and |x - f| <= a / 2.
    {"RestauraEntreVizinhos_RawBetweenItsNeighbours", DegrauComBruto(102),
     [](FiltrosAneis& f) { f.RestauraEntreVizinhos(); }, 50, 1, 102, 0.3},
    {"RestauraEntreVizinhos_TooFarFromTheNext", DegrauComBruto(101.9),
     [](FiltrosAneis& f) { f.RestauraEntreVizinhos(); }, 50, 1, 0},
    {"RestauraEntreVizinhos_TooFarFromThePrevious", DegrauComBruto(104.5),
     [](FiltrosAneis& f) { f.RestauraEntreVizinhos(); }, 50, 1, 0},
    // RemoveSaltos: a raw jump above 1.5 or a working jump above 2.5 drops the row before it.
    {"RemoveSaltos_RawJumpAbove1_5", [](Tabelas& t) { Anel(t, 1, 100, true); t.D(51, 1) = 101.6; },
     [](FiltrosAneis& f) { f.RemoveSaltos(); }, 50, 1, 0},
    {"RemoveSaltos_RawJumpOf1_5", [](Tabelas& t) { Anel(t, 1, 100, true); t.D(51, 1) = 101.5; },
     [](FiltrosAneis& f) { f.RemoveSaltos(); }, 50, 1, 100},
    {"RemoveSaltos_WorkingJumpAbove2_5", [](Tabelas& t) { Anel(t, 1, 100, true); t.W(51, 1) = 102.6; },
     [](FiltrosAneis& f) { f.RemoveSaltos(); }, 50, 1, 0},
    {"RemoveSaltos_WorkingJumpOf2_5", [](Tabelas& t) { Anel(t, 1, 100, true); t.W(51, 1) = 102.5; },
     [](FiltrosAneis& f) { f.RemoveSaltos(); }, 50, 1, 100},
    // RemoveEspacamento: rings at 50 and 60 (h = 10); ring 3 goes when |g - h| > 0.7 g, that is
    // below 60 + 10 / 1.7 = 65.88.
    {"RemoveEspacamento_SpacingTooNarrow", [](Tabelas& t) { Anel(t, 1, 50); Anel(t, 2, 60); Anel(t, 3, 70); t.W(100, 3) = 65.8; },
     [](FiltrosAneis& f) { f.RemoveEspacamento(); }, 100, 3, 0},
    {"RemoveEspacamento_SpacingWideEnough", [](Tabelas& t) { Anel(t, 1, 50); Anel(t, 2, 60); Anel(t, 3, 70); t.W(100, 3) = 66; },
     [](FiltrosAneis& f) { f.RemoveEspacamento(); }, 100, 3, 66},
    {"RemoveEspacamento_Row360NotExamined", [](Tabelas& t) { Anel(t, 1, 50); Anel(t, 2, 60); Anel(t, 3, 70); t.W(360, 3) = 64; },
     [](FiltrosAneis& f) { f.RemoveEspacamento(); }, 360, 3, 64},
    // RemoveSemBruto: a row between two rows without raw values goes.
    {"RemoveSemBruto_BothRawNeighboursMissing", [](Tabelas& t) { Anel(t, 1, 100, true); t.D(49, 1) = t.D(51, 1) = 0; },
     [](FiltrosAneis& f) { f.RemoveSemBruto(); }, 50, 1, 0},
    {"RemoveSemBruto_OneRawNeighbourMissing", [](Tabelas& t) { Anel(t, 1, 100, true); t.D(49, 1) = 0; },
     [](FiltrosAneis& f) { f.RemoveSemBruto(); }, 50, 1, 100},
    // AjustaModa: mode 100; values at or beyond 0.8 and 1.2 times it take the mode.
    {"AjustaModa_At1_2TimesTheMode", [](Tabelas& t) { Anel(t, 1, 100.5); t.W(50, 1) = 120; },
     [](FiltrosAneis& f) { f.AjustaModa(10, 12); }, 50, 1, 100},
    {"AjustaModa_Below1_2TimesTheMode", [](Tabelas& t) { Anel(t, 1, 100.5); t.W(50, 1) = 119.9; },
     [](FiltrosAneis& f) { f.AjustaModa(10, 12); }, 50, 1, 119.9},
    {"AjustaModa_At0_8TimesTheMode", [](Tabelas& t) { Anel(t, 1, 100.5); t.W(50, 1) = 80; },
     [](FiltrosAneis& f) { f.AjustaModa(10, 12); }, 50, 1, 100},
    {"AjustaModa_Above0_8TimesTheMode", [](Tabelas& t) { Anel(t, 1, 100.5); t.W(50, 1) = 80.1; },
     [](FiltrosAneis& f) { f.AjustaModa(10, 12); }, 50, 1, 80.1},
    // CorrigeAnel1: ring mean (359 * 100 + v) / 360; below half of it the row takes its
    // neighbours' mean.
    {"CorrigeAnel1_BelowHalfTheMean", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 49; },
     [](FiltrosAneis& f) { f.CorrigeAnel1(); }, 50, 1, 100},
    {"CorrigeAnel1_AboveHalfTheMean", [](Tabelas& t) { Anel(t, 1, 100); t.W(50, 1) = 50; },
     [](FiltrosAneis& f) { f.CorrigeAnel1(); }, 50, 1, 50},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Tabela, Passe, ::testing::ValuesIn(kCasosPasse),
                         [](const auto& info) { return std::string(info.param.nome); });

// Records the passes a sequence calls, in order, without running them.
class Gravador : public FiltrosAneis {
 public:
  using FiltrosAneis::FiltrosAneis;
  std::vector<std::string> chamadas;

  void SuavizaAnel(int r, int s, int L) override { Grava("SuavizaAnel", r, s, L); }
  void SuavizaJanelas(int L, double T) override { Grava("SuavizaJanelas", L, T); }
  void RemoveForaDaMedia(int L, double T) override { Grava("RemoveForaDaMedia", L, T); }
  void RemoveIsolados() override { Grava("RemoveIsolados"); }
  void CompletaAnel1() override { Grava("CompletaAnel1"); }
  void PreencheComModa(int L) override { Grava("PreencheComModa", L); }
  void PreencheComMedia(int L) override { Grava("PreencheComMedia", L); }
  void RestauraBruto(int L) override { Grava("RestauraBruto", L); }
  void RestauraEntreVizinhos() override { Grava("RestauraEntreVizinhos"); }
  void RemoveSaltos() override { Grava("RemoveSaltos"); }
  void RemoveEspacamento() override { Grava("RemoveEspacamento"); }
  void RemoveSemBruto() override { Grava("RemoveSemBruto"); }
  void RemoveJanelasVazias(int L) override { Grava("RemoveJanelasVazias", L); }
  void AjustaModa(int L, int R) override { Grava("AjustaModa", L, R); }
  void PreencheLacunas() override { Grava("PreencheLacunas"); }
  void CorrigeAnel1() override { Grava("CorrigeAnel1"); }
  void CortaAposFalha() override { Grava("CortaAposFalha"); }
  void CompletaAneis() override { Grava("CompletaAneis"); }
  void LimpezaA() override { Grava("LimpezaA"); }
  void LimpezaB(int L) override { Grava("LimpezaB", L); }
  void Retoque() override { Grava("Retoque"); }

 private:
  // "Name(a,b)" for a pass with arguments, "Name" for one without.
  template <class... Argumentos>
  void Grava(std::string nome, Argumentos... argumentos) {
    std::ostringstream texto;
    texto << nome;
    [[maybe_unused]] const char* separador = "(";
    ((texto << separador << argumentos, separador = ","), ...);
    if (sizeof...(argumentos) > 0) texto << ")";
    chamadas.push_back(texto.str());
  }
};

using Sequencia = std::vector<std::string>;

TEST(Sequencias, RunTheirPassesInOrder) {
  auto t = Novas();
  Gravador g(t->w, t->d, t->contagens, t->n);
  g.LimpezaAposDeteccao();
  EXPECT_EQ(g.chamadas, (Sequencia{"SuavizaJanelas(20,5)",
                                   "SuavizaJanelas(15,5)",
                                   "SuavizaJanelas(12,5)",
                                   "RemoveIsolados",
                                   "RemoveForaDaMedia(20,8)",
                                   "RemoveForaDaMedia(10,5)",
                                   "RemoveForaDaMedia(30,5)",
                                   "RemoveIsolados",
                                   "RemoveForaDaMedia(60,5)",
                                   "RemoveIsolados",
                                   "CompletaAnel1",
                                   "CompletaAnel1",
                                   "LimpezaA",
                                   "RestauraEntreVizinhos",
                                   "LimpezaB(10)",
                                   "RestauraEntreVizinhos",
                                   "LimpezaB(12)",
                                   "RestauraEntreVizinhos",
                                   "LimpezaB(15)",
                                   "RestauraEntreVizinhos",
                                   "RemoveIsolados",
                                   "RemoveSaltos",
                                   "RemoveEspacamento",
                                   "RemoveSemBruto",
                                   "RemoveIsolados",
                                   "LimpezaA",
                                   "AjustaModa(10,12)",
                                   "RestauraBruto(5)",
                                   "RemoveIsolados",
                                   "RestauraBruto(5)",
                                   "PreencheLacunas",
                                   "RemoveJanelasVazias(5)",
                                   "RemoveJanelasVazias(10)",
                                   "CorrigeAnel1",
                                   "CortaAposFalha"}));

  g.chamadas.clear();
  g.FiltrosAneis::LimpezaA();
  EXPECT_EQ(g.chamadas,
            (Sequencia{"PreencheComModa(5)", "PreencheComMedia(5)", "PreencheComModa(10)",
                       "PreencheComMedia(10)", "PreencheComModa(12)", "PreencheComMedia(12)",
                       "PreencheComModa(15)", "PreencheComMedia(15)", "RestauraBruto(5)",
                       "RemoveForaDaMedia(15,5)", "RemoveForaDaMedia(30,5)",
                       "RemoveForaDaMedia(45,5)", "RemoveIsolados"}));

  g.chamadas.clear();
  g.FiltrosAneis::LimpezaB(12);
  EXPECT_EQ(g.chamadas,
            (Sequencia{"PreencheComModa(12)", "PreencheComMedia(12)", "RestauraBruto(5)",
                       "RemoveForaDaMedia(10,5)", "RemoveForaDaMedia(20,5)",
                       "RemoveForaDaMedia(60,5)", "RemoveIsolados"}));

  g.chamadas.clear();
  g.FiltrosAneis::Retoque();
  EXPECT_EQ(g.chamadas,
            (Sequencia{"SuavizaJanelas(20,10)", "SuavizaJanelas(10,10)", "RemoveJanelasVazias(10)",
                       "PreencheLacunas", "CortaAposFalha"}));

  g.chamadas.clear();
  g.Interpola();
  EXPECT_EQ(g.chamadas,
            (Sequencia{"CompletaAneis", "Retoque", "Retoque", "Retoque", "Retoque", "Retoque"}));
}

TEST(EstatisticaAnel, WindowStopsAtRow360AndCountsZeros) {
  auto t = Novas();
  for (int k = 1; k <= 340; ++k) t->W(k, 1) = 100;
  const auto e = t->Filtros().EstatisticaAnel(1, 341, 20);  // rows 341..360, all empty
  EXPECT_EQ(e.zeros, 20);
  EXPECT_FALSE(e.media.has_value());
  EXPECT_EQ(e.modaValor, 0);
  EXPECT_EQ(e.modaContagem, 20);
}

TEST(EstatisticaAnel, ModeIsTheLowestFullestBinUpTo240AndSmallValuesBecomeZero) {
  auto t = Novas();
  // Rows 1..11: two at 50.7, two at 40.2, three at 250, 0.5 and -3 and two zeros.
  const double valores[] = {50.7, 40.2, 50.2, 40.9, 250, 250, 250, 0.5, -3, 0, 0};
  for (int k = 1; k <= 11; ++k) t->W(k, 2) = valores[k - 1];
  const auto e = t->Filtros().EstatisticaAnel(2, 1, 10);
  EXPECT_EQ(e.modaValor, 0);  // bin 0 holds four: 0.5, -3 and the two zeros
  EXPECT_EQ(e.modaContagem, 4);
  EXPECT_EQ(e.maximo, 250);
  EXPECT_EQ(e.minimo, -3);
  EXPECT_EQ(e.zeros, 4);
  EXPECT_EQ(t->W(8, 2), 0.0);
  EXPECT_EQ(t->W(9, 2), 0.0);
  EXPECT_DOUBLE_EQ(*e.media, (50.7 + 40.2 + 50.2 + 40.9 + 750) / 7);

  t->W(8, 2) = t->W(9, 2) = t->W(10, 2) = t->W(11, 2) = 50.1;
  const auto f = t->Filtros().EstatisticaAnel(2, 1, 10);
  EXPECT_EQ(f.modaValor, 50);  // 250 has three but lies above bin 240
  EXPECT_EQ(f.modaContagem, 6);
  // The raw table's mode spans every bin and its mean is whole.
  for (int k = 1; k <= 11; ++k) t->D(k, 2) = k <= 3 ? 250.0 : 41.5;
  const auto b = t->Filtros().EstatisticaAnelBruto(2, 1, 10);
  EXPECT_EQ(b.modaValor, 41);
  EXPECT_EQ(*b.media, 98.0);  // floor((3 * 250 + 8 * 41.5) / 11)
}

TEST(SuavizaAnel, NeedsBothNeighbours) {
  auto t = Novas();
  for (int k = 1; k <= kAngulos; k += 2) t->W(k, 1) = 100 + k % 7;  // every second row missing
  const TabelaAneis antes = t->w;
  t->Filtros().SuavizaAnel(1, 1, 360);
  EXPECT_EQ(t->w, antes);

  t->W(2, 2) = 10, t->W(3, 2) = 20, t->W(4, 2) = 0, t->W(5, 2) = 40;
  t->Filtros().SuavizaAnel(2, 1, 10);
  EXPECT_EQ(t->W(3, 2), 20.0);  // a zero neighbour leaves it
}

TEST(RemoveForaDaMedia, LastWindowCoversRowsUpTo360) {
  auto t = Novas(1);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100;
  t->W(360, 1) = 120;  // window 341..360: mean 101, 120 > 109
  t->Filtros().RemoveForaDaMedia(20, 8);
  EXPECT_EQ(t->W(360, 1), 0.0);
  EXPECT_EQ(t->W(359, 1), 100.0);
}

TEST(RemoveIsolados, RemovesAValueWithoutNeighboursEvenOnTheRing) {
  auto t = Novas(1);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100;
  t->W(49, 1) = t->W(51, 1) = 0;
  t->W(200, 1) = 160;  // a step smaller than half the value stays
  t->Filtros().RemoveIsolados();
  EXPECT_EQ(t->W(50, 1), 0.0);
  EXPECT_EQ(t->W(200, 1), 160.0);
}

TEST(CompletaAnel1, ZerosTakeTheNextValueAndTheTailTakesRow1) {
  auto t = Novas(1);
  for (int k = 5; k <= 300; ++k) t->W(k, 1) = k;
  t->W(10, 1) = 0;
  t->Filtros().CompletaAnel1();
  EXPECT_EQ(t->W(1, 1), 5.0);
  EXPECT_EQ(t->W(10, 1), 11.0);
  EXPECT_EQ(t->W(301, 1), 5.0);
  EXPECT_EQ(t->W(360, 1), 5.0);
}

TEST(AjustaModa, FillsAndReplacesOnlyInRings1To12) {
  auto t = Novas(32);
  t->Regular(0, 5);
  for (int r : {1, 12, 13}) {
    t->W(100, r) = 0;
    t->W(150, r) = 5.0 * r * 1.3;
  }
  t->Filtros().AjustaModa(10, 12);
  EXPECT_EQ(t->W(100, 1), 5.0);
  EXPECT_EQ(t->W(150, 12), 60.0);
  EXPECT_EQ(t->W(100, 13), 0.0);
  EXPECT_DOUBLE_EQ(t->W(150, 13), 5.0 * 13 * 1.3);
}

TEST(PreencheLacunas, FillsFromTheInnerRingsSpacing) {
  auto t = Novas(2);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100, t->W(k, 2) = 120;
  t->W(50, 2) = 0;
  t->W(51, 2) = 0;
  t->Filtros().PreencheLacunas();
  EXPECT_DOUBLE_EQ(t->W(50, 2), 120.0);  // inner ring + mean spacing of the two neighbours
  EXPECT_DOUBLE_EQ(t->W(51, 2), 120.0);
}

TEST(PreencheLacunas, RefusedNeighboursAreDroppedAndTheSearchWidens) {
  auto t = Novas(2);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100;
  for (int k = 40; k <= 60; ++k) t->W(k, 2) = 130;
  t->W(45, 2) = 0;
  t->W(44, 2) = 170;  // more than 25 from its partner: both dropped, then 43 and 46 are used
  t->Filtros().PreencheLacunas();
  EXPECT_EQ(t->W(44, 2), 0.0);
  EXPECT_EQ(t->W(45, 2), 130.0);
  EXPECT_EQ(t->W(46, 2), 130.0);
}

TEST(CortaAposFalha, EmptiesTheRowAfterItsFirstGap) {
  auto t = Novas();
  t->Regular(10, 10);
  t->W(7, 3) = 0;
  t->Filtros().CortaAposFalha();
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(t->W(7, r), r < 3 ? 10 + 10.0 * r : 0.0) << r;
  EXPECT_EQ(t->W(8, 16), 170.0);
}

TEST(CorrigeAnel1, LowValuesTakeTheMeanOfTheirNeighboursAcrossRow360) {
  auto t = Novas(1);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100;
  t->W(1, 1) = 10;
  t->W(360, 1) = 90;
  t->Filtros().CorrigeAnel1();
  EXPECT_EQ(t->W(1, 1), 95.0);
}

TEST(CompletaAneis, ExtendsShortRowsToTheLargestRadius) {
  auto t = Novas();
  t->Regular(0, 10);
  for (int r = 1; r <= 16; ++r) t->W(100, r) = 0;  // a row with no ring at all
  t->contagens[99] = 0;
  for (int r = 9; r <= 16; ++r) t->W(200, r) = 0;  // a row with 8 rings
  t->contagens[199] = 8;
  t->Filtros().CompletaAneis();
  for (int r = 1; r <= 16; ++r) {
    EXPECT_DOUBLE_EQ(t->W(100, r), r * 160.0 / 16) << r;
    EXPECT_DOUBLE_EQ(t->W(200, r), 10.0 * r) << r;
  }
  for (int n : t->contagens) EXPECT_EQ(n, 16);
}

// Row 100 cut after ring 5 by the clean-up while the detector saw rings 6..16 every 10 pixels;
// each case alters the raw table of rows 99..101 alike (or of the one row named), and row 100
// must end at the ring given.
TEST(RetomaAneisCortados, ARowTakesBackOnlyTheRawRingsThatFollowOnSmoothly) {
  struct Caso {
    const char* nome;
    std::function<void(Tabelas&, int)> altera;
    int soLinha;  // 0: rows 99..101
    int ultimoAnel;
  } casos[] = {
      {"raw rings follow on", [](Tabelas&, int) {}, 0, 16},
      {"raw ring 9 missing", [](Tabelas& t, int k) { t.D(k, 9) = 0; }, 100, 8},
      {"spacing doubles at ring 11 (a ring missed)",
       [](Tabelas& t, int k) {
         for (int r = 11; r <= 16; ++r) t.D(k, r) += 10;
       },
       0, 10},
      {"spacing 40 % wider at ring 8",
       [](Tabelas& t, int k) {
         for (int r = 8; r <= 16; ++r) t.D(k, r) += 4;
       },
       0, 7},
      {"neighbouring row 3 pixels away on ring 12", [](Tabelas& t, int k) { t.D(k, 12) += 3; }, 101,
       11},
      {"raw rows 3 pixels off the kept ring 5",
       [](Tabelas& t, int k) {
         for (int r = 5; r <= 16; ++r) t.D(k, r) += 3;
       },
       0, 5},
      {"raw rows numbered otherwise (ring 5 one ring out)",
       [](Tabelas& t, int k) {
         for (int r = 1; r <= 15; ++r) t.D(k, r) = t.D(k, r + 1);
       },
       0, 5},
  };
  for (const Caso& c : casos) {
    auto t = Novas();
    t->Regular(20, 10);
    for (int r = 6; r <= 16; ++r) t->W(100, r) = 0;
    t->contagens[99] = 5;
    for (int k = 99; k <= 101; ++k)
      if (c.soLinha == 0 || c.soLinha == k) c.altera(*t, k);
    t->Filtros().RetomaAneisCortados();
    EXPECT_EQ(t->contagens[99], c.ultimoAnel) << c.nome;
    for (int r = 6; r <= 16; ++r)
      EXPECT_EQ(t->W(100, r), r <= c.ultimoAnel ? t->D(100, r) : 0.0) << c.nome << " ring " << r;
    EXPECT_EQ(t->W(101, 16), 180.0) << c.nome;  // whole rows untouched
  }
}

TEST(CompletaAneis, RingsCloserThan4PixelsMoveOut2PixelsOnce) {
  auto t = Novas();
  t->Regular(0, 10);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 2) = 11;  // 1 pixel from ring 1
  t->Filtros().CompletaAneis();
  EXPECT_EQ(t->W(5, 2), 13.0);
  EXPECT_EQ(t->W(5, 3), 30.0);
}

// On a steep cone's flank the detector sees rings 2 to 4 pixels apart: measured radii stay.
TEST(CompletaAneis, MeasuredRingsCloserThan4PixelsStay) {
  auto t = Novas();
  t->Regular(0, 10);
  for (int k = 1; k <= kAngulos; ++k)
    for (int r = 3; r <= 6; ++r) t->W(k, r) = t->D(k, r) = 30 + 3.0 * (r - 3);
  t->Filtros().CompletaAneis();
  for (int r = 3; r <= 6; ++r) EXPECT_EQ(t->W(5, r), 30 + 3.0 * (r - 3)) << r;
}

TEST(LimpezaAposDeteccao, KeepsACleanTableAndRepairsAStrayPoint) {
  auto t = Novas();
  t->Regular(12, 9);
  t->D(1, 1) = 0;               // replaced by row 2 before copying
  t->D(100, 5) = 12 + 45 + 30;  // an edge of the wrong ring
  t->D(250, 7) = 0;             // a missed edge
  t->Filtros().LimpezaAposDeteccao();
  EXPECT_EQ(t->D(1, 1), 21.0);
  for (int k = 1; k <= kAngulos; ++k)
    for (int r = 1; r <= 16; ++r) ASSERT_NEAR(t->W(k, r), 12 + 9.0 * r, 0.5) << k << " " << r;
}

TEST(LimpezaAposDeteccao, KeepsEveryMeasurementOfAnAstigmaticTable) {
  // Rings whose radius varies twice around the circle, as on an astigmatic cornea, with a stray
  // edge and a missed one.
  auto t = Novas();
  auto anel = [](int k, int r) { return 12 + 9.0 * r + 0.15 * r * std::cos(2 * k * M_PI / 180); };
  for (int k = 1; k <= kAngulos; ++k) {
    for (int r = 1; r <= 16; ++r) t->D(k, r) = anel(k, r);
    t->contagens[k - 1] = 16;
  }
  t->D(100, 5) += 30;  // an edge of the wrong ring
  t->D(250, 7) = 0;    // a missed edge
  t->Filtros().LimpezaAposDeteccao();
  for (int k = 1; k <= kAngulos; ++k)
    for (int r = 1; r <= 16; ++r) {
      // The two faults and the rows just before them, which the isolated-point rule drops
      // beside a gap, come back as estimates on the ring; every other cell is the measurement.
      const bool estimado = (r == 5 && k >= 97 && k <= 100) || (r == 7 && k >= 247 && k <= 250);
      if (estimado)
        EXPECT_NEAR(t->W(k, r), anel(k, r), 0.1) << k << " " << r;
      else
        EXPECT_EQ(t->W(k, r), t->D(k, r)) << k << " " << r;
    }
}

TEST(RemoveJanelasVazias, WindowsMoreThanHalfEmptyAreCleared) {
  auto t = Novas(1);
  for (int k = 1; k <= kAngulos; ++k) t->W(k, 1) = 100;
  for (int k = 21; k <= 31; k += 2) t->W(k, 1) = 0;  // 6 zeros in window 21..31
  t->Filtros().RemoveJanelasVazias(10);
  for (int k = 21; k <= 31; ++k) EXPECT_EQ(t->W(k, 1), 0.0) << k;
  EXPECT_EQ(t->W(20, 1), 100.0);
}

}  // namespace
}  // namespace vessik
