// The new-exam assistant over a real database and real files, with recording modules that
// note what each step passes them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "FakeFormView.h"
#include "JanelaModulo.h"
#include "ModuleLibrary.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UDMedicos.h"
#include "UDPacientes.h"
#include "UfrmNovoExame.h"

namespace zv::exam {
namespace {

namespace fs = std::filesystem;
using test::FakeFormView;
using test::ScriptedDialogs;
// The form's right and left eye indices, passed as the eye argument of Passo, Azul and
// lblPassoClick.
constexpr int D = TfrmNovoExame::kDireito, S = TfrmNovoExame::kEsquerdo;

// Records each call in order, so a test can check that a save reloads the doctors and then selects
// the patient as "code | filter".
struct Navegador : NavegadorExames {
  std::vector<std::string> chamadas;
  void RecarregaMedicos() override { chamadas.push_back("recarrega"); }
  void SelecionaPaciente(int codPaciente, const std::string& filtro) override {
    chamadas.push_back(std::to_string(codPaciente) + " | " + filtro);
  }
  std::string MedicoAtual() const override { return ""; }
  int QuantidadeMedicos() const override { return 0; }
};

struct NovoExameTest : ::testing::Test {
  test::ConnectedModule db;
  test::TempDir raiz;
  FakeFormView view;
  ScriptedDialogs dialogs;
  Navegador navegador;
  // Every path lies under the temporary root, so each test has its own directories, module copies
  // and log. The exams directory is not created here; the unwritable-directory test relies on that
  // by placing a file at its path.
  std::string exames = raiz / "Exames", mapas = raiz / "Mapas", captura = raiz / "Captura.so",
              proc = raiz / "Processamento.so", capturaOrto = raiz / "CapturaOrto.so",
              procOrto = raiz / "Vessik.so", banco = raiz / "Banco", log = raiz / "log.txt";
  int paciente = 0;
  std::unique_ptr<TfrmNovoExame> form;

  void SetUp() override {
    fs::create_directories(mapas);
    // The standard recording build fills the capture, processing and two map module paths, the
    // ortho build fills the other three; map modules are named through ModuleFileName so the form
    // finds them in the maps directory.
    for (const auto& [origem, destino] : std::vector<std::pair<std::string, std::string>>{
             {ZV_RECORDING_STANDARD, captura},
             {ZV_RECORDING_STANDARD, proc},
             {ZV_RECORDING_STANDARD, mapas + "/" + ModuleFileName("Pelmo")},
             {ZV_RECORDING_STANDARD, mapas + "/" + ModuleFileName("Rusk")},
             {ZV_RECORDING_ORTHO, capturaOrto},
             {ZV_RECORDING_ORTHO, procOrto},
             {ZV_RECORDING_ORTHO, mapas + "/" + ModuleFileName("Kandor")}})
      fs::copy_file(origem, destino);
    // The recording modules append their calls to the file named here. The cancel and processing
    // variables are cleared so one left set by another test cannot make capture cancel or
    // processing fail.
    setenv("ZV_REC_LOG", log.c_str(), 1);
    unsetenv("ZV_REC_CANCEL");
    unsetenv("ZV_REC_PROC");
    // Insertion order matters: the second doctor becomes combo index 2 after the blank item and is
    // stored as CodResp 2.
    data::TDMedicos(*db.dm).InsereMedico({.nome = "Dr. Abel"});
    data::TDMedicos(*db.dm).InsereMedico({.nome = "Dra. Inês"});
    // The patient starts with two exams, so one saved standard exam brings the count to 3 and four
    // ortho exams to 6.
    data::TDPacientes(*db.dm).InserePaciente({.nome = "Zé d'Ávila"}, DateTime::Now(), 2);
    paciente = data::TDPacientes(*db.dm).CodigoDoPaciente("Zé d'Ávila");
  }
  // Each call replaces the previous form and runs its show handler, while the fake view and
  // dialogs persist across calls.
  void Abre(bool orto, const std::string& medico = "Dra. Inês") {
    form =
        std::make_unique<TfrmNovoExame>(view, dialogs, *db.dm, navegador, Contexto(orto, medico));
    form->FormShow();
    // The doctor box is a drop-down: its text is the selected item.
    const auto& combo = view["ComboMedicos"];
    // Index 0 is the blank entry, so an index of 0 or less leaves the text empty, which the form
    // treats as no doctor chosen.
    view["ComboMedicos"].text = combo.itemIndex > 0 ? combo.items[combo.itemIndex] : "";
  }
  ContextoNovoExame Contexto(bool orto, const std::string& medico = "Dra. Inês") {
    ContextoNovoExame c;
    c.infos.NumAneis = 16;
    c.infos.TipoCone = "4";
    c.infos.MapaPadraoNovoExame = "Axial";
    c.infos.QualidadeImagem = 80;
    c.infos.SalvarImagemCentral = 1;
    c.paths.DirExames = exames.c_str();
    c.paths.DirMapas = mapas.c_str();
    c.paths.DirBancoDados = banco.c_str();
    c.paths.ModDigitalizacao = captura.c_str();
    c.paths.ModProcessamento = proc.c_str();
    c.paths.ModDigitalizacaoOrto = capturaOrto.c_str();
    c.paths.ModProcOrto = procOrto.c_str();
    c.codPaciente = paciente;
    c.nomePaciente = "Zé d'Ávila";
    c.rg = "123";
    c.medicoNavegador = medico;
    c.modoOrto = orto;
    // An empty pause lets the ortho save run its exams back to back.
    c.pausaOrto = [] {};
    return c;
  }
  // Reads the log and then deletes it, so each call returns only the lines written since the
  // previous call; with no file the list is empty.
  std::vector<std::string> Log() {
    std::ifstream in(log);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    fs::remove(log);
    return linhas;
  }
  std::vector<std::string> Arquivo(int codigo, char letra) {
    // Reads the exam's file for the given letter and splits it into lines.
    return DecodeLines(ReadFileBytes(CaminhoArquivoExame(exames, paciente, codigo, letra)));
  }
  int Conta(const std::string& sql) {
    auto& q = db.dm->Operation(sql);
    q.Open();
    const int n = static_cast<int>(q.FieldByName("COUNT").AsInteger());
    q.Close();
    return n;
  }
};

TEST_F(NovoExameTest, DoctorOfTheBrowserIsPreselectedOrCaptureRefused) {
  Abre(false);
  EXPECT_EQ(view["ComboMedicos"].items, (std::vector<std::string>{"", "Dr. Abel", "Dra. Inês"}));
  // The browser's doctor is found and selected, which lies at index 2 after the blank item.
  EXPECT_EQ(view["ComboMedicos"].itemIndex, 2);
  EXPECT_TRUE(view["rbtAxial"].checked);
  EXPECT_FALSE(view["rbtKandor"].visible);

  // A browser filter that matches no doctor leaves the blank item selected.
  Abre(false, "*** Todos");
  EXPECT_EQ(view["ComboMedicos"].itemIndex, 0);
  form->sbtExecutarDClick();
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Selecione um médico responsável pelo exame."});
  EXPECT_EQ(form->Passo(D), 1);
  EXPECT_TRUE(view["sbtExecutarD"].enabled);
  // The refused capture never reaches the modules: nothing was logged.
  EXPECT_TRUE(Log().empty());
}

// Both eyes captured and processed, then the right eye shown and saved: the right eye's own
// centre, tables, counts, pupil and index reach the map and the files.
TEST_F(NovoExameTest, EyesKeepTheirOwnDataThroughMapAndSave) {
  Abre(false);
  form->sbtExecutarDClick();
  EXPECT_EQ(view["sbtFechar"].text, "Cancelar");
  EXPECT_FALSE(view["ComboMedicos"].enabled);
  form->sbtExecutarSClick();
  form->sbtExecutarSClick();
  form->sbtExecutarDClick();
  // The modules number the right eye 1 and the left 0, so the log follows the clicks: right
  // capture, left capture, left processing, right processing.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "Digitalizar olho=1 titulo=Digitalizando Imagem do Olho vazio=1",
                       "Digitalizar olho=0 titulo=Digitalizando Imagem do Olho vazio=1",
                       "ProcessaImagem olho=0 pupila=0,0,0,0 aneis=16",
                       "ProcessaImagem olho=1 pupila=0,0,0,0 aneis=16"}));
  EXPECT_EQ(form->Passo(D), 3);
  EXPECT_EQ(form->Passo(S), 3);
  EXPECT_EQ(view["Olho1"].image.pixelColor(0, 1).blue(), 11);  // the right eye's capture

  form->sbtExecutarDClick();  // map of the right eye, on the axial module
  const auto mapa = Log();
  ASSERT_EQ(mapa.size(), 1u);
  // Only the part before the header is compared here; the header is checked separately below.
  EXPECT_EQ(mapa[0].substr(0, mapa[0].find(" cab=")),
            "ProcessaMapa olho=1 cx=311 cy=211 pix=12 dio=41.25 pupila=11");
  EXPECT_NE(mapa[0].find("|Dra. In"), std::string::npos) << mapa[0];  // header in Windows-1252
  EXPECT_TRUE(form->Grande());
  EXPECT_TRUE(view["pnlDireito"].visible);

  view["Memo3"].text = "Ceratocone";
  form->sbtExecutarDClick();  // save
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Exame gravado com sucesso"});
  EXPECT_EQ(form->Passo(D), 5);
  EXPECT_FALSE(view["sbtExecutarD"].enabled);
  // After the save none of the right eye's four step labels offers a rerun.
  for (int linha = 1; linha <= 4; ++linha) EXPECT_FALSE(form->Azul(D, linha));
  EXPECT_TRUE(view["sbtExecutarS"].enabled);
  EXPECT_EQ(view["sbtFechar"].text, "Cancelar");  // the left eye is still at its map
  EXPECT_TRUE(form->Grande());

  auto& q = db.dm->Operation("SELECT * FROM Exames");
  q.Open();
  const int codigo = static_cast<int>(q.FieldByName("Codigo").AsInteger());
  EXPECT_EQ(q.FieldByName("Olho").AsString(), "OD");
  // 91 is the index the recording processing returned for the right eye, and CodResp 2 is the
  // second doctor inserted.
  EXPECT_EQ(q.FieldByName("IndConf").AsFloat(), 91);
  EXPECT_EQ(q.FieldByName("Diag").AsString(), "Ceratocone");
  EXPECT_EQ(q.FieldByName("CodResp").AsInteger(), 2);
  q.Close();
  const auto a = Arquivo(codigo, 'a');
  // Seven header lines plus 360 data lines; the header begins with the centre 311,211 sent to the
  // map, and among its first eight lines are the pupil value 11 and the ring count 16.
  ASSERT_EQ(a.size(), 7u + 360u);
  EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 8),
            (std::vector<std::string>{"311", "211", "@", "11", "2", "3", "4", "16"}));
  // The second value, 41.25, matches the dio sent to the map.
  EXPECT_EQ(Arquivo(codigo, 'd')[0].substr(0, 12), "41.00 41.25 ");
  EXPECT_EQ(Arquivo(codigo, 'm')[0].substr(0, 12), "11.00 12.00 ");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM Arquivos"), 1);
  EXPECT_EQ(data::TDPacientes(*db.dm).TotalExamesDoPaciente(paciente), 3);
  // The browser reloads its doctors, then reselects the patient filtered by the exam's doctor.
  EXPECT_EQ(navegador.chamadas, (std::vector<std::string>{"recarrega", std::to_string(paciente) + " | Dra. Inês"}));
}

// A diagnosis or remark longer than its column is not cut: the save is refused with the
// limit, nothing is stored, the text stays; at the column's length it is stored whole.
TEST_F(NovoExameTest, ATextLongerThanItsColumnIsRefusedNotCut) {
  for (bool orto : {false, true}) {
    for (const char* memo : {"Memo3", "Memo4"}) {
      Abre(orto);
      dialogs.shown.clear();
      // The memos are enabled first, so the check that they stay enabled after a refused save
      // means something.
      view["Memo3"].enabled = view["Memo4"].enabled = true;  // as in a new window
      // Capture, processing and map bring the right eye to step 4, where the next click saves.
      for (int passo = 1; passo <= 3; ++passo) form->sbtExecutarDClick();
      ASSERT_EQ(form->Passo(D), 4);
      // 240 letters plus "ç" make 241 characters, which the refusal reports, so the limit counts
      // characters rather than the bytes of the encoded text.
      const std::string longo = std::string(240, 'x') + "ç";
      view[memo].text = longo;
      form->sbtExecutarDClick();
      const std::string campo = memo == std::string("Memo3") ? "O diagnóstico" : "A observação";
      ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{
                                     campo + " do olho direito tem 241 caracteres; o limite é 240. "
                                             "Encurte o texto e grave de novo: nada foi gravado."});
      EXPECT_EQ(form->Passo(D), 4);
      EXPECT_EQ(Conta("SELECT COUNT(*) FROM Exames"), 0);
      EXPECT_EQ(view[memo].text, longo);
      EXPECT_TRUE(view[memo].enabled);

      // 239 letters plus "ç" make 240 characters, exactly the limit, and are stored whole.
      const std::string cabe = std::string(239, 'x') + "ç";
      view[memo].text = cabe;
      form->sbtExecutarDClick();
      EXPECT_EQ(form->Passo(D), 5) << orto << memo;
      auto& q = db.dm->Operation("SELECT Diag, Observacao FROM Exames");
      q.Open();
      EXPECT_EQ(q.FieldByName(memo == std::string("Memo3") ? "Diag" : "Observacao").AsString(),
                cabe);
      q.Close();
      // Rows that point to an exam are deleted before the exams, and the commit lets the next
      // round start from empty tables.
      db.dm->Operation("DELETE FROM ExamesOrto").ExecSQL();
      db.dm->Operation("DELETE FROM Arquivos").ExecSQL();
      db.dm->Operation("DELETE FROM Exames").ExecSQL();
      db.dm->PCommitDataBase();
      // The fake view outlives each form, so without clearing, this text would carry into the next
      // round.
      view[memo].text.clear();
    }
  }
}

TEST_F(NovoExameTest, FailedStepsStayWhereTheyWere) {
  Abre(false);
  // A cancelled capture leaves the eye at step 1 and the close button back at "Fechar".
  setenv("ZV_REC_CANCEL", "1", 1);
  form->sbtExecutarDClick();
  EXPECT_EQ(form->Passo(D), 1);
  EXPECT_EQ(view["sbtFechar"].text, "Fechar");
  unsetenv("ZV_REC_CANCEL");
  form->sbtExecutarDClick();
  // A failing processing leaves the eye at step 2.
  setenv("ZV_REC_PROC", "0", 1);
  form->sbtExecutarDClick();
  EXPECT_EQ(form->Passo(D), 2);
  unsetenv("ZV_REC_PROC");
  form->sbtExecutarDClick();
  // With this map module file gone, the map step fails and the eye stays at step 3 with its button
  // still enabled.
  fs::remove(mapas + "/" + ModuleFileName("Pelmo"));
  form->sbtExecutarDClick();
  EXPECT_EQ(form->Passo(D), 3);
  EXPECT_TRUE(view["sbtExecutarD"].enabled);
  // A blue label runs its step again: back to the capture.
  EXPECT_FALSE(form->Azul(D, 4));
  // Label 4 is not blue, so clicking it changes nothing.
  form->lblPassoClick(D, 4);
  EXPECT_EQ(form->Passo(D), 3);
  // Discards the log so far, so the count below sees only the rerun.
  Log();
  // Label 1 reruns the capture: the eye returns to step 2 after exactly one module call.
  form->lblPassoClick(D, 1);
  EXPECT_EQ(form->Passo(D), 2);
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_TRUE(dialogs.shown.empty());
}

// A save that fails stores nothing, tells the operator, and can be repeated.
TEST_F(NovoExameTest, SaveIntoAnUnwritableDirectoryStoresNothing) {
  Abre(false);
  // Capture, processing and map bring the left eye to its save step.
  for (int i = 0; i < 3; ++i) form->sbtExecutarSClick();
  // A file at the exams directory's path makes writing the exam's files fail.
  WriteFileAtomic(exames, "a file where the exams directory should be");
  form->sbtExecutarSClick();
  EXPECT_EQ(dialogs.shown.back().text,
            "Não foi possivel salvar o exame, verifique se o disco rigido\restá cheio ou entre "
            "em contato com a nossa assistência técnica.");
  EXPECT_EQ(form->Passo(S), 4);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM Exames"), 0);
  // The patient's count stays at its starting 2.
  EXPECT_EQ(data::TDPacientes(*db.dm).TotalExamesDoPaciente(paciente), 2);
  // Without the file in the way the same click saves, showing the failed save left nothing behind
  // that blocks a retry.
  fs::remove(exames);
  form->sbtExecutarSClick();
  EXPECT_EQ(form->Passo(S), 5);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM Exames"), 1);
}

TEST_F(NovoExameTest, OrthokeratologySaveStoresFourExamsWithTheirBlocks) {
  Abre(true);
  EXPECT_TRUE(view["rbtKandor"].checked);
  EXPECT_FALSE(view["rbtAxial"].visible);
  EXPECT_EQ(view["frmNovoExame"].text, "Assistente para criação do exame - Ortoceratologia");
  // Capture, processing and map; the map line carries all four images.
  for (int i = 0; i < 3; ++i) form->sbtExecutarSClick();
  const auto log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "ProcessaImagemOrto olho=0");
  // Each image's own tables, values and confidence index (line 7 of its header).
  for (int i = 0; i < 4; ++i) {
    // For image i the expected values are pix i+1, dio 40+i, sag i+1.5 and r0 7+i.8; for i = 2
    // that is "[2 pix=3 dio=42 sag=3.5 div=0.12345 r0=9.8 cab=".
    const std::string esperado = "[" + std::to_string(i) + " pix=" + std::to_string(i + 1) +
                                 " dio=" + std::to_string(40 + i) +
                                 " sag=" + std::to_string(i + 1) + ".5" +
                                 " div=0.12345 r0=" + std::to_string(7 + i) + ".8 cab=";
    EXPECT_NE(log[2].find(esperado), std::string::npos) << esperado << "\n" << log[2];
  }
  form->sbtExecutarSClick();
  EXPECT_EQ(form->Passo(S), 5);
  auto& q = db.dm->Operation(
      "SELECT e.Codigo, e.TipoExame, e.IndConf, o.Div, o.Exc, o.Sag FROM Exames e JOIN "
      "ExamesOrto o ON o.CodExame = e.Codigo ORDER BY e.Codigo");
  q.Open();
  std::vector<int> codigos;
  for (int i = 0; !q.Eof(); q.Next(), ++i) {
    codigos.push_back(static_cast<int>(q.FieldByName("Codigo").AsInteger()));
    EXPECT_EQ(q.FieldByName("TipoExame").AsString(), "O");
    EXPECT_EQ(q.FieldByName("IndConf").AsFloat(), 70 + i);
    // The 0.12345 sent to the map is stored rounded to four places.
    EXPECT_EQ(q.FieldByName("Div").AsFloat(), 0.1235);
    EXPECT_EQ(q.FieldByName("Exc").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("Sag").AsFloat(), 1.5 + i);
  }
  q.Close();
  ASSERT_EQ(codigos.size(), 4u);
  // Image 2's first line starts 42.00, the dio sent for that image.
  EXPECT_EQ(Arquivo(codigos[2], 'd').at(0).substr(0, 6), "42.00 ");
  EXPECT_EQ(Arquivo(codigos[2], 'm').at(359).substr(0, 6), "03.00 ");
  EXPECT_EQ(Arquivo(codigos[3], 'a').size(), 7u + 360u);
  // The starting 2 plus four ortho exams.
  EXPECT_EQ(data::TDPacientes(*db.dm).TotalExamesDoPaciente(paciente), 6);
}

TEST_F(NovoExameTest, CancelAsksWhileAnExamIsUnderWayAndEscDoesNot) {
  Abre(false);
  // Before any capture the close button closes without a question.
  form->sbtFecharClick();
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(dialogs.shown.empty());
  view.closed = false;
  form->sbtExecutarDClick();
  form->sbtExecutarDClick();
  // The scripted No answers the cancel question, so the window stays open.
  dialogs.answers = {MsgResult::No};
  form->sbtFecharClick();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Tem ceteza que deseja cancelar o exame?"});
  EXPECT_FALSE(view.closed);
  // Esc (27) closes without a further question: still only one dialog shown.
  form->KeyPress(27);
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// Every control the model addresses exists, by that name, in the Qt view.
TEST_F(NovoExameTest, ModelAddressesOnlyControlsOfItsView) {
  for (bool orto : {false, true}) {
    Abre(orto);
    // Growing, running a step and closing make the model address more controls, which the fake
    // view records by name.
    form->AumentaForm();
    form->sbtExecutarDClick();
    form->sbtFecharClick();
    ContextoNovoExame c;
    c.modoOrto = orto;
    TfrmNovoExameView janela(*db.dm, navegador, c);
    // Each recorded name must be the window's own object name or a child of the real view.
    for (const auto& nome : view.UsedNames())
      EXPECT_TRUE(janela.objectName().toStdString() == nome ||
                  janela.findChild<QObject*>(QString::fromStdString(nome)))
          << nome;
  }
}

// The close box after a capture asks before the eye's work is discarded; No keeps the window.
// Before any capture and after the save it closes at once.
TEST_F(NovoExameTest, CloseBoxAsksBeforeDiscardingWorkNotYetSaved) {
  Abre(false);
  // No capture yet, so closing is allowed without asking.
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(dialogs.shown.empty());
  form->sbtExecutarDClick();  // captured: step 2
  // The answers are consumed in order: the first question gets No, the second Yes.
  dialogs.answers = {MsgResult::No, MsgResult::Yes};
  EXPECT_FALSE(form->FormCloseQuery());
  EXPECT_TRUE(form->FormCloseQuery());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text.rfind("Deseja descartar o exame", 0), 0u);

  // The real window: its close box goes through the question, and F1 opens its help topic.
  TfrmNovoExameView janela(*db.dm, navegador, Contexto(false));
  EXPECT_EQ(test::TopicoDaAjuda(&janela, [&] { QTest::keyClick(&janela, Qt::Key_F1); }),
            "novoexame");
  janela.Model().sbtExecutarDClick();
  // The handler answers No to the message box raised when the close goes through the question, so
  // the window must still be visible afterwards.
  test::QuandoAparecer("QMessageBox", [](QWidget* w) {
    static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
  });
  janela.close();
  EXPECT_TRUE(janela.isVisible());
}

}  // namespace
}  // namespace zv::exam
