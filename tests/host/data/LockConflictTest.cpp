// Two workstations (two connections) writing the same rows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ConflitoDeBloqueio.h"
#include "TestDatabase.h"
#include "UDExames.h"
#include "UDLaudos.h"
#include "UDMedicos.h"
#include "UDPacientes.h"

namespace zv::data {
namespace {

TEST(LockConflict, SecondWriterFailsAtOnceAndNothingStoredIsLost) {
  test::ConnectedModule first;
  TDMedicos(*first.dm).InsereMedico({.nome = "Dr. Rui Lopes"});
  TDPacientes(*first.dm).InserePaciente({.nome = "Marta Dias"}, DateTime{2020, 5, 5}, 0);
  TDExames examesA(*first.dm);
  examesA.InsereExame(1, 1, {2020, 5, 5}, {1899, 12, 30, 10, 0, 0}, "OS", 88, "T", "", "Diag A", "",
                      16, "1");
  const int codigo = examesA.IndiceExames();

  // The second workstation attaches to the same database (the same process: the embedded
  // engine lets one process only open a file).
  test::ScriptedDialogs dialogsB;
  TDMPrincipal second(dialogsB);
  ASSERT_TRUE(second.PSetDataBaseName(first.db.Name()));
  TDExames examesB(second);

  // The first marks the backup of the exam and has not committed yet: it holds the row.
  examesA.MarcaBackupExame(codigo, "BK-A");
  try {
    examesB.AtualizaDiagnostico(codigo, "Diag B");
    FAIL() << "the second writer was not stopped";
  } catch (const fb::DatabaseError& e) {
    EXPECT_EQ(e.GdsCode(), 335544336L) << e.what();
    EXPECT_EQ(e.SqlCode(), -913) << e.what();
    EXPECT_NE(std::string(e.what()).find("deadlock"), std::string::npos) << e.what();
  }
  first.dm->PCommitDataBase();

  // What the first stored is there; the second's failed change left nothing behind and its
  // connection works on: repeating the operation now succeeds.
  auto& q = second.Operation("SELECT Backup, Diag FROM Exames WHERE Codigo = :Codigo");
  q.SetParam("Codigo", codigo);
  q.Open();
  EXPECT_EQ(q.FieldByName("Backup").AsString(), "BK-A");
  EXPECT_EQ(q.FieldByName("Diag").AsString(), "Diag A");
  examesB.AtualizaDiagnostico(codigo, "Diag B");
  first.dm->PCommitDataBase();
  auto& check = first.dm->Operation("SELECT Backup, Diag FROM Exames WHERE Codigo = :Codigo");
  check.SetParam("Codigo", codigo);
  check.Open();
  EXPECT_EQ(check.FieldByName("Backup").AsString(), "BK-A");
  EXPECT_EQ(check.FieldByName("Diag").AsString(), "Diag B");
  EXPECT_EQ(TDExames(second).ContaExames(), 1);
}

// A second workstation on the same database (the same process: the embedded engine lets one
// process only open a file).
struct OutraEstacao {
  test::ScriptedDialogs dialogs;
  TDMPrincipal dm{dialogs};
  explicit OutraEstacao(const std::string& banco) {
    if (!dm.PSetDataBaseName(banco)) throw std::runtime_error("cannot connect to " + banco);
  }
};

// The rows a save of exams holds until it commits: a new exam and the patient's count.
void SalvaExameSemConfirmar(TDMPrincipal& dm, int paciente, int medico) {
  TDExames(dm).InsereExame(paciente, medico, {2021, 6, 1}, {1899, 12, 30, 11, 0, 0}, "OD", 90, "T",
                           "", "", "", 16, "1");
  TDPacientes(dm).AtualizaExamesPaciente(paciente, "OD 01/06/2021 11:00:00", 2);
}

// How many rows of `tabela` have the code, as text.
std::string Quantos(TDMPrincipal& dm, const std::string& tabela, int codigo) {
  auto& q = dm.Operation("SELECT COUNT(*) AS N FROM " + tabela + " WHERE Codigo = :Codigo");
  q.SetParam("Codigo", codigo);
  q.Open();
  const std::string n = q.FieldByName("N").AsString();
  q.Close();
  return n;
}

// Deleting and editing while another workstation holds the rows: the change waits for the
// other's commit and then goes through; a conflict that outlasts the tries is told in
// Portuguese, naming what was not changed, and changes nothing.
class ConflitoNaEdicao : public ::testing::Test {
 protected:
  void SetUp() override {
    TDMedicos(*m.dm).InsereMedico({.nome = "Dr. Rui Lopes"});
    TDMedicos(*m.dm).InsereMedico({.nome = "Dra. Sara Nunes"});
    TDPacientes pacientes(*m.dm);
    pacientes.InserePaciente({.nome = "Marta Dias"}, DateTime{2020, 5, 5}, 1);
    pacientes.InserePaciente({.nome = "Caio Prates"}, DateTime{2020, 5, 5}, 0);
    marta = pacientes.CodigoDoPaciente("Marta Dias");
    caio = pacientes.CodigoDoPaciente("Caio Prates");
    rui = TDMedicos(*m.dm).CodigoDoMedico("Dr. Rui Lopes");
    sara = TDMedicos(*m.dm).CodigoDoMedico("Dra. Sara Nunes");
    TDExames exames(*m.dm);
    exames.InsereExame(marta, rui, {2020, 5, 5}, {1899, 12, 30, 10, 0, 0}, "OS", 88, "T", "", "",
                       "", 16, "1");
    exame = exames.IndiceExames();
    laudo = TDLaudos(*m.dm).InsereLaudo(marta, -1, exame, "", {2020, 5, 5}, {1899, 12, 30, 10, 5});
  }

 public:
  test::ConnectedModule m;
  int marta = 0, caio = 0, rui = 0, sara = 0, exame = 0, laudo = 0;
};

struct Caso {
  const char* nome;
  // What the other workstation writes and has not committed yet.
  std::function<void(TDMPrincipal& outra, const ConflitoNaEdicao& f)> segura;
  // The change this workstation makes meanwhile.
  std::function<void(TDMPrincipal& dm, const ConflitoNaEdicao& f)> altera;
  // Reads what the change left, once both are done.
  std::function<std::string(TDMPrincipal& dm, const ConflitoNaEdicao& f)> resultado;
  std::string esperado;
  std::string recusa;  // the message when the other never commits
};

std::vector<Caso> Casos() {
  return {
      {"patient edited while a save for the patient runs",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         SalvaExameSemConfirmar(o, f.marta, f.rui);
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) {
         TDPacientes(dm).AtualizaPaciente(f.marta, {.nome = "Marta Dias Souza"});
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) {
         return TDPacientes(dm).NomeDoPaciente(f.marta) + " " +
                std::to_string(TDPacientes(dm).TotalExamesDoPaciente(f.marta));
       },
       "Marta Dias Souza 2",
       "Os dados do paciente Marta Dias Souza não puderam ser alterados: outra estação está "
       "gravando dados deste paciente. Tente novamente."},
      {"patient deleted while another workstation edits it",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         TDPacientes(o).AtualizaPaciente(f.caio, {.nome = "Caio Prates Filho"});
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { TDPacientes(dm).ExcluiPaciente(f.caio); },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { return Quantos(dm, "Pacientes", f.caio); },
       "0", ""},
      {"doctor edited while another workstation edits it",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         TDMedicos(o).AtualizaMedico(f.sara, {.nome = "Dra. Sara Nunes Lima"});
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) {
         TDMedicos(dm).AtualizaMedico(f.sara, {.nome = "Dra. Sara N. Lima", .crm = "1234"});
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) {
         return TDMedicos(dm).NomeDoMedico(f.sara);
       },
       "Dra. Sara N. Lima", ""},
      {"doctor deleted while another workstation edits it",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         TDMedicos(o).AtualizaMedico(f.sara, {.nome = "Dra. Sara Nunes Lima"});
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { TDMedicos(dm).ExcluiMedico(f.sara); },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { return Quantos(dm, "Medicos", f.sara); },
       "0", ""},
      {"report deleted while another workstation marks its backup",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         TDLaudos(o).MarcaBackupLaudo(f.laudo, "BK-1");
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { TDLaudos(dm).ExcluiLaudo(f.laudo); },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { return Quantos(dm, "Laudos", f.laudo); },
       "0",
       "O laudo 1 não pôde ser excluído: outra estação está gravando este laudo. Tente novamente."},
      {"exam deleted while another workstation marks its backup",
       [](TDMPrincipal& o, const ConflitoNaEdicao& f) {
         TDExames(o).MarcaBackupExame(f.exame, "BK-1");
       },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { TDExames(dm).ExcluiExame(f.exame); },
       [](TDMPrincipal& dm, const ConflitoNaEdicao& f) { return Quantos(dm, "Exames", f.exame); },
       "0", ""},
  };
}

TEST_F(ConflitoNaEdicao, TheChangeWaitsForTheOtherWorkstationsCommit) {
  for (const Caso& caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    OutraEstacao outra(m.db.Name());
    TransacaoUnica pendente(outra.dm);
    caso.segura(outra.dm, *this);
    // The other workstation commits a moment after this one has started its change.
    std::thread confirma([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pendente.Confirma();
    });
    try {
      caso.altera(*m.dm, *this);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    confirma.join();
    EXPECT_EQ(caso.resultado(*m.dm, *this), caso.esperado);
  }
}

TEST_F(ConflitoNaEdicao, AConflictThatOutlastsTheTriesIsToldAndChangesNothing) {
  for (const Caso& caso : Casos()) {
    if (caso.recusa.empty()) continue;  // each try takes the full wait: two cases show it
    SCOPED_TRACE(caso.nome);
    const std::string antes = caso.resultado(*m.dm, *this);
    {
      OutraEstacao outra(m.db.Name());
      TransacaoUnica pendente(outra.dm);  // never confirmed: rolled back at the end
      caso.segura(outra.dm, *this);
      try {
        caso.altera(*m.dm, *this);
        ADD_FAILURE() << "changed while the other workstation held the row";
      } catch (const ConflitoPersistente& e) {
        EXPECT_EQ(std::string(e.what()), caso.recusa);
      }
    }
    EXPECT_EQ(caso.resultado(*m.dm, *this), antes);
  }
}

}  // namespace
}  // namespace zv::data
