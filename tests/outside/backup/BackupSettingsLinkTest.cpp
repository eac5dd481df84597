// Where the backup module keeps its settings in an installation whose program directory is
// read-only: "BackUp.ini" beside the module is a link into the data directory, and the module
// works there, the medium named relative to it included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "JanelaModulo.h"
#include "Streams.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "UBBackupDLL.h"
#include "UBPrivateProfile.h"

namespace {

namespace fs = std::filesystem;

TEST(BackupSettings, ALinkBesideTheModuleLeadsToTheDataDirectoryAndItsMedium) {
  zv::test::TempDir dir;
  const std::string programa = dir / "opt", dados = dir / "dados";
  fs::create_directories(programa);
  fs::create_directories(dados + "/Backup");
  fs::create_directories(dados + "/Exames/0012");
  zv::WriteFileAtomic(programa + "/Backup.so",
                      zv::ReadFileBytes(zv::test::BinDir() + "/Backup.so"));
  zv::WriteTextLines(dados + "/BackUp.ini", {"[BACKUP]", "TipoBkp=ZIP", "DiscoAtual=1",
                                             "DirMidia=Backup", "UltBkp=01/01/2007 00:00:00"});
  fs::create_symlink(dados + "/BackUp.ini", programa + "/BackUp.ini");
  for (const char* s : {"a.txt", "d.txt", "m.txt"})
    zv::WriteTextLines(dados + "/Exames/0012/0034" + s, {"exame"});

  QWidget janela;
  std::string mensagem;
  zv::test::QuandoMensagem(mensagem);
  ASSERT_TRUE(zv::UBBackupDLL::CarregaModulo(programa + "/Backup.so"));
  zv::MemoryStream lista, marcas, laudos, marcasLaudos;
  zv::StreamWriteLines(lista.Handle(), {"0012\\0034a.txt", "0012\\0034d.txt", "0012\\0034m.txt"});
  const std::string exames = dados + "/Exames", dirLaudos = dados + "/Laudos";
  const int32_t r =
      zv::UBBackupDLL::CriarBackup(&janela, lista.Handle(), marcas.Handle(), laudos.Handle(),
                                   marcasLaudos.Handle(), 3, exames.c_str(), dirLaudos.c_str());
  zv::UBBackupDLL::LiberaModulo();
  EXPECT_NE(r, -1) << mensagem;
  zv::StreamRewind(marcas.Handle());
  EXPECT_EQ(zv::StreamReadLines(marcas.Handle()), std::vector<std::string>{"0001/00001"});

  // The medium is the data directory's, the counters are in the data directory's file, and
  // the program directory holds what it held.
  EXPECT_TRUE(zv::FileExists(dados + "/Backup/Exames/0012/0034d.txt"));
  EXPECT_FALSE(fs::exists(programa + "/Backup"));
  EXPECT_NE(zv::ReadProfileString(dados + "/BackUp.ini", "BACKUP", "UltBkp").value_or(""),
            "01/01/2007 00:00:00");
  std::vector<std::string> noPrograma;
  for (const auto& e : fs::directory_iterator(programa))
    noPrograma.push_back(e.path().filename().string());
  std::sort(noPrograma.begin(), noPrograma.end());
  EXPECT_EQ(noPrograma, (std::vector<std::string>{"BackUp.ini", "Backup.so"}));
  EXPECT_TRUE(fs::is_symlink(programa + "/BackUp.ini"));
}

}  // namespace
