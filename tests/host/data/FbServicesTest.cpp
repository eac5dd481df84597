// The engine's backup and restore services on paths as operators type them (accents included),
// and the administrator's copy of a database through `zarvik-db backup`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DatabaseFile.h"
#include "FbServices.h"
#include "TestDatabase.h"
#include "UDMedicos.h"

namespace zv::data {
namespace {

namespace fs = std::filesystem;

TEST(FbServices, BackupAndRestoreWorkOnAccentedInstallationAndMediumPaths) {
  if (test::ServerMode())
    GTEST_SKIP() << "the workstation's user may not back a server's database up; the "
                    "administrator's copy is ZarvikDb.BackupCommandCopiesAServersDatabase";
  test::PrepareLockDirectory();
  test::TempDir dir;
  const std::string instalacao = dir / "Clínica São José/BancoDados";
  const std::string midia = dir / "mídia/Cópia ção";
  fs::create_directories(instalacao);
  fs::create_directories(midia);
  const std::string banco = instalacao + "/DATABASE.GDB";
  CreateDatabase(banco, "sysdba", test::ServerPassword());
  {
    test::ScriptedDialogs d;
    TDMPrincipal dm(d);
    ASSERT_TRUE(dm.PSetDataBaseName(banco));
    TDMedicos(dm).InsereMedico({.nome = "Dra. Conceição"});
  }
  const fb::Credenciais login{"sysdba", test::ServerPassword()};
  fb::BackupBanco(banco, midia + "/DATABASE.FBK", login);
  ASSERT_GT(fs::file_size(midia + "/DATABASE.FBK"), 0u);

  const std::string restaurado = dir / "Calibração/DATABASE.GDB";
  fs::create_directories(dir / "Calibração");
  fb::RestauraBanco(midia + "/DATABASE.FBK", restaurado, login);
  test::ScriptedDialogs d;
  TDMPrincipal dm(d);
  ASSERT_TRUE(dm.PSetDataBaseName(restaurado));
  EXPECT_GT(TDMedicos(dm).CodigoDoMedico("Dra. Conceição"), 0);
}

// Embedded or through a server, the administrator's login makes the copy that a server's
// workstations cannot make themselves.
TEST(ZarvikDb, BackupCommandCopiesAServersDatabase) {
  test::PrepareLockDirectory();  // inherited by the tool
  test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);  // a server writes as its own user
  // Made by the tool as well: an embedded database this process had opened would stay the
  // engine's of this process for a while.
  const std::string banco = (test::ServerMode() ? std::string(std::getenv("ZV_FB_SERVER")) + ":" : "") +
                            dir / "DATABASE.GDB";
  const std::string copia = dir / "cópia.fbk";
  const std::string tool = "ZV_DB_PASSWORD='" + test::ServerPassword() + "' " + test::BinDir() +
                           "/zarvik-db";
  ASSERT_EQ(std::system((tool + " create '" + banco + "' >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((tool + " backup '" + banco + "' '" + copia + "' >/dev/null").c_str()), 0);
  EXPECT_GT(fs::file_size(copia), 0u);
}

}  // namespace
}  // namespace zv::data
