// The standard processing module loaded through the host's binding, its review window driven on
// the offscreen platform: a rendered sphere gives the tables the batch tool gives, the pupil
// and centre of the picture; a calibration sphere gives its sphere file; bad input is refused
// with a message.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "JanelaModulo.h"
#include "NumberFormat.h"
#include "PlacidoRenderer.h"
#include "SaidaModulo.h"
#include "SimulatedCalibration.h"
#include "Streams.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "UBProcDLL.h"

namespace {

using zv::test::QuandoAparecer;

// Encodes the picture as BMP bytes in memory and returns them as a string, so a MemoryStream can
// hand the module what a file on disk would hold.
std::string Bmp(const QImage& imagem) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "BMP");
  return bytes.toStdString();
}

// Only the cornea's apical radius differs from the default scene; later comparisons with
// placido::EdgeImageRadiusPx pass the same cornea, so both sides see one geometry.
placido::Scene Esfera(double raio) {
  placido::Scene cena;
  cena.cornea.apicalRadiusMm = raio;
  return cena;
}

// The -1 values and zeroed tables are sentinels: a refused or cancelled call must leave them as
// they are, which the tests check through cx and one table cell.
struct Saidas {
  double cx = -1, cy = -1, conf = -1;
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
  TPupila pupila{};
};

class Processamento : public ::testing::Test {
 protected:
  // The calibration is written once for the whole suite with 32 rings, the same count SetUp puts
  // in infos.NumAneis.
  static void SetUpTestSuite() {
    calibracao_ = new zv::test::TempDir;
    zv::WriteSimulatedCalibration(*calibracao_ / "Coef.txt", 32);
  }
  static void TearDownTestSuite() { delete calibracao_; }

  void SetUp() override {
    // The module is loaded anew for each test and released in TearDown, so no state carries from
    // one test into the next.
    ASSERT_TRUE(zv::UBProcDLL::CarregaModulo(zv::test::BinDir() + "/Processamento.so"));
    infos.NumAneis = 32;
    infos.FatorCorrecao = 0.024;
    infos.TvlCentral = 8;
    infos.TIncremento = 2;
    // Kept in a member so the c_str() pointer stored in paths stays valid for the whole test. The
    // trailing "/" matters because the batch command below appends "Coef.txt" straight onto it.
    dirCalibracao = calibracao_->path() + "/";
    paths.DirCalibracao = dirCalibracao.c_str();
  }
  void TearDown() override { zv::UBProcDLL::LiberaModulo(); }

  // Passes the host widget as the review window's parent, the stream's handle and every output of
  // Saidas. The tests expect 1 after OK and 0 on cancel or refusal.
  int32_t Processa(zv::MemoryStream& imagem, Saidas& s) {
    return zv::UBProcDLL::ProcessaImagem(&hospedeiro, imagem.Handle(), &s.cx, &s.cy, &s.pixels,
                                         &s.aneis, &s.dioptrias, &s.pupila, &s.conf, infos, paths);
  }

  static zv::test::TempDir* calibracao_;
  // A QWidget member, so the QApplication set up in the test main must exist before any fixture is
  // built.
  QWidget hospedeiro;
  TInfosZV infos{};
  TPathsZV paths{};
  std::string dirCalibracao;
};
zv::test::TempDir* Processamento::calibracao_ = nullptr;

// Puts the table into the first of four TabelaAneis (columns 0 to 32 per meridian) so
// vessik::LinhasTabela formats it as the batch tool writes it. Both sides are cut to 360 lines, so
// only the meridian rows are compared.
std::vector<std::string> Linhas(const TMatrizAngAnel& t) {
  std::array<vessik::TabelaAneis, 4> quatro{};
  for (int k = 0; k < 360; ++k)
    for (int c = 0; c < 33; ++c) quatro[0][k][c] = t[k][c];
  auto linhas = vessik::LinhasTabela(quatro, 32);
  linhas.resize(360);
  return linhas;
}

TEST_F(Processamento, OKReturnsTheTablesOfTheBatchToolTheCentreAndThePupil) {
  zv::test::TempDir dir;
  const QImage imagem = placido::Render(Esfera(7.8));
  imagem.save(QString::fromStdString(dir / "olho.bmp"), "BMP");
  zv::MemoryStream stream(Bmp(imagem));
  Saidas s;
  // Registered before the call because the review window is modal: the timer fires inside its
  // event loop and presses btnOK, letting ProcessaImagem return.
  QuandoAparecer("frmRevisao", [](QWidget* j) {
    QTest::mouseClick(j->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_EQ(Processa(stream, s), 1);

  // The batch tool gets the same ring count, factor, tvl, tinc and Coef.txt as infos, plus the
  // same picture saved to disk, so its tables must match the module's line for line.
  const std::string comando = zv::test::BinDir() + "/vessik-batch --rings 32 --factor 0.024 " +
                              "--tvl 8 --tinc 2 --coef '" + dirCalibracao + "Coef.txt' --out '" +
                              dir.path() + "/saida' '" + dir.path() + "/olho.bmp'";
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
  auto lote = zv::ReadTextLines(dir / "saida/TabelaDioptrias.txt");
  lote.resize(360);
  EXPECT_EQ(Linhas(s.dioptrias), lote);
  lote = zv::ReadTextLines(dir / "saida/TabelaPixels.txt");
  lote.resize(360);
  EXPECT_EQ(Linhas(s.pixels), lote);

  // A 7.8 mm sphere: 337.5 / 7.8 = 43.27 D on the rings the calibration covers (the mean over
  // the meridians; single ones scatter with the detector's whole-pixel sampling).
  double anel10 = 0;
  // Ring 10 averaged over the 360 meridians, each adding a 1/360 share.
  for (int k = 0; k < 360; ++k) anel10 += s.dioptrias[k][10] / 360;
  EXPECT_NEAR(anel10, 43.27, 0.1);
  EXPECT_NEAR(s.cx, 320, 1.0);
  EXPECT_NEAR(s.cy, 240, 1.0);
  EXPECT_GT(s.conf, 0);
  for (int k = 0; k < 360; ++k) ASSERT_EQ(s.aneis[k], 32) << k;
  // The dark disc around the centre ends at the first ring edge.
  const double borda1 = placido::EdgeImageRadiusPx(Esfera(7.8).cornea, 32, 1, 0);
  // pupila reads as left, top, right, bottom: half its width is compared with the first ring
  // edge's radius on meridian 0, and its vertical middle with the centre row.
  EXPECT_NEAR((s.pupila[2] - s.pupila[0]) / 2.0, borda1, 1.5);
  EXPECT_NEAR((s.pupila[1] + s.pupila[3]) / 2.0, 240, 1.0);
}

TEST_F(Processamento, CancelarEscapeAndTheCloseBoxReturnZeroAndWriteNothing) {
  zv::MemoryStream stream(Bmp(placido::Render(Esfera(7.8))));
  // Three ways of leaving the review window: the cancel button, Escape, and closing the window
  // directly.
  const std::array<std::function<void(QWidget*)>, 3> modos = {
      [](QWidget* j) {
        QTest::mouseClick(j->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton);
      },
      [](QWidget* j) { QTest::keyClick(j, Qt::Key_Escape); }, [](QWidget* j) { j->close(); }};
  for (const auto& fecha : modos) {
    // Fresh outputs on each pass, so the sentinel checks apply to that pass alone.
    Saidas s;
    QuandoAparecer("frmRevisao", fecha);
    EXPECT_EQ(Processa(stream, s), 0);
    EXPECT_EQ(s.cx, -1);
    EXPECT_EQ(s.dioptrias[0][5], 0);
  }
}

TEST_F(Processamento, BadImagesAndAMissingCalibrationGiveAMessageAndZero) {
  // A valid bitmap of the wrong size; its refusal message must quote the size as "320 x 240".
  QImage pequena(320, 240, QImage::Format_RGB32);
  pequena.fill(Qt::black);
  struct Caso {
    std::string bytes;
    std::string trecho;
  } casos[] = {
      {"", "vazia"}, {"isto não é uma imagem", "não é um bitmap"}, {Bmp(pequena), "320 x 240"}};
  for (const Caso& c : casos) {
    zv::MemoryStream stream(c.bytes);
    Saidas s;
    std::string mensagem;
    // The module reports refusals in a message box. Answering it is what lets Processa return, and
    // its text is captured for the check.
    zv::test::QuandoMensagem(mensagem);
    EXPECT_EQ(Processa(stream, s), 0);
    EXPECT_NE(mensagem.find(c.trecho), std::string::npos) << mensagem;
    EXPECT_EQ(s.cx, -1);
  }
  std::string mensagem;
  zv::test::QuandoMensagem(mensagem);
  Saidas s;
  // Called directly because Processa always passes a stream handle; here the handle itself is
  // null.
  EXPECT_EQ(zv::UBProcDLL::ProcessaImagem(&hospedeiro, nullptr, &s.cx, &s.cy, &s.pixels, &s.aneis,
                                          &s.dioptrias, &s.pupila, &s.conf, infos, paths),
            0);
  EXPECT_NE(mensagem.find("Nenhuma imagem"), std::string::npos) << mensagem;

  zv::test::TempDir semCalibracao;
  const std::string dir = semCalibracao.path() + "/";
  // `dir` lives until the end of the test, so the pointer stays valid. The directory is freshly
  // made and empty, so Coef.txt cannot be found in it.
  paths.DirCalibracao = dir.c_str();
  zv::MemoryStream stream(Bmp(placido::Render(Esfera(7.8))));
  zv::test::QuandoMensagem(mensagem);
  EXPECT_EQ(Processa(stream, s), 0);
  EXPECT_NE(mensagem.find("\"Coef.txt\" não foi encontrado"), std::string::npos) << mensagem;
}

TEST_F(Processamento, ProcessaEsferaWritesTheRadiusTextAndTheMeanRingRadii) {
  zv::MemoryStream imagem(Bmp(placido::Render(Esfera(7.73))));
  // Old content in the result stream; getting exactly 33 lines back shows the call replaces it
  // rather than appending.
  zv::MemoryStream resultado(std::string("conteúdo antigo que não deve sobrar"));
  // The radius is passed as text with a decimal comma and must come back unchanged as the first
  // line.
  ASSERT_EQ(zv::UBProcDLL::ProcessaEsfera(&hospedeiro, imagem.Handle(), "7,73", resultado.Handle(),
                                          infos),
            1);
  const auto linhas = zv::DecodeLines(resultado.Bytes());
  // 33 lines: the radius text, then one mean radius per ring, 1 to 32.
  ASSERT_EQ(linhas.size(), 33u);
  EXPECT_EQ(linhas[0], "7,73");
  // A calibration sphere is measured with the newest detector: its edges lie a constant distance
  // outside the traced ones (0.5 pixel of it the angular smoothing's constant), the same on every
  // ring but the first, the outermost included (with the plain sub-pixel edges it read 1.5
  // pixels, and moved with the eye's shape), and the calibration absorbs it.
  std::vector<double> fora(33, 0.0);
  // fora[j] is the measured radius of ring j minus the traced edge radius averaged over 360
  // meridians. The values are printed so a drift can be seen without the test failing; ring 1 is
  // allowed 0 to 1 pixel, the others 0.87 ± 0.05.
  for (int j = 1; j <= 32; ++j) {
    double media = 0;
    for (int m = 0; m < 360; ++m)
      media += placido::EdgeImageRadiusPx(Esfera(7.73).cornea, 32, j, m) / 360;
    fora[j] = zv::StrToFloat(linhas[j]) - media;
    std::printf(" %.3f", fora[j]);
  }
  std::printf(" pixels outside the traced edges, rings 1 to 32\n");
  EXPECT_NEAR(fora[1], 0.5, 0.5);
  for (int j = 2; j <= 32; ++j) EXPECT_NEAR(fora[j], 0.87, 0.05) << "ring " << j;
}

TEST_F(Processamento, ProcessaEsferaRefusesAPictureWithoutRingsAndLeavesTheResultEmpty) {
  QImage escura(640, 480, QImage::Format_RGB32);
  escura.fill(QColor(20, 20, 20));
  // A uniform dark 640 x 480 picture has no ring edges at all; the result stream must end up empty
  // rather than keep "antigo".
  zv::MemoryStream imagem(Bmp(escura)), resultado(std::string("antigo"));
  std::string mensagem;
  zv::test::QuandoMensagem(mensagem);
  EXPECT_EQ(zv::UBProcDLL::ProcessaEsfera(&hospedeiro, imagem.Handle(), "7,73", resultado.Handle(),
                                          infos),
            0);
  EXPECT_TRUE(resultado.Bytes().empty());
  EXPECT_NE(mensagem.find("anéis"), std::string::npos) << mensagem;
}

}  // namespace
