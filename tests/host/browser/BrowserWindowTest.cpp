// The browser's real Qt window over a real database, driven by clicks: a patient, an exam, the
// mini map and a single map through the built Pelmo module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "BrowserFixture.h"
#include "GanchosNavegador.h"
#include "JanelaModulo.h"
#include "JanelaNaTela.h"
#include "QtFormView.h"
#include "TextosCortados.h"
#include "UfrmExamesView.h"

namespace zv::browser::test {
namespace {

// Times of day carry the date 1899-12-30, like the other exam times in these tests.
DateTime Hora(int h, int mi) {
  return DateTime{1899, 12, 30, h, mi, 0};
}

void Clica(QListWidget* lista, int linha) {
  // A row past the end fails the test and returns from this helper before item() could be used.
  ASSERT_LT(linha, lista->count());
  // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on that
  // row.
  lista->scrollToItem(lista->item(linha));
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                    lista->visualItemRect(lista->item(linha)).center());
}

// Adds exams whose tables a real map module can draw, and installs the built Pelmo module.
class BrowserWindow : public BrowserFixture {
 protected:
  // A sphere of 7.8 mm seen by every ring, so the real map module has a cornea to draw.
  int ExameEsferico(int pac, const std::string& olho, const DateTime& hora) {
    // NovoExame writes the exam's files first; the tables below then replace them with 32 rings.
    const int codigo = NovoExame(pac, helena, olho, "T", DateTime{2024, 5, 10}, hora);
    auto tabelas = std::make_unique<std::array<TMatrizAngAnel, 2>>();
    // The M table grows 6 per ring (ring 32 gives 192). The D table is 337.5 / 7.8 ≈ 43.27
    // dioptres everywhere, a 7.8 mm sphere.
    for (int k = 0; k < 360; ++k)
      for (int j = 1; j <= 32; ++j) {
        (*tabelas)[0][k][j] = 6.0 * j;
        (*tabelas)[1][k][j] = 337.5 / 7.8;
      }
    GravaTabelaM(root / "exames", pac, codigo, (*tabelas)[0], 32);
    GravaTabelaD(root / "exames", pac, codigo, (*tabelas)[1], 32);
    return codigo;
  }
  // overwrite_existing lets the built Pelmo and its bitmap replace any file already at those names
  // in the maps folder.
  void InstalaPelmoReal() {
    for (const char* ext : {".so", ".bmp"})
      std::filesystem::copy_file(zv::test::BinDir() + "/Pelmo" + ext,
                                 root / ("mapas/Pelmo" + std::string(ext)),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(BrowserWindow, ClickingAPatientAnExamTheMiniMapAndASingleMap) {
  InstalaPelmoReal();
  const int pac = NovoPaciente("Zeca Moura");
  NovoPaciente("Ana Reis");
  ExameEsferico(pac, "OD", DateTime{1899, 12, 30, 9, 30, 0});
  // Scanning the maps folder turns the installed modules into the window's map buttons.
  TBProcuraModulos scan(m.dialogs);
  scan.ProcuraModulos(root / "mapas");
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, scan.Botoes()});
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

  auto* grade = janela.findChild<QListWidget*>("DBGridPacientes");
  // On failure, the texts of any dialogs shown are printed.
  ASSERT_EQ(grade->count(), 2) << ::testing::PrintToString(m.dialogs.Texts());
  Clica(grade, 1);  // by name: Ana Reis, Zeca Moura
  EXPECT_EQ(janela.Model().PacienteAtual(), pac);
  auto* exames = janela.findChild<QListWidget*>("lswPrincipal");
  ASSERT_EQ(exames->count(), 1);
  // The exam caption is the eye, then the date and time.
  EXPECT_EQ(exames->item(0)->text(), "OD - 10/05/2024 09:30:00");

  janela.findChild<QCheckBox*>("cBoxMiniMapa")->setChecked(true);
  Clica(exames, 0);
  const QImage mini = janela.Bridge().Image("imgVisualizar");
  EXPECT_FALSE(mini.isNull()) << "Pelmo drew the mini map";
  EXPECT_EQ(janela.Bridge().Text("lblOlho"), "Olho Direito");

  bool mapaAberto = false;
  // The callback runs when the window named frmMapaSimples appears: it records that it was seen
  // and closes it with Escape.
  zv::test::QuandoAparecer("frmMapaSimples", [&](QWidget* mapa) {
    mapaAberto = true;
    QTest::keyClick(mapa, Qt::Key_Escape);
  });
  auto* botao = janela.findChild<QToolButton*>("tbMapaPelmo");
  ASSERT_NE(botao, nullptr);
  botao->click();
  EXPECT_TRUE(mapaAberto);
  // Texts().front() is only evaluated when the expectation fails, so an empty list is never read.
  EXPECT_TRUE(m.dialogs.shown.empty()) << m.dialogs.Texts().front();
  // Closing the browser stores the current patient in Zarvik.ini under CLINICA / PACIENTEATIVO.
  QTest::mouseClick(janela.findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
  EXPECT_EQ(ReadProfileString(root / "Zarvik.ini", "CLINICA", "PACIENTEATIVO").value_or(""),
            "Zeca Moura");
}

// The arrow keys move the patient and the exam the browser acts on, as clicks do.
TEST_F(BrowserWindow, ArrowKeysChooseThePatientAndTheExamLikeClicks) {
  const int ana = NovoPaciente("Ana Reis");
  const int zeca = NovoPaciente("Zeca Moura");
  const int od = NovoExame(ana, helena, "OD", "T", DateTime{2024, 5, 10}, Hora(9, 0));
  const int os = NovoExame(ana, helena, "OS", "T", DateTime{2024, 5, 10}, Hora(9, 5));
  NovoExame(zeca, helena, "OD", "T", DateTime{2024, 5, 10}, Hora(9, 10));
  // No module buttons are given, so the mini map is switched off below.
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, {}});
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  janela.findChild<QCheckBox*>("cBoxMiniMapa")->setChecked(false);
  auto* grade = janela.findChild<QListWidget*>("DBGridPacientes");
  auto* exames = janela.findChild<QListWidget*>("lswPrincipal");

  Clica(grade, 0);
  ASSERT_EQ(janela.Model().PacienteAtual(), ana);
  // Down moves from Ana to Zeca, whose single exam replaces Ana's two in the list.
  QTest::keyClick(grade, Qt::Key_Down);
  EXPECT_EQ(janela.Model().PacienteAtual(), zeca);
  EXPECT_EQ(exames->count(), 1);
  QTest::keyClick(grade, Qt::Key_Up);
  EXPECT_EQ(janela.Model().PacienteAtual(), ana);
  ASSERT_EQ(exames->count(), 2);

  // Rows follow the exam times here: OD at 9:00 in row 0, OS at 9:05 in row 1.
  Clica(exames, 0);
  ASSERT_TRUE(janela.Model().ExameSelecionado());
  EXPECT_EQ(janela.Model().ExameSelecionado()->codigo, od);
  QTest::keyClick(exames, Qt::Key_Down);
  ASSERT_TRUE(janela.Model().ExameSelecionado());
  EXPECT_EQ(janela.Model().ExameSelecionado()->codigo, os);
  EXPECT_EQ(janela.Bridge().Text("lblOlho"), "Olho Esquerdo");
  QTest::keyClick(exames, Qt::Key_Up);
  EXPECT_EQ(janela.Model().ExameSelecionado()->codigo, od);
  EXPECT_TRUE(m.dialogs.shown.empty()) << m.dialogs.Texts().front();
}

// The standard and orthokeratology pictures are on the exam rows after every new listing.
TEST_F(BrowserWindow, ExamPicturesFollowEveryListing) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", DateTime{2024, 5, 10}, Hora(9, 0));
  NovoExame(pac, helena, "OS", "O", DateTime{2024, 5, 10}, Hora(9, 5));
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, {}});
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  auto* exames = janela.findChild<QListWidget*>("lswPrincipal");
  auto* medicos = janela.findChild<QComboBox*>("CBMedicos");
  // Each row's picture is its icon rendered at 24 pixels.
  const auto imagem = [&](int linha) { return exames->item(linha)->icon().pixmap(24).toImage(); };
  const std::vector<std::pair<const char*, std::function<void()>>> listagens = {
      {"order by code", [&] { janela.findChild<QToolButton*>("tbOrdemCriacao")->click(); }},
      {"order by name", [&] { janela.findChild<QToolButton*>("tbOrdemAlfa")->click(); }},
      {"doctor filter",
       [&] {
         const int i = medicos->findText(QString::fromUtf8("Dra. Helena Prado"));
         medicos->setCurrentIndex(i);
         emit medicos->activated(i);
       }},
      {"registration", [&] { janela.findChild<QToolButton*>("tbtCadPaciente")->click(); }},
      {"new exam", [&] { janela.findChild<QToolButton*>("tbNovoExame1")->click(); }}};
  // Ganchos() holds hooks shared by every test, so the old ones are saved here and put back at the
  // end.
  const GanchosNavegador anteriores = Ganchos();
  // Registration and new exam are replaced by hooks that select the patient again (the second one
  // after reloading the doctors), so each one relists the exams without opening a dialog.
  Ganchos().cadastraPaciente = [pac](TfrmExames& b) { b.SelecionaPaciente(pac, "*** Todos"); };
  Ganchos().novoExame = [](TfrmExames& b, int codPaciente, bool) {
    b.RecarregaMedicos();
    b.SelecionaPaciente(codPaciente, "Dra. Helena Prado");
  };
  for (const auto& [como, lista] : listagens) {
    SCOPED_TRACE(como);
    lista();
    ASSERT_EQ(exames->count(), 2);
    EXPECT_FALSE(imagem(0).isNull());
    EXPECT_FALSE(imagem(1).isNull());
    // One row is a standard exam and the other an orthokeratology one, so their pictures must
    // differ.
    EXPECT_NE(imagem(0), imagem(1)) << "a standard and an orthokeratology picture";
  }
  Ganchos() = anteriores;
}

// Every control the model touches on its main paths exists in the real window under that name.
TEST_F(BrowserWindow, EveryControlTheModelUsesExistsInTheView) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "O", DateTime{2024, 5, 10}, DateTime{1899, 12, 30, 9, 0, 0});
  NovoExame(pac, helena, "OS", "T", DateTime{2024, 5, 10}, DateTime{1899, 12, 30, 9, 5, 0});
  auto b = Abre();
  view["pnlInfoExame"].visible = true;
  // Driving the main handlers over the fake view lets UsedNames collect every control name they
  // touched.
  b->lswPrincipalSelectItem(0);
  b->lswPrincipalDblClick();
  b->SpeedButton2Click();
  b->SpeedButton3Click();
  b->edtFindGridChange();
  b->bbtnBuscaAvClick();
  b->btnLocPacClick();
  b->btnFecharBuscaClick();
  // Gavrel is one of the recorders, so the map click returns without a real map window.
  b->MapaClick("Gavrel");
  b->Timer1Timer();
  view["pcExames"].itemIndex = 1;
  b->pcExamesChange();
  b->btnFecharClick();
  b->FormClose();
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, {}});
  // Each name the model used must exist in the real Qt window built with the same setup.
  for (const auto& nome : view.UsedNames()) EXPECT_TRUE(janela.Bridge().Has(nome)) << nome;
}

// On a 1024 x 768 screen the browser fits whole, with an orthokeratology exam in its panel and
// the search panel open, and shows every text whole; closing the search gives the room back.
TEST_F(BrowserWindow, FitsA1024By768ScreenWithEveryTextWhole) {
  // A long name and an RG number make the widest patient text to fit.
  const int pac = NovoPaciente("Maria Aparecida Conceição Albuquerque de Andrade", "34.567.890-1");
  NovoExame(pac, helena, "OD", "O", DateTime{2024, 5, 10}, Hora(9, 0));
  TBProcuraModulos scan(m.dialogs);
  scan.ProcuraModulos(root / "mapas");
  const GanchosNavegador anteriores = Ganchos();
  // The search hint hook is made to do nothing during this test.
  Ganchos().dicaBusca = [] {};
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, scan.Botoes()});
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  auto* exames = janela.findChild<QListWidget*>("lswPrincipal");
  // The longest screening line a module may give.
  setenv("ZV_VISUALIZAR_INDICES", "52.1,48.2,-12.34,12345.6,3.9,3,80,170,58.3", 1);
  Clica(janela.findChild<QListWidget*>("DBGridPacientes"), 0);
  Clica(exames, 0);
  ASSERT_TRUE(janela.Bridge().Visible("pnlOrto"));
  EXPECT_EQ(janela.Bridge().Text("lblRastreamento"),
            "Rastreamento de ceratocone: Ceratocone\n(I-S -12.34 D · KISA% 12346)");
  const QRect tela = janela.screen()->availableGeometry();
  const auto confere = [&](const char* estado) {
    SCOPED_TRACE(estado);
    QTest::qWait(50);
    // kMolduraEstimada stands for the window frame, which the window's own size leaves out.
    EXPECT_LE(janela.width() + kMolduraEstimada.width(), tela.width());
    EXPECT_LE(janela.height() + kMolduraEstimada.height(), tela.height());
    EXPECT_TRUE(tela.contains(janela.frameGeometry()));
    EXPECT_EQ(zv::test::TextosCortados(janela), std::vector<std::string>{});
    EXPECT_EQ(zv::test::ControlesForaDaJanela(janela), std::vector<std::string>{});
  };
  confere("exam panel");
  // Closing the search must give back exactly this size.
  const QSize antes = janela.size();
  janela.findChild<QToolButton*>("tbLocPacExam")->click();
  ASSERT_TRUE(janela.Bridge().Visible("pnlFindPac"));
  confere("search panel open");
  janela.findChild<QPushButton*>("btnFecharBusca")->click();
  EXPECT_EQ(janela.size(), antes);
  Ganchos() = anteriores;
}

// Keeping an unsaved diagnosis when the operator clicks the "Exemplos" tab brings the
// patients' tab back once (the tab set back by the browser does not ask again).
TEST_F(BrowserWindow, KeptUnsavedDiagnosisBringsThePatientsTabBack) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", DateTime{2024, 5, 10}, Hora(9, 0));
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, {}});
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  Clica(janela.findChild<QListWidget*>("DBGridPacientes"), 0);
  Clica(janela.findChild<QListWidget*>("lswPrincipal"), 0);
  // After SpeedButton2 and the text set below, dbDiag holds a diagnosis that has not been saved.
  janela.findChild<QAbstractButton*>("SpeedButton2")->click();
  janela.Bridge().SetText("dbDiag", "Astigmatismo regular");
  // One "No" answer is queued; exactly one dialog shown proves the tab set back by the browser did
  // not ask again.
  m.dialogs.answers = {MsgResult::No};
  auto* paginas = janela.findChild<QTabWidget*>("pcExames");
  paginas->setCurrentIndex(1);
  EXPECT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(paginas->currentIndex(), 0);
  EXPECT_EQ(janela.Bridge().Text("dbDiag"), "Astigmatismo regular");
  // The kept edit leaves tbNovoExame1 enabled.
  EXPECT_TRUE(janela.Bridge().Enabled("tbNovoExame1"));
}

// F1 in the browser opens its help topic.
TEST_F(BrowserWindow, F1OpensTheBrowserTopic) {
  TfrmExamesView janela({&m.dialogs, *m.dm, settings, records, mapOperation, {}});
  // TopicoDaAjuda returns the help topic opened while the F1 press runs.
  EXPECT_EQ(zv::test::TopicoDaAjuda(&janela, [&] { QTest::keyClick(&janela, Qt::Key_F1); }),
            "navegador");
}

}  // namespace
}  // namespace zv::browser::test
