// The data module's connection and the dataset layer against a real database.
#include <gtest/gtest.h>

#include <filesystem>

#include "SqlText.h"
#include "TamanhosColunas.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "UDMedicos.h"
#include "UDPacientes.h"

namespace zv::data {
namespace {

using test::ConnectedModule;

// Connecting through the fixture must show no dialog. After a disconnect, an operation must throw
// instead of quietly reconnecting, and a later PConnectDataBase must make the module usable again.
TEST(DataModule, ConnectsWithTheTwoPasswordsAndOpensTheTables) {
  ConnectedModule m;
  EXPECT_TRUE(m.dm->Connected());
  EXPECT_TRUE(m.dialogs.shown.empty());
  // After a commit the six datasets are open again, the browser's queries are not.
  m.dm->IBQueryExames.Open();
  m.dm->PCommitDataBase();
  for (fb::Dataset* d : {&m.dm->IBMedicos, &m.dm->IBPacientes, &m.dm->IBExames, &m.dm->IBLaudos,
                         &m.dm->IBLaudosTexto, &m.dm->IBQueryPacientes})
    EXPECT_TRUE(d->Active()) << d->SQL();
  EXPECT_FALSE(m.dm->IBQueryExames.Active());
  // The reopened dataset must see the rows already stored in the database, more than 30 of them.
  EXPECT_GT(m.dm->IBLaudosTexto.RecordCount(), 30);

  m.dm->PDesconectionDataBase();
  EXPECT_FALSE(m.dm->Connected());
  EXPECT_THROW(TDMedicos(*m.dm).ContaMedicos(), fb::DatabaseError);
  m.dm->PConnectDataBase();
  // A count of 0 shows the reconnection reads the same empty table of doctors.
  EXPECT_EQ(TDMedicos(*m.dm).ContaMedicos(), 0);
}

TEST(DataModule, MissingFileGivesFalse) {
  test::PrepareLockDirectory();
  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  TDMPrincipal dm(dialogs);
  // In server mode the engine needs the server's name from ZV_FB_SERVER, a colon, and then the
  // file path. Otherwise the bare path is used.
  const std::string missing = test::ServerMode()
                                  ? std::string(std::getenv("ZV_FB_SERVER")) + ":" + dir / "X.GDB"
                                  : dir / "X.GDB";
  EXPECT_FALSE(dm.PSetDataBaseName(missing));
  EXPECT_FALSE(dm.Connected());
  // Exactly one dialog: connecting must stop at the missing file and not go on to a login attempt.
  ASSERT_EQ(dialogs.shown.size(), 1u);  // what is wrong, not a login refusal
  EXPECT_NE(dialogs.shown[0].text.find("não foi encontrado"), std::string::npos)
      << dialogs.shown[0].text;
  EXPECT_EQ(dialogs.shown[0].caption, "ERRO");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_FALSE(std::filesystem::exists(dir / "X.GDB"));  // never created by connecting
}

TEST(Dataset, BindsByNameSkippingQuotedTextAndReadsColumnsInAnyCase) {
  ConnectedModule m;
  TDMedicos medicos(*m.dm);
  medicos.InsereMedico({.nome = "Ana :Nome"});
  medicos.InsereMedico({.nome = "Bruno"});
  // The quoted ':Nome' is a literal and never becomes a parameter, while :Nome and :NOME both take
  // the one value set as "nome". With rows "Ana :Nome" and "Bruno", only Bruno matches, so the
  // count is 1.
  auto& q = m.dm->Operation(
      "SELECT COUNT(*) FROM Medicos WHERE Nome = ':Nome' OR Nome = :Nome OR Nome = :NOME");
  q.SetParam("nome", "Bruno");
  q.Open();
  EXPECT_EQ(q.FieldByName("count").AsInteger(), 1);
  EXPECT_EQ(q.FieldByName("Count").AsInteger(), 1);
  // An unknown column name throws instead of returning an empty field.
  EXPECT_THROW(q.FieldByName("Nope"), fb::DatabaseError);

  // Rows for a table model: names, every row, moving back and forth.
  auto& list = m.dm->Operation("SELECT Codigo, Nome FROM Medicos ORDER BY Nome ASC");
  list.Open();
  // The names come back upper case, as the engine stores unquoted identifiers, but FieldByName
  // finds them in any case.
  EXPECT_EQ(list.FieldNames(), (std::vector<std::string>{"CODIGO", "NOME"}));
  EXPECT_EQ(list.FieldByName("nome").AsString(), "Ana :Nome");
  list.Next();
  EXPECT_EQ(list.FieldByName("Nome").AsString(), "Bruno");
  list.Next();
  // Next past the last row sets Eof, and Prior must still step back from there.
  EXPECT_TRUE(list.Eof());
  list.Prior();
  EXPECT_EQ(list.FieldByName("Nome").AsString(), "Ana :Nome");
  EXPECT_EQ(list.RecordCount(), 2);
  // Rows() is indexed by row then column, so [1][1] is the NOME of the second row.
  EXPECT_EQ(list.Rows()[1][1].AsString(), "Bruno");
}

TEST(Dataset, TextIsStoredAsWin1252AndComesBackAsUtf8) {
  ConnectedModule m;
  TDPacientes pacientes(*m.dm);
  pacientes.InserePaciente({.nome = "João Conceição Ávila", .cidade = "São Paulo"},
                           DateTime{2024, 2, 29}, 0);
  const int codigo = pacientes.CodigoDoPaciente("João Conceição Ávila");
  ASSERT_GT(codigo, 0);
  EXPECT_EQ(pacientes.NomeDoPaciente(codigo), "João Conceição Ávila");
  // Upper() of the engine knows the accents of WIN1252 (the search as you type relies on it).
  auto& q = m.dm->Operation(
      "SELECT Codigo,Nome,Rg,TotalExames FROM Pacientes WHERE Upper(nome) like 'JOÃO CONCEIÇÃO%' "
      "ORDER BY Nome ASC");
  q.Open();
  EXPECT_EQ(q.FieldByName("Codigo").AsInteger(), codigo);
  // Typed text joined into a quoted SQL text keeps its quotes as text.
  pacientes.InserePaciente({.nome = "Ana D'Ávila"}, DateTime{2024, 3, 1}, 0);
  // Without the escaping, the apostrophe of D'ÁV would end the SQL literal early.
  auto& quoted = m.dm->Operation("SELECT Codigo,Nome FROM Pacientes WHERE Upper(nome) like '" +
                                 fb::EscapeQuotes("ANA D'ÁV") + "%'");
  quoted.Open();
  EXPECT_EQ(quoted.FieldByName("Nome").AsString(), "Ana D'Ávila");
  // One row only: the earlier patient must not match this pattern.
  EXPECT_EQ(quoted.RecordCount(), 1);
  // A character WIN1252 cannot hold becomes "?".
  pacientes.AtualizaPaciente(codigo, {.nome = "Ωmega"});
  // Ω has no WIN1252 code, so the stored name keeps a "?" in its place.
  EXPECT_EQ(pacientes.NomeDoPaciente(codigo), "?mega");
}

TEST(Dataset, StatementErrorsCarryTheEngineText) {
  ConnectedModule m;
  try {
    m.dm->Operation("SELECT Nome FROM Nenhuma").Open();
    FAIL() << "no error";
  } catch (const fb::DatabaseError& e) {
    // rfind with position 0 checks that the message starts with the Portuguese text.
    EXPECT_EQ(std::string(e.what()).rfind("O banco de dados recusou a operação.\n\n", 0), 0u)
        << e.what();
    // The engine reports the unknown table in upper case, as it normalises unquoted names.
    EXPECT_NE(std::string(e.what()).find("NENHUMA"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Table unknown"), std::string::npos) << e.what();
  }
  // The connection stays usable.
  EXPECT_EQ(TDMedicos(*m.dm).ContaMedicos(), 0);
}

TEST(Dataset, EngineErrorWhileReadingARowsBlobIsADatabaseError) {
  // This test edits the database file directly, which only this process can do when the engine is
  // embedded.
  if (test::ServerMode()) GTEST_SKIP() << "the database file is the server's";
  ConnectedModule m;
  // The DDL is committed before the insert so the new table can be used.
  m.dm->Operation("CREATE TABLE Imagens (Imagem BLOB SUB_TYPE 0)").ExecSQL();
  m.dm->PCommitDataBase();
  // 30000 bytes is more than one 8192-byte page, so the blob spans several pages, and its 'Q' runs
  // are easy to find on disk.
  m.dm->Operation("INSERT INTO Imagens VALUES (CAST(LPAD('', 30000, 'Q') AS BLOB SUB_TYPE 0))")
      .ExecSQL();
  m.dm->PCommitDataBase();
  // Disconnecting first, so the engine holds no pages of the file while it is rewritten.
  m.dm->PDesconectionDataBase();
  // Damage the blob's pages on disk: the row itself still reads, its blob no longer does.
  std::string file = ReadFileBytes(m.db.Name());
  constexpr size_t kPage = 8192;
  int damaged = 0;
  // Only whole pages are scanned. A page counts as a blob page when a run of 100 'Q's starts
  // inside it.
  for (size_t at = 0; at + kPage <= file.size(); at += kPage)
    if (file.find(std::string(100, 'Q'), at) < at + kPage) {
      file[at] = 7;  // the page type byte: an index page where a blob page belongs
      ++damaged;
    }
  // With no page changed the test would prove nothing, so it stops here.
  ASSERT_GT(damaged, 0);
  WriteFileAtomic(m.db.Name(), file);
  // The row itself still reads. The failure must come while the blob is fetched and must arrive as
  // a DatabaseError.
  m.dm->PConnectDataBase();
  try {
    m.dm->Operation("SELECT Imagem FROM Imagens").Open();
    FAIL() << "no error";
  } catch (const fb::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("wrong page type"), std::string::npos) << e.what();
  }
}

TEST(Dataset, TextLongerThanItsColumnIsRefusedAndNothingIsStored) {
  ConnectedModule m;
  TDPacientes pacientes(*m.dm);
  pacientes.InserePaciente({.nome = "Existente"}, DateTime{2020, 1, 2}, 0);
  const int codigo = pacientes.CodigoDoPaciente("Existente");
  try {
    // The name column holds 50 characters, as the last insert shows, so 51 must be refused.
    pacientes.InserePaciente({.nome = std::string(51, 'x')}, DateTime{2020, 1, 2}, 0);
    FAIL() << "no error";
  } catch (const fb::DatabaseError& e) {
    // What failed, in Portuguese, then the engine's own text.
    const std::string texto = e.what();
    EXPECT_EQ(texto.rfind("Um texto ou número não cabe no campo do banco de dados em que seria "
                          "gravado.\n\nMensagem do banco de dados: ",
                          0),
              0u)
        << texto;
    EXPECT_NE(texto.find("truncation"), std::string::npos) << texto;
    // EngineText holds only the engine's part, without the Portuguese preface.
    EXPECT_NE(e.EngineText().find("truncation"), std::string::npos) << e.EngineText();
  }
  // Three letters exceed the state column. The valid new name must not be stored either.
  EXPECT_THROW(pacientes.AtualizaPaciente(codigo, {.nome = "Novo", .estado = "SPX"}),
               fb::DatabaseError);
  // Committing after both failures shows neither reached the table: still one patient, with its
  // old name.
  m.dm->PCommitDataBase();
  EXPECT_EQ(pacientes.ContaPacientes(), 1);
  EXPECT_EQ(pacientes.NomeDoPaciente(codigo), "Existente");
  // Exactly the column's length is fine.
  pacientes.InserePaciente({.nome = std::string(50, 'y')}, DateTime{2020, 1, 2}, 0);
  EXPECT_EQ(pacientes.ContaPacientes(), 2);
}

}  // namespace
}  // namespace zv::data

namespace zv::data {
namespace {

using test::ConnectedModule;

// The lengths the boxes and searches use are those the engine gives the columns it created.
TEST(TamanhosColunas, EveryTextColumnHasTheLengthTheEngineGaveIt) {
  ConnectedModule m;
  // Lists the field-type-37 columns of every non-system table, with their lengths. A null system
  // flag counts as a user table.
  auto& q = m.dm->Operation(
      "SELECT TRIM(r.RDB$RELATION_NAME) AS TABELA, TRIM(r.RDB$FIELD_NAME) AS COLUNA, "
      "f.RDB$CHARACTER_LENGTH AS TAMANHO FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON "
      "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE JOIN RDB$RELATIONS t ON t.RDB$RELATION_NAME = "
      "r.RDB$RELATION_NAME WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND f.RDB$FIELD_TYPE = 37");
  q.Open();
  int colunas = 0;
  // Each listed column must have the same length in TamanhoColuna as the engine gave it.
  for (; !q.Eof(); q.Next(), ++colunas)
    EXPECT_EQ(TamanhoColuna(q.FieldByName("TABELA").AsString(), q.FieldByName("COLUNA").AsString()),
              q.FieldByName("TAMANHO").AsInteger())
        << q.FieldByName("TABELA").AsString() << "." << q.FieldByName("COLUNA").AsString();
  q.Close();
  // More than 40 columns were compared, so an empty query result cannot pass unnoticed.
  EXPECT_GT(colunas, 40);
  // Table and column names are looked up in any case.
  EXPECT_EQ(TamanhoColuna("exames", "diag"), 240);
  EXPECT_EQ(TamanhoColuna("EXAMES", "DATA"), 0) << "not text";
  // An unknown table gives 0, the same as a column that is not text.
  EXPECT_EQ(TamanhoColuna("NENHUMA", "DIAG"), 0);
}

}  // namespace
}  // namespace zv::data
