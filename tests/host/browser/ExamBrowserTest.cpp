// The exam browser's model over a real database, real exam files and recording modules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ArquivoPacs.h"
#include "BrowserFixture.h"
#include "ConflitoDeBloqueio.h"
#include "ExportaExame.h"
#include "GanchosNavegador.h"
#include "LancamentoMapas.h"

namespace zv::browser::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Fixed day shared by the exams made below, so the list texts, last-exam strings and export lines
// the tests compare do not depend on the clock.
const DateTime kHoje{2024, 5, 10};
// Exams take their day and their hour as separate values, so only the hours, minutes and seconds
// of this value are read; Hora(9, 0, 7) appears as 09:00:07 after the exam's day in the list.
DateTime Hora(int h, int mi, int s = 0) {
  return DateTime{1899, 12, 30, h, mi, s};
}

// Collects the patient names in the order the browser lists them, so ElementsAre checks both which
// patients a filter keeps and how they are sorted.
std::vector<std::string> Nomes(const TfrmExames& b) {
  std::vector<std::string> out;
  for (const auto& p : b.PacientesListados()) out.push_back(p.nome);
  return out;
}

TEST_F(BrowserFixture, PatientsByDoctorFilterAndOrder) {
  // Three patients made in this order; the third gets no exam and is the only one the "*** Sem
  // Exames" entry should keep.
  const int zeca = NovoPaciente("Zeca Moura");
  const int ana = NovoPaciente("Ana Reis");
  NovoPaciente("Bruno Sem Exame");
  NovoExame(zeca, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(zeca, helena, "OS", "T", kHoje, Hora(9, 5));  // twice, listed once
  NovoExame(ana, otavio, "OD", "T", kHoje, Hora(10, 0));
  auto b = Abre();

  // Doctors come first, sorted by their shown text: "Dr. " sorts before "Dra." because the space
  // is below the letter a. The two special entries follow them.
  EXPECT_THAT(view["CBMedicos"].items,
              ElementsAre("Dr. Otávio Lins", "Dra. Helena Prado", "*** Sem Exames", "*** Todos"));
  EXPECT_EQ(view["CBMedicos"].itemIndex, 3) << "no active doctor: every patient";
  // The default order is alphabetical by name.
  EXPECT_THAT(Nomes(*b), ElementsAre("Ana Reis", "Bruno Sem Exame", "Zeca Moura"));
  // Creation order follows the order the patients were inserted above, not their names.
  b->tbOrdemCriacaoClick();
  EXPECT_THAT(Nomes(*b), ElementsAre("Zeca Moura", "Ana Reis", "Bruno Sem Exame"));
  Filtro(*b, "*** Sem Exames");
  EXPECT_THAT(Nomes(*b), ElementsAre("Bruno Sem Exame"));
  Filtro(*b, "Dra. Helena Prado");
  // The patient kept here has two exams with this doctor yet appears once.
  EXPECT_THAT(Nomes(*b), ElementsAre("Zeca Moura"));
  b->tbOrdemAlfaClick();
  // Only the second patient has an exam with this doctor.
  Filtro(*b, "Dr. Otávio Lins");
  EXPECT_THAT(Nomes(*b), ElementsAre("Ana Reis"));
}

TEST_F(BrowserFixture, ActiveDoctorAndPatientAreSelectedAtShowAndWrittenAtClose) {
  const int zeca = NovoPaciente("Zeca Moura");
  const int ana = NovoPaciente("Ana Reis");
  NovoExame(zeca, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(ana, helena, "OD", "T", kHoje, Hora(9, 1));
  // Both keys are written straight into the INI file; LoadAll rereads it so the browser opened
  // next selects that doctor and patient.
  WriteProfileString(root / "Zarvik.ini", "CLINICA", "MEDICOATIVO", "Dra. Helena Prado");
  WriteProfileString(root / "Zarvik.ini", "CLINICA", "PACIENTEATIVO", "Zeca Moura");
  ASSERT_TRUE(settings.LoadAll(1));
  auto b = Abre();
  EXPECT_EQ(FiltroMostrado(), "Dra. Helena Prado");
  EXPECT_EQ(b->PacienteAtual(), zeca);

  // The operator moves to the other patient and unticks the mini map; FormClose must write both
  // choices.
  Paciente(*b, "Ana Reis");
  view["cBoxMiniMapa"].checked = false;
  b->FormClose();
  // value_or("") turns a missing key into a plain mismatch instead of dereferencing an empty
  // optional.
  EXPECT_EQ(ReadProfileString(root / "Zarvik.ini", "CLINICA", "PACIENTEATIVO").value_or(""),
            "Ana Reis");
  EXPECT_EQ(ReadProfileString(root / "Zarvik.ini", "CLINICA", "MEDICOATIVO").value_or(""),
            "Dra. Helena Prado");
  // The unticked box is written as "0".
  EXPECT_EQ(ReadProfileString(root / "Zarvik.ini", "OPCOES", "AUTOMINIMAPA").value_or(""), "0");
}

// Each opening starts where the last close left: its doctor, its patient, its mini-map choice.
TEST_F(BrowserFixture, ReopeningShowsTheDoctorPatientAndMiniMapOfTheLastClose) {
  const int zeca = NovoPaciente("Zeca Moura");
  const int ana = NovoPaciente("Ana Reis");
  NovoExame(zeca, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(ana, otavio, "OD", "T", kHoje, Hora(9, 1));
  // Two passes with opposite doctors and mini-map states: each reopening must show what the close
  // just before it wrote, so a browser that kept the first pass's values fails the second pass.
  for (const bool miniMapa : {false, true}) {
    SCOPED_TRACE(miniMapa);
    auto b = Abre();
    // Each doctor has exactly one patient here, so the patient expected after reopening follows
    // from the filter chosen.
    Filtro(*b, miniMapa ? "Dra. Helena Prado" : "Dr. Otávio Lins");
    view["cBoxMiniMapa"].checked = miniMapa;
    b->FormClose();
    auto reaberto = Abre();
    EXPECT_EQ(FiltroMostrado(), miniMapa ? "Dra. Helena Prado" : "Dr. Otávio Lins");
    EXPECT_EQ(reaberto->PacienteAtual(), miniMapa ? zeca : ana);
    EXPECT_EQ(view["cBoxMiniMapa"].checked, miniMapa);
  }
}

// The registration and the new exam select their patient in the browser once they wrote.
TEST_F(BrowserFixture, ReloadAndSelectShowThePatientUnderTheFilterAsked) {
  const int zeca = NovoPaciente("Zeca Moura");
  NovoExame(zeca, helena, "OD", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  // The filter is chosen before the new patient exists.
  Filtro(*b, "Dra. Helena Prado");

  // A patient registered meanwhile: the filter list offers "*** Sem Exames" once reloaded, and
  // the doctor chosen stays chosen until a selection moves it.
  const int bia = NovoPaciente("Bia Nova");
  // The list is rebuilt from the database; the shown filter is checked again because rebuilding
  // must not move it.
  b->RecarregaMedicos();
  EXPECT_THAT(view["CBMedicos"].items,
              ElementsAre("Dr. Otávio Lins", "Dra. Helena Prado", "*** Sem Exames", "*** Todos"));
  EXPECT_EQ(FiltroMostrado(), "Dra. Helena Prado");
  // Naming a filter switches the combo to it, and the patient is then selected by code within that
  // filter.
  b->SelecionaPaciente(bia, "*** Sem Exames");
  EXPECT_EQ(FiltroMostrado(), "*** Sem Exames");
  EXPECT_EQ(b->PacienteAtual(), bia);
  // The ID label shows the code through the same "0000" mask used here.
  EXPECT_EQ(view["lblPacienteID"].text, FormatFloat("0000", bia));

  // After a save: the exam's doctor and patient, with the patient's exams listed.
  b->SelecionaPaciente(zeca, "Dra. Helena Prado");
  EXPECT_EQ(FiltroMostrado(), "Dra. Helena Prado");
  EXPECT_EQ(b->PacienteAtual(), zeca);
  // Only that patient's one exam under the doctor is listed.
  EXPECT_EQ(view["lswPrincipal"].items.size(), 1u);
  // A filter that is not offered shows every patient.
  b->SelecionaPaciente(bia, "Dr. Ninguém");
  EXPECT_EQ(FiltroMostrado(), "*** Todos");
  EXPECT_EQ(b->PacienteAtual(), bia);
  // The fallback adds no entry for the unknown name: still two doctors and the two special
  // entries.
  EXPECT_EQ(b->QuantidadeMedicos(), 4);
}

TEST_F(BrowserFixture, NewExamsNeedAPatientAndGetTheBrowserThatAsked) {
  // Counts how often the hook runs; zeca is captured by reference, so the hook sees the code
  // assigned further down, not the 0 it holds now.
  int chamadas = 0;
  int zeca = 0;
  // Clears the global hook on every way out of the test, including the early return of a failed
  // ASSERT_EQ below, so later tests never call a lambda whose captured locals are gone.
  struct Desliga {
    ~Desliga() { Ganchos().novoExame = nullptr; }
  } desliga;
  Ganchos().novoExame = [&](TfrmExames& navegador, int, bool) {
    ++chamadas;
    navegador.SelecionaPaciente(zeca, "Dra. Helena Prado");
  };
  // The database has no patient yet, so nothing is selected.
  auto b = Abre();
  // Both new-exam buttons are tried; each must refuse with its own message and never reach the
  // hook.
  b->tbNovoExameClick();
  b->tbExameOrtoClick();
  EXPECT_EQ(chamadas, 0);
  // One message per button, both identical.
  ASSERT_EQ(m.dialogs.shown.size(), 2u);
  for (const auto& mensagem : m.dialogs.shown) {
    EXPECT_EQ(mensagem.text, "Selecione um Paciente para efetuar o exame!");
    EXPECT_EQ(mensagem.caption, "Informação");
    EXPECT_EQ(mensagem.icon, MsgIcon::Error);
  }

  // The window saved an exam and selected its patient and doctor: the browser keeps them.
  zeca = NovoPaciente("Zeca Moura");
  NovoExame(zeca, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoPaciente("Ana Reis");
  // A new browser reads the patients just made; it replaces the first one in b.
  b = Abre();
  // This time the click reaches the hook, which acts like the exam window after a save: it selects
  // the patient and the doctor.
  b->tbExameOrtoClick();
  EXPECT_EQ(chamadas, 1);
  // The browser keeps what the hook selected, with the filter of that doctor.
  EXPECT_EQ(FiltroMostrado(), "Dra. Helena Prado");
  EXPECT_EQ(b->PacienteAtual(), zeca);
}

// Two patients of one name: the one asked for is selected, whichever was shown.
TEST_F(BrowserFixture, SelectingAPatientWhoseNameRepeatsTakesTheOneOfThatCode) {
  // Same name, different RG values, so only the code tells the two apart.
  NovoPaciente("Ana Reis", "111");
  NovoPaciente("Ana Reis", "222");
  auto b = Abre();
  const auto lista = b->PacientesListados();
  ASSERT_EQ(lista.size(), 2u);
  // Guards the loop: with equal codes it could not tell which patient was taken.
  ASSERT_NE(lista[0].codigo, lista[1].codigo);
  // Each pass shows one row and asks for the other; a lookup by name alone would find the same row
  // in both passes and fail one of them.
  for (const auto& [mostrado, pedido] : {std::pair{0, 1}, std::pair{1, 0}}) {
    b->DBGridPacientesSelect(mostrado);
    // Both patients lack exams, so this filter lists them both.
    b->SelecionaPaciente(lista[static_cast<size_t>(pedido)].codigo, "*** Sem Exames");
    EXPECT_EQ(b->PacienteAtual(), lista[static_cast<size_t>(pedido)].codigo);
    EXPECT_EQ(b->CodigoPaciente(), lista[static_cast<size_t>(pedido)].codigo)
        << "the new exam opens for this patient";
  }
}

TEST_F(BrowserFixture, ExamListAndPanelOfAnOrthokeratologyExam) {
  const int pac = NovoPaciente("Zeca Moura");
  // Seconds are kept in the listed text, as the expected 09:00:07 shows.
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0, 7));
  // An orthokeratology ("O") exam of the other doctor, on an older day.
  const int orto = NovoExame(pac, otavio, "OS", "O", DateTime{2005, 1, 10}, Hora(14, 32, 10));
  auto b = Abre();
  Filtro(*b, "Dra. Helena Prado");
  EXPECT_THAT(view["lswPrincipal"].items, ElementsAre("OD - 10/05/2024 09:00:07"));
  EXPECT_TRUE(view["CBoxExames"].visible) << "the filter hides one of the two exams";
  // Ticking the box lists the patient's exams of every doctor.
  view["CBoxExames"].checked = true;
  b->CBoxExamesClick();
  EXPECT_THAT(view["lswPrincipal"].items,
              ElementsAre("OD - 10/05/2024 09:00:07", "OS - 10/01/2005 14:32:10"));
  // One picture index per listed row: 1 for the standard exam, 3 for the orthokeratology one, the
  // same index the examples page gives its orthokeratology rows.
  EXPECT_THAT(b->FigurasExames(), ElementsAre(1, 3));

  view["pnlInfoExame"].visible = true;
  view["cBoxMiniMapa"].checked = false;
  Exame(*b, "OS");
  ASSERT_TRUE(b->ExameSelecionado());
  EXPECT_EQ(b->ExameSelecionado()->codigo, orto);
  // OS is shown as the left eye.
  EXPECT_EQ(view["lblOlho"].text, "Olho Esquerdo");
  // The ID label carries the exam's code through the "0000" mask.
  EXPECT_EQ(view["lblExameID"].text, FormatFloat("0000", orto));
  EXPECT_EQ(view["lblIndiceConf"].text, "97.25%");
  EXPECT_EQ(view["lblResponsavel"].text, "Dr. Otávio Lins");
  // The exam belongs to a doctor other than the filter's, so the name is painted red; the filter
  // doctor's own exam turns navy below.
  EXPECT_EQ(b->CorResponsavel(), "red") << "not the filter's doctor";
  // The report button is off for the orthokeratology exam, and its panel with the three values
  // appears.
  EXPECT_FALSE(view["tbLaudo"].enabled);
  EXPECT_TRUE(view["pnlOrto"].visible);
  // SAG, DIV and R0 of the exam's orthokeratology row, each with two decimals.
  EXPECT_EQ(view["lblSAG"].text, "0.55");
  EXPECT_EQ(view["lblDIV"].text, "9.50");
  EXPECT_EQ(view["lblR0"].text, "7.75");
  EXPECT_EQ(view["rgTipoCone"].itemIndex, 2);

  Exame(*b, "OD");
  EXPECT_EQ(b->CorResponsavel(), "navy");
  // For the standard exam the report button returns and the orthokeratology panel hides again.
  EXPECT_TRUE(view["tbLaudo"].enabled);
  EXPECT_FALSE(view["pnlOrto"].visible);
}

TEST_F(BrowserFixture, DiagnosisObservationAndConeAreStoredAsTyped) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  Exame(*b, "OD");
  // Single quotes, a percent sign and an underscore must be read back exactly as typed;
  // SpeedButton1Click saves the diagnosis.
  view["dbDiag"].text = "Ceratocone 'grau 2' 50% _ok";
  b->SpeedButton1Click();
  // Double quotes and a semicolon for the observation, saved by SpeedButton4Click.
  view["dbObs"].text = "Revisar em 30 dias; \"urgente\"";
  b->SpeedButton4Click();
  // Radio index 0 is stored as "1", one above the index, by rgTipoConeClick.
  view["rgTipoCone"].itemIndex = 0;
  b->rgTipoConeClick();
  // The stored values are read back through a bound parameter on the exam's code.
  auto& q = m.dm->Operation("SELECT Diag, Observacao, TipoCone FROM Exames WHERE Codigo=:C");
  q.SetParam("C", codigo);
  q.Open();
  EXPECT_EQ(q.FieldByName("Diag").AsString(), "Ceratocone 'grau 2' 50% _ok");
  EXPECT_EQ(q.FieldByName("Observacao").AsString(), "Revisar em 30 dias; \"urgente\"");
  EXPECT_EQ(q.FieldByName("TipoCone").AsString(), "1");
}

// A text longer than its column is refused with the column's limit and stays in its box; a
// text of exactly the column's length is stored whole.
TEST_F(BrowserFixture, ADiagnosisLongerThanItsColumnIsRefusedAndKept) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  Exame(*b, "OD");
  // Reads one column of the exam straight from the table, closing the query after reading since
  // the same statement is opened again on every pass.
  const auto guardado = [&](const char* coluna) {
    auto& q = m.dm->Operation(std::string("SELECT ") + coluna + " FROM Exames WHERE Codigo=:C");
    q.SetParam("C", codigo);
    q.Open();
    const std::string texto = q.FieldByName(coluna).AsString();
    q.Close();
    return texto;
  };
  // Each row names the memo box, its edit and save buttons, its column and the name the refusal
  // message uses, so the diagnosis and the observation go through the same checks.
  for (const auto& [memo, editar, salvar, coluna, campo] :
       std::vector<std::tuple<std::string, void (TfrmExames::*)(), void (TfrmExames::*)(),
                              const char*, std::string>>{
           {"dbDiag", &TfrmExames::SpeedButton2Click, &TfrmExames::SpeedButton1Click, "Diag",
            "O diagnóstico"},
           {"dbObs", &TfrmExames::SpeedButton3Click, &TfrmExames::SpeedButton4Click, "Observacao",
            "A observação"}}) {
    // 240 letters plus one accented letter make 241 characters, one over the limit; the message
    // counts characters, not bytes.
    const std::string longo = std::string(240, 'x') + "é";
    ((*b).*editar)();
    view[memo].text = longo;
    ((*b).*salvar)();
    EXPECT_EQ(m.dialogs.Texts().back(),
              campo +
                  " tem 241 caracteres; o limite é 240. Encurte o texto e grave de novo: nada "
                  "foi gravado.");
    // The column stays empty, as the new exam left it.
    EXPECT_EQ(guardado(coluna), "") << memo;
    EXPECT_EQ(view[memo].text, longo) << "the operator's text stays to be shortened";
    EXPECT_TRUE(view[memo].enabled) << memo;
    // 239 letters plus the accented one make exactly 240 characters, the limit, and are stored
    // whole.
    const std::string cabe = std::string(239, 'x') + "é";
    view[memo].text = cabe;
    ((*b).*salvar)();
    EXPECT_EQ(guardado(coluna), cabe) << memo;
    // A successful save closes the memo again, ending the edit.
    EXPECT_FALSE(view[memo].enabled) << memo;
  }
}

// ------------------------------------------------------------------------ searching

// Choosing another exam while a diagnosis is typed and not saved asks first: No keeps the exam,
// its text and the highlight; Yes moves on and stores nothing.
TEST_F(BrowserFixture, AnotherExamWithAnUnsavedDiagnosisAsksBeforeDiscardingIt) {
  const int pac = NovoPaciente("Zeca Moura");
  const int od = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 5));
  auto b = Abre();
  Exame(*b, "OD");
  // The OD row is kept to prove the highlight comes back to it after No.
  const int linhaOD = view["lswPrincipal"].itemIndex;
  // SpeedButton2Click opens the diagnosis for editing, so the typed text counts as unsaved.
  b->SpeedButton2Click();
  view["dbDiag"].text = "Astigmatismo regular";
  // Answers are taken in order: No for this attempt, Yes for the next.
  m.dialogs.answers = {MsgResult::No, MsgResult::Yes};
  Exame(*b, "OS");
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  // rfind from position 0 only matches at the start, so this checks that the message begins with
  // the question.
  EXPECT_EQ(m.dialogs.shown[0].text.rfind("Deseja descartar", 0), 0u);
  EXPECT_EQ(b->ExameSelecionado()->codigo, od);
  // The list's highlight goes back to the OD row, not the clicked OS row.
  EXPECT_EQ(view["lswPrincipal"].itemIndex, linhaOD);
  EXPECT_EQ(view["dbDiag"].text, "Astigmatismo regular");

  // Second attempt, answered Yes.
  Exame(*b, "OS");
  EXPECT_EQ(m.dialogs.shown.size(), 2u);
  EXPECT_EQ(b->ExameSelecionado()->olho, "OS");
  // Leaving the exam closes the edit without saving.
  EXPECT_FALSE(view["dbDiag"].enabled);
  auto& q = m.dm->Operation("SELECT Diag FROM Exames WHERE Codigo=:C");
  q.SetParam("C", od);
  q.Open();
  // The discarded text never reached the column.
  EXPECT_EQ(q.FieldByName("Diag").AsString(), "");
  q.Close();
}

// The search tip comes with the first opening of the search panel while DICAS is on, and not
// at all when it is off.
TEST_F(BrowserFixture, SearchTipComesOnceWhenTipsAreOn) {
  int dicas = 0;
  // The earlier hook is kept and put back at the end; a failed EXPECT does not stop the test, so
  // the restoring line is reached.
  const auto anterior = Ganchos().dicaBusca;
  Ganchos().dicaBusca = [&] { ++dicas; };
  for (const bool ligadas : {true, false}) {
    // DICAS is written before each opening, so each pass reads its own value.
    settings.WriteSetting("Bool", "OPCOES", "DICAS", "", ligadas);
    // The counter restarts for each pass.
    dicas = 0;
    auto b = Abre();
    // The search panel is opened from the toolbar, closed, then opened from the other button: a
    // tip shown on every opening would count 2.
    b->tbLocPacExamClick();
    b->btnFecharBuscaClick();
    b->bbtnBuscaAvClick();
    EXPECT_EQ(dicas, ligadas ? 1 : 0) << ligadas;
  }
  Ganchos().dicaBusca = anterior;
}

TEST_F(BrowserFixture, SearchesBindTheTypedTextAndMatchQuotesAndWildcardsLiterally) {
  // An apostrophe in the name and a dot in the RG.
  const int davila = NovoPaciente("D'Ávila Souza", "12.345");
  // An underscore in the name and a percent sign in the RG; both are LIKE wildcards, so the cases
  // below check that typed text matches them literally.
  const int analima = NovoPaciente("Ana_Lima", "99%77");
  // Differs from the previous patient only where it has the X, so a wildcard "_" in the search
  // would match both.
  const int anax = NovoPaciente("AnaXLima", "99177");
  const int exame = NovoExame(davila, helena, "OD", "T", kHoje, Hora(9, 0));
  // "50%" against "500" below: a percent read as a wildcard would find both diagnoses.
  exames.AtualizaDiagnostico(exame, "melhora 50% após lente");
  const int outro = NovoExame(anax, helena, "OD", "T", kHoje, Hora(9, 0));
  exames.AtualizaDiagnostico(outro, "melhora 500 após lente");
  // The queries are used without the form, straight on the data module.
  ConsultasNavegador c(*m.dm);
  // Patient codes in the order the query returns them, since the expected lists fix that order.
  const auto codigos = [&](TipoBusca t, const std::string& s) {
    std::vector<int> out;
    for (const auto& p : c.Busca(t, s)) out.push_back(p.codigo);
    return out;
  };
  struct Caso {
    TipoBusca tipo;
    std::string texto;
    std::vector<int> esperados;
  };
  // Each case gives the search kind, the typed text and the patients expected in order. The
  // lowercase "d'ávila" finds the name typed with capitals; "%" and the statement-like text find
  // nothing because no name contains them.
  const std::vector<Caso> casos = {
      {TipoBusca::ParteNome, "d'ávila", {davila}},
      {TipoBusca::ParteNome, "a_l", {analima}},
      {TipoBusca::ParteNome, "%", {}},
      {TipoBusca::ParteNome, "'; DROP TABLE Pacientes; --", {}},
      {TipoBusca::PrimeiroNome, "D'", {davila}},
      {TipoBusca::PrimeiroNome, "ana", {anax, analima}},  // "X" sorts before "_"
      {TipoBusca::RgPaciente, "9%7", {analima}},
      {TipoBusca::CodigoPaciente, std::to_string(anax), {anax}},
      {TipoBusca::CodigoPaciente, "%", {}},
      {TipoBusca::CodigoExame, std::to_string(exame), {davila}},
      {TipoBusca::Diagnostico, "50%", {davila}},
      {TipoBusca::Observacao, "_", {}},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(codigos(caso.tipo, caso.texto), caso.esperados) << caso.texto;
  EXPECT_EQ(medicos.ContaMedicos(), 2) << "nothing typed ran as a statement";
}

// A text as long as its column is found; a longer one finds nothing, and no search makes the
// engine refuse its parameter.
TEST_F(BrowserFixture, SearchTextsAsLongAsTheirColumnsAreFoundAndLongerOnesFindNothing) {
  // 49 letters plus an accented one make a 50-character name; the RG has 15 characters.
  const std::string nome = std::string(49, 'N') + "Á", rg = "123456789012345";
  // 239 letters and a final percent sign: 240 characters, the diagnosis limit seen in the earlier
  // test, with a percent that must match only itself.
  const std::string diag = std::string(239, 'd') + "%";
  const int pac = NovoPaciente(nome, rg);
  const int exame = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  exames.AtualizaDiagnostico(exame, diag);
  // The same text goes into the observation, whose limit is also 240.
  exames.AtualizaObservacao(exame, diag);
  ConsultasNavegador c(*m.dm);
  struct Caso {
    TipoBusca tipo;
    std::string texto;
    std::vector<int> esperados;
  };
  const std::vector<Caso> casos = {
      {TipoBusca::PrimeiroNome, nome, {pac}},
      {TipoBusca::PrimeiroNome, nome + "x", {}},
      {TipoBusca::ParteNome, nome, {pac}},
      {TipoBusca::ParteNome, "x" + nome, {}},
      {TipoBusca::RgPaciente, rg, {pac}},
      {TipoBusca::RgPaciente, rg + "6", {}},
      {TipoBusca::CodigoPaciente, "123456789012", {}},
      {TipoBusca::CodigoExame, std::string(5000, '9'), {}},
      {TipoBusca::Diagnostico, diag, {pac}},
      {TipoBusca::Diagnostico, diag + "d", {}},
      {TipoBusca::Observacao, diag, {pac}},
      {TipoBusca::Observacao, std::string(100000, 'o'), {}},
  };
  for (const auto& caso : casos) {
    std::vector<int> achados;
    // The loop sits inside EXPECT_NO_THROW so an engine error fails only this case and the
    // remaining cases still run; the message shows kind and length rather than the text, which can
    // be 100000 characters long.
    EXPECT_NO_THROW(for (const auto& p
                         : c.Busca(caso.tipo, caso.texto)) achados.push_back(p.codigo))
        << static_cast<int>(caso.tipo) << " " << caso.texto.size();
    EXPECT_EQ(achados, caso.esperados) << static_cast<int>(caso.tipo) << " " << caso.texto.size();
  }
}

TEST_F(BrowserFixture, SearchPanelMovesToThePatientFound) {
  NovoPaciente("Ana Reis");
  const int davila = NovoPaciente("D'Ávila Souza");
  auto b = Abre();
  // Opens the search panel.
  b->bbtnBuscaAvClick();
  EXPECT_TRUE(view["pnlFindPac"].visible);
  view["rgConsultarPor"].itemIndex = 1;
  view["edtFind"].text = "'ávila";
  m.dialogs.answers = {MsgResult::No};  // "Deseja continuar procurando?" -> stop here
  b->btnLocPacClick();
  // The patient found becomes current and the panel closes.
  EXPECT_EQ(b->PacienteAtual(), davila);
  EXPECT_FALSE(view["pnlFindPac"].visible);
  // Text that matches nobody gives the not-found message.
  view["edtFind"].text = "ninguém";
  b->btnLocPacClick();
  EXPECT_THAT(m.dialogs.Texts().back(), HasSubstr("Paciente não encontrado!"));
}

// ------------------------------------------------------------------------- single map

TEST_F(BrowserFixture, SingleMapOfAStandardExamGetsItsTablesHeaderAndRingCount) {
  const int pac = NovoPaciente("Zeca Moura", "11.222");
  // The three trailing values become the Dioptria, the ring count and the TipoCone the module
  // receives.
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0, 7), 41.25, 32, "3");
  // A central image that is no JPEG reaches the module as none.
  MemoryStream central(std::string("not a jpeg")), lateral;
  // Only the central image has bytes, and they are not JPEG; the lateral stream is empty.
  data::TDArquivos(*m.dm).InsereImagens(codigo, central.Handle(), lateral.Handle());
  auto b = Abre();
  Exame(*b, "OD");
  // MapaClick runs the named module; Valor reads back what it received, and "entry" names the
  // function called.
  b->MapaClick("Gavrel");
  EXPECT_EQ(Valor("entry"), "ProcessaMapa");
  EXPECT_EQ(Valor("central"), "null");
  EXPECT_EQ(Valor("Dioptria"), "41.25");
  EXPECT_EQ(Valor("Pixel"), "141.25");
  EXPECT_EQ(Valor("Aneis"), "32");
  EXPECT_EQ(Valor("Pupila"), "1,2,3,4");
  EXPECT_EQ(Valor("Centro"), "320,240");
  EXPECT_EQ(Valor("NumAneis"), "32");
  EXPECT_EQ(Valor("TipoCone"), "3");
  // The header holds the patient's name followed by '|', and the exam code through the "0000"
  // mask.
  EXPECT_THAT(Valor("cabecalho"), HasSubstr("Zeca Moura|"));
  EXPECT_THAT(Valor("cabecalho"), HasSubstr(FormatFloat("0000", codigo)));
  // The module saw 32 rings and type "3"; after the call records.Infos holds 16 and "4" again.
  EXPECT_EQ(records.Infos.NumAneis, 16) << "restored after the call";
  EXPECT_STREQ(records.Infos.TipoCone, "4");
  // No dialog appeared; on failure the first text is printed.
  EXPECT_TRUE(m.dialogs.shown.empty()) << m.dialogs.Texts().front();
}

TEST_F(BrowserFixture, SingleMapOfAnOrthokeratologyExamPassesSagDivAndR0) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OS", "O", kHoje, Hora(9, 0));
  auto b = Abre();
  // The same orthokeratology exam through three modules; only Pelmo and Rusk get the
  // orthokeratology entry.
  for (const std::string modulo : {"Pelmo", "Rusk", "Gavrel"}) {
    // The record is deleted before each module so Valor cannot read what the previous pass wrote.
    std::filesystem::remove(root / "record.txt");
    Exame(*b, "OS");
    b->MapaClick(modulo);
    if (modulo == "Gavrel") {
      EXPECT_EQ(Valor("entry"), "ProcessaMapa") << "only Pelmo and Rusk take the values";
    } else {
      EXPECT_EQ(Valor("entry"), "ProcessaMapaOrto") << modulo;
      EXPECT_EQ(Valor("Orto"), "0.55,9.50,7.75") << "SAG, DIV, R0";
    }
  }
}

TEST_F(BrowserFixture, SingleMapFailuresAreReportedWithTheirCodes) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  // With no exam selected the click only asks for one.
  b->MapaClick("Pelmo");
  EXPECT_EQ(m.dialogs.Texts().back(),
            "Por favor, selecione um exame para que o mapa possa ser exibido.");
  Exame(*b, "OD");
  // A module name with no file behind it gives ERROMAP02.
  b->MapaClick("Ausente");
  EXPECT_EQ(m.dialogs.Texts().back(), "Não foi possível processar o mapa selecionado. ERROMAP02");
  // Removing the exam's 'd' file gives ERROMAP03 with the directory, and the processing entry is
  // not reached.
  std::filesystem::remove(CaminhoArquivoExame(root / "exames", pac, codigo, 'd'));
  b->MapaClick("Pelmo");
  EXPECT_THAT(m.dialogs.Texts().back(), HasSubstr("ERROMAP03\n\nDiretorio: "));
  EXPECT_NE(Valor("entry"), "ProcessaMapa");
  // The ring count is back to 16 even though the call failed.
  EXPECT_EQ(records.Infos.NumAneis, 16);
}

TEST_F(BrowserFixture, MiniMapIsDrawnThroughPelmoOncePerExam) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 5));
  auto b = Abre();
  // Panel shown and mini map ticked, so selecting the exam draws it.
  view["pnlInfoExame"].visible = true;
  view["cBoxMiniMapa"].checked = true;
  Exame(*b, "OD");
  const QImage img = view["imgVisualizar"].image;
  // The view holds a 2 by 1 picture whose first pixel is red, drawn through Pelmo's Visualizar
  // entry.
  ASSERT_EQ(img.size(), QSize(2, 1));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(Valor("entry"), "Visualizar");
  EXPECT_EQ(Valor("zeros"), "0,0");
  std::filesystem::remove(root / "record.txt");
  Exame(*b, "OD");
  EXPECT_EQ(Valor("entry"), "<none>") << "the same exam is not drawn again";
  view["cBoxMiniMapa"].checked = false;
  // Unticking the box clears the picture.
  b->cBoxMiniMapaClick();
  EXPECT_TRUE(view["imgVisualizar"].image.isNull());
}

// The screening line of the exam panel comes from Pelmo's Visualizar, the mini map's call:
// each verdict, and a module that screens nothing.  With the mini map off the call is still
// made for the line alone; without the module the line is empty.
TEST_F(BrowserFixture, ExamPanelShowsTheScreeningOfPelmosVisualizar) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 5));
  // Each case pairs the values set in ZV_VISUALIZAR_INDICES with the line expected. In these cases
  // the sixth value 1, 2 or 3 pairs with Normal, Suspeito or Ceratocone and 0 with no result; the
  // third value is I-S with two decimals, the fourth KISA% rounded to a whole number (12.2 shows
  // as 12), and nan drops it from the line.
  const std::pair<const char*, const char*> casos[] = {
      {"44.1,43.2,0.31,12.2,0.9,1,80,170,45.3",
       "Rastreamento de ceratocone: Normal\n(I-S 0.31 D · KISA% 12)"},
      {"47.1,44.2,1.62,74,2.9,2,80,170,49.3",
       "Rastreamento de ceratocone: Suspeito\n(I-S 1.62 D · KISA% 74)"},
      {"52.1,48.2,3.5,nan,3.9,3,80,170,58.3",
       "Rastreamento de ceratocone: Ceratocone\n(I-S 3.50 D)"},
      {"44.1,43.2,0,0,0.9,0,80,170,45.3", "Rastreamento de ceratocone: sem resultado"},
  };
  auto b = Abre();
  view["pnlInfoExame"].visible = true;
  view["cBoxMiniMapa"].checked = true;
  // Moving to OS and back makes OD be drawn again on each pass, since the exam already drawn is
  // not drawn twice.
  for (const auto& [indices, linha] : casos) {
    setenv("ZV_VISUALIZAR_INDICES", indices, 1);
    Exame(*b, "OS");
    Exame(*b, "OD");
    EXPECT_EQ(view["lblRastreamento"].text, linha);
  }
  // With the mini map off the line goes back to no result and the picture is cleared.
  view["cBoxMiniMapa"].checked = false;
  b->cBoxMiniMapaClick();
  EXPECT_TRUE(view["imgVisualizar"].image.isNull());
  EXPECT_EQ(view["lblRastreamento"].text, "Rastreamento de ceratocone: sem resultado");
  // Mini map still off: selecting another exam still calls the module for the line, and no picture
  // appears.
  setenv("ZV_VISUALIZAR_INDICES", casos[1].first, 1);
  Exame(*b, "OS");
  EXPECT_TRUE(view["imgVisualizar"].image.isNull());
  EXPECT_EQ(view["lblRastreamento"].text, casos[1].second);
  // Without the module file the line is left empty.
  std::filesystem::remove(root / ("mapas/" + ModuleFileName("Pelmo")));
  // Count of messages so far, to show that no new one appears.
  const size_t mensagens = m.dialogs.Texts().size();
  Exame(*b, "OD");
  EXPECT_EQ(view["lblRastreamento"].text, "");
  EXPECT_EQ(m.dialogs.Texts().size(), mensagens) << "no message without the mini map";
}

// -------------------------------------------------------------------------- multi map

TEST(CandidateLines, PerModuleAndExamType) {
  struct Caso {
    ModuloMultiplo modulo;
    std::string tipo, olho;
    std::optional<std::string> linha;
    bool incorreto;
  };
  // Suffix shared by every expected candidate line.
  const std::string r = " - 10/01/2005 14:32:10";
  // Sennet, Quillon and Progressao take only standard ("T") exams and show the eye alone; Kandor
  // takes only orthokeratology ("O") exams, prefixed with O; Horvat takes both, prefixed with
  // their type letter. Outro lists no line and flags an unknown type.
  const std::vector<Caso> casos = {
      {ModuloMultiplo::Sennet, "T", "OD", "Olho Direito" + r, false},
      {ModuloMultiplo::Quillon, "T", "OS", "Olho Esquerdo" + r, false},
      {ModuloMultiplo::Quillon, "O", "OS", std::nullopt, false},
      {ModuloMultiplo::Kandor, "O", "OD", "OOlho Direito" + r, false},
      {ModuloMultiplo::Kandor, "T", "OD", std::nullopt, false},
      {ModuloMultiplo::Horvat, "O", "OS", "OOlho Esquerdo" + r, false},
      {ModuloMultiplo::Horvat, "T", "OS", "TOlho Esquerdo" + r, false},
      {ModuloMultiplo::Progressao, "T", "OD", "Olho Direito" + r, false},
      {ModuloMultiplo::Progressao, "O", "OD", std::nullopt, false},
      {ModuloMultiplo::Outro, "T", "OD", std::nullopt, false},
      {ModuloMultiplo::Outro, "X", "OD", std::nullopt, true},
  };
  for (const auto& c : casos) {
    const Candidato got = LinhaCandidata(c.modulo, c.tipo, c.olho, r);
    EXPECT_EQ(got.linha, c.linha) << c.tipo << c.olho;
    EXPECT_EQ(got.tipoIncorreto, c.incorreto) << c.tipo << c.olho;
  }
  // LegendaDaLinha turns a candidate line back into the eye code with the same suffix, skipping a
  // type letter in front; text that is no candidate line gives an empty legend.
  EXPECT_EQ(LegendaDaLinha("Olho Direito" + r), "OD" + r);
  EXPECT_EQ(LegendaDaLinha("TOlho Esquerdo" + r), "OS" + r);
  EXPECT_EQ(LegendaDaLinha("qualquer"), "");
  // The module kind is found from the file name whatever the case of its letters; an unknown name
  // is Outro.
  EXPECT_EQ(ClassificaModulo("progressao.SO"), ModuloMultiplo::Progressao);
  EXPECT_EQ(ClassificaModulo("Novo.so"), ModuloMultiplo::Outro);
}

TEST(MinimumNumbers, PerModule) {
  // The two counts are the candidate exams of each eye. These cases show Sennet needing one of
  // each eye, Quillon and Kandor three of one eye, Horvat and Progressao two, and Outro none.
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Sennet, 1, 1));
  EXPECT_FALSE(MinimoAtendido(ModuloMultiplo::Sennet, 5, 0));
  EXPECT_FALSE(MinimoAtendido(ModuloMultiplo::Quillon, 2, 2));
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Quillon, 0, 3));
  EXPECT_FALSE(MinimoAtendido(ModuloMultiplo::Kandor, 2, 2));
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Kandor, 3, 0));
  EXPECT_FALSE(MinimoAtendido(ModuloMultiplo::Horvat, 1, 1));
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Horvat, 0, 2));
  EXPECT_FALSE(MinimoAtendido(ModuloMultiplo::Progressao, 1, 1));
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Progressao, 2, 0));
  EXPECT_TRUE(MinimoAtendido(ModuloMultiplo::Outro, 0, 0));
}

TEST_F(BrowserFixture, TwoRightAndTwoLeftExamsOpenHorvatAndSennetButNotQuillonOrKandor) {
  const int pac = NovoPaciente("Zeca Moura");
  // The trailing argument becomes the exam's Dioptria, shown with two decimals.
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0), 41);
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 1), 42);
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 2), 43);
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 3), 44);
  auto b = Abre();
  for (const char* modulo : {"Quillon", "Kandor"}) {
    // Cleared so each module's refusal is checked alone.
    m.dialogs.shown.clear();
    b->MapasClick(modulo);
    EXPECT_THAT(m.dialogs.Texts(),
                ElementsAre("Número insuficiente de exames para gerar o mapa desejado"))
        << modulo;
  }
  EXPECT_EQ(Valor("entry"), "<none>") << "no wizard was shown";
  view["cBoxMiniMapa"].checked = false;

  b->MapasClick("Sennet");
  // Sennet is offered the four lines with no prefix, joined by '|' with one after the last.
  EXPECT_EQ(Valor("lista"),
            "Olho Direito - 10/05/2024 09:00:00|Olho Direito - 10/05/2024 09:01:00|"
            "Olho Esquerdo - 10/05/2024 09:02:00|Olho Esquerdo - 10/05/2024 09:03:00|");
  EXPECT_EQ(Valor("count"), "4");
  EXPECT_EQ(Valor("extraPos"), "0") << "the wizard's extra output is rewound";
  // Per-exam values are keyed by position in the list: 0 is the first OD at 41, 3 the last OS at
  // 44.
  EXPECT_EQ(Valor("0Dioptria"), "41.00");
  EXPECT_EQ(Valor("3Dioptria"), "44.00");
  EXPECT_EQ(Valor("2Aneis"), "32");
  EXPECT_EQ(Valor("1Pupila"), "1,2,3,4");
  EXPECT_THAT(Valor("cabecalho2"), HasSubstr("Zeca Moura|"));

  // Record deleted so Horvat's values are not mixed with Sennet's.
  std::filesystem::remove(root / "record.txt");
  b->MapasClick("Horvat");
  // Horvat gets flag 1, the orthokeratology argument list, and its standard exams carry the T
  // prefix.
  EXPECT_EQ(Valor("flag"), "1");
  EXPECT_THAT(Valor("lista"), HasSubstr("TOlho Direito - 10/05/2024 09:00:00|"));
  EXPECT_EQ(Valor("entry"), "ProcessaMapas");
  EXPECT_EQ(Valor("count"), "4");
}

// The progression module is offered the standard exams of the patient and needs two of one eye.
TEST_F(BrowserFixture, ProgressaoIsOfferedTheStandardExamsAndNeedsTwoOfOneEye) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0), 41);
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 1), 42);
  // Orthokeratology exam, which Progressao is not offered.
  NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 2), 43);
  auto b = Abre();
  view["cBoxMiniMapa"].checked = false;
  b->MapasClick("Progressao");
  // One standard exam of each eye falls short of two of one eye.
  EXPECT_THAT(m.dialogs.Texts(),
              ElementsAre("Número insuficiente de exames para gerar o mapa desejado"));
  EXPECT_EQ(Valor("entry"), "<none>") << "no wizard was shown";

  // A second standard right-eye exam meets the minimum; a new browser reads it.
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 3), 44);
  b = Abre();
  view["cBoxMiniMapa"].checked = false;
  b->MapasClick("Progressao");
  // The orthokeratology exam is left out of the list.
  EXPECT_EQ(Valor("lista"),
            "Olho Direito - 10/05/2024 09:00:00|Olho Esquerdo - 10/05/2024 09:01:00|"
            "Olho Direito - 10/05/2024 09:03:00|");
  EXPECT_EQ(Valor("entry"), "ProcessaMapas");
  // Each exam's header holds the eye's name, the day and the time between '|' separators.
  EXPECT_THAT(Valor("cabecalho0"), HasSubstr("|Olho Direito|10/05/2024|09:00:00|"));
}

// A multi-map click, whether refused, cancelled in the wizard or carried out, reads the other
// exams without moving the selection: the diagnosis, the export and a single map still act on
// the exam the operator highlighted.
TEST_F(BrowserFixture, AMultiMapClickLeavesTheHighlightedExamTheOneActedOn) {
  const int pac = NovoPaciente("Zeca Moura");
  // Sphere and coefficient files so the export in each pass can be written.
  for (int n = 1; n <= 4; ++n)
    WriteFileAtomic(root / ("Calibração/" + std::to_string(n) + ".txt"), "1.5 2.5\r\n");
  WriteFileAtomic(root / "Calibração/Coef.txt", EncodeLines({"1"}));
  const int direito = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0), 41);
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 1), 42);
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 2), 43);
  const int ultimo = NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 3), 44);
  struct Caso {
    const char* como;
    const char* modulo;
    bool cancela;
  };
  // A refused click, a wizard cancelled and a run to the end.
  for (const Caso& c : {Caso{"refused", "Quillon", false}, Caso{"cancelled", "Sennet", true},
                        Caso{"carried out", "Sennet", false}}) {
    SCOPED_TRACE(c.como);
    // ZV_WIZARD_CANCEL is set only for the cancelled case and cleared for the others, so one pass
    // cannot leak into the next.
    c.cancela ? setenv("ZV_WIZARD_CANCEL", "1", 1) : unsetenv("ZV_WIZARD_CANCEL");
    auto b = Abre();
    view["cBoxMiniMapa"].checked = false;
    // The text with its minute tells the first right-eye exam from the second.
    Exame(*b, "OD - 10/05/2024 09:00");
    const int destacado = view["lswPrincipal"].itemIndex;
    b->MapasClick(c.modulo);
    // Whichever case it was, the highlight and the selected exam stay on the first right-eye exam.
    EXPECT_EQ(view["lswPrincipal"].itemIndex, destacado);
    ASSERT_TRUE(b->ExameSelecionado());
    EXPECT_EQ(b->ExameSelecionado()->codigo, direito);

    // The diagnosis typed after the click must land only on the highlighted exam; the last exam of
    // the list stays empty.
    view["dbDiag"].text = std::string("Diagnóstico após ") + c.como;
    b->SpeedButton1Click();
    for (const int codigo : {direito, ultimo}) {
      auto& q = m.dm->Operation("SELECT Diag FROM Exames WHERE Codigo=:C");
      q.SetParam("C", codigo);
      q.Open();
      EXPECT_EQ(q.FieldByName("Diag").AsString(),
                codigo == direito ? std::string("Diagnóstico após ") + c.como : "")
          << codigo;
      q.Close();
    }
    // The export writes to the chosen name with ".exp" added.
    m.dialogs.fileAnswers = {root / "saida"};
    b->tbExportadorClick();
    // The fourth line of the export is the eye, here the highlighted exam's.
    EXPECT_EQ(LeExp(root / "saida.exp")[3], "Olho Direito");

    // Record deleted so the single map's values are its own.
    std::filesystem::remove(root / "record.txt");
    b->MapaClick("Gavrel");
    // The single map takes the highlighted exam's 41.
    EXPECT_EQ(Valor("Dioptria"), "41.00");
  }
}

TEST_F(BrowserFixture, KandorIsOfferedOnlyOrthokeratologyExamsAndGetsTheirValues) {
  const int pac = NovoPaciente("Zeca Moura");
  // One standard exam, which Kandor must leave out.
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(8, 0), 40);
  NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 0), 41);
  NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 1), 42);
  NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 2), 43);
  NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 3), 44);
  auto b = Abre();
  // Quillon counts only standard exams, and there is one.
  b->MapasClick("Quillon");
  EXPECT_THAT(m.dialogs.Texts(),
              ElementsAre("Número insuficiente de exames para gerar o mapa desejado"))
      << "Quillon counts only the one standard exam";
  b->MapasClick("Kandor");
  // The four orthokeratology exams, each with the O prefix; the standard one is absent.
  EXPECT_EQ(Valor("lista"),
            "OOlho Direito - 10/05/2024 09:00:00|OOlho Direito - 10/05/2024 09:01:00|"
            "OOlho Direito - 10/05/2024 09:02:00|OOlho Direito - 10/05/2024 09:03:00|");
  EXPECT_EQ(Valor("entry"), "ProcessaMapasOrto");
  EXPECT_EQ(Valor("count"), "4");
  EXPECT_EQ(Valor("0Dioptria"), "41.00");
  EXPECT_EQ(Valor("3Pixel"), "144.00");
  // Each exam's SAG, DIV and R0 reach the module.
  EXPECT_EQ(Valor("2Orto"), "0.55,9.50,7.75");
}

TEST_F(BrowserFixture, MultiMapWithAMissingExamFileStopsBeforeTheModule) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  const int sem = NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 1));
  // The 'a' file of the second exam is removed.
  std::filesystem::remove(CaminhoArquivoExame(root / "exames", pac, sem, 'a'));
  auto b = Abre();
  b->MapasClick("Sennet");
  // EXPECT_THAT with a plain string compares for equality.
  EXPECT_THAT(m.dialogs.Texts().back(),
              "Não foi encontrado um dos exames. Não é possível continuar.");
  // The wizard ran, and the missing file then stopped the processing call.
  EXPECT_EQ(Valor("entry"), "Wizard") << "ProcessaMapas never ran";
}

// ---------------------------------------------------------------------------- deletion

TEST_F(BrowserFixture, DeletingTheLastExamRemovesRowsFilesReportsAndMovesTheFilter) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OS", "O", kHoje, Hora(9, 0));
  // A report linked to the exam; its number from IndiceLaudos names the report's file under the
  // patient's folder.
  laudos.InsereLaudo(pac, -1, codigo, "", kHoje, Hora(10, 0));
  const int laudo = laudos.IndiceLaudos();
  const std::string arquivoLaudo =
      root / ("laudos/" + std::to_string(pac) + "/" + std::to_string(laudo) + "l.txt");
  std::filesystem::create_directories(std::filesystem::path(arquivoLaudo).parent_path());
  WriteFileAtomic(arquivoLaudo, "laudo");
  auto b = Abre();
  Filtro(*b, "Dra. Helena Prado");
  Exame(*b, "OS");
  // Yes to the exam, Yes to its reports.
  m.dialogs.answers = {MsgResult::Yes, MsgResult::Yes};
  b->tbtExcluirExameClick();
  // Texts as shown, including the double spaces around the count and the \r line break.
  EXPECT_THAT(m.dialogs.Texts(),
              ElementsAre("Confirma a exclusão do exame 'OS - 10/05/2024 09:00:00' ?",
                          "Existe(m)  1  Laudo(s) vinculado(s).\rConfirma a exclusão do(s) "
                          "Laudos(s)?"));
  EXPECT_EQ(exames.ContaExames(), 0);
  EXPECT_EQ(laudos.ContaLaudos(), 0);
  // A missing orthokeratology row reads as div 0.
  EXPECT_EQ(ConsultasNavegador(*m.dm).ValoresOrto(codigo).div, 0) << "orthokeratology row gone";
  EXPECT_EQ(pacientes.TotalExamesDoPaciente(pac), 0);
  // The patient's whole exam folder goes with its last exam.
  EXPECT_FALSE(std::filesystem::exists(root / ("exames/" + std::to_string(pac))));
  EXPECT_FALSE(std::filesystem::exists(arquivoLaudo));
  // With no exams left the patient moves to the "*** Sem Exames" filter, where it is still listed.
  EXPECT_EQ(FiltroMostrado(), "*** Sem Exames");
  EXPECT_THAT(Nomes(*b), ElementsAre("Zeca Moura"));
}

TEST_F(BrowserFixture, DeletingAnExamRewritesTheLastExamFromTheNewestLeft) {
  const int pac = NovoPaciente("Zeca Moura");
  // The right-eye exam is a day later than the left-eye one but at an earlier hour; once the
  // newest exam goes it must win, so the day is compared before the hour.
  NovoExame(pac, helena, "OD", "T", DateTime{2008, 3, 14}, Hora(9, 41, 7));
  NovoExame(pac, helena, "OS", "T", DateTime{2008, 3, 13}, Hora(23, 0));
  NovoExame(pac, helena, "OS", "T", kHoje, Hora(8, 0));
  auto b = Abre();
  // The text picks the newest left-eye exam.
  Exame(*b, "OS - 10/05/2024");
  b->tbtExcluirExameClick();
  const auto p = ConsultasNavegador(*m.dm).Paciente(pac);
  // The stored last exam keeps the minute and drops the seconds.
  EXPECT_EQ(p->ultimoExame, "OD 14/03/2008 09:41");
  // Two exams left, both listed.
  EXPECT_EQ(p->totalExames, 2);
  EXPECT_EQ(view["lswPrincipal"].items.size(), 2u);
}

TEST_F(BrowserFixture, AnsweringNoKeepsTheExamAndItsReports) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  laudos.InsereLaudo(pac, codigo, -1, "", kHoje, Hora(10, 0));
  auto b = Abre();
  Exame(*b, "OD");
  // Yes to the exam, No to its report: the whole deletion stops.
  m.dialogs.answers = {MsgResult::Yes, MsgResult::No};
  b->tbtExcluirExameClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Exclusão cancelada!!!");
  EXPECT_EQ(exames.ContaExames(), 1);
  EXPECT_EQ(laudos.ContaLaudos(), 1);
  // The exam's files stay too.
  EXPECT_TRUE(std::filesystem::exists(CaminhoArquivoExame(root / "exames", pac, codigo, 'd')));
}

TEST_F(BrowserFixture, AFailedDeletionLeavesTheExamWholeWithItsFiles) {
  // The refusing trigger is made by the test as the connected user, who through a server is
  // the workstations' user without rights on the schema.
  if (zv::test::ServerMode()) GTEST_SKIP() << "changes the schema, which the server's user may not";
  // Orthokeratology exam with a report, so the refused deletion has report and orthokeratology
  // rows to keep.
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "O", kHoje, Hora(9, 0));
  laudos.InsereLaudo(pac, codigo, -1, "", kHoje, Hora(10, 0));
  // The engine refuses the exam row itself, after its report and orthokeratology rows.
  m.dm->Operation("CREATE EXCEPTION RecusaExclusao 'exclusao recusada'").ExecSQL();
  m.dm->PCommitDataBase();
  m.dm->Operation(
          "CREATE TRIGGER RecusaExclusao FOR EXAMES BEFORE DELETE AS BEGIN "
          "EXCEPTION RecusaExclusao; END")
      .ExecSQL();
  m.dm->PCommitDataBase();
  auto b = Abre();
  Exame(*b, "OD");
  m.dialogs.answers = {MsgResult::Yes, MsgResult::Yes};
  // The engine's error comes out of the click.
  EXPECT_THROW(b->tbtExcluirExameClick(), fb::DatabaseError);
  // Exam, report and orthokeratology row survive the refusal, and so do the three files.
  EXPECT_EQ(exames.ContaExames(), 1);
  EXPECT_EQ(laudos.ContaLaudos(), 1);
  EXPECT_EQ(ConsultasNavegador(*m.dm).ValoresOrto(codigo).div, 9.5);
  for (char letra : {'a', 'd', 'm'})
    EXPECT_TRUE(std::filesystem::exists(CaminhoArquivoExame(root / "exames", pac, codigo, letra)));
  // The browser still opens it.
  b->MapaClick("Pelmo");
  EXPECT_EQ(Valor("entry"), "ProcessaMapaOrto");
}

// Another workstation in the middle of a save for the patient: its new exam and the patient's
// count written, not yet committed.
struct SalvamentoEmCurso {
  // Its own dialogs and data module, so it holds a connection apart from the browser's.
  zv::test::ScriptedDialogs dialogs;
  data::TDMPrincipal dm{dialogs};
  // The transaction stays open until Confirma is called or the object goes, holding the new exam
  // and the patient's row uncommitted.
  std::unique_ptr<data::TransacaoUnica> transacao;
  SalvamentoEmCurso(const std::string& banco, int pac, int med) {
    if (!dm.PSetDataBaseName(banco)) throw std::runtime_error("cannot connect to " + banco);
    transacao = std::make_unique<data::TransacaoUnica>(dm);
    // One right-eye exam at 11:00 by the given doctor.
    data::TDExames(dm).InsereExame(pac, med, kHoje, Hora(11, 0), "OD", 90, "T", "", "", "", 16,
                                   "1");
    // The patient's last exam and a count of 3, written in the same transaction.
    data::TDPacientes(dm).AtualizaExamesPaciente(pac, "OD 10/05/2024 11:00:00", 3);
  }
};

TEST_F(BrowserFixture, DeletingAnExamWaitsForAnotherWorkstationsSaveForThePatient) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(8, 0));
  const int codigo = NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  Exame(*b, "OS");
  // Started before the click, so the patient's row is already held.
  SalvamentoEmCurso outra(m.db.Name(), pac, otavio);
  // Commits the other save after 300 ms, while the deletion waits on the row.
  std::thread confirma([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    outra.transacao->Confirma();
  });
  // An exception becomes a failure instead of leaving the test, so the join below still runs; a
  // std::thread destroyed while joinable calls std::terminate.
  try {
    b->tbtExcluirExameClick();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  confirma.join();
  // Gone with its files; the count and the last exam take the other's exam in.
  EXPECT_EQ(exames.ResponsavelDoExame(codigo), 0);
  EXPECT_FALSE(std::filesystem::exists(CaminhoArquivoExame(root / "exames", pac, codigo, 'd')));
  const auto p = ConsultasNavegador(*m.dm).Paciente(pac);
  // The remaining 8:00 exam plus the other workstation's new one.
  EXPECT_EQ(p->totalExames, 2);
  // The last exam now comes from the other workstation's 11:00 exam.
  EXPECT_EQ(p->ultimoExame, "OD 10/05/2024 11:00");
}

TEST_F(BrowserFixture, AnExamHeldByAnotherWorkstationBeyondTheTriesIsKeptAndTheConflictTold) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  Exame(*b, "OS");
  {
    // The block keeps the other save open for the whole click and ends it before the rows are read
    // below.
    SalvamentoEmCurso outra(m.db.Name(), pac, otavio);  // never committed
    try {
      b->tbtExcluirExameClick();
      // Reached only if the click returned without throwing.
      ADD_FAILURE() << "deleted while another workstation was saving for the patient";
    } catch (const data::ConflitoPersistente& e) {
      EXPECT_EQ(std::string(e.what()),
                "O exame " + std::to_string(codigo) +
                    " não pôde ser excluído: outra estação está gravando exames deste paciente. "
                    "Tente novamente.");
    }
  }
  // The exam still belongs to its doctor.
  EXPECT_EQ(exames.ResponsavelDoExame(codigo), helena);
  for (char letra : {'a', 'd', 'm'})
    EXPECT_TRUE(std::filesystem::exists(CaminhoArquivoExame(root / "exames", pac, codigo, letra)));
  // The count is still 1: the other workstation's count of 3 was never committed.
  EXPECT_EQ(ConsultasNavegador(*m.dm).Paciente(pac)->totalExames, 1);
}

TEST_F(BrowserFixture, APatientWithExamsIsNotDeleted) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  NovoPaciente("Ana Reis");
  auto b = Abre();
  // A patient with an exam is refused with the message below.
  Paciente(*b, "Zeca Moura");
  b->tbtExcluirPacienteClick();
  EXPECT_EQ(m.dialogs.Texts().back(),
            "Não é possivel excluir o paciente Zeca Moura! \n\nPara excluir este paciente é "
            "preciso excluir todos os exames.");
  EXPECT_EQ(pacientes.ContaPacientes(), 2);
  // The patient without exams is asked about and removed, and the list drops it.
  Paciente(*b, "Ana Reis");
  b->tbtExcluirPacienteClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Confirma a exclusão do paciente 'Ana Reis'?");
  EXPECT_THAT(Nomes(*b), ElementsAre("Zeca Moura"));
}

// ------------------------------------------------------------------------------ export

TEST_F(BrowserFixture, ExportCutsLongLinesScramblesAndDecodesBack) {
  const int pac = NovoPaciente("Zeca Moura", "11.222");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  // Four sphere files and a coefficient file with an accented line and a 300-character line.
  for (int n = 1; n <= 4; ++n)
    WriteFileAtomic(root / ("Calibração/" + std::to_string(n) + ".txt"), "1.5 2.5\r\n");
  const std::string longa(300, 'x');
  WriteFileAtomic(root / "Calibração/Coef.txt", EncodeLines({"Ação", longa}));
  auto b = Abre();
  b->tbExportadorClick();
  // Nothing selected yet.
  EXPECT_EQ(m.dialogs.Texts().back(), "Por favor, selecione o exame que deseja exportar.");
  Exame(*b, "OD");
  // The name chosen has no extension; ".exp" is added.
  m.dialogs.fileAnswers = {root / "saida"};
  b->tbExportadorClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Arquivo exportado com sucesso.");

  const std::string bytes = ReadFileBytes(root / "saida.exp");
  // The first byte is 'Z' XORed with kChaveExportacao, so the file is not written as plain text.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 'Z' ^ kChaveExportacao);
  const auto linhas = LeExp(root / "saida.exp");
  // Going by the lines read, one '#' ends the header and one ends each of d, m, a and the four
  // sphere sections; the coefficient lines come last with none after them.
  ASSERT_EQ(std::count(linhas.begin(), linhas.end(), "#"), 8) << "d, m, a, 1..4, Coef";
  // The header: name, code, RG, eye, day, time, doctor.
  EXPECT_THAT(std::vector<std::string>(linhas.begin(), linhas.begin() + 8),
              ElementsAre("Zeca Moura", std::to_string(pac), "11.222", "Olho Direito", "10/05/2024",
                          "09:00:00", "Dra. Helena Prado", "#"));
  // The d file's first line follows the header.
  const auto d = DecodeLines(ReadFileBytes(CaminhoArquivoExame(root / "exames", pac, codigo, 'd')));
  EXPECT_EQ(linhas[8], d[0]);
  EXPECT_EQ(linhas[linhas.size() - 2], "Ação");
  // Lines are cut at 255 characters in the .exp file.
  EXPECT_EQ(linhas.back(), std::string(255, 'x')) << "cut to 255 characters";
  // The file ends with CR LF.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  m.dialogs.fileAnswers = {root / "aberto"};
  // The open export writes a CSV of section, key or index, value rows.
  b->tbExportadorAbertoClick();
  const std::string csv = ReadFileBytes(root / "aberto.csv");
  EXPECT_THAT(csv, HasSubstr("cabecalho,nome_paciente,Zeca Moura\r\n"));
  EXPECT_THAT(csv, HasSubstr("calibracao4,1,1.5,2.5\r\n"));
  EXPECT_THAT(csv, HasSubstr("coef,1,Ação\r\n"));
  EXPECT_THAT(csv, HasSubstr("coef,2," + longa + "\r\n")) << "the open export keeps it whole";
}

// The open export ends with the exam's indices as the axial map module computes them; a value
// the exam did not measure is an empty cell.  Without the module the exam still goes out,
// without the section, and the operator is told.
TEST_F(BrowserFixture, OpenExportAddsTheIndicesOfTheAxialMapModule) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  // A one-line coefficient file, so its single row comes right before the indices.
  WriteFileAtomic(root / "Calibração/Coef.txt", "1.5\r\n");
  for (int n = 1; n <= 4; ++n)
    WriteFileAtomic(root / ("Calibração/" + std::to_string(n) + ".txt"), "1.5 2.5\r\n");
  // Read in order, the nine values become k_curvo, k_plano, is, kisa, cilindro, the verdict,
  // eixo_curvo, eixo_plano and kmax, as the section below shows.
  setenv("ZV_VISUALIZAR_INDICES", "47.126,44.2,-1.624,nan,2.926,2,82,172,49.31", 1);
  auto b = Abre();
  view["cBoxMiniMapa"].checked = false;
  Exame(*b, "OD");
  m.dialogs.fileAnswers = {root / "aberto"};
  b->tbExportadorAbertoClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Arquivo exportado com sucesso.");
  const std::string csv = ReadFileBytes(root / "aberto.csv");
  // 47.126 becomes 47.13 and -1.624 becomes -1.62 with two decimals, axes 82 and 172 stay whole,
  // nan leaves kisa empty and the verdict value 2 is written as Suspeito.
  const std::string secao =
      "coef,1,1.5\r\n"
      "indices,k_curvo,47.13\r\nindices,eixo_curvo,82\r\nindices,k_plano,44.20\r\n"
      "indices,eixo_plano,172\r\nindices,cilindro,2.93\r\nindices,kmax,49.31\r\n"
      "indices,is,-1.62\r\nindices,kisa,\r\nindices,rastreamento,Suspeito\r\n";
  ASSERT_GE(csv.size(), secao.size());
  EXPECT_EQ(csv.substr(csv.size() - secao.size()), secao);

  // All zeros: the curved K and its axis become empty cells and the verdict becomes no result.
  setenv("ZV_VISUALIZAR_INDICES", "0,0,0,0,0,0,0,0,0", 1);
  m.dialogs.fileAnswers = {root / "sem-k"};
  b->tbExportadorAbertoClick();
  EXPECT_THAT(ReadFileBytes(root / "sem-k.csv"),
              HasSubstr("indices,k_curvo,\r\nindices,eixo_curvo,\r\n"));
  EXPECT_THAT(ReadFileBytes(root / "sem-k.csv"),
              HasSubstr("indices,kisa,\r\nindices,rastreamento,sem resultado\r\n"));

  // Without the module the export still succeeds, adds the module's error to the message and
  // leaves out the whole indices section.
  std::filesystem::remove(root / ("mapas/" + ModuleFileName("Pelmo")));
  m.dialogs.fileAnswers = {root / "sem-modulo"};
  b->tbExportadorAbertoClick();
  EXPECT_EQ(m.dialogs.Texts().back(),
            "Arquivo exportado com sucesso.\nOs índices ceratométricos não foram incluídos (Não "
            "foi possível processar o mapa selecionado. ERROMAP02).");
  const std::string semModulo = ReadFileBytes(root / "sem-modulo.csv");
  EXPECT_THAT(semModulo, HasSubstr("coef,1,1.5\r\n"));
  EXPECT_THAT(semModulo, Not(HasSubstr("indices,")));

  m.dialogs.fileAnswers = {root / "fechado"};
  b->tbExportadorClick();
  // The closed .exp format gains no indices line.
  for (const auto& linha : LeExp(root / "fechado.exp"))
    EXPECT_EQ(linha.find("indices"), std::string::npos) << "the .exp file does not change";
}

// A fresh installation has the calibration's coefficients but may lack the sphere files they
// were fitted from: the export goes on without them and says so.  Without Coef.txt nothing is
// written and the operator reads why.  A name typed with its extension keeps just one.
TEST_F(BrowserFixture, ExportNeedsCoefTxtButNotTheSphereFilesAndKeepsATypedExtension) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  // Two coefficient lines and no sphere files.
  WriteFileAtomic(root / "Calibração/Coef.txt", "1.5\r\n0.025\r\n");
  auto b = Abre();
  Exame(*b, "OD");
  // The typed ".exp" is kept once.
  m.dialogs.fileAnswers = {root / "saida.exp"};
  b->tbExportadorClick();
  EXPECT_EQ(m.dialogs.Texts().back(),
            "Arquivo exportado com sucesso.\nAs medidas das esferas da calibração não foram "
            "encontradas; o arquivo leva os coeficientes da calibração (Coef.txt) sem elas.");
  EXPECT_FALSE(std::filesystem::exists(root / "saida.exp.exp"));
  const auto linhas = LeExp(root / "saida.exp");
  ASSERT_GE(linhas.size(), 7u);
  // The first '#' closes the a section, the next four are the empty sphere sections, then come the
  // two coefficient lines.
  EXPECT_THAT(std::vector<std::string>(linhas.end() - 7, linhas.end()),
              ElementsAre("#", "#", "#", "#", "#", "1.5", "0.025"))
      << "four empty sphere sections, then Coef.txt";

  // An uppercase ".CSV" counts as the extension too.
  m.dialogs.fileAnswers = {root / "aberto.CSV"};
  b->tbExportadorAbertoClick();
  EXPECT_TRUE(std::filesystem::exists(root / "aberto.CSV"));
  EXPECT_FALSE(std::filesystem::exists(root / "aberto.CSV.csv"));

  // Without Coef.txt the export stops with the file's path and reason and writes nothing.
  std::filesystem::remove(root / "Calibração/Coef.txt");
  m.dialogs.fileAnswers = {root / "sem-coef"};
  b->tbExportadorClick();
  const std::string erro = m.dialogs.Texts().back();
  // Checks the message starts with the error and the quoted path.
  EXPECT_EQ(erro.rfind("Erro ao exportar o exame.\nNão foi possível abrir \"", 0), 0u) << erro;
  EXPECT_THAT(erro, HasSubstr("Coef.txt\": "));
  EXPECT_FALSE(std::filesystem::exists(root / "sem-coef.exp"));
}

// The tables of a spherical exam: 43.5 D on every ring, rings 8 pixels apart.
void GravaExameEsferico(const std::string& exames, int pac, int codigo) {
  auto esfera = std::make_unique<std::array<TMatrizAngAnel, 2>>();
  // Every angle's row in the first table holds 43.5 on rings 0 to 32.
  for (auto& linha : (*esfera)[0])
    for (int k = 0; k <= 32; ++k) linha[k] = 43.5;
  // The second table puts ring k at 8k pixels, so ring 32 sits at 256.
  for (auto& linha : (*esfera)[1])
    for (int k = 0; k <= 32; ++k) linha[k] = 8.0 * k;
  // Both tables are written as the exam's d and m tables with 32 rings.
  GravaTabelaD(exames, pac, codigo, (*esfera)[0], 32);
  GravaTabelaM(exames, pac, codigo, (*esfera)[1], 32);
}

// The DICOM export hands the exam to the exporter program beside the browser: a spherical
// exam gives a Corneal Topography Map file with the patient's name; an exam whose file is
// missing gives the program's reason and no file.
TEST_F(BrowserFixture, DicomExportWritesTheExamThroughTheExporterProgram) {
  const int pac = NovoPaciente("Zeca Moura", "11.222");
  const int codigo = NovoExame(pac, helena, "OS", "T", kHoje, Hora(9, 0));
  GravaExameEsferico(root / "exames", pac, codigo);
  auto b = Abre();
  // Without a selected exam only the reminder appears.
  b->tbExportadorDicomClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Por favor, selecione o exame que deseja exportar.");
  Exame(*b, "OS");
  // ".dcm" is added to the name chosen.
  m.dialogs.fileAnswers = {root / "saida"};
  b->tbExportadorDicomClick();
  EXPECT_EQ(m.dialogs.Texts().back(), "Arquivo DICOM exportado com sucesso.");
  const std::string dicom = ReadFileBytes(root / "saida.dcm");
  ASSERT_GT(dicom.size(), 132u);
  // A DICOM file begins with a 128-byte preamble followed by "DICM".
  EXPECT_EQ(dicom.substr(128, 4), "DICM");
  EXPECT_THAT(dicom, HasSubstr("1.2.840.10008.5.1.4.1.1.82.1"));
  EXPECT_THAT(dicom, HasSubstr("Zeca Moura"));

  // Removing the m file makes the exporter program fail with its own message, naming the file and
  // the exam's file prefix.
  std::filesystem::remove(CaminhoArquivoExame(root / "exames", pac, codigo, 'm'));
  m.dialogs.fileAnswers = {root / "sem-arquivo.dcm"};
  b->tbExportadorDicomClick();
  EXPECT_EQ(m.dialogs.Texts().back(),
            "Erro ao exportar o exame em DICOM.\nExame " + std::to_string(codigo) +
                " do paciente " + std::to_string(pac) + ": Arquivo m.txt não encontrado! (" +
                PrefixoArquivosExame(root / "exames", pac, codigo) + ")");
  // No output file is left behind.
  EXPECT_FALSE(std::filesystem::exists(root / "sem-arquivo.dcm"));
}

// With a PACS in the settings the browser's DICOM export is also stored there (storescp on
// 127.0.0.1); when the archive does not answer the file stays written and the operator is told.
TEST_F(BrowserFixture, DicomExportSendsToThePacsOfTheSettings) {
  const int pac = NovoPaciente("Zeca Moura");
  const int codigo = NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  GravaExameEsferico(root / "exames", pac, codigo);
  // The current INI is kept so the DICOM section can be appended to it.
  const std::string ini = ReadFileBytes(root / "Zarvik.ini");
  zv::test::TempDir recebidos;
  int porta = 0;
  {
    zv::test::ArquivoPacs pacs(recebidos.path());
    porta = pacs.Porta();
    // PACS gives host and port, AEPACS the archive's name, shown before them in the error below.
    WriteFileAtomic(root / "Zarvik.ini", ini + "[DICOM]\r\nPACS=127.0.0.1:" +
                                             std::to_string(porta) + "\r\nAEPACS=PACS\r\n");
    auto b = Abre();
    Exame(*b, "OD");
    m.dialogs.fileAnswers = {root / "enviado.dcm"};
    b->tbExportadorDicomClick();
    EXPECT_EQ(m.dialogs.Texts().back(), "Arquivo DICOM exportado com sucesso e enviado ao PACS.");
  }
  // The archive received exactly one file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(recebidos.path()),
                          std::filesystem::directory_iterator()),
            1);
  // Same settings, archive gone.
  auto b = Abre();
  Exame(*b, "OD");
  m.dialogs.fileAnswers = {root / "sem-pacs.dcm"};
  b->tbExportadorDicomClick();
  EXPECT_THAT(m.dialogs.Texts().back(),
              StartsWith("Arquivo DICOM exportado, mas não foi enviado ao PACS.\no PACS "
                         "PACS@127.0.0.1:" +
                         std::to_string(porta)));
  // The file is kept although sending failed.
  EXPECT_TRUE(std::filesystem::exists(root / "sem-pacs.dcm"));
}

// Cells a spreadsheet would run as formulas start with an apostrophe; numbers stay numbers.
TEST(ExportaCsv, CellsThatWouldRunAsFormulasStartWithAnApostrophe) {
  // Six of the first seven cells start with =, +, -, @, tab or CR; the seventh has '=' only inside
  // and stays as it is.
  std::vector<std::string> lista = {
      "=HYPERLINK(\"http://x\")", "+A1+1", "-2+3", "@SUM(A1)", "\tTab", "\rCR", "Dr. = Ok"};
  // After "#", the d section's one line, split into cells at spaces.
  lista.insert(lista.end(), {"#", "-1.25 +3 42 0,5 -x =1"});
  const std::string csv = MontaCsv(lista);
  // Header cells take their keys in order: nome_paciente, codigo_paciente, rg, olho, data, hora,
  // medico. A cell holding quotes is wrapped in quotes with each inner quote doubled.
  EXPECT_THAT(csv, HasSubstr("cabecalho,nome_paciente,\"'=HYPERLINK(\"\"http://x\"\")\"\r\n"));
  EXPECT_THAT(csv, HasSubstr("cabecalho,codigo_paciente,'+A1+1\r\n"));
  EXPECT_THAT(csv, HasSubstr("cabecalho,rg,'-2+3\r\n"));
  EXPECT_THAT(csv, HasSubstr("cabecalho,olho,'@SUM(A1)\r\n"));
  EXPECT_THAT(csv, HasSubstr("cabecalho,data,'\tTab\r\n"));
  // A CR in the cell also makes it quoted.
  EXPECT_THAT(csv, HasSubstr("cabecalho,hora,\"'\rCR\"\r\n"));
  EXPECT_THAT(csv, HasSubstr("cabecalho,medico,Dr. = Ok\r\n"));
  // Signed numbers stay as they are; "0,5" is quoted for its comma; "-x" and "=1" get the
  // apostrophe.
  EXPECT_THAT(csv, HasSubstr("d,1,-1.25,+3,42,\"0,5\",'-x,'=1\r\n"));
}

// ---------------------------------------------------------------------------- examples

TEST_F(BrowserFixture, ExamplesPageListsGroupsAndDisablesExamButtons) {
  auto b = Abre();
  // Page 1 is the examples page.
  view["pcExames"].itemIndex = 1;
  b->pcExamesChange();
  // New-exam and export buttons are off there.
  EXPECT_FALSE(view["tbNovoExame1"].enabled);
  EXPECT_FALSE(view["tbExportador"].enabled);
  // The first group lists the central examples with their eye.
  EXPECT_THAT(view["lswPrincipal"].items,
              ElementsAre("OD - Central01", "OD - Central02", "OD - Central03", "OD - Central04",
                          "OS - Central05", "OS - Central06"));
  // Cell 5 picks the orthokeratology group.
  b->GridExemplosSelectCell(5);
  EXPECT_THAT(view["lswPrincipal"].items, ElementsAre("Orto01", "Orto02", "Orto03", "Orto04"));
  // All four take picture index 3.
  EXPECT_THAT(b->FigurasExames(), ElementsAre(3, 3, 3, 3));
}

// The examples page shows no patient's exam in the panel; leaving an exam whose diagnosis is
// typed and not saved asks first, and No keeps the patients' page as it was.
TEST_F(BrowserFixture, ExamplesPageLeavesNoExamInThePanelAndAsksForAnUnsavedDiagnosis) {
  const int pac = NovoPaciente("Zeca Moura");
  NovoExame(pac, helena, "OD", "T", kHoje, Hora(9, 0));
  auto b = Abre();
  view["pnlInfoExame"].visible = true;
  Exame(*b, "OD");
  ASSERT_NE(view["lblExameID"].text, "");
  b->SpeedButton2Click();
  view["dbDiag"].text = "Astigmatismo regular";
  // No for the first change of page, Yes for the second.
  m.dialogs.answers = {MsgResult::No, MsgResult::Yes};

  view["pcExames"].itemIndex = 1;
  b->pcExamesChange();
  ASSERT_EQ(m.dialogs.shown.size(), 1u);
  EXPECT_EQ(m.dialogs.shown[0].text.rfind("Deseja descartar", 0), 0u);
  // No puts the page back to the patients and leaves the exam, its text and the new-exam button as
  // they were.
  EXPECT_EQ(view["pcExames"].itemIndex, 0);
  EXPECT_FALSE(b->ModoExemplos());
  ASSERT_TRUE(b->ExameSelecionado());
  EXPECT_EQ(view["dbDiag"].text, "Astigmatismo regular");
  EXPECT_TRUE(view["tbNovoExame1"].enabled);

  view["pcExames"].itemIndex = 1;
  b->pcExamesChange();
  // Yes moves to the examples page and clears every exam label and the diagnosis.
  EXPECT_EQ(m.dialogs.shown.size(), 2u);
  EXPECT_TRUE(b->ModoExemplos());
  EXPECT_FALSE(b->ExameSelecionado());
  for (const char* c : {"lblData", "lblHora", "lblResponsavel", "lblExameID", "dbDiag"})
    EXPECT_EQ(view[c].text, "") << c;
  EXPECT_FALSE(view["dbDiag"].enabled);
}

TEST_F(BrowserFixture, MapsOfAnExampleLoadTheFilesItsItemNamesAndKnowOrthokeratology) {
  // One table is written as both tables of each example.
  auto caixa = std::make_unique<std::array<TMatrizAngAnel, 1>>();
  auto* tabela = &(*caixa)[0];
  TMatrizAng aneis;
  // 16 rings at every angle.
  std::fill(std::begin(aneis), std::end(aneis), 16);
  const TPupila pupila = {0, 0, 0, 0};
  for (const auto& [nome, marca] :
       {std::pair{"Central03", 47.25}, std::pair{"Orto01", 41.5}, std::pair{"Orto02", 41.0},
        std::pair{"Orto03", 40.5}, std::pair{"Orto04", 40.0}}) {
    // Column 1 of every row gets the example's mark, which the module reports as its Dioptria:
    // 47.25 for Central03.
    for (auto& linha : *tabela) linha[1] = marca;
    GravaArquivosExame(root / ("exemplos/" + std::string(nome)), *tabela, *tabela, aneis, 320, 240,
                       pupila, 16);
  }
  auto b = Abre();
  view["pcExames"].itemIndex = 1;
  b->pcExamesChange();
  // Row 2 of the central group.
  view["lswPrincipal"].itemIndex = 2;  // "OD - Central03"
  b->MapaClick("Pelmo");
  EXPECT_EQ(Valor("entry"), "ProcessaMapa");
  EXPECT_EQ(Valor("Dioptria"), "47.25");
  std::filesystem::remove(root / "record.txt");
  // Group of cell 5; an example listed there counts as orthokeratology for the module call.
  b->GridExemplosSelectCell(5);
  view["lswPrincipal"].itemIndex = 0;  // "Orto01"
  b->MapaClick("Pelmo");
  EXPECT_EQ(Valor("entry"), "ProcessaMapaOrto");
  EXPECT_EQ(Valor("Dioptria"), "41.50");
  std::filesystem::remove(root / "record.txt");
  // Kandor receives the four orthokeratology examples, first at 41.5, last at 40.0.
  b->MapasClick("Kandor");
  EXPECT_EQ(Valor("lista"),
            "OOlho Direito - 10/01/01 00:00:00|OOlho Direito - 12/01/01 00:00:00|"
            "OOlho Direito - 14/01/01 00:00:00|OOlho Direito - 16/01/01 00:00:00|");
  EXPECT_EQ(Valor("entry"), "ProcessaMapasOrto");
  EXPECT_EQ(Valor("0Dioptria"), "41.50");
  EXPECT_EQ(Valor("3Dioptria"), "40.00");
  // Examples carry no orthokeratology values, so zeros go to the module.
  EXPECT_EQ(Valor("3Orto"), "0.00,0.00,0.00");
  std::filesystem::remove(root / "record.txt");
  b->MapasClick("Horvat");
  EXPECT_EQ(Valor("flag"), "1") << "Horvat's wizard takes the orthokeratology argument list";
  EXPECT_THAT(Valor("lista"), HasSubstr("OOlho Direito - 10/01/01 00:00:00|"));
  // No dialog appeared throughout.
  EXPECT_TRUE(m.dialogs.shown.empty()) << m.dialogs.Texts().front();
}

}  // namespace
}  // namespace zv::browser::test
