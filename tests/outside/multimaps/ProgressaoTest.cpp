// The keratoconus progression series and its window's model on axial maps drawn in the test (a
// base power with a Gaussian cone): the exams in date order, the change from the first exam
// against each index's limit, the series the module refuses, exams without rings, and the
// control names the model uses in its view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "FakeFormView.h"
#include "LimitesRepetibilidade.h"
#include "Progressao.h"
#include "QtFormView.h"
#include "TfrmProgressao.h"
#include "TfrmProgressaoView.h"

namespace multimapas {
namespace {

// An axial map measured out to 4.5 mm: `base` dioptres plus a cone of `altura` dioptres at its
// peak, 1 mm wide, centred 1.5 mm below the centre.
mapas::GradePotencia Mapa(double base, double altura) {
  // Each meridian is sampled from the centre outwards in 0.024 mm steps while the radius stays
  // within 4.5 mm, so r runs from 0 to 187 (187 × 0.024 = 4.488).
  mapas::GradePotencia g;
  g.mmPorPixel = 0.024;
  for (int m = 1; m <= mapas::kMeridianos; ++m) {
    const double t = mapas::AnguloClinico(m) * std::numbers::pi / 180;
    for (int r = 0; r * g.mmPorPixel <= 4.5; ++r) {
      // x and y are offsets from the cone's centre, so y is zero where r·sin t = −1.5; at the
      // map's centre the offset is 1.5 mm.
      const double x = r * g.mmPorPixel * std::cos(t), y = r * g.mmPorPixel * std::sin(t) + 1.5;
      // The Gaussian has a 1 mm spread, so the peak gives base + altura and Kmax ≈ base + altura:
      // Mapa(44, 3) has a Kmax of about 47 D.
      g.Define(m, r, base + altura * std::exp(-(x * x + y * y) / 2));
    }
  }
  return g;
}

// Builds one exam entry for the same patient, with the right eye by default; only the date, time,
// eye and map differ between calls.
ExameEntrada Exame(const std::string& data, const std::string& hora, mapas::GradePotencia g,
                   const std::string& olho = "Olho Direito") {
  return {{"Ana Lima", "0042", "RG 7", olho, data, hora, "Dra. Rosa", "97"}, std::move(g)};
}

// Reads one cell of the series grid: column 0 holds the date and time, column 1 the Kmax; rows
// follow the sorted exams.
std::string Celula(zv::test::FakeFormView& view, int coluna, int linha) {
  return view["grdSerie"].cells[{coluna, linha}];
}

// Turns an index into its position in the per-index arrays variacao and marca.
size_t P(Indice i) {
  return static_cast<size_t>(i);
}

TEST(SerieProgressao, ExamsAreTakenInDateOrderWhateverTheOrderChosen) {
  std::vector<ExameEntrada> exames;
  exames.push_back(Exame("10/03/2026", "09:00:00", Mapa(44, 3)));
  exames.push_back(Exame("01/12/2025", "10:00:00", Mapa(44, 1)));
  // This exam has the same date one second earlier, so the time decides its place before the
  // 09:00:00 exam.
  exames.push_back(Exame("10/03/2026", "08:59:59", Mapa(44, 2)));
  // A two-digit year is still placed between December 2025 and March 2026, yet it is shown as
  // given.
  exames.push_back(Exame("05/01/26", "00:00:00", Mapa(44, 1.5)));  // an example's short year
  const SerieProgressao s = MontaSerie(std::move(exames));
  ASSERT_TRUE(s.Valida()) << s.erro;
  std::vector<std::string> datas;
  for (const auto& e : s.exames) datas.push_back(e.Data() + " " + e.Hora());
  EXPECT_EQ(datas, (std::vector<std::string>{"01/12/2025 10:00:00", "05/01/26 00:00:00",
                                             "10/03/2026 08:59:59", "10/03/2026 09:00:00"}));
  // Changes count from the oldest exam.
  EXPECT_TRUE(std::isnan(s.exames[0].variacao[P(Indice::Kmax)]));
  // Kmax grows from 45 (44 + 1) to 47 (44 + 3), a change of +2.0 against the oldest exam.
  EXPECT_NEAR(s.exames[3].variacao[P(Indice::Kmax)], 2.0, 0.01);
  // Both exams at the ends have maps, so the first and last measured maps are rows 0 and 3.
  EXPECT_EQ(s.primeiroMapa, 0);
  EXPECT_EQ(s.ultimoMapa, 3);
}

TEST(SerieProgressao, OnlyChangesBeyondTheLimitAreMarkedWithTheirDirection) {
  // Kmax of the later exams from 47 D: 0.9 and 1.1 D more, 1.2 D less.
  std::vector<ExameEntrada> exames;
  exames.push_back(Exame("01/02/2026", "09:00:00", Mapa(44, 3)));
  exames.push_back(Exame("01/05/2026", "09:00:00", Mapa(44, 3.9)));
  exames.push_back(Exame("01/08/2026", "09:00:00", Mapa(44, 4.1)));
  exames.push_back(Exame("01/11/2026", "09:00:00", Mapa(44, 1.8)));
  const SerieProgressao s = MontaSerie(std::move(exames));
  ASSERT_TRUE(s.Valida()) << s.erro;
  // The changes are +0.9, +1.1 and −1.2 against a Kmax limit of 1.00 D, so only the last two are
  // marked, each with its own direction.
  const Marca esperadas[] = {Marca::Nenhuma, Marca::Nenhuma, Marca::Progressao, Marca::Reducao};
  for (size_t k = 0; k < 4; ++k)
    EXPECT_EQ(s.exames[k].marca[P(Indice::Kmax)], esperadas[k]) << "exam " << k;
  EXPECT_TRUE(s.AlgumaProgressao());

  zv::test::FakeFormView view;
  TfrmProgressao modelo(view, s);
  modelo.FormShow();
  // One grid row for each of the four exams.
  EXPECT_EQ(view["grdSerie"].value, 4);
  // The third exam's cell holds its value, its change and then the progression mark.
  const std::string kmax = Celula(view, 1, 2);
  EXPECT_EQ(kmax.substr(0, 14), "48.10 (+1.10) ") << kmax;
  EXPECT_EQ(kmax.substr(14), kMarcaProgressao);
  EXPECT_EQ(Celula(view, 1, 1), "47.90 (+0.90)");
  // The first exam is the reference, so it shows no change.
  EXPECT_EQ(Celula(view, 1, 0), "47.00");
  EXPECT_EQ(Celula(view, 0, 0), "01/02/2026 09:00:00");
  const std::string resultado = view["lblResultado"].text;
  const std::string primeira = resultado.substr(0, resultado.find('\n'));
  // The result's first line starts with the mark and the index's name.
  EXPECT_EQ(primeira.rfind(std::string(kMarcaProgressao) + " Kmax", 0), 0u) << resultado;
  EXPECT_NE(primeira.find(kTextoProgressao), std::string::npos) << resultado;
  EXPECT_NE(resultado.find(kTextoReducao), std::string::npos) << resultado;
  EXPECT_NE(view["lblLimites"].text.find("Kmax 1.00 D"), std::string::npos);
  EXPECT_FALSE(view["imgTendencia"].image.isNull());
  EXPECT_FALSE(view["imgDiferenca"].image.isNull());
  EXPECT_EQ(view["lblDiferenca"].text, "Diferença axial: 01/11/2026 − 01/02/2026");
  // The difference of the last and first map at the centre: the cone's tail there.
  const double esperado = (1.8 - 3) * std::exp(-1.5 * 1.5 / 2);
  EXPECT_EQ(view["lblVariacaoCentral"].text,
            "Variação central: " + std::string(esperado < 0 ? "" : "+") +
                QString::number(esperado, 'f', 2).toStdString() + " D");
}

TEST(SerieProgressao, AStableEyeIsSaidToBeStable) {
  std::vector<ExameEntrada> exames;
  exames.push_back(Exame("01/02/2026", "09:00:00", Mapa(44, 3)));
  // Kmax goes from 47 to 47.5 D, which stays within the 1.00 D limit.
  exames.push_back(Exame("01/05/2026", "09:00:00", Mapa(44.3, 3.2)));
  zv::test::FakeFormView view;
  TfrmProgressao modelo(view, MontaSerie(std::move(exames)));
  modelo.FormShow();
  EXPECT_FALSE(modelo.Serie().AlgumaProgressao());
  EXPECT_EQ(view["lblResultado"].text, "Nenhuma variação acima do limite de repetibilidade.");
}

TEST(SerieProgressao, LimitsAreTheNamedConstantsAndKisaFollowsItsFirstValue) {
  EXPECT_EQ(LimiteRepetibilidade(Indice::Kmax, 50), kLimiteKmax);
  EXPECT_EQ(LimiteRepetibilidade(Indice::K1, 50), kLimiteSimK);
  EXPECT_EQ(LimiteRepetibilidade(Indice::K2, 50), kLimiteSimK);
  EXPECT_EQ(LimiteRepetibilidade(Indice::Cilindro, 3), kLimiteCilindro);
  EXPECT_EQ(LimiteRepetibilidade(Indice::IS, 2), kLimiteIS);
  const struct {
    double inicial, limite;
  } kisa[] = {{0, kLimiteKisaMinimo},
              {100, kLimiteKisaMinimo},
              {400, 400 * kLimiteKisaRelativo},
              {NAN, kLimiteKisaMinimo}};
  for (const auto& c : kisa)
    EXPECT_DOUBLE_EQ(LimiteRepetibilidade(Indice::Kisa, c.inicial), c.limite) << c.inicial;
}

TEST(SerieProgressao, SeriesThatCannotBeFollowedAreRefusedWithAPortugueseMessage) {
  const struct {
    const char* caso;
    std::vector<ExameEntrada> exames;
    const char* mensagem;
  } casos[] = {
      {"one exam", {Exame("01/02/2026", "09:00:00", Mapa(44, 3))}, "Número insuficiente"},
      {"two eyes",
       {Exame("01/02/2026", "09:00:00", Mapa(44, 3)),
        Exame("01/05/2026", "09:00:00", Mapa(44, 3), "Olho Esquerdo")},
       "devem ser do mesmo olho"},
      {"eye not told",
       {Exame("01/02/2026", "09:00:00", Mapa(44, 3), ""),
        Exame("01/05/2026", "09:00:00", Mapa(44, 3), "")},
       "devem ser do mesmo olho"},
      {"a date that cannot be read",
       {Exame("01/02/2026", "09:00:00", Mapa(44, 3)), Exame("31/02/2026", "09:00:00", Mapa(44, 3))},
       "A data do exame nº 2 (\"31/02/2026 09:00:00\") não pôde ser lida"},
      {"no rings at all",
       {Exame("01/02/2026", "09:00:00", {}), Exame("01/05/2026", "09:00:00", {})},
       "não possuem anéis válidos"},
  };
  // A refused series must carry a message containing the expected phrase and must hold no exams.
  for (const auto& c : casos) {
    const SerieProgressao s = MontaSerie(c.exames);
    EXPECT_FALSE(s.Valida()) << c.caso;
    EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << c.caso << ": " << s.erro;
    EXPECT_TRUE(s.exames.empty()) << c.caso;
  }
}

TEST(SerieProgressao, AnExamWithoutRingsStaysInTheTableAndTheOthersAreCompared) {
  std::vector<ExameEntrada> exames;
  // Empty grids stand for exams whose rings were not found.
  exames.push_back(Exame("01/02/2026", "09:00:00", {}));  // the oldest measured nothing
  exames.push_back(Exame("01/05/2026", "09:00:00", Mapa(44, 3)));
  exames.push_back(Exame("01/08/2026", "09:00:00", {}));
  exames.push_back(Exame("01/11/2026", "09:00:00", Mapa(44, 5)));
  zv::test::FakeFormView view;
  TfrmProgressao modelo(view, MontaSerie(std::move(exames)));
  modelo.FormShow();
  const SerieProgressao& s = modelo.Serie();
  ASSERT_TRUE(s.Valida()) << s.erro;
  // The measured exams are rows 1 and 3, so changes count from row 1.
  EXPECT_EQ(s.primeiroMapa, 1);
  EXPECT_EQ(s.ultimoMapa, 3);
  // Kmax goes from 47 to 49 D, a +2.0 change that is beyond the limit.
  EXPECT_NEAR(s.exames[3].variacao[P(Indice::Kmax)], 2.0, 0.01);
  EXPECT_EQ(s.exames[3].marca[P(Indice::Kmax)], Marca::Progressao);
  for (int linha : {0, 2}) {
    EXPECT_EQ(Celula(view, 1, linha), "—") << linha;
    // Column kNumIndices + 1 comes after the date column and one column per index, and it holds
    // the row's status.
    EXPECT_EQ(Celula(view, kNumIndices + 1, linha), "Sem anéis válidos") << linha;
  }
  // The difference map uses the first and last measured exams, not the rows at the ends of the
  // table.
  EXPECT_EQ(view["lblDiferenca"].text, "Diferença axial: 01/11/2026 − 01/05/2026");

  // With one measured exam there is nothing to compare and no difference map.
  std::vector<ExameEntrada> um;
  um.push_back(Exame("01/02/2026", "09:00:00", {}));
  um.push_back(Exame("01/05/2026", "09:00:00", Mapa(44, 3)));
  zv::test::FakeFormView outra;
  TfrmProgressao sozinho(outra, MontaSerie(std::move(um)));
  sozinho.FormShow();
  // With only one measured exam there is no first map, which is shown as −1.
  EXPECT_EQ(sozinho.Serie().primeiroMapa, -1);
  EXPECT_EQ(outra["lblResultado"].text,
            "Menos de dois exames com anéis válidos: não há variação a avaliar.");
}

TEST(TfrmProgressaoView, HasEveryControlTheModelUses) {
  std::vector<ExameEntrada> exames;
  exames.push_back(Exame("01/02/2026", "09:00:00", Mapa(44, 3)));
  exames.push_back(Exame("01/05/2026", "09:00:00", Mapa(44, 4.5)));
  zv::test::FakeFormView view;
  TfrmProgressao modelo(view, MontaSerie(std::move(exames)));
  modelo.FormShow();
  // Calling the model's handlers makes the fake view record every control name the model touches.
  modelo.cbxPassoDiferencaChange();
  modelo.btnFecharClick();
  EXPECT_TRUE(view.closed);
  // The real window is built with no parent, and the bridge must find each recorded name on it.
  TfrmProgressaoView janela(nullptr);
  zv::QtFormView ponte(&janela);
  for (const auto& nome : view.UsedNames()) EXPECT_TRUE(ponte.Has(nome)) << nome;
  // The help button is checked on its own beyond the recorded names.
  EXPECT_TRUE(ponte.Has("btnAjuda"));
}

}  // namespace
}  // namespace multimapas
