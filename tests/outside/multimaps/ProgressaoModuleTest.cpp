// The keratoconus progression module loaded through the host's binding: its toolbar entry, the
// selection of one eye's exams, the window over rendered exams handed in any order, and the
// series it refuses with a message.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "ChamadaMultiMapas.h"
#include "JanelaModulo.h"
#include "Progressao.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "TextosCortados.h"
#include "TfrmProgressao.h"
#include "UBProcuraModulos.h"

namespace {

using zv::test::Chamada;
using zv::test::Exame;
using zv::test::QuandoAparecer;
using zv::test::QuandoMensagem;

// Each test runs with Progressao.so loaded in SetUp and released in TearDown.
class Progressao : public zv::test::SuiteDeExames {
 protected:
  void SetUp() override {
    // The base setup runs first. A failed load then ends the test before its body runs.
    SuiteDeExames::SetUp();
    ASSERT_TRUE(zv::UBMapasDLL::CarregaModulo(zv::test::BinDir() + "/Progressao.so"));
  }
  void TearDown() override { zv::UBMapasDLL::LiberaModulo(); }
};

TEST_F(Progressao, TheHostsScanRegistersItAsAWizardWithItsPicture) {
  // An empty temporary directory holding only this module's .so and .bmp, so the scan can list
  // this module alone.
  zv::test::TempDir mapas;
  for (const char* extensao : {".so", ".bmp"})
    zv::WriteFileAtomic(mapas / (std::string("Progressao") + extensao),
                        zv::ReadFileBytes(zv::test::BinDir() + "/Progressao" + extensao));
  zv::test::ScriptedDialogs dialogos;
  zv::TBProcuraModulos scan(dialogos);
  scan.ProcuraModulos(mapas.path());
  const std::vector<std::string> lista = {"Progressão do ceratocone", "Wizard", "6", "1.2.0.0"};
  EXPECT_EQ(scan.ListaModulos(), lista);
  ASSERT_EQ(scan.Botoes().size(), 1u);
  EXPECT_EQ(scan.Botoes()[0].clique, zv::TipoClique::MapasClick);
  EXPECT_EQ(scan.Botoes()[0].normal.size(), QSize(24, 24));
}

TEST_F(Progressao, WizardOffersTheExamsOfOneEyeAndRefusesTooFew) {
  zv::MemoryStream lista, selecionados, extra;
  zv::StreamWriteLines(
      lista.Handle(), {"Olho Direito - 10/01/2025 09:00:00", "Olho Esquerdo - 10/01/2025 09:05:00",
                       "Olho Direito - 12/06/2025 09:00:00", "Olho Direito - 15/01/2026 09:00:00"});
  std::vector<QString> ofertas;
  QuandoAparecer("frmSelecaoExames", [&](QWidget* j) {
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the
    // selection window reacts to activated.
    auto escolhe = [j](int i, int item) {
      auto* c = j->findChild<QComboBox*>(QString("cmbExame%1").arg(i));
      c->setCurrentIndex(item);
      emit c->activated(item);
    };
    auto* primeira = j->findChild<QComboBox*>("cmbExame1");
    // Records what list 1 offers before anything is chosen.
    for (int i = 0; i < primeira->count(); ++i) ofertas.push_back(primeira->itemText(i));
    EXPECT_NE(j->findChild<QComboBox*>("cmbExame6"), nullptr);
    escolhe(1, 2);  // the newest first: the module orders them
    escolhe(2, 0);
    escolhe(3, 1);  // after "(nenhum)"
    QTest::mouseClick(j->findChild<QPushButton*>("btnProcessar"), Qt::LeftButton);
  });
  EXPECT_EQ(zv::UBMapasDLL::Wizard(&hospedeiro, lista.Handle(), selecionados.Handle(),
                                   extra.Handle(), infos),
            1);
  // The left eye has one exam only: not offered.
  EXPECT_EQ(ofertas.size(), 3u);
  // The offered list holds the right eye's three exams in input order: 10/01/2025, 12/06/2025,
  // 15/01/2026. Choices 2, 0 and 1 (after "(nenhum)") are written in list order with CRLF,
  // unsorted.
  EXPECT_EQ(selecionados.Bytes(),
            "Olho Direito - 15/01/2026 09:00:00\r\nOlho Direito - 10/01/2025 09:00:00\r\n"
            "Olho Direito - 12/06/2025 09:00:00\r\n");

  // Each eye has a single exam here, so no eye has enough for a series and the wizard returns 0.
  zv::MemoryStream poucos, nada;
  zv::StreamWriteLines(poucos.Handle(), {"Olho Direito - 10/01/2025 09:00:00",
                                         "Olho Esquerdo - 10/01/2025 09:05:00"});
  std::string mensagem;
  // Set before the call, so mensagem holds the text of the message the call shows.
  QuandoMensagem(mensagem);
  EXPECT_EQ(zv::UBMapasDLL::Wizard(&hospedeiro, poucos.Handle(), nada.Handle(), nullptr, infos), 0);
  EXPECT_NE(mensagem.find("Número insuficiente"), std::string::npos) << mensagem;
}

// Four spheres steepening over a year, handed out of date order: 43.27, 43.83, 44.70 and
// 45.92 D, changes of +0.56, +1.43 and +2.65 D from the first; the last two are marked.
TEST_F(Progressao, ShowsTheExamsInDateOrderAndMarksChangesBeyondTheLimit) {
  const double raios[] = {7.8, 7.7, 7.55, 7.35};
  const char* dias[] = {"10/01/2025", "10/04/2025", "10/08/2025", "10/01/2026"};
  std::vector<std::unique_ptr<Exame>> exames;
  for (double r : raios) exames.push_back(EsferaProcessada(r));
  Chamada chamada;
  // Added in the order 3, 1, 0, 2, so the slots hold 10/01/2026, 10/04/2025, 10/01/2025,
  // 10/08/2025. The rows match dias[k] only if the window sorts by date.
  for (int k : {3, 1, 0, 2}) chamada.Adiciona(*exames[k], "Olho Direito", dias[k]);
  std::vector<QString> datas, kmax, vereditos;
  std::string resultado, topicoF1, topicoBotao;
  std::vector<std::string> defeitos;
  QuandoAparecer("frmProgressao", [&](QWidget* j) {
    auto* grade = j->findChild<QTableWidget*>("grdSerie");
    // Column 0 is the date, column 1 the Kmax text and column 7 the verdict.
    for (int r = 0; r < grade->rowCount(); ++r) {
      datas.push_back(grade->item(r, 0)->text());
      kmax.push_back(grade->item(r, 1)->text());
      vereditos.push_back(grade->item(r, 7)->text());
    }
    resultado = j->findChild<QLabel*>("lblResultado")->text().toStdString();
    defeitos = zv::test::DefeitosDeLayout(*j);
    // The F1 key and the help button must both open the same topic.
    topicoF1 = zv::test::TopicoDaAjuda(j, [j] { QTest::keyClick(j, Qt::Key_F1); });
    topicoBotao = zv::test::TopicoDaAjuda(
        j, [j] { QTest::mouseClick(j->findChild<QPushButton*>("btnAjuda"), Qt::LeftButton); });
    QTest::mouseClick(j->findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
  });
  // The call returns 1 once the window has been shown and closed with btnFechar.
  EXPECT_EQ(chamada.Executa(&hospedeiro, infos), 1);
  ASSERT_EQ(datas.size(), 4u);
  const QString sobe = QString::fromUtf8(multimapas::kMarcaProgressao);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(datas[k], QString("%1 09:30:00").arg(dias[k]));
    // "44.74 (+1.46) ▲": the value, its change from the first exam, the mark.
    const double valor = kmax[k].section(' ', 0, 0).toDouble();
    EXPECT_NEAR(valor, 337.5 / raios[k], 0.1) << k;
    // Row 0 is the reference, so only later rows carry a change in parentheses.
    if (k > 0) {
      const double variacao = kmax[k].section('(', 1).section(')', 0, 0).toDouble();
      EXPECT_NEAR(variacao, 337.5 / raios[k] - 337.5 / raios[0], 0.1) << k;
    }
    // The mark is expected on +1.43 and +2.65 but not on +0.56. That passes only if the module's
    // limit lies between those values.
    EXPECT_EQ(kmax[k].endsWith(sobe), k >= 2) << kmax[k].toStdString();
    EXPECT_EQ(vereditos[k], "Normal");
  }
  EXPECT_NE(resultado.find(multimapas::kTextoProgressao), std::string::npos) << resultado;
  EXPECT_EQ(defeitos, std::vector<std::string>{});
  EXPECT_EQ(topicoF1, "progressao");
  EXPECT_EQ(topicoBotao, "progressao");
}

// An exam whose every ring lacks a power: no map.
std::unique_ptr<Exame> SemAneis() {
  // Every power is NaN while every meridian still claims 32 rings.
  auto vazio = std::make_unique<Exame>();
  for (auto& linha : vazio->dioptrias)
    for (double& v : linha) v = std::nan("");
  for (auto& n : vazio->aneis) n = 32;
  return vazio;
}

// Sorted by date, the ringless exam (10/02/2025) lands in row 1, between two equal spheres.
TEST_F(Progressao, AnExamWithoutRingsStaysInTheTable) {
  const auto esfera = EsferaProcessada(7.8);
  const auto vazio = SemAneis();
  Chamada chamada;
  chamada.Adiciona(*esfera, "Olho Esquerdo", "10/01/2025");
  chamada.Adiciona(*vazio, "Olho Esquerdo", "10/02/2025");
  chamada.Adiciona(*esfera, "Olho Esquerdo", "10/03/2025");
  std::string veredito, resultado;
  QuandoAparecer("frmProgressao", [&](QWidget* j) {
    veredito = j->findChild<QTableWidget*>("grdSerie")->item(1, 7)->text().toStdString();
    resultado = j->findChild<QLabel*>("lblResultado")->text().toStdString();
    j->close();
  });
  chamada.Executa(&hospedeiro, infos);
  EXPECT_EQ(veredito, "Sem anéis válidos");
  // The only exams with rings are identical, so no change exceeds the limit.
  EXPECT_EQ(resultado, "Nenhuma variação acima do limite de repetibilidade.");
}

TEST_F(Progressao, SeriesItCannotFollowGiveAMessageAndNoWindow) {
  const auto esfera = EsferaProcessada(7.8);
  const auto vazio = SemAneis();
  const struct {
    std::vector<std::pair<const Exame*, const char*>> exames;
    const char* mensagem;
  } casos[] = {
      {{{esfera.get(), "Olho Direito"}, {esfera.get(), "Olho Esquerdo"}},
       "devem ser do mesmo olho"},
      {{{vazio.get(), "Olho Direito"}, {vazio.get(), "Olho Direito"}}, "não possuem anéis válidos"},
      {{{esfera.get(), "Olho Direito"}}, "Número insuficiente de exames"},
  };
  // Each case builds a fresh Chamada. The module loaded in SetUp stays loaded across all cases.
  for (const auto& caso : casos) {
    Chamada chamada;
    for (const auto& [exame, olho] : caso.exames) chamada.Adiciona(*exame, olho, "10/01/2026");
    std::string mensagem;
    QuandoMensagem(mensagem);
    EXPECT_EQ(chamada.Executa(&hospedeiro, infos), 0);
    EXPECT_NE(mensagem.find(caso.mensagem), std::string::npos) << mensagem;
  }
}

}  // namespace
