// The workstations' user and the generators: new codes come only from the procedures that own
// the generators, and the administrator's grant brings a database of an older schema up to date.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ServerLogin.h"
#include "ServerUsers.h"
#include "TestDatabase.h"
#include "UDExames.h"
#include "UDMedicos.h"
#include "UDPacientes.h"

namespace zv::data {
namespace {

constexpr long kSemPermissao = 335544352L;  // isc_no_priv

// Runs each statement, committed, as the database's administrator.
void ComoAdministrador(const std::string& banco, std::initializer_list<std::string> comandos) {
  fb::Attachment admin;
  admin.Attach(banco, "sysdba", test::ServerPassword());
  admin.StartTransaction();
  for (const std::string& comando : comandos) {
    fb::Dataset(admin, comando).ExecSQL();
    admin.Commit();
    admin.StartTransaction();
  }
  admin.Commit();
  admin.Detach();
}

// A doctor and a patient, then `exames` exams saved through the insert procedure.
void SalvaExames(TDMPrincipal& dm, int exames) {
  if (TDMedicos(dm).ContaMedicos() == 0) {
    TDMedicos(dm).InsereMedico({.nome = "Dra. Lia Campos"});
    TDPacientes(dm).InserePaciente({.nome = "Rita Borges"}, DateTime{2022, 3, 1}, 0);
  }
  for (int i = 0; i < exames; ++i)
    TDExames(dm).InsereExame(1, 1, {2022, 3, 1}, {1899, 12, 30, 9, i, 0}, "OD", 91, "T", "", "", "",
                             16, "1");
}

TEST(GeneratorRights, TheWorkstationsUserCannotMoveAGeneratorButSavesStillGetCodes) {
  if (!test::ServerMode())
    GTEST_SKIP() << "needs ZV_FB_SERVER: the embedded engine opens the file as its "
                    "administrator, so users' rights exist only through a server";
  test::ConnectedModule m;
  SalvaExames(*m.dm, 2);
  for (const char* proibido : {"SELECT GEN_ID(Codigo_Exames, -5) AS V FROM RDB$DATABASE",
                               "SELECT GEN_ID(Codigo_Pacientes, 0) AS V FROM RDB$DATABASE",
                               "SELECT NEXT VALUE FOR Codigo_Laudos AS V FROM RDB$DATABASE"}) {
    SCOPED_TRACE(proibido);
    try {
      m.dm->Operation(proibido).Open();
      ADD_FAILURE() << "the generator answered the workstations' user";
    } catch (const fb::DatabaseError& e) {
      EXPECT_EQ(e.GdsCode(), kSemPermissao) << e.what();
    }
  }
  // The procedures still give new codes, one after the other, and the current value reads.
  SalvaExames(*m.dm, 1);
  EXPECT_EQ(TDExames(*m.dm).ContaExames(), 3);
  EXPECT_EQ(TDExames(*m.dm).IndiceExames(), 3);
  EXPECT_EQ(TDPacientes(*m.dm).IndicePacientes(), 1);
}

TEST(GeneratorRights, GrantBringsADatabaseOfAnOlderSchemaUpToDate) {
  test::TestDatabase db;
  // What an older schema and an older grant left: no IndicesCodigos, the generators used by the
  // user itself and not by the insert procedures.
  ComoAdministrador(db.Name(),
                    {"DROP PROCEDURE IndicesCodigos",
                     "REVOKE USAGE ON GENERATOR Codigo_Medicos FROM PROCEDURE InsertMedicos",
                     "REVOKE USAGE ON GENERATOR Codigo_Pacientes FROM PROCEDURE InsertPacientes",
                     "REVOKE USAGE ON GENERATOR Codigo_Exames FROM PROCEDURE InsertExames",
                     "GRANT USAGE ON GENERATOR Codigo_Medicos TO ZARVIK",
                     "GRANT USAGE ON GENERATOR Codigo_Pacientes TO ZARVIK",
                     "GRANT USAGE ON GENERATOR Codigo_Exames TO ZARVIK"});
  const auto conecta = [&](test::ScriptedDialogs& dialogs) {
    auto dm = std::make_unique<TDMPrincipal>(dialogs);
    if (!dm->PSetDataBaseName(db.Name())) throw std::runtime_error("cannot connect");
    return dm;
  };
  {
    // Until the administrator runs the grant the host works on it as before.
    test::ScriptedDialogs dialogs;
    auto dm = conecta(dialogs);
    SalvaExames(*dm, 2);
    EXPECT_EQ(TDExames(*dm).IndiceExames(), 2);
  }
  GrantHostRights(db.Name(), {"sysdba", test::ServerPassword()}, kServerUser);
  GrantHostRights(db.Name(), {"sysdba", test::ServerPassword()}, kServerUser);  // again: no harm

  test::ScriptedDialogs dialogs;
  auto dm = conecta(dialogs);
  auto& indices = dm->Operation("SELECT Medicos, Exames FROM IndicesCodigos");
  indices.Open();
  EXPECT_EQ(indices.FieldByName("Medicos").AsInteger(), 1);
  EXPECT_EQ(indices.FieldByName("Exames").AsInteger(), 2);
  indices.Close();
  SalvaExames(*dm, 1);
  EXPECT_EQ(TDExames(*dm).IndiceExames(), 3);
  if (test::ServerMode()) {
    EXPECT_THROW(dm->Operation("SELECT GEN_ID(Codigo_Exames, -5) AS V FROM RDB$DATABASE").Open(),
                 fb::DatabaseError);
  }
}

}  // namespace
}  // namespace zv::data
