// The connection as operators meet it: an attachment the engine refuses is explained by what is
// wrong with it, and a connection cut on the server's side is made again on the next operation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "DatabaseFile.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "UDMedicos.h"

namespace zv::data {
namespace {

namespace fs = std::filesystem;

TEST(Connection, RefusedAttachmentsAreToldApart) {
  if (test::ServerMode()) GTEST_SKIP() << "these files are the embedded engine's";
  test::PrepareLockDirectory();
  test::TempDir dir;
  const std::string bom = dir / "bom.gdb";
  CreateDatabase(bom, "sysdba", test::ServerPassword());
  const std::string banco = ReadFileBytes(bom);
  struct Caso {
    const char* nome;
    std::string conteudo;
    const char* diz;
  } casos[] = {
      {"missing", "", "não foi encontrado"},
      {"empty", "", "danificado"},
      {"garbage", std::string(16384, 'x'), "danificado"},
      {"truncated", banco.substr(0, banco.size() / 3), "danificado"},
  };
  for (const Caso& caso : casos) {
    const std::string arquivo = dir / (std::string(caso.nome) + ".gdb");
    if (std::string(caso.nome) != "missing") WriteFileAtomic(arquivo, caso.conteudo);
    test::ScriptedDialogs d;
    TDMPrincipal dm(d);
    EXPECT_FALSE(dm.PSetDataBaseName(arquivo)) << caso.nome;
    ASSERT_EQ(d.shown.size(), 1u) << caso.nome;
    EXPECT_NE(d.shown[0].text.find(caso.diz), std::string::npos)
        << caso.nome << ": " << d.shown[0].text;
    EXPECT_EQ(d.shown[0].text.find("Usuário/Senha"), std::string::npos) << caso.nome;
  }
  if (geteuid() != 0) {  // the administrator may write anywhere
    const std::string somenteLeitura = dir / "ro";
    fs::create_directories(somenteLeitura);
    fs::copy_file(bom, somenteLeitura + "/DATABASE.GDB");
    fs::permissions(somenteLeitura + "/DATABASE.GDB", fs::perms::owner_read);
    test::ScriptedDialogs d;
    TDMPrincipal dm(d);
    EXPECT_FALSE(dm.PSetDataBaseName(somenteLeitura + "/DATABASE.GDB"));
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_NE(d.shown[0].text.find("somente leitura"), std::string::npos) << d.shown[0].text;
  }
}

int ConexaoAtual(TDMPrincipal& dm) {
  auto& q = dm.Operation("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
  q.Open();
  const int id = static_cast<int>(q.FieldByName("ID").AsInteger());
  q.Close();
  return id;
}

// The server's administrator ends our connection (as a server restart or a cut network would);
// the next operation connects again and works.
TEST(Connection, AConnectionCutOnTheServerIsMadeAgainOnTheNextOperation) {
  test::ConnectedModule m;
  const int antes = ConexaoAtual(*m.dm);
  {
    fb::Attachment administrador;
    administrador.Attach(m.db.Name(), "sysdba", test::ServerPassword());
    administrador.StartTransaction();
    fb::Dataset corte(administrador, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " +
                                         std::to_string(antes));
    corte.ExecSQL();
    administrador.Commit();
    administrador.Detach();
  }
  TDMedicos(*m.dm).InsereMedico({.nome = "Dr. Depois do Corte"});
  EXPECT_GT(TDMedicos(*m.dm).CodigoDoMedico("Dr. Depois do Corte"), 0);
  EXPECT_NE(ConexaoAtual(*m.dm), antes);
  EXPECT_TRUE(m.dialogs.shown.empty());
}

}  // namespace
}  // namespace zv::data
