// The tools window over a real settings file, a real database and real picture files: what it
// shows at creation, what it writes at close, the logo, the statistics and the backup reset.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include "FakeFormView.h"
#include "JanelaModulo.h"
#include "QtFormView.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "TextosCortados.h"
#include "UBPrivateProfile.h"
#include "UDExames.h"
#include "UDLaudos.h"
#include "UDMedicos.h"
#include "UDPacientes.h"
#include "UfrmFerramentas.h"
#include "UfrmFerramentasView.h"

namespace zv {
namespace {

class Ferramentas : public ::testing::Test {
 protected:
  // Each test starts from the same asset settings file, rewritten into its own temporary
  // directory. The settings are loaded from there, then copied into the record the window reads.
  // The ASSERT stops the test right here if loading fails, so no test runs on a half-built record.
  void SetUp() override {
    std::string text = ReadFileBytes(test::SourceDir() + "/assets/Zarvik.ini");
    // The search starts again from the beginning after each replacement, so every @ROOT@ is
    // replaced, and 6 is that marker's length.
    for (size_t at; (at = text.find("@ROOT@")) != std::string::npos;)
      text.replace(at, 6, dir.path());
    WriteFileAtomic(Ini(), text);
    ASSERT_TRUE(settings.LoadAll(1));
    CopySettingsToRecords(settings, records);
    // Set after the copy so the copy cannot overwrite it.
    records.Infos.Modelo = 1;
  }
  std::string Ini() const { return dir / "Zarvik.ini"; }
  // An absent key reads as "<missing>", so a key the window never wrote fails a comparison instead
  // of matching an expected empty value such as IDIOMA's.
  std::string Key(const std::string& section, const std::string& key) const {
    return ReadProfileString(Ini(), section, key).value_or("<missing>");
  }
  // Built afresh on each call, so a test can change one field (as arquivoBackupIni below) without
  // touching the others. The last member replaces launching a program: it records each command it
  // is given and reports success only when the command's first word equals `available`.
  ContextoFerramentas Contexto() {
    return {settings,
            records,
            *m.dm,
            dir / "BackUp.ini",
            {"Mapa Axial", "Simples", "1", "1.0.0.3", "Quillon", "Wizard", "4", "2.1.0.0"},
            [this](const std::vector<std::string>& c) {
              started.push_back(c);
              return c[0] == available;
            }};
  }
  // A window created and shown, as the main window opens it.
  std::unique_ptr<TfrmFerramentas> Abre() {
    // Creation, then showing, in that order; tests that call FormClose afterwards depend on both
    // having run.
    auto w = std::make_unique<TfrmFerramentas>(view, m.dialogs, Contexto());
    w->FormCreate();
    w->FormShow();
    return w;
  }
  // Adds one doctor, one patient and one exam. A non-empty backup argument makes the exam count as
  // backed up: two calls with "0001/00001" and "" give the labels 0002 exams and 0001 backed up.
  void Exame(const std::string& backup) {
    data::TDMedicos(*m.dm).InsereMedico({.nome = "Dra. Prado"});
    data::TDPacientes(*m.dm).InserePaciente({.nome = "Ana"}, DateTime{2024, 1, 2}, 0);
    const int med = data::TDMedicos(*m.dm).CodigoDoMedico("Dra. Prado");
    const int pac = data::TDPacientes(*m.dm).CodigoDoPaciente("Ana");
    data::TDExames(*m.dm).InsereExame(pac, med, {2024, 1, 2}, {1899, 12, 30, 9, 0, 0}, "OD", 90,
                                      "T", backup, "", "", 32, "2");
  }

  // Members are built in the order they are declared, and settings takes both dir and m.dialogs.
  // So dir and m must stay declared above settings.
  test::TempDir dir;
  test::ConnectedModule m;
  TBIniSettings settings{m.dialogs, dir.path(), dir / "fixed"};
  TZVRecords records;
  test::FakeFormView view;
  std::vector<std::vector<std::string>> started;
  std::string available;
};

TEST_F(Ferramentas, ShowsTheRecordAndWritesEveryPreferenceAtClose) {
  auto w = Abre();
  EXPECT_EQ(view["edtNome"].text, "Clínica de Demonstração");
  EXPECT_EQ(view["EdtIncMap"].text, FormatFloat("0.00", records.Infos.IncMap));
  EXPECT_EQ(view["edtValIndConf"].value, 80);
  EXPECT_EQ((view["tlvMapas"].cells[{0, 1}]), "Quillon");
  EXPECT_EQ((view["tlvMapas"].cells[{3, 0}]), "1.0.0.3");
  EXPECT_FALSE(view["TabSheet4"].visible);
  EXPECT_FALSE(view["tshLinguagem"].visible);
  // The increment field follows the two radio buttons.
  view["rbtEnable"].checked = true;
  view["rbtDisable"].checked = false;
  w->rbtEnableClick();
  EXPECT_FALSE(view["EdtIncMap"].enabled);

  view["edtNome"].text = "Clínica São João";
  // An empty increment is written as 0.50 at close, and no dialog is shown for it (the last
  // check).
  view["EdtIncMap"].text = "";
  // The flipped value reaches the file, but the record keeps the old one.
  view["chkDadosClinica"].checked = !records.Infos.MostrarDadosClinica;
  // Index 1 is written as "Tangencial", and index 4 of the colour box is written as "Vermelha".
  view["rgrMapaPadrao"].itemIndex = 1;
  view["cbCorCeratPontual"].itemIndex = 4;
  view["edtValIndConf"].value = 65;
  view["SpinEditQualidadeImagem"].value = 55;
  view["edtTVlCentral"].text = "16";
  // The close rewrites IDIOMA as empty, even though the language tab is hidden.
  WriteProfileString(Ini(), "OPCOES", "IDIOMA", "Português");
  const bool mostrarAntes = records.Infos.MostrarDadosClinica;
  w->FormClose();

  const std::pair<const char*, std::string> expected[] = {
      {"CLINICA/Nome", "Clínica São João"},
      {"OPCOES/INCMAP", "0.50"},
      {"OPCOES/AUTOINCMAP", "0"},
      {"OPCOES/MapaPadraoNovoExame", "Tangencial"},
      {"MAPA/CORCERATOMETRIAPONTUAL", "Vermelha"},
      {"OPCOES/INDICECONF", "65"},
      {"OPCOES/QualidadeImagem", "55"},
      {"OPCOES/TVLCENTRAL", "16"},
      {"OPCOES/IDIOMA", ""},
      {"CLINICA/Opt1", mostrarAntes ? "0" : "1"}};
  for (const auto& [where, value] : expected) {
    const std::string s(where);
    // Each expectation is written "SECTION/Key" and split at its first slash.
    const size_t slash = s.find('/');
    EXPECT_EQ(Key(s.substr(0, slash), s.substr(slash + 1)), value) << where;
  }
  // The record follows the file, except the three map-screen options.
  EXPECT_EQ(std::string(records.Infos.ClinicaNome), "Clínica São João");
  EXPECT_DOUBLE_EQ(records.Infos.IncMap, 0.5);
  EXPECT_EQ(records.Infos.AutoIncMap, 0);
  EXPECT_EQ(records.Infos.IndiceConf, 65);
  EXPECT_EQ(records.Infos.TvlCentral, 16);
  EXPECT_EQ(std::string(records.Infos.CorCeratometriaPontual), "Vermelha");
  EXPECT_EQ(records.Infos.MostrarDadosClinica, mostrarAntes);
  EXPECT_TRUE(m.dialogs.shown.empty());
}

// Text that is no number leaves INCMAP as it was and shows exactly one dialog quoting that text. A
// radio group with nothing selected (-1) leaves the default map as it was.
TEST_F(Ferramentas, AnIncrementThatIsNoNumberKeepsTheStoredOneAndUnselectedListsKeepTheirs) {
  const std::string before = Key("OPCOES", "INCMAP");
  const std::string mapa = Key("OPCOES", "MapaPadraoNovoExame");
  auto w = Abre();
  view["EdtIncMap"].text = "meio";
  view["rgrMapaPadrao"].itemIndex = -1;
  w->FormClose();
  EXPECT_EQ(Key("OPCOES", "INCMAP"), before);
  EXPECT_EQ(Key("OPCOES", "MapaPadraoNovoExame"), mapa);
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_NE(m.dialogs.shown[0].text.find("\"meio\""), std::string::npos);
}

TEST_F(Ferramentas, LogoUpToOneHundredPixelsIsTakenLargerOnlyAfterTheQuestion) {
  // Writes a solid red picture of the given size. The file's extension picks its format: png, jpg
  // or bmp.
  auto picture = [&](int w, int h, const char* name) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_TRUE(img.save(QString::fromStdString(dir / name)));
    return dir / name;
  };
  auto frm = Abre();
  const std::string saved = TfrmFerramentas::CaminhoLogo(dir.path());

  // Each queued path answers one file dialog. A 100 x 100 picture is within the limit, so it is
  // taken without any question.
  m.dialogs.fileAnswers.push_back(picture(100, 100, "exact.png"));
  frm->LogoClinicaDblClick();
  EXPECT_TRUE(m.dialogs.shown.empty());
  EXPECT_EQ(QImage(QString::fromStdString(saved)).size(), QSize(100, 100));

  // At 101 px wide the picture is over the limit, so a Yes/No question is asked. The queued No
  // keeps the earlier 100 x 100 logo.
  m.dialogs.fileAnswers.push_back(picture(101, 50, "wide.jpg"));
  m.dialogs.answers.push_back(MsgResult::No);
  frm->LogoClinicaDblClick();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(QImage(QString::fromStdString(saved)).size(), QSize(100, 100));

  m.dialogs.fileAnswers.push_back(picture(400, 40, "banner.bmp"));
  frm->LogoClinicaDblClick();  // answered Yes
  // A 400 x 40 picture is stored as 100 x 100, both on disk and in the window. So the picture is
  // not stored at its own 400 x 40 proportions.
  EXPECT_EQ(QImage(QString::fromStdString(saved)).size(), QSize(100, 100));
  EXPECT_EQ(frm->Logo().size(), QSize(100, 100));

  // A file that is no picture is refused and the saved logo stays.
  const std::string before = ReadFileBytes(saved);
  WriteFileAtomic(dir / "fake.bmp", "not a picture");
  m.dialogs.fileAnswers.push_back(dir / "fake.bmp");
  frm->LogoClinicaDblClick();
  // back() is used because the Yes/No question from earlier is still in the list.
  EXPECT_NE(m.dialogs.shown.back().text.find("não é uma imagem"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(saved), before);

  // The next window starts with the saved logo.
  test::FakeFormView other;
  // FormCreate alone loads the saved logo; the middle pixel (50, 50) shows it is the red picture.
  TfrmFerramentas again(other, m.dialogs, Contexto());
  again.FormCreate();
  EXPECT_EQ(again.Logo().pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(Ferramentas, ResetClearsTheMarksAndWritesEveryKeyCountingTheResets) {
  Exame("0001/00001");
  Exame("");
  auto w = Abre();
  // Both counts are shown zero-padded to four digits.
  EXPECT_EQ(view["lblBDExames"].text, "0002");
  EXPECT_EQ(view["lblBDBackupExames"].text, "0001");
  EXPECT_EQ(view["lblReiniciaBackup"].text, "0");
  ASSERT_TRUE(view["btnZerarBackup"].enabled);
  w->btnZerarBackupClick();
  const std::pair<const char*, const char*> keys[] = {{"DiscoAtual", "1"},
                                                      {"ArquivoAtual", "0"},
                                                      {"NumArquivos", "0"},
                                                      {"NumArquivosLau", "0"},
                                                      {"ArquivosGeral", "0"},
                                                      {"NumExamDisco", "0"},
                                                      {"NumExamGeral", "0"},
                                                      {"NumLauDisco", "0"},
                                                      {"UltDsk", "01/01/2007 00:00:00"},
                                                      {"UltBkp", "01/01/2007 00:00:00"},
                                                      {"BackupZerado", "1"}};
  for (const auto& [key, value] : keys)
    EXPECT_EQ(ReadProfileString(dir / "BackUp.ini", "BACKUP", key).value_or("?"), value) << key;
  // Both exams now count as not backed up, so the reset cleared the one backup mark.
  EXPECT_EQ(data::TDExames(*m.dm).ContaExamesSemBackup(), 2);
  EXPECT_FALSE(view["btnZerarBackup"].enabled);
  EXPECT_EQ(m.dialogs.shown.back().text, "Arquivo de backup zerado com sucesso.");
  // Called with the button already disabled, the handler still resets again, and the label counts
  // a second reset.
  w->btnZerarBackupClick();
  EXPECT_EQ(view["lblReiniciaBackup"].text, "Reinicialização do backup 2 vez(es)");

  // A window opened with nothing backed up offers no reset.
  test::FakeFormView other;
  TfrmFerramentas again(other, m.dialogs, Contexto());
  again.FormCreate();
  again.FormShow();
  // With no exam backed up, the button stays disabled. At showing, the reset label holds only the
  // bare count.
  EXPECT_EQ(other["lblBDBackupExames"].text, "0000");
  EXPECT_FALSE(other["btnZerarBackup"].enabled);
  EXPECT_EQ(other["lblReiniciaBackup"].text, "2");
}

// A BackUp.ini that cannot be rewritten (its directory is gone, or the operator may not write
// there) is found before the database is touched: the marks stay, so the counters and the
// marks keep agreeing.
TEST_F(Ferramentas, AResetThatCannotWriteTheCountersKeepsTheMarks) {
  Exame("0001/00001");
  ContextoFerramentas contexto = Contexto();
  // This directory is never created, so writing BackUp.ini there fails.
  contexto.arquivoBackupIni = dir / "desmontado/BackUp.ini";
  TfrmFerramentas w(view, m.dialogs, std::move(contexto));
  w.FormCreate();
  w.FormShow();
  w.btnZerarBackupClick();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].caption, "ERRO");
  EXPECT_NE(m.dialogs.shown[0].text.find("não foi zerado"), std::string::npos);
  EXPECT_NE(m.dialogs.shown[0].text.find(dir / "desmontado"), std::string::npos);
  // No exam was backed up before, and the count of exams without backup is still 0. So the backup
  // mark stayed in place.
  EXPECT_EQ(data::TDExames(*m.dm).ContaExamesSemBackup(), 0);
  EXPECT_EQ(view["lblBDBackupExames"].text, "0001");
  EXPECT_TRUE(view["btnZerarBackup"].enabled);
}

TEST_F(Ferramentas, DesktopProgramsStartTheFirstInstalledOneOrSayNoneIs) {
  auto w = Abre();
  const auto& apps = TfrmFerramentas::Aplicativos();
  view["tlvAplicativos"].itemIndex = 0;
  w->tlvAplicativosDblClick();
  // The first program has no command that succeeds, so every one of its commands is tried. Then a
  // single dialog names it.
  ASSERT_EQ(started.size(), apps[0].comandos.size());
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_NE(m.dialogs.shown[0].text.find("\"Sistema\""), std::string::npos);

  started.clear();
  // The second command of the second program is the one that succeeds. Its first command fails and
  // the second starts it, so two launches are made and no further dialog appears.
  available = apps[1].comandos[1][0];
  view["tlvAplicativos"].itemIndex = 1;
  w->tlvAplicativosDblClick();
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(m.dialogs.shown.size(), 1u);
}

TEST_F(Ferramentas, TheQtViewHoldsEveryControlTheModelUses) {
  // Opening and closing the window touches the controls the model uses, so UsedNames lists them;
  // the Qt view must hold each one by the same name.
  Abre()->FormClose();
  TfrmFerramentasView window(m.dialogs, Contexto());
  QtFormView bridge(&window);
  for (const auto& name : view.UsedNames()) EXPECT_TRUE(bridge.Has(name)) << name;
  window.show();
  EXPECT_EQ(bridge.Cell("tlvMapas", 0, 1), "Quillon");
  EXPECT_EQ(bridge.Items("tlvAplicativos").size(), TfrmFerramentas::Aplicativos().size());
}

// Every tab at the default font on a 1024 x 768 screen: names of the system's programs whole,
// every label, box and button whole and inside the window.
TEST_F(Ferramentas, EveryTabShowsItsTextsWhole) {
  TfrmFerramentasView window(m.dialogs, Contexto());
  // Any problem found in the layout comes back as a text, so an empty list means every tab passed.
  EXPECT_EQ(test::DefeitosDeLayout(window), std::vector<std::string>{});
}

// F1 and the "Ajuda" button open the tools topic.
TEST_F(Ferramentas, HelpOpensTheToolsTopic) {
  TfrmFerramentasView window(m.dialogs, Contexto());
  // TopicoDaAjuda performs the given action and returns the help topic that was opened. The F1 key
  // and the button must both give the same topic.
  EXPECT_EQ(test::TopicoDaAjuda(&window, [&] { QTest::keyClick(&window, Qt::Key_F1); }),
            "ferramentas");
  EXPECT_EQ(test::TopicoDaAjuda(&window,
                                [&] { window.findChild<QAbstractButton*>("btnAjuda")->click(); }),
            "ferramentas");
}

}  // namespace
}  // namespace zv
