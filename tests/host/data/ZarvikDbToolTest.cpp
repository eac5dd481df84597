// The command-line tool that makes a new database.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DatabaseFile.h"
#include "TestDatabase.h"
#include "UDMedicos.h"

namespace zv::data {
namespace {

// Reads the file's raw bytes, so the database file can be compared byte for byte before and after
// the refused second create.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ZarvikDb, CreatesADatabaseOnceAndNeverOverwrites) {
  test::TempDir dir;
  // The tool runs as a child of this test and gets the lock directory from it.
  test::PrepareLockDirectory();  // inherited by the tool
  const std::string file = dir / "DATABASE.GDB";
  const std::string tool = test::BinDir() + "/zarvik-db";
  // The path is put in single quotes for the shell, and std::system must return 0, which is the
  // tool's success.
  ASSERT_EQ(std::system((tool + " create '" + file + "' >/dev/null").c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(file));

  const std::string before = ReadFile(file);
  // A second create on the same path must fail both through the tool and through CreateDatabase in
  // this process; the check two lines down then proves the file's bytes did not change.
  EXPECT_NE(std::system((tool + " create '" + file + "' 2>/dev/null").c_str()), 0);
  EXPECT_THROW(CreateDatabase(file), std::runtime_error);
  EXPECT_EQ(ReadFile(file), before);
  // With no arguments the tool only prints its usage and exits non-zero.
  EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);  // usage

  // The new file holds the catalogue and works with the access classes.
  test::ScriptedDialogs dialogs;
  TDMPrincipal dm(dialogs);
  ASSERT_TRUE(dm.PSetDataBaseName(file));
  dm.IBLaudosTexto.Open();
  // A new database comes already holding one LaudosTexto row for each entry of PhraseCatalogue.
  EXPECT_EQ(dm.IBLaudosTexto.RecordCount(), static_cast<int>(PhraseCatalogue().size()));
  TDMedicos(dm).InsereMedico({.nome = "Dr. Teste"});
  // The first doctor in the new file gets code 1, so the tool left no doctor rows behind.
  EXPECT_EQ(TDMedicos(dm).IndiceMedicos(), 1);
}

// Refusals that come before any server is reached (nothing answers on port 1).
TEST(ZarvikDb, UserPasswordNeverFromTheCommandLineNorFromAnExposedFile) {
  test::TempDir dir;
  const std::string tool = test::BinDir() + "/zarvik-db";
  // The server form "host/port:file" with port 1, where nothing listens, so each refusal below
  // must come before any connection.
  const std::string server = "127.0.0.1/1:" + dir / "DATABASE.GDB";
  const std::string loose = dir / "solta";
  std::ofstream(loose) << "segredo\n";
  // Group read leaves the file readable by another account, which is the "pode ser lido por
  // outros" case.
  std::filesystem::permissions(
      loose, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const std::string fifo = dir / "fila";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A password given as an argument is a usage error (status 2); a file other accounts can read, a
  // FIFO, no password on a stdin at /dev/null, and a local path are each refused with status 1.
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"user '" + server + "' segredo", 2, "uso:"},
      {"user '" + server + "' --password segredo", 2, "uso:"},
      {"user '" + server + "' --password-file '" + loose + "'", 1, "pode ser lido por outros"},
      {"user '" + server + "' --password-file '" + fifo + "'", 1, "não é um arquivo comum"},
      {"user '" + server + "' </dev/null", 1, "nenhuma senha"},
      {"user '" + dir / "DATABASE.GDB" + "' </dev/null", 1, "precisa estar num servidor"},
      {"grant '" + dir / "DATABASE.GDB" + "'", 1, "precisa estar num servidor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // A tool that waits (on a FIFO, say) is stopped and counts as a failure.
    const int status = std::system(
        ("timeout 10 " + tool + " " + c.arguments + " 2>'" + dir / "erro" + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_NE(ReadFile(dir / "erro").find(c.says), std::string::npos) << ReadFile(dir / "erro");
  }
}

}  // namespace
}  // namespace zv::data
