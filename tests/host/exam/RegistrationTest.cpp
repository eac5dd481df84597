// Registration windows over a real database: doctors form, doctor search, patient form and
// patient dialog, driven through fake views and scripted dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "CadastroCampos.h"
#include "FakeFormView.h"
#include "JanelaModulo.h"
#include "ScriptedDialogs.h"
#include "TamanhosColunas.h"
#include "TestDatabase.h"
#include "UDExames.h"
#include "UDMedicos.h"
#include "UDPacientes.h"
#include "UfrmCadastroMedicos.h"
#include "UfrmCadastroPacientes.h"
#include "UfrmConsultaMedicos.h"
#include "UfrmNovoPaciente.h"

namespace zv::exam {
namespace {

using test::FakeFormView;
using test::ScriptedDialogs;

// Builds a doctor row with sexo fixed to "F" and estadoCivil to "C"; cpf and crm default to empty,
// so only the search test gives them values to match on.
data::DadosMedico Medico(std::string nome, std::string cpf = "", std::string crm = "") {
  data::DadosMedico m;
  m.nome = std::move(nome);
  m.cpf = std::move(cpf);
  m.crm = std::move(crm);
  m.sexo = "F";
  m.estadoCivil = "C";
  return m;
}

// Inserts a patient through TDPacientes with only the name filled in, bypassing every form, so
// tests can seed the table or stand in for what the patient form would store.
void NovoPacienteDireto(data::TDMPrincipal& dm, const std::string& nome) {
  data::DadosPaciente p;
  p.nome = nome;
  data::TDPacientes(dm).InserePaciente(p, DateTime::Now(), 0);
}

// Members are built in declaration order, so db must come before medicos, which binds to the same
// dm; the test then counts, through medicos, the rows that the form stored.
struct DoctorsForm : ::testing::Test {
  test::ConnectedModule db;
  FakeFormView view;
  ScriptedDialogs dialogs;
  data::TDMedicos medicos{*db.dm};
  std::unique_ptr<TfrmCadastroMedicos> form;
  // Each call replaces the form; ativo is the name of the doctor to show first, and an empty name
  // gives the default row.
  void Show(const std::string& ativo = "") {
    form = std::make_unique<TfrmCadastroMedicos>(view, dialogs, *db.dm, ativo);
    form->FormShow();
  }
  // Example: "0011001 Cancelar" means Excluir, Atualizar and the name box are enabled, and the
  // delete button now reads "Cancelar".
  std::string Estados() {  // Adicionar, Alterar, Excluir, Atualizar, Localizar, navigator, name box
    std::string s;
    for (const char* c :
         {"sbtAdd", "sbtAlterar", "sbtDel", "sbtAtualizar", "sbtFind", "nbNext", "dbeNome"})
      s += view[c].enabled ? '1' : '0';
    return s + " " + view["sbtDel"].text;
  }
};

TEST_F(DoctorsForm, ButtonStatesFollowTheTable) {
  Show();
  // Empty table: only Add and the navigator are enabled, and the code display is hidden behind the
  // label.
  EXPECT_EQ(Estados(), "1000010 Excluir");
  EXPECT_EQ(view["lblCodigo"].text, "Nenhum médico cadastrado!!!");
  EXPECT_FALSE(view["dbtCodigo"].visible);

  form->sbtAddClick();
  // While adding, the delete button becomes "Cancelar" and the radio buttons start at masculine
  // and single.
  EXPECT_EQ(Estados(), "0011001 Cancelar");
  EXPECT_EQ(view["lblCodigo"].text, "Adcionando um novo médico");
  EXPECT_TRUE(view["rbtMasculino"].checked);
  EXPECT_TRUE(view["rbtSolteiro"].checked);

  view["dbeNome"].text = "Dra. Ana";
  form->sbtAtualizarClick();
  // Once saved, Add, Alterar, Excluir, Localizar and the navigator are enabled, but the name box
  // is read-only until the next edit.
  EXPECT_EQ(Estados(), "1110110 Excluir");
  EXPECT_EQ(view["lblCodigo"].text, "Código:");
  EXPECT_TRUE(view["dbtCodigo"].visible);

  form->sbtAlterarClick();
  EXPECT_EQ(Estados(), "0011001 Cancelar");
  view["dbeNome"].text = "typed, then cancelled";
  // In Alterando mode this button discards the edit. The box gets the stored name back and no row
  // is added.
  form->sbtDelClick();  // "Cancelar"
  EXPECT_EQ(Estados(), "1110110 Excluir");
  EXPECT_EQ(view["dbeNome"].text, "Dra. Ana");
  EXPECT_EQ(medicos.ContaMedicos(), 1);
}

// Both lists hold 27 entries. The residence list starts with a blank entry followed by AL and
// never has AC, while the birth-state list runs from AC to TO.
TEST_F(DoctorsForm, StateListsDifferBetweenBirthAndResidence) {
  Show();
  const auto nat = view["dbcEstadoNaturalidade"].items;
  const auto res = view["dbcEstado"].items;
  ASSERT_EQ(nat.size(), 27u);
  EXPECT_EQ(nat.front(), "AC");
  EXPECT_EQ(nat.back(), "TO");
  ASSERT_EQ(res.size(), 27u);
  EXPECT_EQ(res[0], "");
  EXPECT_EQ(res[1], "AL");
  EXPECT_EQ(std::count(res.begin(), res.end(), "AC"), 0);
}

TEST_F(DoctorsForm, AddStoresEveryBoxAndRefusesAnEmptyName) {
  Show();
  form->sbtAddClick();
  form->sbtAtualizarClick();
  // An empty name raises a single information dialog. The form stays in Adicionando and nothing
  // reaches the table.
  ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"Campo NOME é obrigatório!!!"});
  EXPECT_EQ(dialogs.shown[0].caption, "Informação");
  EXPECT_EQ(form->EstadoAtual(), TfrmCadastroMedicos::Estado::Adicionando);
  EXPECT_EQ(medicos.ContaMedicos(), 0);

  // Quotes and accents go in as typed; a box longer than its column is cut to the column.
  view["dbeNome"].text = "D'Ávila São João";
  view["dbeCRM"].text = "CRM-12345678901234567";  // 21 characters, column of 15
  view["dbcEstado"].text = "SP";
  view["rbtFeminino"].checked = true;
  view["rbtMasculino"].checked = false;
  form->sbtAtualizarClick();
  ASSERT_EQ(medicos.ContaMedicos(), 1);
  auto& q = db.dm->Operation("SELECT * FROM Medicos");
  q.Open();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "D'Ávila São João");
  // Traced: the first 15 characters of "CRM-12345678901234567" are "CRM-" plus "12345678901".
  EXPECT_EQ(q.FieldByName("CRM").AsString(), "CRM-12345678901");
  EXPECT_EQ(q.FieldByName("ESTADO").AsString(), "SP");
  EXPECT_EQ(q.FieldByName("SEXO").AsString(), "F");
  // "S" is the single default that sbtAddClick set; this test never touches the marital-status
  // buttons.
  EXPECT_EQ(q.FieldByName("ESTADOCIVIL").AsString(), "S");
  q.Close();
  // After the save the box shows the stored name, unchanged, quotes and accents included.
  EXPECT_EQ(view["dbeNome"].text, "D'Ávila São João");
}

// Unlike adding, editing does not refuse an empty name: the empty text is stored on the same row.
TEST_F(DoctorsForm, EditingStoresAnEmptiedNameAndKeepsTheRow) {
  medicos.InsereMedico(Medico("Alfa"));
  medicos.InsereMedico(Medico("Beta"));
  Show("BETA");  // the active doctor, found without regard to case
  EXPECT_EQ(view["dbeNome"].text, "Beta");
  form->sbtAlterarClick();
  view["dbeNome"].text = "";
  form->sbtAtualizarClick();
  EXPECT_EQ(data::TDMedicos(*db.dm).NomeDoMedico(form->CodigoAtual()), "");
  // Beta was inserted right after Alfa, so its code is Alfa's plus one. The form stays on the row
  // it edited.
  EXPECT_EQ(view["dbtCodigo"].text, std::to_string(medicos.CodigoDoMedico("Alfa") + 1));
}

TEST_F(DoctorsForm, DeleteRefusesADoctorWithExamsAndAsksForTheOthers) {
  medicos.InsereMedico(Medico("Com Exame"));
  medicos.InsereMedico(Medico("Sem Exame"));
  NovoPacienteDireto(*db.dm, "Paciente");
  const int comExame = medicos.CodigoDoMedico("Com Exame");
  // The exam links "Com Exame" to a patient. That link is what makes the first delete be refused.
  data::TDExames(*db.dm).InsereExame(data::TDPacientes(*db.dm).CodigoDoPaciente("Paciente"),
                                     comExame, DateTime::Now(), DateTime::Now(), "OD", 90, "T", "",
                                     "", "", 16, "4");
  Show("Com Exame");
  form->sbtDelClick();
  // The refusal shows one message and asks nothing, and both doctors remain.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Não é possivel excluir o Dr(a) Com Exame.\nPara excluir é preciso excluir todos os "
            "pacientes vinculados.");
  EXPECT_EQ(dialogs.shown[0].caption, "Infomração");
  EXPECT_EQ(medicos.ContaMedicos(), 2);

  // nbLastClick moves to the last row, "Sem Exame", which has no exam, so this time the form asks
  // for confirmation.
  form->nbLastClick();
  dialogs.answers = {MsgResult::No};
  form->sbtDelClick();
  EXPECT_EQ(dialogs.shown.back().text, "Deseja excluir o médico Sem Exame ?");
  EXPECT_EQ(medicos.ContaMedicos(), 2);

  form->nbLastClick();
  form->sbtDelClick();  // Yes
  EXPECT_EQ(medicos.ContaMedicos(), 1);
  // After the delete the form shows the first remaining row.
  EXPECT_EQ(view["dbeNome"].text, "Com Exame");  // the first row
}

TEST_F(DoctorsForm, ClosingWithUnsavedTypingAsksToSave) {
  // Each answer gets a fresh module, view and dialogs, so the row count starts at zero: Yes stores
  // the typed doctor and No discards it.
  for (const auto& [answer, stored] : {std::pair{MsgResult::Yes, 1}, std::pair{MsgResult::No, 0}}) {
    test::ConnectedModule fresh;
    FakeFormView v;
    ScriptedDialogs d;
    TfrmCadastroMedicos f(v, d, *fresh.dm, "");
    f.FormShow();
    f.sbtAddClick();
    v["dbeNome"].text = "Novo";
    d.answers = {answer};
    f.FormClose();
    EXPECT_EQ(d.shown.at(0).text, "Deseja salvar as alterações?");
    EXPECT_EQ(data::TDMedicos(*fresh.dm).ContaMedicos(), stored);
  }
}

// The search matches the text anywhere in the column and ignores case. Quote, % and _ count as
// plain characters, not wildcards.
TEST_F(DoctorsForm, SearchFindsTheTextAnywhereAndTakesItLiterally) {
  medicos.InsereMedico(Medico("Zeta", "99123000"));
  medicos.InsereMedico(Medico("Alfa", "12300000"));
  medicos.InsereMedico(Medico("Beta", "13200000"));
  medicos.InsereMedico(Medico("O'Brien", "", "50%"));
  Show();
  FakeFormView sv;
  // The search window passes the chosen doctor's code to this callback. Routing it to Localiza
  // makes a double-click move the doctors form.
  TfrmConsultaMedicos busca(sv, *db.dm, [&](int c) { form->Localiza(c); });
  busca.FormShow();
  // The button stays disabled until edtPesquisaChange sees some text.
  EXPECT_FALSE(sv["btnConsultar"].enabled);
  struct Caso {
    const char* criterio;
    const char* texto;
    std::vector<std::string> nomes;
  };
  const std::string longo(51, 'e');
  // Traced: CPF "123" appears in Zeta's "99123000" and Alfa's "12300000" but not in "13200000".
  // "5_" finds nothing because "_" is matched literally, and no CRM contains "5_".
  for (const Caso& c : std::vector<Caso>{{"rbtCPF", "123", {"Alfa", "Zeta"}},
                                         {"rbtNome", "'bri", {"O'Brien"}},
                                         {"rbtNome", "ET", {"Beta", "Zeta"}},
                                         {"rbtCRM", "0%", {"O'Brien"}},
                                         {"rbtCRM", "5_", {}},
                                         // Longer than the column: nothing, and no error.
                                         {"rbtCPF", "123456789012", {}},
                                         {"rbtNome", longo.c_str(), {}}}) {
    // Clears all four criteria so that only the case's own radio button is checked.
    for (const char* r : {"rbtNome", "rbtRG", "rbtCPF", "rbtCRM"}) sv[r].checked = false;
    sv[c.criterio].checked = true;
    sv["edtPesquisa"].text = c.texto;
    busca.edtPesquisaChange();
    EXPECT_TRUE(sv["btnConsultar"].enabled);
    busca.btnConsultarClick();
    std::vector<std::string> nomes;
    // The list's value holds the row count, and column 1 holds the doctor's name.
    for (int i = 0; i < sv["lswResultado"].value; ++i)
      nomes.push_back(sv.Cell("lswResultado", 1, i));
    EXPECT_EQ(nomes, c.nomes) << c.criterio << " " << c.texto;
  }
  sv["rbtCPF"].checked = true;
  sv["rbtCRM"].checked = false;
  sv["edtPesquisa"].text = "123";
  busca.btnConsultarClick();
  // Row 1 of the CPF "123" results is Zeta, because Alfa is row 0. The double-click closes the
  // search window and moves the doctors form.
  busca.lswResultadoDblClick(1);  // Zeta
  EXPECT_TRUE(sv.closed);
  EXPECT_EQ(view["dbeNome"].text, "Zeta");
}

// ---- patients ----

struct Navegador : NavegadorExames {
  // Records the browser calls in the order made: "recarrega" for a doctor reload, and "code |
  // filter" for each selection.
  std::vector<std::string> chamadas;
  // medico and quantidade are what the dialog reads back as the current doctor and the number of
  // doctors.
  std::string medico = "*** Todos";
  int quantidade = 3;
  void RecarregaMedicos() override { chamadas.push_back("recarrega"); }
  void SelecionaPaciente(int codPaciente, const std::string& filtro) override {
    chamadas.push_back(std::to_string(codPaciente) + " | " + filtro);
  }
  std::string MedicoAtual() const override { return medico; }
  int QuantidadeMedicos() const override { return quantidade; }
};

struct PatientDialog : ::testing::Test {
  test::ConnectedModule db;
  FakeFormView view;
  ScriptedDialogs dialogs;
  Navegador navegador;
  std::vector<std::string> cadastros;  // names the patient form was opened with
  std::string nomeGravado;             // what the patient form "stores"
  // The lambda stands in for the patient form. It records the name the form was opened with and
  // stores nomeGravado when that is non-empty. It returns nomeGravado, so an empty value behaves
  // as a form that stored nothing.
  std::unique_ptr<TfrmNovoPaciente> Abre(bool autoExame) {
    auto d = std::make_unique<TfrmNovoPaciente>(view, dialogs, *db.dm, navegador, autoExame,
                                                [this](const std::string& nome) {
                                                  cadastros.push_back(nome);
                                                  if (!nomeGravado.empty())
                                                    NovoPacienteDireto(*db.dm, nomeGravado);
                                                  return nomeGravado;
                                                });
    d->FormShow();
    return d;
  }
  // The grid's value is its row count, and column 1 holds the patient name.
  std::vector<std::string> Nomes() {
    std::vector<std::string> nomes;
    for (int i = 0; i < view["DBGrid1"].value; ++i) nomes.push_back(view.Cell("DBGrid1", 1, i));
    return nomes;
  }
};

TEST_F(PatientDialog, SearchAsYouTypeListsNamesBeginningWithTheText) {
  for (const char* n : {"Maria Jo", "joão", "Jose", "JOANA", "Ana", "Jo%ge", "O'Neil"})
    NovoPacienteDireto(*db.dm, n);
  auto d = Abre(false);
  EXPECT_EQ(Nomes().size(), 7u);
  // The text must start the name: "Maria Jo" never matches "jo". Case is ignored even for accented
  // letters, so "JOÃ" finds "joão". %, ' and _ are literal, so "j_" finds nothing.
  const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
      {"jo", {"JOANA", "Jo%ge", "Jose", "joão"}},
      {"JOÃ", {"joão"}},
      {"jo%", {"Jo%ge"}},
      {"o'n", {"O'Neil"}},
      {"j_", {}},
  };
  for (const auto& [texto, nomes] : casos) {
    view["edtNomePac"].text = texto;
    d->edtNomePacKeyUp();
    EXPECT_EQ(Nomes(), nomes) << texto;
  }
  // Clearing the box brings back all seven patients.
  view["edtNomePac"].text = "";
  d->edtNomePacKeyUp();
  EXPECT_EQ(Nomes().size(), 7u);
  // Row 0 of the full list is "Ana", and a single click copies it into the name box.
  d->DBGrid1CellClick(0);
  EXPECT_EQ(view["edtNomePac"].text, "Ana");
}

// A name as long as its column is found by the whole name; a longer one finds nothing.
TEST_F(PatientDialog, ANameAsLongAsItsColumnIsFoundAndALongerOneFindsNothing) {
  // 49 letters plus "Ã" make 50 characters but 51 UTF-8 bytes, so the search has to count
  // characters to accept the whole name.
  const std::string nome = std::string(49, 'L') + "Ã";
  NovoPacienteDireto(*db.dm, nome);
  auto d = Abre(false);
  view["edtNomePac"].text = nome;
  d->edtNomePacKeyUp();
  EXPECT_EQ(Nomes(), std::vector<std::string>{nome});
  view["edtNomePac"].text = nome + "x";
  d->edtNomePacKeyUp();
  EXPECT_TRUE(Nomes().empty());
}

// Every box of the registration forms holds what its column holds.
TEST(CamposCadastro, EveryBoxHasItsColumnsLength) {
  // Each registration box's tamanho must equal the length the database reports for its column,
  // checked for both tables.
  for (const auto& [tabela, campos] :
       {std::pair{"PACIENTES", &kCamposPaciente}, std::pair{"MEDICOS", &kCamposMedico}})
    for (const CampoCadastro& c : *campos)
      EXPECT_EQ(c.tamanho, data::TamanhoColuna(tabela, c.coluna)) << tabela << "." << c.coluna;
}

TEST_F(PatientDialog, ContinuarWithAnExistingNameRegistersNothing) {
  NovoPacienteDireto(*db.dm, "Pedro Alves");
  navegador.quantidade = 1;
  navegador.medico = "Dr. X";
  auto d = Abre(true);
  view["edtNomePac"].text = "Pedro Alves";
  // With autoExame on, an existing name skips the patient form and selects that patient's code
  // with the current doctor as the filter.
  d->Button1Click();
  EXPECT_TRUE(cadastros.empty());
  EXPECT_EQ(navegador.chamadas,
            std::vector<std::string>{
                std::to_string(data::TDPacientes(*db.dm).CodigoDoPaciente("Pedro Alves")) +
                " | Dr. X"});
  EXPECT_FALSE(d->AbreNovoExame());
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(data::TDPacientes(*db.dm).ContaPacientes(), 1);
}

TEST_F(PatientDialog, ContinuarRegistersANewPatientAndAsksForTheExam) {
  NovoPacienteDireto(*db.dm, "Pedro Alves");
  auto d = Abre(true);
  // The name check is case-sensitive, so "pedro alves" counts as a new patient and the form opens
  // with the text as typed.
  view["edtNomePac"].text = "pedro alves";  // another case: another name
  nomeGravado = "Pedro Alves Filho";
  d->Button1Click();
  EXPECT_EQ(cadastros, std::vector<std::string>{"pedro alves"});
  // A new patient makes the browser reload its doctors first, then select the new code with the
  // "*** Sem Exames" filter.
  EXPECT_EQ(navegador.chamadas,
            (std::vector<std::string>{
                "recarrega",
                std::to_string(data::TDPacientes(*db.dm).CodigoDoPaciente("Pedro Alves Filho")) +
                    " | *** Sem Exames"}));
  EXPECT_TRUE(d->AbreNovoExame());
  // The chosen patient is the name the form returned, not the text typed in the dialog.
  EXPECT_EQ(d->PacienteEscolhido(), "Pedro Alves Filho");
}

TEST_F(PatientDialog, CancelledFormOrEmptyNameOpensNothing) {
  auto d = Abre(true);
  d->Button1Click();
  // An empty name only shows this message and leaves the dialog open.
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Digite o nome do Paciente!!!"});
  EXPECT_FALSE(view.closed);
  view["edtNomePac"].text = "Novo";
  // The form opens once, and its empty return means nothing is selected and no exam is opened.
  d->Button1Click();  // the form stores nothing
  EXPECT_EQ(cadastros.size(), 1u);
  EXPECT_TRUE(navegador.chamadas.empty());
  EXPECT_FALSE(d->AbreNovoExame());
}

// Names may repeat: the row double-clicked and the patient just registered are handed to the
// browser by their codes.
TEST_F(PatientDialog, PatientsOfARepeatedNameAreSelectedByTheirCode) {
  NovoPacienteDireto(*db.dm, "Ana Reis");
  NovoPacienteDireto(*db.dm, "Ana Reis");
  auto d = Abre(true);
  ASSERT_EQ(Nomes(), (std::vector<std::string>{"Ana Reis", "Ana Reis"}));
  for (int linha : {1, 0}) {
    navegador.chamadas.clear();
    // Each row hands over its own code from column 0, so two equal names still reach the browser
    // as two different patients.
    d->DBGrid1DblClick(linha);
    EXPECT_EQ(navegador.chamadas,
              std::vector<std::string>{view.Cell("DBGrid1", 0, linha) + " | *** Todos"});
  }
  d = Abre(true);
  navegador.chamadas.clear();
  view["edtNomePac"].text = "ana reis";
  nomeGravado = "Ana Reis";
  d->Button1Click();
  // The highest code is the row just registered, and the selection uses that code rather than the
  // first "Ana Reis".
  auto& q = db.dm->Operation("SELECT MAX(Codigo) AS Codigo FROM Pacientes");
  q.Open();
  const int novo = static_cast<int>(q.FieldByName("Codigo").AsInteger());
  q.Close();
  EXPECT_EQ(navegador.chamadas,
            (std::vector<std::string>{"recarrega", std::to_string(novo) + " | *** Sem Exames"}));
}

TEST_F(PatientDialog, DoubleClickSelectsWithAllDoctors) {
  NovoPacienteDireto(*db.dm, "Rui");
  auto d = Abre(true);
  // A row past the end is ignored: nothing is selected and the dialog stays open.
  d->DBGrid1DblClick(5);  // no such row
  EXPECT_FALSE(view.closed);
  d->DBGrid1DblClick(0);
  EXPECT_EQ(navegador.chamadas,
            std::vector<std::string>{
                std::to_string(data::TDPacientes(*db.dm).CodigoDoPaciente("Rui")) + " | *** Todos"});
  EXPECT_TRUE(d->AbreNovoExame());
  EXPECT_EQ(d->PacienteEscolhido(), "Rui");
}

struct PatientForm : ::testing::Test {
  test::ConnectedModule db;
  FakeFormView view;
  ScriptedDialogs dialogs;
};

TEST_F(PatientForm, AddStoresTheBoxesInProcedureOrder) {
  TfrmCadastroPacientes form(view, dialogs, *db.dm, "Add");
  // A name of one blank counts as empty when OK is pressed.
  form.PreparaInclusao(" ");
  form.sbtOkClick();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Digite o nome do paciente ..."});
  EXPECT_EQ(dialogs.shown[0].caption, "Atenção");
  EXPECT_FALSE(view.closed);

  const std::vector<std::pair<const char*, const char*>> boxes = {
      {"dbeNome", "Lúcia \"Lu\" D'Arc"},
      {"dbeRG", "RG1"},
      {"dbeCPF", "CPF1"},
      {"dbeConjuge", "Conj"},
      {"dbeDataNascimento", "01/02/1990"},
      {"dbeNaturalidade", "Nat"},
      {"dbcEstadoNaturalidade", "MG"},
      {"dbePai", "Pai"},
      {"dbeMae", "Mae"},
      {"dbeRua", "Rua"},
      {"dbeComplemento", "Comp"},
      {"dbeBairro", "Bai"},
      {"dbeCidade", "Cid"},
      {"dbcEstado", "RJ"},
      {"dbeCEP", "12345-678"},
      {"dbeFone", "111"},
      {"dbeCelular", "222"},
      {"dbeConvenio", "Conv"},
      {"dbeProfissao", "Prof"},
      {"dbcTipoSang", "AB-"}};
  // Every box gets a distinct text, and the quotes in the name must be stored as typed.
  for (const auto& [c, t] : boxes) view[c].text = t;
  view["rbtCasado"].checked = true;
  view["rbtSolteiro"].checked = false;
  form.sbtOkClick();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(form.NomeGravado(), "Lúcia \"Lu\" D'Arc");
  auto& q = db.dm->Operation("SELECT * FROM Pacientes");
  q.Open();
  // kCamposPaciente maps each control to its column. Each box listed above is checked against the
  // column it maps to.
  for (const auto& c : kCamposPaciente) {
    for (const auto& [box, texto] : boxes) {
      if (box == std::string(c.controle)) {
        EXPECT_EQ(q.FieldByName(c.coluna).AsString(), texto);
      }
    }
  }
  // The sex radio buttons were not touched, so the default "M" is stored. No exams have been done
  // yet, so the total starts at 0.
  EXPECT_EQ(q.FieldByName("SEXO").AsString(), "M");
  EXPECT_EQ(q.FieldByName("ESTADOCIVIL").AsString(), "C");
  EXPECT_EQ(q.FieldByName("TOTALEXAMES").AsInteger(), 0);
  q.Close();
}

TEST_F(PatientForm, EditingWithAnEmptyNameKeepsTheStoredName) {
  NovoPacienteDireto(*db.dm, "Original");
  const int codigo = data::TDPacientes(*db.dm).CodigoDoPaciente("Original");
  TfrmCadastroPacientes form(view, dialogs, *db.dm, "Atualiza");
  form.PreparaEdicao(codigo);
  EXPECT_EQ(view["dbeNome"].text, "Original");
  // A blank name in edit mode keeps the stored name, while the other boxes, such as Cidade, are
  // still saved.
  view["dbeNome"].text = " ";
  view["dbeCidade"].text = "Recife";
  form.sbtOkClick();
  EXPECT_EQ(data::TDPacientes(*db.dm).NomeDoPaciente(codigo), "Original");
  auto& q = db.dm->Operation("SELECT Cidade FROM Pacientes");
  // The comma operator opens the query before the field is read.
  EXPECT_EQ((q.Open(), q.FieldByName("CIDADE").AsString()), "Recife");
  q.Close();

  FakeFormView v2;
  TfrmCadastroPacientes cancel(v2, dialogs, *db.dm, "Atualiza");
  cancel.PreparaEdicao(codigo);
  v2["dbeNome"].text = "Never stored";
  // Cancelling an edit writes nothing, so the name typed into the second view never reaches the
  // table.
  cancel.sbtCancelarClick();
  EXPECT_EQ(data::TDPacientes(*db.dm).NomeDoPaciente(codigo), "Original");
}

// Every control a model addresses exists, by that name, in its Qt view.
TEST(RegistrationViews, ModelsAddressOnlyControlsOfTheirViews) {
  test::ConnectedModule db;
  Navegador navegador;
  // UsedNames holds every control name a model touched. Each must be the widget's own objectName
  // or the name of one of its descendants.
  const auto confere = [](QWidget& w, const FakeFormView& fake) {
    for (const auto& nome : fake.UsedNames())
      EXPECT_TRUE(w.objectName().toStdString() == nome ||
                  w.findChild<QObject*>(QString::fromStdString(nome)))
          << nome;
  };
  {
    FakeFormView fake;
    ScriptedDialogs d;
    TfrmCadastroMedicos m(fake, d, *db.dm, "");
    m.FormShow();
    // Each model is driven past FormShow so that it touches the controls used by its actions too,
    // not only those used at start-up.
    m.sbtAddClick();
    TfrmCadastroMedicosView v(*db.dm, "");
    confere(v, fake);
  }
  {
    FakeFormView fake;
    TfrmConsultaMedicos m(fake, *db.dm, [](int) {});
    m.FormShow();
    m.btnConsultarClick();
    TfrmConsultaMedicosView v(*db.dm, [](int) {});
    confere(v, fake);
  }
  {
    FakeFormView fake;
    ScriptedDialogs d;
    TfrmCadastroPacientes m(fake, d, *db.dm, "Add");
    m.PreparaInclusao("x");
    m.FormShow();
    TfrmCadastroPacientesView v(*db.dm, "Add");
    confere(v, fake);
  }
  {
    FakeFormView fake;
    ScriptedDialogs d;
    TfrmNovoPaciente m(fake, d, *db.dm, navegador, false, nullptr);
    m.FormShow();
    m.DBGrid1CellClick(0);
    // The Qt view is built on its own, separately from the model, so the check compares two
    // independent sets of names.
    TfrmNovoPacienteView v(*db.dm, navegador, false);
    confere(v, fake);
  }
}

// F1 and the "?" button of the doctor and patient forms open the registration topic.
TEST(RegistrationViews, HelpOpensTheRegistrationTopic) {
  test::ConnectedModule db;
  TfrmCadastroMedicosView medicos(*db.dm, "");
  TfrmCadastroPacientesView pacientes(*db.dm, "Add");
  for (QDialog* janela : std::initializer_list<QDialog*>{&medicos, &pacientes}) {
    SCOPED_TRACE(janela->objectName().toStdString());
    // TopicoDaAjuda returns the help topic raised while the action runs. The topic must be
    // "cadastro" for both F1 and SpeedButton3.
    EXPECT_EQ(test::TopicoDaAjuda(janela, [&] { QTest::keyClick(janela, Qt::Key_F1); }),
              "cadastro");
    EXPECT_EQ(test::TopicoDaAjuda(
                  janela, [&] { janela->findChild<QAbstractButton*>("SpeedButton3")->click(); }),
              "cadastro");
    // Hides the window so the next window's key events are not sent to this one.
    janela->hide();
  }
}

}  // namespace
}  // namespace zv::exam
