#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "AneisSinteticos.h"
#include "Errors.h"
#include "ProcessingSession.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"
#include "TextFile.h"

namespace vessik {
namespace {

using zv::test::ScriptedDialogs;
using zv::test::TempDir;

TEST(InicioVarredura, FromTheToleranceSettingsAndSlider) {
  struct Caso {
    int tvl, inc, posicao, esperado;
  } casos[] = {{10, 10, 2, 10},
               {10, 10, 0, 246},
               {10, 10, 4, 30},
               {250, 5, 4, 4},
               {0x10A, 0x205, 3, 15}};  // only the lowest bytes count
  for (const auto& c : casos)
    EXPECT_EQ(ProcessingSession::InicioVarredura(c.tvl, c.inc, c.posicao), c.esperado)
        << c.tvl << " " << c.inc << " " << c.posicao;
}

// "Coef.txt" with the same pair for `pares` rings.
void EscreveCoef(const std::string& dir, int pares, double a, double b) {
  std::vector<std::string> linhas;
  for (int j = 0; j < pares; ++j) {
    linhas.push_back(std::to_string(a));
    linhas.push_back(std::to_string(b));
  }
  zv::WriteTextLines(zv::JoinPath(dir, "Coef.txt"), linhas);
}

class Finalizacao : public ::testing::Test {
 protected:
  void SetUp() override {
    sessao = std::make_unique<ProcessingSession>(16, 0.024, dir.path() + "/", dialogs);
    sessao->SelecionaImagem(2);
    for (int k = 0; k < kAngulos; ++k) {
      for (int j = 1; j <= 16; ++j) sessao->trabalho[k][j] = sessao->bruta[k][j] = 15.0 * j;
      sessao->contagens[k] = 16;
    }
    sessao->MatrizesPixels[1][5][5] = 77;
    sessao->ValoresR0[1] = 7.7;
  }
  void EsperaNadaArmazenado() {
    EXPECT_EQ(sessao->MatrizesPixels[1][5][5], 77.0);
    EXPECT_EQ(sessao->MatrizesDioptrias[1][5][5], 0.0);
    EXPECT_EQ(sessao->ValoresR0[1], 7.7);
  }
  TempDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<ProcessingSession> sessao;
};

TEST_F(Finalizacao, ConvertsRoundsAndStoresTheImage) {
  EscreveCoef(dir.path(), 16, 7, 0.01);
  ASSERT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
  EXPECT_TRUE(dialogs.shown.empty());
  const auto& px = sessao->MatrizesPixels[1];
  const auto& dp = sessao->MatrizesDioptrias[1];
  for (int k = 0; k < kAngulos; ++k) {
    ASSERT_EQ(px[k][0], 0.0);
    ASSERT_EQ(dp[k][0], dp[0][0]);
    for (int j = 1; j <= 16; ++j) {
      ASSERT_EQ(px[k][j], 15.0 * j);
      ASSERT_EQ(dp[k][j], std::round(dp[k][j] * 100) / 100);
    }
    for (int j = 17; j <= 32; ++j) ASSERT_EQ(dp[k][j], 0.0);
  }
  // Ring 1 converts to 337.5 / 7.15 = 47.2028 and is smoothed towards ring 2 (46.23 D); column
  // 0 carries each row's own ring 1 as it ends.
  EXPECT_LT(dp[0][1], 47.2);
  EXPECT_GT(dp[0][1], 46.23);
  EXPECT_EQ(dp[0][0], dp[0][1]);
  EXPECT_EQ(sessao->ValoresR0[1], std::round(337.5 / dp[0][1] * 100) / 100);
  EXPECT_GT(sessao->ValoresSAG[1], 0.0);
  EXPECT_EQ(sessao->MatrizesPixels[0][0][1], 0.0);  // other images untouched
}

TEST_F(Finalizacao, SagOfASphereThroughTheWholeSequence) {
  // Every ring seen at radius of curvature 7.8 mm.
  EscreveCoef(dir.path(), 16, 7.8, 0);
  ASSERT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
  EXPECT_EQ(sessao->MatrizesDioptrias[1][100][7], 43.27);
  EXPECT_EQ(sessao->ValoresR0[1], 7.8);
  EXPECT_NEAR(sessao->ValoresSAG[1], 7.8 - std::sqrt(7.8 * 7.8 - 4.675 * 4.675), 1e-3);
}

// Rows 40..79 measured out to ring 10 (a lid over the outer rings).
void EncurtaLinhas(ProcessingSession& s, int ultimoAnel) {
  for (int k = 40; k < 80; ++k) {
    for (int j = ultimoAnel + 1; j <= 16; ++j) s.trabalho[k][j] = 0;
    s.contagens[k] = ultimoAnel;
  }
}

TEST_F(Finalizacao, RingsInterpolatedBeyondARowsMeasuredRingsGetNoPower) {
  EscreveCoef(dir.path(), 16, 7.8, 0);
  EncurtaLinhas(*sessao, 10);
  // The operator's "Interpolar" before finishing changes nothing: those rings stay invented.
  sessao->Interpolar();
  ASSERT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
  const auto& px = sessao->MatrizesPixels[1];
  const auto& dp = sessao->MatrizesDioptrias[1];
  for (int k : {40, 60, 79}) {
    EXPECT_GT(px[k][16], px[k][10]) << k;  // the review's interpolated rings are kept
    EXPECT_EQ(dp[k][10], 43.27) << k;
    for (int j = 11; j <= 16; ++j) EXPECT_EQ(dp[k][j], 0.0) << k << " " << j;
  }
  for (int k : {0, 39, 80, 359}) EXPECT_EQ(dp[k][16], 43.27) << k;

  // A finishing refused while the rings were being edited: the review window restores the
  // table, the operator places rings 11 and 12, and those now count as measured.
  SetUp();
  EncurtaLinhas(*sessao, 10);
  ASSERT_EQ(sessao->FinalizaImagem(true), ResultadoFinalizacao::EmEdicao);
  for (int k = 0; k < kAngulos; ++k)
    for (int j = 1; j <= 16; ++j) sessao->trabalho[k][j] = 15.0 * j;
  EncurtaLinhas(*sessao, 12);
  ASSERT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
  EXPECT_EQ(sessao->MatrizesDioptrias[1][50][12], 43.27);
  EXPECT_EQ(sessao->MatrizesDioptrias[1][50][13], 0.0);
}

TEST_F(Finalizacao, RefusedCalibrationStoresNothing) {
  EscreveCoef(dir.path(), 17, 0, 0.025);
  EXPECT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::CoeficientesRecusados);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EsperaNadaArmazenado();
}

TEST_F(Finalizacao, MissingOrBadCoefficientFileIsRaisedAndStoresNothing) {
  EXPECT_THROW(sessao->FinalizaImagem(), zv::IoError);
  EsperaNadaArmazenado();
  zv::WriteTextLines(dir / "Coef.txt", {"0", "x"});
  EXPECT_THROW(sessao->FinalizaImagem(), zv::ConvertError);
  EsperaNadaArmazenado();
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Finalizacao, ShortCalibrationIsReportedAndStoresNothing) {
  EscreveCoef(dir.path(), 12, 0, 0.025);
  EXPECT_EQ(sessao->FinalizaImagem(), ResultadoFinalizacao::FalhaConversao);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Erro ao processar o anél 13\rVerifique a calibração.");
  EsperaNadaArmazenado();
}

TEST_F(Finalizacao, ImageStillInEditingIsNotFinished) {
  EscreveCoef(dir.path(), 16, 0, 0.025);
  EXPECT_EQ(sessao->FinalizaImagem(true), ResultadoFinalizacao::EmEdicao);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Imagem ainda em edição, por favor, clique no botão \"Retocar\".");
  EXPECT_EQ(dialogs.shown[0].caption, "Atenção!");
  EXPECT_EQ(dialogs.shown[0].icon, zv::MsgIcon::Information);
  EsperaNadaArmazenado();
}

TEST(ProcessaAneis, DrawnRingsAroundABrightReflex) {
  auto faixas = test::FaixasRegulares(8, 20, 8, 16);
  faixas.insert(faixas.begin(), {0, 3});  // the fixation reflex
  const auto img = test::DesenhaAneis(faixas, 322, 243);
  ScriptedDialogs dialogs;
  auto sessao = std::make_unique<ProcessingSession>(16, 0.024, "/nonexistent/", dialogs);
  sessao->SelecionaImagem(3);
  sessao->ProcessaAneis(img, 320, 240, ProcessingSession::InicioVarredura(10, 10, 2));
  EXPECT_NEAR(sessao->xc, 322, 0.5);
  EXPECT_NEAR(sessao->yc, 243, 0.5);
  EXPECT_DOUBLE_EQ(sessao->ConfImagem[2], IndiceConfianca(sessao->xc, sessao->yc, 0.024));
  for (int k = 0; k < kAngulos; ++k) {
    ASSERT_EQ(sessao->contagens[k], 16) << k;
    EXPECT_NEAR(sessao->trabalho[k][1], 20, 1.6);
    EXPECT_NEAR(sessao->trabalho[k][16], 20 + 7 * 16 + 8, 2);
  }
}

// FNV-1a over the bytes of the tables a finished image leaves.
uint64_t ResumoDasTabelas(const ProcessingSession& s) {
  uint64_t h = 1469598103934665603ull;
  auto soma = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  soma(&s.bruta, sizeof s.bruta);
  soma(&s.trabalho, sizeof s.trabalho);
  soma(&s.MatrizesPixels[0], sizeof s.MatrizesPixels[0]);
  soma(&s.MatrizesDioptrias[0], sizeof s.MatrizesDioptrias[0]);
  soma(&s.ValoresR0[0], sizeof s.ValoresR0[0]);
  return h;
}

// Sixteen bands and the reflex around a centre between pixels, where the whole-pixel rays
// floor their coordinates.
ImagemRGB AneisForaDoPixel() {
  auto faixas = test::FaixasRegulares(8, 20, 8, 16);
  faixas.insert(faixas.begin(), {0, 3});
  return test::DesenhaAneis(faixas, 321.6, 242.3);
}

// The tables of the picture above finished with a 16-ring calibration in `dir`, as the
// whole-pixel detector gave them before calibrations recorded their detector.
constexpr uint64_t kTabelasDoDetectorAntigo = 0x01d991e7c89570adull;

// A calibration is used with the detector that made it: none named (every calibration made
// before the file existed) or "pixel" gives the whole-pixel tables exactly as they always were;
// "subpixel" gives other radii; a word this program does not know stops the finishing, like a
// bad "Coef.txt", rather than pairing the coefficients with the wrong detector.
TEST(DetectorDaCalibracao, EachCalibrationIsUsedWithItsOwnDetector) {
  const ImagemRGB img = AneisForaDoPixel();
  struct Caso {
    const char* arquivo;  // content of the detector file; nullptr = no file
    zv::RingEdgeDetector detector;
    bool tabelasDeHoje;
  } casos[] = {
      {nullptr, zv::RingEdgeDetector::WholePixel, true},
      {"pixel", zv::RingEdgeDetector::WholePixel, true},
      {" SubPixel ", zv::RingEdgeDetector::SubPixel, false},
      {"subpixel-ends", zv::RingEdgeDetector::SubPixelEvenEnds, false},
      {"subpixel-both-ends", zv::RingEdgeDetector::SubPixelBothEnds, false},
      {"subpixel-first-centroid", zv::RingEdgeDetector::SubPixelFirstByCentroid, false},
  };
  for (const Caso& c : casos) {
    const std::string nome = c.arquivo ? c.arquivo : "(none)";
    TempDir dir;
    EscreveCoef(dir.path(), 16, 5.2, 0.03);
    if (c.arquivo) zv::WriteTextLines(dir / zv::kDetectorFileName, {c.arquivo});
    ScriptedDialogs dialogs;
    auto s = std::make_unique<ProcessingSession>(16, 0.024, dir.path(), dialogs);
    EXPECT_EQ(s->Detector(), c.detector) << nome;
    s->ProcessaAneis(img, 320, 240, ProcessingSession::InicioVarredura(10, 10, 2));
    ASSERT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada) << nome;
    EXPECT_EQ(ResumoDasTabelas(*s) == kTabelasDoDetectorAntigo, c.tabelasDeHoje) << nome;
    EXPECT_EQ(s->contagens[100], 16) << nome;
  }
}

TEST(DetectorDaCalibracao, UnknownDetectorStopsTheFinishing) {
  TempDir dir;
  EscreveCoef(dir.path(), 16, 5.2, 0.03);
  zv::WriteTextLines(dir / zv::kDetectorFileName, {"gradiente"});
  ScriptedDialogs dialogs;
  auto s = std::make_unique<ProcessingSession>(16, 0.024, dir.path(), dialogs);
  s->ProcessaAneis(AneisForaDoPixel(), 320, 240, ProcessingSession::InicioVarredura(10, 10, 2));
  EXPECT_THROW(s->FinalizaImagem(), zv::ConvertError);
  EXPECT_EQ(s->MatrizesDioptrias[0][100][5], 0.0);
  // The spheres of a new calibration are measured with the new detector whatever is installed.
  s->DefineDetector(zv::kNewestRingEdgeDetector);
  EXPECT_EQ(s->FinalizaImagem(), ResultadoFinalizacao::Armazenada);
}

}  // namespace
}  // namespace vessik
